#pragma once
//------------------------------------------------------------------------------
/**
    @class HvMetaHost

    What the campaign, free-play and achievement managers ask of the rest
    of the game: the application (game phase, the "Game" state and its
    level, the main screen), the session manager (match set-up, the match
    record, turns), the world database, the current user profile, the GUI
    manager (cavalry message), the command manager (cavalry placement),
    the locale server, the console and the GUI clock. The bodies reach the
    real parts where they exist and do nothing otherwise; tests install
    fakes with SetMetaHost.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "game/services/hvcommandservices.h"

class HvClientSetup;

class HvMetaHost
{
public:
    virtual ~HvMetaHost() {}

    // application
    virtual bool IsGamePaused();
    virtual int GetGamePhase();
    virtual void SetNextGamePhase(int phase);
    /// the level the "Game" state will load: a non-empty name is kept, an
    /// empty one becomes a random level; the chosen name
    virtual zString SetLevel(const zString& name);
    /// enters the "Game" state with a new game; a non-empty save name
    /// (and level) continues that world database
    virtual void EnterGameState(bool openingBriefing, const zString& saveGameName, const zString& levelName);
    /// back to the menus with that window on the main screen
    virtual void ReturnToMainScreen(int windowId);
    virtual bool IsEnglish();

    // session manager
    virtual void StartCampaignMatch(const zString& mapPath, const zString& name1, const zString& name2,
                                    const zString& ruleSetFolder, const zString& levelName);
    virtual void StartFreeplayMatch(const HvClientSetup& first, const HvClientSetup& second, const zString& mapPath,
                                    const zString& ruleSetFolder, const zString& sessionType,
                                    const zString& levelName);
    /// false when the last Start...Match left no map (it did not read)
    virtual bool IsMatchMapLoaded();
    /// why a match on the map file (a path without ".xml") would not start
    /// while the running match stays as it is: the map read as the session
    /// reads it, then as the level build does; the reason names the map as
    /// the subject says; empty when nothing refuses it
    virtual zString CheckMatchMap(const zString& mapPath, bool campaign, const zString& subject);
    virtual void ClearSetupsAndTurns();
    virtual void LoadRuleSet(const zString& folder);
    /// hands a match file to the session manager; false when it cannot be read
    virtual bool ReadMatchFile(const zString& path);
    /// a file about to be written for the coming start; a start that does not happen takes it back
    virtual void NoteStartFile(const zString& path);
    /// the start does not happen: what it wrote is taken back
    virtual void TakeBackStart();
    virtual zString GetSessionType();
    virtual void SetSessionType(const zString& type);
    virtual zString GetMatchLevelName();
    /// turns in the running match's turn list
    virtual int GetNumTurns();
    /// a loaded match is being brought up to date
    virtual bool IsLoadedSetUpDone();

    // world database
    /// the "KIBalancingSet" of the one "_Template_Story" row of the map;
    /// false (with the reason) when the map has no row or more than one
    virtual bool LookUpBalancingSet(const zString& mapName, zString& set, zString& error);

    // current user profile
    virtual zString GetProfileName();
    /// the profile's integer under the key; false when the key is missing
    virtual bool GetProfileInt(const zString& key, int& value);
    /// sets the key, adding it when missing
    virtual void SetProfileInt(const zString& key, int value);
    /// sets the key only where the profile has it already
    virtual void UpdateProfileInt(const zString& key, int value);
    /// writes the profile's file and opens it again
    virtual void SaveProfile();
    virtual void SetTextureSet(const zString& set);

    // interface
    virtual zString GetLocaleText(const zString& key);
    virtual void Print(const zString& text);
    virtual double GetGuiTime();
    virtual void ShowCavalryMessage(const zString& sender, const zString& message);
    virtual void HideCavalryMessage();
    virtual void StopMusic(const zString& cue);
    /// the GUI manager's evaluation screen for the winner
    virtual void ShowEvaluation(int winner);

    // command manager
    virtual bool IsReplayingTurns();
    /// clicks on the map are ignored until the placed units have been played
    virtual void BlockInputForCavalry();
    virtual void PlaceReinforcements(const Util::Array<HvReinforcement>& units);
};

/// the host every campaign, free-play and achievement manager uses; null
/// installs the built-in one
void SetMetaHost(HvMetaHost* host);
HvMetaHost* MetaHost();
