//------------------------------------------------------------------------------
//  Texture images: the DDS reader and writer, stb_image for the rest.
//------------------------------------------------------------------------------
#include "platform/gfx/image.h"
#include <stb_image.h>
#include <stb_image_write.h>
#include <cstdio>
#include <cstring>

namespace Platform
{
namespace
{
// Turns image files in memory into an Image and writes an Image back to disk. DecodeImage looks at
// the first four bytes: DDS data goes to DecodeDDS, which keeps block formats, mip levels and cube
// faces, and the rest goes to DecodeStb, which yields one 32-bit level. Both check the claimed
// size against the data before decoding, and fill the caller's image only on success.
// WriteImageFile sends DDS output through WriteDDS and other types through a conversion to RGBA
// bytes or RGB floats. Image's size and offset functions define the layout that readers and
// writers share.
const uint32_t DDSMagic = 0x20534444; // "DDS "
// The four magic bytes plus the 124-byte header, 128 in all; texel data starts right behind.
const size_t DDSHeaderBytes = 4 + 124;

// header flags
const uint32_t DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PITCH = 0x8, DDSD_PIXELFORMAT = 0x1000,
               DDSD_MIPMAPCOUNT = 0x20000, DDSD_LINEARSIZE = 0x80000;
// pixel format flags
const uint32_t DDPF_ALPHAPIXELS = 0x1, DDPF_ALPHA = 0x2, DDPF_FOURCC = 0x4, DDPF_RGB = 0x40,
               DDPF_LUMINANCE = 0x20000;
// caps
const uint32_t DDSCAPS_COMPLEX = 0x8, DDSCAPS_TEXTURE = 0x1000, DDSCAPS_MIPMAP = 0x400000;
// The all-faces mask 0xfc00 covers six bits, one for each face, starting at 0x400 for face 0.
const uint32_t DDSCAPS2_CUBEMAP = 0x200, DDSCAPS2_CUBEMAP_ALLFACES = 0xfc00, DDSCAPS2_VOLUME = 0x200000;

// The first character lands in the lowest byte, matching what U32 reads from a file: "DXT1" gives
// 0x31545844.
uint32_t
FourCC(const char* s)
{
    return (uint32_t)(unsigned char)s[0] | ((uint32_t)(unsigned char)s[1] << 8) |
           ((uint32_t)(unsigned char)s[2] << 16) | ((uint32_t)(unsigned char)s[3] << 24);
}

// Assembled byte by byte, so the result depends neither on the host's byte order nor on the
// alignment of p. The caller makes sure that four bytes are there.
uint32_t
U32(const unsigned char* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// Overwrites bytes that already exist and does not grow the vector, so the header must have its
// full size first.
void
PutU32(std::vector<unsigned char>& out, size_t at, uint32_t v)
{
    out[at] = (unsigned char)v;
    out[at + 1] = (unsigned char)(v >> 8);
    out[at + 2] = (unsigned char)(v >> 16);
    out[at + 3] = (unsigned char)(v >> 24);
}

// texel sizes of the uncompressed formats
int
BytesPerTexel(PixelFormat f)
{
    switch (f)
    {
    case PixelX8R8G8B8:
    case PixelA8R8G8B8:
    case PixelG16R16:
    case PixelG16R16F:
    case PixelR32F: return 4;
    case PixelR5G6B5:
    case PixelA1R5G5B5:
    case PixelA4R4G4B4:
    case PixelR16F: return 2;
    case PixelP8:
    case PixelA8: return 1;
    case PixelA16B16G16R16F:
    case PixelG32R32F: return 8;
    case PixelA32B32G32R32F: return 16;
    // Block formats have no whole number of bytes per texel and give 0, as do formats not listed;
    // LevelBytes handles blocks before it asks here.
    default: return 0;
    }
}

// how the texels of a DDS file become texels of a pixel format
enum Conversion
{
    // File and image share the same layout, so the level is copied in one piece; block formats go
    // this way too.
    Copy = 0,
    FromB8G8R8,   // 24-bit RGB to X8R8G8B8
    FromA8B8G8R8, // red and blue swapped
    FromX8B8G8R8,
    FromL8,
    FromA8L8,
    FromX1R5G5B5, // alpha bit set
};

// What ReadDDSFormat found: the format the image will have, and how to get there from the file.
// The two texel sizes can differ: 24-bit RGB takes 3 bytes in the file and 4 in the image.
struct DDSFormat
{
    PixelFormat format;
    Conversion conversion;
    int fileBytesPerTexel; // 0 for block formats
};

// Compares the bit count and the colour masks of a DDS pixel format block. An alpha mask of
// 0xffffffff accepts whatever the file has; the caller then decides on alpha by the header flag.
bool
MatchMasks(const unsigned char* pf, uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return U32(pf + 12) == bits && U32(pf + 16) == r && U32(pf + 20) == g && U32(pf + 24) == b &&
           (a == 0xffffffffu || U32(pf + 28) == a);
}

// pf points at the size field of the pixel format block, so the flags are at 4, the compression
// code at 8 and the bit count at 12. The kinds are tried in the order compression code, RGB,
// luminance, alpha only. On failure the reason is written to error without a null check, so
// callers must pass a string.
bool
ReadDDSFormat(const unsigned char* pf, DDSFormat* out, std::string* error)
{
    uint32_t flags = U32(pf + 4);
    if (flags & DDPF_FOURCC)
    {
        uint32_t cc = U32(pf + 8);
        struct
        {
            uint32_t fourCC;
            PixelFormat format;
            int bytes;
        } const table[] = {
            { FourCC("DXT1"), PixelDXT1, 0 },
            // premultiplied alpha is stored as DXT3 and DXT5 store it
            { FourCC("DXT2"), PixelDXT3, 0 },
            { FourCC("DXT3"), PixelDXT3, 0 },
            { FourCC("DXT4"), PixelDXT5, 0 },
            { FourCC("DXT5"), PixelDXT5, 0 },
            { 111, PixelR16F, 2 },
            { 112, PixelG16R16F, 4 },
            { 113, PixelA16B16G16R16F, 8 },
            { 114, PixelR32F, 4 },
            { 115, PixelG32R32F, 8 },
            { 116, PixelA32B32G32R32F, 16 },
        };
        // Float formats carry a small number in the code field instead of four characters, so one
        // search serves both.
        for (const auto& row : table)
        {
            if (row.fourCC == cc)
            {
                *out = { row.format, Copy, row.bytes };
                return true;
            }
        }
        char name[5] = { (char)(cc & 0xff), (char)((cc >> 8) & 0xff), (char)((cc >> 16) & 0xff),
                         (char)((cc >> 24) & 0xff), 0 };
        for (int i = 0; i < 4; i++)
        {
            if (name[i] < 32 || name[i] > 126)
                name[i] = '?';
        }
        *error = std::string("unsupported DDS compression '") + name + "'";
        return false;
    }
    // The colour masks alone do not tell whether the alpha bits mean anything; this flag picks
    // between the A and X variants below.
    bool alpha = 0 != (flags & DDPF_ALPHAPIXELS);
    if (flags & DDPF_RGB)
    {
        if (MatchMasks(pf, 32, 0xff0000, 0xff00, 0xff, 0xffffffffu))
            *out = { alpha ? PixelA8R8G8B8 : PixelX8R8G8B8, Copy, 4 };
        else if (MatchMasks(pf, 32, 0xff, 0xff00, 0xff0000, 0xffffffffu))
            *out = { alpha ? PixelA8R8G8B8 : PixelX8R8G8B8, alpha ? FromA8B8G8R8 : FromX8B8G8R8, 4 };
        else if (MatchMasks(pf, 32, 0xffff, 0xffff0000, 0, 0xffffffffu))
            *out = { PixelG16R16, Copy, 4 };
        else if (MatchMasks(pf, 24, 0xff0000, 0xff00, 0xff, 0xffffffffu))
            *out = { PixelX8R8G8B8, FromB8G8R8, 3 };
        else if (MatchMasks(pf, 16, 0xf800, 0x7e0, 0x1f, 0xffffffffu))
            *out = { PixelR5G6B5, Copy, 2 };
        else if (MatchMasks(pf, 16, 0x7c00, 0x3e0, 0x1f, 0xffffffffu))
            *out = { PixelA1R5G5B5, alpha ? Copy : FromX1R5G5B5, 2 };
        else if (MatchMasks(pf, 16, 0xf00, 0xf0, 0xf, 0xffffffffu))
            *out = { PixelA4R4G4B4, Copy, 2 };
        else
        {
            *error = "unsupported DDS RGB layout";
            return false;
        }
        return true;
    }
    if (flags & DDPF_LUMINANCE)
    {
        // 8 bits is grey alone and 16 bits needs the alpha flag, one byte each for grey and alpha.
        // Sixteen-bit grey without alpha is refused.
        if (U32(pf + 12) == 8)
            *out = { PixelX8R8G8B8, FromL8, 1 };
        else if (U32(pf + 12) == 16 && alpha)
            *out = { PixelA8R8G8B8, FromA8L8, 2 };
        else
        {
            *error = "unsupported DDS luminance layout";
            return false;
        }
        return true;
    }
    if ((flags & DDPF_ALPHA) && U32(pf + 12) == 8)
    {
        *out = { PixelA8, Copy, 1 };
        return true;
    }
    *error = "unsupported DDS pixel format";
    return false;
}

// converts w * h file texels into the image's layout
void
ConvertTexels(Conversion c, const unsigned char* src, unsigned char* dst, size_t texels, size_t bytes)
{
    // bytes is used by the plain copy and texels by the loops. The caller has already checked that
    // the source is long enough and that dst has room for the level.
    switch (c)
    {
    case Copy: memcpy(dst, src, bytes); break;
    case FromB8G8R8:
        for (size_t i = 0; i < texels; i++)
        {
            dst[i * 4] = src[i * 3];
            dst[i * 4 + 1] = src[i * 3 + 1];
            dst[i * 4 + 2] = src[i * 3 + 2];
            dst[i * 4 + 3] = 255;
        }
        break;
    case FromA8B8G8R8:
    case FromX8B8G8R8:
        for (size_t i = 0; i < texels; i++)
        {
            // Texels of A8R8G8B8 lie in memory as blue, green, red, alpha, so bytes 0 and 2 trade
            // places.
            dst[i * 4] = src[i * 4 + 2];
            dst[i * 4 + 1] = src[i * 4 + 1];
            dst[i * 4 + 2] = src[i * 4];
            dst[i * 4 + 3] = (c == FromA8B8G8R8) ? src[i * 4 + 3] : 255;
        }
        break;
    case FromL8:
        for (size_t i = 0; i < texels; i++)
        {
            dst[i * 4] = dst[i * 4 + 1] = dst[i * 4 + 2] = src[i];
            dst[i * 4 + 3] = 255;
        }
        break;
    case FromA8L8:
        for (size_t i = 0; i < texels; i++)
        {
            dst[i * 4] = dst[i * 4 + 1] = dst[i * 4 + 2] = src[i * 2];
            dst[i * 4 + 3] = src[i * 2 + 1];
        }
        break;
    case FromX1R5G5B5:
        for (size_t i = 0; i < texels; i++)
        {
            dst[i * 2] = src[i * 2];
            // Texels are stored low byte first, so the alpha bit 0x8000 is the top bit of the
            // second byte.
            dst[i * 2 + 1] = src[i * 2 + 1] | 0x80;
        }
        break;
    }
}

// Length of a full mip chain, from the longer side down to 1: 256 x 64 gives 9 levels (256, 128,
// 64, 32, 16, 8, 4, 2, 1).
int
MaxLevels(int w, int h)
{
    int n = 1;
    int m = w > h ? w : h;
    while (m > 1)
    {
        m >>= 1;
        n++;
    }
    return n;
}

// Returns false so that callers can report and leave in one statement; error may be null.
bool
Fail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return false;
}

// Expects the magic to have been checked by the caller. All checks on the header come before the
// allocation, and *image is untouched when any of them fails.
bool
DecodeDDS(const unsigned char* p, size_t size, int skipTopMips, Image* image, std::string* error)
{
    if (size < DDSHeaderBytes)
        return Fail(error, "DDS header is cut short");
    // Offsets from h are four lower than those WriteDDS uses, which count from the start of the
    // file.
    const unsigned char* h = p + 4;
    if (U32(h) != 124 || U32(h + 72) != 32)
        return Fail(error, "DDS header has a wrong size");
    uint32_t flags = U32(h + 4);
    int height = (int)U32(h + 8);
    int width = (int)U32(h + 12);
    uint32_t mipCount = U32(h + 24);
    uint32_t caps2 = U32(h + 108);
    // Tests the unsigned values, since a huge one could have turned negative in the int copies
    // above.
    if (U32(h + 8) == 0 || U32(h + 12) == 0 || U32(h + 8) > MaxImageSize || U32(h + 12) > MaxImageSize)
        return Fail(error, "DDS size out of range");
    if (caps2 & DDSCAPS2_VOLUME)
        return Fail(error, "DDS volume textures are not supported");
    DDSFormat fmt;
    std::string why;
    if (!ReadDDSFormat(h + 72, &fmt, &why))
        return Fail(error, why);
    // Anything above 64 becomes 65, which stays positive as an int and is still more levels than
    // any int size can have, so the next check refuses it. A count without its flag, or of 0,
    // means one level.
    int levels = ((flags & DDSD_MIPMAPCOUNT) && mipCount > 0) ? (int)(mipCount > 64 ? 65 : mipCount) : 1;
    if (levels > MaxLevels(width, height))
        return Fail(error, "DDS mip count exceeds the size");
    int faces = 1;
    // A cube file may store only some of its faces; the image gets six either way.
    uint32_t faceBits = 0;
    if (caps2 & DDSCAPS2_CUBEMAP)
    {
        if (width != height)
            return Fail(error, "DDS cube map faces are not square");
        faces = 6;
        faceBits = caps2 & DDSCAPS2_CUBEMAP_ALLFACES;
        if (0 == faceBits)
            return Fail(error, "DDS cube map holds no faces");
    }

    // the bytes every stored face needs, checked before anything is copied
    Image out;
    out.format = fmt.format;
    out.width = width;
    out.height = height;
    out.levels = levels;
    out.faces = faces;
    // Counted in the file's texel size, not the image's: a 4 x 4 level of 24-bit RGB needs 48
    // bytes here although it fills 64 in the image.
    size_t fileFaceBytes = 0;
    for (int l = 0; l < levels; l++)
    {
        int lw = out.LevelWidth(l), lh = out.LevelHeight(l);
        fileFaceBytes += fmt.fileBytesPerTexel ? (size_t)lw * lh * fmt.fileBytesPerTexel : LevelBytes(fmt.format, lw, lh);
    }
    int storedFaces = 0;
    for (int f = 0; f < faces; f++)
    {
        if (faces == 1 || (faceBits & (0x400u << f)))
            storedFaces++;
    }
    // The header is known to fit, so the subtraction cannot wrap. Extra bytes behind the last face
    // are accepted.
    if (fileFaceBytes * storedFaces > size - DDSHeaderBytes)
        return Fail(error, "DDS file is shorter than its header says");

    // Needs format, size, levels and faces set above, and zeroes the data, which the skipped faces
    // below rely on.
    out.Allocate();
    const unsigned char* src = p + DDSHeaderBytes;
    for (int f = 0; f < faces; f++)
    {
        // src does not move for a missing face, because the file holds no bytes for it.
        if (faces == 6 && !(faceBits & (0x400u << f)))
            continue; // a missing face stays black
        for (int l = 0; l < levels; l++)
        {
            int lw = out.LevelWidth(l), lh = out.LevelHeight(l);
            size_t dstBytes = LevelBytes(fmt.format, lw, lh);
            size_t srcBytes = fmt.fileBytesPerTexel ? (size_t)lw * lh * fmt.fileBytesPerTexel : dstBytes;
            ConvertTexels(fmt.conversion, src, out.data.data() + out.Offset(f, l), (size_t)lw * lh, dstBytes);
            // Advances by the file's size while Offset places the output by the image's; mixing
            // them up would shift each later level of a converted format.
            src += srcBytes;
        }
    }

    // drop top levels of a mip chain, as a lower texture detail asks
    int skip = (faces == 1 && skipTopMips > 0) ? skipTopMips : 0;
    // At least the smallest level remains, however many are to be skipped.
    if (skip >= levels)
        skip = levels - 1;
    if (skip > 0)
    {
        // With a single face the kept levels are one run up to the end of the data. In a cube map
        // each face has its own chain, so this copy would not do. Skipping 2 of the 9 levels of a
        // 256 x 256 image leaves 64 x 64 with 7 levels.
        size_t from = out.Offset(0, skip);
        Image small;
        small.format = out.format;
        small.width = out.LevelWidth(skip);
        small.height = out.LevelHeight(skip);
        small.levels = levels - skip;
        small.faces = 1;
        small.data.assign(out.data.begin() + (long)from, out.data.end());
        out = std::move(small);
    }
    *image = std::move(out);
    return true;
}

// The fewest bytes a file of this kind can hold w x h pixels in, from the
// best packing its format allows; a file shorter than that promises pixels
// its data cannot hold, and is refused before anything is decoded.
uint64_t
MinimumImageBytes(const unsigned char* p, size_t size, int w, int h)
{
    // Widened before multiplying, so that the product of two large sides does not overflow an int.
    uint64_t pixels = (uint64_t)w * (uint64_t)h;
    // The length is tested first, so a very short file is not read past its end.
    auto starts = [&](const char* magic) {
        size_t n = strlen(magic);
        return size >= n && 0 == memcmp(p, magic, n);
    };
    if (starts("\x89PNG"))
        return (uint64_t)h * (1 + ((uint64_t)w + 7) / 8) / 1032;  // deflate's best ratio over 1-bit rows
    if (starts("\xff\xd8"))
        return pixels / 1024;  // at least one bit for each 8x8 block's DC value
    if (starts("GIF8"))
        return pixels / 4096;  // one 12-bit code for at most 4096 pixels
    if (starts("#?RADIANCE") || starts("#?RGBE"))
        return pixels / 16;  // runs of 127 pixels, two bytes for each of four channels
    if (starts("8BPS") || starts("\x53\x80\xf6\x34"))
        return pixels / 64;  // packed runs of 128 pixels in two bytes
    if (starts("P5") || starts("P6"))
        return pixels;
    if (starts("BM"))
    {
        // The compression field read below ends at byte 34.
        if (size < 34)
            return pixels;
        uint32_t bpp = (uint32_t)p[28] | ((uint32_t)p[29] << 8);
        uint32_t compression = U32(p + 30);
        if (1 == compression || 2 == compression)
            return pixels / 128;  // runs of 255 pixels in two bytes
        // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, rounded up to 96, so 12
        // bytes. A depth of 0 counts as one bit, to keep the minimum low.
        return ((uint64_t)w * (bpp ? bpp : 1) + 31) / 32 * 4 * (uint64_t)h;
    }
    // TGA has no magic: its header says how the pixels are kept
    if (size >= 18)
    {
        // Behind the 18 fixed bytes come an identification text of p[0] bytes and, when p[1] is
        // set, a colour map whose entries are rounded up to whole bytes.
        uint64_t header = 18 + (uint64_t)p[0];
        if (p[1])
            header += (uint64_t)(p[5] | (p[6] << 8)) * ((p[7] + 7) / 8);
        uint64_t bytesPerPixel = (p[16] + 7) / 8;
        if (0 == bytesPerPixel)
            bytesPerPixel = 1;
        switch (p[2])
        {
        case 1:
        case 2:
        case 3: return header + pixels * bytesPerPixel;
        case 9:
        case 10:
        // One packet covers up to 128 pixels with a count byte and one pixel value: 256 pixels of
        // 24 bits need 2 packets of 4 bytes, 8 in all.
        case 11: return header + (pixels + 127) / 128 * (1 + bytesPerPixel);
        default: break;
        }
    }
    // Reached by types not recognised above, so the estimate is kept low.
    return pixels / 4096;
}

bool
DecodeStb(const unsigned char* p, size_t size, Image* image, std::string* error)
{
    // stb_image takes the length as an int.
    if (size > 0x7fffffff)
        return Fail(error, "image file too large");
    int w = 0, h = 0, comp = 0;
    // Reads only the header, so that size, pixel count and file length can be judged before memory
    // for the pixels is taken.
    if (!stbi_info_from_memory(p, (int)size, &w, &h, &comp))
    {
        const char* why = stbi_failure_reason();
        return Fail(error, std::string("not an image file (") + (why ? why : "unknown") + ")");
    }
    if (w <= 0 || h <= 0 || w > MaxImageSize || h > MaxImageSize)
        return Fail(error, "image size out of range");
    // Both sides may be in range while their product is not; it is formed in 64 bits.
    if ((int64_t)w * h > MaxImagePixels)
        return Fail(error, "image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is larger than " +
                               std::to_string((int)MaxImagePixels) + " pixels");
    if (size < MinimumImageBytes(p, size, w, h))
        return Fail(error, "image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels holds only " +
                               std::to_string(size) + " bytes");
    // Asks for four channels whatever the file has, with alpha filled as 255 where there is none.
    // comp still reports the channels of the file, which decides the format below.
    unsigned char* rgba = stbi_load_from_memory(p, (int)size, &w, &h, &comp, 4);
    if (!rgba)
    {
        const char* why = stbi_failure_reason();
        return Fail(error, std::string("image could not be decoded (") + (why ? why : "unknown") + ")");
    }
    Image out;
    // Two channels are grey with alpha and four are colour with alpha; one and three have none.
    out.format = (comp == 2 || comp == 4) ? PixelA8R8G8B8 : PixelX8R8G8B8;
    out.width = w;
    out.height = h;
    out.levels = 1;
    out.faces = 1;
    out.Allocate();
    for (size_t i = 0; i < (size_t)w * h; i++)
    {
        // stb_image delivers red first, while the image formats keep blue first.
        out.data[i * 4] = rgba[i * 4 + 2];
        out.data[i * 4 + 1] = rgba[i * 4 + 1];
        out.data[i * 4 + 2] = rgba[i * 4];
        out.data[i * 4 + 3] = rgba[i * 4 + 3];
    }
    stbi_image_free(rgba);
    *image = std::move(out);
    return true;
}

//------------------------------------------------------------------------------
// writers

bool
WriteBytes(const char* path, const std::vector<unsigned char>& bytes)
{
    FILE* f = fopen(path, "wb");
    if (!f)
        return false;
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the expression so that it runs even after a failed write. Its result
    // counts, because buffered bytes may reach the disk only then.
    ok = (0 == fclose(f)) && ok;
    return ok;
}

// Builds the whole file in memory and writes it at the end, so a format without a DDS form leaves
// no file behind. The texel data is appended as it is: face after face, each with its levels from
// large to small, which is the order DecodeDDS reads.
bool
WriteDDS(const char* path, const Image& image)
{
    std::vector<unsigned char> out(DDSHeaderBytes, 0);
    bool compressed = IsCompressed(image.format);
    uint32_t flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    flags |= compressed ? DDSD_LINEARSIZE : DDSD_PITCH;
    if (image.levels > 1)
        flags |= DDSD_MIPMAPCOUNT;
    PutU32(out, 0, DDSMagic);
    PutU32(out, 4, 124);
    PutU32(out, 8, flags);
    PutU32(out, 12, (uint32_t)image.height);
    PutU32(out, 16, (uint32_t)image.width);
    // Block formats give the size of level 0, the others the length of one row: 1024 for 256
    // texels of four bytes.
    PutU32(out, 20, compressed ? (uint32_t)LevelBytes(image.format, image.width, image.height)
                               : (uint32_t)(image.width * BytesPerTexel(image.format)));
    PutU32(out, 28, (uint32_t)image.levels);
    // pixel format at 76
    PutU32(out, 76, 32);
    // The fields of the pixel format block in file order, written from offset 80 on. Formats with
    // a compression code leave bits and masks at 0; the codes match the table in ReadDDSFormat.
    struct Masks
    {
        uint32_t flags, fourCC, bits, r, g, b, a;
    } m = { 0, 0, 0, 0, 0, 0, 0 };
    switch (image.format)
    {
    case PixelX8R8G8B8: m = { DDPF_RGB, 0, 32, 0xff0000, 0xff00, 0xff, 0 }; break;
    case PixelA8R8G8B8: m = { DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32, 0xff0000, 0xff00, 0xff, 0xff000000 }; break;
    case PixelR5G6B5: m = { DDPF_RGB, 0, 16, 0xf800, 0x7e0, 0x1f, 0 }; break;
    case PixelA1R5G5B5: m = { DDPF_RGB | DDPF_ALPHAPIXELS, 0, 16, 0x7c00, 0x3e0, 0x1f, 0x8000 }; break;
    case PixelA4R4G4B4: m = { DDPF_RGB | DDPF_ALPHAPIXELS, 0, 16, 0xf00, 0xf0, 0xf, 0xf000 }; break;
    case PixelG16R16: m = { DDPF_RGB, 0, 32, 0xffff, 0xffff0000, 0, 0 }; break;
    case PixelA8: m = { DDPF_ALPHA, 0, 8, 0, 0, 0, 0xff }; break;
    case PixelDXT1: m = { DDPF_FOURCC, FourCC("DXT1"), 0, 0, 0, 0, 0 }; break;
    // The premultiplied variants keep their own code here, but ReadDDSFormat gives them back as
    // DXT3 and DXT5.
    case PixelDXT2: m = { DDPF_FOURCC, FourCC("DXT2"), 0, 0, 0, 0, 0 }; break;
    case PixelDXT3: m = { DDPF_FOURCC, FourCC("DXT3"), 0, 0, 0, 0, 0 }; break;
    case PixelDXT4: m = { DDPF_FOURCC, FourCC("DXT4"), 0, 0, 0, 0, 0 }; break;
    case PixelDXT5: m = { DDPF_FOURCC, FourCC("DXT5"), 0, 0, 0, 0, 0 }; break;
    case PixelR16F: m = { DDPF_FOURCC, 111, 0, 0, 0, 0, 0 }; break;
    case PixelG16R16F: m = { DDPF_FOURCC, 112, 0, 0, 0, 0, 0 }; break;
    case PixelA16B16G16R16F: m = { DDPF_FOURCC, 113, 0, 0, 0, 0, 0 }; break;
    case PixelR32F: m = { DDPF_FOURCC, 114, 0, 0, 0, 0, 0 }; break;
    case PixelG32R32F: m = { DDPF_FOURCC, 115, 0, 0, 0, 0, 0 }; break;
    case PixelA32B32G32R32F: m = { DDPF_FOURCC, 116, 0, 0, 0, 0, 0 }; break;
    default: return false;
    }
    PutU32(out, 80, m.flags);
    PutU32(out, 84, m.fourCC);
    PutU32(out, 88, m.bits);
    PutU32(out, 92, m.r);
    PutU32(out, 96, m.g);
    PutU32(out, 100, m.b);
    PutU32(out, 104, m.a);
    uint32_t caps = DDSCAPS_TEXTURE;
    if (image.levels > 1)
        caps |= DDSCAPS_COMPLEX | DDSCAPS_MIPMAP;
    if (image.IsCube())
        caps |= DDSCAPS_COMPLEX;
    PutU32(out, 108, caps);
    // Marks all six faces as present, so the data must hold every one of them.
    PutU32(out, 112, image.IsCube() ? (DDSCAPS2_CUBEMAP | DDSCAPS2_CUBEMAP_ALLFACES) : 0);
    out.insert(out.end(), image.data.begin(), image.data.end());
    return WriteBytes(path, out);
}

// level 0 of face 0 as RGBA bytes, or as RGB floats
void
ToRGBA8(const Image& image, std::vector<unsigned char>* rgba)
{
    // Only level 0 of face 0 is read, which starts at the beginning of the data. Texels are taken
    // as four floats or four bytes, so WriteImageFile lets no other format get here.
    size_t n = (size_t)image.width * image.height;
    rgba->resize(n * 4);
    for (size_t i = 0; i < n; i++)
    {
        if (PixelA32B32G32R32F == image.format)
        {
            const float* f = (const float*)image.data.data() + i * 4;
            for (int c = 0; c < 4; c++)
            {
                // Clamps to 0..1 before scaling, and the added 0.5 rounds to nearest: 0.5 becomes
                // 127.5 + 0.5, so 128.
                float v = f[c] < 0.0f ? 0.0f : (f[c] > 1.0f ? 1.0f : f[c]);
                (*rgba)[i * 4 + c] = (unsigned char)(v * 255.0f + 0.5f);
            }
        }
        else
        {
            const unsigned char* s = image.data.data() + i * 4;
            (*rgba)[i * 4] = s[2];
            (*rgba)[i * 4 + 1] = s[1];
            (*rgba)[i * 4 + 2] = s[0];
            (*rgba)[i * 4 + 3] = (PixelX8R8G8B8 == image.format) ? 255 : s[3];
        }
    }
}

// Floats pass through unclamped, so values above 1 survive into HDR and PFM files; bytes are
// scaled to 0..1. Alpha is dropped.
void
ToRGB32F(const Image& image, std::vector<float>* rgb)
{
    size_t n = (size_t)image.width * image.height;
    rgb->resize(n * 3);
    for (size_t i = 0; i < n; i++)
    {
        for (int c = 0; c < 3; c++)
        {
            if (PixelA32B32G32R32F == image.format)
                (*rgb)[i * 3 + c] = ((const float*)image.data.data())[i * 4 + c];
            else
                (*rgb)[i * 3 + c] = image.data[i * 4 + 2 - c] / 255.0f;
        }
    }
}

void
AppendText(std::vector<unsigned char>& out, const char* text)
{
    // Leaves out the terminating zero, which must not end up in the file.
    out.insert(out.end(), text, text + strlen(text));
}
} // namespace

//------------------------------------------------------------------------------
bool
IsCompressed(PixelFormat f)
{
    // Relies on the DXT formats standing next to each other in the enum; another format placed
    // between them would count as compressed.
    return f >= PixelDXT1 && f <= PixelDXT5;
}

//------------------------------------------------------------------------------
size_t
LevelBytes(PixelFormat f, int w, int h)
{
    if (IsCompressed(f))
    {
        // Blocks cover 4 x 4 texels and partial ones count in full: 5 x 5 in DXT1 takes 2 * 2
        // blocks of 8 bytes, 32 in all, and a 1 x 1 level still takes one block.
        size_t blocks = (size_t)((w + 3) / 4) * (size_t)((h + 3) / 4);
        return blocks * (PixelDXT1 == f ? 8 : 16);
    }
    return (size_t)w * h * BytesPerTexel(f);
}

//------------------------------------------------------------------------------
int Image::LevelWidth(int level) const { return (this->width >> level) > 0 ? (this->width >> level) : 1; }
// Halves per level, rounding down, and stays at 1 once it gets there while the other side goes on
// shrinking: a height of 4 gives 4, 2, 1, 1.
int Image::LevelHeight(int level) const { return (this->height >> level) > 0 ? (this->height >> level) : 1; }

size_t
Image::FaceBytes() const
{
    size_t n = 0;
    for (int l = 0; l < this->levels; l++)
        n += LevelBytes(this->format, this->LevelWidth(l), this->LevelHeight(l));
    return n;
}

// Faces follow one another, each with its full mip chain. For 4 x 4 A8R8G8B8 with 3 levels a face
// takes 64 + 16 + 4 = 84 bytes, so face 1, level 1 starts at 84 + 64 = 148.
size_t
Image::Offset(int face, int level) const
{
    size_t n = this->FaceBytes() * face;
    for (int l = 0; l < level; l++)
        n += LevelBytes(this->format, this->LevelWidth(l), this->LevelHeight(l));
    return n;
}

// Format, size, levels and faces must be set before. Earlier contents are replaced by zeros.
void
Image::Allocate()
{
    this->data.assign(this->FaceBytes() * this->faces, 0);
}

//------------------------------------------------------------------------------
bool
PeekImage(const void* bytes, size_t size, int* width, int* height, bool* isDDS, PixelFormat* format)
{
    const unsigned char* p = (const unsigned char*)bytes;
    // Asks for the complete header because fields far into it are read.
    if (size >= DDSHeaderBytes && U32(p) == DDSMagic)
    {
        DDSFormat fmt;
        std::string why;
        *isDDS = true;
        *height = (int)(U32(p + 12) > MaxImageSize ? 0 : U32(p + 12));
        *width = (int)(U32(p + 16) > MaxImageSize ? 0 : U32(p + 16));
        *format = ReadDDSFormat(p + 4 + 72, &fmt, &why) ? fmt.format : PixelNone;
        // The format does not affect the result: a DDS file with a usable size but an unsupported
        // layout still gives true, with PixelNone as its format. A size of 0 or above the limit
        // gives false.
        return *width > 0 && *height > 0;
    }
    int comp = 0;
    *isDDS = false;
    *format = PixelNone;
    if (size > 0x7fffffff || !stbi_info_from_memory(p, (int)size, width, height, &comp))
        return false;
    *format = (comp == 2 || comp == 4) ? PixelA8R8G8B8 : PixelX8R8G8B8;
    return true;
}

//------------------------------------------------------------------------------
bool
DecodeImage(const void* bytes, size_t size, int skipTopMips, Image* image, std::string* error)
{
    const unsigned char* p = (const unsigned char*)bytes;
    if (!p || 0 == size)
        return Fail(error, "empty file");
    // Four bytes are enough to choose the reader, so a truncated DDS file gets the DDS message
    // about its header. skipTopMips matters only on this path, as the other one has a single
    // level.
    if (size >= 4 && U32(p) == DDSMagic)
        return DecodeDDS(p, size, skipTopMips, image, error);
    return DecodeStb(p, size, image, error);
}

//------------------------------------------------------------------------------
bool
WriteImageFile(const char* path, ImageFileFormat fileFormat, const Image& image)
{
    if (!path || image.width <= 0 || image.height <= 0 || image.data.empty())
        return false;
    // Comes before the format check because DDS can store block and half-float formats, which the
    // conversions below cannot read.
    if (ImageDds == fileFormat)
        return WriteDDS(path, image);
    if (image.format != PixelA8R8G8B8 && image.format != PixelX8R8G8B8 && image.format != PixelA32B32G32R32F)
        return false;
    int w = image.width, h = image.height;
    if (ImageHdr == fileFormat || ImagePfm == fileFormat)
    {
        std::vector<float> rgb;
        ToRGB32F(image, &rgb);
        if (ImageHdr == fileFormat)
            return 0 != stbi_write_hdr(path, w, h, 3, rgb.data());
        // portable float map: bottom row first, little-endian (negative scale)
        std::vector<unsigned char> out;
        char head[64];
        snprintf(head, sizeof(head), "PF\n%d %d\n-1.0\n", w, h);
        AppendText(out, head);
        for (int y = h - 1; y >= 0; y--)
        {
            // The floats are copied in the host's byte order, so the little-endian mark in the
            // header holds on little-endian machines.
            const unsigned char* row = (const unsigned char*)(rgb.data() + (size_t)y * w * 3);
            out.insert(out.end(), row, row + (size_t)w * 3 * sizeof(float));
        }
        return WriteBytes(path, out);
    }
    std::vector<unsigned char> rgba;
    // From here on the file holds 8 bits per channel; float images lose what lies outside 0..1.
    ToRGBA8(image, &rgba);
    switch (fileFormat)
    {
    case ImageBmp:
    case ImageDib: return 0 != stbi_write_bmp(path, w, h, 4, rgba.data());
    case ImageJpg: return 0 != stbi_write_jpg(path, w, h, 4, rgba.data(), 90);
    case ImageTga: return 0 != stbi_write_tga(path, w, h, 4, rgba.data());
    case ImagePng: return 0 != stbi_write_png(path, w, h, 4, rgba.data(), w * 4);
    case ImagePpm:
    {
        std::vector<unsigned char> out;
        char head[64];
        snprintf(head, sizeof(head), "P6\n%d %d\n255\n", w, h);
        AppendText(out, head);
        // Three of every four bytes are copied, since PPM has no alpha channel.
        for (size_t i = 0; i < (size_t)w * h; i++)
            out.insert(out.end(), rgba.begin() + (long)i * 4, rgba.begin() + (long)i * 4 + 3);
        return WriteBytes(path, out);
    }
    default: return false;
    }
}
} // namespace Platform
