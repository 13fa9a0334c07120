#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::Composite

    What one physics entity simulates: rigid bodies, joints between them
    and static collide shapes of no body, in three ordered lists filled
    through Begin/Add/End brackets. One world transform; each body sits at
    its initial transform inside it. Attach puts everything into a level's
    world and spaces, Detach takes it out. After each step the composite
    follows its first body, the master body.
*/
#include <ode/common.h>
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "foundation/util/fixedarray.h"
#include "framework/foundation/refcounted.h"
#include "framework/physics/rigidbody.h"
#include "framework/util/gfxphysics.h"

namespace Physics
{
class RigidBody;
class Joint;
class Shape;
class Entity;

class Composite : public Foundation::RefCounted, public Util::GfxPhysicsComposite
{
    FoundationDeclareClass(Composite);
public:
    Composite();

    virtual void Attach(dWorldID world, dSpaceID dynamicSpace, dSpaceID staticSpace);
    virtual void Detach();
    virtual void BeginBodies(int num);
    virtual void AddBody(RigidBody* body);
    virtual void EndBodies();
    virtual void BeginJoints(int num);
    virtual void AddJoint(Joint* joint);
    virtual void EndJoints();
    /// releases the shapes held before, destroying their geometries
    virtual void BeginShapes(int num);
    /// the shape creates its geometry at once
    virtual void AddShape(Shape* shape);
    virtual void EndShapes();

    bool IsAttached() const { return this->attached; }
    void SetTransform(const matrix44& m);
    matrix44 GetTransform() const override { return this->transform; }
    bool HasTransformChanged() const { return this->hasTransformChanged; }
    void OnStepBefore();
    void OnStepAfter();
    void OnFrameBefore();
    void OnFrameAfter();
    void SetEnabled(bool b);
    bool IsEnabled() const;
    void Reset();
    void RenderDebug();

    /// the first body, or null
    RigidBody* GetMasterBody() const;
    int GetNumBodies() const override { return this->bodyArray.Size(); }
    RigidBody* GetBodyAt(int i) const override;
    int GetNumJoints() const { return this->jointArray.Size(); }
    Joint* GetJointAt(int i) const;
    int GetNumShapes() const override { return this->shapeArray.Size(); }
    Shape* GetShapeAt(int i) const;
    bbox3 GetShapeBoundingBox(int i) const override;
    bool HasBodyWithName(const zString& name) const;
    /// a name that no body has is fatal
    RigidBody* FindBodyByName(const zString& name) const;
    /// null for 0 or an unknown id
    RigidBody* FindBodyByUniqueId(unsigned int id) const;
    void SetName(const zString& n) { this->name = n; }
    zString GetName() const override { return this->name; }
    bool IsRagdoll() const override { return false; }

    /// the owner; passed on to every body and shape
    void SetEntity(Entity* e);
    Entity* GetEntity() const { return this->entity; }
    /// written into every shape at once
    void SetCollideCategory(unsigned int bits);
    unsigned int GetCollideCategory() const { return this->collideCategory; }
    void SetCollideMask(unsigned int bits);
    unsigned int GetCollideMask() const { return this->collideMask; }

protected:
    ~Composite() override;

    zString name;
    matrix44 frameBeforeTransform;
    matrix44 transform;
    bool hasTransformChanged;
    bool transformWasSet;
    Util::FixedArray<Ptr<RigidBody>> bodyArray;
    Util::FixedArray<Ptr<Joint>> jointArray;
    Util::FixedArray<Ptr<Shape>> shapeArray;
    int curBodyIndex;
    int curJointIndex;
    int curShapeIndex;
    Entity* entity;
    bool inBeginBodies;
    bool inBeginJoints;
    bool inBeginShapes;
    bool attached;
    unsigned int collideCategory;
    unsigned int collideMask;
};
} // namespace Physics
FoundationRegisterClass(Physics::Composite);
