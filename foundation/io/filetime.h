#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::FileTime

    A file's last write time: 100-nanosecond intervals since 1601-01-01 UTC,
    held as two 32-bit halves, low half first. Only stored and compared.
*/
#include <cstdint>

namespace IO
{
class FileTime
{
public:
    FileTime() : lowDateTime(0), highDateTime(0) {}
    explicit FileTime(uint64_t t) : lowDateTime((uint32_t)t), highDateTime((uint32_t)(t >> 32)) {}

    uint64_t AsUInt64() const { return ((uint64_t)highDateTime << 32) | lowDateTime; }

    bool operator==(const FileTime& rhs) const { return AsUInt64() == rhs.AsUInt64(); }
    bool operator!=(const FileTime& rhs) const { return AsUInt64() != rhs.AsUInt64(); }
    bool operator<(const FileTime& rhs) const { return AsUInt64() < rhs.AsUInt64(); }
    bool operator>(const FileTime& rhs) const { return AsUInt64() > rhs.AsUInt64(); }

    uint32_t lowDateTime;
    uint32_t highDateTime;
};
} // namespace IO
