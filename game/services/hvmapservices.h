#pragma once
//------------------------------------------------------------------------------
/**
    @class HvMapServices

    What the map entities and the turn bookkeeping need of the live map:
    tile positions, the unit on a tile, creating a unit (which the map
    manager registers in its tile table and with its owner's bookkeeping)
    and the terrain table's repair values. The map manager implements it
    (next to HvTileMap, whose same-named operations it shares).
*/
#include "engine/mathlib/vector3.h"
#include "engine/util/zstring.h"
#include "game/services/hvserviceslot.h"

namespace Game
{
class HvBuilding;
class HvUnit;
} // namespace Game

class HvMapServices : public HvServiceSlot<HvMapServices>
{
public:
    /// tiles in the tile table; an index is valid from 0 to this minus 1
    virtual int GetNumTiles() const = 0;
    /// the tile under a world position, always on the map (y is ignored)
    virtual int PositionToTileIndex(float x, float y, float z) const = 0;
    /// world position of a tile, height 0
    virtual vector3 TileIndexToPosition(int index) const = 0;
    /// the unit registered on the tile, or null (also for an index off the table)
    virtual Game::HvUnit* GetUnitOnTile(int index) = 0;
    /// a new unit of that letter and owner at the position, registered in
    /// the tile table and counted by its owner; null when the letter has
    /// no unit template
    virtual Game::HvUnit* CreateUnit(const vector3& position, const zString& letter, int owner) = 0;
    /// clears the tile's unit reference and unit name
    virtual void RemoveUnitFromTile(int index) = 0;
    /// repair points of the terrain-table row of that name; 0 without one
    virtual int GetTerrainRepair(const zString& rowName) const = 0;

    // --- what the in-game interface asks of the map
    /// the map cursor follows a world position; (0, 0, 0) is nothing under the mouse
    virtual void UpdateCursor(const vector3& position) {}
    /// shows or hides the grid overlay and the border pieces
    virtual void ToggleGrid() {}
    /// whether the next save also writes the profile's continue files
    virtual void SetContinueSave(bool on) {}
    /// the last save wrote no match file (it was refused or failed)
    virtual bool IsSaveRefused() const { return false; }
    /// the building registered on the tile, or null
    virtual Game::HvBuilding* GetBuildingOnTile(int index) { return 0; }
    /// marks the tiles the unit can attack from where it stands; true when any
    virtual bool ShowAttackTargets(Game::HvUnit* unit, bool option) { return false; }
    /// clears every tile mark
    virtual void ResetGrid() {}
    /// kind 1: takes the unit on the tile at the position off the map
    virtual void DestroyEntityOnTile(int kind, const vector3& position) {}
    /// a base's production list made afresh for its owner, after it changed hands
    virtual void RefreshProductionList(Game::HvBuilding* building) {}
};
