//------------------------------------------------------------------------------
//  zd3d9mesh.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zd3d9mesh.h"
#include "engine/gfx2/zd3d9server.h"
#include "engine/kernel/zclasspackage.h"

// Keeps mesh vertices and indices in memory and mirrors them into device buffers. A create call
// zero-fills the memory copy and gives the same bytes to the device. A lock then hands out a
// pointer into the copy and records what was locked, and the matching unlock sends that part to
// the buffer. Loading derives the vertex declaration from the component mask, while unloading
// drops buffers, copies and lock state together. Buffer id 0 stands for "no device buffer"
// throughout, and unlocking then uploads nothing.
zImplementClass("zd3d9mesh", zD3D9Mesh, "zmesh2", nullptr)

namespace
{
Platform::GLDevice*
Device()
{
    // Null when the server has no device, which lets unloading and unlocking skip their device
    // calls instead of failing.
    return zD3D9Server::HasDevice() ? &zD3D9Server::Instance()->GetDevice() : 0;
}

/// Notes an upload to a buffer; true when it had one earlier in this frame.
/// A frame's draws are finished once it is presented, so only a second
/// upload in one frame needs a fresh store (writing over a busy store waits
/// for the draws, and a fresh store costs the driver an allocation).
bool
UploadAgainThisFrame(int& uploadFrame)
{
    // Reads the server instance without a check, so callers must have found a device first; both
    // unlocks test theirs before calling.
    const int frame = zD3D9Server::Instance()->GetFrameId();
    // The comparison must come before the store below. With uploads in frames 7, 7 and 8 the
    // results are false, true, false, as the field starts at -1.
    const bool again = (frame == uploadFrame);
    uploadFrame = frame;
    return again;
}
} // namespace

//------------------------------------------------------------------------------
zD3D9Mesh::zD3D9Mesh() :
    vertexBuffer(0),
    indexBuffer(0),
    lockedFirstVertex(0),
    lockedNumVertices(0),
    indicesLocked(false),
    verticesDiscarded(false),
    indicesDiscarded(false),
    vertexUploadFrame(-1),
    indexUploadFrame(-1)
{
}

//------------------------------------------------------------------------------
zD3D9Mesh::~zD3D9Mesh()
{
    // Has to happen in this destructor: once it ends, virtual calls no longer reach this class's
    // UnloadResource, and the device buffers would stay behind.
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

//------------------------------------------------------------------------------
int
zD3D9Mesh::GetByteSize()
{
    if (Valid != this->GetState())
    {
        return 0;
    }
    // vertexWidth counts floats and an index takes two bytes, so 100 vertices of width 8 with 300
    // indices give 3200 + 600 bytes plus the base class's share. The data is counted once,
    // although a mesh with device buffers also holds the memory copy.
    return this->numVertices * this->vertexWidth * 4 + this->numIndices * 2 + zMesh2::GetByteSize();
}

//------------------------------------------------------------------------------
std::vector<Platform::GLDevice::VertexElement>
zD3D9Mesh::MakeDeclaration(int mask)
{
    typedef zVertexComponents V;
    typedef Platform::GLDevice G;
    struct Row
    {
        int component;
        G::DeclType type;
        int location;
        int bytes;
    };
    // Row order is the memory layout: offsets are summed in this order, so moving a row shifts
    // every component behind it. Float and packed variants of a component share a location, so a
    // shader input works with either.
    static const Row rows[] = {
        { V::Coord, G::Float3, PositionLocation, 12 },
        { V::Normal, G::Float3, NormalLocation, 12 },
        { V::NormalUB4N, G::UByte4N, NormalLocation, 4 },
        { V::Uv0, G::Float2, Uv0Location, 8 },
        { V::Uv0S2, G::Short2, Uv0Location, 4 },
        { V::Uv1, G::Float2, Uv0Location + 1, 8 },
        { V::Uv1S2, G::Short2, Uv0Location + 1, 4 },
        { V::Uv2, G::Float2, Uv0Location + 2, 8 },
        { V::Uv2S2, G::Short2, Uv0Location + 2, 4 },
        { V::Uv3, G::Float2, Uv0Location + 3, 8 },
        { V::Uv3S2, G::Short2, Uv0Location + 3, 4 },
        { V::Color, G::Float4, ColorLocation, 16 },
        { V::ColorUB4N, G::UByte4N, ColorLocation, 4 },
        { V::Tangent, G::Float3, TangentLocation, 12 },
        { V::TangentUB4N, G::UByte4N, TangentLocation, 4 },
        { V::Binormal, G::Float3, BinormalLocation, 12 },
        { V::BinormalUB4N, G::UByte4N, BinormalLocation, 4 },
        { V::Weights, G::Float4, WeightsLocation, 16 },
        { V::WeightsUB4N, G::UByte4N, WeightsLocation, 4 },
        { V::JIndices, G::Float4, JIndicesLocation, 16 },
        { V::JIndicesUB4, G::UByte4, JIndicesLocation, 4 },
        { V::Coord4, G::Float4, PositionLocation, 16 },
        { V::Weights1, G::Float4, Weights1Location, 16 },
        { V::Weights2UB4N, G::UByte4N, Weights2Location, 4 },
    };
    std::vector<G::VertexElement> elements;
    int offset = 0;
    for (const Row& r : rows)
    {
        if (mask & r.component)
        {
            // A mask of Coord, Normal and Uv0 gives offsets 0, 12 and 24, and the running offset
            // ends at 32 bytes, the size of one vertex.
            elements.push_back({ 0, offset, r.type, r.location });
            offset += r.bytes;
        }
    }
    return elements;
}

//------------------------------------------------------------------------------
bool
zD3D9Mesh::LoadResource()
{
    z_assert(!this->IsLoaded());
    z_assert_as(0 == this->vertexBuffer, "0 == this->vertexBuffer");
    z_assert_as(0 == this->indexBuffer, "0 == this->indexBuffer");
    bool ok = zMesh2::LoadResource();
    // A mesh without vertices loads with an empty declaration, so the mask is only required when
    // there are vertices.
    if (ok && this->numVertices > 0)
    {
        z_assert_as(0 != this->vertexComponentMask, "0 != this->vertexComponentMask");
        this->vertexDeclaration = MakeDeclaration(this->vertexComponentMask);
        z_assert_as(!this->vertexDeclaration.empty(), "curElement > 0");
    }
    return ok;
}

//------------------------------------------------------------------------------
void
zD3D9Mesh::UnloadResource()
{
    z_assert(this->IsLoaded());
    zMesh2::UnloadResource();
    // Without a device the ids are simply forgotten below; the memory copies are released either
    // way.
    if (Platform::GLDevice* device = Device())
    {
        if (this->vertexBuffer)
            device->DeleteBuffer(this->vertexBuffer);
        if (this->indexBuffer)
            device->DeleteBuffer(this->indexBuffer);
    }
    this->vertexBuffer = 0;
    this->indexBuffer = 0;
    this->vertexDeclaration.clear();
    this->vertices.clear();
    // clear() alone keeps the capacity, so the shrink asks for the memory to be given back.
    this->vertices.shrink_to_fit();
    this->indices.clear();
    this->indices.shrink_to_fit();
    this->lockedNumVertices = 0;
    this->indicesLocked = false;
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
void
zD3D9Mesh::OnLost()
{
    // The vertex usage alone decides for the whole mesh; the index usage is not consulted here or
    // in OnRestored.
    if ((this->vertexUsage & WriteOnly) && this->IsLoaded())
    {
        this->UnloadResource();
        // Must follow the unload, which ends by setting Unloaded; OnRestored only picks up meshes
        // marked Lost.
        this->SetState(Lost);
    }
}

//------------------------------------------------------------------------------
void
zD3D9Mesh::OnRestored()
{
    if ((this->vertexUsage & WriteOnly) && Lost == this->GetState())
    {
        // Leaves the Lost state before loading again. Empty is set only if that load succeeds.
        this->SetState(Unloaded);
        if (this->LoadResource())
        {
            this->SetState(Empty);
        }
    }
}

//------------------------------------------------------------------------------
unsigned
zD3D9Mesh::MakeBuffer(int usage, int bytes, const void* zeros, const char* what)
{
    if (usage & ReadOnly)
    {
        return 0;
    }
    Platform::GLDevice* device = Device();
    z_assert_as(device, what);
    // The last argument is true for the same usages that let an unlock orphan the buffer.
    unsigned buffer = device->CreateBuffer(bytes, zeros, 0 != (usage & (WriteOnly | ReadWrite)));
    z_assert_as(buffer, what);
    return buffer;
}

//------------------------------------------------------------------------------
void
zD3D9Mesh::CreateVertexBuffer()
{
    z_assert(this->vertexBufferByteSize > 0);
    z_assert_as(this->vertices.empty() && 0 == this->vertexBuffer, "0 == this->vertexBuffer");
    // The size is in bytes and the copy in floats: 3200 bytes become 800 floats. MakeBuffer passes
    // these zeros on, so both sides start out equal.
    this->vertices.assign((size_t)this->vertexBufferByteSize / sizeof(float), 0.0f);
    this->vertexBuffer =
        MakeBuffer(this->vertexUsage, this->vertexBufferByteSize, this->vertices.data(), "this->vertexBuffer");
}

//------------------------------------------------------------------------------
void
zD3D9Mesh::CreateIndexBuffer()
{
    z_assert(this->indexBufferByteSize > 0);
    z_assert_as(this->indices.empty() && 0 == this->indexBuffer, "0 == this->indexBuffer");
    this->indices.assign((size_t)this->indexBufferByteSize / sizeof(uint16_t), 0);
    this->indexBuffer =
        MakeBuffer(this->indexUsage, this->indexBufferByteSize, this->indices.data(), "this->indexBuffer");
}

//------------------------------------------------------------------------------
float*
zD3D9Mesh::LockVertices(int lockFlags)
{
    return this->LockVertexRange(lockFlags, 0, this->numVertices);
}

//------------------------------------------------------------------------------
float*
zD3D9Mesh::LockVertexRange(int lockFlags, int firstVertex, int count)
{
    z_assert_as(!this->vertices.empty(), "this->vertexBuffer || this->privVertexBuffer");
    // The end is exclusive: with 100 vertices, first 90 and count 10 passes, count 11 does not.
    z_assert_as(firstVertex >= 0 && count >= 0 && (firstVertex + count) <= this->numVertices,
                "(startVertexIndex + numVerticesToLock) <= this->numVertices");
    // Only one range is remembered. A second lock before the unlock replaces the first, whose
    // changes would then not be uploaded.
    this->lockedFirstVertex = firstVertex;
    this->lockedNumVertices = count;
    this->verticesDiscarded = 0 != (lockFlags & Discard);
    return this->vertices.data() + (size_t)firstVertex * this->vertexWidth;
}

//------------------------------------------------------------------------------
void
zD3D9Mesh::UnlockVertices()
{
    z_assert_as(!this->vertices.empty(), "this->vertexBuffer || this->privVertexBuffer");
    Platform::GLDevice* device = Device();
    if (this->vertexBuffer && device && this->lockedNumVertices > 0)
    {
        int stride = this->vertexWidth * (int)sizeof(float);
        // Called outside the condition below because it also records the frame; inside it,
        // short-circuiting would miss uploads made without Discard.
        const bool again = UploadAgainThisFrame(this->vertexUploadFrame);
        if (this->verticesDiscarded && (this->vertexUsage & (WriteOnly | ReadWrite)) && again)
        {
            device->OrphanBuffer(this->vertexBuffer, this->vertexBufferByteSize);
        }
        // Offsets and sizes are in bytes, the source pointer in floats. At width 8, locking 4
        // vertices from vertex 10 sends 128 bytes to offset 320, read from float 80 on.
        device->UpdateBuffer(this->vertexBuffer, this->lockedFirstVertex * stride, this->lockedNumVertices * stride,
                             this->vertices.data() + (size_t)this->lockedFirstVertex * this->vertexWidth);
    }
    // Clearing the count makes a repeated unlock upload nothing.
    this->lockedNumVertices = 0;
}

//------------------------------------------------------------------------------
uint16_t*
zD3D9Mesh::LockIndices(int lockFlags)
{
    z_assert_as(!this->indices.empty(), "this->indexBuffer || this->privIndexBuffer");
    // Indices have no partial lock, so a flag is enough where vertices need a range.
    this->indicesLocked = true;
    this->indicesDiscarded = 0 != (lockFlags & Discard);
    return this->indices.data();
}

//------------------------------------------------------------------------------
void
zD3D9Mesh::UnlockIndices()
{
    z_assert_as(!this->indices.empty(), "this->indexBuffer || this->privIndexBuffer");
    Platform::GLDevice* device = Device();
    if (this->indexBuffer && device && this->indicesLocked)
    {
        const bool again = UploadAgainThisFrame(this->indexUploadFrame);
        if (this->indicesDiscarded && (this->indexUsage & (WriteOnly | ReadWrite)) && again)
        {
            device->OrphanBuffer(this->indexBuffer, this->indexBufferByteSize);
        }
        // Sends the whole copy, so nothing is missing from the buffer even after it was orphaned.
        device->UpdateBuffer(this->indexBuffer, 0, this->indexBufferByteSize, this->indices.data());
    }
    this->indicesLocked = false;
}

//------------------------------------------------------------------------------
unsigned
zD3D9Mesh::GetVertexBuffer() const
{
    z_assert(this->IsLoaded());
    return this->vertexBuffer;
}

// The id should be fetched anew after a device loss, since OnLost deletes the buffers of WriteOnly
// meshes.
unsigned
zD3D9Mesh::GetIndexBuffer() const
{
    z_assert(this->IsLoaded());
    return this->indexBuffer;
}

// Returns a reference to the member, which unloading empties and loading refills, so callers
// should not hold on to its elements across either.
const std::vector<Platform::GLDevice::VertexElement>&
zD3D9Mesh::GetVertexDeclaration() const
{
    z_assert(this->IsLoaded());
    return this->vertexDeclaration;
}
