//------------------------------------------------------------------------------
//  ztexture2.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/ztexture2.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include <cstring>

namespace
{
// Holds the device-independent half of a texture: an empty starting state, lock and save calls
// that report failure, and name lookups in both directions. The two name tables are indexed by
// enum value, so a search by name returns the matching index cast to the enum, and a lookup by
// value reads the entry directly. The script command goes through the virtual save call, so a
// derived class that overrides it serves the command as well.
const char* const FormatNames[zTexture2::NumFormats] = {
    "NOFORMAT", "X8R8G8B8", "A8R8G8B8", "R5G6B5", "A1R5G5B5", "A4R4G4B4", "P8",
    "G16R16", "DXT1", "DXT2", "DXT3", "DXT4", "DXT5", "R16F", "G16R16F",
    "A16B16G16R16F", "R32F", "G32R32F", "A32B32G32R32F", "A8",
};
// Entries must stay in the order of FileFormat: "png" sits at index 3, the value of PNG.
const char* const FileFormatNames[zTexture2::NumFileFormats] = {
    "bmp", "jpg", "tga", "png", "dds", "ppm", "dib", "hdr", "pfm",
};

void
n_savetexturetofile(void* o, zCmd* cmd)
{
    zTexture2* self = (zTexture2*)o;
    const char* name = cmd->In()->GetS();
    // A null or empty name yields false without reaching the save call. The format is PNG whatever
    // extension the name carries.
    cmd->Out()->SetB(name && name[0] && self->SaveTextureToFile(name, zTexture2::PNG));
}

void
ztexture2_cmds(zClass* cl)
{
    cl->BeginCmds();
    // writes a file the caller names: local scripts only
    cl->AddCmd("b_savetexturetofile_s", zCmdId("STTF"), n_savetexturetofile, zCmdHostAccess);
    cl->EndCmds();
}
} // namespace

zImplementClass("ztexture2", zTexture2, "zresource", ztexture2_cmds)

//------------------------------------------------------------------------------
zTexture2::zTexture2() :
    texType(TEXTURE_NOTYPE),
    format(NOFORMAT),
    usage(0),
    width(0),
    height(0),
    depth(0),
    numMipLevels(0),
    multiSample(false),
    resolvePending(false)
{
    // The qualifier reaches the base class setter, which this class hides with its own SetType for
    // texType.
    zResource::SetType(zResource::Texture);
}

//------------------------------------------------------------------------------
zTexture2::~zTexture2()
{
}

//------------------------------------------------------------------------------
bool zTexture2::Lock(LockType, int, LockInfo&) { return false; }
void zTexture2::Unlock(int) {}
bool zTexture2::LockCubeFace(LockType, int, int, LockInfo&) { return false; }
void zTexture2::UnlockCubeFace(int, int) {}
bool zTexture2::LockPlainSurface(LockType, LockInfo&) { return false; }
void zTexture2::UnlockPlainSurface() {}
bool zTexture2::SaveTextureToFile(const zString&, FileFormat) { return false; }

//------------------------------------------------------------------------------
void
zTexture2::ResolveMultiSample()
{
    // Only the flag is cleared here; no pixels are copied.
    this->resolvePending = false;
}

//------------------------------------------------------------------------------
zTexture2::Format
zTexture2::StringToFormat(const char* str)
{
    z_assert(str);
    for (int i = 0; i < NumFormats; i++)
    {
        // The match is exact and case-sensitive: "DXT1" gives index 8, while "dxt1" runs through
        // the whole table and ends in the error below.
        if (0 == strcmp(str, FormatNames[i]))
        {
            return (Format)i;
        }
    }
    z_error("zTexture2::StringToFormat(): invalid string '%s'", Core::QuotedText(str).Get());
}

//------------------------------------------------------------------------------
const char*
zTexture2::FormatToString(Format f)
{
    z_assert((f >= 0) && (f < NumFormats));
    return FormatNames[f];
}

//------------------------------------------------------------------------------
zTexture2::FileFormat
zTexture2::StringToFileFormat(const char* str)
{
    z_assert(str);
    for (int i = 0; i < NumFileFormats; i++)
    {
        if (0 == strcmp(str, FileFormatNames[i]))
        {
            return (FileFormat)i;
        }
    }
    z_error("zTexture2::StringToFileFormat(): invalid string '%s'", Core::QuotedText(str).Get());
}

//------------------------------------------------------------------------------
const char*
zTexture2::FileFormatToString(FileFormat f)
{
    // Both ends are checked before the table is indexed; NumFileFormats itself, 9, is already out
    // of range.
    if (f < 0 || f >= NumFileFormats)
    {
        z_error("zTexture2::FileFormatToString(): invalid file format!");
    }
    return FileFormatNames[f];
}
