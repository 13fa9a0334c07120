#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::NavigationBlockadeProperty
    Lets an object block the navigation map: at start (live pool, a
    "BlockadeShape" of "box" or "sphere") it makes a navigation blockade
    of the object's place and size, registers it with the navigation
    server, and puts a static physics shape of the same extent (material
    "NavMapBorder") into the physics level that stops characters while
    the blockade is active. ActivateBlockade and DeactivateBlockade switch
    it; the switch lives in "BlockadeIsActive", which is saved. Active in
    both pools: without a blockade a switch only writes the attribute.

    A sphere is as big as the x scale of the object, for physics and
    navigation alike. A shape name other than "box" or "sphere", or a
    transform with a zero axis, is reported and leaves the object without
    a blockade. Deactivation unregisters the blockade, which reopens what
    it closed, and takes the shape out.

    @class Properties::StateNaviBlockadeProperty
    The variant for objects with physics states: size from "BlockadeSize",
    or, when that is shorter than 0.1, from the box of the physics state
    "BlockadeState" (default: the entity's "State") plus 0.25 per axis,
    centred on that box; (1.2, 4.0, 1.2) at the entity's position when
    even that is too small.
*/
#include "framework/attr/attributedefinition.h"
#include "framework/game/property.h"

namespace Attr
{
extern const AttributeDefinition BlockadeSize;
extern const AttributeDefinition BlockadeState;
} // namespace Attr

namespace Navigation
{
class Blockade;
}

namespace Physics
{
class Shape;
}

namespace Properties
{
class NavigationBlockadeProperty : public Game::Property
{
    FoundationDeclareClass(NavigationBlockadeProperty);
public:
    NavigationBlockadeProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// live and sleeping pool
    int GetActiveEntityPools() const override;
    /// adds "BlockadeSize"
    void SetupCategoryAttrs() override;
    /// unregisters the blockade and takes the shape out of the level
    void OnDeactivate() override;
    /// makes the blockade and its shape (live pool, "BlockadeShape" set)
    void OnStart() override;
    /// writes the blockade's switch into "BlockadeIsActive"
    void OnSave() override;
    /// the rotation and translation of the blockade, and its size per axis
    virtual void GetBlockadeTransform(matrix44& transform, vector3& scale);

    /// writes "BlockadeIsActive" and switches the blockade and its shape
    void SetBlockadeActive(bool active);
    Navigation::Blockade* GetBlockade() const { return this->blockade.get_unsafe(); }
    Physics::Shape* GetBlockadeShape() const { return this->blockadeShape.get_unsafe(); }

protected:
    ~NavigationBlockadeProperty() override;
    /// the blockade of the named shape, or a message and none
    void CreateBlockade(const zString& shapeName);

    Ptr<Navigation::Blockade> blockade;
    Ptr<Physics::Shape> blockadeShape;
    /// added to each axis of a physics box (state variant)
    float sizeMargin;
    /// a size vector shorter than this is not set (state variant)
    float minBlockadeSize;
};

//------------------------------------------------------------------------------
class StateNaviBlockadeProperty : public NavigationBlockadeProperty
{
    FoundationDeclareClass(StateNaviBlockadeProperty);
public:
    /// adds "BlockadeState" only
    void SetupCategoryAttrs() override;
    /// "BlockadeState" from "State" when empty; nothing without either
    void OnStart() override;
    void GetBlockadeTransform(matrix44& transform, vector3& scale) override;
};
} // namespace Properties

FoundationRegisterClass(Properties::NavigationBlockadeProperty);
FoundationRegisterClass(Properties::StateNaviBlockadeProperty);
