//------------------------------------------------------------------------------
//  filterset.cc
//------------------------------------------------------------------------------
#include "framework/physics/filterset.h"
#include "framework/physics/entity.h"
#include "framework/physics/rigidbody.h"
#include "framework/physics/server.h"
#include "framework/physics/shape.h"

namespace Physics
{
// Decides which shapes a filter matches and probes a path with four parallel rays. CheckShape
// returns true at the first criterion met, and having no category bit in common with the mask
// counts as one. RayBundleCheck hands its filter to the server for each ray and keeps the nearest
// contact.
bool
FilterSet::CheckShape(const Shape* shape) const
{
    z_assert(shape);
    if (0 == (shape->GetCategoryBits() & this->categoryMask))
    {
        return true;
    }
    if (this->CheckMaterialType(shape->GetMaterialType()))
    {
        return true;
    }
    if (shape->GetEntity() && this->CheckEntityId(shape->GetEntity()->GetUniqueId()))
    {
        return true;
    }
    if (shape->GetRigidBody() && this->CheckRigidBodyId(shape->GetRigidBody()->GetUniqueId()))
    {
        return true;
    }
    return false;
}

bool
RayBundleCheck(const vector3& start, const vector3& end, const vector3& up, const vector3& side, float radius,
               const FilterSet& excludeSet, float& outDistance)
{
    const vector3 vec = end - start;
    outDistance = vec.len();
    bool found = false;
    const vector3 offsets[4] = { up * radius, up * -radius, side * radius, side * -radius };
    Server* server = Server::Instance();
    for (const vector3& offset : offsets)
    {
        server->RayCheck(start + offset, vec, excludeSet, true);
        const Util::Array<ContactPoint>& contacts = server->GetContactPoints();
        for (IndexT i = 0; i < contacts.Size(); i++)
        {
            // Measured from the centre start, not from the offset ray's own origin: with radius 3,
            // a hit 4 ahead gives 5. If no contact is nearer than the path length, outDistance
            // keeps that length and the result is false.
            const float d = (contacts[i].position - start).len();
            if (d < outDistance)
            {
                outDistance = d;
                found = true;
            }
        }
    }
    return found;
}
} // namespace Physics
