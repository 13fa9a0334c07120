#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::RigidBody

    One ODE body with the collide shapes fixed to it. Its mass is the sum
    of its shapes' masses. It sits at a fixed initial transform inside its
    composite, keeps its world transform in step with ODE, moves its
    shapes into the level's static space while it rests and into the
    dynamic space while it moves, damps its velocities each step, and
    carries the link names of the graphics nodes and character joint that
    follow it.
*/
#include <ode/common.h>
#include <ode/mass.h>
#include "engine/mathlib/matrix44.h"
#include "foundation/util/fixedarray.h"
#include "framework/foundation/refcounted.h"
#include "framework/util/gfxphysics.h"

namespace Physics
{
class Shape;
class Composite;
class Entity;

class RigidBody : public Foundation::RefCounted, public Util::GfxPhysicsBody
{
    FoundationDeclareClass(RigidBody);
public:
    /// link types by their node names (the same values as ModelLink ...)
    enum LinkNode
    {
        ModelNode = 0,
        ShadowNode = 1,
        JointNode = 2,
        NumLinkTypes = 3,
    };

    RigidBody();

    void BeginShapes(int num);
    void AddShape(Shape* shape);
    void EndShapes();
    int GetNumShapes() const { return this->shapeArray.Size(); }
    Shape* GetShapeAt(int i) const { return this->shapeArray[i].get_unsafe(); }

    /// stores the transform relative to the composite and its inverse
    void SetInitialTransform(const matrix44& m);
    matrix44 GetInitialTransform() const override { return this->initialTransform; }
    const matrix44& GetInverseInitialTransform() const { return this->inverseInitialTransform; }
    void SetName(const zString& n) { this->name = n; }
    const zString& GetName() const { return this->name; }
    void SetLinkName(int type, const zString& n);
    zString GetLinkName(Util::GfxPhysicsBody::LinkType type) const override;
    zString GetLinkName(int type) const { return this->linkNames[type]; }
    bool IsLinkValid(int type) const;
    void SetJointCollide(bool b) { this->jointCollide = b; }
    bool GetJointCollide() const { return this->jointCollide; }
    unsigned int GetUniqueId() const { return this->uniqueId; }
    void SetComposite(Composite* c) { this->composite = c; }
    Composite* GetComposite() const { return this->composite; }
    void SetEntity(Entity* e);
    Entity* GetEntity() const { return this->entity; }
    void SetDampingEnabled(bool b) { this->dampingEnabled = b; }
    void SetAngularDamping(float d) { this->angularDamping = d; }
    void SetLinearDamping(float d) { this->linearDamping = d; }

    /// creates the ODE body and the shapes' geometries in the space
    void Attach(dWorldID world, dSpaceID space, const matrix44& worldTransform);
    void Detach();
    bool IsAttached() const { return 0 != this->odeBodyId; }
    dBodyID GetOdeBodyId() const { return this->odeBodyId; }
    /// space switching and damping
    void OnStepBefore();
    /// reads the simulated transform back
    void OnStepAfter();
    void OnFrameBefore() {}
    void OnFrameAfter() {}

    void SetTransform(const matrix44& m);
    matrix44 GetTransform() const override { return this->transform; }
    void SetEnabled(bool b);
    bool IsEnabled() const;
    /// force and torque to zero
    void Reset();
    void SetLinearVelocity(const vector3& v);
    vector3 GetLinearVelocity() const;
    void SetAngularVelocity(const vector3& v);
    vector3 GetAngularVelocity() const;
    vector3 GetForce() const;
    vector3 GetTorque() const;
    vector3 GlobalToLocalPoint(const vector3& p) const;
    vector3 LocalToGlobalPoint(const vector3& p) const;
    /// the impulse as a force over one step at the world position; wakes the body
    void ApplyImpulseAtPos(const vector3& impulse, const vector3& pos, bool multByMass);
    /// total mass
    float GetMass() const { return (float)this->mass.mass; }
    void RenderDebug();

protected:
    ~RigidBody() override;

private:
    void Damp();

    matrix44 initialTransform;
    matrix44 inverseInitialTransform;
    matrix44 transform;
    unsigned int uniqueId;
    zString name;
    Util::FixedArray<zString> linkNames;
    Composite* composite;
    Entity* entity;
    dBodyID odeBodyId;
    dMass mass;
    int curShapeIndex;
    Util::FixedArray<Ptr<Shape>> shapeArray;
    bool jointCollide;
    float angularDamping;
    float linearDamping;
    bool dampingEnabled;
    static unsigned int uniqueIdCounter;
};
} // namespace Physics
FoundationRegisterClass(Physics::RigidBody);
