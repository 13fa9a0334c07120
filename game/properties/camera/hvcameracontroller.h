#pragma once
//------------------------------------------------------------------------------
/**
    @class HvCameraController

    The orbit camera of a map: a centre of interest on the ground, a
    distance and two angles (theta from the vertical, rho around it) place
    the eye, which looks at the centre. It pans with keys, screen edges and
    middle-button drags, zooms in steps of 5 that tilt the view by 3
    degrees, turns in eased steps, glides to a tile at 120 units per second
    of system time, follows an entity, shakes for 0.5 s of game time and
    keeps the eye over the map. The strategy camera property writes the
    input flags into it every frame and calls Update.

    The pan moves 0.08 x distance per 1/60 s of system frame time, so it
    covers the same ground per second at any frame rate. The followed
    entity is held by reference; once it has left the world the camera
    stops following it.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector2.h"
#include "engine/mathlib/vector3.h"
#include "engine/mathlib/vector4.h"
#include "foundation/core/ptr.h"

namespace Game
{
class Entity;
}

class HvCameraController
{
public:
    HvCameraController();
    ~HvCameraController();

    /// one frame: locked, gliding, turning, following or free, the first that applies
    void Update();
    /// bounds of the map, centre on the player's next ready unit, distance 45, 37 and -45 degrees
    void Reset();
    /// starts an eased turn by degrees
    void RotateBy(float degrees);
    /// starts an eased turn back to -45 degrees
    void ResetRotation();
    /// prepares a glide of the centre to the tile; SetMoving(true) starts it
    void MoveToTile(int tileIndex);
    /// the glide flag and the input manager's camera-busy flag
    void SetMoving(bool moving);
    /// the centre of interest, the matrix rebuilt at once
    void SetCentre(const vector3& centre);
    /// follows the entity; null stops following
    void SetFollowEntity(Game::Entity* entity);
    /// a shake of 0.5 s of game time
    void Shake();
    /// forgets the held zoom and pan flags
    void ResetButtons();

    const vector3& GetCentre() const { return this->centre; }
    float GetDistance() const { return this->distance; }
    float GetMinDistance() const { return this->minDistance; }
    float GetMaxDistance() const { return this->maxDistance; }
    float GetTheta() const { return this->theta; }
    float GetRho() const { return this->rho; }
    /// the camera matrix: rotation rows and the eye position
    const matrix44& GetTransform() const { return this->transform; }
    bool IsMoving() const { return this->moving; }
    bool IsRotating() const { return this->rotating; }
    bool IsShaking() const { return this->shaking; }
    bool IsFollowing() const { return this->following; }
    bool HasBounds() const { return this->hasBounds; }
    Game::Entity* GetFollowEntity() const { return this->followEntity.get_unsafe(); }

    /// the map's four planes (normals into the map) from its size and tile positions
    void ComputeBounds();
    /// undoes this frame's pan per axis where it carried the eye out; true when it did
    bool ClampToBounds();
    /// ends a step outwards where the eye meets a bound (after ClampToBounds)
    void StopAtBounds();

    // input written by the strategy camera property each frame
    vector2 mousePixelPosition;
    vector2 mouseScreenPosition;
    vector2 mouseMovement;
    bool middleButton;
    bool zoomIn;
    bool zoomOut;
    bool moveRight;
    bool moveLeft;
    bool moveForward;
    bool moveBack;
    /// nothing changes while set
    bool locked;

    /// pan factor of the distance: per 1/60 s for keys and screen edges,
    /// per unit of mouse movement for a middle-button drag
    static constexpr float PanFactor = 0.08f;
    /// glide speed in world units per second
    static constexpr float GlideSpeed = 120.0f;
    /// game seconds a shake lasts
    static constexpr double ShakeTime = 0.5;

private:
    void MoveStep();
    void RotationStep();
    void FollowStep();
    void FreeStep();
    void Zoom();
    void BuildTransform();
    /// the system clock's frame time, 0 while it is paused
    static double SystemFrameTime();
    static double GameTime();

    vector4 bounds[4];
    bool hasBounds;
    float maxDistance;
    float minDistance;
    vector3 previousCentre;
    float theta;
    float rho;
    float distance;
    vector3 centre;
    matrix44 transform;
    bool shaking;
    double shakeStart;
    int shakeSign;
    vector3 moveTarget;
    vector3 moveDirection;
    bool moving;
    float moveRemaining;
    float zoomStep;
    bool following;
    Ptr<Game::Entity> followEntity;
    bool rotating;
    float targetRho;
    float turnRemaining;
    float savedRho;
    bool turnPositive;
};
