//------------------------------------------------------------------------------
//  The map model: construction from the map strings, grid arithmetic, move
//  bookkeeping, unit classes and selections.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "hvmapmodelfixture.h"
#include "hvrepaircases.h"

// kept to this file: the test files are compiled in batches
namespace hvmapmodel_test
{

using namespace HvModelTest;
typedef HvMapModel::Unit Unit;

namespace
{
/// every unit with a position stands on that tile, and no tile points at a
/// unit outside the list
void
ExpectConsistent(const HvMapModel& m)
{
    // Checks the link from both ends: this loop goes from units to tiles, the next from tiles back
    // to units. One direction alone would miss a tile that still points at a unit whose own
    // position has moved on.
    for (int i = 0; i < m.units.Size(); i++)
    {
        const Unit* u = m.units[i];
        // A position of -1 marks a unit that stands on no tile, such as one carried in a
        // transporter, so it is left out here.
        if (-1 != u->position)
        {
            // An ASSERT in a helper returns from the helper only. It keeps the next line from
            // indexing the tiles with a bad position, and the calling test then goes on.
            ASSERT_TRUE(m.IsPositionValid(u->position));
            EXPECT_EQ(u, m.tiles[u->position].unit) << "unit " << i << " has no tile";
        }
    }
    for (int i = 0; i < m.tiles.Size(); i++)
    {
        if (m.tiles[i].unit)
        {
            EXPECT_NE(InvalidIndex, m.units.FindIndex(m.tiles[i].unit));
            EXPECT_EQ(i, m.tiles[i].unit->position);
        }
    }
}

/// carry the unit on 'from' in the transporter on 'to', by hand
void
Load(HvMapModel& m, int from, int to)
{
    // The pointer has to be read before the tile is cleared. Both tiles must hold a unit, as
    // nothing here checks for null.
    Unit* u = m.Map(from).unit;
    m.Map(from).unit = 0;
    // The unit stays in the unit list and loses only its tile, so x.At() and m.Map() no longer
    // lead to it. Tests that need it later fetch the pointer before calling Load.
    u->position = -1;
    m.Map(to).unit->loadedUnit = u;
}
} // namespace

//------------------------------------------------------------------------------
TEST(HvMapModel, FreshModel)
{
    HvMapModel m;
    EXPECT_EQ(-1, m.width);
    EXPECT_EQ(-1, m.height);
    EXPECT_TRUE(m.threatsEnabled);
    // Without a map even tile 0 is invalid, so the neighbour and distance queries answer -1
    // instead of touching an empty tile array.
    EXPECT_FALSE(m.IsPositionValid(0));
    EXPECT_EQ(-1, m.GetNeighbour(1, 0));
    EXPECT_EQ(-1, m.GetDistance(0, 0));
    EXPECT_EQ(0, m.GetMoney(1));
    EXPECT_EQ(0, m.GetNumTurns());
}

//------------------------------------------------------------------------------
TEST(HvMapModel, InitReadsTheMapStrings)
{
    // Entries are separated by '-'. "12H1" reads as tile 12, letter H, owner 1, and "12*ABZ" as
    // tile 12 with its production letters. Owner 0 in "5C0" is neutral.
    Match x(Plain(5, 3), "12H1-7B2", "5C0-3A1", "12*ABZ-7*B");
    ASSERT_EQ(0, x.initResult);
    HvMapModel& m = x.model;
    EXPECT_EQ(5, m.width);
    EXPECT_EQ(3, m.height);
    EXPECT_EQ(15, m.tiles.Size());
    EXPECT_EQ("P", Str(m.tiles[4].terrainLetter));
    EXPECT_EQ("0", Str(m.tiles[4].variant));
    EXPECT_EQ(4, m.tiles[4].index);

    // ASSERT on the size before indexing, so that a short list ends the test here instead of
    // reading past its end.
    ASSERT_EQ(2, m.buildings.Size());
    EXPECT_EQ("H", Str(m.buildings[0].buildingLetter));
    EXPECT_EQ(12, m.buildings[0].position);
    EXPECT_EQ(1, m.buildings[0].owner);
    EXPECT_EQ(20, m.buildings[0].occupationPoints);
    EXPECT_EQ(&m.buildings[0], m.tiles[12].building);
    EXPECT_EQ("B", Str(m.buildings[1].buildingLetter));
    EXPECT_EQ(7, m.buildings[1].position);
    EXPECT_EQ(2, m.buildings[1].owner);

    ASSERT_EQ(2, m.units.Size());
    Unit* c = m.units[0];
    EXPECT_EQ("C", Str(c->unitLetter));
    EXPECT_EQ(0, c->owner);
    EXPECT_EQ(5, c->position);
    EXPECT_EQ(c, m.tiles[5].unit);
    // Unit types are looked up by letter and owner together, so the neutral C has its own row.
    EXPECT_EQ(x.session.GetMap().FindUnitType("C", 0), c->unitType);
    EXPECT_EQ(50, c->structurePoints);
    EXPECT_EQ(50, c->maxStructurePoints);

    // letters A, B and Z of player 1: Z has no row and is skipped
    EXPECT_EQ("ABZ", Str(m.buildings[0].productionLetters));
    // The letter string keeps all three characters, while the resolved list holds only the two
    // that have a row.
    ASSERT_EQ(2, m.buildings[0].production.Size());
    EXPECT_EQ(m.FindUnitType("A", 1), m.buildings[0].production[0]);
    EXPECT_EQ(m.FindUnitType("B", 1), m.buildings[0].production[1]);
    ASSERT_EQ(1, m.buildings[1].production.Size());
    // The same letter B resolves to another row here, because the building on tile 7 belongs to
    // player 2.
    EXPECT_EQ(m.FindUnitType("B", 2), m.buildings[1].production[0]);

    ASSERT_EQ(2, m.players.Size());
    EXPECT_EQ(1000, m.GetMoney(2));
    EXPECT_EQ(20, m.GetMaxUnits(1));
}

//------------------------------------------------------------------------------
TEST(HvMapModel, ParseRefusals)
{
    struct Case
    {
        const char* what;
        int width;            // 0: keep 5 columns
        std::string tiles;    // empty: 5x3 plain
        std::string buildings, units, basis;
        int code;
    };
    // Each tile token is two characters plus a separator. So substr(3) drops one whole token, and
    // putting "P00" or "Q0" before substr(2) replaces just the first token.
    std::string plain = TileString(Plain(5, 3));
    // The code tells which string was refused: 0x100000 tiles, 0x200000 buildings, 0x300000 units,
    // 0x400000 basis. Valid tiles on the 5x3 map run from 0 to 14, so "15H1" is the first position
    // past the end.
    const Case cases[] = {
        { "a good map", 0, "", "12H1-7B2", "5C0", "12*AB", 0 },
        { "no buildings, units or basis", 0, "", "", "", "", 0 },
        { "one tile token too few", 0, plain.substr(3), "", "", "", 0x100000 },
        { "tile token of three characters", 0, "P00" + plain.substr(2), "", "", "", 0x100000 },
        { "unknown terrain letter", 0, "Q0" + plain.substr(2), "", "", "", 0x100000 },
        { "negative width", -5, "", "", "", "", 0x100000 },
        { "building token of one character", 0, "", "H", "", "", 0x200000 },
        { "building off the map", 0, "", "15H1", "", "", 0x200000 },
        { "unknown building letter", 0, "", "3X1", "", "", 0x200000 },
        { "two buildings on one tile", 0, "", "3H1-3B2", "", "", 0x200000 },
        { "huge building position", 0, "", "99999999999999H1", "", "", 0x200000 },
        { "unit of a player without that row", 0, "", "", "5C3", "", 0x300000 },
        { "unit off the map", 0, "", "", "20A1", "", 0x300000 },
        { "unknown unit letter", 0, "", "", "2Z1", "", 0x300000 },
        { "second unit on a tile", 0, "", "", "4A1-4B2", "", 0x300000 },
        { "basis without star", 0, "", "12H1", "", "12AB", 0x400000 },
        { "basis with two stars", 0, "", "12H1", "", "12*A*B", 0x400000 },
        { "basis on a tile without building", 0, "", "12H1", "", "11*A", 0x400000 },
        { "basis off the map", 0, "", "12H1", "", "99*A", 0x400000 },
    };
    for (const Case& c : cases)
    {
        // Adds the case's name to each failure in this pass of the loop, including those raised
        // inside ExpectConsistent.
        SCOPED_TRACE(c.what);
        HvSession s;
        FillSession(s, Plain(5, 3), c.buildings, c.units, c.basis);
        // Width and tiles are overwritten after the session is filled, so each case breaks one
        // value of an otherwise good map.
        if (c.width) s.GetMap().width = c.width;
        if (!c.tiles.empty()) s.GetMap().tile = Z(c.tiles);
        HvMapModel m;
        EXPECT_EQ(c.code, m.Init(s));
        // This runs for refused maps too: whatever Init had built before it stopped must still be
        // linked correctly, and Clear must cope with that partial model.
        ExpectConsistent(m);
        m.Clear();
    }
}

//------------------------------------------------------------------------------
TEST(HvMapModel, RefusedUnitLeavesNoGhost)
{
    // the first unit is made, the second would land on its tile
    Match x(Plain(5, 3), "", "4A1-2B1-4B2", "");
    EXPECT_EQ(0x300000, x.initResult);
    // A on 4 and B on 2 were made before the third entry failed, and they stay. The refused unit
    // must be neither in the list nor on the tile.
    ASSERT_EQ(2, x.model.units.Size());
    ExpectConsistent(x.model);
    EXPECT_EQ("A", Str(x.At(4)->unitLetter));
}

//------------------------------------------------------------------------------
TEST(HvMapModel, GridArithmetic)
{
    Match x(Plain(5, 3), "", "6A1-7B2", "");
    HvMapModel& m = x.model;
    // Distance is columns plus rows, not diagonals. Tile 6 is one right and one down from 0,
    // giving 2; tile 14 is column 4, row 2, giving 6.
    EXPECT_EQ(2, m.GetDistance(0, m.width + 1));
    EXPECT_EQ(6, m.GetDistance(0, 14));
    EXPECT_EQ(-1, m.GetDistance(0, 15));
    EXPECT_EQ(-1, m.GetDistance(-1, 0));

    // Directions are 0 up, 1 right, 2 down, 3 left; others give -1. The row ends matter: right
    // from 4 must not wrap to 5, nor left from 5 to 4.
    const struct { int dir, index, expected; } steps[] = {
        { 0, 0, -1 }, { 3, 0, -1 }, { 1, 0, 1 }, { 2, 0, 5 },   { 0, 7, 2 }, { 1, 4, -1 },
        { 2, 12, -1 }, { 3, 5, -1 }, { 4, 7, -1 }, { -1, 7, -1 }, { 1, 15, -1 },
    };
    for (auto& s : steps)
    {
        EXPECT_EQ(s.expected, m.GetNeighbour(s.dir, s.index)) << s.dir << " from " << s.index;
    }
    // Column first, then row: 2 * 5 + 3 = 13.
    EXPECT_EQ(13, m.GetIndex(3, 2));
    // The column needs its own range check. Plain arithmetic would turn (5, 0) into 5 and (-1, 1)
    // into 4, both valid tiles of another row.
    EXPECT_EQ(-1, m.GetIndex(5, 0));
    EXPECT_EQ(-1, m.GetIndex(0, 3));
    EXPECT_EQ(-1, m.GetIndex(-1, 1));

    // own player 1: tile 6 own, tile 7 other
    const struct { int index, mode; bool expected; } has[] = {
        { 6, 0, true }, { 6, 1, true }, { 6, 2, false }, { 7, 1, false }, { 7, 2, true },
        { 8, 0, false }, { 6, 3, false }, { -1, 0, false }, { 15, 0, false },
    };
    for (auto& h : has)
    {
        EXPECT_EQ(h.expected, m.HasUnit(h.index, h.mode)) << h.index << " mode " << h.mode;
    }
}

//------------------------------------------------------------------------------
TEST(HvMapModel, MoneyOfPlayers)
{
    Match x(Plain(5, 3), "", "", "");
    HvMapModel& m = x.model;
    // Each player starts with 1000, and the balance may go below zero: 1000 - 1500 = -500.
    m.AddMoney(1, -1500);
    EXPECT_EQ(-500, m.GetMoney(1));
    // An amount for a player who does not exist is dropped, and queries about that player answer
    // 0.
    m.AddMoney(7, 100);
    EXPECT_EQ(0, m.GetMoney(7));
    EXPECT_EQ(0, m.GetMaxUnits(7));
    // 1000 plus this amount does not fit a 32-bit int, so the sum must stop at the maximum instead
    // of wrapping to a negative balance.
    m.AddMoney(2, 2147483647);
    EXPECT_EQ(2147483647, m.GetMoney(2));
}

//------------------------------------------------------------------------------
TEST(HvMapModel, IncomeAndRepair)
{
    // HQ of player 1 on 0 (repair 20), factory of player 1 on 2 (repair 10),
    // factory of player 2 on 4
    Match x(Plain(5, 3), "0H1-2B1-4B2", "0B1-2A1-4B2", "");
    HvMapModel& m = x.model;
    m.buildings[1].productionMark = 2;
    m.buildings[2].productionMark = 2;
    m.CollectIncome(1);
    // Starting money 1000, plus 1000 from the HQ and 500 from the factory. Collecting also clears
    // the production marks, but only on that player's buildings.
    EXPECT_EQ(1000 + 1000 + 500, m.GetMoney(1));
    EXPECT_EQ(1000, m.GetMoney(2));
    EXPECT_EQ(0, m.buildings[1].productionMark);
    EXPECT_EQ(2, m.buildings[2].productionMark);

    // a building taken in a later turn pays only from that turn on
    m.buildings[1].ownedSinceTurn = 1;
    m.CollectIncome(1);
    EXPECT_EQ(2500 + 1000, m.GetMoney(1));

    // The HQ lifts 70 to 90 and then to 100, not 110. The factory would lift 5 to 15, but infantry
    // A has a maximum of 10.
    x.At(0)->structurePoints = 70;
    x.At(2)->structurePoints = 5;
    x.At(4)->structurePoints = 50;
    m.RepairUnits(1);
    EXPECT_EQ(90, x.At(0)->structurePoints);
    EXPECT_EQ(10, x.At(2)->structurePoints) << "never above the maximum";
    EXPECT_EQ(50, x.At(4)->structurePoints) << "other player's building";
    m.RepairUnits(1);
    EXPECT_EQ(100, x.At(0)->structurePoints);

}

//------------------------------------------------------------------------------
// The repair by what the table gives, as the live map's turn start repairs.
TEST(HvMapModel, RepairKeepsWithinTheUnitsPoints)
{
    Match x(Plain(5, 3), "0H1", "0B1", "");
    HvMapModel& m = x.model;
    HvMapModel::Unit* unit = x.At(0);
    ASSERT_NE(nullptr, unit);
    for (const HvRepairCases::Case& c : HvRepairCases::Cases)
    {
        HvCoverAndMoveTable& table = x.session.GetCoverAndMoveTable();
        // The table is rebuilt for each case with a single "HQ" row, so the repair amount under
        // test is the only one the model can find.
        table.Clear();
        HvCoverAndMoveTable::Entry e;
        e.name = "HQ";
        e.repair = c.repair;
        table.AddRow(e);
        // Current and maximum points are both set, since the cap depends on the two together and
        // the last case has changed them.
        unit->structurePoints = c.points;
        unit->maxStructurePoints = c.full;
        m.RepairUnits(1);
        EXPECT_EQ(c.expected, unit->structurePoints) << "repair " << c.repair << " on " << c.points << " of " << c.full;
    }
}

//------------------------------------------------------------------------------
TEST(HvMapModel, OccupationFallsAfterThirdMove)
{
    // factory of player 2 with 20 points under player 1's infantry of 8 points
    Match x(Plain(5, 3), "7B2", "7A1", "7*AB");
    HvMapModel& m = x.model;
    Unit* a = x.At(7);
    a->structurePoints = 8;
    a->occupying = true;
    Util::Array<HvGameTurn>& turns = x.session.GetTurns();
    // Four turns are added so that the capture has a turn number to record; ownedSinceTurn is
    // expected to be 4 below.
    for (int i = 0; i < 4; i++) turns.Append(HvGameTurn());
    m.FinishMove(2);
    EXPECT_EQ(20, m.buildings[0].occupationPoints) << "only the occupier's own moves count";
    m.FinishMove(1);
    m.FinishMove(1);
    // Each own move takes off the occupier's 8 structure points: 20, 12, 4. The third would pass
    // zero, and that is when the building changes hands.
    EXPECT_EQ(4, m.buildings[0].occupationPoints);
    EXPECT_EQ(2, m.buildings[0].owner);
    m.FinishMove(1);
    EXPECT_EQ(1, m.buildings[0].owner);
    // The capture restores the full 20 points, ends the occupation and resolves the production
    // letters again for the new owner, so A is now player 1's type.
    EXPECT_EQ(20, m.buildings[0].occupationPoints);
    EXPECT_EQ(4, m.buildings[0].ownedSinceTurn);
    EXPECT_FALSE(a->occupying);
    ASSERT_EQ(2, m.buildings[0].production.Size());
    EXPECT_EQ(m.FindUnitType("A", 1), m.buildings[0].production[0]);
}

//------------------------------------------------------------------------------
TEST(HvMapModel, ParseProduction)
{
    Match x(Plain(5, 3), "", "", "");
    Util::Array<HvUnitType*> list;
    x.model.ParseProduction(list, 1, "AZB");
    ASSERT_EQ(2, list.Size());
    EXPECT_EQ(x.model.FindUnitType("A", 1), list[0]);
    EXPECT_EQ(x.model.FindUnitType("B", 1), list[1]);
    // The list is replaced, not appended to, as the empty string below shows by emptying it. The 2
    // here is therefore "AA" with its duplicate kept.
    x.model.ParseProduction(list, 1, "AA");
    EXPECT_EQ(2, list.Size());
    x.model.ParseProduction(list, 1, "");
    EXPECT_EQ(0, list.Size());
}

//------------------------------------------------------------------------------
TEST(HvMapModel, RemoveUnitUnlinksEverything)
{
    Match x(Plain(5, 3), "", "0A1-1D1-2B2", "");
    HvMapModel& m = x.model;
    Unit* a = x.At(0);
    Unit* d = x.At(1);
    Load(m, 0, 1);
    // Both the transporter and its passenger threaten tile 6. Removing the transporter must clear
    // both entries, or the tile would keep a pointer to a removed unit.
    m.AddThreat(d, 6);
    m.AddThreat(a, 6);
    m.RemoveUnit(d);
    EXPECT_EQ(1, m.units.Size()) << "the carried unit goes with its transporter";
    EXPECT_EQ(0, m.Map(1).unit);
    EXPECT_EQ(0, m.Map(6).threats.Size());
    ExpectConsistent(m);
    // The address of a plain int stands for a unit the model does not know. It may only be
    // compared with the list, never read as a Unit.
    int unknown;
    m.RemoveUnit(reinterpret_cast<Unit*>(&unknown));
    EXPECT_EQ(1, m.units.Size());
}

//------------------------------------------------------------------------------
TEST(HvMapModel, UnitClasses)
{
    // A infantry on 0 carried into D on 1; C artillery on 2; H on 3; B on 4
    Match x(Plain(5, 3), "", "0A1-1D1-2C2-3H1-4B1", "");
    HvMapModel& m = x.model;
    Unit* a = x.At(0);
    Unit* d = x.At(1);
    Load(m, 0, 1);
    Unit* c = x.At(2);
    Unit* h = x.At(3);
    Unit* b = x.At(4);
    // The class numbers here do not carry over to IsUnitTypeOfClass. Type A is in classes 3 and 4
    // but not 0, while the carried unit a is in 0 but not 3 or 4. A null unit is in no class, not
    // even 0, and numbers outside the known range give false.
    const struct { const Unit* unit; int cls; bool expected; } cases[] = {
        { d, 3, true },  { d, 5, true },   { d, 4, false }, { a, 3, false }, { a, 4, false },
        { a, 9, true },  { a, 0, true },   { a, 5, false }, { c, 6, true },  { b, 6, false },
        { h, 5, true },  { h, 16, true },  { b, 10, true }, { b, 4, true },  { b, 1, false },
        { b, 2, false }, { b, 7, false },  { b, 8, false }, { b, 20, false }, { b, -1, false },
        { 0, 0, false }, { c, 11, true }, { c, 9, false },
    };
    for (auto& k : cases)
    {
        EXPECT_EQ(k.expected, m.IsUnitOfClass(k.unit, k.cls)) << (k.unit ? Str(k.unit->unitLetter) : "null")
                                                              << " class " << k.cls;
    }
    const HvUnitType* ta = m.FindUnitType("A", 1);
    const HvUnitType* tc = m.FindUnitType("C", 1);
    const HvUnitType* td = m.FindUnitType("D", 1);
    EXPECT_TRUE(m.IsUnitTypeOfClass(ta, 3));
    EXPECT_TRUE(m.IsUnitTypeOfClass(ta, 4));
    EXPECT_FALSE(m.IsUnitTypeOfClass(ta, 0));
    EXPECT_TRUE(m.IsUnitTypeOfClass(td, 5));
    EXPECT_FALSE(m.IsUnitTypeOfClass(td, 4));
    EXPECT_TRUE(m.IsUnitTypeOfClass(tc, 6));
    EXPECT_TRUE(m.IsUnitTypeOfClass(tc, 11));
    EXPECT_FALSE(m.IsUnitTypeOfClass(0, 3));
    // D counts as a transporter even for player 99, so the answer does not depend on that player
    // having a row.
    EXPECT_TRUE(m.IsTransporter("D", 99));
    EXPECT_FALSE(m.IsTransporter("A", 1));
}

//------------------------------------------------------------------------------
TEST(HvMapModel, Selections)
{
    // own player 1
    Match x(Plain(5, 3), "0H1-5B0-6B2-7B1-8H2", "0A1-1D1-2C2-3H1-4B1-10A2", "");
    HvMapModel& m = x.model;
    Load(m, 0, 1);
    // B on tile 4 counts as having acted. The third argument of GetUnits then separates it: 0
    // takes all, 1 those yet to act, 2 those that have acted, and an unknown value such as 5
    // selects nothing.
    x.At(4)->actionState = 1;
    m.buildings[3].productionMark = 2;

    // Joins the letters in list order, so one string comparison checks both which units were
    // selected and their order.
    auto letters = [](const Util::Array<Unit*>& list) {
        std::string s;
        for (int i = 0; i < list.Size(); i++) s += Str(list[i]->unitLetter);
        return s;
    };
    EXPECT_EQ("ADHB", letters(m.GetUnits(1, 0, 0))) << "unit-list order, carried included";
    EXPECT_EQ("ADH", letters(m.GetUnits(1, 0, 1)));
    EXPECT_EQ("B", letters(m.GetUnits(1, 0, 2)));
    EXPECT_EQ("CA", letters(m.GetUnits(2, 0, 0)));
    EXPECT_EQ("ADCHBA", letters(m.GetUnits(0, 0, 0)));
    EXPECT_EQ("", letters(m.GetUnits(3, 0, 0)));
    EXPECT_EQ("", letters(m.GetUnits(0, 0, 5)));
    EXPECT_EQ("DH", letters(m.GetUnits(0, 5, 0)));

    // buildings of others, neutral included, that produce and have not yet
    Util::Array<HvMapModel::Building*> bl = m.GetBuildings(2, 2, 1);
    ASSERT_EQ(2, bl.Size());
    EXPECT_EQ(5, bl[0]->position);
    EXPECT_EQ(6, bl[1]->position);
    EXPECT_EQ(1, m.GetBuildings(1, 2, 2).Size());
    EXPECT_EQ(2, m.GetBuildings(0, 1, 0).Size());
    EXPECT_EQ(0, m.GetBuildings(0, 4, 0).Size());
    EXPECT_EQ(0, m.GetBuildings(0, 0, 3).Size());
}

//------------------------------------------------------------------------------
TEST(HvMapModel, FreeTransporters)
{
    Match x(Plain(5, 3), "", "0A1-1D1-2D1-3H1-4D1", "");
    HvMapModel& m = x.model;
    Load(m, 0, 1);              // D on 1 carries
    x.At(2)->structurePoints = 50;  // exactly 50 is not enough
    x.At(3)->structurePoints = 60;
    // Of the five units, A is no transporter, D on 1 is full and D on 2 is too weak. That leaves H
    // on 3 with 60 points and D on 4 with its starting points.
    Util::Array<Unit*> free = m.GetFreeTransporters(1, 0);
    ASSERT_EQ(2, free.Size());
    EXPECT_EQ(x.At(3), free[0]) << "the H list first, and only once";
    EXPECT_EQ(x.At(4), free[1]);
}

//------------------------------------------------------------------------------
TEST(HvMapModel, UnitsInBoxAndThreatLists)
{
    Match x(Plain(5, 3), "", "0A1-1D1-7B1-13C2-9B2", "");
    HvMapModel& m = x.model;
    Load(m, 0, 1);
    Util::Array<Unit*> all = m.GetUnits(0, 0, 0);
    Util::Array<Unit*> box = m.GetUnitsInBox(7, 0, all);
    ASSERT_EQ(1, box.Size()) << "the unit on the tile; the carried one is in no box";
    EXPECT_EQ("B", Str(box[0]->unitLetter));
    // The box counts diagonals: D on 1 and C on 13 are each one column and one row from tile 7, so
    // radius 1 holds them and B itself. B on 9 is two columns away and joins at radius 2.
    EXPECT_EQ(3, m.GetUnitsInBox(7, 1, all).Size());
    EXPECT_EQ(4, m.GetUnitsInBox(7, 2, all).Size());
    EXPECT_EQ(0, m.GetUnitsInBox(7, -1, all).Size());
    EXPECT_EQ(4, m.GetUnitsInBox(-1, -1, all).Size()) << "invalid tile: every distance is -1";

    // With no threats listed, even class 0, which accepts any unit, must give false.
    for (int cls = 0; cls < 20; cls++)
    {
        EXPECT_FALSE(m.IsTileThreatenedBy(7, cls));
    }
    // The same unit is added twice on purpose; the list must keep it once.
    m.AddThreat(x.At(13), 7);
    m.AddThreat(x.At(13), 7);
    EXPECT_EQ(1, m.Map(7).threats.Size());
    // The threat comes from artillery C, so the tile matches class 6 and the catch-all 0, but not
    // 3. A tile off the map is never threatened.
    EXPECT_TRUE(m.IsTileThreatenedBy(7, 6));
    EXPECT_TRUE(m.IsTileThreatenedBy(7, 0));
    EXPECT_FALSE(m.IsTileThreatenedBy(7, 3));
    EXPECT_FALSE(m.IsTileThreatenedBy(99, 0));
}

}  // namespace hvmapmodel_test
