//------------------------------------------------------------------------------
//  hvmapmodel_select.cc
//
//  Unit classes, building kinds and the selections built on them.
//------------------------------------------------------------------------------
#include "game/gamekernel/hvmapmodel.h"
#include "game/gamekernel/hvmapmodelscratch.h"
#include "game/gamekernel/hvsession.h"

using namespace HvModelMath;

//------------------------------------------------------------------------------
/**
    The owner is accepted and not used: a letter carries others when the
    cargo table lets it carry any unit type of the map.
*/
bool
HvMapModel::IsTransporter(const zString& letter, int /*owner*/) const
{
    if (0 == this->map || 0 == this->cargoTable)
    {
        return false;
    }
    // the rule tables and type rows stay as they are during a match: a
    // one-letter answer is looked up once
    Scratch& s = this->GetScratch();
    // Only a one-letter id with a code from 1 to 127 gets a key. Key 0 means the answer is neither
    // read from the store nor written to it, so longer or empty ids run the loop on each call.
    // Going through unsigned char and the cut at 128 keep the index inside the 128 entries of
    // transporterByLetter.
    unsigned char key = letter.Length() == 1 ? (unsigned char)letter[0] : 0;
    if (key >= 128) key = 0;
    // Stored answers belong to one pair of cargo table and map. Only the two pointers are
    // compared, so when either differs all letters go back to -1, not yet looked up.
    if (s.transportTable != this->cargoTable || s.transportMap != this->map)
    {
        for (signed char& t : s.transporterByLetter) t = -1;
        s.transportTable = this->cargoTable;
        s.transportMap = this->map;
    }
    if (key && s.transporterByLetter[key] >= 0)
    {
        return 1 == s.transporterByLetter[key];
    }
    bool carries = false;
    // Stops at the first unit type the letter can carry; a map without unit types gives false.
    for (int i = 0; i < this->map->unitTypes.Size() && !carries; i++)
    {
        carries = 0 != this->cargoTable->GetCargo(letter, this->map->unitTypes[i].GetUnitId());
    }
    if (key)
    {
        s.transporterByLetter[key] = carries ? 1 : 0;
    }
    return carries;
}

//------------------------------------------------------------------------------
static bool
LetterOfClass(const zString& letter, int unitClass)
{
    // Classes 9 to 19 stand for the letters 'A' to 'K': class 16 gives 'A' + 7, which is 'H'. The
    // length is tested before letter[0] is read, so an empty id simply fails.
    return unitClass >= 9 && unitClass <= 19 && 1 == letter.Length() && letter[0] == 'A' + (unitClass - 9);
}

//------------------------------------------------------------------------------
bool
HvMapModel::IsUnitOfClass(const Unit* unit, int unitClass) const
{
    if (0 == unit)
    {
        return false;
    }
    // Class 0 accepts any unit, even one without a type, which is why it is tested before the
    // type. IsUnitTypeOfClass has no such case and answers false for 0.
    if (0 == unitClass)
    {
        return true;
    }
    const HvUnitType* type = unit->unitType;
    if (0 == type)
    {
        return false;
    }
    switch (unitClass)
    {
        case 3:
            // The unit counts by its own type only while it has a tile; failing that, its load
            // decides. A transporter with an occupying unit aboard is therefore class 3 too,
            // whatever the transporter's own position.
            if (this->IsUnitTypeOfClass(type, 3) && -1 != unit->position)
            {
                return true;
            }
            return unit->loadedUnit && this->IsUnitTypeOfClass(unit->loadedUnit->unitType, 3);
        case 4:
            // Unlike the type test of the same class, this one also wants the unit on a tile, so a
            // unit at position -1 is left out.
            return !this->IsTransporter(type->GetUnitId(), this->ownPlayer) && -1 != unit->position;
        case 5:
            return this->IsTransporter(type->GetUnitId(), this->ownPlayer);
        case 6:
            return type->GetUnitMaxBattleRange() > 1;
        default:
            return LetterOfClass(type->GetUnitId(), unitClass);
    }
}

//------------------------------------------------------------------------------
bool
HvMapModel::IsUnitTypeOfClass(const HvUnitType* type, int unitClass) const
{
    if (0 == type)
    {
        return false;
    }
    switch (unitClass)
    {
        case 3:
            // Without an occupy table no type is in class 3.
            return this->occupy_move_attack && this->occupy_move_attack->GetOccupyValue(type->GetUnitId());
        case 4:
            return !this->IsTransporter(type->GetUnitId(), this->ownPlayer);
        case 5:
            return this->IsTransporter(type->GetUnitId(), this->ownPlayer);
        case 6:
            return type->GetUnitMaxBattleRange() > 1;
        default:
            return LetterOfClass(type->GetUnitId(), unitClass);
    }
}

//------------------------------------------------------------------------------
bool
HvMapModel::IsBuildingOfKind(const Building* building, int kind) const
{
    if (0 == building)
    {
        return false;
    }
    if (0 == kind)
    {
        return true;
    }
    // Kinds 1 to 3 are compared directly with the base type. Any other value except 0 matches
    // nothing, even if a building type returned that number.
    if (kind >= 1 && kind <= 3)
    {
        return building->buildingType && building->buildingType->GetBuildingBaseType() == kind;
    }
    return false;
}

//------------------------------------------------------------------------------
static bool
PassesOwner(int ownerFilter, int owner, int ownPlayer)
{
    // 0 takes every owner, 1 the own player, 2 everyone else; an unknown filter lets nothing
    // through, so the selection comes back empty.
    switch (ownerFilter)
    {
        case 0: return true;
        case 1: return owner == ownPlayer;
        case 2: return owner != ownPlayer;
        default: return false;
    }
}

//------------------------------------------------------------------------------
static bool
PassesState(int filter, int state)
{
    // 1 wants a state of zero, 2 any other state. GetUnits passes the action state here and
    // GetBuildings the production mark.
    switch (filter)
    {
        case 0: return true;
        case 1: return 0 == state;
        case 2: return 0 != state;
        default: return false;
    }
}

//------------------------------------------------------------------------------
Util::Array<HvMapModel::Unit*>
HvMapModel::GetUnits(int ownerFilter, int unitClass, int actionFilter) const
{
    Util::Array<Unit*> result;
    for (int i = 0; i < this->units.Size(); i++)
    {
        Unit* u = this->units[i];
        // The owner is compared first, so the class test, which may search the cargo table, runs
        // only for units that pass it. Entries of units must not be null, as they are read
        // untested.
        if (PassesOwner(ownerFilter, u->owner, this->ownPlayer) && this->IsUnitOfClass(u, unitClass) &&
            PassesState(actionFilter, u->actionState))
        {
            result.Append(u);
        }
    }
    return result;
}

//------------------------------------------------------------------------------
Util::Array<HvMapModel::Building*>
HvMapModel::GetBuildings(int ownerFilter, int kind, int productionFilter) const
{
    Util::Array<Building*> result;
    for (int i = 0; i < this->buildings.Size(); i++)
    {
        // The result points into the buildings array itself, so it must not be kept across a
        // change that moves or removes elements.
        Building* b = &this->buildings[i];
        if (PassesOwner(ownerFilter, b->owner, this->ownPlayer) && this->IsBuildingOfKind(b, kind) &&
            PassesState(productionFilter, b->productionMark))
        {
            result.Append(b);
        }
    }
    return result;
}

//------------------------------------------------------------------------------
bool
HvMapModel::IsTileThreatenedBy(int tile, int unitClass) const
{
    if (!this->IsPositionValid(tile))
    {
        return false;
    }
    const Util::Array<Unit*>& list = this->tiles[tile].threats;
    for (int i = 0; i < list.Size(); i++)
    {
        // Class 0 turns the question into whether any unit at all threatens the tile.
        if (this->IsUnitOfClass(list[i], unitClass))
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
/**
    The "H" units first, then the other transporters; a unit that is both
    is listed once, in its first place, so no caller gives it two jobs.
*/
Util::Array<HvMapModel::Unit*>
HvMapModel::GetFreeTransporters(int ownerFilter, int actionFilter) const
{
    // Class 16 is the letter 'H', class 5 any transporter. With units H1, T, H2 that can all
    // carry, the lists are H1, H2 and H1, T, H2, and the result is H1, H2, T.
    Util::Array<Unit*> lists[2] = { this->GetUnits(ownerFilter, 16, actionFilter),
                                    this->GetUnits(ownerFilter, 5, actionFilter) };
    Util::Array<Unit*> result;
    for (int l = 0; l < 2; l++)
    {
        for (int i = 0; i < lists[l].Size(); i++)
        {
            Unit* u = lists[l][i];
            // Free means nothing loaded and more than 50 structure points: 50 is left out, 51 is
            // taken. The FindIndex test drops units the first list already gave.
            if (0 == u->loadedUnit && u->structurePoints > 50 && InvalidIndex == result.FindIndex(u))
            {
                result.Append(u);
            }
        }
    }
    return result;
}

//------------------------------------------------------------------------------
/**
    A unit inside a transporter has no tile and is in no box; a tile off
    the map gives every unit on the map the distance -1, as before.
*/
Util::Array<HvMapModel::Unit*>
HvMapModel::GetUnitsInBox(int tile, int radius, Util::Array<Unit*> units) const
{
    Util::Array<Unit*> result;
    // The width test protects the modulo and division below from a zero width.
    bool tileValid = this->IsPositionValid(tile) && this->width > 0;
    for (int i = 0; i < units.Size(); i++)
    {
        Unit* u = units[i];
        if (0 == u || !this->IsPositionValid(u->position))
        {
            continue;
        }
        // These values stay when the tile is off the map, and -1 passes for any radius of 0 or
        // more.
        int dc = -1;
        int dr = -1;
        if (tileValid)
        {
            dc = Abs(tile % this->width - u->position % this->width);
            dr = Abs(tile / this->width - u->position / this->width);
        }
        // Columns and rows are tested separately, so the box is a square and not a walking
        // distance. With width 10, tile 34 and a unit on 56 differ by 2 columns and 2 rows: radius
        // 2 includes the unit although it is 4 steps away.
        if (dc <= radius && dr <= radius)
        {
            result.Append(u);
        }
    }
    return result;
}
