#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::Entity

    The physics side of one game object: one composite, loaded from
    "physics:<resource name>.xml" at activation or handed over with
    SetComposite, the object's world transform while it has none, the
    level it lives in and the user data (the game entity's unique id).
    Unique ids count from 1 for the whole process; the physics server
    keeps every live entity by id.

    An entity whose file is missing or holds no composite activates
    without a body (with a message) and stays invisible to the physics.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "framework/foundation/refcounted.h"
#include "framework/physics/composite.h"
#include "framework/util/gfxphysics.h"

namespace Physics
{
class Composite;
class Level;

class Entity : public Foundation::RefCounted, public virtual Util::GfxPhysicsEntity
{
    FoundationDeclareClass(Entity);
public:
    Entity();

    virtual void RenderDebug();
    /// loads or takes the composite and attaches it to the current level's world
    virtual void OnActivate();
    virtual void OnDeactivate();
    /// remembers the level and disables the bodies
    virtual void OnAttachedToLevel(Level* level);
    virtual void OnRemovedFromLevel();
    virtual void OnStepBefore();
    /// also puts a locked entity back
    virtual void OnStepAfter();
    virtual void OnFrameBefore();
    virtual void OnFrameAfter();
    virtual void SetTransform(const matrix44& m);
    matrix44 GetTransform() const override;
    virtual bool HasTransformChanged() const;
    /// the master body's linear velocity; zero without one
    virtual vector3 GetVelocity() const;

    void SetResourceName(const zString& n) { this->resourceName = n; }
    const zString& GetResourceName() const { return this->resourceName; }
    void SetUserData(int d) { this->userData = d; }
    int GetUserData() const { return this->userData; }
    unsigned int GetUniqueId() const { return this->uniqueId; }
    void SetCollideCategory(unsigned int bits);
    unsigned int GetCollideCategory() const { return this->collideCategory; }
    void SetCollideMask(unsigned int bits);
    unsigned int GetCollideMask() const { return this->collideMask; }
    /// takes the composite (a previous one is only released)
    void SetComposite(Composite* c);
    Composite* GetComposite() const override;
    void SetEnabled(bool b);
    bool IsEnabled() const;
    void Lock();
    void Unlock();
    bool IsLocked() const { return this->locked; }
    /// force and torque of every body to zero
    void Reset();
    void ApplyImpulseAtPos(const vector3& impulse, const vector3& pos, bool multByMass);
    /// attaches to or detaches from the current level's world
    void SetCompositeAttached(bool b);
    bool IsCompositeAttached() const;
    Level* GetLevel() const { return this->level; }
    bool IsActive() const { return this->active; }
    unsigned int GetStamp() const { return this->stamp; }
    void SetStamp(unsigned int s) { this->stamp = s; }

protected:
    ~Entity() override;

    zString resourceName;
    Ptr<Composite> composite;
    bool active;
    bool locked;
    matrix44 lockedTransform;
    Level* level;
    matrix44 transform;
    unsigned int uniqueId;
    int userData;
    unsigned int stamp;
    unsigned int collideCategory;
    unsigned int collideMask;

private:
    static unsigned int uniqueIdCounter;
};
} // namespace Physics
FoundationRegisterClass(Physics::Entity);
