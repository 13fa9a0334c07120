#pragma once
//------------------------------------------------------------------------------
/**
    @class zD3D9Texture

    The render device's texture (kernel class "zd3d9texture") on an OpenGL
    texture of the platform device, made one of three ways:
    - from a "dds" or "jpg" file, read whole through the file server and
      decoded by the platform's image reader (2D or cube);
    - empty, as a 2D or cube texture, or as a plain surface in memory;
    - as a colour render target: a texture with a frame buffer of its own.

    Texture files are outside input: a missing, empty or unreadable file
    loads "textures:system/white.dds" under the texture's own name with a
    message; only a missing fallback is fatal.

    Locks hand out a copy of the level in the Direct3D memory layout of the
    format; unlocking a lock that was not read-only uploads it.
*/
#include <string>
#include <vector>
#include "engine/gfx2/ztexture2.h"
#include "platform/gfx/image.h"

class zD3D9Texture : public zTexture2
{
public:
    zD3D9Texture();

    int GetByteSize() override;
    bool LoadResource() override;
    void UnloadResource() override;
    void OnLost() override;
    void OnRestored() override;
    bool Lock(LockType lockType, int mipLevel, LockInfo& lockInfo) override;
    void Unlock(int mipLevel) override;
    bool LockCubeFace(LockType lockType, int face, int mipLevel, LockInfo& lockInfo) override;
    void UnlockCubeFace(int face, int mipLevel) override;
    bool LockPlainSurface(LockType lockType, LockInfo& lockInfo) override;
    void UnlockPlainSurface() override;
    bool SaveTextureToFile(const zString& filename, FileFormat fileFormat) override;

    /// reads the file (or the white fallback) into a texture
    bool LoadD3DXFile();
    bool CreateEmptyTexture();
    bool CreateRenderTarget();
    /// size, level count and format from what was created
    void QueryD3DTextureAttributes();
    /// the image file format number of the platform writer (jpg for values
    /// outside the table)
    static Platform::ImageFileFormat FileFormatToD3DX(FileFormat fileFormat);

    /// the GL texture shaders bind, 0 when none
    unsigned GetGLTexture() const { return this->glTexture; }
    unsigned GetDeviceTexture() const override;
    bool SetDepthSource(zTexture2* renderTarget) override;
    bool IsCube() const { return TEXTURE_CUBE == this->GetType(); }
    /// the frame buffer of a render target, 0 otherwise
    unsigned GetGLRenderTarget() const { return this->glRenderTarget; }
    /// the bytes of a plain surface (A8R8G8B8 and the like, rows packed)
    std::vector<unsigned char>& GetPlainSurface() { return this->plainSurface; }
    /// level 0 (face 0) as A8R8G8B8 bytes, rows from the top; false when
    /// the texture holds no pixels
    bool ReadPixelsBGRA(std::vector<unsigned char>* bgra);

protected:
    ~zD3D9Texture() override;

private:
    /// the file's bytes through the file server, or empty with a message
    bool ReadFile(const zString& name, std::string* bytes, bool* empty);
    bool LockLevel(LockType lockType, int face, int mipLevel, LockInfo& lockInfo);
    void UnlockLevel(int face, int mipLevel, const char* failure);

    unsigned glTexture;
    unsigned glRenderTarget;
    /// the render target whose depth this texture shows (counted), or null
    zTexture2* depthSource;
    std::vector<unsigned char> plainSurface;
    /// the locked level: its copy, which face and level, whether to upload
    std::vector<unsigned char> lockBuffer;
    int lockedFace;
    int lockedLevel;
    bool lockWrites;
};
