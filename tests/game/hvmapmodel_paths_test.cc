//------------------------------------------------------------------------------
//  The map model: damage, cover and range, the path search and the cost,
//  turn and ordering queries, the attack estimate and the threat lists.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <memory>
#include "foundation/util/random.h"
#include "hvmapmodelfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvmapmodel_paths_test
{

using namespace HvModelTest;
typedef HvMapModel::Unit Unit;
typedef HvMapModel::PathNode PathNode;

namespace
{
/// the search exactly as the rules describe it: a sorted open list with
/// linear insertion, a closed list, lookups by tile and in-place updates
void
ReferencePath(const HvMapModel& m, Util::Array<PathNode>& path, int goal, int start, const HvUnitType* type,
              int owner, bool useOwner, bool avoidThreats)
{
    // The path is emptied first, so an empty result means either that start and goal are the same
    // or that no way was found.
    path.Clear();
    if (start == goal) return;
    // A flag stays true until its tile is first put on a list. After that the tile is only
    // updated, so it appears at most once in the two lists together.
    std::vector<bool> open(m.tiles.Size(), true);
    std::vector<PathNode> openList, closed;
    open[start] = false;
    openList.push_back(PathNode{ start, 0, 0, 0, 0, -1 });
    bool found = false;
    while (!openList.empty())
    {
        // Copied, because the list is erased from and inserted into below, which would invalidate
        // a reference to its front.
        PathNode node = openList.front();
        closed.push_back(node);
        openList.erase(openList.begin());
        // The goal is tested when it is taken from the list and not when it is first seen, so a
        // cheaper way to it can still replace the first one found.
        if (node.tile == goal)
        {
            found = true;
            break;
        }
        for (int dir = 0; dir < 4; dir++)
        {
            // This is -1 beyond the edge of the map. The cost query answers -1 for such an index,
            // and the tile is dropped further down before it is used to index anything but the
            // goal.
            int v = m.GetNeighbour(dir, node.tile);
            // Without owners the query gets -1 and ignores the units standing on the tiles.
            int c = m.GetTileEnterCosts(v, type, useOwner ? owner : -1);
            if (v == goal)
            {
                const Unit* t = m.tiles[v].unit;
                if (t && t->owner == type->GetOwner() && m.IsUnitTypeOfClass(t->unitType, 5) &&
                    0 != m.cargoTable->GetCargo(t->unitLetter, type->GetUnitId()))
                {
                    // An own transporter that can carry this type makes the goal cost 1, whatever
                    // the ground or the unit on it would say. This is how infantry can be sent to
                    // a transporter on water, and it holds for the goal tile only.
                    c = 1;
                }
            }
            if (-1 == v || c < 0) continue;
            PathNode made;
            made.tile = v;
            made.cost = c + node.cost;
            made.estimate = m.GetDistance(v, goal);
            // Danger starts from 0 for each tile and is not taken over from the parent, while the
            // cost is. A total therefore holds the danger of its own tile alone.
            made.danger = 0;
            if (avoidThreats)
            {
                for (int k = 0; k < m.tiles[v].threats.Size(); k++)
                {
                    const Unit* t = m.tiles[v].threats[k];
                    if (t->owner != type->GetOwner()) made.danger += m.GetDamageAt(t, type, v);
                }
            }
            made.total = made.cost + made.estimate + made.danger;
            made.parent = node.tile;
            if (open[v])
            {
                open[v] = false;
                // Stops at the first entry whose total is not smaller, so a new node goes in front
                // of its equals. This decides which of several equally cheap paths comes out, and
                // the comparison with FindPath covers that choice.
                size_t at = 0;
                while (at < openList.size() && openList[at].total < made.total) at++;
                openList.insert(openList.begin() + at, made);
            }
            else
            {
                bool done = false;
                for (auto& n : closed)
                {
                    if (n.tile == v)
                    {
                        // A better node replaces the closed one where it is and is not expanded
                        // again, so tiles already reached through it keep the costs they were
                        // given.
                        if (made.total < n.total) n = made;
                        done = true;
                        break;
                    }
                }
                if (!done)
                {
                    for (auto& n : openList)
                    {
                        if (n.tile == v)
                        {
                            // The better node keeps its old place in the list, which is not sorted
                            // again. Moving it forward would change the order of expansion and
                            // with it some of the paths.
                            if (made.total < n.total) n = made;
                            break;
                        }
                    }
                }
            }
        }
    }
    if (!found) return;
    std::vector<PathNode> rev;
    // The loop stops right after the goal was closed, so the last closed node is the goal and the
    // way back starts there.
    rev.push_back(closed.back());
    // Only closed nodes are expanded, so the parent of a node on the path is found in the closed
    // list. The start, with parent -1, ends the walk.
    while (-1 != rev.back().parent)
    {
        for (auto& n : closed)
        {
            if (n.tile == rev.back().parent)
            {
                rev.push_back(n);
                break;
            }
        }
    }
    // The index is tested before it is lowered, so this unsigned count can run down to 0 without
    // wrapping round.
    for (size_t i = rev.size(); i-- > 0;) path.Append(rev[i]);
}

// All six fields are written out, so two paths over the same tiles still differ when a cost, a
// danger or a parent does.
std::string
PathText(const Util::Array<PathNode>& p)
{
    std::string s;
    for (int i = 0; i < p.Size(); i++)
    {
        s += Fmt("%d(%d,%d,%d,%d,%d) ", p[i].tile, p[i].total, p[i].cost, p[i].estimate, p[i].danger, p[i].parent);
    }
    return s;
}

/// rows of random terrain, weighted towards plain
std::vector<std::string>
RandomRows(int columns, int rows)
{
    // Ten letters, so a tile is plain in 5 of 10 cases, forest in 3, and water or mountain in 1
    // each.
    const char letters[] = "PPPPPFFFWM";
    std::vector<std::string> out(rows, std::string(columns, 'P'));
    for (auto& r : out)
        for (char& c : r) c = letters[Util::Rand() % 10];
    return out;
}

/// units of both sides on random free tiles
std::string
RandomUnits(int tiles, int count)
{
    const char letters[] = "AABBCDH";
    std::vector<bool> used(tiles, false);
    std::string s;
    for (int i = 0; i < count; i++)
    {
        int t = Util::Rand() % tiles;
        // A tile drawn twice is skipped and not drawn again, so fewer than count units can come
        // out.
        if (used[t]) continue;
        used[t] = true;
        if (!s.empty()) s += "-";
        // The owner follows the loop counter and not the units placed: even i gives player 1, odd
        // i player 2. For example i = 3 on tile 12 with letter C gives "12C2".
        s += Fmt("%d%c%d", t, letters[Util::Rand() % 7], 1 + (i & 1));
    }
    return s;
}

/// threat lists rebuilt the slow way: one path search per tile of the box
void
ReferenceThreats(HvMapModel& m, int player, std::vector<std::vector<Unit*>>& lists)
{
    lists.assign(m.tiles.Size(), {});
    for (int i = 0; i < m.units.Size(); i++)
    {
        Unit* u = m.units[i];
        // Units of the player himself are no threat to him, and a carried unit (position -1)
        // threatens nothing while it is on no tile.
        if (u->owner == player || -1 == u->position) continue;
        const HvUnitType* t = u->unitType;
        auto ring = [&](int center) {
            for (int x = 0; x < m.tiles.Size(); x++)
            {
                int d = m.GetDistance(center, x);
                // ring-scan order is not needed here: lists are compared as lists
                if (d >= t->GetUnitMinBattleRange() && d <= t->GetUnitMaxBattleRange())
                {
                    auto& l = lists[x];
                    // Rings around neighbouring stops overlap, but a unit should be listed once on
                    // each tile. Units are handled one after another, so looking at the last entry
                    // is enough to find a double.
                    if (l.empty() || l.back() != u) l.push_back(u);
                }
            }
        };
        // A unit that may not attack after moving threatens only the ring around the tile it
        // stands on.
        if (!m.occupy_move_attack->GetMoveAndAttackValue(u->unitLetter))
        {
            ring(u->position);
            continue;
        }
        int r = t->GetUnitMovePoints();
        int col = u->position % m.width, row = u->position / m.width;
        // The box of r columns and rows to each side holds every tile within r steps. It has more
        // tiles than can be reached, and the costs below sort those out.
        for (int dc = -r; dc <= r; dc++)
            for (int dr = -r; dr <= r; dr++)
            {
                // Built from column and row, so a tile beyond the left or right edge gives -1 and
                // does not turn into one of the neighbouring row.
                int x = m.GetIndex(col + dc, row + dr);
                if (-1 == x || m.GetTileEnterCosts(x, t, player) < 0) continue;
                int c = m.GetUnitMoveCosts(u, x);
                // A cost of -1 means there is no way; without the first test it would pass as
                // cheaper than r.
                if (c >= 0 && c <= r) ring(x);
            }
    }
}
} // namespace

//------------------------------------------------------------------------------
TEST(HvMapModelCombat, DamageRule)
{
    // Each point of cover takes a tenth off the base, the ratio scales the rest, and the result is
    // rounded: 45 with cover 3 at 0.8 is 31.5 * 0.8 = 25.2, so 25. A positive result is at least 1
    // (10 at 0.01), cover above 10 stops at 0, and a ratio of 2 counts as 1. For a base of -10
    // neither cover nor ratio changes the result.
    const struct { int base, cover; float ratio; int expected; } cases[] = {
        { 60, 2, 1.0f, 48 },   { 60, 2, 0.5f, 24 },     { 10, 0, 0.01f, 1 },  { 60, 10, 1.0f, 0 },
        { 60, 12, 1.0f, 0 },   { 7, 0, 0.5f, 4 },       { 25, 1, 0.5f, 11 },  { 45, 3, 0.8f, 25 },
        { 60, 0, 2.0f, 60 },   { 0, 0, 1.0f, 0 },       { -10, 0, 1.0f, -9 }, { -10, 5, 0.5f, -9 },
        { 2147483647, 0, 1.0f, 2147483647 },           { 33, 1, 0.3f, 9 },
    };
    for (auto& c : cases)
    {
        EXPECT_EQ(c.expected, HvMapModel::ApplyDamageRule(c.base, c.cover, c.ratio))
            << c.base << " cover " << c.cover << " ratio " << c.ratio;
    }
    // Such a ratio must not reach the conversion to int, which is undefined for NaN. It gives no
    // damage, while an infinite ratio is cut down like any ratio above 1.
    EXPECT_EQ(0, HvMapModel::ApplyDamageRule(60, 0, std::nanf("")));
    EXPECT_EQ(60, HvMapModel::ApplyDamageRule(60, 0, INFINITY));
    // 32-bit rounding: (6 - 0.6 * 3) * 50/60 falls just below 3.5 in
    // floats, while doubles give 3.5 and round up to 4
    EXPECT_EQ(3, HvMapModel::ApplyDamageRule(6, 3, 50.0f / 60.0f));
    // The same effect one step lower: 1.8 * 50/60 is 1.5 on paper and would round to 2.
    EXPECT_EQ(1, HvMapModel::ApplyDamageRule(2, 1, 50.0f / 60.0f));
}

//------------------------------------------------------------------------------
TEST(HvMapModelCombat, DamageCoverAndRange)
{
    // row 0: P F P P; factory of player 2 on 3
    Match x({ "PFPP", "PPPP", "PPPP" }, "3B2", "0B1-1A2-2B1-3A2-9C1-11B2", "");
    HvMapModel& m = x.model;
    EXPECT_EQ(48, m.GetDamage(0, 1)) << "tank 60 on forest cover 2";
    // Half of the tank's 100 points halves the 48 to 24.
    x.At(0)->structurePoints = 50;
    EXPECT_EQ(24, m.GetDamage(0, 1));
    EXPECT_EQ(54, m.GetDamage(2, 3)) << "the factory's cover 1, not the plain's";
    // With -1 only the ground under the target counts, so the factory on 3 gives no cover and the
    // full 60 remains, against 54 in the line above.
    EXPECT_EQ(60, m.GetDamageWithPoints(x.At(2), x.At(3), 100, -1)) << "the terrain's cover";
    EXPECT_EQ(30, m.GetDamageWithPoints(x.At(2), x.At(3), 50, -1));
    // The last argument is a tile and not an amount of cover: tile 1 is forest with cover 2, which
    // gives 48. A cover of 1 would give 54.
    EXPECT_EQ(48, m.GetDamageWithPoints(x.At(2), x.At(3), 100, 1));
    EXPECT_EQ(54, m.GetDamageAt(x.At(2), m.FindUnitType("A", 2), 3));
    EXPECT_EQ(0, m.GetDamage(0, 5)) << "no unit on the target";
    EXPECT_EQ(0, m.GetDamage(0, 99));
    EXPECT_EQ(1, m.GetCover(3)) << "the factory's";
    EXPECT_EQ(2, m.GetCover(1));
    // The board has 12 tiles, so 12 is the first index past the end. It gives -1, which differs
    // from the 0 of open ground.
    EXPECT_EQ(-1, m.GetCover(12));

    x.session.GetDamageTable().SetDamage("B", "A", 10);
    x.At(0)->structurePoints = 1;
    EXPECT_EQ(1, m.GetDamageAt(x.At(0), m.FindUnitType("A", 2), 4)) << "0.1 becomes 1";

    // range: any enemy with points on the position counts, whoever is named
    EXPECT_TRUE(m.IsInAttackRange(x.At(2), x.At(1), 3));
    EXPECT_FALSE(m.IsInAttackRange(x.At(2), x.At(1), 2)) << "its own tile";
    EXPECT_FALSE(m.IsInAttackRange(x.At(2), x.At(3), 6)) << "no unit there";
    // artillery on 9 (column 1, row 2), range 2 to 3
    Unit* art = x.At(9);
    EXPECT_FALSE(m.IsInAttackRange(art, x.At(11), 10)) << "adjacent and empty";
    // With -1 the named unit's own tile is tested: 11 lies in the same row as 9, two columns on,
    // the shortest distance the artillery can reach.
    EXPECT_TRUE(m.IsInAttackRange(art, x.At(11), -1)) << "two columns east";
    EXPECT_TRUE(m.IsInAttackRange(art, x.At(1), -1)) << "two rows north";
    EXPECT_FALSE(m.CanAttack(art, 3)) << "distance 4";
}

//------------------------------------------------------------------------------
TEST(HvMapModelCombat, RingOfALongRangeUnit)
{
    // artillery of player 1 in the middle of a 5x5 plain; enemies around
    Match x(Plain(5, 5), "", "12C1-13A2-14A2-6A2-0A2-2A2-22A2", "");
    HvMapModel& m = x.model;
    Unit* art = x.At(12);
    Util::Array<Unit*> targets;
    ASSERT_TRUE(m.GetAttackTargets(art, targets));
    // ring order: columns west to east, rows north to south within a column
    std::string order;
    for (int i = 0; i < targets.Size(); i++) order += std::to_string(targets[i]->position) + " ";
    // The infantry on 13 is missing as well, because it stands next to the artillery. From 12 the
    // other four are all at distance 2, so the scan by columns alone settles their order.
    EXPECT_EQ("6 2 22 14 ", order) << "0 is at distance 4";
    EXPECT_FALSE(m.CanAttack(art, 13)) << "adjacent: below the minimum range";
    EXPECT_TRUE(m.CanAttack(art, 6)) << "diagonal: distance 2";
    EXPECT_TRUE(m.CanAttack(art, 14));
    art->actionState = 1;
    EXPECT_FALSE(m.CanAttack(art, 14)) << "moved, and may not attack after moving";
    EXPECT_FALSE(m.CanAttack2(art, 14));
    // The list still holds the four targets of the first call. A refusal has to empty it, or a
    // caller who ignores the result would go on with old targets.
    EXPECT_FALSE(m.GetAttackTargets(art, targets));
    EXPECT_EQ(0, targets.Size());
}

//------------------------------------------------------------------------------
TEST(HvMapModelPaths, WorkedExamples)
{
    // row 1 is water; a transporter of player 1 stands in it on 9
    Match x({ "PPPPPP", "WWWWWW", "PPPPPP" }, "", "0A1-9D1-14B2-16A1", "");
    HvMapModel& m = x.model;
    const HvUnitType* inf = m.FindUnitType("A", 1);
    Util::Array<PathNode> path;
    // The path includes the start as its first node with cost 0, so three steps give four nodes.
    m.FindPath(path, 3, 0, inf, 1, true, false);
    ASSERT_EQ(4, path.Size());
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(i, path[i].tile);
        EXPECT_EQ(i, path[i].cost);
    }
    EXPECT_EQ(-1, path[0].parent);
    m.FindPath(path, 0, 0, inf, 1, true, false);
    EXPECT_EQ(0, path.Size());

    // the own transporter is entered at 1 although water is closed to infantry
    m.FindPath(path, 9, 0, inf, 1, true, false);
    ASSERT_FALSE(path.IsEmpty());
    // Three steps along row 0 to tile 3, then 1 for the transporter directly below it.
    EXPECT_EQ(4, path.Back().cost);
    EXPECT_EQ(-1, m.GetMoveCosts(inf, 0, 8)) << "water";
    // an enemy on the goal: closed when owners count
    EXPECT_EQ(-1, m.GetMoveCosts(m.FindUnitType("A", 1), 16, 14));
    EXPECT_EQ(-1, m.GetTurnsToReach(inf, 16, 14, true));
    // With the owners ignored the tank on 14 is no obstacle, and two steps fit into the 3 move
    // points.
    EXPECT_EQ(1, m.GetTurnsToReach(inf, 16, 14, false));
    EXPECT_EQ(0, m.GetMoveCosts(inf, 2, 2));
    // For start and goal on the same tile the queries differ: the cost is 0, but the turns are -1
    // and CanReach says no. A caller has to treat standing on the goal as a case of its own.
    EXPECT_EQ(-1, m.GetTurnsToReach(inf, 2, 2, true));
    EXPECT_FALSE(m.CanReach(inf, 2, 2, true));
    EXPECT_EQ(-1, m.GetTileEnterCosts(14, inf, 1));
    EXPECT_EQ(1, m.GetTileEnterCosts(14, inf, -1));
    EXPECT_EQ(-1, m.GetTileEnterCosts(99, inf, -1));
}

//------------------------------------------------------------------------------
TEST(HvMapModelPaths, TurnsToReach)
{
    // steps 1, 2, 1, 3 for infantry with 3 move points: three moves
    Match x({ "PPFPM" }, "", "0A1", "");
    HvMapModel& m = x.model;
    HvUnitType* inf = m.FindUnitType("A", 1);
    EXPECT_EQ(7, m.GetMoveCosts(inf, 0, 4));
    // The first move takes 1 + 2 = 3. The second takes the plain for 1, and the 2 points left do
    // not pay for the mountain at 3, so that step waits for a third move.
    EXPECT_EQ(3, m.GetTurnsToReach(inf, 0, 4, true));
    // The two steps add up to exactly the 3 move points, which still counts as one move.
    EXPECT_EQ(1, m.GetTurnsToReach(inf, 0, 2, true));
    // move points 2, steps 3 then 1: the dear step forces a second move,
    // its overdraft a third
    Match y({ "PMP" }, "", "0A1", "");
    y.model.FindUnitType("A", 1)->SetUnitMovePoints(2);
    EXPECT_EQ(3, y.model.GetTurnsToReach(y.model.FindUnitType("A", 1), 0, 2, true));
}

//------------------------------------------------------------------------------
TEST(HvMapModelPaths, SearchKeepsTheClassicResults)
{
    // A fixed seed gives the same boards and questions on each run, so the round, start and goal
    // in a failure message are enough to find it again.
    Util::SRand(7);
    for (int round = 0; round < 40; round++)
    {
        int cols = 4 + Util::Rand() % 9, rows = 3 + Util::Rand() % 8;
        Match x(RandomRows(cols, rows), "", RandomUnits(cols * rows, cols * rows / 4), "");
        // A random board that Init does not accept is left out, and the remaining rounds go on.
        if (0 != x.initResult) continue;
        HvMapModel& m = x.model;
        // The searches that avoid threats read these lists. Without an update they would have
        // nothing to add as danger, and that part of the comparison would be empty.
        m.UpdateThreats(1);
        int n = m.tiles.Size();
        for (int q = 0; q < 30; q++)
        {
            int start = Util::Rand() % n, goal = Util::Rand() % n;
            const char* letters = "ABCDH";
            int owner = 1 + Util::Rand() % 2;
            const HvUnitType* type = m.FindUnitType(zString(letters[Util::Rand() % 5]), owner);
            bool useOwner = Util::Rand() & 1, avoid = Util::Rand() & 1;
            Util::Array<PathNode> fast, ref;
            m.FindPath(fast, goal, start, type, owner, useOwner, avoid);
            ReferencePath(m, ref, goal, start, type, owner, useOwner, avoid);
            // The whole text is compared, so the fast search has to choose the same one among
            // equally cheap paths and not merely reach the same cost.
            ASSERT_EQ(PathText(ref), PathText(fast)) << "round " << round << " from " << start << " to " << goal;
        }
    }
}

//------------------------------------------------------------------------------
TEST(HvMapModelPaths, CostQueries)
{
    // infantry on the factory of player 2 on 0; HQ of player 2 on 4
    // (unreachable behind water); factory of player 2 on 2
    Match x({ "PPPWP", "PPPWP" }, "0B2-4H2-2B2", "0A1", "");
    HvMapModel& m = x.model;
    Unit* a = x.At(0);
    // For a building the tile under the unit gives -1, while the plain cost query for the same
    // tile gives 0 in the next line.
    EXPECT_EQ(-1, m.GetBuildingMoveCosts(a, &m.buildings[0])) << "standing on it";
    EXPECT_EQ(0, m.GetUnitMoveCosts(a, 0));
    EXPECT_EQ(2, m.GetBuildingMoveCosts(a, &m.buildings[2]));
    EXPECT_EQ(-1, m.GetBuildingMoveCosts(a, &m.buildings[1]));
    Util::Array<HvMapModel::Building*> list = m.GetBuildings(0, 0, 0);
    // The order is by the plain number, so the headquarters behind the water, with cost -1, comes
    // before the factory that can be reached for 2. The front of the list must not be taken as the
    // nearest building.
    m.SortBuildingsByMoveCosts(list, a);
    ASSERT_EQ(3, list.Size());
    EXPECT_EQ(4, list[0]->position);
    EXPECT_EQ(0, list[1]->position);
    EXPECT_EQ(2, list[2]->position);
    // Passes over both the unreachable headquarters and the factory under the unit, unlike the
    // sorted list above.
    EXPECT_EQ(2, m.GetNearestBuildingPosition(a, m.GetBuildings(0, 0, 0)));

    // occupation: 20 points
    a->structurePoints = 8;
    // Each turn takes the unit's 8 points off the 20, so two turns leave 4 and a third is needed.
    // With 10 points two turns are enough.
    EXPECT_EQ(3, m.GetOccupationTurns(0, a));
    a->structurePoints = 10;
    EXPECT_EQ(2, m.GetOccupationTurns(0, a));
    m.buildings[0].owner = 1;
    EXPECT_EQ(-1, m.GetOccupationTurns(0, a));
    EXPECT_EQ(-1, m.GetOccupationTurns(1, a)) << "no building";

    m.SortBuildingsByTypeMoveCosts(list, m.FindUnitType("A", 1), 1);
    EXPECT_EQ(4, list[0]->position);
}

//------------------------------------------------------------------------------
TEST(HvMapModelPaths, NeighboursAndNearest)
{
    // forest (cover 2) north of 7, mountain (4) east of 7 is closed to tanks
    Match x({ "PPFPP", "PPPMP", "PPPPP" }, "", "7A1-12B1-0B1-14A2", "");
    HvMapModel& m = x.model;
    Unit* a = x.At(7);
    EXPECT_EQ(8, m.GetBestCoverNeighbour(a, 7)) << "mountain, cover 4";
    // every neighbour of 11 has cover 0 and the unit stands on none
    EXPECT_EQ(-1, m.GetBestCoverNeighbour(a, 11));
    // the unit stands on 7, a neighbour of 6
    EXPECT_EQ(7, m.GetBestCoverNeighbour(a, 6)) << "its own tile with cover 0";
    Unit* tank = x.At(12);
    // The goal on 2 has the neighbours 1, 3 and 7. The tank on 12 is one step from 7, and an own
    // unit standing there does not rule the tile out.
    EXPECT_EQ(7, m.GetCheapestNeighbour(tank, 2)) << "through the own infantry's tile";
    EXPECT_EQ(13, m.GetCheapestNeighbour(tank, 8)) << "13 and 7 both cost 1: the earlier direction";

    Util::Array<Unit*> list;
    list.Append(x.At(0));
    list.Append(tank);
    list.Append(a);
    EXPECT_EQ(a, m.GetNearestUnit(list, 7)) << "standing on the tile wins";
    // The tank on 12 is one step from 11 and the infantry on 7 is two steps away, so the order in
    // the list, where another tank comes first, does not matter.
    EXPECT_EQ(tank, m.GetNearestUnit(list, 11));
    // An occupying unit does not count as free, so the next query has to go on to the infantry
    // although the tank is nearer.
    tank->occupying = true;
    EXPECT_EQ(a, m.GetNearestFreeUnit(list, 11));
    EXPECT_EQ(0, m.GetNearestUnit(Util::Array<Unit*>(), 11));

    // This leaves the order tank on 12, infantry, tank on 0, with costs 1, 2 and 3. The check for
    // equal points below depends on it: both tanks have 100, and the one from 12 must stay ahead.
    m.SortUnitsByMoveCosts(list, 11);
    EXPECT_EQ(tank, list[0]);
    m.SortUnitsByStructurePoints(list, true);
    EXPECT_EQ(10, list[2]->structurePoints);
    m.SortUnitsByStructurePoints(list, false);
    EXPECT_EQ(a, list[0]);
    EXPECT_EQ(tank, list[1]) << "equal points keep their order";

    Util::Array<Unit*> targets;
    targets.Append(x.At(14));
    EXPECT_EQ(-1, m.GetBestTargetPosition(a, targets)) << "no cover around 14";
    targets.Append(tank);
    // The answer is the tile of the target itself and not the tile to attack from, because no move
    // is needed.
    EXPECT_EQ(12, m.GetBestTargetPosition(a, targets)) << "a already stands next to 12";
}

//------------------------------------------------------------------------------
TEST(HvMapModelPaths, FarthestStopAvoidsLongRangeThreats)
{
    // infantry (an occupier) on 0 heading east along row 0; enemy
    // artillery on 20 threatens 5 and 6 of that row
    Match x({ "PPPPPPP", "PPPPPPP", "PPPPPPP" }, "", "0A1-20C2", "");
    HvMapModel& m = x.model;
    Unit* a = x.At(0);
    // The choice of a stop reads the stored threat lists, so they have to be brought up to date
    // for player 1 first.
    m.UpdateThreats(1);
    std::vector<int> threatened;
    for (int t = 0; t < 7; t++)
        if (m.IsTileThreatenedBy(t, 6)) threatened.push_back(t);
    ASSERT_EQ((std::vector<int>{ 5, 6 }), threatened);
    // move points 3 reach 3 at most; nothing threatened there
    EXPECT_EQ(3, m.GetFarthestStop(a, 6, false));
    // This changes the unit type and not only this one unit, and it stays in force for the rest of
    // the test.
    a->unitType->SetUnitMovePoints(5);
    EXPECT_EQ(4, m.GetFarthestStop(a, 6, false)) << "5 is threatened";
    // a tank (no occupier, no long range) stops on a threatened tile
    m.ExecutePlaceUnit(7, "B", 1);
    Unit* tank = x.At(7);
    // Tile 12 is at distance 2 from the artillery and so within its range, yet the tank stops
    // there where the infantry held back.
    EXPECT_EQ(12, m.GetFarthestStop(tank, 13, false));
    // an own unit on the way is passed
    m.ExecutePlaceUnit(2, "B", 1);
    // The tank now standing on 2 is neither a stop nor an obstacle; the answer is the same as
    // without it.
    EXPECT_EQ(4, m.GetFarthestStop(a, 6, false));
    EXPECT_EQ(-1, m.GetFarthestStop(a, 99, false));
}

//------------------------------------------------------------------------------
TEST(HvMapModelThreats, EstimateAttack)
{
    Match x(Plain(4, 3), "", "0B1-1A2-5C2-10B2", "");
    HvMapModel& m = x.model;
    int damage, counter;
    // tank 60 against infantry of 10 points: destroyed, no counter
    m.EstimateAttack(x.At(0), x.At(1), 0, 1, damage, counter);
    // The estimate is the damage of the strike and is not cut down to the 10 points the target has
    // left.
    EXPECT_EQ(60, damage);
    EXPECT_EQ(0, counter);
    m.EstimateAttack(x.At(0), x.At(1), -1, 1, damage, counter);
    // Without a tile to strike from both results are -1, so that no attack at all can be told from
    // an attack that does no harm.
    EXPECT_EQ(-1, damage);
    EXPECT_EQ(-1, counter);
    // against the tank on 10 from 6: 60 taken, 40 left strike back 60 * 0.4
    m.EstimateAttack(x.At(0), x.At(10), 6, 10, damage, counter);
    EXPECT_EQ(60, damage);
    EXPECT_EQ(24, counter);
    x.At(10)->actionState = 2;
    m.EstimateAttack(x.At(0), x.At(10), 6, 10, damage, counter);
    EXPECT_EQ(0, counter) << "a defender done for this move does not strike back";
    // artillery that moved and may not attack after moving
    x.At(5)->actionState = 1;
    EXPECT_FALSE(m.CanStrikeTile(x.At(5), 7, -1));
    x.At(5)->actionState = 0;
    // From 5 to 7 is distance 2, so with state 0 the strike is possible; -1 stands for the tile
    // the unit is on.
    EXPECT_TRUE(m.CanStrikeTile(x.At(5), 7, -1));
    // Asked from 7 itself the distance is 0, below the artillery's minimum of 2.
    EXPECT_FALSE(m.CanStrikeTile(x.At(5), 7, 7));
    EXPECT_FALSE(m.CanStrikeTile(x.At(5), 6, -1)) << "adjacent";

    Util::Array<Unit*> enemies;
    // Seen from 0, the infantry on 1 is at distance 1 and the artillery on 5 at distance 2. The
    // tank on 10 is at distance 4 and falls outside.
    m.CollectEnemiesInRange(0, 1, 2, 1, enemies);
    ASSERT_EQ(2, enemies.Size());
    EXPECT_EQ(x.At(1), enemies[0]);
    EXPECT_EQ(x.At(5), enemies[1]);
}

//------------------------------------------------------------------------------
TEST(HvMapModelThreats, UpdateThreats)
{
    // artillery may not move and attack: only its own ring
    Match x(Plain(7, 7), "", "24C2-0A1", "");
    HvMapModel& m = x.model;
    m.UpdateThreats(1);
    for (int t = 0; t < m.tiles.Size(); t++)
    {
        int d = m.GetDistance(24, t);
        // Tested in both directions: the tiles of the ring must list the artillery, and the other
        // tiles, including its own, must list nothing.
        EXPECT_EQ(d >= 2 && d <= 3, 1 == m.Map(t).threats.Size()) << t;
    }
    // An update for the other player replaces what was there, and the lists now hold the units
    // that threaten player 2.
    m.UpdateThreats(2);
    EXPECT_EQ(1, m.Map(1).threats.Size()) << "infantry: 3 points plus range 1";
    // Tile 5 is five steps from the infantry, one more than it can move and strike.
    EXPECT_EQ(0, m.Map(5).threats.Size());
    m.SetThreatsEnabled(false);
    m.UpdateThreats(1);
    // An update for player 1 would have emptied this list, because tile 1 is at distance 5 from
    // the artillery. The entry still there shows that nothing was done.
    EXPECT_EQ(1, m.Map(1).threats.Size()) << "switched off: unchanged";
}

//------------------------------------------------------------------------------
TEST(HvMapModelThreats, SameListsAsOneSearchPerTile)
{
    Util::SRand(11);
    for (int round = 0; round < 12; round++)
    {
        int cols = 6 + Util::Rand() % 10, rows = 5 + Util::Rand() % 8;
        Match x(RandomRows(cols, rows), "", RandomUnits(cols * rows, cols * rows / 5), "");
        if (0 != x.initResult) continue;
        HvMapModel& m = x.model;
        // Both views are taken from the same model one after the other, so entries left from
        // player 1 would show up in the comparison for player 2.
        for (int player = 1; player <= 2; player++)
        {
            m.UpdateThreats(player);
            std::vector<std::vector<Unit*>> ref;
            ReferenceThreats(m, player, ref);
            for (int t = 0; t < m.tiles.Size(); t++)
            {
                std::vector<Unit*> got(m.Map(t).threats.begin(), m.Map(t).threats.end());
                // Compared as sequences, so the units on a tile must also come in the order of the
                // unit list.
                ASSERT_EQ(ref[t], got) << "round " << round << " tile " << t;
            }
        }
    }
}

//------------------------------------------------------------------------------
TEST(HvMapModelThreats, UpdatesFollowMovesRemovalsAndNewUnits)
{
    // the update keeps what it found for units whose surroundings did not
    // change; after every change the lists must equal a full rebuild
    Util::SRand(23);
    const char* letters = "ABCDH";
    for (int round = 0; round < 6; round++)
    {
        int cols = 10 + Util::Rand() % 8, rows = 8 + Util::Rand() % 6;
        Match x(RandomRows(cols, rows), "", RandomUnits(cols * rows, cols * rows / 5), "");
        if (0 != x.initResult) continue;
        HvMapModel& m = x.model;
        int n = m.tiles.Size();
        for (int step = 0; step < 40; step++)
        {
            int what = Util::Rand() % 10;
            if (what < 6 && !m.units.IsEmpty())
            {
                // a unit walks to a free tile, or is lifted off the map and set back
                Unit* u = m.units[Util::Rand() % m.units.Size()];
                int to = Util::Rand() % n;
                // The new tile has to be empty and of a ground the type can enter; -1 leaves
                // owners out of the question. If the tile does not qualify, the unit is lifted off
                // the map.
                if (-1 != u->position && 0 == m.tiles[to].unit && m.GetTileEnterCosts(to, u->unitType, -1) >= 0)
                {
                    // Tile and unit refer to each other, so both have to be changed together. It
                    // is done by hand and without a call to StateChanged, so the update has to
                    // notice the change from the positions.
                    m.tiles[u->position].unit = 0;
                    m.tiles[to].unit = u;
                    u->position = to;
                }
                else if (-1 != u->position)
                {
                    m.tiles[u->position].unit = 0;
                    u->position = -1;
                }
            }
            else if (what < 8 && !m.units.IsEmpty())
            {
                Unit* u = m.units[Util::Rand() % m.units.Size()];
                if (-1 == u->position) continue;
                m.RemoveUnit(u);
            }
            else
            {
                // The result is not looked at: the tile may be taken, and then this step checks
                // that an unchanged board keeps its lists.
                m.ExecutePlaceUnit(Util::Rand() % n, zString(letters[Util::Rand() % 5]), 1 + Util::Rand() % 2);
            }
            // mostly one player's view, now and then the other's
            int player = (step % 13 == 12) ? 2 : 1;
            m.UpdateThreats(player);
            std::vector<std::vector<Unit*>> ref;
            ReferenceThreats(m, player, ref);
            for (int t = 0; t < n; t++)
            {
                std::vector<Unit*> got(m.Map(t).threats.begin(), m.Map(t).threats.end());
                ASSERT_EQ(ref[t], got) << "round " << round << " step " << step << " tile " << t;
            }
        }
    }
}

//------------------------------------------------------------------------------
TEST(HvMapModelPaths, MemoGivesTheSameAnswersAsFreshSearchesAndApproaches)
{
    // two equal models take the same changes; one keeps its searches
    // between them, the other searches afresh every time
    Util::SRand(31);
    const char* letters = "ABCDH";
    for (int round = 0; round < 6; round++)
    {
        int cols = 10 + Util::Rand() % 8, rows = 8 + Util::Rand() % 6;
        std::vector<std::string> terrain = RandomRows(cols, rows);
        std::string units = RandomUnits(cols * rows, cols * rows / 4);
        // Terrain and units are drawn once and used twice. Drawing them again for the second model
        // would give another board.
        Match kept(terrain, "", units, ""), fresh(terrain, "", units, "");
        if (0 != kept.initResult) continue;
        HvMapModel& a = kept.model;
        HvMapModel& b = fresh.model;
        int n = a.tiles.Size();
        // Only the first model keeps its searches. The scope is declared after the model it refers
        // to, so it ends first when the round is over.
        HvPathMemoScope memo(a);
        // Type and unit are held as letter, owner and tile and not as pointers, because each model
        // has its own objects.
        struct Query
        {
            int goal, start, owner;
            char letter;
            bool useOwner, avoid;
        };
        std::vector<Query> queries;
        // The same 60 questions are asked again after each of the 30 changes. An answer kept from
        // before a change that affects it would then differ from the fresh model's.
        for (int q = 0; q < 60; q++)
        {
            queries.push_back({ (int)(Util::Rand() % n), (int)(Util::Rand() % n), 1 + (int)(Util::Rand() % 2),
                                letters[Util::Rand() % 5], (Util::Rand() & 1) != 0, (Util::Rand() % 4) == 0 });
        }
        for (int step = 0; step < 30; step++)
        {
            for (const Query& q : queries)
            {
                Util::Array<PathNode> pa, pb;
                a.FindPath(pa, q.goal, q.start, a.FindUnitType(zString(q.letter), q.owner), q.owner, q.useOwner, q.avoid);
                b.FindPath(pb, q.goal, q.start, b.FindUnitType(zString(q.letter), q.owner), q.owner, q.useOwner, q.avoid);
                ASSERT_EQ(PathText(pb), PathText(pa)) << "round " << round << " step " << step << " from " << q.start
                                                      << " to " << q.goal;
                // the approach of the unit on the start tile, if any
                if (a.tiles[q.start].unit && a.tiles[q.start].unit->unitType)
                {
                    // Each model is given its own unit. What is compared are tile numbers and
                    // flags, which mean the same in both.
                    HvMapModel::ApproachResult ra = a.GetApproachPosition(q.goal, a.tiles[q.start].unit, -1, q.useOwner, q.avoid);
                    HvMapModel::ApproachResult rb = b.GetApproachPosition(q.goal, b.tiles[q.start].unit, -1, q.useOwner, q.avoid);
                    ASSERT_EQ(rb.stop, ra.stop) << "approach, round " << round << " step " << step;
                    ASSERT_EQ(rb.flag, ra.flag) << "approach, round " << round << " step " << step;
                    // and where it would strike the unit on the goal tile from
                    const Unit* target = a.tiles[q.goal].unit;
                    int sa = a.GetAttackPosition(a.tiles[q.start].unit, target, q.goal, -1);
                    int sb = b.GetAttackPosition(b.tiles[q.start].unit, b.tiles[q.goal].unit, q.goal, -1);
                    ASSERT_EQ(sb, sa) << "attack position, round " << round << " step " << step;
                }
            }
            // the same change on both: a move, a strike, a new unit, a threat
            // update, the end of a move or of a unit's action
            int what = Util::Rand() % 6;
            // Everything random is drawn before the change is defined. Drawn inside it, the second
            // model would get other numbers and the two would drift apart.
            int from = Util::Rand() % n, to = Util::Rand() % n, player = 1 + Util::Rand() % 2;
            // often onto a start tile, so that a moved unit's approaches are asked
            if (Util::Rand() & 1) to = queries[Util::Rand() % queries.size()].start;
            char letter = letters[Util::Rand() % 5];
            int state = Util::Rand() % 3;
            auto change = [&](HvMapModel& m) {
                if (0 == what && m.tiles[from].unit)
                {
                    // The unit may have moved or acted in an earlier step; without this the move
                    // would be refused on both sides and change little.
                    m.tiles[from].unit->actionState = 0;
                    m.ExecuteMove(from, to, m.tiles[from].unit->owner);
                }
                else if (1 == what)
                    m.Strike(from, to);
                else if (2 == what)
                    m.ExecutePlaceUnit(to, zString(letter), player);
                else if (3 == what)
                    m.UpdateThreats(player);
                else if (4 == what)
                    m.ExecuteEndOfMove();
                else if (m.tiles[from].unit && 2 == state)
                    m.ExecuteEndAction(from, m.tiles[from].unit->owner);
                else if (m.tiles[from].unit)
                {
                    // moved and may still act, or not yet moved
                    m.tiles[from].unit->actionState = state;
                    // The state was written straight into the unit and not by a command, so the
                    // model has to be told that kept answers may no longer hold.
                    m.StateChanged();
                }
            };
            change(a);
            change(b);
        }
    }
}

//------------------------------------------------------------------------------
TEST(HvMapModelPaths, MoveRangeAndOneTurnChecksAgreeWithTheFullSearch)
{
    // CanMoveTo and the one-turn test of GetAttackPosition stop their search
    // at the move points; they must answer as the full path costs and turns
    // do, with the memo on (paths stored or not) and off, as units move
    Util::SRand(77);
    for (int round = 0; round < 8; round++)
    {
        int cols = 8 + Util::Rand() % 10, rows = 8 + Util::Rand() % 8;
        Match x(RandomRows(cols, rows), "", RandomUnits(cols * rows, cols * rows / 4), "");
        if (0 != x.initResult) continue;
        HvMapModel& m = x.model;
        const int n = m.tiles.Size();
        for (int pass = 0; pass < 3; pass++)
        {
            // The first pass runs without a memo and the next two with one. The pointer ends the
            // scope with its pass, so each of those passes starts with its own.
            std::unique_ptr<HvPathMemoScope> memo(pass > 0 ? new HvPathMemoScope(m) : 0);
            for (int q = 0; q < 200; q++)
            {
                Unit* u = m.units[(int)(Util::Rand() % m.units.Size())];
                if (!m.IsPositionValid(u->position) || 0 == u->unitType) continue;
                const HvUnitType* type = u->unitType;
                const int points = type->GetUnitMovePoints();
                int target = Util::Rand() % n;
                // often close by, where both answers occur
                if (Util::Rand() & 1)
                {
                    // Column and row are shifted by -4 to 4 separately and tested against the
                    // edges, so a target near the border cannot slip into another row.
                    int c = u->position % cols + (int)(Util::Rand() % 9) - 4;
                    int r = u->position / cols + (int)(Util::Rand() % 9) - 4;
                    if (c >= 0 && c < cols && r >= 0 && r < rows) target = r * cols + c;
                }
                // The expected answer is put together from the single conditions: the unit has not
                // moved, the target is another tile, free and open to it, and the full path cost
                // lies between 0 and the move points.
                bool expectMove = false;
                if (0 == u->actionState && target != u->position && 0 == m.tiles[target].unit &&
                    m.GetTileEnterCosts(target, type, u->owner) >= 0)
                {
                    int cost = m.GetMoveCosts(type, u->position, target);
                    expectMove = cost >= 0 && cost <= points;
                }
                // asked before and after the full search has been stored
                bool first = m.CanMoveTo(u, target);
                ASSERT_EQ(expectMove, first) << "round " << round << " unit at " << u->position << " to " << target;
                // Asked again after GetMoveCosts may have stored the whole path, so a stored
                // answer and a limited search must agree.
                ASSERT_EQ(expectMove, m.CanMoveTo(u, target));

                if (0 != u->actionState || 1 == m.GetDistance(u->position, target)) continue;
                int e = m.GetApproachPosition(target, u, -1, true, false).stop;
                // The attack position is expected to be the stop of the approach, but only if the
                // target is one turn away from there; otherwise it has to be -1.
                int expectAttack = (m.IsPositionValid(e) && 1 == m.GetTurnsToReach(type, e, target, true)) ? e : -1;
                if (target == u->position) expectAttack = -1;
                // artillery and transporters take other ways
                const zString id = type->GetUnitId();
                if (id.IsEmpty() || strchr("JKDH", id[0])) continue;
                ASSERT_EQ(expectAttack, m.GetAttackPosition(u, m.tiles[target].unit, target, -1))
                    << "round " << round << " unit at " << u->position << " to " << target;
            }
            // a unit moves on, so that stored paths stop holding
            Unit* mover = m.units[(int)(Util::Rand() % m.units.Size())];
            int to = Util::Rand() % n;
            if (m.IsPositionValid(mover->position) && 0 == m.tiles[to].unit)
            {
                mover->actionState = 0;
                m.ExecuteMove(mover->position, to, mover->owner);
                // Put back to 0, or the moved unit would be refused by its state in the next pass
                // and its costs would not be tested.
                mover->actionState = 0;
                m.StateChanged();
            }
        }
    }
}

}  // namespace hvmapmodel_paths_test
