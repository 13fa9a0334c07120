#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::TransformableProperty
    Keeps the entity's current transform in step with UpdateTransform and
    turns a SetTransform request into an UpdateTransform notice to every
    property of the entity. Adds "Transform" to its category.

    @class Properties::AbstractPhysicsProperty
    A transformable property that may simulate its entity: enabled when
    activated (if the subclass finds what it needs), disabled when
    deactivated. Active in the live pool only. Graphics properties ask it
    for its physics entity.
*/
#include "framework/game/property.h"

namespace Physics
{
class Entity;
}

namespace Util
{
class GfxPhysicsEntity;
class GfxPhysicsStateEntity;
}

namespace Properties
{
class TransformableProperty : public Game::Property
{
    FoundationDeclareClass(TransformableProperty);
public:
    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    void SetupCategoryAttrs() override;
};

//------------------------------------------------------------------------------
class AbstractPhysicsProperty : public TransformableProperty
{
    FoundationDeclareClass(AbstractPhysicsProperty);
public:
    AbstractPhysicsProperty();

    /// live pool only
    int GetActiveEntityPools() const override;
    /// the base, then EnablePhysics
    void OnActivate() override;
    /// DisablePhysics when enabled, then the base
    void OnDeactivate() override;

    /// the physics entity, null here
    virtual Physics::Entity* GetPhysicsEntity() const;
    /// asserts disabled, marks enabled; subclasses do their work first
    virtual void EnablePhysics();
    /// asserts enabled, clears the mark; subclasses do their work first
    virtual void DisablePhysics();
    /// the physics entity as the graphics utilities see it; null without one
    virtual Util::GfxPhysicsEntity* GetGfxPhysicsEntity() const;
    /// the same for a physics entity with states; null when it has none
    virtual Util::GfxPhysicsStateEntity* GetGfxPhysicsStateEntity() const;

    bool IsEnabled() const { return this->enabled; }
    /// enables or disables unless already so
    void SetEnabled(bool enable);

protected:
    /// disables physics that is still enabled
    ~AbstractPhysicsProperty() override;

private:
    bool enabled;
};
} // namespace Properties

FoundationRegisterClass(Properties::TransformableProperty);
FoundationRegisterClass(Properties::AbstractPhysicsProperty);
