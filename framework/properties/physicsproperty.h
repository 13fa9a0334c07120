#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::PhysicsProperty
    A rigid-body physics entity for the game entity, built from its
    "Physics" attribute (the composite's name) and put into the physics
    level while the property is enabled. SetTransform moves the physics
    entity first; after each physics step a moved physics entity is
    published as UpdateTransform and its velocity in "VelocityVector".
    Its collide category comes from "PhysicCategory" (default "Pickable";
    an unknown name is reported and the default used). Without a
    "Physics" attribute, or in a world loaded without a physics level,
    the entity has no physics.

    @class Properties::StatePhysicsProperty
    The same with a physics entity that has one composite per state and
    follows every InternalSwitchActiveState to a state it has. An empty
    "Physics" value leaves physics off.
*/
#include "framework/attr/attributedefinition.h"
#include "framework/properties/transformableproperty.h"

namespace Attr
{
extern const AttributeDefinition PhysicCategory;
} // namespace Attr

namespace Properties
{
class PhysicsProperty : public AbstractPhysicsProperty
{
    FoundationDeclareClass(PhysicsProperty);
public:
    PhysicsProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// the transformable property's, then "VelocityVector", "PhysicCategory"
    void SetupCategoryAttrs() override;
    /// move after
    void SetupCallbacks() override;
    /// disables, then drops the physics entity
    void OnDeactivate() override;
    /// publishes a moved physics entity
    void OnMoveAfter() override;

    Physics::Entity* GetPhysicsEntity() const override;
    /// creates the physics entity (once) and puts it into the physics level
    void EnablePhysics() override;
    /// takes the physics entity out of the physics level
    void DisablePhysics() override;
    /// null while the physics entity has no composite to draw
    Util::GfxPhysicsEntity* GetGfxPhysicsEntity() const override;
    Util::GfxPhysicsStateEntity* GetGfxPhysicsStateEntity() const override;

    /// the collide category bits of a "PhysicCategory" value: 0 for an
    /// empty name; an unknown name is reported and gives "Pickable"
    static unsigned int CategoryBits(const zString& name);

protected:
    ~PhysicsProperty() override;
    /// places, categorises and attaches the physics entity, then marks enabled
    void AttachPhysicsEntity();

    Ptr<Physics::Entity> physicsEntity;
};

//------------------------------------------------------------------------------
class StatePhysicsProperty : public PhysicsProperty
{
    FoundationDeclareClass(StatePhysicsProperty);
public:
    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// a state entity, and only for a non-empty "Physics"
    void EnablePhysics() override;
};
} // namespace Properties

FoundationRegisterClass(Properties::PhysicsProperty);
FoundationRegisterClass(Properties::StatePhysicsProperty);
