//------------------------------------------------------------------------------
//  server.cc
//------------------------------------------------------------------------------
#include "framework/physics/server.h"
#include <cstdarg>
#include <ode/ode.h>
#include "engine/gfx2/zgfxserver2.h"
#include "foundation/memory/memory.h"
#include "framework/managers/debugmanager.h"
#include "framework/physics/composite.h"
#include "framework/physics/entity.h"
#include "framework/physics/joint.h"
#include "framework/physics/level.h"
#include "framework/physics/materialtable.h"
#include "framework/physics/meshcache.h"
#include "framework/physics/meshshape.h"
#include "framework/physics/ragdoll.h"
#include "framework/physics/ray.h"
#include "framework/physics/rigidbody.h"
#include "framework/physics/shape.h"

namespace Physics
{
// Sets up ODE and the objects that outlive a level, drives the current level and answers ray and
// volume queries against it. Open must succeed before a level is set; Trigger then passes the time
// on to that level, and Close drops the level before it takes ODE down. The queries reuse one ray,
// two probe shapes and one contactPoints array, so a query may overwrite what the one before it
// found. Ray queries work from the contacts directly, while the volume queries reduce them to
// distinct entities.
FoundationImplementClass(Physics::Server, Foundation::RefCounted);
Server* Server::Singleton = 0;

namespace
{
void*
OdeAlloc(dsizeint size)
{
    // A request for 0 bytes is passed on as 1, so the heap is never asked for an empty block.
    return Memory::Alloc(Memory::PhysicsHeap, size ? size : 1);
}

void*
OdeRealloc(void* ptr, dsizeint oldSize, dsizeint newSize)
{
    // ODE may grow a block it does not have yet; that case becomes a plain allocation.
    if (0 == ptr)
    {
        return OdeAlloc(newSize);
    }
    return Memory::Realloc(Memory::PhysicsHeap, ptr, newSize ? newSize : 1);
}

void
OdeFree(void* ptr, dsizeint size)
{
    Memory::Free(Memory::PhysicsHeap, ptr);
}

// Serves as both the error and the debug handler, while OdeMessage only prints.
void
OdeFatal(int errnum, const char* msg, va_list ap)
{
    zString text;
    text.FormatWithArgs(msg, ap);
    z_error("ODE error %d: %s", errnum, text.Get());
}

void
OdeMessage(int errnum, const char* msg, va_list ap)
{
    zString text;
    text.FormatWithArgs(msg, ap);
    z_printf("ODE message %d: %s\n", errnum, text.Get());
}
} // namespace

//------------------------------------------------------------------------------
Server::Server() :
    contactPoints(256, 256),
    time(0.0),
    isOpen(false),
    queryStamp(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
    this->entityRegistry.Reserve(1024);
}

Server::~Server()
{
    // An opened server must be closed before its last reference goes; the destructor releases
    // nothing of ODE itself.
    z_assert(!this->isOpen);
    z_assert(this->curLevel == 0);
    z_assert(Singleton);
    Singleton = 0;
}

Server*
Server::Instance()
{
    // The server is not created on demand: one must have been constructed before the first call.
    z_assert(0 != Singleton);
    return Singleton;
}

bool
Server::Open()
{
    z_assert(!this->isOpen);
    // The handlers go in before dInitODE2, so that memory ODE takes during its start comes from
    // the same heap that later frees it.
    dSetAllocHandler(OdeAlloc);
    dSetReallocHandler(OdeRealloc);
    dSetFreeHandler(OdeFree);
    dSetErrorHandler(OdeFatal);
    dSetDebugHandler(OdeFatal);
    dSetMessageHandler(OdeMessage);
    // once per server: geometries (the probes, the ray) outlive levels
    dInitODE2(0);
    // Covers the calling thread only; ODE keeps this collision data per thread.
    dAllocateODEDataForThread(dAllocateMaskAll);

    if (!MaterialTable::Setup())
    {
        this->openError = "the physics cannot open: the materials workbook 'data:tables/materials.xml' is refused: " +
                          MaterialTable::GetSetupError();
        // The probes, the ray and the mesh cache do not exist yet on this path; ReleaseOpened
        // copes with null pointers.
        this->ReleaseOpened();
        return false;
    }
    this->meshCache = MeshCache::Create();
    this->ray = this->CreateRay(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f));

    // the probes take their mass from "Wood": without a usable one the
    // server does not open and nothing of it stays set up
    const int wood = MaterialTable::FindMaterialType("Wood");
    // The probes are built even when the lookup gave a negative index. That index is tested below
    // before CheckValues or Setup is reached.
    this->probeSphere = this->CreateSphereShape(matrix44(), wood, 1.0f, 2);
    this->probeSphere->SetCategoryBits(0xffff);
    this->probeBox = this->CreateBoxShape(matrix44(), wood, vector3(1.0f, 1.0f, 1.0f), 2);
    this->probeBox->SetCategoryBits(0xffff);
    zString why;
    if (wood < 0)
    {
        why = "it defines no material 'Wood'";
    }
    else if (!this->probeSphere->CheckValues(why) || !this->probeBox->CheckValues(why))
    {
        // The prefix also makes the text non-empty, so a failed check is caught below even if
        // CheckValues gave no reason.
        why = "its material 'Wood' does not do for the probe shapes: " + why;
    }
    // The order matters: with a reason already found, neither Setup runs. If the sphere is set up
    // and the box then fails, why is still empty, the general text is used and ReleaseOpened
    // cleans up the sphere.
    if (why.IsValid() || !this->probeSphere->Setup() || !this->probeBox->Setup())
    {
        this->openError = "the physics cannot open: the materials workbook 'data:tables/materials.xml' is refused: " +
                          (why.IsValid() ? why : zString("its probe shapes cannot be made"));
        this->ReleaseOpened();
        return false;
    }
    this->openError.Clear();
    this->isOpen = true;
    return true;
}

/// undoes Open: the probes (those set up), the ray, the mesh cache and ODE
void
Server::ReleaseOpened()
{
    // Only a probe whose Setup succeeded has something to clean up, so a half-finished Open can
    // pass through here too.
    for (Shape* probe : { (Shape*)this->probeSphere.get_unsafe(), (Shape*)this->probeBox.get_unsafe() })
    {
        if (probe && probe->IsValid())
        {
            probe->Cleanup();
        }
    }
    this->probeSphere = 0;
    this->probeBox = 0;
    this->ray = 0;
    this->meshCache = 0;
    MeshShape::DestroyRayGeom();
    // ODE closes last, because the releases above still destroy geometries through it, as the
    // ray's destructor does.
    dCloseODE();
}

void
Server::Close()
{
    z_assert(this->isOpen);
    // The level has to go while ODE is still running, and SetLevel asserts that the server is
    // open, so isOpen is cleared at the end.
    this->SetLevel(0);
    this->ReleaseOpened();
    this->isOpen = false;
}

void
Server::Trigger()
{
    z_assert(this->isOpen);
    if (this->curLevel.isvalid())
    {
        // The level gets the server's time before it is triggered, so that it works with the
        // current value.
        this->curLevel->SetTime(this->time);
        this->curLevel->Trigger();
    }
}

void
Server::RenderDebug()
{
    // Either of the bits 0x2 and 0x4 is enough to draw.
    if (!Managers::DebugManager::HasInstance() || 0 == (Managers::DebugManager::Instance()->GetFlags() & 0x6))
    {
        return;
    }
    if (!this->curLevel.isvalid() || !zGfxServer2::HasInstance())
    {
        return;
    }
    zGfxServer2::Instance()->BeginShapes();
    this->curLevel->RenderDebug();
    zGfxServer2::Instance()->EndShapes();
}

//------------------------------------------------------------------------------
void
Server::SetLevel(Level* level)
{
    z_assert(this->isOpen);
    if (this->curLevel.isvalid())
    {
        // The old level is still current while it deactivates, and the new one is already current
        // when it activates, so both can reach themselves through the server. Null just leaves the
        // server without a level.
        this->curLevel->OnDeactivate();
        this->curLevel = 0;
    }
    if (level)
    {
        this->curLevel = level;
        this->curLevel->OnActivate();
    }
}

// The world and the spaces belong to the current level, so this and the space getters below need
// one, and an id must not be kept across SetLevel.
dWorldID
Server::GetOdeWorldId() const
{
    z_assert(this->curLevel.isvalid());
    return this->curLevel->GetOdeWorldId();
}

dSpaceID
Server::GetOdeCommonSpaceId() const
{
    z_assert(this->curLevel.isvalid());
    return this->curLevel->GetOdeCommonSpaceId();
}

dSpaceID
Server::GetOdeStaticSpaceId() const
{
    z_assert(this->curLevel.isvalid());
    return this->curLevel->GetOdeStaticSpaceId();
}

dSpaceID
Server::GetOdeDynamicSpaceId() const
{
    z_assert(this->curLevel.isvalid());
    return this->curLevel->GetOdeDynamicSpaceId();
}

// The id is looked up in whichever level is current, so it has to be used and disposed of before
// the level changes.
int
Server::CreateScratchSpace()
{
    z_assert(this->curLevel.isvalid());
    return this->curLevel->CreateScratchSpace();
}

dSpaceID
Server::GetScratchSpace(int id) const
{
    z_assert(this->curLevel.isvalid());
    return this->curLevel->GetScratchSpace(id);
}

void
Server::DisposeScratchSpace(int id)
{
    z_assert(this->curLevel.isvalid());
    this->curLevel->DisposeScratchSpace(id);
}

//------------------------------------------------------------------------------
void
Server::RegisterEntity(Entity* entity)
{
    z_assert(entity);
    // The key is the entity's unique id, which must therefore stay the same until UnregisterEntity
    // erases it.
    this->entityRegistry.Add(entity->GetUniqueId(), entity);
}

void
Server::UnregisterEntity(Entity* entity)
{
    z_assert(entity);
    this->entityRegistry.Erase(entity->GetUniqueId());
}

Entity*
Server::FindEntityByUniqueId(unsigned int id) const
{
    // The empty registry is answered without a search; an unknown id gives null.
    IndexT i = this->entityRegistry.IsEmpty() ? InvalidIndex : this->entityRegistry.FindIndex(id);
    return InvalidIndex == i ? 0 : this->entityRegistry.ValueAtIndex(i);
}

//------------------------------------------------------------------------------
Composite* Server::CreateComposite() { return Composite::Create(); }
Ragdoll* Server::CreateRagdoll() { return Ragdoll::Create(); }
RigidBody* Server::CreateRigidBody() { return RigidBody::Create(); }
HingeJoint* Server::CreateHingeJoint() { return HingeJoint::Create(); }
Hinge2Joint* Server::CreateHinge2Joint() { return Hinge2Joint::Create(); }
UniversalJoint* Server::CreateUniversalJoint() { return UniversalJoint::Create(); }
SliderJoint* Server::CreateSliderJoint() { return SliderJoint::Create(); }
BallJoint* Server::CreateBallJoint() { return BallJoint::Create(); }
AMotor* Server::CreateAMotor() { return AMotor::Create(); }

// The shape functions only fill in values. The shape has no geometry from here until Setup is
// called on it, which RigidBody::Attach does for the shapes of a body.
BoxShape*
Server::CreateBoxShape(const matrix44& m, int materialType, const vector3& size, int userTag)
{
    BoxShape* shape = BoxShape::Create();
    shape->SetTransform(m);
    shape->SetMaterialType(materialType);
    shape->SetSize(size);
    shape->SetUserTag(userTag);
    return shape;
}

SphereShape*
Server::CreateSphereShape(const matrix44& m, int materialType, float radius, int userTag)
{
    SphereShape* shape = SphereShape::Create();
    shape->SetTransform(m);
    shape->SetMaterialType(materialType);
    shape->SetRadius(radius);
    shape->SetUserTag(userTag);
    return shape;
}

CapsuleShape*
Server::CreateCapsuleShape(const matrix44& m, int materialType, float radius, float length, int userTag)
{
    CapsuleShape* shape = CapsuleShape::Create();
    shape->SetTransform(m);
    shape->SetMaterialType(materialType);
    shape->SetRadius(radius);
    shape->SetLength(length);
    shape->SetUserTag(userTag);
    return shape;
}

MeshShape*
Server::CreateMeshShape(const matrix44& m, int materialType, const zString& meshFilename, int meshGroupIndex, int userTag)
{
    MeshShape* shape = MeshShape::Create();
    shape->SetTransform(m);
    shape->SetMaterialType(materialType);
    shape->SetFilename(meshFilename);
    shape->SetMeshGroupIndex(meshGroupIndex);
    shape->SetUserTag(userTag);
    return shape;
}

Ray*
Server::CreateRay(const vector3& orig, const vector3& vec)
{
    Ray* r = Ray::Create();
    r->SetOrigin(orig);
    r->SetVector(vec);
    return r;
}

//------------------------------------------------------------------------------
bool
Server::RayCheck(const vector3& pos, const vector3& dir, const FilterSet& excludeSet, bool backFaceCulling)
{
    z_assert(this->curLevel.isvalid());
    // The array is shared by the queries, so contacts from an earlier call are gone from here on,
    // and pointers to them must not be kept.
    this->contactPoints.Clear();
    this->ray->SetOrigin(pos);
    this->ray->SetVector(dir);
    this->ray->SetExcludeFilterSet(excludeSet);
    // The identity matrix leaves pos and dir in world space; the length of dir is the reach of the
    // ray.
    this->ray->DoRayCheck(matrix44(), this->contactPoints, backFaceCulling);
    return this->contactPoints.Size() > 0;
}

const ContactPoint*
Server::GetClosestContactAlongRay(const vector3& pos, const vector3& dir, const FilterSet& excludeSet)
{
    this->RayCheck(pos, dir, excludeSet, true);
    const ContactPoint* best = 0;
    // The search starts at the full reach and takes only smaller distances. With a reach of 10 and
    // contacts at 7, 3 and 5, it takes 7, then 3, and passes over 5; a contact exactly at 10 is
    // not returned. The result points into contactPoints and holds until the next query.
    float minDist = dir.len();
    for (IndexT i = 0; i < this->contactPoints.Size(); i++)
    {
        const float d = (this->contactPoints[i].position - pos).len();
        if (d < minDist)
        {
            best = &this->contactPoints[i];
            minDist = d;
        }
    }
    return best;
}

const ContactPoint*
Server::GetClosestContactUnderMouse(const vector2& mousePos, float length, const FilterSet& excludeSet)
{
    const line3 l = zGfxServer2::Instance()->ComputeWorldMouseRay(mousePos, length);
    // The line's vector serves as the ray, so its length bounds the search.
    return this->GetClosestContactAlongRay(l.start(), l.m, excludeSet);
}

bool
Server::ApplyImpulseAlongRay(const vector3& pos, const vector3& dir, const FilterSet& excludeSet, float impulse)
{
    const ContactPoint* contact = this->GetClosestContactAlongRay(pos, dir, excludeSet);
    if (0 == contact)
    {
        return false;
    }
    RigidBody* body = contact->GetRigidBody();
    // Only the nearest contact counts: if it has no body, the call fails even when a body lies
    // behind it.
    if (0 == body)
    {
        return false;
    }
    vector3 v = dir;
    // The length of dir sets the reach but not the strength: dir (0, 0, -50) with impulse 5 pushes
    // with (0, 0, -5).
    v.norm();
    body->ApplyImpulseAtPos(v * impulse, contact->position, false);
    return true;
}

int
Server::CollectEntities(Shape* probe, const FilterSet& excludeSet, Util::Array<Ptr<Entity>>& result)
{
    const int before = result.Size();
    probe->Collide(excludeSet, this->curLevel->GetOdeCommonSpaceId(), this->contactPoints);
    // A new stamp per query marks the entities already taken, so contacts on A, A and B append two
    // entities without searching the result. Entities that were in the result before the call are
    // not looked at and can appear twice.
    const unsigned int stamp = ++this->queryStamp;
    for (IndexT i = 0; i < this->contactPoints.Size(); i++)
    {
        Entity* entity = this->contactPoints[i].GetEntity();
        if (entity && entity->GetStamp() != stamp)
        {
            entity->SetStamp(stamp);
            result.Append(entity);
        }
    }
    return result.Size() - before;
}

// Moves the shared sphere to the place asked for and appends what it touches; the return value
// counts only the new entries. A radius of 0 passes the assert, a negative one does not.
int
Server::GetEntitiesInSphere(const vector3& pos, float radius, const FilterSet& excludeSet, Util::Array<Ptr<Entity>>& result)
{
    z_assert(radius >= 0.0f);
    z_assert_as(this->GetLevel(), "this->GetLevel()");
    this->probeSphere->SetCollideBits(excludeSet.GetCategoryMask());
    matrix44 m;
    m.translate(pos);
    this->probeSphere->SetTransform(m);
    this->probeSphere->SetRadius(radius);
    return this->CollectEntities(this->probeSphere.get(), excludeSet, result);
}

int
Server::GetEntitiesInBox(const vector3& scale, const matrix44& m, const FilterSet& excludeSet, Util::Array<Ptr<Entity>>& result)
{
    // Each extent may be 0 but not negative; the collide bits, transform and size are set anew for
    // every query because the probe keeps those of the last one.
    z_assert(scale.x >= 0 && scale.y >= 0 && scale.z >= 0);
    z_assert_as(this->GetLevel(), "this->GetLevel()");
    this->probeBox->SetCollideBits(excludeSet.GetCategoryMask());
    // the shape drops the scale from its matrix; the size carries it
    this->probeBox->SetTransform(m);
    this->probeBox->SetSize(scale);
    return this->CollectEntities(this->probeBox.get(), excludeSet, result);
}
} // namespace Physics
