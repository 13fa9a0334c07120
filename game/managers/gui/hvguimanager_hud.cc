//------------------------------------------------------------------------------
//  hvguimanager_hud.cc
//  Head-up windows, pausing menus and their music, message boxes, saving,
//  the next unit and the evaluation screen.
//------------------------------------------------------------------------------
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/gui/hvguimanager_faces.h"

#include "foundation/core/debug.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/locale/localeserver.h"
#include "framework/managers/timemanager.h"
#include "game/entities/hvunit.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/managers/map/hvplayerstate.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvappservices.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvmapservices.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvshellservices.h"
#include "game/services/hvsoundservices.h"
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

namespace Managers
{
namespace
{
// Passed to SlideWindowTo, which divides by it, so it must not be zero.
const float SlideTime = 0.3f;

// Falls back to the key itself when there is no locale server, so a message box still shows
// something.
zString Localized(const char* key)
{
    if (Locale::LocaleServer::HasInstance())
    {
        return Locale::LocaleServer::Instance()->GetLocaleText(key);
    }
    return zString(key);
}

// Checks the music category only. Without a sound service nothing counts as playing.
bool MusicPlaying(const char* name)
{
    return HvSoundServices::HasInstance() && HvSoundServices::Instance()->IsPlaying(name, HvSoundServices::MusicCategory);
}

// Stops the time sources as a whole. OpenPausingMenu calls it and ClosePausingMenu answers with
// ContinueAllTime; RequestSave calls it too, before its question appears.
void PauseAllTime()
{
    if (TimeManager::HasInstance())
    {
        TimeManager::Instance()->PauseAllTimeSources();
    }
}

void ContinueAllTime()
{
    if (TimeManager::HasInstance())
    {
        TimeManager::Instance()->ContinueAllTimeSources();
    }
}
} // namespace


//------------------------------------------------------------------------------
void
HvGuiManager::OpenMinimap()
{
    if (!this->slots[Minimap].isvalid())
    {
        this->List(this->Ensure(Minimap));
    }
    UI::HvWindow* w = this->slots[Minimap].get_unsafe();
    if (!w)
    {
        return;
    }
    OpenOrShow(w);
    UI::HvMoveableWindow* m = this->Moveable(Minimap);
    // Opening brings the minimap back, so one that was slid out before HideHud has to be slid out
    // again. The IsOnScreen test matters because ToggleWindowSlide is a toggle: called on a
    // minimap already outside, it would bring it in.
    if (!this->minimapWasIn && m && m->IsOnScreen())
    {
        this->ToggleWindowSlide(11);
    }
}

void
HvGuiManager::OpenInfoWindow()
{
    if (!this->slots[InfoWindow].isvalid())
    {
        this->List(this->Ensure(InfoWindow));
    }
    UI::HvWindow* w = this->slots[InfoWindow].get_unsafe();
    if (!w)
    {
        return;
    }
    if (!w->IsOpen())
    {
        w->Open();
    }
    UI::HvMoveableWindow* m = this->Moveable(InfoWindow);
    // The same rule as for the minimap, with the info window's own flag: only a window that is on
    // screen now but was not before gets slid away.
    if (!this->infoWindowWasIn && m && m->IsOnScreen())
    {
        this->ToggleWindowSlide(12);
    }
}

void
HvGuiManager::OpenTaskBar()
{
    if (!this->slots[TaskBar].isvalid())
    {
        this->List(this->Ensure(TaskBar));
    }
    UI::HvWindow* w = this->slots[TaskBar].get_unsafe();
    if (!w)
    {
        return;
    }
    OpenOrShow(w);
    if (HvCommandServices::HasInstance())
    {
        // Players are numbered from 1 in the command services but from 0 in the task bar, hence
        // the shift by one. A player without a state is skipped and leaves that entry as it was.
        for (int player = 1; player <= 2; player++)
        {
            HvPlayerState* state = HvCommandServices::Instance()->GetPlayerState(player);
            if (state)
            {
                this->SetTaskBarPlayer(player - 1, state->GetName(), state->GetMoney());
            }
        }
    }
}

void
HvGuiManager::OpenRoundCounter()
{
    UI::HvWindow* w = this->Ensure(RoundCounter);
    if (w)
    {
        OpenOrShow(w);
    }
}

// Must run before RestoreHud, which reads the two flags set here. The info window is asked to
// close while the others are only hidden; OpenInfoWindow opens it again later.
void
HvGuiManager::HideHud()
{
    if (UI::HvMoveableWindow* m = this->Moveable(Minimap))
    {
        // The state is read before Hide so that it describes what the player had chosen and not
        // the effect of hiding. With no minimap the flag becomes false.
        this->minimapWasIn = m->IsOnScreen();
        m->Hide();
    }
    else
    {
        this->minimapWasIn = false;
    }
    if (UI::HvMoveableWindow* i = this->Moveable(InfoWindow))
    {
        this->infoWindowWasIn = i->IsOnScreen();
        i->RequestClose();
    }
    else
    {
        this->infoWindowWasIn = false;
    }
    if (this->slots[TaskBar].isvalid())
    {
        this->slots[TaskBar]->Hide();
    }
    if (this->slots[RoundCounter].isvalid())
    {
        this->slots[RoundCounter]->Hide();
    }
}

void
HvGuiManager::RestoreHud()
{
    this->OpenInfoWindow();
    this->OpenMinimap();
    this->OpenTaskBar();
    this->OpenRoundCounter();
    // The attack overlays are reopened only if they already exist; they are not created here.
    if (this->slots[AttackOverlayL].isvalid())
    {
        this->slots[AttackOverlayL]->Open();
    }
    if (this->slots[AttackOverlayR].isvalid())
    {
        this->slots[AttackOverlayR]->Open();
    }
    UI::HvWindow* menu = this->slots[ActionMenu].get_unsafe();
    // HideIngameOverlays hides an open action menu instead of closing it. This picks out exactly
    // that case, open but not visible, and shows the menu again with its state kept.
    if (menu && menu->IsOpen() && !menu->IsVisible())
    {
        menu->Show();
    }
}

// Clears the screen for a pausing menu. Each window's flag is reset along with it, so that the
// manager does not go on believing that a closed window is shown.
void
HvGuiManager::HideIngameOverlays()
{
    auto close = [this](int slot) {
        if (this->slots[slot].isvalid())
        {
            this->slots[slot]->RequestClose();
        }
    };
    close(AttackOverlayL);
    close(AttackOverlayR);
    if (this->slots[ActionMenu].isvalid() && this->slots[ActionMenu]->IsOpen())
    {
        this->slots[ActionMenu]->Hide();
    }
    close(BuildMenu);
    close(ComputerThinking);
    this->computerThinkingShown = false;
    close(NextPlayer);
    this->nextPlayerShown = false;
    close(WaitRemotePlayer);
    this->waitRemoteShown = false;
    close(Overview);
    close(DialogOverlayTL);
    close(DialogOverlayTR);
    close(DialogOverlayBL);
    close(DialogOverlayBR);
    if (this->slots[Briefing].isvalid())
    {
        this->dialoguePause = false;
        this->slots[Briefing]->RequestClose();
    }
    close(ExtraInfo);
    // ShowExtraInfo and ShowMessageBox both lock the camera through cameraLocked. Closing the
    // windows without this would leave the flag set, and ToggleIngameMenu and TogglePause would
    // keep refusing.
    if (this->cameraLocked)
    {
        this->UnlockCamera();
    }
    close(LastEvents);
    close(MiniMessageBox);
}

void
HvGuiManager::CloseHudWindows()
{
    if (this->slots[Minimap].isvalid())
    {
        this->slots[Minimap]->RequestClose();
    }
    if (this->slots[TaskBar].isvalid())
    {
        this->slots[TaskBar]->RequestClose();
    }
}

// Slides one of four head-up windows in or out, given its window id. Id 18, the overview, does not
// slide and is opened or closed instead; other ids are ignored.
void
HvGuiManager::ToggleWindowSlide(int id)
{
    if (18 == id)
    {
        UI::HvWindow* overview = this->slots[Overview].get_unsafe();
        if (overview && overview->IsOpen())
        {
            overview->Close();
        }
        else
        {
            this->OpenWindow(18);
        }
        return;
    }
    int slot = -1;
    switch (id)
    {
        case 11: slot = Minimap; break;
        case 12: slot = InfoWindow; break;
        case 15: slot = TaskBar; break;
        case 28: slot = RoundCounter; break;
        default: return;
    }
    UI::HvMoveableWindow* m = this->Moveable(slot);
    // A window in mid-slide is left alone, because sliding it out stores its current position as
    // the rest position, and a halfway point would become its new home. The task bar (15) is
    // exempt: its two targets are calculated and no rest position is stored.
    if (m && m->IsSliding() && 15 != id)
    {
        return;
    }
    if (!this->GetWindow(id))
    {
        return;
    }
    // Read again after GetWindow, so that a window which only then came into the slot is used; the
    // first result may have been null.
    m = this->Moveable(slot);
    if (!m)
    {
        return;
    }
    // Positions are window centres on a screen running from 0 to 1. For an extent of 0.2 by 0.3
    // the minimap goes to x = -0.1, its right edge on the left border, and the info window to x =
    // 1.1, its left edge on the right border.
    const vector2 e = m->GetExtent();
    vector2 target;
    if (m->IsOnScreen())
    {
        switch (id)
        {
            case 11: m->SetRestPosition(m->GetPosition()); target = vector2(-e.x / 2.0f, e.y / 2.0f); break;
            case 12: m->SetRestPosition(m->GetPosition()); target = vector2(1.0f + e.x / 2.0f, e.y / 2.0f); break;
            // A strip stays visible: with a height of 0.1 the centre goes to 1.03, so the top edge
            // is at 0.98. The round counter does the same at the top, where its lower edge ends at
            // 0.018.
            case 15: target = vector2(0.5f, e.y / 2.0f + 0.98f); break;
            default: m->SetRestPosition(m->GetPosition()); target = vector2(0.5f, 0.018f - e.y / 2.0f); break;
        }
        // The flag changes before the movement starts, so IsOnScreen tells where the window is
        // heading and not where it is during the slide.
        m->SetOnScreen(false);
    }
    else
    {
        // The task bar returns flush with the lower border, for a height of 0.1 at 0.95. The
        // others return to the rest position stored when they were slid out, so a place chosen by
        // the player is kept.
        target = (15 == id) ? vector2(0.5f, 1.0f - e.y / 2.0f) : m->GetRestPosition();
        m->SetOnScreen(true);
    }
    this->SlideWindowTo(id, target, SlideTime);
}

void
HvGuiManager::SlideWindowTo(int id, const vector2& target, float t)
{
    UI::HvWindow* w = this->GetWindow(id);
    // Windows that are missing or cannot move are skipped without notice. The RTTI test is what
    // makes the static_cast below valid.
    if (!w || !w->IsA(UI::HvMoveableWindow::RTTI))
    {
        return;
    }
    UI::HvMoveableWindow* m = static_cast<UI::HvMoveableWindow*>(w);
    const vector2 delta = target - m->GetPosition();
    const float distance = delta.Length();
    vector2 direction = delta;
    // Normalising would divide by zero when the window is already at its target, so a tiny delta
    // is passed on as it is.
    if (distance > 0.0000001f)
    {
        direction = delta * (1.0f / distance);
    }
    // The first argument has length 1 / t however far the window has to go; for t = 0.3 that is
    // about 3.33. The distance is handed over separately, together with the end point.
    m->SlideTo(direction * (1.0f / t), target, distance);
}

// Run when play begins. For the profile named "editor" it also shows a notice, and through
// ShowMessageBox that locks the camera.
void
HvGuiManager::PrepareHudForPlay()
{
    this->RestoreHud();
    this->ResetAttackOverlays();
    if (HvShellServices::HasInstance() && HvShellServices::Instance()->GetCurrentProfileName() == "editor")
    {
        this->ShowMessageBox(Localized("startedFromEditor"), false);
    }
}

//------------------------------------------------------------------------------
void
HvGuiManager::OpenPausingMenu(int id)
{
    // HideHud saves the window flags that ClosePausingMenu needs for its RestoreHud.
    // HideIngameOverlays then closes what is left and releases a held camera lock.
    this->HideHud();
    this->HideIngameOverlays();
    if (HvAppServices::HasInstance())
    {
        HvAppServices::Instance()->RequestGamePause(true);
    }
    // the in-game variant: the current screen stays open
    UI::HvWindow* w = this->GetWindow(id);
    // An open window is not listed or made the current screen a second time, but the pausing of
    // time and the change of music below still run.
    if (w && !w->IsOpen())
    {
        w->Open();
        this->List(w);
        this->currentScreen = w;
        this->currentScreenId = id;
    }
    PauseAllTime();
    if (HvSoundServices::HasInstance())
    {
        HvSoundServices* sound = HvSoundServices::Instance();
        // The game music and ambience are paused and not stopped, so ClosePausingMenu can let them
        // go on. Effects are stopped for good.
        if (MusicPlaying("gameMusic"))
        {
            sound->PauseSound("gameMusic", HvSoundServices::MusicCategory, true);
        }
        if (MusicPlaying("ambience"))
        {
            sound->PauseSound("ambience", HvSoundServices::MusicCategory, true);
        }
        sound->StopAllEffects();
        sound->PlaySound("guiMusic", HvSoundServices::MusicCategory);
    }
}

// Undoes OpenPausingMenu for the same id: the window closes, the menu music gives way to the game
// music, and the head-up windows return before the game and its time sources run again.
void
HvGuiManager::ClosePausingMenu(int id)
{
    this->CloseWindow(id);
    if (HvSoundServices::HasInstance())
    {
        HvSoundServices* sound = HvSoundServices::Instance();
        if (MusicPlaying("guiMusic"))
        {
            sound->StopSound("guiMusic", HvSoundServices::MusicCategory);
        }
        sound->PauseSound("gameMusic", HvSoundServices::MusicCategory, false);
        sound->PauseSound("ambience", HvSoundServices::MusicCategory, false);
    }
    this->RestoreHud();
    if (HvAppServices::HasInstance())
    {
        HvAppServices::Instance()->RequestGamePause(false);
    }
    ContinueAllTime();
}

void
HvGuiManager::ToggleIngameMenu()
{
    UI::HvWindow* pause = this->slots[PauseWindow].get_unsafe();
    UI::HvWindow* options = this->slots[InGameOptions].get_unsafe();
    // A set cameraLocked means that a message box or the extra info is waiting for an answer, and
    // that has to be dealt with first. The pause window and the options also block the in-game
    // menu.
    if (this->cameraLocked || (pause && pause->IsOpen()) || (options && options->IsOpen()))
    {
        return;
    }
    UI::HvWindow* menu = this->slots[IngameMenu].get_unsafe();
    if (!menu)
    {
        this->OpenPausingMenu(5);
    }
    else if (!(menu->IsOpen() && !menu->IsVisible()))
    {
        this->ClosePausingMenu(5);
    }
}

void
HvGuiManager::TogglePause()
{
    UI::HvWindow* menu = this->slots[IngameMenu].get_unsafe();
    // The counterpart of the test in ToggleIngameMenu: with an open in-game menu the pause window
    // stays away, so the two do not pause the game on top of each other.
    if (this->cameraLocked || (menu && menu->IsOpen()))
    {
        return;
    }
    if (!this->slots[PauseWindow].isvalid())
    {
        this->OpenPausingMenu(26);
    }
    else
    {
        this->ClosePausingMenu(26);
    }
}

void
HvGuiManager::OpenGuiBackground()
{
    UI::HvWindow* w = this->Ensure(GuiBackground);
    if (w && !w->IsOpen())
    {
        w->Open();
    }
}

void
HvGuiManager::CloseGuiBackground()
{
    // Uses the slot and not Ensure, so closing never creates a background.
    UI::HvWindow* w = this->slots[GuiBackground].get_unsafe();
    if (w && w->IsOpen())
    {
        w->Close();
    }
}

// Covers the pause window and the in-game menu only; an open options window alone gives false.
bool
HvGuiManager::IsPausingMenuOpen() const
{
    const UI::HvWindow* pause = this->slots[PauseWindow].get_unsafe();
    const UI::HvWindow* menu = this->slots[IngameMenu].get_unsafe();
    return (pause && pause->IsOpen()) || (menu && menu->IsOpen());
}

//------------------------------------------------------------------------------
void
HvGuiManager::ShowMessageBox(const zString& text, bool withCancel)
{
    if (!this->slots[MessageBox].isvalid())
    {
        this->List(this->Ensure(MessageBox));
    }
    UI::HvWindow* box = this->slots[MessageBox].get_unsafe();
    // Text and kind are kept in the manager as well as given to the window's face.
    this->boxText = text;
    this->boxAsks = withCancel;
    if (box)
    {
        box->Open();
        if (UI::HvMessageBoxFace* face = dynamic_cast<UI::HvMessageBoxFace*>(box))
        {
            face->SetText(text, withCancel);
        }
    }
    this->LockCameraForMessageBox();
}

// Sends the lock state to the active camera and, on request, a second message that ends following.
// It leaves cameraLocked alone; LockCameraForMessageBox and UnlockCamera keep that flag.
void
HvGuiManager::SendToCamera(bool lock, bool stopFollowing)
{
    // no strategy camera (a level without one): nothing to lock or free
    Game::Entity* camera = HvInputManager::HasInstance() ? HvInputManager::Instance()->GetActiveCamera() : 0;
    if (!camera)
    {
        return;
    }
    Ptr<Message::HvLockCamera> msg = Message::HvLockCamera::Create();
    msg->lock = lock;
    camera->SendSync(msg.get_unsafe());
    if (stopFollowing)
    {
        Ptr<Message::HvCameraFollow> follow = Message::HvCameraFollow::Create();
        camera->SendSync(follow.get_unsafe());
    }
}

// The flag is set even when there is no camera to receive the message, because it also serves to
// block ToggleIngameMenu and TogglePause while a box is up.
void
HvGuiManager::LockCameraForMessageBox()
{
    this->SendToCamera(true, false);
    this->cameraLocked = true;
}

void
HvGuiManager::UnlockCamera()
{
    this->SendToCamera(false, false);
    this->cameraLocked = false;
}

void
HvGuiManager::ShowMiniMessageBox(const zString& text)
{
    UI::HvWindow* box = this->Ensure(MiniMessageBox);
    if (!box)
    {
        return;
    }
    // Only a newly opened box slides in; an open one just gets the new text. For a width of 0.3
    // the centre goes to x = 0.85, which puts the right edge on the screen border.
    if (!box->IsOpen())
    {
        box->Open();
        UI::HvMoveableWindow* m = this->Moveable(MiniMessageBox);
        if (m)
        {
            this->SlideWindowTo(27, vector2(1.0f - m->GetExtent().x / 2.0f, 0.85f), SlideTime);
        }
    }
    if (UI::HvTextWindowFace* face = this->Face<UI::HvTextWindowFace>(MiniMessageBox))
    {
        face->SetText(text);
    }
}

void
HvGuiManager::HideMiniMessageBox()
{
    UI::HvMoveableWindow* m = this->Moveable(MiniMessageBox);
    if (m && m->IsOpen())
    {
        // Moves the box just past the right border: for a width of 0.3 the centre goes to 1.15 and
        // the left edge to 1.0.
        this->SlideWindowTo(27, vector2(1.0f + m->GetExtent().x / 2.0f, 0.85f), SlideTime);
    }
}

//------------------------------------------------------------------------------
void
HvGuiManager::RequestSave()
{
    // Saving needs an enabled end of turn, no campaign message on show, and a session whose client
    // type is below 3: type 2 may save, type 3 may not. A missing session service refuses as well.
    bool allowed = this->IsEndOfTurnEnabled();
    if (HvCommandServices::HasInstance() && HvCommandServices::Instance()->IsCampaignMessageShown())
    {
        allowed = false;
    }
    if (!HvSessionServices::HasInstance() || HvSessionServices::Instance()->GetCurrentClientType() >= 3)
    {
        allowed = false;
    }
    if (allowed)
    {
        // While this is set SelectNextUnit does nothing, so the selection cannot change behind the
        // question. A purpose of 1 marks the save question, 2 the "allMoved" one from
        // SelectNextUnit.
        this->saveQuestionOpen = true;
        PauseAllTime();
        this->questionPurpose = 1;
        this->ShowMessageBox(Localized("saveWarning"), true);
    }
    else
    {
        this->ShowMiniMessageBox(Localized("noSavingAllowed"));
    }
}

void
HvGuiManager::SelectNextUnit()
{
    if (this->saveQuestionOpen)
    {
        return;
    }
    Game::HvUnit* unit = HvCommandServices::HasInstance() ? HvCommandServices::Instance()->GetNextReadyUnit() : 0;
    if (!unit)
    {
        // The "allMoved" question has already been put, so it is not asked again.
        if (2 == this->questionPurpose)
        {
            return;
        }
        if (UI::HvTaskBarFace* bar = this->Face<UI::HvTaskBarFace>(TaskBar))
        {
            bar->SetButtonEnabled("nextUnit", false);
        }
        this->ShowMessageBox(Localized("allMoved"), true);
        this->questionPurpose = 2;
        return;
    }
    const vector3 position = unit->GetMatrix44(Attr::Transform).pos_component();
    const int tile = HvMapServices::HasInstance()
        ? HvMapServices::Instance()->PositionToTileIndex(position.x, position.y, position.z)
        : 0;
    // No check for the service is needed here, since a unit can only have come from it.
    HvCommandServices::Instance()->ClearSelection();
    if (HvInputManager::HasInstance() && HvInputManager::Instance()->GetActiveCamera())
    {
        Game::Entity* camera = HvInputManager::Instance()->GetActiveCamera();
        // The camera is unlocked and stops following before it gets the move message, so neither
        // state is still in force when it is sent to the unit's tile.
        this->SendToCamera(false, true);
        Ptr<Message::HvMoveMessage> move = Message::HvMoveMessage::Create();
        move->tile = tile;
        camera->SendSync(move.get_unsafe());
    }
    // Selects the unit by way of its tile, as a click would; the old selection has been cleared
    // above.
    HvCommandServices::Instance()->OnTileClicked(tile, true);
    this->lastSelectedUnit = unit;
}

// A campaign not won by player 2 leads to the statistics menu and ends there. Other sessions
// choose their music and then prepare the table; a campaign won by player 2 gets the table without
// a change of music.
void
HvGuiManager::ShowEvaluation(int winner)
{
    const zString sessionType = HvSessionServices::HasInstance() ? HvSessionServices::Instance()->GetSessionType() : zString();
    const bool campaign = sessionType == "Campaign";
    if (2 != winner && campaign)
    {
        if (!this->slots[StatisticsMenu].isvalid())
        {
            this->List(this->Ensure(StatisticsMenu));
        }
        UI::HvWindow* w = this->slots[StatisticsMenu].get_unsafe();
        if (w)
        {
            w->Open();
            this->currentScreen = w;
            this->currentScreenId = 9;
        }
        return;
    }
    if (!campaign)
    {
        zString music = "bgm_evaluation_pos";
        if (HvSessionServices::HasInstance())
        {
            const Util::Array<HvSessionServices::ClientSetup> setups = HvSessionServices::Instance()->GetClientSetups();
            if (2 == setups.Size())
            {
                const int a = setups[0].clientType;
                const int b = setups[1].clientType;
                // Only a pairing of type 1 with type 3 or 4 can bring the negative music, and only
                // if the winner is not the type 1 side. Types 1 and 3 with the type 3 player
                // winning give "bgm_evaluation_neg"; two players of type 1 keep the positive
                // piece.
                const bool humanAgainstComputer = (1 == a && (3 == b || 4 == b)) || (1 == b && (3 == a || 4 == a));
                if (humanAgainstComputer)
                {
                    for (int i = 0; i < 2; i++)
                    {
                        if (setups[i].playerNumber == winner && 1 != setups[i].clientType)
                        {
                            music = "bgm_evaluation_neg";
                        }
                    }
                }
            }
        }
        // Music that is already running is not started again, so a repeated call does not restart
        // it.
        if (HvSoundServices::HasInstance() && !MusicPlaying(music.Get()))
        {
            HvSoundServices::Instance()->PlaySound(music, HvSoundServices::MusicCategory);
        }
    }
    if (!this->slots[StatInfoMenu].isvalid())
    {
        this->List(this->Ensure(StatInfoMenu));
    }
    UI::HvWindow* table = this->slots[StatInfoMenu].get_unsafe();
    if (table)
    {
        if (UI::HvStatInfoFace* face = dynamic_cast<UI::HvStatInfoFace*>(table))
        {
            // Set before Open, so that the table is already in evaluation mode when it opens.
            face->SetEvaluationMode(true);
        }
        table->Open();
        table->Hide();
    }
}
} // namespace Managers
