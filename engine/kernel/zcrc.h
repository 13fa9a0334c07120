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
    /// the checksum of the bytes; a file read in parts chains each part's
    /// result into the next as start
    uint32_t Checksum(const unsigned char* ptr, int numBytes, uint32_t start = 0) const;

private:
    static uint32_t table[256];
    static bool tableBuilt;
};
