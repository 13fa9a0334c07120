//------------------------------------------------------------------------------
//  stategraphicsproperty.cc
//------------------------------------------------------------------------------
#include "framework/properties/stategraphicsproperty.h"
#include "engine/scene/ztransformnode.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/managers/categorymanager.h"
#include "framework/message/entitymessages.h"
#include "framework/properties/transformableproperty.h"
#include "framework/util/gfxentitybuilders.h"
#include "framework/util/gfxlevel.h"

namespace Properties
{
// Keeps one array of graphics entities per state name and lets one state's array at a time into
// the graphics level. Activation loads the resource, builds the arrays, passes the state nodes on
// in ConfigureStates, then asks for the saved name with GetActiveState and shows that state.
// Afterwards InternalSwitchActiveState swaps the arrays, UpdateTransform places the shown one
// again and GfxSetVisible takes entities out of the level or brings them back. An empty
// activeState means no state is shown, and GetCell tells whether an entity is attached, so attach
// and remove calls test it first.
FoundationImplementClass(Properties::StateGraphicsProperty, Properties::AbstractGraphicsProperty);

namespace
{
AbstractPhysicsProperty*
FindPhysicsProperty(const Game::Property* p)
{
    // The result can be null, so callers test it before use.
    return static_cast<AbstractPhysicsProperty*>(p->GetEntity()->FindProperty(AbstractPhysicsProperty::RTTI));
}

// Asserts a level, so call it just where one must exist: states are built only when GfxLevel::Get
// returns one, and each caller here already has a state or an attached entity in hand.
Graphics::Level*
CurrentLevel()
{
    Graphics::Level* level = Util::GfxLevel::Get();
    z_assert2(0 != level, "0 != level");
    return level;
}
} // namespace

//------------------------------------------------------------------------------
StateGraphicsProperty::StateGraphicsProperty()
{
}

StateGraphicsProperty::~StateGraphicsProperty()
{
}

void
StateGraphicsProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::InternalSwitchActiveState::Id);
    this->RegisterMessage(Message::UpdateTransform::Id);
    this->RegisterMessage(Message::GfxSetVisible::Id);
    this->RegisterMessage(Message::GfxGetGraphicsEntities::Id);
    AbstractGraphicsProperty::SetupAcceptedMessages();
}

void
StateGraphicsProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(0 != msg);
    if (msg->CheckId(Message::InternalSwitchActiveState::Id))
    {
        this->SwitchShownState(static_cast<Message::InternalSwitchActiveState*>(msg)->GetStateName());
    }
    else if (msg->CheckId(Message::UpdateTransform::Id))
    {
        this->PlaceShownState();
    }
    else if (msg->CheckId(Message::GfxSetVisible::Id))
    {
        this->SetVisible(static_cast<Message::GfxSetVisible*>(msg)->GetVisible());
    }
    else if (msg->CheckId(Message::GfxGetGraphicsEntities::Id))
    {
        // Collects the entities of all states, not just the shown one, so the receiver also gets
        // entities that are outside the level.
        EntityArray all;
        for (IndexT i = 0; i < this->states.Size(); i++)
        {
            all.AppendArray(this->states.ValueAtIndex(i));
        }
        static_cast<Message::GfxGetGraphicsEntities*>(msg)->SetEntities(all);
    }
    else
    {
        AbstractGraphicsProperty::HandleMessage(msg);
    }
}

void
StateGraphicsProperty::SetupCategoryAttrs()
{
    AbstractGraphicsProperty::SetupCategoryAttrs();
    Managers::CategoryManager::Instance()->AddCategoryAttr(Attr::Graphics);
}

void
StateGraphicsProperty::OnActivate()
{
    AbstractGraphicsProperty::OnActivate();
    this->SetupGraphicsEntity();
}

void
StateGraphicsProperty::OnDeactivate()
{
    for (IndexT s = 0; s < this->states.Size(); s++)
    {
        const EntityArray& entities = this->states.ValueAtIndex(s);
        for (IndexT i = 0; i < entities.Size(); i++)
        {
            // Entities of states not shown have no cell and are skipped; with nothing attached,
            // CurrentLevel and its assertion are not reached.
            if (entities[i]->GetCell())
            {
                CurrentLevel()->RemoveEntity(entities[i]);
            }
        }
    }
    this->states.Clear();
    this->activeState.Clear();
    AbstractGraphicsProperty::OnDeactivate();
}

//------------------------------------------------------------------------------
void
StateGraphicsProperty::SetupGraphicsEntity()
{
    // A second activation without OnDeactivate in between stops here. The two early returns below
    // leave states empty, and SwitchShownState, PlaceShownState and SetVisible then do nothing.
    z_assert(this->states.IsEmpty());
    Game::Entity* entity = this->GetEntity();
    if (0 == Util::GfxLevel::Get())
    {
        // a world loaded without graphics
        return;
    }
    const zString resourceName = this->GetGraphicsResource();
    if (!resourceName.IsValid())
    {
        // data, not a programming fault: reported, and the entity shows nothing
        z_printf("*** RESOURCE ERROR: StateGraphicsProperty: no graphics resource on an entity of category '%s'\n",
                 Core::QuotedText(entity->GetCategory().Get()).Get());
        return;
    }
    AbstractPhysicsProperty* physProperty = FindPhysicsProperty(this);
    Util::GfxPhysicsStateEntity* physEntity = 0;
    if (physProperty && physProperty->IsEnabled() && physProperty->GetGfxPhysicsEntity())
    {
        physEntity = physProperty->GetGfxPhysicsStateEntity();
        z_assert2(0 != physEntity, "physEntity->IsA(Physics::StateEntity::RTTI)");
    }

    // the state nodes stay alive until the state property has read them
    Graphics::ResourceManager* resources = Graphics::ResourceManager::Instance();
    // Held from before the nodes are collected until ConfigureStates has been sent, since
    // stateNodes keeps plain pointers. The send is synchronous, so the receivers have run before
    // the release below.
    Ptr<Graphics::Resource> resource = resources->LoadResource(resourceName);
    Util::Array<zTransformNode*> stateNodes;
    this->states = Util::StateGfxUtil::CreateStateGraphicsEntities(resourceName, physEntity, entity->GetTransform(),
                                                                   &stateNodes);
    z_assert(this->states.Size() > 0);
    if (stateNodes.Size() > 0)
    {
        Ptr<Message::ConfigureStates> configure = Message::ConfigureStates::Create();
        for (IndexT i = 0; i < stateNodes.Size(); i++)
        {
            configure->AddStateNode(stateNodes[i]);
        }
        entity->SendSync(configure);
    }
    resources->ReleaseResource(resource);

    Ptr<Message::GetActiveState> getState = Message::GetActiveState::Create();
    entity->SendSync(getState);
    const zString& saved = getState->GetStateName();
    // With states "closed" and "open", a saved "open" is shown; a saved "ajar" or an empty name
    // falls back to the first key, "closed".
    if (saved.IsValid() && this->states.Contains(saved))
    {
        this->SwitchShownState(saved);
    }
    else
    {
        this->SwitchShownState(this->states.KeyAtIndex(0));
    }
}

//------------------------------------------------------------------------------
void
StateGraphicsProperty::SwitchShownState(const zString& stateName)
{
    // Checked before anything is detached, so an unknown name leaves the shown state in the level.
    if (!this->states.Contains(stateName))
    {
        return;
    }
    // A repeated name skips the swap but still reaches PlaceShownState, so it refreshes the
    // position.
    if (stateName != this->activeState)
    {
        Graphics::Level* level = CurrentLevel();
        if (this->activeState.IsValid())
        {
            const EntityArray& old = this->states[this->activeState];
            for (IndexT i = 0; i < old.Size(); i++)
            {
                // After SetVisible(false) the old entities are already out of the level, though
                // activeState still names them.
                if (old[i]->GetCell())
                {
                    level->RemoveEntity(old[i]);
                }
            }
            this->activeState.Clear();
        }
        const EntityArray& shown = this->states[stateName];
        for (IndexT i = 0; i < shown.Size(); i++)
        {
            // After SetVisible(false) the new state's entities are attached all the same; they
            // carry the false flag that SetVisible gave the entities of all states.
            if (0 == shown[i]->GetCell())
            {
                level->AttachEntity(shown[i]);
            }
        }
        this->activeState = stateName;
    }
    this->PlaceShownState();
}

void
StateGraphicsProperty::PlaceShownState()
{
    if (!this->activeState.IsValid())
    {
        return;
    }
    AbstractPhysicsProperty* physProperty = FindPhysicsProperty(this);
    if (physProperty && physProperty->GetGfxPhysicsEntity())
    {
        Util::GfxPhysicsStateEntity* physicsEntity = physProperty->GetGfxPhysicsStateEntity();
        z_assert2(0 != physicsEntity, "physicsEntity->IsA(Physics::StateEntity::RTTI)");
        // a state of the resource that the physics lacks stays at the entity's transform
        if (physicsEntity->FindStateIndex(this->activeState) >= 0)
        {
            Util::StateGfxUtil::UpdateStateGraphicsEntities(this->activeState, physicsEntity, this->states);
            // Falling through instead would overwrite the body positions with the entity's
            // transform.
            return;
        }
    }
    const matrix44& transform = this->GetEntity()->GetTransform();
    const EntityArray& shown = this->states[this->activeState];
    for (IndexT i = 0; i < shown.Size(); i++)
    {
        if (shown[i]->GetResource())
        {
            shown[i]->SetTransform(transform);
        }
    }
}

//------------------------------------------------------------------------------
void
StateGraphicsProperty::SetVisible(bool visible)
{
    // Also keeps CurrentLevel's assertion from firing in a world without graphics, where no states
    // were built.
    if (this->states.IsEmpty())
    {
        return;
    }
    Graphics::Level* level = CurrentLevel();
    for (IndexT s = 0; s < this->states.Size(); s++)
    {
        // Hiding makes this false for each state, so the loop below detaches them all; showing
        // makes it true for the active state alone. activeState is left as it is, which is how
        // SetVisible(true) knows what to bring back.
        const bool shown = visible && (this->states.KeyAtIndex(s) == this->activeState);
        const EntityArray& entities = this->states.ValueAtIndex(s);
        for (IndexT i = 0; i < entities.Size(); i++)
        {
            // the other states' entities carry the flag too, for when they are shown
            entities[i]->SetVisible(visible);
            if (shown && 0 == entities[i]->GetCell())
            {
                level->AttachEntity(entities[i]);
            }
            else if (!shown && entities[i]->GetCell())
            {
                level->RemoveEntity(entities[i]);
            }
        }
    }
}
} // namespace Properties
