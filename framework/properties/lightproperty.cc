//------------------------------------------------------------------------------
//  lightproperty.cc
//------------------------------------------------------------------------------
#include "framework/properties/lightproperty.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/managers/categorymanager.h"
#include "framework/message/entitymessages.h"
#include "framework/util/gfxlevel.h"

namespace Attr
{
// Builds a light from an entity's attributes and keeps it in the graphics level while the property
// is active. UpdateLightFromAttributes copies attributes into the zLight member and hands that to
// the light entity; UpdateFlickerFromAttributes fills the flicker helper, which OnRender drives.
// Activation and the AttributesUpdated message share these two functions. The light entity pointer
// is the state the other methods test, because it stays null in a world loaded without a graphics
// level.
const AttributeDefinition LightType("LightType", ReadOnly, 0);
const AttributeDefinition LightColor("LightColor", ReadOnly, vector4(1.0f, 1.0f, 1.0f, 1.0f));
const AttributeDefinition LightOppositeColor("LightOppositeColor", ReadOnly, vector4(0.45f, 0.52f, 0.608f, 1.0f));
const AttributeDefinition LightIntensity("LightIntensity", ReadOnly, 1.0f);
const AttributeDefinition LightRange("LightRange", ReadOnly, 10.0f);
const AttributeDefinition BackLightFactor("BackLightFactor", ReadOnly, 0.0f);
const AttributeDefinition LightAmbient("LightAmbient", ReadOnly, vector4(0.0f, 0.0f, 0.0f, 0.0f));
const AttributeDefinition LightCastShadows("LightCastShadows", ReadOnly, false);
const AttributeDefinition LightConeAngle("LightConeAngle", ReadOnly, 0.0f);
const AttributeDefinition LightShadowIntensity("LightShadowIntensity", ReadOnly, 0.5f);
const AttributeDefinition LightFlickerEnable("LightFlickerEnable", ReadOnly, false);
const AttributeDefinition LightFlickerFrequency("LightFlickerFrequency", ReadOnly, 5.0f);
const AttributeDefinition LightFlickerIntensity("LightFlickerIntensity", ReadOnly, 0.5f);
const AttributeDefinition LightFlickerPosition("LightFlickerPosition", ReadOnly, 0.25f);
} // namespace Attr

namespace Properties
{
FoundationImplementClass(Properties::LightProperty, Game::Property);

//------------------------------------------------------------------------------
LightProperty::LightProperty()
{
}

LightProperty::~LightProperty()
{
    // OnDeactivate must have run by now, since it is what clears the pointer.
    z_assert(!this->lightEntity.isvalid());
}

int
LightProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void
LightProperty::SetupCategoryAttrs()
{
    Game::Property::SetupCategoryAttrs();
    Managers::CategoryManager* cm = Managers::CategoryManager::Instance();
    // Whatever the two update functions read has to be listed here, so a new light attribute needs
    // an entry as well as a read. The list holds pointers, which avoids copying the definitions.
    for (const Attr::AttributeDefinition* d :
         { &Attr::Transform, &Attr::LightType, &Attr::LightColor, &Attr::LightIntensity, &Attr::LightRange,
           &Attr::LightAmbient, &Attr::LightOppositeColor, &Attr::LightCastShadows, &Attr::BackLightFactor,
           &Attr::LightShadowIntensity, &Attr::LightFlickerEnable, &Attr::LightFlickerFrequency,
           &Attr::LightFlickerIntensity, &Attr::LightFlickerPosition, &Attr::LightConeAngle })
    {
        cm->AddCategoryAttr(*d);
    }
}

void
LightProperty::SetupCallbacks()
{
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
}

//------------------------------------------------------------------------------
void
LightProperty::UpdateLightFromAttributes()
{
    const Game::Entity* e = this->GetEntity();
    int type = e->GetInt(Attr::LightType);
    // Checked before the cast below, so only a known type reaches SetType. A "LightType" of 2, for
    // example, prints the message, becomes a point light and then takes its range from
    // "LightRange".
    if (zLight::Point != type && zLight::Directional != type)
    {
        // level data: the light entity knows point and directional lights only
        z_printf("LightProperty: light type %d of an entity of category '%s' is neither 0 nor 1; made a point light\n",
                 type, Core::QuotedText(e->GetCategory().Get()).Get());
        // Only the local value changes, not the attribute, so the message is printed again at each
        // later update.
        type = zLight::Point;
    }
    this->light.SetType((zLight::Type)type);
    // A red of 0.5 with an intensity of 2 gives 1.0; nothing is clamped here. The back light
    // colour below is not scaled by the intensity.
    const vector4 colour = e->GetVector4(Attr::LightColor) * e->GetFloat(Attr::LightIntensity);
    this->light.SetDiffuse(colour);
    this->light.SetSpecular(colour);
    this->light.SetBackLightColor(e->GetVector4(Attr::LightOppositeColor));
    this->light.SetCastShadows(e->GetBool(Attr::LightCastShadows));
    this->light.SetBackLightFactor(e->GetFloat(Attr::BackLightFactor));
    this->light.SetShadowIntensity(e->GetFloat(Attr::LightShadowIntensity));
    // Uses the corrected type. Only the matching value is written, so after a change of type the
    // light member still holds the other one from before.
    if (zLight::Point == type)
    {
        this->light.SetRange(e->GetFloat(Attr::LightRange));
    }
    else
    {
        this->light.SetAmbient(e->GetVector4(Attr::LightAmbient));
    }
    // Without a light entity the description is still filled, but goes no further.
    if (this->lightEntity.isvalid())
    {
        this->lightEntity->SetLight(this->light);
    }
}

void
LightProperty::UpdateFlickerFromAttributes()
{
    const Game::Entity* e = this->GetEntity();
    this->lightFlickerUtil.SetEnabled(e->GetBool(Attr::LightFlickerEnable));
    this->lightFlickerUtil.SetFrequency(e->GetFloat(Attr::LightFlickerFrequency));
    this->lightFlickerUtil.SetIntensity(e->GetFloat(Attr::LightFlickerIntensity));
    this->lightFlickerUtil.SetPosition(e->GetFloat(Attr::LightFlickerPosition));
}

//------------------------------------------------------------------------------
void
LightProperty::OnActivate()
{
    Game::Property::OnActivate();
    // Read before the level test, so the flicker settings are loaded even when no light gets
    // created.
    this->UpdateFlickerFromAttributes();
    Graphics::Level* graphicsLevel = Util::GfxLevel::Get();
    if (0 == graphicsLevel)
    {
        // a world loaded without graphics gets no light
        return;
    }
    this->lightEntity = Graphics::LightEntity::Create();
    // Has to follow the creation above, otherwise SetLight would be skipped and the entity would
    // be attached without its description.
    this->UpdateLightFromAttributes();
    // Placed before it is attached, so the light does not enter the level at a default position.
    this->lightEntity->SetTransform(this->GetEntity()->GetTransform());
    graphicsLevel->AttachEntity(this->lightEntity);
    this->lightFlickerUtil.SetLightEntity(this->lightEntity);
    this->UpdateFlickerFromAttributes();
}

void
LightProperty::OnDeactivate()
{
    // The level is needed only for a light that is still in a cell; one never created or already
    // taken out skips the assert.
    if (this->lightEntity.isvalid() && this->lightEntity->GetCell())
    {
        Graphics::Level* graphicsLevel = Util::GfxLevel::Get();
        z_assert2(graphicsLevel, "graphicsLevel");
        graphicsLevel->RemoveEntity(this->lightEntity);
    }
    // The helper was given the entity at activation, so it is told to let go before the property
    // drops its own reference.
    this->lightFlickerUtil.SetLightEntity(0);
    this->lightEntity = 0;
    Game::Property::OnDeactivate();
}

void
LightProperty::OnRender()
{
    // The callback is registered regardless of graphics, so it can run without a light to flicker.
    if (this->lightEntity.isvalid())
    {
        this->lightFlickerUtil.Update();
    }
}

void
LightProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::UpdateTransform::Id);
    this->RegisterMessage(Message::AttributesUpdated::Id);
    this->RegisterMessage(Message::GfxSetVisible::Id);
    Game::Property::SetupAcceptedMessages();
}

// Each id registered above has a branch here, and a handled message does not reach the base class,
// even when there is no light to act on.
void
LightProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(msg);
    if (msg->CheckId(Message::UpdateTransform::Id))
    {
        if (this->lightEntity.isvalid())
        {
            // Takes the matrix carried by the message and does not read the entity's transform
            // again.
            this->lightEntity->SetTransform(static_cast<Message::UpdateTransform*>(msg)->GetMatrix());
        }
    }
    else if (msg->CheckId(Message::AttributesUpdated::Id))
    {
        // Neither call needs a guard: the flicker settings go to a member, and the light update
        // tests the pointer itself.
        this->UpdateFlickerFromAttributes();
        this->UpdateLightFromAttributes();
    }
    else if (msg->CheckId(Message::GfxSetVisible::Id))
    {
        if (this->lightEntity.isvalid())
        {
            // Visibility goes straight to the light entity and is not stored, so a light created
            // by a later activation does not inherit it.
            this->lightEntity->SetVisible(static_cast<Message::GfxSetVisible*>(msg)->GetVisible());
        }
    }
    else
    {
        Game::Property::HandleMessage(msg);
    }
}
} // namespace Properties
