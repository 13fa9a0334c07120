//------------------------------------------------------------------------------
//  mouseinputproperties.cc
//------------------------------------------------------------------------------
#include "framework/properties/mouseinputproperties.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/input2/mouse.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/envquerymanager.h"
#include "framework/managers/focusmanager.h"
#include "framework/managers/worldservices.h"
#include "framework/message/cameramessages.h"
#include "framework/message/movemessages.h"
#include "framework/physics/filterset.h"
#include "framework/physics/level.h"
#include "framework/physics/rigidbody.h"
#include "framework/physics/server.h"
#include <ode/ode.h>

namespace Attr
{
// Turns mouse input into two things: dragging a physics body, and movement and camera messages for
// the focused entity. While nothing is held, OnBeginFrame stores the contact under the mouse ray,
// and OnMoveBefore hands that contact to Grab when the left button goes down. From then on
// OnBeginFrame leads a sphere body along the ray, a joint pulls the grabbed body after it, and
// OnMoveAfter lets go when the joint force is too high. The ODE handles are valid only in the
// world they were made in, so GripWorldAlive and ReleaseGrip compare worlds before the handles are
// touched.
const AttributeDefinition MaxDistance("MaxDistance", ReadOnly, 20.0f);
const AttributeDefinition Enabled("Enabled", ReadOnly, true);
} // namespace Attr

namespace Properties
{
FoundationImplementClass(Properties::MouseGripperProperty, Game::Property);
FoundationImplementClass(Properties::PointNClickInputProperty, Properties::InputProperty);

namespace
{
/// every collide category but "Character"
const unsigned int GripperMask = (unsigned int)-5;

// Null without an input server, so callers must test the result before using it.
Input2::Mouse*
TheMouse()
{
    return Input2::InputServer::HasInstance() ? Input2::InputServer::Instance()->GetMouse().get_unsafe() : 0;
}

Input2::Keyboard*
TheKeyboard()
{
    return Input2::InputServer::HasInstance() ? Input2::InputServer::Instance()->GetKeyboard().get_unsafe() : 0;
}
} // namespace

//------------------------------------------------------------------------------
void
MouseGripperProperty::FeedbackLoop::Reset(double t, double step, float g, const vector3& value)
{
    // State and goal start equal, so the loop rests at the value until the goal is moved.
    this->time = t;
    this->stepSize = step;
    this->gain = g;
    this->goal = value;
    this->state = value;
}

void
MouseGripperProperty::FeedbackLoop::Update(double t)
{
    // A clock that jumped back, for instance after a time reset, only rebases the loop; the state
    // stays where it is.
    if (t < this->time)
    {
        this->time = t;
    }
    // Caps the catch-up after a long pause at half a second, which is about 500 steps of 0.001, so
    // one call cannot loop for long.
    if (t - this->time > 0.5)
    {
        this->time = t - 0.5;
    }
    while (this->time < t)
    {
        // The gain must be negative for the state to approach the goal. With gain -2 and step
        // 0.001 each step closes 0.2 percent of the gap, so after 0.5 s about 37 percent of it is
        // left (0.998 to the power of 500). Fixed steps keep the easing independent of the frame
        // rate.
        this->state = this->state + (this->state - this->goal) * (this->gain * (float)this->stepSize);
        this->time += this->stepSize;
    }
}

//------------------------------------------------------------------------------
MouseGripperProperty::MouseGripperProperty() :
    gripDistance(0.0f),
    gripOpen(true),
    dummyBodyId(0),
    dummyJointId(0),
    amotorJointId(0),
    gripWorld(0)
{
    // Grab casts the record to dJointFeedback, so the sizes must agree. Four vectors of four
    // doubles make 128 bytes; an ODE built with single precision floats would have 64 and stop the
    // build here.
    static_assert(sizeof(Feedback) == sizeof(dJointFeedback), "feedback record as ODE lays it out");
    // ODE writes the record during a world step; until the first one it reads as zero force.
    memset(&this->jointFeedback, 0, sizeof(this->jointFeedback));
}

MouseGripperProperty::~MouseGripperProperty()
{
    // OnDeactivate must have run before destruction, since the ball joint points into this object
    // for its feedback.
    z_assert(0 == this->dummyBodyId);
}

int
MouseGripperProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void
MouseGripperProperty::SetupCategoryAttrs()
{
    Game::Property::SetupCategoryAttrs();
    Managers::CategoryManager::Instance()->AddCategoryAttr(Attr::MaxDistance);
    Managers::CategoryManager::Instance()->AddCategoryAttr(Attr::Enabled);
}

void
MouseGripperProperty::SetupCallbacks()
{
    Game::Entity* e = this->GetEntity();
    e->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
    e->RegisterPropertyCallback(this, Game::Entity::MoveBefore);
    e->RegisterPropertyCallback(this, Game::Entity::MoveAfter);
    e->RegisterPropertyCallback(this, Game::Entity::Render);
}

void
MouseGripperProperty::OnDeactivate()
{
    this->ReleaseGrip();
    Game::Property::OnDeactivate();
}

double
MouseGripperProperty::PhysicsTime()
{
    // Time stands at 0 without a physics server, which leaves the easing at rest.
    return Physics::Server::HasInstance() ? Physics::Server::Instance()->GetTime() : 0.0;
}

bool
MouseGripperProperty::ForceBreaksGrip(const vector3& force1, const vector3& force2)
{
    const float l1 = force1.len();
    const float l2 = force2.len();
    // The larger of the two forces decides, and the limit itself still holds: (60, 80, 0) has
    // length 100 and keeps the grip, (0, 0, 101) breaks it.
    return ((l1 > l2) ? l1 : l2) > MaxForce;
}

//------------------------------------------------------------------------------
void
MouseGripperProperty::OnMoveBefore()
{
    Input2::Mouse* mouse = TheMouse();
    if (!mouse)
    {
        return;
    }
    this->mousePos = mouse->GetNormalizedPosition();
    Input2::Keyboard* keyboard = TheKeyboard();
    const bool control = keyboard && keyboard->KeyPressed(Input2::Key::LeftControl);
    // Only the frame of the press can grab; holding the button over a body that comes along later
    // does nothing.
    if (!control && mouse->ButtonWentDown(Input2::MouseButton::LeftButton))
    {
        line3 ray;
        // Only the start of the ray is used here, so its length of 1 does not matter.
        if (Managers::WorldServices::Instance()->ComputeMouseRay(1.0f, ray))
        {
            this->Grab(this->gripContact, ray.start());
        }
    }
    // Tested after the grab, so a press and a release seen in the same frame end with an open
    // grip.
    if (mouse->ButtonWentDown(Input2::MouseButton::RightButton) || mouse->ButtonWentUp(Input2::MouseButton::LeftButton))
    {
        this->ReleaseGrip();
    }
}

void
MouseGripperProperty::Grab(const Physics::ContactPoint& contact, const vector3& rayStart)
{
    // A second grab while one is held is refused, because it would overwrite the handles of the
    // first. A contact without an entity means there is nothing to take.
    if (!this->gripOpen || 0 == contact.entityId)
    {
        return;
    }
    Physics::RigidBody* body = contact.GetRigidBody();
    Physics::Level* level = Physics::Server::HasInstance() ? Physics::Server::Instance()->GetLevel() : 0;
    if (!body || !level || !level->IsActive())
    {
        return;
    }
    this->gripContact = contact;
    // This distance becomes the ray length while gripping, so the end of the ray stays as far from
    // the ray start as the grabbed point was.
    this->gripDistance = (rayStart - contact.position).len();
    this->bodyGripPosition = body->GlobalToLocalPoint(contact.position);
    // Starting the easing at the contact point avoids a jerk in the first frame.
    this->gripPosition.Reset(PhysicsTime(), 0.001, -2.0f, contact.position);

    dWorldID world = level->GetOdeWorldId();
    dBodyID sphere = dBodyCreate(world);
    // The sphere is placed by hand each frame, so gravity must not pull it away between frames.
    dBodySetGravityMode(sphere, 0);
    dBodySetPosition(sphere, contact.position.x, contact.position.y, contact.position.z);
    dMass mass;
    dMassSetZero(&mass);
    // Total mass 1000 with radius 0.1: much heavier than an ordinary body, so the pull of the
    // joint moves the body rather than the sphere.
    dMassSetSphereTotal(&mass, 1000.0, 0.1);
    dBodySetMass(sphere, &mass);

    dJointID ball = dJointCreateBall(world, 0);
    // ODE keeps this pointer and writes to it in each step, so the joint must be destroyed before
    // this object goes away.
    dJointSetFeedback(ball, reinterpret_cast<dJointFeedback*>(&this->jointFeedback));
    // The order fixes the feedback: f1 is the force on the grabbed body, f2 the one on the sphere.
    // The joint must be attached before the anchor is set, because ODE stores the anchor relative
    // to the attached bodies.
    dJointAttach(ball, body->GetOdeBodyId(), sphere);
    dJointSetBallAnchor(ball, contact.position.x, contact.position.y, contact.position.z);

    dJointID amotor = dJointCreateAMotor(world, 0);
    dJointAttach(amotor, body->GetOdeBodyId(), sphere);
    // In Euler mode only axes 0 and 2 are set, the first fixed to the grabbed body and the last to
    // the sphere; ODE derives axis 1 itself.
    dJointSetAMotorMode(amotor, dAMotorEuler);
    dJointSetAMotorAxis(amotor, 0, 1, 1.0, 0.0, 0.0);
    dJointSetAMotorAxis(amotor, 2, 2, 0.0, 0.0, 1.0);
    // A target speed of zero with a torque limit of 0.5 acts as a weak brake on the body's
    // rotation against the sphere, so it does not swing freely on the ball joint.
    dJointSetAMotorParam(amotor, dParamVel, 0.0);
    dJointSetAMotorParam(amotor, dParamVel2, 0.0);
    dJointSetAMotorParam(amotor, dParamVel3, 0.0);
    dJointSetAMotorParam(amotor, dParamFMax, 0.5);
    dJointSetAMotorParam(amotor, dParamFMax2, 0.5);
    dJointSetAMotorParam(amotor, dParamFMax3, 0.5);

    this->dummyBodyId = sphere;
    this->dummyJointId = ball;
    this->amotorJointId = amotor;
    this->gripLevel = level;
    this->gripWorld = world;
    this->gripOpen = false;
}

// With destroy set, the handles must still belong to a living world. Without it they are only
// forgotten, because the world has already taken them along. Calling it with no handles is
// harmless.
void
MouseGripperProperty::DropHandles(bool destroy)
{
    if (destroy)
    {
        if (this->dummyJointId)
        {
            dJointDestroy((dJointID)this->dummyJointId);
        }
        if (this->amotorJointId)
        {
            dJointDestroy((dJointID)this->amotorJointId);
        }
        if (this->dummyBodyId)
        {
            dBodyDestroy((dBodyID)this->dummyBodyId);
        }
    }
    this->dummyJointId = 0;
    this->amotorJointId = 0;
    this->dummyBodyId = 0;
    this->gripLevel = 0;
    this->gripWorld = 0;
}

// True only if a sphere exists and its world is still the current one. Otherwise the grip has been
// opened by the time it returns, so callers just stop.
bool
MouseGripperProperty::GripWorldAlive()
{
    if (!this->dummyBodyId)
    {
        return false;
    }
    // The world pointer is compared as well, since a level that was shut down and started again is
    // active but has another world.
    if (!this->gripLevel->IsActive() || (void*)this->gripLevel->GetOdeWorldId() != this->gripWorld)
    {
        // the world went, and the handles with it
        this->DropHandles(false);
        this->gripOpen = true;
        this->gripContact = Physics::ContactPoint();
        return false;
    }
    Physics::Level* current = Physics::Server::HasInstance() ? Physics::Server::Instance()->GetLevel() : 0;
    // The old world still exists but is no longer the current level, so the handles can be
    // destroyed properly.
    if (current != this->gripLevel.get())
    {
        this->ReleaseGrip();
        return false;
    }
    return true;
}

// Can be called at any time, also with an open grip. The contact is cleared too, so another grab
// has to wait for OnBeginFrame to find a new one.
void
MouseGripperProperty::ReleaseGrip()
{
    this->gripContact = Physics::ContactPoint();
    this->gripOpen = true;
    if (this->dummyBodyId && this->gripLevel.isvalid() && this->gripLevel->IsActive() &&
        (void*)this->gripLevel->GetOdeWorldId() == this->gripWorld)
    {
        this->DropHandles(true);
    }
    else
    {
        this->DropHandles(false);
    }
}

void
MouseGripperProperty::OnBeginFrame()
{
    // Must come before anything that uses the handles; a false result has already opened the grip.
    if (this->dummyBodyId && !this->GripWorldAlive())
    {
        return;
    }
    if (!this->gripOpen && 0 != this->gripContact.rigidBodyId && !this->gripContact.GetRigidBody())
    {
        // the body is gone; the joints and the sphere wait for the next release
        this->gripOpen = true;
        this->gripContact = Physics::ContactPoint();
    }
    Game::Entity* entity = this->GetEntity();
    const float maxDistance = entity->HasAttr(Attr::MaxDistance) ? entity->GetFloat(Attr::MaxDistance) : 20.0f;
    // An open grip searches up to the maximum distance, a closed one keeps the distance of the
    // grab.
    const float length = this->gripOpen ? maxDistance : this->gripDistance;
    Managers::WorldServices* services = Managers::WorldServices::Instance();
    line3 ray;
    if (!services->ComputeMouseRay(length, ray) || !Physics::Server::HasInstance() || !Physics::Server::Instance()->GetLevel())
    {
        return;
    }
    Physics::FilterSet filter;
    filter.SetCategoryMask(GripperMask);
    const Physics::ContactPoint* contact = Physics::Server::Instance()->GetClosestContactAlongRay(ray.start(), ray.m, filter);
    if (!this->gripOpen)
    {
        // Only the goal moves while gripping; Update below eases the state after it.
        this->gripPosition.goal = ray.end();
    }
    else if (contact)
    {
        this->gripContact = *contact;
        // Resetting each frame while open leaves no lag from earlier mouse movement when the grab
        // comes.
        this->gripPosition.Reset(PhysicsTime(), 0.001, -2.0f, contact->position);
    }
    else
    {
        this->gripPosition.Reset(PhysicsTime(), 0.001, -2.0f, ray.end());
        this->gripContact = Physics::ContactPoint();
    }
    this->gripPosition.Update(PhysicsTime());
    if (!this->gripOpen)
    {
        if (Physics::RigidBody* body = this->gripContact.GetRigidBody())
        {
            z_assert(this->dummyBodyId != 0);
            // Setting a position does not wake a body that ODE has put to sleep, so both are
            // enabled first.
            dBodyEnable(body->GetOdeBodyId());
            dBodyEnable((dBodyID)this->dummyBodyId);
            const vector3& p = this->gripPosition.state;
            dBodySetPosition((dBodyID)this->dummyBodyId, p.x, p.y, p.z);
        }
    }
}

void
MouseGripperProperty::OnMoveAfter()
{
    // GripWorldAlive has to pass before the joint is read, since the joint of a vanished world is
    // a dangling pointer.
    if (this->gripOpen || !this->GripWorldAlive())
    {
        return;
    }
    z_assert(this->dummyJointId);
    dJointFeedback* jf = dJointGetFeedback((dJointID)this->dummyJointId);
    z_assert(jf);
    const vector3 f1((float)jf->f1[0], (float)jf->f1[1], (float)jf->f1[2]);
    const vector3 f2((float)jf->f2[0], (float)jf->f2[1], (float)jf->f2[2]);
    if (ForceBreaksGrip(f1, f2))
    {
        this->ReleaseGrip();
    }
}

//------------------------------------------------------------------------------
PointNClickInputProperty::PointNClickInputProperty() :
    lastGotoTime(0.0)
{
}

double
PointNClickInputProperty::InputTime()
{
    return Game::InputTimeSource::HasInstance() ? Game::InputTimeSource::Instance()->GetTime() : 0.0;
}

void
PointNClickInputProperty::SetupCallbacks()
{
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

void
PointNClickInputProperty::OnBeginFrame()
{
    Input2::Mouse* mouse = TheMouse();
    // Only the entity with the input focus reacts to the mouse, although each one with this
    // property gets the callback.
    const bool focused = Managers::FocusManager::HasInstance() &&
                         Managers::FocusManager::Instance()->GetInputFocusEntity() == this->GetEntity();
    if (mouse && focused)
    {
        using Input2::MouseButton::LeftButton;
        using Input2::MouseButton::MiddleButton;
        using Input2::MouseButton::RightButton;
        // The first frame of a press goes to OnLmbDown alone; OnLmbPressed handles the following
        // frames.
        if (mouse->ButtonWentDown(LeftButton))
        {
            this->OnLmbDown();
        }
        else if (mouse->ButtonPressed(LeftButton))
        {
            this->OnLmbPressed();
        }
        if (mouse->ButtonPressed(MiddleButton))
        {
            this->OnMmbPressed();
        }
        if (mouse->ButtonWentDown(RightButton))
        {
            mouse->BeginCapture();
            this->OnRmbDown();
        }
        if (mouse->ButtonWentUp(RightButton))
        {
            mouse->EndCapture();
        }
        if (mouse->WheelForward())
        {
            this->OnMouseWheelForward();
        }
        if (mouse->WheelBackward())
        {
            this->OnMouseWheelBackward();
        }
    }
    // then the input property's own frame (focus stepping)
    InputProperty::OnBeginFrame();
}

void
PointNClickInputProperty::OnLmbDown()
{
    if (!Managers::EnvQueryManager::HasInstance())
    {
        return;
    }
    Managers::EnvQueryManager* query = Managers::EnvQueryManager::Instance();
    if (query->HasMouseIntersection(GotoFilter))
    {
        Ptr<Message::MoveGoto> msg = Message::MoveGoto::Create();
        msg->SetPosition(query->GetMousePos3d(GotoFilter));
        this->GetEntity()->SendSync(msg);
        // Set only when a target was found. After a miss the time stays old, so a held button can
        // try again without waiting anew.
        this->lastGotoTime = InputTime();
    }
}

void
PointNClickInputProperty::OnLmbPressed()
{
    // After a goto at 10.0 s, a frame at 10.25 s sends nothing and one at 10.26 s sends the next.
    // Without a time source both times are 0 and a held button never repeats.
    if (InputTime() - this->lastGotoTime > 0.25)
    {
        this->OnLmbDown();
    }
}

void
PointNClickInputProperty::OnRmbDown()
{
    Ptr<Message::MoveStop> msg = Message::MoveStop::Create();
    this->GetEntity()->SendSync(msg);
}

void
PointNClickInputProperty::OnMmbPressed()
{
    Input2::Mouse* mouse = TheMouse();
    if (!mouse)
    {
        return;
    }
    Ptr<Message::CameraOrbit> msg = Message::CameraOrbit::Create();
    msg->SetHorizontalRotation(mouse->GetMovement().x);
    msg->SetVerticalRotation(mouse->GetMovement().y);
    this->GetEntity()->SendSync(msg);
}

void
PointNClickInputProperty::OnMouseWheelForward()
{
    Ptr<Message::CameraDistance> msg = Message::CameraDistance::Create();
    msg->SetRelDistanceChange(-1.0f);
    this->GetEntity()->SendSync(msg);
}

void
PointNClickInputProperty::OnMouseWheelBackward()
{
    Ptr<Message::CameraDistance> msg = Message::CameraDistance::Create();
    msg->SetRelDistanceChange(1.0f);
    this->GetEntity()->SendSync(msg);
}
} // namespace Properties
