#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::Joint

    A joint between two rigid bodies of a composite, or one body and the
    static world (an empty body). Anchors and axes are given in the
    composite's frame; Attach creates the ODE joint, writes the axis
    parameters and places anchors and axes under the composite transform.
    The kinds: BallJoint, HingeJoint, UniversalJoint, SliderJoint,
    Hinge2Joint and AMotor (an angular motor, made by code only).

    @class Physics::JointAxisSettings
    One axis of a joint: direction, stops (radians; metres for a slider),
    motor velocity and maximum force, fudge factor, bounce, CFM and the
    stops' ERP and CFM.
*/
#include <ode/common.h>
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector3.h"
#include "engine/util/zstring.h"
#include "foundation/util/fixedarray.h"
#include "framework/foundation/refcounted.h"

namespace Physics
{
class RigidBody;

class JointAxisSettings
{
public:
    JointAxisSettings() :
        axis(0.0f, 1.0f, 0.0f), loStopEnabled(false), hiStopEnabled(false), angle(0.0f), loStop(0.0f),
        hiStop(0.0f), velocity(0.0f), fmax(0.0f), fudgeFactor(1.0f), bounce(0.0f), cfm(0.0f), stopErp(0.2f),
        stopCfm(0.0f)
    {
    }
    vector3 axis;
    bool loStopEnabled;
    bool hiStopEnabled;
    float angle;
    float loStop;
    float hiStop;
    float velocity;
    float fmax;
    float fudgeFactor;
    float bounce;
    float cfm;
    float stopErp;
    float stopCfm;
};

class Joint : public Foundation::RefCounted
{
    FoundationDeclareClass(Joint);
public:
    enum Type
    {
        BallType = 0,
        HingeType = 1,
        UniversalType = 2,
        SliderType = 3,
        Hinge2Type = 4,
        AMotorType = 5,
        InvalidType = 7,
    };
    Joint();

    /// creates the ODE joint in the world and group (0: none) and places it
    virtual void Attach(dWorldID world, dJointGroupID group, const matrix44& parent);
    virtual void Detach();
    /// places anchors and axes under the composite transform
    virtual void UpdateTransform(const matrix44& parent);
    virtual void RenderDebug();
    /// the values ODE gets are in range (Physics::Values): two different
    /// bodies, the kind's anchor, axes and axis parameters; false with the
    /// reason in why. Attach is only for a joint that passes.
    virtual bool CheckValues(zString& why) const;

    /// either may be null: the static world
    void SetBodies(RigidBody* body1, RigidBody* body2);
    RigidBody* GetBody1() const { return this->body1.get_unsafe(); }
    RigidBody* GetBody2() const { return this->body2.get_unsafe(); }
    void SetLinkName(const zString& n) { this->linkName = n; }
    const zString& GetLinkName() const { return this->linkName; }
    int GetType() const { return this->type; }
    bool IsAttached() const { return 0 != this->odeJointId; }
    dJointID GetJointId() const { return this->odeJointId; }

protected:
    ~Joint() override;
    /// connects the bodies' ODE bodies
    void AttachBodies();
    /// writes one axis's parameters through the kind's setter
    void WriteAxisParams(void (*setter)(dJointID, int, dReal), int axisIndex, const JointAxisSettings& s);
    /// one axis's parameters (and its direction when withAxis) in range
    static bool CheckAxis(const JointAxisSettings& s, bool withAxis, const char* what, zString& why);
    /// the joint anchor drawn as a small sphere
    void DrawAnchor(const vector3& anchor);

    int type;
    dJointID odeJointId;
    Ptr<RigidBody> body1;
    Ptr<RigidBody> body2;
    zString linkName;
};

class BallJoint : public Joint
{
    FoundationDeclareClass(BallJoint);
public:
    BallJoint();
    void Attach(dWorldID world, dJointGroupID group, const matrix44& parent) override;
    bool CheckValues(zString& why) const override;
    void UpdateTransform(const matrix44& parent) override;
    void RenderDebug() override;
    void SetAnchor(const vector3& v) { this->anchor = v; }
    const vector3& GetAnchor() const { return this->anchor; }

private:
    vector3 anchor;
};

class HingeJoint : public Joint
{
    FoundationDeclareClass(HingeJoint);
public:
    HingeJoint();
    void Attach(dWorldID world, dJointGroupID group, const matrix44& parent) override;
    bool CheckValues(zString& why) const override;
    void UpdateTransform(const matrix44& parent) override;
    void RenderDebug() override;
    void SetAnchor(const vector3& v) { this->anchor = v; }
    const vector3& GetAnchor() const { return this->anchor; }
    JointAxisSettings& AxisParams() { return this->axisParams; }

private:
    vector3 anchor;
    JointAxisSettings axisParams;
};

class UniversalJoint : public Joint
{
    FoundationDeclareClass(UniversalJoint);
public:
    UniversalJoint();
    void Attach(dWorldID world, dJointGroupID group, const matrix44& parent) override;
    bool CheckValues(zString& why) const override;
    void UpdateTransform(const matrix44& parent) override;
    void RenderDebug() override;
    void SetAnchor(const vector3& v) { this->anchor = v; }
    const vector3& GetAnchor() const { return this->anchor; }
    JointAxisSettings& AxisParams(int i) { return this->axisParams[i]; }

private:
    vector3 anchor;
    Util::FixedArray<JointAxisSettings> axisParams;
};

class SliderJoint : public Joint
{
    FoundationDeclareClass(SliderJoint);
public:
    SliderJoint();
    void Attach(dWorldID world, dJointGroupID group, const matrix44& parent) override;
    bool CheckValues(zString& why) const override;
    void UpdateTransform(const matrix44& parent) override;
    JointAxisSettings& AxisParams() { return this->axisParams; }

private:
    JointAxisSettings axisParams;
};

class Hinge2Joint : public Joint
{
    FoundationDeclareClass(Hinge2Joint);
public:
    Hinge2Joint();
    void Attach(dWorldID world, dJointGroupID group, const matrix44& parent) override;
    bool CheckValues(zString& why) const override;
    void UpdateTransform(const matrix44& parent) override;
    void RenderDebug() override;
    void SetAnchor(const vector3& v) { this->anchor = v; }
    const vector3& GetAnchor() const { return this->anchor; }
    JointAxisSettings& AxisParams(int i) { return this->axisParams[i]; }
    void SetSuspensionErp(float f) { this->suspErp = f; }
    float GetSuspensionErp() const { return this->suspErp; }
    void SetSuspensionCfm(float f) { this->suspCfm = f; }
    float GetSuspensionCfm() const { return this->suspCfm; }

private:
    vector3 anchor;
    float suspErp;
    float suspCfm;
    Util::FixedArray<JointAxisSettings> axisParams;
};

class AMotor : public Joint
{
    FoundationDeclareClass(AMotor);
public:
    AMotor();
    void Attach(dWorldID world, dJointGroupID group, const matrix44& parent) override;
    void UpdateTransform(const matrix44& parent) override;
    /// at most 3 axes, default settings
    void SetNumAxes(int num);
    int GetNumAxes() const { return this->axisParams.Size(); }
    JointAxisSettings& AxisParams(int i) { return this->axisParams[i]; }
    /// passes the axis's velocity to the attached motor
    void ApplyAxisVelocity(int axisIndex);

private:
    Util::FixedArray<JointAxisSettings> axisParams;
};
} // namespace Physics
FoundationRegisterClass(Physics::Joint);
FoundationRegisterClass(Physics::BallJoint);
FoundationRegisterClass(Physics::HingeJoint);
FoundationRegisterClass(Physics::UniversalJoint);
FoundationRegisterClass(Physics::SliderJoint);
FoundationRegisterClass(Physics::Hinge2Joint);
FoundationRegisterClass(Physics::AMotor);
