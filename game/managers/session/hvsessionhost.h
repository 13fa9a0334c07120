#pragma once
//------------------------------------------------------------------------------
/**
    @class HvSessionHost

    What the session manager asks of the rest of the game: the application
    (pause, current profile, console), the GUI manager (message boxes, the
    thinking and next-player windows, end-of-turn button, round counter),
    the command manager (rule tables, playing a move, ending a turn, the
    remote wait), the map manager (cover-and-move table, the map text to
    build the level from, the continue save) and the free-play manager
    (client types of a remote match). The bodies here are what a match
    does without those managers: nothing is shown, a move counts as played
    at once and the turn passes to the next player. The game server's pause,
    the GUI manager and the map manager are used when they exist. The game installs its
    own host; tests install fakes.
*/
#include <initializer_list>
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

namespace Locale
{
class Arg;
}

class HvCommand;
class HvCargoTable;
class HvCoverAndMoveTable;
class HvDamageTable;
class HvOccupyMoveAttackTable;

class HvSessionHost
{
public:
    virtual ~HvSessionHost() {}

    // application
    /// the game server is paused
    virtual bool IsGamePaused();
    /// the current profile's name, empty while none is chosen
    virtual zString GetProfileName();
    /// a line on the game's console
    virtual void Print(const zString& text);

    // GUI manager
    /// message box with the localised text of the key, OK only
    virtual void ShowMessageBox(const zString& localeKey);
    /// message box with a text as it stands, OK only
    virtual void ShowMessageText(const zString& text);
    /// the locale text of the key with its arguments, for ShowMessageText;
    /// the key itself without a locale server
    static zString LocaleTextArgs(const char* key, std::initializer_list<Locale::Arg> args);
    virtual void ShowComputerThinking(bool show);
    virtual bool IsComputerThinkingShown();
    /// open the next-player window for the player's name
    virtual void ShowNextPlayer(const zString& name);
    virtual bool IsNextPlayerShown();
    virtual void SetEndOfTurnEnabled(bool enabled);
    virtual void SetRoundCounter(int round);

    // command manager
    virtual void SetRuleTables(const HvDamageTable& damage, const HvCargoTable& cargo,
                               const HvOccupyMoveAttackTable& occupy);
    /// play the commands on the live map (the command manager's playing
    /// of other clients' moves); the session manager's OnMovePlayed(true)
    /// follows when they are played
    virtual void PlayCommands(const Util::Array<HvCommand>& commands);
    /// the command manager's hand-over of the turn; it advances the player
    virtual void AdvanceTurn();
    /// the command manager's wait for the remote player's move
    virtual void SetWaitingForRemote(bool waiting);
    /// this computer does not wait for the remote player
    virtual void SetLocalTurn(bool local);

    // map manager
    virtual void SetCoverAndMoveTable(const HvCoverAndMoveTable& table);
    /// the level is to be built from this map text
    virtual void SetMapText(const zString& mapText);
    /// the name of the player in the turn bookkeeping; empty: the setup's
    virtual zString GetPlayerName(int player);
    /// save the running remote match as the profile's continue file
    virtual void SaveContinueMatch();
    /// the live map's money and units in one line; empty without a map
    virtual zString DescribeLiveMap();

    // free-play manager
    /// client type chosen at this computer for slot 0 or 1 of a remote match
    virtual int GetFreeplayClientType(int slot);
};
