//------------------------------------------------------------------------------
//  hvgamemove.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvtextfield.h"

//------------------------------------------------------------------------------
HvGameMove::HvGameMove() :
    version(1),
    turnNumber(-1),
    player(-1)
{
}

//------------------------------------------------------------------------------
HvGameMove::HvGameMove(const HvGameMove& rhs) :
    version(rhs.version),
    turnNumber(rhs.turnNumber),
    player(rhs.player),
    commands(rhs.commands)
{
}

//------------------------------------------------------------------------------
HvGameMove::~HvGameMove()
{
}

//------------------------------------------------------------------------------
HvGameMove&
HvGameMove::operator=(const HvGameMove& rhs)
{
    if (this != &rhs)
    {
        this->version = rhs.version;
        this->turnNumber = rhs.turnNumber;
        this->player = rhs.player;
        this->commands = rhs.commands;
    }
    return *this;
}

//------------------------------------------------------------------------------
bool
HvGameMove::operator==(const HvGameMove& rhs) const
{
    // The version counts too: equal commands under different versions make different moves.
    return (this->version == rhs.version) && (this->turnNumber == rhs.turnNumber) &&
           (this->player == rhs.player) && (this->commands == rhs.commands);
}

//------------------------------------------------------------------------------
void
HvGameMove::AddCommand(const HvCommand& cmd)
{
    this->commands.Append(cmd);
}

//------------------------------------------------------------------------------
bool
HvGameMove::IsValid() const
{
    // A newly constructed move fails here until both turn number and player are set, since they
    // start at -1.
    return (this->version >= 0) && (this->turnNumber >= 0) && (this->player >= 0);
}

//------------------------------------------------------------------------------
bool
HvGameMove::IsWritable() const
{
    // The limits are the largest values that fit 2, 4 and 1 hex digits. Player 16 would print as
    // "P10" and stretch the header to 11 characters, which Parse refuses.
    return this->IsValid() && (this->version <= 0xff) && (this->turnNumber <= 0xffff) &&
           (this->player <= 0xf);
}

//------------------------------------------------------------------------------
zString
HvGameMove::ToString() const
{
    zString str;
    if (!this->IsValid())
    {
        return str;
    }
    // Version 1, turn 26, player 2 gives "V01T001aP2". The widths are minimums, so larger values
    // lengthen the header instead of being cut.
    str.Format("V%02xT%04xP%x", this->version, this->turnNumber, this->player);
    for (int i = 0; i < this->commands.Size(); i++)
    {
        const HvCommand& cmd = this->commands[i];
        str.Append(" ");
        str.Append(cmd.ToString());
        // The end command itself is written first; commands stored behind it do not reach the
        // text.
        if (HvCommand::EndMove == cmd.GetType())
        {
            break;
        }
    }
    return str;
}

//------------------------------------------------------------------------------
int
HvGameMove::Parse(const zString& text)
{
    Util::Array<zString> pieces = text.Tokenize(" ");
    if (0 == pieces.Size())
    {
        return NoPiece;
    }
    const zString& header = pieces[0];
    // The exact length makes the fixed offsets below valid: 'V' at 0, 'T' at 3, 'P' at 8, each
    // followed by its digits.
    if (10 != header.Length())
    {
        return BadHeaderLength;
    }
    const char* h = header.Get();
    int value;
    if (('V' != h[0]) || !HvText::ReadHexField(h + 1, 2, value))
    {
        return BadVersion;
    }
    // Stored before the turn number is looked at, so a failure further down leaves this object
    // partly changed.
    this->version = value;
    if (('T' != h[3]) || !HvText::ReadHexField(h + 4, 4, value))
    {
        return BadTurnNumber;
    }
    this->turnNumber = value;
    if (('P' != h[8]) || !HvText::ReadHexField(h + 9, 1, value))
    {
        return BadPlayer;
    }
    this->player = value;

    for (int i = 1; i < pieces.Size(); i++)
    {
        HvCommand cmd;
        int res = cmd.Parse(pieces[i]);
        if (HvCommand::ParseOk != res)
        {
            // Commands read before the bad one stay in the list.
            return res;
        }
        // Goes behind commands the object already holds; call ClearCommands first when reusing a
        // move.
        this->commands.Append(cmd);
        // Pieces after the end command are not looked at, which matches where ToString stops.
        if (HvCommand::EndMove == cmd.GetType())
        {
            break;
        }
    }
    return ParseOk;
}
