#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::HvMapManager

    The game manager that owns the live map of the match being played: on
    top of the live map's header, tile table, type definitions and terrain
    cost table (HvLiveMap) the two players' turn bookkeeping, the grid
    overlay with its marks, the map cursor, the range grid and the path
    search. One exists while the game state runs.

    hvmapmanager.cc: construction, ClearMap, OnLoad (the match's map text,
    else the map file), OnStart, OnSave (continue files, save file, the
    copy of a remote match), OnFrame, the small services.
    hvmapmanager_level.cc: level building, grid overlay, cursor.

    The map text of a match comes from another player: a text that does not
    parse or that the reader refuses is reported (GetLoadError) and leaves
    the map empty; OnStart then starts nothing.
*/
#include "engine/util/zstream.h"
#include "framework/game/manager.h"
#include "game/managers/map/hvgridtile.h"
#include "game/managers/map/hvplayerstate.h"
#include "game/managers/render/hvlivemap.h"
#include "game/managers/render/hvpathfinder.h"
#include "game/managers/render/hvrangegrid.h"

namespace Physics
{
class Level;
class Shape;
} // namespace Physics
namespace Game
{
class Entity;
class HvBuilding;
class HvEntity;
class HvTerrain;
class HvUnit;
} // namespace Game

namespace Managers
{
class HvMapManager : public Game::Manager, public HvLiveMap
{
    FoundationDeclareClass(HvMapManager);
public:
    /// where the map comes from
    enum MapSource
    {
        FromFile = 0,
        FromContent = 1,
    };

    static const char* const DefaultMapFolder;
    static const char* const DefaultMapName;

    HvMapManager();
    static HvMapManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    // --- lifecycle
    /// reads the map (text or file) and keeps it as text in mapContent
    void OnLoad() override;
    /// players, level, grid, cursor; deletes the generated map files of the match
    void OnStart() override;
    /// continue files, or the save file named after the map
    void OnSave() override;
    /// the last-events replay, the units destroyed in an earlier turn leave
    /// the world, then the grid overlay's instances
    void OnFrame() override;
    void OnRenderDebug() override {}

    /// empties the live map: tiles, types, overlay, cursor, players, header
    void ClearMap();
    bool OpenMapFile();
    void CloseMapFile();
    /// the last OnLoad's failure, empty when the map was read
    const zString& GetLoadError() const { return this->loadError; }
    /// a map was read and the match can start
    bool IsMapLoaded() const { return this->GetNumTiles() > 0; }

    // --- small services
    void SetContinueSave(bool b) override { this->continueSave = b; }
    bool GetContinueSave() const { return this->continueSave; }
    /// the last save wrote no match file (it was refused or failed)
    bool IsSaveRefused() const override { return this->saveRefused; }
    void SetMapContent(const zString& s) { this->mapContent = s; }
    const zString& GetMapContent() const { return this->mapContent; }
    void SetMapSource(int s) { this->mapSource = s; }
    int GetMapSource() const { return this->mapSource; }
    float GetTileSize() const { return this->tileSize; }
    /// sends GfxSetVisible(!hide) to the cursor
    void HideCursor(bool hide);
    /// the first tile in table order holding a building of that name and owner; -1 none
    int FindBuildingTile(const zString& name, int owner) const;
    /// after the briefing: the last-events window, or back to the turn state before
    void OnBriefingClosed();
    /// player 1 or 2
    HvPlayerState& GetPlayer(int number);
    /// a grid cell's tint (0xAARRGGBB) as the instance colour (0xAABBGGRR)
    static uint32_t GridInstanceColour(uint32_t tint)
    {
        return (tint & 0xff00ff00u) | ((tint >> 16) & 0xffu) | ((tint & 0xffu) << 16);
    }
    bool IsWaitingForLastEvents() const { return this->waitingForLastEvents; }
    bool IsCursorPending() const { return this->cursorPending; }
    HvRangeGrid& GetRangeGrid() { return this->rangeGrid; }
    HvPathFinder& GetPathFinder() { return this->pathFinder; }
    Game::Entity* GetCursorEntity() const { return this->cursorEntity.get_unsafe(); }
    int GetCursorTile() const { return this->cursorTile; }
    int GetSelectedUnitTile() const { return this->selectedUnitTile; }
    Game::HvUnit* GetSelectedUnit() const { return this->selectedUnit; }
    const Util::Array<HvGridTile>& GetGridTiles() const { return this->gridTiles; }
    const Util::Array<Ptr<Game::Entity>>& GetGridEntities() const { return this->gridEntities; }
    const Util::Array<bool>& GetTargetMarks() const { return this->targetMarks; }
    const Util::Array<bool>& GetRangeMarks() const { return this->rangeMarks; }

    // --- level building (hvmapmanager_level.cc)
    /// names both players and gives them their start money
    void SetUpPlayers();
    /// terrain, borders, buildings and units of every tile; false (nothing
    /// built, the reason on the console and in why) for a map that cannot be built
    bool BuildLevel(zString* why = 0);
    /// the first reason the map cannot be built (templates, resources, unit
    /// types), or an empty text
    zString CheckLevel();
    /// the same of the tiles and unit rows of another map, the live one left alone
    zString CheckLevel(const Util::Array<HvMapTile*>& tiles, const Util::Array<Ptr<Game::HvUnit>>& units,
                       bool campaign);
    /// why the start of a match on the map text would be refused, read and
    /// checked as OnStart does while this map stays live (HvLiveMap::CheckMatchMap
    /// with CheckLevel); empty when it would not
    zString CheckMatchMapText(const zString& text, bool campaign, const char* subject);
    /// a unit of the letter and owner at the position, put on its tile; null
    /// (with a console line) without a template or unit type for it
    Game::HvUnit* CreateUnit(const vector3& position, const zString& letter, int owner) override;
    /// a unit produced by the building standing at the transform's position;
    /// null (with a console line) without building, template or unit type
    Game::HvUnit* CreateUnit(const matrix44& buildingTransform, const zString& letter);
    /// the template id of a map key, or the table's default
    zString GetTemplateId(const zString& table, const zString& key);

    // --- grid overlay and cursor (hvmapmanager_level.cc)
    /// one grid cell per tile
    void CreateGridTiles();
    void CreateCursor();
    /// the cursor onto the terrain tile under the world point
    void UpdateCursor(float x, float y, float z);
    /// the input manager's form of the cursor update
    void UpdateCursor(const vector3& p) override { this->UpdateCursor(p.x, p.y, p.z); }
    /// every cell cleared (plain grid while visible), marks false, no selection
    void ResetGrid() override;
    bool ShowMoveRange(Game::HvUnit* unit);
    bool ShowAttackTargets(Game::HvUnit* unit, bool option) override;
    bool ShowAttackRange(Game::HvUnit* unit);
    /// false for an index off the map
    bool MarkTile(int index, int colour, bool apply);
    void ClearAttackMarksExcept(int index);
    /// puts the overlay's marks aside (true) or brings them back (false)
    void HideGridOverlay(bool hide);
    /// the grid and the map borders shown or hidden
    void ToggleGrid() override;
    bool IsGridVisible() const { return this->gridVisible; }
    void SetGridVisible(bool b) { this->gridVisible = b; }
    /// the tile joins the move range (colour 1, move mark set)
    void MarkMoveTile(int index);
    /// the tile at column, row shown as unload range (colour 3)
    void MarkUnloadTile(int column, int row);
    /// the tile leaves the move range
    void ClearMoveMark(int index);
    /// colour 2 or 6
    bool IsAttackMarked(int index) const;
    /// the players' money and every unit ("owner:letter@tile"), one line
    zString DescribeLiveMap() const;
    /// destroyed units still in the world, waiting for their turn to pass
    int GetNumDestroyedUnits() const { return this->destroyedUnits.Size(); }

protected:
    ~HvMapManager() override;

    // --- hooks of the live map
    void OnUnitDestroyed(Game::HvUnit* unit) override;
    void CancelOccupation(int owner, int tileIndex) override;
    void RefreshMinimap() override;

    // --- steps of level building (hvmapmanager_level.cc)
    Game::HvTerrain* CreateTerrainEntity(const zString& id, const matrix44& transform, const zString& rotationCode,
                                         int index);
    void AddMapBorders(const matrix44& transform, int index);
    int CountInnerNeighbours(int column, int row, int index);
    void CreateBorderPiece(const matrix44& transform, const zString& type, const zString& suffix,
                           const vector3& offset);
    zString ApplyRotation(const zString& resources, const zString& code);
    zString ApplyVariation(const zString& resources, const zString& current);
    Game::HvBuilding* CreateBuildingEntity(const zString& id, const matrix44& transform, int owner, int index);
    /// a base's production entries from the tile's unit letters, with the
    /// owner's unit definitions in a campaign chapter, else player 1's
    void FillProductionList(Game::HvBuilding* building, int owner, int index);
    void RefreshProductionList(Game::HvBuilding* building) override;
    Game::HvUnit* CreateUnitEntity(const zString& id, const matrix44& transform, int owner, const zString& letter);
    zString ApplyOwnerColor(const zString& name, int owner);
    void FaceUnit(Game::Entity* entity);
    int FindTerrainDefinition(const zString& id) const;
    int FindBuildingDefinition(const zString& id) const;
    int FindUnitDefinition(const zString& letter, int owner) const;
    /// the template's "Graphics"; false when the category lacks the template
    bool FindTemplateGraphics(const zString& category, const zString& id, zString& graphics) const;
    /// a template and a unit type for the letter
    bool CanCreateUnit(const zString& id, const zString& letter, int owner);
    /// takes the ground decals and headquarters beacons out of the graphics level
    void RemoveLevelGraphics();
    /// a flat box under the map whose top the mouse ray picks (category
    /// Environment); none without a physics level
    void AddPickGround(int width, int height);
    /// the level's trees on the map and its border pieces go
    void ClearTreesFromMap(int width, int height);
    void RemovePickGround();

    /// deletes the destroyed units of turns other than the current player's
    /// from the world, with their loaded signs
    void DeleteDestroyedUnits();
    /// both players' bookkeeping made anew
    void ResetPlayers();
    /// deletes the generated map files of the match's session type
    void DeleteGeneratedMaps(const zString& sessionType);
    /// writes the continue files (or the save file); false with a message on failure
    void SaveContinue(const zString& profile, const zString& sessionType);
    /// removes the profile's continue files: the match there has ended
    void DropContinue(const zString& profile);

    static HvMapManager* Singleton;

    HvRangeGrid rangeGrid;
    const float tileSize;
    zStream xmlStream;
    zString mapContent;
    bool gridVisible;
    bool continueSave;
    bool saveRefused;
    bool cursorPending;
    bool waitingForLastEvents;
    bool gridOverlayHidden;
    int mapSource;
    HvPathFinder pathFinder;
    Ptr<Game::Entity> cursorEntity;
    int cursorTile;
    int selectedUnitTile;
    int selectedUnitTileSaved;
    // the move marks are the live map's MoveRangeMarks()
    Util::Array<bool> moveMarksSaved;
    Util::Array<bool> targetMarks;
    Util::Array<bool> targetMarksSaved;
    Util::Array<bool> rangeMarks;
    Util::Array<bool> rangeMarksSaved;
    Util::Array<HvGridTile> gridTiles;
    /// the map-border pieces the level builder made
    Util::Array<Ptr<Game::Entity>> gridEntities;
    /// template ids by table and key ("table\nkey")
    Util::Dictionary<zString, zString> templateIds;
    /// the ground decals and headquarters beacons of the level
    Util::Array<Ptr<Graphics::HvGfxEntity>> levelGraphics;
    /// the pickable ground and the physics level it lies in
    Ptr<Physics::Shape> pickGround;
    Ptr<Physics::Level> pickGroundLevel;
    Game::HvUnit* selectedUnit;
    Game::HvUnit* selectedUnitSaved;
    /// a destroyed unit stays hidden in the world until the turn it fell in
    /// (that player's) is over: its attack and overlays may still use it
    struct DestroyedUnit
    {
        Ptr<Game::HvUnit> unit;
        int turnOf = 0;
    };
    Util::Array<DestroyedUnit> destroyedUnits;
    HvPlayerState* players[2];
    zString loadError;
};
} // namespace Managers

FoundationRegisterClass(Managers::HvMapManager);
