//------------------------------------------------------------------------------
//  zcrc.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zcrc.h"

// Computes a CRC-32 one byte at a time from a 256-entry table that all instances share. The first
// constructor run fills the table and sets the flag, so later ones skip that work, and Checksum
// only reads it.
uint32_t zCrc::table[256];
bool zCrc::tableBuilt = false;

//------------------------------------------------------------------------------
zCrc::zCrc()
{
    if (!tableBuilt)
    {
        for (uint32_t i = 0; i < 256; i++)
        {
            uint32_t r = i << 24;
            for (int b = 0; b < 8; b++)
            {
                bool top = (r & 0x80000000u) != 0;
                r <<= 1;
                if (top)
                {
                    r ^= 0x04C11DB7u;
                }
            }
            table[i] = r;
        }
        tableBuilt = true;
    }
}

//------------------------------------------------------------------------------
uint32_t
zCrc::Checksum(const unsigned char* ptr, int numBytes, uint32_t start) const
{
    uint32_t r = start;
    for (int i = 0; i < numBytes; i++)
    {
        // The register's top byte, joined with the input byte, picks the entry: from start 0, a
        // single byte 1 gives table[1], which is 0x04C11DB7.
        r = (r << 8) ^ table[ptr[i] ^ (r >> 24)];
    }
    return r;
}
