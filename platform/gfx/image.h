#pragma once
//------------------------------------------------------------------------------
/**
    Texture images in memory and on disk.

    Pixel formats are numbered as the engine's texture formats and laid out
    in memory as Direct3D lays them out (A8R8G8B8 is the bytes B, G, R, A;
    A16B16G16R16F is R, G, B, A halves; DXT in 4x4 blocks). An image holds
    its faces one after the other, each face its mip levels from the
    largest down, rows packed without padding.

    Reading: DDS files by our own reader (DXT1-5, the uncompressed RGB,
    luminance, alpha and float formats, mip chains, cube maps; DXT2 and
    DXT4 read as DXT3 and DXT5), anything else through stb_image. Files are
    outside input: every size in a DDS header is checked against the bytes
    present before anything is copied, and a refused file says why.

    Writing: bmp, jpg, tga, png, dds, ppm, dib, hdr and pfm.
*/
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{
enum PixelFormat
{
    PixelNone = 0,
    PixelX8R8G8B8 = 1,
    PixelA8R8G8B8 = 2,
    PixelR5G6B5 = 3,
    PixelA1R5G5B5 = 4,
    PixelA4R4G4B4 = 5,
    PixelP8 = 6,
    PixelG16R16 = 7,
    PixelDXT1 = 8,
    PixelDXT2 = 9,
    PixelDXT3 = 10,
    PixelDXT4 = 11,
    PixelDXT5 = 12,
    PixelR16F = 13,
    PixelG16R16F = 14,
    PixelA16B16G16R16F = 15,
    PixelR32F = 16,
    PixelG32R32F = 17,
    PixelA32B32G32R32F = 18,
    PixelA8 = 19,
    NumPixelFormats,
};

/// the file formats written, numbered as the engine numbers them
enum ImageFileFormat
{
    ImageBmp = 0,
    ImageJpg,
    ImageTga,
    ImagePng,
    ImageDds,
    ImagePpm,
    ImageDib,
    ImageHdr,
    ImagePfm,
};

/// the largest edge an image may have
enum { MaxImageSize = 16384 };
/// the most pixels a decoded image may hold (a file declares its size before
/// its data, so a tiny file could otherwise ask for gigabytes)
enum { MaxImagePixels = 8192 * 8192 };

bool IsCompressed(PixelFormat f);
/// bytes of one level of w x h texels in the memory layout above
size_t LevelBytes(PixelFormat f, int w, int h);

struct Image
{
    PixelFormat format = PixelNone;
    int width = 0;
    int height = 0;
    int levels = 0;
    /// 1, or 6 for a cube map (faces +X, -X, +Y, -Y, +Z, -Z)
    int faces = 0;
    std::vector<unsigned char> data;

    bool IsCube() const { return 6 == this->faces; }
    int LevelWidth(int level) const;
    int LevelHeight(int level) const;
    /// byte offset of a level of a face
    size_t Offset(int face, int level) const;
    size_t FaceBytes() const;
    /// sizes the data for the fields set above
    void Allocate();
};

/// decodes a DDS file or any image stb_image reads; skipTopMips drops that
/// many top levels of a DDS mip chain (while more than one remains);
/// false with the reason in *error when the bytes are no usable image
bool DecodeImage(const void* bytes, size_t size, int skipTopMips, Image* image, std::string* error);
/// the size and whether the bytes hold a DDS file, without decoding
bool PeekImage(const void* bytes, size_t size, int* width, int* height, bool* isDDS, PixelFormat* format);

/// writes the image: dds keeps the format, levels and faces; the others
/// take level 0 of face 0 (8 bits per channel, hdr and pfm as floats);
/// the image must be A8R8G8B8, X8R8G8B8 or A32B32G32R32F unless it is
/// written as dds; false when the file cannot be written
bool WriteImageFile(const char* path, ImageFileFormat fileFormat, const Image& image);
} // namespace Platform
