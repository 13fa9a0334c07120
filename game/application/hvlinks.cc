//------------------------------------------------------------------------------
//  hvlinks.cc
//------------------------------------------------------------------------------
#include "game/application/hvlinks.h"

#include <cstring>

#include "game/application/hvapp.h"
#include "game/application/hvgameserver.h"
#include "game/application/hvsettings.h"
#include "game/application/hvstatehandlers.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/services/hvturnservices.h"
#include "game/services/hvsessionservices.h"
#include "framework/loader/userprofile.h"

namespace Application
{
namespace
{
// This helper and the ones below look their object up on each call and keep no pointer, so a link
// may exist before its target is created and after it is gone. Null then turns a call into a
// neutral answer or into nothing.
HvSessionShellServices*
Shell()
{
    return HvSessionShellServices::HasInstance() ? HvSessionShellServices::Instance() : 0;
}

// HasInstance also checks the class, so a game server of another class counts as none here and the
// assertion in Instance is not reached.
Game::HvGameServer*
Server()
{
    return Game::HvGameServer::HasInstance() ? Game::HvGameServer::Instance() : 0;
}

Managers::HvGuiManager*
Gui()
{
    return Managers::HvGuiManager::HasInstance() ? Managers::HvGuiManager::Instance() : 0;
}

Managers::HvInputManager*
Input()
{
    return Managers::HvInputManager::HasInstance() ? Managers::HvInputManager::Instance() : 0;
}
} // namespace

//------------------------------------------------------------------------------
bool HvAppLink::IsGamePaused() const { return Server() && Server()->IsGamePaused(); }
zString HvAppLink::GetStateName() const { return HvApp::HasInstance() ? HvApp::Instance()->GetCurrentState() : zString(); }
// Without an application the phase reads 0, the same as in the menus.
int HvAppLink::GetGamePhase() const { return HvApp::HasInstance() ? HvApp::Instance()->GetGamePhase() : 0; }
bool HvAppLink::IsEnglish() const { return 1 == HvSettings::Instance()->language; }

// Only passes the request on: the server still ignores it outside a match or while a pausing menu
// is open, so a caller that needs the result asks IsGamePaused afterwards.
void
HvAppLink::RequestGamePause(bool pause)
{
    if (Server())
    {
        Server()->RequestGamePause(pause);
    }
}

void
HvAppLink::RequestPauseForDialoges(bool pause)
{
    if (Server())
    {
        Server()->RequestPauseForDialoges(pause);
    }
}

void
HvAppLink::EndMatchOpening()
{
    if (HvApp::HasInstance())
    {
        HvApp::Instance()->EndMatchOpening();
    }
}

void
HvAppLink::SetGamePhase(int phase)
{
    if (HvApp::HasInstance())
    {
        HvApp::Instance()->SetGamePhase(phase);
    }
}

// Lets a caller find out whether a state can be entered before it asks for it; a program started
// with "-map" has no "MainScreen".
bool
HvAppLink::HasStateHandler(const zString& name) const
{
    return HvApp::HasInstance() && 0 != HvApp::Instance()->FindStateHandlerByName(name);
}

void
HvAppLink::ReturnToMainScreen()
{
    HvApp* app = HvApp::HasInstance() ? HvApp::Instance() : 0;
    // Asking for a "MainScreen" that does not exist would end the program, so the request is
    // dropped here instead.
    if (!app || !app->FindStateHandlerByName("MainScreen"))
    {
        return;
    }
    // The window is chosen before the state change is asked for, from the phase the match is in
    // now: phase 3 gives window 8, and any other phase, 4 and 5 included, gives window 4.
    app->SetMainScreenWindow(3 == app->GetGamePhase() ? 8 : 4);
    app->SetState("MainScreen");
}

bool
HvAppLink::EndProgram(const zString& reason)
{
    HvApp* app = HvApp::HasInstance() ? HvApp::Instance() : 0;
    // False tells the caller that there was no application to end. True means that the end was
    // requested; control still returns to the caller.
    if (!app)
    {
        return false;
    }
    // as a failed start: stderr and the message box, then the orderly end
    app->SetExitStatus(1);
    app->Refuse(reason);
    app->SetState("Exit");
    return true;
}

int HvAppLink::GetNextGamePhase() const { return HvApp::HasInstance() ? HvApp::Instance()->GetNextGamePhase() : 0; }

void
HvAppLink::SetNextGamePhase(int phase)
{
    if (HvApp::HasInstance())
    {
        HvApp::Instance()->SetNextGamePhase(phase);
    }
}

namespace
{
// Null when there is no application, no state named "Game", or a handler of another class under
// that name. The RTTI test is what makes the static cast valid.
HvGameStateHandler*
GameState()
{
    if (!HvApp::HasInstance())
    {
        return 0;
    }
    StateHandler* h = HvApp::Instance()->FindStateHandlerByName("Game");
    return (h && h->IsA(HvGameStateHandler::RTTI)) ? static_cast<HvGameStateHandler*>(h) : 0;
}
} // namespace

zString
HvAppLink::SetGameLevel(const zString& name)
{
    HvGameStateHandler* game = GameState();
    // Without a game state the name comes back unchanged; otherwise the caller must go on with the
    // name that SetLevel answers.
    return game ? game->SetLevel(name) : name;
}

// Prepares the "Game" state and then asks for it. Everything the handler needs is set before
// SetState; without a suitable handler nothing happens, and no load screen opens either.
void
HvAppLink::EnterGameState(bool openingBriefing, const zString& saveGameName, const zString& levelName)
{
    HvGameStateHandler* game = GameState();
    if (!game)
    {
        return;
    }
    game->SetSetupMode(GameStateHandler::NewGame);
    // a restart inside the match keeps the screen the match was started from
    if (Managers::HvGuiManager::HasInstance() && HvApp::Instance()->GetCurrentState() != "Game")
    {
        game->SetStartScreen(Managers::HvGuiManager::Instance()->GetLastScreenId());
    }
    // An empty save game name leaves both values of the handler as they were, so levelName has an
    // effect only together with a save game.
    if (saveGameName.IsValid())
    {
        game->SetSaveGame(saveGameName);
        game->SetLevelName(levelName);
    }
    // The instance needs no further test: GameState has already found its handler through it. The
    // load screen comes last and moves the game to phase 1.
    HvApp::Instance()->SetState("Game");
    HvApp::Instance()->ShowLoadScreen(openingBriefing);
}

void
HvAppLink::SetMainScreenWindow(int windowId)
{
    if (HvApp::HasInstance())
    {
        HvApp::Instance()->SetMainScreenWindow(windowId);
    }
}

void
HvAppLink::ResetMatch()
{
    if (HvApp::HasInstance())
    {
        HvApp::Instance()->ResetMatch();
    }
}

void
HvAppLink::RequestState(const zString& state)
{
    if (HvApp::HasInstance())
    {
        HvApp::Instance()->SetState(state);
    }
}

//------------------------------------------------------------------------------
int HvAppLink::GetRequestedDisplayWidth() const { return HvApp::HasInstance() ? HvApp::Instance()->GetScreenWidth() : 1024; }
// Width and height fall back to 1024 by 768 as a pair, so a change to one default must be made to
// the other as well.
int HvAppLink::GetRequestedDisplayHeight() const { return HvApp::HasInstance() ? HvApp::Instance()->GetScreenHeight() : 768; }
bool HvAppLink::GetShowShadows() const { return HvApp::HasInstance() && HvApp::Instance()->GetShowShadows(); }
bool HvAppLink::GetFullscreen() const { return HvApp::HasInstance() && HvApp::Instance()->GetFullscreen(); }

// Reports the display mode in use, while the requested size and full-screen flag above are those
// for the next start. After a change in the settings the two differ until the program is started
// again.
void
HvAppLink::GetRunningDisplayMode(int& width, int& height, bool& fullscreen) const
{
    if (!HvApp::HasInstance())
    {
        // Without an application the base class fills in the three values, so the caller's
        // variables are not handled here.
        HvAppServices::GetRunningDisplayMode(width, height, fullscreen);
        return;
    }
    const zDisplayMode2& mode = HvApp::Instance()->GetDisplayMode();
    width = mode.GetWidth();
    height = mode.GetHeight();
    fullscreen = zDisplayMode2::Fullscreen == mode.GetType();
}

// Unlike the screen size and the full-screen flag, which wait for the next start, this reaches the
// graphics server at once.
void
HvAppLink::SetShowShadows(bool on)
{
    if (HvApp::HasInstance())
    {
        HvApp::Instance()->SetShadows(on);
    }
}

void
HvAppLink::SetFullscreen(bool on)
{
    if (HvApp::HasInstance())
    {
        HvApp::Instance()->SetFullscreen(on);
    }
}

void
HvAppLink::SetRequestedDisplaySize(int width, int height)
{
    if (HvApp::HasInstance())
    {
        HvApp::Instance()->SetScreenSize(width, height);
    }
}

//------------------------------------------------------------------------------
zString
HvMatchLink::GetSessionType() const
{
    // With no session services the type is empty, which GetPlayerName treats like any type other
    // than "Editor".
    return HvSessionServices::HasInstance() ? HvSessionServices::Instance()->GetSessionType() : zString();
}

zString HvMatchLink::GetSessionId() const { return Shell() ? Shell()->GetSessionId() : zString(); }
zString HvMatchLink::GetReceivedMatchName() const { return Shell() ? Shell()->GetReceivedMatchName() : zString(); }
bool HvMatchLink::IsShowLastEventsRequested() const { return Shell() && Shell()->IsShowLastEventsRequested(); }
bool HvMatchLink::SaveMatch(const zString& path) { return Shell() && Shell()->SaveMatch(path); }
/**
    The free-play manager's name (the campaign hands its chapter's names to
    it). The editor's test match, which names its players itself, and a
    match that named no one there show the name of the match's client setup.
*/
zString
HvMatchLink::GetPlayerName(int player) const
{
    zString name;
    // In a test match of the editor this block is skipped, so name is still empty below and the
    // client setup is asked.
    if (Managers::HvFreeplayManager::HasInstance() && this->GetSessionType() != "Editor")
    {
        Managers::HvFreeplayManager* free = Managers::HvFreeplayManager::Instance();
        // Only 1 selects the first player; any other number gets the second player's name.
        name = 1 == player ? free->GetPlayer1Name() : free->GetPlayer2Name();
    }
    if (name.IsEmpty() && HvTurnServices::HasInstance())
    {
        name = HvTurnServices::Instance()->GetPlayerName(player);
        // Only the name from the client setup is converted from UTF-8; the free-play manager's
        // name is returned as it is stored.
        name.UTF8toANSI();
    }
    return name;
}

zString
HvMatchLink::GetFreeplayMapName() const
{
    return Managers::HvFreeplayManager::HasInstance() ? Managers::HvFreeplayManager::Instance()->GetCurrentMap()
                                                      : zString();
}

zString
HvMatchLink::GetCampaignMapName() const
{
    return Managers::HvCampaignManager::HasInstance() ? Managers::HvCampaignManager::Instance()->GetCurrentMapName()
                                                      : zString();
}

void
HvMatchLink::SetCurrentPlayer(int player)
{
    if (Shell())
    {
        Shell()->SetCurrentPlayer(player);
    }
}

void
HvMatchLink::ClearShowLastEvents()
{
    if (Shell())
    {
        Shell()->ClearShowLastEvents();
    }
}

void
HvMatchLink::RestoreTurnState()
{
    // Nothing is resumed when there are no session services, and the caller is not told.
    if (HvSessionServices::HasInstance())
    {
        HvSessionServices::Instance()->ResumeTurnMachine();
    }
}

int
HvMatchLink::GetGameMode() const
{
    if (!HvApp::HasInstance())
    {
        return 0;
    }
    const int phase = HvApp::Instance()->GetGamePhase();
    // While a match loads or shows its opening window the phase does not yet tell its kind, so the
    // phase that play will take is used: phase 2 with a next phase of 4 gives 4. The same holds in
    // phase 5, after the match.
    return (3 == phase || 4 == phase) ? phase : HvApp::Instance()->GetNextGamePhase();
}

zString
HvMatchLink::GetProfileName() const
{
    // For callers that need some name in any case. GetUserProfileName returns an empty string
    // instead, so use that one to find out whether a profile is current.
    zString name = this->GetUserProfileName();
    return name.IsValid() ? name : zString("default");
}

zString
HvMatchLink::GetUserProfileName() const
{
    Loader::UserProfile* p = Loader::UserProfile::GetCurrent();
    return p ? p->GetName() : zString();
}

//------------------------------------------------------------------------------
bool HvGuiLink::IsPausingMenuOpen() const { return Gui() && Gui()->IsPausingMenuOpen(); }

// Expands to a complete if block, which is why its uses carry no semicolon. The pointer lives only
// inside that block, so the macro can be used twice in one function, as Reset does. Without a GUI
// manager the call is dropped silently.
#define HV_GUI_FORWARD(call) \
    if (Managers::HvGuiManager* g = Gui()) \
    { \
        g->call; \
    }

void HvGuiLink::ToggleIngameMenu() { HV_GUI_FORWARD(ToggleIngameMenu()) }
void HvGuiLink::TogglePause() { HV_GUI_FORWARD(TogglePause()) }
void HvGuiLink::OpenGuiBackground() { HV_GUI_FORWARD(OpenGuiBackground()) }
void HvGuiLink::CloseGuiBackground() { HV_GUI_FORWARD(CloseGuiBackground()) }
void HvGuiLink::OpenWindow(int id) { HV_GUI_FORWARD(OpenWindow(id)) }
void HvGuiLink::CloseAllWindows() { HV_GUI_FORWARD(CloseAllWindows()) }
void HvGuiLink::HideHud() { HV_GUI_FORWARD(HideHud()) }
void HvGuiLink::HideIngameOverlays() { HV_GUI_FORWARD(HideIngameOverlays()) }
void HvGuiLink::CloseHudWindows() { HV_GUI_FORWARD(CloseHudWindows()) }
void HvGuiLink::PrepareHudForPlay() { HV_GUI_FORWARD(PrepareHudForPlay()) }

bool
HvGuiLink::ShowBriefing(bool campaignBriefing, bool closing, const zString& text)
{
    // False means that no briefing window can appear, because the GUI manager or the window's
    // class is absent. The caller must then go on by itself and not wait for a window to close.
    if (!Gui() || !Foundation::Factory::Instance()->ClassExists("UI::HvBriefing"))
    {
        return false;
    }
    Gui()->ShowBriefing(campaignBriefing, closing, text);
    return true;
}

void
HvGuiLink::Reset()
{
    HV_GUI_FORWARD(ResetMinimap())
    HV_GUI_FORWARD(Reset())
}
#undef HV_GUI_FORWARD

//------------------------------------------------------------------------------
bool
HvInputLink::GetKeysLocked() const
{
    // Without an input manager the answer is true, where the other yes-or-no getters of these
    // links answer false: no input manager means that no key is to be acted on.
    return !Input() || Input()->keysLocked;
}

void
HvInputLink::SetKeysLocked(bool locked)
{
    // A lock requested before the input manager exists is not remembered; it has to be requested
    // again later.
    if (Input())
    {
        Input()->keysLocked = locked;
    }
}

Game::Entity*
HvInputLink::GetActiveCamera() const
{
    // Null is a normal answer, both without an input manager and without an active camera, so
    // callers must test it as RequestGamePause does.
    return Input() ? Input()->GetActiveCamera() : 0;
}
} // namespace Application

//------------------------------------------------------------------------------
namespace Application
{
namespace
{
// The session manager or null. The setters below drop their value when it is null, and the getters
// answer with an empty string or false.
Managers::HvSessionManager*
Session()
{
    return Managers::HvSessionManager::HasInstance() ? Managers::HvSessionManager::Instance() : 0;
}
} // namespace

void
HvSessionLink::SetProfileName(const zString& name)
{
    if (Session())
    {
        Session()->SetProfileName(name);
    }
}

bool
HvSessionLink::StartMatch()
{
    // A missing session manager counts as success, so the start of a match goes on without one.
    // False comes only from the manager itself.
    return !Session() || Session()->StartMatch();
}

zString
HvSessionLink::GetMapError() const
{
    // An empty text can also mean that there is no session manager, so StartMatch's result, not
    // this text, tells whether the start failed.
    return Session() ? Session()->GetMapError() : zString();
}

void
HvSessionLink::StartEditorMatch(const zString& mapPath, const zString& levelName)
{
    if (!Session())
    {
        return;
    }
    zString path = mapPath;
    const int n = path.Length();
    // The manager gets the path without its ending: "maps/a.xml" has 10 characters and is cut at
    // index 6 to "maps/a". The length must exceed 4, so a bare ".xml" stays as it is, and since
    // strcmp is exact, so does a path ending in ".XML".
    if (n > 4 && 0 == strcmp(path.Get() + n - 4, ".xml"))
    {
        path.TerminateAtIndex(n - 4);
    }
    Session()->StartEditorMatch(path, levelName);
}

void
HvSessionLink::DeleteClients()
{
    if (Session())
    {
        Session()->DeleteClients();
    }
}

void
HvSessionLink::Reset()
{
    if (Session())
    {
        Session()->Reset();
    }
}

void
HvSessionLink::KeepStartedMatch()
{
    if (Session())
    {
        Session()->KeepStartedMatch();
    }
}

void
HvSessionLink::TakeBackStart()
{
    if (Session())
    {
        Session()->TakeBackStart();
    }
}

void
HvSessionLink::LeaveMatch()
{
    if (Session())
    {
        Session()->LeaveMatch();
    }
}

zString HvSessionLink::GetLocalAddress() const { return Session() ? Session()->GetLocalAddress() : zString(); }
// The id comes from the manager's session object, whereas the getters around it ask the manager
// itself.
zString HvSessionLink::GetSessionId() const { return Session() ? Session()->GetSession().GetSessionId() : zString(); }
zString HvSessionLink::GetReceivedMatchName() const { return Session() ? Session()->GetReceivedMatchName() : zString(); }
// False covers both a failed save and a missing session manager; the caller cannot tell them
// apart.
bool HvSessionLink::SaveMatch(const zString& path) { return Session() && Session()->SaveMatch(path); }
bool HvSessionLink::IsShowLastEventsRequested() const { return Session() && Session()->IsShowLastEventsRequested(); }

void
HvSessionLink::ClearShowLastEvents()
{
    if (Session())
    {
        Session()->ClearShowLastEvents();
    }
}

void
HvSessionLink::SetCurrentPlayer(int player)
{
    // The player number is passed on unchecked and is not kept for a session manager created
    // later.
    if (Session())
    {
        Session()->SetCurrentPlayer(player);
    }
}
} // namespace Application
