#pragma once
//------------------------------------------------------------------------------
/**
    @class HvTileMap

    What the path search, the range grid and the combat arithmetic need of
    the live map: its size, tile positions, the per-unit move cost grid,
    the unit on a tile, a tile's cover and the destruction of a unit. The
    map manager is the one live map and implements it through its base
    HvLiveMap; a map registers
    itself while it exists, and asking for the map without one is a
    programming fault.

    HvMapUnit and HvMapBuilding are the matching views of a unit and a
    building entity: typed attributes by id and the two messages the
    combat arithmetic sends.

    Move costs per tile: a positive value is the price of entering the
    tile; 0 and other negative values are impassable; BoardingMarker is a
    tile that an "A" or "B" unit may enter only as the last step, by
    boarding an own "H" standing on it.
*/
#include <climits>
#include "engine/mathlib/vector3.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

//------------------------------------------------------------------------------
class HvMapUnit
{
public:
    /// integer attributes by id
    enum
    {
        UnitBaseType = 3,
        Owner = 4,
        BuildCosts = 6,
        UnitMovePoints = 7,
        UnitMinBattleRange = 8,
        UnitMaxBattleRange = 9,
        UnitStructurePoints = 10,
        UnitMaxStructurePoints = 11,
    };
    /// string attributes by id
    enum
    {
        Id = 0,
        UnitId = 1,
        UnitName = 2,
        State = 5,
    };

    virtual ~HvMapUnit() {}
    /// an id the unit does not have gives 0
    virtual int GetInt(int id) const = 0;
    /// an id the unit does not have gives "notFound"
    virtual zString GetString(int id) const = 0;
    virtual void SetInt(int id, int value) = 0;
    /// the translation row of its "Transform"
    virtual vector3 GetPosition() const = 0;
    /// Message::UpdateHealthMessage with the points to the unit's entity
    virtual void SendUpdateHealth(int points) = 0;
    /// Message::GfxSetVisible to the unit's entity
    virtual void SendGfxSetVisible(bool visible) = 0;
};

//------------------------------------------------------------------------------
class HvMapBuilding
{
public:
    /// integer attributes by id
    enum
    {
        BuildingBaseType = 4,
        Owner = 5,
        MoneyPerRound = 6,
        /// occupation points still to be broken
        OccupationPointsLeft = 7,
        /// the full value id 7 is reset to
        OccupationPoints = 8,
    };

    virtual ~HvMapBuilding() {}
    /// an id the building does not have gives 0
    virtual int GetInt(int id) const = 0;
    virtual zString GetString(int id) const = 0;
};

//------------------------------------------------------------------------------
class HvTileMap
{
public:
    /// move cost of a tile that only an infantry unit boarding an own "H" may enter
    static constexpr int BoardingMarker = INT_MIN;

    HvTileMap();
    virtual ~HvTileMap();
    HvTileMap(const HvTileMap&) = delete;
    HvTileMap& operator=(const HvTileMap&) = delete;

    /// the live map; asserts that there is one
    static HvTileMap* Instance();
    static bool HasInstance();

    /// map size in tiles
    virtual int GetMapWidth() const = 0;
    virtual int GetMapHeight() const = 0;
    /// the unit's cost of entering each tile, row by row
    virtual Util::Array<int> GetMoveCostGrid(const HvMapUnit* unit) = 0;
    /// the tile under a world position, always on the map (y is ignored)
    virtual int PositionToTileIndex(float x, float y, float z) const = 0;
    virtual vector3 TileIndexToPosition(int index) const = 0;
    /// the unit registered on the tile, or null (also for an index off the table)
    virtual HvMapUnit* GetUnitOnTile(int index) = 0;
    /// cover of the tile's building, else of its terrain; 0 for neither
    virtual int GetTileCover(int index) = 0;
    /// kind 1: takes the unit on the tile at the position off the map
    virtual void DestroyEntityOnTile(int kind, const vector3& position) = 0;

private:
    static HvTileMap* Singleton;
};
