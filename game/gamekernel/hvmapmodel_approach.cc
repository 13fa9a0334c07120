//------------------------------------------------------------------------------
//  hvmapmodel_approach.cc
//
//  Where a unit should go: the tile to stop on this move on the way to a
//  target, the tile to strike a target from, and a depth-first search for
//  the reachable tile with the cheapest remaining way to a goal.
//------------------------------------------------------------------------------
#include "game/gamekernel/hvmapmodel.h"
#include "foundation/core/debug.h"
#include "game/gamekernel/hvmapmodelscratch.h"
#include "game/gamekernel/hvsession.h"

//------------------------------------------------------------------------------
/**
    A request the model cannot answer (no unit, a start or target off the
    map, as a unit inside a transporter has) gives the stop tile -1, which
    callers take as "no stop".
*/
HvMapModel::ApproachResult
HvMapModel::GetApproachPosition(int target, const Unit* unit, int start, bool useMovePoints,
                                bool stopNextToTarget) const
{
    ApproachResult result = { -1, 0 };
    if (0 == unit || 0 == unit->unitType)
    {
        return result;
    }
    if (-1 == start)
    {
        start = unit->position;
    }
    if (!this->IsPositionValid(target) || !this->IsPositionValid(start))
    {
        z_warning("Error: unit at pos %i tries to get to pos %i\n", start, target);
        return result;
    }

    Scratch& s = this->GetScratch();
    if (!s.memoOn)
    {
        return this->FindApproachPosition(target, unit, start, useMovePoints, stopNextToTarget);
    }
    Scratch::ApproachKey key = { target, unit, start, (useMovePoints ? 1 : 0) | (stopNextToTarget ? 2 : 0),
                                 unit->position, unit->actionState, unit->owner, unit->unitType };
    return s.Kept(s.approachMemo, key, this->width, [&]() {
        return this->FindApproachPosition(target, unit, start, useMovePoints, stopNextToTarget);
    });
}

//------------------------------------------------------------------------------
HvMapModel::ApproachResult
HvMapModel::FindApproachPosition(int target, const Unit* unit, int start, bool useMovePoints,
                                 bool stopNextToTarget) const
{
    ApproachResult result = { -1, 0 };
    const HvUnitType* type = unit->unitType;
    const int budget = useMovePoints ? type->GetUnitMovePoints() : 10000;
    result.stop = start;
    // the tiles whose units are read here, for the memo (see GetApproachPosition)
    Scratch& s = this->GetScratch();
    s.Note(target, this->width);
    if (start == target ||
        (1 == this->GetDistance(start, target) &&
         (-1 == this->GetTileEnterCosts(target, type, 0) || stopNextToTarget)))
    {
        return result;
    }

    // the stored path stays valid until the next search
    const Util::Array<PathNode>* found = this->PathFor(target, start, type, unit->owner, false, false);
    if (0 == found)
    {
        return result;
    }
    const Util::Array<PathNode>& path = *found;

    // walk the path to the last tile within the budget the unit may stop on
    int best = 0;
    int enemies = 0;
    bool overBudget = false;
    for (int j = 0; j < path.Size(); j++)
    {
        const PathNode& node = path[j];
        if (node.cost > budget)
        {
            break;
        }
        s.Note(node.tile, this->width);
        result.flag = 0;
        const Tile& t = this->tiles[node.tile];
        if (-1 == this->GetTileEnterCosts(node.tile, type, 0))
        {
            if (0 == t.unit)
            {
                return result;
            }
            if (t.unit->owner == unit->owner)
            {
                result.flag = 1;
            }
            else
            {
                enemies++;
            }
        }
        else if (t.building && t.building->buildingType && 2 == t.building->buildingType->GetBuildingBaseType())
        {
            result.flag = 1;
        }
        if (0 != enemies || 1 == result.flag || (node.tile == target && stopNextToTarget))
        {
            continue;
        }
        best = j;
        if (stopNextToTarget && 1 == this->GetDistance(node.tile, target))
        {
            result.stop = node.tile;
            return result;
        }
        if (j + 1 < path.Size() && path[j + 1].cost > budget)
        {
            overBudget = true;
        }
    }
    result.stop = path[best].tile;

    // far from the target while the enemy is not outnumbered: stop there
    if (overBudget)
    {
        int own = 0;
        int others = 0;
        for (int i = 0; i < this->units.Size(); i++)
        {
            const Unit* u = this->units[i];
            if (u->structurePoints > 0)
            {
                if (u->owner == unit->owner) own++;
                else others++;
            }
        }
        // with no own unit the ratio is infinite or not a number, and the
        // others are never above a third of it
        bool othersAbove = false;
        if (0 != own)
        {
            float ratio = (float)others / (float)own;
            othersAbove = (float)others > ratio / 3.0f;
        }
        if (!othersAbove)
        {
            return result;
        }
    }

    // try the tiles next to an occupied target (or the target itself)
    int candidates[4];
    int numCandidates = 0;
    if (this->tiles[target].unit || stopNextToTarget)
    {
        const int col = target % this->width;
        const int row = target / this->width;
        const int around[4] = { this->GetIndex(col - 1, row), this->GetIndex(col + 1, row),
                                this->GetIndex(col, row - 1), this->GetIndex(col, row + 1) };
        for (int i = 0; i < 4; i++)
        {
            int q = around[i];
            s.Note(q, this->width);
            if (-1 != q && this->CanMoveTo(unit, q) && -1 != this->GetTileEnterCosts(q, type, 0))
            {
                candidates[numCandidates++] = q;
            }
        }
    }
    else
    {
        candidates[numCandidates++] = target;
    }
    int stopTurns = -1;
    int stopTurnsFor = -2;
    for (int c = 0; c < numCandidates; c++)
    {
        const Util::Array<PathNode>* found2 = this->PathFor(candidates[c], start, type, unit->owner, true, false);
        if (0 == found2)
        {
            return result;
        }
        const Util::Array<PathNode>& path2 = *found2;
        int k = 0;
        for (int i = 0; i < path2.Size(); i++)
        {
            const Unit* there = this->tiles[path2[i].tile].unit;
            s.Note(path2[i].tile, this->width);
            if (path2[i].cost > budget || (there && there != unit))
            {
                break;
            }
            k = i;
        }
        const int tile = path2[k].tile;
        // the turns from the stop so far are asked again only when it moved
        if (stopTurnsFor != result.stop)
        {
            stopTurns = this->GetTurnsToReach(type, target, result.stop, true);
            stopTurnsFor = result.stop;
        }
        const int tileTurns = this->GetTurnsToReach(type, target, tile, true);
        if (stopTurns >= tileTurns)
        {
            result.stop = tile;
            stopTurns = tileTurns;
        }
    }
    return result;
}

//------------------------------------------------------------------------------
int
HvMapModel::GetAttackPosition(const Unit* unit, const Unit* targetUnit, int targetPos, int from) const
{
    if (0 == unit || 0 == unit->unitType)
    {
        return -1;
    }
    if (-1 == from)
    {
        from = unit->position;
    }
    if (!this->IsPositionValid(from))
    {
        return -1;
    }
    if (2 == unit->actionState || targetPos == unit->position)
    {
        return -1;
    }
    const zString& letter = unit->unitType->GetUnitId();
    const char one = (1 == letter.Length()) ? letter[0] : 0;
    if ('J' == one || 'K' == one || 1 == unit->actionState || 1 == this->GetDistance(unit->position, targetPos))
    {
        return this->IsInAttackRange(unit, targetUnit, targetPos) ? from : -1;
    }
    if ('D' == one || 'H' == one)
    {
        if (unit->loadedUnit)
        {
            return this->GetAttackPosition(unit->loadedUnit, targetUnit, targetPos, unit->position);
        }
        return -1;
    }
    // the stop on the way there, if the target is one turn on from it
    auto oneTurn = [&]() {
        ApproachResult r = { -1, 0 };
        const int e = this->GetApproachPosition(targetPos, unit, from, true, false).stop;
        // GetTurnsToReach gives 1 just when the path costs at most the move points
        const HvUnitType* type = unit->unitType;
        if (this->IsPositionValid(e) &&
            this->PathCostWithin(targetPos, e, type, type->GetOwner(), type->GetUnitMovePoints()))
        {
            r.stop = e;
        }
        return r;
    };
    Scratch& s = this->GetScratch();
    if (!s.memoOn)
    {
        return oneTurn().stop;
    }
    Scratch::ApproachKey key = { targetPos, unit, from, 4, unit->position, unit->actionState, unit->owner,
                                 unit->unitType };
    return s.Kept(s.attackMemo, key, this->width, oneTurn).stop;
}

//------------------------------------------------------------------------------
/**
    The depth-first search recurses only into a neighbour whose cost so
    far it lowers in the cost map and that costs more than the tile it
    comes from, so no tile is twice on the way down and the depth is
    bounded by the map. A start off the map, a cost map smaller than the
    map, or a missing unit give (-1, 10000).
*/
void
HvMapModel::FindReachableTile(ReachResult& result, int start, int goal, Util::Array<int>& costMap, int limit,
                              int costSoFar, const Unit* unit) const
{
    result.tile = -1;
    result.value = 10000;
    if (!this->IsPositionValid(start) || 0 == unit || 0 == unit->unitType || costMap.Size() < this->tiles.Size())
    {
        return;
    }
    const HvUnitType* type = unit->unitType;
    const Unit* there = this->tiles[start].unit;
    const int movePoints = type->GetUnitMovePoints();
    if (movePoints < costSoFar || (movePoints == costSoFar && there))
    {
        return;
    }
    if (start == goal)
    {
        if (0 == there)
        {
            result.tile = start;
            result.value = 0;
        }
        return;
    }
    if (there && there->owner != unit->owner)
    {
        return;
    }

    int around[4];
    int n = 0;
    const int col = start % this->width;
    if (col > 0) around[n++] = start - 1;
    if (col < this->width - 1) around[n++] = start + 1;
    around[n++] = start - this->width;
    around[n++] = start + this->width;

    ReachResult best = { -1, 100000 };
    for (int i = 0; i < n; i++)
    {
        const int q = around[i];
        if (!this->IsPositionValid(q))
        {
            continue;
        }
        const int c = HvModelMath::SatAdd(costSoFar, this->GetTileEnterCosts(q, type, -1));
        if (c < costMap[q])
        {
            if (c > costSoFar)
            {
                costMap[q] = c;
                ReachResult r;
                this->FindReachableTile(r, q, goal, costMap, limit, c, unit);
                if (-1 != r.tile && r.value < best.value)
                {
                    best = r;
                }
            }
            else
            {
                costMap[q] = 10000;
            }
        }
    }
    if (-1 != best.tile)
    {
        result = best;
        return;
    }
    if (there)
    {
        return;
    }
    Util::Array<PathNode> path;
    this->FindPath(path, goal, start, type, unit->owner, false, false);
    if (!path.IsEmpty() && path.Back().cost >= 0 && path.Back().cost < limit)
    {
        result.tile = start;
        result.value = path.Back().cost;
    }
    else
    {
        result.tile = -1;
        result.value = 100000;
    }
}
