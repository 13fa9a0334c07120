#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::Mesh

    A triangle mesh for collision: the vertex buffer and the 32-bit index
    buffer of a mesh file (text z3d2 or binary ZVX2), its mesh groups and
    one ODE tri-mesh data object per group. Indices refer into the whole
    vertex buffer. A mesh can also be assembled in memory from loaded
    meshes under transforms (BeginAppend, AppendMesh..., EndAppend); it
    then has one group covering everything.

    Mesh files are outside input: a file that cannot be read, or whose
    groups or indices leave its buffers, or a group without a triangle,
    is refused with a message and Load returns false.
*/
#include <ode/common.h>
#include <ode/collision_trimesh.h>
#include "engine/gfx2/zmeshgroup.h"
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "foundation/util/fixedarray.h"
#include "framework/foundation/refcounted.h"

namespace Physics
{
class Mesh : public Foundation::RefCounted
{
    FoundationDeclareClass(Mesh);
public:
    Mesh();

    void SetFilename(const zString& name) { this->filename = name; }
    const zString& GetFilename() const { return this->filename; }
    bool IsLoaded() const { return this->isLoaded; }
    /// reads the file; false with a message when it is refused
    bool Load();
    void Unload();

    int GetNumVertices() const;
    int GetNumIndices() const;
    int GetVertexWidth() const;
    const float* GetVertexPointer() const;
    const int* GetIndexPointer() const;
    int GetNumGroups() const;
    int GetGroupNumVertices(int group) const;
    int GetGroupNumIndices(int group) const;
    /// the vertex buffer from the group's first vertex
    const float* GetGroupVertexPointer(int group) const;
    /// the index buffer from the group's first index
    const int* GetGroupIndexPointer(int group) const;
    const bbox3& GetGroupBoundingBox(int group) const;
    dTriMeshDataID GetTriMeshData(int group) const;

    /// starts a mesh in memory of these totals
    void BeginAppend(int numVertices, int numIndices, int vertexWidth);
    /// appends a loaded mesh; positions go through the matrix, the rest is copied
    void AppendMesh(const Ptr<Mesh>& mesh, const matrix44& m);
    void EndAppend();

protected:
    ~Mesh() override;

private:
    bool Refuse(const char* fmt, const char* detail);
    void BuildOdeTriMeshDatas();
    void DeleteOdeTriMeshDatas();
    void UpdateGroupBoundingBoxes();
    void FreeBuffers();

    zString filename;
    int vertexWidth;
    int numVertices;
    int numIndices;
    float* vertices;
    int* indices;
    bool isLoaded;
    bool inAppend;
    int appendVertexIndex;
    int appendIndicesIndex;
    Util::Array<zMeshGroup> meshGroups;
    Util::FixedArray<dTriMeshDataID> triMeshIds;
};
} // namespace Physics
FoundationRegisterClass(Physics::Mesh);
