//------------------------------------------------------------------------------
//  meshshape.cc
//------------------------------------------------------------------------------
#include "framework/physics/meshshape.h"
#include "engine/gfx2/zgfxserver2.h"
#include "framework/managers/debugmanager.h"
#include "framework/physics/mesh.h"
#include "framework/physics/meshcache.h"
#include "framework/physics/odeutil.h"

namespace Physics
{
// Makes a collision shape from one group of a shared mesh. The mesh comes from SetMesh or, by file
// name, from the mesh cache; Setup checks the group and builds an ODE tri-mesh geom over the
// mesh's data. Ray checks of all mesh shapes go through one static ray geom, which the first
// constructor creates and DestroyRayGeom removes.
FoundationImplementClass(Physics::MeshShape, Physics::Shape);
dGeomID MeshShape::odeRayGeomId = 0;

MeshShape::MeshShape() : meshGroupIndex(0), odeTriMeshId(0)
{
    this->type = MeshShapeType;
    this->categoryBits = Environment;
    this->collideBits = CategoryCollideMask(Environment);
    if (0 == odeRayGeomId)
    {
        // The ray is in no space, so it takes part only in the direct dCollide call of DoRayCheck.
        // Backface culling lets it pass through triangles hit from behind.
        odeRayGeomId = dCreateRay(0, 1.0);
        dGeomRaySetFirstContact(odeRayGeomId, 1);
        dGeomRaySetBackfaceCull(odeRayGeomId, 1);
        dGeomRaySetClosestHit(odeRayGeomId, 1);
    }
}

void
MeshShape::DestroyRayGeom()
{
    if (odeRayGeomId)
    {
        dGeomDestroy(odeRayGeomId);
        // Zeroed so that the next MeshShape constructed makes a new ray; until then DoRayCheck
        // asserts.
        odeRayGeomId = 0;
    }
}

void
MeshShape::SetMesh(const Ptr<Mesh>& mesh)
{
    z_assert(mesh.isvalid());
    this->sharedMesh = mesh;
    this->boundingBoxDirty = true;
}

void
MeshShape::ReloadMesh()
{
    if (this->filename.IsValid())
    {
        // A file the cache already holds is not read again; the same mesh comes back.
        this->sharedMesh = MeshCache::Instance()->GetMesh(this->filename);
    }
    this->boundingBoxDirty = true;
}

bool
MeshShape::Setup()
{
    if (!Shape::Setup())
    {
        return false;
    }
    // A mesh given through SetMesh wins over the file name.
    if (this->filename.IsValid() && !this->sharedMesh.isvalid())
    {
        this->sharedMesh = MeshCache::Instance()->GetMesh(this->filename);
    }
    if (!this->sharedMesh.isvalid())
    {
        z_printf("Physics::MeshShape: no collide mesh '%s'\n", Core::QuotedText(this->filename.Get()).Get());
        return false;
    }
    if (this->meshGroupIndex < 0 || this->meshGroupIndex >= this->sharedMesh->GetNumGroups())
    {
        z_printf("Physics::MeshShape: mesh '%s' has no group %d\n", Core::QuotedText(this->filename.Get()).Get(), this->meshGroupIndex);
        return false;
    }
    this->boundingBoxDirty = true;
    // The geom uses tri-mesh data owned by the mesh, so sharedMesh must be held as long as the
    // geom exists.
    this->odeTriMeshId = dCreateTriMesh(0, this->sharedMesh->GetTriMeshData(this->meshGroupIndex), 0, 0, 0);
    this->InitGeom(this->odeTriMeshId);
    return true;
}

void
MeshShape::UpdateBoundingBox()
{
    // IsLoaded is tested before GetNumGroups, which asserts it.
    if (this->sharedMesh.isvalid() && this->sharedMesh->IsLoaded() && this->meshGroupIndex >= 0 &&
        this->meshGroupIndex < this->sharedMesh->GetNumGroups())
    {
        this->boundingBox = this->sharedMesh->GetGroupBoundingBox(this->meshGroupIndex);
    }
    else
    {
        Shape::UpdateBoundingBox();
    }
}

bool
MeshShape::DoRayCheck(const line3& l, vector3& contact)
{
    z_assert(0 < l.length());
    z_assert_as(0 != MeshShape::odeRayGeomId, "0 != MeshShape::odeRayGeomId");
    z_assert(this->IsValid());
    // The line is a start b and a vector m that carries its length; ODE wants a unit direction and
    // a separate length. With m (0, -4, 0) the direction is (0, -1, 0) and the length 4, so
    // nothing beyond the line's end is hit.
    vector3 dir = l.m;
    dir.norm();
    // The ray is shared, so length and position are set anew for each check.
    dGeomRaySetLength(odeRayGeomId, l.length());
    dGeomRaySet(odeRayGeomId, l.b.x, l.b.y, l.b.z, dir.x, dir.y, dir.z);
    dContactGeom c;
    if (dCollide(this->odeGeomId, odeRayGeomId, 1, &c, sizeof(dContactGeom)) <= 0)
    {
        return false;
    }
    contact = Ode::FromOde(c.pos);
    return true;
}

void
MeshShape::RenderDebug(const matrix44& parent)
{
    if (!Managers::DebugManager::HasInstance() || !this->IsAttached() || !this->sharedMesh.isvalid() ||
        !zGfxServer2::HasInstance() || !zGfxServer2::Instance()->InBeginShapes())
    {
        return;
    }
    const int flags = Managers::DebugManager::Instance()->GetFlags();
    const bool border = 0 != (this->categoryBits & NavMapBorder);
    vector4 color(0.0f, 0.0f, 0.0f, 0.0f);
    if ((flags & 0x2) && !border)
    {
        color = this->GetDebugColor();
    }
    else if ((flags & 0x4) && border)
    {
        color = vector4(1.0f, 0.3f, 0.2f, 0.5f);
    }
    else if (0 == (flags & 0x6))
    {
        return;
    }
    const Mesh* mesh = this->sharedMesh.get();
    // Three indices make a triangle. The whole vertex buffer is passed because the group's indices
    // count from its start.
    zGfxServer2::Instance()->DrawShapeIndexedPrimitives(
        zGfxServer2::TriangleList, mesh->GetGroupNumIndices(this->meshGroupIndex) / 3, mesh->GetVertexPointer(),
        mesh->GetNumVertices(), mesh->GetVertexWidth(), mesh->GetGroupIndexPointer(this->meshGroupIndex),
        zGfxServer2::Index32, this->transform * parent, color);
}
} // namespace Physics
