#pragma once
//------------------------------------------------------------------------------
/**
    @class HvSessionServices

    What the in-game interface needs of the session manager: the turn
    state machine's state, the thinking window flag, the running match's
    session type and client setups, and holding the turn machine around a
    save.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "game/services/hvserviceslot.h"

class HvCommand;

class HvSessionServices : public HvServiceSlot<HvSessionServices>
{
public:
    /// one client setup of the running match
    struct ClientSetup
    {
        int playerNumber = 0;
        /// 1 local, 2 remote, 3 built-in computer, 4 external program
        int clientType = 0;
    };

    /// the turn state machine's state (1..14)
    virtual int GetTurnState() const = 0;
    /// the turn machine opened the computer-opponent-thinking window
    virtual bool IsThinkingWindowOpened() const = 0;
    /// "Editor", "Campaign", "Remote", ...; empty without a match
    virtual zString GetSessionType() const = 0;
    /// the player whose turn it is (1 or 2)
    virtual int GetCurrentPlayer() const = 0;
    virtual Util::Array<ClientSetup> GetClientSetups() const = 0;
    /// turns in the match's turn list
    virtual int GetNumTurns() const { return 0; }
    /// keeps the turn state and enters the hold state
    virtual void HoldTurnMachine() = 0;
    /// restores the kept turn state
    virtual void ResumeTurnMachine() = 0;
    /// appends a command the local player carried out to the current move
    /// (a command of type -1 is not appended)
    virtual void AppendCommand(const HvCommand& command) {}
    /// turns the pending commands into the move text
    virtual void WritePendingMove() {}
    /// a received match file's moves, or a received move, are in the match
    /// but have not yet been played without a refusal: the match's files
    /// are not to be written
    virtual bool IsReceivedMoveUnplayed() const { return false; }
    /// the unplayed move was added to a running match, whose text as it
    /// stood before that move is what a save writes meanwhile
    virtual bool HasMatchBeforeMove() const { return false; }
    /// the match has ended: its turn machine is over
    virtual bool IsMatchEnded() const { return false; }

    /// the client type of the current player's setup; 0 without one
    int GetCurrentClientType() const
    {
        const Util::Array<ClientSetup> setups = this->GetClientSetups();
        const int current = this->GetCurrentPlayer();
        for (int i = 0; i < setups.Size(); i++)
        {
            if (setups[i].playerNumber == current)
            {
                return setups[i].clientType;
            }
        }
        return 0;
    }
};
