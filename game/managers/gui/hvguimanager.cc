//------------------------------------------------------------------------------
//  hvguimanager.cc
//  The window registry: slots, creation on demand, open and close by id,
//  the current screen, reset and the per-frame work.
//------------------------------------------------------------------------------
#include "game/managers/gui/hvguimanager.h"

#include "foundation/core/debug.h"
#include "framework/managers/timemanager.h"
#include "framework/ui/server.h"
#include "framework/ui/tooltip.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/services/hvappservices.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvsessionservices.h"
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

FoundationImplementClass(Managers::HvGuiManager, Game::Manager);

namespace Managers
{
// Set by the constructor and cleared at the start of the destructor. HasInstance() tests this
// pointer, so it answers false while the windows are being torn down.
HvGuiManager* HvGuiManager::Singleton = 0;
// Static, so it can be set before the manager exists. That matters because the constructor already
// creates windows.
HvGuiManager::WindowCreator HvGuiManager::windowCreator = 0;

namespace
{
// One row per slot, read by index. A slot added to the enumeration needs its row at the same
// position, or later slots get the wrong class, id and layout.
struct SlotInfo
{
    const char* className;
    // The id that GetWindow() and OpenWindow() take, or -1 for a slot that cannot be reached by
    // id. It is not the slot index: id 8 belongs to slot 7, because no row uses id 7.
    int windowId;
    const char* layout;
};

// in the order of the Slot enumeration
const SlotInfo SlotTable[HvGuiManager::NumSlots] = {
    { "UI::HvMainMenu", 0, "gui/startscreen" },
    { "UI::HvPlayerMenu", 1, "gui/playerscreen" },
    { "UI::HvOptions", 2, "gui/options" },
    { "UI::HvCreditsMenu", 3, "gui/credits" },
    { "UI::HvCampaignMenu", 4, "gui/campaignscreen" },
    { "UI::HvIngameMenu", 5, "gui/ingamemenu" },
    { "UI::HvInOptions", 6, "gui/ingameoptions" },
    { "UI::HvFreePlayMenu", 8, "gui/freeplayscreen" },
    { "UI::HvStatisticsMenu", 9, "gui/statistics" },
    { "UI::HvStatInfoMenu", 10, "gui/statinfoscreen" },
    { "UI::HvMinimap", 11, "gui/minimap" },
    { "UI::HvInfoWindow", 12, "gui/infownd" },
    { "UI::HvTaskBar", 15, "gui/taskbar" },
    { "UI::HvAttackOverlay", 16, "gui/attack_overlayl" },
    { "UI::HvAttackOverlay", 17, "gui/attack_overlayr" },
    { "UI::HvOverview", 18, "gui/statinfoscreen" },
    { "UI::HvDialogOverlay", 19, "gui/dialogl" },
    { "UI::HvDialogOverlay", 20, "gui/dialoglb" },
    { "UI::HvDialogOverlay", 21, "gui/dialogr" },
    { "UI::HvDialogOverlay", 22, "gui/dialogrb" },
    { "UI::HvMissionStatement", 23, "gui/mission_statement" },
    { "UI::HvAchievementMenu", 24, "gui/achievement" },
    { "UI::HvExtraInfo", -1, "gui/extrainfo" },
    { "UI::HvPause", 26, "gui/pause" },
    { "UI::HvMiniMBox", 27, "gui/minimbox" },
    { "UI::HvRoundCounter", 28, "gui/counter" },
    { "UI::HvActionMenu", -1, "gui/actionmenu" },
    { "HvBuildMenu", -1, "gui/build_menu" },
    { "UI::HvMessageBox", -1, "gui/messagebox" },
    { "UI::HvKIThink", -1, "gui/ki_thinking" },
    { "UI::HvNextPlayer", -1, "gui/nextplayer_dlg" },
    { "UI::HvWaitRemotePlayer", -1, "gui/wait_remote" },
    { "UI::HvLastEvents", -1, "gui/last_turn_events" },
    { "UI::HvBriefing", -1, "gui/dialog_background" },
    { "UI::HvOverhead", -1, "gui/overheadtext" },
    { "HvGuiBackground", -1, "gui/gui_background" },
};

/// the slot of a window id, -1 for ids without a window
int SlotOfId(int id)
{
    // Negative ids must stop here. Many rows carry -1, so a search for -1 would return the first
    // of them, ExtraInfo, instead of failing.
    if (id < 0 || id == HvGuiManager::NoWindow || id == HvGuiManager::ExtraInfoScreen)
    {
        return -1;
    }
    // Ids have gaps, so the row is searched for and not indexed. Id 11 is found at slot 10; id 13
    // matches no row and ends in -1.
    for (int slot = 0; slot < HvGuiManager::NumSlots; slot++)
    {
        if (SlotTable[slot].windowId == id)
        {
            return slot;
        }
    }
    return -1;
}
} // namespace

//------------------------------------------------------------------------------
HvGuiManager::HvGuiManager() :
    questionPurpose(0),
    messageBoxAnswer(0),
    showHealthBars(true),
    cameraLocked(false),
    computerThinkingShown(false),
    waitRemoteShown(false),
    nextPlayerShown(false),
    saveQuestionOpen(false),
    dialoguePause(false),
    debriefingShown(false),
    dialoguePauseCountdown(-1),
    minimapWasIn(true),
    infoWindowWasIn(true),
    overlayShown{ false, false, false, false },
    lastSelectedUnit(0),
    openWindows(0, 8),
    currentScreen(0),
    currentScreenId(NoWindow),
    boxAsks(false)
{
    z_assert(0 == Singleton);
    Singleton = this;
    // Has to run before the overhead window is made below, because Reset() releases the Overhead
    // slot.
    this->Reset();
    this->PrepareDialogueOverlays();
    // Opened directly and not through OpenWindow(), so it is neither in openWindows nor the
    // current screen. CloseAllWindows() therefore does not reach it; Reset() and the destructor
    // release it by slot.
    UI::HvWindow* overhead = this->Ensure(Overhead);
    if (overhead && !overhead->IsOpen())
    {
        overhead->Open();
    }
    this->currentScreenId = NoWindow;
    this->currentScreen = 0;
    this->saveQuestionOpen = false;
}

HvGuiManager::~HvGuiManager()
{
    z_assert(Singleton);
    Singleton = 0;
    // Closes the listed windows first. The loop over the slots then closes those that were opened
    // without being listed.
    this->CloseAllWindows();
    // The list holds plain pointers while the slots hold the references, so it is emptied before
    // the slots let go.
    this->openWindows.Clear();
    for (int slot = 0; slot < NumSlots; slot++)
    {
        this->ReleaseSlot(slot);
    }
    this->currentScreen = 0;
    this->currentScreenId = NoWindow;
    this->tooltipWindow = 0;
}

HvGuiManager*
HvGuiManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

const char*
HvGuiManager::SlotClassName(int slot)
{
    // An index outside the table gives an empty string, so callers need no range check of their
    // own. SlotLayout() does the same, and SlotWindowId() gives -1.
    return (slot >= 0 && slot < NumSlots) ? SlotTable[slot].className : "";
}

const char*
HvGuiManager::SlotLayout(int slot)
{
    return (slot >= 0 && slot < NumSlots) ? SlotTable[slot].layout : "";
}

int
HvGuiManager::SlotWindowId(int slot)
{
    return (slot >= 0 && slot < NumSlots) ? SlotTable[slot].windowId : -1;
}

// Takes effect for windows created from now on. A slot that is already filled keeps its window
// until it is released.
void
HvGuiManager::SetWindowCreator(WindowCreator creator)
{
    windowCreator = creator;
}

UI::HvWindow*
HvGuiManager::GetSlot(int slot) const
{
    return (slot >= 0 && slot < NumSlots) ? this->slots[slot].get_unsafe() : 0;
}

UI::HvWindow*
HvGuiManager::NewWindow(int slot)
{
    // While a creator is set the factory is not asked at all, even when the creator returns null;
    // the window then counts as absent.
    if (windowCreator)
    {
        return windowCreator(slot);
    }
    Foundation::Factory* factory = Foundation::Factory::Instance();
    const zString className = SlotClassName(slot);
    // Checked before Create() so that a class that is not built yields null, which callers treat
    // as an absent window.
    if (!factory->ClassExists(className))
    {
        return 0;
    }
    Foundation::RefCounted* obj = factory->Create(className);
    // The cast below is unchecked, so the type has to be tested here.
    if (!obj->IsA(UI::HvWindow::RTTI))
    {
        // a class of that name that is no game window is a programming fault
        z_error("HvGuiManager: '%s' is not a game window\n", Core::QuotedText(className.Get()).Get());
    }
    return static_cast<UI::HvWindow*>(obj);
}

// The slot must be in range, as it is not checked here. When creation gives null the slot stays
// empty, and the next call tries again.
UI::HvWindow*
HvGuiManager::Ensure(int slot)
{
    if (!this->slots[slot].isvalid())
    {
        this->slots[slot] = this->NewWindow(slot);
    }
    return this->slots[slot].get_unsafe();
}

// Creates nothing. Null covers an empty slot, a slot out of range and a window that is not of the
// moveable kind.
UI::HvMoveableWindow*
HvGuiManager::Moveable(int slot) const
{
    UI::HvWindow* w = this->GetSlot(slot);
    return (w && w->IsA(UI::HvMoveableWindow::RTTI)) ? static_cast<UI::HvMoveableWindow*>(w) : 0;
}

void
HvGuiManager::List(UI::HvWindow* w)
{
    // A window is listed at most once. Unlist() removes a single entry, so a duplicate would leave
    // a pointer behind.
    if (w && this->openWindows.FindIndex(w) < 0)
    {
        this->openWindows.Append(w);
    }
}

void
HvGuiManager::Unlist(UI::HvWindow* w)
{
    const int index = this->openWindows.FindIndex(w);
    if (index >= 0)
    {
        this->openWindows.EraseIndex(index);
    }
}

// The order matters: openWindows and currentScreen are plain pointers and must forget the window
// before the slot gives up its reference, which may be the last one.
void
HvGuiManager::ReleaseSlot(int slot)
{
    UI::HvWindow* w = this->slots[slot].get_unsafe();
    if (w)
    {
        if (w->IsOpen())
        {
            w->Close();
        }
        this->Unlist(w);
        if (this->currentScreen == w)
        {
            this->currentScreen = 0;
            this->currentScreenId = NoWindow;
        }
    }
    this->slots[slot] = 0;
}

// The window must not be null; callers check that first.
void
HvGuiManager::OpenOrShow(UI::HvWindow* w)
{
    if (w->IsOpen())
    {
        w->Show();
    }
    else
    {
        w->Open();
    }
}

// False when there are no session services.
bool
HvGuiManager::IsEditorMatch() const
{
    return HvSessionServices::HasInstance() && HvSessionServices::Instance()->GetSessionType() == "Editor";
}

//------------------------------------------------------------------------------
void
HvGuiManager::OnActivate()
{
    // Without a UI server no tooltip window is made, which is why OnDeactivate() tests the pointer
    // before using it.
    if (UI::Server::HasInstance())
    {
        this->tooltipWindow = UI::TooltipWindow::Create();
        this->tooltipWindow->Open("gui/tooltip");
        if (this->tooltipWindow->GetTooltip())
        {
            this->tooltipWindow->GetTooltip()->SetMouseOffset(vector2(0.025f, 0.035f));
        }
    }
    Game::Manager::OnActivate();
}

void
HvGuiManager::OnDeactivate()
{
    if (this->tooltipWindow.isvalid() && this->tooltipWindow->IsOpen())
    {
        this->tooltipWindow->Close();
    }
    this->tooltipWindow = 0;
    Game::Manager::OnDeactivate();
}

void
HvGuiManager::OnFrame()
{
    // outside the graphics frame: the minimap's level picture, when due
    if (UI::HvMinimapFace* minimap = dynamic_cast<UI::HvMinimapFace*>(this->GetSlot(Minimap)))
    {
        minimap->RenderPendingLevel();
    }
    // While the game is paused, answers to questions and the dialogue countdown wait; the minimap
    // work above still runs.
    if (HvAppServices::HasInstance() && HvAppServices::Instance()->IsGamePaused())
    {
        return;
    }
    // Both values are needed: a purpose without an answer is still waiting, and an answer without
    // a purpose belongs to a plain notice and is left alone for GetMessageBoxAnswer().
    if (this->questionPurpose > 0 && this->messageBoxAnswer != 0)
    {
        this->saveQuestionOpen = false;
        // Answer 1 carries out the purpose: 1 saves the game, 2 ends the turn. Any other non-zero
        // answer just drops the question.
        if (1 == this->messageBoxAnswer)
        {
            if (1 == this->questionPurpose)
            {
                if (HvInputManager::HasInstance())
                {
                    HvInputManager::Instance()->SaveGame();
                }
            }
            else if (2 == this->questionPurpose)
            {
                if (HvCommandServices::HasInstance())
                {
                    HvCommandServices::Instance()->EndTurn();
                }
            }
        }
        // Cleared so that the answer is acted on once and not again in the next frame. The time
        // sources then continue whichever answer was given.
        this->questionPurpose = 0;
        this->messageBoxAnswer = 0;
        if (TimeManager::HasInstance())
        {
            TimeManager::Instance()->ContinueAllTimeSources();
        }
    }
    // -1 means idle. A countdown of 2 goes to 1, 0 and -1 over three unpaused frames, and the
    // request is sent in the third; a countdown of 0 sends it in the next such frame.
    if (this->dialoguePauseCountdown >= 0)
    {
        this->dialoguePauseCountdown--;
        if (-1 == this->dialoguePauseCountdown && HvAppServices::HasInstance())
        {
            // dialoguePause holds the wanted state, so the same path both starts and ends the
            // pause.
            HvAppServices::Instance()->RequestPauseForDialoges(this->dialoguePause);
            HvAppServices::Instance()->RequestGamePause(this->dialoguePause);
        }
    }
}

void
HvGuiManager::Reset()
{
    for (int i = 0; i < 4; i++)
    {
        this->overlayShown[i] = false;
    }
    this->cameraLocked = false;
    this->computerThinkingShown = false;
    this->waitRemoteShown = false;
    this->nextPlayerShown = false;
    this->saveQuestionOpen = false;
    this->debriefingShown = false;
    this->showHealthBars = true;
    this->lastSelectedUnit = 0;
    const UI::HvWindow* box = this->slots[MessageBox].get_unsafe();
    // Must come before the windows are closed, since the test needs the box still open. A box that
    // asks is not kept, because its question belongs to the match that is ending.
    if (box && box->IsOpen() && !this->boxAsks)
    {
        this->screenNotice = this->boxText;
    }

    this->CloseAllWindows();
    // CloseAllWindows() leaves null entries behind, and this removes them.
    this->openWindows.Clear();

    // Emptied so that the next request for id 5 or 26 creates a new window.
    this->slots[IngameMenu] = 0;
    this->slots[PauseWindow] = 0;
    this->dialoguePauseCountdown = -1;

    // These slots are emptied and their windows made anew when next needed. Slots left out, such
    // as the main menu, minimap, info window and task bar, keep their window object.
    static const int released[] = { AttackOverlayL, AttackOverlayR, DialogOverlayTL, DialogOverlayTR,
        DialogOverlayBL, DialogOverlayBR, Briefing, MiniMessageBox, MessageBox, StatisticsMenu,
        StatInfoMenu, LastEvents, NextPlayer, ComputerThinking, ExtraInfo, MissionStatement,
        WaitRemotePlayer, GuiBackground, Overhead, RoundCounter };
    for (int slot : released)
    {
        if (this->slots[slot].isvalid())
        {
            this->slots[slot]->Close();
            // Compared before the slot is emptied, so that the current screen does not point at a
            // released window.
            if (this->currentScreen == this->slots[slot].get_unsafe())
            {
                this->currentScreen = 0;
                this->currentScreenId = NoWindow;
            }
            this->slots[slot] = 0;
        }
    }
}

//------------------------------------------------------------------------------
UI::HvWindow*
HvGuiManager::GetWindow(int id)
{
    // Ids 11, 12, 15, 23 and 28 are not created by Ensure() but by their own methods when the slot
    // is empty. The slot is read again afterwards and may still be null if the window is absent.
    switch (id)
    {
        case 11:
            if (!this->slots[Minimap].isvalid())
            {
                this->OpenMinimap();
            }
            return this->slots[Minimap].get_unsafe();
        case 12:
            if (!this->slots[InfoWindow].isvalid())
            {
                this->OpenInfoWindow();
            }
            return this->slots[InfoWindow].get_unsafe();
        case 15:
            if (!this->slots[TaskBar].isvalid())
            {
                this->OpenTaskBar();
            }
            return this->slots[TaskBar].get_unsafe();
        case 28:
            if (!this->slots[RoundCounter].isvalid())
            {
                this->OpenRoundCounter();
            }
            return this->slots[RoundCounter].get_unsafe();
        case 23:
            if (!this->slots[MissionStatement].isvalid())
            {
                this->CreateMissionStatement();
            }
            return this->slots[MissionStatement].get_unsafe();
        // Overlays and the mini message box are never created from here; the result is null until
        // another method has made them. Each of these ids has a row, so SlotOfId() cannot give -1.
        case 16: case 17: case 19: case 20: case 21: case 22: case 27:
            return this->slots[SlotOfId(id)].get_unsafe();
        default:
            break;
    }
    // Id 25 has no slot here although it can be the current screen id, so it gives null, as do 29
    // and unknown ids.
    const int slot = SlotOfId(id);
    if (slot < 0)
    {
        return 0;
    }
    return this->Ensure(slot);
}

void
HvGuiManager::OpenWindow(int id)
{
    const bool inGame = HvAppServices::HasInstance() && HvAppServices::Instance()->GetStateName() == "Game";
    // Outside a match one screen replaces another, so the current one is closed first. In a match
    // windows may be open side by side.
    if (!inGame && this->currentScreen)
    {
        this->CloseWindow(this->currentScreenId);
    }
    UI::HvWindow* w = this->GetWindow(id);
    // Also reached when the current screen is opened again outside a match: CloseWindow() above
    // has just requested its close, so it is closed here and opened fresh below.
    if (w && w->IsOpen() && w->IsCloseRequested())
    {
        // a screen that asked to close at its next frame (a start's
        // question answered) is wanted again: closed now, opened anew
        w->Close();
        this->Unlist(w);
    }
    if (!w || w->IsOpen())
    {
        return;
    }
    w->Open();
    this->List(w);
    this->currentScreen = w;
    this->currentScreenId = id;
    // Held back during a match, so a notice saved by Reset() appears with the first screen opened
    // outside it. It is copied and cleared before the box is shown, so it appears once.
    if (!inGame && this->screenNotice.IsValid())
    {
        const zString notice = this->screenNotice;
        this->screenNotice.Clear();
        this->ShowMessageBox(notice, false);
    }
}

void
HvGuiManager::CloseWindow(int id)
{
    UI::HvWindow* w = this->GetWindow(id);
    if (w)
    {
        if (w->IsOpen())
        {
            // A request, not an immediate close: the window may still be open when this method
            // returns. ReleaseSlot() and CloseAllWindows() close at once instead.
            w->RequestClose();
        }
        this->Unlist(w);
        if (this->currentScreen == w)
        {
            // Kept for GetLastScreenId(), which falls back to it while there is no current screen.
            this->closedScreenId = id;
            this->currentScreen = 0;
            this->currentScreenId = NoWindow;
        }
    }
    // The slots of the pause window and the ingame menu are emptied even though the close was only
    // requested, so reopening either gives a new window.
    if (26 == id)
    {
        this->slots[PauseWindow] = 0;
    }
    else if (5 == id)
    {
        this->slots[IngameMenu] = 0;
    }
}

// Goes through GetWindow(), so asking may create a missing window. GetSlot() looks without
// creating.
bool
HvGuiManager::IsWindowOpen(int id)
{
    UI::HvWindow* w = this->GetWindow(id);
    return w && w->IsOpen();
}

void
HvGuiManager::RefreshWindow(int id)
{
    UI::HvWindow* w = this->GetWindow(id);
    if (w)
    {
        w->Refresh();
    }
}

void
HvGuiManager::CloseAllWindows()
{
    for (int i = 0; i < this->openWindows.Size(); i++)
    {
        UI::HvWindow* w = this->openWindows[i];
        if (w && w->IsOpen())
        {
            w->Close();
            // Nulled and not erased, so the indices of this loop stay valid. Until the list is
            // cleared, GetNumOpenWindows() still counts these entries.
            this->openWindows[i] = 0;
        }
    }
    // The action menu has no window id, so OpenWindow() cannot have listed it and it is closed by
    // slot.
    if (this->slots[ActionMenu].isvalid())
    {
        this->slots[ActionMenu]->Close();
    }
}

void
HvGuiManager::CloseExtendedOptions()
{
    if (!UI::Server::HasInstance())
    {
        return;
    }
    // a copy: closing takes the window off the server's list
    const Util::Array<Ptr<UI::Window>> windows = UI::Server::Instance()->GetWindows();
    for (int i = 0; i < windows.Size(); i++)
    {
        UI::Window* w = windows[i].get_unsafe();
        // Found by class name, since this window has neither a slot nor an id. The copied array
        // holds references, so the pointer stays valid through Close().
        if (w && w->IsOpen() && w->GetClassName() == "UI::HvExtOptions")
        {
            w->Close();
        }
    }
}
} // namespace Managers
