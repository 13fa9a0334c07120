#pragma once
//------------------------------------------------------------------------------
/**
    @class zTexture2

    The device-independent texture resource: type, pixel format, usage
    flags and size, the lock and save contract and the names of pixel and
    image file formats. The render device derives its texture from it.
    Type, format, usage and size are set before loading; loading from a file
    overwrites them with what the file holds.
*/
#include <cstdint>
#include "engine/resource/zresource.h"

class zTexture2 : public zResource
{
public:
    enum Type
    {
        TEXTURE_NOTYPE = 0,
        TEXTURE_PLAINSURFACE = 1,
        TEXTURE_2D = 2,
        TEXTURE_3D = 3,
        TEXTURE_CUBE = 4,
    };
    enum Format
    {
        NOFORMAT = 0,
        X8R8G8B8,
        A8R8G8B8,
        R5G6B5,
        A1R5G5B5,
        A4R4G4B4,
        P8,
        G16R16,
        DXT1,
        DXT2,
        DXT3,
        DXT4,
        DXT5,
        R16F,
        G16R16F,
        A16B16G16R16F,
        R32F,
        G32R32F,
        A32B32G32R32F,
        A8,
        NumFormats,
    };
    enum Usage
    {
        CreateEmpty = (1 << 0),
        RenderTargetColor = (1 << 1),
        Dynamic = (1 << 2),
    };
    enum FileFormat
    {
        BMP = 0,
        JPG,
        TGA,
        PNG,
        DDS,
        PPM,
        DIB,
        HDR,
        PFM,
        NumFileFormats,
    };
    enum LockType
    {
        ReadOnly = 0,
        WriteOnly = 1,
    };
    /// the locked level: first byte and row pitch in bytes
    struct LockInfo
    {
        void* surfPointer = 0;
        int surfPitch = 0;
    };

    zTexture2();

    virtual bool Lock(LockType lockType, int mipLevel, LockInfo& lockInfo);
    virtual void Unlock(int mipLevel);
    /// faces in the order +X, -X, +Y, -Y, +Z, -Z
    virtual bool LockCubeFace(LockType lockType, int face, int mipLevel, LockInfo& lockInfo);
    virtual void UnlockCubeFace(int face, int mipLevel);
    virtual bool LockPlainSurface(LockType lockType, LockInfo& lockInfo);
    virtual void UnlockPlainSurface();
    virtual bool SaveTextureToFile(const zString& filename, FileFormat fileFormat);
    /// copies a multisampled render target into the texture when pending
    virtual void ResolveMultiSample();
    /// the device's texture object (a GL texture name), 0 while there is none
    virtual unsigned GetDeviceTexture() const { return 0; }
    /// makes this texture show the depth buffer of a render target (its
    /// red channel: 0 near, 1 far); false where the device cannot
    virtual bool SetDepthSource(zTexture2* renderTarget) { return false; }

    /// exact names of the format table; an unknown name is fatal
    static Format StringToFormat(const char* str);
    static const char* FormatToString(Format f);
    /// "bmp", "jpg", "tga", "png", "dds", "ppm", "dib", "hdr", "pfm"
    static FileFormat StringToFileFormat(const char* str);
    static const char* FileFormatToString(FileFormat f);

    /// hides zResource's type, which is always Texture
    void SetType(Type t) { this->texType = t; }
    Type GetType() const { return (Type)this->texType; }
    void SetFormat(Format f) { this->format = f; }
    Format GetFormat() const { return (Format)this->format; }
    void SetUsage(int u) { this->usage = (uint16_t)u; }
    int GetUsage() const { return this->usage; }
    bool IsRenderTarget() const { return 0 != (this->usage & RenderTargetColor); }
    void SetWidth(int w) { this->width = (uint16_t)w; }
    int GetWidth() const { return this->width; }
    void SetHeight(int h) { this->height = (uint16_t)h; }
    int GetHeight() const { return this->height; }
    void SetDepth(int d) { this->depth = (uint16_t)d; }
    int GetDepth() const { return this->depth; }
    int GetNumMipLevels() const { return this->numMipLevels; }
    /// render target uses the device's multisample type
    void SetMultiSample(bool b) { this->multiSample = b; }
    bool GetMultiSample() const { return this->multiSample; }
    /// set while the texture is the current render target
    void SetResolvePending(bool b) { this->resolvePending = b; }
    bool IsResolvePending() const { return this->resolvePending; }
    /// a render target drawn since it was created or restored: Empty
    /// becomes Valid; a lost one stays Lost until the device restores it
    void SetContentsValid()
    {
        if (this->IsRenderTarget() && Empty == this->GetState())
        {
            this->SetState(Valid);
        }
    }

protected:
    ~zTexture2() override;
    void SetNumMipLevels(int n) { this->numMipLevels = (uint16_t)n; }

    int texType;
    int format;
    uint16_t usage;
    uint16_t width;
    uint16_t height;
    uint16_t depth;
    uint16_t numMipLevels;
    bool multiSample;
    bool resolvePending;
};
