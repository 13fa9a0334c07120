//------------------------------------------------------------------------------
//  hvcameracontroller.cc
//------------------------------------------------------------------------------
#include "game/properties/camera/hvcameracontroller.h"

#include <cmath>
#include "engine/mathlib/zmath.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "game/entities/hvunit.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/managers/map/hvplayerstate.h"
#include "game/managers/render/hvtilemap.h"
#include "game/services/hvcommandservices.h"

namespace
{
const float TwoPi = 2.0f * Z_PI;

/// floor(v x 1000 + 0.5): angles compared to three decimals
int Milli(float v)
{
    // Flooring rounds negative angles properly too: -0.7854 becomes floor(-784.9) = -785, where a
    // plain cast would give -784.
    return (int)std::floor(v * 1000.0f + 0.5f);
}

void SetCameraBusy(bool busy)
{
    if (Managers::HvInputManager::HasInstance())
    {
        Managers::HvInputManager::Instance()->cameraMoving = busy;
    }
}

/// the next ready unit of the player whose turn it is, else of player 1
Game::HvUnit* NextUnit()
{
    // Player 1 is also the fallback when the services exist but have no ready unit. The result may
    // be null.
    if (HvCommandServices::HasInstance())
    {
        if (Game::HvUnit* unit = HvCommandServices::Instance()->GetNextReadyUnit())
        {
            return unit;
        }
    }
    if (Managers::HvMapManager::HasInstance())
    {
        return Managers::HvMapManager::Instance()->GetPlayer(1).NextReadyUnit();
    }
    return 0;
}
} // namespace

//------------------------------------------------------------------------------
HvCameraController::HvCameraController() :
    mousePixelPosition(0.0f, 0.0f),
    mouseScreenPosition(0.0f, 0.0f),
    mouseMovement(0.0f, 0.0f),
    middleButton(false),
    zoomIn(false),
    zoomOut(false),
    moveRight(false),
    moveLeft(false),
    moveForward(false),
    moveBack(false),
    locked(false),
    hasBounds(false),
    maxDistance(60.0f),
    minDistance(20.0f),
    previousCentre(0.0f, 0.0f, 0.0f),
    theta(0.0f),
    rho(0.0f),
    distance(45.0f),
    centre(0.0f, 0.0f, 0.0f),
    shaking(false),
    shakeStart(0.0),
    shakeSign(-1),
    moveTarget(0.0f, 0.0f, 0.0f),
    moveDirection(0.0f, 0.0f, 0.0f),
    moving(false),
    moveRemaining(0.0f),
    zoomStep(5.0f),
    following(false),
    rotating(false),
    targetRho(0.0f),
    turnRemaining(0.0f),
    savedRho(0.0f),
    turnPositive(false)
{
}

HvCameraController::~HvCameraController()
{
}

double
HvCameraController::SystemFrameTime()
{
    // A paused or absent clock yields 0, so glides, turns and key panning stand still without a
    // pause test of their own.
    if (!Game::SystemTimeSource::HasInstance())
    {
        return 0.0;
    }
    Game::SystemTimeSource* clock = Game::SystemTimeSource::Instance();
    return clock->IsPaused() ? 0.0 : clock->GetFrameTime();
}

double
HvCameraController::GameTime()
{
    return Game::GameTimeSource::HasInstance() ? Game::GameTimeSource::Instance()->GetTime() : 0.0;
}

//------------------------------------------------------------------------------
void
HvCameraController::Update()
{
    // One mode runs per call, in this order: glide, turn, follow, free view. A glide or turn
    // therefore suspends zooming and panning, and a lock freezes whichever mode is active without
    // ending it.
    if (this->locked)
    {
        return;
    }
    if (this->moving)
    {
        this->MoveStep();
    }
    else if (this->rotating)
    {
        this->RotationStep();
    }
    else if (this->following && this->followEntity.isvalid() && this->followEntity->IsActive())
    {
        this->FollowStep();
    }
    else
    {
        if (this->followEntity.isvalid() && !this->followEntity->IsActive())
        {
            // the followed entity left the world: back to the free view
            this->following = false;
            this->followEntity = 0;
        }
        this->FreeStep();
    }
}

// The closing Update rebuilds the transform unless the camera is locked. Glide, turn and follow
// flags are left as they are, so they decide which step that Update runs.
void
HvCameraController::Reset()
{
    this->mouseMovement = vector2(0.0f, 0.0f);
    this->ComputeBounds();
    this->centre = vector3(0.0f, 0.0f, 0.0f);
    if (Game::HvUnit* unit = NextUnit())
    {
        this->centre = unit->GetMatrix44(Attr::Transform).pos_component();
    }
    this->distance = 45.0f;
    this->theta = z_deg2rad(37.0f);
    this->rho = z_deg2rad(-45.0f);
    this->targetRho = this->rho;
    this->Update();
}

//------------------------------------------------------------------------------
void
HvCameraController::ComputeBounds()
{
    // Cleared first, so that the early returns leave the camera unbounded instead of held by the
    // planes of a previous map.
    this->hasBounds = false;
    if (!HvTileMap::HasInstance())
    {
        return;
    }
    HvTileMap* map = HvTileMap::Instance();
    const int w = map->GetMapWidth();
    const int h = map->GetMapHeight();
    if (w <= 0 || h <= 0)
    {
        return;
    }
    // Tiles are numbered row by row, and the middle of each map edge is sampled. On a map 10 wide
    // and 8 high these are tiles 5, 75, 40 and 49.
    const vector3 first = map->TileIndexToPosition(w / 2);
    const vector3 last = map->TileIndexToPosition(w * h - w / 2);
    const vector3 left = map->TileIndexToPosition((h / 2) * w);
    const vector3 right = map->TileIndexToPosition((h / 2) * w + w - 1);
    // each plane is (normal, -normal . point): positive on the map's side
    this->bounds[0] = vector4(0.0f, 0.0f, 1.0f, -(first.z - 10.0f));
    // The plane lies 10 units beyond the outer tile: with last.z at 100 it is zero at z = 110, and
    // an eye at z = 105 has distance 5.
    this->bounds[1] = vector4(0.0f, 0.0f, -1.0f, last.z + 10.0f);
    this->bounds[2] = vector4(1.0f, 0.0f, 0.0f, -(left.x - 10.0f));
    this->bounds[3] = vector4(-1.0f, 0.0f, 0.0f, right.x + 10.0f);
    this->hasBounds = true;
}

bool
HvCameraController::ClampToBounds()
{
    if (!this->hasBounds)
    {
        return false;
    }
    // This is the eye of the last built transform, not the one the new centre will give. The
    // caller must have stored previousCentre before panning, as the comparisons below read the
    // direction of the step from it.
    const vector3 eye = this->transform.pos_component();
    float d[4];
    for (int k = 0; k < 4; k++)
    {
        const vector4& p = this->bounds[k];
        d[k] = p.x * eye.x + p.y * eye.y + p.z * eye.z + p.w;
    }
    bool clamped = false;
    // Within half a unit of a plane, or beyond it, only a step further outwards is undone. Steps
    // back towards the map pass, so a camera that is outside can return.
    if (d[0] < 0.5f)
    {
        if (this->previousCentre.z > this->centre.z)
        {
            this->centre.z = this->previousCentre.z;
            clamped = true;
        }
    }
    else if (d[1] < 0.5f && this->previousCentre.z < this->centre.z)
    {
        this->centre.z = this->previousCentre.z;
        clamped = true;
    }
    if (d[2] < 0.5f)
    {
        if (this->previousCentre.x > this->centre.x)
        {
            this->centre.x = this->previousCentre.x;
            clamped = true;
        }
    }
    else if (d[3] < 0.5f && this->previousCentre.x < this->centre.x)
    {
        this->centre.x = this->previousCentre.x;
        clamped = true;
    }
    return clamped;
}

/**
    The eye of the last update checks only where the view was: one long
    step (a quick flick of the mouse) could still carry it far past a
    bound. A step outwards ends where the eye meets the bound, or where it
    was when it stood outside already.
*/
void
HvCameraController::StopAtBounds()
{
    if (!this->hasBounds)
    {
        return;
    }
    const vector3 eye = this->transform.pos_component();
    // The pan changes neither angle nor distance, so the eye keeps its offset from the centre and
    // its next position is known before the transform is rebuilt. This holds only while Zoom has
    // not run yet.
    const vector3 offset = eye - this->previousCentre;
    const vector3 next = this->centre + offset;
    for (int k = 0; k < 4; k++)
    {
        const vector4& b = this->bounds[k];
        const float before = b.x * eye.x + b.z * eye.z + b.w;
        const float after = b.x * next.x + b.z * next.z + b.w;
        // An eye going from 3 to -4 gets the limit 0.5 and is moved back by 4.5. One already
        // outside at -2 and heading for -5 is moved back by 3, to where it was.
        const float limit = before < 0.5f ? before : 0.5f;
        if (after < limit)
        {
            // the normals lie along x or z: move back along the normal
            this->centre.x += b.x * (limit - after);
            this->centre.z += b.z * (limit - after);
        }
    }
}

//------------------------------------------------------------------------------
void
HvCameraController::BuildTransform()
{
    // Spherical coordinates: theta is measured from the vertical and rho around the y axis, with
    // rho 0 placing the eye towards +z. At theta 37 degrees and distance 45 the eye is about 35.9
    // above the centre.
    const vector3 d(std::sin(this->theta) * std::sin(this->rho), std::cos(this->theta),
                    std::sin(this->theta) * std::cos(this->rho));
    matrix44 m;
    m.set_translation(d * this->distance);
    // The view is aimed at the origin while the eye is still relative to it; the translation then
    // shifts eye and target together. Translating first would make the camera look at the world
    // origin instead of the centre.
    m.lookatRh(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f));
    m.translate(this->centre);
    this->transform = m;
}

void
HvCameraController::Zoom()
{
    // Steps count per call, not per second. Zooming in lowers and flattens the view, and both
    // buttons together cancel out. With the default step and the values of Reset, distance and
    // tilt reach their limits together: five steps in give 20 and 52 degrees, three steps out give
    // 60 and 28 degrees.
    float z = 0.0f;
    float t = 0.0f;
    if (this->zoomIn)
    {
        z -= this->zoomStep;
        t += z_deg2rad(3.0f);
    }
    if (this->zoomOut)
    {
        z += this->zoomStep;
        t -= z_deg2rad(3.0f);
    }
    this->distance += z;
    if (this->distance > this->maxDistance)
    {
        this->distance = this->maxDistance;
    }
    else if (this->distance < this->minDistance)
    {
        this->distance = this->minDistance;
    }
    // the tilt is applied even at a distance limit
    this->theta += t;
    const float maxTheta = z_deg2rad(52.0f);
    const float minTheta = z_deg2rad(28.0f);
    if (this->theta > maxTheta)
    {
        this->theta = maxTheta;
    }
    else if (this->theta < minTheta)
    {
        this->theta = minTheta;
    }
}

void
HvCameraController::FollowStep()
{
    // held by reference, and only while it is in the world
    this->Zoom();
    // The bounds are not applied here, so the view follows the entity wherever it goes, including
    // its height.
    this->centre = this->followEntity->GetMatrix44(Attr::Transform).pos_component();
    this->BuildTransform();
}

void
HvCameraController::FreeStep()
{
    // keys and screen edges pan 0.08 x distance per 1/60 s; a middle-button
    // drag pans by the mouse's movement, which is already the frame's share
    const float frames = (float)(SystemFrameTime() * 60.0);
    // Panning grows with the distance to keep a similar speed on screen. At distance 45 p is 3.6,
    // so a held key asks for 1.8 units in a frame of 1/60 s.
    float p = PanFactor * this->distance;
    if (p < PanFactor)
    {
        p = PanFactor;
    }

    float mx = 0.0f;
    float my = 0.0f;
    // Each axis has its own time factor, because a drag on one axis can meet a key on the other.
    // It stays 1 for the drag and becomes the frame count for keys and edges.
    float kx = 1.0f;
    float ky = 1.0f;
    if (this->middleButton)
    {
        mx = -this->mouseMovement.x;
        my = this->mouseMovement.y;
    }
    // Keys replace the drag on their axis, and the later test wins: left over right, back over
    // forward.
    if (this->moveRight)
    {
        mx = 0.5f;
        kx = frames;
    }
    if (this->moveLeft)
    {
        mx = -0.5f;
        kx = frames;
    }
    if (this->moveForward)
    {
        my = 0.5f;
        ky = frames;
    }
    if (this->moveBack)
    {
        my = -0.5f;
        ky = frames;
    }
    // A pixel position of exactly (0, 0), the constructor's value, counts as no mouse position;
    // otherwise the view would drift towards the top left corner. Edges override keys. The bottom
    // band is wider than the others, from 0.94 instead of 0.98.
    if (!this->middleButton && !(0.0f == this->mousePixelPosition.x && 0.0f == this->mousePixelPosition.y))
    {
        const float sx = this->mouseScreenPosition.x;
        const float sy = this->mouseScreenPosition.y;
        if (sx >= 0.0f && sx <= 0.02f)
        {
            mx = -0.5f;
            kx = frames;
        }
        else if (sx >= 0.98f && sx <= 1.0f)
        {
            mx = 0.5f;
            kx = frames;
        }
        if (sy >= 0.0f && sy <= 0.02f)
        {
            my = 0.5f;
            ky = frames;
        }
        else if (sy >= 0.94f && sy <= 1.0f)
        {
            my = -0.5f;
            ky = frames;
        }
    }
    // Must be stored before the pan, since both bounds checks measure the step against it.
    this->previousCentre = this->centre;
    this->centre = this->centre + this->transform.x_component() * (mx * p * kx) +
                   this->transform.z_component() * (-my * p * ky);
    // The camera's z axis is tilted, so panning along it also changes the height. Dropping that
    // part keeps the centre on the ground plane and also removes the lift of the last shake frame.
    this->centre.y = 0.0f;
    this->ClampToBounds();
    this->StopAtBounds();
    this->Zoom();

    if (this->shaking)
    {
        // The sign flips each frame, so rho swings around its old value. An odd number of frames
        // would leave it 0.08 off, which is why the saved angle is put back at the end.
        if (GameTime() < this->shakeStart + ShakeTime)
        {
            this->centre.y += this->shakeSign * 0.25f;
            this->rho += this->shakeSign * 0.08f;
            this->shakeSign = -this->shakeSign;
        }
        else
        {
            this->shaking = false;
            this->rho = this->savedRho;
        }
    }
    this->BuildTransform();
}

//------------------------------------------------------------------------------
void
HvCameraController::RotationStep()
{
    const float dt = (float)SystemFrameTime();
    // The turn slows down as it nears its end, covering five times the remaining angle per second.
    // A quarter turn of 1.571 starts with about 0.131 in a frame of 1/60 s. A frame of 0.2 s or
    // longer uses up the whole rest and lands on the target below.
    const float delta = this->turnRemaining * 5.0f * dt;
    this->turnRemaining -= delta;
    // The remainder only shrinks by a fraction, so the last 0.01 radians are skipped. Assigning
    // the target also removes rounding errors gathered on the way.
    if (this->turnRemaining <= 0.01f)
    {
        this->rho = this->targetRho;
        this->rotating = false;
    }
    else
    {
        if (std::fabs(this->rho) >= TwoPi)
        {
            this->rho = 0.0f;
        }
        this->rho += this->turnPositive ? delta : -delta;
    }
    this->BuildTransform();
}

void
HvCameraController::RotateBy(float degrees)
{
    this->rotating = true;
    // Added to the target, not to the current angle, so a second call during a turn builds on the
    // first: two calls of 90 degrees end 180 degrees from the start.
    this->targetRho += z_deg2rad(degrees);
    if (Milli(std::fabs(this->targetRho)) == Milli(TwoPi))
    {
        this->targetRho = 0.0f;
    }
    this->turnPositive = degrees >= 0.0f;
    const float absRho = std::fabs(this->rho);
    const float absTarget = std::fabs(this->targetRho);
    if ((!this->turnPositive && this->targetRho < this->rho) || (this->turnPositive && this->targetRho > this->rho))
    {
        this->turnRemaining = std::fabs(absRho - absTarget);
    }
    else if (TwoPi - absRho > absRho)
    {
        this->turnRemaining = absTarget + absRho;
    }
    else
    {
        // The way leads through the full turn. From rho 4.712, a call with 90 degrees has its
        // target 6.283 set to 0 above, and the remainder is 6.283 - 4.712 + 0 = 1.571.
        this->turnRemaining = (TwoPi - absRho) + absTarget;
    }
}

void
HvCameraController::ResetRotation()
{
    const int r = Milli(this->rho);
    // -45 and 315 degrees are the same view, so neither needs a turn. They compare as -785 and
    // 5498.
    if (r == Milli(-Z_PI / 4.0f) || r == Milli(7.0f * Z_PI / 4.0f))
    {
        return;
    }
    // Unlike RotateBy, this replaces the target and heads straight for -45 degrees without
    // wrapping: from 45 degrees it turns by 1.571 in the negative direction.
    this->turnRemaining = std::fabs(this->rho + Z_PI / 4.0f);
    this->targetRho = -Z_PI / 4.0f;
    this->turnPositive = this->rho < -Z_PI / 4.0f;
    this->rotating = true;
}

//------------------------------------------------------------------------------
void
HvCameraController::MoveToTile(int tileIndex)
{
    // This only prepares the glide; MoveStep runs once SetMoving has been called with true.
    if (!HvTileMap::HasInstance())
    {
        return;
    }
    HvTileMap* map = HvTileMap::Instance();
    const int numTiles = map->GetMapWidth() * map->GetMapHeight();
    if (tileIndex < 0 || tileIndex >= numTiles)
    {
        // no such tile: the glide ends where it starts
        this->moveTarget = this->centre;
        this->moveDirection = vector3(0.0f, 0.0f, 0.0f);
        this->moveRemaining = 0.0f;
        return;
    }
    this->moveTarget = map->TileIndexToPosition(tileIndex);
    this->moveDirection = this->moveTarget - this->centre;
    this->moveRemaining = this->moveDirection.len();
    // Taken before normalising, the length is the way left to go. A camera already at the tile has
    // no direction to normalise, and its glide ends in the first step.
    if (this->moveRemaining > 1e-7f)
    {
        this->moveDirection.norm();
    }
}

void
HvCameraController::MoveStep()
{
    const float dt = (float)SystemFrameTime();
    const vector3 step = this->moveDirection * (GlideSpeed * dt);
    this->moveRemaining -= step.len();
    // Assigning the target keeps a long frame from overshooting it. The busy flag must be cleared
    // here too, because the glide ends without a call of SetMoving.
    if (this->moveRemaining <= 0.0f)
    {
        this->centre = this->moveTarget;
        this->moving = false;
        SetCameraBusy(false);
    }
    else
    {
        this->centre = this->centre + step;
    }
    this->BuildTransform();
}

void
HvCameraController::SetMoving(bool on)
{
    this->moving = on;
    SetCameraBusy(on);
}

void
HvCameraController::SetCentre(const vector3& c)
{
    // Update shows the new centre at once unless the camera is locked. The free view drops the
    // given height, and an active follow replaces the centre with the entity's position.
    this->centre = c;
    this->Update();
}

void
HvCameraController::SetFollowEntity(Game::Entity* entity)
{
    // A glide or turn in progress is finished before the entity is followed. Null returns to the
    // free view from the present centre.
    if (entity)
    {
        this->following = true;
        this->followEntity = entity;
    }
    else
    {
        this->following = false;
        this->followEntity = 0;
    }
}

void
HvCameraController::Shake()
{
    this->shaking = true;
    this->shakeStart = GameTime();
    // FreeStep restores this angle when the shake time is over.
    this->savedRho = this->rho;
}

void
HvCameraController::ResetButtons()
{
    // Only keys and zoom are released; the middle button and the mouse position keep their state,
    // so a drag or edge panning can go on.
    this->zoomIn = false;
    this->zoomOut = false;
    this->moveRight = false;
    this->moveLeft = false;
    this->moveForward = false;
    this->moveBack = false;
}
