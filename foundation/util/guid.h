#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::Guid

    A 128-bit GUID in the Windows layout, text form and order. The all-zero
    GUID is nil and not valid.
*/
#include "foundation/util/indextypes.h"
#include "platform/uuid/uuid.h"

namespace Util
{
class String;

class Guid
{
public:
    /// the nil GUID
    Guid() : uuid() {}
    Guid(const Guid& rhs) = default;
    Guid& operator=(const Guid& rhs) = default;
    /// parse a text; a text that is no GUID gives nil
    Guid& operator=(const String& rhs);

    bool operator==(const Guid& rhs) const { return 0 == Platform::UuidCompare(this->uuid, rhs.uuid); }
    bool operator!=(const Guid& rhs) const { return 0 != Platform::UuidCompare(this->uuid, rhs.uuid); }
    bool operator<(const Guid& rhs) const { return Platform::UuidCompare(this->uuid, rhs.uuid) < 0; }
    bool operator<=(const Guid& rhs) const { return Platform::UuidCompare(this->uuid, rhs.uuid) <= 0; }
    bool operator>(const Guid& rhs) const { return Platform::UuidCompare(this->uuid, rhs.uuid) > 0; }
    bool operator>=(const Guid& rhs) const { return Platform::UuidCompare(this->uuid, rhs.uuid) >= 0; }

    /// true unless nil
    bool IsValid() const { return !Platform::UuidIsNil(this->uuid); }
    /// a new random GUID
    void Generate() { Platform::UuidCreate(this->uuid); }
    /// 36 lower-case characters with four hyphens
    String AsString() const;
    /// pointer to the sixteen bytes; returns 16
    SizeT AsBinary(const unsigned char*& outPtr) const;
    /// a text that is no GUID gives nil
    static Guid FromString(const String& str);
    /// true when str is a GUID text
    static bool IsValidString(const String& str);
    /// numBytes must be 16
    static Guid FromBinary(const unsigned char* ptr, SizeT numBytes);
    /// the 16-bit GUID hash
    IndexT HashCode() const { return (IndexT)Platform::UuidHash(this->uuid); }

private:
    Platform::Uuid uuid;
};
} // namespace Util
