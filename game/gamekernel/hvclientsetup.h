#pragma once
//------------------------------------------------------------------------------
/**
    @class HvClientSetup

    One player slot of a match: slot index, player number, player name
    (UTF-8), what drives the slot and, for an external opponent program, its
    path. Its text is "%02x-%02x-name-%02x-%02x-reserved-program".

    The three texts are written as they are unless they would break the
    text: separators, the XML specials, control characters, "@", an empty
    text and name characters the ANSI code page cannot carry are written as
    "%XX" escapes (an empty text as "%00"); a "%" is escaped only where it
    would otherwise read as an escape.
*/
#include "engine/util/zstring.h"

class HvClientSetup
{
public:
    enum ClientType
    {
        NoClient = 0,
        LocalHuman = 1,
        RemoteHuman = 2,
        Computer = 3,
        ExternalProgram = 4,
    };
    /// the only failure of Parse
    enum { ParseOk = 0, BadText = 0x1000000 };

    /// slot and player -1, name "NONE", client type 0, reserved 0 and "NONE",
    /// program "NONE"
    HvClientSetup();
    HvClientSetup(const HvClientSetup& rhs);
    virtual ~HvClientSetup();
    HvClientSetup& operator=(const HvClientSetup& rhs);
    bool operator==(const HvClientSetup& rhs) const;
    bool operator!=(const HvClientSetup& rhs) const { return !(*this == rhs); }

    void SetSlotIndex(int i) { this->slotIndex = i; }
    int GetSlotIndex() const { return this->slotIndex; }
    void SetPlayerNumber(int n) { this->playerNumber = n; }
    int GetPlayerNumber() const { return this->playerNumber; }
    /// name in the system code page, stored as UTF-8
    void SetName(const zString& ansiName);
    /// name already in UTF-8
    void SetPlayerName(const zString& utf8Name) { this->playerName = utf8Name; }
    const zString& GetPlayerName() const { return this->playerName; }
    void SetClientType(int t) { this->clientType = t; }
    int GetClientType() const { return this->clientType; }
    void SetReservedNumber(int n) { this->reservedNumber = n; }
    int GetReservedNumber() const { return this->reservedNumber; }
    void SetReservedText(const zString& t) { this->reservedText = t; }
    const zString& GetReservedText() const { return this->reservedText; }
    void SetExternalProgram(const zString& path) { this->externalProgram = path; }
    const zString& GetExternalProgram() const { return this->externalProgram; }

    /// fill from a setup text as read through the session's XML stream
    /// (in the ANSI code page); the record is unchanged on failure
    int Parse(const zString& text);
    /// the setup text (UTF-8)
    zString ToString() const;

private:
    int slotIndex;
    int playerNumber;
    zString playerName;
    int clientType;
    int reservedNumber;
    zString reservedText;
    zString externalProgram;
};
