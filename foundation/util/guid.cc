//------------------------------------------------------------------------------
//  guid.cc
//------------------------------------------------------------------------------
#include "foundation/util/guid.h"
#include <cstring>
#include "foundation/core/debug.h"
#include "foundation/util/string.h"

namespace Util
{
Guid&
Guid::operator=(const String& rhs)
{
    z_assert(rhs.IsValid());
    Platform::UuidFromString(rhs.AsCString(), this->uuid);
    return *this;
}

String
Guid::AsString() const
{
    // 36 characters and the terminating zero.
    char buf[37];
    Platform::UuidToString(this->uuid, buf);
    return String(buf);
}

SizeT
Guid::AsBinary(const unsigned char*& outPtr) const
{
    // Points into this object and copies nothing, so outPtr is good only while the Guid lives and
    // follows its changes.
    outPtr = (const unsigned char*)&this->uuid;
    return (SizeT)sizeof(this->uuid);
}

Guid
Guid::FromString(const String& str)
{
    Guid g;
    Platform::UuidFromString(str.AsCString(), g.uuid);
    return g;
}

bool
Guid::IsValidString(const String& str)
{
    // Parses into a scratch value, as only the result counts here. FromString drops that result,
    // so its nil may also come from bad text.
    Platform::Uuid u;
    return Platform::UuidFromString(str.AsCString(), u);
}

Guid
Guid::FromBinary(const unsigned char* ptr, SizeT numBytes)
{
    z_assert((0 != ptr) && (numBytes == sizeof(Platform::Uuid)));
    Guid g;
    // Copies bytes, so ptr needs no alignment; AsBinary exposes the same layout.
    std::memcpy(&g.uuid, ptr, sizeof(Platform::Uuid));
    return g;
}
} // namespace Util
