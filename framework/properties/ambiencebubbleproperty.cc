//------------------------------------------------------------------------------
//  ambiencebubbleproperty.cc
//------------------------------------------------------------------------------
#include "framework/properties/ambiencebubbleproperty.h"
#include <cstring>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zfileserver2.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/debugmanager.h"
#include "framework/message/entitymessages.h"
#include "framework/message/movemessages.h"

namespace Attr
{
const AttributeDefinition PEDefaultEntity("PEDefaultEntity", ReadOnly, false);
// The default has to stay one of the three names that StringToShapeType knows, since OnActivate
// leaves out a bubble with any other text.
const AttributeDefinition PEShapeType("PEShapeType", ReadOnly, "Sphere", NameForm);
const AttributeDefinition PEFadeTime("PEFadeTime", ReadOnly, 10.0f);
const AttributeDefinition Saturation("Saturation", ReadOnly, 1.0f);
const AttributeDefinition Balance("Balance", ReadOnly, vector4(1.0f, 1.0f, 1.0f, 1.0f));
const AttributeDefinition BrightPassThreshold("BrightPassThreshold", ReadOnly, 0.0f);
const AttributeDefinition BloomScale("BloomScale", ReadOnly, 0.0f);
const AttributeDefinition SkyBrightPassThreshold("SkyBrightPassThreshold", ReadOnly, 0.0f);
const AttributeDefinition SkyBloomScale("SkyBloomScale", ReadOnly, 1.0f);
const AttributeDefinition SkyBloomFade("SkyBloomFade", ReadOnly, 1.0f);
const AttributeDefinition BloomColor("BloomColor", ReadOnly, vector4(1.0f, 1.0f, 1.0f, 1.0f));
const AttributeDefinition FogColor("FogColor", ReadOnly, vector4(0.0f, 0.0f, 0.0f, 0.0f));
const AttributeDefinition FogIntensity("FogIntensity", ReadOnly, 1.0f);
const AttributeDefinition FogHeight("FogHeight", ReadOnly, 400.0f);
const AttributeDefinition FogNearDist("FogNearDist", ReadOnly, 0.0f);
const AttributeDefinition FogFarDist("FogFarDist", ReadOnly, 0.0f);
const AttributeDefinition PrimFogColor("PrimFogColor", ReadOnly, vector4(0.0f, 0.0f, 0.0f, 0.0f));
const AttributeDefinition PrimFogIntensity("PrimFogIntensity", ReadOnly, 1.0f);
const AttributeDefinition PrimFogHeight("PrimFogHeight", ReadOnly, 400.0f);
const AttributeDefinition PrimFogNearDist("PrimFogNearDist", ReadOnly, 0.0f);
const AttributeDefinition PrimFogFarDist("PrimFogFarDist", ReadOnly, 0.0f);
// Given in degrees; UpdateParams turns it into radians.
const AttributeDefinition FogConeAngle("FogConeAngle", ReadOnly, 0.0f);
const AttributeDefinition FocusDist("FocusDist", ReadOnly, 0.0f);
const AttributeDefinition FocusLength("FocusLength", ReadOnly, 0.0f);
const AttributeDefinition SkyTexture("SkyTexture", ReadOnly, "", NameForm);
// With this default a bubble is attached in the disabled state until its attribute or an
// EnableAmbienceBubble message says otherwise.
const AttributeDefinition AmbienceBubbleEnabled("AmbienceBubbleEnabled", ReadOnly, false);
const AttributeDefinition AmbienceBubblePriority("AmbienceBubblePriority", ReadOnly, 0);
const AttributeDefinition SkyContrast("SkyContrast", ReadOnly, 1.0f);
const AttributeDefinition SkyBrightness("SkyBrightness", ReadOnly, 0.0f);
// the light attributes a bubble reads are the light property's
} // namespace Attr

namespace Properties
{
// The property copies its entity's attributes into one post effect attached to WorldServices.
// OnActivate creates, fills and attaches it, messages keep it current, and OnDeactivate removes
// it. postEffect stays null when the shape name was refused, so callers test it first; Place and
// UpdateParams do not test it themselves.
FoundationImplementClass(Properties::AmbienceBubbleProperty, Game::Property);

using Managers::WorldServices;

namespace
{
/// the parameter attributes, in the order they are added to the category
const Attr::AttributeDefinition* const ParamAttrs[] = {
    &Attr::Saturation,      &Attr::Balance,          &Attr::BloomScale,         &Attr::BloomColor,
    &Attr::BrightPassThreshold, &Attr::FogColor,     &Attr::FogIntensity,       &Attr::FogNearDist,
    &Attr::FogFarDist,      &Attr::FogHeight,        &Attr::PrimFogColor,       &Attr::PrimFogIntensity,
    &Attr::PrimFogNearDist, &Attr::PrimFogFarDist,   &Attr::PrimFogHeight,      &Attr::FogConeAngle,
    &Attr::FocusDist,       &Attr::FocusLength,      &Attr::SkyContrast,        &Attr::SkyBrightness,
    &Attr::SkyTexture,      &Attr::LightIntensity,   &Attr::LightColor,         &Attr::LightOppositeColor,
    &Attr::LightAmbient,    &Attr::BackLightFactor,  &Attr::LightShadowIntensity, &Attr::SkyBloomScale,
    &Attr::SkyBloomFade,    &Attr::SkyBrightPassThreshold,
};

// Scale on each axis for the BigSphere shape, used in place of the entity's own scale.
const float BigSphereScale = 10000.0f;
} // namespace

//------------------------------------------------------------------------------
int
AmbienceBubbleProperty::StringToShapeType(const zString& text)
{
    if (text == "Sphere")
    {
        return WorldServices::PostEffect::Sphere;
    }
    if (text == "Box")
    {
        return WorldServices::PostEffect::Box;
    }
    if (text == "BigSphere")
    {
        return WorldServices::PostEffect::BigSphere;
    }
    // OnActivate takes a result below zero as an unknown name, so no shape constant may be
    // negative.
    return -1;
}

// Swaps the extension for ".dds", or adds it where there is none: "dusk.tga" and "dusk" both
// become "dusk.dds".
zString
AmbienceBubbleProperty::SkyTextureName(const zString& name)
{
    // An invalid name comes back as an empty string, so that it does not turn into a bare ".dds".
    if (!name.IsValid())
    {
        return zString();
    }
    const char* s = name.Get();
    const char* dot = strrchr(s, '.');
    // The last dot counts: for "dusk.old.tga" it is at offset 8, the first 8 characters are kept
    // and the result is "dusk.old.dds".
    zString result = dot ? name.ExtractRange(0, (int)(dot - s)) : name;
    result.Append(".dds");
    return result;
}

// Accepts a plain relative name on its text alone; a name with a colon must also resolve to a path
// under "export:". Only that second case needs the file server.
bool
AmbienceBubbleProperty::IsSafeSkyTexture(const zString& name)
{
    const char* s = name.Get();
    // Two dots in a row are refused wherever they stand, so "dusk..old" fails just as "../dusk"
    // does.
    if (name.IsEmpty() || '/' == s[0] || strstr(s, "..") || strchr(s, '\\'))
    {
        return false;
    }
    const char* colon = strchr(s, ':');
    if (!colon)
    {
        return true;
    }
    // Fewer than two characters before the colon means a drive letter, as in "c:/dusk", or nothing
    // at all, and both are refused. Without a file server the name cannot be resolved, which also
    // counts as a refusal.
    if (colon - s < 2 || !zFileServer2::HasInstance())
    {
        return false;
    }
    zFileServer2* fs = zFileServer2::Instance();
    zString tree = fs->ManglePath("export:");
    if (tree.IsEmpty())
    {
        return false;
    }
    // The closing slash makes the prefix test end at a directory boundary. Without it a tree
    // "/proj/export" would also match "/proj/export_old/dusk.dds".
    if ('/' != tree.Get()[tree.Length() - 1])
    {
        tree.Append("/");
    }
    const zString path = fs->ManglePath(name);
    // Both paths went through ManglePath, so they are compared in the same form; only the first
    // tree.Length() characters count, and their case matters.
    return 0 == strncmp(path.Get(), tree.Get(), (size_t)tree.Length());
}

// These are the three ids that HandleMessage has branches for; keep the two in step.
void
AmbienceBubbleProperty::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::UpdateTransform::Id);
    this->RegisterMessage(Message::AttributesUpdated::Id);
    this->RegisterMessage(Message::EnableAmbienceBubble::Id);
    Game::Property::SetupAcceptedMessages();
}

// The post effect is touched only while the entity is in the live pool and has one. The three
// messages handled here are not passed on to the base class.
void
AmbienceBubbleProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(msg);
    Game::Entity* entity = this->GetEntity();
    const bool live = (Game::Entity::LivePool == entity->GetEntityPool());
    if (msg->CheckId(Message::UpdateTransform::Id))
    {
        if (live && this->postEffect.isvalid())
        {
            this->Place(static_cast<Message::UpdateTransform*>(msg)->GetMatrix());
        }
    }
    else if (msg->CheckId(Message::AttributesUpdated::Id))
    {
        if (live && this->postEffect.isvalid())
        {
            // Fade time and the look follow an attribute change at once. Shape, default flag,
            // priority and the enabled attribute are not read again here; OnActivate reads them.
            this->postEffect->fadeTime = entity->GetFloat(Attr::PEFadeTime);
            this->UpdateParams();
        }
    }
    else if (msg->CheckId(Message::EnableAmbienceBubble::Id))
    {
        const bool enabled = static_cast<Message::EnableAmbienceBubble*>(msg)->GetEnabled();
        // Written even when the entity is not live or has no post effect, so that a later
        // OnActivate finds the state asked for.
        entity->SetBool(Attr::AmbienceBubbleEnabled, enabled);
        if (live && this->postEffect.isvalid())
        {
            this->postEffect->enabled = enabled;
        }
    }
    else
    {
        Game::Property::HandleMessage(msg);
    }
}

void
AmbienceBubbleProperty::SetupCategoryAttrs()
{
    Game::Property::SetupCategoryAttrs();
    Managers::CategoryManager* cats = Managers::CategoryManager::Instance();
    // ParamAttrs lists what UpdateParams reads; a parameter added there needs its attribute in
    // this table too.
    for (const Attr::AttributeDefinition* a : ParamAttrs)
    {
        cats->AddCategoryAttr(*a);
    }
    for (const Attr::AttributeDefinition* a : { &Attr::PEDefaultEntity, &Attr::PEShapeType, &Attr::PEFadeTime,
                                                &Attr::AmbienceBubbleEnabled, &Attr::AmbienceBubblePriority, &Attr::Transform })
    {
        cats->AddCategoryAttr(*a);
    }
}

// Debug drawing is the only callback; changes to the bubble arrive as messages.
void
AmbienceBubbleProperty::SetupCallbacks()
{
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::RenderDebug);
}

void
AmbienceBubbleProperty::OnActivate()
{
    Game::Property::OnActivate();
    Game::Entity* entity = this->GetEntity();
    const zString& shape = entity->GetString(Attr::PEShapeType);
    const int shapeType = StringToShapeType(shape);
    // The property still activates, but with a null postEffect, so later messages, debug drawing
    // and OnDeactivate pass over it.
    if (shapeType < 0)
    {
        z_printf("PostEffect::Entity::StringToShapeType(): invalid shape type '%s'! (the bubble is left out)\n", Core::QuotedText(shape.Get()).Get());
        return;
    }
    WorldServices* services = WorldServices::Instance();
    this->postEffect = services->CreatePostEffect();
    this->postEffect->isDefault = entity->GetBool(Attr::PEDefaultEntity);
    this->postEffect->shapeType = shapeType;
    this->postEffect->fadeTime = entity->GetFloat(Attr::PEFadeTime);
    // Has to follow the shapeType assignment, because Place chooses the transform by shape.
    this->Place(entity->GetTransform());
    this->postEffect->enabled = entity->GetBool(Attr::AmbienceBubbleEnabled);
    this->postEffect->priority = entity->GetInt(Attr::AmbienceBubblePriority);
    this->UpdateParams();
    // Attached last, so that WorldServices receives an effect whose transform and parameters are
    // already filled in.
    services->AttachPostEffect(this->postEffect.get());
}

// The effect is removed from WorldServices before the pointer is cleared, since the removal needs
// it. The base class comes last, the reverse of OnActivate.
void
AmbienceBubbleProperty::OnDeactivate()
{
    if (this->postEffect.isvalid())
    {
        WorldServices::Instance()->RemovePostEffect(this->postEffect.get());
        this->postEffect = 0;
    }
    Game::Property::OnDeactivate();
}

void
AmbienceBubbleProperty::OnRenderDebug()
{
    if (!this->postEffect.isvalid() || !Managers::DebugManager::HasInstance() ||
        0 == (Managers::DebugManager::Instance()->GetFlags() & 0x10) || !zGfxServer2::HasInstance())
    {
        return;
    }
    // Both sphere shapes are drawn as a sphere; a BigSphere shows at the enlarged transform that
    // Place gave it.
    zGfxServer2::ShapeType type = (WorldServices::PostEffect::Box == this->postEffect->shapeType) ? zGfxServer2::Box : zGfxServer2::Sphere;
    zGfxServer2::Instance()->DrawShape(type, this->postEffect->GetTransform(), vector4(1.0f, 0.0f, 0.5f, 0.25f));
}

//------------------------------------------------------------------------------
void
AmbienceBubbleProperty::Place(const matrix44& m)
{
    if (WorldServices::PostEffect::BigSphere == this->postEffect->shapeType)
    {
        matrix44 big;
        big.scale(vector3(BigSphereScale, BigSphereScale, BigSphereScale));
        // Only the entity's position is taken over, its rotation and scale are dropped. Setting it
        // after the scaling keeps it unscaled: an entity at (5, 0, 2) gives a sphere centred at
        // (5, 0, 2).
        big.set_translation(m.pos_component());
        this->postEffect->SetTransform(big);
    }
    else
    {
        this->postEffect->SetTransform(m);
    }
}

// Copies all parameters on every call without looking for changes; only the sky texture is
// compared first. Needs a valid postEffect.
void
AmbienceBubbleProperty::UpdateParams()
{
    Game::Entity* e = this->GetEntity();
    WorldServices::PostEffect::Params& p = this->postEffect->params;
    p.saturation = e->GetFloat(Attr::Saturation);
    p.balance = e->GetVector4(Attr::Balance);
    p.bloomScale = e->GetFloat(Attr::BloomScale);
    p.bloomColor = e->GetVector4(Attr::BloomColor);
    p.brightPassThreshold = e->GetFloat(Attr::BrightPassThreshold);
    p.skyBloomScale = e->GetFloat(Attr::SkyBloomScale);
    p.skyBloomFade = e->GetFloat(Attr::SkyBloomFade);
    p.skyBrightPassThreshold = e->GetFloat(Attr::SkyBrightPassThreshold);
    p.focusDistance = e->GetFloat(Attr::FocusDist);
    p.focusLength = e->GetFloat(Attr::FocusLength);
    p.skyContrast = e->GetFloat(Attr::SkyContrast);
    p.skyBrightness = e->GetFloat(Attr::SkyBrightness);

    const vector4& color = e->GetVector4(Attr::LightColor);
    const float intensity = e->GetFloat(Attr::LightIntensity);
    // The intensity is folded into the colour, all four components included and without clamping:
    // (1, 0.5, 0.25, 1) at intensity 2 gives (2, 1, 0.5, 2).
    p.lightColor = vector4(color.x * intensity, color.y * intensity, color.z * intensity, color.w * intensity);
    p.lightOppositeColor = e->GetVector4(Attr::LightOppositeColor);
    p.lightAmbient = e->GetVector4(Attr::LightAmbient);
    p.backLightFactor = e->GetFloat(Attr::BackLightFactor);
    p.lightShadowIntensity = e->GetFloat(Attr::LightShadowIntensity);

    // Degrees to radians: 90 becomes about 1.571.
    p.fogConeAngle = e->GetFloat(Attr::FogConeAngle) * 3.1415927f / 180.0f;
    p.fog.nearDist = e->GetFloat(Attr::FogNearDist);
    p.fog.farDist = e->GetFloat(Attr::FogFarDist);
    p.fog.height = e->GetFloat(Attr::FogHeight);
    p.fog.intensity = e->GetFloat(Attr::FogIntensity);
    p.fog.color = e->GetVector4(Attr::FogColor);
    p.primFog.nearDist = e->GetFloat(Attr::PrimFogNearDist);
    p.primFog.farDist = e->GetFloat(Attr::PrimFogFarDist);
    p.primFog.height = e->GetFloat(Attr::PrimFogHeight);
    p.primFog.intensity = e->GetFloat(Attr::PrimFogIntensity);
    p.primFog.color = e->GetVector4(Attr::PrimFogColor);

    const zString sky = SkyTextureName(e->GetString(Attr::SkyTexture));
    // This runs on every attribute update, so the texture is set only when the name differs. The
    // comparison uses the converted name: going from "dusk.tga" to "dusk.dds" sets nothing, while
    // clearing the attribute passes on an empty name.
    if (!(sky == this->postEffect->GetSkyTexture()))
    {
        this->postEffect->SetSkyTexture(sky);
    }
}
} // namespace Properties
