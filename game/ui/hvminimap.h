#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::HvMinimap

    The head-up window that shows the whole map from above ("gui/minimap"):
    the level rendered once by an overhead camera into "rt_minimap", the
    units as 4 x 4 points in "unit_points", an icon per building, the map
    outside the camera's view darkened in "screen_rect" by the view masks,
    and a compass that follows the camera's turns. A click on the map moves
    the camera there. The level is rendered again only on request and never
    while a unit's move is carried out; a moving unit leaves a trail of
    points until its move ends. One instance at a time.

    hvminimap.cc: opening, closing, set-up, compass, icons and the click;
    hvminimap_draw.cc: the per-frame drawing.
*/
#include "engine/mathlib/vector3.h"
#include "game/ui/hvminimapdraw.h"
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

namespace Game
{
class HvUnit;
class HvBuilding;
} // namespace Game
namespace Graphics
{
class OffscreenLevelRenderer;
}
namespace Message
{
class HvCameraValues;
}

namespace UI
{
class Label;
class Button;

class HvMinimap : public HvMoveableWindow, public HvMinimapFace
{
    FoundationDeclareClass(HvMinimap);
public:
    /// what the minimap reads of the live map (the map manager unless a test sets another)
    class MapView
    {
    public:
        virtual ~MapView() = default;
        virtual int GetMapWidth() const = 0;
        virtual int GetMapHeight() const = 0;
        /// world x and z of tile 0
        virtual float GetOriginX() const = 0;
        virtual float GetOriginZ() const = 0;
        virtual Game::HvUnit* GetUnit(int tile) const = 0;
        virtual Game::HvBuilding* GetBuilding(int tile) const = 0;
        virtual vector3 TileIndexToPosition(int tile) const = 0;
        virtual bool IsGridVisible() const = 0;
        virtual void SetGridVisible(bool visible) = 0;
        virtual void HideCursor(bool hide) = 0;
        virtual void HideGridOverlay(bool hide) = 0;
    };

    /// compass directions by index, "N" .. "NW"
    static const char* const Directions[8];
    static constexpr int DefaultCompass = 5;

    HvMinimap();
    static HvMinimap* Instance();
    static bool HasInstance() { return 0 != Singleton; }
    /// a map view of the test's; null: the map manager
    static void SetMapView(MapView* view);

    /// size by display, place from the profile, rendering set up
    void Open() override;
    /// writes the place and shown state into the profile
    void Close() override;
    bool HandleEvent(Event* e) override;
    /// the level picture on the first frame, then Update
    void OnFrame() override;

    // HvMinimapFace
    void RotateCompassLeft() override;
    void RotateCompassRight() override;
    void ResetCompass() override;
    void ResetMap() override { this->Reset(); }
    void RequestRefresh() override { this->refreshRequested = true; }
    void SetHeadquartersBlinking(bool on, int player) override;
    void OnMapChanged() override;
    /// the level picture asked for by the frame work, when one is due
    void RenderPendingLevel() override;

    /// back to the state after construction
    void Reset();
    /// every unit's point anew
    void DrawUnitPoints();
    /// the map's units and buildings, one entry per tile
    void CollectMapEntities();
    /// one frame's work after the first: refresh, trail, view area
    void Update();

    const HvMinimapGeometry& GetGeometry() const { return this->geometry; }
    HvMinimapSurface& GetPointsSurface() { return this->points; }
    HvMinimapSurface& GetViewSurface() { return this->view; }
    HvMinimapPainter& GetPainter() { return this->painter; }
    int GetCompassIndex() const { return this->compassIndex; }
    int GetTrackedUnit() const { return this->trackedUnit; }
    bool IsReady() const { return this->ready; }
    bool IsRefreshRequested() const { return this->refreshRequested; }
    /// level pictures rendered since construction
    int GetLevelRenders() const { return this->levelRenders; }
    /// the icon texture of a building type letter and owner
    static zString BuildingIconTexture(const zString& letter, int owner);
    const Util::Array<Ptr<Label>>& GetBuildingIcons() const { return this->buildingIcons; }

protected:
    ~HvMinimap() override;

private:
    MapView* Map() const;
    /// masks, compass, image elements, renderer, textures, icons; sets ready
    void SetupRendering();
    void SetupCompass();
    void SetupCamera();
    void CreateBuildingIcons();
    void UpdateBuildingIconTextures();
    void ShowCompass(int index, bool show);
    /// renders the level with units, markers, fog, cursor, grid and box hidden
    void RenderLevel();
    void PrepareSceneForRender(bool hide);
    void SwitchFog(bool hide);
    int TrackUnit(Game::HvUnit* unit);
    void DrawTrail();
    void UpdateViewArea(bool forced);
    /// the dot of a unit: position, owner and marker
    static HvMinimapPainter::Dot DotOf(Game::HvUnit* unit);

    static HvMinimap* Singleton;
    static MapView* testMapView;

    HvMinimapGeometry geometry;
    HvMinimapPainter painter;
    HvMinimapSurface points;
    HvMinimapSurface view;
    int compassIndex;
    Ptr<Label> compassElements[8];
    Ptr<Label> mapImage;
    Ptr<Button> pointsImage;
    Ptr<Label> maskImage;
    Ptr<Graphics::OffscreenLevelRenderer> levelRenderer;
    Util::Array<Ptr<Game::HvUnit>> unitList;
    Util::Array<Ptr<Game::HvBuilding>> buildingList;
    Ptr<Label> buildingTemplate;
    Util::Array<Ptr<Label>> buildingIcons;
    Ptr<Label> blueHeadquartersIcon;
    Ptr<Label> redHeadquartersIcon;
    Ptr<Foundation::RefCounted> environmentBox;
    Ptr<Message::HvCameraValues> cameraQuery;
    vector3 lastCentre;
    float lastDistance;
    int trackedUnit;
    float savedFog[2];
    bool ready;
    bool refreshRequested;
    /// the level picture is due at the next RenderPendingLevel
    bool levelPending;
    int frameCount;
    int levelRenders;
};
} // namespace UI
HvRegisterWindowClass(UI::HvMinimap, "UI::HvMinimap");
