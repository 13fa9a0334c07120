#pragma once
//------------------------------------------------------------------------------
/**
    Small lookups shared by the unit behaviours' source files: letters,
    buildings and units on tiles, each safe for a tile off the map.
*/
#include "game/gamekernel/hvmapmodel.h"
#include "game/gamekernel/hvunittype.h"
#include "game/gamekernel/hvbuildingtype.h"
#include "game/clients/ai/ai_berlin/unitai_berlin.h"
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"
#include "foundation/core/debug.h"

namespace Client
{
namespace BerlinLocal
{
/// first character of the unit's type letter, 0 when there is none
inline char
Letter(const HvMapModel::Unit* u)
{
    if (0 == u)
    {
        return 0;
    }
    if (0 != u->unitType)
    {
        zString id = u->unitType->GetUnitId();
        if (id.Length() > 0)
        {
            return id[0];
        }
    }
    return u->unitLetter.Length() > 0 ? u->unitLetter[0] : 0;
}

inline bool
IsInfantryLetter(char c)
{
    return 'A' == c || 'B' == c;
}

inline bool
IsTransporterLetter(char c)
{
    return 'D' == c || 'H' == c;
}

/// a "D" or "H" that carries nothing
inline bool
IsEmptyTransporter(const HvMapModel::Unit* u)
{
    return 0 != u && IsTransporterLetter(Letter(u)) && 0 == u->loadedUnit;
}

inline HvMapModel::Building*
BuildingAt(const HvMapModel& m, int tile)
{
    return m.IsPositionValid(tile) ? m.Map(tile).building : 0;
}

inline HvMapModel::Unit*
UnitAt(const HvMapModel& m, int tile)
{
    return m.IsPositionValid(tile) ? m.Map(tile).unit : 0;
}

/// building base type: 1 city, 2 factory, 3 headquarters; 0 without a type
inline int
BaseType(const HvMapModel::Building* b)
{
    return (0 != b && 0 != b->buildingType) ? b->buildingType->GetBuildingBaseType() : 0;
}

inline int
MovePoints(const HvMapModel::Unit* u)
{
    return (0 != u && 0 != u->unitType) ? u->unitType->GetUnitMovePoints() : 0;
}

inline int
MaxRange(const HvMapModel::Unit* u)
{
    return (0 != u && 0 != u->unitType) ? u->unitType->GetUnitMaxBattleRange() : 0;
}

inline int
MinRange(const HvMapModel::Unit* u)
{
    return (0 != u && 0 != u->unitType) ? u->unitType->GetUnitMinBattleRange() : 0;
}

/// a quotient whose divisor may be 0: the divisor is taken as at least
/// one tile's worth, so a target under the unit's feet rates as the
/// nearest one instead of giving infinity or not-a-number
inline float
PerDistance(float value, int distance, float scale)
{
    float d = (float)(distance < 1 ? 1 : distance);
    return value / (d / scale);
}
/**
    Ends the behaviour's unit's action where it stands. The sector map
    always accepts that for a unit that has not finished; a unit that a
    refused attack or unload has already finished needs nothing more.
*/
inline void
EndActionHere(UnitAI_Berlin* b, HvGameMove& move)
{
    HvMapModel::Unit* u = b->GetUnit();
    HvSectorMap_Berlin* map = b->GetSectorMap();
    if (b->IsDone() || !map->GetMapModel()->IsPositionValid(u->position))
    {
        return;
    }
    bool valid = map->EndActionAt(u, move, u->position);
    z_assert(valid);
}
} // namespace BerlinLocal
} // namespace Client
