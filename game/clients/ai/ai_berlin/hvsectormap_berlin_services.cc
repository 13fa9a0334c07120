//------------------------------------------------------------------------------
//  hvsectormap_berlin_services.cc
//  Checked command services for the unit behaviours, and the per-move
//  bookkeeping of attacked tiles and empty transporters.
//------------------------------------------------------------------------------
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"
#include "game/clients/ai/ai_berlin/unitai_berlin.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvunittype.h"
#include "foundation/core/debug.h"

// Turns the wishes of unit behaviours into commands, applying each to the map model and recording
// it in the move. Every model call passes through IssueChecked, which takes 0 as success and
// otherwise drops the last recorded command, so it has to follow its model call directly. Action
// state 0 is required for moving or boarding, 1 still allows the action to be ended on the spot,
// and 2 rules out attacking and occupying. The remaining methods track attacked tiles, guarded
// buildings and empty transporters.
bool
HvSectorMap_Berlin::IssueChecked(HvGameMove& move, int result)
{
    if (0 != result && move.GetNumCommands() > 0)
    {
        move.GetCommands().EraseIndex(move.GetNumCommands() - 1);
    }
    return 0 == result;
}

//------------------------------------------------------------------------------
/**
    Attack target from attackFrom. An adjacent target is struck from where
    the unit stands; otherwise the unit moves first, and when the target is
    then out of range it ends its action there.
*/
bool
HvSectorMap_Berlin::AttackFrom(HvMapModel::Unit* unit, HvGameMove& move, int target, int attackFrom)
{
    if (!this->mapModel.IsPositionValid(target))
    {
        return false;
    }
    HvMapModel::Unit* targetUnit = this->mapModel.Map(target).unit;
    // The target must be another unit that is still alive, and an attacker in action state 2 is
    // refused.
    if (0 == targetUnit || targetUnit == unit || targetUnit->structurePoints < 1 || 2 == unit->actionState)
    {
        return false;
    }
    z_assert(attackFrom != -1);

    // At distance 1 the attackFrom tile is not used, though it must still differ from -1.
    if (1 == this->mapModel.GetDistance(unit->position, target))
    {
        if (!this->mapModel.IsInAttackRange(unit, targetUnit, -1))
        {
            return false;
        }
        if (!IssueChecked(move, this->mapModel.Attack(unit, move, target)))
        {
            return false;
        }
        // Reached only after an accepted attack; a refused one leaves firstAttackPending as it
        // was.
        this->ForgetRemovedUnits();
        this->firstAttackPending = false;
        return true;
    }
    if (!this->mapModel.IsWithinMoveRange(unit, attackFrom))
    {
        return false;
    }
    IssueChecked(move, this->mapModel.Move(unit, move, attackFrom));
    // Range is tested again from where the unit now stands. A false result therefore means that no
    // attack took place, not that the unit stayed put or kept its action.
    if (!this->mapModel.IsInAttackRange(unit, targetUnit, -1))
    {
        bool valid = IssueChecked(move, this->mapModel.EndAction(unit, move, unit->position));
        z_assert(valid);
        return false;
    }
    if (!IssueChecked(move, this->mapModel.Attack(unit, move, target)))
    {
        return false;
    }
    this->ForgetRemovedUnits();
    this->firstAttackPending = false;
    return true;
}

bool
HvSectorMap_Berlin::EnterTransporter(HvMapModel::Unit* unit, HvGameMove& move, int transporterPos)
{
    if (this->mapModel.CanEnter(unit, transporterPos) && 0 == unit->actionState)
    {
        return IssueChecked(move, this->mapModel.Enter(unit, move, transporterPos));
    }
    return false;
}

bool
HvSectorMap_Berlin::UnloadTo(HvMapModel::Unit* transporter, HvGameMove& move, int target, int from)
{
    // Unloading from the present tile is tried first, and from is then ignored.
    if (this->mapModel.CanUnloadTo(transporter, target, -1) && 2 != transporter->actionState)
    {
        return IssueChecked(move, this->mapModel.Unload(transporter, move, target));
    }
    if (!this->mapModel.IsPositionValid(from) || !this->mapModel.IsWithinMoveRange(transporter, from) ||
        !this->mapModel.IsPositionValid(target) || 0 == transporter->loadedUnit)
    {
        return false;
    }
    HvMapModel::Unit* there = this->mapModel.Map(target).unit;
    // An occupied target is acceptable only if the transporter itself stands on it and can still
    // move, because driving to from clears that tile.
    if (0 != there && !(target == transporter->position && 0 == transporter->actionState))
    {
        return false;
    }
    // These checks come before the move, so the transporter does not drive to a tile from which
    // its cargo could not step onto the target.
    if (1 != this->mapModel.GetDistance(from, target) ||
        this->mapModel.GetTileEnterCosts(target, transporter->loadedUnit->unitType, -1) < 0)
    {
        return false;
    }
    this->MoveTo(transporter, move, from);
    // The model is asked again after the move; if it refuses, the transporter ends its action
    // where it stands and the caller gets false.
    if (this->mapModel.CanUnloadTo(transporter, target, -1))
    {
        return IssueChecked(move, this->mapModel.Unload(transporter, move, target));
    }
    IssueChecked(move, this->mapModel.EndAction(transporter, move, transporter->position));
    return false;
}

bool
HvSectorMap_Berlin::MoveTo(HvMapModel::Unit* unit, HvGameMove& move, int target)
{
    // Already being there counts as success in any action state and records no command.
    if (target == unit->position)
    {
        return true;
    }
    if (this->mapModel.IsWithinMoveRange(unit, target) && 0 == unit->actionState)
    {
        return IssueChecked(move, this->mapModel.Move(unit, move, target));
    }
    return false;
}

bool
HvSectorMap_Berlin::EndActionAt(HvMapModel::Unit* unit, HvGameMove& move, int target)
{
    if (0 == unit->actionState)
    {
        if (target == unit->position)
        {
            return IssueChecked(move, this->mapModel.EndAction(unit, move, unit->position));
        }
        // A move that succeeds is followed by ending the action at the unit's updated position. If
        // only the second command fails, the result is false although the unit has moved.
        if (this->MoveTo(unit, move, target))
        {
            return IssueChecked(move, this->mapModel.EndAction(unit, move, unit->position));
        }
        return false;
    }
    // In state 1 the unit can no longer move, so the action ends only if it already stands on the
    // target.
    if (1 == unit->actionState && target == unit->position)
    {
        return IssueChecked(move, this->mapModel.EndAction(unit, move, unit->position));
    }
    return false;
}

bool
HvSectorMap_Berlin::OccupyAt(HvMapModel::Unit* unit, HvGameMove& move, int target)
{
    if (2 == unit->actionState)
    {
        return false;
    }
    // A target of -1 means the tile the unit stands on.
    if ((-1 == target || target == unit->position) && this->mapModel.CanOccupy(unit))
    {
        return IssueChecked(move, this->mapModel.Occupy(unit, move));
    }
    // For a target elsewhere, only A and B qualify, and not while they are already occupying; the
    // building must also belong to someone else.
    if (-1 != target && this->mapModel.IsWithinMoveRange(unit, target) && !unit->occupying &&
        unit->unitLetter.Length() > 0 && (unit->unitLetter[0] == 'A' || unit->unitLetter[0] == 'B'))
    {
        HvMapModel::Building* b = this->mapModel.Map(target).building;
        if (0 != b && b->owner != unit->owner)
        {
            this->MoveTo(unit, move, target);
            return IssueChecked(move, this->mapModel.Occupy(unit, move));
        }
    }
    return false;
}

void
HvSectorMap_Berlin::UpdateAttackedTile(int tileIdx)
{
    z_assert2(this->GetMapModel()->IsPositionValid(tileIdx), "position invalid");
    HvMapModel::Unit* u = this->mapModel.Map(tileIdx).unit;
    int index = this->attackedTiles.FindIndex(tileIdx);
    // Keeps the list in step with the map: a tile with a living unit is listed once however often
    // it is attacked, and it leaves the list when updated after that unit is gone.
    if (0 != u && u->structurePoints > 0)
    {
        if (-1 == index)
        {
            this->attackedTiles.Append(tileIdx);
        }
    }
    else if (-1 != index)
    {
        this->attackedTiles.EraseIndex(index);
    }
}

bool
HvSectorMap_Berlin::IsAttackedTile(int tile) const
{
    return -1 != this->attackedTiles.FindIndex(tile);
}

bool
HvSectorMap_Berlin::IsBuildingGuarded(int pos)
{
    z_assert(this->GetMapModel()->IsPositionValid(pos));
    if (0 == this->mapModel.Map(pos).building)
    {
        return false;
    }
    for (int i = 0; i < this->behaviours.Size(); i++)
    {
        Client::UnitAI_Berlin* b = this->behaviours[i].get_unsafe();
        // Behaviours without a living unit are passed over before their unit type and position are
        // used.
        if (0 == b || !b->HasLiveUnit())
        {
            continue;
        }
        zString id = b->GetUnitType()->GetUnitId();
        int d = this->GetDistance(b->GetPosition(), pos);
        // A negative distance would pass both limits below and count as a guard.
        if (d < 0)
        {
            // a unit that boarded a transporter stands nowhere
            continue;
        }
        bool infantry = id.Length() > 0 && (id[0] == 'A' || id[0] == 'B');
        if (infantry && d <= 2)
        {
            return true;
        }
        // A loaded unit guards from up to 8 away, against 2 for infantry on foot, whatever its own
        // letter is.
        if (b->IsLoaded() && d <= 8)
        {
            return true;
        }
    }
    return false;
}

void
HvSectorMap_Berlin::RemoveTransporter(int pos)
{
    for (int i = 0; i < this->transporters.Size();)
    {
        // After an erase the index stays, since another entry now occupies that slot and would
        // otherwise be skipped.
        if (this->transporters[i]->GetPosition() == pos)
        {
            this->transporters.EraseIndex(i);
        }
        else
        {
            i++;
        }
    }
}
