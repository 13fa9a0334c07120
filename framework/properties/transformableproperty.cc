//------------------------------------------------------------------------------
//  transformableproperty.cc
//------------------------------------------------------------------------------
#include "framework/properties/transformableproperty.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/managers/categorymanager.h"
#include "framework/message/entitymessages.h"

namespace Properties
{
// Moves an entity by message and keeps the on/off mark for physics on top of that. A SetTransform
// goes back to the entity as an UpdateTransform, which reaches this same property again and only
// then stores the matrix. The physics class switches through the virtual EnablePhysics and
// DisablePhysics, whose base versions assert that the mark really changes, so callers test it
// first.
FoundationImplementClass(Properties::TransformableProperty, Game::Property);
FoundationImplementClass(Properties::AbstractPhysicsProperty, Properties::TransformableProperty);

//------------------------------------------------------------------------------
void
TransformableProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::UpdateTransform::Id);
    this->RegisterMessage(Message::SetTransform::Id);
    Game::Property::SetupAcceptedMessages();
}

//------------------------------------------------------------------------------
void
TransformableProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(msg != 0);
    if (msg->CheckId(Message::UpdateTransform::Id))
    {
        // the entity writes it into "Transform" when it is saved
        this->GetEntity()->SetTransform(static_cast<Message::UpdateTransform*>(msg)->GetMatrix(), false);
    }
    else if (msg->CheckId(Message::SetTransform::Id))
    {
        // Nothing is stored in this branch. SendSync brings the new message back into
        // HandleMessage, where the branch above stores the matrix, so requests and plain notices
        // end in the same place.
        Ptr<Message::UpdateTransform> update = Message::UpdateTransform::Create();
        update->SetMatrix(static_cast<Message::SetTransform*>(msg)->GetMatrix());
        this->GetEntity()->SendSync(update);
    }
    else
    {
        Game::Property::HandleMessage(msg);
    }
}

//------------------------------------------------------------------------------
void
TransformableProperty::SetupCategoryAttrs()
{
    Game::Property::SetupCategoryAttrs();
    Managers::CategoryManager::Instance()->AddCategoryAttr(Attr::Transform);
}

//------------------------------------------------------------------------------
AbstractPhysicsProperty::AbstractPhysicsProperty() :
    enabled(false)
{
}

// Only the mark is cleared here, because the subclass part is already gone. A subclass that holds
// physics objects has to release them in its own destructor.
AbstractPhysicsProperty::~AbstractPhysicsProperty()
{
    if (this->enabled)
    {
        // a destructor runs this class's own version
        this->DisablePhysics();
    }
}

int
AbstractPhysicsProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void
AbstractPhysicsProperty::OnActivate()
{
    TransformableProperty::OnActivate();
    this->EnablePhysics();
}

void
AbstractPhysicsProperty::OnDeactivate()
{
    // SetEnabled(false) may have switched physics off earlier, and a second DisablePhysics would
    // hit its assert.
    if (this->IsEnabled())
    {
        this->DisablePhysics();
    }
    TransformableProperty::OnDeactivate();
}

Physics::Entity*
AbstractPhysicsProperty::GetPhysicsEntity() const
{
    return 0;
}

void
AbstractPhysicsProperty::EnablePhysics()
{
    z_assert(!this->IsEnabled());
    this->enabled = true;
}

void
AbstractPhysicsProperty::DisablePhysics()
{
    z_assert(this->IsEnabled());
    this->enabled = false;
}

Util::GfxPhysicsEntity*
AbstractPhysicsProperty::GetGfxPhysicsEntity() const
{
    return 0;
}

Util::GfxPhysicsStateEntity*
AbstractPhysicsProperty::GetGfxPhysicsStateEntity() const
{
    return 0;
}

void
AbstractPhysicsProperty::SetEnabled(bool enable)
{
    // A repeated request is dropped here, before the asserts. The mark itself is changed by the
    // base EnablePhysics and DisablePhysics, so an override that returns without calling its base
    // leaves it as it was.
    if (enable != this->enabled)
    {
        if (enable)
        {
            this->EnablePhysics();
        }
        else
        {
            this->DisablePhysics();
        }
    }
}
} // namespace Properties
