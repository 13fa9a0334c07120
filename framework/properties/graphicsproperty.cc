//------------------------------------------------------------------------------
//  graphicsproperty.cc
//------------------------------------------------------------------------------
#include "framework/properties/graphicsproperty.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/level.h"
#include "framework/managers/categorymanager.h"
#include "framework/message/entitymessages.h"
#include "framework/properties/transformableproperty.h"
#include "framework/util/gfxentitybuilders.h"
#include "framework/util/gfxlevel.h"

namespace Properties
{
// Turns an entity's "Graphics" attribute into graphics entities that sit in the current graphics
// level from activation to deactivation. Both concrete properties take the same path: OnActivate
// calls the virtual SetupGraphicsEntity, which passes the resource name through CheckResourceName
// before creating anything, and messages then move what was created. One keeps an array and can
// follow physics bodies; the other keeps a single pointer and knows only the entity transform.
// Either may end up holding nothing, so later steps must cope with that. Deactivation has to come
// before destruction, because the destructors assert that nothing is held.
FoundationImplementClass(Properties::AbstractGraphicsProperty, Game::Property);
FoundationImplementClass(Properties::GraphicsProperty, Properties::AbstractGraphicsProperty);
FoundationImplementClass(Properties::SimpleGraphicsProperty, Properties::AbstractGraphicsProperty);

namespace
{
// Looked up anew on each call instead of cached, so the answer follows the properties the entity
// has at that moment. Callers must test for null.
AbstractPhysicsProperty*
FindPhysicsProperty(const Game::Property* p)
{
    return static_cast<AbstractPhysicsProperty*>(p->GetEntity()->FindProperty(AbstractPhysicsProperty::RTTI));
}

/// takes an entity out of the level it sits in
void
RemoveFromLevel(Graphics::Entity* entity)
{
    // An entity without a cell is in no level and is skipped, so the level is required only when
    // there is something to remove.
    if (entity->GetCell())
    {
        Graphics::Level* level = Util::GfxLevel::Get();
        z_assert(0 != level);
        level->RemoveEntity(entity);
    }
}

/// a world loaded without graphics (no current graphics level) gets no
/// graphics entities; an empty resource name is data, not a programming
/// fault: it gets a message and no graphics
bool
CheckResourceName(const Game::Property* p, const zString& resourceName)
{
    // Tested before the name, so a world without graphics stays silent even when the name is empty
    // too.
    if (0 == Util::GfxLevel::Get())
    {
        return false;
    }
    if (resourceName.IsValid())
    {
        return true;
    }
    z_printf("*** RESOURCE ERROR: %s: no graphics resource on an entity of category '%s'\n",
             p->GetClassName().Get(), Core::QuotedText(p->GetEntity()->GetCategory().Get()).Get());
    return false;
}
} // namespace

//------------------------------------------------------------------------------
int
AbstractGraphicsProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

// Both SetupGraphicsEntity versions get the name through this virtual, so an override changes the
// resource for either kind of property.
zString
AbstractGraphicsProperty::GetGraphicsResource() const
{
    return this->GetEntity()->GetString(Attr::Graphics);
}

//------------------------------------------------------------------------------
GraphicsProperty::GraphicsProperty() :
    graphicsEntities(0, 4)
{
}

GraphicsProperty::~GraphicsProperty()
{
    z_assert(this->graphicsEntities.Size() == 0);
}

// Each id registered here needs its own branch in HandleMessage; the base adds its ids afterwards.
void
GraphicsProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::UpdateTransform::Id);
    this->RegisterMessage(Message::GfxSetVisible::Id);
    this->RegisterMessage(Message::GfxGetGraphicsEntities::Id);
    AbstractGraphicsProperty::SetupAcceptedMessages();
}

void
GraphicsProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(msg);
    if (msg->CheckId(Message::UpdateTransform::Id))
    {
        // Passing false means that the matrix counts only for an entity without a physics
        // property.
        this->UpdateTransform(static_cast<Message::UpdateTransform*>(msg)->GetMatrix(), false);
    }
    else if (msg->CheckId(Message::GfxSetVisible::Id))
    {
        this->SetVisible(static_cast<Message::GfxSetVisible*>(msg)->GetVisible());
    }
    else if (msg->CheckId(Message::GfxGetGraphicsEntities::Id))
    {
        static_cast<Message::GfxGetGraphicsEntities*>(msg)->SetEntities(this->graphicsEntities);
    }
    else
    {
        AbstractGraphicsProperty::HandleMessage(msg);
    }
}

void
GraphicsProperty::SetupCategoryAttrs()
{
    AbstractGraphicsProperty::SetupCategoryAttrs();
    Managers::CategoryManager::Instance()->AddCategoryAttr(Attr::Graphics);
}

void
GraphicsProperty::OnActivate()
{
    AbstractGraphicsProperty::OnActivate();
    this->SetupGraphicsEntity();
}

void
GraphicsProperty::OnDeactivate()
{
    // Removal comes before Clear because the array holds the pointers needed to find the entities;
    // cleared first, attached ones could no longer be taken out from here.
    for (IndexT i = 0; i < this->graphicsEntities.Size(); i++)
    {
        RemoveFromLevel(this->graphicsEntities[i].get());
    }
    this->graphicsEntities.Clear();
    AbstractGraphicsProperty::OnDeactivate();
}

//------------------------------------------------------------------------------
void
GraphicsProperty::SetupGraphicsEntity()
{
    const zString resourceName = this->GetGraphicsResource();
    if (!CheckResourceName(this, resourceName))
    {
        return;
    }
    AbstractPhysicsProperty* physProperty = FindPhysicsProperty(this);
    // Null when the physics property is absent, disabled or has no physics entity; all three lead
    // to the segment branch below. The choice is made once per activation.
    Util::GfxPhysicsEntity* physEntity =
        (physProperty && physProperty->IsEnabled()) ? physProperty->GetGfxPhysicsEntity() : 0;
    if (physEntity)
    {
        this->graphicsEntities = Util::PhysicsGfxUtil::CreateGraphicsEntities(physEntity);
        // A physics entity must yield at least one graphics entity; the resource is applied only
        // in the next step.
        z_assert(this->graphicsEntities.Size() > 0);
        Util::PhysicsGfxUtil::SetupGraphicsEntities(resourceName, physEntity, this->graphicsEntities, true);
    }
    else
    {
        this->graphicsEntities =
            Util::SegmentedGfxUtil::CreateGraphicsEntities(resourceName, this->GetEntity()->GetTransform(), true);
    }
}

void
GraphicsProperty::UpdateTransform(const matrix44& transform, bool setDirectly)
{
    // Three outcomes: setDirectly or no physics property uses the matrix; enabled physics ignores
    // the matrix and reads the bodies; disabled physics leaves everything where it is.
    AbstractPhysicsProperty* physProperty = FindPhysicsProperty(this);
    if (setDirectly || 0 == physProperty)
    {
        for (IndexT i = 0; i < this->graphicsEntities.Size(); i++)
        {
            // Every entity gets the same matrix, so the segments of one resource share one
            // transform.
            this->graphicsEntities[i]->SetTransform(transform);
        }
        return;
    }
    // with physics the bodies decide; disabled physics moves nothing
    Util::GfxPhysicsEntity* physEntity = physProperty->IsEnabled() ? physProperty->GetGfxPhysicsEntity() : 0;
    // The array is empty when setup was refused, for example for an empty resource name, even
    // though the bodies exist.
    if (physEntity && this->graphicsEntities.Size() > 0)
    {
        Util::PhysicsGfxUtil::UpdateGraphicsEntities(physEntity, this->graphicsEntities);
    }
}

void
GraphicsProperty::SetVisible(bool visible)
{
    // Holding entities implies a level, since setup creates none without one; an empty array
    // passes either way.
    z_assert2(this->graphicsEntities.IsEmpty() || 0 != Util::GfxLevel::Get(), "0 != level");
    // The flag is not remembered by the property, so entities made by a later activation do not
    // inherit it.
    for (IndexT i = 0; i < this->graphicsEntities.Size(); i++)
    {
        this->graphicsEntities[i]->SetVisible(visible);
    }
}

//------------------------------------------------------------------------------
SimpleGraphicsProperty::SimpleGraphicsProperty()
{
}

SimpleGraphicsProperty::~SimpleGraphicsProperty()
{
    z_assert(this->graphicsEntity == 0);
}

// Only transforms are handled here; a GfxSetVisible message would go on to the base class.
void
SimpleGraphicsProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::UpdateTransform::Id);
    AbstractGraphicsProperty::SetupAcceptedMessages();
}

void
SimpleGraphicsProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(msg);
    if (msg->CheckId(Message::UpdateTransform::Id))
    {
        // Without a graphics entity the message is consumed without effect and is not passed to
        // the base.
        if (this->graphicsEntity.isvalid())
        {
            this->graphicsEntity->SetTransform(static_cast<Message::UpdateTransform*>(msg)->GetMatrix());
        }
    }
    else
    {
        AbstractGraphicsProperty::HandleMessage(msg);
    }
}

void
SimpleGraphicsProperty::SetupCategoryAttrs()
{
    AbstractGraphicsProperty::SetupCategoryAttrs();
    Managers::CategoryManager::Instance()->AddCategoryAttr(Attr::Graphics);
}

void
SimpleGraphicsProperty::OnActivate()
{
    AbstractGraphicsProperty::OnActivate();
    this->SetupGraphicsEntity();
}

void
SimpleGraphicsProperty::OnDeactivate()
{
    this->DiscardGraphicsEntity();
    AbstractGraphicsProperty::OnDeactivate();
}

// Read once, during setup. Later moves use the matrix of the message directly, so an override
// affects only the starting placement.
matrix44
SimpleGraphicsProperty::GetGraphicsTransform() const
{
    return this->GetEntity()->GetTransform();
}

void
SimpleGraphicsProperty::SetupGraphicsEntity()
{
    // A second setup needs DiscardGraphicsEntity first; otherwise the old entity would be dropped
    // while still attached.
    z_assert(this->graphicsEntity == 0);
    const zString resourceName = this->GetGraphicsResource();
    if (!CheckResourceName(this, resourceName))
    {
        return;
    }
    this->graphicsEntity = Graphics::Entity::Create();
    this->graphicsEntity->SetResourceName(resourceName);
    // Resource and transform are set before attaching, so the level receives an entity that is
    // already placed.
    this->graphicsEntity->SetTransform(this->GetGraphicsTransform());
    Graphics::Level* graphicsLevel = Util::GfxLevel::Get();
    z_assert(graphicsLevel);
    graphicsLevel->AttachEntity(this->graphicsEntity);
}

void
SimpleGraphicsProperty::DiscardGraphicsEntity()
{
    // Does nothing when there is no entity, so deactivation also works after a refused setup or an
    // earlier discard.
    if (this->graphicsEntity.isvalid())
    {
        Graphics::Level* gfxLevel = Util::GfxLevel::Get();
        z_assert(gfxLevel);
        if (this->graphicsEntity->GetCell())
        {
            gfxLevel->RemoveEntity(this->graphicsEntity);
        }
        this->graphicsEntity = 0;
    }
}

// Callers check HasGraphicsEntity first. The raw pointer holds no reference of its own, so it
// should not be kept beyond deactivation.
Graphics::Entity*
SimpleGraphicsProperty::GetGraphicsEntity() const
{
    z_assert(this->graphicsEntity != 0);
    return this->graphicsEntity.get();
}
} // namespace Properties
