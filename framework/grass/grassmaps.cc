//------------------------------------------------------------------------------
//  grassmaps.cc
//------------------------------------------------------------------------------
#include "framework/grass/grassmaps.h"
#include <cmath>
#include <cstring>
#include "engine/gfx2/zcamera2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "foundation/core/debug.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/offscreenentityrenderer.h"
#include "framework/grass/grassrenderer.h"

namespace Vegetation
{
// Draws the ground from straight above into offscreen targets and copies what the processor must
// read into system-memory surfaces. Both classes need Setup once before use. The height map
// renders, copies and locks in Begin, is read by byte offset, and is unlocked in End. The ground
// map refreshes its maps in Render; its patch and weight surfaces are then locked, read and
// unlocked separately, with a null pointer meaning not locked. Height and weight offsets rest on
// the row pitch that Setup learns from a short trial lock.
FoundationImplementClass(Vegetation::GrassHeightMap, Foundation::RefCounted);
FoundationImplementClass(Vegetation::GrassGroundMap, Foundation::RefCounted);

namespace
{
const int MapSize = 256;

// The rows of the table below are indexed by the Map enum, so a new map has to take the same
// position in both.
struct MapTarget
{
    const char* target;
    const char* section;
    zTexture2::Format format;
};
// by GrassGroundMap::Map
const MapTarget GroundTargets[GrassGroundMap::NumMaps] = {
    { "GrassColorMapRT", "GrassColorMapSection", zTexture2::X8R8G8B8 },
    { "GrassNormalMapRT", "GrassNormalMapSection", zTexture2::A8R8G8B8 },
    { "GrassLightMapRT", "GrassLightMapSection", zTexture2::X8R8G8B8 },
    { "GrassWeightMapRT", "GrassWeightMapSection", zTexture2::A8R8G8B8 },
    { "GrassPatchMapRT", "GrassPatchMapSection", zTexture2::A8R8G8B8 },
};

int
Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

/// a new system-memory surface of that name; null with a message when the name is taken
zTexture2*
NewSurface(const char* name, zTexture2::Format format, int width, int height)
{
    zTexture2* tex = zGfxServer2::Instance()->NewTexture(name);
    // A texture that is already loaded belongs to another user of the name. Changing its type or
    // size would spoil it for them, so the reference is given back and the set-up fails.
    if (!tex || tex->IsLoaded())
    {
        z_printf("Vegetation: the surface '%s' exists already; no grass\n", Core::QuotedText(name).Get());
        if (tex)
        {
            tex->Release();
        }
        return 0;
    }
    tex->SetType(zTexture2::TEXTURE_PLAINSURFACE);
    tex->SetUsage(zTexture2::CreateEmpty);
    tex->SetFormat(format);
    tex->SetWidth(width);
    tex->SetHeight(height);
    if (!tex->Load())
    {
        z_printf("Vegetation: the surface '%s' could not be made; no grass\n", Core::QuotedText(name).Get());
        tex->Release();
        return 0;
    }
    return tex;
}

Ptr<Graphics::OffscreenEntityRenderer>
NewRenderer(const char* target, const char* section, int width, int height, zTexture2::Format format)
{
    Ptr<Graphics::OffscreenEntityRenderer> r = Graphics::OffscreenEntityRenderer::Create();
    r->SetName(target);
    r->SetSection(section);
    r->SetWidth(width);
    r->SetHeight(height);
    r->SetFormat(format);
    r->Open();
    return r;
}

/// the renderer's view straight down from pos over a square of extent
/// metres; the ground copies whose boxes touch it are drawn
void
RenderFromAbove(Graphics::OffscreenEntityRenderer* r, const vector3& pos, float extent)
{
    Graphics::CameraEntity* cam = r->GetCamera();
    matrix44 m;
    m.rotate_x(-1.5707964f);
    m.set_translation(pos);
    cam->SetTransform(m);
    zCamera2 desc;
    // The view reaches from 0.1 m to 200 m below pos. The height map places pos 50 m above the
    // viewer, so it sees ground down to 150 m below the viewer; the ground map, at 100 m above,
    // sees down to 100 m below. Ground higher than pos is not drawn.
    desc.SetOrthogonal(extent, extent, 0.1f, 200.0f);
    cam->SetCamera(desc);
    if (GrassRenderer::HasInstance())
    {
        const Util::Dictionary<zString, Ptr<Graphics::Entity>>& ground = GrassRenderer::Instance()->GetGroundEntities();
        for (IndexT i = 0; i < ground.Size(); i++)
        {
            Graphics::Entity* e = ground.ValueAtIndex(i).get();
            // The box test uses the transform and projection set above, so it has to follow them.
            if (Graphics::Entity::Outside != cam->GetBoxClipStatus(e->GetBox()))
            {
                r->AttachEntity(e, false);
            }
        }
    }
    r->Render();
    // The renderer is kept for later views, so its list is emptied; otherwise the next view would
    // start with this one's entities.
    r->RemoveAllEntities(false);
}

void
ReleaseSurface(zRef<zTexture2>& surface)
{
    if (surface.isvalid())
    {
        zTexture2* t = surface.get();
        // The reference is cleared before the texture is unloaded, so it does not point at a
        // texture that is going away. An empty reference is left alone.
        surface.invalidate();
        t->Unload();
        t->Release();
    }
}
} // namespace

//------------------------------------------------------------------------------
GrassHeightMap::GrassHeightMap() :
    size(MapSize),
    inBegin(false),
    lockPointer(0),
    pitch(MapSize * 4)
{
}

GrassHeightMap::~GrassHeightMap()
{
    // A surface still locked is unlocked before it is released below.
    if (this->inBegin)
    {
        this->End();
    }
    this->renderer = 0;
    ReleaseSurface(this->sysMemSurface);
}

bool
GrassHeightMap::Setup()
{
    z_assert(!this->renderer.isvalid());
    z_assert(!this->sysMemSurface.isvalid());
    zTexture2* tex = NewSurface("GrassHeightMapSurface", zTexture2::R32F, this->size, this->size);
    if (!tex)
    {
        return false;
    }
    this->sysMemSurface = tex;
    zTexture2::LockInfo info;
    // A row can be longer than its 256 * 4 = 1024 bytes of texels, so the surface is asked. If the
    // lock fails, the 1024 from the constructor stays.
    if (tex->LockPlainSurface(zTexture2::ReadOnly, info))
    {
        this->pitch = info.surfPitch;
        tex->UnlockPlainSurface();
    }
    this->renderer = NewRenderer("GrassHeightMapRT", "GrassHeightMapSection", this->size, this->size, zTexture2::R32F);
    return true;
}

void
GrassHeightMap::Render(const GrassPatchCoords& patch, const vector3& cameraPos)
{
    z_assert(this->renderer.isvalid());
    // Patch coordinates name centres: patch (3, -2) puts the camera over x = 30, z = -20, and the
    // view covers x from 25 to 35 and z from -25 to -15.
    RenderFromAbove(this->renderer.get(), vector3(PatchSize * patch.x, cameraPos.y + 50.0f, PatchSize * patch.y),
                    PatchSize);
    zGfxServer2::Instance()->CopyRenderTargetToTexture(this->renderer->GetRenderTarget(), this->sysMemSurface.get());
}

bool
GrassHeightMap::Begin(const GrassPatchCoords& patch, const vector3& cameraPos)
{
    z_assert(!this->inBegin);
    if (!this->sysMemSurface.isvalid())
    {
        return false;
    }
    this->Render(patch, cameraPos);
    zTexture2::LockInfo info;
    if (!this->sysMemSurface->LockPlainSurface(zTexture2::ReadOnly, info) || 0 == info.surfPointer)
    {
        return false;
    }
    this->lockPointer = (const uint8_t*)info.surfPointer;
    this->inBegin = true;
    return true;
}

void
GrassHeightMap::End()
{
    z_assert(this->inBegin);
    this->sysMemSurface->UnlockPlainSurface();
    this->lockPointer = 0;
    this->inBegin = false;
}

float
GrassHeightMap::GetHeight(int offset) const
{
    z_assert(this->inBegin);
    // The whole four-byte float must lie inside the surface, not just its first byte.
    z_assert(offset >= 0 && offset + 4 <= this->size * this->pitch);
    float h;
    memcpy(&h, this->lockPointer + offset, sizeof(h));
    return h;
}

int
GrassHeightMap::Offset(float x, float z, int size, int pitch)
{
    // Takes a point measured from the patch centre, -5 to 5 m, at 25.6 texels per metre for size
    // 256. With pitch 1024, x = 2.5 gives column 64 + 128 = 192 and z = -5 gives row 0, so the
    // offset is 768. At x = 5 the column would be 256, one past the end, and is clamped to 255.
    const float texelsPerMetre = (float)size / PatchSize;
    const int centre = size / 2;
    const int column = Clamp((int)(x * texelsPerMetre) + centre, 0, size - 1);
    const int row = Clamp(centre + (int)(z * texelsPerMetre), 0, size - 1);
    return row * pitch + column * 4;
}

//------------------------------------------------------------------------------
GrassGroundMap::GrassGroundMap() :
    mapSize(MapSize),
    patchPointer(0),
    patchPitch(0),
    weightPointer(0),
    weightPitch(0),
    weightMapByteSize(0)
{
}

GrassGroundMap::~GrassGroundMap()
{
    for (int i = 0; i < NumMaps; i++)
    {
        this->renderers[i] = 0;
    }
    ReleaseSurface(this->patchMapSurface);
    ReleaseSurface(this->weightMapSurface);
}

bool
GrassGroundMap::Setup()
{
    const int arraySize = GrassRenderer::PatchArraySize;
    for (int i = 0; i < NumMaps; i++)
    {
        z_assert(!this->renderers[i].isvalid());
    }
    zTexture2* weight = NewSurface("GrassWeightMapSurface", zTexture2::A8R8G8B8, this->mapSize, this->mapSize);
    if (!weight)
    {
        return false;
    }
    this->weightMapSurface = weight;
    zTexture2* patch = NewSurface("GrassPatchMapSurface", zTexture2::A8R8G8B8, 2 * arraySize, 2 * arraySize);
    if (!patch)
    {
        // The weight surface made above stays with the object and is released by the destructor.
        return false;
    }
    this->patchMapSurface = patch;
    zTexture2::LockInfo info;
    // If this lock fails the pitch remains 0, and the weight offset methods then stop at their
    // asserts.
    if (weight->LockPlainSurface(zTexture2::ReadOnly, info))
    {
        this->weightPitch = info.surfPitch;
        weight->UnlockPlainSurface();
    }
    this->weightMapByteSize = this->mapSize * this->weightPitch;
    // This order differs from the enum's, so the loop indexes the table and the renderers with i
    // and not with k.
    const int order[NumMaps] = { ColorMap, LightMap, NormalMap, WeightMap, PatchMap };
    for (int k = 0; k < NumMaps; k++)
    {
        const int i = order[k];
        // The patch map has two texels per patch along each axis, 2 * 9 = 18; the other maps share
        // the full size.
        const int size = (PatchMap == i) ? 2 * arraySize : this->mapSize;
        this->renderers[i] = NewRenderer(GroundTargets[i].target, GroundTargets[i].section, size, size,
                                         GroundTargets[i].format);
    }
    return true;
}

void
GrassGroundMap::Render(const GrassPatchCoords& centre, const vector3& cameraPos)
{
    // The window is 10 * 9 = 90 m wide, 45 m to each side of the centre patch's middle.
    const float extent = PatchSize * (float)GrassRenderer::PatchArraySize;
    for (int i = 0; i < NumMaps; i++)
    {
        if (this->renderers[i].isvalid())
        {
            RenderFromAbove(this->renderers[i].get(),
                            vector3(PatchSize * centre.x, cameraPos.y + 100.0f, PatchSize * centre.y), extent);
        }
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    if (this->patchMapSurface.isvalid() && this->renderers[PatchMap].isvalid())
    {
        // The copies come after the rendering, or the processor would read the previous window.
        // Colour, normal and light maps are not copied, as nothing here reads them back.
        gfx->CopyRenderTargetToTexture(this->renderers[PatchMap]->GetRenderTarget(), this->patchMapSurface.get());
    }
    if (this->weightMapSurface.isvalid() && this->renderers[WeightMap].isvalid())
    {
        gfx->CopyRenderTargetToTexture(this->renderers[WeightMap]->GetRenderTarget(), this->weightMapSurface.get());
    }
}

bool
GrassGroundMap::NeedsRender() const
{
    // The colour target answers for all five, because Render draws them together.
    return !this->renderers[ColorMap].isvalid() || this->renderers[ColorMap]->IsRenderTargetDirty();
}

void
GrassGroundMap::LockPatchMap()
{
    zTexture2::LockInfo info;
    if (this->patchMapSurface.isvalid() && this->patchMapSurface->LockPlainSurface(zTexture2::ReadOnly, info))
    {
        this->patchPointer = (const uint8_t*)info.surfPointer;
        this->patchPitch = info.surfPitch;
    }
}

void
GrassGroundMap::UnlockPatchMap()
{
    // Does nothing when no lock was taken, so it may follow a failed LockPatchMap.
    if (this->patchPointer)
    {
        this->patchMapSurface->UnlockPlainSurface();
        this->patchPointer = 0;
        this->patchPitch = 0;
    }
}

uint32_t
GrassGroundMap::GetPatchMapValue(const GrassPatchCoords& centre, const GrassPatchCoords& patch) const
{
    const int n = GrassRenderer::PatchArraySize;
    // Moves the patch into grid coordinates, where the centre is cell 4 of 0 to 8. With the centre
    // at x = 10, patch 7 becomes 7 + 4 - 10 = 1. A patch outside the window fails the asserts.
    const int x = patch.x + n / 2 - centre.x;
    const int y = patch.y + n / 2 - centre.y;
    z_assert((x >= 0) && (x < n));
    z_assert((y >= 0) && (y < n));
    // Without a lock every channel reads as 0, the same as ground with no weight.
    if (!this->patchPointer)
    {
        return 0;
    }
    return PatchMapValue(this->patchPointer, this->patchPitch, x, y, n);
}

uint32_t
GrassGroundMap::PatchMapValue(const uint8_t* surface, int pitch, int relX, int relY, int arraySize)
{
    const int last = 2 * arraySize - 1;
    // Cell 3 reads columns 6 and 7; the last cell, 8, reads 16 and 17, which is the edge of the
    // map.
    const int cols[2] = { 2 * relX, Clamp(2 * relX + 1, 0, last) };
    const int rows[2] = { 2 * relY, Clamp(2 * relY + 1, 0, last) };
    // Four channels are summed side by side in one word. A nibble is at most 15, so four texels
    // give at most 60 per byte and no sum carries into its neighbour. A channel at 0xFF in all
    // four texels yields 60; at 0x80 in two and 0 in the others it yields 8 + 8 = 16.
    uint32_t sum = 0;
    for (int r : rows)
    {
        for (int c : cols)
        {
            uint32_t texel;
            memcpy(&texel, surface + r * pitch + c * 4, 4);
            // the top nibble of each byte, in its byte
            sum += (texel >> 4) & 0x0F0F0F0Fu;
        }
    }
    return sum;
}

bool
GrassGroundMap::LockWeightMap()
{
    zTexture2::LockInfo info;
    if (!this->weightMapSurface.isvalid() || !this->weightMapSurface->LockPlainSurface(zTexture2::ReadOnly, info) ||
        0 == info.surfPointer)
    {
        return false;
    }
    this->weightPointer = (const uint8_t*)info.surfPointer;
    return true;
}

void
GrassGroundMap::UnlockWeightMap()
{
    if (this->weightPointer)
    {
        this->weightMapSurface->UnlockPlainSurface();
        this->weightPointer = 0;
    }
}

int
GrassGroundMap::GetWeightMapBaseOffset(const GrassPatchCoords& patch) const
{
    z_assert(this->weightPitch > 0);
    // The position comes from the renderer's current grid, so an offset kept from before the grid
    // moved points at another patch's texels.
    const GrassPatchCoords rel = GrassRenderer::Instance()->GetRelativeCoords(patch);
    return WeightMapBaseOffset(rel.x, rel.y, this->mapSize, this->mapSize, this->weightPitch,
                               GrassRenderer::PatchArraySize);
}

int
GrassGroundMap::GetWeightMapOffset(float x, float z) const
{
    z_assert(this->weightPitch > 0);
    // The result counts from the patch's first texel and has to be added to GetWeightMapBaseOffset
    // before it is used for reading.
    return WeightMapOffset(x, z, this->mapSize, this->mapSize, this->weightPitch, GrassRenderer::PatchArraySize);
}

uint32_t
GrassGroundMap::GetWeightMapTexel(int offset) const
{
    z_assert(0 != this->weightPointer);
    z_assert_as(offset >= 0 && offset + 4 <= this->weightMapByteSize, "index < this->weightMapByteSize");
    uint32_t texel;
    memcpy(&texel, this->weightPointer + offset, 4);
    return texel;
}

int
GrassGroundMap::WeightMapBaseOffset(int relX, int relY, int width, int height, int pitch, int arraySize)
{
    z_assert(relX >= 0 && relX < arraySize && relY >= 0 && relY < arraySize);
    // Multiplying before dividing keeps the rounding from adding up: cell 8 starts at 256 * 8 / 9
    // = 227, whereas 8 * (256 / 9) would give 224. For cell (4, 1) with pitch 1024 the column is
    // 113 and the row 28, so the offset is 28 * 1024 + 113 * 4 = 29124.
    const unsigned column = (unsigned)width * (unsigned)relX / (unsigned)arraySize;
    const unsigned row = (unsigned)height * (unsigned)relY / (unsigned)arraySize;
    return (int)row * pitch + (int)column * 4;
}

int
GrassGroundMap::WeightMapOffset(float x, float z, int width, int height, int pitch, int arraySize)
{
    const float span = PatchSize * (float)arraySize;
    // Half a patch is added so that local -5 to 5 m becomes 0 to 10 m, taken as a share of the 90
    // m window. The middle of a patch, x = 0, gives 5 / 90 * 256 = 14.2, column 14.
    float u = (x + 0.5f * PatchSize) / span;
    float v = (z + 0.5f * PatchSize) / span;
    u = u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    // A patch is 256 / 9 = 28 whole texels wide, so x = 5, which comes to 28, is held at 27. The
    // last cell starts at 227 and so ends at 254, inside the map.
    const int column = Clamp((int)((float)width * u), 0, width / arraySize - 1);
    const int row = Clamp((int)((float)height * v), 0, height / arraySize - 1);
    return row * pitch + column * 4;
}
} // namespace Vegetation
