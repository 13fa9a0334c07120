//------------------------------------------------------------------------------
//  filterset.cc
//------------------------------------------------------------------------------
#include "framework/physics/filterset.h"
#include "framework/physics/entity.h"
#include "framework/physics/rigidbody.h"
#include "framework/physics/shape.h"

namespace Physics
{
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
} // namespace Physics
