//------------------------------------------------------------------------------
//  crc.cc
//------------------------------------------------------------------------------
#include "foundation/util/crc.h"

#include <mutex>
#include "foundation/core/debug.h"

namespace Util
{
static uint32_t CrcTable[256];
// Guards the table, which all Crc objects share: the first constructor to arrive fills it, and
// constructors on other threads wait until it is complete.
static std::once_flag CrcTableOnce;

//------------------------------------------------------------------------------
void
Crc::BuildTable()
{
    const uint32_t poly = 0x04C11DB7;
    for (uint32_t i = 0; i < 256; i++)
    {
        uint32_t c = i << 24;
        for (int bit = 0; bit < 8; bit++)
        {
            // Each step divides by one more bit. For i = 1 seven shifts bring the bit to
            // 0x80000000, and the eighth shifts it out and leaves poly, so CrcTable[1] is
            // 0x04C11DB7.
            c = (c & 0x80000000) ? ((c << 1) ^ poly) : (c << 1);
        }
        CrcTable[i] = c;
    }
}

//------------------------------------------------------------------------------
Crc::Crc() : inBegin(false), resultValid(false), checksum(0)
{
    std::call_once(CrcTableOnce, &Crc::BuildTable);
}

//------------------------------------------------------------------------------
void
Crc::Begin()
{
    z_assert(!this->inBegin);
    this->resultValid = false;
    this->inBegin = true;
    this->checksum = 0;
}

//------------------------------------------------------------------------------
void
Crc::Compute(const unsigned char* buf, int numBytes)
{
    z_assert(this->inBegin);
    // Continues from the stored value, so splitting a buffer over several calls gives the same
    // checksum as one call.
    uint32_t c = this->checksum;
    for (int i = 0; i < numBytes; i++)
    {
        // The top byte of c and the input byte are both 0 to 255, so their XOR stays inside the
        // table.
        c = (c << 8) ^ CrcTable[(c >> 24) ^ buf[i]];
    }
    this->checksum = c;
}

//------------------------------------------------------------------------------
void
Crc::End()
{
    z_assert(this->inBegin);
    this->inBegin = false;
    this->resultValid = true;
}

//------------------------------------------------------------------------------
uint32_t
Crc::GetResult() const
{
    z_assert(!this->inBegin);
    z_assert(this->resultValid);
    return this->checksum;
}
} // namespace Util
