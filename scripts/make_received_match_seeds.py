#!/usr/bin/env python3
"""Writes the seeds of the received-match fuzz target: match files a
hostile or sloppy opponent might send, each made from the kept match
"fuzz/received_match_kept.hvs" (Bob's continue file after turn 2, Alice to
make turn 3) by plain text edits.

Usage: make_received_match_seeds.py [SOURCE_TREE]
"""
import os
import sys

ID = "0d1a9c2e-4f50-4b6e-9c3a-7e21f0b4d5c8"


def turn(number, *moves):
    lines = ["        <GameTurn>", '            <Header data="V01T%04d"/>' % number]
    for player, commands in moves:
        lines.append('            <GameMove data="V01T%04dP%d %s C9"/>' % (number, player, commands))
    lines.append("        </GameTurn>")
    return "\n".join(lines) + "\n"


def with_turns(text, *turns):
    return text.replace("    </GameTurnList>", "".join(turns) + "    </GameTurnList>")


def replaced(text, old, new):
    if old not in text:
        sys.exit("make_received_match_seeds: '%s' is not in the kept match" % old)
    return text.replace(old, new)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    with open(os.path.join(root, "fuzz/received_match_kept.hvs"), encoding="utf-8") as f:
        kept = f.read()
    to_bob = replaced(kept, 'CurrentPlayer="1"', 'CurrentPlayer="2"')
    nxt = with_turns(to_bob, turn(3, (1, "C2P0013")))
    upper = lambda t: t.replace(ID, ID.upper())
    older = replaced(to_bob, '            <GameMove data="V01T0002P2 C2P0015 C9"/>\n', "")
    seeds = {
        "next.hvs": nxt,
        "same.hvs": kept,
        "a_purse.hvs": replaced(nxt, '<Player data="02-5000-20"/>', '<Player data="02-90000-20"/>'),
        "a_rename.hvs": replaced(nxt, "00-01-Anna-01", "00-01-Mallory-01"),
        "a_damage.hvs": replaced(nxt, '"A:0:1:2:', '"A:0:99:2:'),
        "b_capitals_next.hvs": upper(nxt),
        "b_capitals_older.hvs": upper(older),
        "b_capitals_changed.hvs": upper(replaced(nxt, "C1P0019P0013", "C1P0019P0014")),
        "c_three_moves.hvs": with_turns(to_bob, turn(3, (1, "C2P0013")), turn(4, (1, "C2P0013")),
                                        turn(5, (1, "C2P0013"))),
        "c_own_place.hvs": with_turns(kept, turn(3, (2, "C2P0015"))),
        "c_two_in_turn.hvs": with_turns(to_bob, turn(3, (1, "C2P0013"), (1, "C2P0014"))),
        "c_next_and_own.hvs": with_turns(kept, turn(3, (1, "C2P0013"), (2, "C2P0015"))),
        "g_end_action_240.hvs": with_turns(to_bob, turn(3, (1, " ".join(["C2P0013"] * 240)))),
        "g_end_action_twice.hvs": with_turns(to_bob, turn(3, (1, "C2P0013 C2P0013"))),
        "d_unit.hvs": replaced(nxt, 'Unit="1A1-28A2"', 'Unit="1B1-28A2"'),
        "d_building_owner.hvs": replaced(nxt, 'Building="0H1-29H2"', 'Building="0H1-29H1"'),
        "d_map_name.hvs": replaced(nxt, 'MapName="plains"', 'MapName="highlands"'),
        "d_turn_header.hvs": replaced(nxt, '<Header data="V01T0003"/>', '<Header data="V01T0007"/>'),
        "d_current_player.hvs": with_turns(kept, turn(3, (1, "C2P0013"))),
        "e_program.hvs": replaced(nxt, "01-02-Computer-03-00-NONE-NONE",
                                  "01-02-Computer-04-00-NONE-user:Halvane/ai.exe"),
        "f_other_match.hvs": kept.replace(ID, "11111111-2222-3333-4444-555555555555"),
    }
    # outside values far longer than a message quotes
    long = lambda c, n: c * n
    seeds["h_long_map_name.hvs"] = replaced(replaced(nxt, 'MapName="plains"', 'MapName="%s"' % long("m", 20000)),
                                            'LevelName="weather1"', 'LevelName="%s"' % long("l", 5000))
    seeds["h_long_player.hvs"] = replaced(nxt, "00-01-Anna-01", "00-01-%s-01" % long("n", 20000))
    other = kept.replace(ID, "11111111-2222-3333-4444-555555555555")
    seeds["h_other_match_long_names.hvs"] = replaced(replaced(other, 'MapName="plains"', 'MapName="%s"' % long("o", 20000)),
                                                     "01-02-Computer-03", "01-02-%s-03" % long("c", 20000))
    seeds["h_long_unit_text.hvs"] = with_turns(to_bob, turn(3, (1, "C2P0013 C7P0000U%s" % long("Z", 20000))))
    # new matches whose map the level build refuses, beside one it takes:
    # the unit rows read by their columns, as a stock map's do
    columns = replaced(other, '<Row Value="unit header 0"/>',
                       '<Row Value="Id-Model-Category-UnitId-UnitName-UnitBaseType-Owner-State-Role-Speed-MoveSound-'
                       'AttackSound-BuildCosts-UnitMovePoints-UnitMinBattleRange-UnitMaxBattleRange-'
                       'UnitMaxStructurePoints-UnitStructurePoints"/>')
    seeds["i_new_match_unit_columns.hvs"] = columns
    seeds["i_new_match_without_owner_1_row.hvs"] = replaced(
        columns, '                <Row Value="Infantry-inf.n2-inf.dds-A-Infantry-1-1-x-y- 1.5-z-w-1000-3-1-1-10-10"/>\n', "")
    seeds["i_new_match_unit_letter_l.hvs"] = replaced(other, 'Unit="1A1-28A2"', 'Unit="1L1-28A2"')
    write_seeds(root, "received_match", seeds)


def write_seeds(root, target, seeds):
    """Writes each seed text under fuzz/corpus/TARGET/ by its name."""
    out = os.path.join(root, "fuzz/corpus", target)
    os.makedirs(out, exist_ok=True)
    for name, text in sorted(seeds.items()):
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="") as f:
            f.write(text)


if __name__ == "__main__":
    main()
