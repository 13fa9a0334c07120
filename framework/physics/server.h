#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::Server

    The entry point of the rigid-body physics on ODE: the current level,
    the collide mesh cache, the ray and probe shapes of the queries, a
    registry of every live physics entity by unique id, the factories of
    composites, bodies, joints, shapes and rays, the frame's step and the
    debug drawing.

    Open initialises ODE (its memory goes to the Physics heap) and reads
    the material table; Close closes ODE again. The server's ray and probe
    shapes live from Open to Close, across levels.

    Queries run against the current level; the contact pointers they
    return point into the server's contact array and stay valid until the
    next query.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector2.h"
#include "engine/mathlib/vector3.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"
#include "framework/foundation/refcounted.h"
#include "framework/physics/contactpoint.h"
#include "framework/physics/filterset.h"
#include <ode/common.h>

namespace Physics
{
class Level;
class MeshCache;
class Ray;
class Entity;
class Composite;
class Ragdoll;
class RigidBody;
class HingeJoint;
class Hinge2Joint;
class UniversalJoint;
class SliderJoint;
class BallJoint;
class AMotor;
class Shape;
class BoxShape;
class SphereShape;
class CapsuleShape;
class MeshShape;

class Server : public Foundation::RefCounted
{
    FoundationDeclareClass(Server);
public:
    Server();
    static Server* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// false, with its one-line reason in GetOpenError, when the material
    /// table gives the probe shapes no usable "Wood"; nothing stays set up
    virtual bool Open();
    virtual void Close();
    /// why the last Open failed; empty after one that succeeded
    const zString& GetOpenError() const { return this->openError; }
    /// steps the current level up to the time
    virtual void Trigger();
    virtual Composite* CreateComposite();
    virtual Ragdoll* CreateRagdoll();
    virtual RigidBody* CreateRigidBody();
    virtual HingeJoint* CreateHingeJoint();
    virtual Hinge2Joint* CreateHinge2Joint();
    virtual UniversalJoint* CreateUniversalJoint();
    virtual SliderJoint* CreateSliderJoint();
    virtual BallJoint* CreateBallJoint();
    virtual AMotor* CreateAMotor();
    virtual BoxShape* CreateBoxShape(const matrix44& m, int materialType, const vector3& size, int userTag);
    virtual SphereShape* CreateSphereShape(const matrix44& m, int materialType, float radius, int userTag);
    virtual CapsuleShape* CreateCapsuleShape(const matrix44& m, int materialType, float radius, float length, int userTag);
    virtual MeshShape* CreateMeshShape(const matrix44& m, int materialType, const zString& meshFilename, int meshGroupIndex,
                                       int userTag);
    virtual Ray* CreateRay(const vector3& orig, const vector3& vec);
    /// draws the level while debug flag 0x2 or 0x4 is set
    virtual void RenderDebug();

    bool IsOpen() const { return this->isOpen; }
    /// the system time in seconds
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }

    /// deactivates the current level, activates the new one (null: none)
    void SetLevel(Level* level);
    Level* GetLevel() const { return this->curLevel.get_unsafe(); }
    dWorldID GetOdeWorldId() const;
    dSpaceID GetOdeCommonSpaceId() const;
    dSpaceID GetOdeStaticSpaceId() const;
    dSpaceID GetOdeDynamicSpaceId() const;
    int CreateScratchSpace();
    dSpaceID GetScratchSpace(int id) const;
    void DisposeScratchSpace(int id);
    MeshCache* GetMeshCache() const { return this->meshCache.get_unsafe(); }

    void RegisterEntity(Entity* entity);
    void UnregisterEntity(Entity* entity);
    /// null for 0 or an id that no live entity has
    Entity* FindEntityByUniqueId(unsigned int id) const;

    /// fills the contact array; true when anything was hit
    bool RayCheck(const vector3& pos, const vector3& dir, const FilterSet& excludeSet, bool backFaceCulling);
    /// the contact nearest the start (strictly inside the ray), or null
    const ContactPoint* GetClosestContactAlongRay(const vector3& pos, const vector3& dir, const FilterSet& excludeSet);
    /// the nearest contact along the mouse ray of that length, or null
    const ContactPoint* GetClosestContactUnderMouse(const vector2& mousePos, float length, const FilterSet& excludeSet);
    /// pushes the body hit first; true when one was pushed
    bool ApplyImpulseAlongRay(const vector3& pos, const vector3& dir, const FilterSet& excludeSet, float impulse);
    /// appends each entity with a shape in the sphere once; returns how many
    int GetEntitiesInSphere(const vector3& pos, float radius, const FilterSet& excludeSet,
                            Util::Array<Ptr<Entity>>& result);
    /// the same for an oriented box of the scale's side lengths
    int GetEntitiesInBox(const vector3& scale, const matrix44& m, const FilterSet& excludeSet,
                         Util::Array<Ptr<Entity>>& result);
    const Util::Array<ContactPoint>& GetContactPoints() const { return this->contactPoints; }

protected:
    ~Server() override;

private:
    int CollectEntities(Shape* probe, const FilterSet& excludeSet, Util::Array<Ptr<Entity>>& result);
    void ReleaseOpened();

    static Server* Singleton;
    Util::Array<ContactPoint> contactPoints;
    Ptr<Level> curLevel;
    Ptr<MeshCache> meshCache;
    double time;
    bool isOpen;
    Ptr<Ray> ray;
    Ptr<SphereShape> probeSphere;
    Ptr<BoxShape> probeBox;
    Util::Dictionary<unsigned int, Entity*> entityRegistry;
    unsigned int queryStamp;
    zString openError;
};
} // namespace Physics
FoundationRegisterClass(Physics::Server);
