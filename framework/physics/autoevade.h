#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::AutoEvade

    Steers a walking character around other characters and obstacles
    without planning. A probe sphere of probeRadius floats probeHeight
    above the character's feet; each Steer collides it with the level and
    bends the wanted direction away from what it touches: moving
    characters (entities whose "Moving" is set) always, standing entities
    and level geometry only while avoidObstacles is set and a path is
    given. Two moving characters that meet ask each other for their
    heading (AutoEvadeHandShake) so that both pass on compatible sides.

    With a navigation path the wanted direction is first replaced by the
    path direction smoothed over the way points within 3.0 of the
    character. Once a second (or whenever the probe touches nothing) a
    progress check marks the character stuck when it moved less than half
    its speed while touching something; a stuck character heads straight
    for its current way point.

    Steer answers false when the character must not move: something
    standing sits on the path's last way point.
*/
#include "engine/mathlib/matrix44.h"
#include "framework/foundation/refcounted.h"

namespace Game
{
class Entity;
}
namespace Navigation
{
class Path3D;
}

namespace Physics
{
class ProbeSphere;

class AutoEvade : public Foundation::RefCounted
{
    FoundationDeclareClass(AutoEvade);
public:
    AutoEvade();

    /// the character; its transform gives position and forward (-z)
    void SetEntity(Game::Entity* e);
    Game::Entity* GetEntity() const { return this->entity.get_unsafe(); }
    /// creates the probe at the character (its physics property must have a physics entity)
    void ActivateProbe();
    /// re-places the probe at the character
    void UpdateProbe();
    /// destroys the probe and drops the character
    void DeactivateProbe();
    /// bends dir (not normalised on return); false when the character must not move
    bool Steer(vector3& dir, Navigation::Path3D* path, int wayPointIndex);

    void SetAvoidObstacles(bool b) { this->avoidObstacles = b; }
    bool GetAvoidObstacles() const { return this->avoidObstacles; }
    void SetProbeHeight(float h) { this->probeHeight = h; }
    float GetProbeHeight() const { return this->probeHeight; }
    void SetProbeRadius(float r) { this->probeRadius = r; }
    float GetProbeRadius() const { return this->probeRadius; }
    void SetEvadeSameDirection(bool b) { this->evadeSameDirection = b; }
    bool GetEvadeSameDirection() const { return this->evadeSameDirection; }
    void SetHeadForWayPoint(bool b) { this->headForWayPoint = b; }
    bool GetHeadForWayPoint() const { return this->headForWayPoint; }
    void SetEvadeMovingEntities(bool b) { this->evadeMovingEntities = b; }
    bool GetEvadeMovingEntities() const { return this->evadeMovingEntities; }
    bool IsStuck() const { return this->stuck; }
    ProbeSphere* GetProbe() const { return this->probe.get_unsafe(); }

protected:
    ~AutoEvade() override;

private:
    /// the probe's place: the character's transform raised to the probe centre
    matrix44 ProbeTransform() const;

    Ptr<Game::Entity> entity;
    bool avoidObstacles;
    float probeHeight;
    float probeRadius;
    Ptr<ProbeSphere> probe;
    bool evadeSameDirection;
    vector3 lastCheckPosition;
    double lastCheckTime;
    bool headForWayPoint;
    bool evadeMovingEntities;
    bool stuck;
};
} // namespace Physics
FoundationRegisterClass(Physics::AutoEvade);
