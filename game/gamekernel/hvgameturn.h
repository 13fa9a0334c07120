#pragma once
//------------------------------------------------------------------------------
/**
    @class HvGameTurn

    The moves of the players for one round, with the XML lines of one
    "GameTurn" element of a session's turn list.
*/
#include "foundation/util/array.h"
#include "game/gamekernel/hvgamemove.h"

class HvGameTurn
{
public:
    /// results of Read; a move's code is or-ed with BadMove
    enum
    {
        ReadOk = 0,
        BadVersion = 0x100,
        BadTurnNumber = 0x200,
        NoChild = 0x300,
        BadHeaderLength = 0x400,
        BadMove = 0x500,
    };

    /// version 1, turn number -1, no moves
    HvGameTurn();
    HvGameTurn(const HvGameTurn& rhs);
    virtual ~HvGameTurn();
    HvGameTurn& operator=(const HvGameTurn& rhs);
    bool operator==(const HvGameTurn& rhs) const;
    bool operator!=(const HvGameTurn& rhs) const { return !(*this == rhs); }

    void SetVersion(int v) { this->version = v; }
    int GetVersion() const { return this->version; }
    void SetTurnNumber(int n) { this->turnNumber = n; }
    int GetTurnNumber() const { return this->turnNumber; }

    void AddMove(const HvGameMove& move);
    int GetNumMoves() const { return this->moves.Size(); }
    HvGameMove& GetMove(int index) const { return this->moves[index]; }
    const Util::Array<HvGameMove>& GetMoves() const { return this->moves; }
    Util::Array<HvGameMove>& GetMoves() { return this->moves; }
    void ClearMoves() { this->moves.Clear(); }

    /// the "GameTurn" element's lines
    zString Write() const;
    /// read the children of a "GameTurn" element printed as XML text
    int Read(const zString& text);

private:
    int version;
    int turnNumber;
    Util::Array<HvGameMove> moves;
};
