//------------------------------------------------------------------------------
//  hvgameturn.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvgameturn.h"
#include "game/gamekernel/hvtextfield.h"

//------------------------------------------------------------------------------
HvGameTurn::HvGameTurn() :
    version(1),
    turnNumber(-1)
{
}

//------------------------------------------------------------------------------
HvGameTurn::HvGameTurn(const HvGameTurn& rhs) :
    version(rhs.version),
    turnNumber(rhs.turnNumber),
    moves(rhs.moves)
{
}

//------------------------------------------------------------------------------
HvGameTurn::~HvGameTurn()
{
}

//------------------------------------------------------------------------------
HvGameTurn&
HvGameTurn::operator=(const HvGameTurn& rhs)
{
    if (this != &rhs)
    {
        this->version = rhs.version;
        this->turnNumber = rhs.turnNumber;
        this->moves = rhs.moves;
    }
    return *this;
}

//------------------------------------------------------------------------------
bool
HvGameTurn::operator==(const HvGameTurn& rhs) const
{
    return (this->version == rhs.version) && (this->turnNumber == rhs.turnNumber) &&
           (this->moves == rhs.moves);
}

//------------------------------------------------------------------------------
void
HvGameTurn::AddMove(const HvGameMove& move)
{
    this->moves.Append(move);
}

//------------------------------------------------------------------------------
/**
    A move whose header does not fit its text (player -1, a turn number
    above 0xffff, ...) is left out: its line could not be read back and
    would make the whole turn list unreadable.
*/
zString
HvGameTurn::Write() const
{
    zString str;
    str.Append("        <GameTurn>\n");
    zString header;
    header.Format("            <Header data=\"V%02xT%04x\"/>\n", this->version, this->turnNumber);
    str.Append(header);
    for (int i = 0; i < this->moves.Size(); i++)
    {
        const HvGameMove& move = this->moves[i];
        if (!move.IsWritable())
        {
            continue;
        }
        str.Append("            <GameMove data=\"");
        str.Append(move.ToString());
        str.Append("\"/>\n");
    }
    str.Append("        </GameTurn>\n");
    return str;
}

//------------------------------------------------------------------------------
/**
    Each piece between '/' and '>' is one child element; its value is the
    text between its first two double quotes. A piece without that pair has
    no value and counts as an empty one (the header then fails its length
    check, a move its parse with 0x50).
*/
static zString
FirstQuotedValue(const zString& piece)
{
    int open = piece.FindCharIndex('"', 0);
    if ((open < 0) || (open + 1 >= piece.Length()))
    {
        return zString();
    }
    int close = piece.FindCharIndex('"', open + 1);
    if (close < 0)
    {
        return zString();
    }
    return piece.ExtractRange(open + 1, close - open - 1);
}

//------------------------------------------------------------------------------
int
HvGameTurn::Read(const zString& text)
{
    Util::Array<zString> pieces = text.Tokenize("/>");
    if (0 == pieces.Size())
    {
        return NoChild;
    }
    zString header = FirstQuotedValue(pieces[0]);
    if (8 != header.Length())
    {
        return BadHeaderLength;
    }
    const char* h = header.Get();
    int value;
    if (('V' != h[0]) || !HvText::ReadHexField(h + 1, 2, value))
    {
        return BadVersion;
    }
    this->version = value;
    if (('T' != h[3]) || !HvText::ReadHexField(h + 4, 4, value))
    {
        return BadTurnNumber;
    }
    this->turnNumber = value;

    for (int i = 1; i < pieces.Size(); i++)
    {
        HvGameMove move;
        int res = move.Parse(FirstQuotedValue(pieces[i]));
        if (HvGameMove::ParseOk != res)
        {
            return BadMove | res;
        }
        this->moves.Append(move);
    }
    return ReadOk;
}
