#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::Crc

    CRC-32 of polynomial 0x04C11DB7, most significant bit first, initial
    value 0, no reflection and no final inversion ("abc" gives 0x2C17398C).
    This is not zlib's checksum. Use: Begin, Compute any number of times,
    End, GetResult.
*/
#include <cstdint>

namespace Util
{
class Crc
{
public:
    Crc();
    void Begin();
    void Compute(const unsigned char* buf, int numBytes);
    void End();
    uint32_t GetResult() const;

private:
    static void BuildTable();

    bool inBegin;
    bool resultValid;
    uint32_t checksum;
};
} // namespace Util
