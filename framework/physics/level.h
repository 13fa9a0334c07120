#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::Level

    One simulated world: an ODE world, a simple space holding a hash space
    of moving geometry and a quad-tree space (depth 6 over the level's box)
    of static and resting geometry, a contact group, the physics entities
    and the static and dynamic shapes attached to it. Trigger advances it
    to the time the server wrote, in fixed steps of 0.02 s; a lag above
    0.5 s is dropped. Moving bodies collide only with static and resting
    geometry, never with each other.

    Deactivation takes every entity's bodies and joints out of the world
    before the world goes, so no ODE body outlives it; the entities stay
    active, without a level.
*/
#include <ode/common.h>
#include "engine/mathlib/bbox3.h"
#include "engine/mathlib/vector3.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"
#include "framework/foundation/refcounted.h"

namespace Physics
{
class Entity;
class Shape;

class Level : public Foundation::RefCounted
{
    FoundationDeclareClass(Level);
public:
    Level();

    /// builds the ODE world and spaces
    virtual void OnActivate();
    /// tears everything down
    virtual void OnDeactivate();
    /// steps up to the time
    virtual void Trigger();

    bool IsActive() const { return 0 != this->odeWorldId; }
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    /// the time the simulation has reached
    double GetSimTimeStamp() const { return this->simTimeStamp; }
    void SetBoundingBox(const bbox3& box) { this->bbox = box; }
    const bbox3& GetBoundingBox() const { return this->bbox; }
    void SetGravity(const vector3& g);
    const vector3& GetGravity() const { return this->gravity; }
    double GetStepSize() const { return this->stepSize; }
    /// whole steps due in the current frame
    int GetNumStepsThisFrame() const { return this->numStepsThisFrame; }
    dWorldID GetOdeWorldId() const { return this->odeWorldId; }
    dSpaceID GetOdeCommonSpaceId() const { return this->odeCommonSpaceId; }
    dSpaceID GetOdeStaticSpaceId() const { return this->odeStaticSpaceId; }
    dSpaceID GetOdeDynamicSpaceId() const { return this->odeDynamicSpaceId; }

    /// a static shape with its geometry, in no space yet
    void AttachShape(Shape* shape);
    void RemoveShape(Shape* shape);
    int GetNumShapes() const { return this->staticShapeArray.Size(); }
    Shape* GetShapeAt(int i) const { return this->staticShapeArray[i].get_unsafe(); }
    /// a shape of a rigid body, into the dynamic space
    void AttachDynamicShape(Shape* shape);
    void RemoveDynamicShape(Shape* shape);
    int GetNumDynamicShapes() const { return this->dynamicShapeArray.Size(); }
    Shape* GetDynamicShapeAt(int i) const { return this->dynamicShapeArray[i].get_unsafe(); }

    /// activates the entity and attaches it
    void AttachEntity(Entity* entity);
    /// detaches the entity and deactivates it; the caller holds a reference
    void RemoveEntity(Entity* entity);
    int GetNumEntities() const { return this->entityArray.Size(); }
    Entity* GetEntityAt(int i) const { return this->entityArray[i].get_unsafe(); }

    /// a new simple space in no parent; ids count from 1
    int CreateScratchSpace();
    dSpaceID GetScratchSpace(int id) const;
    void DisposeScratchSpace(int id);

    void RenderDebug();

protected:
    ~Level() override;

private:
    static void OdeNearCallback(void* data, dGeomID o1, dGeomID o2);
    static void InsertSorted(Util::Array<Ptr<Shape>>& array, Shape* shape);
    static IndexT FindSorted(const Util::Array<Ptr<Shape>>& array, Shape* shape);
    /// inserts a shape into one of the sorted shape arrays and its space
    static void AttachToSpace(Util::Array<Ptr<Shape>>& array, Shape* shape, dSpaceID space);
    /// detaches a shape and takes it out of its sorted shape array
    static void RemoveFromArray(Util::Array<Ptr<Shape>>& array, Shape* shape);
    /// detaches and cleans up every shape of a shape array and empties it
    static void ReleaseShapes(Util::Array<Ptr<Shape>>& array);

    bbox3 bbox;
    double time;
    double stepSize;
    Util::Array<Ptr<Entity>> entityArray;
    Util::Array<Ptr<Shape>> staticShapeArray;
    Util::Array<Ptr<Shape>> dynamicShapeArray;
    vector3 gravity;
    dWorldID odeWorldId;
    dSpaceID odeCommonSpaceId;
    dSpaceID odeStaticSpaceId;
    dSpaceID odeDynamicSpaceId;
    Util::Dictionary<int, dSpaceID> scratchSpaces;
    int scratchSpaceCounter;
    double simTimeStamp;
    int numStepsThisFrame;
    dJointGroupID contactJointGroup;
};
} // namespace Physics
FoundationRegisterClass(Physics::Level);
