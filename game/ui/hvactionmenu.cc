//------------------------------------------------------------------------------
//  hvactionmenu.cc
//------------------------------------------------------------------------------
#include "game/ui/hvactionmenu.h"

#include <cmath>

#include "engine/gfx2/zgfxserver2.h"
#include "framework/ui/button.h"
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "game/application/hvsettings.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvunit.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvmapservices.h"
#include "game/ui/hvwindowparts.h"

// Drives the pop-up menu of actions for the selected unit. Opening binds the layout's buttons,
// moves the window to the screen position of the unit's target tile, then runs one update step per
// group of buttons, which asks the map and command services what is possible there. A click comes
// back as a named event, goes to the command services and asks the window to close. Two flags link
// these phases: continuingOccupation is set from outside before opening and changes the wait and
// occupy choices, while unloadMode is set during opening and read when the click arrives.
FoundationImplementClass(UI::HvActionMenu, UI::HvMoveableWindow);

namespace UI
{
HvActionMenu* HvActionMenu::Singleton = 0;

namespace
{
// Null while the service does not exist. Callers test the result, so the menu can still open and
// close without it.
HvCommandServices*
Commands()
{
    return HvCommandServices::HasInstance() ? HvCommandServices::Instance() : 0;
}

HvMapServices*
Map()
{
    return HvMapServices::HasInstance() ? HvMapServices::Instance() : 0;
}

// A null button is skipped, so a layout that lacks one of the elements does no harm here.
void
Enable(Button* b, bool on)
{
    if (b)
    {
        b->SetEnabled(on);
    }
}
} // namespace

//------------------------------------------------------------------------------
HvActionMenu::HvActionMenu() :
    unloadMode(false),
    continuingOccupation(false)
{
    z_assert(0 == Singleton);
    // The constructor registers the instance and the destructor clears it, so HasInstance()
    // follows the object's lifetime. A second menu alive at the same time would trip the assertion
    // above.
    Singleton = this;
    this->SetResourceName("gui/actionmenu");
}

HvActionMenu::~HvActionMenu()
{
    z_assert(Singleton);
    Singleton = 0;
}

HvActionMenu*
HvActionMenu::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
HvActionMenu::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    HvMoveableWindow::Open();
    this->SetDraggable(false);
    // Looks its elements up in the window's canvas, so it comes after the base class has opened
    // the window and before any step that enables a button.
    this->SetupButtons();
    Game::HvUnit* unit = Commands() ? Commands()->GetSelectedUnit() : 0;
    if (!unit)
    {
        // the menu belongs to a selected unit; without one it offers "abort" only
        for (Button* b : { this->loadButton.get_unsafe(), this->attackButton.get_unsafe(),
                           this->occupyButton.get_unsafe(), this->unloadButton.get_unsafe(),
                           this->waitButton.get_unsafe() })
        {
            Enable(b, false);
        }
        return;
    }
    this->PlaceOnTarget(unit);
    // Must run before UpdateLoadButtons, which may switch "wait" off again. In the other order a
    // unit moving onto an empty transporter would get "wait" back.
    this->UpdateWaitButton(unit);
    this->UpdateLoadButtons(unit);
    this->UpdateOccupyButton(unit);
    this->UpdateAttackButton(unit);
}

void
HvActionMenu::Close()
{
    if (this->IsOpen())
    {
        HvMoveableWindow::Close();
    }
}

void
HvActionMenu::SetupButtons()
{
    // Pairs the address of a button member with its element name, so that one loop can fill all
    // six. The name also serves as the key of the localized tooltip.
    struct Slot
    {
        Ptr<Button>* button;
        const char* name;
    };
    const Slot slots[] = { { &this->loadButton, "load" },     { &this->attackButton, "attack" },
                           { &this->occupyButton, "occupy" }, { &this->unloadButton, "unload" },
                           { &this->waitButton, "wait" },     { &this->abortButton, "abort" } };
    for (const Slot& s : slots)
    {
        *s.button = Parts::Find<Button>(this->GetCanvas(), s.name);
        // The pointer is assigned anew at each opening and is invalid when the layout has no such
        // button; the later steps then pass over it.
        if (s.button->isvalid())
        {
            (*s.button)->SetTooltipText(Parts::Localized(s.name));
            (*s.button)->SetTooltipDelay(0.5);
        }
    }
}

// Gives fractions of the screen with the origin at the top left, so y is flipped. A projected
// point of (0.5, 0.5) becomes (0.75, 0.25), right of the centre and above it.
vector2
HvActionMenu::ProjectToScreen(const vector3& world, const matrix44& viewProjection, int width, int height)
{
    vector4 p = viewProjection * vector4(world.x, world.y, world.z, 1.0f);
    // The perspective divide is left out for w = 0, which would otherwise divide by zero.
    if (p.w != 0.0f)
    {
        p.x /= p.w;
        p.y /= p.w;
    }
    // Without a usable display size the fractions come straight from the projected point, which
    // also avoids dividing by zero below.
    if (width <= 0 || height <= 0)
    {
        return vector2((p.x + 1.0f) / 2.0f, (1.0f - p.y) / 2.0f);
    }
    // The halves are whole pixels. Even sizes give the same result as the formula above; at an odd
    // width of 1025 the half is 512, and the right edge (p.x = 1) lands at 1024/1025 instead of 1.
    const float halfW = float(width / 2);
    const float halfH = float(height / 2);
    return vector2(halfW * (p.x + 1.0f) / float(width), halfH * (1.0f - p.y) / float(height));
}

void
HvActionMenu::PlaceOnTarget(Game::HvUnit* unit)
{
    // Without a map or graphics server the window stays where the base class opened it.
    if (!Map() || !zGfxServer2::HasInstance())
    {
        return;
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    const matrix44 viewProjection = gfx->GetTransform(zGfxServer2::View) * gfx->GetTransform(zGfxServer2::Projection);
    const HvSettings* settings = HvSettings::Instance();
    // The target tile counts, not the tile the unit stands on; the two differ when the unit is
    // about to move.
    const vector3 world = Map()->TileIndexToPosition(unit->GetTargetTile());
    this->MoveTo(ProjectToScreen(world, viewProjection, settings->screenWidth, settings->screenHeight));
}

void
HvActionMenu::UpdateWaitButton(Game::HvUnit* unit)
{
    const bool building = Map() && Map()->GetBuildingOnTile(unit->GetTargetTile());
    // "Wait" is refused in one case: the target tile holds a building whose occupation the unit is
    // carrying on.
    Enable(this->waitButton.get_unsafe(), building ? !this->continuingOccupation : true);
}

void
HvActionMenu::UpdateLoadButtons(Game::HvUnit* unit)
{
    // Starts from "neither possible" each time, so that a flag or button state from an earlier
    // opening cannot survive.
    this->unloadMode = false;
    Enable(this->loadButton.get_unsafe(), false);
    Enable(this->unloadButton.get_unsafe(), false);
    Game::HvUnit* other = Map() ? Map()->GetUnitOnTile(unit->GetTargetTile()) : 0;
    // Another unit on the target tile makes this a loading question. If the tile is empty or holds
    // the unit itself, the else branch considers unloading instead.
    if (other && other != unit)
    {
        if (Game::HvUnit::IsTransporterLetter(other->GetString(HvMapUnit::UnitId)))
        {
            // A transporter that already carries something leaves both buttons off and tells the
            // player why.
            if (other->CarriesCargo())
            {
                if (Managers::HvGuiManager::HasInstance())
                {
                    Managers::HvGuiManager::Instance()->ShowMessageBox(Parts::Localized("transporterFull"), false);
                }
            }
            else
            {
                Enable(this->loadButton.get_unsafe(), true);
                // The transporter already holds the tile, so the unit may board it but not stop
                // there.
                Enable(this->waitButton.get_unsafe(), false);
            }
        }
    }
    else if (Game::HvUnit::IsTransporterLetter(unit->GetString(HvMapUnit::UnitId)) && unit->CarriesCargo() &&
             Commands() && Commands()->HasFreeUnloadTile())
    {
        this->unloadMode = true;
        Enable(this->unloadButton.get_unsafe(), true);
    }
}

void
HvActionMenu::UpdateOccupyButton(Game::HvUnit* unit)
{
    const int target = unit->GetTargetTile();
    Game::HvBuilding* building = Map() ? Map()->GetBuildingOnTile(target) : 0;
    bool occupy = false;
    if (building)
    {
        // An occupation under way was checked when it began, so owner, type and tile are not
        // tested again.
        if (this->continuingOccupation)
        {
            occupy = true;
        }
        else
        {
            Game::HvUnit* there = Map()->GetUnitOnTile(target);
            // A new occupation needs the tile free or held by this unit, a building of a different
            // owner, and a unit type with the right to occupy. A unit of owner 1 on a building of
            // owner 1 gets false.
            occupy = (!there || there == unit) &&
                     building->GetInt(HvMapBuilding::Owner) != unit->GetInt(HvMapUnit::Owner) && Commands() &&
                     Commands()->CanOccupyType(unit->GetString(HvMapUnit::UnitId));
        }
    }
    Enable(this->occupyButton.get_unsafe(), occupy);
}

void
HvActionMenu::UpdateAttackButton(Game::HvUnit* unit)
{
    bool canAttack = Map() && Map()->ShowAttackTargets(unit, false);
    // after a move, only a type with the match's right to attack then
    if (unit->GetTargetTile() != unit->GetTileIndex() &&
        !(Commands() && Commands()->MayMoveAndAttackType(unit->GetString(HvMapUnit::UnitId))))
    {
        canAttack = false;
    }
    // Covers both refusals, no target found and the move rule overruling a found one, so the grid
    // does not keep a display for a disabled button.
    if (!canAttack && Map())
    {
        Map()->ResetGrid();
    }
    Enable(this->attackButton.get_unsafe(), canAttack);
}

// A known name closes the menu even if there are no command services to carry it out. An unknown
// one returns false and leaves the menu open, though the camera has been released by then.
bool
HvActionMenu::HandleEvent(Event* e)
{
    Parts::LockCamera(false);
    Parts::StopCameraFollowing();
    const zString& name = e->GetName();
    HvCommandServices* commands = Commands();
    bool handled = true;
    if (name == "Wait")
    {
        if (commands)
        {
            commands->ExecuteMenuAction(2);
        }
    }
    else if (name == "Attack")
    {
        if (commands)
        {
            commands->ExecuteMenuAction(10);
        }
    }
    else if (name == "Load" || name == "Unload")
    {
        if (commands)
        {
            // The direction comes from the flag set at opening, not from which of the two names
            // arrived.
            commands->LoadOrUnloadSelected(this->unloadMode);
        }
    }
    else if (name == "Occupy")
    {
        if (commands)
        {
            if (this->continuingOccupation)
            {
                commands->ContinueSelectedOccupation();
            }
            else
            {
                commands->ExecuteMenuAction(6);
            }
        }
    }
    else if (name == "Abort")
    {
        if (commands)
        {
            commands->ExecuteMenuAction(8);
        }
    }
    else
    {
        handled = false;
    }
    if (handled)
    {
        Parts::ClickSound();
        this->RequestClose();
    }
    return handled;
}
} // namespace UI
