//------------------------------------------------------------------------------
//  mesh.cc
//------------------------------------------------------------------------------
#include "framework/physics/mesh.h"
#include "framework/physics/physicsvalues.h"
#include <ode/ode.h>
#include "engine/gfx2/zz3d2loader.h"
#include "engine/gfx2/zzvx2loader.h"
#include "foundation/memory/memory.h"

namespace Physics
{
// Holds the triangles of a collision mesh and the ODE data built over them. A mesh gets its
// content either from Load, which checks a file's groups, indices and positions before ODE sees
// them, or from BeginAppend, AppendMesh and EndAppend, which join loaded meshes into one group.
// Both ways end in BuildOdeTriMeshDatas and set isLoaded, which the getters of the content assert.
// The vertex and index buffers belong to the mesh and are shared by all its groups and their ODE
// data, so they must stay in place while that data is in use.
FoundationImplementClass(Physics::Mesh, Foundation::RefCounted);

Mesh::Mesh() :
    vertexWidth(0),
    numVertices(0),
    numIndices(0),
    vertices(0),
    indices(0),
    isLoaded(false),
    inAppend(false),
    appendVertexIndex(0),
    appendIndicesIndex(0)
{
}

Mesh::~Mesh()
{
    if (this->isLoaded)
    {
        this->Unload();
    }
    // Also releases the buffers of an append that never reached EndAppend, where isLoaded is still
    // false.
    this->FreeBuffers();
}

void
Mesh::FreeBuffers()
{
    Memory::Free(Memory::ResourceHeap, this->vertices);
    Memory::Free(Memory::ResourceHeap, this->indices);
    // The zeroed pointers keep the destructor from freeing the same blocks again after Unload, and
    // Load and BeginAppend assert them.
    this->vertices = 0;
    this->indices = 0;
}

// Brings a half-read mesh back to the empty state, so that Load can be called again, and returns
// false for the caller to pass on. The format must take two strings, the quoted file name and then
// the detail.
bool
Mesh::Refuse(const char* fmt, const char* detail)
{
    z_printf(fmt, Core::QuotedText(this->filename.Get()).Get(), detail);
    this->FreeBuffers();
    this->meshGroups.Clear();
    return false;
}

//------------------------------------------------------------------------------
bool
Mesh::Load()
{
    z_assert(!this->isLoaded);
    z_assert(this->filename.IsValid());
    z_assert(0 == this->vertices);
    z_assert(0 == this->indices);

    zMeshLoader* loader = 0;
    const zString ext = this->filename.GetExtension();
    if (ext == "z3d2")
    {
        loader = new zZ3d2Loader;
    }
    else if (ext == "zvx2")
    {
        loader = new zZvx2Loader;
    }
    else
    {
        return this->Refuse("Physics::Mesh::Load(): invalid file extension in filename '%s'!%s\n", "");
    }
    loader->SetFilename(this->filename);
    // The index buffer is an array of 4-byte ints, whatever the file itself uses.
    loader->SetIndexType(zMeshLoader::Index32);
    if (!loader->Open())
    {
        delete loader;
        return this->Refuse("Physics::Mesh:Load()(): Failed to open mesh file '%s'!%s\n", "");
    }
    this->numVertices = loader->GetNumVertices();
    this->numIndices = loader->GetNumIndices();
    this->vertexWidth = loader->GetVertexWidth();
    // The width counts floats per vertex: 100 vertices of width 8 take 3200 bytes.
    const int vertexBytes = this->numVertices * this->vertexWidth * 4;
    const int indexBytes = this->numIndices * 4;
    // An empty buffer still asks for 4 bytes, so the request is never for zero; the checks below
    // then deal with the empty mesh.
    this->vertices = (float*)Memory::Alloc(Memory::ResourceHeap, vertexBytes > 0 ? vertexBytes : 4);
    this->indices = (int*)Memory::Alloc(Memory::ResourceHeap, indexBytes > 0 ? indexBytes : 4);
    const bool read = loader->ReadVertices(this->vertices, vertexBytes) && loader->ReadIndices(this->indices, indexBytes);
    // Unload leaves the old groups in the array, and without this a second Load would append to
    // them.
    this->meshGroups.Clear();
    for (int i = 0; i < loader->GetNumGroups(); i++)
    {
        this->meshGroups.Append(loader->GetGroup(i));
    }
    // The result of reading is tested only after the loader is gone, so the failure path does not
    // leak it.
    loader->Close();
    delete loader;
    if (!read)
    {
        return this->Refuse("Physics::Mesh::Load(): '%s' could not be read%s\n", "");
    }
    // Everything below reads v[0] to v[2], which a narrower vertex does not have.
    if (this->vertexWidth < 3)
    {
        return this->Refuse("Physics::Mesh::Load(): '%s' has no positions%s\n", "");
    }
    if (this->meshGroups.IsEmpty())
    {
        return this->Refuse("Physics::Mesh::Load(): '%s' has no mesh group%s\n", "");
    }
    // ODE reads every index of a group: the ranges and indices must lie in the buffers
    for (IndexT g = 0; g < this->meshGroups.Size(); g++)
    {
        const zMeshGroup& group = this->meshGroups[g];
        const int first = group.GetFirstIndex();
        const int count = group.GetNumIndices();
        // Subtracting keeps the test free of the overflow that first + count could cause. With 12
        // indices and a count of 6, first may be at most 6; a first of 9 is refused.
        if (first < 0 || count < 3 || (count % 3) != 0 || first > this->numIndices - count)
        {
            return this->Refuse("Physics::Mesh::Load(): '%s' has a mesh group outside its index buffer or without a triangle%s\n", "");
        }
        for (int i = first; i < first + count; i++)
        {
            // An index above the int range shows up as negative here, so both ends are tested.
            if (this->indices[i] < 0 || this->indices[i] >= this->numVertices)
            {
                return this->Refuse("Physics::Mesh::Load(): '%s' has an index outside its vertex buffer%s\n", "");
            }
            // Comes after the index test, since the index is used as an offset into the vertex
            // buffer.
            const float* v = this->vertices + this->indices[i] * this->vertexWidth;
            zString why;
            if (!Values::Point(vector3(v[0], v[1], v[2]), Values::MaxCoord, "a position", why))
            {
                return this->Refuse("Physics::Mesh::Load(): '%s' has a position ODE cannot take%s\n", "");
            }
        }
    }
    // Follows the checks because it goes through the same indices without testing them.
    this->UpdateGroupBoundingBoxes();
    this->isLoaded = true;
    this->BuildOdeTriMeshDatas();
    return true;
}

// Keeps the file name, so Load can follow. ODE geoms made from this mesh's data must be gone
// before this call, as the data is destroyed here.
void
Mesh::Unload()
{
    z_assert(this->isLoaded);
    z_assert(0 != this->vertices);
    z_assert(0 != this->indices);
    this->FreeBuffers();
    this->DeleteOdeTriMeshDatas();
    this->isLoaded = false;
}

void
Mesh::UpdateGroupBoundingBoxes()
{
    for (IndexT g = 0; g < this->meshGroups.Size(); g++)
    {
        zMeshGroup& group = this->meshGroups[g];
        bbox3 box;
        box.BeginExtend();
        // Goes through the indices, not the group's vertex range, so the box covers exactly the
        // vertices its triangles use.
        for (int i = group.GetFirstIndex(); i < group.GetFirstIndex() + group.GetNumIndices(); i++)
        {
            const float* v = this->vertices + this->indices[i] * this->vertexWidth;
            box.Extend(v[0], v[1], v[2]);
        }
        group.SetBoundingBox(box);
    }
}

void
Mesh::BuildOdeTriMeshDatas()
{
    z_assert(this->triMeshIds.Size() == 0);
    z_assert(this->meshGroups.Size() > 0);
    this->triMeshIds.SetSize(this->meshGroups.Size());
    for (IndexT g = 0; g < this->meshGroups.Size(); g++)
    {
        const zMeshGroup& group = this->meshGroups[g];
        dTriMeshDataID data = dGeomTriMeshDataCreate();
        // a single triangle builds as well as any other group
        dGeomTriMeshDataBuildSingle(data, this->vertices, this->vertexWidth * 4, this->numVertices,
                                    (const dTriIndex*)(this->indices + group.GetFirstIndex()), group.GetNumIndices(), 12);
        this->triMeshIds[g] = data;
    }
}

void
Mesh::DeleteOdeTriMeshDatas()
{
    for (IndexT g = 0; g < this->triMeshIds.Size(); g++)
    {
        if (this->triMeshIds[g])
        {
            dGeomTriMeshDataDestroy(this->triMeshIds[g]);
        }
    }
    // BuildOdeTriMeshDatas asserts an empty array before it builds again.
    this->triMeshIds.SetSize(0);
}

//------------------------------------------------------------------------------
int Mesh::GetNumVertices() const { z_assert(this->isLoaded); return this->numVertices; }
int Mesh::GetNumIndices() const { z_assert(this->isLoaded); return this->numIndices; }
int Mesh::GetVertexWidth() const { z_assert(this->isLoaded); return this->vertexWidth; }
int Mesh::GetNumGroups() const { z_assert(this->isLoaded); return this->meshGroups.Size(); }

const float*
Mesh::GetVertexPointer() const
{
    z_assert(this->isLoaded && this->vertices);
    return this->vertices;
}

const int*
Mesh::GetIndexPointer() const
{
    z_assert(this->isLoaded && this->indices);
    return this->indices;
}

int
Mesh::GetGroupNumVertices(int group) const
{
    z_assert(this->isLoaded);
    return this->meshGroups[group].GetNumVertices();
}

int
Mesh::GetGroupNumIndices(int group) const
{
    z_assert(this->isLoaded);
    return this->meshGroups[group].GetNumIndices();
}

// Not to be combined with GetGroupIndexPointer: those indices count from the start of the whole
// buffer and belong with GetVertexPointer.
const float*
Mesh::GetGroupVertexPointer(int group) const
{
    z_assert(this->isLoaded);
    return this->vertices + this->meshGroups[group].GetFirstVertex() * this->vertexWidth;
}

const int*
Mesh::GetGroupIndexPointer(int group) const
{
    z_assert(this->isLoaded);
    return this->indices + this->meshGroups[group].GetFirstIndex();
}

const bbox3&
Mesh::GetGroupBoundingBox(int group) const
{
    z_assert(this->isLoaded);
    return this->meshGroups[group].GetBoundingBox();
}

dTriMeshDataID
Mesh::GetTriMeshData(int group) const
{
    z_assert(this->isLoaded);
    return this->triMeshIds[group];
}

//------------------------------------------------------------------------------
void
Mesh::BeginAppend(int numVerts, int numIdx, int width)
{
    z_assert(!this->isLoaded);
    z_assert(!this->inAppend);
    z_assert(this->meshGroups.Size() == 0);
    z_assert(this->triMeshIds.Size() == 0);
    z_assert(0 == this->vertices);
    z_assert(0 == this->indices);
    z_assert(numVerts >= 0 && numIdx >= 0 && width >= 3);
    this->inAppend = true;
    this->numVertices = numVerts;
    this->numIndices = numIdx;
    this->vertexWidth = width;
    // The cast makes the product size_t before it can overflow an int; the extra 4 bytes keep the
    // request above zero for empty totals.
    this->vertices = (float*)Memory::Alloc(Memory::ResourceHeap, (size_t)numVerts * width * 4 + 4);
    this->indices = (int*)Memory::Alloc(Memory::ResourceHeap, (size_t)numIdx * 4 + 4);
    this->appendVertexIndex = 0;
    this->appendIndicesIndex = 0;
    // The single group starts empty and grows with each AppendMesh, which takes its vertex count
    // as the offset for new indices.
    zMeshGroup group;
    group.SetFirstVertex(0);
    group.SetNumVertices(0);
    group.SetFirstIndex(0);
    group.SetNumIndices(0);
    group.SetFirstEdge(0);
    group.SetNumEdges(0);
    this->meshGroups.Append(group);
}

void
Mesh::AppendMesh(const Ptr<Mesh>& mesh, const matrix44& m)
{
    z_assert(this->inAppend);
    // The getter also asserts that the source is loaded, which rules out appending a mesh to
    // itself, as this one is not loaded yet.
    z_assert(mesh->GetVertexWidth() == this->vertexWidth);
    z_assert(this->appendVertexIndex + mesh->GetNumVertices() <= this->numVertices);
    z_assert(this->appendIndicesIndex + mesh->GetNumIndices() <= this->numIndices);
    zMeshGroup& group = this->meshGroups[0];
    // Vertices already present before this mesh. If the first mesh had 8, index 0 of the second
    // becomes 8.
    const int base = group.GetNumVertices();
    const float* src = mesh->GetVertexPointer();
    for (int v = 0; v < mesh->GetNumVertices(); v++)
    {
        float* dst = this->vertices + (this->appendVertexIndex + v) * this->vertexWidth;
        const float* s = src + v * this->vertexWidth;
        const vector3 p = m.transform_coord(vector3(s[0], s[1], s[2]));
        dst[0] = p.x;
        dst[1] = p.y;
        dst[2] = p.z;
        // Components after the position are copied as they are, so a direction stored there is not
        // turned by the matrix.
        for (int c = 3; c < this->vertexWidth; c++)
        {
            dst[c] = s[c];
        }
    }
    this->appendVertexIndex += mesh->GetNumVertices();
    const int* idx = mesh->GetIndexPointer();
    for (int i = 0; i < mesh->GetNumIndices(); i++)
    {
        this->indices[this->appendIndicesIndex + i] = idx[i] + base;
    }
    this->appendIndicesIndex += mesh->GetNumIndices();
    group.SetNumIndices(group.GetNumIndices() + mesh->GetNumIndices());
    group.SetNumVertices(group.GetNumVertices() + mesh->GetNumVertices());
    // Runs over everything appended so far, so the box is complete after the last call and
    // EndAppend need not compute it.
    this->UpdateGroupBoundingBoxes();
}

void
Mesh::EndAppend()
{
    z_assert(!this->isLoaded);
    z_assert(this->inAppend);
    z_assert(this->appendVertexIndex == this->numVertices);
    z_assert(this->appendIndicesIndex == this->numIndices);
    this->appendVertexIndex = 0;
    this->appendIndicesIndex = 0;
    this->inAppend = false;
    // From here the mesh behaves like one read from a file, and Load or BeginAppend on it would
    // fail their asserts.
    this->isLoaded = true;
    this->BuildOdeTriMeshDatas();
}
} // namespace Physics
