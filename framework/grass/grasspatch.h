#pragma once
//------------------------------------------------------------------------------
/**
    @class Vegetation::GrassPatch

    One 10 x 10 m square of grass: 36 plants of its library on a jittered
    6 x 6 grid, each a turned copy of a plant mesh, baked into one mesh
    "grasspatches/<library with / as _><pool index>" (coord, uv0, the
    map-data word, colour); a clone of the library's first plant shape set
    to the shader "grass" and the ground-map textures; a graphics entity.
    Built once per library pool entry; the patch array moves it: Activate
    renders and reads the height map under its square, writes each
    vertex's ground height (x 256, 8.8 fixed point, so -128..128 m) and
    its weight flag into the map-data word and puts the entity into the
    level at (10 x, 0, 10 y).

    The plant layout comes from a fixed table of 2048 values of the
    project's 15-bit generator (seed 1) divided by 32767, to the nearest
    millionth, so every patch of every library has the same arrangement.
*/
#include <cstdint>
#include "engine/kernel/zref.h"
#include "engine/mathlib/vector4.h"
#include "framework/foundation/refcounted.h"
#include "framework/grass/grasslayerinfo.h"

class zMesh2;
class zShapeNode;

namespace Graphics
{
class Entity;
}

namespace Vegetation
{
class GrassLibrary;
class GrassHeightMap;
class GrassGroundMap;

class GrassPatch : public Foundation::RefCounted
{
    FoundationDeclareClass(GrassPatch);
public:
    /// per vertex: where its height, weight and plant root are read
    struct MapLookup
    {
        int heightOffset;
        int weightOffset;
        int rootHeightOffset;
        float rootDistance;
    };

    GrassPatch();
    /// entry index % 2048 of the plant table
    static float GetRandom(int index);
    static float GetRandomInRange(int index, float min, float max);

    /// builds mesh, shape node and entity (inactive); false with a message
    /// (the patch stays unbuilt) when they cannot be made
    bool Setup(GrassLibrary* lib, int index);
    /// builds again from the stored library and index
    bool Rebuild();
    /// deactivates and frees everything built
    void Discard();
    /// the mesh exists and is valid
    bool IsValid() const;
    bool IsActive() const { return this->isActive; }
    void SetCoords(const GrassPatchCoords& c) { this->coords = c; }
    const GrassPatchCoords& GetCoords() const { return this->coords; }
    /// places the patch at its coordinates for a channel (0..3); false with
    /// a message (the patch stays inactive) when the maps cannot be read
    bool Activate(int channel);
    void Deactivate();
    void UpdateTextureTransform();
    void SetVisible(bool visible);

    /// writes ground heights and weight flags into the map-data words of
    /// count vertices (width words each) from a height surface and a weight
    /// surface; minY and maxY get the heights read
    static void FitVertices(float* vertices, int count, int width, const MapLookup* lookup, const uint8_t* heights,
                            const uint8_t* weights, int weightBase, uint32_t weightByteMask, float& minY, float& maxY);
    /// the weight-map byte mask and shader mask of a channel; false for another channel
    static bool ChannelMasks(int channel, uint32_t& weightByteMask, vector4& rgbaMask);

    Graphics::Entity* GetEntity() const { return this->entity.get_unsafe(); }
    zMesh2* GetMesh() const { return this->mesh.get_unsafe(); }
    zShapeNode* GetShapeNode() const { return this->shapeNode.get_unsafe(); }
    const MapLookup* GetMapLookup() const { return this->mapLookupArray; }
    int GetPoolIndex() const { return this->poolIndex; }

protected:
    ~GrassPatch() override;

private:
    bool UpdateFromMaps();
    void ComputeMapLookup(const vector3& root, const float* vertices, int first, int count, int width);

    GrassPatchCoords coords;
    GrassLibrary* grassLibraryBackPointer;
    int poolIndex;
    Ptr<Graphics::Entity> entity;
    zRef<zShapeNode> shapeNode;
    zRef<zMesh2> mesh;
    MapLookup* mapLookupArray;
    bool isActive;
    float boxMinY;
    float boxMaxY;
    int weightMapBaseOffset;
    vector4 rgbaMask;
    uint32_t weightByteMask;
};
} // namespace Vegetation
FoundationRegisterClass(Vegetation::GrassPatch);
