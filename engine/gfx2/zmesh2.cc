//------------------------------------------------------------------------------
//  zmesh2.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zmesh2.h"
#include "engine/gfx2/zd3d9server.h"
#include "engine/gfx2/zz3d2loader.h"
#include "engine/gfx2/zzvx2loader.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/resource/zresourceloader.h"
#include <cstring>
#include <memory>

zImplementClass("zmesh2", zMesh2, "zresource", nullptr)

//------------------------------------------------------------------------------
zMesh2::zMesh2() :
    vertexUsage(WriteOnce),
    indexUsage(WriteOnce),
    vertexComponentMask(0),
    vertexWidth(0),
    numVertices(0),
    numEdges(0),
    numIndices(0),
    vertexBufferByteSize(0),
    indexBufferByteSize(0),
    edgeBufferByteSize(0)
{
    // Set in the constructor body because the type belongs to the base class.
    this->SetType(zResource::Mesh);
}

//------------------------------------------------------------------------------
zMesh2::~zMesh2()
{
    // The derived part is already destroyed here, so virtual calls reach zMesh2's own versions. A
    // derived mesh that has device buffers must therefore unload in its own destructor.
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

//------------------------------------------------------------------------------
float* zMesh2::LockVertices(int) { return 0; }
// The base class stores no vertices or indices, so these locks return null and the unlocks do
// nothing; a derived mesh overrides them. Edges differ: they live in privEdgeBuffer and can be
// locked here.
float* zMesh2::LockVertexRange(int, int, int) { return 0; }
void zMesh2::UnlockVertices() {}
uint16_t* zMesh2::LockIndices(int) { return 0; }
void zMesh2::UnlockIndices() {}
void zMesh2::UnlockEdges() {}

//------------------------------------------------------------------------------
zMesh2::Edge*
zMesh2::LockEdges()
{
    // CreateEdgeBuffer must have run. The pointer holds until UnloadResource frees the vector.
    z_assert_as(!this->privEdgeBuffer.empty(), "this->privEdgeBuffer");
    return this->privEdgeBuffer.data();
}

//------------------------------------------------------------------------------
void
zMesh2::CreateVertexBuffer()
{
    // Fatal instead of pure virtual, so zMesh2 itself can be constructed. LoadResource asks for a
    // buffer only when its count is above 0, so a plain zMesh2 without vertices and indices loads
    // without getting here.
    z_error("zMesh2: pure virtual function CreateVertexBuffer() called!\n");
}

void
zMesh2::CreateIndexBuffer()
{
    z_error("zMesh2: pure virtual function CreateIndexBuffer() called!\n");
}

//------------------------------------------------------------------------------
void
zMesh2::CreateEdgeBuffer()
{
    z_assert_as(this->privEdgeBuffer.empty(), "0 == this->privEdgeBuffer");
    z_assert(this->edgeBufferByteSize > 0);
    // Turns bytes back into elements; the load paths set the size to numEdges * sizeof(Edge), so
    // the division leaves no rest.
    this->privEdgeBuffer.assign((size_t)this->edgeBufferByteSize / sizeof(Edge), Edge());
}

//------------------------------------------------------------------------------
void
zMesh2::SetVertexComponents(int mask)
{
    this->vertexComponentMask = mask & zVertexComponents::AllComponents;
    // Mask and width change together, because buffer sizes and vertex addresses are computed from
    // the width.
    this->vertexWidth = zVertexComponents::GetVertexWidthFromMask((uint32_t)this->vertexComponentMask);
}

//------------------------------------------------------------------------------
void
zMesh2::SetNumGroups(int num)
{
    z_assert(num > 0);
    // A second call asserts while groups exist; LoadFile clears them first for that reason.
    z_assert_as(this->groups.empty(), "0 == this->groups");
    this->groups.assign((size_t)num, zMeshGroup());
}

//------------------------------------------------------------------------------
zMeshGroup&
zMesh2::Group(int i)
{
    z_assert((i >= 0) && (i < (int)this->groups.size()));
    return this->groups[(size_t)i];
}

//------------------------------------------------------------------------------
void
zMesh2::SetVertexBufferByteSize(int s)
{
    // Zero is refused here. The load paths write the field directly after checking the counts.
    z_assert(s > 0);
    this->vertexBufferByteSize = s;
}

void
zMesh2::SetIndexBufferByteSize(int s)
{
    z_assert(s > 0);
    this->indexBufferByteSize = s;
}

void
zMesh2::SetEdgeBufferByteSize(int s)
{
    z_assert(s > 0);
    this->edgeBufferByteSize = s;
}

//------------------------------------------------------------------------------
int
zMesh2::GetVertexComponentOffset(int component) const
{
    typedef zVertexComponents V;
    // in vertex order, each pair counting its present member
    static const int order[][2] = {
        { V::Coord, V::Coord4 },       { V::Normal, V::NormalUB4N },  { V::Uv0, V::Uv0S2 },
        { V::Uv1, V::Uv1S2 },          { V::Uv2, V::Uv2S2 },          { V::Uv3, V::Uv3S2 },
        { V::Color, V::ColorUB4N },    { V::Tangent, V::TangentUB4N }, { V::Binormal, V::BinormalUB4N },
        { V::Weights, V::WeightsUB4N }, { V::JIndices, V::JIndicesUB4 }, { V::Weights1, 0 },
        { V::Weights2UB4N, 0 },
    };
    // Only the first member of each pair may be asked for, apart from Coord4, which is let through
    // below. Asking for a packed form is fatal.
    bool askable = false;
    for (const auto& pair : order)
    {
        askable = askable || (pair[0] == component && component != V::Coord4);
    }
    if (!askable && component != V::Coord4)
    {
        z_error("Requested component('%i') was not found!\n", component);
    }
    // The position leads every vertex, so its offset is 0 in either form.
    if (V::Coord == component || V::Coord4 == component)
    {
        return 0;
    }
    // Adds up the widths of the components present before the wanted one. If Coord is 3 floats
    // wide and NormalUB4N 1, Uv0 starts at float 4.
    int offset = 0;
    for (const auto& pair : order)
    {
        // Tested before the mask, so a component this mesh lacks still gets an offset: the place
        // where it would sit. Callers that need to know whether it is there must check
        // GetVertexComponents().
        if (pair[0] == component)
        {
            return offset;
        }
        // The unpacked form wins if both bits of a pair are set, so a pair is counted once.
        if (this->vertexComponentMask & pair[0])
            offset += V::GetComponentWidth((uint32_t)pair[0]);
        else if (pair[1] && (this->vertexComponentMask & pair[1]))
            offset += V::GetComponentWidth((uint32_t)pair[1]);
    }
    z_error("Requested component('%i') was not found!\n", component);
}

//------------------------------------------------------------------------------
zResourceLoader*
zMesh2::GetLoader()
{
    // Null when no loader is named or the name leads to no object; the cast below also gives null
    // when the object is not a resource loader.
    if (!this->resourceLoader.getname() || !this->resourceLoader.isvalid())
    {
        return 0;
    }
    return dynamic_cast<zResourceLoader*>(this->resourceLoader.get());
}

//------------------------------------------------------------------------------
int
zMesh2::GetByteSize()
{
    // Counts vertex bytes only, not indices or edges, and an Empty mesh reports 0 even though its
    // buffers exist.
    return (Valid == this->GetState()) ? this->vertexBufferByteSize : 0;
}

//------------------------------------------------------------------------------
bool
zMesh2::LoadResource()
{
    z_assert(Unloaded == this->GetState());
    zResourceLoader* loader = this->GetLoader();
    // A resource loader takes precedence over the file reader, even when a filename is set; the
    // name is then just passed on to it. The readers below run only for a filename without a
    // loader.
    if (this->filename.IsEmpty() || loader)
    {
        const char* name = this->filename.IsEmpty() ? "" : this->filename.Get();
        // InitResource has to run before the buffers are made, since their sizes come from the
        // counts it sets. A refusal here returns with the mesh still Unloaded and no buffer
        // created.
        if (loader && !loader->InitResource(name, this))
        {
            z_printf("zMesh2::LoadResource(): resource loader '%s' could not set up '%s'\n",
                     Core::QuotedText(this->resourceLoader.getname()).Get(), Core::QuotedText(this->GetName()).Get());
            return false;
        }
        if (this->numVertices > 0)
        {
            // The width counts floats: 100 vertices of width 8 take 100 * 8 * 4 = 3200 bytes.
            this->vertexBufferByteSize = this->numVertices * this->vertexWidth * (int)sizeof(float);
            this->CreateVertexBuffer();
        }
        if (this->numIndices > 0)
        {
            this->indexBufferByteSize = this->numIndices * (int)sizeof(uint16_t);
            this->CreateIndexBuffer();
        }
        if (this->numEdges > 0)
        {
            this->edgeBufferByteSize = this->numEdges * (int)sizeof(Edge);
            this->CreateEdgeBuffer();
        }
        // The state must leave Unloaded before Load runs, because the failure path calls
        // UnloadResource, which asserts on an Unloaded mesh.
        this->SetState(Empty);
        if (loader)
        {
            if (!loader->Load(name, this))
            {
                // a loader that fails leaves nothing half filled behind
                z_printf("zMesh2::LoadResource(): resource loader '%s' failed to fill '%s'\n",
                         Core::QuotedText(this->resourceLoader.getname()).Get(), Core::QuotedText(this->GetName()).Get());
                this->UnloadResource();
                return false;
            }
            this->SetState(Valid);
        }
        return true;
    }

    // Takes the text after the last dot, so "data.v2/rock.zvx2" gives "zvx2". A name without a dot
    // gives an empty extension and is refused below.
    const char* dot = strrchr(this->filename.Get(), '.');
    zString ext = dot ? dot + 1 : "";
    std::unique_ptr<zMeshLoader> reader;
    if (ext == "zvx2")
        reader.reset(new zZvx2Loader);
    else if (ext == "z3d2")
        reader.reset(new zZ3d2Loader);
    else
    {
        z_printf("zMesh2::LoadResource: filetype not supported! (%s)\n", Core::QuotedText(this->filename.Get()).Get());
        return false;
    }
    // LoadFile expects the mesh to be Unloaded still, so Valid is set only after it succeeds.
    // After a failure the mesh is Unloaded again.
    bool ok = this->LoadFile(reader.get());
    if (ok)
    {
        this->SetState(Valid);
    }
    return ok;
}

//------------------------------------------------------------------------------
bool
zMesh2::LoadFile(zMeshLoader* meshLoader)
{
    z_assert(meshLoader);
    z_assert(Unloaded == this->GetState());
    meshLoader->SetFilename(this->filename);
    // The index buffer is sized and locked as uint16_t, so the reader must deliver 16-bit indices.
    meshLoader->SetIndexType(zMeshLoader::Index16);
    if (!meshLoader->Open())
    {
        z_printf("zMesh2: could not open file '%s'!\n", Core::QuotedText(this->filename.Get()).Get());
        return false;
    }
    // Has to come before SetNumGroups, which asserts on a count below 1: a bad file is then
    // refused with a message instead of stopping the program.
    if (meshLoader->GetNumGroups() < 1 || meshLoader->GetNumVertices() < 1 || meshLoader->GetNumIndices() < 1)
    {
        z_printf("zMesh2: file '%s' holds no group, vertex or index!\n", Core::QuotedText(this->filename.Get()).Get());
        meshLoader->Close();
        return false;
    }
    this->groups.clear();
    this->SetNumGroups(meshLoader->GetNumGroups());
    this->numVertices = meshLoader->GetNumVertices();
    this->SetVertexComponents(meshLoader->GetVertexComponents());
    this->numIndices = meshLoader->GetNumIndices();
    this->numEdges = meshLoader->GetNumEdges();
    for (int i = 0; i < meshLoader->GetNumGroups(); i++)
    {
        this->groups[(size_t)i] = meshLoader->GetGroup(i);
    }
    // The buffer is sized with the mesh's width but filled by the reader, so both must agree on
    // the length of a vertex.
    z_assert(this->GetVertexWidth() == meshLoader->GetVertexWidth());

    this->vertexBufferByteSize = this->numVertices * this->vertexWidth * (int)sizeof(float);
    this->indexBufferByteSize = this->numIndices * (int)sizeof(uint16_t);
    this->CreateVertexBuffer();
    this->CreateIndexBuffer();
    float* vertices = this->LockVertices(0);
    uint16_t* indices = this->LockIndices(0);
    // Reads straight into the locked buffers; if the vertices fail, the indices are not read.
    bool ok = meshLoader->ReadVertices(vertices, this->vertexBufferByteSize) &&
              meshLoader->ReadIndices(indices, this->indexBufferByteSize);
    if (ok)
    {
        // The boxes are computed while both buffers are locked, as the pointers may not be used
        // after the unlocks.
        this->UpdateGroupBoundingBoxes(vertices, indices);
    }
    // Unlocked after a failed read too, before UnloadResource runs further down.
    this->UnlockIndices();
    this->UnlockVertices();
    // Edges are optional: with a count of 0 no edge buffer is made and the load still succeeds.
    if (ok && this->numEdges > 0)
    {
        this->edgeBufferByteSize = this->numEdges * (int)sizeof(Edge);
        this->CreateEdgeBuffer();
        ok = meshLoader->ReadEdges(this->LockEdges(), this->edgeBufferByteSize);
        this->UnlockEdges();
    }
    meshLoader->Close();
    if (!ok)
    {
        // the reader printed why; the buffers made so far go again
        z_printf("zMesh2: could not read file '%s'!\n", Core::QuotedText(this->filename.Get()).Get());
        // UnloadResource asserts on an Unloaded mesh, which this one still is, so it is moved to
        // Empty first and comes back Unloaded.
        this->SetState(Empty);
        this->UnloadResource();
    }
    return ok;
}

//------------------------------------------------------------------------------
void
zMesh2::UpdateGroupBoundingBoxes(const float* vertices, const uint16_t* indices)
{
    for (zMeshGroup& g : this->groups)
    {
        // A group without a usable index gets the box just as BeginExtend leaves it.
        bbox3 box;
        box.BeginExtend();
        for (int i = g.GetFirstIndex(); i < g.GetFirstIndex() + g.GetNumIndices(); i++)
        {
            // Group ranges and indices come from the file, so those pointing outside the buffers
            // are skipped. With 8 indices, a group starting at 6 with 3 indices uses 6 and 7 and
            // skips 8.
            if (i < 0 || i >= this->numIndices || indices[i] >= this->numVertices)
                continue;
            // The position is the first component, so v[0] to v[2] are its coordinates. With width
            // 8, vertex 5 starts at float 40.
            const float* v = vertices + (size_t)indices[i] * this->vertexWidth;
            box.Extend(v[0], v[1], v[2]);
        }
        g.SetBoundingBox(box);
    }
}

//------------------------------------------------------------------------------
void
zMesh2::UnloadResource()
{
    z_assert(Unloaded != this->GetState());
    if (zGfxServer2::HasInstance())
    {
        zGfxServer2* gfx = zGfxServer2::Instance();
        // The server must not keep a mesh whose buffers are about to go. A zD3D9Server is asked
        // only while it has a device; another kind of server is asked in any case.
        if (!dynamic_cast<zD3D9Server*>(gfx) || zD3D9Server::HasDevice())
        {
            gfx->SetMesh(0, 0);
        }
    }
    this->groups.clear();
    // clear() alone keeps the capacity; this asks for the memory back.
    this->groups.shrink_to_fit();
    // Only the byte sizes are reset. Counts, component mask and width stay, so a mesh without a
    // file or loader gets buffers of the same size at its next load.
    this->vertexBufferByteSize = 0;
    this->indexBufferByteSize = 0;
    this->edgeBufferByteSize = 0;
    this->privEdgeBuffer.clear();
    this->privEdgeBuffer.shrink_to_fit();
    this->SetState(Unloaded);
}
