//------------------------------------------------------------------------------
//  hvminimap.cc
//  Opening, closing, set-up, compass, building icons and the click.
//------------------------------------------------------------------------------
#include "game/ui/hvminimap.h"

#include <cmath>

#include "engine/gfx2/zcamera2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/scene/zsceneserver.h"
#include "engine/gfx2/zrenderpath2.h"
#include "foundation/core/debug.h"
#include "framework/game/entity.h"
#include "framework/graphics/offscreenlevelrenderer.h"
#include "framework/graphics/server.h"
#include "framework/managers/enventitymanager.h"
#include "framework/ui/button.h"
#include "framework/ui/event.h"
#include "framework/ui/label.h"
#include "framework/ui/server.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvunit.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvsoundservices.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/ui/hvhudparts.h"

// Runs the minimap window, which layers a level picture rendered offscreen, a texture of unit
// points and a texture for the view, and adds icons for buildings. Open restores the stored
// placement and sets the pixel size, then SetupRendering reads the map size, builds the textures
// and creates the icons. Map data comes through the MapView interface, from the live map manager
// or from a view set by SetMapView. OnMapChanged reads the tiles again and redraws, and a click on
// the points is converted to a tile that the active camera is centred on. Close stores the
// placement for the next Open.
FoundationImplementClass(UI::HvMinimap, UI::HvMoveableWindow);

namespace UI
{
HvMinimap* HvMinimap::Singleton = 0;
HvMinimap::MapView* HvMinimap::testMapView = 0;

const char* const HvMinimap::Directions[8] = { "N", "NE", "E", "SE", "S", "SW", "W", "NW" };

namespace
{
const char* const MaskPattern = "textures:leveleditor/minimap/%.2d.raw";

/// the map manager's live map
class ManagerMapView : public HvMinimap::MapView
{
public:
    // Looked up anew on each call, so this static object holds no pointer to a manager that may
    // come later or go away. Without a manager the map has size 0 and the queries return null,
    // zero or false.
    static Managers::HvMapManager* M()
    {
        return Managers::HvMapManager::HasInstance() ? Managers::HvMapManager::Instance() : 0;
    }
    int GetMapWidth() const override { return M() ? M()->GetMapWidth() : 0; }
    int GetMapHeight() const override { return M() ? M()->GetMapHeight() : 0; }
    float GetOriginX() const override { return M() ? M()->GetOriginX() : 0.0f; }
    float GetOriginZ() const override { return M() ? M()->GetOriginZ() : 0.0f; }
    Game::HvUnit* GetUnit(int tile) const override
    {
        // A tile the manager does not return is treated like an empty one.
        HvMapTile* t = M() ? M()->GetTile(tile) : 0;
        return t ? t->unit.get_unsafe() : 0;
    }
    Game::HvBuilding* GetBuilding(int tile) const override
    {
        HvMapTile* t = M() ? M()->GetTile(tile) : 0;
        return t ? t->building.get_unsafe() : 0;
    }
    vector3 TileIndexToPosition(int tile) const override { return M() ? M()->TileIndexToPosition(tile) : vector3(); }
    bool IsGridVisible() const override { return M() && M()->IsGridVisible(); }
    void SetGridVisible(bool visible) override
    {
        if (M())
        {
            M()->SetGridVisible(visible);
        }
    }
    void HideCursor(bool hide) override
    {
        if (M())
        {
            M()->HideCursor(hide);
        }
    }
    void HideGridOverlay(bool hide) override
    {
        if (M())
        {
            M()->HideGridOverlay(hide);
        }
    }
};

ManagerMapView managerMapView;
} // namespace

//------------------------------------------------------------------------------
HvMinimap::HvMinimap() :
    compassIndex(DefaultCompass),
    lastDistance(-999999.0f),
    trackedUnit(-1),
    savedFog{ 0.0f, 0.0f },
    ready(false),
    refreshRequested(true),
    levelPending(false),
    frameCount(0),
    levelRenders(0)
{
    // Only one minimap may exist at a time; the destructor clears the pointer so that another can
    // be created.
    z_assert(0 == Singleton);
    Singleton = this;
    this->SetResourceName("gui/minimap");
    this->Reset();
}

HvMinimap::~HvMinimap()
{
    z_assert(Singleton);
    // Close comes first because it still writes the window's placement. Reset then closes the
    // level renderer before its reference is dropped.
    if (this->IsOpen())
    {
        this->Close();
    }
    this->Reset();
    for (Ptr<Label>& e : this->compassElements)
    {
        e = 0;
    }
    this->maskImage = 0;
    this->blueHeadquartersIcon = 0;
    this->redHeadquartersIcon = 0;
    this->environmentBox = 0;
    this->cameraQuery = 0;
    this->points.Release();
    this->view.Release();
    Singleton = 0;
}

HvMinimap*
HvMinimap::Instance()
{
    z_assert(Singleton);
    return Singleton;
}

void
HvMinimap::SetMapView(MapView* v)
{
    // The pointer is static and is not cleared by the destructor, so it outlasts a minimap.
    // Whoever sets a view must keep it alive and set 0 before deleting it; 0 returns to the live
    // map.
    testMapView = v;
}

HvMinimap::MapView*
HvMinimap::Map() const
{
    return testMapView ? testMapView : &managerMapView;
}

void
HvMinimap::Reset()
{
    this->cameraQuery = Message::HvCameraValues::Create();
    this->lastCentre = vector3(-99.9f, -999.9f, -9999.9f);
    this->lastDistance = -999999.0f;
    // An open renderer is closed before the reference goes, since dropping the reference need not
    // destroy it if others hold one.
    if (this->levelRenderer.isvalid() && this->levelRenderer->IsOpen())
    {
        this->levelRenderer->Close();
    }
    this->levelRenderer = 0;
    this->mapImage = 0;
    this->pointsImage = 0;
    this->buildingTemplate = 0;
    this->frameCount = 0;
    this->trackedUnit = -1;
    this->refreshRequested = true;
    this->levelPending = false;
    this->ready = false;
    this->compassIndex = DefaultCompass;
    this->unitList.Clear();
    this->buildingList.Clear();
    this->buildingIcons.Clear();
}

//------------------------------------------------------------------------------
void
HvMinimap::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    this->SetResourceName("gui/minimap");
    this->SetAdaptToAspect(false);
    HvMoveableWindow::Open();
    // Has to precede SetupRendering, which takes the texture size, the render target size and the
    // camera height from this width and height.
    HvMinimapGeometry::SizeForDisplay(HvParts::DisplayWidth(), this->geometry.width, this->geometry.height);
    HvParts::ReadPlacement("MinimapPos", "MinimapShow", this->restPosition, this->onScreen);
    if (this->onScreen)
    {
        // A rest position of exactly (0, 0) stands for no stored place. The position is the
        // window's centre, so half the extent puts it into the top left corner: an extent of 0.2
        // by 0.3 gives (0.1, 0.15).
        if (0.0f != this->restPosition.x || 0.0f != this->restPosition.y)
        {
            this->PlaceAt(this->restPosition);
        }
        else
        {
            this->restPosition = vector2(this->extent.x / 2.0f, this->extent.y / 2.0f);
            this->MoveTo(this->restPosition);
        }
    }
    else
    {
        // Hidden means just beyond the left edge: with an extent of 0.2 the centre is at -0.1 and
        // the right border at 0. restPosition keeps the place to return to.
        this->PlaceAt(vector2(-this->extent.x / 2.0f, this->extent.y / 2.0f));
    }
    this->frameCount = 0;
    this->refreshRequested = true;
    this->SetupRendering();
}

void
HvMinimap::Close()
{
    if (!this->IsOpen())
    {
        return;
    }
    // While the window is slid out its current position lies off the screen, so the rest position
    // is written instead. Otherwise the next Open would bring it back out of sight.
    HvParts::WritePlacement("MinimapPos", "MinimapShow", this->onScreen ? this->position : this->restPosition,
                            this->onScreen);
    HvMoveableWindow::Close();
}

void
HvMinimap::SetupRendering()
{
    // Stays false through each early return below, so ready is set only after a complete set-up.
    this->ready = false;
    if (!this->painter.LoadViewMasks(MaskPattern))
    {
        return;
    }
    // Comes before the image check, so the compass is set up even if one of the images is missing.
    this->SetupCompass();
    this->mapImage = HvParts::Find<Label>(this, "minimap");
    this->pointsImage = HvParts::Find<Button>(this, "points");
    this->maskImage = HvParts::Find<Label>(this, "mapMask");
    if (this->pointsImage.isvalid())
    {
        this->pointsImage->SetPlayMouseOverSound(false);
    }
    if (!this->mapImage.isvalid() || !this->pointsImage.isvalid() || !this->maskImage.isvalid())
    {
        return;
    }
    this->refreshRequested = true;
    MapView* map = this->Map();
    // The four map values must be in place before Compute, and Compute before the camera and the
    // icons, which work from the geometry.
    this->geometry.mapWidth = map->GetMapWidth();
    this->geometry.mapHeight = map->GetMapHeight();
    this->geometry.originX = map->GetOriginX();
    this->geometry.originZ = map->GetOriginZ();
    this->geometry.Compute();

    const int w = this->geometry.width;
    const int h = this->geometry.height;
    // the level picture needs a device and the render path's "offscreen" section
    zRenderPath2* path = zSceneServer::HasInstance() ? zSceneServer::Instance()->GetRenderPath() : 0;
    if (path && path->FindSectionIndex("offscreen") >= 0 && Graphics::Server::HasInstance())
    {
        this->levelRenderer = Graphics::OffscreenLevelRenderer::Create();
        this->levelRenderer->SetSection("offscreen");
        this->levelRenderer->SetWidth(w);
        this->levelRenderer->SetHeight(h);
        this->levelRenderer->SetFormat(zTexture2::A8R8G8B8);
        // This name is the link to the picture: mapImage is given the texture "rt_minimap" below,
        // so both strings have to match. The same holds for "unit_points" and "screen_rect".
        this->levelRenderer->SetName("rt_minimap");
        this->levelRenderer->Open();
        if (this->levelRenderer->GetCamera())
        {
            this->levelRenderer->GetCamera()->SetCamera(zCamera2());
        }
        this->SetupCamera();
    }
    else
    {
        z_printf("HvMinimap: no render path section 'offscreen'; the minimap shows no level picture\n");
    }

    zGfxServer2* gfx = zGfxServer2::HasInstance() ? zGfxServer2::Instance() : 0;
    const int usage = zTexture2::CreateEmpty | zTexture2::Dynamic;
    // Without a graphics server the target is 0, and Setup still receives the size.
    this->points.Setup(w, h, gfx ? gfx->NewRenderTarget("unit_points", w, h, zTexture2::A8R8G8B8, usage, false) : 0);
    this->view.Setup(w, h, gfx ? gfx->NewRenderTarget("screen_rect", w, h, zTexture2::A8R8G8B8, usage, false) : 0);
    // The targets are created empty, so both are uploaded once before the elements show them.
    this->points.Upload();
    this->view.Upload();

    this->mapImage->SetTexture("rt_minimap");
    this->pointsImage->SetTexture("unit_points");
    this->maskImage->SetTexture("screen_rect");
    this->CreateBuildingIcons();

    this->environmentBox = 0;
    if (Managers::EnvEntityManager::HasInstance())
    {
        const Util::Array<Ptr<Managers::WorldServices::GfxEntity>> box =
            Managers::EnvEntityManager::Instance()->GetGraphicsEntities("|Level|Environment|box_1");
        if (box.Size() > 0)
        {
            // The first entity found is taken; without one, or without the manager, the box stays
            // 0.
            this->environmentBox = box[0].get_unsafe();
        }
    }
    // The level renderer is part of the condition: without the "offscreen" section the icons and
    // textures are set up, yet ready remains false.
    this->ready = this->mapImage.isvalid() && this->pointsImage.isvalid() && this->levelRenderer.isvalid();
}

void
HvMinimap::SetupCamera()
{
    if (!this->levelRenderer.isvalid() || !this->levelRenderer->GetCamera())
    {
        return;
    }
    const int mw = this->geometry.mapWidth;
    const int mh = this->geometry.mapHeight;
    // A map more than 4 tiles wider than high is fitted by its width, others by their height. At
    // width 406, a 30 by 20 map gives 30 * 4.0 = 120 and a 20 by 20 map 20 * 7.1 = 142; at another
    // width they give 159 and 136.
    const bool wide = mw - mh > 4;
    const bool large = 406 == this->geometry.width;
    const float h = wide ? float(mw) * (large ? 4.0f : 5.3f) : float(mh) * (large ? 7.1f : 6.8f);
    matrix44 m;
    // The order matters: the shift along z is turned by the -90 degrees about x into a height of
    // h, with the camera looking straight down. The sideways shift follows the rotation and so
    // acts in the map plane.
    m.translate(vector3(0.0f, 0.0f, h));
    m.rotate_x(-float(M_PI) / 2.0f);
    // Odd and even sizes need different shifts. A height of 20 gives dz = 1.0 + 10 * 0.03637 =
    // 1.3637, a height of 21 gives -4.0 + 11 * 0.03637, about -3.6.
    const float dx = (mw % 2) ? -3.8f : 1.4f;
    const float dz = ((mh % 2) ? -4.0f : 1.0f) + float(mh - 10) * 0.03637f;
    m.translate(vector3(dx, 0.0f, dz));
    this->levelRenderer->GetCamera()->SetTransform(m);
}

//------------------------------------------------------------------------------
void
HvMinimap::SetupCompass()
{
    for (int i = 0; i < 8; i++)
    {
        // Index 1 looks for "viewDirectionNE". All eight are hidden first, so that just the
        // current direction shows afterwards.
        zString name = zString("viewDirection") + Directions[i];
        this->compassElements[i] = HvParts::Find<Label>(this, name.Get());
        this->ShowCompass(i, false);
    }
    this->ShowCompass(this->compassIndex, true);
}

void
HvMinimap::ShowCompass(int index, bool show)
{
    // Accepts an index out of range or an element the layout lacks and then does nothing, so
    // callers need no check.
    if (index >= 0 && index < 8 && this->compassElements[index].isvalid())
    {
        this->compassElements[index]->SetVisible(show);
    }
}

void
HvMinimap::RotateCompassLeft()
{
    this->ShowCompass(this->compassIndex, false);
    // Left steps forward through Directions, from N to NE, and wraps from 7 to 0.
    this->compassIndex = (this->compassIndex + 1) % 8;
    this->ShowCompass(this->compassIndex, true);
}

void
HvMinimap::RotateCompassRight()
{
    this->ShowCompass(this->compassIndex, false);
    // Adding 7 is a step back by one modulo 8 that never goes negative: 0 becomes 7 and 3 becomes
    // 2.
    this->compassIndex = (this->compassIndex + 7) % 8;
    this->ShowCompass(this->compassIndex, true);
}

void
HvMinimap::ResetCompass()
{
    this->ShowCompass(this->compassIndex, false);
    this->compassIndex = DefaultCompass;
    this->ShowCompass(this->compassIndex, true);
}

//------------------------------------------------------------------------------
void
HvMinimap::CollectMapEntities()
{
    this->unitList.Clear();
    this->buildingList.Clear();
    MapView* map = this->Map();
    const int w = map->GetMapWidth();
    const int h = map->GetMapHeight();
    for (int row = 0; row < h; row++)
    {
        for (int column = 0; column < w; column++)
        {
            // Tiles are numbered row by row: column 3 in row 2 of a map 20 wide is 43. Empty tiles
            // are appended as null, so the position in either list equals the tile index.
            const int index = column + row * w;
            this->unitList.Append(map->GetUnit(index));
            this->buildingList.Append(map->GetBuilding(index));
        }
    }
}

zString
HvMinimap::BuildingIconTexture(const zString& letter, int owner)
{
    // "A" with owner 1 gives "textures:gui/mm_city_blue.dds". An unknown letter adds no kind, and
    // an owner outside 0 to 2 leaves the name without colour and extension.
    zString name = "textures:gui/mm_";
    if (letter == "A")
    {
        name = name + "city_";
    }
    else if (letter == "B")
    {
        name = name + "base_";
    }
    else if (letter == "C")
    {
        name = name + "headquarter_";
    }
    switch (owner)
    {
        case 0: name = name + "neutral.dds"; break;
        case 1: name = name + "blue.dds"; break;
        case 2: name = name + "red.dds"; break;
        default: break;
    }
    return name;
}

void
HvMinimap::CreateBuildingIcons()
{
    this->buildingTemplate = HvParts::Find<Label>(this, "building_template");
    // the stock layout has one; another layout without it only loses the icons
    if (!this->buildingTemplate.isvalid())
    {
        z_printf("HvMinimap: the layout has no 'building_template'; no building icons\n");
        // The unit and building lists are filled even when no icons can be made.
        this->CollectMapEntities();
        return;
    }
    this->buildingTemplate->SetTexture("textures:characters/none.dds");
    this->CollectMapEntities();
    for (int i = 0; i < this->buildingIcons.Size(); i++)
    {
        // Clearing the array alone would leave the old icons in the window, so each is first taken
        // out of its parent.
        if (this->buildingIcons[i].isvalid() && this->buildingIcons[i]->GetParent())
        {
            this->buildingIcons[i]->GetParent()->RemoveChildElement(this->buildingIcons[i].get_unsafe());
        }
    }
    this->buildingIcons.Clear();
    this->blueHeadquartersIcon = 0;
    this->redHeadquartersIcon = 0;
    // The divisors that map a pixel to the window's extent: at width 406 spanX is 401, so pixel 0
    // lies on the left border and pixel 401 on the right. The lower bound of 1 prevents a division
    // by zero for tiny sizes.
    const float spanX = float(std::max(1, this->geometry.width - 5));
    const float spanY = float(std::max(1, this->geometry.height - 5));
    for (int i = 0; i < this->buildingList.Size(); i++)
    {
        Game::HvBuilding* building = this->buildingList[i].get_unsafe();
        if (!building)
        {
            continue;
        }
        Element* clone = this->buildingTemplate->Clone(zString(), 0);
        if (!clone || !clone->IsA(Label::RTTI))
        {
            continue;
        }
        Label* icon = static_cast<Label*>(clone);
        const vector3 p3 = building->GetWorldPosition();
        int px, py;
        this->geometry.WorldToPixel(p3.x, p3.z, px, py);
        // Starts at the window's top left corner, since position is its centre. The result is a
        // screen position taken from where the window stands now.
        icon->SetScreenPosition(vector2(this->position.x - this->extent.x / 2.0f + float(px) * this->extent.x / spanX,
                                        this->position.y - this->extent.y / 2.0f + float(py) * this->extent.y / spanY));
        this->buildingIcons.Append(icon);
        // Headquarters icons are remembered by owner so that they can blink later; one with
        // another owner gets an icon but no reference.
        if (building->GetString(Game::HvBuilding::BuildingId) == "C")
        {
            const int owner = building->GetInt(5);
            if (1 == owner)
            {
                this->blueHeadquartersIcon = icon;
            }
            else if (2 == owner)
            {
                this->redHeadquartersIcon = icon;
            }
        }
    }
    this->UpdateBuildingIconTextures();
}

void
HvMinimap::UpdateBuildingIconTextures()
{
    // Icons exist for buildings only, while the list has an entry for each tile. The counter
    // advances past null entries in step with CreateBuildingIcons, so the list order must be the
    // same in both: buildings at tiles 4 and 9 use icons 0 and 1.
    int icon = 0;
    for (int i = 0; i < this->buildingList.Size() && icon < this->buildingIcons.Size(); i++)
    {
        Game::HvBuilding* building = this->buildingList[i].get_unsafe();
        if (!building)
        {
            continue;
        }
        this->buildingIcons[icon]->SetTexture(
            BuildingIconTexture(building->GetString(Game::HvBuilding::BuildingId), building->GetInt(5)));
        icon++;
    }
}

void
HvMinimap::SetHeadquartersBlinking(bool on, int player)
{
    // Player 1 means blue and any other number red; a side without a headquarters icon is ignored.
    Label* icon = (1 == player ? this->blueHeadquartersIcon : this->redHeadquartersIcon).get_unsafe();
    if (icon)
    {
        icon->SetBlinking(on);
    }
}

void
HvMinimap::OnMapChanged()
{
    this->trackedUnit = -1;
    // The lists must be read again first, because the icon textures are chosen from them.
    this->CollectMapEntities();
    this->UpdateBuildingIconTextures();
    this->DrawUnitPoints();
}

//------------------------------------------------------------------------------
bool
HvMinimap::HandleEvent(Event* e)
{
    const zString& name = e->GetName();
    if (name == "CloseMinimap")
    {
        HvSoundServices::Effect("ok_button");
        if (Managers::HvGuiManager::HasInstance())
        {
            // The button slides the window through the GUI manager instead of closing it.
            Managers::HvGuiManager::Instance()->ToggleWindowSlide(11);
        }
        return true;
    }
    if (name != "DotsClick")
    {
        return false;
    }
    // The click counts as handled even if the input manager or the UI server is absent.
    if (!Managers::HvInputManager::HasInstance() || !Server::HasInstance())
    {
        return true;
    }
    const float dw = float(HvParts::DisplayWidth());
    const float dh = float(HvParts::DisplayHeight());
    // The window's left border in pixels, from its centre and extent, not below 0. At 1000 pixels
    // with position 0.2 and extent 0.2 it is 200 - 100.5 = 99.5; a mouse at 0.3 then gives px =
    // 300 - 103.5 = 196.5.
    const float cornerX = std::max(0.0f, dw * this->position.x - (dw * this->extent.x / 2.0f + 0.5f));
    const float cornerY = std::max(0.0f, dh * this->position.y - (dh * this->extent.y / 2.0f + 0.5f));
    const vector2 mouse = Server::Instance()->GetMousePosition();
    const float px = mouse.x * dw - (cornerX + 4.0f);
    const float py = mouse.y * dh - (cornerY + 4.0f);
    const int tile = this->geometry.PixelToTileIndex(px, py);
    Game::Entity* camera = Managers::HvInputManager::Instance()->GetActiveCamera();
    // Without a camera or with an empty map there is nothing to centre on, so no message is sent.
    if (camera && this->geometry.mapWidth > 0 && this->geometry.mapHeight > 0)
    {
        Ptr<Message::HvSetCameraCoi> msg = Message::HvSetCameraCoi::Create();
        msg->centre = this->Map()->TileIndexToPosition(tile);
        camera->SendSync(msg.get_unsafe());
    }
    return true;
}
} // namespace UI
