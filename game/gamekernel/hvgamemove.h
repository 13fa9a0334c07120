#pragma once
//------------------------------------------------------------------------------
/**
    @class HvGameMove

    Everything one player does in one turn: the ordered commands, normally
    closed by the end command. Its text is one line: "V%02xT%04xP%x", then
    each command's text after a blank.
*/
#include "foundation/util/array.h"
#include "game/gamekernel/hvcommand.h"

class HvGameMove
{
public:
    /// results of Parse (or-ed with nothing; a command's 1 or 2 is passed on)
    enum
    {
        ParseOk = 0,
        BadVersion = 0x10,
        BadTurnNumber = 0x20,
        BadPlayer = 0x30,
        BadHeaderLength = 0x40,
        NoPiece = 0x50,
    };

    /// version 1, turn number -1, player -1, no commands
    HvGameMove();
    HvGameMove(const HvGameMove& rhs);
    virtual ~HvGameMove();
    HvGameMove& operator=(const HvGameMove& rhs);
    bool operator==(const HvGameMove& rhs) const;
    bool operator!=(const HvGameMove& rhs) const { return !(*this == rhs); }

    void SetVersion(int v) { this->version = v; }
    int GetVersion() const { return this->version; }
    void SetTurnNumber(int n) { this->turnNumber = n; }
    int GetTurnNumber() const { return this->turnNumber; }
    void SetPlayer(int p) { this->player = p; }
    int GetPlayer() const { return this->player; }

    void AddCommand(const HvCommand& cmd);
    int GetNumCommands() const { return this->commands.Size(); }
    HvCommand& GetCommand(int index) const { return this->commands[index]; }
    const Util::Array<HvCommand>& GetCommands() const { return this->commands; }
    Util::Array<HvCommand>& GetCommands() { return this->commands; }
    void ClearCommands() { this->commands.Clear(); }

    /// version, turn number and player all 0 or more
    bool IsValid() const;
    /// valid, and the header fits its 10 characters, so the text reads back
    bool IsWritable() const;
    /// the move text, empty for a move that is not valid
    zString ToString() const;
    /// read a move text; fields are written as read, commands appended
    int Parse(const zString& text);

private:
    int version;
    int turnNumber;
    int player;
    Util::Array<HvCommand> commands;
};
