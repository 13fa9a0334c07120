//------------------------------------------------------------------------------
//  level.cc
//------------------------------------------------------------------------------
#include "framework/physics/level.h"
#include <ode/ode.h>
#include "framework/physics/entity.h"
#include "framework/physics/materialtable.h"
#include "framework/physics/shape.h"

namespace Physics
{
// Runs one ODE world with a static and a dynamic collision space under a common one. OnActivate
// builds them and must come before shapes are attached; OnDeactivate takes everything down and
// must come before destruction. Trigger moves the simulation up to the level's time in fixed
// steps: entity callbacks, collision, world step, callbacks again. During collision
// OdeNearCallback turns touching geoms into contact joints that last for one step. Shapes are kept
// in arrays sorted by pointer, so that they can be found by binary search.
FoundationImplementClass(Physics::Level, Foundation::RefCounted);

namespace
{
// Upper limit of contact points for one pair of geoms.
const int MaxContacts = 16;
// reused by every call of the near callback (one level steps at a time)
dContact contacts[MaxContacts];
} // namespace

// Makes no ODE object: the ids stay 0 until OnActivate. The step of 0.02 gives 50 steps per second
// of level time.
Level::Level() :
    bbox(vector3(0.0f, 0.0f, 0.0f), vector3(100.0f, 100.0f, 100.0f)),
    time(0.0),
    stepSize(0.02),
    gravity(0.0f, -9.81f, 0.0f),
    odeWorldId(0),
    odeCommonSpaceId(0),
    odeStaticSpaceId(0),
    odeDynamicSpaceId(0),
    scratchSpaceCounter(0),
    simTimeStamp(0.0),
    numStepsThisFrame(0),
    contactJointGroup(0)
{
}

Level::~Level()
{
    // These hold only after OnDeactivate, or if the level was never activated and nothing was
    // attached.
    z_assert(0 == this->odeWorldId);
    z_assert(0 == this->odeDynamicSpaceId);
    z_assert(0 == this->odeStaticSpaceId);
    z_assert(0 == this->odeCommonSpaceId);
    z_assert(this->staticShapeArray.Size() == 0);
    z_assert(this->dynamicShapeArray.Size() == 0);
    z_assert(this->entityArray.Size() == 0);
}

//------------------------------------------------------------------------------
void
Level::OnActivate()
{
    this->odeWorldId = dWorldCreate();
    dWorldSetQuickStepNumIterations(this->odeWorldId, 20);
    this->odeCommonSpaceId = dSimpleSpaceCreate(0);
    // Both spaces are children of the common space, so OnDeactivate destroys them before their
    // parent.
    this->odeDynamicSpaceId = dHashSpaceCreate(this->odeCommonSpaceId);
    const vector3 c = this->bbox.Center();
    const vector3 e = this->bbox.Extents();
    // ODE vectors have four components; the last is padding.
    dVector3 center = { c.x, c.y, c.z, 0.0 };
    dVector3 extents = { e.x, e.y, e.z, 0.0 };
    this->odeStaticSpaceId = dQuadTreeSpaceCreate(this->odeCommonSpaceId, center, extents, 6);
    dWorldSetGravity(this->odeWorldId, this->gravity.x, this->gravity.y, this->gravity.z);
    dWorldSetContactSurfaceLayer(this->odeWorldId, 0.001);
    dWorldSetContactMaxCorrectingVel(this->odeWorldId, 100.0);
    dWorldSetERP(this->odeWorldId, 0.2);
    dWorldSetCFM(this->odeWorldId, 0.001);
    dWorldSetAutoDisableFlag(this->odeWorldId, 1);
    // A body that stays below both speed limits for five steps in a row is put to sleep, which is
    // 0.1 seconds at the default step size.
    dWorldSetAutoDisableSteps(this->odeWorldId, 5);
    dWorldSetAutoDisableLinearThreshold(this->odeWorldId, 0.05);
    dWorldSetAutoDisableAngularThreshold(this->odeWorldId, 0.1);
    this->contactJointGroup = dJointGroupCreate(0);
}

void
Level::OnDeactivate()
{
    z_assert(0 != this->odeWorldId);
    z_assert(0 != this->odeDynamicSpaceId);
    z_assert(0 != this->odeStaticSpaceId);
    z_assert(0 != this->odeCommonSpaceId);

    // Shapes let go of their geoms while the spaces still exist, since by default an ODE space
    // destroys the geoms left in it.
    ReleaseShapes(this->staticShapeArray);
    ReleaseShapes(this->dynamicShapeArray);
    for (IndexT i = 0; i < this->entityArray.Size(); i++)
    {
        Entity* entity = this->entityArray[i].get();
        // the bodies and joints belong to this world: out with them first
        entity->SetCompositeAttached(false);
        entity->OnRemovedFromLevel();
    }
    this->entityArray.Clear();

    dJointGroupDestroy(this->contactJointGroup);
    // Children first: destroying the common space would otherwise take the two inner spaces with
    // it.
    dSpaceDestroy(this->odeDynamicSpaceId);
    dSpaceDestroy(this->odeStaticSpaceId);
    dSpaceDestroy(this->odeCommonSpaceId);
    dWorldDestroy(this->odeWorldId);
    // Scratch spaces have no parent, so the calls above do not reach them. Each disposal erases an
    // entry, so the loop takes the last one until none is left.
    while (this->scratchSpaces.Size() > 0)
    {
        this->DisposeScratchSpace(this->scratchSpaces.KeyAtIndex(this->scratchSpaces.Size() - 1));
    }
    // The destructor asserts on the world and space ids, and SetGravity tests the world id to see
    // if there is a world.
    this->contactJointGroup = 0;
    this->odeWorldId = 0;
    this->odeCommonSpaceId = 0;
    this->odeStaticSpaceId = 0;
    this->odeDynamicSpaceId = 0;
}

void
Level::Trigger()
{
    // After a gap of more than half a second the backlog is dropped instead of simulated: a gap of
    // 0.6 runs no step in this call, a gap of 0.4 is caught up in full.
    if (this->time - this->simTimeStamp > 0.5)
    {
        this->simTimeStamp = this->time;
    }
    const int numEntities = this->entityArray.Size();
    // an entity may leave the level while it is called; keep each alive
    Util::Array<Ptr<Entity>> entities = this->entityArray;
    // The loops run over the copy, so an entity attached during this call gets its first callback
    // in the next Trigger, and one removed still gets the rest of this one's.
    for (int i = 0; i < numEntities; i++)
    {
        entities[i]->OnFrameBefore();
    }
    this->numStepsThisFrame = (int)((this->time - this->simTimeStamp) / this->stepSize);
    // Steps until the simulation has reached or passed the level time. With a step of 0.02, a gap
    // of 0.05 takes three steps and leaves simTimeStamp 0.01 ahead, which shortens the next gap.
    while (this->time > this->simTimeStamp)
    {
        for (int i = 0; i < numEntities; i++)
        {
            entities[i]->OnStepBefore();
        }
        // The contact joints must exist before the world step that solves them. They describe
        // positions of this step only, so the group is emptied right after it.
        dSpaceCollide2((dGeomID)this->odeDynamicSpaceId, (dGeomID)this->odeStaticSpaceId, this, &Level::OdeNearCallback);
        dWorldQuickStep(this->odeWorldId, (float)this->stepSize);
        dJointGroupEmpty(this->contactJointGroup);
        for (int i = 0; i < numEntities; i++)
        {
            entities[i]->OnStepAfter();
        }
        this->simTimeStamp += this->stepSize;
    }
    for (int i = 0; i < numEntities; i++)
    {
        entities[i]->OnFrameAfter();
    }
}

void
Level::OdeNearCallback(void* data, dGeomID o1, dGeomID o2)
{
    Level* level = (Level*)data;
    if (dGeomIsSpace(o1) || dGeomIsSpace(o2))
    {
        // A space is opened up by colliding its contents with the other side; this function is
        // then called again for the pairs found, until both are plain geoms.
        dSpaceCollide2(o1, o2, data, &Level::OdeNearCallback);
        return;
    }
    dBodyID body1 = dGeomGetBody(o1);
    dBodyID body2 = dGeomGetBody(o2);
    // Static geoms have body 0, so this also trips when two of them meet.
    z_assert(body1 != body2);
    // Bodies linked by a joint other than a contact do not collide with each other, or the
    // contacts would work against the joint.
    if (body1 && body2 && dAreConnectedExcluding(body1, body2, dJointTypeContact))
    {
        return;
    }
    Shape* s1 = (Shape*)dGeomGetData(o1);
    Shape* s2 = (Shape*)dGeomGetData(o2);
    // A geom without a shape, or a material outside the table, gives no friction and no bounce
    // instead of a lookup out of range.
    const int t0 = s1 ? s1->GetMaterialType() : -1;
    const int t1 = s2 ? s2->GetMaterialType() : -1;
    const bool known = t0 >= 0 && t1 >= 0 && t0 < MaterialTable::GetNumMaterials() && t1 < MaterialTable::GetNumMaterials();
    const float friction = known ? MaterialTable::GetFriction(t0, t1) : 0.0f;
    const float bounce = known ? MaterialTable::GetBounce(t0, t1) : 0.0f;
    for (int i = 0; i < MaxContacts; i++)
    {
        contacts[i].surface.mode = dContactBounce | dContactSoftCFM;
        contacts[i].surface.mu = friction;
        contacts[i].surface.mu2 = 0.0;
        contacts[i].surface.bounce = bounce;
        contacts[i].surface.bounce_vel = 1.0;
        contacts[i].surface.soft_erp = 0.2;
        contacts[i].surface.soft_cfm = 0.0001;
    }
    // dCollide fills only the geom part of each entry, stepping by sizeof(dContact), so the
    // surface values set above stay in place. It returns 0 when the geoms do not touch.
    const int count = dCollide(o1, o2, MaxContacts, &contacts[0].geom, sizeof(dContact));
    for (int i = 0; i < count; i++)
    {
        // ODE copies the contact into the joint, so the shared array can be used again for the
        // next pair.
        dJointID j = dJointCreateContact(level->odeWorldId, level->contactJointGroup, &contacts[i]);
        dJointAttach(j, body1, body2);
    }
}

void
Level::SetGravity(const vector3& g)
{
    // Kept even without a world: OnActivate applies the stored value.
    this->gravity = g;
    if (this->odeWorldId)
    {
        dWorldSetGravity(this->odeWorldId, g.x, g.y, g.z);
    }
}

//------------------------------------------------------------------------------
void
Level::InsertSorted(Util::Array<Ptr<Shape>>& array, Shape* shape)
{
    // Finds the first position whose pointer is not below the shape. With addresses 10, 20, 40 and
    // a new 30, lo goes to 2, hi drops to 2, and the shape is inserted before 40.
    IndexT lo = 0;
    IndexT hi = array.Size();
    while (lo < hi)
    {
        IndexT mid = (lo + hi) / 2;
        if (array[mid].get() < shape)
        {
            lo = mid + 1;
        }
        else
        {
            hi = mid;
        }
    }
    array.Insert(lo, shape);
}

IndexT
Level::FindSorted(const Util::Array<Ptr<Shape>>& array, Shape* shape)
{
    IndexT lo = 0;
    IndexT hi = array.Size();
    while (lo < hi)
    {
        IndexT mid = (lo + hi) / 2;
        if (array[mid].get() < shape)
        {
            lo = mid + 1;
        }
        else
        {
            hi = mid;
        }
    }
    // The search gives the place where the shape would be, which can be the end of the array, so
    // the size is tested before the entry is read.
    return (lo < array.Size() && array[lo].get() == shape) ? lo : InvalidIndex;
}

void
Level::AttachShape(Shape* shape)
{
    AttachToSpace(this->staticShapeArray, shape, this->odeStaticSpaceId);
}

void
Level::RemoveShape(Shape* shape)
{
    RemoveFromArray(this->staticShapeArray, shape);
}

void
Level::AttachDynamicShape(Shape* shape)
{
    AttachToSpace(this->dynamicShapeArray, shape, this->odeDynamicSpaceId);
}

void
Level::RemoveDynamicShape(Shape* shape)
{
    RemoveFromArray(this->dynamicShapeArray, shape);
}

void
Level::ReleaseShapes(Util::Array<Ptr<Shape>>& array)
{
    for (IndexT i = 0; i < array.Size(); i++)
    {
        Shape* shape = array[i].get();
        if (shape->IsAttached())
        {
            shape->Detach();
        }
        // The shape is also cleaned up here, unlike in RemoveFromArray, which leaves it valid so
        // it can be attached again.
        if (shape->IsValid())
        {
            shape->Cleanup();
        }
    }
    array.Clear();
}

void
Level::AttachToSpace(Util::Array<Ptr<Shape>>& array, Shape* shape, dSpaceID space)
{
    // The shape must be set up and in no space yet. The level has to be active, as the space ids
    // are 0 otherwise.
    z_assert(shape && shape->IsValid() && !shape->IsAttached());
    InsertSorted(array, shape);
    shape->Attach(space);
}

void
Level::RemoveFromArray(Util::Array<Ptr<Shape>>& array, Shape* shape)
{
    z_assert(shape);
    IndexT shapeArrayIndex = FindSorted(array, shape);
    z_assert(InvalidIndex != shapeArrayIndex);
    // The array may hold the last reference; this one keeps the shape alive until the erase is
    // done.
    Ptr<Shape> keep = shape;
    if (shape->IsAttached())
    {
        shape->Detach();
    }
    array.EraseIndex(shapeArrayIndex);
}

void
Level::AttachEntity(Entity* entity)
{
    z_assert(entity);
    z_assert(entity->GetLevel() == 0);
    z_assert(InvalidIndex == this->entityArray.FindIndex(entity));
    // Activation comes before the entity is told its level, and it joins the array last, so
    // Trigger sees only entities that are fully attached.
    entity->OnActivate();
    entity->OnAttachedToLevel(this);
    this->entityArray.Append(entity);
}

void
Level::RemoveEntity(Entity* entity)
{
    z_assert(entity);
    z_assert(entity->GetLevel() == this);
    z_assert(entity->GetRefCount() > 0);
    IndexT i = this->entityArray.FindIndex(entity);
    z_assert_as(InvalidIndex != i, "0 != iter");
    this->entityArray.EraseIndex(i);
    // The callbacks undo those of AttachEntity in reverse order.
    entity->OnRemovedFromLevel();
    entity->OnDeactivate();
}

//------------------------------------------------------------------------------
int
Level::CreateScratchSpace()
{
    // Counted up before use, so the first id is 1 and ids are not reused after disposal.
    // DisposeScratchSpace relies on ids being above 0.
    this->scratchSpaceCounter++;
    this->scratchSpaces.Add(this->scratchSpaceCounter, dSimpleSpaceCreate(0));
    return this->scratchSpaceCounter;
}

dSpaceID
Level::GetScratchSpace(int scratchSpaceId) const
{
    z_assert(this->scratchSpaces.Contains(scratchSpaceId));
    return this->scratchSpaces[scratchSpaceId];
}

void
Level::DisposeScratchSpace(int scratchSpaceId)
{
    z_assert(0 < scratchSpaceId);
    IndexT index = this->scratchSpaces.FindIndex(scratchSpaceId);
    z_assert(0 <= index);
    dSpaceDestroy(this->scratchSpaces.ValueAtIndex(index));
    this->scratchSpaces.EraseAtIndex(index);
}

void
Level::RenderDebug()
{
    // One matrix serves all shapes in the level's own arrays; entities draw themselves without
    // one.
    matrix44 identity;
    for (IndexT i = 0; i < this->staticShapeArray.Size(); i++)
    {
        this->staticShapeArray[i]->RenderDebug(identity);
    }
    for (IndexT i = 0; i < this->dynamicShapeArray.Size(); i++)
    {
        this->dynamicShapeArray[i]->RenderDebug(identity);
    }
    for (IndexT i = 0; i < this->entityArray.Size(); i++)
    {
        this->entityArray[i]->RenderDebug();
    }
}
} // namespace Physics
