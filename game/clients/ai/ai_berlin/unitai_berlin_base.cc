//------------------------------------------------------------------------------
//  unitai_berlin_base.cc
//  The behaviour's type record, its evaluation of the reachable tiles, the
//  order of its candidates and the execution of the best one.
//------------------------------------------------------------------------------
#include "game/clients/ai/ai_berlin/unitai_berlin.h"
#include <algorithm>
#include <climits>
#include "game/clients/ai/ai_berlin/unitai_berlin_local.h"
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"
#include "game/gamekernel/hvgamemove.h"
#include "foundation/core/debug.h"

namespace Client
{
using namespace BerlinLocal;

FoundationImplementClass(Client::UnitAI_Berlin, Foundation::RefCounted);

//------------------------------------------------------------------------------
/**
    Rate every tile the unit reaches in this move, or only its own tile
    when nothing near it needs rating.
*/
void
UnitAI_Berlin::Evaluate()
{
    this->candidates.Clear();
    if (0 == this->unit || -1 == this->unit->position)
    {
        return;
    }
    if (this->SkipsLocalRating())
    {
        Candidate own;
        own.standTile = this->unit->position;
        this->InsertCandidate(own);
        return;
    }
    Util::Array<int> tiles;
    this->CollectReachableTiles(tiles);
    if (this->candidates.Capacity() < tiles.Size())
    {
        this->candidates.Reserve(tiles.Size() - this->candidates.Capacity());
    }
    // rating reads the model but does not change it: the units and their
    // reach are gathered once, those too far from every rated tile left out
    HvMapModel& m = *this->sectorMap->GetMapModel();
    this->reaches.Clear();
    this->inRange.Clear();
    this->boxColumn0 = this->boxRow0 = INT_MAX;
    this->boxColumn1 = this->boxRow1 = INT_MIN;
    for (int i = 0; i < tiles.Size() && m.width > 0; i++)
    {
        this->boxColumn0 = std::min(this->boxColumn0, tiles[i] % m.width);
        this->boxColumn1 = std::max(this->boxColumn1, tiles[i] % m.width);
        this->boxRow0 = std::min(this->boxRow0, tiles[i] / m.width);
        this->boxRow1 = std::max(this->boxRow1, tiles[i] / m.width);
    }
    this->boxRange = MaxRange(this->unit);
    for (int i = 0; i < m.units.Size(); i++)
    {
        HvMapModel::Unit* u = m.units[i];
        if (m.IsPositionValid(u->position) && m.width > 0)
        {
            Reach r = { u, u->position % m.width, u->position / m.width, MovePoints(u) + MaxRange(u) };
            const int dc = std::max(0, std::max(this->boxColumn0 - r.column, r.column - this->boxColumn1));
            const int dr = std::max(0, std::max(this->boxRow0 - r.row, r.row - this->boxRow1));
            if (dc + dr <= std::max(r.reach, this->boxRange))
            {
                this->reaches.Append(r);
            }
            if (dc + dr <= this->boxRange)
            {
                this->inRange.Append(r);
            }
        }
    }
    this->reachesKnown = m.width > 0;
    for (int i = 0; i < tiles.Size(); i++)
    {
        Candidate c;
        c.standTile = tiles[i];
        this->RateAttack(c);
        this->RateTile(c);
        this->RateTargets(c);
        this->RateRepair(c);
        this->RateOccupation(c);
        this->RateSafety(c);
        c.Sum();
        this->InsertCandidate(c);
    }
    this->reachesKnown = false;
    this->reaches.Clear();
    this->inRange.Clear();
}

//------------------------------------------------------------------------------
bool
UnitAI_Berlin::InRatedBox(int tile) const
{
    const HvMapModel& m = *this->sectorMap->GetMapModel();
    if (!m.IsPositionValid(tile) || m.width <= 0)
    {
        return false;
    }
    const int column = tile % m.width;
    const int row = tile / m.width;
    return column >= this->boxColumn0 && column <= this->boxColumn1 && row >= this->boxRow0 && row <= this->boxRow1;
}

//------------------------------------------------------------------------------
/**
    The base order: category first, then targets and totals. A candidate
    never passes an equal one, so ties keep rating order.
*/
int
UnitAI_Berlin::InsertCandidate(const Candidate& c)
{
    bool aggressive = (0 != this->sectorMap) && this->sectorMap->IsAggressive();
    for (int i = 0; i < this->candidates.Size(); i++)
    {
        const Candidate& p = this->candidates[i];
        if (p.category > c.category)
        {
            continue;
        }
        if (p.category < c.category)
        {
            this->candidates.Insert(i, c);
            return i;
        }
        if (aggressive && c.HasTarget() && !p.HasTarget())
        {
            this->candidates.Insert(i, c);
            return i;
        }
        bool favoured = (-1 != c.attackTarget && !p.HasTarget()) || (-1 != c.actionTarget && !p.HasTarget()) ||
                        (c.repairHere && !p.repairHere) ||
                        (-1 != c.attackTarget && c.targetRating > p.targetRating) ||
                        (c.targetRating > 3.0f * p.targetRating && c.targetRating > 0.0f);
        if (!(c.total > p.total) && !favoured)
        {
            continue;
        }
        bool dominates = (p.total >= 0.0f) ? (c.total > 3.0f * p.total) : (c.total > p.total / 3.0f);
        if (-1 != c.attackTarget && -1 != p.attackTarget && c.total > p.total)
        {
            this->candidates.Insert(i, c);
            return i;
        }
        if (favoured && !p.repairHere && c.repairRating >= p.repairRating && c.attackRating > -50.0f)
        {
            this->candidates.Insert(i, c);
            return i;
        }
        if (dominates)
        {
            this->candidates.Insert(i, c);
            return i;
        }
        if (!c.HasTarget() && !p.HasTarget() && c.total > p.total)
        {
            this->candidates.Insert(i, c);
            return i;
        }
    }
    this->candidates.Append(c);
    return this->candidates.Size() - 1;
}

//------------------------------------------------------------------------------
/**
    Attack from the first candidate, occupy it, or go there and end the
    action.
*/
void
UnitAI_Berlin::Execute(HvGameMove& move)
{
    if (this->IsDone() || this->candidates.IsEmpty())
    {
        return;
    }
    this->PlanLongRangeMove(move);
    if (this->IsDone() || this->candidates.IsEmpty())
    {
        return;
    }
    Candidate c = this->candidates[0];
    float r = c.attackRating + (c.safetyRating > 0.0f ? c.safetyRating : 0.0f);
    if (-1 != c.attackTarget &&
        (r > 0.0f || (1 == this->sectorMap->GetRemainingBehaviours() && this->sectorMap->IsFirstAttackPending())))
    {
        if (this->sectorMap->AttackFrom(this->unit, move, c.attackTarget, c.standTile))
        {
            // the unit may not have survived the counter strike: not read again
            this->sectorMap->ForgetRemovedUnits();
            this->sectorMap->UpdateAttackedTile(c.attackTarget);
            return;
        }
        EndActionHere(this, move);
        return;
    }
    HvMapModel& m = *this->sectorMap->GetMapModel();
    HvMapModel::Building* b = BuildingAt(m, c.standTile);
    if (IsInfantryLetter(Letter(this->unit)) && b && b->owner != this->sectorMap->player &&
        (c.standTile == this->unit->position || 0 == UnitAt(m, c.standTile)))
    {
        if (this->sectorMap->OccupyAt(this->unit, move, c.standTile))
        {
            // moved there, but the occupation may have been refused
            EndActionHere(this, move);
            return;
        }
    }
    if (this->sectorMap->EndActionAt(this->unit, move, c.standTile))
    {
        return;
    }
    EndActionHere(this, move);
}

//------------------------------------------------------------------------------
int
UnitAI_Berlin::GetStepTowards(int targetTile)
{
    return this->sectorMap->GetMapModel()->GetApproachPosition(targetTile, this->unit, -1, true, false).stop;
}

//------------------------------------------------------------------------------
/**
    The free tiles the unit reaches with its move points, in the order the
    search first reaches them, then the unit's own tile.
*/
void
UnitAI_Berlin::CollectReachableTiles(Util::Array<int>& tiles)
{
    HvMapModel& m = *this->sectorMap->GetMapModel();
    int start = this->unit->position;
    if (!m.IsPositionValid(start))
    {
        return;
    }
    Util::FixedArray<int> costs;
    costs.SetSize(m.tiles.Size());
    costs.Fill(-1);
    int points = MovePoints(this->unit);
    costs[start] = points;
    this->VisitReachable(start, costs, tiles, points, this->unit);
    tiles.Append(start);
}

//------------------------------------------------------------------------------
/**
    Depth-first expansion that keeps in the table the most points left with
    which each tile was reached. A tile is expanded again only when it is
    reached with more points, each step costing at least one. The search
    keeps its own stack instead of recursing, so a long way over a large
    map cannot exhaust the call stack; it visits the tiles in the order the
    recursive form would.
*/
void
UnitAI_Berlin::VisitReachable(int tile, Util::FixedArray<int>& costs, Util::Array<int>& tiles, int remaining,
                              HvMapModel::Unit* u)
{
    HvMapModel& m = *this->sectorMap->GetMapModel();
    z_assert(m.IsPositionValid(tile));
    if (costs.Size() < m.tiles.Size() || 0 == u)
    {
        return;
    }
    // listed[] mirrors the tile list, so "not in the list yet" costs nothing
    Util::FixedArray<bool> listed;
    listed.SetSize(m.tiles.Size());
    listed.Fill(false);
    for (int i = 0; i < tiles.Size(); i++)
    {
        if (m.IsPositionValid(tiles[i]))
        {
            listed[tiles[i]] = true;
        }
    }
    struct Frame
    {
        int tile;
        int remaining;
        int next;
    };
    Util::Array<Frame> stack;
    auto enter = [&](int t, int rest) -> bool {
        // the non-recursive part of one visit; true when it expands
        if (rest < 0)
        {
            return false;
        }
        HvMapModel::Unit* standing = m.Map(t).unit;
        if (0 == rest)
        {
            if (0 == standing && !listed[t])
            {
                listed[t] = true;
                tiles.Append(t);
            }
            return false;
        }
        if (0 != standing)
        {
            if (standing->owner != u->owner)
            {
                return false;
            }
        }
        else if (!listed[t])
        {
            listed[t] = true;
            tiles.Append(t);
        }
        return true;
    };
    if (!enter(tile, remaining))
    {
        return;
    }
    Frame first = { tile, remaining, 0 };
    stack.Append(first);
    int width = m.width;
    while (!stack.IsEmpty())
    {
        Frame& f = stack.Back();
        if (f.next >= 4)
        {
            stack.EraseIndex(stack.Size() - 1);
            continue;
        }
        int direction = f.next++;
        int column = f.tile % width;
        int n = -1;
        switch (direction)
        {
            case 0: n = (column > 0) ? f.tile - 1 : -1; break;
            case 1: n = (column < width - 1) ? f.tile + 1 : -1; break;
            case 2: n = f.tile - width; break;
            default: n = f.tile + width; break;
        }
        if (!m.IsPositionValid(n))
        {
            continue;
        }
        int cost = m.GetTileEnterCosts(n, u->unitType, u->owner);
        if (-1 == cost)
        {
            continue;
        }
        int rest = f.remaining - cost;
        if (!(rest > costs[n]))
        {
            continue;
        }
        if (rest < f.remaining)
        {
            costs[n] = rest;
            if (enter(n, rest))
            {
                Frame next = { n, rest, 0 };
                stack.Append(next);
            }
        }
        else
        {
            costs[n] = 10000;
        }
    }
}

//------------------------------------------------------------------------------
/**
    A path to the nearest building of the owner that the unit reaches
    without a long detour; the cheapest one found otherwise.
*/
void
UnitAI_Berlin::FindPathToBuilding(Util::Array<HvMapModel::PathNode>& path, int startTile, bool includeOccupied,
                                  int owner)
{
    HvMapModel& m = *this->sectorMap->GetMapModel();
    path.Clear();
    struct Noted
    {
        int tile;
        int distance;
    };
    Util::Array<Noted> noted;
    for (int i = 0; i < m.buildings.Size(); i++)
    {
        const HvMapModel::Building& b = m.buildings[i];
        if (b.owner != owner || (0 != UnitAt(m, b.position) && !includeOccupied))
        {
            continue;
        }
        Noted n = { b.position, m.GetDistance(this->unit->position, b.position) };
        // insertion after every entry that is not greater: a stable order
        int at = noted.Size();
        for (int k = 0; k < noted.Size(); k++)
        {
            if (n.distance < noted[k].distance || (n.distance == noted[k].distance && n.tile < noted[k].tile))
            {
                at = k;
                break;
            }
        }
        noted.Insert(at, n);
    }
    Util::Array<HvMapModel::PathNode> best;
    for (int i = 0; i < noted.Size(); i++)
    {
        Util::Array<HvMapModel::PathNode> p;
        m.FindPath(p, noted[i].tile, startTile, this->unit->unitType, this->unit->owner, true, false);
        if (!p.IsEmpty())
        {
            if ((float)p.Back().cost <= 1.5f * (float)noted[i].distance)
            {
                path = p;
                return;
            }
            if (best.IsEmpty() || p.Back().cost < best.Back().cost)
            {
                best = p;
            }
        }
        else if (noted[i].tile == startTile)
        {
            return;
        }
    }
    path = best;
}

} // namespace Client

//------------------------------------------------------------------------------
/**
    The model deletes a destroyed unit at once. Only own units have
    behaviours and only an attacker dies in an own attack, so looking after
    each attack is enough to keep every listed behaviour off a deleted unit.
*/
void
HvSectorMap_Berlin::ForgetRemovedUnits()
{
    Util::Array<Ptr<Client::UnitAI_Berlin>>* lists[] = { &this->behaviours, &this->loadedBehaviours,
                                                        &this->transporters };
    for (Util::Array<Ptr<Client::UnitAI_Berlin>>* list : lists)
    {
        for (int i = 0; i < list->Size(); i++)
        {
            Client::UnitAI_Berlin* b = (*list)[i].get_unsafe();
            HvMapModel::Unit* u = b ? b->GetUnit() : 0;
            if (u && -1 == this->mapModel.units.FindIndex(u))
            {
                b->SetUnit(0);
            }
        }
    }
}
