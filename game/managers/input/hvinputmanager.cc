//------------------------------------------------------------------------------
//  hvinputmanager.cc
//------------------------------------------------------------------------------
#include "game/managers/input/hvinputmanager.h"

#include "foundation/core/debug.h"
#include "framework/game/entity.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/input2/mouse.h"
#include "framework/managers/envquerymanager.h"
#include "framework/managers/timemanager.h"
#include "framework/managers/worldmanagers.h"
#include "framework/db2/dbserver.h"
#include "framework/loader/loaderserver.h"
#include "framework/loader/userprofile.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/session/hvstartfiles.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvappservices.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvinterfaceservices.h"
#include "game/services/hvmapservices.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvshellservices.h"
#include "game/services/hvsoundservices.h"
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

// Reads the mouse and keyboard once a frame and passes what they ask for to the command, map and
// GUI managers. OnFrame runs through a series of gates, each of which blocks more than the next:
// first everything, then clicks and keys, then the keys alone. Clicks become tile indices for the
// command services, while keys go through ShortcutKeys, EndTurnKey and CameraKeys. SaveGame stands
// apart from the frame and wraps the writing of a save in a held turn machine.
FoundationImplementClass(Managers::HvInputManager, Game::Manager);

namespace Managers
{
HvInputManager* HvInputManager::Singleton = 0;

namespace
{
// Without a query manager the answer is the same zero point that stands for no hit, so OnFrame
// finds no tile.
vector3 WorldMousePicker()
{
    if (!EnvQueryManager::HasInstance())
    {
        return vector3(0.0f, 0.0f, 0.0f);
    }
    return EnvQueryManager::Instance()->GetMousePos3d(HvInputManager::CollideMask);
}

// True just when the key went down, not while it is held, so one press acts once. A missing input
// server or keyboard reads as no key pressed.
bool KeyDown(Input2::Key::Code key)
{
    return Input2::InputServer::HasInstance() && Input2::InputServer::Instance()->GetKeyboard().isvalid()
        && Input2::InputServer::Instance()->GetKeyboard()->KeyWentDown(key);
}

bool ButtonDown(Input2::MouseButton::Code button)
{
    return Input2::InputServer::HasInstance() && Input2::InputServer::Instance()->GetMouse().isvalid()
        && Input2::InputServer::Instance()->GetMouse()->ButtonWentDown(button);
}

zString SessionType()
{
    return HvSessionServices::HasInstance() ? HvSessionServices::Instance()->GetSessionType() : zString();
}

// The result may be null. Callers test it, and a missing command service does not count as busy.
HvCommandServices* Commands()
{
    return HvCommandServices::HasInstance() ? HvCommandServices::Instance() : 0;
}

HvGuiManager* Gui()
{
    return HvGuiManager::HasInstance() ? HvGuiManager::Instance() : 0;
}

void ClickSound()
{
    HvSoundServices::Effect("ok_button");
}
} // namespace

// Never null: it starts with the world query, and SetMousePicker swaps a null for it, so OnFrame
// can call it without a test.
HvInputManager::MousePicker HvInputManager::mousePicker = WorldMousePicker;

//------------------------------------------------------------------------------
HvInputManager::HvInputManager() :
    keysLocked(false),
    cameraMoving(false),
    waitingForRemote(false),
    inputBlocked(false),
    activeCamera(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

HvInputManager::~HvInputManager()
{
    z_assert(Singleton);
    Singleton = 0;
}

HvInputManager*
HvInputManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
HvInputManager::SetMousePicker(MousePicker picker)
{
    mousePicker = picker ? picker : WorldMousePicker;
}

//------------------------------------------------------------------------------
void
HvInputManager::OnFrame()
{
    // A paused game or a locked camera stops the cursor too; the gates further down come after
    // UpdateCursor and leave it moving.
    if (HvAppServices::HasInstance() && HvAppServices::Instance()->IsGamePaused())
    {
        return;
    }
    HvGuiManager* gui = Gui();
    if (gui && gui->cameraLocked)
    {
        return;
    }
    const vector3 position = mousePicker();
    if (HvMapServices::HasInstance())
    {
        HvMapServices::Instance()->UpdateCursor(position);
    }
    // In turn states up to 4 the player may look around with the cursor but not act.
    if (HvSessionServices::HasInstance() && HvSessionServices::Instance()->GetTurnState() <= 4)
    {
        return;
    }
    if (this->waitingForRemote || this->inputBlocked)
    {
        return;
    }
    if (gui && (gui->nextPlayerShown || gui->IsLastEventsOpen()))
    {
        return;
    }
    if (HvSessionServices::HasInstance() && HvSessionServices::Instance()->IsThinkingWindowOpened())
    {
        return;
    }

    // nothing under the mouse (no hit, a window or the system GUI): no tile;
    // while the camera glides the view under the mouse is not the one clicked at
    const bool onMap = !(0.0f == position.x && 0.0f == position.y && 0.0f == position.z);
    // A tile of -1 marks a click with no target, and both buttons drop it below.
    const int tile = (onMap && !this->cameraMoving && HvMapServices::HasInstance())
        ? HvMapServices::Instance()->PositionToTileIndex(position.x, position.y, position.z)
        : -1;
    // When both buttons go down in the same frame, the left one wins. In the editor the right
    // button does nothing here.
    if (ButtonDown(Input2::MouseButton::LeftButton))
    {
        if (tile >= 0 && Commands())
        {
            Commands()->OnTileClicked(tile, true);
        }
    }
    else if (ButtonDown(Input2::MouseButton::RightButton) && SessionType() != "Editor")
    {
        if (tile >= 0 && Commands())
        {
            Commands()->OnRightClicked(tile);
        }
    }

    // Placed after the clicks, so that locked keys leave the mouse working.
    if (this->keysLocked)
    {
        return;
    }
    if (SessionType() != "Editor")
    {
        this->ShortcutKeys();
    }
    else if (KeyDown(Input2::Key::T_Key))
    {
        // the hot-seat test match ends its turns with T too
        this->EndTurnKey();
    }
    this->CameraKeys();
}

// The keys are tried in a fixed order and a handled one returns, so at most one shortcut runs a
// frame. OnFrame still calls CameraKeys afterwards.
void
HvInputManager::ShortcutKeys()
{
    HvGuiManager* gui = Gui();
    HvCommandServices* commands = Commands();
    if (KeyDown(Input2::Key::F6))
    {
        // In a remote match F6 does nothing and the remaining keys are still looked at.
        if (SessionType() != "Remote")
        {
            ClickSound();
            if (gui)
            {
                gui->RequestSave();
            }
            return;
        }
    }
    if (KeyDown(Input2::Key::T_Key))
    {
        this->EndTurnKey();
        return;
    }
    if (KeyDown(Input2::Key::C_Key))
    {
        ClickSound();
        if (gui)
        {
            gui->ToggleWindowSlide(28);
        }
        return;
    }
    if (KeyDown(Input2::Key::H_Key))
    {
        ClickSound();
        if (gui)
        {
            gui->showHealthBars = !gui->showHealthBars;
        }
        return;
    }
    if (KeyDown(Input2::Key::Z_Key))
    {
        ClickSound();
        if (gui)
        {
            gui->ToggleWindowSlide(18);
        }
        return;
    }
    if (KeyDown(Input2::Key::N_Key))
    {
        ClickSound();
        // The click sounds even when the step is refused: while a command is busy or the next-unit
        // button is disabled.
        if (!(commands && commands->IsBusy()) && gui && gui->IsNextUnitEnabled())
        {
            gui->SelectNextUnit();
        }
    }
}

void
HvInputManager::EndTurnKey()
{
    HvGuiManager* gui = Gui();
    HvCommandServices* commands = Commands();
    ClickSound();
    // The key obeys the same button state as the mouse, so it cannot end a turn that the task bar
    // does not offer to end.
    if (!(commands && commands->IsBusy()) && gui && gui->IsEndOfTurnEnabled())
    {
        if (commands)
        {
            commands->EndTurn();
        }
        // The cast gives null for an empty slot or another kind of window, and the highlight is
        // then left alone.
        if (UI::HvTaskBarFace* bar = dynamic_cast<UI::HvTaskBarFace*>(gui->GetSlot(HvGuiManager::TaskBar)))
        {
            bar->SetEndOfTurnHighlight(false);
        }
    }
}

void
HvInputManager::SendRotate(float angle)
{
    // The camera is a plain pointer that this manager does not own. Whoever set it must set null
    // before the entity goes away, or this send would reach a dead object.
    if (!this->activeCamera)
    {
        return;
    }
    Ptr<Message::HvRotateCamera> msg = Message::HvRotateCamera::Create();
    msg->angle = angle;
    this->activeCamera->SendSync(msg.get_unsafe());
}

// The keys form one chain, so a single one acts per frame, and Q comes before E when both go down
// together. The minimap compass is turned beside the camera to keep the two in step, and it also
// turns when no camera is set.
void
HvInputManager::CameraKeys()
{
    HvGuiManager* gui = Gui();
    if (KeyDown(Input2::Key::Q_Key))
    {
        this->SendRotate(-45.0f);
        if (gui)
        {
            gui->RotateMinimapCompassLeft();
        }
    }
    else if (KeyDown(Input2::Key::E_Key))
    {
        this->SendRotate(45.0f);
        if (gui)
        {
            gui->RotateMinimapCompassRight();
        }
    }
    else if (KeyDown(Input2::Key::O_Key))
    {
        if (this->activeCamera)
        {
            Ptr<Message::HvResetCamRotation> msg = Message::HvResetCamRotation::Create();
            this->activeCamera->SendSync(msg.get_unsafe());
        }
        if (gui)
        {
            gui->ResetMinimapCompass();
        }
    }
    else if (KeyDown(Input2::Key::M_Key))
    {
        ClickSound();
        if (gui)
        {
            gui->ToggleWindowSlide(11);
        }
    }
    else if (KeyDown(Input2::Key::I_Key))
    {
        ClickSound();
        if (gui)
        {
            gui->ToggleWindowSlide(12);
        }
    }
    else if (KeyDown(Input2::Key::G_Key))
    {
        this->GridKey();
    }
}

void
HvInputManager::GridKey()
{
    ClickSound();
    if (HvMapServices::HasInstance())
    {
        HvMapServices::Instance()->ToggleGrid();
    }
}

//------------------------------------------------------------------------------
/**
    The save's match file and its copy of the game database change
    together: both are noted before they are written, and when either is
    not written both get their old bytes back (or go, when new). A failed
    save says why in the game's box and on stderr, and play goes on.
*/
void
HvInputManager::SaveBothFiles(const zString& name)
{
    Loader::UserProfile* profile =
        Loader::LoaderServer::HasInstance() ? Loader::LoaderServer::Instance()->GetUserProfile() : 0;
    // (files a start still holds noted are not this save's to take back)
    const bool noted = profile && 0 == HvStartFiles::NumNoted();
    if (noted)
    {
        // Both paths are noted before the first write, as the old bytes are gone afterwards. A
        // save named "north" covers north.hvs and north.db4.
        HvStartFiles::Note(profile->GetSaveGamePath(name + ".hvs"));
        HvStartFiles::Note(profile->GetSaveGamePath(name + ".db4"));
    }
    const bool databaseSaved = SaveGameManager::Instance()->SaveGame(name + ".db4");
    // Asked only after SaveGame has run, so that it tells of this save. Without map services there
    // is no match file that could fail.
    const bool matchSaved = !HvMapServices::HasInstance() || !HvMapServices::Instance()->IsSaveRefused();
    if (noted)
    {
        // One failure is enough to take both files back: a written database beside a refused match
        // file is undone as well.
        databaseSaved && matchSaved ? HvStartFiles::Keep() : HvStartFiles::TakeBack();
    }
    // a match file that was not written was told by the map manager
    if (!databaseSaved && matchSaved)
    {
        zString text;
        text.Format("The match was not saved: %s", Db2::DbServer::Instance()->GetError().Get());
        // The text goes through "%s" because the database's error may itself contain percent
        // signs.
        z_warning("%s\n", text.Get());
        if (HvInterfaceServices::HasInstance())
        {
            HvInterfaceServices::Instance()->ShowOkMessageBox(text);
        }
    }
}

//------------------------------------------------------------------------------
void
HvInputManager::SaveGame()
{
    HvCommandServices* commands = Commands();
    // Refused before the turn machine is held, so this return leaves nothing to resume.
    if (commands && (commands->IsMatchOver() || 14 == commands->GetCommandState()))
    {
        return;
    }
    if (HvSessionServices::HasInstance())
    {
        // Everything from here to ResumeTurnMachine runs with the turn machine held. A return
        // added in between would have to resume it too.
        HvSessionServices::Instance()->HoldTurnMachine();
    }
    if (commands)
    {
        commands->EndTurn();
    }
    if (HvGuiManager* gui = Gui())
    {
        if (UI::HvTaskBarFace* bar = dynamic_cast<UI::HvTaskBarFace*>(gui->GetSlot(HvGuiManager::TaskBar)))
        {
            bar->SetEndOfTurnHighlight(false);
        }
    }
    if (HvMapServices::HasInstance())
    {
        HvMapServices::Instance()->SetContinueSave(false);
    }
    const bool campaign = HvAppServices::HasInstance() && 4 == HvAppServices::Instance()->GetGamePhase();
    zString name = HvShellServices::HasInstance() ? HvShellServices::Instance()->GetRunningMapName(campaign) : zString();
    // In a campaign the chapter's save name replaces the running map's name, provided the campaign
    // manager exists.
    if (campaign && HvCampaignManager::HasInstance())
    {
        name = HvCampaignManager::Instance()->GetChapterSaveName();
    }
    // With no name nothing is written, but the time sources and the turn machine below are still
    // set going again. The test for the manager also covers SaveBothFiles, which uses it without
    // asking.
    if (SaveGameManager::HasInstance() && !name.IsEmpty())
    {
        SaveBothFiles(name);
    }
    if (TimeManager::HasInstance())
    {
        TimeManager::Instance()->ContinueAllTimeSources();
    }
    if (HvSessionServices::HasInstance())
    {
        HvSessionServices::Instance()->ResumeTurnMachine();
    }
}
} // namespace Managers
