#pragma once
//------------------------------------------------------------------------------
/**
    The messages that move characters, push physics bodies, switch
    navigation blockades and ambience bubbles. Positions and directions
    are world space, the y axis is up, angles are radians. The picking
    brackets are in picking.h.

    @class Message::MoveDirection
    Walk in a direction (camera relative: turned by the camera first);
    the maximum movement caps the distance of one physics step.
    @class Message::MoveGoto
    Go to a position; arrive within the distance; a direct path skips
    the navigation map.
    @class Message::MoveFollow
    Follow the entity of that unique id, keeping the distance.
    @class Message::MoveStop
    Stop moving and following. No payload.
    @class Message::MoveTurn
    Turn toward a direction, or from one entity toward another.
    @class Message::MoveRotate
    Turn the heading by an angle about the y axis.
    @class Message::MoveSetVelocity
    The velocity relative to the entity's maximum.
    @class Message::AutoEvadeHandShake
    Results: whether a moving character answered, and its heading.
    @class Message::ApplyImpulseAtPos
    An impulse at a world position to every body of the physics entity,
    multiplied by each body's mass when asked.
    @class Message::ActivateBlockade
    @class Message::DeactivateBlockade
    Switch the entity's navigation blockade. No payload.
    @class Message::EnableAmbienceBubble
    Switches the entity's ambience bubble.
*/
#include "engine/mathlib/vector3.h"
#include "framework/message/msg.h"

namespace Game
{
class Entity;
}

namespace Message
{
class MoveDirection : public Msg
{
    FoundationDeclareClass(MoveDirection);
    MessageDeclareId();
public:
    void SetDirection(const vector3& v) { this->direction = v; }
    const vector3& GetDirection() const { return this->direction; }
    void SetCameraRelative(bool v) { this->cameraRelative = v; }
    bool GetCameraRelative() const { return this->cameraRelative; }
    void SetMaxMovement(float v) { this->maxMovement = v; }
    float GetMaxMovement() const { return this->maxMovement; }

private:
    vector3 direction = vector3(1.0f, 0.0f, 0.0f);
    bool cameraRelative = false;
    float maxMovement = 1.0f;
};

//------------------------------------------------------------------------------
class MoveGoto : public Msg
{
    FoundationDeclareClass(MoveGoto);
    MessageDeclareId();
public:
    void SetPosition(const vector3& v) { this->position = v; }
    const vector3& GetPosition() const { return this->position; }
    void SetDistance(float v) { this->distance = v; }
    float GetDistance() const { return this->distance; }
    void SetDirectPath(bool v) { this->directPath = v; }
    bool GetDirectPath() const { return this->directPath; }

private:
    vector3 position;
    float distance = 0.5f;
    bool directPath = false;
};

//------------------------------------------------------------------------------
class MoveFollow : public Msg
{
    FoundationDeclareClass(MoveFollow);
    MessageDeclareId();
public:
    void SetTargetEntityId(int v) { this->targetEntityId = v; }
    int GetTargetEntityId() const { return this->targetEntityId; }
    void SetDistance(float v) { this->distance = v; }
    float GetDistance() const { return this->distance; }

private:
    int targetEntityId = 0;
    float distance = 1.0f;
};

//------------------------------------------------------------------------------
class MoveStop : public Msg
{
    FoundationDeclareClass(MoveStop);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class MoveTurn : public Msg
{
    FoundationDeclareClass(MoveTurn);
    MessageDeclareId();
public:
    MoveTurn();
    void SetDirection(const vector3& v) { this->direction = v; }
    const vector3& GetDirection() const { return this->direction; }
    void SetCameraRelative(bool v) { this->cameraRelative = v; }
    bool GetCameraRelative() const { return this->cameraRelative; }
    void SetLookatEntity(const Ptr<Game::Entity>& v);
    const Ptr<Game::Entity>& GetLookatEntity() const { return this->lookatEntity; }
    void SetOriginEntity(const Ptr<Game::Entity>& v);
    const Ptr<Game::Entity>& GetOriginEntity() const { return this->originEntity; }
    /// with both entities set: the direction becomes the normalised vector
    /// from the origin entity's position to the look-at entity's, and
    /// camera relative is cleared; otherwise nothing changes
    void ApplyLookat();

protected:
    ~MoveTurn() override;

private:
    vector3 direction = vector3(1.0f, 0.0f, 0.0f);
    bool cameraRelative = false;
    Ptr<Game::Entity> lookatEntity;
    Ptr<Game::Entity> originEntity;
};

//------------------------------------------------------------------------------
class MoveRotate : public Msg
{
    FoundationDeclareClass(MoveRotate);
    MessageDeclareId();
public:
    void SetAngle(float v) { this->angle = v; }
    float GetAngle() const { return this->angle; }

private:
    float angle = 0.0f;
};

//------------------------------------------------------------------------------
class MoveSetVelocity : public Msg
{
    FoundationDeclareClass(MoveSetVelocity);
    MessageDeclareId();
public:
    void SetRelVelocity(float v) { this->relVelocity = v; }
    float GetRelVelocity() const { return this->relVelocity; }

private:
    float relVelocity = 1.0f;
};

//------------------------------------------------------------------------------
class AutoEvadeHandShake : public Msg
{
    FoundationDeclareClass(AutoEvadeHandShake);
    MessageDeclareId();
public:
    void SetAnswered(bool v) { this->answered = v; }
    bool GetAnswered() const { return this->answered; }
    void SetHeading(const vector3& v) { this->heading = v; }
    const vector3& GetHeading() const { return this->heading; }

private:
    bool answered = false;
    vector3 heading;
};

//------------------------------------------------------------------------------
class ApplyImpulseAtPos : public Msg
{
    FoundationDeclareClass(ApplyImpulseAtPos);
    MessageDeclareId();
public:
    void SetImpulse(const vector3& v) { this->impulse = v; }
    const vector3& GetImpulse() const { return this->impulse; }
    void SetPosition(const vector3& v) { this->position = v; }
    const vector3& GetPosition() const { return this->position; }
    void SetMultiplyByMass(bool v) { this->multiplyByMass = v; }
    bool GetMultiplyByMass() const { return this->multiplyByMass; }

private:
    vector3 impulse;
    vector3 position;
    bool multiplyByMass = false;
};

//------------------------------------------------------------------------------
class ActivateBlockade : public Msg
{
    FoundationDeclareClass(ActivateBlockade);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class DeactivateBlockade : public Msg
{
    FoundationDeclareClass(DeactivateBlockade);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class EnableAmbienceBubble : public Msg
{
    FoundationDeclareClass(EnableAmbienceBubble);
    MessageDeclareId();
public:
    void SetEnabled(bool v) { this->enabled = v; }
    bool GetEnabled() const { return this->enabled; }

private:
    bool enabled = false;
};

} // namespace Message
