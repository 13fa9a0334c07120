#pragma once
//------------------------------------------------------------------------------
/**
    The game's messages to the properties of its map entities, to the
    strategy camera and to the sound manager. Each class has an id of its
    own (compared by address) and is created only through Create, never by
    name. Payloads are public fields that senders set and handlers read;
    entity fields are plain pointers, no reference is held.

    @class Message::BuildingSetBlinking   a map entity's marker blinks or stops
    @class Message::HvAttackMessage       the receiving unit attacks target
    @class Message::HvCameraFollow        the camera follows entity; null stops
    @class Message::HvCameraValues        filled by the camera on every delivery
    @class Message::HvCancelMessage       a moving unit turns back
    @class Message::HvLoadMessage         the receiving unit enters transporter
    @class Message::HvLockCamera          camera input locked or free
    @class Message::HvMoveMessage         a unit walks path; the camera glides to tile
    @class Message::HvResetCamButtons     the camera forgets its held buttons
    @class Message::HvResetCamRotation    the camera turns back to its start yaw
    @class Message::HvRotateCamera        the camera's yaw changes by angle
    @class Message::HvSetCameraCoi        the camera looks at centre
    @class Message::HvShakeCamera         the camera shakes
    @class Message::HvStopMessage         a moving unit stops (its move is taken back)
    @class Message::HvTurnMessage         a unit turns towards another
    @class Message::HvUnloadMessage       the receiving cargo leaves transporter onto tile
    @class Message::KillOverheadLabel     a unit's overhead labels go
    @class Message::PlaySound             the sound manager plays name in category
    @class Message::HvSetDamageMessage    a unit shows the damage it takes
    @class Message::ShowUnitMarker        a map entity's marker shown or hidden
    @class Message::StopSound             the sound manager stops name
    @class Message::UpdateHealthMessage   a health or capture bar's new value
    @class Message::UpdateOwnerColor      a map tile's owner colour
    @class Message::UpdateShaderParams    one shader parameter of the entity's graphics
*/
#include "engine/mathlib/vector3.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "framework/message/msg.h"

namespace Game
{
class Entity;
class HvUnit;
} // namespace Game

namespace Message
{
//------------------------------------------------------------------------------
class BuildingSetBlinking : public Msg
{
    FoundationDeclareClass(BuildingSetBlinking);
    MessageDeclareId();
public:
    bool blink = false;
    /// ARGB shown in the off phase of a blinking map tile
    unsigned int colour = 0xff000000;
};

//------------------------------------------------------------------------------
class HvAttackMessage : public Msg
{
    FoundationDeclareClass(HvAttackMessage);
    MessageDeclareId();
public:
    Game::HvUnit* target = 0;
    /// the attacked unit strikes back; no further strike back follows
    bool counterAttack = false;
};

//------------------------------------------------------------------------------
class HvCameraFollow : public Msg
{
    FoundationDeclareClass(HvCameraFollow);
    MessageDeclareId();
public:
    Game::Entity* entity = 0;
};

//------------------------------------------------------------------------------
class HvCameraValues : public Msg
{
    FoundationDeclareClass(HvCameraValues);
    MessageDeclareId();
public:
    vector3 centre;
    float distance = 45.0f;
    float minDistance = 20.0f;
};

//------------------------------------------------------------------------------
class HvCancelMessage : public Msg
{
    FoundationDeclareClass(HvCancelMessage);
    MessageDeclareId();
public:
    /// turn back at once instead of at the next tile
    bool immediately = false;
};

//------------------------------------------------------------------------------
class HvLoadMessage : public Msg
{
    FoundationDeclareClass(HvLoadMessage);
    MessageDeclareId();
public:
    Game::HvUnit* transporter = 0;
};

//------------------------------------------------------------------------------
class HvLockCamera : public Msg
{
    FoundationDeclareClass(HvLockCamera);
    MessageDeclareId();
public:
    bool lock = false;
};

//------------------------------------------------------------------------------
class HvMoveMessage : public Msg
{
    FoundationDeclareClass(HvMoveMessage);
    MessageDeclareId();
public:
    HvMoveMessage();
    ~HvMoveMessage();
    /// tile indexes of a unit's move, goal first, start last
    Util::Array<int> path;
    /// the tile the camera glides to
    int tile = 0;
};

//------------------------------------------------------------------------------
class HvResetCamButtons : public Msg
{
    FoundationDeclareClass(HvResetCamButtons);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class HvResetCamRotation : public Msg
{
    FoundationDeclareClass(HvResetCamRotation);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class HvRotateCamera : public Msg
{
    FoundationDeclareClass(HvRotateCamera);
    MessageDeclareId();
public:
    /// yaw change in degrees
    float angle = 0.0f;
};

//------------------------------------------------------------------------------
class HvSetCameraCoi : public Msg
{
    FoundationDeclareClass(HvSetCameraCoi);
    MessageDeclareId();
public:
    vector3 centre;
};

//------------------------------------------------------------------------------
class HvShakeCamera : public Msg
{
    FoundationDeclareClass(HvShakeCamera);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class HvStopMessage : public Msg
{
    FoundationDeclareClass(HvStopMessage);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class HvTurnMessage : public Msg
{
    FoundationDeclareClass(HvTurnMessage);
    MessageDeclareId();
public:
    /// radians, 0 to pi
    float angle = 0.0f;
    /// unit vector from the turning unit towards the other one
    vector3 direction;
    /// the turning unit's position
    vector3 position;
};

//------------------------------------------------------------------------------
class HvUnloadMessage : public Msg
{
    FoundationDeclareClass(HvUnloadMessage);
    MessageDeclareId();
public:
    int tile = 0;
    Game::HvUnit* transporter = 0;
};

//------------------------------------------------------------------------------
class KillOverheadLabel : public Msg
{
    FoundationDeclareClass(KillOverheadLabel);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class PlaySound : public Msg
{
    FoundationDeclareClass(PlaySound);
    MessageDeclareId();
public:
    PlaySound();
    ~PlaySound();
    /// cue name
    zString name;
    /// "Effect", "GuiEffect", "Music", "Ambient", "Atmo" or "GuiAtmo"
    zString category;
};

//------------------------------------------------------------------------------
class HvSetDamageMessage : public Msg
{
    FoundationDeclareClass(HvSetDamageMessage);
    MessageDeclareId();
public:
    int damage = 0;
};

//------------------------------------------------------------------------------
class ShowUnitMarker : public Msg
{
    FoundationDeclareClass(ShowUnitMarker);
    MessageDeclareId();
public:
    bool show = false;
};

//------------------------------------------------------------------------------
class StopSound : public Msg
{
    FoundationDeclareClass(StopSound);
    MessageDeclareId();
public:
    StopSound();
    ~StopSound();
    zString name;
};

//------------------------------------------------------------------------------
class UpdateHealthMessage : public Msg
{
    FoundationDeclareClass(UpdateHealthMessage);
    MessageDeclareId();
public:
    /// a unit's structure points, or a building's remaining occupation points
    int value = 0;
};

//------------------------------------------------------------------------------
class UpdateOwnerColor : public Msg
{
    FoundationDeclareClass(UpdateOwnerColor);
    MessageDeclareId();
public:
    void SetColour(unsigned int argb) { this->colour = argb; }
    unsigned int GetColour() const { return this->colour; }

private:
    unsigned int colour = 0;
};

//------------------------------------------------------------------------------
class UpdateShaderParams : public Msg
{
    FoundationDeclareClass(UpdateShaderParams);
    MessageDeclareId();
public:
    /// the shader parameters a handler takes; any other id changes nothing
    enum
    {
        MatEmissiveIntensity = 25,
        DiffMap0 = 41,
        EmsvMap0 = 53,
    };
    UpdateShaderParams();
    ~UpdateShaderParams();
    /// whether the parameter is one of the three above
    bool IsHandledParameter() const;

    int parameter = MatEmissiveIntensity;
    /// for the float parameter
    float value = 0.0f;
    /// texture resource name for the texture parameters
    zString texture;
};
} // namespace Message
