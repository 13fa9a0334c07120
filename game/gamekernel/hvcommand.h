#pragma once
//------------------------------------------------------------------------------
/**
    @class HvCommand

    One order inside a player's move, with its text form: "C%d" followed by
    "P%04d" positions and a "U%s" unit letter, depending on the type. The text
    is the wire format of moves in match files, saved games and the link to
    external opponent programs.
*/
#include "engine/util/zstring.h"

class HvCommand
{
public:
    enum Type
    {
        InvalidType = -1,
        Move = 1,
        EndAction = 2,
        Enter = 3,
        Unload = 4,
        Attack = 5,
        Occupy = 6,
        Produce = 7,
        Cancel = 8,
        EndMove = 9,
        ChooseTarget = 10,
        Place = 11,
    };
    /// results of Parse
    enum
    {
        ParseOk = 0,
        NotACommand = 1,
        MissingFields = 2,
    };

    /// type, positions and third number -1, unit text "NONE"
    HvCommand();
    HvCommand(const HvCommand& rhs);
    ~HvCommand();
    HvCommand& operator=(const HvCommand& rhs);
    /// every field equal
    bool operator==(const HvCommand& rhs) const;
    bool operator!=(const HvCommand& rhs) const { return !(*this == rhs); }

    void Set(int type, int firstPos, int secondPos, int thirdNumber, const zString& unitText);

    void SetType(int t) { this->type = t; }
    int GetType() const { return this->type; }
    void SetFirstPosition(int pos) { this->firstPos = pos; }
    int GetFirstPosition() const { return this->firstPos; }
    void SetSecondPosition(int pos) { this->secondPos = pos; }
    int GetSecondPosition() const { return this->secondPos; }
    /// owner of a placed unit (type 11 only)
    void SetThirdNumber(int n) { this->thirdNumber = n; }
    int GetThirdNumber() const { return this->thirdNumber; }
    void SetUnitText(const zString& text);
    const zString& GetUnitText() const { return this->unitText; }

    /// fill from a text; fields are written as they are read, never reset
    int Parse(const zString& text);
    /// the command's text; empty when the command has no text form
    zString ToString() const;

private:
    int type;
    int firstPos;
    int secondPos;
    int thirdNumber;
    zString unitText;
};
