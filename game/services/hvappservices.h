#pragma once
//------------------------------------------------------------------------------
/**
    @class HvAppServices

    What the in-game interface needs of the game application and its game
    server: the pause state and the two pause requests, the application
    state and match phase, the language, and the end of a match's opening.
    Without an implementation the game counts as running, not paused, in
    no state.
*/
#include "engine/util/zstring.h"
#include "game/services/hvserviceslot.h"

class HvAppServices : public HvServiceSlot<HvAppServices>
{
public:
    /// the game server's pause flag
    virtual bool IsGamePaused() const = 0;
    /// asks the game server to pause or resume the game
    virtual void RequestGamePause(bool pause) = 0;
    /// the dialogue pause of a match's opening and closing windows
    virtual void RequestPauseForDialoges(bool pause) = 0;
    /// the application's current state ("MainScreen", "Game", ...)
    virtual zString GetStateName() const = 0;
    /// 0 menus, 1 loading, 2 opening window, 3 free play, 4 campaign, 5 over
    virtual int GetGamePhase() const = 0;
    /// the language flag selects English
    virtual bool IsEnglish() const = 0;
    /// the opening window of a match closed: play begins
    virtual void EndMatchOpening() = 0;
    virtual void SetGamePhase(int phase) {}
    /// the application has a state handler of that name
    virtual bool HasStateHandler(const zString& name) const { return false; }

    // --- for the match file exchange; nothing by default
    /// the phase play takes when the opening window closes
    virtual int GetNextGamePhase() const { return 0; }
    virtual void SetNextGamePhase(int phase) {}
    /// the window entering "MainScreen" opens
    virtual void SetMainScreenWindow(int windowId) {}
    /// forgets the match being played
    virtual void ResetMatch() {}
    /// asks for the application state of that name
    virtual void RequestState(const zString& state) {}
    /// after a refused computer command: back to the main screen (the
    /// free-play or campaign menu), when the application has one
    virtual void ReturnToMainScreen() {}
    /// what the player cannot go on from (a menu without any button): the
    /// reason in one line on stderr, and the application ends with status
    /// 1; false when there is no application to end (the caller says why)
    virtual bool EndProgram(const zString& reason) { return false; }

    // --- starting matches (campaign and free play)
    /// the "Game" state's level: a non-empty name is kept, an empty one
    /// becomes a random level; the chosen name
    virtual zString SetGameLevel(const zString& name) { return name; }
    /// requests the "Game" state with a new game and opens the load
    /// screen; a non-empty save name continues that world database
    virtual void EnterGameState(bool openingBriefing, const zString& saveGameName, const zString& levelName) {}

    // --- display settings (the options screen); a 1024 x 768 window by default
    /// the display width the profile asked for
    virtual int GetRequestedDisplayWidth() const { return 1024; }
    virtual int GetRequestedDisplayHeight() const { return 768; }
    /// the running display mode
    virtual void GetRunningDisplayMode(int& width, int& height, bool& fullscreen) const
    {
        width = 1024;
        height = 768;
        fullscreen = false;
    }
    virtual bool GetShowShadows() const { return true; }
    /// shadows switch at once
    virtual void SetShowShadows(bool on) {}
    virtual bool GetFullscreen() const { return false; }
    /// the flag the next start uses (kept in the profile at the end)
    virtual void SetFullscreen(bool on) {}
    /// the size the next start uses (kept in the profile at the end)
    virtual void SetRequestedDisplaySize(int width, int height) {}
};
