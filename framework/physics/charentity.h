#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::CharEntity

    The physics entity of an upright walking character. It builds its own
    composite: one body ("CharEntityBody", no damping) with a vertical
    capsule (category "Character") and a foot sphere (category
    "TriggerProbe", meets only triggers), kept upright by an angular motor
    on the two horizontal axes. Gravity is off for the body: each step
    pushes it to the desired horizontal velocity while a vertical spring
    (rate 25 per second) keeps the feet on the ground a ray finds.

    Its transform, in and out, is at the feet and faces the look-at
    direction (forward is -z); the body's own rotation never shows. The
    velocity it reports is the desired one.

    The body origin lies hover + radius above the feet; the capsule's
    cylinder is height - 2 radius - hover long (at least 0.01) and ends
    hover above the feet: the spring carries the character, not the
    capsule.
*/
#include "framework/physics/contactpoint.h"
#include "framework/physics/entity.h"
#include "framework/physics/filterset.h"

class zCharacter2;

namespace Physics
{
class RigidBody;
class AMotor;
class Composite;
class Ragdoll;

class CharEntity : public Entity
{
    FoundationDeclareClass(CharEntity);
public:
    CharEntity();

    /// builds and attaches the default composite
    void OnActivate() override;
    /// detaches and drops the composite, body and motor
    void OnDeactivate() override;
    /// pushes the body toward the desired velocity and the ground
    void OnStepBefore() override;
    /// places on the ground in the first frame; disables a body with nothing to do
    void OnFrameBefore() override;
    void OnFrameAfter() override;
    /// m at the feet; the look-at direction becomes -z of m
    void SetTransform(const matrix44& m) override;
    /// at the feet, facing the look-at direction
    matrix44 GetTransform() const override;
    /// the desired velocity
    vector3 GetVelocity() const override;

    /// puts the feet onto the ground below them (ray of length 1000)
    virtual void PlaceOnGround();
    virtual void CreateDefaultComposite();
    /// none here: this class never gets a ragdoll
    virtual void CreateRagdollComposite();

    /// before activation
    void SetRadius(float r) { this->radius = r; }
    float GetRadius() const { return this->radius; }
    void SetHeight(float h) { this->height = h; }
    float GetHeight() const { return this->height; }
    float GetHover() const { return this->hover; }
    void SetLookatDirection(const vector3& v) { this->lookatDirection = v; }
    const vector3& GetLookatDirection() const { return this->lookatDirection; }
    /// the velocity, scaled down so that this frame's steps move at most maxMovement
    void SetDesiredVelocity(const vector3& v, float maxMovement);
    const vector3& GetDesiredVelocity() const { return this->desiredVelocity; }
    /// the feet's height above the ground (2 radius and false without ground)
    bool GetGroundDistance(float& outDistance);
    /// casts the ground ray unless the feet moved at most 0.1 since the last one
    void CheckGround();
    bool IsGroundContactValid() const { return this->groundContactValid; }
    /// the feet position at the last ground ray
    const vector3& GetGroundCheckPosition() const { return this->groundCheckPosition; }
    const ContactPoint& GetGroundContact() const { return this->groundContact; }
    /// the capsule's cylinder length for the current sizes
    float GetCapsuleLength() const;

    RigidBody* GetBaseBody() const { return this->baseBody.get_unsafe(); }
    AMotor* GetAMotor() const { return this->aMotor.get_unsafe(); }
    void ActivateRagdoll();
    void DeactivateRagdoll();
    bool IsRagdollActive() const { return this->ragdollActive; }
    /// holds a reference to the character; null releases it
    void SetZepCharacter(zCharacter2* c);

protected:
    ~CharEntity() override;

    /// the ground filter: this entity excluded, "Environment" only
    FilterSet GroundFilter() const;

    vector3 groundCheckPosition;
    bool groundContactValid;
    ContactPoint groundContact;
    vector3 desiredVelocity;
    vector3 lookatDirection;
    Ptr<RigidBody> baseBody;
    Ptr<AMotor> aMotor;
    Ptr<Composite> defaultComposite;
    Ptr<Ragdoll> ragdollComposite;
    float radius;
    float height;
    float hover;
    zCharacter2* zepCharacter;
    bool ragdollActive;
    bool firstFrame;
    bool stopping;
};
} // namespace Physics
FoundationRegisterClass(Physics::CharEntity);
