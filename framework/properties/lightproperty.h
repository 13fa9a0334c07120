#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::LightProperty
    Puts a light into the world for its entity: a light graphics entity in
    the current graphics level, built from the entity's light attributes,
    at the entity's transform, optionally flickering. The attributes are
    read at activation and again on every AttributesUpdated; changing them
    has no effect before that message. UpdateTransform moves the light,
    GfxSetVisible hides or shows it without taking it out of the level.

    The colour is "LightColor" x "LightIntensity" (diffuse and specular);
    a point light ("LightType" 0) takes "LightRange", a directional light
    ("LightType" 1) takes "LightAmbient". Any other type is reported and
    made a point light. Flicker comes from improved noise over the game
    time ("LightFlicker..." attributes).
*/
#include "engine/gfx2/zlight.h"
#include "framework/attr/attributedefinition.h"
#include "framework/game/property.h"
#include "framework/util/lightflickerutil.h"

namespace Attr
{
extern const AttributeDefinition LightType;
extern const AttributeDefinition LightColor;
extern const AttributeDefinition LightOppositeColor;
extern const AttributeDefinition LightIntensity;
extern const AttributeDefinition LightRange;
extern const AttributeDefinition BackLightFactor;
extern const AttributeDefinition LightAmbient;
extern const AttributeDefinition LightCastShadows;
extern const AttributeDefinition LightConeAngle;
extern const AttributeDefinition LightShadowIntensity;
extern const AttributeDefinition LightFlickerEnable;
extern const AttributeDefinition LightFlickerFrequency;
extern const AttributeDefinition LightFlickerIntensity;
extern const AttributeDefinition LightFlickerPosition;
} // namespace Attr

namespace Properties
{
class LightProperty : public Game::Property
{
    FoundationDeclareClass(LightProperty);
public:
    LightProperty();

    /// live pool only
    int GetActiveEntityPools() const override;
    /// the base, then "Transform" and the light attributes
    void SetupCategoryAttrs() override;
    /// the render callback
    void SetupCallbacks() override;
    /// creates the light entity from the attributes and attaches it to the graphics level
    void OnActivate() override;
    /// takes the light entity out of the level and drops it, then the base
    void OnDeactivate() override;
    /// flicker
    void OnRender() override;
    void SetupAcceptedMessages() override;
    /// UpdateTransform, AttributesUpdated, GfxSetVisible
    void HandleMessage(Message::Msg* msg) override;

    /// null while inactive
    Graphics::LightEntity* GetLightEntity() const { return this->lightEntity.get_unsafe(); }

protected:
    ~LightProperty() override;
    /// reads the light attributes into the description and hands it to the light entity
    void UpdateLightFromAttributes();
    /// the flicker settings from the attributes
    void UpdateFlickerFromAttributes();

    /// null while inactive, and in a world without graphics level
    Ptr<Graphics::LightEntity> lightEntity;
    zLight light;
    Util::LightFlickerUtil lightFlickerUtil;
};
} // namespace Properties

FoundationRegisterClass(Properties::LightProperty);
