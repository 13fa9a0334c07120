#pragma once
//------------------------------------------------------------------------------
/**
    The game program's links between its managers and the narrow services
    they ask of each other.

    @class Application::HvAppLink    what the in-game interface asks of the
        application and its game server (HvAppServices)
    @class Application::HvMatchLink  what the map manager asks of the shell
        around a match (HvMatchServices): the session manager's match,
        the application's game mode (the phase of the match being played,
        else the phase play takes next) and the current profile's name
        ("default" without one); the free-play manager's player names and
        map, the campaign manager's map
    @class Application::HvGuiLink    the GUI manager as the application
        drives it (HvGuiServices); nothing without a GUI manager
    @class Application::HvInputLink  the input manager's key lock and
        camera (HvInputServices); without an input manager keys count as
        locked
    @class Application::HvSessionLink  the session manager as the shell
        drives it (HvSessionShellServices)
*/
#include "game/services/hvappservices.h"
#include "game/services/hvmanagerservices.h"
#include "game/services/hvmatchservices.h"

namespace Application
{
class HvAppLink : public HvAppServices
{
public:
    bool IsGamePaused() const override;
    void RequestGamePause(bool pause) override;
    void RequestPauseForDialoges(bool pause) override;
    zString GetStateName() const override;
    int GetGamePhase() const override;
    bool IsEnglish() const override;
    void EndMatchOpening() override;
    void SetGamePhase(int phase) override;
    bool HasStateHandler(const zString& name) const override;
    /// the free-play (8) or campaign (4) menu screen, when the program has a main screen
    void ReturnToMainScreen() override;
    bool EndProgram(const zString& reason) override;
    int GetNextGamePhase() const override;
    void SetNextGamePhase(int phase) override;
    void SetMainScreenWindow(int windowId) override;
    void ResetMatch() override;
    void RequestState(const zString& state) override;
    zString SetGameLevel(const zString& name) override;
    void EnterGameState(bool openingBriefing, const zString& saveGameName, const zString& levelName) override;
    int GetRequestedDisplayWidth() const override;
    int GetRequestedDisplayHeight() const override;
    void GetRunningDisplayMode(int& width, int& height, bool& fullscreen) const override;
    bool GetShowShadows() const override;
    void SetShowShadows(bool on) override;
    bool GetFullscreen() const override;
    void SetFullscreen(bool on) override;
    void SetRequestedDisplaySize(int width, int height) override;
};

class HvMatchLink : public HvMatchServices
{
public:
    zString GetSessionType() const override;
    zString GetSessionId() const override;
    zString GetReceivedMatchName() const override;
    void SetCurrentPlayer(int player) override;
    bool SaveMatch(const zString& path) override;
    bool IsShowLastEventsRequested() const override;
    void ClearShowLastEvents() override;
    /// the session manager's turn machine resumes
    void RestoreTurnState() override;
    int GetGameMode() const override;
    zString GetProfileName() const override;
    zString GetUserProfileName() const override;
    zString GetPlayerName(int player) const override;
    zString GetFreeplayMapName() const override;
    zString GetCampaignMapName() const override;
};

class HvGuiLink : public HvGuiServices
{
public:
    bool IsPausingMenuOpen() const override;
    void ToggleIngameMenu() override;
    void TogglePause() override;
    void OpenGuiBackground() override;
    void CloseGuiBackground() override;
    void OpenWindow(int windowId) override;
    void CloseAllWindows() override;
    void HideHud() override;
    void HideIngameOverlays() override;
    void CloseHudWindows() override;
    /// false without the briefing window class "UI::HvBriefing"
    bool ShowBriefing(bool campaignBriefing, bool closing, const zString& text) override;
    void PrepareHudForPlay() override;
    void Reset() override;
};

class HvInputLink : public HvInputServices
{
public:
    bool GetKeysLocked() const override;
    void SetKeysLocked(bool locked) override;
    Game::Entity* GetActiveCamera() const override;
};
class HvSessionLink : public HvSessionShellServices
{
public:
    void SetProfileName(const zString& name) override;
    bool StartMatch() override;
    zString GetMapError() const override;
    /// the map path may end in ".xml"; the session manager adds it itself
    void StartEditorMatch(const zString& mapPath, const zString& levelName) override;
    void DeleteClients() override;
    void Reset() override;
    void KeepStartedMatch() override;
    void TakeBackStart() override;
    void LeaveMatch() override;
    zString GetLocalAddress() const override;
    zString GetSessionId() const override;
    zString GetReceivedMatchName() const override;
    void SetCurrentPlayer(int player) override;
    bool SaveMatch(const zString& path) override;
    bool IsShowLastEventsRequested() const override;
    void ClearShowLastEvents() override;
};
} // namespace Application
