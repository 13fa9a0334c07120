//------------------------------------------------------------------------------
//  The range grid: move range, weapon range and attack targets of a unit,
//  tile by tile.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "foundation/util/random.h"
#include "game/managers/render/hvrangegrid.h"
#include "hvpathreference.h"
#include "hvtilemapfake.h"

// kept to this file: the test files are compiled in batches
namespace hvrangegrid_test
{

using namespace HvTileMapTest;

namespace
{
/// the flags as rows of '1' and '.'
std::vector<std::string>
Rows(const Util::Array<unsigned char>& flags, int width)
{
    std::vector<std::string> rows;
    for (int i = 0; i < flags.Size(); i++)
    {
        if (i % width == 0) rows.push_back("");
        rows.back() += flags[i] ? '1' : '.';
    }
    return rows;
}

/// rows with '1' where the predicate holds for (column, row)
std::vector<std::string>
Expected(int width, int height, const std::function<bool(int, int)>& in)
{
    std::vector<std::string> rows;
    for (int r = 0; r < height; r++)
    {
        rows.push_back("");
        for (int c = 0; c < width; c++) rows.back() += in(c, r) ? '1' : '.';
    }
    return rows;
}

int
Dist(int c0, int r0, int c1, int r1)
{
    return abs(c0 - c1) + abs(r0 - r1);
}

TEST(HvRangeGrid, MoveRangeGoesAroundBlocks)
{
    FakeMap map({ "1##111",
                  "111111",
                  "111111" });
    HvRangeGrid grid;
    for (int points : { 4, 5 })
    {
        FakeUnit unit("A", 1, points);
        map.Place(&unit, 0);
        Util::Array<unsigned char> flags = grid.Compute(HvRangeGrid::MoveRange, &unit, false);
        EXPECT_EQ(points == 5, 0 != flags[map.Tile(3, 0)]) << points;
        EXPECT_EQ(Expected(6, 3, [&](int c, int r) {
                      int way = (r == 0 && c >= 3) ? c + 2 : c + r;
                      return map.ground[map.Tile(c, r)] > 0 && way <= points;
                  }),
                  Rows(flags, 6))
            << points;
    }
}

// Edge cases of the move range, each on a fresh 5x5 map of cost 1 with
// the unit in the middle.
TEST(HvRangeGrid, MoveRangeCases)
{
    struct Case
    {
        const char* name;
        int movePoints;
        std::function<void(FakeMap&)> setUp;
        std::vector<std::string> expected;
    };
    FakeUnit enemy("A", 2), friendly("B", 1);
    const Case cases[] = {
        { "no move points", 0, [](FakeMap&) {}, { ".....", ".....", "..1..", ".....", "....." } },
        { "own tile impassable", 0, [](FakeMap& m) { m.ground[12] = -1; }, { ".....", ".....", ".....", ".....", "....." } },
        { "diamond cut by the border", 3, [](FakeMap&) {}, { ".111.", "11111", "11111", "11111", ".111." } },
        { "a stored 9999 is unreachable", 2, [](FakeMap& m) { m.ground[13] = 9999; },
          { "..1..", ".111.", "111..", ".111.", "..1.." } },
        { "dear ground", 2, [](FakeMap& m) { m.ground[7] = 2; m.ground[11] = 3; },
          { ".....", "..11.", "..111", ".111.", "..1.." } },
        { "an enemy blocks, an own unit does not", 2,
          [&](FakeMap& m) { m.Place(&enemy, 13); m.Place(&friendly, 11); },
          { "..1..", ".111.", "111..", ".111.", "..1.." } },
    };
    for (const Case& c : cases)
    {
        FakeMap map(5, 5, 1);
        FakeUnit unit("A", 1, c.movePoints);
        map.Place(&unit, 12);
        c.setUp(map);
        HvRangeGrid grid;
        EXPECT_EQ(c.expected, Rows(grid.Compute(HvRangeGrid::MoveRange, &unit, false), 5)) << c.name;
    }
    // far more move points than the map has tiles: the whole map
    FakeMap map(5, 5, 1);
    FakeUnit unit("A", 1, 2000000000);
    map.Place(&unit, 0);
    HvRangeGrid grid;
    EXPECT_EQ(Expected(5, 5, [](int, int) { return true; }), Rows(grid.Compute(HvRangeGrid::MoveRange, &unit, false), 5));
}

// An "A" beside its own "H" on water may board it as its last step, when
// it gets next to it with points to spare; nothing is reached through it.
TEST(HvRangeGrid, MoveRangeBoardsAnOwnTransporterOnWater)
{
    FakeMap map({ "111#11",
                  "111#11",
                  "111#11" });
    FakeUnit heli("H", 1);
    map.Place(&heli, map.Tile(3, 1));
    struct Case
    {
        int column, movePoints, letterIsTank;
        bool boards;
    };
    const Case cases[] = {
        { 2, 1, 0, true },   // the water tile is the own tile's neighbour
        { 1, 1, 0, false },  // the neighbour uses up the only point
        { 1, 2, 0, true },
        { 0, 2, 0, false },
        { 0, 9, 0, true },
        { 2, 9, 1, false },  // only infantry boards
    };
    for (const Case& c : cases)
    {
        FakeUnit unit(c.letterIsTank ? "C" : "A", 1, c.movePoints);
        map.Place(&unit, map.Tile(c.column, 1));
        HvRangeGrid grid;
        Util::Array<unsigned char> flags = grid.Compute(HvRangeGrid::MoveRange, &unit, false);
        EXPECT_EQ(c.boards, 0 != flags[map.Tile(3, 1)]) << c.column << " " << c.movePoints;
        for (int r = 0; r < 3; r++)
        {
            EXPECT_EQ(0, flags[map.Tile(3, r) + (r == 1 ? 1 : 0)]) << "behind or beside the water, row " << r;
            EXPECT_EQ(0, flags[map.Tile(5, r)]);
        }
        map.units.erase(map.Tile(c.column, 1));
    }
}

// The move range is exactly the tiles whose cheapest way (walking only on
// the diamond of the move points, a boarding tile only as the last step)
// fits the move points.
TEST(HvRangeGrid, RandomMoveRangesMatchDijkstra)
{
    Util::SRand(1972);
    for (int round = 0; round < 30; round++)
    {
        int w = 3 + Util::Rand() % 14, h = 3 + Util::Rand() % 14;
        FakeMap map(w, h, 1);
        for (int& c : map.ground) c = (Util::Rand() % 6 == 0) ? -1 : 1 + Util::Rand() % 3;
        FakeUnit unit("A", 1, Util::Rand() % 8);
        std::vector<FakeUnit> others;
        others.reserve(8);
        for (int k = 0; k < 8; k++) others.emplace_back(k % 3 ? "H" : "B", 1 + k % 2);
        for (FakeUnit& o : others) map.Place(&o, Util::Rand() % (w * h));
        int at = Util::Rand() % (w * h);
        map.units.erase(at);
        map.Place(&unit, at);
        Util::Array<int> costs = map.GetMoveCostGrid(&unit);
        Util::Array<int> inner = costs;
        for (int& c : inner)
            if (c == HvTileMap::BoardingMarker || c == 9999) c = -1;
        std::vector<int64_t> dist = Dijkstra(w, h, inner, at);
        const int budget = unit.GetInt(HvMapUnit::UnitMovePoints);
        HvRangeGrid grid;
        Util::Array<unsigned char> flags = grid.Compute(HvRangeGrid::MoveRange, &unit, false);
        for (int t = 0; t < w * h; t++)
        {
            bool expect;
            if (t == at)
                expect = costs[t] > 0 && budget >= 0;
            else if (costs[t] == HvTileMap::BoardingMarker)
            {
                expect = false;
                for (int n = 0; n < w * h; n++)
                    if (Dist(n % w, n / w, t % w, t / w) == 1 && ((n == at && budget > 0) || (inner[n] > 0 && dist[n] < budget)))
                        expect = true;
            }
            else
                expect = inner[t] > 0 && dist[t] <= budget;
            ASSERT_EQ(expect, 0 != flags[t]) << "round " << round << " tile " << t;
        }
    }
}

TEST(HvRangeGrid, WeaponRangeFlagsTheWholeBand)
{
    FakeMap map(9, 9, 1);
    struct Case
    {
        int minRange, maxRange, column, row;
    };
    // immobile units; the last two stand at the border
    const Case cases[] = { { 2, 3, 4, 4 }, { 1, 4, 4, 4 }, { 1, 1, 4, 4 }, { 3, 3, 4, 4 }, { 1, 2, 0, 2 }, { 2, 5, 8, 0 } };
    for (const Case& c : cases)
    {
        FakeUnit unit("J", 1, 0, c.minRange, c.maxRange);
        map.Place(&unit, map.Tile(c.column, c.row));
        HvRangeGrid grid;
        EXPECT_EQ(Expected(9, 9, [&](int col, int r) {
                      int d = Dist(col, r, c.column, c.row);
                      return d >= c.minRange && d <= c.maxRange;
                  }),
                  Rows(grid.Compute(HvRangeGrid::WeaponRange, &unit, false), 9))
            << c.minRange << ".." << c.maxRange << " at " << c.column << "," << c.row;
        map.units.clear();
    }

    // a unit that moves: every tile it reaches and the band around each,
    // but not its own tile
    FakeUnit mover("J", 1, 1, 2, 2);
    map.Place(&mover, map.Tile(4, 4));
    HvRangeGrid grid;
    EXPECT_EQ(Expected(9, 9, [&](int col, int r) {
                  int d = Dist(col, r, 4, 4);
                  return d >= 1 && d <= 3;
              }),
              Rows(grid.Compute(HvRangeGrid::WeaponRange, &mover, false), 9));

    // transporters have no weapon range; a mode that does not exist gives nothing
    for (const char* letter : { "D", "H" })
    {
        FakeUnit t(letter, 1, 3, 1, 2);
        map.units.clear();
        map.Place(&t, map.Tile(4, 4));
        EXPECT_EQ(Expected(9, 9, [](int, int) { return false; }), Rows(grid.Compute(HvRangeGrid::WeaponRange, &t, false), 9));
    }
    for (int mode : { -1, 3, 99 })
    {
        EXPECT_EQ(Expected(9, 9, [](int, int) { return false; }), Rows(grid.Compute(mode, &mover, true), 9)) << mode;
    }
}

// With the option off only units of the other owner within the band are
// targets; with it on every tile of the band. The move costs do not count.
TEST(HvRangeGrid, AttackTargets)
{
    FakeMap map({ "1111111",
                  "1111111",
                  "111####",
                  "1111111",
                  "1111111" });
    FakeUnit shooter("K", 1, 0, 2, 3);
    FakeUnit near("A", 2), inBand1("B", 2), inBand2("C", 2), far("D", 2), own("A", 1);
    map.Place(&shooter, map.Tile(3, 2));
    map.Place(&near, map.Tile(3, 1));     // distance 1
    map.Place(&inBand1, map.Tile(5, 2));  // 2, on a wall tile for the costs' sake
    map.Place(&inBand2, map.Tile(0, 2));  // 3
    map.Place(&far, map.Tile(6, 4));      // 5
    map.Place(&own, map.Tile(3, 4));      // 2, own
    HvRangeGrid grid;
    Util::Array<unsigned char> targets = grid.Compute(HvRangeGrid::AttackTargets, &shooter, false);
    EXPECT_EQ(Expected(7, 5, [&](int c, int r) { return (c == 5 && r == 2) || (c == 0 && r == 2); }), Rows(targets, 7));
    EXPECT_EQ(Expected(7, 5, [&](int c, int r) {
                  int d = Dist(c, r, 3, 2);
                  return d >= 2 && d <= 3;
              }),
              Rows(grid.Compute(HvRangeGrid::AttackTargets, &shooter, true), 7));
}
} // namespace

}  // namespace hvrangegrid_test
