//------------------------------------------------------------------------------
//  The map model: action checks, command execution, refused commands and a
//  whole match replayed from its session text.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "hvmapmodelfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvmapmodel_execute_test
{

using namespace HvModelTest;
typedef HvMapModel::Unit Unit;

namespace
{
// The letter comes before the third number here, while Set takes it last, so produce rows can stop
// after the letter and place rows add the owner at the end: Cmd(11, 4, -1, "A", 1) places an A on
// 4 for player 1. Left out, the tiles become -1 and the letter "NONE", which the row "produce with
// no letter" relies on.
HvCommand
Cmd(int type, int first, int second = -1, const char* unit = "NONE", int third = -1)
{
    HvCommand c;
    c.Set(type, first, second, third, unit);
    return c;
}

/// the refusal board: 5x4, water on 9
///   buildings: HQ 0 (1), HQ 19 (2), factories 6 and 5 (1), 13 and 14 (2)
///   units: A1 1, B1 2, D1 3 carrying A1, C1 5, D2 11, A2 12, B2 13,
///          B1 14, B2 17
struct Board : Match
{
    // The second infantry starts on 8 only to be loaded into the transporter on 3, so once the
    // constructor is done 8 is empty and the carried unit stands on no tile. Rows that need a free
    // tile use 4, 9 or 16, and changing a start position can turn a row's refusal into one for
    // another reason.
    Board() :
        Match({ "PPPPP", "PPPPW", "PPPPP", "PPPPP" }, "0H1-19H2-6B1-5B1-13B2-14B2", "1A1-2B1-3D1-8A1-12A2-17B2-11D2-13B2-14B1-5C1",
              "6*AB-5*AB-13*AB-14*AB")
    {
        // EXPECT and not ASSERT, because a fatal gtest assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_EQ(0, initResult);
        // On a board five tiles wide 8 lies directly below 3, so the infantry enters from a
        // neighbouring tile.
        EXPECT_EQ(0, model.ExecuteEnter(8, 3, 1));
        // Entering leaves the infantry in state 2. Ending the move puts it back to 0, so the
        // unload rows are refused for the reason they name and not because the units are done.
        model.ExecuteEndOfMove();
    }
};
} // namespace

//------------------------------------------------------------------------------
TEST(HvMapModelExecute, RefusedCommandsChangeNothing)
{
    // The code tells which kind of command was refused: types 1 to 7 give 0x800000 to 0xe00000 in
    // steps of 0x100000, and type 11 shares 0xe00000 with type 7. The last rows expect 0, for
    // commands that are accepted but have no effect on the board.
    const struct
    {
        const char* what;
        HvCommand cmd;
        // The issuing player, which is not stored in the command. The two rows with player 2 need
        // it: one unloads the empty transporter on 11 as its owner, the other tries the loaded one
        // on 3 as a stranger.
        int player;
        int code;
    } cases[] = {
        { "move from off the map", Cmd(1, -1, 2), 1, 0x800000 },
        { "move from past the last tile", Cmd(1, 20, 2), 1, 0x800000 },
        { "move to off the map", Cmd(1, 1, 20), 1, 0x800000 },
        { "move of nothing", Cmd(1, 4, 0), 1, 0x800000 },
        { "move of another's unit", Cmd(1, 12, 16), 1, 0x800000 },
        { "move onto a unit", Cmd(1, 1, 2), 1, 0x800000 },
        { "move from a huge index", Cmd(1, 99999, 0), 1, 0x800000 },
        { "end action off the map", Cmd(2, -1), 1, 0x900000 },
        { "end action of nothing", Cmd(2, 4), 1, 0x900000 },
        { "end action of another's unit", Cmd(2, 12), 1, 0x900000 },
        { "enter itself", Cmd(3, 1, 1), 1, 0xa00000 },
        { "enter off the map", Cmd(3, 1, -5), 1, 0xa00000 },
        { "enter with no unit", Cmd(3, 4, 3), 1, 0xa00000 },
        { "enter an empty tile", Cmd(3, 1, 4), 1, 0xa00000 },
        { "enter a loaded transporter", Cmd(3, 2, 3), 1, 0xa00000 },
        { "enter with another's unit", Cmd(3, 12, 11), 1, 0xa00000 },
        { "enter another's transporter", Cmd(3, 1, 11), 1, 0xa00000 },
        { "unload from off the map", Cmd(4, -1, 4), 1, 0xb00000 },
        { "unload from an empty tile", Cmd(4, 4, 9), 1, 0xb00000 },
        { "unload an empty transporter", Cmd(4, 11, 16), 2, 0xb00000 },
        { "unload off the map", Cmd(4, 3, 25), 1, 0xb00000 },
        { "unload onto a unit", Cmd(4, 3, 2), 1, 0xb00000 },
        { "unload another's transporter", Cmd(4, 3, 4), 2, 0xb00000 },
        { "unload into water", Cmd(4, 3, 9), 1, 0xb00000 },
        { "attack from off the map", Cmd(5, -1, 2), 1, 0xc00000 },
        { "attack with nothing", Cmd(5, 4, 1), 1, 0xc00000 },
        { "attack an empty tile", Cmd(5, 1, 4), 1, 0xc00000 },
        { "attack with another's unit", Cmd(5, 12, 1), 1, 0xc00000 },
        { "attack an own unit", Cmd(5, 1, 2), 1, 0xc00000 },
        { "attack out of range", Cmd(5, 1, 17), 1, 0xc00000 },
        { "occupy off the map", Cmd(6, -1, -1), 1, 0xd00000 },
        { "occupy where no building is", Cmd(6, 1, 1), 1, 0xd00000 },
        { "occupy an own building", Cmd(6, 0, 0), 1, 0xd00000 },
        { "occupy with no unit", Cmd(6, 19, 19), 1, 0xd00000 },
        { "occupy with another's unit", Cmd(6, 13, 13), 1, 0xd00000 },
        { "occupy with a tank", Cmd(6, 14, 14), 1, 0xd00000 },
        { "produce off the map", Cmd(7, -1, -1, "A"), 1, 0xe00000 },
        { "produce where no building is", Cmd(7, 1, -1, "A"), 1, 0xe00000 },
        { "produce in a headquarters", Cmd(7, 0, -1, "A"), 1, 0xe00000 },
        { "produce in another's factory", Cmd(7, 13, -1, "A"), 1, 0xe00000 },
        { "produce an unknown letter", Cmd(7, 6, -1, "Z"), 1, 0xe00000 },
        { "produce with no letter", Cmd(7, 6), 1, 0xe00000 },
        { "produce onto a unit", Cmd(7, 5, -1, "A"), 1, 0xe00000 },
        { "place off the map", Cmd(11, -1, -1, "A", 1), 1, 0xe00000 },
        { "place an unknown letter", Cmd(11, 4, -1, "Z", 1), 1, 0xe00000 },
        { "place for an owner without rows", Cmd(11, 4, -1, "A", 3), 1, 0xe00000 },
        { "place onto a unit", Cmd(11, 1, -1, "A", 1), 1, 0xe00000 },
        { "move to the same empty tile", Cmd(1, 4, 4), 1, 0 },
        { "cancel", Cmd(8, 1, 4), 1, 0 },
        { "choose target", Cmd(10, 1, 17), 1, 0 },
        { "type 0", Cmd(0, 1, 4), 1, 0 },
        { "type -1", Cmd(-1, 1, 4), 1, 0 },
        { "type 12", Cmd(12, 1, 4), 1, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new board for each row, so that a command wrongly carried out fails its own row and
        // does not disturb the rows after it.
        Board b;
        std::string before = Snapshot(b.model);
        EXPECT_EQ(c.code, b.model.Execute(c.cmd, c.player));
        // Compared for the rows with code 0 too: accepted without effect has to mean that the
        // snapshot stays the same.
        EXPECT_EQ(before, Snapshot(b.model));
    }
}

//------------------------------------------------------------------------------
TEST(HvMapModelExecute, CommandsFromText)
{
    // every command text of a replayed move goes through the same checks
    const struct { const char* text; int code; } cases[] = {
        { "C1P0001P0004", 0 },        { "C1P9999P0004", 0x800000 }, { "C5P0001P0099", 0xc00000 },
        { "C7P0006UA", 0 },           { "C7P0006UZ", 0xe00000 },    { "C3P0002P0002", 0xa00000 },
        { "C6P0014P0014", 0xd00000 }, { "C4P0003P0004", 0 },        { "C9", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        Board b;
        HvCommand cmd;
        // Parsing checks the form only. Tile 9999 and letter Z are read without error, and it is
        // Execute that has to refuse them.
        ASSERT_EQ(0, cmd.Parse(c.text));
        std::string before = Snapshot(b.model);
        EXPECT_EQ(c.code, b.model.Execute(cmd, 1));
        // Accepted texts such as C1P0001P0004 do change the board, so only the refused ones are
        // compared with the snapshot.
        if (c.code) EXPECT_EQ(before, Snapshot(b.model));
    }
}

//------------------------------------------------------------------------------
TEST(HvMapModelExecute, MoveAndAttackStates)
{
    Match x(Plain(5, 3), "", "0A1-2C1-6A2-9A2", "");
    HvMapModel& m = x.model;
    // Units are followed by pointer: a move changes the tile entries and the unit's position, but
    // the unit object stays the same, which the check on tile 1 confirms.
    Unit* a = x.At(0);
    // A move to the own tile is accepted and does not use up the move, or the real move to 1 two
    // lines below would be refused.
    EXPECT_EQ(0, m.ExecuteMove(0, 0, 1));
    EXPECT_EQ(0x800000, m.ExecuteMove(0, 2, 1)) << "2 holds the artillery";
    EXPECT_EQ(0, m.ExecuteMove(0, 1, 1));
    EXPECT_EQ(1, a->actionState);
    EXPECT_EQ(a, x.At(1));
    // The tile left behind has to be emptied, or the unit would stand on two tiles at once.
    EXPECT_EQ(0, m.Map(0).unit);
    EXPECT_EQ(0x800000, m.ExecuteMove(1, 6, 1)) << "moved already";
    EXPECT_TRUE(m.CanAttack(a, 6)) << "infantry may attack after moving";
    Unit* art = x.At(2);
    EXPECT_EQ(0, m.ExecuteMove(2, 7, 1));
    // From 7 to 9 is distance 2, inside the artillery's range of 2 to 3, so only the move made
    // before explains the refusal.
    EXPECT_EQ(0xc00000, m.ExecuteAttack(7, 9, 1)) << "artillery may not attack after moving";
    EXPECT_EQ(1, art->actionState);
    EXPECT_EQ(0, m.ExecuteEndAction(7, 1));
    EXPECT_EQ(2, art->actionState);
    // Both kinds of spent unit come back to 0 here: the infantry from state 1 (moved) and the
    // artillery from state 2 (done).
    EXPECT_EQ(0, m.ExecuteEndOfMove());
    EXPECT_EQ(0, art->actionState);
    EXPECT_EQ(0, a->actionState);
}

//------------------------------------------------------------------------------
TEST(HvMapModelExecute, AttackWithCounterStrike)
{
    // tanks face each other on plain; infantry in a transporter
    Match x(Plain(5, 3), "", "0B1-1B2-5A1-6D2-11A2", "");
    HvMapModel& m = x.model;
    ASSERT_EQ(0, m.ExecuteEnter(11, 6, 2));
    m.ExecuteEndOfMove();
    Unit* t1 = x.At(0);
    Unit* t2 = x.At(1);
    // The first strike takes 60 of 100, which leaves the defender 40. Its answer is worked out
    // from those 40 points and not from the 100 it had before: 60 * 0.4 = 24, so the attacker
    // keeps 100 - 24 = 76.
    EXPECT_EQ(0, m.ExecuteAttack(0, 1, 1));
    EXPECT_EQ(40, t2->structurePoints);
    EXPECT_EQ(76, t1->structurePoints) << "60 at 0.4 strength: one counter strike with the reduced points";
    EXPECT_EQ(2, t1->actionState);
    EXPECT_EQ(0xc00000, m.ExecuteAttack(0, 1, 1)) << "done for this move";

    // the infantry (40) destroys the loaded transporter when it has 30 left
    Unit* d = x.At(6);
    // Set below the 40 points of damage, so that one strike is enough to destroy the transporter.
    d->structurePoints = 30;
    // A carried unit still counts in the unit list although it stands on no tile, so losing the
    // loaded transporter shortens the list by two.
    int before = m.units.Size();
    EXPECT_EQ(0, m.ExecuteAttack(5, 6, 1));
    EXPECT_EQ(0, m.Map(6).unit);
    EXPECT_EQ(before - 2, m.units.Size()) << "the carried unit goes with it";
}

//------------------------------------------------------------------------------
TEST(HvMapModelExecute, OccupationResetAndCapture)
{
    // infantry of player 1 on player 2's factory, enemy tank next to it
    Match x(Plain(5, 3), "7B2", "7A1-8B2", "7*AB");
    HvMapModel& m = x.model;
    HvMapModel::Building& b = m.buildings[0];
    // The first letter is the attacker. With the usual 60 the tank's counter strike would kill an
    // infantry of 10 points, and the checks after the attack need it alive on the factory.
    x.session.GetDamageTable().SetDamage("B", "A", 5);
    EXPECT_EQ(0, m.ExecuteOccupy(7, 1));
    EXPECT_TRUE(x.At(7)->occupying);
    EXPECT_EQ(2, x.At(7)->actionState);
    // Finishing the move takes the occupier's points off the building, 20 - 10 = 10. It also frees
    // the unit again: the occupy order had put it in state 2, yet the attack that follows is
    // accepted.
    m.FinishMove(1);
    EXPECT_EQ(10, b.occupationPoints);
    // attacking from the building stops the occupation and resets it
    EXPECT_EQ(0, m.ExecuteAttack(7, 8, 1));
    EXPECT_EQ(20, b.occupationPoints);
    EXPECT_FALSE(x.At(7)->occupying);
    // a new occupy starts from the full value, and two moves take it
    m.ExecuteEndOfMove();
    // The counter strike may have cost points. With the full 10 the capture takes exactly two
    // moves, 20 - 10 - 10 = 0; with fewer it would take a third.
    x.At(7)->structurePoints = 10;
    EXPECT_EQ(0, m.ExecuteOccupy(7, 1));
    m.FinishMove(1);
    // No new command is needed for the second step: the occupation goes on from move to move as
    // long as the unit keeps occupying.
    m.FinishMove(1);
    EXPECT_EQ(1, b.owner);
    EXPECT_EQ(0xd00000, m.ExecuteOccupy(7, 1)) << "already owned";
}

//------------------------------------------------------------------------------
TEST(HvMapModelExecute, ProduceAndPlace)
{
    Match x(Plain(5, 3), "6B1", "", "6*ABD");
    HvMapModel& m = x.model;
    // Leaves 100 of the 1000 at the start, too little for a B at 300, so the production that
    // follows ends at 100 - 300 = -200.
    m.AddMoney(1, -900);
    EXPECT_EQ(0, m.ExecuteProduce(6, "B", 1));
    EXPECT_EQ(-200, m.GetMoney(1)) << "no money check: the money falls below 0";
    Unit* u = x.At(6);
    ASSERT_NE(nullptr, u);
    // A new unit is done for the move in which it is produced, so it cannot act before the next
    // end of move.
    EXPECT_EQ(2, u->actionState);
    EXPECT_EQ(2, m.buildings[0].productionMark);
    EXPECT_EQ(100, u->structurePoints);
    // a second unit on the factory would be lost from its tile
    EXPECT_EQ(0xe00000, m.ExecuteProduce(6, "A", 1));
    EXPECT_EQ(1, m.units.Size());
    // a letter outside the production list is not checked here
    m.ExecuteEndOfMove();
    // The tile has to be free first, or the next order would be refused for the unit on it and
    // would tell nothing about the letter.
    ASSERT_EQ(0, m.ExecuteMove(6, 7, 1));
    EXPECT_EQ(0, m.ExecuteProduce(6, "H", 1));
    // place: owner from the command, state 0, no money
    EXPECT_EQ(0, m.Execute(Cmd(11, 12, -1, "C", 2), 1));
    EXPECT_EQ(2, x.At(12)->owner);
    EXPECT_EQ(0, x.At(12)->actionState);
    EXPECT_EQ(1000, m.GetMoney(2));
}

//------------------------------------------------------------------------------
TEST(HvMapModelExecute, UnloadAndEnter)
{
    Match x({ "PPPPP", "WWWWW", "PPPPP" }, "", "0A1-1D1-2B2", "");
    HvMapModel& m = x.model;
    Unit* a = x.At(0);
    Unit* d = x.At(1);
    EXPECT_EQ(0, m.ExecuteEnter(0, 1, 1));
    EXPECT_EQ(a, d->loadedUnit);
    // A carried unit has position -1, so code that walks the unit list must test the position
    // before it uses it as a tile index.
    EXPECT_EQ(-1, a->position);
    EXPECT_EQ(2, a->actionState);
    m.ExecuteEndOfMove();
    EXPECT_EQ(0xb00000, m.ExecuteUnload(1, 6, 1)) << "water";
    EXPECT_EQ(0, m.ExecuteUnload(1, 0, 1));
    EXPECT_EQ(a, x.At(0));
    EXPECT_EQ(0, d->loadedUnit);
    // Unloading uses up the transporter and not its cargo. The infantry is free to act only
    // because the end of move above had cleared the state 2 it got from entering.
    EXPECT_EQ(2, d->actionState);
    EXPECT_EQ(0, a->actionState) << "the unloaded unit keeps its state";
}

//------------------------------------------------------------------------------
TEST(HvMapModelExecute, NegativeDamageNeverHealsPastTheMaximum)
{
    Match x(Plain(5, 3), "", "0B1-1A2", "");
    HvMapModel& m = x.model;
    x.session.GetDamageTable().SetDamage("B", "A", -30);
    // The infantry's counter strike costs the tank nothing, so only the negative strike moves any
    // points.
    x.session.GetDamageTable().SetDamage("A", "B", 0);
    x.At(1)->structurePoints = 5;
    EXPECT_EQ(0, m.ExecuteAttack(0, 1, 1));
    EXPECT_EQ(10, x.At(1)->structurePoints);
    EXPECT_EQ(10, x.At(1)->maxStructurePoints);
}

//------------------------------------------------------------------------------
TEST(HvMapModelExecute, Issuers)
{
    Match x(Plain(6, 3), "7B1", "0A1-2B2-13D1", "7*AB");
    HvMapModel& m = x.model;
    HvGameMove move;
    Unit* a = x.At(0);
    // Without the tank's counter strike the infantry survives its attack and can be used for the
    // rest of the test.
    x.session.GetDamageTable().SetDamage("B", "A", 0);
    EXPECT_EQ(0, m.Move(a, move, 0));
    EXPECT_EQ(0, move.GetNumCommands()) << "a move to the own tile appends nothing";
    EXPECT_EQ(0, m.Move(a, move, 1));
    EXPECT_EQ(0, m.Attack(a, move, 2));
    // The command is appended before its result is known, so the refused attack shows up as a
    // second C5P0001P0002 in the text below. A caller must look at the return code and not at the
    // length of the move.
    EXPECT_EQ(0xc00000, m.Attack(a, move, 2)) << "a failed command stays in the move";
    EXPECT_EQ(0, m.Produce(&m.buildings[0], move, "A"));
    // The unit has just been produced and is already in state 2; ending its action once more is
    // still accepted.
    EXPECT_EQ(0, m.EndAction(x.At(7), move, 7));
    EXPECT_EQ(0, m.EndMove(move, 1));
    std::string texts;
    for (int i = 0; i < move.GetNumCommands(); i++) texts += Str(move.GetCommand(i).ToString()) + " ";
    EXPECT_EQ("C1P0000P0001 C5P0001P0002 C5P0001P0002 C7P0007UA C2P0007 C9 ", texts);
    // Issuing the end of move also carries it out on the model, so the infantry's state is back to
    // 0.
    EXPECT_EQ(0, a->actionState);

    HvGameMove m2;
    Unit* d = x.At(13);
    EXPECT_EQ(0, m.Move(a, m2, 12));
    EXPECT_EQ(0, m.Enter(a, m2, 13));
    // Accepted in the same move as the entering: that ends the action of the infantry but not that
    // of the transporter.
    EXPECT_EQ(0, m.Unload(d, m2, 14));
    EXPECT_EQ(0xd00000, m.Occupy(x.At(14), m2)) << "no building on 14";
    // Move, enter, unload and the refused occupy: the failed command is counted here as well.
    EXPECT_EQ(4, m2.GetNumCommands());
}

//------------------------------------------------------------------------------
TEST(HvMapModelExecuteDeathTest, IssuerRequirements)
{
    // In this style gtest starts the test program again for each death check and runs the test up
    // to that statement, so the set-up above has to give the same board every time.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Match x(Plain(6, 3), "7B1", "0A1-7B1", "7*AB");
    HvGameMove move;
    EXPECT_DEATH(x.model.Move(x.At(0), move, 5), "costs >= 0 && costs <= unit->unitType->GetUnitMovePoints");
    // The pattern is a regular expression, so plain dots stand in for the square brackets and only
    // the escaped dot is meant literally. It has to follow the wording of the assertion in the
    // model.
    EXPECT_DEATH(x.model.Produce(&x.model.buildings[0], move, "A"), "this->tiles.building->position.\\.unit == NULL");
}

//------------------------------------------------------------------------------
TEST(HvMapModelChecks, MoveOccupyAndEnter)
{
    // forest on 2; D1 transporter on 4; A1 on 0 and on 7 (factory of 2)
    Match x({ "PPFPP", "PPPPP", "PPPPP" }, "7B2", "0A1-4D1-7A1-9B2-12A2", "");
    HvMapModel& m = x.model;
    Unit* a = x.At(0);
    EXPECT_TRUE(m.CanMove(a, 6, 1));
    EXPECT_FALSE(m.CanMove(a, 6, 2)) << "another owner asks";
    // The straight way costs 1 + 2 + 1 = 4, and going round through the row below costs 5, so both
    // exceed the 3 move points.
    EXPECT_FALSE(m.CanMoveTo(a, 3)) << "the forest makes it 4";
    EXPECT_FALSE(m.CanMoveTo(a, 0));
    EXPECT_FALSE(m.CanMoveTo(a, 12)) << "occupied";
    EXPECT_FALSE(m.CanMoveTo(a, 14)) << "too far";
    EXPECT_FALSE(m.CanMoveTo(a, 99));
    EXPECT_TRUE(m.IsWithinMoveRange(a, 6));
    // the transporter on 4 costs 1 as the goal: from 0 that makes 5, from
    // 7 it makes 3
    EXPECT_FALSE(m.CanEnter(a, 4));
    // The way runs over 8 and 3, because 9 is held by an enemy tank: 1 + 1 + 1 = 3, exactly the
    // move points.
    EXPECT_TRUE(m.CanEnter(x.At(7), 4));
    a->unitType->SetUnitMovePoints(5);
    EXPECT_TRUE(m.CanEnter(a, 4)) << "exactly the move points";
    a->unitType->SetUnitMovePoints(3);
    EXPECT_FALSE(m.CanEnter(x.At(9), 4)) << "the cargo table does not let D carry B";

    EXPECT_TRUE(m.CanOccupy(x.At(7)));
    x.At(7)->occupying = true;
    EXPECT_FALSE(m.CanOccupy(x.At(7))) << "already occupying";
    m.buildings[0].owner = 1;
    // The flag is cleared again, so that the next refusal comes from the owner alone.
    x.At(7)->occupying = false;
    EXPECT_FALSE(m.CanOccupy(x.At(7))) << "own building";
    EXPECT_FALSE(m.CanOccupy(a)) << "no building";

    // Accepted although CanEnter has just refused the same pair with 3 move points: executing a
    // command does not test the distance. Code that issues commands has to ask the Can methods
    // first.
    ASSERT_EQ(0, m.ExecuteEnter(0, 4, 1));
    Unit* d = x.At(4);
    EXPECT_TRUE(m.CanUnloadTo(d, 3, -1));
    EXPECT_FALSE(m.CanUnloadTo(d, 2, -1)) << "two tiles away";
    EXPECT_TRUE(m.CanUnloadTowards(3, d, 4)) << "the goal itself is a neighbour";
    EXPECT_FALSE(m.CanUnloadTowards(1, d, 4)) << "the carried unit entered: it is done";
    m.ExecuteEndOfMove();
    // From 3 the infantry needs 2 + 1 = 3 points over the forest to reach 1, and now that its
    // state is 0 again it may spend them.
    EXPECT_TRUE(m.CanUnloadTowards(1, d, 4));
    EXPECT_FALSE(m.CanUnloadTowards(1, x.At(9), 4)) << "carries nothing";
}

//------------------------------------------------------------------------------
TEST(HvMapModelChecks, Production)
{
    // own player 2; factory of player 1 on 6 with A and B
    Match x(Plain(5, 3), "6B1-0H1", "1A1-2A2-3A2", "6*AB-0*A", 2);
    HvMapModel& m = x.model;
    HvMapModel::Building* f = &m.buildings[0];
    EXPECT_EQ(m.FindUnitType("B", 1), m.FindProductionType(f, "B"));
    EXPECT_EQ(nullptr, m.FindProductionType(f, "C"));
    EXPECT_TRUE(m.CanProduceType(f, "B"));
    EXPECT_TRUE(m.CanProduce(f, "B"));
    EXPECT_FALSE(m.CanProduce(f, "C"));
    EXPECT_FALSE(m.CanProduce(&m.buildings[1], "A")) << "a headquarters does not produce";
    // Leaves 200 of 1000, between the prices of an A and a B, so the same factory can afford one
    // and not the other.
    m.AddMoney(1, -800);
    EXPECT_FALSE(m.CanProduceType(f, "B")) << "300 above 200";
    EXPECT_TRUE(m.CanProduceType(f, "A"));
    // the own player's (2) units against player 1's limit
    m.players[0].maxUnits = 2;
    EXPECT_FALSE(m.CanProduceType(f, "A"));
    m.players[0].maxUnits = 3;
    EXPECT_TRUE(m.CanProduceType(f, "A"));
    m.ExecutePlaceUnit(6, "B", 1);
    // The two checks differ here: CanProduceType looks at letter, money and limit, while
    // CanProduce also wants the factory's tile free.
    EXPECT_TRUE(m.CanProduceType(f, "A"));
    EXPECT_FALSE(m.CanProduce(f, "A")) << "the factory is taken";

    EXPECT_EQ(2, m.CountUnitsOfType(m.FindUnitType("A", 2), 2));
    // The type asked for belongs to player 2, yet the infantry of player 1 is found: types are
    // matched by what they are and not by whose they are.
    EXPECT_EQ(1, m.CountUnitsOfType(m.FindUnitType("A", 2), 1));
    EXPECT_EQ(m.FindUnitType("B", 1), m.GetLastFieldedType(1));
    EXPECT_EQ(m.FindUnitType("A", 2), m.GetLastFieldedType(2));
    EXPECT_EQ(nullptr, m.GetLastFieldedType(0));
}

//------------------------------------------------------------------------------
/**
    A match of three turns written to its session text, read back and
    replayed as the computer opponent does.
*/
TEST(HvMapModelReplay, ScriptedMatch)
{
    HvSession s;
    FillSession(s, { "PPPPPP", "PPFPPP", "PPPPPP", "WPPPPP" }, "0H1-23H2-7B1-16B2-10B0", "1A1-8B1-22A2-15B2",
                "7*ABD-16*ABD-10*AB");
    // One row for each turn, with the commands of player 1 and then player 2. The loops below put
    // the version, turn and player in front, giving texts that start like "V01T0001P1 C7P0007UA".
    const char* script[3][2] = {
        { "C7P0007UA C1P0008P0009 C5P0009P0015 C1P0001P0004 C9", "C5P0015P0009 C7P0016UB C1P0022P0021 C9" },
        { "C5P0009P0015 C1P0004P0010 C6P0010P0010 C9", "C1P0016P0017 C9" },
        { "C9", "C9" },
    };
    for (int t = 0; t < 3; t++)
    {
        for (int p = 0; p < 2; p++)
        {
            HvGameMove move;
            std::string text = Fmt("V01T%04xP%x ", t + 1, p + 1) + script[t][p];
            ASSERT_EQ(0, move.Parse(Z(text))) << text;
            s.AddMove(move);
        }
    }
    // Written and read back first, so the replay depends on what survives in the text and not on
    // the session built above.
    HvSession read;
    ASSERT_EQ(0, read.Read(s.Write()));
    ASSERT_EQ(3, read.GetNumTurns());

    HvMapModel m;
    m.ownPlayer = 2;
    m.SetThreatsEnabled(false);
    ASSERT_EQ(0, m.Init(read));
    Util::Array<HvGameTurn>& turns = read.GetTurns();
    for (int t = 0; t < turns.Size(); t++)
    {
        for (int i = 0; i < turns[t].GetNumMoves(); i++)
        {
            const HvGameMove& move = turns[t].GetMove(i);
            // The first turn is played with the starting money. From the second on, repairs and
            // income come before the player's own commands.
            if (t > 0)
            {
                m.RepairUnits(move.GetPlayer());
                m.CollectIncome(move.GetPlayer());
            }
            for (int c = 0; c < move.GetNumCommands(); c++)
            {
                EXPECT_EQ(0, m.Execute(move.GetCommand(c), move.GetPlayer()))
                    << "turn " << t + 1 << " command " << Str(move.GetCommand(c).ToString());
            }
            m.FinishMove(move.GetPlayer());
        }
    }
    // The replay stops after the last recorded move, so the own player's next turn still has to be
    // opened with its repairs and income. That makes three incomes for player 2 and two for player
    // 1.
    if (turns.Size() >= 2)
    {
        m.RepairUnits(m.ownPlayer);
        m.CollectIncome(m.ownPlayer);
    }
    // Must be switched on again before UpdateThreats below; while it is off, an update leaves the
    // lists as they are.
    m.SetThreatsEnabled(true);

    std::string units;
    for (int i = 0; i < m.units.Size(); i++)
    {
        const Unit* u = m.units[i];
        units += Fmt("%s%d@%d:%d ", Str(u->unitLetter).c_str(), u->owner, u->position, u->structurePoints);
    }
    // the first tank duel: 60 / 24, then 24 / 31, then 31 destroys
    EXPECT_EQ("A1@10:10 B1@9:52 A2@21:10 A1@7:10 B2@17:100 ", units);
    // 1000 - 100 for the infantry + 2 * 1500 = 3900. Player 2 pays 300 for its tank and collects
    // once more: 1000 - 300 + 3 * 1500 = 5200.
    EXPECT_EQ(3900, m.GetMoney(1));
    EXPECT_EQ(5200, m.GetMoney(2)) << "the own player's income after the replay";
    std::string owners;
    for (int i = 0; i < m.buildings.Size(); i++) owners += Fmt("%d ", m.buildings[i].owner);
    EXPECT_EQ("1 2 1 2 1 ", owners);
    // The infantry of 10 points starts to occupy in turn 2; the ends of that move and of the next
    // take 10 each from the building's 20, so the owner changes in turn 3.
    EXPECT_EQ(3, m.buildings[4].ownedSinceTurn);
    EXPECT_EQ(m.FindUnitType("B", 1), m.buildings[4].production[1]) << "production of the new owner";
    m.UpdateThreats(2);
    EXPECT_FALSE(m.Map(10).threats.IsEmpty());
    m.Clear();
}

}  // namespace hvmapmodel_execute_test
