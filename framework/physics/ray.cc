//------------------------------------------------------------------------------
//  ray.cc
//------------------------------------------------------------------------------
#include "framework/physics/ray.h"
#include <ode/ode.h>
#include "framework/physics/entity.h"
#include "framework/physics/level.h"
#include "framework/physics/odeutil.h"
#include "framework/physics/rigidbody.h"
#include "framework/physics/server.h"
#include "framework/physics/shape.h"

namespace Physics
{
// Casts a ray through the level's common ODE space and turns each hit into a ContactPoint.
// DoRayCheck places the ODE ray in the world, then dSpaceCollide2 calls OdeRayCallback for the
// candidate pairs. The callback gets the ray through its data pointer but finds the output array
// in the static contactsArray, which is set only while a cast runs, so two casts must not overlap.
FoundationImplementClass(Physics::Ray, Foundation::RefCounted);
Util::Array<ContactPoint>* Ray::contactsArray = 0;

Ray::Ray() : vec(0.0f, 1.0f, 0.0f), normVec(0.0f, 0.0f, 0.0f)
{
    this->odeRayId = dCreateRay(0, 1.0);
}

Ray::~Ray()
{
    z_assert(0 == contactsArray);
    dGeomDestroy(this->odeRayId);
}

void
Ray::SetVector(const vector3& v)
{
    this->vec = v;
    this->normVec = v;
    this->normVec.norm();
}

int
Ray::DoRayCheck(const matrix44& transform, Util::Array<ContactPoint>& contacts, bool backFaceCulling)
{
    const int before = contacts.Size();
    const vector3 start = transform * this->orig;
    // Both ends go through the transform, so its scale counts: a vector of length 10 under a
    // uniform scale of 2 casts 20 units. A zero length returns before ODE is touched, as it gives
    // no direction.
    const vector3 end = transform * (this->orig + this->vec);
    vector3 dir = end - start;
    const float length = dir.len();
    if (length <= 0.0f)
    {
        return 0;
    }
    dir.norm();
    this->worldStart = start;
    this->worldUnit = dir;
    dGeomSetCategoryBits(this->odeRayId, 0xffffffff);
    dGeomSetCollideBits(this->odeRayId, this->excludeFilterSet.GetCategoryMask());
    dGeomRaySet(this->odeRayId, start.x, start.y, start.z, dir.x, dir.y, dir.z);
    dGeomRaySetLength(this->odeRayId, length);
    dGeomRaySetFirstContact(this->odeRayId, 0);
    dGeomRaySetBackfaceCull(this->odeRayId, backFaceCulling ? 1 : 0);
    contactsArray = &contacts;
    dSpaceCollide2((dGeomID)Server::Instance()->GetOdeCommonSpaceId(), this->odeRayId, this, &Ray::OdeRayCallback);
    contactsArray = 0;
    return contacts.Size() - before;
}

void
Ray::OdeRayCallback(void* data, dGeomID o1, dGeomID o2)
{
    z_assert(data != 0);
    z_assert(o1 != o2);
    z_assert(Ray::contactsArray);
    Ray* self = (Ray*)data;
    z_assert(self->IsInstanceOf(Ray::RTTI));
    // A space in the pair is opened by colliding its contents with the ray, which comes back here
    // until both sides are plain geometries.
    if (dGeomIsSpace(o1) || dGeomIsSpace(o2))
    {
        dSpaceCollide2(o1, o2, data, &Ray::OdeRayCallback);
        return;
    }
    dGeomID other = (o1 == self->odeRayId) ? o2 : o1;
    Shape* shape = (Shape*)dGeomGetData(other);
    if (0 == shape || self->excludeFilterSet.CheckShape(shape))
    {
        return;
    }
    dContactGeom found[16];
    const int n = dCollide(other, self->odeRayId, 16, found, sizeof(dContactGeom));
    for (int i = 0; i < n; i++)
    {
        ContactPoint p;
        // For a ray, ODE reports the distance from the start as depth: start (0, 5, 0), direction
        // (0, -1, 0) and depth 3 give (0, 2, 0).
        p.position = self->worldStart + self->worldUnit * (float)found[i].depth;
        p.upVector = Ode::FromOde(found[i].normal);
        p.depth = (float)found[i].depth;
        p.entityId = shape->GetEntity() ? shape->GetEntity()->GetUniqueId() : 0;
        p.rigidBodyId = shape->GetRigidBody() ? shape->GetRigidBody()->GetUniqueId() : 0;
        p.materialType = shape->GetMaterialType();
        contactsArray->Append(p);
    }
}
} // namespace Physics
