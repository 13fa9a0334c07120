//------------------------------------------------------------------------------
//  hvguimanager_feeds.cc
//  What the managers hand the in-game windows: menus, info, task bar,
//  notices and overhead labels.
//------------------------------------------------------------------------------
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/gui/hvguimanager_faces.h"

#include "foundation/core/debug.h"
#include "framework/game/entity.h"
#include "framework/ui/canvas.h"
#include "framework/ui/element.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvcommandservices.h"
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

namespace Managers
{
namespace
{
// Answers false when no command service exists, so ShowNextPlayer and ShowComputerThinking treat a
// missing service as normal play. Both ask this first and leave windows, flags and buttons alone
// during a replay.
bool Replaying()
{
    return HvCommandServices::HasInstance() && HvCommandServices::Instance()->IsReplayingTurns();
}
} // namespace

// Opens the menu and locks the active camera by a direct message. Unlike LockCameraForMessageBox
// this leaves cameraLocked untouched, so the action menu alone does not stop ToggleIngameMenu or
// TogglePause. ReleaseCameraAndCloseActionMenu is the counterpart that frees the camera.
void
HvGuiManager::ShowActionMenu(bool continuingOccupation)
{
    UI::HvWindow* menu = this->Ensure(ActionMenu);
    if (!menu)
    {
        return;
    }
    if (UI::HvActionMenuFace* face = dynamic_cast<UI::HvActionMenuFace*>(menu))
    {
        face->SetContinuingOccupation(continuingOccupation);
    }
    if (!menu->IsOpen())
    {
        menu->Open();
    }
    if (HvInputManager::HasInstance() && HvInputManager::Instance()->GetActiveCamera())
    {
        Ptr<Message::HvLockCamera> msg = Message::HvLockCamera::Create();
        msg->lock = true;
        HvInputManager::Instance()->GetActiveCamera()->SendSync(msg.get_unsafe());
    }
}

// An empty list returns before Ensure, so a building with nothing to produce neither creates nor
// opens a menu. If the menu is already open, only its entries are replaced.
void
HvGuiManager::ShowBuildMenu(const Util::Array<Game::HvBuilding::ProductionEntry>& list)
{
    if (list.IsEmpty())
    {
        return;
    }
    UI::HvWindow* menu = this->Ensure(BuildMenu);
    if (!menu)
    {
        return;
    }
    // the info window's production strip shows the same units and would
    // cover the menu's entries
    this->HideInfoIcons();
    if (!menu->IsOpen())
    {
        menu->Open();
    }
    if (UI::HvBuildMenuFace* face = dynamic_cast<UI::HvBuildMenuFace*>(menu))
    {
        face->SetEntries(list);
    }
}

// Without a window the method returns before the lock, so the camera is not held for a screen that
// nobody can dismiss. The lock also sets cameraLocked, which keeps the pause and in-game menus
// from opening on top.
void
HvGuiManager::ShowExtraInfo()
{
    UI::HvWindow* w = this->Ensure(ExtraInfo);
    if (!w)
    {
        return;
    }
    if (!w->IsOpen())
    {
        w->Open();
    }
    this->currentScreen = w;
    this->currentScreenId = ExtraInfoScreen;
    this->LockCameraForMessageBox();
}

void
HvGuiManager::ShowExtraInfoPages(const Util::Array<HvInfoPage>& pages, int kindFlags)
{
    // The window has to be shown first: Face only casts what is already in the slot, so the
    // content would be dropped if the window had not been created yet.
    this->ShowExtraInfo();
    if (UI::HvExtraInfoFace* face = this->Face<UI::HvExtraInfoFace>(ExtraInfo))
    {
        face->SetContent(pages, kindFlags);
    }
}

// HideHud and RestoreHud must stay paired here. HideHud notes whether the minimap and info window
// were on screen, and RestoreHud uses those notes to slide them out again if the player had put
// them away.
void
HvGuiManager::ToggleOverview()
{
    // The window goes through List only when the slot was empty, so later toggles do not list it
    // again.
    if (!this->slots[Overview].isvalid())
    {
        this->List(this->Ensure(Overview));
    }
    UI::HvWindow* w = this->slots[Overview].get_unsafe();
    if (!w)
    {
        return;
    }
    if (w->IsOpen())
    {
        this->CloseWindow(18);
        this->RestoreHud();
    }
    else
    {
        this->HideHud();
        w->Open();
    }
}

void
HvGuiManager::UpdateInfoWindow(const HvInfoRecord& info)
{
    UI::HvWindow* w = this->slots[InfoWindow].get_unsafe();
    // Casting before the null test is fine, since dynamic_cast on a null pointer gives null. A
    // closed window is not filled at all, so callers must open it before sending a record.
    UI::HvInfoWindowFace* face = dynamic_cast<UI::HvInfoWindowFace*>(w);
    if (!w || !w->IsOpen() || !face)
    {
        return;
    }
    face->ClearInfo();
    // Entry 0 is not a row: its value is the owner for the header, or -1 when the record is empty.
    // With three entries, entry 0 feeds the header and entries 1 and 2 fill rows 1 and 2.
    const int owner = info.entries.Size() > 0 ? info.entries[0].value : -1;
    face->SetHeader(info.title, owner);
    face->SetDescription(info.ownerText);
    // lines beyond the eighth are dropped by the window
    for (int i = 1; i < info.entries.Size(); i++)
    {
        const HvInfoEntry& e = info.entries[i];
        face->SetRowIcon(i, e.key);
        // Zero counts as a real value and is shown as a number; a negative value means that the
        // entry carries text instead.
        if (e.value > -1)
        {
            face->SetRowValue(i, e.value);
        }
        else
        {
            face->SetRowText(i, e.text);
        }
    }
}

// A null building is ignored, and a building whose production list is empty also opens nothing,
// because ShowBuildMenu returns early.
void
HvGuiManager::OpenBuildMenu(Game::HvBuilding* base)
{
    if (base)
    {
        this->ShowBuildMenu(base->GetProductionList());
    }
}

void
HvGuiManager::SetEndOfTurnHighlight(bool on)
{
    if (UI::HvTaskBarFace* bar = this->Face<UI::HvTaskBarFace>(TaskBar))
    {
        bar->SetEndOfTurnHighlight(on);
    }
}

void
HvGuiManager::SetMenuButtonsEnabled(bool on)
{
    if (UI::HvTaskBarFace* bar = this->Face<UI::HvTaskBarFace>(TaskBar))
    {
        bar->SetButtonEnabled("ingame_menu", on);
        bar->SetButtonEnabled("toggle_overview", on);
    }
}

void
HvGuiManager::SetTaskBarWaiting(bool waiting)
{
    if (UI::HvTaskBarFace* bar = this->Face<UI::HvTaskBarFace>(TaskBar))
    {
        bar->SetRemoteWaitMode(waiting);
    }
    this->ShowWaitRemotePlayer(true);
}

// The index counts from zero: OpenTaskBar passes 0 for player 1 and 1 for player 2. Without a task
// bar the data is dropped, which is why OpenTaskBar sends it again after creating the window.
void
HvGuiManager::SetTaskBarPlayer(int index, const zString& name, int money)
{
    if (UI::HvTaskBarFace* bar = this->Face<UI::HvTaskBarFace>(TaskBar))
    {
        bar->SetPlayer(index, name, money);
    }
}

// A missing task bar counts as disabled. RequestSave builds on this answer, so saving is refused
// as well while there is no task bar.
bool
HvGuiManager::IsEndOfTurnEnabled() const
{
    UI::HvTaskBarFace* bar = this->Face<UI::HvTaskBarFace>(TaskBar);
    return bar && bar->IsEndOfTurnEnabled();
}

void
HvGuiManager::ShowNextPlayer(const zString& playerName)
{
    if (Replaying())
    {
        return;
    }
    UI::HvWindow* w = this->Ensure(NextPlayer);
    // The flag is set and the buttons are disabled even if the window could not be created.
    // OnNextPlayerClosed undoes both, so it has to follow each call that got past the replay test.
    this->nextPlayerShown = true;
    if (w)
    {
        if (UI::HvNextPlayerFace* face = dynamic_cast<UI::HvNextPlayerFace*>(w))
        {
            // The name is set before Open, and also when the window is already open, so a second
            // call just changes the name.
            face->SetPlayerName(playerName);
        }
        if (!w->IsOpen())
        {
            w->Open();
        }
    }
    if (UI::HvTaskBarFace* bar = this->Face<UI::HvTaskBarFace>(TaskBar))
    {
        bar->SetButtonEnabled("nextUnit", false);
        bar->SetButtonEnabled("toggle_overview", false);
    }
}

// Window, flag and buttons move together: true opens the window and disables both buttons, false
// closes it and enables them. The flag and buttons follow the argument even when there is no
// window.
void
HvGuiManager::ShowComputerThinking(bool on)
{
    if (Replaying())
    {
        return;
    }
    UI::HvWindow* w = this->Ensure(ComputerThinking);
    if (w)
    {
        if (!on)
        {
            if (w->IsOpen())
            {
                w->Close();
            }
        }
        else if (!w->IsOpen())
        {
            w->Open();
        }
    }
    this->computerThinkingShown = on;
    if (UI::HvTaskBarFace* bar = this->Face<UI::HvTaskBarFace>(TaskBar))
    {
        bar->SetButtonEnabled("nextUnit", !on);
        bar->SetButtonEnabled("toggle_overview", !on);
    }
}

// Safe to repeat with the same argument, as the window is opened or closed only when its state
// differs. The flag is updated in every case.
void
HvGuiManager::ShowWaitRemotePlayer(bool on)
{
    UI::HvWindow* w = this->Ensure(WaitRemotePlayer);
    if (w)
    {
        if (on && !w->IsOpen())
        {
            w->Open();
        }
        else if (!on && w->IsOpen())
        {
            w->Close();
        }
    }
    this->waitRemoteShown = on;
}

void
HvGuiManager::ShowLastEvents()
{
    UI::HvWindow* w = this->Ensure(LastEvents);
    // Returning for an open window means that end of turn is disabled only at the moment of
    // opening; a repeated call does not disable it again.
    if (!w || w->IsOpen())
    {
        return;
    }
    w->Open();
    if (UI::HvTaskBarFace* bar = this->Face<UI::HvTaskBarFace>(TaskBar))
    {
        bar->SetEndOfTurnEnabled(false);
    }
}

// Creates and opens the overhead window on first use. The result is null when the window is
// missing or has another face, so callers must test it. Labels are taken down with
// RemoveOverheadLabel.
UI::Element*
HvGuiManager::CreateOverheadLabel()
{
    UI::HvWindow* w = this->Ensure(Overhead);
    if (!w)
    {
        return 0;
    }
    if (!w->IsOpen())
    {
        w->Open();
    }
    UI::HvOverheadFace* face = dynamic_cast<UI::HvOverheadFace*>(w);
    return face ? face->CreateLabel() : 0;
}

void
HvGuiManager::RemoveOverheadLabel(UI::Element* label)
{
    // Reads the slot instead of calling Ensure, so removing a label never creates the window. A
    // null label or a window without a canvas is ignored.
    UI::HvWindow* w = this->slots[Overhead].get_unsafe();
    if (w && w->GetCanvas() && label)
    {
        w->GetCanvas()->RemoveChildElement(label);
    }
}

void
HvGuiManager::SetEndOfTurnEnabled(bool on)
{
    if (UI::HvTaskBarFace* bar = this->Face<UI::HvTaskBarFace>(TaskBar))
    {
        bar->SetEndOfTurnEnabled(on);
    }
}

void
HvGuiManager::SetNextUnitEnabled(bool on)
{
    if (UI::HvTaskBarFace* bar = this->Face<UI::HvTaskBarFace>(TaskBar))
    {
        bar->SetButtonEnabled("nextUnit", on);
    }
}

bool
HvGuiManager::IsNextUnitEnabled() const
{
    UI::HvTaskBarFace* bar = this->Face<UI::HvTaskBarFace>(TaskBar);
    return bar && bar->IsNextUnitEnabled();
}

void
HvGuiManager::UpdateTaskBarCurrentPlayer()
{
    if (UI::HvTaskBarFace* bar = this->Face<UI::HvTaskBarFace>(TaskBar))
    {
        bar->UpdateCurrentPlayer();
    }
}

void
HvGuiManager::StartRemoteWait(bool on)
{
    if (UI::HvTaskBarFace* bar = this->Face<UI::HvTaskBarFace>(TaskBar))
    {
        bar->SetRemoteWaitMode(on);
    }
    this->ShowWaitRemotePlayer(true);
}

// Reverses what ShowNextPlayer did to the flag and the two buttons. It does not touch the window
// itself.
void
HvGuiManager::OnNextPlayerClosed()
{
    this->nextPlayerShown = false;
    if (UI::HvTaskBarFace* bar = this->Face<UI::HvTaskBarFace>(TaskBar))
    {
        bar->SetButtonEnabled("nextUnit", true);
        bar->SetButtonEnabled("toggle_overview", true);
    }
}

// Looks at the slot only, so asking does not create the window.
bool
HvGuiManager::IsLastEventsOpen() const
{
    const UI::HvWindow* w = this->slots[LastEvents].get_unsafe();
    return w && w->IsOpen();
}

void
HvGuiManager::SetProduceIcons(const Util::Array<zString>& texturePaths)
{
    if (UI::HvInfoWindowFace* face = this->Face<UI::HvInfoWindowFace>(InfoWindow))
    {
        face->ShowIcons(texturePaths);
    }
}

void
HvGuiManager::HideInfoIcons()
{
    if (UI::HvInfoWindowFace* face = this->Face<UI::HvInfoWindowFace>(InfoWindow))
    {
        face->HideIcons();
    }
}

void
HvGuiManager::ReleaseCameraAndCloseActionMenu()
{
    // Frees the camera and ends its following even when no action menu exists, because the lock
    // may have been sent without one.
    this->SendToCamera(false, true);
    if (this->slots[ActionMenu].isvalid())
    {
        this->slots[ActionMenu]->RequestClose();
    }
}

void
HvGuiManager::CloseBuildMenu()
{
    if (this->slots[BuildMenu].isvalid())
    {
        this->slots[BuildMenu]->RequestClose();
    }
}

// Like the other minimap calls below, this does nothing without a minimap, and the request is not
// kept for a window created later.
void
HvGuiManager::ResetMinimap()
{
    if (UI::HvMinimapFace* face = this->Face<UI::HvMinimapFace>(Minimap))
    {
        face->ResetMap();
    }
}

void
HvGuiManager::RequestMinimapRefresh()
{
    if (UI::HvMinimapFace* face = this->Face<UI::HvMinimapFace>(Minimap))
    {
        face->RequestRefresh();
    }
}

void
HvGuiManager::RotateMinimapCompassLeft()
{
    if (UI::HvMinimapFace* face = this->Face<UI::HvMinimapFace>(Minimap))
    {
        face->RotateCompassLeft();
    }
}

void
HvGuiManager::RotateMinimapCompassRight()
{
    if (UI::HvMinimapFace* face = this->Face<UI::HvMinimapFace>(Minimap))
    {
        face->RotateCompassRight();
    }
}

void
HvGuiManager::ResetMinimapCompass()
{
    if (UI::HvMinimapFace* face = this->Face<UI::HvMinimapFace>(Minimap))
    {
        face->ResetCompass();
    }
}

void
HvGuiManager::SetHeadquartersBlinking(bool on, int player)
{
    if (UI::HvMinimapFace* face = this->Face<UI::HvMinimapFace>(Minimap))
    {
        face->SetHeadquartersBlinking(on, player);
    }
}

void
HvGuiManager::MinimapMapChanged()
{
    if (UI::HvMinimapFace* face = this->Face<UI::HvMinimapFace>(Minimap))
    {
        face->OnMapChanged();
    }
}

// The number is not stored here, so a round set before the counter window exists has to be set
// again once it does.
void
HvGuiManager::SetRoundCounter(int round)
{
    if (UI::HvRoundCounterFace* counter = this->Face<UI::HvRoundCounterFace>(RoundCounter))
    {
        counter->SetRound(round);
    }
}

// Tells whether the window exists, not whether it is open or visible; HideHud leaves the answer
// true.
bool
HvGuiManager::HasTaskBar() const
{
    return this->slots[TaskBar].isvalid();
}

void
HvGuiManager::SetTaskBarMoney(int playerIndex, int amount)
{
    if (UI::HvTaskBarFace* bar = this->Face<UI::HvTaskBarFace>(TaskBar))
    {
        bar->SetMoney(playerIndex, amount);
    }
}
} // namespace Managers
