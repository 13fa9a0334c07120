//------------------------------------------------------------------------------
//  hvpathfinder.cc
//------------------------------------------------------------------------------
#include "game/managers/render/hvpathfinder.h"
#include <cstdlib>
#include <cstring>
#include "game/managers/render/hvtilemap.h"

namespace
{
/// a closed list entry whose node was removed
const int Removed = -2;
// Against a StepFactor of 30 one turn weighs less than entering a tile of cost 1. The running sum
// first exceeds such a step at the eighth turn, 8 * 4 = 32, with the first step from the start
// counted as a turn.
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
    // Index i and index i + 2 are opposite directions. With the start at column 5, row 5 and the
    // goal at column 2, row 8 the order becomes (-1, 0), (0, 1), (1, 0), (0, -1). Both expansion
    // loops rely on this order to break ties.
    this->directions[0] = HvTilePoint((this->goal.column < this->start.column) ? -1 : 1, 0);
    this->directions[2] = HvTilePoint(-this->directions[0].column, 0);
    this->directions[1] = HvTilePoint(0, (this->goal.row < this->start.row) ? -1 : 1);
    this->directions[3] = HvTilePoint(0, -this->directions[1].row);
}

//------------------------------------------------------------------------------
bool
HvPathFinder::IsInside(const HvTilePoint& p) const
{
    // Column and row are tested apart because an index alone would not show the error: column ==
    // width would give the index of the first tile in the next row.
    return (p.column >= 0) && (p.column < this->width) && (p.row >= 0) && (p.row < this->height);
}

//------------------------------------------------------------------------------
/**
    A node counts only when it carries the current search's stamp, so a
    new search forgets every tile with one increment.
*/
HvPathFinder::TileNode&
HvPathFinder::Node(int tile)
{
    // Only stamp and place are renewed here; the other fields keep old values until AddOpen or
    // AppendClosed writes them, so they mean nothing while the node is Nowhere.
    TileNode& n = this->nodes[tile];
    if (n.stamp != this->stamp)
    {
        n.stamp = this->stamp;
        n.where = Nowhere;
    }
    return n;
}

//------------------------------------------------------------------------------
void
HvPathFinder::ResetSearch()
{
    size_t tiles = (size_t)this->width * (size_t)this->height;
    // Only the tile count is compared. A map of another shape but equal count can keep the array,
    // since the next stamp voids every node in it anyway.
    if (this->nodes.size() != tiles)
    {
        this->nodes.assign(tiles, TileNode{ 0, Nowhere, -1, -1, 0, 0, 0, 0 });
        this->stamp = 0;
    }
    // Stamp 0 is reserved for nodes that no search has touched. When the 32-bit counter wraps to
    // 0, all nodes are wiped and counting restarts at 1, or nodes from very old searches could
    // pass as current.
    if (0 == ++this->stamp)
    {
        for (TileNode& n : this->nodes) n.stamp = 0;
        this->stamp = 1;
    }
    if (this->open.empty())
    {
        this->open.resize(64);
    }
    // Starting in the middle leaves free slots on both sides, so that inserts can shift whichever
    // side is shorter. The buffer keeps its grown size between searches.
    this->openHead = this->openTail = (int)this->open.size() / 2;
    this->closed.clear();
    this->closedLive = 0;
}

//------------------------------------------------------------------------------
int
HvPathFinder::PopOpen()
{
    z_assert(this->openTail > this->openHead);
    int tile = this->open[this->openHead++].tile;
    // The tile is in neither list now. The caller must close it with AppendClosed before expanding
    // it, or a neighbour could enter it again as if it were new.
    this->nodes[tile].where = Nowhere;
    return tile;
}

//------------------------------------------------------------------------------
/**
    Moves the shorter side by one slot; when neither side has room the live
    entries are centred in a larger buffer first.
*/
void
HvPathFinder::InsertOpenAt(int index, const OpenEntry& entry)
{
    int size = this->OpenSize();
    const int cap = (int)this->open.size();
    // The front part moves down when it is the shorter one, or when the tail has hit the end of
    // the buffer; either way a free slot before openHead is required.
    bool left = (this->openHead > 0) && ((index < size - index) || (this->openTail == cap));
    // Reached only when the head is at 0 and the tail at the end, so the buffer is completely
    // full. With 64 entries the new buffer has 128 slots, the head lands at 32 and the tail at 96,
    // which leaves 32 free slots on each side.
    if (!left && (this->openTail == cap))
    {
        std::vector<OpenEntry> bigger((size_t)(2 * cap));
        int head = (2 * cap - size) / 2;
        if (size > 0)
        {
            memcpy(&bigger[head], &this->open[this->openHead], sizeof(OpenEntry) * size);
        }
        this->open.swap(bigger);
        this->openHead = head;
        this->openTail = head + size;
        left = (index < size - index);
    }
    OpenEntry* base = this->open.data();
    if (left)
    {
        // The first index entries slide down by one, which opens the slot at the old openHead - 1
        // + index. After the decrement that slot is openHead + index, the same expression as in
        // the other branch.
        memmove(base + this->openHead - 1, base + this->openHead, sizeof(OpenEntry) * index);
        this->openHead--;
    }
    else
    {
        memmove(base + this->openHead + index + 1, base + this->openHead + index, sizeof(OpenEntry) * (size - index));
        this->openTail++;
    }
    base[this->openHead + index] = entry;
}

//------------------------------------------------------------------------------
void
HvPathFinder::EraseOpenAt(int index)
{
    int size = this->OpenSize();
    z_assert((index >= 0) && (index < size));
    OpenEntry* base = this->open.data();
    // Closes the gap from the side with fewer entries: those in front move up one, or those behind
    // move down one. The order of the remaining entries is unchanged.
    if (index < size - 1 - index)
    {
        memmove(base + this->openHead + 1, base + this->openHead, sizeof(OpenEntry) * index);
        this->openHead++;
    }
    else
    {
        memmove(base + this->openHead + index, base + this->openHead + index + 1, sizeof(OpenEntry) * (size - 1 - index));
        this->openTail--;
    }
}

//------------------------------------------------------------------------------
/**
    The bisection of Util::Array::InsertSorted over the open list: the
    entry compared is at lo + count/2 for an odd count and lo + count/2 - 1
    for an even one; on an equal key the node goes behind the compared one
    and any following entries of its own tile; when the range runs empty
    it goes in at lo.
*/
void
HvPathFinder::InsertOpen(int tile)
{
    // This pointer holds only until InsertOpenAt, which may swap in a larger buffer, so the
    // bisection must be finished before that call.
    const OpenEntry* a = this->open.data() + this->openHead;
    const int64_t key = this->Key(tile);
    const int size = this->OpenSize();
    int num = size;
    int lo = 0;
    int hi = num - 1;
    int at = -1;
    while ((lo <= hi) && (at < 0))
    {
        int half = num / 2;
        // num stays equal to hi - lo + 1. For 5 entries the probe is lo + 2 with 2 left on each
        // side; for 4 it is lo + 1 with 1 before and 2 behind, which is why the two branches below
        // shrink num differently.
        int mid = (0 != half) ? (lo + ((num & 1) ? half : (half - 1))) : lo;
        int64_t k = a[mid].key;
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
            // The search stops at the first equal key it meets, not at the end of the run.
            // Inserting 10 into 10, 10, 10 probes index 1 and places the node at index 2, ahead of
            // the last one. A standard lower or upper bound would change which path wins.
            at = mid + 1;
            while ((at < size) && (a[at].tile == tile))
            {
                at++;
            }
        }
    }
    if (at < 0)
    {
        // Happens for an empty list, or when a range of two is left and the key is below its first
        // entry: the front half then has half - 1 = 0 entries.
        at = lo;
    }
    this->InsertOpenAt(at, OpenEntry{ key, tile });
    this->nodes[tile].where = Open;
}

//------------------------------------------------------------------------------
void
HvPathFinder::AddOpen(int tile, int parent, int h, int64_t g, int direction, int turnPenalty)
{
    TileNode& n = this->nodes[tile];
    // All cost fields must be written before InsertOpen, which computes the sort key from them.
    // The tile must not be in the open list at this point, since its old entry is located through
    // the old values.
    n.parent = parent;
    n.h = h;
    n.g = g;
    n.direction = (signed char)direction;
    n.turnPenalty = turnPenalty;
    this->InsertOpen(tile);
}

//------------------------------------------------------------------------------
int
HvPathFinder::FindOpen(int tile) const
{
    const OpenEntry* a = this->open.data() + this->openHead;
    // The key is recomputed from the node, so it matches the stored entry only while h, g and
    // turnPenalty are as they were at insertion.
    const int64_t key = this->Key(tile);
    int lo = 0;
    int hi = this->OpenSize();
    while (lo < hi)
    {
        int mid = (lo + hi) / 2;
        if (a[mid].key < key)
        {
            lo = mid + 1;
        }
        else
        {
            hi = mid;
        }
    }
    // The bisection gives the first entry with this key; other tiles may share it, so the run is
    // scanned for the tile itself.
    for (int i = lo; i < this->OpenSize(); i++)
    {
        if (a[i].tile == tile)
        {
            return i;
        }
    }
    z_error("HvPathFinder: open node not found");
}

//------------------------------------------------------------------------------
void
HvPathFinder::AppendClosed(int tile)
{
    TileNode& n = this->nodes[tile];
    n.where = Closed;
    // The slot stays valid until the next search, because closed entries are overwritten in place
    // and never shifted.
    n.slot = (int)this->closed.size();
    this->closed.push_back(tile);
    this->closedLive++;
}

//------------------------------------------------------------------------------
/**
    The closed list is searched before the open list; a node found there
    that is not strictly cheaper is removed, and the tile is reopened.
*/
bool
HvPathFinder::IsKnownCheaper(int p, int64_t f)
{
    TileNode& n = this->Node(p);
    if (Nowhere == n.where)
    {
        return false;
    }
    // Both sides leave out turnPenalty, although the open list sorts with it. On equal cost the
    // old node loses: 68 against a new 68 falls through to the removal.
    if (n.h + n.g < f)
    {
        return true;
    }
    if (Closed == n.where)
    {
        this->closed[n.slot] = Removed;
        this->closedLive--;
    }
    else
    {
        // Must run before the caller overwrites the node through AddOpen, because FindOpen needs
        // the old key.
        this->EraseOpenAt(this->FindOpen(p));
    }
    n.where = Nowhere;
    return false;
}

//------------------------------------------------------------------------------
/**
    Impassable tiles and the boarding marker are never entered, the goal
    included; the goal itself never enters a list.
*/
bool
HvPathFinder::Expand(int tile)
{
    const TileNode& node = this->nodes[tile];
    const HvTilePoint at = this->Point(tile);
    const int goalIndex = this->Index(this->goal);
    for (int i = 0; i < 4; i++)
    {
        HvTilePoint p = at + this->directions[i];
        if (!this->IsInside(p))
        {
            continue;
        }
        const int index = this->Index(p);
        const int cost = this->costs[index];
        if (cost <= 0)
        {
            continue;
        }
        if (index == goalIndex)
        {
            return true;
        }
        // With entering costs of 1 the first step costs 34, since the start's direction -1 matches
        // no index. Going straight on adds 34 for a total of 68; turning there raises the penalty
        // to 8 and adds 38, for 72.
        int turn = node.turnPenalty + ((node.direction != i) ? TurnPenalty : 0);
        int h = abs(p.column - this->goal.column) + abs(p.row - this->goal.row);
        // The cast widens the product before it is formed, so a large entering cost cannot
        // overflow int when multiplied by 30.
        int64_t g = node.g + turn + (int64_t)StepFactor * cost;
        if (!this->IsKnownCheaper(index, h + g))
        {
            this->AddOpen(index, tile, h, g, i, turn);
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
    // Nothing is closed only when the start is also the goal; the path is then that single tile.
    if (0 == this->closedLive)
    {
        return;
    }
    int i = (int)this->closed.size() - 1;
    // closedLive is above 0 here, so a live entry exists and the index cannot run below 0.
    while (Removed == this->closed[i])
    {
        i--;
    }
    this->path.Append(this->closed[i]);
    int wanted = this->nodes[this->closed[i]].parent;
    // Removed is -2 and wanted is at least 0 inside the loop, so struck entries never match.
    // Taking the start sets wanted to its parent, -1, which ends the walk.
    for (; (i >= 0) && (wanted >= 0); i--)
    {
        if (this->closed[i] == wanted)
        {
            this->path.Append(wanted);
            wanted = this->nodes[wanted].parent;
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
    // Replaces the costs that SearchWithinBudget also reads; after a FindPath on the same object,
    // IsReachable has to set up the budget search again.
    this->costs = map->GetMoveCostGrid(unit);
    this->path.Clear();
    const int tiles = this->width * this->height;
    // Also catches an empty map, where tiles is 0, before Point divides by the width.
    if ((startIndex < 0) || (startIndex >= tiles) || (goalIndex < 0) || (goalIndex >= tiles))
    {
        return this->path;
    }
    z_assert(this->costs.Size() == tiles);
    this->goal = this->Point(goalIndex);
    this->start = this->Point(startIndex);
    this->SetupDirections();
    this->ResetSearch();
    // AddOpen writes to the node without checking its stamp, so the start has to be stamped first.
    // Other tiles get this through IsKnownCheaper.
    this->Node(startIndex);
    this->AddOpen(startIndex, -1, 0, 0, -1, 0);
    while (this->OpenSize() > 0)
    {
        int tile = this->PopOpen();
        bool found = (tile == goalIndex);
        if (!found)
        {
            this->AppendClosed(tile);
            found = this->Expand(tile);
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
HvPathFinder::ExpandWithinBudget(int tile)
{
    const TileNode& node = this->nodes[tile];
    const HvTilePoint at = this->Point(tile);
    const int goalIndex = this->Index(this->goal);
    for (int i = 0; i < 4; i++)
    {
        HvTilePoint p = at + this->directions[i];
        if (!this->IsInside(p))
        {
            continue;
        }
        const int index = this->Index(p);
        if (0 == this->flags[index])
        {
            continue;
        }
        int64_t c = this->costs[index];
        if (HvTileMap::BoardingMarker == c)
        {
            // Spends exactly what is left: with a budget of 8 and 3 already used, c is 5 and g
            // becomes 8. The tile can then match as the goal but fails the strict test below, so
            // it is never passed through.
            c = this->budget - node.g;
        }
        else if (c <= 0)
        {
            continue;
        }
        int64_t g = node.g + c;
        // The goal may use up the budget exactly, other tiles may not. With a budget of 3 and
        // costs of 1, a goal three steps away is found from the node at g = 2, while one four
        // steps away is not.
        if ((index == goalIndex) && (g <= this->budget))
        {
            return true;
        }
        if (g < this->budget)
        {
            int h = abs(p.column - this->goal.column) + abs(p.row - this->goal.row);
            if (!this->IsKnownCheaper(index, h + g))
            {
                this->AddOpen(index, tile, h, g, i, 0);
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
    this->Node(startIndex);
    this->AddOpen(startIndex, -1, 0, 0, -1, 0);
    while (this->OpenSize() > 0)
    {
        int tile = this->PopOpen();
        // True only when start and goal are the same tile, as ExpandWithinBudget reports any other
        // goal without listing it. That case succeeds whatever the budget.
        if (tile == goalIndex)
        {
            return true;
        }
        this->AppendClosed(tile);
        if (this->ExpandWithinBudget(tile))
        {
            return true;
        }
    }
    return false;
}
