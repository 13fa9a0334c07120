//------------------------------------------------------------------------------
//  hvgraphicsproperty.cc
//------------------------------------------------------------------------------
#include "game/properties/hventity/hvgraphicsproperty.h"

#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zshaderarg.h"
#include "engine/gfx2/zshaderstate.h"
#include "engine/gfx2/ztexture2.h"
#include "engine/kernel/zfileserver2.h"
#include "foundation/core/debug.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/level.h"
#include "framework/graphics/resource.h"
#include "framework/message/entitymessages.h"
#include "framework/properties/stateproperty.h"
#include "framework/util/gfxlevel.h"
#include "game/attr/hvattributes.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/graphics/hvgfxentity.h"
#include "game/messages/hvmessages.h"
#include "game/tools/hvstategfxutil.h"

namespace Properties
{
// Keeps an entity's graphics in step with its state, transform, visibility and shader parameters,
// with messages as the main way in. An entity without a state property gets its plain graphics
// entity in SetupGraphicsEntity, while one with states gets its table of graphics entities in
// OnStart, since the current state has to be asked for by message. SwitchActiveState then swaps
// which set is attached to the level, and the other methods find the attached set through the
// active state's name. Blinking takes the same path as outside requests: OnRender sends the entity
// a shader parameter message that comes back through HandleMessage. Textures named by messages are
// cached by name and held until destruction.
FoundationImplementClass(Properties::HvGraphicsProperty, Properties::GraphicsProperty);

namespace
{
bool HasStates(Game::Entity* e)
{
    return 0 != e->FindProperty(StateProperty::RTTI);
}

bool IsUnitCategory(Game::Entity* e)
{
    return e->GetCategory() == "Units";
}

bool ResourceLoaded(Graphics::Entity* e)
{
    // The resource pointer is tested first because an entity may have none yet.
    return e->GetResource() && e->GetResource()->IsLoaded();
}

/// customised textures for an entity whose resource is there
void CustomTextures(Graphics::Entity* e)
{
    if (ResourceLoaded(e))
    {
        // The cast is unchecked, so whatever is passed in must really be an HvGfxEntity. An entity
        // whose resource has not loaded is passed over without a message, which is why the callers
        // repeat this at several moments.
        static_cast<Graphics::HvGfxEntity*>(e)->SetCustomTextures();
    }
}

// GetStateEntities returns a reference, so its "not found" result needs an array that outlives the
// call.
const HvGraphicsProperty::EntityArray EmptyStateArray;
} // namespace

HvGraphicsProperty::HvGraphicsProperty() :
    blinking(false),
    lastBlinkToggle(0.0),
    blinkPhase(1)
{
}

HvGraphicsProperty::~HvGraphicsProperty()
{
    for (IndexT i = 0; i < this->textures.Size(); i++)
    {
        // The dictionary stores raw pointers, so dropping it would not give the references back.
        // OnDeactivate leaves the textures alone, and a reactivated entity finds them still
        // cached.
        this->textures.ValueAtIndex(i)->Release();
    }
}

void
HvGraphicsProperty::SetupAcceptedMessages()
{
    // Each message registered here has its own branch in HandleMessage, and a new one needs both.
    // The base class adds its own messages last.
    this->RegisterMessage(Message::UpdateShaderParams::Id);
    this->RegisterMessage(Message::InternalSwitchActiveState::Id);
    this->RegisterMessage(Message::GfxSetVisible::Id);
    this->RegisterMessage(Message::GfxGetGraphicsEntities::Id);
    this->RegisterMessage(Message::UpdateTransform::Id);
    this->RegisterMessage(Message::ShowUnitMarker::Id);
    this->RegisterMessage(Message::BuildingSetBlinking::Id);
    GraphicsProperty::SetupAcceptedMessages();
}

void
HvGraphicsProperty::HandleMessage(Message::Msg* msg)
{
    z_assert2(0 != msg, "msg");
    if (msg->CheckId(Message::UpdateShaderParams::Id))
    {
        this->ChangeShaderParameters(static_cast<Message::UpdateShaderParams*>(msg));
    }
    else if (msg->CheckId(Message::InternalSwitchActiveState::Id))
    {
        this->SwitchActiveState(static_cast<Message::InternalSwitchActiveState*>(msg)->GetStateName());
    }
    else if (msg->CheckId(Message::GfxSetVisible::Id))
    {
        this->SetStatesVisible(static_cast<Message::GfxSetVisible*>(msg)->GetVisible());
        // Visibility and transform messages are also passed on, because the base class looks after
        // the plain entities while this class handles the state entities and the cursor. The other
        // branches end here.
        GraphicsProperty::HandleMessage(msg);
    }
    else if (msg->CheckId(Message::GfxGetGraphicsEntities::Id))
    {
        EntityArray all;
        for (IndexT s = 0; s < this->states.Size(); s++)
        {
            // Entities of all states are gathered, attached or not, as long as they have a
            // resource. The plain entities are appended after them; the unit cursor is left out.
            const EntityArray& entities = this->states.ValueAtIndex(s);
            for (IndexT i = 0; i < entities.Size(); i++)
            {
                if (entities[i]->GetResource())
                {
                    all.Append(entities[i]);
                }
            }
        }
        all.AppendArray(this->graphicsEntities);
        static_cast<Message::GfxGetGraphicsEntities*>(msg)->SetEntities(all);
    }
    else if (msg->CheckId(Message::UpdateTransform::Id))
    {
        this->UpdateStateTransforms();
        GraphicsProperty::HandleMessage(msg);
    }
    else if (msg->CheckId(Message::ShowUnitMarker::Id))
    {
        if (this->unitCursor.isvalid())
        {
            this->unitCursor->SetVisible(static_cast<Message::ShowUnitMarker*>(msg)->show);
        }
    }
    else if (msg->CheckId(Message::BuildingSetBlinking::Id))
    {
        this->SetBlinking(static_cast<Message::BuildingSetBlinking*>(msg)->blink);
    }
    else
    {
        GraphicsProperty::HandleMessage(msg);
    }
}

void
HvGraphicsProperty::SetupCallbacks()
{
    // The render callback is what drives OnRender, the only place where a blink advances.
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
}

//------------------------------------------------------------------------------
void
HvGraphicsProperty::SetupGraphicsEntity()
{
    Game::Entity* e = this->GetEntity();
    Graphics::Level* level = Util::GfxLevel::Get();
    // states are built at the start; a world without graphics gets none
    if (HasStates(e) || 0 == level)
    {
        return;
    }
    const zString resourceName = this->GetGraphicsResource();
    if (resourceName.IsEmpty())
    {
        z_printf("*** RESOURCE ERROR: HvGraphicsProperty: no graphics resource on an entity of category '%s'\n",
                 Core::QuotedText(e->GetCategory().Get()).Get());
        return;
    }
    Ptr<Graphics::HvGfxEntity> gfx = Graphics::HvGfxEntity::Create();
    gfx->SetResourceName(resourceName);
    // The transform is set before attaching, so the entity enters the level already in place.
    gfx->SetTransform(e->GetMatrix44(Attr::Transform));
    level->AttachEntity(gfx);
    // Being in this array is what lets OnStart, the entity query and ChangeShaderParameters reach
    // the plain entity later.
    this->graphicsEntities.Append(Ptr<Graphics::Entity>(gfx));
}

void
HvGraphicsProperty::OnActivate()
{
    GraphicsProperty::OnActivate();
    Game::Entity* e = this->GetEntity();
    Graphics::Level* level = Util::GfxLevel::Get();
    if (!IsUnitCategory(e) || 0 == level)
    {
        return;
    }
    // An entity without an owner attribute counts as owner 0 and so gets the red cursor.
    const int owner = e->HasAttr(Attr::Owner) ? e->GetInt(Attr::Owner) : 0;
    zString name = "dummies/unit_cursor_";
    name.Append(1 == owner ? "blue" : "red");
    this->unitCursor = Graphics::HvGfxEntity::Create();
    this->unitCursor->SetResourceName(name);
    this->unitCursor->SetTransform(e->GetMatrix44(Attr::Transform));
    level->AttachEntity(this->unitCursor.get_unsafe());
    CustomTextures(this->unitCursor.get_unsafe());
}

void
HvGraphicsProperty::OnStart()
{
    GraphicsProperty::OnStart();
    for (IndexT i = 0; i < this->graphicsEntities.Size(); i++)
    {
        CustomTextures(this->graphicsEntities[i]);
    }
    Game::Entity* e = this->GetEntity();
    // States are built only once: a second start with a filled table returns here. Without a level
    // the table stays empty, and SwitchActiveState then ignores every name.
    if (!HasStates(e) || 0 == Util::GfxLevel::Get() || !this->states.IsEmpty())
    {
        return;
    }
    const zString resourceName = this->GetGraphicsResource();
    if (resourceName.IsEmpty())
    {
        z_printf("*** RESOURCE ERROR: HvGraphicsProperty: no graphics resource on an entity of category '%s'\n",
                 Core::QuotedText(e->GetCategory().Get()).Get());
        return;
    }
    this->states = HvStateGfxUtil::CreateStateGraphicsEntities(e, resourceName, false, e->GetMatrix44(Attr::Transform));
    z_assert2(this->states.Size() > 0, "this->states.Size() > 0");
    // The entity is asked synchronously for its current state, so the answer can be read from the
    // message right after the call.
    Ptr<Message::GetActiveState> ask = Message::GetActiveState::Create();
    e->SendSync(ask.get_unsafe());
    const zString name = ask->GetStateName();
    if (name.IsValid() && this->states.Contains(name))
    {
        this->SwitchActiveState(name);
    }
    else
    {
        // With no answer, or a state the resource does not have, the first entry of the table is
        // shown. The assertion above makes sure there is one.
        this->SwitchActiveState(this->states.KeyAtIndex(0));
    }
    for (IndexT s = 0; s < this->states.Size(); s++)
    {
        const EntityArray& entities = this->states.ValueAtIndex(s);
        for (IndexT i = 0; i < entities.Size(); i++)
        {
            // This goes over the inactive states too, so that their loaded entities are customised
            // before they are first shown.
            CustomTextures(entities[i]);
        }
    }
}

void
HvGraphicsProperty::OnDeactivate()
{
    Graphics::Level* level = Util::GfxLevel::Get();
    if (level)
    {
        // The attached entities are found through the active state's name and the table, so both
        // must still be intact here; they are cleared only after the removal.
        const EntityArray& active = this->GetStateEntities(this->activeState);
        for (IndexT i = 0; i < active.Size(); i++)
        {
            // Only entities that are in the level are taken out of it.
            if (active[i]->IsActive())
            {
                level->RemoveEntity(active[i]);
            }
        }
        if (this->unitCursor.isvalid() && this->unitCursor->IsActive())
        {
            level->RemoveEntity(this->unitCursor.get_unsafe());
        }
    }
    this->unitCursor = 0;
    this->states.Clear();
    this->activeState.Clear();
    GraphicsProperty::OnDeactivate();
}

//------------------------------------------------------------------------------
const HvGraphicsProperty::EntityArray&
HvGraphicsProperty::GetStateEntities(const zString& stateName) const
{
    const IndexT i = this->states.FindIndex(stateName);
    // The result refers into the table and must not be used after the table is cleared or changed.
    return (InvalidIndex == i) ? EmptyStateArray : this->states.ValueAtIndex(i);
}

void
HvGraphicsProperty::SwitchActiveState(const zString& stateName)
{
    // An unknown state changes nothing: the old entities stay attached and no transform is
    // updated.
    if (!this->states.Contains(stateName))
    {
        return;
    }
    if (stateName != this->activeState)
    {
        Graphics::Level* level = Util::GfxLevel::Get();
        // A filled table implies that a level existed when OnStart built it, so a missing one here
        // means the level went away first.
        z_assert2(0 != level, "graphicsLevel");
        if (this->activeState.IsValid())
        {
            const EntityArray& old = this->GetStateEntities(this->activeState);
            for (IndexT i = 0; i < old.Size(); i++)
            {
                if (old[i]->IsActive())
                {
                    // The old set leaves before the new one enters, so the two are never attached
                    // together.
                    level->RemoveEntity(old[i]);
                }
            }
            this->activeState.Clear();
        }
        if (stateName.IsValid())
        {
            const EntityArray& next = this->states[stateName];
            for (IndexT i = 0; i < next.Size(); i++)
            {
                if (!next[i]->IsActive())
                {
                    level->AttachEntity(next[i]);
                    // Repeated after attaching, for entities whose resource was not loaded when
                    // OnStart went over the table.
                    CustomTextures(next[i]);
                }
            }
            this->activeState = stateName;
        }
    }
    // Runs even when the state is unchanged. Inactive states get no transform updates, so a set
    // just attached may still stand where the unit was when it was last active.
    this->UpdateStateTransforms();
}

void
HvGraphicsProperty::UpdateStateTransforms()
{
    const matrix44& m = this->GetEntity()->GetMatrix44(Attr::Transform);
    if (this->activeState.IsValid())
    {
        const EntityArray& active = this->GetStateEntities(this->activeState);
        for (IndexT i = 0; i < active.Size(); i++)
        {
            // Entities without a loaded resource are skipped and keep their old transform until a
            // later update.
            if (ResourceLoaded(active[i]))
            {
                active[i]->SetTransform(m);
            }
        }
    }
    if (this->unitCursor.isvalid())
    {
        this->unitCursor->SetTransform(m);
    }
}

void
HvGraphicsProperty::SetStatesVisible(bool visible)
{
    const EntityArray& active = this->GetStateEntities(this->activeState);
    for (IndexT i = 0; i < active.Size(); i++)
    {
        active[i]->SetVisible(visible);
    }
}

//------------------------------------------------------------------------------
void
HvGraphicsProperty::SetBlinking(bool on)
{
    // Only a real change from on to off restores the intensity. The blink may have stopped on its
    // dim step, and without this the entity would stay at 0.2.
    if (this->blinking && !on)
    {
        Ptr<Message::UpdateShaderParams> restore = Message::UpdateShaderParams::Create();
        restore->parameter = Message::UpdateShaderParams::MatEmissiveIntensity;
        restore->value = 1.0f;
        this->GetEntity()->SendSync(restore.get_unsafe());
    }
    this->blinking = on;
    // only buildings blink; asked of anything else it is noted, not shown to the player
    Game::Entity* e = this->GetEntity();
    if (on && e->IsA(Game::HvTerrain::RTTI))
    {
        z_printf("HvGraphicsProperty: terrain darf nicht blinken!\n");
    }
    else if (on && e->IsA(Game::HvUnit::RTTI))
    {
        z_printf("HvGraphicsProperty: unit darf nicht blinken!\n");
    }
}

void
HvGraphicsProperty::OnRender()
{
    if (!this->blinking || !Game::GameTimeSource::HasInstance())
    {
        return;
    }
    const double t = Game::GameTimeSource::Instance()->GetTime();
    // The comparison is strict and at most one step is made per frame. With the last toggle at
    // 10.0, a frame at 10.5 does nothing; one at 10.52 steps and becomes the new starting point,
    // so the next step comes after 11.02. A long frame is not caught up.
    if (t - this->lastBlinkToggle > BlinkPeriod)
    {
        Ptr<Message::UpdateShaderParams> step = Message::UpdateShaderParams::Create();
        step->parameter = Message::UpdateShaderParams::MatEmissiveIntensity;
        step->value = (1 == this->blinkPhase) ? 0.2f : 1.0f;
        // Flips between 1 and 0: phase 1 sends 0.2 and phase 0 sends 1.0.
        this->blinkPhase = 1 - this->blinkPhase;
        this->lastBlinkToggle = t;
        this->GetEntity()->SendSync(step.get_unsafe());
    }
}

//------------------------------------------------------------------------------
bool
HvGraphicsProperty::IsAllowedTexture(const zString& name)
{
    static const char* const Folders[] = { "textures:buildings/", "customizingTex:buildings/", "fallbackTex:buildings/" };
    // Parent steps and backslashes are refused anywhere in the name, so
    // "textures:buildings/../x.dds" fails although its prefix matches.
    if (-1 != name.FindStringIndex("..", 0) || -1 != name.FindStringIndex("\\", 0))
    {
        return false;
    }
    for (const char* folder : Folders)
    {
        // The folder must stand at the very start and something must follow it:
        // "textures:buildings/a.dds" passes, "textures:buildings/" alone does not.
        if (0 == name.FindStringIndex(folder, 0) && name.Length() > (int)strlen(folder))
        {
            return true;
        }
    }
    return false;
}

zTexture2*
HvGraphicsProperty::LoadTexture(const zString& name)
{
    if (!IsAllowedTexture(name))
    {
        z_printf("HvGraphicsProperty::ChangeShaderParameters(): texture '%s' refused (not below textures:buildings/)\n",
                 Core::QuotedText(name.Get()).Get());
        return 0;
    }
    // A cached texture is returned without a further reference. The caller borrows the pointer;
    // the dictionary keeps ownership.
    const IndexT known = this->textures.FindIndex(name);
    if (InvalidIndex != known)
    {
        return this->textures.ValueAtIndex(known);
    }
    if (!zGfxServer2::HasInstance())
    {
        return 0;
    }
    // the device would show a missing file as white; the last texture stays instead
    if (!zFileServer2::Instance()->FileExists(name))
    {
        z_printf("HvGraphicsProperty::ChangeShaderParameters(): can't load given texture '%s'!\n", Core::QuotedText(name.Get()).Get());
        return 0;
    }
    zTexture2* tex = zGfxServer2::Instance()->NewTexture(name);
    // The graphics server may hand back a texture that is already loaded under this name, in which
    // case loading is skipped.
    if (!tex->IsLoaded())
    {
        tex->SetFilename(name);
        if (!tex->Load())
        {
            z_printf("HvGraphicsProperty::ChangeShaderParameters(): can't load given texture '%s'!\n", Core::QuotedText(name.Get()).Get());
            // The failed texture's reference is given back and its name is not cached, so a later
            // message with the same name tries again.
            tex->Release();
            return 0;
        }
    }
    this->textures.Add(name, tex);
    return tex;
}

void
HvGraphicsProperty::ApplyParameter(Graphics::Entity* e, const Message::UpdateShaderParams* msg, zTexture2* texture,
                                   bool plain)
{
    // Overrides belong to the one entity's render context, so other entities using the same
    // resource keep their look.
    zShaderParams& params = e->GetRenderContext().GetShaderOverrides();
    switch (msg->parameter)
    {
        case Message::UpdateShaderParams::MatEmissiveIntensity:
            params.SetArg(zShaderState::MatEmissiveIntensity, zShaderArg(msg->value));
            break;
        case Message::UpdateShaderParams::EmsvMap0:
            if (texture)
            {
                params.SetArg(zShaderState::EmsvMap0, zShaderArg(texture));
                if (plain)
                {
                    // A plain entity also gets full emissive intensity with a new emissive map, so
                    // the map shows even if the intensity was lowered before. State entities keep
                    // theirs.
                    params.SetArg(zShaderState::MatEmissiveIntensity, zShaderArg(1.0f));
                }
            }
            break;
        case Message::UpdateShaderParams::DiffMap0:
            if (texture)
            {
                params.SetArg(zShaderState::DiffMap0, zShaderArg(texture));
            }
            break;
        default: break;
    }
}

void
HvGraphicsProperty::ChangeShaderParameters(const Message::UpdateShaderParams* msg)
{
    if (!msg->IsHandledParameter())
    {
        return;
    }
    zTexture2* texture = 0;
    // Intensity needs no texture; for the two map parameters the texture is loaded before any
    // entity is touched, so a failure changes none of them.
    if (msg->parameter != Message::UpdateShaderParams::MatEmissiveIntensity)
    {
        texture = this->LoadTexture(msg->texture);
        if (!texture)
        {
            // the previous texture stays
            return;
        }
    }
    const bool stateVariant = IsUnitCategory(this->GetEntity()) && !this->states.IsEmpty();
    if (stateVariant)
    {
        // A unit's parameter goes to the entities of all its states, not just the active one, so
        // that it still holds after a state switch.
        for (IndexT s = 0; s < this->states.Size(); s++)
        {
            const EntityArray& entities = this->states.ValueAtIndex(s);
            for (IndexT i = 0; i < entities.Size(); i++)
            {
                this->ApplyParameter(entities[i], msg, texture, false);
            }
        }
    }
    else
    {
        for (IndexT i = 0; i < this->graphicsEntities.Size(); i++)
        {
            this->ApplyParameter(this->graphicsEntities[i], msg, texture, true);
        }
    }
}
} // namespace Properties
