//------------------------------------------------------------------------------
//  rigidbody.cc
//------------------------------------------------------------------------------
#include "framework/physics/rigidbody.h"
#include "framework/physics/level.h"
#include "framework/physics/odeutil.h"
#include "framework/physics/server.h"
#include "framework/physics/shape.h"

namespace Physics
{
// Builds a body from its shapes, puts it into an ODE world and keeps its cached transform and
// velocities in order around each step. Shapes are filled in first, then Attach creates the ODE
// body; OnStepBefore and OnStepAfter belong on either side of the simulation step. Most calls that
// touch ODE assert that the body is attached, and Detach returns it to a state from which it can
// be attached again.
FoundationImplementClass(Physics::RigidBody, Foundation::RefCounted);
// Incremented before use, so the first body gets id 1 and 0 stays free to mean no body in a
// contact.
unsigned int RigidBody::uniqueIdCounter = 0;

RigidBody::RigidBody() :
    uniqueId(++uniqueIdCounter),
    linkNames(NumLinkTypes),
    composite(0),
    entity(0),
    odeBodyId(0),
    curShapeIndex(0),
    jointCollide(false),
    angularDamping(0.01f),
    linearDamping(0.005f),
    dampingEnabled(true)
{
    dMassSetZero(&this->mass);
}

RigidBody::~RigidBody()
{
    if (this->IsAttached())
    {
        this->Detach();
    }
}

void
RigidBody::BeginShapes(int num)
{
    // The slot count is fixed here and must be met exactly: AddShape fills the slots in order and
    // EndShapes asserts that none is left. Calling this again on a body that already has slots
    // asserts.
    z_assert(this->shapeArray.Size() == 0);
    this->shapeArray.SetSize(num);
    this->curShapeIndex = 0;
}

void
RigidBody::AddShape(Shape* shape)
{
    z_assert(shape);
    shape->SetRigidBody(this);
    shape->SetEntity(this->entity);
    this->shapeArray[this->curShapeIndex++] = shape;
}

void
RigidBody::EndShapes()
{
    z_assert(this->shapeArray.Size() == this->curShapeIndex);
}

void
RigidBody::SetInitialTransform(const matrix44& m)
{
    this->initialTransform = m;
    this->inverseInitialTransform = m;
    this->inverseInitialTransform.invert();
}

void
RigidBody::SetLinkName(int type, const zString& n)
{
    this->linkNames[type] = n;
}

zString
RigidBody::GetLinkName(Util::GfxPhysicsBody::LinkType type) const
{
    return this->linkNames[(int)type];
}

bool
RigidBody::IsLinkValid(int type) const
{
    return this->linkNames[type].IsValid();
}

void
RigidBody::SetEntity(Entity* e)
{
    z_assert(e);
    this->entity = e;
    for (IndexT i = 0; i < this->shapeArray.Size(); i++)
    {
        // Slots not yet filled are skipped; a shape added later takes the entity in AddShape.
        if (this->shapeArray[i].isvalid())
        {
            this->shapeArray[i]->SetEntity(e);
        }
    }
}

//------------------------------------------------------------------------------
void
RigidBody::Attach(dWorldID world, dSpaceID space, const matrix44& worldTransform)
{
    z_assert(!this->IsAttached());
    this->odeBodyId = dBodyCreate(world);
    dBodySetData(this->odeBodyId, this);
    // Restarts the sum, so that a body attached again does not count its shapes twice: masses of 2
    // and 3 give 5 each time.
    dMassSetZero(&this->mass);
    for (IndexT i = 0; i < this->shapeArray.Size(); i++)
    {
        Shape* shape = this->shapeArray[i].get();
        // A shape that fails Setup is left out of both the space and the mass, and the body
        // carries on with the others.
        if (!shape->Setup())
        {
            continue;
        }
        shape->Attach(space);
        dMassAdd(&this->mass, &shape->GetMass());
    }
    // ODE wants the centre of mass at the body origin; a body without mass
    // (no shapes) keeps ODE's default mass
    if (this->mass.mass > 0.0)
    {
        // Only the copy is shifted; the member keeps the summed centre, and GetMass reads just its
        // total.
        dMass m = this->mass;
        dMassTranslate(&m, -m.c[0], -m.c[1], -m.c[2]);
        dBodySetMass(this->odeBodyId, &m);
    }
    this->SetTransform(worldTransform);
}

void
RigidBody::Detach()
{
    z_assert(this->IsAttached());
    for (IndexT i = 0; i < this->shapeArray.Size(); i++)
    {
        Shape* shape = this->shapeArray[i].get();
        if (shape->IsValid())
        {
            if (shape->IsAttached())
            {
                shape->Detach();
            }
            shape->Cleanup();
        }
    }
    // The body goes after its shapes are detached; the cleared id is what makes IsAttached false
    // and a new Attach possible.
    dBodyDestroy(this->odeBodyId);
    this->odeBodyId = 0;
}

void
RigidBody::OnStepBefore()
{
    Level* level = Server::Instance()->GetLevel();
    z_assert_as(level, "physicsLevel");
    z_assert(this->IsAttached());
    const bool enabled = this->IsEnabled();
    dSpaceID target = enabled ? level->GetOdeDynamicSpaceId() : level->GetOdeStaticSpaceId();
    for (IndexT i = 0; i < this->shapeArray.Size(); i++)
    {
        Shape* shape = this->shapeArray[i].get();
        // A shape is moved only when its space no longer matches the body's state, for instance on
        // the first step after the body fell asleep or woke.
        if (shape->IsValid() && shape->GetSpaceId() != target)
        {
            if (shape->IsAttached())
            {
                shape->Detach();
            }
            shape->Attach(target);
        }
    }
    if (enabled && this->dampingEnabled)
    {
        this->Damp();
    }
}

namespace
{
vector3
DampVector(const vector3& v, float damping, float limit)
{
    // The factor is held within 0 to 1, so a damping above 1 stops the body rather than reversing
    // it. With damping 0.005 and limit 50, a speed of 60 drops to 59.7 and is then cut to 50,
    // keeping its direction.
    float f = 1.0f - damping;
    f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    vector3 r = v * f;
    if (r.len() > limit)
    {
        r.norm();
        r = r * limit;
    }
    return r;
}
} // namespace

void
RigidBody::Damp()
{
    z_assert(this->IsEnabled());
    // The damping applies per step, whatever the step size. A damping of 0 skips the speed limit
    // as well.
    if (this->angularDamping > 0.0f)
    {
        this->SetAngularVelocity(DampVector(this->GetAngularVelocity(), this->angularDamping, 30.0f));
    }
    if (this->linearDamping > 0.0f)
    {
        this->SetLinearVelocity(DampVector(this->GetLinearVelocity(), this->linearDamping, 50.0f));
    }
}

// Until this runs, GetTransform still returns the pose from before the step.
void
RigidBody::OnStepAfter()
{
    z_assert(this->IsAttached());
    Ode::FromOde(dBodyGetRotation(this->odeBodyId), this->transform);
    this->transform.set_translation(Ode::FromOde(dBodyGetPosition(this->odeBodyId)));
}

//------------------------------------------------------------------------------
void
RigidBody::SetTransform(const matrix44& m)
{
    this->transform = m;
    if (this->IsAttached())
    {
        dMatrix3 r;
        Ode::ToOde(m, r);
        dBodySetPosition(this->odeBodyId, m.m[3][0], m.m[3][1], m.m[3][2]);
        dBodySetRotation(this->odeBodyId, r);
    }
}

void
RigidBody::SetEnabled(bool b)
{
    z_assert(this->IsAttached());
    if (b)
    {
        dBodyEnable(this->odeBodyId);
    }
    else
    {
        dBodyDisable(this->odeBodyId);
    }
}

bool
RigidBody::IsEnabled() const
{
    z_assert(this->IsAttached());
    return dBodyIsEnabled(this->odeBodyId) > 0;
}

void
RigidBody::Reset()
{
    z_assert(this->IsAttached());
    // Velocities are left alone, so a moving body keeps moving.
    dBodySetForce(this->odeBodyId, 0.0, 0.0, 0.0);
    dBodySetTorque(this->odeBodyId, 0.0, 0.0, 0.0);
}

void
RigidBody::SetLinearVelocity(const vector3& v)
{
    z_assert(this->IsAttached());
    dBodySetLinearVel(this->odeBodyId, v.x, v.y, v.z);
}

vector3
RigidBody::GetLinearVelocity() const
{
    z_assert(this->IsAttached());
    return Ode::FromOde(dBodyGetLinearVel(this->odeBodyId));
}

void
RigidBody::SetAngularVelocity(const vector3& v)
{
    z_assert(this->IsAttached());
    dBodySetAngularVel(this->odeBodyId, v.x, v.y, v.z);
}

vector3
RigidBody::GetAngularVelocity() const
{
    z_assert(this->IsAttached());
    return Ode::FromOde(dBodyGetAngularVel(this->odeBodyId));
}

// ODE clears its accumulator after each step, so this shows what was added since the last one.
vector3
RigidBody::GetForce() const
{
    z_assert(this->IsAttached());
    return Ode::FromOde(dBodyGetForce(this->odeBodyId));
}

vector3
RigidBody::GetTorque() const
{
    z_assert(this->IsAttached());
    return Ode::FromOde(dBodyGetTorque(this->odeBodyId));
}

vector3
RigidBody::GlobalToLocalPoint(const vector3& p) const
{
    z_assert(this->IsAttached());
    dVector3 r;
    dBodyGetPosRelPoint(this->odeBodyId, p.x, p.y, p.z, r);
    return Ode::FromOde(r);
}

vector3
RigidBody::LocalToGlobalPoint(const vector3& p) const
{
    z_assert(this->IsAttached());
    dVector3 r;
    dBodyGetRelPointPos(this->odeBodyId, p.x, p.y, p.z, r);
    return Ode::FromOde(r);
}

void
RigidBody::ApplyImpulseAtPos(const vector3& impulse, const vector3& pos, bool multByMass)
{
    z_assert(this->IsAttached());
    vector3 i = impulse;
    if (multByMass)
    {
        // GetMass is 0 for a body whose shapes gave no mass, which reduces the impulse to nothing.
        i = i * this->GetMass();
    }
    dBodyEnable(this->odeBodyId);
    Level* level = Server::Instance()->GetLevel();
    z_assert_as(level, "physicsLevel");
    dVector3 force;
    // The impulse is divided by the step size so that it acts within one step: 10 with a step of
    // 0.01 becomes a force of 1000.
    dWorldImpulseToForce(level->GetOdeWorldId(), level->GetStepSize(), i.x, i.y, i.z, force);
    dBodyAddForceAtPos(this->odeBodyId, force[0], force[1], force[2], pos.x, pos.y, pos.z);
}

void
RigidBody::RenderDebug()
{
    if (!this->IsAttached())
    {
        return;
    }
    for (IndexT i = 0; i < this->shapeArray.Size(); i++)
    {
        this->shapeArray[i]->RenderDebug(this->transform);
    }
}
} // namespace Physics
