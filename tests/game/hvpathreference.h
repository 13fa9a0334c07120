/*
 * Two searches on a tile grid share one state: a weighted one that returns a path, and one that
 * only answers whether the goal lies within a budget. Each takes the front node of the open list,
 * moves it to the closed list and expands its four neighbours, and both drop or replace duplicates
 * through the same scan. A separate function computes plain cheapest distances from one tile and
 * uses none of that state.
 */
#pragma once
//------------------------------------------------------------------------------
//  hvpathreference.h
//
//  The tile path search in its plainest form, as the rules describe it:
//  both lists are Util::Arrays, the open list kept by InsertSorted and
//  taken from the front, duplicates found by linear scans, the path built
//  by walking the closed list back. The path finder must give the same
//  paths and answers on every map.
//------------------------------------------------------------------------------
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <queue>
#include <vector>
#include "game/managers/render/hvpathfinder.h"
#include "game/managers/render/hvtilemap.h"

namespace HvTileMapTest
{
struct ReferencePathFinder
{
    int width = 0;
    int height = 0;
    // Read only by the budget search; the caller sets it, as well as width, height, costs and
    // flags, before SearchWithinBudget.
    int budget = 0;
    Util::Array<int> costs;
    Util::Array<unsigned char> flags;
    Util::Array<int> path;
    Util::Array<HvPathNode> openList;
    Util::Array<HvPathNode> closedList;
    HvTilePoint directions[4];
    HvTilePoint goal, start;

    int Index(const HvTilePoint& p) const { return p.row * width + p.column; }
    // Inverse of Index, row by row: with width 10, tile 23 is column 3, row 2. The width must be
    // set and not zero.
    HvTilePoint Point(int i) const { return HvTilePoint(i % width, i / width); }
    bool IsInside(const HvTilePoint& p) const { return p.column >= 0 && p.column < width && p.row >= 0 && p.row < height; }
    int Heuristic(const HvTilePoint& p) const { return abs(p.column - goal.column) + abs(p.row - goal.row); }

    // Needs goal and start. The two axes alternate, the step towards the goal first on each; with
    // equal columns or rows the positive step leads. From column 2, row 5 to column 0, row 5 the
    // order is left, down, right, up. It decides which neighbour is tried first.
    void SetupDirections()
    {
        directions[0] = HvTilePoint(goal.column < start.column ? -1 : 1, 0);
        directions[2] = HvTilePoint(-directions[0].column, 0);
        directions[1] = HvTilePoint(0, goal.row < start.row ? -1 : 1);
        directions[3] = HvTilePoint(0, -directions[1].row);
    }

    // Not a pure query: unless the known node is strictly cheaper, it is erased, so the caller
    // must insert the new one. An equal f therefore replaces the old node, and a closed tile can
    // be opened again. Returning at the first match relies on a tile having at most one node
    // across both lists.
    bool IsKnownCheaper(const HvTilePoint& p, int64_t f)
    {
        for (int i = 0; i < closedList.Size(); i++)
        {
            if (closedList[i].position == p)
            {
                if (closedList[i].h + closedList[i].g < f) return true;
                closedList.EraseIndex(i);
                return false;
            }
        }
        for (int i = 0; i < openList.Size(); i++)
        {
            if (openList[i].position == p)
            {
                if (openList[i].h + openList[i].g < f) return true;
                openList.EraseIndex(i);
                return false;
            }
        }
        return false;
    }

    bool Expand(const HvPathNode& n)
    {
        for (int i = 0; i < 4; i++)
        {
            HvTilePoint p = n.position + directions[i];
            // The bounds test must come first, since Index would turn a column off the edge into a
            // tile of another row. The cost test precedes the goal test, so a goal with a cost of
            // 0 or less is not reached.
            if (!IsInside(p) || costs[Index(p)] <= 0) continue;
            if (p == goal) return true;
            // The penalty accumulates and is charged again on each later step. From a node with g
            // 34 and penalty 4 onto a tile of cost 2, going straight gives 34 + 4 + 60 = 98,
            // turning gives 34 + 8 + 60 = 102.
            int turn = n.turnPenalty + (n.direction != i ? 4 : 0);
            HvPathNode m;
            m.position = p;
            m.parent = n.position;
            m.h = Heuristic(p);
            m.g = n.g + turn + 30 * (int64_t)costs[Index(p)];
            m.direction = i;
            m.turnPenalty = turn;
            if (!IsKnownCheaper(p, m.h + m.g)) openList.InsertSorted(m);
        }
        return false;
    }

    // Fills the path from the goal backwards and uses up both lists. The last closed node is the
    // one whose expansion met the goal. An empty closed list means start and goal are the same
    // tile, and the path is that single index.
    void BuildPath()
    {
        openList.Clear();
        path.Append(Index(goal));
        if (closedList.IsEmpty()) return;
        path.Append(Index(closedList.Back().position));
        HvTilePoint wanted = closedList.Back().parent;
        while (!closedList.IsEmpty())
        {
            if (closedList.Back().position == wanted)
            {
                path.Append(Index(closedList.Back().position));
                wanted = closedList.Back().parent;
            }
            closedList.EraseIndex(closedList.Size() - 1);
        }
    }

    Util::Array<int> FindPath(int s, int t, int w, int h, const Util::Array<int>& c)
    {
        width = w;
        height = h;
        costs = c;
        // Point divides by the width, so the width is assigned before this.
        goal = Point(t);
        start = Point(s);
        SetupDirections();
        path.Clear();
        openList.Clear();
        closedList.Clear();
        HvPathNode first;
        first.position = start;
        openList.InsertSorted(first);
        while (!openList.IsEmpty())
        {
            HvPathNode n = openList.Front();
            openList.EraseIndex(0);
            bool found = n.position == goal;
            if (!found)
            {
                // Appended before expanding, because BuildPath takes the back of the closed list
                // as the goal's neighbour.
                closedList.Append(n);
                found = Expand(n);
            }
            if (found)
            {
                BuildPath();
                return path;
            }
        }
        // The open list ran out without meeting the goal, so the path is still empty.
        return path;
    }

    bool ExpandWithinBudget(const HvPathNode& n)
    {
        for (int i = 0; i < 4; i++)
        {
            HvTilePoint p = n.position + directions[i];
            if (!IsInside(p) || 0 == flags[Index(p)]) continue;
            int64_t c = costs[Index(p)];
            // Entering a marked tile uses up whatever budget is left: with budget 5 and n.g 3, c
            // is 2 and g is 5. Such a tile can be the goal but is never walked on from, as the
            // test below wants g under the budget.
            if (c == HvTileMap::BoardingMarker) c = budget - n.g;
            int64_t g = n.g + c;
            if (p == goal && g <= budget) return true;
            if (g < budget)
            {
                HvPathNode m;
                m.position = p;
                m.parent = n.position;
                m.h = Heuristic(p);
                m.g = g;
                m.direction = i;
                if (!IsKnownCheaper(p, m.h + m.g)) openList.InsertSorted(m);
            }
        }
        return false;
    }

    bool SearchWithinBudget(int s, int t)
    {
        goal = Point(t);
        start = Point(s);
        SetupDirections();
        openList.Clear();
        closedList.Clear();
        HvPathNode first;
        first.position = start;
        openList.InsertSorted(first);
        while (!openList.IsEmpty())
        {
            HvPathNode n = openList.Front();
            openList.EraseIndex(0);
            // True only when start equals goal, since ExpandWithinBudget returns on an affordable
            // goal and never queues one.
            if (n.position == goal) return true;
            closedList.Append(n);
            if (ExpandWithinBudget(n)) return true;
        }
        return false;
    }
};

/// cheapest sum of entering costs from start to every tile; the boarding
/// marker and other non-positive costs are not entered
inline std::vector<int64_t>
Dijkstra(int width, int height, const Util::Array<int>& costs, int start)
{
    // INT64_MAX stays for tiles that cannot be reached. The start counts 0 whatever its own cost.
    std::vector<int64_t> dist(costs.Size(), INT64_MAX);
    std::priority_queue<std::pair<int64_t, int>, std::vector<std::pair<int64_t, int>>, std::greater<>> queue;
    dist[start] = 0;
    queue.push({ 0, start });
    while (!queue.empty())
    {
        auto [d, t] = queue.top();
        queue.pop();
        // A tile is pushed again when its distance improves and the old entry stays queued; if 9
        // was later improved to 5, the entry with 9 is skipped here.
        if (d > dist[t]) continue;
        int c = t % width, r = t / width;
        const int dc[] = { 1, -1, 0, 0 }, dr[] = { 0, 0, 1, -1 };
        for (int k = 0; k < 4; k++)
        {
            int nc = c + dc[k], nr = r + dr[k];
            if (nc < 0 || nc >= width || nr < 0 || nr >= height) continue;
            int n = nr * width + nc;
            if (costs[n] <= 0) continue;
            if (d + costs[n] < dist[n])
            {
                dist[n] = d + costs[n];
                queue.push({ dist[n], n });
            }
        }
    }
    return dist;
}
} // namespace HvTileMapTest
