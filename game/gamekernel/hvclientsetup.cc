//------------------------------------------------------------------------------
//  hvclientsetup.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvclientsetup.h"
#include "game/gamekernel/hvtextfield.h"
#include <memory>

//------------------------------------------------------------------------------
HvClientSetup::HvClientSetup() :
    slotIndex(-1),
    playerNumber(-1),
    playerName("NONE"),
    clientType(NoClient),
    reservedNumber(0),
    reservedText("NONE"),
    externalProgram("NONE")
{
}

//------------------------------------------------------------------------------
HvClientSetup::HvClientSetup(const HvClientSetup& rhs) :
    slotIndex(rhs.slotIndex),
    playerNumber(rhs.playerNumber),
    playerName(rhs.playerName),
    clientType(rhs.clientType),
    reservedNumber(rhs.reservedNumber),
    reservedText(rhs.reservedText),
    externalProgram(rhs.externalProgram)
{
}

//------------------------------------------------------------------------------
HvClientSetup::~HvClientSetup()
{
}

//------------------------------------------------------------------------------
HvClientSetup&
HvClientSetup::operator=(const HvClientSetup& rhs)
{
    // Converts a player slot to and from a text of seven pieces separated by "-". ToString escapes
    // the three free texts so that none of them can add a separator, and Parse undoes this after
    // splitting. The name needs extra care: it is kept in UTF-8 but passes through the ANSI code
    // page on its way back in, so EscapeName finds the characters that would be lost there.
    // Copying and comparing list the seven fields by hand, so a new field has to be added to each
    // of them.
    this->slotIndex = rhs.slotIndex;
    this->playerNumber = rhs.playerNumber;
    this->playerName = rhs.playerName;
    this->clientType = rhs.clientType;
    this->reservedNumber = rhs.reservedNumber;
    this->reservedText = rhs.reservedText;
    this->externalProgram = rhs.externalProgram;
    return *this;
}

//------------------------------------------------------------------------------
bool
HvClientSetup::operator==(const HvClientSetup& rhs) const
{
    return (this->slotIndex == rhs.slotIndex) && (this->playerNumber == rhs.playerNumber) &&
           (this->playerName == rhs.playerName) && (this->clientType == rhs.clientType) &&
           (this->reservedNumber == rhs.reservedNumber) && (this->reservedText == rhs.reservedText) &&
           (this->externalProgram == rhs.externalProgram);
}

//------------------------------------------------------------------------------
void
HvClientSetup::SetName(const zString& ansiName)
{
    this->playerName = ansiName;
    // Converts in place, so the argument must really be in the code page; a UTF-8 name would be
    // converted a second time and belongs in SetPlayerName.
    this->playerName.ANSItoUTF8();
}

//------------------------------------------------------------------------------
/**
    The session reader carries the name through the ANSI code page. Mark
    the bytes of every character that would not come back from there, so
    that they travel as escapes instead of being replaced.
*/
static zString
EscapeName(const zString& name)
{
    int len = name.Length();
    const char* src = name.Get();
    bool any = false;
    for (int i = 0; i < len; i++)
    {
        // The cast matters where char is signed: a byte such as 0xc3 would be negative there and
        // never reach 0x80.
        if ((unsigned char)src[i] >= 0x80) any = true;
    }
    if (!any)
    {
        // Pure ASCII reads the same in the code page and in UTF-8, so no byte has to be forced and
        // the round trip is skipped.
        return HvText::Escape(name, HvText::NameRule);
    }
    // One flag for each byte of the name; the trailing parentheses start them all as false.
    std::unique_ptr<bool[]> forced(new bool[len]());
    int i = 0;
    while (i < len)
    {
        unsigned char c = (unsigned char)src[i];
        if (c < 0x80)
        {
            i++;
            continue;
        }
        // the lead byte and its continuation bytes; a malformed sequence
        // ends early and is caught by the round trip below
        int seqLen = 1;
        // Continuation bytes have the top bits 10. For the bytes c3 bc 6e the loop takes bc (bc &
        // c0 = 80) and stops at 6e (6e & c0 = 40), giving a length of 2. Four bytes is the longest
        // UTF-8 sequence.
        while ((i + seqLen < len) && (((unsigned char)src[i + seqLen] & 0xc0) == 0x80) && (seqLen < 4))
        {
            seqLen++;
        }
        zString seq;
        seq.AppendRange(src + i, seqLen);
        zString back = seq;
        back.UTF8toANSI();
        back.ANSItoUTF8();
        // A character the code page lacks comes back as a substitute or not at all, so any
        // difference means that it must travel escaped.
        if (back != seq)
        {
            // The whole sequence is marked, since an escaped lead byte followed by raw
            // continuation bytes would no longer be one character to the code page conversion.
            for (int k = 0; k < seqLen; k++) forced[i + k] = true;
        }
        i += seqLen;
    }
    return HvText::Escape(name, HvText::NameRule, forced.get());
}

//------------------------------------------------------------------------------
zString
HvClientSetup::ToString() const
{
    zString str;
    // Two digits are the minimum, not a limit: slot 10 gives "0a", while the default -1 gives
    // "ffffffff".
    str.Format("%02x-%02x-", this->slotIndex, this->playerNumber);
    str.Append(EscapeName(this->playerName));
    zString tail;
    tail.Format("-%02x-%02x-", this->clientType, this->reservedNumber);
    str.Append(tail);
    // Escaping also keeps the piece count at seven for an empty text, which becomes "%00" instead
    // of leaving nothing between two separators.
    str.Append(HvText::Escape(this->reservedText, HvText::SetupRule));
    str.Append("-");
    str.Append(HvText::Escape(this->externalProgram, HvText::SetupRule));
    return str;
}

//------------------------------------------------------------------------------
/**
    A number piece must be hexadecimal through and through; more than eight
    digits saturate.
*/
static bool
ReadNumberPiece(const zString& piece, int& value)
{
    bool digits;
    value = HvText::ReadHex(piece.Get(), &digits);
    // One digit is not enough, as in "1g"; the loop below refuses every character that is not a
    // hex digit, signs, blanks and an "0x" prefix included. The value is written even when the
    // result is false.
    if (!digits) return false;
    for (int i = 0; i < piece.Length(); i++)
    {
        char c = piece[i];
        bool hex = ((c >= '0') && (c <= '9')) || ((c >= 'a') && (c <= 'f')) || ((c >= 'A') && (c <= 'F'));
        if (!hex) return false;
    }
    return true;
}

//------------------------------------------------------------------------------
int
HvClientSetup::Parse(const zString& text)
{
    Util::Array<zString> pieces = text.Tokenize("-");
    // "00-01-Anna-01-00-NONE-NONE" gives seven pieces. A raw "-" inside the name would make eight,
    // and the text would be refused.
    if (7 != pieces.Size())
    {
        return BadText;
    }
    // The numbers go into locals first, so that a bad piece returns before any member has changed.
    int slot, playerNum, type, reserved;
    if (!ReadNumberPiece(pieces[0], slot) || !ReadNumberPiece(pieces[1], playerNum) ||
        !ReadNumberPiece(pieces[3], type) || !ReadNumberPiece(pieces[4], reserved))
    {
        return BadText;
    }
    // the XML stream has brought the text into the ANSI code page; escapes
    // are plain ASCII and come through unchanged, and carry UTF-8 bytes
    zString name = pieces[2];
    name.ANSItoUTF8();

    this->slotIndex = slot;
    this->playerNumber = playerNum;
    // Unescaping must come after the conversion above: the escapes "%C3%BC" stand for bytes that
    // are UTF-8 already, and converting those again would turn one character into two.
    this->playerName = HvText::Unescape(name, HvText::NameRule);
    this->clientType = type;
    this->reservedNumber = reserved;
    this->reservedText = HvText::Unescape(pieces[5], HvText::SetupRule);
    this->externalProgram = HvText::Unescape(pieces[6], HvText::SetupRule);
    return ParseOk;
}
