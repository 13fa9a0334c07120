#pragma once
//------------------------------------------------------------------------------
/**
    @class Vegetation::GrassHeightMap
    @class Vegetation::GrassGroundMap

    The ground under the grass, rendered from straight above out of the
    grass renderer's private ground copies through the render path's
    "Grass...Section"s into offscreen targets (FBOs), and copied back
    synchronously where the processor needs it.

    The height map is one patch (10 m) at 256 x 256 R32F texels, rendered
    and read back at every patch activation. The ground map renders five
    maps of the whole 90 m window around the centre patch: colour, normal
    and light (sampled by the grass shader through their target names),
    weight (read back: per channel where a layer's grass grows) and the
    18 x 18 patch map (read back: which layer a grid position gets).

    Texel columns grow with world x, rows with world z (row 0 at the
    smallest z: the camera looks down with world -z at the top of the
    picture, and render targets read back top row first). A read-back
    A8R8G8B8 texel as a little-endian word holds blue in bits 0-7, green
    8-15, red 16-23, alpha 24-31. In GL a pixel samples its texel's centre,
    so the ground-map camera needs no half-texel shift: texel k covers
    the window's k-th 90/256 m step and is sampled in its middle.

    The offsets are pure arithmetic (the static forms serve the tests).
*/
#include <cstdint>
#include "engine/gfx2/ztexture2.h"
#include "engine/kernel/zref.h"
#include "engine/mathlib/vector3.h"
#include "framework/foundation/refcounted.h"
#include "framework/grass/grasslayerinfo.h"

namespace Graphics
{
class OffscreenEntityRenderer;
}

namespace Vegetation
{
class GrassHeightMap : public Foundation::RefCounted
{
    FoundationDeclareClass(GrassHeightMap);
public:
    GrassHeightMap();
    /// surface and renderer; false with a message when the surface exists already
    bool Setup();
    /// renders the patch's ground and copies it into the surface
    void Render(const GrassPatchCoords& patch, const vector3& cameraPos);
    /// Render, then a read lock of the surface; false (nothing locked) when it fails
    bool Begin(const GrassPatchCoords& patch, const vector3& cameraPos);
    void End();
    bool InBegin() const { return this->inBegin; }
    /// byte offset of the texel under a patch-local point
    int GetOffset(float x, float z) const { return Offset(x, z, this->size, this->pitch); }
    /// the height at a byte offset of the locked surface
    float GetHeight(int offset) const;
    static int Offset(float x, float z, int size, int pitch);
    /// the locked surface between Begin and End
    const uint8_t* GetLockedSurface() const { return this->lockPointer; }
    int GetSize() const { return this->size; }
    int GetPitch() const { return this->pitch; }
    zTexture2* GetSurface() const { return this->sysMemSurface.get_unsafe(); }

protected:
    ~GrassHeightMap() override;

private:
    int size;
    bool inBegin;
    Ptr<Graphics::OffscreenEntityRenderer> renderer;
    zRef<zTexture2> sysMemSurface;
    const uint8_t* lockPointer;
    int pitch;
};

class GrassGroundMap : public Foundation::RefCounted
{
    FoundationDeclareClass(GrassGroundMap);
public:
    enum Map
    {
        ColorMap = 0,
        NormalMap,
        LightMap,
        WeightMap,
        PatchMap,
        NumMaps
    };
    GrassGroundMap();
    /// the five renderers and the two surfaces; false with a message when a surface exists already
    bool Setup();
    /// renders the five maps around the centre and reads patch and weight maps back
    void Render(const GrassPatchCoords& centre, const vector3& cameraPos);
    /// the colour target lost or never drawn
    bool NeedsRender() const;

    void LockPatchMap();
    void UnlockPatchMap();
    /// per channel byte: the sum of the top nibbles of the patch's four texels
    uint32_t GetPatchMapValue(const GrassPatchCoords& centre, const GrassPatchCoords& patch) const;
    /// false (nothing locked) when the lock fails
    bool LockWeightMap();
    void UnlockWeightMap();
    /// byte offset of the patch's first weight texel under the current grid
    int GetWeightMapBaseOffset(const GrassPatchCoords& patch) const;
    /// byte offset of a patch-local point from the patch's first texel
    int GetWeightMapOffset(float x, float z) const;
    uint32_t GetWeightMapTexel(int offset) const;

    static uint32_t PatchMapValue(const uint8_t* surface, int pitch, int relX, int relY, int arraySize);
    static int WeightMapBaseOffset(int relX, int relY, int width, int height, int pitch, int arraySize);
    static int WeightMapOffset(float x, float z, int width, int height, int pitch, int arraySize);
    int GetWeightMapPitch() const { return this->weightPitch; }
    /// the locked weight surface between LockWeightMap and UnlockWeightMap
    const uint8_t* GetLockedWeightMap() const { return this->weightPointer; }
    zTexture2* GetWeightSurface() const { return this->weightMapSurface.get_unsafe(); }
    zTexture2* GetPatchSurface() const { return this->patchMapSurface.get_unsafe(); }
    Graphics::OffscreenEntityRenderer* GetRenderer(Map m) const { return this->renderers[m].get_unsafe(); }

protected:
    ~GrassGroundMap() override;

private:
    int mapSize;
    Ptr<Graphics::OffscreenEntityRenderer> renderers[NumMaps];
    zRef<zTexture2> patchMapSurface;
    const uint8_t* patchPointer;
    int patchPitch;
    zRef<zTexture2> weightMapSurface;
    const uint8_t* weightPointer;
    int weightPitch;
    int weightMapByteSize;
};
} // namespace Vegetation
FoundationRegisterClass(Vegetation::GrassHeightMap);
FoundationRegisterClass(Vegetation::GrassGroundMap);
