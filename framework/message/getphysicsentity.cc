//------------------------------------------------------------------------------
//  getphysicsentity.cc
//------------------------------------------------------------------------------
#include "framework/message/getphysicsentity.h"
#include "framework/physics/entity.h"

namespace Message
{
FoundationImplementClass(Message::GetPhysicsEntity, Message::Msg);
MessageImplementId(GetPhysicsEntity);

GetPhysicsEntity::GetPhysicsEntity()
{
}

GetPhysicsEntity::~GetPhysicsEntity()
{
}

void
GetPhysicsEntity::SetEntity(Physics::Entity* e)
{
    // Storing the raw pointer in the Ptr takes a reference, so the entity lives at least as long
    // as the answered message holds it, even if its property drops it.
    this->physicsEntity = e;
}
} // namespace Message
