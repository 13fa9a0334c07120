#pragma once
//------------------------------------------------------------------------------
/**
    @class HvTurnServices

    What the command manager's playing of other players' moves, its turn
    hand-over, match end and replay need of the session manager: the
    recorded turns, the round shown while they are replayed, switching the
    current player, going back to the turn machine after a replay, waiting
    for the remote player, stopping the turn machine and the players' names.
    The session manager implements it; without it a replay has nothing to
    play and the turn bookkeeping does not switch players.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "game/services/hvserviceslot.h"

class HvGameTurn;

class HvTurnServices : public HvServiceSlot<HvTurnServices>
{
public:
    /// the turn number of the newest move of the match; -1 without a move
    virtual int GetLastMoveTurn() = 0;
    /// the match's turn list
    virtual const Util::Array<HvGameTurn>& GetTurnList() const = 0;
    /// the round the round counter shows (the replay sets it turn by turn)
    virtual void SetRound(int round) = 0;
    /// the current player passes to the other player
    virtual void SwitchPlayer() = 0;
    /// a played move or the replay is over: the turn machine goes on
    virtual void OnMoveDone() = 0;
    /// the turn machine waits for the remote player's match file
    virtual void WaitForRemoteTurn() = 0;
    /// the turn machine stops (the match has ended)
    virtual void StopTurnMachine() = 0;
    /// the turn machine is over for good (a won campaign chapter's debriefing closed)
    virtual void FinishTurnMachine() = 0;
    /// the name of the player's client setup (UTF-8); empty without one
    virtual zString GetPlayerName(int player) const = 0;
};
