//------------------------------------------------------------------------------
//  physicsproperty.cc
//------------------------------------------------------------------------------
#include "framework/properties/physicsproperty.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/managers/categorymanager.h"
#include "framework/message/entitymessages.h"
#include "framework/message/getphysicsentity.h"
#include "framework/message/movemessages.h"
#include "framework/physics/entity.h"
#include "framework/physics/level.h"
#include "framework/physics/server.h"
#include "framework/physics/shape.h"
#include "framework/physics/stateentity.h"

namespace Attr
{
// Keeps a physics entity and its game entity in step, in both directions. Messages push a
// transform or an impulse into the physics entity, and the after-move callback sends a changed
// transform back as a synchronous message. Both classes create their physics entity on the first
// enabling and share one routine that places, filters and attaches it; disabling detaches it but
// keeps it for the next enabling, and deactivation drops it. While the property is enabled the
// pointer is set, which the message and callback code relies on.
const AttributeDefinition PhysicCategory("PhysicCategory", ReadOnly, "Pickable", NameForm);
} // namespace Attr

namespace Properties
{
FoundationImplementClass(Properties::PhysicsProperty, Properties::AbstractPhysicsProperty);
FoundationImplementClass(Properties::StatePhysicsProperty, Properties::PhysicsProperty);

namespace
{
/// the physics server's current level; null in a world loaded without physics
Physics::Level*
CurrentPhysicsLevel()
{
    return Physics::Server::HasInstance() ? Physics::Server::Instance()->GetLevel() : 0;
}

// For callers that need a level: it stops on a missing one, so EnablePhysics tests
// CurrentPhysicsLevel before it gets here.
Physics::Level*
PhysicsLevel()
{
    Physics::Level* physicsLevel = CurrentPhysicsLevel();
    z_assert(physicsLevel);
    return physicsLevel;
}
} // namespace

//------------------------------------------------------------------------------
PhysicsProperty::PhysicsProperty()
{
}

PhysicsProperty::~PhysicsProperty()
{
    z_assert(!this->physicsEntity.isvalid());
}

void
PhysicsProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::SetTransform::Id);
    this->RegisterMessage(Message::ApplyImpulseAtPos::Id);
    this->RegisterMessage(Message::GetPhysicsEntity::Id);
    AbstractPhysicsProperty::SetupAcceptedMessages();
}

void
PhysicsProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(0 != msg);
    // While physics is off these messages go to the base alone, and a GetPhysicsEntity message is
    // not filled in here.
    if (this->IsEnabled())
    {
        if (msg->CheckId(Message::SetTransform::Id))
        {
            this->physicsEntity->SetTransform(static_cast<Message::SetTransform*>(msg)->GetMatrix());
        }
        else if (msg->CheckId(Message::ApplyImpulseAtPos::Id))
        {
            z_assert(this->physicsEntity.isvalid());
            Message::ApplyImpulseAtPos* impulse = static_cast<Message::ApplyImpulseAtPos*>(msg);
            this->physicsEntity->ApplyImpulseAtPos(impulse->GetImpulse(), impulse->GetPosition(), impulse->GetMultiplyByMass());
        }
        else if (msg->CheckId(Message::GetPhysicsEntity::Id))
        {
            if (this->physicsEntity.isvalid())
            {
                static_cast<Message::GetPhysicsEntity*>(msg)->SetEntity(this->physicsEntity);
            }
        }
    }
    // a SetTransform also becomes an UpdateTransform, with physics or without
    AbstractPhysicsProperty::HandleMessage(msg);
}

void
PhysicsProperty::SetupCategoryAttrs()
{
    AbstractPhysicsProperty::SetupCategoryAttrs();
    Managers::CategoryManager* catManager = Managers::CategoryManager::Instance();
    catManager->AddCategoryAttr(Attr::VelocityVector);
    catManager->AddCategoryAttr(Attr::PhysicCategory);
}

void
PhysicsProperty::SetupCallbacks()
{
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::MoveAfter);
}

void
PhysicsProperty::OnDeactivate()
{
    // The base goes first: DisablePhysics needs the physics entity to take it out of the level, so
    // the pointer may be cleared only afterwards.
    AbstractPhysicsProperty::OnDeactivate();
    this->physicsEntity = 0;
}

void
PhysicsProperty::OnMoveAfter()
{
    // The enabled test has to stand first, since an entity without physics has a null pointer
    // here.
    if (!this->IsEnabled() || !this->physicsEntity->HasTransformChanged())
    {
        return;
    }
    Game::Entity* entity = this->GetEntity();
    Ptr<Message::UpdateTransform> update = Message::UpdateTransform::Create();
    update->SetMatrix(this->physicsEntity->GetTransform());
    entity->SendSync(update);
    if (entity->HasAttr(Attr::VelocityVector))
    {
        entity->SetVector3(Attr::VelocityVector, this->physicsEntity->GetVelocity());
    }
}

//------------------------------------------------------------------------------
Physics::Entity*
PhysicsProperty::GetPhysicsEntity() const
{
    return this->physicsEntity.get_unsafe();
}

Util::GfxPhysicsEntity*
PhysicsProperty::GetGfxPhysicsEntity() const
{
    // a physics entity whose file gave no composite has nothing to draw
    if (this->physicsEntity.isvalid() && this->physicsEntity->GetComposite())
    {
        return this->physicsEntity.get_unsafe();
    }
    return 0;
}

Util::GfxPhysicsStateEntity*
PhysicsProperty::GetGfxPhysicsStateEntity() const
{
    // GetGfxPhysicsEntity covers the null pointer and the missing composite, so the type test may
    // dereference; the type test in turn makes the cast below valid.
    if (this->GetGfxPhysicsEntity() && this->physicsEntity->IsA(Physics::StateEntity::RTTI))
    {
        return static_cast<Physics::StateEntity*>(this->physicsEntity.get_unsafe());
    }
    return 0;
}

//------------------------------------------------------------------------------
unsigned int
PhysicsProperty::CategoryBits(const zString& name)
{
    // An empty value differs from a missing attribute: AttachPhysicsEntity passes "Pickable" for
    // an entity without the attribute, while an empty string gives no category bits.
    if (name.IsEmpty())
    {
        return 0;
    }
    static const unsigned int named[] = {
        Physics::Shape::None,         Physics::Shape::Camera,       Physics::Shape::Pickable,
        Physics::Shape::Character,    Physics::Shape::Trigger,      Physics::Shape::Probe,
        Physics::Shape::TriggerProbe, Physics::Shape::Dummy,        Physics::Shape::Dynamic,
        Physics::Shape::Environment,  Physics::Shape::NavMapBorder, Physics::Shape::Static,
        Physics::Shape::User1,        Physics::Shape::User2,        Physics::Shape::User,
        Physics::Shape::All,
    };
    // The names come from Physics::Shape and the table holds just the bits, so a new category
    // needs an entry there; without one its name is reported as unknown and "Pickable" is used.
    for (unsigned int bits : named)
    {
        if (Physics::Shape::CategoryToString(bits) == name)
        {
            return bits;
        }
    }
    // the value comes from a database, possibly a saved game: no stop for it
    z_printf("PhysicsProperty: unknown collide category '%s'; 'Pickable' is used\n", Core::QuotedText(name.Get()).Get());
    return Physics::Shape::Pickable;
}

void
PhysicsProperty::AttachPhysicsEntity()
{
    Game::Entity* entity = this->GetEntity();
    // Transform, category and mask are set before AttachEntity, so the physics entity enters the
    // level where the game entity stands and with its final filtering.
    this->physicsEntity->SetTransform(entity->GetTransform());
    const unsigned int category =
        CategoryBits(entity->HasAttr(Attr::PhysicCategory) ? entity->GetString(Attr::PhysicCategory) : zString("Pickable"));
    this->physicsEntity->SetCollideCategory(category);
    this->physicsEntity->SetCollideMask(Physics::Shape::CategoryCollideMask(category));
    PhysicsLevel()->AttachEntity(this->physicsEntity);
    // Named with its class, since a virtual call would enter the overriding EnablePhysics again.
    // It comes last because it marks the property enabled.
    AbstractPhysicsProperty::EnablePhysics();
}

void
PhysicsProperty::EnablePhysics()
{
    // Enabling can leave physics off: the conditions below return without marking the property
    // enabled, so a caller that needs physics has to ask IsEnabled afterwards.
    z_assert(!this->IsEnabled());
    Game::Entity* entity = this->GetEntity();
    // an empty composite name is no physics, as a missing one
    if (!entity->HasAttr(Attr::Physics) || entity->GetString(Attr::Physics).IsEmpty() || 0 == CurrentPhysicsLevel())
    {
        return;
    }
    // Created once and reused, so a changed "Physics" attribute takes effect after the next
    // deactivation, which drops the physics entity.
    if (!this->physicsEntity.isvalid())
    {
        this->physicsEntity = Physics::Entity::Create();
        this->physicsEntity->SetResourceName(entity->GetString(Attr::Physics));
        this->physicsEntity->SetUserData((int)entity->GetUniqueId());
    }
    this->AttachPhysicsEntity();
}

void
PhysicsProperty::DisablePhysics()
{
    z_assert(this->IsEnabled());
    // The pointer is kept, so that EnablePhysics can attach the same physics entity again, at the
    // transform the game entity has by then.
    PhysicsLevel()->RemoveEntity(this->physicsEntity);
    AbstractPhysicsProperty::DisablePhysics();
}

//------------------------------------------------------------------------------
void
StatePhysicsProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::InternalSwitchActiveState::Id);
    PhysicsProperty::SetupAcceptedMessages();
}

void
StatePhysicsProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(0 != msg);
    if (msg->CheckId(Message::InternalSwitchActiveState::Id))
    {
        // A switch that arrives while physics is off is dropped and not kept for the next
        // enabling. With physics on or off, the base does not see this message.
        if (this->IsEnabled())
        {
            const zString& stateName = static_cast<Message::InternalSwitchActiveState*>(msg)->GetStateName();
            // The cast holds because this class creates its physics entity in its own
            // EnablePhysics, as a StateEntity.
            Physics::StateEntity* stateEntity = static_cast<Physics::StateEntity*>(this->physicsEntity.get());
            if (-1 != stateEntity->FindStateIndex(stateName))
            {
                stateEntity->SetState(stateName);
            }
        }
    }
    else
    {
        PhysicsProperty::HandleMessage(msg);
    }
}

// Repeats the tests of the base version instead of calling it, as that would create a plain
// Physics::Entity, and the cast in HandleMessage requires a StateEntity.
void
StatePhysicsProperty::EnablePhysics()
{
    z_assert(!this->IsEnabled());
    Game::Entity* entity = this->GetEntity();
    if (!entity->HasAttr(Attr::Physics) || entity->GetString(Attr::Physics).IsEmpty() || 0 == CurrentPhysicsLevel())
    {
        return;
    }
    if (!this->physicsEntity.isvalid())
    {
        this->physicsEntity = Physics::StateEntity::Create();
        this->physicsEntity->SetResourceName(entity->GetString(Attr::Physics));
        this->physicsEntity->SetUserData((int)entity->GetUniqueId());
    }
    this->AttachPhysicsEntity();
}
} // namespace Properties
