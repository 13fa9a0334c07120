#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::MouseGripperProperty
    Lets the player grab a dynamic body under the mouse with the left
    button (not while LeftControl is held) and drag it: an invisible
    1000-kg sphere body follows the mouse ray at the grabbed point's
    distance, eased toward it with a time constant of 0.5 s, and a ball
    joint plus an angular motor bind the body to it. The grip breaks when
    the right button goes down, the left button goes up, the body
    disappears, the joint force on either body exceeds 100, the entity is
    deactivated or the physics level changes (no ODE handle outlives the
    world it was made in). The ray never hits characters. Live pool only.

    @class Properties::PointNClickInputProperty
    Mouse control of the input focus entity: a left click sends MoveGoto
    to the world position under the mouse (environment, pickable and
    character surfaces), again every time more than 0.25 s of input time
    have passed while the button is held; a right click sends MoveStop;
    the middle button held sends CameraOrbit with the mouse movement; the
    wheel sends CameraDistance -1 (forward) and +1 (backward).
*/
#include "framework/attr/attributedefinition.h"
#include "framework/physics/contactpoint.h"
#include "framework/properties/inputproperty.h"
#include "engine/mathlib/vector2.h"

namespace Attr
{
extern const AttributeDefinition MaxDistance;
extern const AttributeDefinition Enabled;
} // namespace Attr

namespace Physics
{
class Level;
}

namespace Properties
{
class MouseGripperProperty : public Game::Property
{
    FoundationDeclareClass(MouseGripperProperty);
public:
    /// the joint force above which the grip breaks
    static constexpr float MaxForce = 100.0f;

    MouseGripperProperty();
    /// live pool only
    int GetActiveEntityPools() const override;
    /// "MaxDistance" and "Enabled"
    void SetupCategoryAttrs() override;
    /// begin frame, move before, move after and render
    void SetupCallbacks() override;
    /// releases the grip
    void OnDeactivate() override;
    /// follows the mouse ray: the contact while open, the grabbed point's goal while gripping
    void OnBeginFrame() override;
    /// grabs and releases by the mouse buttons
    void OnMoveBefore() override;
    /// breaks the grip when the joint force is too high
    void OnMoveAfter() override;
    void OnRender() override {}

    /// grabs the body of the contact; rayStart is where the mouse ray begins
    void Grab(const Physics::ContactPoint& contact, const vector3& rayStart);
    /// destroys the joints and the sphere
    void ReleaseGrip();
    bool IsGripping() const { return !this->gripOpen; }
    /// whether forces of that size on the two bodies break the grip
    static bool ForceBreaksGrip(const vector3& force1, const vector3& force2);

protected:
    ~MouseGripperProperty() override;

private:
    /// an eased vector3: state = state + (state - goal) * gain * step per step of time
    struct FeedbackLoop
    {
        double time = 0.0;
        double stepSize = 0.001;
        float gain = -2.0f;
        vector3 goal;
        vector3 state;
        void Reset(double t, double step, float g, const vector3& value);
        void Update(double t);
    };
    /// the handles die with a world that went away; drops them when the level changed
    bool GripWorldAlive();
    void DropHandles(bool destroy);
    static double PhysicsTime();

    vector2 mousePos;
    float gripDistance;
    bool gripOpen;
    Physics::ContactPoint gripContact;
    vector3 bodyGripPosition;
    void* dummyBodyId;
    void* dummyJointId;
    void* amotorJointId;
    /// the ODE feedback record of the ball joint
    struct Feedback
    {
        double f1[4], t1[4], f2[4], t2[4];
    } jointFeedback;
    FeedbackLoop gripPosition;
    /// the level (and its world) the handles were made in
    Ptr<Physics::Level> gripLevel;
    void* gripWorld;
};

//------------------------------------------------------------------------------
class PointNClickInputProperty : public InputProperty
{
    FoundationDeclareClass(PointNClickInputProperty);
public:
    /// the surfaces a click may go to: "Environment", "Pickable" and "Character"
    static const int GotoFilter = 0x10006;

    PointNClickInputProperty();
    /// begin frame only
    void SetupCallbacks() override;
    void OnBeginFrame() override;

    virtual void OnLmbDown();
    virtual void OnLmbPressed();
    virtual void OnRmbDown();
    virtual void OnMmbPressed();
    virtual void OnMouseWheelForward();
    virtual void OnMouseWheelBackward();

private:
    static double InputTime();
    double lastGotoTime;
};
} // namespace Properties

FoundationRegisterClass(Properties::MouseGripperProperty);
FoundationRegisterClass(Properties::PointNClickInputProperty);
