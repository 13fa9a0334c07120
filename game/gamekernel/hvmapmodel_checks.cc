//------------------------------------------------------------------------------
//  hvmapmodel_checks.cc
//
//  Whether a unit may move, attack, occupy, enter or be unloaded, and
//  whether a building may produce. None of these change the model.
//------------------------------------------------------------------------------
#include "game/gamekernel/hvmapmodel.h"
#include "game/gamekernel/hvmapmodelscratch.h"
#include "game/gamekernel/hvsession.h"

//------------------------------------------------------------------------------
bool
HvMapModel::CanMove(const Unit* unit, int target, int owner) const
{
    // The owner is passed in apart from the unit, so a request made for one player about another
    // player's unit is refused before any path search runs.
    if (0 == unit || owner != unit->owner)
    {
        return false;
    }
    return this->CanMoveTo(unit, target);
}

//------------------------------------------------------------------------------
bool
HvMapModel::CanMoveTo(const Unit* unit, int target) const
{
    // The order matters: the null tests guard the reads of the unit, and IsPositionValid has to
    // pass before target is used as a tile index. A unit's own tile and an occupied tile are both
    // refused as targets.
    if (0 == unit || 0 == unit->unitType ||
        !ActionAllowed(unit->actionState, HvCommand::Move, this->MayMoveAndAttack(unit)) || target == unit->position ||
        !this->IsPositionValid(target) || 0 != this->tiles[target].unit)
    {
        return false;
    }
    // A negative entry cost marks a tile this unit cannot enter, so the path search below is
    // spared for it.
    if (this->GetTileEnterCosts(target, unit->unitType, unit->owner) < 0)
    {
        return false;
    }
    // GetMoveCosts within the move points, from a search that may stop early
    return this->PathCostWithin(target, unit->position, unit->unitType, unit->unitType->GetOwner(),
                                unit->unitType->GetUnitMovePoints());
}

//------------------------------------------------------------------------------
bool
HvMapModel::IsWithinMoveRange(const Unit* unit, int target) const
{
    // CanMoveTo has ruled out a null unit, a missing type and a target off the map, which is why
    // the lines below use all three unchecked.
    if (!this->CanMoveTo(unit, target))
    {
        return false;
    }
    Util::Array<PathNode> path;
    this->FindPath(path, target, unit->position, unit->unitType, unit->owner, true, false);
    // An empty path means no route was found, and Back() below needs at least one node.
    if (path.IsEmpty())
    {
        return false;
    }
    int points = unit->unitType->GetUnitMovePoints();
    // The cost of the last node is the cost of the whole path. Both it and the plain distance must
    // fit: with 5 points, a path costing 4 to a tile at distance 6 is refused.
    return points >= path.Back().cost && points >= this->GetDistance(unit->position, target);
}

//------------------------------------------------------------------------------
bool
HvMapModel::CanOccupy(const Unit* unit) const
{
    // The position test guards the tile lookup below, since a unit carried in a transporter has a
    // position off the map. A unit already occupying is refused, as is one whose letter has a zero
    // entry in the table.
    if (0 == unit || 2 == unit->actionState || 0 == this->occupy_move_attack ||
        !this->occupy_move_attack->GetOccupyValue(unit->unitLetter) || unit->occupying ||
        !this->IsPositionValid(unit->position))
    {
        return false;
    }
    const Building* b = this->tiles[unit->position].building;
    return b && b->owner != unit->owner;
}

//------------------------------------------------------------------------------
bool
HvMapModel::GetAttackTargets(const Unit* unit, Util::Array<Unit*>& list) const
{
    // Clearing comes before the checks, so a refused request leaves an empty list and not the
    // targets of an earlier call. The list only borrows its units from the model.
    list.Clear();
    // CanAct has to come first, because the tests after it read through unit without a null check
    // of their own.
    if (!this->CanAct(unit) || 2 == unit->actionState || 0 == unit->unitType)
    {
        return false;
    }
    Util::Array<int> ring;
    this->CollectRing(unit->position, unit->unitType->GetUnitMinBattleRange(),
                      unit->unitType->GetUnitMaxBattleRange(), ring);
    for (int i = 0; i < ring.Size(); i++)
    {
        Unit* there = this->tiles[ring[i]].unit;
        // Damage is asked by position, attacker first. An enemy in range that would take no damage
        // is left out, so the list agrees with what CanAttack accepts.
        if (there && there->owner != unit->owner && this->GetDamage(unit->position, ring[i]) > 0)
        {
            list.Append(there);
        }
    }
    return !list.IsEmpty();
}

//------------------------------------------------------------------------------
bool
HvMapModel::CanAttack2(const Unit* unit, int target) const
{
    if (!this->CanAct(unit) || 2 == unit->actionState || 0 == unit->unitType || !this->IsPositionValid(target))
    {
        return false;
    }
    const Unit* there = this->tiles[target].unit;
    if (0 == there || there == unit || there->owner == unit->owner)
    {
        return false;
    }
    // Range alone decides here; whether the attack would do any damage is left to CanAttack.
    return this->IsInRing(unit->position, unit->unitType->GetUnitMinBattleRange(),
                          unit->unitType->GetUnitMaxBattleRange(), target);
}

//------------------------------------------------------------------------------
bool
HvMapModel::CanAttack(const Unit* unit, int target) const
{
    // CanAttack2 must stay on the left, as it checks the unit and the target before GetDamage is
    // given their positions.
    return this->CanAttack2(unit, target) && this->GetDamage(unit->position, target) > 0;
}

//------------------------------------------------------------------------------
bool
HvMapModel::CanEnter(const Unit* unit, int transporterPos) const
{
    if (0 == unit || 0 == unit->unitType || !this->IsPositionValid(transporterPos) ||
        !this->IsPositionValid(unit->position))
    {
        return false;
    }
    const Unit* t = this->tiles[transporterPos].unit;
    // A transporter holds one unit at a time, so a loaded one is refused. The cargo table is asked
    // with the transporter's letter first and the passenger's second.
    if (0 == t || t->loadedUnit || 0 == this->cargoTable || 0 == this->cargoTable->GetCargo(t->unitLetter, unit->unitLetter))
    {
        return false;
    }
    Util::Array<PathNode> path;
    this->FindPath(path, transporterPos, unit->position, unit->unitType, unit->owner, true, false);
    // The path ends on the transporter's own tile, so the last step counts too. A cost equal to
    // the move points is still enough: 4 points cover a path of cost 4.
    return !path.IsEmpty() && path.Back().cost <= unit->unitType->GetUnitMovePoints();
}

//------------------------------------------------------------------------------
bool
HvMapModel::CanUnloadTo(const Unit* transporter, int target, int from) const
{
    if (0 == transporter)
    {
        return false;
    }
    // A negative from stands for the transporter's current tile; any other value asks about
    // unloading from a tile it does not stand on yet.
    if (from < 0)
    {
        from = transporter->position;
    }
    if (!this->IsPositionValid(from) || !this->IsPositionValid(target) || 0 == transporter->loadedUnit ||
        0 != this->tiles[target].unit || 1 != this->GetDistance(from, target))
    {
        return false;
    }
    // Any cost of zero or more will do, as the cargo's move points are not compared with it here.
    return this->GetTileEnterCosts(target, transporter->loadedUnit->unitType, -1) >= 0;
}

//------------------------------------------------------------------------------
bool
HvMapModel::CanUnloadTowards(int goal, const Unit* transporter, int from) const
{
    if (!this->IsPositionValid(goal) || 0 == transporter || 0 == transporter->loadedUnit)
    {
        return false;
    }
    const Unit* cargo = transporter->loadedUnit;
    for (int dir = 0; dir < 4; dir++)
    {
        int q = this->GetNeighbour(dir, from);
        // The test for -1, no neighbour on that side, must come before the cost is asked for q.
        if (-1 == q || this->GetTileEnterCosts(q, cargo->unitType, cargo->owner) < 0)
        {
            continue;
        }
        if (q == goal)
        {
            return true;
        }
        if (1 == this->GetTurnsToReach(cargo->unitType, q, goal, true))
        {
            if (0 != cargo->actionState)
            {
                return false;
            }
            if (this->CanUnloadTo(transporter, q, from))
            {
                return true;
            }
        }
    }
    return false;
}

//------------------------------------------------------------------------------
HvUnitType*
HvMapModel::FindProductionType(const Building* building, const zString& letter) const
{
    if (0 == building)
    {
        return 0;
    }
    for (int i = 0; i < building->production.Size(); i++)
    {
        // The first entry with this id wins. The pointer returned still belongs to the building's
        // production list, and 0 means the building does not offer the letter.
        if (building->production[i]->GetUnitId() == letter)
        {
            return building->production[i];
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
bool
HvMapModel::CanProduceType(const Building* building, const zString& letter) const
{
    if (0 == building || 0 == building->buildingType || 2 != building->buildingType->GetBuildingBaseType())
    {
        return false;
    }
    const HvUnitType* type = this->FindProductionType(building, letter);
    // Money equal to the price is enough: a type costing 300 can be built with exactly 300.
    if (0 == type || this->GetMoney(building->owner) < type->GetBuildCosts())
    {
        return false;
    }
    // The count must be below the maximum before building, so at a maximum of 50 a count of 49
    // passes and 50 does not.
    return this->GetUnits(1, 0, 0).Size() < this->GetMaxUnits(building->owner);
}

//------------------------------------------------------------------------------
bool
HvMapModel::CanProduce(const Building* building, const zString& letter) const
{
    // Unlike CanProduceType, which answers even while a unit stands on the building, this also
    // needs the building's tile to be free.
    if (0 == building || 0 == building->buildingType || 2 != building->buildingType->GetBuildingBaseType() ||
        !this->IsPositionValid(building->position) || 0 != this->tiles[building->position].unit)
    {
        return false;
    }
    return this->CanProduceType(building, letter);
}

//------------------------------------------------------------------------------
int
HvMapModel::CountUnitsOfType(const HvUnitType* type, int owner) const
{
    if (0 == type)
    {
        return 0;
    }
    zString letter = type->GetUnitId();
    int count = 0;
    for (int i = 0; i < this->units.Size(); i++)
    {
        const HvUnitType* t = this->units[i]->unitType;
        // Types are matched by owner and id, not by pointer, so separate type objects that agree
        // in both are counted together. The owner compared is the type's, not the unit's own
        // field.
        if (t && t->GetOwner() == owner && t->GetUnitId() == letter)
        {
            count++;
        }
    }
    return count;
}

//------------------------------------------------------------------------------
HvUnitType*
HvMapModel::GetLastFieldedType(int player) const
{
    if (0 == this->map)
    {
        return 0;
    }
    HvUnitType* result = 0;
    for (int i = 0; i < this->map->unitTypes.Size(); i++)
    {
        HvUnitType* t = &this->map->unitTypes[i];
        if (t->GetOwner() == player && this->CountUnitsOfType(t, player) > 0)
        {
            // The loop runs on after a match, so the last type in map order wins: with units of
            // the types at index 0 and 2 but none of the one at 5, the result is the type at 2. It
            // points into the map's own array.
            result = t;
        }
    }
    return result;
}
