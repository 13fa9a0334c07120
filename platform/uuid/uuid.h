#pragma once
//------------------------------------------------------------------------------
/**
    128-bit UUIDs in the Windows GUID layout: a 32-bit, two 16-bit fields
    in host byte order, then eight bytes. Text form, order and hash follow
    the Windows RPC runtime.
*/
#include <cstdint>

namespace Platform
{
struct Uuid
{
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};
static_assert(sizeof(Uuid) == 16);

/// a new random (version 4) UUID
void UuidCreate(Uuid& out);
/// true for the all-zero UUID
bool UuidIsNil(const Uuid& u);
/// -1, 0 or 1, by the fields in order, each unsigned
int UuidCompare(const Uuid& a, const Uuid& b);
/// 36 lower-case characters with four hyphens, plus the terminator
void UuidToString(const Uuid& u, char (&out)[37]);
/// parse "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (either case); false and
/// nil on anything else
bool UuidFromString(const char* str, Uuid& out);
/// 16-bit checksum hash of the sixteen bytes
uint16_t UuidHash(const Uuid& u);
} // namespace Platform
