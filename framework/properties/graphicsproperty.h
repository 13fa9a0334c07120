#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::AbstractGraphicsProperty
    The base of the graphics properties: where the resource name comes
    from (the entity's "Graphics"). Active in the live pool only.

    @class Properties::GraphicsProperty
    Any number of graphics entities for the entity's resource, in the
    current graphics level while the property is active. When the entity's
    physics property is enabled (and has a physics entity) at activation,
    there is one graphics entity per rigid body that follows its body;
    otherwise one per segment of the resource, or one for the whole. The
    order of properties in a blueprint therefore decides the branch: a
    physics property before the graphics property is enabled first.

    In a world loaded without graphics (no current graphics level) the
    graphics properties make no graphics entities.

    Subclasses may override SetupGraphicsEntity to make their own graphics
    entities; they attach each to the level and append it to
    graphicsEntities, and the base moves, shows, hides, hands out and
    removes them.

    @class Properties::SimpleGraphicsProperty
    Exactly one graphics entity at the entity's transform.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "framework/game/property.h"

namespace Graphics
{
class Entity;
}

namespace Properties
{
class AbstractGraphicsProperty : public Game::Property
{
    FoundationDeclareClass(AbstractGraphicsProperty);
public:
    /// live pool only
    int GetActiveEntityPools() const override;
    /// a copy of the entity's "Graphics"
    virtual zString GetGraphicsResource() const;
};

//------------------------------------------------------------------------------
class GraphicsProperty : public AbstractGraphicsProperty
{
    FoundationDeclareClass(GraphicsProperty);
public:
    GraphicsProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// the base, then "Graphics"
    void SetupCategoryAttrs() override;
    /// the base, then SetupGraphicsEntity
    void OnActivate() override;
    /// removes the graphics entities from the level and drops them, then the base
    void OnDeactivate() override;

    /// creates the graphics entities, attaches them to the level and keeps them
    virtual void SetupGraphicsEntity();
    /// moves the graphics entities: to the matrix when setDirectly is set or
    /// there is no physics property, else to the bodies of enabled physics
    virtual void UpdateTransform(const matrix44& transform, bool setDirectly);

    /// sets the visible flag of every graphics entity
    void SetVisible(bool visible);
    const Util::Array<Ptr<Graphics::Entity>>& GetGraphicsEntities() const { return this->graphicsEntities; }

protected:
    ~GraphicsProperty() override;

    Util::Array<Ptr<Graphics::Entity>> graphicsEntities;
};

//------------------------------------------------------------------------------
class SimpleGraphicsProperty : public AbstractGraphicsProperty
{
    FoundationDeclareClass(SimpleGraphicsProperty);
public:
    SimpleGraphicsProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// the base, then "Graphics"
    void SetupCategoryAttrs() override;
    /// the base, then SetupGraphicsEntity
    void OnActivate() override;
    /// DiscardGraphicsEntity, then the base
    void OnDeactivate() override;

    /// a copy of the entity's current transform
    virtual matrix44 GetGraphicsTransform() const;
    /// creates the one graphics entity and attaches it to the level
    virtual void SetupGraphicsEntity();

    /// takes the graphics entity out of the level and drops it
    void DiscardGraphicsEntity();
    /// asserts that there is one
    Graphics::Entity* GetGraphicsEntity() const;
    bool HasGraphicsEntity() const { return this->graphicsEntity.isvalid(); }

protected:
    ~SimpleGraphicsProperty() override;

    Ptr<Graphics::Entity> graphicsEntity;
};
} // namespace Properties

FoundationRegisterClass(Properties::AbstractGraphicsProperty);
FoundationRegisterClass(Properties::GraphicsProperty);
FoundationRegisterClass(Properties::SimpleGraphicsProperty);
