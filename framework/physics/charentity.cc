//------------------------------------------------------------------------------
//  charentity.cc
//------------------------------------------------------------------------------
#include "framework/physics/charentity.h"
#include <ode/ode.h>
#include "engine/character/zcharacter2.h"
#include "framework/physics/composite.h"
#include "framework/physics/joint.h"
#include "framework/physics/level.h"
#include "framework/physics/materialtable.h"
#include "framework/physics/odeutil.h"
#include "framework/physics/ragdoll.h"
#include "framework/physics/rigidbody.h"
#include "framework/physics/server.h"
#include "framework/physics/shape.h"

namespace Physics
{
// Moves a character as one upright capsule that hovers over the ground and is driven by velocity
// rather than gravity. OnActivate builds the body and OnDeactivate lets it go, which must happen
// before destruction. Callers give and get the position of the feet; the body's origin lies radius
// plus hover higher, and SetTransform and GetTransform convert. The desired velocity decides in
// OnFrameBefore whether the body is enabled, and OnStepBefore turns it and the ground distance
// into a force. While ragdollActive is set, this drive rests.
FoundationImplementClass(Physics::CharEntity, Physics::Entity);

CharEntity::CharEntity() :
    groundContactValid(false),
    radius(0.3f),
    height(1.55f),
    hover(0.5f),
    zepCharacter(0),
    ragdollActive(false),
    firstFrame(true),
    stopping(true)
{
}

CharEntity::~CharEntity()
{
    z_assert(this->baseBody == 0);
    this->SetZepCharacter(0);
}

//------------------------------------------------------------------------------
float
CharEntity::GetCapsuleLength() const
{
    // With the defaults 1.55 - 0.6 - 0.5 leaves 0.45 for the straight part between the caps. A
    // small height could make this zero or negative, so 0.01 is the least.
    const float l = this->height - 2.0f * this->radius - this->hover;
    return (l < 0.01f) ? 0.01f : l;
}

void
CharEntity::CreateDefaultComposite()
{
    Server* server = Server::Instance();
    const float r = this->radius;
    const float length = this->GetCapsuleLength();
    const int material = MaterialTable::FindMaterialType("Character");

    this->defaultComposite = server->CreateComposite();
    this->defaultComposite->SetCollideCategory(Shape::Character);
    this->defaultComposite->SetCollideMask(Shape::CategoryCollideMask(Shape::Character));

    this->baseBody = server->CreateRigidBody();
    this->baseBody->SetName("CharEntityBody");
    this->baseBody->SetDampingEnabled(false);

    // both shapes turned so that their local z becomes the vertical
    matrix44 capsuleTransform;
    capsuleTransform.rotate_x(Z_PI * 0.5f);
    // Puts the body's origin at the centre of the lower cap. With the defaults that is 0.8 above
    // the feet, and the capsule reaches from 0.5, the hover gap, up to 1.55, the height.
    capsuleTransform.translate(vector3(0.0f, length * 0.5f, 0.0f));
    Ptr<Shape> capsule = server->CreateCapsuleShape(capsuleTransform, material, r, length, 9);
    capsule->SetCategoryBits(Shape::Character);
    capsule->SetCollideBits(0xFF0010);

    matrix44 footTransform;
    footTransform.rotate_x(Z_PI * 0.5f);
    footTransform.translate(vector3(0.0f, -(this->hover + r), 0.0f));
    Ptr<Shape> foot = server->CreateSphereShape(footTransform, material, r, 9);
    foot->SetCategoryBits(Shape::TriggerProbe);
    foot->SetCollideBits(Shape::Trigger);

    this->baseBody->BeginShapes(2);
    this->baseBody->AddShape(capsule);
    this->baseBody->AddShape(foot);
    this->baseBody->EndShapes();
    this->defaultComposite->BeginBodies(1);
    this->defaultComposite->AddBody(this->baseBody);
    this->defaultComposite->EndBodies();

    // holds the turns about the horizontal axes at zero, leaves the vertical free
    this->aMotor = server->CreateAMotor();
    this->aMotor->SetBodies(this->baseBody, 0);
    this->aMotor->SetNumAxes(2);
    this->aMotor->AxisParams(0).axis = vector3(1.0f, 0.0f, 0.0f);
    this->aMotor->AxisParams(0).fmax = 100000.0f;
    this->aMotor->AxisParams(1).axis = vector3(0.0f, 0.0f, 1.0f);
    this->aMotor->AxisParams(1).fmax = 100000.0f;
    this->defaultComposite->BeginJoints(1);
    this->defaultComposite->AddJoint(this->aMotor);
    this->defaultComposite->EndJoints();
}

void
CharEntity::CreateRagdollComposite()
{
}

void
CharEntity::OnActivate()
{
    z_assert(this->baseBody == 0);
    this->active = true;
    this->CreateDefaultComposite();
    this->CreateRagdollComposite();
    this->SetComposite(this->defaultComposite);
    this->SetCompositeAttached(true);
}

void
CharEntity::OnDeactivate()
{
    z_assert(this->baseBody != 0);
    z_assert_as(Server::Instance()->GetLevel(), "level");
    // The base class runs first, while body and composite are still held; only then are the
    // references dropped.
    Entity::OnDeactivate();
    this->baseBody = 0;
    this->aMotor = 0;
    this->SetComposite(0);
    this->defaultComposite = 0;
    this->ragdollComposite = 0;
    this->SetZepCharacter(0);
}

//------------------------------------------------------------------------------
void
CharEntity::SetTransform(const matrix44& m)
{
    matrix44 raised = m;
    raised.translate(vector3(0.0f, this->radius + this->hover, 0.0f));
    Entity::SetTransform(raised);
    // GetTransform rebuilds the facing from this value, not from the body's rotation.
    this->lookatDirection = -m.z_component();
}

matrix44
CharEntity::GetTransform() const
{
    if (this->ragdollActive)
    {
        return Entity::GetTransform();
    }
    const vector3 up(0.0f, 1.0f, 0.0f);
    vector3 z = -this->lookatDirection;
    z.norm();
    // After norm the length is about 1 or still 0, so 0.5 tells the two apart; a zero look
    // direction falls back to +z.
    if (z.len() < 0.5f)
    {
        z.set(0.0f, 0.0f, 1.0f);
    }
    vector3 x = vector3::cross(up, z);
    x.norm();
    if (x.len() < 0.5f)
    {
        // looking straight up or down: any level x axis
        x.set(1.0f, 0.0f, 0.0f);
    }
    const vector3 y = vector3::cross(z, x);
    vector3 pos = Entity::GetTransform().pos_component();
    pos.y -= this->radius + this->hover;
    return matrix44(x.x, x.y, x.z, 0.0f, y.x, y.y, y.z, 0.0f, z.x, z.y, z.z, 0.0f, pos.x, pos.y, pos.z, 1.0f);
}

vector3
CharEntity::GetVelocity() const
{
    // The wanted velocity, not the measured one: a character pressed against a wall still reports
    // its full speed.
    return this->desiredVelocity;
}

void
CharEntity::SetDesiredVelocity(const vector3& v, float maxMovement)
{
    this->desiredVelocity = v;
    Level* level = Server::Instance()->GetLevel();
    if (0 == level)
    {
        return;
    }
    const float stepSize = (float)level->GetStepSize();
    const int numSteps = level->GetNumStepsThisFrame();
    // maxMovement is the distance allowed for the whole frame. Speed 4 over 5 steps of 0.01 would
    // cover 0.2; a limit of 0.1 lowers the speed to 0.1 / 0.05 = 2. With zero steps and a limit
    // that is not negative the branch is skipped, so nothing is divided by zero.
    if (maxMovement < v.len() * stepSize * (float)numSteps)
    {
        vector3 dir = v;
        dir.norm();
        this->desiredVelocity = dir * (maxMovement / ((float)numSteps * stepSize));
    }
}

//------------------------------------------------------------------------------
FilterSet
CharEntity::GroundFilter() const
{
    FilterSet filter;
    filter.AddEntityId(this->GetUniqueId());
    filter.SetCategoryMask(Shape::Environment);
    return filter;
}

void
CharEntity::CheckGround()
{
    const vector3 p = this->GetTransform().pos_component();
    // A found contact is reused until the feet have moved more than 0.1; after a miss the next
    // call casts again.
    if (this->groundContactValid && (this->groundCheckPosition - p).len() <= 0.1f)
    {
        return;
    }
    this->groundCheckPosition = p;
    const FilterSet filter = this->GroundFilter();
    const vector3 dir(0.0f, -4.0f * this->radius, 0.0f);
    const ContactPoint* contact = 0;
    for (int k = 0; k < 3 && 0 == contact; k++)
    {
        // Each ray starts two radii above the feet and ends two radii below, 0.6 each way by
        // default. After a miss up to two more follow, shifted by 0.1 and 0.2 in x and z, so a
        // narrow gap need not count as missing ground.
        const vector3 start = p + vector3(0.1f * k, 2.0f * this->radius, 0.1f * k);
        contact = Server::Instance()->GetClosestContactAlongRay(start, dir, filter);
    }
    this->groundContactValid = (0 != contact);
    if (contact)
    {
        this->groundContact = *contact;
    }
}

bool
CharEntity::GetGroundDistance(float& outDistance)
{
    if (!this->groundContactValid)
    {
        this->CheckGround();
    }
    if (!this->groundContactValid)
    {
        // No ground counts as two radii, so OnStepBefore, which ignores the result, still pulls
        // the character down.
        outDistance = 2.0f * this->radius;
        return false;
    }
    const vector3 p = this->GetTransform().pos_component();
    // Measured from the ray's start: feet 0.05 above the ground give 0.65 - 0.6 = 0.05, and ground
    // higher than the feet gives a negative value.
    outDistance = (this->groundContact.position - (p + vector3(0.0f, 2.0f * this->radius, 0.0f))).len() - 2.0f * this->radius;
    return true;
}

void
CharEntity::PlaceOnGround()
{
    matrix44 m = this->GetTransform();
    const vector3 start = m.pos_component() + vector3(0.0f, 2.0f * this->radius, 0.0f);
    const ContactPoint* contact =
        Server::Instance()->GetClosestContactAlongRay(start, vector3(0.0f, -1000.0f, 0.0f), this->GroundFilter());
    if (contact)
    {
        m.set_translation(contact->position);
        this->SetTransform(m);
    }
}

//------------------------------------------------------------------------------
void
CharEntity::OnFrameBefore()
{
    Entity::OnFrameBefore();
    if (!this->IsCompositeAttached() || this->ragdollActive)
    {
        return;
    }
    if (this->firstFrame)
    {
        this->PlaceOnGround();
    }
    else if (this->desiredVelocity.len() <= 0.0000001f)
    {
        this->stopping = true;
        if (this->IsEnabled())
        {
            this->SetEnabled(false);
        }
    }
    else if (!this->IsEnabled())
    {
        this->SetEnabled(true);
    }
    // OnStepBefore sets the vertical speed from the ground distance; gravity would add to it.
    dBodySetGravityMode(this->baseBody->GetOdeBodyId(), 0);
}

void
CharEntity::OnStepBefore()
{
    // The stopping case catches a standing character whose body was enabled again, for instance by
    // a contact, and brakes it back to rest.
    if (this->IsCompositeAttached() && !this->ragdollActive &&
        ((this->stopping && this->IsEnabled()) || this->desiredVelocity.len() > 0.0f))
    {
        if (!this->IsEnabled())
        {
            this->SetEnabled(true);
        }
        this->CheckGround();
        float d = 0.0f;
        this->GetGroundDistance(d);
        // The vertical speed closes the gap to the ground: a d of 0.05 asks for -1.25, -0.02 for
        // +0.5, and missing ground (0.6 by default) for -15. desiredVelocity.y plays no part.
        const vector3 target(this->desiredVelocity.x, -25.0f * d, this->desiredVelocity.z);
        // The impulse covers the whole difference to the target velocity, so one step reaches it
        // if nothing blocks the body. ODE clears forces after a step, hence the new force in each
        // one.
        const vector3 impulse = (target - this->baseBody->GetLinearVelocity()) * this->baseBody->GetMass();
        dVector3 force;
        dWorldImpulseToForce(Server::Instance()->GetOdeWorldId(), (float)this->level->GetStepSize(), impulse.x,
                             impulse.y, impulse.z, force);
        dBodyAddForce(this->baseBody->GetOdeBodyId(), force[0], force[1], force[2]);
    }
    Entity::OnStepBefore();
}

void
CharEntity::OnFrameAfter()
{
    Entity::OnFrameAfter();
    this->firstFrame = false;
    this->stopping = false;
}

//------------------------------------------------------------------------------
void
CharEntity::SetZepCharacter(zCharacter2* c)
{
    if (c)
    {
        // AddRef comes before Release so that passing the character already held cannot drop its
        // last reference.
        c->AddRef();
    }
    if (this->zepCharacter)
    {
        this->zepCharacter->Release();
    }
    this->zepCharacter = c;
}

void
CharEntity::ActivateRagdoll()
{
    z_assert(this->zepCharacter);
    z_assert(!this->IsRagdollActive());
    this->ragdollActive = true;
    // Without a ragdoll composite just the flag changes: the walking drive stops and the current
    // composite stays.
    if (this->ragdollComposite.isvalid())
    {
        matrix44 m;
        m.rotate_y(Z_PI);
        m = m * this->GetTransform();
        this->SetCompositeAttached(false);
        this->SetComposite(this->ragdollComposite);
        this->SetCompositeAttached(true);
        Entity::SetTransform(m);
    }
}

void
CharEntity::DeactivateRagdoll()
{
    z_assert(this->IsRagdollActive());
    this->ragdollActive = false;
    if (this->ragdollComposite.isvalid())
    {
        const matrix44 m = Entity::GetTransform();
        this->SetCompositeAttached(false);
        this->SetComposite(this->defaultComposite);
        this->SetCompositeAttached(true);
        // Calls the base method, so no raise is added and lookatDirection stays: GetTransform
        // again faces the way the last SetTransform gave.
        Entity::SetTransform(m);
    }
}
} // namespace Physics
