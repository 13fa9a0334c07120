//------------------------------------------------------------------------------
//  uuid.cc
//  libuuid keeps the sixteen bytes in network order; the GUID layout keeps
//  its first three fields as host integers.
//------------------------------------------------------------------------------
#include "platform/uuid/uuid.h"
#include <cstdio>
#include <cstring>
#include <uuid/uuid.h>

namespace Platform
{
namespace
{
void FromNetworkBytes(const unsigned char* b, Uuid& u)
{
    u.data1 = ((uint32_t)b[0] << 24) | ((uint32_t)b[1] << 16) | ((uint32_t)b[2] << 8) | (uint32_t)b[3];
    u.data2 = (uint16_t)((b[4] << 8) | b[5]);
    u.data3 = (uint16_t)((b[6] << 8) | b[7]);
    std::memcpy(u.data4, b + 8, 8);
}
} // namespace

void
UuidCreate(Uuid& out)
{
    uuid_t raw;
    uuid_generate_random(raw);
    FromNetworkBytes(raw, out);
}

bool
UuidIsNil(const Uuid& u)
{
    static const Uuid nil = {};
    return 0 == std::memcmp(&u, &nil, sizeof(Uuid));
}

int
UuidCompare(const Uuid& a, const Uuid& b)
{
    if (a.data1 != b.data1) return (a.data1 < b.data1) ? -1 : 1;
    if (a.data2 != b.data2) return (a.data2 < b.data2) ? -1 : 1;
    if (a.data3 != b.data3) return (a.data3 < b.data3) ? -1 : 1;
    for (int i = 0; i < 8; i++)
        if (a.data4[i] != b.data4[i]) return (a.data4[i] < b.data4[i]) ? -1 : 1;
    return 0;
}

void
UuidToString(const Uuid& u, char (&out)[37])
{
    std::snprintf(out, sizeof(out), "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  (unsigned)u.data1, (unsigned)u.data2, (unsigned)u.data3,
                  u.data4[0], u.data4[1], u.data4[2], u.data4[3],
                  u.data4[4], u.data4[5], u.data4[6], u.data4[7]);
}

bool
UuidFromString(const char* str, Uuid& out)
{
    out = Uuid();
    // libuuid checks the hyphens and digits; the length check keeps it from
    // accepting a longer text with a valid prefix
    if (0 == str || 36 != std::strlen(str))
        return false;
    uuid_t raw;
    if (0 != uuid_parse(str, raw))
        return false;
    FromNetworkBytes(raw, out);
    return true;
}

uint16_t
UuidHash(const Uuid& u)
{
    // the DCE checksum: two running 16-bit sums over the bytes in memory order
    const unsigned char* data = (const unsigned char*)&u;
    int16_t c0 = 0, c1 = 0;
    for (unsigned i = 0; i < sizeof(Uuid); i++) {
        c0 = (int16_t)(c0 + data[i]);
        c1 = (int16_t)(c1 + c0);
    }
    int x = -c1 % 255;
    if (x < 0) x += 255;
    int y = (c1 - c0) % 255;
    if (y < 0) y += 255;
    return (uint16_t)(y * 256 + x);
}
} // namespace Platform
