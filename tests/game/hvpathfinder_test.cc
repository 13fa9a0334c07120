//------------------------------------------------------------------------------
//  The tile path search: the paths units walk and the budget search of the
//  move range, against worked examples, a plain form of the same search
//  and a shortest-path search on random maps.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <vector>
#include "foundation/util/random.h"
#include "hvpathreference.h"
#include "hvtilemapfake.h"

// kept to this file: the test files are compiled in batches
namespace hvpathfinder_test
{

using namespace HvTileMapTest;

namespace
{
std::vector<int>
Vec(const Util::Array<int>& a)
{
    return std::vector<int>(a.Begin(), a.End());
}

/// tile indexes of (column, row) points on a map of that width
std::vector<int>
Tiles(int width, std::initializer_list<std::pair<int, int>> points)
{
    std::vector<int> v;
    for (auto& p : points) v.push_back(p.second * width + p.first);
    return v;
}

// Along the columns towards the goal first, then the rows: the one turn
// comes as late as the tie rules allow, whatever the map's size.
TEST(HvPathFinder, WorkedPathsOnOpenGround)
{
    for (int size : { 6, 10, 20 })
    {
        SCOPED_TRACE(size);
        FakeMap map(size, size, 1);
        FakeUnit unit("A", 1);
        HvPathFinder finder;
        EXPECT_EQ(Tiles(size, { { 3, 2 }, { 3, 1 }, { 3, 0 }, { 2, 0 }, { 1, 0 }, { 0, 0 } }),
                  Vec(finder.FindPath(0, map.Tile(3, 2), &unit)));
        EXPECT_EQ(Tiles(size, { { 2, 3 }, { 2, 4 }, { 2, 5 }, { 3, 5 }, { 4, 5 }, { 5, 5 } }),
                  Vec(finder.FindPath(map.Tile(5, 5), map.Tile(2, 3), &unit)));
        EXPECT_EQ(Vec(finder.FindPath(map.Tile(5, 5), map.Tile(2, 3), &unit)), Vec(finder.GetPath()));
    }
    FakeMap map(6, 6, 1);
    FakeUnit unit("A", 1);
    HvPathFinder finder;
    EXPECT_EQ((std::vector<int>{ 15, 9, 3, 2, 1, 0 }), Vec(finder.FindPath(0, 15, &unit)));
    EXPECT_EQ((std::vector<int>{ 20, 26, 32, 33, 34, 35 }), Vec(finder.FindPath(35, 20, &unit)));
    for (int t : { 0, 7, 35 }) EXPECT_EQ(std::vector<int>{ t }, Vec(finder.FindPath(t, t, &unit)));
    EXPECT_EQ((std::vector<int>{ 8, 14 }), Vec(finder.FindPath(14, 8, &unit)));
    EXPECT_EQ((std::vector<int>{ 13, 14 }), Vec(finder.FindPath(14, 13, &unit)));
}

// A wall with one gap: the path goes through the gap, and a cheap detour
// beats dear ground.
TEST(HvPathFinder, FindsTheWayAroundWallsAndDearGround)
{
    FakeUnit unit("A", 1);
    {
        FakeMap walls({ "1111",
                        "###1",
                        "1111" });
        HvPathFinder finder;
        EXPECT_EQ(Tiles(4, { { 0, 2 }, { 1, 2 }, { 2, 2 }, { 3, 2 }, { 3, 1 }, { 3, 0 }, { 2, 0 }, { 1, 0 }, { 0, 0 } }),
                  Vec(finder.FindPath(0, walls.Tile(0, 2), &unit)));
    }
    FakeMap ground({ "191",
                     "111" });
    HvPathFinder finder;
    EXPECT_EQ(Tiles(3, { { 2, 0 }, { 2, 1 }, { 1, 1 }, { 0, 1 }, { 0, 0 } }), Vec(finder.FindPath(0, 2, &unit)));
}

// An enemy, impassable ground and a boarding tile are never entered, not
// even as the goal; indexes off the map give no path.
TEST(HvPathFinder, GoalsThatCannotBeEnteredGiveNoPath)
{
    FakeMap map({ "111",
                  "1#1",
                  "111" });
    map.ground[map.Tile(2, 2)] = -1;
    FakeUnit mover("A", 1), enemy("C", 2), heli("H", 1);
    map.Place(&mover, 0);
    map.Place(&enemy, map.Tile(2, 0));
    map.Place(&heli, map.Tile(2, 2));
    ASSERT_EQ(HvTileMap::BoardingMarker, map.GetMoveCostGrid(&mover)[map.Tile(2, 2)]);
    HvPathFinder finder;
    for (int goal : { map.Tile(2, 0), map.Tile(1, 1), map.Tile(2, 2), -1, 9 })
    {
        EXPECT_TRUE(finder.FindPath(0, goal, &mover).IsEmpty()) << goal;
    }
    EXPECT_TRUE(finder.FindPath(-5, 1, &mover).IsEmpty());
    // walled in: the enemy and the wall leave no way to (2, 1)
    EXPECT_TRUE(finder.FindPath(0, map.Tile(2, 1), &mover).IsEmpty());
    EXPECT_EQ(Tiles(3, { { 0, 2 }, { 0, 1 }, { 0, 0 } }), Vec(finder.FindPath(0, map.Tile(0, 2), &mover)));
}

TEST(HvPathFinder, BudgetSearch)
{
    FakeMap map(9, 9, 1);
    Util::Array<unsigned char> all(81, 0, 1);
    HvPathFinder finder;
    const int centre = map.Tile(4, 4);
    EXPECT_TRUE(finder.IsReachable(centre, map.Tile(8, 4), 4, all, Util::Array<int>(81, 0, 1), nullptr));
    EXPECT_TRUE(finder.SearchWithinBudget(centre, map.Tile(6, 2)));
    EXPECT_FALSE(finder.SearchWithinBudget(centre, map.Tile(8, 5)));
    EXPECT_FALSE(finder.SearchWithinBudget(centre, map.Tile(0, 3)));
    EXPECT_TRUE(finder.SearchWithinBudget(centre, centre));
    EXPECT_FALSE(finder.SearchWithinBudget(centre, 81));

    // only flagged tiles are walked on
    Util::Array<unsigned char> walk = all;
    walk[map.Tile(5, 4)] = 0;
    walk[map.Tile(4, 3)] = 0;
    walk[map.Tile(4, 5)] = 0;
    EXPECT_FALSE(finder.IsReachable(centre, map.Tile(6, 4), 4, walk, Util::Array<int>(81, 0, 1), nullptr));
    EXPECT_FALSE(finder.IsReachable(centre, map.Tile(6, 4), 7, walk, Util::Array<int>(81, 0, 1), nullptr));
    EXPECT_TRUE(finder.IsReachable(centre, map.Tile(6, 4), 8, walk, Util::Array<int>(81, 0, 1), nullptr));

    // column 7 is impassable but for a boarding tile in row 4: reached
    // from a tile that leaves budget over, never walked through
    Util::Array<int> costs(81, 0, 1);
    walk = all;
    for (int r = 0; r < 9; r++)
    {
        costs[map.Tile(7, r)] = (r == 4) ? HvTileMap::BoardingMarker : 9999;
        walk[map.Tile(7, r)] = (r == 4) ? 1 : 0;
    }
    EXPECT_TRUE(finder.IsReachable(map.Tile(3, 4), map.Tile(7, 4), 4, walk, costs, nullptr));
    EXPECT_FALSE(finder.IsReachable(map.Tile(3, 4), map.Tile(7, 4), 3, walk, costs, nullptr));
    EXPECT_FALSE(finder.IsReachable(map.Tile(3, 4), map.Tile(8, 4), 40, walk, costs, nullptr));
    EXPECT_FALSE(finder.SearchWithinBudget(map.Tile(6, 4), map.Tile(8, 4)));
    EXPECT_TRUE(finder.SearchWithinBudget(map.Tile(6, 4), map.Tile(7, 4)));
}

/// a random map: ground costs 1 to maxCost, some walls, some enemies
struct RandomMap
{
    RandomMap(int w, int h, int maxCost, int wallPercent) : map(w, h, 1)
    {
        for (int& c : map.ground)
        {
            c = 1 + Util::Rand() % maxCost;
            if (Util::Rand() % 100 < wallPercent) c = -1;
        }
    }
    FakeMap map;
};

// On many random maps the path finder gives exactly the plain search's
// paths; every path steps from neighbour to neighbour over enterable
// tiles and exists exactly when a shortest-path search finds one. The
// search takes the goal as soon as a neighbour of it is expanded and
// pays for turns, so on uneven ground its path may cost more than the
// cheapest; on ground of one cost it is always a shortest one.
TEST(HvPathFinder, RandomMapsMatchThePlainSearchAndDijkstra)
{
    Util::SRand(72);
    FakeUnit unit("A", 1);
    int found = 0, cheapest = 0;
    for (int round = 0; round < 80; round++)
    {
        // now and then a large map, where the open list outgrows its first block
        const int side = (round % 10 == 3) ? 40 : 18;
        int w = 3 + Util::Rand() % side, h = 3 + Util::Rand() % side;
        const bool even = round % 4 == 0;
        RandomMap rm(w, h, even ? 1 : 1 + round % 5, even ? 0 : round % 30);
        HvPathFinder finder;
        ReferencePathFinder reference;
        Util::Array<int> costs = rm.map.GetMoveCostGrid(&unit);
        for (int q = 0; q < 12; q++)
        {
            int s = Util::Rand() % (w * h), t = Util::Rand() % (w * h);
            SCOPED_TRACE(testing::Message() << "round " << round << " " << s << "->" << t);
            std::vector<int> path = Vec(finder.FindPath(s, t, &unit));
            ASSERT_EQ(Vec(reference.FindPath(s, t, w, h, costs)), path);
            std::vector<int64_t> dist = Dijkstra(w, h, costs, s);
            bool reachable = (s == t) || (costs[t] > 0 && dist[t] != INT64_MAX);
            ASSERT_EQ(reachable, !path.empty());
            if (path.empty()) continue;
            ASSERT_EQ(t, path.front());
            ASSERT_EQ(s, path.back());
            int64_t sum = 0;
            for (size_t i = 0; i + 1 < path.size(); i++)
            {
                int a = path[i], b = path[i + 1];
                ASSERT_EQ(1, abs(a % w - b % w) + abs(a / w - b / w));
                ASSERT_GT(costs[a], 0);
                sum += costs[a];
            }
            ASSERT_GE(sum, dist[t]);
            if (even) ASSERT_EQ(dist[t], sum);
            found++;
            cheapest += (sum == dist[t]) ? 1 : 0;
        }
    }
    EXPECT_GT(found, 600);
    // most paths are the cheapest all the same
    EXPECT_GT(cheapest, found * 9 / 10);
}

// The budget searches of one set-up answer as the plain search does, and
// a tile is within the budget exactly when its cheapest way (the
// boarding tile only as the last step) costs no more.
TEST(HvPathFinder, RandomBudgetSearchesMatchThePlainSearchAndDijkstra)
{
    Util::SRand(4711);
    for (int round = 0; round < 40; round++)
    {
        int w = 4 + Util::Rand() % 14, h = 4 + Util::Rand() % 14;
        FakeMap map(w, h, 1);
        Util::Array<int> costs;
        Util::Array<unsigned char> walk;
        for (int i = 0; i < w * h; i++)
        {
            int c = 1 + Util::Rand() % 3;
            int roll = Util::Rand() % 100;
            if (roll < 8) c = HvTileMap::BoardingMarker;
            costs.Append(c);
            walk.Append(roll >= 8 && roll < 20 ? 0 : 1);
        }
        int budget = Util::Rand() % 9;
        int s = Util::Rand() % (w * h);
        HvPathFinder finder;
        ReferencePathFinder reference;
        reference.width = w;
        reference.height = h;
        reference.budget = budget;
        reference.costs = costs;
        reference.flags = walk;
        // cheapest way over walkable tiles; a marker only entered last
        Util::Array<int> inner = costs;
        for (int i = 0; i < w * h; i++)
            if (!walk[i] || costs[i] == HvTileMap::BoardingMarker) inner[i] = -1;
        std::vector<int64_t> dist = Dijkstra(w, h, inner, s);
        bool setUp = false;
        for (int t = 0; t < w * h; t++)
        {
            if (t == s || !walk[t]) continue;
            bool got = setUp ? finder.SearchWithinBudget(s, t) : finder.IsReachable(s, t, budget, walk, costs, nullptr);
            setUp = true;
            ASSERT_EQ(reference.SearchWithinBudget(s, t), got) << "round " << round << " " << s << "->" << t;
            bool expect;
            if (costs[t] == HvTileMap::BoardingMarker)
            {
                expect = false;
                int c = t % w, r = t / w;
                const int dc[] = { 1, -1, 0, 0 }, dr[] = { 0, 0, 1, -1 };
                for (int k = 0; k < 4; k++)
                {
                    int nc = c + dc[k], nr = r + dr[k];
                    if (nc < 0 || nc >= w || nr < 0 || nr >= h) continue;
                    int n = nr * w + nc;
                    if (n == s || (dist[n] < budget && inner[n] > 0)) expect = true;
                }
            }
            else
            {
                expect = dist[t] <= budget;
            }
            ASSERT_EQ(expect, got) << "round " << round << " " << s << "->" << t << " budget " << budget;
        }
    }
}
} // namespace

}  // namespace hvpathfinder_test
