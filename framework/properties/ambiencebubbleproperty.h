#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::AmbienceBubbleProperty
    Makes the entity a region of post-effect values (colour grading,
    bloom, fog, focus, sky and light colours): on activation one
    post-effect region of the world services, filled from the entity's
    attributes, placed at its transform and attached to the post-effects
    server; it follows UpdateTransform and AttributesUpdated (live pool),
    and EnableAmbienceBubble switches it ("AmbienceBubbleEnabled" is
    written in either pool). "PEShapeType" is "Sphere", "Box" or
    "BigSphere" (a sphere of scale 10000 around the position, whatever the
    rotation); another text is reported and the bubble is left out. The sky
    texture is "SkyTexture" with its extension replaced by ".dds"; it is
    loaded again only when that name changes.
*/
#include "framework/attr/attributedefinition.h"
#include "framework/game/property.h"
#include "framework/managers/worldservices.h"

namespace Attr
{
extern const AttributeDefinition PEDefaultEntity;
extern const AttributeDefinition PEShapeType;
extern const AttributeDefinition PEFadeTime;
extern const AttributeDefinition Saturation;
extern const AttributeDefinition Balance;
extern const AttributeDefinition BrightPassThreshold;
extern const AttributeDefinition BloomScale;
extern const AttributeDefinition SkyBrightPassThreshold;
extern const AttributeDefinition SkyBloomScale;
extern const AttributeDefinition SkyBloomFade;
extern const AttributeDefinition BloomColor;
extern const AttributeDefinition FogColor;
extern const AttributeDefinition FogIntensity;
extern const AttributeDefinition FogHeight;
extern const AttributeDefinition FogNearDist;
extern const AttributeDefinition FogFarDist;
extern const AttributeDefinition PrimFogColor;
extern const AttributeDefinition PrimFogIntensity;
extern const AttributeDefinition PrimFogHeight;
extern const AttributeDefinition PrimFogNearDist;
extern const AttributeDefinition PrimFogFarDist;
extern const AttributeDefinition FogConeAngle;
extern const AttributeDefinition FocusDist;
extern const AttributeDefinition FocusLength;
extern const AttributeDefinition SkyTexture;
extern const AttributeDefinition AmbienceBubbleEnabled;
extern const AttributeDefinition AmbienceBubblePriority;
extern const AttributeDefinition SkyContrast;
extern const AttributeDefinition SkyBrightness;
// the global light's values, shared with the light property
extern const AttributeDefinition LightColor;
extern const AttributeDefinition LightIntensity;
extern const AttributeDefinition LightOppositeColor;
extern const AttributeDefinition LightAmbient;
extern const AttributeDefinition BackLightFactor;
extern const AttributeDefinition LightShadowIntensity;
} // namespace Attr

namespace Properties
{
class AmbienceBubbleProperty : public Game::Property
{
    FoundationDeclareClass(AmbienceBubbleProperty);
public:
    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// the parameter attributes and the bubble's own
    void SetupCategoryAttrs() override;
    /// the render-debug callback
    void SetupCallbacks() override;
    /// creates, fills, places and attaches the post-effect region
    void OnActivate() override;
    /// removes it from the post-effects server
    void OnDeactivate() override;
    /// its shape, while debug flag 0x10 is set
    void OnRenderDebug() override;

    /// "Sphere" 0, "Box" 1, "BigSphere" 2; -1 for any other text
    static int StringToShapeType(const zString& text);
    /// the name cut at its last "." with ".dds" appended; empty stays empty
    static zString SkyTextureName(const zString& name);
    /// a sky texture name from outside (a sequence, the tool link) stays in the
    /// data tree: no "..", no "\\", no leading "/", an assign only when it
    /// leads into "export:"
    static bool IsSafeSkyTexture(const zString& name);
    Managers::WorldServices::PostEffect* GetPostEffect() const { return this->postEffect.get_unsafe(); }

private:
    /// places the region at the matrix (BigSphere: scale 10000 at its position)
    void Place(const matrix44& m);
    /// copies the parameter attributes into the region
    void UpdateParams();

    Ptr<Managers::WorldServices::PostEffect> postEffect;
};
} // namespace Properties

FoundationRegisterClass(Properties::AmbienceBubbleProperty);
