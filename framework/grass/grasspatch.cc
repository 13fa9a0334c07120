//------------------------------------------------------------------------------
//  grasspatch.cc
//------------------------------------------------------------------------------
#include "framework/grass/grasspatch.h"
#include <cmath>
#include <cstring>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zmesh2.h"
#include "engine/gfx2/zvertexcomponents.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/zshapenode.h"
#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/server.h"
#include "framework/grass/grasslibrary.h"
#include "framework/grass/grassmaps.h"
#include "framework/grass/grasspatcharray.h"
#include "framework/grass/grassplantmesh.h"
#include "framework/grass/grassrenderer.h"

namespace Vegetation
{
// Bakes one square of grass into its own mesh and refits it to the ground each time it gets a new
// place. Setup copies plants from a library into the mesh, records in mapLookupArray where each
// vertex reads its height and weight, then clones a shape and makes the entity. Activate needs the
// coordinates set beforehand and goes through UpdateFromMaps to FitVertices, which rewrites one
// word per vertex. Deactivate keeps the baked data for the next Activate; Discard frees it, and
// Rebuild runs Setup again.
FoundationImplementClass(Vegetation::GrassPatch, Foundation::RefCounted);

namespace
{
typedef zVertexComponents V;
const int PatchComponents = V::Coord | V::Uv0S2 | V::Uv1S2 | V::ColorUB4N;
const int TableSize = 2048;

/// r_i / 32767 of the 15-bit generator from seed 1, to the nearest millionth
struct RandomTable
{
    float v[TableSize];
    RandomTable()
    {
        uint32_t state = 1;
        for (int i = 0; i < TableSize; i++)
        {
            // The unsigned state wraps at 32 bits, which the generator relies on. From state 1 the
            // first step gives 2745024, whose upper half is 41, so entry 0 is 41 / 32767, stored
            // as 0.001251.
            state = state * 214013u + 2531011u;
            const float f = (float)((state >> 16) & 0x7fff) / 32767.0f;
            this->v[i] = (float)(std::floor((double)f * 1000000.0 + 0.5) / 1000000.0);
        }
    }
};
const RandomTable Table;

/// the map-data word: two int16, ground height x 256 (low 16 bits of the
/// truncated value) and the weight flag
uint32_t
MapData(float height, int flag)
{
    // A height of 1.5 becomes 384, or 0x0180, and with flag 1 the word is 0x00010180; -1.5 becomes
    // -384, whose low 16 bits are 0xFE80. The mask keeps the sign bits of a negative height out of
    // the flag half.
    const int h = (int)(height * 256.0f);
    return ((uint32_t)h & 0xFFFFu) | ((uint32_t)(flag & 0xFFFF) << 16);
}
} // namespace

//------------------------------------------------------------------------------
GrassPatch::GrassPatch() :
    grassLibraryBackPointer(0),
    poolIndex(0),
    mapLookupArray(0),
    isActive(false),
    boxMinY(0.0f),
    boxMaxY(0.0f),
    weightMapBaseOffset(0),
    rgbaMask(0, 0, 0, 0),
    weightByteMask(0)
{
}

GrassPatch::~GrassPatch()
{
    this->Discard();
}

float
GrassPatch::GetRandom(int index)
{
    // The index must not be negative, as its remainder would then miss the table; 2048 reads entry
    // 0 again.
    return Table.v[index % TableSize];
}

float
GrassPatch::GetRandomInRange(int index, float min, float max)
{
    return min + (max - min) * GetRandom(index);
}

// Each byte mask covers the upper four bits of the channel's byte, so a weight below 16 counts as
// none: red 0x0F gives 0 under 0x00F00000, red 0x10 does not. For another channel both outputs
// keep their old values.
bool
GrassPatch::ChannelMasks(int channel, uint32_t& byteMask, vector4& mask)
{
    switch (channel)
    {
    case 0: byteMask = 0x00F00000u; mask = vector4(1, 0, 0, 0); return true;
    case 1: byteMask = 0x0000F000u; mask = vector4(0, 1, 0, 0); return true;
    case 2: byteMask = 0x000000F0u; mask = vector4(0, 0, 1, 0); return true;
    case 3: byteMask = 0xF0000000u; mask = vector4(0, 0, 0, 1); return true;
    default: return false;
    }
}

bool
GrassPatch::IsValid() const
{
    return this->mesh.isvalid() && zResource::Valid == this->mesh->GetState();
}

//------------------------------------------------------------------------------
bool
GrassPatch::Setup(GrassLibrary* lib, int index)
{
    z_assert(0 != lib);
    GrassRenderer* renderer = GrassRenderer::Instance();
    const int G = renderer->GetPlantGridSize();
    const float jitterFraction = renderer->GetPlantJitter();
    // Must run before the two assignments below, because Discard clears both fields. It also gives
    // up the old mesh, whose name the new one takes again on a rebuild.
    this->Discard();
    this->grassLibraryBackPointer = lib;
    this->poolIndex = index;

    // the plant of each grid point and the totals
    const int numPlants = lib->GetNumPlantMeshes();
    z_assert(numPlants > 0);
    // A first pass picks the plants and adds up their sizes, since the mesh needs its counts
    // before any plant is copied.
    int choice[16][16];
    z_assert(G <= 16);
    int numVertices = 0;
    int numIndices = 0;
    int r = 0;
    for (int i = 0; i < G; i++)
    {
        for (int j = 0; j < G; j++)
        {
            int c = (int)((float)numPlants * GetRandom(r++));
            // A table value of exactly 1 would give numPlants, one past the last plant. With 3
            // plants, 0.5 picks plant 1 and 1.0 is cut from 3 to 2.
            c = c < numPlants ? c : numPlants - 1;
            choice[i][j] = c;
            numVertices += lib->GetPlantMesh(c)->GetNumVertices();
            numIndices += lib->GetPlantMesh(c)->GetNumIndices();
        }
    }
    // The mesh has 16-bit indices. Nothing has been allocated yet, so this exit has nothing to
    // free.
    if (numVertices > 0xFFFF)
    {
        z_printf("Vegetation::GrassPatch: a patch of '%s' would have %d vertices (at most 65535)\n",
                 Core::QuotedText(lib->GetName().Get()).Get(), numVertices);
        return false;
    }

    zString name = lib->GetName();
    name.ReplaceChars("/", '_');
    name.AppendInt(index);
    zString meshName("grasspatches/");
    meshName.Append(name);

    zMesh2* m = zGfxServer2::Instance()->NewMesh(meshName);
    if (m->IsLoaded())
    {
        z_printf("Vegetation::GrassPatch: the mesh '%s' exists already\n", Core::QuotedText(meshName.Get()).Get());
        m->Release();
        return false;
    }
    m->SetVertexUsage(zMesh2::WriteOnce);
    m->SetIndexUsage(zMesh2::WriteOnce);
    m->SetNumVertices(numVertices);
    m->SetNumIndices(numIndices);
    m->SetVertexComponents(PatchComponents);
    m->SetNumGroups(1);
    if (!m->Load())
    {
        z_printf("Vegetation::GrassPatch: the mesh '%s' could not be made\n", Core::QuotedText(meshName.Get()).Get());
        m->Release();
        return false;
    }
    this->mapLookupArray =
        (MapLookup*)Memory::Alloc(Memory::ResourceHeap, sizeof(MapLookup) * (size_t)(numVertices > 0 ? numVertices : 1));
    float* vertices = m->LockVertices(0);
    uint16_t* indices = m->LockIndices(0);
    const int width = m->GetVertexWidth();
    z_assert(GrassPlantMesh::VertexWidth == width);

    // With a 10 m patch and 6 plants a side the spacing is 1.667 m and the grid runs from -5 to
    // 3.333; the next patch goes on at its own -5, so no row is doubled.
    const float spacing = PatchSize / (float)G;
    const float jitter = spacing * jitterFraction;
    // The second pass starts at entry 0 again and takes three values per plant: x offset, z
    // offset, angle. Another order of draws would change the layout.
    r = 0;
    int vertexBase = 0;
    float* v = vertices;
    uint16_t* idx = indices;
    bbox3 box;
    box.BeginExtend();
    for (int i = 0; i < G; i++)
    {
        const float gx = (float)i * spacing - 0.5f * PatchSize;
        for (int j = 0; j < G; j++)
        {
            const float gz = (float)j * spacing - 0.5f * PatchSize;
            const float x = gx + GetRandomInRange(r++, -jitter, jitter);
            const float z = gz + GetRandomInRange(r++, -jitter, jitter);
            const float angle = GetRandom(r++) * (360.0f * 3.1415927f / 180.0f);
            matrix44 M;
            M.rotate_y(angle);
            M.set_translation(vector3(x, 0.0f, z));
            const GrassPlantMesh* plant = lib->GetPlantMesh(choice[i][j]);
            float* first = v;
            v = plant->CopyVertices(v, M);
            idx = plant->CopyIndices(idx, (uint16_t)vertexBase);
            this->ComputeMapLookup(vector3(x, 0.0f, z), first, vertexBase, plant->GetNumVertices(), width);
            for (float* p = first; p < v; p += width)
            {
                box.Extend(vector3(p[0], p[1], p[2]));
            }
            vertexBase += plant->GetNumVertices();
        }
    }
    zMeshGroup& group = m->Group(0);
    group.SetFirstVertex(0);
    group.SetNumVertices(numVertices);
    group.SetFirstIndex(0);
    group.SetNumIndices(numIndices);
    group.SetBoundingBox(box);
    m->UnlockIndices();
    m->UnlockVertices();
    m->SetState(zResource::Valid);
    // From here on Discard releases the mesh; the exits above had to do it themselves.
    this->mesh = m;

    // the shape: a clone of the library's first plant under "/res/gfx/grasspatches"
    zKernelServer* ks = zKernelServer::Instance();
    zRoot* pool = Graphics::Resource::GetPoolRoot();
    // The new nodes are created under the current directory. Both moves are undone before the
    // clone is checked, so the failure exit leaves the directory as it was.
    ks->PushCwd(pool);
    zRoot* patches = pool->Find("grasspatches");
    if (!patches)
    {
        patches = ks->New("zroot", "grasspatches");
    }
    ks->PushCwd(patches);
    zShapeNode* clone = (zShapeNode*)lib->GetPlantMesh(0)->GetShapeNode()->Clone(name.Get());
    ks->PopCwd();
    ks->PopCwd();
    if (!clone)
    {
        z_printf("Vegetation::GrassPatch: the shape of '%s' could not be made\n", Core::QuotedText(meshName.Get()).Get());
        this->Discard();
        return false;
    }
    clone->SetMesh("");
    clone->SetGroupIndex(0);
    clone->SetShader("grass");
    clone->SetTexture(zShaderState::DiffMap1, "GrassColorMapRT");
    clone->SetTexture(zShaderState::DiffMap2, "GrassLightMapRT");
    clone->SetTexture(zShaderState::DiffMap3, "GrassNormalMapRT");
    clone->SetTexture(zShaderState::DiffMap4, "GrassWeightMapRT");
    const float half = (float)(renderer->GetPatchArraySize() / 2) * PatchSize;
    // For a window of 9 patches of 10 m, half is 40 and the distances are 35 and 45: the window's
    // edge, and one patch nearer.
    clone->SetFloat(zShaderState::MinDist, half + 0.5f * PatchSize - PatchSize);
    clone->SetFloat(zShaderState::MaxDist, half + 0.5f * PatchSize);
    clone->SetMeshObject(m);
    clone->LoadResources();
    this->shapeNode = clone;

    this->entity = Graphics::Entity::Create();
    // The mesh name is also the clone's path below the pool root, so the clone has to be in place
    // before the entity resolves its resource.
    this->entity->SetResourceName(meshName);
    this->entity->ValidateResource();
    // The heights on flat ground are kept because UpdateFromMaps overwrites the entity's box;
    // adding to that box instead would pile up from one activation to the next.
    this->boxMinY = this->entity->GetLocalBox().vmin.y;
    this->boxMaxY = this->entity->GetLocalBox().vmax.y;
    return true;
}

// Library and index are passed by value, so they survive the Discard inside Setup, which clears
// the fields they came from. The patch comes back inactive.
bool
GrassPatch::Rebuild()
{
    z_assert(!this->IsValid());
    z_assert(0 != this->grassLibraryBackPointer);
    return this->Setup(this->grassLibraryBackPointer, this->poolIndex);
}

// Deactivates first, while the entity still exists, then lets go of entity, shape and mesh in that
// order. It can run on an unbuilt or half-built patch. Library and index are cleared too, so
// Rebuild cannot follow a direct call.
void
GrassPatch::Discard()
{
    if (this->isActive)
    {
        this->Deactivate();
    }
    this->entity = 0;
    if (this->shapeNode.isvalid())
    {
        zShapeNode* node = this->shapeNode.get();
        this->shapeNode.invalidate();
        node->SetMeshObject(0);
        node->Release();
    }
    if (this->mesh.isvalid())
    {
        zMesh2* m = this->mesh.get();
        this->mesh.invalidate();
        m->Release();
    }
    if (this->mapLookupArray)
    {
        Memory::Free(Memory::ResourceHeap, this->mapLookupArray);
        this->mapLookupArray = 0;
    }
    this->grassLibraryBackPointer = 0;
    this->poolIndex = 0;
}

//------------------------------------------------------------------------------
void
GrassPatch::ComputeMapLookup(const vector3& root, const float* vertices, int first, int count, int width)
{
    z_assert(0 != this->mapLookupArray);
    GrassRenderer* renderer = GrassRenderer::Instance();
    GrassHeightMap* heightMap = renderer->GetHeightMap();
    GrassGroundMap* groundMap = renderer->GetGroundMap();
    // Offsets are taken in patch-local coordinates, so they stay usable wherever the patch is
    // placed. The vertices of a plant share one root offset, which FitVertices uses to read the
    // root height once per plant.
    const int rootOffset = heightMap->GetOffset(root.x, root.z);
    for (int k = 0; k < count; k++)
    {
        const float* v = vertices + (size_t)k * width;
        MapLookup& e = this->mapLookupArray[first + k];
        e.heightOffset = heightMap->GetOffset(v[0], v[2]);
        e.weightOffset = groundMap->GetWeightMapOffset(v[0], v[2]);
        e.rootHeightOffset = rootOffset;
        const float dx = v[0] - root.x;
        const float dz = v[2] - root.z;
        e.rootDistance = std::sqrt(dx * dx + dz * dz);
    }
}

//------------------------------------------------------------------------------
bool
GrassPatch::Activate(int channel)
{
    z_assert(!this->isActive);
    z_assert(this->entity.isvalid());
    ChannelMasks(channel, this->weightByteMask, this->rgbaMask);
    this->shapeNode->SetVector(zShaderState::RgbaMask, this->rgbaMask);
    this->entity->ValidateResource();
    // Set early because UpdateFromMaps asserts it; a failure takes it back.
    this->isActive = true;
    this->weightMapBaseOffset = GrassRenderer::Instance()->GetGroundMap()->GetWeightMapBaseOffset(this->coords);
    if (!this->UpdateFromMaps())
    {
        this->isActive = false;
        return false;
    }
    matrix44 m;
    // Coordinates (3, -2) give (30, 0, -20). The y stays 0 because the ground height travels in
    // the vertices.
    m.set_translation(vector3(PatchSize * (float)this->coords.x, 0.0f, PatchSize * (float)this->coords.y));
    this->entity->SetTransform(m);
    Graphics::Level* level = Graphics::Server::HasInstance() ? Graphics::Server::Instance()->GetLevel() : 0;
    if (level)
    {
        level->AttachEntity(this->entity.get());
    }
    return true;
}

void
GrassPatch::Deactivate()
{
    z_assert(this->isActive);
    if (this->entity->GetCell())
    {
        Graphics::Level* level = Graphics::Server::HasInstance() ? Graphics::Server::Instance()->GetLevel() : 0;
        if (level)
        {
            level->RemoveEntity(this->entity.get());
        }
    }
    this->isActive = false;
}

void
GrassPatch::SetVisible(bool visible)
{
    if (this->entity.isvalid())
    {
        this->entity->SetVisible(visible);
    }
}

void
GrassPatch::UpdateTextureTransform()
{
    if (!this->entity.isvalid())
    {
        return;
    }
    // The transform depends on the window's centre, so it goes stale when the centre moves, even
    // for a patch that stays in place.
    const matrix44 t = GrassRenderer::Instance()->GetPatchArray()->GetPatchTextureTransform(this->coords);
    this->entity->GetRenderContext().GetShaderOverrides().SetArg(zShaderState::TextureTransform0, zShaderArg(t));
}

//------------------------------------------------------------------------------
bool
GrassPatch::UpdateFromMaps()
{
    z_assert(this->isActive);
    GrassRenderer* renderer = GrassRenderer::Instance();
    GrassHeightMap* heightMap = renderer->GetHeightMap();
    GrassGroundMap* groundMap = renderer->GetGroundMap();
    // The locked height surface is used between Begin and End, with the weight map locked inside
    // that span. Each failure exit undoes just what succeeded before it.
    if (!heightMap->Begin(this->coords, renderer->GetCameraTransform().pos_component()))
    {
        z_printf("Vegetation::GrassPatch: the height map of patch (%d, %d) cannot be read; it stays empty\n",
                 this->coords.x, this->coords.y);
        return false;
    }
    if (!groundMap->LockWeightMap())
    {
        heightMap->End();
        z_printf("Vegetation::GrassPatch: the weight map of patch (%d, %d) cannot be read; it stays empty\n",
                 this->coords.x, this->coords.y);
        return false;
    }
    float minY = 10000.0f;
    float maxY = -10000.0f;
    zMesh2* m = this->mesh.get();
    float* vertices = m->LockVertices(0);
    FitVertices(vertices, m->GetNumVertices(), m->GetVertexWidth(), this->mapLookupArray, heightMap->GetLockedSurface(),
                groundMap->GetLockedWeightMap(), this->weightMapBaseOffset, this->weightByteMask, minY, maxY);
    m->UnlockVertices();
    groundMap->UnlockWeightMap();
    heightMap->End();

    bbox3 box = this->entity->GetLocalBox();
    // Ground from 3 to 5 m under plants reaching from 0 to 1.2 m gives a box from 3 to 6.2 m. The
    // x and z limits stay, as fitting moves nothing sideways.
    box.vmin.y = minY + this->boxMinY;
    box.vmax.y = maxY + this->boxMaxY;
    this->entity->SetLocalBox(box);
    return true;
}

void
GrassPatch::FitVertices(float* vertices, int count, int width, const MapLookup* lookup, const uint8_t* heights,
                        const uint8_t* weights, int weightBase, uint32_t byteMask, float& minY, float& maxY)
{
    const int dataWord = GrassPlantMesh::GetMapDataOffset();
    // Matches no byte offset, so the first vertex reads its root height.
    int lastRoot = -1;
    float rootHeight = 0.0f;
    for (int i = 0; i < count; i++)
    {
        const MapLookup& e = lookup[i];
        if (e.rootHeightOffset != lastRoot)
        {
            lastRoot = e.rootHeightOffset;
            memcpy(&rootHeight, heights + lastRoot, sizeof(float));
        }
        float h;
        memcpy(&h, heights + e.heightOffset, sizeof(float));
        uint32_t data;
        // Ground that differs from the root by more than the vertex's horizontal distance, a slope
        // over 45 degrees, is not followed. With root 2.0, ground 2.5 and distance 0.3 the vertex
        // takes the root height and flag 0, word 0x00000200; with ground 2.25 it keeps 2.25 and
        // gets its flag from the weight map.
        if (e.rootDistance < std::fabs(h - rootHeight))
        {
            data = MapData(rootHeight, 0);
        }
        else
        {
            uint32_t texel;
            memcpy(&texel, weights + weightBase + e.weightOffset, sizeof(texel));
            data = MapData(h, (texel & byteMask) ? 1 : 0);
        }
        // Copied as raw bits into the float slot, since a conversion to float would change them.
        memcpy(&vertices[(size_t)i * width + dataWord], &data, sizeof(data));
        minY = h < minY ? h : minY;
        maxY = h > maxY ? h : maxY;
    }
}
} // namespace Vegetation
