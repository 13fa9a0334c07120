#pragma once
//------------------------------------------------------------------------------
/**
    @class HvMatchServices

    What the map manager needs of the game shell around a match: the
    session manager (the match's session type and id, the current player,
    the match file it last received, writing the match file, the request
    to show the last events and the turn state to go back to), the
    application's game mode, the profile, free-play and campaign managers
    (profile name, player names, map names) and the loader's user profile.
    The game program registers one implementation; without it the map
    manager starts and saves nothing of the session.
*/
#include "engine/util/zstring.h"
#include "game/services/hvserviceslot.h"

class HvMatchServices : public HvServiceSlot<HvMatchServices>
{
public:
    /// the application's game modes
    enum GameMode
    {
        FreePlay = 3,
        Campaign = 4,
    };

    /// the current match's session type ("Campaign", "Freeplay", "Remote", ...)
    virtual zString GetSessionType() const = 0;
    /// the current match's "Session_ID"
    virtual zString GetSessionId() const = 0;
    /// the match file last received, without folder and extension; empty for none
    virtual zString GetReceivedMatchName() const = 0;
    /// the session manager's current player and the match's "CurrentPlayer"
    virtual void SetCurrentPlayer(int player) = 0;
    /// writes the current match as match XML to the file; false when it could not
    virtual bool SaveMatch(const zString& path) = 0;
    /// the request to show the last events of the match
    virtual bool IsShowLastEventsRequested() const = 0;
    virtual void ClearShowLastEvents() = 0;
    /// the turn machine goes back to the state before the briefing
    virtual void RestoreTurnState() = 0;

    /// the application's game mode (FreePlay, Campaign)
    virtual int GetGameMode() const = 0;
    /// the profile manager's current profile ("default" at first)
    virtual zString GetProfileName() const = 0;
    /// the loader's current user profile
    virtual zString GetUserProfileName() const = 0;
    /// the free-play manager's player names
    virtual zString GetPlayerName(int player) const = 0;
    /// the free-play manager's current map
    virtual zString GetFreeplayMapName() const = 0;
    /// the campaign manager's current map
    virtual zString GetCampaignMapName() const = 0;
};
