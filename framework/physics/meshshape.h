#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::MeshShape

    A static triangle-mesh shape over one group of a collide mesh, shared
    through the mesh cache. Born with the category "Environment" and its
    collide mask. Mesh shapes have no mass. All mesh shapes share one ODE
    ray geometry for DoRayCheck; it lives from the first mesh shape until
    DestroyRayGeom (the physics server calls it when it closes).
*/
#include "engine/mathlib/line3.h"
#include "framework/physics/shape.h"

namespace Physics
{
class Mesh;

class MeshShape : public Shape
{
    FoundationDeclareClass(MeshShape);
public:
    MeshShape();
    void RenderDebug(const matrix44& parent) override;
    /// false (and no geometry) when the mesh does not load
    bool Setup() override;
    void UpdateBoundingBox() override;

    void SetFilename(const zString& name) { this->filename = name; }
    const zString& GetFilename() const { return this->filename; }
    void SetMeshGroupIndex(int i) { this->meshGroupIndex = i; }
    int GetMeshGroupIndex() const { return this->meshGroupIndex; }
    /// a mesh built in memory
    void SetMesh(const Ptr<Mesh>& mesh);
    const Ptr<Mesh>& GetMesh() const { return this->sharedMesh; }
    /// fetches the mesh of the file name from the mesh cache again
    void ReloadMesh();
    /// the nearest hit of the line on this shape
    bool DoRayCheck(const line3& l, vector3& contact);
    static void DestroyRayGeom();

private:
    zString filename;
    int meshGroupIndex;
    Ptr<Mesh> sharedMesh;
    dGeomID odeTriMeshId;
    static dGeomID odeRayGeomId;
};
} // namespace Physics
FoundationRegisterClass(Physics::MeshShape);
