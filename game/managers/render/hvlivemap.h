#pragma once
//------------------------------------------------------------------------------
/**
    @class HvLiveMap

    The map manager's share of the live map that the rest of the game reads:
    the map header, the tile table, the map's terrain, building and unit
    types as unattached entities, and the terrain cost table; the map reader
    that fills them from a "MapProtocol" document, and the tile positions
    and rule queries on them. It is the HvTileMap that the path search and
    the range grid see. The map manager derives from it and supplies the
    three hooks that reach other managers.

    Maps are outside input. ReadMap checks what it reads: a map that lacks
    a required part or holds a malformed entry is refused with a console
    line naming the element and the entry, and nothing of it is kept.

    @class HvMapInfo   the map header
    @class HvMapTile   one record of the tile table
    @class HvTerrainCosts  cover, repair and move costs of one terrain or building name
*/
#include <functional>
#include "engine/util/zstring.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"
#include "game/entities/hvunit.h"
#include "game/managers/render/hvtilemap.h"
#include "game/services/hvmapservices.h"

class zStream;
class HvCoverAndMoveTable;
namespace Game
{
class HvBuilding;
class HvTerrain;
} // namespace Game

//------------------------------------------------------------------------------
class HvMapInfo
{
public:
    /// the map file; set by the map manager before reading
    zString path;
    /// "version" of "MapProtocol", as text
    zString version;
    zString description;
    int width = 0;
    int height = 0;
    /// start money of the "01" and "02" player entries
    int startMoney1 = 0;
    int startMoney2 = 0;
    /// the most units a player may own (the last player entry's)
    int unitLimit = 0;
};

//------------------------------------------------------------------------------
class HvMapTile
{
public:
    HvMapTile();
    ~HvMapTile();

    /// set by level building
    Ptr<Game::HvTerrain> terrain;
    /// the "Tile" entry without its last character: the terrain key
    zString terrainName;
    /// four flags, set by level building
    Util::Array<bool> openSides;
    /// the last character of the "Tile" entry, "A" to "D"
    zString rotationCode;
    Ptr<Game::HvBuilding> building;
    /// the building key, "-1" for none
    zString buildingName;
    /// 0 neutral, 1, 2; meaningful while buildingName is not "-1"
    int buildingOwner;
    /// the unit letters the base on this tile builds, one per character
    zString baseUnits;
    Ptr<Game::HvUnit> unit;
    /// the unit letter, "-1" for none
    zString unitName;
    /// 1 or 2; meaningful while unitName is not "-1"
    int unitOwner;
};

//------------------------------------------------------------------------------
class HvTerrainCosts
{
public:
    zString name;
    int cover = 0;
    int repair = 0;
    int infantryCost = 0;
    int helicopterCost = 0;
    int tankCost = 0;
};

//------------------------------------------------------------------------------
class HvLiveMap : public HvTileMap, public HvMapServices
{
public:
    /// world distance between neighbouring tile centres
    static constexpr float TileSize = 8.0f;
    /// the largest width and height a map may have
    static constexpr int MaxMapSide = 128;

    HvLiveMap();
    virtual ~HvLiveMap();

    // --- map reading
    /// reads the map on the stream's open document; false (nothing kept, the
    /// reader's reason in why) for a refused map
    bool ReadMap(zStream& stream, zString* why = 0);
    /// a check of the tiles and unit rows read from a map; its refusal, or empty
    using LevelCheck = std::function<zString(const Util::Array<HvMapTile*>& tiles,
                                             const Util::Array<Ptr<Game::HvUnit>>& units)>;
    /// why the level build refuses a match's map text: the reader refuses
    /// it ("<subject> does not read: ..."), or the level check refuses what
    /// was read ("<subject> cannot be built: ..."); empty when neither.
    /// Without a level check, whatever the world database holds: a unit
    /// without a row for owner 1 (FindUnitWithoutRow outside a campaign)
    static zString CheckMatchMap(const zString& text, const LevelCheck& level = LevelCheck(),
                                 const char* subject = "its map");
    /// the index of the unit row of that letter and owner; -1 without one
    static int FindUnitRow(const Util::Array<Ptr<Game::HvUnit>>& units, const zString& letter, int owner);
    /// the first tile whose unit has no row for the owner it is matched with
    /// (its own in a campaign chapter, else owner 1), as a reason; empty when none
    static zString FindUnitWithoutRow(const Util::Array<HvMapTile*>& tiles, const Util::Array<Ptr<Game::HvUnit>>& units,
                                      bool campaign);
    /// empties the header, the tile table and the definition lists
    void ClearMapData();

    const HvMapInfo& GetMapInfo() const { return this->mapInfo; }
    HvMapInfo& MapInfo() { return this->mapInfo; }
    const Util::Array<HvMapTile*>& GetMapTiles() const { return this->mapTiles; }
    /// the tile record, or null for an index outside the table
    HvMapTile* GetTile(int index) const;
    const Util::Array<Ptr<Game::HvTerrain>>& GetTerrainDefinitions() const { return this->terrainDefinitions; }
    const Util::Array<Ptr<Game::HvBuilding>>& GetBuildingDefinitions() const { return this->buildingDefinitions; }
    const Util::Array<Ptr<Game::HvUnit>>& GetUnitDefinitions() const { return this->unitDefinitions; }

    // --- tile positions
    /// world position of tile 0's centre; set by level building
    void SetOrigin(float x, float z);
    float GetOriginX() const { return this->originX; }
    float GetOriginZ() const { return this->originZ; }
    /// level building's origin along an axis of that many tiles
    static float OriginFor(int tiles);
    /// the centre of the tile; an index of 0 or less gives tile 0
    vector3 TileIndexToPosition(int index) const override;
    /// the tile under the position, clamped onto the map; 0 for an empty map
    int PositionToTileIndex(float x, float y, float z) const override;
    int GetMapWidth() const override { return this->mapInfo.width; }
    int GetNumTiles() const override { return this->mapTiles.Size(); }
    int GetMapHeight() const override { return this->mapInfo.height; }

    // --- rule queries
    /// fills the terrain cost table from the match's cover-and-move table
    void SetCoverAndMoveTable(const HvCoverAndMoveTable& table);
    void SetTerrainCosts(const Util::Array<HvTerrainCosts>& costs);
    const Util::Array<HvTerrainCosts>& GetTerrainCosts() const { return this->terrainCosts; }
    /// cover of the tile's building, else of its terrain; 0 when neither or unknown
    int GetTileCover(int index) override;
    /// 0 for an unknown name
    int GetTerrainRepair(const zString& name) const override;
    /// class 1 infantry, 4 helicopter, any other tank; -1 for an unknown name
    int GetTerrainMoveCost(const zString& name, int moveClass) const;
    /// "A"/"B" infantry, "G"/"H" helicopter, any other tank; -1 for an unknown name
    int GetTerrainMoveCostForUnit(const zString& name, const zString& letter) const;

    /// per-tile marks of the move range shown; while not empty, move cost grids keep inside it
    Util::Array<bool>& MoveRangeMarks() { return this->moveRangeMarks; }
    /// the unit's cost of entering each tile
    Util::Array<int> GetMoveCostGrid(Game::HvUnit* unit);
    Util::Array<int> GetMoveCostGrid(const HvMapUnit* unit) override;

    // --- units on tiles
    /// the unit on the tile, or null (also for an index outside the table)
    Game::HvUnit* GetUnitOnTile(int index) override;
    Game::HvBuilding* GetBuildingOnTile(int index) override;
    /// empties the tile's unit reference and unit name; the entity is not touched
    void RemoveUnitFromTile(int index) override;
    /// the tile table holds the unit on the tile, with its letter and owner
    void PutUnitOnTile(int index, Game::HvUnit* unit);
    /// kind 1: the unit on the tile at the position leaves the map; kind 2 is a programming fault
    void DestroyEntityOnTile(int kind, const vector3& position) override;

protected:
    /// the command manager forgets a unit that left the map
    virtual void OnUnitDestroyed(Game::HvUnit* unit) {}
    /// the owner's turn bookkeeping cancels the occupation in progress on the tile
    virtual void CancelOccupation(int owner, int tileIndex) {}
    /// the minimap draws anew
    virtual void RefreshMinimap() {}

private:
    Util::Array<int> MoveCostGrid(int moveClass, int owner, const zString& letter);
    const HvTerrainCosts* FindCosts(const zString& name) const;

    HvMapInfo mapInfo;
    Util::Array<HvMapTile*> mapTiles;
    Util::Array<Ptr<Game::HvTerrain>> terrainDefinitions;
    Util::Array<Ptr<Game::HvBuilding>> buildingDefinitions;
    Util::Array<Ptr<Game::HvUnit>> unitDefinitions;
    Util::Array<HvTerrainCosts> terrainCosts;
    /// name to the index of its first entry in terrainCosts
    Util::Dictionary<zString, int> costIndex;
    Util::Array<bool> moveRangeMarks;
    float originX;
    float originZ;
};
