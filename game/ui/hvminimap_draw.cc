//------------------------------------------------------------------------------
//  hvminimap_draw.cc
//  The minimap's drawing: the level picture on request, the unit points,
//  the trail of a moving unit and the view area.
//------------------------------------------------------------------------------
#include "game/ui/hvminimap.h"

#include "engine/gfx2/zfogserver.h"
#include "framework/graphics/offscreenlevelrenderer.h"
#include "framework/managers/worldservices.h"
#include "framework/message/entitymessages.h"
#include "framework/ui/button.h"
#include "framework/ui/label.h"
#include "game/entities/hvunit.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvcommandservices.h"

namespace UI
{
namespace
{
// Without the command service no move counts as running, so refreshes and level renderings go
// ahead instead of being held back.
bool
MoveRunning()
{
    return HvCommandServices::HasInstance() && HvCommandServices::Instance()->IsExecutingMove();
}

// Null without the command service or a selection; TrackUnit answers null with -1, so nothing is
// then tracked.
Game::HvUnit*
SelectedUnit()
{
    return HvCommandServices::HasInstance() ? HvCommandServices::Instance()->GetSelectedUnit() : 0;
}
} // namespace

HvMinimapPainter::Dot
HvMinimap::DotOf(Game::HvUnit* unit)
{
    HvMinimapPainter::Dot d;
    const vector3 p = unit->GetWorldPosition();
    d.x = p.x;
    d.z = p.z;
    d.owner = unit->GetInt(4);
    d.marker = unit->GetMarkerState();
    return d;
}

void
HvMinimap::OnFrame()
{
    if (this->ready)
    {
        if (0 == this->frameCount)
        {
            // in the frame the window opens the level is not lit yet and
            // its picture comes out black: the next frame's Update takes it
            this->DrawUnitPoints();
            // The request stays set until an Update finds no move running, so a window opened
            // during a move gets its picture once the move has ended.
            this->refreshRequested = true;
            this->frameCount = 1;
        }
        else
        {
            this->Update();
        }
    }
    HvMoveableWindow::OnFrame();
}

// The order matters: a refresh first rebuilds the unit list, the trail then works on indices into
// that list, and the view area comes last because a refresh forces its redrawing.
void
HvMinimap::Update()
{
    const bool moving = MoveRunning();
    bool forced = false;
    // During a move the request is kept, not dropped; redrawing the points now would wipe the
    // trail.
    if (!moving && this->refreshRequested)
    {
        // Collected before anything is drawn, since both the points and the later level picture,
        // which hides the listed units, work from this list.
        this->CollectMapEntities();
        this->levelPending = true;
        this->DrawUnitPoints();
        if (this->mapImage.isvalid())
        {
            this->mapImage->SetDirty();
        }
        this->refreshRequested = false;
        forced = true;
    }
    // The last stretch is drawn before the end of the move is tested. Ending the tracking redraws
    // the points from an empty picture, which removes the trail. If another unit is selected while
    // a move still runs, the next frame starts tracking that one.
    if (-1 != this->trackedUnit)
    {
        this->DrawTrail();
        // The index may be older than the list, which a refresh can have rebuilt just above, hence
        // the size test.
        Game::HvUnit* unit = this->trackedUnit < this->unitList.Size() ? this->unitList[this->trackedUnit].get_unsafe() : 0;
        if (!MoveRunning() || (unit && unit != SelectedUnit()))
        {
            this->trackedUnit = -1;
            this->DrawUnitPoints();
        }
    }
    else if (moving)
    {
        this->trackedUnit = this->TrackUnit(SelectedUnit());
        if (-1 != this->trackedUnit)
        {
            this->DrawTrail();
        }
    }
    this->UpdateViewArea(forced);
}

/**
    The windows' frame work runs inside the graphics frame, where a second
    level rendering cannot begin: the picture is rendered from the GUI
    manager's frame, before the graphics frame.
*/
void
HvMinimap::RenderPendingLevel()
{
    // Tested again here because a move may have begun since Update set the flag; the picture then
    // stays pending until the move is over.
    if (this->levelPending && this->ready && !MoveRunning())
    {
        this->levelPending = false;
        this->RenderLevel();
        if (this->mapImage.isvalid())
        {
            this->mapImage->SetDirty();
        }
    }
}

void
HvMinimap::RenderLevel()
{
    if (!this->levelRenderer.isvalid())
    {
        return;
    }
    // The grid's state is read before the scene is hidden and written back afterwards, so the
    // rendering leaves it as it was.
    const bool grid = this->Map()->IsGridVisible();
    this->PrepareSceneForRender(true);
    this->levelRenderer->Render();
    this->PrepareSceneForRender(false);
    this->Map()->SetGridVisible(grid);
    this->levelRenders++;

}

// Called in pairs, true and then false, around one rendering. Units are kept out of the picture
// because the points layer shows them; drawn into it, they would stay at their old place until the
// next refresh.
void
HvMinimap::PrepareSceneForRender(bool hide)
{
    for (int i = 0; i < this->unitList.Size(); i++)
    {
        Game::HvUnit* unit = this->unitList[i].get_unsafe();
        if (!unit)
        {
            continue;
        }
        // Hiding goes to every listed unit, but only units in marker state 1 get their marker
        // back; the others would otherwise end up with one they did not have.
        if (hide || 1 == unit->GetMarkerState())
        {
            Ptr<Message::ShowUnitMarker> marker = Message::ShowUnitMarker::Create();
            marker->show = !hide;
            unit->SendSync(marker.get_unsafe());
        }
        Ptr<Message::GfxSetVisible> visible = Message::GfxSetVisible::Create();
        visible->SetVisible(!hide);
        unit->SendSync(visible.get_unsafe());
    }
    this->SwitchFog(hide);
    this->Map()->HideCursor(hide);
    this->Map()->HideGridOverlay(hide);
    if (this->environmentBox.isvalid())
    {
        // The box is held as a plain RefCounted and the cast is unchecked, so only a GfxEntity may
        // be stored in it.
        static_cast<Managers::WorldServices::GfxEntity*>(this->environmentBox.get_unsafe())->SetVisible(!hide);
    }
}

// Hiding moves both fog distances out to 10000 and keeps the old ones in savedFog. A second hide
// before the restore would save 10000 over the real distances.
void
HvMinimap::SwitchFog(bool hide)
{
    if (!zFogServer::HasInstance())
    {
        return;
    }
    zFogServer::FogLayer& fog = zFogServer::Instance()->secondaryFog;
    if (hide)
    {
        this->savedFog[0] = fog.nearDist;
        this->savedFog[1] = fog.farDist;
        fog.nearDist = 10000.0f;
        fog.farDist = 10000.0f;
    }
    else
    {
        fog.nearDist = this->savedFog[0];
        fog.farDist = this->savedFog[1];
    }
}

// Starts from an empty picture, so it also erases any trail. A surface of width 0 has not been set
// up and is left alone.
void
HvMinimap::DrawUnitPoints()
{
    if (0 == this->points.GetWidth())
    {
        return;
    }
    Util::Array<HvMinimapPainter::Dot> dots;
    for (int i = 0; i < this->unitList.Size(); i++)
    {
        if (Game::HvUnit* unit = this->unitList[i].get_unsafe())
        {
            dots.Append(DotOf(unit));
        }
    }
    this->painter.DrawUnitPoints(this->points, this->geometry, dots);
    // The painter changes only the copy in memory; nothing reaches the texture without this.
    this->points.Upload();
    if (this->pointsImage.isvalid())
    {
        this->pointsImage->SetDirty();
    }
}

// Gives the unit's index in unitList, or -1 for null or a unit not listed. The trail's colour and
// starting pixel are set here, so this has to come before the first DrawTrail.
int
HvMinimap::TrackUnit(Game::HvUnit* unit)
{
    if (!unit)
    {
        return -1;
    }
    for (int i = 0; i < this->unitList.Size(); i++)
    {
        if (this->unitList[i].get_unsafe() == unit)
        {
            this->painter.StartTrail(this->geometry, DotOf(unit));
            return i;
        }
    }
    return -1;
}

// Adds to the picture without clearing it; the blocks of earlier frames make up the trail.
void
HvMinimap::DrawTrail()
{
    if (this->trackedUnit < 0 || this->trackedUnit >= this->unitList.Size() || 0 == this->points.GetWidth())
    {
        return;
    }
    Game::HvUnit* unit = this->unitList[this->trackedUnit].get_unsafe();
    if (!unit)
    {
        return;
    }
    const vector3 p = unit->GetWorldPosition();
    this->painter.DrawTrail(this->points, this->geometry, p.x, p.z);
    this->points.Upload();
    if (this->pointsImage.isvalid())
    {
        this->pointsImage->SetDirty();
    }
}

void
HvMinimap::UpdateViewArea(bool forced)
{
    Game::Entity* camera =
        Managers::HvInputManager::HasInstance() ? Managers::HvInputManager::Instance()->GetActiveCamera() : 0;
    // Without an active camera the query keeps its last values, so the comparison below finds no
    // change and the mask stays where it was.
    if (camera)
    {
        camera->SendSync(this->cameraQuery.get_unsafe());
    }
    const vector3 c = this->cameraQuery->centre;
    const float d = this->cameraQuery->distance;
    const int step = HvMinimapGeometry::ViewMaskStep(d, this->cameraQuery->minDistance);
    // An exact comparison is enough: it only spares the redraw and upload while the camera stands
    // still.
    if (!forced && c.x == this->lastCentre.x && c.y == this->lastCentre.y && c.z == this->lastCentre.z
        && d == this->lastDistance)
    {
        return;
    }
    this->lastCentre = c;
    this->lastDistance = d;
    if (0 == this->view.GetWidth())
    {
        return;
    }
    this->painter.DrawViewArea(this->view, this->geometry, c.x, c.z, step);
    this->view.Upload();
    if (this->maskImage.isvalid())
    {
        this->maskImage->SetDirty();
    }
}
} // namespace UI
