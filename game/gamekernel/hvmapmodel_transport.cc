//------------------------------------------------------------------------------
//  hvmapmodel_transport.cc
//
//  Moves a loaded transporter needs to set its load down towards a target,
//  the units that reach a target within some moves, and the orders in
//  which units are sent towards a tile or against a target.
//------------------------------------------------------------------------------
#include "game/gamekernel/hvmapmodel.h"
#include "game/gamekernel/hvmapmodel_order.h"
#include "game/gamekernel/hvmapmodelscratch.h"
#include "game/gamekernel/hvsession.h"

using namespace HvModelMath;

//------------------------------------------------------------------------------
/**
    Turns are counted along the path as GetTurnsToReach counts them, and
    the count stops at the first node from which the load can be set down
    towards the target.
*/
int
HvMapModel::GetTransportTurns(int target, const Unit* transporter, bool useOwner) const
{
    if (!this->IsPositionValid(target) || 0 == transporter || 0 == transporter->loadedUnit ||
        0 == transporter->unitType)
    {
        return -1;
    }
    if (this->CanUnloadTowards(target, transporter, transporter->position))
    {
        return 1;
    }
    const HvUnitType* type = transporter->unitType;
    Util::Array<PathNode> path;
    this->FindPath(path, target, transporter->position, type, type->GetOwner(), useOwner, false);
    if (path.IsEmpty())
    {
        return -1;
    }
    const int movePoints = type->GetUnitMovePoints();
    int turns = 1;
    int budget = movePoints;
    int previous = path[0].cost;
    for (int i = 1; i < path.Size(); i++)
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
        if (this->CanUnloadTowards(target, transporter, path[i].tile))
        {
            break;
        }
    }
    return turns;
}

//------------------------------------------------------------------------------
/**
    Moves a unit needs to the target: a transporter's to set its load
    down, any other unit's to walk there; -1 when it cannot get there.
*/
static int
TurnsTowards(const HvMapModel& m, const HvMapModel::Unit* u, int target)
{
    if (m.IsTransporter(u->unitType->GetUnitId(), m.ownPlayer))
    {
        return m.GetTransportTurns(target, u, true);
    }
    return m.GetTurnsToReach(u->unitType, u->position, target, true);
}

//------------------------------------------------------------------------------
/**
    A unit that cannot get to the target at all (count -1: no path, or a
    transporter with nothing to set down) is not within any number of
    moves and is left out.
*/
Util::Array<HvMapModel::Unit*>
HvMapModel::GetUnitsWithinTurns(int target, int maximum, Util::Array<Unit*> units) const
{
    Util::Array<Unit*> result;
    for (int i = 0; i < units.Size(); i++)
    {
        Unit* u = units[i];
        if (0 == u || 0 == u->unitType || u->position < 0)
        {
            continue;
        }
        int count = TurnsTowards(*this, u, target);
        if (count >= 0 && count <= maximum)
        {
            result.Append(u);
        }
    }
    return result;
}

//------------------------------------------------------------------------------
void
HvMapModel::SortUnitsByTurns(Util::Array<Unit*>& list, int tile) const
{
    for (int i = 0; i < list.Size(); i++)
    {
        Unit* u = list[i];
        if (0 == u->unitType)
        {
            u->sortValue = -1;
        }
        else if (u->loadedUnit)
        {
            u->sortValue = this->GetTransportTurns(tile, u, true);
        }
        else
        {
            u->sortValue = this->GetTurnsToReach(u->unitType, u->position, tile, true);
        }
    }
    Util::Array<Unit*> reachable;
    for (int i = 0; i < list.Size(); i++)
    {
        if (list[i]->sortValue >= 0)
        {
            reachable.Append(list[i]);
        }
    }
    list = reachable;
    HvModelOrder::InsertionOrder(list, [](const Unit* placed, const Unit* u) { return placed->sortValue > u->sortValue; });
}

//------------------------------------------------------------------------------
/**
    Fewest moves to the target's tile first, then the hardest strike. The
    damage the target would deal back is kept in counterDamage; it does
    not take part in the order. With use owner set an enemy's tile cannot
    be entered, so against an enemy every unit has -1 moves and the order
    is by strike damage alone.
*/
void
HvMapModel::SortUnitsForAttack(Util::Array<Unit*>& list, const Unit* target) const
{
    const int targetPos = target ? target->position : -1;
    for (int i = 0; i < list.Size(); i++)
    {
        Unit* u = list[i];
        u->sortValue = u->unitType ? this->GetTurnsToReach(u->unitType, u->position, targetPos, true) : -1;
        u->counterDamage = this->GetDamage(targetPos, u->position);
        u->strikeDamage = this->GetDamage(u->position, targetPos);
    }
    HvModelOrder::InsertionOrder(list, [](const Unit* placed, const Unit* u) {
        return placed->sortValue > u->sortValue ||
               (placed->sortValue == u->sortValue && placed->strikeDamage < u->strikeDamage);
    });
}
