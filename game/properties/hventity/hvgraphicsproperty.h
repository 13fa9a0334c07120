#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::HvGraphicsProperty

    The graphics of the map's units and buildings, all of them
    Graphics::HvGfxEntity so that the customised textures apply:
    - with a state property on the entity, one set of graphics entities per
      state of the resource's "model" node (HvStateGfxUtil), of which only
      the active state's are in the level; otherwise one plain entity;
    - a unit cursor for units ("dummies/unit_cursor_blue" for owner 1,
      "dummies/unit_cursor_red" otherwise) that follows the unit and is
      shown or hidden by ShowUnitMarker;
    - blinking: the emissive intensity alternates between 0.2 and 1.0 every
      0.5 s of game time;
    - UpdateShaderParams: emissive intensity (25), diffuse texture (41) or
      emissive texture (53).

    Textures named by a message load only from the "buildings/" folder of
    the texture sets; one that is refused or fails to load leaves the
    previous texture with a message. Deactivation takes the active state's
    entities and the unit cursor out of the level.
*/
#include "foundation/util/dictionary.h"
#include "framework/properties/graphicsproperty.h"

class zTexture2;

namespace Message
{
class UpdateShaderParams;
}

namespace Graphics
{
class HvGfxEntity;
}

namespace Properties
{
class HvGraphicsProperty : public GraphicsProperty
{
    FoundationDeclareClass(HvGraphicsProperty);
public:
    typedef Util::Array<Ptr<Graphics::Entity>> EntityArray;
    /// game seconds between two blink steps
    static constexpr double BlinkPeriod = 0.5;

    HvGraphicsProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// the render callback
    void SetupCallbacks() override;
    /// the base (plain entity), then the unit cursor of a unit
    void OnActivate() override;
    /// the states and the cursor out of the level, then the base
    void OnDeactivate() override;
    /// customised textures; the state table and the active state
    void OnStart() override;
    /// the blink step
    void OnRender() override;
    /// one plain entity, unless the entity has a state property
    void SetupGraphicsEntity() override;

    /// attaches that state's entities in place of the active one's, then places them
    void SwitchActiveState(const zString& stateName);
    /// visibility of the active state's entities
    void SetStatesVisible(bool visible);
    void SetBlinking(bool blinking);
    /// the active state's entities and the unit cursor to the entity's transform
    void UpdateStateTransforms();
    /// a state's entities, or an empty array
    const EntityArray& GetStateEntities(const zString& stateName) const;
    /// applies one shader parameter to the entity's graphics
    void ChangeShaderParameters(const Message::UpdateShaderParams* msg);

    const Util::Dictionary<zString, EntityArray>& GetStates() const { return this->states; }
    const zString& GetActiveState() const { return this->activeState; }
    Graphics::HvGfxEntity* GetUnitCursor() const { return this->unitCursor.get_unsafe(); }
    bool IsBlinking() const { return this->blinking; }

    /// whether a texture named by a message may be loaded
    static bool IsAllowedTexture(const zString& name);

protected:
    ~HvGraphicsProperty() override;

private:
    /// the shared texture of that name, loaded; null (with a message) when refused or not loadable
    zTexture2* LoadTexture(const zString& name);
    void ApplyParameter(Graphics::Entity* e, const Message::UpdateShaderParams* msg, zTexture2* texture, bool plain);

    Util::Dictionary<zString, EntityArray> states;
    zString activeState;
    bool blinking;
    double lastBlinkToggle;
    int blinkPhase;
    Ptr<Graphics::HvGfxEntity> unitCursor;
    /// one reference per texture name in use
    Util::Dictionary<zString, zTexture2*> textures;
};
} // namespace Properties
FoundationRegisterClass(Properties::HvGraphicsProperty);
