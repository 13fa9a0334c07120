//------------------------------------------------------------------------------
//  hvpathfinder.cc
//------------------------------------------------------------------------------
#include "game/managers/render/hvpathfinder.h"
#include <climits>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include "game/managers/render/hvtilemap.h"

static_assert(std::is_trivially_copyable<HvPathNode>::value, "nodes are moved with memmove");

namespace
{
const int RemovedColumn = INT_MIN;
const int TurnPenalty = 4;
const int StepFactor = 30;
}

//------------------------------------------------------------------------------
HvPathFinder::HvPathFinder() :
    width(0),
    height(0),
    budget(0),
    openHead(0),
    openTail(0),
    closedLive(0),
    stamp(0)
{
}

//------------------------------------------------------------------------------
/**
    A coordinate equal to the goal's counts as lying in the +1 direction.
*/
void
HvPathFinder::SetupDirections()
{
    this->directions[0] = HvTilePoint((this->goal.column < this->start.column) ? -1 : 1, 0);
    this->directions[2] = HvTilePoint(-this->directions[0].column, 0);
    this->directions[1] = HvTilePoint(0, (this->goal.row < this->start.row) ? -1 : 1);
    this->directions[3] = HvTilePoint(0, -this->directions[1].row);
}

//------------------------------------------------------------------------------
int
HvPathFinder::Heuristic(const HvTilePoint& p) const
{
    return abs(p.column - this->goal.column) + abs(p.row - this->goal.row);
}

//------------------------------------------------------------------------------
bool
HvPathFinder::IsInside(const HvTilePoint& p) const
{
    return (p.column >= 0) && (p.column < this->width) && (p.row >= 0) && (p.row < this->height);
}

//------------------------------------------------------------------------------
/**
    A state counts only when it carries the current search's stamp, so a
    new search forgets every tile with one increment.
*/
HvPathFinder::TileState&
HvPathFinder::State(const HvTilePoint& p)
{
    TileState& s = this->tileStates[this->Index(p)];
    if (s.stamp != this->stamp)
    {
        s.stamp = this->stamp;
        s.where = Nowhere;
    }
    return s;
}

//------------------------------------------------------------------------------
void
HvPathFinder::ResetSearch()
{
    size_t tiles = (size_t)this->width * (size_t)this->height;
    if (this->tileStates.size() != tiles)
    {
        this->tileStates.assign(tiles, TileState{ 0, Nowhere, 0, 0 });
        this->stamp = 0;
    }
    if (0 == ++this->stamp)
    {
        for (TileState& s : this->tileStates) s.stamp = 0;
        this->stamp = 1;
    }
    if (this->open.empty())
    {
        this->open.resize(64);
    }
    this->openHead = this->openTail = (int)this->open.size() / 2;
    this->closed.clear();
    this->closedLive = 0;
}

//------------------------------------------------------------------------------
HvPathNode
HvPathFinder::PopOpen()
{
    z_assert(this->openTail > this->openHead);
    HvPathNode node = this->open[this->openHead++];
    TileState& s = this->State(node.position);
    s.where = Nowhere;
    return node;
}

//------------------------------------------------------------------------------
/**
    Moves the shorter side by one slot; when neither side has room the live
    nodes are centred in a larger buffer first.
*/
void
HvPathFinder::InsertOpenAt(int index, const HvPathNode& node)
{
    int size = this->OpenSize();
    const int cap = (int)this->open.size();
    bool left = (this->openHead > 0) && ((index < size - index) || (this->openTail == cap));
    if (!left && (this->openTail == cap))
    {
        std::vector<HvPathNode> bigger((size_t)(2 * cap));
        int head = (2 * cap - size) / 2;
        if (size > 0)
        {
            memcpy(&bigger[head], &this->open[this->openHead], sizeof(HvPathNode) * size);
        }
        this->open.swap(bigger);
        this->openHead = head;
        this->openTail = head + size;
        left = (index < size - index);
    }
    HvPathNode* base = this->open.data();
    if (left)
    {
        memmove(base + this->openHead - 1, base + this->openHead, sizeof(HvPathNode) * index);
        this->openHead--;
    }
    else
    {
        memmove(base + this->openHead + index + 1, base + this->openHead + index,
                sizeof(HvPathNode) * (size - index));
        this->openTail++;
    }
    base[this->openHead + index] = node;
}

//------------------------------------------------------------------------------
void
HvPathFinder::EraseOpenAt(int index)
{
    int size = this->OpenSize();
    z_assert((index >= 0) && (index < size));
    HvPathNode* base = this->open.data();
    if (index < size - 1 - index)
    {
        memmove(base + this->openHead + 1, base + this->openHead, sizeof(HvPathNode) * index);
        this->openHead++;
    }
    else
    {
        memmove(base + this->openHead + index, base + this->openHead + index + 1,
                sizeof(HvPathNode) * (size - 1 - index));
        this->openTail--;
    }
}

//------------------------------------------------------------------------------
/**
    The bisection of Util::Array::InsertSorted over the live nodes: the
    element compared is at lo + count/2 for an odd count and lo + count/2 - 1
    for an even one; on an equal key the node goes behind the compared one
    and any following nodes at its own tile; when the range runs empty it
    goes in at lo.
*/
void
HvPathFinder::InsertOpen(const HvPathNode& node)
{
    const HvPathNode* a = this->open.data() + this->openHead;
    const int64_t key = node.Key();
    int num = this->OpenSize();
    int lo = 0;
    int hi = num - 1;
    int at = -1;
    while ((lo <= hi) && (at < 0))
    {
        int half = num / 2;
        int mid = (0 != half) ? (lo + ((num & 1) ? half : (half - 1))) : lo;
        int64_t k = a[mid].Key();
        if (key < k)
        {
            if (0 == half)
            {
                at = lo;
            }
            hi = mid - 1;
            num = (num & 1) ? half : (half - 1);
        }
        else if (k < key)
        {
            if (0 == half)
            {
                at = lo + 1;
            }
            lo = mid + 1;
            num = half;
        }
        else
        {
            at = mid + 1;
            int size = this->OpenSize();
            while ((at < size) && (a[at].position == node.position))
            {
                at++;
            }
        }
    }
    if (at < 0)
    {
        at = lo;
    }
    this->InsertOpenAt(at, node);
    TileState& s = this->State(node.position);
    s.where = Open;
    s.f = node.h + node.g;
    s.keyOrIndex = key;
}

//------------------------------------------------------------------------------
int
HvPathFinder::FindOpen(const HvTilePoint& p, int64_t key) const
{
    const HvPathNode* a = this->open.data() + this->openHead;
    int lo = 0;
    int hi = this->OpenSize();
    while (lo < hi)
    {
        int mid = (lo + hi) / 2;
        if (a[mid].Key() < key)
        {
            lo = mid + 1;
        }
        else
        {
            hi = mid;
        }
    }
    for (int i = lo; (i < this->OpenSize()) && (a[i].Key() == key); i++)
    {
        if (a[i].position == p)
        {
            return i;
        }
    }
    z_error("HvPathFinder: open node not found");
}

//------------------------------------------------------------------------------
void
HvPathFinder::AppendClosed(const HvPathNode& node)
{
    TileState& s = this->State(node.position);
    s.where = Closed;
    s.f = node.h + node.g;
    s.keyOrIndex = (int64_t)this->closed.size();
    this->closed.push_back(node);
    this->closedLive++;
}

//------------------------------------------------------------------------------
/**
    The closed list is searched before the open list; a node found there
    that is not strictly cheaper is removed, and the tile is reopened.
*/
bool
HvPathFinder::IsKnownCheaper(const HvTilePoint& p, int64_t f)
{
    TileState& s = this->State(p);
    if (Nowhere == s.where)
    {
        return false;
    }
    if (s.f < f)
    {
        return true;
    }
    if (Closed == s.where)
    {
        this->closed[(size_t)s.keyOrIndex].position.column = RemovedColumn;
        this->closedLive--;
    }
    else
    {
        this->EraseOpenAt(this->FindOpen(p, s.keyOrIndex));
    }
    s.where = Nowhere;
    return false;
}

//------------------------------------------------------------------------------
/**
    Impassable tiles and the boarding marker are never entered, the goal
    included; the goal itself never enters a list.
*/
bool
HvPathFinder::Expand(const HvPathNode& node)
{
    for (int i = 0; i < 4; i++)
    {
        HvTilePoint p = node.position + this->directions[i];
        if (!this->IsInside(p))
        {
            continue;
        }
        int cost = this->costs[this->Index(p)];
        if (cost <= 0)
        {
            continue;
        }
        if (p == this->goal)
        {
            return true;
        }
        int turn = node.turnPenalty + ((node.direction != i) ? TurnPenalty : 0);
        HvPathNode n;
        n.position = p;
        n.parent = node.position;
        n.h = this->Heuristic(p);
        n.g = node.g + turn + (int64_t)StepFactor * cost;
        n.direction = i;
        n.turnPenalty = turn;
        if (!this->IsKnownCheaper(p, n.h + n.g))
        {
            this->InsertOpen(n);
        }
    }
    return false;
}

//------------------------------------------------------------------------------
/**
    Walks the closed list from its end back to the start, taking each node
    that is the parent of the last one taken.
*/
void
HvPathFinder::BuildPath()
{
    this->openHead = this->openTail;
    this->path.Append(this->Index(this->goal));
    if (0 == this->closedLive)
    {
        return;
    }
    int i = (int)this->closed.size() - 1;
    while (RemovedColumn == this->closed[i].position.column)
    {
        i--;
    }
    this->path.Append(this->Index(this->closed[i].position));
    HvTilePoint wanted = this->closed[i].parent;
    for (; i >= 0; i--)
    {
        const HvPathNode& n = this->closed[i];
        if ((RemovedColumn != n.position.column) && (n.position == wanted))
        {
            this->path.Append(this->Index(n.position));
            wanted = n.parent;
        }
    }
}

//------------------------------------------------------------------------------
Util::Array<int>
HvPathFinder::FindPath(int startIndex, int goalIndex, const HvMapUnit* unit)
{
    HvTileMap* map = HvTileMap::Instance();
    this->width = map->GetMapWidth();
    this->height = map->GetMapHeight();
    this->costs = map->GetMoveCostGrid(unit);
    this->path.Clear();
    const int tiles = this->width * this->height;
    if ((startIndex < 0) || (startIndex >= tiles) || (goalIndex < 0) || (goalIndex >= tiles))
    {
        return this->path;
    }
    z_assert(this->costs.Size() == tiles);
    this->goal = this->Point(goalIndex);
    this->start = this->Point(startIndex);
    this->SetupDirections();
    this->ResetSearch();
    HvPathNode first;
    first.position = this->start;
    this->InsertOpen(first);
    while (this->OpenSize() > 0)
    {
        HvPathNode node = this->PopOpen();
        bool found = (node.position == this->goal);
        if (!found)
        {
            this->AppendClosed(node);
            found = this->Expand(node);
        }
        if (found)
        {
            this->BuildPath();
            return this->path;
        }
    }
    return this->path;
}

//------------------------------------------------------------------------------
/**
    A node whose cost reaches the budget exactly is never expanded further.
    Walkable tiles that are neither positive nor the marker (which the
    range grid never flags) are passed over, so a search always ends.
*/
bool
HvPathFinder::ExpandWithinBudget(const HvPathNode& node)
{
    for (int i = 0; i < 4; i++)
    {
        HvTilePoint p = node.position + this->directions[i];
        if (!this->IsInside(p))
        {
            continue;
        }
        int index = this->Index(p);
        if (0 == this->flags[index])
        {
            continue;
        }
        int64_t c = this->costs[index];
        if (HvTileMap::BoardingMarker == c)
        {
            c = this->budget - node.g;
        }
        else if (c <= 0)
        {
            continue;
        }
        int64_t g = node.g + c;
        if ((p == this->goal) && (g <= this->budget))
        {
            return true;
        }
        if (g < this->budget)
        {
            HvPathNode n;
            n.position = p;
            n.parent = node.position;
            n.h = this->Heuristic(p);
            n.g = g;
            n.direction = i;
            n.turnPenalty = 0;
            if (!this->IsKnownCheaper(p, n.h + n.g))
            {
                this->InsertOpen(n);
            }
        }
    }
    return false;
}

//------------------------------------------------------------------------------
bool
HvPathFinder::IsReachable(int startIndex, int goalIndex, int moveBudget, const Util::Array<unsigned char>& walkable,
                          const Util::Array<int>& moveCosts, const HvMapUnit* unit)
{
    HvTileMap* map = HvTileMap::Instance();
    this->width = map->GetMapWidth();
    this->height = map->GetMapHeight();
    this->budget = moveBudget;
    this->flags = walkable;
    this->costs = moveCosts;
    z_assert((this->flags.Size() == this->width * this->height) && (this->costs.Size() == this->flags.Size()));
    return this->SearchWithinBudget(startIndex, goalIndex);
}

//------------------------------------------------------------------------------
bool
HvPathFinder::SearchWithinBudget(int startIndex, int goalIndex)
{
    const int tiles = this->width * this->height;
    if ((startIndex < 0) || (startIndex >= tiles) || (goalIndex < 0) || (goalIndex >= tiles))
    {
        return false;
    }
    this->goal = this->Point(goalIndex);
    this->start = this->Point(startIndex);
    this->SetupDirections();
    this->ResetSearch();
    HvPathNode first;
    first.position = this->start;
    this->InsertOpen(first);
    while (this->OpenSize() > 0)
    {
        HvPathNode node = this->PopOpen();
        if (node.position == this->goal)
        {
            return true;
        }
        this->AppendClosed(node);
        if (this->ExpandWithinBudget(node))
        {
            return true;
        }
    }
    return false;
}
