#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuid

    The kernel's 128-bit GUID in the Windows GUID layout. The all-zero GUID
    is the nil GUID.
*/
#include "engine/util/zstring.h"
#include "platform/uuid/uuid.h"

class zGuid
{
public:
    zGuid();
    /// a new GUID
    void Generate();
    /// false for the nil GUID
    bool IsValid() const;
    bool operator==(const zGuid& rhs) const;
    bool operator!=(const zGuid& rhs) const;
    bool operator<(const zGuid& rhs) const;
    bool operator<=(const zGuid& rhs) const;
    bool operator>(const zGuid& rhs) const;
    bool operator>=(const zGuid& rhs) const;
    /// parses the 36-character form; any other text gives the nil GUID
    void operator=(const zString& rhs);
    /// the 36-character form with four hyphens
    zString AsString() const;
    /// parses the 36-character form; any other text gives the nil GUID
    static zGuid FromString(const zString& str);
    /// the 16 bytes; returns their number
    int AsBinary(const unsigned char*& ptr) const;
    static zGuid FromBinary(const unsigned char* ptr, int numBytes);
    int HashCode() const;

private:
    Platform::Uuid uuid;
};
