//------------------------------------------------------------------------------
//  The map model's planning queries: tile sets around a unit or a target,
//  transport turns, the orders of units for a move or an attack, and the
//  approach and attack positions.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <climits>
#include <functional>
#include "foundation/util/random.h"
#include "game/gamekernel/hvsessionshell.h"
#include "hvmapmodelfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvmapmodel_plan_test
{

using namespace HvModelTest;
typedef HvMapModel::Unit Unit;
typedef HvMapModel::TileEntry TileEntry;

namespace
{
/// a match whose session may be edited before the model is built
struct Game
{
    Game(const std::vector<std::string>& rows, const std::string& buildings, const std::string& units,
         const std::string& basis, const std::function<void(HvSession&)>& edit = {}, int ownPlayer = 1)
    {
        FillSession(session, rows, buildings, units, basis);
        if (edit) edit(session);
        model.ownPlayer = ownPlayer;
        initResult = model.Init(session);
    }
    ~Game() { model.Clear(); }

    Unit* At(int position) const { return model.IsPositionValid(position) ? model.Map(position).unit : 0; }
    HvUnitType* Type(char letter, int owner) const { return model.FindUnitType(zString(letter), owner); }

    HvSession session;
    HvMapModel model;
    int initResult;
};

/// carry the unit on 'from' in the transporter on 'to'
void
Load(HvMapModel& m, int from, int to)
{
    Unit* u = m.Map(from).unit;
    m.Map(from).unit = 0;
    u->position = -1;
    m.Map(to).unit->loadedUnit = u;
}

std::vector<int>
Tiles(const Util::Array<TileEntry>& set)
{
    std::vector<int> v;
    for (int i = 0; i < set.Size(); i++) v.push_back(set[i].tile->index);
    return v;
}

std::vector<int>
Values(const Util::Array<TileEntry>& set)
{
    std::vector<int> v;
    for (int i = 0; i < set.Size(); i++) v.push_back(set[i].value);
    return v;
}

std::vector<int>
Positions(const Util::Array<Unit*>& list)
{
    std::vector<int> v;
    for (int i = 0; i < list.Size(); i++) v.push_back(list[i]->position);
    return v;
}

/// a unit type row added to the map before the model is built
void
AddType(HvSession& s, char letter, int baseType, int move, int minRange, int maxRange, int owner)
{
    s.GetMap().unitTypes.Append(MakeUnitType(UnitSpec{ letter, baseType, move, minRange, maxRange, 50, 100 }, owner));
}
} // namespace

//------------------------------------------------------------------------------
/**
    The carried unit's move points span a diamond around the position,
    column by column from west to east, each column from north to south;
    occupied tiles and terrain the carried unit cannot enter are left out.
*/
TEST(HvMapModelTiles, UnloadDiamond)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        std::string units;
        int cargo;
        int position;
        int movePoints;
        std::vector<int> tiles;
    };
    // 7 columns: tile = column + 7 * row; the transporter stands on 24 (3,3)
    const std::vector<Case> cases = {
        { "open diamond of radius 2", Plain(7, 7), "24D1-0A1", 0, 24, 2,
          { 22, 16, 23, 30, 10, 17, 31, 38, 18, 25, 32, 26 } },
        { "water and a unit cut it", { "PPPPPPP", "PPPWPPP", "PPPPPPP", "PPPPPPP", "PPPPPPP", "PPPPPPP", "PPPPPPP" },
          "24D1-0A1-26B2", 0, 24, 2, { 22, 16, 23, 30, 17, 31, 38, 18, 25, 32 } },
        { "radius 1 at another tile", Plain(7, 7), "24D1-0A1", 0, 9, 1, { 8, 2, 9, 16, 10 } },
        { "clipped at the corner", Plain(7, 7), "24D1-6A1", 6, 0, 2, { 0, 7, 14, 1, 8, 2 } },
        { "radius 0: the position itself", Plain(7, 7), "24D1-0A1", 0, 9, 0, { 9 } },
        { "negative move points: nothing", Plain(7, 7), "24D1-0A1", 0, 9, -1, {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Game g(c.rows, "", c.units, "");
        ASSERT_EQ(0, g.initResult);
        g.Type('A', 1)->SetUnitMovePoints(c.movePoints);
        Load(g.model, c.cargo, 24);
        Util::Array<TileEntry> set = g.model.GetUnloadTiles(c.position, g.At(24));
        EXPECT_EQ(c.tiles, Tiles(set));
        EXPECT_EQ(c.tiles, Values(set)) << "each entry's value is its tile index";
    }
}

//------------------------------------------------------------------------------
TEST(HvMapModelTiles, UnloadTilesNeedALoadAndAPosition)
{
    Game g(Plain(5, 5), "", "12D1-0A1-6H1", "");
    EXPECT_TRUE(g.model.GetUnloadTiles(12, g.At(12)).IsEmpty()) << "carries nothing";
    Load(g.model, 0, 12);
    EXPECT_TRUE(g.model.GetUnloadTiles(-1, g.At(12)).IsEmpty());
    EXPECT_TRUE(g.model.GetUnloadTiles(25, g.At(12)).IsEmpty());
    EXPECT_TRUE(g.model.GetUnloadTiles(12, 0).IsEmpty());
    EXPECT_FALSE(g.model.GetUnloadTiles(12, g.At(12)).IsEmpty());
}

//------------------------------------------------------------------------------
/**
    Tiles reachable this move come first by turns, then by cover (an HQ
    gives 3, a factory 1, plain 0); equal tiles keep their order. A tile
    the unit cannot reach, and its own tile, have turns -1 and lead.
*/
TEST(HvMapModelTiles, SortTilesByTurnsThenCover)
{
    // infantry (3 move points) on tile 0 of a 9 x 2 map; HQ on 2, factory on 3
    Game g({ "PPPPPPPPP", "PPPPPPPPW" }, "2H1-3B1", "0A1", "");
    ASSERT_EQ(0, g.initResult);
    HvMapModel& m = g.model;
    struct Row
    {
        int tile;
        int turns;
        int cover;
    };
    const std::vector<Row> input = {
        { 8, 3, 0 },   // plain, 8 steps
        { 5, 2, 0 },   // plain, 5 steps
        { 3, 1, 1 },   // factory, 3 steps
        { 1, 1, 0 },   // plain, 1 step
        { 2, 1, 3 },   // HQ, 2 steps
        { 17, -1, 0 }, // water: unreachable
        { 10, 1, 0 },  // plain, 2 steps
        { 0, -1, 0 },  // the unit's own tile
    };
    Util::Array<TileEntry> set;
    for (const Row& r : input)
    {
        TileEntry e;
        e.tile = &m.Map(r.tile);
        e.value = r.tile;
        set.Append(e);
    }
    m.SortTiles(set, g.At(0));
    for (const Row& r : input)
    {
        EXPECT_EQ(r.turns, m.Map(r.tile).sortTurns) << "tile " << r.tile;
        EXPECT_EQ(r.cover, m.Map(r.tile).sortCover) << "tile " << r.tile;
    }
    EXPECT_EQ((std::vector<int>{ 17, 0, 2, 3, 1, 10, 5, 8 }), Tiles(set));
    EXPECT_EQ(Tiles(set), Values(set)) << "entries move whole";

    Util::Array<TileEntry> none;
    m.SortTiles(none, g.At(0));
    EXPECT_TRUE(none.IsEmpty());
}

//------------------------------------------------------------------------------
TEST(HvMapModelTiles, ReachableNeighboursAndAttackTiles)
{
    //  0  1  2  3  4
    //  5  6  7  8  9     W on 7; the tank on 11, an own unit on 13, enemies on 12 and 17
    // 10 11 12 13 14
    // 15 16 17 18 19
    Game g({ "PPPPP", "PPWPP", "PPPPP", "PPPPP" }, "", "11B1-13A1-12C2-17A2", "");
    ASSERT_EQ(0, g.initResult);
    HvMapModel& m = g.model;
    Unit* tank = g.At(11);

    // around 12: north 7 is water, east 13 own unit, south 17 enemy, west 11 the tank itself
    Util::Array<TileEntry> free = m.GetReachableNeighbours(12, tank, true);
    EXPECT_EQ((std::vector<int>{ 11 }), Tiles(free));
    EXPECT_EQ((std::vector<int>{ 0 }), Values(free));
    Util::Array<TileEntry> any = m.GetReachableNeighbours(12, tank, false);
    EXPECT_EQ((std::vector<int>{ 13, 11 }), Tiles(any)) << "an own unit's tile can be reached, an enemy's not";
    EXPECT_EQ((std::vector<int>{ 6, 0 }), Values(any)) << "round the water and the enemy";
    EXPECT_EQ((std::vector<int>{ 6, 16, 10 }), Tiles(m.GetReachableNeighbours(11, tank, true)));
    EXPECT_TRUE(m.GetReachableNeighbours(11, 0, true).IsEmpty());
    EXPECT_TRUE(m.GetReachableNeighbours(-1, tank, true).IsEmpty());

    // the tank's ring (range 1) around the enemy on 17: 16, 12 (enemy), 18
    Util::Array<TileEntry> strike = m.GetAttackTiles(17, tank, true);
    EXPECT_EQ((std::vector<int>{ 16, 18 }), Tiles(strike));
    EXPECT_EQ((std::vector<int>{ 1, 7 }), Values(strike));
    EXPECT_EQ((std::vector<int>{ 16, 18 }), Tiles(m.GetAttackTiles(17, tank, false)))
        << "an enemy's tile is never reached";
    EXPECT_TRUE(m.GetAttackTiles(16, tank, true).IsEmpty()) << "no unit there: no damage";

    // the artillery (range 2-3) around the tank: the ring skips 12's own ring rule
    Unit* art = g.At(12);
    Util::Array<TileEntry> artTiles = m.GetAttackTiles(11, art, true);
    for (int i = 0; i < artTiles.Size(); i++)
    {
        int d = m.GetDistance(11, artTiles[i].tile->index);
        EXPECT_TRUE(d >= 2 && d <= 3);
        EXPECT_EQ(m.GetUnitMoveCosts(art, artTiles[i].tile->index), artTiles[i].value);
    }
    EXPECT_FALSE(artTiles.IsEmpty());

    // a transporter deals no damage: no attack tiles at all
    Game h(Plain(5, 5), "", "0D1-2A2", "");
    EXPECT_TRUE(h.model.GetAttackTiles(2, h.At(0), false).IsEmpty());
}

//------------------------------------------------------------------------------
/**
    The free tiles the unit reaches in this move, matched against a
    plain walk over the whole map.
*/
TEST(HvMapModelTiles, MoveTiles)
{
    Game g({ "PPFPPPP", "PMPWPPP", "PPPPFPP", "PPPPPPP", "PPPPPPP" }, "", "16A1-17B2-9A1", "");
    ASSERT_EQ(0, g.initResult);
    HvMapModel& m = g.model;
    for (int pos : { 16, 9 })
    {
        const Unit* u = g.At(pos);
        std::vector<int> expected;
        for (int col = 0; col < 7; col++)
        {
            for (int row = 0; row < 5; row++)
            {
                int t = col + row * 7;
                if (!m.Map(t).unit && 1 == m.GetTurnsToReach(u->unitType, pos, t, true)) expected.push_back(t);
            }
        }
        Util::Array<TileEntry> set = m.GetMoveTiles(u);
        EXPECT_EQ(expected, Tiles(set)) << "unit on " << pos;
        EXPECT_EQ(std::vector<int>(expected.size(), 1), Values(set));
        EXPECT_FALSE(expected.empty());
    }
    // huge move points reach the whole map and no further
    g.Type('A', 1)->SetUnitMovePoints(INT_MAX / 2);
    EXPECT_EQ(7 * 5 - 3 - 1, m.GetMoveTiles(g.At(9)).Size()) << "all free tiles but the water";
    Load(m, 16, 9);
    EXPECT_TRUE(m.GetMoveTiles(m.Map(9).unit->loadedUnit).IsEmpty()) << "a carried unit reaches nothing";
    EXPECT_TRUE(m.GetMoveTiles(0).IsEmpty());
}

//------------------------------------------------------------------------------
TEST(HvMapModelTiles, AdjacentUnits)
{
    // own units north (1) and west (5); enemies east (7) and south (11) of 6
    Game g(Plain(5, 5), "", "1A1-7B2-11C2-5D1-0H2", "");
    struct Case
    {
        int filter;
        std::vector<int> positions;
    };
    const std::vector<Case> cases = { { 0, { 1, 7, 11, 5 } }, { 1, { 1, 5 } }, { 2, { 7, 11 } }, { 3, {} }, { -1, {} } };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.positions, Positions(g.model.GetAdjacentUnits(6, c.filter))) << "filter " << c.filter;
    }
    EXPECT_EQ((std::vector<int>{ 1, 5 }), Positions(g.model.GetAdjacentUnits(0, 0))) << "corner";
    EXPECT_TRUE(g.model.GetAdjacentUnits(-1, 0).IsEmpty());
}

//------------------------------------------------------------------------------
/**
    On a 21 x 1 strip the transporter (6 move points) carries infantry (3)
    from tile 0 towards tile 20: it can set the load down from tile 16
    (the infantry on 17 reaches 20 this move), which is its third move.
*/
TEST(HvMapModelTransport, TransportTurns)
{
    struct Case
    {
        const char* name;
        std::string row;
        std::string extraUnits;
        bool load;
        int cargoState;
        int target;
        bool useOwner;
        int turns;
    };
    const std::string open(21, 'P');
    std::string river = open;
    river[10] = 'W';
    const std::vector<Case> cases = {
        { "unload from tile 16", open, "", true, 0, 20, true, 3 },
        { "cargo has moved: only next to the target", open, "", true, 1, 20, true, 4 },
        { "next to the target already", open, "", true, 0, 1, true, 1 },
        { "target in the cargo's reach already", open, "", true, 0, 4, true, 1 },
        { "carries nothing", open, "", false, 0, 20, true, -1 },
        { "invalid target", open, "", true, 0, 21, true, -1 },
        { "negative target", open, "", true, 0, -1, true, -1 },
        { "water cuts the way", river, "", true, 0, 20, true, -1 },
        { "enemy on the target, owner used", open, "-20B2", true, 0, 20, true, -1 },
        { "enemy on the target, owner not used", open, "-20B2", true, 0, 20, false, 4 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Game g({ c.row }, "", "0D1-1A1" + c.extraUnits, "");
        ASSERT_EQ(0, g.initResult);
        Unit* cargo = g.At(1);
        cargo->actionState = c.cargoState;
        if (c.load)
        {
            Load(g.model, 1, 0);
        }
        EXPECT_EQ(c.turns, g.model.GetTransportTurns(c.target, g.At(0), c.useOwner));
    }
    Game g({ open }, "", "0D1", "");
    EXPECT_EQ(-1, g.model.GetTransportTurns(5, 0, true));
}

//------------------------------------------------------------------------------
/**
    Units that cannot get to the target at all (no path, a transporter
    with nothing to set down) are not within any number of moves.
*/
TEST(HvMapModelTransport, UnitsWithinTurns)
{
    // 12 x 3, target 11. Infantry on 8 (1 move), tank on 1 (2 moves), an
    // empty transporter on 14, a transporter on 20 carrying the infantry
    // from 21 (sets it down on 21 at once), a tank on 12 walled in by
    // water, and the carried unit itself
    Game g({ "WPPPPPPPPPPP", "PWPPPPPPPPPP", "WPPPPPPPPPPP" }, "", "8A1-1B1-14D1-20D1-21A1-12B1", "");
    ASSERT_EQ(0, g.initResult);
    HvMapModel& m = g.model;
    Load(m, 21, 20);
    Unit* carried = g.At(20)->loadedUnit;
    Util::Array<Unit*> all;
    for (Unit* u : { g.At(8), (Unit*)0, g.At(1), g.At(14), g.At(20), carried, g.At(12) }) all.Append(u);

    EXPECT_EQ(-1, m.GetTurnsToReach(g.At(12)->unitType, 12, 11, true));
    EXPECT_EQ(-1, m.GetTransportTurns(11, g.At(14), true));
    EXPECT_EQ(1, m.GetTransportTurns(11, g.At(20), true));
    struct Case
    {
        int maximum;
        std::vector<int> positions;
    };
    const std::vector<Case> cases = {
        { -1, {} }, { 0, {} }, { 1, { 8, 20 } }, { 2, { 8, 1, 20 } }, { 100, { 8, 1, 20 } },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.positions, Positions(m.GetUnitsWithinTurns(11, c.maximum, all))) << "maximum " << c.maximum;
    }
}

//------------------------------------------------------------------------------
TEST(HvMapModelTransport, SortUnitsByTurns)
{
    // 16 x 4 towards tile 15, a row of water between rows 1 and 3: tank on
    // 0 (3 moves), infantry on 12 (1), 9 (2) and 13 (1), a transporter on 5
    // carrying the infantry from 21 (sets it down from 13: 2 moves), an
    // empty transporter on 3 (walks there in 2), a tank on 48 beyond the
    // water (cannot get there)
    Game g({ std::string(16, 'P'), std::string(16, 'P'), std::string(16, 'W'), std::string(16, 'P') }, "",
           "0B1-12A1-9A1-13A1-5D1-21A1-3D1-48B1", "");
    ASSERT_EQ(0, g.initResult);
    HvMapModel& m = g.model;
    Load(m, 21, 5);
    Util::Array<Unit*> list;
    for (int p : { 0, 12, 9, 13, 5, 3, 48 }) list.Append(g.At(p));
    m.SortUnitsByTurns(list, 15);
    EXPECT_EQ((std::vector<int>{ 12, 13, 9, 5, 3, 0 }), Positions(list));
    std::vector<int> keys;
    for (int i = 0; i < list.Size(); i++) keys.push_back(list[i]->sortValue);
    EXPECT_EQ((std::vector<int>{ 1, 1, 2, 2, 2, 3 }), keys);
    EXPECT_EQ(-1, g.At(48)->sortValue) << "left out";
}

//------------------------------------------------------------------------------
/**
    Against an enemy every unit has -1 moves (an enemy's tile cannot be
    entered), so the order is by strike damage alone, descending, and
    equal damage keeps the old order.
*/
TEST(HvMapModelTransport, AttackOrdering)
{
    struct Attacker
    {
        int position;
        char letter;
        int structurePoints;
    };
    struct Case
    {
        const char* name;
        int targetOwner;
        std::vector<Attacker> attackers;
        std::vector<int> sortValues;
        std::vector<int> strikeDamages;
        std::vector<int> counterDamages;
        std::vector<int> order;
    };
    // target tank on 12 of a 5 x 5 plain map; tank damage is 60, infantry 40,
    // artillery 50, transporter 0, helicopter 45
    const std::vector<Case> cases = {
        { "enemy target",
          2,
          { { 0, 'A', 10 }, { 1, 'B', 100 }, { 2, 'C', 50 }, { 3, 'H', 80 }, { 4, 'B', 50 }, { 20, 'A', 10 } },
          { -1, -1, -1, -1, -1, -1 },
          { 40, 60, 50, 45, 30, 40 },
          { 60, 60, 60, 60, 60, 60 },
          { 1, 2, 3, 0, 20, 4 } },
        { "own target: moves first",
          1,
          { { 0, 'A', 10 }, { 7, 'B', 100 }, { 14, 'C', 25 }, { 17, 'H', 80 }, { 24, 'B', 100 } },
          { 2, 1, 1, 1, 1 },
          { 40, 60, 25, 45, 60 },
          { 60, 60, 60, 60, 60 },
          { 7, 24, 17, 14, 0 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string units = Fmt("12B%d", c.targetOwner);
        for (const Attacker& a : c.attackers) units += Fmt("-%d%c1", a.position, a.letter);
        Game g(Plain(5, 5), "", units, "");
        ASSERT_EQ(0, g.initResult);
        Util::Array<Unit*> list;
        for (const Attacker& a : c.attackers)
        {
            g.At(a.position)->structurePoints = a.structurePoints;
            list.Append(g.At(a.position));
        }
        g.model.SortUnitsForAttack(list, g.At(12));
        for (size_t i = 0; i < c.attackers.size(); i++)
        {
            const Unit* u = g.At(c.attackers[i].position);
            EXPECT_EQ(c.sortValues[i], u->sortValue) << "unit on " << u->position;
            EXPECT_EQ(c.strikeDamages[i], u->strikeDamage) << "unit on " << u->position;
            EXPECT_EQ(c.counterDamages[i], u->counterDamage) << "unit on " << u->position;
        }
        EXPECT_EQ(c.order, Positions(list));
    }
}

//------------------------------------------------------------------------------
/**
    Stop tiles of a tank (5 move points) on tile 0 of a 10 x 2 map heading
    east along the top row.
*/
TEST(HvMapModelApproach, ApproachPosition)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        std::string buildings;
        std::string units;
        int target;
        int start;
        bool useMovePoints;
        bool stopNext;
        int stop;
        int flag;
    };
    const std::vector<std::string> open = Plain(10, 2);
    const std::vector<Case> cases = {
        { "start is the target", open, "", "0B1", 0, -1, true, false, 0, 0 },
        { "next to the target, stopping next to it", open, "", "0B1-1A2", 1, -1, true, true, 0, 0 },
        { "next to a target it cannot enter", { "PWPPPPPPPP", "PPPPPPPPPP" }, "", "0B1", 1, -1, true, false, 0, 0 },
        { "as far as the move points go", open, "", "0B1", 9, -1, true, false, 5, 0 },
        { "an enemy elsewhere: same stop", open, "", "0B1-19A2", 9, -1, true, false, 5, 0 },
        { "without move points: the target", open, "", "0B1", 9, -1, false, false, 9, 0 },
        { "from another start", open, "", "0B1", 9, 2, true, false, 7, 0 },
        { "an own unit on the last tile in reach", open, "", "0B1-5A1", 9, -1, true, false, 4, 1 },
        { "a factory on the last tile in reach", open, "5B1", "0B1", 9, -1, true, false, 5, 1 },
        { "an enemy on the way: round it", open, "", "0B1-3A2", 9, -1, true, false, 14, 0 },
        { "stopping next to an enemy in reach", open, "", "0B1-4A2", 4, -1, true, true, 3, 0 },
        { "stopping next to an enemy out of reach", open, "", "0B1-9B2", 9, -1, true, true, 5, 0 },
        { "target off the map", open, "", "0B1", 20, -1, true, false, -1, 0 },
        { "start off the map", open, "", "0B1", 9, 25, true, false, -1, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Game g(c.rows, c.buildings, c.units, "");
        ASSERT_EQ(0, g.initResult);
        HvMapModel::ApproachResult r = g.model.GetApproachPosition(c.target, g.At(0), c.start, c.useMovePoints, c.stopNext);
        EXPECT_EQ(c.stop, r.stop);
        EXPECT_EQ(c.flag, r.flag);
    }

    // a unit inside a transporter has no start of its own
    Game g(Plain(10, 2), "", "0D1-1A1", "");
    Unit* cargo = g.At(1);
    Load(g.model, 1, 0);
    EXPECT_EQ(-1, g.model.GetApproachPosition(5, cargo, -1, true, false).stop);
    EXPECT_EQ(-1, g.model.GetApproachPosition(5, 0, 0, true, false).stop);
}

//------------------------------------------------------------------------------
TEST(HvMapModelApproach, AttackPosition)
{
    // 16 x 2; J strikes at 1 to 3 tiles and moves 3
    auto withJ = [](HvSession& s) { AddType(s, 'J', 2, 3, 1, 3, 1); };
    struct Case
    {
        const char* name;
        std::string units;
        int unitPos;
        int actionState;
        int target;
        int from;
        int expected;
    };
    const std::vector<Case> cases = {
        { "J in range answers its own tile", "0J1-2B2", 0, 0, 2, -1, 0 },
        { "J never proposes another tile than from", "0J1-2B2", 0, 0, 2, 7, 7 },
        { "J out of range", "0J1-4B2", 0, 0, 4, -1, -1 },
        { "J at an empty tile in range", "0J1", 0, 0, 2, -1, -1 },
        { "adjacent enemy", "0B1-1B2", 0, 0, 1, -1, 0 },
        { "moved and not adjacent", "0B1-3B2", 0, 1, 3, -1, -1 },
        { "done for this move", "0B1-1B2", 0, 2, 1, -1, -1 },
        { "target is its own tile", "0B1", 0, 0, 0, -1, -1 },
        { "empty tile one move away", "0B1", 0, 0, 7, -1, 5 },
        { "empty tile two moves away", "0B1", 0, 0, 12, -1, -1 },
        { "enemy tile three away: never one move from it", "0B1-3B2", 0, 0, 3, -1, -1 },
        { "empty transporter", "0D1", 0, 0, 4, -1, -1 },
        { "loaded transporter answers for its cargo", "0D1-16A1-20B2", 0, 0, 4, -1, 3 },
        { "loaded helicopter answers for its cargo", "0H1-16A1", 0, 0, 4, -1, 3 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Game g(Plain(16, 2), "", c.units, "", withJ);
        ASSERT_EQ(0, g.initResult);
        Unit* u = g.At(c.unitPos);
        u->actionState = c.actionState;
        if (g.At(16))
        {
            Load(g.model, 16, c.unitPos);
        }
        EXPECT_EQ(c.expected, g.model.GetAttackPosition(u, g.At(c.target), c.target, c.from));
    }
    Game g(Plain(16, 2), "", "0B1-16A1-1B2", "", withJ);
    EXPECT_EQ(-1, g.model.GetAttackPosition(0, g.At(1), 1, -1));
    Load(g.model, 16, 0);
    EXPECT_EQ(-1, g.model.GetAttackPosition(g.At(0)->loadedUnit, g.At(1), 1, -1)) << "carried: no tile of its own";
}

//------------------------------------------------------------------------------
TEST(HvMapModelApproach, FindReachableTile)
{
    // infantry (3 move points) on tile 0 of a 5 x 1 strip, goal 4
    struct Case
    {
        const char* name;
        std::string units;
        int start;
        int goal;
        int limit;
        int mapSize;
        int tile;
        int value;
    };
    const std::vector<Case> cases = {
        { "last tile in reach, 1 left to go", "0A1", 0, 4, 100, 5, 3, 1 },
        { "remaining way over the limit", "0A1", 0, 4, 1, 5, -1, 10000 },
        { "at the goal, no unit there", "0A1", 4, 4, 100, 5, 4, 0 },
        { "at the goal, a unit there", "0A1", 0, 0, 100, 5, -1, 10000 },
        { "an enemy on the start", "0A1-2B2", 2, 4, 100, 5, -1, 10000 },
        { "start off the map", "0A1", 5, 4, 100, 5, -1, 10000 },
        { "cost map smaller than the map", "0A1", 0, 4, 100, 4, -1, 10000 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Game g({ "PPPPP" }, "", c.units, "");
        ASSERT_EQ(0, g.initResult);
        Util::Array<int> costs(c.mapSize, 16, 10000);
        HvMapModel::ReachResult r = { 7, 7 };
        g.model.FindReachableTile(r, c.start, c.goal, costs, c.limit, 0, g.At(0));
        EXPECT_EQ(c.tile, r.tile);
        EXPECT_EQ(c.value, r.value);
    }
    Game g({ "PPPPP" }, "", "0A1", "");
    Util::Array<int> costs(5, 16, 10000);
    HvMapModel::ReachResult r = { 7, 7 };
    g.model.FindReachableTile(r, 0, 4, costs, 100, 0, 0);
    EXPECT_EQ(-1, r.tile);
}

//------------------------------------------------------------------------------
/**
    Random matches, some units carried, every planning query asked with
    positions on and off the map, carried and missing units: nothing
    stops, every tile handed out is on the map, and the orders hold.
*/
TEST(HvMapModelPlanning, RandomMatchesNeverStop)
{
    Util::SRand(23);
    const char terrain[] = "PPPPPFFFWM";
    const char letters[] = "AABBCDH";
    for (int round = 0; round < 12; round++)
    {
        SCOPED_TRACE(round);
        const int cols = 4 + Util::Rand() % 8, rows = 3 + Util::Rand() % 6, n = cols * rows;
        std::vector<std::string> map(rows, std::string(cols, 'P'));
        for (auto& r : map)
            for (char& c : r) c = terrain[Util::Rand() % 10];
        std::vector<bool> used(n, false);
        std::string units, buildings, basis;
        for (int i = 0; i < n / 3; i++)
        {
            int t = Util::Rand() % n;
            if (used[t]) continue;
            used[t] = true;
            units += Fmt("%s%d%c%d", units.empty() ? "" : "-", t, letters[Util::Rand() % 7], 1 + (i & 1));
        }
        for (int i = 0; i < 3; i++)
        {
            int t = Util::Rand() % n;
            if (buildings.find(Fmt("-%dB", t)) != std::string::npos || buildings.find(Fmt("%dB", t)) == 0) continue;
            buildings += Fmt("%s%dB%d", buildings.empty() ? "" : "-", t, Util::Rand() % 3);
            basis += Fmt("%s%d*%s", basis.empty() ? "" : "-", t, (Util::Rand() & 1) ? "ABC" : "DHA");
        }
        Game g(map, buildings, units, basis);
        ASSERT_EQ(0, g.initResult);
        HvMapModel& m = g.model;
        // load some infantry into a neighbouring transporter
        for (int t = 0; t < n; t++)
        {
            Unit* u = m.Map(t).unit;
            if (!u || u->unitLetter != zString("A")) continue;
            for (int dir = 0; dir < 4; dir++)
            {
                int q = m.GetNeighbour(dir, t);
                Unit* c = (-1 == q) ? 0 : m.Map(q).unit;
                if (c && !c->loadedUnit && (c->unitLetter == zString("D") || c->unitLetter == zString("H")))
                {
                    Load(m, t, q);
                    break;
                }
            }
        }
        m.UpdateThreats(1);
        Util::Array<Unit*> all = m.GetUnits(0, 0, 0);
        all.Append(0);
        auto pick = [&]() { return all[Util::Rand() % all.Size()]; };
        auto anyTile = [&]() { return (int)(Util::Rand() % (n + 4)) - 2; };
        auto onMap = [&](const Util::Array<TileEntry>& set) {
            for (int i = 0; i < set.Size(); i++) EXPECT_TRUE(m.IsPositionValid(set[i].tile->index));
        };
        for (int q = 0; q < 40; q++)
        {
            Unit* u = pick();
            Unit* v = pick();
            int a = anyTile(), b = anyTile();
            onMap(m.GetReachableNeighbours(a, u, Util::Rand() & 1));
            onMap(m.GetAttackTiles(a, u, Util::Rand() & 1));
            onMap(m.GetMoveTiles(u));
            Util::Array<TileEntry> unload = m.GetUnloadTiles(a, u);
            onMap(unload);
            Util::Array<TileEntry> tiles = m.GetMoveTiles(u);
            m.SortTiles(tiles, v);
            for (int i = 1; i < tiles.Size(); i++)
            {
                const HvMapModel::Tile* p = tiles[i - 1].tile;
                const HvMapModel::Tile* t = tiles[i].tile;
                EXPECT_TRUE(p->sortTurns < t->sortTurns || (p->sortTurns == t->sortTurns && p->sortCover >= t->sortCover));
            }
            EXPECT_LE(m.GetAdjacentUnits(a, Util::Rand() % 4).Size(), 4);
            int turns = m.GetTransportTurns(a, u, Util::Rand() & 1);
            EXPECT_GE(turns, -1);

            Util::Array<Unit*> within = m.GetUnitsWithinTurns(a, Util::Rand() % 4, all);
            for (int i = 0; i < within.Size(); i++) EXPECT_TRUE(m.IsPositionValid(within[i]->position));
            Util::Array<Unit*> list = m.GetUnits(0, 0, 0);
            m.SortUnitsByTurns(list, a);
            for (int i = 0; i < list.Size(); i++)
            {
                EXPECT_GE(list[i]->sortValue, 0);
                if (i) EXPECT_LE(list[i - 1]->sortValue, list[i]->sortValue);
            }
            list = m.GetUnits(0, 0, 0);
            int size = list.Size();
            m.SortUnitsForAttack(list, v);
            EXPECT_EQ(size, list.Size());
            for (int i = 1; i < list.Size(); i++)
            {
                const Unit* p = list[i - 1];
                const Unit* t = list[i];
                EXPECT_TRUE(p->sortValue < t->sortValue ||
                            (p->sortValue == t->sortValue && p->strikeDamage >= t->strikeDamage));
            }

            HvMapModel::ApproachResult r = m.GetApproachPosition(a, u, (Util::Rand() & 1) ? -1 : b, Util::Rand() & 1,
                                                                 Util::Rand() & 1);
            EXPECT_TRUE(-1 == r.stop || m.IsPositionValid(r.stop));
            EXPECT_TRUE(0 == r.flag || 1 == r.flag);
            int at = m.GetAttackPosition(u, v, a, (Util::Rand() & 1) ? -1 : b);
            EXPECT_TRUE(-1 == at || m.IsPositionValid(at));
            Util::Array<int> costs(n, 16, 10000);
            HvMapModel::ReachResult rr = { 0, 0 };
            m.FindReachableTile(rr, a, b, costs, 50, 0, u);
            EXPECT_TRUE(-1 == rr.tile || m.IsPositionValid(rr.tile));
        }
        // production queries on the same match
        Util::Array<HvUnitType*> producible = m.GetProducibleTypes(Util::Rand() % 4);
        Util::Array<HvMapModel::TypeCount> counts = m.CountUnitTypes(Util::Rand() % 4);
        HvMapModel::SortTypeCounts(counts);
        for (int i = 1; i < counts.Size(); i++) EXPECT_GE(counts[i - 1].count, counts[i].count);
        for (int i = 0; i < all.Size(); i++)
        {
            const HvUnitType* enemy = all[i] ? all[i]->unitType : 0;
            m.ChooseCounterType(producible, enemy);
            m.ChooseAffordableCounterType(producible, enemy);
            for (int b2 = 0; b2 < m.buildings.Size(); b2++) m.GetBestCounterType(enemy, &m.buildings[b2]);
        }
        m.BuildProductionTables();
        m.ComputeImportance(1);
        EXPECT_EQ(n, g.session.GetImportanceData().Size());
    }
}

}  // namespace hvmapmodel_plan_test
