//------------------------------------------------------------------------------
//  hvcommand.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvcommand.h"
#include "game/gamekernel/hvtextfield.h"

//------------------------------------------------------------------------------
HvCommand::HvCommand() :
    type(InvalidType),
    firstPos(-1),
    secondPos(-1),
    thirdNumber(-1),
    unitText("NONE")
{
}

//------------------------------------------------------------------------------
HvCommand::HvCommand(const HvCommand& rhs) :
    type(rhs.type),
    firstPos(rhs.firstPos),
    secondPos(rhs.secondPos),
    thirdNumber(rhs.thirdNumber),
    unitText(rhs.unitText)
{
}

//------------------------------------------------------------------------------
HvCommand::~HvCommand()
{
}

//------------------------------------------------------------------------------
HvCommand&
HvCommand::operator=(const HvCommand& rhs)
{
    // Holds one order and converts it to and from its compact text. ToString picks the form by
    // type and gives an empty text when a needed position or unit is missing; Parse splits at "P",
    // settles the type from the first piece and then reads the fields that type needs. Both use
    // IsSendableUnitText, so a unit text that one refuses to write is also refused by the other on
    // reading. Parse stores fields as it goes, so a command that returned MissingFields may be a
    // mix of old and new values.
    this->type = rhs.type;
    this->firstPos = rhs.firstPos;
    this->secondPos = rhs.secondPos;
    this->thirdNumber = rhs.thirdNumber;
    this->unitText = rhs.unitText;
    return *this;
}

//------------------------------------------------------------------------------
bool
HvCommand::operator==(const HvCommand& rhs) const
{
    return (this->type == rhs.type) && (this->firstPos == rhs.firstPos) &&
           (this->secondPos == rhs.secondPos) && (this->thirdNumber == rhs.thirdNumber) &&
           (this->unitText == rhs.unitText);
}

//------------------------------------------------------------------------------
void
HvCommand::Set(int t, int first, int second, int third, const zString& unit)
{
    this->type = t;
    this->firstPos = first;
    this->secondPos = second;
    this->thirdNumber = third;
    this->unitText = unit;
}

//------------------------------------------------------------------------------
void
HvCommand::SetUnitText(const zString& text)
{
    // Any text is taken here; whether it can be sent is tested only when ToString writes it.
    this->unitText = text;
}

//------------------------------------------------------------------------------
/**
    Whether a unit text can travel inside a move: not "NONE", and free of
    the separators of commands, moves and turns and of what breaks the
    session XML around them.
*/
static bool
IsSendableUnitText(const zString& text)
{
    // "NONE" is the constructor's mark for no unit, so it counts as missing just like an empty
    // text.
    if (text.IsEmpty() || (text == zString("NONE")))
    {
        return false;
    }
    for (int i = 0; i < text.Length(); i++)
    {
        // Unsigned, so that bytes from 0x80 up are not taken for negative values and caught by the
        // control character test below.
        unsigned char c = (unsigned char)text[i];
        // "P" and "U" would be taken for field marks by Parse: a unit "UP" would be split apart
        // instead of coming back whole.
        if ((c <= ' ') || (0x7f == c) || ('P' == c) || ('U' == c) || ('/' == c) || ('>' == c) ||
            ('<' == c) || ('&' == c) || ('"' == c) || ('@' == c))
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
zString
HvCommand::ToString() const
{
    zString str;
    bool hasUnit = IsSendableUnitText(this->unitText);
    switch (this->type)
    {
        case Move:
        case Enter:
        case Unload:
        case Attack:
        case Occupy:
            // Position 0 is valid; the default -1 leaves the text empty. Move with positions 5 and
            // 12 gives "C1P0005P0012".
            if ((this->firstPos >= 0) && (this->secondPos >= 0))
            {
                str.Format("C%dP%04dP%04d", this->type, this->firstPos, this->secondPos);
            }
            break;
        case EndAction:
            if (this->firstPos >= 0)
            {
                str.Format("C%dP%04d", this->type, this->firstPos);
            }
            break;
        case Produce:
            if ((this->firstPos >= 0) && hasUnit)
            {
                str.Format("C%dP%04dU%s", this->type, this->firstPos, this->unitText.Get());
            }
            break;
        case EndMove:
            str.Format("C%d", this->type);
            break;
        case Place:
            if ((this->firstPos >= 0) && hasUnit)
            {
                // The third number is not tested for its sign: -1 is written as "-001", which the
                // signed read in ReadPosition accepts again. Position 12, number 1 and unit "A"
                // give "C11P0012P0001UA".
                str.Format("C%dP%04dP%04dU%s", this->type, this->firstPos, this->thirdNumber,
                           this->unitText.Get());
            }
            break;
        default:
            // Cancel, ChooseTarget, InvalidType and unknown numbers end here with an empty text.
            break;
    }
    return str;
}

//------------------------------------------------------------------------------
/**
    A position field: a number, optionally signed, with at least one digit.
*/
static bool
ReadPosition(const zString& field, int& pos)
{
    bool digits;
    pos = HvText::ReadDecimal(field.Get(), &digits);
    // Only a missing number fails here. Negative values pass, because the third number of Place
    // may be one; callers that need a map position test for that themselves.
    return digits;
}

//------------------------------------------------------------------------------
/**
    Split "<number>U<unit>" into its two parts. A unit text that could not
    be written back ("NONE", separators, XML specials) is refused.
*/
static bool
ReadUnitField(const zString& field, int& number, zString& unit)
{
    // "0001UA" gives "0001" and "A". The number may already be written when the unit is refused,
    // whereas the unit is set only on success.
    Util::Array<zString> parts = field.Tokenize("U");
    if (2 != parts.Size()) return false;
    if (!ReadPosition(parts[0], number)) return false;
    if (!IsSendableUnitText(parts[1])) return false;
    unit = parts[1];
    return true;
}

//------------------------------------------------------------------------------
/**
    Types 1 to 7 are stored as the first digit of their number, which is
    what the number says unless it has a sign, blanks or leading zeros in
    front ("C05" would be stored as type 0): such a text is refused rather
    than read as something else. Positions the text form cannot write back
    (negative ones, a missing unit letter) are refused as missing fields.
*/
int
HvCommand::Parse(const zString& text)
{
    if (text.IsEmpty())
    {
        return NotACommand;
    }
    Util::Array<zString> fields = text.Tokenize("P");
    // The size test has to come first, since fields[0] may only be read when there is a piece.
    if ((0 == fields.Size()) || ('C' != fields[0][0]))
    {
        return NotACommand;
    }
    zString typeText = fields[0];
    typeText.Replace("C", "");
    int number = HvText::ReadDecimal(typeText.Get());
    // The two types that ToString never writes, 8 and 10, are refused here as well.
    if ((number < 1) || (number > 11) || (Cancel == number) || (ChooseTarget == number))
    {
        return NotACommand;
    }
    int numFields = fields.Size();
    // The number is at least 1 at this point, so typeText holds a digit and index 0 exists.
    int firstDigit = typeText[0] - '0';
    // Types 9 and 11 are left out, as the first digit of "11" is 1 and would never match. "C09"
    // therefore passes as EndMove and is written back as "C9".
    if ((number <= Produce) && (firstDigit != number))
    {
        return NotACommand;
    }

    int pos;
    switch (number)
    {
        case Move:
        case Enter:
        case Unload:
        case Attack:
        case Occupy:
            // Fields beyond the third are ignored, not refused.
            if (numFields < 3) return MissingFields;
            // The type is stored before the positions are read: "C1P0005Px" returns MissingFields
            // with type 1 and first position 5 set, while the second position keeps its former
            // value.
            this->type = firstDigit;
            if (!ReadPosition(fields[1], pos) || (pos < 0)) return MissingFields;
            this->firstPos = pos;
            if (!ReadPosition(fields[2], pos) || (pos < 0)) return MissingFields;
            this->secondPos = pos;
            break;

        case EndAction:
            if (numFields < 2) return MissingFields;
            this->type = firstDigit;
            if (!ReadPosition(fields[1], pos) || (pos < 0)) return MissingFields;
            this->firstPos = pos;
            break;

        case Produce:
        {
            if (numFields < 2) return MissingFields;
            this->type = firstDigit;
            zString unit;
            // The position and the unit are stored together or not at all; only the type has
            // changed when this fails.
            if (!ReadUnitField(fields[1], pos, unit) || (pos < 0)) return MissingFields;
            this->firstPos = pos;
            this->unitText = unit;
            break;
        }

        case EndMove:
            // No other field is touched, so positions and unit from an earlier use of the object
            // remain.
            this->type = EndMove;
            break;

        case Place:
        {
            if (numFields < 3) return MissingFields;
            // Here the full number is stored, because the first digit of "11" would turn the
            // command into a Move.
            this->type = number;
            if (!ReadPosition(fields[1], pos) || (pos < 0)) return MissingFields;
            this->firstPos = pos;
            zString unit;
            int third;
            // Unlike the position before it, the third number may be negative.
            if (!ReadUnitField(fields[2], third, unit)) return MissingFields;
            this->thirdNumber = third;
            this->unitText = unit;
            break;
        }
    }
    return ParseOk;
}
