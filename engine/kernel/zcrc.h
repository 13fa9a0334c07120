#pragma once
//------------------------------------------------------------------------------
/**
    @class zCrc

    CRC-32 over the IEEE 802.3 polynomial, most significant bit first, no
    reflection, register starting at 0 and no final inversion.
*/
#include <cstdint>

class zCrc
{
public:
    zCrc();
    uint32_t Checksum(const unsigned char* ptr, int numBytes) const;

private:
    static uint32_t table[256];
    static bool tableBuilt;
};
