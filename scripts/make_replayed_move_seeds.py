#!/usr/bin/env python3
"""Writes the seeds of the replayed-move fuzz target: command lists of
player 1's first move on the stock map "05_great_plains_1" (units A on 68,
104 and 78, E on 39 and 80, C on 106, J on 172, the transporter H on 84;
the base on 50, a neutral building on 138; player 2's A on 955), a move
text without its header.

Usage: make_replayed_move_seeds.py [SOURCE_TREE]
"""
import os
import sys

SEEDS = {
    # within the rules
    "step_and_end.txt": "C1P0068P0069 C2P0069 C9",
    "stay_and_end.txt": "C1P0068P0068 C2P0068 C1P0104P0104 C2P0104 C9",
    "produce.txt": "C7P0050UA C9",
    "fly_and_board.txt": "C1P0084P0079 C2P0079 C3P0078P0079 C9",
    "occupy_as_ordered.txt": "C1P0104P0138 C6P0104P0138 C9",
    "occupy_as_computed.txt": "C1P0104P0138 C6P0138P0138 C9",
    "end_only.txt": "C9",
    # beyond the rules: refused before anything is played
    "end_action_240.txt": " ".join(["C2P0068"] * 240) + " C9",
    "end_action_twice.txt": "C2P0068 C2P0068 C9",
    "stay_twice.txt": "C1P0068P0068 C1P0068P0068 C9",
    "move_twice.txt": "C1P0068P0069 C1P0069P0070 C9",
    "produce_twice.txt": "C7P0050UA C7P0050UA C9",
    "board_unload_board.txt": "C3P0083P0084 C4P0084P0083 C3P0083P0084 C9",
    # refused by the checks on the map while it is played
    "far_move.txt": "C1P0068P0900 C9",
    "foreign_end_action.txt": "C2P0955 C9",
    "occupy_from_afar.txt": "C6P0068P0090 C9",
    "occupy_elsewhere.txt": "C1P0068P0069 C6P0068P0090 C9",
    "unload_after_boarding.txt": "C1P0084P0079 C3P0078P0079 C4P0079P0047 C9",
    "attack_nothing.txt": "C1P0039P0040 C5P0040P0041 C9",
    "off_the_map.txt": "C1P0068P9999 C5P-001P0001 C9",
    # outside values far longer than a message quotes
    "long_unit_text.txt": "C7P0050U" + "Z" * 20000 + " C9",
    "long_place_unit.txt": "C10P0068P1U" + "Q" * 20000 + " C9",
    "long_position.txt": "C1P0068P" + "0" * 19996 + "0069 C2P0069 C9",
    "long_command_word.txt": "C1P0068P0069 C" + "2" * 20000 + "P0069 C9",
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, here)
    from make_received_match_seeds import write_seeds

    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..")
    write_seeds(root, "replayed_move", SEEDS)


if __name__ == "__main__":
    main()
