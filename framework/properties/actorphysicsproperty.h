#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::ActorPhysicsProperty

    Moves an upright character (an actor) through the physics world with
    a Physics::CharEntity and answers the movement messages: steer in a
    direction (MoveDirection), go to a point along a navigation path or
    straight (MoveGoto), follow another entity (MoveFollow), stop, turn,
    rotate, change the relative speed. Every frame the character's physics
    transform reaches the entity through two smoothing loops, position
    (gain -25) and heading (gain -6), in steps of 0.001 s; steering goes
    round other actors with a Physics::AutoEvade.

    A goto re-plans unless the new target lies in the same direction and
    within 1/25 of the distance of the running path's target and the
    navigation map has not changed since. A map change under a completed
    path plans it anew from where the actor stands, and the actor takes
    the new path from its first point; way points are switched within
    0.2, the path ends within the arrival distance (at least 0.1) of its
    last point. An actor that has not moved for 0.5 s on a path steers
    without auto-evade for the next 0.5 s. A follow order re-plans toward
    its target at most once a second and stays in force across its own
    re-plans and the ends of the paths it planned; it ends when the target
    is within the follow distance or gone.

    Category attributes: "VelocityVector", "RelVelocity", "MaxVelocity",
    "Following", "Moving", "TargetEntityId"; also read: "Physics" (the
    character's resource name) and "PhysicsRadius". In a world loaded
    without a physics level the actor has no physics and the movement
    messages change nothing.
*/
#include "engine/mathlib/matrix44.h"
#include "framework/properties/transformableproperty.h"
#include "framework/util/feedbackloop.h"

namespace Physics
{
class CharEntity;
class AutoEvade;
}
namespace Navigation
{
class Path3D;
}
namespace Message
{
class MoveGoto;
}

namespace Properties
{
class ActorPhysicsProperty : public AbstractPhysicsProperty
{
    FoundationDeclareClass(ActorPhysicsProperty);
public:
    ActorPhysicsProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// the transformable property's, then the six movement attributes
    void SetupCategoryAttrs() override;
    /// move before, move after, render debug, lose activity
    void SetupCallbacks() override;
    /// the base (enables physics), then the auto-evade object and its probe
    void OnActivate() override;
    void OnDeactivate() override;
    /// the goto and follow steps
    void OnMoveBefore() override;
    /// smoothing into the entity's transform, then the auto-evade probe
    void OnMoveAfter() override;
    /// the path's way points while debug flag 0x10 is set
    void OnRenderDebug() override;
    /// the character stands; path and attributes stay
    void OnLoseActivity() override;
    Physics::Entity* GetPhysicsEntity() const override;
    void EnablePhysics() override;
    void DisablePhysics() override;

    void SetAutoEvadeEnabled(bool b);
    bool IsAutoEvadeEnabled() const { return this->autoEvadeEnabled; }
    void SetProbeHeight(float h);
    float GetProbeHeight() const;
    void SetProbeRadius(float r);
    float GetProbeRadius() const;
    void SetAvoidObstacles(bool b);
    bool HasGotoPath() const { return this->gotoPath.isvalid(); }
    Navigation::Path3D* GetGotoPath() const { return this->gotoPath.get_unsafe(); }
    int GetGotoIndex() const { return this->gotoIndex; }
    float GetGotoArrivalDistance() const { return this->gotoArrivalDistance; }
    bool IsStuck() const { return this->stuck; }
    Physics::CharEntity* GetCharPhysicsEntity() const { return this->charPhysicsEntity.get_unsafe(); }
    Physics::AutoEvade* GetAutoEvade() const { return this->autoEvade.get_unsafe(); }

    /// the polar angle of a direction about +y, from +z toward +x, in [0, 2pi)
    static float Heading(const vector3& dir);

protected:
    ~ActorPhysicsProperty() override;

private:
    void HandleMoveDirection(const vector3& dir, bool cameraRelative, float maxMovement);
    /// fromFollow: a re-plan of the follow order, which stays in force
    void HandleMoveGoto(const vector3& target, float distance, bool directPath, bool fromFollow);
    void HandleMoveFollow(int targetId, float distance);
    void Stop(bool keepFollowing);
    void HandleSetTransform(const matrix44& m);
    void GotoStep();
    /// a new search from pos to the path's target after a map change
    void ReplanGotoPath(const vector3& pos);
    void FollowStep();
    void AdvanceWayPoints(const vector3& pos);
    void CheckStuck(const vector3& pos);
    void SendStop();
    /// a stop at the end of a path: a follow order stays in force
    void SendPathEndStop();

    Ptr<Physics::CharEntity> charPhysicsEntity;
    Util::PositionFeedbackLoop smoothedPosition;
    Util::HeadingFeedbackLoop smoothedHeading;
    float gotoArrivalDistance;
    float wayPointSwitchDistance;
    float followDistance;
    Ptr<Navigation::Path3D> gotoPath;
    int gotoIndex;
    double gotoTime;
    /// the navigation server's map change count the path was planned on
    int gotoMapChange;
    /// the path is a straight line that no map change concerns
    bool gotoDirect;
    float headingGain;
    float positionGain;
    vector3 lastPosition;
    double stuckTime;
    double evadeOffTime;
    bool stuck;
    Ptr<Physics::AutoEvade> autoEvade;
    bool autoEvadeEnabled;
    bool stopKeepsFollowing;
};
} // namespace Properties

FoundationRegisterClass(Properties::ActorPhysicsProperty);
