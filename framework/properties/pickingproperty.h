#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::PickingProperty
    Makes a character pickable by the mouse bone by bone: one box per
    skeleton bone, read from "physics:<Graphics>.xml" (or
    "physics:<Graphics>/skeleton.xml" for a character with a
    "CharacterSet"; a body "<joint>_Picking" follows the joint of that
    name), and a flat basement box under the feet. The boxes stay out of
    the physics level until a pick ray (BeginPicking, sent by the
    environment query manager around its mouse query) passes within the
    bone boxes' sphere: then they are attached, made pickable, and the
    character's coarse shape (the first shape of the physics entity its
    physics property hands out) is silenced for the query; EndPicking
    restores it. The property's physics entity carries the game entity's
    unique id, so a hit names the character.

    Without the physics file "PolyPickingEnabled" is cleared and the
    picking messages are ignored. With no bone matching a joint (or no
    character entity) the sphere holds the basement box alone rather than
    the whole world, and the basement box alone becomes pickable. A body
    without a box is reported and skipped.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector3.h"
#include "foundation/util/array.h"
#include "framework/properties/transformableproperty.h"

class zCharJoint;

namespace Physics
{
class BoxShape;
class Entity;
class Shape;
}

namespace Graphics
{
class CharEntity;
}

namespace Properties
{
class PickingProperty : public AbstractPhysicsProperty
{
    FoundationDeclareClass(PickingProperty);
public:
    PickingProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// "PickingPhysics" and "PolyPickingEnabled", then the base's
    void SetupCategoryAttrs() override;
    /// the render-debug callback
    void SetupCallbacks() override;
    /// reads the bone boxes, makes the basement box, joins the query manager
    void OnActivate() override;
    /// releases every box and leaves the query manager
    void OnDeactivate() override;
    /// scales and places the boxes, computes the sphere, disables physics
    void OnStart() override;
    /// the picking sphere, while debug flag 0x10 is set
    void OnRenderDebug() override;

    Physics::Entity* GetPhysicsEntity() const override;
    void EnablePhysics() override;
    void DisablePhysics() override;

    /// the boxes are attached to the physics level
    bool IsPickingEnabled() const { return this->pickingEnabled; }
    int GetNumPickingShapes() const { return this->pickingShapes.Size(); }
    Physics::BoxShape* GetPickingShape(int i) const;
    Physics::BoxShape* GetBasementShape() const { return this->basementShape.get_unsafe(); }
    const vector3& GetPickingCentre() const { return this->pickingCentre; }
    float GetPickingRadius() const { return this->pickingRadius; }

private:
    struct PickingShape
    {
        Ptr<Physics::BoxShape> shape;
        zCharJoint* joint = 0;
        matrix44 localMatrix;
    };
    void SetupBoneBoxes(const zString& name);
    void SetupBasementShape();
    void UpdateShapeTransforms();
    void UpdateSphere();
    void UpdateCentre();
    void EnablePicking();
    void DisablePicking();
    /// the bone and basement boxes pickable, or silent
    void SetBoxesPickable(bool pickable);
    /// the actor's coarse shape silenced, or back in "Character"
    void SetCoarseShapeSilent(bool silent);
    Graphics::CharEntity* FindCharEntity() const;
    /// the physics entity of the entity's other physics property
    Physics::Entity* FindActorPhysicsEntity() const;

    Util::Array<PickingShape> pickingShapes;
    Ptr<Physics::Entity> physicsEntity;
    Ptr<Physics::Entity> actorPhysicsEntity;
    Ptr<Physics::BoxShape> basementShape;
    vector3 basementOffset;
    vector3 pickingCentre;
    vector3 centreOffset;
    float pickingRadius;
    bool pickingEnabled;
};
} // namespace Properties

FoundationRegisterClass(Properties::PickingProperty);
