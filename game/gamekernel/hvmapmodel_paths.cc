//------------------------------------------------------------------------------
//  hvmapmodel_paths.cc
//
//  Enter costs, the best-first path search, and the path costs, turn
//  counts, nearest-queries and orderings built on it.
//------------------------------------------------------------------------------
#include "game/gamekernel/hvmapmodel.h"
#include <algorithm>
#include <cstring>
#include "game/gamekernel/hvmapmodelscratch.h"
#include "game/gamekernel/hvsession.h"

using namespace HvModelMath;

static int PathCost(const Util::Array<HvMapModel::PathNode>* path);

//------------------------------------------------------------------------------
int
HvMapModel::GetTileEnterCosts(int position, const HvUnitType* type, int owner) const
{
    if (!this->IsPositionValid(position) || 0 == type)
    {
        return -1;
    }
    if (owner >= 0)
    {
        const Unit* u = this->tiles[position].unit;
        if (u && u->owner != owner)
        {
            return -1;
        }
    }
    return this->GetClassCosts(position, type->GetUnitBaseType());
}

//------------------------------------------------------------------------------
/**
    What the search pays to enter its goal: the enter cost, except that an
    own transporter that can take the mover is entered at 1.
*/
int
HvMapModel::GoalCost(int goal, const HvUnitType* type, int enterOwner) const
{
    const Unit* there = this->tiles[goal].unit;
    if (there && there->owner == type->GetOwner() && this->IsUnitTypeOfClass(there->unitType, 5) &&
        this->cargoTable && 0 != this->cargoTable->GetCargo(there->unitLetter, type->GetUnitId()))
    {
        return 1;
    }
    if (enterOwner >= 0 && there && there->owner != enterOwner)
    {
        return -1;
    }
    return this->GetClassCosts(goal, type->GetUnitBaseType());
}

//------------------------------------------------------------------------------
/**
    The search keeps the results of the classic form, a sorted open list
    with linear scans and a closed list searched by tile: every tile gets
    at most one node, so nodes live in a per-tile store, and "open" is a
    per-search stamp instead of a flag reset on every tile. The open list
    is an array of tile indices in the classic order: a new node goes in
    front of the first node whose total is at least its own (the newest
    first among equal totals), and a node improved later keeps its place.
    While no open node was improved the list is sorted by total, newest
    first among equal ones: one stack per total holds the same order, and
    the list is only written out of the stacks when a node on it improves
    (or a total is too big for the stacks).
    Returns whether the goal was taken off the open list.

    A goal that cannot be entered is never put on the open list, so the
    search ends at once without it. With a cost limit, when every enter
    cost is at least 1, the cost still to pay from an open node is at
    least its distance to the goal, so no node's total ever drops below
    the smallest open total: once that (the head of a sorted list) is
    above the limit, the goal cannot be reached within it.
*/
bool
HvMapModel::Search(int goal, int start, const HvUnitType* type, int owner, bool useOwner, bool avoidThreats,
                   int costLimit) const
{
    Scratch& s = this->GetScratch();
    int n = this->tiles.Size();
    if ((int)s.seen.size() != n)
    {
        s.seen.assign(n, 0);
        s.dangerSeen.assign(n, 0);
        s.dangerValue.assign(n, 0);
        s.nodes.assign(n, PathNode());
        s.open.assign(2 * n + 2, Scratch::OpenEntry{ 0, 0 });
        s.nextOpen.assign(n, -1);
        s.bucketTop.assign(Scratch::NumBuckets, -1);
        s.bucketStamp.assign(Scratch::NumBuckets, 0);
        s.closed.assign(n, 0);
        s.stamp = 0;
    }
    if (0 == ++s.stamp)
    {
        std::fill(s.seen.begin(), s.seen.end(), 0);
        std::fill(s.dangerSeen.begin(), s.dangerSeen.end(), 0);
        std::fill(s.closed.begin(), s.closed.end(), 0);
        std::fill(s.bucketStamp.begin(), s.bucketStamp.end(), 0);
        s.stamp = 1;
    }
    const uint32_t stamp = s.stamp;
    s.stoppedEarly = false;
    Scratch::OpenEntry* open = s.open.data();
    PathNode* nodes = s.nodes.data();
    s.head = s.tail = n + 1;

    PathNode first = { start, 0, 0, 0, 0, -1 };
    nodes[start] = first;
    s.seen[start] = stamp;
    // neighbouring entries out of order; while there are none the list is
    // sorted and the insertion place is found by bisection
    int descents = 0;
    // the sorted list as stacks per total (without threats, whose danger
    // makes totals big): the lowest total that may be live, the highest
    // live one, and the number of open nodes
    bool stacked = !avoidThreats;
    int lowest = 0;
    int highest = 0;
    int openCount = 1;
    int* bucketTop = s.bucketTop.data();
    uint32_t* bucketStamp = s.bucketStamp.data();
    int* nextOpen = s.nextOpen.data();
    if (stacked)
    {
        bucketStamp[0] = stamp;
        bucketTop[0] = start;
        nextOpen[start] = -1;
    }
    else
    {
        open[s.tail++] = Scratch::OpenEntry{ 0, start };
    }
    // writes the stacks out as the list, lowest total first
    auto unstack = [&]() {
        for (int b = lowest; b <= highest; b++)
        {
            if (bucketStamp[b] != stamp) continue;
            for (int t = bucketTop[b]; -1 != t; t = nextOpen[t]) open[s.tail++] = Scratch::OpenEntry{ b, t };
        }
        stacked = false;
    };

    const int enterOwner = useOwner ? owner : -1;
    const int typeOwner = type->GetOwner();
    const int w = this->width;
    const int h = this->height;
    const int goalCol = goal % w;
    const int goalRow = goal / w;
    // the type's enter costs per tile, ignoring units
    this->GetClassCosts(start, type->GetUnitBaseType());
    const int baseType = type->GetUnitBaseType();
    const int classIndex = (1 == baseType) ? 0 : (4 == baseType) ? 1 : 2;
    const int* classCosts = (1 == baseType) ? s.costsInfantry.data()
                          : (4 == baseType) ? s.costsHelicopter.data() : s.costsTanks.data();
    const Tile* tileData = &this->tiles[0];
    const bool limited = costLimit >= 0 && !avoidThreats && s.costsAtLeastOne[classIndex];
    if (s.trace)
    {
        s.expanded.push_back(goal);
        s.tracedBox = Scratch::Box();
        s.tracedBox.Add(goalCol, goalRow);
    }
    // the goal's enter cost does not depend on the tile it is entered from
    if (this->GoalCost(goal, type, enterOwner) < 0)
    {
        return false;
    }
    // base damage against the moving type, per attacking letter
    bool baseKnown[128];
    int baseByLetter[128];
    if (avoidThreats)
    {
        std::fill(baseKnown, baseKnown + 128, false);
    }
    const zString typeLetter = avoidThreats ? type->GetUnitId() : zString();
    while (stacked ? openCount > 0 : s.head < s.tail)
    {
        int cur;
        if (stacked)
        {
            while (bucketStamp[lowest] != stamp || -1 == bucketTop[lowest])
            {
                lowest++;
            }
            if (limited && lowest > costLimit)
            {
                s.stoppedEarly = true;
                return false;
            }
            cur = bucketTop[lowest];
            bucketTop[lowest] = nextOpen[cur];
            openCount--;
        }
        else
        {
            // while the list is sorted its head is the smallest total
            if (limited && 0 == descents && open[s.head].total > costLimit)
            {
                s.stoppedEarly = true;
                return false;
            }
            if (s.head + 1 < s.tail && open[s.head].total > open[s.head + 1].total)
            {
                descents--;
            }
            cur = open[s.head++].tile;
        }
        s.closed[cur] = stamp;
        if (s.trace)
        {
            s.expanded.push_back(cur);
        }
        if (cur == goal)
        {
            return true;
        }
        const PathNode node = nodes[cur];
        // the parent is closed and never improves through its child
        const int parent = node.parent;
        const int col = cur % w;
        const int row = cur / w;
        if (s.trace)
        {
            s.tracedBox.Add(col, row);
        }
        // north, east, south, west
        const int around[4] = { row > 0 ? cur - w : -1, col + 1 < w ? cur + 1 : -1,
                                row + 1 < h && cur + w < n ? cur + w : -1, col > 0 ? cur - 1 : -1 };
        // the distance to the goal of the neighbours, without dividing
        const int colFar = Abs(col - goalCol);
        const int rowFar = Abs(row - goalRow);
        const int estimates[4] = { Abs(row - 1 - goalRow) + colFar, Abs(col + 1 - goalCol) + rowFar,
                                         Abs(row + 1 - goalRow) + colFar, Abs(col - 1 - goalCol) + rowFar };
        for (int dir = 0; dir < 4; dir++)
        {
            const int v = around[dir];
            if (-1 == v || v == parent)
            {
                continue;
            }
            const Unit* there = tileData[v].unit;
            int c = (enterOwner >= 0 && there && there->owner != enterOwner) ? -1 : classCosts[v];
            if (v == goal)
            {
                c = this->GoalCost(goal, type, enterOwner);
            }
            if (c < 0)
            {
                continue;
            }
            PathNode made;
            made.tile = v;
            made.cost = SatAdd(c, node.cost);
            made.estimate = estimates[dir];
            made.danger = 0;
            if (avoidThreats)
            {
                if (s.dangerSeen[v] != stamp)
                {
                    int sum = 0;
                    const Util::Array<Unit*>& threats = this->tiles[v].threats;
                    for (int k = 0; k < threats.Size(); k++)
                    {
                        const Unit* t = threats[k];
                        if (t->owner == typeOwner)
                        {
                            continue;
                        }
                        // the same figure as GetDamageAt, with the base
                        // looked up once per attacking letter
                        int base;
                        unsigned char key = (unsigned char)t->unitLetter[0];
                        if (1 == t->unitLetter.Length() && key < 128 && this->damageTable)
                        {
                            if (!baseKnown[key])
                            {
                                baseKnown[key] = true;
                                baseByLetter[key] = this->damageTable->GetDamageByName(t->unitLetter, typeLetter);
                            }
                            base = baseByLetter[key];
                            sum = SatAdd(sum, ApplyDamageRule(base, s.cover[v],
                                                              (float)t->structurePoints / (float)t->maxStructurePoints));
                        }
                        else
                        {
                            sum = SatAdd(sum, this->GetDamageAt(t, type, v));
                        }
                    }
                    s.dangerSeen[v] = stamp;
                    s.dangerValue[v] = sum;
                }
                made.danger = s.dangerValue[v];
            }
            made.total = SatAdd(SatAdd(made.cost, made.estimate), made.danger);
            made.parent = cur;

            if (s.seen[v] != stamp)
            {
                s.seen[v] = stamp;
                nodes[v] = made;
                const int total = made.total;
                if (stacked && total >= 0 && total < Scratch::NumBuckets)
                {
                    if (bucketStamp[total] != stamp)
                    {
                        bucketStamp[total] = stamp;
                        bucketTop[total] = -1;
                    }
                    nextOpen[v] = bucketTop[total];
                    bucketTop[total] = v;
                    lowest = std::min(lowest, total);
                    highest = std::max(highest, total);
                    openCount++;
                    continue;
                }
                if (stacked)
                {
                    unstack();
                }
                int p = s.head;
                if (0 == descents)
                {
                    // bisection for the first entry whose total is at least this one
                    int count = s.tail - s.head;
                    while (count > 0)
                    {
                        const int half = count / 2;
                        if (open[p + half].total < total)
                        {
                            p += half + 1;
                            count -= half + 1;
                        }
                        else
                        {
                            count = half;
                        }
                    }
                }
                else
                {
                    while (p < s.tail && open[p].total < total)
                    {
                        p++;
                    }
                }
                // every entry before p is below total and the one at p is
                // not: the new pairs are in order, the old pair at p goes
                if (p > s.head && p < s.tail && open[p - 1].total > open[p].total)
                {
                    descents--;
                }
                const Scratch::OpenEntry entry = { total, v };
                if (p - s.head < s.tail - p)
                {
                    for (int i = s.head; i < p; i++) open[i - 1] = open[i];
                    open[p - 1] = entry;
                    s.head--;
                }
                else
                {
                    for (int i = s.tail; i > p; i--) open[i] = open[i - 1];
                    open[p] = entry;
                    s.tail++;
                }
            }
            else if (made.total < nodes[v].total)
            {
                // improved in place: an open node keeps its list position
                nodes[v] = made;
                if (s.closed[v] != stamp)
                {
                    if (stacked)
                    {
                        unstack();
                    }
                    for (int p = s.head; p < s.tail; p++)
                    {
                        if (open[p].tile == v)
                        {
                            if (p > s.head && open[p - 1].total > open[p].total) descents--;
                            if (p + 1 < s.tail && open[p].total > open[p + 1].total) descents--;
                            open[p].total = made.total;
                            if (p > s.head && open[p - 1].total > open[p].total) descents++;
                            if (p + 1 < s.tail && open[p].total > open[p + 1].total) descents++;
                            break;
                        }
                    }
                }
            }
        }
    }
    return false;
}

//------------------------------------------------------------------------------
void
HvMapModel::SetPathMemo(bool on) const
{
    Scratch& s = this->GetScratch();
    const int n = this->tiles.Size();
    if (on && n > 0)
    {
        // costs first: their refresh counts as a change
        s.memoOn = false;
        this->GetClassCosts(0, 0);
    }
    s.memoOn = on;
    s.memo.Clear();
    s.approachMemo.Clear();
    s.attackMemo.Clear();
    s.terrainMemo.Clear();
    s.unitMemo.Clear();
    s.memoTiles.clear();
    s.memoStamp.clear();
    s.memoEpoch = 1;
    s.changeLog.clear();
    s.epochStart.assign(2, 0);
    s.boxing = false;
    s.damageBase.clear();
    s.terrainCover.clear();
    if (on)
    {
        s.damageBase.assign(128 * 128, INT_MIN);
        s.terrainCover.assign(n, INT_MIN);
        s.memoCostsGeneration = s.costsGeneration;
        s.memoStamp.assign(n, 0);
        for (int t = 0; t < n; t++)
        {
            const Unit* u = this->tiles[t].unit;
            s.memoTiles.push_back(Scratch::TileSeen{ u, u ? u->owner : 0, u ? u->unitType : 0 });
        }
        s.census = this->CountOwners();
    }
}

//------------------------------------------------------------------------------
uint64_t
HvMapModel::CountOwners() const
{
    uint64_t owners = 0;
    for (int i = 0; i < this->units.Size(); i++)
    {
        const Unit* u = this->units[i];
        if (u->structurePoints > 0)
        {
            owners |= (u->owner >= 0 && u->owner < 63) ? (1ull << u->owner) : (1ull << 63);
        }
    }
    return owners;
}

//------------------------------------------------------------------------------
/**
    Searches with threats are forgotten at once. For the others a new
    epoch begins, and the tiles whose unit changed stamp it on themselves
    and their neighbours.
*/
void
HvMapModel::StateChanged() const
{
    Scratch* s = this->scratch;
    if (0 == s)
    {
        return;
    }
    s->memo.Clear();
    if (!s->memoOn)
    {
        s->approachMemo.Clear();
        s->attackMemo.Clear();
        return;
    }
    const int n = this->tiles.Size();
    if ((int)s->memoTiles.size() != n)
    {
        this->SetPathMemo(true);
        return;
    }
    s->memoEpoch++;
    s->epochStart.resize(s->memoEpoch + 1, (uint32_t)s->changeLog.size());
    for (int t = 0; t < n; t++)
    {
        const Unit* on = this->tiles[t].unit;
        Scratch::TileSeen now = { on, on ? on->owner : 0, on ? on->unitType : 0 };
        if (now != s->memoTiles[t])
        {
            s->memoTiles[t] = now;
            s->memoStamp[t] = s->memoEpoch;
            s->changeLog.push_back(Scratch::Change{ t % this->width, t / this->width });
            for (int dir = 0; dir < 4; dir++)
            {
                int v = this->GetNeighbour(dir, t);
                if (-1 != v) s->memoStamp[v] = s->memoEpoch;
            }
        }
    }
    s->census = this->CountOwners();
}

//------------------------------------------------------------------------------
/**
    The search result as a list of nodes from the start; while the memo is
    on, from one of three stores by what the search reads.
*/
const Util::Array<HvMapModel::PathNode>*
HvMapModel::PathFor(int goal, int start, const HvUnitType* type, int owner, bool useOwner, bool avoidThreats) const
{
    if (start == goal || 0 == type || !this->IsPositionValid(start) || !this->IsPositionValid(goal))
    {
        return 0;
    }
    Scratch& s = this->GetScratch();
    Util::Array<PathNode>* path = &s.lastPath;
    if (s.memoOn && (s.memoCostsGeneration != s.costsGeneration || !s.costsValid))
    {
        this->SetPathMemo(true);
    }
    if (s.memoOn && useOwner && owner >= 0 && !avoidThreats)
    {
        Scratch::PathKey key = { goal, start, type, owner, false };
        Scratch::UnitPath* known = s.FindUnitPath(key, this->width);
        if (known && known->epoch == s.memoEpoch)
        {
            if (s.boxing) s.boxed.Add(known->box);
            return known->path.IsEmpty() ? 0 : &known->path;
        }
        return s.SearchUnitPath(*this, key, known, -1);
    }
    if (s.memoOn)
    {
        const bool terrainOnly = (!useOwner || owner < 0) && !avoidThreats;
        auto& store = terrainOnly ? s.terrainMemo : s.memo;
        Scratch::PathKey key = { goal, start, type, useOwner ? owner : -1, avoidThreats };
        if (terrainOnly)
        {
            this->GetClassCosts(goal, type->GetUnitBaseType());
            key.type = (const HvUnitType*)(intptr_t)type->GetUnitBaseType();
            key.enterOwner = this->GoalCost(goal, type, -1);
        }
        // a terrain search reads no unit but the goal's; the others read
        // the threats, which no box holds
        if (terrainOnly)
        {
            s.Note(goal, this->width);
        }
        else
        {
            s.boxedVolatile = s.boxedVolatile || s.boxing;
        }
        if (Util::Array<PathNode>* known = store.Find(key))
        {
            return known->IsEmpty() ? 0 : known;
        }
        path = &store.Add(key);
    }
    path->Clear();
    if (!this->Search(goal, start, type, owner, useOwner, avoidThreats))
    {
        return 0;
    }
    this->CopySearchPath(goal, *path);
    return path;
}

//------------------------------------------------------------------------------
/**
    The stored search for the key, its epoch brought up to date while it
    holds; a stored search that no longer holds is returned as it is, for
    its storage to be reused.
*/
HvMapModel::Scratch::UnitPath*
HvMapModel::Scratch::FindUnitPath(const PathKey& key, int width)
{
    Scratch& s = *this;
    UnitPath* known = s.unitMemo.Find(key);
    if (known && known->epoch != s.memoEpoch && s.Untouched(known->box, known->epoch))
    {
        known->epoch = s.memoEpoch;
    }
    if (known && known->epoch != s.memoEpoch)
    {
        for (int x : known->expanded)
        {
            if (s.memoStamp[x] > known->epoch)
            {
                return known;
            }
        }
        known->epoch = s.memoEpoch;
    }
    return known;
}

//------------------------------------------------------------------------------
/**
    Searches for the key (in `stale`'s storage when given) and stores the
    result with its footprint. With a `limit` of 0 or more the search may
    give up once the goal cannot cost that little; then nothing is stored
    and the result is null, as for no path.
*/
const Util::Array<HvMapModel::PathNode>*
HvMapModel::Scratch::SearchUnitPath(const HvMapModel& m, const PathKey& key, UnitPath* stale, int limit)
{
    Scratch& s = *this;
    // the search's footprint, also when an outer trace is running
    const size_t mark = s.expanded.size();
    const bool tracing = s.trace;
    s.trace = true;
    const bool reached = m.Search(key.goal, key.start, key.type, key.enterOwner, true, false, limit);
    s.trace = tracing;
    const Box box = s.tracedBox;
    if (s.boxing)
    {
        s.boxed.Add(box);
    }
    UnitPath* entry = 0;
    if (!s.stoppedEarly)
    {
        entry = stale ? stale : &s.unitMemo.Add(key);
        entry->epoch = s.memoEpoch;
        entry->expanded.assign(s.expanded.begin() + (std::ptrdiff_t)mark, s.expanded.end());
        entry->box = box;
        entry->path.Clear();
    }
    if (!tracing)
    {
        s.expanded.clear();
    }
    if (!reached || 0 == entry)
    {
        return 0;
    }
    m.CopySearchPath(key.goal, entry->path);
    return &entry->path;
}

//------------------------------------------------------------------------------
/**
    A stored search answers at once. Otherwise the search may stop early
    at the limit: once the smallest total on the sorted open list is above
    it, no path to the goal can cost that little (see Search).
*/
bool
HvMapModel::PathCostWithin(int goal, int start, const HvUnitType* type, int owner, int limit) const
{
    if (start == goal || 0 == type || !this->IsPositionValid(start) || !this->IsPositionValid(goal))
    {
        return false;
    }
    Scratch& s = this->GetScratch();
    if (s.memoOn && (s.memoCostsGeneration != s.costsGeneration || !s.costsValid))
    {
        this->SetPathMemo(true);
    }
    const Util::Array<PathNode>* path = 0;
    if (s.memoOn && owner >= 0)
    {
        Scratch::PathKey key = { goal, start, type, owner, false };
        Scratch::UnitPath* known = s.FindUnitPath(key, this->width);
        if (known && known->epoch == s.memoEpoch)
        {
            if (s.boxing) s.boxed.Add(known->box);
            path = &known->path;
        }
        else
        {
            path = s.SearchUnitPath(*this, key, known, limit);
        }
        return PathCost(path) >= 0 && PathCost(path) <= limit;
    }
    // without an owner the search reads no unit but the goal's
    s.Note(goal, this->width);
    s.boxedVolatile = s.boxedVolatile || (s.boxing && owner >= 0);
    if (!this->Search(goal, start, type, owner, true, false, limit))
    {
        return false;
    }
    const int cost = s.nodes[goal].cost;
    return cost >= 0 && cost <= limit;
}

//------------------------------------------------------------------------------
/**
    The last search's path to its goal, from the node store along the
    parents.
*/
void
HvMapModel::CopySearchPath(int goal, Util::Array<PathNode>& path) const
{
    const PathNode* nodes = this->scratch->nodes.data();
    int length = 1;
    for (int t = goal; -1 != nodes[t].parent && length <= this->tiles.Size(); t = nodes[t].parent)
    {
        length++;
    }
    path.Clear();
    path.Reserve(length);
    for (int i = 0; i < length; i++)
    {
        path.Append(PathNode());
    }
    int t = goal;
    for (int i = length - 1; i >= 0; i--)
    {
        path[i] = nodes[t];
        t = nodes[t].parent;
    }
}

//------------------------------------------------------------------------------
void
HvMapModel::FindPath(Util::Array<PathNode>& path, int goal, int start, const HvUnitType* type, int owner,
                     bool useOwner, bool avoidThreats) const
{
    const Util::Array<PathNode>* found = this->PathFor(goal, start, type, owner, useOwner, avoidThreats);
    if (found)
    {
        path = *found;
    }
    else
    {
        path.Clear();
    }
}

//------------------------------------------------------------------------------
/**
    The same answer as GetUnitMoveCosts (unit, goal) being between 0 and
    the limit, with a search that may stop early.
*/
bool
HvMapModel::ReachesWithin(const Unit* unit, int goal, int limit) const
{
    if (0 == unit || 0 == unit->unitType || !this->IsPositionValid(unit->position) || !this->IsPositionValid(goal))
    {
        return false;
    }
    if (goal == unit->position)
    {
        return limit >= 0;
    }
    if (!this->Search(goal, unit->position, unit->unitType, unit->owner, true, false, limit))
    {
        return false;
    }
    int cost = this->scratch->nodes[goal].cost;
    return cost >= 0 && cost <= limit;
}

//------------------------------------------------------------------------------
/**
    Cost of the last node, or -1 when the path is empty or its cost negative.
*/
static int
PathCost(const Util::Array<HvMapModel::PathNode>* path)
{
    if (0 == path || path->IsEmpty() || path->Back().cost < 0)
    {
        return -1;
    }
    return path->Back().cost;
}

//------------------------------------------------------------------------------
int
HvMapModel::GetMoveCosts(const HvUnitType* type, int from, int to) const
{
    if (0 == type || !this->IsPositionValid(from) || !this->IsPositionValid(to))
    {
        return -1;
    }
    if (from == to)
    {
        return 0;
    }
    return PathCost(this->PathFor(to, from, type, type->GetOwner(), true, false));
}

//------------------------------------------------------------------------------
int
HvMapModel::GetUnitMoveCosts(const Unit* unit, int target) const
{
    if (0 == unit || !this->IsPositionValid(unit->position) || !this->IsPositionValid(target))
    {
        return -1;
    }
    if (target == unit->position)
    {
        return 0;
    }
    return PathCost(this->PathFor(target, unit->position, unit->unitType, unit->owner, true, false));
}

//------------------------------------------------------------------------------
int
HvMapModel::GetBuildingMoveCosts(const Unit* unit, const Building* building) const
{
    if (0 == unit || 0 == building || !this->IsPositionValid(unit->position) ||
        !this->IsPositionValid(building->position))
    {
        return -1;
    }
    return PathCost(this->PathFor(building->position, unit->position, unit->unitType, unit->owner, true, false));
}

//------------------------------------------------------------------------------
/**
    Counts the moves along a path's nodes: a step that does not fit the
    points left starts a new move.
*/
static int
CountTurns(const Util::Array<HvMapModel::PathNode>& path, int movePoints, int lastNode)
{
    int turns = 1;
    int budget = movePoints;
    int previous = path[0].cost;
    for (int i = 1; i <= lastNode; i++)
    {
        int cost = path[i].cost;
        if (cost < 0)
        {
            return -1;
        }
        int step = SatSub(cost, previous);
        if (step > budget)
        {
            turns++;
            budget = movePoints;
        }
        budget = SatSub(budget, step);
        previous = cost;
    }
    return turns;
}

//------------------------------------------------------------------------------
int
HvMapModel::GetTurnsToReach(const HvUnitType* type, int from, int to, bool useOwner) const
{
    if (0 == type)
    {
        return -1;
    }
    const Util::Array<PathNode>* path = this->PathFor(to, from, type, type->GetOwner(), useOwner, false);
    if (0 == path || path->IsEmpty())
    {
        return -1;
    }
    return CountTurns(*path, type->GetUnitMovePoints(), path->Size() - 1);
}

//------------------------------------------------------------------------------
bool
HvMapModel::CanReach(const HvUnitType* type, int from, int to, bool useOwner) const
{
    return this->GetTurnsToReach(type, from, to, useOwner) >= 0;
}

//------------------------------------------------------------------------------
int
HvMapModel::GetOccupationTurns(int tile, const Unit* unit) const
{
    if (!this->IsPositionValid(tile) || 0 == unit || !this->IsUnitOfClass(unit, 3))
    {
        return -1;
    }
    const Building* b = this->tiles[tile].building;
    if (0 == b || b->owner == unit->owner || unit->structurePoints <= 0)
    {
        return -1;
    }
    int points = b->occupationPoints;
    int turns = points / unit->structurePoints;
    if (points % unit->structurePoints > 0)
    {
        turns++;
    }
    return turns;
}

//------------------------------------------------------------------------------
int
HvMapModel::GetNearestBuildingPosition(const Unit* unit, const Util::Array<Building*>& list) const
{
    int minimum = 1000000;
    int result = -1;
    for (int i = 0; i < list.Size(); i++)
    {
        int c = this->GetBuildingMoveCosts(unit, list[i]);
        if (c >= 0 && c < minimum)
        {
            minimum = c;
            result = list[i]->position;
        }
    }
    return result;
}

//------------------------------------------------------------------------------
static HvMapModel::Unit*
Nearest(const HvMapModel& m, const Util::Array<HvMapModel::Unit*>& list, int tile, bool skipOccupying)
{
    HvMapModel::Unit* result = 0;
    int minimum = 1000000;
    for (int i = 0; i < list.Size(); i++)
    {
        HvMapModel::Unit* u = list[i];
        if (skipOccupying && u->occupying)
        {
            continue;
        }
        if (u->position == tile)
        {
            return u;
        }
        int c = m.GetUnitMoveCosts(u, tile);
        if (c >= 0 && c < minimum)
        {
            minimum = c;
            result = u;
        }
    }
    return result;
}

//------------------------------------------------------------------------------
HvMapModel::Unit*
HvMapModel::GetNearestUnit(const Util::Array<Unit*>& list, int tile) const
{
    return Nearest(*this, list, tile, false);
}

//------------------------------------------------------------------------------
HvMapModel::Unit*
HvMapModel::GetNearestFreeUnit(const Util::Array<Unit*>& list, int tile) const
{
    return Nearest(*this, list, tile, true);
}

//------------------------------------------------------------------------------
int
HvMapModel::GetCheapestNeighbour(const Unit* unit, int tile) const
{
    if (0 == unit)
    {
        return -1;
    }
    int minimum = 10000000;
    int result = -1;
    for (int dir = 0; dir < 4; dir++)
    {
        int q = this->GetNeighbour(dir, tile);
        if (-1 == q || this->GetTileEnterCosts(q, unit->unitType, unit->owner) < 0)
        {
            continue;
        }
        int c = PathCost(this->PathFor(q, unit->position, unit->unitType, unit->owner, true, false));
        if (c >= 0 && c < minimum)
        {
            minimum = c;
            result = q;
        }
    }
    return result;
}

//------------------------------------------------------------------------------
int
HvMapModel::GetBestCoverNeighbour(const Unit* unit, int tile) const
{
    if (0 == unit)
    {
        return -1;
    }
    int best = 0;
    int result = -1;
    for (int dir = 0; dir < 4; dir++)
    {
        int q = this->GetNeighbour(dir, tile);
        if (-1 == q)
        {
            continue;
        }
        int cost = this->GetUnitMoveCosts(unit, q);
        int cover = this->GetCover(q);
        if (cover == best && 0 == cost)
        {
            result = q;
        }
        else if (cover > best && cost >= 0)
        {
            const Unit* there = this->tiles[q].unit;
            if (there && there != unit)
            {
                continue;
            }
            best = cover;
            result = q;
        }
    }
    return result;
}

//------------------------------------------------------------------------------
int
HvMapModel::GetBestTargetPosition(const Unit* unit, const Util::Array<Unit*>& targets) const
{
    if (0 == unit || !this->IsPositionValid(unit->position))
    {
        return -1;
    }
    int minimum = 1000000;
    int result = -1;
    for (int i = 0; i < targets.Size(); i++)
    {
        int q = this->GetBestCoverNeighbour(unit, targets[i]->position);
        int c = (-1 == q) ? -1 : this->GetUnitMoveCosts(unit, q);
        if (c >= 0 && c < minimum)
        {
            minimum = c;
            result = targets[i]->position;
        }
    }
    return result;
}

//------------------------------------------------------------------------------
int
HvMapModel::GetFarthestStop(const Unit* unit, int target, bool avoidThreats) const
{
    if (0 == unit || 0 == unit->unitType || !this->IsPositionValid(target))
    {
        return -1;
    }
    Util::Array<PathNode> path;
    this->FindPath(path, target, unit->position, unit->unitType, unit->owner, true, avoidThreats);
    int result = -1;
    int budget = unit->unitType->GetUnitMovePoints();
    bool wary = this->IsUnitOfClass(unit, 6) || this->IsUnitOfClass(unit, 3);
    for (int i = 1; i < path.Size(); i++)
    {
        const PathNode& node = path[i];
        if (node.cost < 0 || node.cost > budget)
        {
            break;
        }
        const Unit* there = this->tiles[node.tile].unit;
        bool blocked = there || (wary && this->IsTileThreatenedBy(node.tile, 6));
        if (!blocked)
        {
            result = node.tile;
        }
        else if (there && there->owner != unit->owner)
        {
            break;
        }
    }
    return result;
}

//------------------------------------------------------------------------------
/**
    The orderings insert each entry before the first entry already placed
    that ranks after it, so equal entries keep their order.
*/
template<class T, class AFTER>
static void
InsertionOrder(Util::Array<T>& list, AFTER ranksAfter)
{
    Util::Array<T> copy = list;
    list.Clear();
    for (int i = 0; i < copy.Size(); i++)
    {
        int at = 0;
        while (at < list.Size() && !ranksAfter(list[at], copy[i]))
        {
            at++;
        }
        list.Insert(at, copy[i]);
    }
}

//------------------------------------------------------------------------------
void
HvMapModel::SortBuildingsByMoveCosts(Util::Array<Building*>& list, const Unit* unit) const
{
    for (int i = 0; i < list.Size(); i++)
    {
        list[i]->sortCost = this->GetUnitMoveCosts(unit, list[i]->position);
    }
    InsertionOrder(list, [](const Building* placed, const Building* b) { return placed->sortCost > b->sortCost; });
}

//------------------------------------------------------------------------------
void
HvMapModel::SortBuildingsByTypeMoveCosts(Util::Array<Building*>& list, const HvUnitType* type, int tile) const
{
    for (int i = 0; i < list.Size(); i++)
    {
        list[i]->sortCost = this->GetMoveCosts(type, list[i]->position, tile);
    }
    InsertionOrder(list, [](const Building* placed, const Building* b) { return placed->sortCost > b->sortCost; });
}

//------------------------------------------------------------------------------
void
HvMapModel::SortUnitsByMoveCosts(Util::Array<Unit*>& list, int tile) const
{
    for (int i = 0; i < list.Size(); i++)
    {
        list[i]->sortValue = this->GetUnitMoveCosts(list[i], tile);
    }
    InsertionOrder(list, [](const Unit* placed, const Unit* u) { return placed->sortValue > u->sortValue; });
}

//------------------------------------------------------------------------------
void
HvMapModel::SortUnitsByStructurePoints(Util::Array<Unit*>& list, bool descending) const
{
    if (descending)
    {
        InsertionOrder(list, [](const Unit* placed, const Unit* u) {
            return placed->structurePoints < u->structurePoints;
        });
    }
    else
    {
        InsertionOrder(list, [](const Unit* placed, const Unit* u) {
            return placed->structurePoints > u->structurePoints;
        });
    }
}
