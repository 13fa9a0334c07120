//------------------------------------------------------------------------------
//  joint.cc
//------------------------------------------------------------------------------
#include "framework/physics/joint.h"
#include <cstring>
#include "engine/gfx2/zgfxserver2.h"
#include "framework/managers/debugmanager.h"
#include "framework/physics/odeutil.h"
#include "framework/physics/physicsvalues.h"
#include "framework/physics/rigidbody.h"

namespace Physics
{
// Builds ODE joints from settings kept in the composite's frame. A joint gets its bodies from
// SetBodies and is screened by CheckValues; Attach then creates the ODE joint, writes axis
// parameters, connects the bodies and ends in UpdateTransform, which turns anchors and axes into
// world space. UpdateTransform can be run again on an attached joint when the composite moves. All
// kinds share odeJointId, where 0 means not attached; Detach destroys the ODE joint and sets it
// back to 0.
FoundationImplementClass(Physics::Joint, Foundation::RefCounted);
FoundationImplementClass(Physics::BallJoint, Physics::Joint);
FoundationImplementClass(Physics::HingeJoint, Physics::Joint);
FoundationImplementClass(Physics::UniversalJoint, Physics::Joint);
FoundationImplementClass(Physics::SliderJoint, Physics::Joint);
FoundationImplementClass(Physics::Hinge2Joint, Physics::Joint);
FoundationImplementClass(Physics::AMotor, Physics::Joint);

namespace
{
vector3
Point(const vector3& p, const matrix44& m)
{
    return m * p;
}

// Uses only the rotation part of the matrix, so moving the composite does not change an axis. The
// axis (0, 1, 0) comes out as m[1][0], m[1][1], m[1][2]. The result is not normalised.
vector3
Direction(const vector3& d, const matrix44& m)
{
    return vector3(d.x * m.m[0][0] + d.y * m.m[1][0] + d.z * m.m[2][0],
                   d.x * m.m[0][1] + d.y * m.m[1][1] + d.z * m.m[2][1],
                   d.x * m.m[0][2] + d.y * m.m[1][2] + d.z * m.m[2][2]);
}
} // namespace

//------------------------------------------------------------------------------
Joint::Joint() : type(InvalidType), odeJointId(0)
{
}

// A virtual call in a destructor stops at this class, so Joint::Detach runs even if a subclass
// overrides it. The body pointers are members and are released after this block, so the ODE joint
// goes first.
Joint::~Joint()
{
    if (this->IsAttached())
    {
        this->Detach();
    }
}

// Creates nothing, so a plain Joint stays unattached; the kinds override it.
void
Joint::Attach(dWorldID world, dJointGroupID group, const matrix44& parent)
{
}

bool
Joint::CheckValues(zString& why) const
{
    // ODE does not accept a joint with the same body at both ends. The isvalid test keeps two
    // empty ends from counting as one body.
    if (this->body1.isvalid() && this->body1 == this->body2)
    {
        why = "both ends are one body";
        return false;
    }
    return true;
}

bool
Joint::CheckAxis(const JointAxisSettings& s, bool withAxis, const char* what, zString& why)
{
    using namespace Values;
    zString name;
    bool ok = true;
    if (withAxis)
    {
        name.Format("%s", what);
        // The three-argument call resolves to Direction in Values, not to the matrix helper at the
        // top of the file.
        ok = Direction(s.axis, name.Get(), why);
    }
    // Stops and velocity may be negative; force and CFM values may not. Fudge factor, bounce and
    // stopErp are fractions from 0 to 1. Stops are checked even when they are disabled.
    const struct
    {
        const char* name;
        float value, lo, hi;
    } params[] = {
        { "lostop", s.loStop, -MaxParam, MaxParam }, { "histop", s.hiStop, -MaxParam, MaxParam },
        { "vel", s.velocity, -MaxParam, MaxParam },  { "fmax", s.fmax, 0.0f, MaxParam },
        { "fudge", s.fudgeFactor, 0.0f, 1.0f },      { "bounce", s.bounce, 0.0f, 1.0f },
        { "cfm", s.cfm, 0.0f, MaxParam },            { "stopErp", s.stopErp, 0.0f, 1.0f },
        { "stopCfm", s.stopCfm, 0.0f, MaxParam },
    };
    for (const auto& p : params)
    {
        // After the first failure the other rows are skipped, so why keeps the first reason. A bad
        // low stop on "axis1" is reported under the name "axis1 lostop".
        if (ok)
        {
            name.Format("%s %s", what, p.name);
            ok = InRange(p.value, p.lo, p.hi, name.Get(), why);
        }
    }
    return ok;
}

void
Joint::Detach()
{
    // Calling this on an unattached joint, or twice in a row, trips the assert.
    z_assert(this->IsAttached());
    dJointDestroy(this->odeJointId);
    this->odeJointId = 0;
}

void
Joint::UpdateTransform(const matrix44& parent)
{
}

void
Joint::RenderDebug()
{
}

// Only stores the pointers. ODE learns of them in AttachBodies, so this has to come before Attach.
void
Joint::SetBodies(RigidBody* b1, RigidBody* b2)
{
    this->body1 = b1;
    this->body2 = b2;
}

void
Joint::AttachBodies()
{
    // An id of 0 stands for the static world in ODE. A body that is set must already have its ODE
    // body.
    dBodyID id1 = 0;
    dBodyID id2 = 0;
    if (this->body1.isvalid())
    {
        id1 = this->body1->GetOdeBodyId();
        z_assert(0 != id1);
    }
    if (this->body2.isvalid())
    {
        id2 = this->body2->GetOdeBodyId();
        z_assert(0 != id2);
    }
    dJointAttach(this->odeJointId, id1, id2);
}

void
Joint::WriteAxisParams(void (*setter)(dJointID, int, dReal), int axisIndex, const JointAxisSettings& s)
{
    // ODE numbers the parameters of further axes in blocks of dParamGroup: index 0 gives
    // dParamLoStop, index 1 gives dParamLoStop + dParamGroup, which is ODE's dParamLoStop2.
    const int group = axisIndex * dParamGroup;
    // A disabled stop is not written at all, which leaves a new joint with ODE's default of no
    // limit on that side.
    if (s.loStopEnabled)
    {
        setter(this->odeJointId, group + dParamLoStop, s.loStop);
    }
    if (s.hiStopEnabled)
    {
        setter(this->odeJointId, group + dParamHiStop, s.hiStop);
    }
    // The velocity has an effect only with a force to reach it: at the default fmax of 0 the motor
    // is off.
    setter(this->odeJointId, group + dParamVel, s.velocity);
    setter(this->odeJointId, group + dParamFMax, s.fmax);
    setter(this->odeJointId, group + dParamFudgeFactor, s.fudgeFactor);
    setter(this->odeJointId, group + dParamBounce, s.bounce);
    setter(this->odeJointId, group + dParamCFM, s.cfm);
    setter(this->odeJointId, group + dParamStopERP, s.stopErp);
    setter(this->odeJointId, group + dParamStopCFM, s.stopCfm);
}

void
Joint::DrawAnchor(const vector3& anchor)
{
    // Each HasInstance test stands before the Instance call it guards, so this can be called
    // without a debug manager or a graphics server. Drawing is also limited to the time between
    // the server's begin and end of shapes.
    if (!Managers::DebugManager::HasInstance() || 0 == (Managers::DebugManager::Instance()->GetFlags() & 0x2) ||
        !this->IsAttached() || !zGfxServer2::HasInstance() || !zGfxServer2::Instance()->InBeginShapes())
    {
        return;
    }
    matrix44 m;
    // The sphere is shrunk about the origin before it is moved, so the shrinking does not touch
    // the anchor position.
    m.scale(vector3(0.1f, 0.1f, 0.1f));
    m.translate(anchor);
    zGfxServer2::Instance()->DrawShape(zGfxServer2::Sphere, m, vector4(1.0f, 0.0f, 1.0f, 1.0f));
}

//------------------------------------------------------------------------------
BallJoint::BallJoint()
{
    this->type = BallType;
}

bool
BallJoint::CheckValues(zString& why) const
{
    // The && chain stops at the first failed test, so why holds that test's reason. The other
    // kinds chain their tests the same way.
    return Joint::CheckValues(why) && Values::Point(this->anchor, Values::MaxCoord, "anchor", why);
}

void
BallJoint::Attach(dWorldID world, dJointGroupID group, const matrix44& parent)
{
    this->odeJointId = dJointCreateBall(world, group);
    // Bodies are connected before the anchor is placed, because ODE stores an anchor relative to
    // the bodies the joint has at that moment. The other kinds keep this order for their anchors
    // and axes.
    this->AttachBodies();
    this->UpdateTransform(parent);
}

void
BallJoint::UpdateTransform(const matrix44& parent)
{
    // Anchor in the composite's frame to world space, which is what the ODE setters take. The
    // joint must be attached, since the id is not tested here.
    const vector3 a = Point(this->anchor, parent);
    dJointSetBallAnchor(this->odeJointId, a.x, a.y, a.z);
}

void
BallJoint::RenderDebug()
{
    if (this->IsAttached())
    {
        dVector3 a;
        // Read back from ODE rather than from the anchor member, so the sphere follows the joint
        // as the bodies move.
        dJointGetBallAnchor(this->odeJointId, a);
        this->DrawAnchor(Ode::FromOde(a));
    }
}

//------------------------------------------------------------------------------
HingeJoint::HingeJoint()
{
    this->type = HingeType;
}

bool
HingeJoint::CheckValues(zString& why) const
{
    return Joint::CheckValues(why) && Values::Point(this->anchor, Values::MaxCoord, "anchor", why) &&
           CheckAxis(this->axisParams, true, "axis", why);
}

void
HingeJoint::Attach(dWorldID world, dJointGroupID group, const matrix44& parent)
{
    this->odeJointId = dJointCreateHinge(world, group);
    this->WriteAxisParams(dJointSetHingeParam, 0, this->axisParams);
    this->AttachBodies();
    this->UpdateTransform(parent);
}

void
HingeJoint::UpdateTransform(const matrix44& parent)
{
    const vector3 a = Point(this->anchor, parent);
    // The anchor is moved and turned by the composite, the axis only turned.
    const vector3 x = Direction(this->axisParams.axis, parent);
    dJointSetHingeAnchor(this->odeJointId, a.x, a.y, a.z);
    dJointSetHingeAxis(this->odeJointId, x.x, x.y, x.z);
}

void
HingeJoint::RenderDebug()
{
    if (this->IsAttached())
    {
        dVector3 a;
        dJointGetHingeAnchor(this->odeJointId, a);
        this->DrawAnchor(Ode::FromOde(a));
    }
}

//------------------------------------------------------------------------------
UniversalJoint::UniversalJoint() : axisParams(2)
{
    this->type = UniversalType;
    // JointAxisSettings starts every axis at (0, 1, 0). Two equal axes do not span a universal
    // joint, so the first one gets z here and the defaults are at right angles.
    this->axisParams[0].axis = vector3(0.0f, 0.0f, 1.0f);
    this->axisParams[1].axis = vector3(0.0f, 1.0f, 0.0f);
}

bool
UniversalJoint::CheckValues(zString& why) const
{
    return Joint::CheckValues(why) && Values::Point(this->anchor, Values::MaxCoord, "anchor", why) &&
           CheckAxis(this->axisParams[0], true, "axis1", why) && CheckAxis(this->axisParams[1], true, "axis2", why) &&
           Values::Crossed(this->axisParams[0].axis, this->axisParams[1].axis, "axis1 and axis2", why);
}

void
UniversalJoint::Attach(dWorldID world, dJointGroupID group, const matrix44& parent)
{
    this->odeJointId = dJointCreateUniversal(world, group);
    this->WriteAxisParams(dJointSetUniversalParam, 0, this->axisParams[0]);
    // Index 1 shifts these writes to ODE's second parameter block; with 0 they would overwrite the
    // first axis.
    this->WriteAxisParams(dJointSetUniversalParam, 1, this->axisParams[1]);
    this->AttachBodies();
    this->UpdateTransform(parent);
}

void
UniversalJoint::UpdateTransform(const matrix44& parent)
{
    const vector3 a = Point(this->anchor, parent);
    const vector3 x1 = Direction(this->axisParams[0].axis, parent);
    const vector3 x2 = Direction(this->axisParams[1].axis, parent);
    dJointSetUniversalAnchor(this->odeJointId, a.x, a.y, a.z);
    dJointSetUniversalAxis1(this->odeJointId, x1.x, x1.y, x1.z);
    dJointSetUniversalAxis2(this->odeJointId, x2.x, x2.y, x2.z);
}

void
UniversalJoint::RenderDebug()
{
    if (this->IsAttached())
    {
        dVector3 a;
        dJointGetUniversalAnchor(this->odeJointId, a);
        this->DrawAnchor(Ode::FromOde(a));
    }
}

//------------------------------------------------------------------------------
SliderJoint::SliderJoint()
{
    this->type = SliderType;
    // Slides along x by default, instead of the y axis that JointAxisSettings starts with.
    this->axisParams.axis = vector3(1.0f, 0.0f, 0.0f);
}

bool
SliderJoint::CheckValues(zString& why) const
{
    // A slider has a direction but no anchor, so there is no point to check here or to place in
    // UpdateTransform.
    return Joint::CheckValues(why) && CheckAxis(this->axisParams, true, "axis", why);
}

void
SliderJoint::Attach(dWorldID world, dJointGroupID group, const matrix44& parent)
{
    this->odeJointId = dJointCreateSlider(world, group);
    this->WriteAxisParams(dJointSetSliderParam, 0, this->axisParams);
    this->AttachBodies();
    this->UpdateTransform(parent);
}

void
SliderJoint::UpdateTransform(const matrix44& parent)
{
    const vector3 x = Direction(this->axisParams.axis, parent);
    dJointSetSliderAxis(this->odeJointId, x.x, x.y, x.z);
}

//------------------------------------------------------------------------------
Hinge2Joint::Hinge2Joint() : suspErp(0.2f), suspCfm(0.0f), axisParams(2)
{
    this->type = Hinge2Type;
    this->axisParams[0].axis = vector3(0.0f, 1.0f, 0.0f);
    this->axisParams[1].axis = vector3(0.0f, 0.0f, 1.0f);
}

bool
Hinge2Joint::CheckValues(zString& why) const
{
    // ODE joins a hinge2 to two bodies only
    if (!this->body1.isvalid() || !this->body2.isvalid())
    {
        why = "it needs two bodies";
        return false;
    }
    // Both ends are set by now, so the base test is left to reject one body used twice.
    return Joint::CheckValues(why) && Values::Point(this->anchor, Values::MaxCoord, "anchor", why) &&
           CheckAxis(this->axisParams[0], true, "axis1", why) && CheckAxis(this->axisParams[1], true, "axis2", why) &&
           Values::Crossed(this->axisParams[0].axis, this->axisParams[1].axis, "axis1 and axis2", why) &&
           Values::InRange(this->suspErp, 0.0f, 1.0f, "suspERP", why) &&
           Values::InRange(this->suspCfm, 0.0f, Values::MaxParam, "suspCFM", why);
}

void
Hinge2Joint::Attach(dWorldID world, dJointGroupID group, const matrix44& parent)
{
    this->odeJointId = dJointCreateHinge2(world, group);
    this->WriteAxisParams(dJointSetHinge2Param, 0, this->axisParams[0]);
    this->WriteAxisParams(dJointSetHinge2Param, 1, this->axisParams[1]);
    // The suspension belongs to the whole joint, not to one axis, so it is written without a block
    // offset and outside WriteAxisParams.
    dJointSetHinge2Param(this->odeJointId, dParamSuspensionERP, this->suspErp);
    dJointSetHinge2Param(this->odeJointId, dParamSuspensionCFM, this->suspCfm);
    // attaching turns ODE's first axes with the bodies and stops when they
    // come out parallel: it is done with the bodies unturned, then the
    // bodies turn back and the axes asked for are set
    dBodyID ids[2] = { this->body1->GetOdeBodyId(), this->body2->GetOdeBodyId() };
    dMatrix3 turned[2];
    dMatrix3 unturned;
    dRSetIdentity(unturned);
    for (int i = 0; i < 2; i++)
    {
        // dBodyGetRotation returns a pointer into the body, which the next line overwrites, so the
        // matrix has to be copied first.
        memcpy(turned[i], dBodyGetRotation(ids[i]), sizeof(dMatrix3));
        dBodySetRotation(ids[i], unturned);
    }
    this->AttachBodies();
    for (int i = 0; i < 2; i++)
    {
        // The rotations must be back before UpdateTransform, because ODE stores the axes relative
        // to the bodies' current rotation.
        dBodySetRotation(ids[i], turned[i]);
    }
    this->UpdateTransform(parent);
}

void
Hinge2Joint::UpdateTransform(const matrix44& parent)
{
    const vector3 a = Point(this->anchor, parent);
    const vector3 x1 = Direction(this->axisParams[0].axis, parent);
    const vector3 x2 = Direction(this->axisParams[1].axis, parent);
    // the axes first: placing the anchor checks the axes the joint holds
    dVector3 d1, d2;
    Ode::ToOde(x1, d1);
    Ode::ToOde(x2, d2);
    dJointSetHinge2Axes(this->odeJointId, d1, d2);
    dJointSetHinge2Anchor(this->odeJointId, a.x, a.y, a.z);
}

void
Hinge2Joint::RenderDebug()
{
    if (this->IsAttached())
    {
        dVector3 a;
        dJointGetHinge2Anchor(this->odeJointId, a);
        this->DrawAnchor(Ode::FromOde(a));
    }
}

//------------------------------------------------------------------------------
AMotor::AMotor()
{
    this->type = AMotorType;
}

void
AMotor::SetNumAxes(int num)
{
    // ODE's angular motor has three axes at most. Attach passes the count to ODE, so set it before
    // attaching.
    z_assert(num <= 3);
    this->axisParams.SetSize(num);
}

void
AMotor::Attach(dWorldID world, dJointGroupID group, const matrix44& parent)
{
    this->odeJointId = dJointCreateAMotor(world, group);
    // In user mode ODE takes axes and angles from the caller instead of deriving them as Euler
    // angles, which is why both are passed in here.
    dJointSetAMotorMode(this->odeJointId, dAMotorUser);
    dJointSetAMotorNumAxes(this->odeJointId, this->axisParams.Size());
    for (IndexT i = 0; i < this->axisParams.Size(); i++)
    {
        // ODE cannot work out this angle itself in user mode; it compares it with the stops.
        dJointSetAMotorAngle(this->odeJointId, i, this->axisParams[i].angle);
        this->WriteAxisParams(dJointSetAMotorParam, i, this->axisParams[i]);
    }
    this->AttachBodies();
    this->UpdateTransform(parent);
}

void
AMotor::UpdateTransform(const matrix44& parent)
{
    for (IndexT i = 0; i < this->axisParams.Size(); i++)
    {
        const vector3 x = Direction(this->axisParams[i].axis, parent);
        // The 0 after the index fixes the axis to the world frame, so it does not turn with either
        // body. When the composite turns, this method has to run again.
        dJointSetAMotorAxis(this->odeJointId, i, 0, x.x, x.y, x.z);
    }
}

void
AMotor::ApplyAxisVelocity(int axisIndex)
{
    z_assert(this->GetNumAxes() > axisIndex);
    z_assert(this->IsAttached());
    // Writes the velocity alone; the other parameters stay as Attach wrote them. A velocity
    // changed through AxisParams reaches an attached motor only by this call. Axis 2 writes to 2 *
    // dParamGroup + dParamVel.
    dJointSetAMotorParam(this->odeJointId, axisIndex * dParamGroup + dParamVel, this->axisParams[axisIndex].velocity);
}
} // namespace Physics
