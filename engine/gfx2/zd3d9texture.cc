//------------------------------------------------------------------------------
//  zd3d9texture.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zd3d9texture.h"
#include "engine/gfx2/zd3d9server.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/resource/zresourceserver.h"
#include <cstring>

// Backs a texture resource with a GL texture, a block of plain memory or a view of another render
// target's depth. LoadResource chooses by usage flags between a render target, an empty texture
// and an image file, and each route leaves width, height, format and handles for the other methods
// to work with. A lock reads one level into lockBuffer and the matching unlock uploads it again,
// so one level at a time can be locked. UnloadResource drops whatever the load made; OnLost and
// OnRestored use it and LoadResource to rebuild render targets and dynamic textures.
zImplementClass("zd3d9texture", zD3D9Texture, "ztexture2", nullptr)

namespace
{
const char* const FallbackTexture = "textures:system/white.dds";

// Asserts that the device exists, so code that may run without one, such as GetDeviceTexture and
// UnloadResource, tests HasDevice before calling this.
Platform::GLDevice&
Device()
{
    z_assert_as(zD3D9Server::HasDevice(), "d3d9Dev");
    return zD3D9Server::Instance()->GetDevice();
}

// A plain cast: the two enums must keep equal values for the same format. LoadD3DXFile casts the
// other way, from the decoded image's format, so a change to one enum has to be made in both.
Platform::PixelFormat
PlatformFormat(zTexture2::Format f)
{
    return (Platform::PixelFormat)f;
}

// the sum the pool statistics show
int
TexturePoolBytes()
{
    if (!zResourceServer::HasInstance())
        return 0;
    zRoot* pool = zResourceServer::Instance()->GetResourcePool(zResource::Texture);
    int sum = 0;
    // A missing pool gives a sum of 0. The cast below relies on the pool holding nothing but
    // zResource objects.
    for (zRoot* r = pool ? pool->GetHead() : 0; r; r = r->GetSucc())
    {
        sum += ((zResource*)r)->GetByteSize();
    }
    return sum;
}
} // namespace

//------------------------------------------------------------------------------
zD3D9Texture::zD3D9Texture() :
    glTexture(0),
    glRenderTarget(0),
    depthSource(0),
    lockedFace(-1),
    lockedLevel(-1),
    lockWrites(false)
{
}

//------------------------------------------------------------------------------
zD3D9Texture::~zD3D9Texture()
{
    // Unloading has to happen here: once this destructor has finished, a virtual call no longer
    // reaches this class's UnloadResource.
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

//------------------------------------------------------------------------------
int
zD3D9Texture::GetByteSize()
{
    // The size is worked out from dimensions and format, not asked from the device. A 256x256 DXT1
    // texture with a full mip chain has 65536 texels, plus 21845 for the mips, and 87381 / 2 gives
    // 43690 bytes.
    if (Unloaded == this->GetState())
    {
        return 0;
    }
    int size = this->width * this->height;
    if (TEXTURE_3D == this->texType)
        size *= this->depth;
    else if (TEXTURE_CUBE == this->texType)
        size *= 6;
    if (this->numMipLevels > 1)
    {
        // Each 2D level has a quarter of the texels of the one above, and 1/4 + 1/16 + ... tends
        // to 1/3; in 3D it is an eighth, which tends to 1/7. A short chain is therefore counted
        // slightly too high.
        size += (TEXTURE_2D == this->texType || TEXTURE_CUBE == this->texType) ? size / 3 : size / 7;
    }
    // Turns texels into bytes. DXT2 to DXT5 store a 4x4 block in 16 bytes, one byte per texel, and
    // DXT1 in 8 bytes, half a byte. A format without a case counts as 0.
    switch (this->format)
    {
    case X8R8G8B8:
    case A8R8G8B8:
    case G16R16:
    case G16R16F:
    case R32F: return size * 4;
    case R5G6B5:
    case A1R5G5B5:
    case A4R4G4B4:
    case R16F: return size * 2;
    case P8:
    case DXT2:
    case DXT3:
    case DXT4:
    case DXT5: return size;
    case DXT1: return size / 2;
    case A16B16G16R16F:
    case G32R32F: return size * 8;
    case A32B32G32R32F: return size * 16;
    default: return 0;
    }
}

//------------------------------------------------------------------------------
bool
zD3D9Texture::LoadResource()
{
    z_assert(!this->IsLoaded());
    // Tested before CreateEmpty, so a texture with both flags becomes a render target. Both routes
    // end in the state Empty because the pixels are still to be written; a file load ends in
    // Valid.
    if (this->usage & RenderTargetColor)
    {
        bool ok = this->CreateRenderTarget();
        if (ok)
            this->SetState(Empty);
        return ok;
    }
    if (this->usage & CreateEmpty)
    {
        bool ok = this->CreateEmptyTexture();
        if (ok)
            this->SetState(Empty);
        return ok;
    }
    const char* name = this->filename.Get();
    // Takes the last dot, so "a.b.dds" yields "dds". A name without a dot yields an empty
    // extension and ends at the warning below.
    const char* dot = strrchr(name, '.');
    zString ext = dot ? dot + 1 : "";
    if (ext == "dds" || ext == "jpg")
    {
        bool ok = this->LoadD3DXFile();
        if (ok)
            this->SetState(Valid);
        return ok;
    }
    z_printf("*** WARNING: zD3D9Texture::LoadResource(): only dds texture files supported (%s)!\n", Core::QuotedText(name).Get());
    return false;
}

//------------------------------------------------------------------------------
bool
zD3D9Texture::ReadFile(const zString& name, std::string* bytes, bool* empty)
{
    // Returns true only for a file with content. When it returns false, *empty tells the two
    // causes apart: true for a file that was read but has 0 bytes, false for one that could not be
    // read.
    bytes->clear();
    *empty = false;
    if (!zFileServer2::Instance()->ReadWholeFile(name, IO::FileKinds::Texture, *bytes))
    {
        return false;
    }
    *empty = bytes->empty();
    return !*empty;
}

//------------------------------------------------------------------------------
bool
zD3D9Texture::LoadD3DXFile()
{
    // A file that can't be read, decoded or uploaded doesn't fail the load: each case prints its
    // reason and sets fallback, and the system texture takes its place. Only when that fails too
    // is z_error reached.
    z_assert(0 == this->glTexture);
    Platform::GLDevice& device = Device();
    zD3D9Server* server = zD3D9Server::Instance();
    std::string bytes;
    bool empty = false;
    bool fallback = false;
    Platform::Image image;
    std::string error;
    if (!this->ReadFile(this->filename, &bytes, &empty))
    {
        if (empty)
            z_printf("*** RESOURCE ERROR: couldn't load texture file because file size is 0: '%s'!\n",
                     Core::QuotedText(this->filename.Get()).Get());
        else
            z_printf("*** RESOURCE ERROR: couldn't load texture file '%s'!\n", Core::QuotedText(this->filename.Get()).Get());
        fallback = true;
    }
    else
    {
        int imgW = 0, imgH = 0;
        bool isDDS = false;
        Platform::PixelFormat imgFormat = Platform::PixelNone;
        // The peeked width, height and format serve the mip test alone; the attributes kept for
        // the texture come from the full decode further down.
        bool peeked = Platform::PeekImage(bytes.data(), bytes.size(), &imgW, &imgH, &isDDS, &imgFormat);
        // the mip test swaps mid-sized DXT1 and DXT3 textures for a test pattern
        if (peeked && server->GetHint(zGfxServer2::MipTest) && imgW >= 128 && imgW <= 2048 &&
            (Platform::PixelDXT1 == imgFormat || Platform::PixelDXT3 == imgFormat) &&
            !zString::MatchPattern(this->filename, "*dx9*") && !zString::MatchPattern(this->filename, "*lightmap*"))
        {
            // The pattern is chosen by the longer side: a 512x256 texture loads miptest_512.dds.
            zString testName;
            testName.Format("textures:system/miptest_%d.dds", imgW > imgH ? imgW : imgH);
            std::string test;
            // Read into a separate string, since ReadFile clears its target first. If the pattern
            // is missing, bytes still holds the real texture and loading goes on with it.
            if (this->ReadFile(testName, &test, &empty))
                bytes.swap(test);
            else
                z_printf("zD3D9Texture::LoadD3DXFile(): could not load file '%s'!\n", Core::QuotedText(testName.Get()).Get());
        }
        int skip = server->GetHint(zGfxServer2::LowTextures) ? 1 : 0;
        if (!Platform::DecodeImage(bytes.data(), bytes.size(), skip, &image, &error))
        {
            z_printf("*** RESOURCE ERROR: couldn't load texture file '%s': %s!\n", Core::QuotedText(this->filename.Get()).Get(),
                     Core::QuotedText(error.c_str()).Get());
            fallback = true;
        }
        else
        {
            this->glTexture = device.CreateTextureFromImage(image);
            if (!this->glTexture)
            {
                z_printf("*** RESOURCE ERROR: couldn't load texture file '%s': the device refused a %dx%d %s "
                         "texture (allocated texture size: %d)!\n",
                         Core::QuotedText(this->filename.Get()).Get(), image.width, image.height,
                         zTexture2::FormatToString((Format)image.format), TexturePoolBytes());
                fallback = true;
            }
        }
    }
    if (fallback)
    {
        // The conditions run in order and stop at the first failure, so the device is only given
        // an image that decoded. bytes and image are reused, which makes the attributes set below
        // describe the fallback and not the requested file. The skip argument is 0 here whatever
        // the LowTextures hint says.
        if (!this->ReadFile(FallbackTexture, &bytes, &empty) ||
            !Platform::DecodeImage(bytes.data(), bytes.size(), 0, &image, &error) ||
            0 == (this->glTexture = device.CreateTextureFromImage(image)))
        {
            z_error("zD3D9Texture::LoadD3DXFile(): Failed to open fallback texture '%s'!", Core::QuotedText(FallbackTexture).Get());
        }
    }
    // Type and level count must be set before QueryD3DTextureAttributes, which asserts on the type
    // and replaces a level count of 0 with 1.
    this->SetType(image.IsCube() ? TEXTURE_CUBE : TEXTURE_2D);
    this->SetFormat((Format)image.format);
    this->SetWidth(image.width);
    this->SetHeight(image.height);
    this->SetNumMipLevels(image.levels);
    this->QueryD3DTextureAttributes();
    return true;
}

//------------------------------------------------------------------------------
bool
zD3D9Texture::CreateEmptyTexture()
{
    // Size, type and format must have been set by the caller before loading, as there is no file
    // to take them from.
    z_assert(this->width > 0);
    z_assert(this->height > 0);
    z_assert(TEXTURE_NOTYPE != this->texType);
    z_assert(NOFORMAT != this->format);
    z_assert(0 == this->glTexture);
    z_assert_as(A8 != this->format && NumFormats > this->format, "d3d9Format");
    Platform::PixelFormat pf = PlatformFormat((Format)this->format);
    switch (this->texType)
    {
    case TEXTURE_PLAINSURFACE:
        // A plain surface lives in zeroed memory and has no GL texture, so glTexture stays 0. It
        // is reached through LockPlainSurface, not through LockLevel.
        this->plainSurface.assign(Platform::LevelBytes(pf, this->width, this->height), 0);
        if (this->plainSurface.empty())
        {
            z_error("zD3D9Texture::CreateEmptyTexture(): Failed to create plain offscreen surface!\n");
        }
        break;
    case TEXTURE_2D:
        // The first argument chooses between cube and 2D, and the last asks for a single level.
        this->glTexture = Device().CreateTexture(false, pf, this->width, this->height, 1);
        if (!this->glTexture)
        {
            z_error("zD3D9Texture::CreateEmptyTexture(): Failed to create 2D texture!\n");
        }
        break;
    case TEXTURE_CUBE:
        // Cube faces are square, so the width is passed for both sides.
        z_assert(this->width == this->height);
        this->glTexture = Device().CreateTexture(true, pf, this->width, this->width, 1);
        if (!this->glTexture)
        {
            z_error("zD3D9Texture::CreateEmptyTexture(): Failed to create cube texture!\n");
        }
        break;
    default: z_error("zD3D9Texture::CreateEmptyTexture(): Unsupported texture type (cube texture?!\n");
    }
    this->QueryD3DTextureAttributes();
    return true;
}

//------------------------------------------------------------------------------
unsigned
zD3D9Texture::GetDeviceTexture() const
{
    // The depth texture is looked up on each call and not stored, because a source that was lost
    // and restored has a new glRenderTarget. The cast relies on the source being a zD3D9Texture.
    if (this->depthSource)
    {
        const zD3D9Texture* source = static_cast<const zD3D9Texture*>(this->depthSource);
        return zD3D9Server::HasDevice() ? Device().GetRenderTargetDepthTexture(source->glRenderTarget) : 0;
    }
    return this->glTexture;
}

/**
    The texture stays the render target's view for as long as it is
    loaded; it holds no pixels of its own.
*/
bool
zD3D9Texture::SetDepthSource(zTexture2* renderTarget)
{
    // Refused while loaded, as the view would otherwise take over an object that still owns pixels
    // or another source.
    if (this->IsLoaded() || 0 == renderTarget || !renderTarget->IsRenderTarget())
    {
        return false;
    }
    // This reference keeps the source alive while the view exists; UnloadResource gives it back.
    renderTarget->AddRef();
    this->depthSource = renderTarget;
    this->texType = TEXTURE_2D;
    this->width = renderTarget->GetWidth();
    this->height = renderTarget->GetHeight();
    this->depth = 1;
    this->numMipLevels = 1;
    // The view counts as loaded without passing through LoadResource. Its size was copied above
    // once and doesn't follow later changes of the source.
    this->SetState(Valid);
    return true;
}

//------------------------------------------------------------------------------
bool
zD3D9Texture::CreateRenderTarget()
{
    z_assert(this->width > 0);
    z_assert(this->height > 0);
    z_assert(0 == this->glTexture);
    z_assert(this->IsRenderTarget());
    zD3D9Server* server = zD3D9Server::Instance();
    server->WaitWhileDeviceLost();
    // Render targets are limited to these three formats; any other is reported before a GL object
    // is made.
    if (X8R8G8B8 != this->format && A8R8G8B8 != this->format && R32F != this->format)
    {
        z_error("zD3D9Texture: invalid render target pixel format!\n");
    }
    // the device has no multisampled back buffer, so targets never resolve
    Platform::GLDevice& device = Device();
    Platform::PixelFormat pf = PlatformFormat((Format)this->format);
    this->glTexture = device.CreateTexture(false, pf, this->width, this->height, 1);
    // The render target is built around the texture, so the texture comes first. If it failed,
    // glRenderTarget stays 0 and the check below catches both cases.
    if (this->glTexture)
    {
        this->glRenderTarget = device.CreateRenderTarget(this->glTexture, this->width, this->height);
    }
    if (!this->glTexture || !this->glRenderTarget)
    {
        z_error("Failed to create render target '%s' reason: %s!", Core::QuotedText(this->GetName()).Get(),
                "the frame buffer is incomplete");
    }
    return true;
}

//------------------------------------------------------------------------------
void
zD3D9Texture::QueryD3DTextureAttributes()
{
    // Fills in what the creation routes leave open. A level count set from a file is kept, while a
    // 2D or cube texture with 0 gets 1. A plain surface gets 0 levels, so GetByteSize adds no mip
    // share.
    z_assert(TEXTURE_NOTYPE != this->texType);
    switch (this->texType)
    {
    case TEXTURE_PLAINSURFACE:
        this->depth = 1;
        this->numMipLevels = 0;
        break;
    case TEXTURE_2D:
    case TEXTURE_CUBE:
        this->depth = 1;
        if (0 == this->numMipLevels)
            this->numMipLevels = 1;
        break;
    case TEXTURE_3D: z_error("3D textures not implemented yet.\n");
    default: z_error("zD3D9Texture: unknown texture type in QueryD3DTextureAttributes()");
    }
}

//------------------------------------------------------------------------------
void
zD3D9Texture::UnloadResource()
{
    z_assert(this->IsLoaded());
    // The server must let go of this target before its GL objects are deleted, or it would keep a
    // current target that no longer exists.
    if (this->IsRenderTarget() && zGfxServer2::HasInstance() && zGfxServer2::Instance()->GetRenderTarget() == this)
    {
        zGfxServer2::Instance()->SetRenderTarget(0);
    }
    // Without a device there is nothing to delete from, and only the handles are reset below.
    if (zD3D9Server::HasDevice())
    {
        Platform::GLDevice& device = Device();
        // Deleted in reverse order of creation, the render target before the texture it draws
        // into. Both handles are 0 for a plain surface or a depth view.
        device.DeleteRenderTarget(this->glRenderTarget);
        device.DeleteTexture(this->glTexture, this->IsCube());
    }
    this->glRenderTarget = 0;
    this->glTexture = 0;
    if (this->depthSource)
    {
        // The member is cleared before Release, which may destroy the source, so no dangling
        // pointer is left in this object.
        zTexture2* source = this->depthSource;
        this->depthSource = 0;
        source->Release();
    }
    this->plainSurface.clear();
    // clear() keeps the vector's capacity; this asks for the memory itself to be given back.
    this->plainSurface.shrink_to_fit();
    this->lockBuffer.clear();
    // Back to 0 so that the next empty load gets its level count from QueryD3DTextureAttributes
    // again.
    this->numMipLevels = 0;
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
void
zD3D9Texture::OnLost()
{
    // Only render targets and dynamic textures are dropped; the others keep their GL texture and
    // state.
    if (this->usage & (RenderTargetColor | Dynamic))
    {
        this->UnloadResource();
        // Must follow UnloadResource, which sets Unloaded.
        this->SetState(Lost);
    }
}

//------------------------------------------------------------------------------
void
zD3D9Texture::OnRestored()
{
    // The same flags as in OnLost, so exactly the dropped kinds are rebuilt. Pixels drawn or
    // written through locks are not brought back: targets and empty textures are created anew, and
    // a dynamic texture from a file is read again.
    if (this->usage & (RenderTargetColor | Dynamic))
    {
        // LoadResource asserts that the texture isn't loaded, so the state is reset first.
        this->SetState(Unloaded);
        this->LoadResource();
        this->SetState((this->usage & (CreateEmpty | RenderTargetColor)) ? Empty : Valid);
    }
}

//------------------------------------------------------------------------------
bool
zD3D9Texture::LockLevel(LockType lockType, int face, int mipLevel, LockInfo& lockInfo)
{
    // A second lock is refused until the first is undone, because both would share lockBuffer. A
    // plain surface or depth view fails here as well, having no GL texture.
    if (!this->glTexture || mipLevel < 0 || mipLevel >= this->numMipLevels || this->lockedLevel >= 0)
    {
        return false;
    }
    // Each level halves the size but never goes below 1: level 7 of a 256x64 texture is 2x1, since
    // 64 >> 7 is 0.
    int w = (this->width >> mipLevel) > 0 ? (this->width >> mipLevel) : 1;
    int h = (this->height >> mipLevel) > 0 ? (this->height >> mipLevel) : 1;
    Platform::PixelFormat pf = PlatformFormat((Format)this->format);
    // The level is read back for write locks too, so texels the caller leaves alone go up
    // unchanged in UnlockLevel.
    this->lockBuffer.assign(Platform::LevelBytes(pf, w, h), 0);
    if (this->lockBuffer.empty() ||
        !Device().ReadTexture(this->glTexture, this->IsCube(), face, mipLevel, pf, w, h, this->lockBuffer.data()))
    {
        this->lockBuffer.clear();
        return false;
    }
    this->lockedFace = face;
    this->lockedLevel = mipLevel;
    this->lockWrites = (ReadOnly != lockType);
    // The pointer is good until UnlockLevel clears the buffer. The pitch of a 256 wide DXT1 level
    // is one row of 64 blocks at 8 bytes, 512 bytes.
    lockInfo.surfPointer = this->lockBuffer.data();
    // DXT rows are rows of 4x4 blocks
    lockInfo.surfPitch = Platform::IsCompressed(pf) ? (int)Platform::LevelBytes(pf, w, 4)
                                                    : (int)Platform::LevelBytes(pf, w, 1);
    return true;
}

//------------------------------------------------------------------------------
void
zD3D9Texture::UnlockLevel(int face, int mipLevel, const char* failure)
{
    // Face and level must be those of the lock. On a mismatch the message is printed and the
    // existing lock stays in force, with its changes still waiting in lockBuffer.
    if (this->lockedLevel != mipLevel || this->lockedFace != face)
    {
        z_printf("zD3D9Texture: %s\n", failure);
        return;
    }
    // A ReadOnly lock skips the upload, so changes made to its buffer are dropped.
    if (this->lockWrites)
    {
        int w = (this->width >> mipLevel) > 0 ? (this->width >> mipLevel) : 1;
        int h = (this->height >> mipLevel) > 0 ? (this->height >> mipLevel) : 1;
        if (!Device().UploadTexture(this->glTexture, this->IsCube(), face, mipLevel,
                                    PlatformFormat((Format)this->format), w, h, this->lockBuffer.data()))
        {
            z_printf("zD3D9Texture: %s\n", failure);
        }
    }
    // The lock ends even when the upload failed; the edited texels are gone then.
    this->lockBuffer.clear();
    this->lockedFace = -1;
    this->lockedLevel = -1;
}

//------------------------------------------------------------------------------
bool
zD3D9Texture::Lock(LockType lockType, int mipLevel, LockInfo& lockInfo)
{
    z_assert(TEXTURE_2D == this->texType);
    z_assert_as(this->glTexture, "this->texture2D");
    // A face of -1 marks a 2D texture; Unlock passes the same value so that the pair matches.
    return this->LockLevel(lockType, -1, mipLevel, lockInfo);
}

void
zD3D9Texture::Unlock(int mipLevel)
{
    z_assert(TEXTURE_2D == this->texType);
    z_assert_as(this->glTexture, "this->texture2D");
    this->UnlockLevel(-1, mipLevel, "UnlockRect() on 2d texture failed");
}

bool
zD3D9Texture::LockCubeFace(LockType lockType, int face, int mipLevel, LockInfo& lockInfo)
{
    z_assert(TEXTURE_CUBE == this->texType);
    z_assert_as(this->glTexture, "this->textureCube");
    // A face outside 0 to 5 just fails the lock, whereas a wrong texture type asserts.
    if (face < 0 || face > 5)
        return false;
    return this->LockLevel(lockType, face, mipLevel, lockInfo);
}

void
zD3D9Texture::UnlockCubeFace(int face, int mipLevel)
{
    z_assert(TEXTURE_CUBE == this->texType);
    z_assert_as(this->glTexture, "this->textureCube");
    // The face isn't range-checked here: LockCubeFace records only 0 to 5, so UnlockLevel finds
    // any other value to be a mismatch.
    this->UnlockLevel(face, mipLevel, "UnlockRect() on cube surface failed");
}

//------------------------------------------------------------------------------
bool
zD3D9Texture::LockPlainSurface(LockType, LockInfo& lockInfo)
{
    // Hands out the surface's own memory, so writes take effect at once. The lock type is ignored
    // and no lock is recorded, which lets calls overlap.
    z_assert(TEXTURE_PLAINSURFACE == this->texType);
    z_assert_as(!this->plainSurface.empty(), "this->plainOffscreenSurface");
    lockInfo.surfPointer = this->plainSurface.data();
    lockInfo.surfPitch = (int)Platform::LevelBytes(PlatformFormat((Format)this->format), this->width, 1);
    return true;
}

void
zD3D9Texture::UnlockPlainSurface()
{
    // There is nothing to copy back or reset, so only the preconditions are checked.
    z_assert(TEXTURE_PLAINSURFACE == this->texType);
    z_assert_as(!this->plainSurface.empty(), "this->plainOffscreenSurface");
}

//------------------------------------------------------------------------------
Platform::ImageFileFormat
zD3D9Texture::FileFormatToD3DX(FileFormat fileFormat)
{
    // The cast needs both enums to agree from BMP to PFM. A value outside that range saves as
    // JPEG.
    if (fileFormat >= BMP && fileFormat <= PFM)
    {
        return (Platform::ImageFileFormat)fileFormat;
    }
    return Platform::ImageJpg;
}

//------------------------------------------------------------------------------
bool
zD3D9Texture::ReadPixelsBGRA(std::vector<unsigned char>* bgra)
{
    // Plain surfaces are copied byte for byte, so only the two formats already laid out as four
    // BGRA bytes are accepted. A GL texture of another format is converted by asking ReadTexture
    // for A8R8G8B8.
    if (TEXTURE_PLAINSURFACE == this->texType)
    {
        if (this->plainSurface.empty() || (A8R8G8B8 != this->format && X8R8G8B8 != this->format))
            return false;
        *bgra = this->plainSurface;
        return true;
    }
    if (!this->glTexture)
    {
        return false;
    }
    // The cast comes first so that the whole product is computed in size_t, not int. Only level 0
    // is read, and of a cube only face 0.
    bgra->assign((size_t)this->width * this->height * 4, 0);
    return Device().ReadTexture(this->glTexture, this->IsCube(), 0, 0, Platform::PixelA8R8G8B8, this->width,
                                this->height, bgra->data());
}

//------------------------------------------------------------------------------
bool
zD3D9Texture::SaveTextureToFile(const zString& fileName, FileFormat fileFormat)
{
    z_assert_as(this->glTexture || !this->plainSurface.empty(), "this->baseTexture");
    z_assert(!fileName.IsEmpty());
    zString path = zFileServer2::Instance()->ManglePath(fileName);
    Platform::ImageFileFormat ff = FileFormatToD3DX(fileFormat);
    Platform::Image image;
    image.width = this->width;
    image.height = this->height;
    image.levels = 1;
    image.faces = 1;
    bool ok = true;
    // A plain surface has no GL texture, so even a DDS save of one takes the last branch and goes
    // through ReadPixelsBGRA.
    if (Platform::ImageDds == ff && this->glTexture)
    {
        // every level and face in the texture's own format
        image.format = PlatformFormat((Format)this->format);
        // The count can be 0 for a render target, since CreateRenderTarget doesn't set it; level 0
        // is still saved.
        image.levels = this->numMipLevels > 0 ? this->numMipLevels : 1;
        image.faces = this->IsCube() ? 6 : 1;
        // Format, levels and faces must be set before this, as the buffer and the offsets used
        // below depend on them.
        image.Allocate();
        for (int f = 0; f < image.faces && ok; f++)
        {
            for (int l = 0; l < image.levels && ok; l++)
            {
                ok = Device().ReadTexture(this->glTexture, this->IsCube(), f, l, image.format, image.LevelWidth(l),
                                          image.LevelHeight(l), image.data.data() + image.Offset(f, l));
            }
        }
    }
    else if ((Platform::ImageHdr == ff || Platform::ImagePfm == ff) && this->glTexture)
    {
        // Read as floats so that values above 1 survive in the HDR and PFM formats.
        image.format = Platform::PixelA32B32G32R32F;
        image.Allocate();
        ok = Device().ReadTexture(this->glTexture, this->IsCube(), 0, 0, image.format, image.width, image.height,
                                  image.data.data());
    }
    else
    {
        image.format = Platform::PixelA8R8G8B8;
        // ReadPixelsBGRA sizes the buffer itself, so Allocate isn't called on this branch.
        ok = this->ReadPixelsBGRA(&image.data);
        if (ok && X8R8G8B8 == this->format)
            image.format = Platform::PixelX8R8G8B8;
    }
    // After a failed read no file is written, and both failures give the same message.
    if (!ok || !Platform::WriteImageFile(path.Get(), ff, image))
    {
        z_printf("zD3D9Texture::SaveTextureToFile(): Failed to save texture! (%s)\n", Core::QuotedText(path.Get()).Get());
        return false;
    }
    return true;
}
