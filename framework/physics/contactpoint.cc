//------------------------------------------------------------------------------
//  contactpoint.cc
//------------------------------------------------------------------------------
#include "framework/physics/contactpoint.h"
#include "framework/physics/composite.h"
#include "framework/physics/entity.h"
#include "framework/physics/server.h"

namespace Physics
{
// Turns the ids kept in a contact into live objects through the server's registry; the result is
// null without a server, a registered entity or a composite.
Entity*
ContactPoint::GetEntity() const
{
    if (0 == this->entityId || !Server::HasInstance())
    {
        return 0;
    }
    return Server::Instance()->FindEntityByUniqueId(this->entityId);
}

RigidBody*
ContactPoint::GetRigidBody() const
{
    // The body id is looked up only inside this entity's composite, so both ids must resolve.
    Entity* entity = this->GetEntity();
    if (0 == entity || 0 == entity->GetComposite())
    {
        return 0;
    }
    return entity->GetComposite()->FindBodyByUniqueId(this->rigidBodyId);
}
} // namespace Physics
