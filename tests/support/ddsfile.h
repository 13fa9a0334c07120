/*
 * Produces a complete DDS file as a string: a 128-byte header patched in place, then texel bytes
 * appended face by face, each face with its mip levels from largest to smallest. The layout switch
 * in MakeDDS fills the pixel format and also picks the unit size that the data loop uses, so
 * header and data length must be changed together.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    DDS files built byte by byte for tests, so the reader is never checked
    against files it wrote itself. Texel bytes are a running pattern from
    the seed.
*/
#include <cstdint>
#include <string>

namespace TestSupport
{
enum DDSLayout
{
    DDS_DXT1,
    DDS_DXT2,
    DDS_DXT3,
    DDS_DXT4,
    DDS_DXT5,
    DDS_A8R8G8B8,
    DDS_X8R8G8B8,
    DDS_R8G8B8,
    DDS_R5G6B5,
    DDS_L8,
    DDS_A8,
    DDS_R32F,
    DDS_A16B16G16R16F,
};

// Overwrites four bytes low byte first and does not grow the string, so at + 4 must lie within it.
inline void
DDSPut32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        s[at + i] = (char)((v >> (8 * i)) & 0xff);
}

inline std::string
MakeDDS(DDSLayout layout, int width, int height, int mips, bool cube, int seed)
{
    // Four magic bytes plus the 124-byte header; fields not set below stay zero.
    std::string s(128, '\0');
    DDSPut32(s, 0, 0x20534444);
    DDSPut32(s, 4, 124);
    DDSPut32(s, 8, 0x1 | 0x2 | 0x4 | 0x1000 | (mips > 1 ? 0x20000 : 0));
    DDSPut32(s, 12, (uint32_t)height);
    DDSPut32(s, 16, (uint32_t)width);
    DDSPut32(s, 28, (uint32_t)mips);
    DDSPut32(s, 76, 32);
    auto fourCC = [&](const char* cc) {
        DDSPut32(s, 80, 0x4);
        s.replace(84, 4, cc, 4);
    };
    auto masks = [&](uint32_t flags, uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
        DDSPut32(s, 80, flags);
        DDSPut32(s, 88, bits);
        DDSPut32(s, 92, r);
        DDSPut32(s, 96, g);
        DDSPut32(s, 100, b);
        DDSPut32(s, 104, a);
    };
    // Each layout sets just one of these: bytes per 4 x 4 block, or bytes per texel.
    int block = 0, texel = 0;
    switch (layout)
    {
    case DDS_DXT1: fourCC("DXT1"), block = 8; break;
    case DDS_DXT2: fourCC("DXT2"), block = 16; break;
    case DDS_DXT3: fourCC("DXT3"), block = 16; break;
    case DDS_DXT4: fourCC("DXT4"), block = 16; break;
    case DDS_DXT5: fourCC("DXT5"), block = 16; break;
    case DDS_A8R8G8B8: masks(0x41, 32, 0xff0000, 0xff00, 0xff, 0xff000000), texel = 4; break;
    case DDS_X8R8G8B8: masks(0x40, 32, 0xff0000, 0xff00, 0xff, 0), texel = 4; break;
    case DDS_R8G8B8: masks(0x40, 24, 0xff0000, 0xff00, 0xff, 0), texel = 3; break;
    case DDS_R5G6B5: masks(0x40, 16, 0xf800, 0x7e0, 0x1f, 0), texel = 2; break;
    case DDS_L8: masks(0x20000, 8, 0xff, 0, 0, 0), texel = 1; break;
    case DDS_A8: masks(0x2, 8, 0, 0, 0, 0xff), texel = 1; break;
    // The float formats have no letter code, so the numeric Direct3D format goes in the FourCC
    // field.
    case DDS_R32F: DDSPut32(s, 80, 0x4), DDSPut32(s, 84, 114), texel = 4; break;
    case DDS_A16B16G16R16F: DDSPut32(s, 80, 0x4), DDSPut32(s, 84, 113), texel = 8; break;
    }
    DDSPut32(s, 108, 0x1000 | (mips > 1 || cube ? 0x8 : 0) | (mips > 1 ? 0x400000 : 0));
    DDSPut32(s, 112, cube ? 0xfe00 : 0);
    // Unsigned, so it wraps from 255 to 0; it runs on across levels and faces without restarting.
    unsigned char v = (unsigned char)seed;
    for (int face = 0; face < (cube ? 6 : 1); face++)
    {
        for (int l = 0; l < mips; l++)
        {
            // A side never drops below 1: 8 x 2 goes to 4 x 1, then 2 x 1.
            int w = (width >> l) > 0 ? (width >> l) : 1, h = (height >> l) > 0 ? (height >> l) : 1;
            // Partial blocks count as whole ones: 5 x 5 in DXT1 takes 2 * 2 * 8 = 32 bytes.
            // Uncompressed rows are packed without padding.
            size_t bytes = block ? (size_t)((w + 3) / 4) * ((h + 3) / 4) * block : (size_t)w * h * texel;
            for (size_t i = 0; i < bytes; i++)
                s.push_back((char)(v++));
        }
    }
    return s;
}
} // namespace TestSupport
