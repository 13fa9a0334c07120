//------------------------------------------------------------------------------
//  zguid.cc
//------------------------------------------------------------------------------
#include "engine/util/zguid.h"
#include <cstring>

//------------------------------------------------------------------------------
zGuid::zGuid()
{
    memset(&this->uuid, 0, sizeof(this->uuid));
}

//------------------------------------------------------------------------------
void
zGuid::Generate()
{
    Platform::UuidCreate(this->uuid);
}

//------------------------------------------------------------------------------
bool
zGuid::IsValid() const
{
    return !Platform::UuidIsNil(this->uuid);
}

//------------------------------------------------------------------------------
bool zGuid::operator==(const zGuid& rhs) const { return 0 == Platform::UuidCompare(this->uuid, rhs.uuid); }
bool zGuid::operator!=(const zGuid& rhs) const { return 0 != Platform::UuidCompare(this->uuid, rhs.uuid); }
bool zGuid::operator<(const zGuid& rhs) const { return -1 == Platform::UuidCompare(this->uuid, rhs.uuid); }
bool zGuid::operator<=(const zGuid& rhs) const { return 1 != Platform::UuidCompare(this->uuid, rhs.uuid); }
bool zGuid::operator>(const zGuid& rhs) const { return 1 == Platform::UuidCompare(this->uuid, rhs.uuid); }
bool zGuid::operator>=(const zGuid& rhs) const { return -1 != Platform::UuidCompare(this->uuid, rhs.uuid); }

//------------------------------------------------------------------------------
void
zGuid::operator=(const zString& rhs)
{
    z_assert(rhs.IsValid());
    if (!Platform::UuidFromString(rhs.Get(), this->uuid))
    {
        memset(&this->uuid, 0, sizeof(this->uuid));
    }
}

//------------------------------------------------------------------------------
zString
zGuid::AsString() const
{
    char buf[37];
    Platform::UuidToString(this->uuid, buf);
    return zString(buf);
}

//------------------------------------------------------------------------------
zGuid
zGuid::FromString(const zString& str)
{
    zGuid g;
    if (!Platform::UuidFromString(str.Get(), g.uuid))
    {
        memset(&g.uuid, 0, sizeof(g.uuid));
    }
    return g;
}

//------------------------------------------------------------------------------
int
zGuid::AsBinary(const unsigned char*& ptr) const
{
    ptr = (const unsigned char*)&this->uuid;
    return (int)sizeof(this->uuid);
}

//------------------------------------------------------------------------------
zGuid
zGuid::FromBinary(const unsigned char* ptr, int numBytes)
{
    typedef Platform::Uuid UUID;
    z_assert((0 != ptr) && (numBytes == sizeof(UUID)));
    zGuid g;
    memcpy(&g.uuid, ptr, sizeof(g.uuid));
    return g;
}

//------------------------------------------------------------------------------
int
zGuid::HashCode() const
{
    return (int)Platform::UuidHash(this->uuid);
}
