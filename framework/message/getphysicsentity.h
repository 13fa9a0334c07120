#pragma once
//------------------------------------------------------------------------------
/**
    @class Message::GetPhysicsEntity
    Result: the entity's physics entity, from an active physics property;
    empty otherwise.
*/
#include "framework/message/msg.h"

namespace Physics
{
class Entity;
}

namespace Message
{
class GetPhysicsEntity : public Msg
{
    FoundationDeclareClass(GetPhysicsEntity);
    MessageDeclareId();
public:
    GetPhysicsEntity();
    void SetEntity(Physics::Entity* e);
    Physics::Entity* GetEntity() const { return this->physicsEntity.get_unsafe(); }

protected:
    ~GetPhysicsEntity() override;

private:
    Ptr<Physics::Entity> physicsEntity;
};
} // namespace Message
