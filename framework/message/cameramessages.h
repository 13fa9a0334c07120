#pragma once
//------------------------------------------------------------------------------
/**
    The messages that steer cameras, an entity's path animation and its
    track sequencer.

    @class Message::CameraOrbit
    Orbit by a horizontal and a vertical angle.
    @class Message::CameraReset
    Back to the camera's start. No payload.
    @class Message::CameraDistance
    Change of the camera's distance.
    @class Message::CutsceneControl
    Play, pause or rewind a cut-scene camera.
    @class Message::UpdateCameraTransform
    A camera's rotation (Euler angles) and world transform, from the
    sequencer.
    @class Message::MayaCameraInputState
    The free editor camera's buttons and mouse movement of one frame.
    @class Message::SetMayaCameraViewerDistance
    The editor camera's viewer distance; -1 means none.
    @class Message::SetCameraAngleOfView
    The current camera's angle of view in degrees.
    @class Message::AnimPlay
    @class Message::AnimStop
    @class Message::AnimRewind
    Play, stop and rewind the entity's path animation. No payload.
    @class Message::AnimUpdate
    Loads another path animation by name.
    @class Message::SequencerPlay
    @class Message::SequencerStop
    @class Message::SequencerAbort
    @class Message::EndWaitingSequence
    Control the entity's track sequencer. No payload.
    @class Message::SequencerIsPlaying
    Result: whether the sequencer plays.
    @class Message::SequencerHasEnded
    Result: whether the sequencer played to its end (it then stops).
    @class Message::SequencerStatus
    A status code for the sequencer camera.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector3.h"
#include "engine/util/zstring.h"
#include "framework/message/msg.h"

namespace Message
{
class CameraOrbit : public Msg
{
    FoundationDeclareClass(CameraOrbit);
    MessageDeclareId();
public:
    void SetHorizontalRotation(float v) { this->horizontalRotation = v; }
    float GetHorizontalRotation() const { return this->horizontalRotation; }
    void SetVerticalRotation(float v) { this->verticalRotation = v; }
    float GetVerticalRotation() const { return this->verticalRotation; }

private:
    float horizontalRotation = 0.0f;
    float verticalRotation = 0.0f;
};

//------------------------------------------------------------------------------
class CameraReset : public Msg
{
    FoundationDeclareClass(CameraReset);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class CameraDistance : public Msg
{
    FoundationDeclareClass(CameraDistance);
    MessageDeclareId();
public:
    void SetRelDistanceChange(float v) { this->relDistanceChange = v; }
    float GetRelDistanceChange() const { return this->relDistanceChange; }

private:
    float relDistanceChange = 0.0f;
};

//------------------------------------------------------------------------------
class CutsceneControl : public Msg
{
    FoundationDeclareClass(CutsceneControl);
    MessageDeclareId();
public:
    void SetCommand(int v) { this->command = v; }
    int GetCommand() const { return this->command; }
    enum
    {
        Play = 0,
        Pause = 1,
        Rewind = 2,
    };

private:
    int command = 0;
};

//------------------------------------------------------------------------------
class UpdateCameraTransform : public Msg
{
    FoundationDeclareClass(UpdateCameraTransform);
    MessageDeclareId();
public:
    void SetRotation(const vector3& v) { this->rotation = v; }
    const vector3& GetRotation() const { return this->rotation; }
    void SetCameraTransform(const matrix44& v) { this->cameraTransform = v; }
    const matrix44& GetCameraTransform() const { return this->cameraTransform; }

private:
    vector3 rotation;
    matrix44 cameraTransform;
};

//------------------------------------------------------------------------------
class MayaCameraInputState : public Msg
{
    FoundationDeclareClass(MayaCameraInputState);
    MessageDeclareId();
public:
    void SetReset(bool v) { this->reset = v; }
    bool GetReset() const { return this->reset; }
    void SetPan(bool v) { this->pan = v; }
    bool GetPan() const { return this->pan; }
    void SetDolly(bool v) { this->dolly = v; }
    bool GetDolly() const { return this->dolly; }
    void SetOrbit(bool v) { this->orbit = v; }
    bool GetOrbit() const { return this->orbit; }
    void SetDollyIn(bool v) { this->dollyIn = v; }
    bool GetDollyIn() const { return this->dollyIn; }
    void SetDollyOut(bool v) { this->dollyOut = v; }
    bool GetDollyOut() const { return this->dollyOut; }
    void SetToggleMode(bool v) { this->toggleMode = v; }
    bool GetToggleMode() const { return this->toggleMode; }
    void SetMouseX(float v) { this->mouseX = v; }
    float GetMouseX() const { return this->mouseX; }
    void SetMouseY(float v) { this->mouseY = v; }
    float GetMouseY() const { return this->mouseY; }

private:
    bool reset = false;
    bool pan = false;
    bool dolly = false;
    bool orbit = false;
    bool dollyIn = false;
    bool dollyOut = false;
    bool toggleMode = false;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
};

//------------------------------------------------------------------------------
class SetMayaCameraViewerDistance : public Msg
{
    FoundationDeclareClass(SetMayaCameraViewerDistance);
    MessageDeclareId();
public:
    void SetViewerDistance(float v) { this->viewerDistance = v; }
    float GetViewerDistance() const { return this->viewerDistance; }

private:
    float viewerDistance = -1.0f;
};

//------------------------------------------------------------------------------
class SetCameraAngleOfView : public Msg
{
    FoundationDeclareClass(SetCameraAngleOfView);
    MessageDeclareId();
public:
    void SetAngleOfView(float v) { this->angleOfView = v; }
    float GetAngleOfView() const { return this->angleOfView; }
    /// the angle in radians that a display of that size shows for the
    /// angle in degrees: above an aspect of 1.5 the angle is narrowed by
    /// 1.3333334 / aspect, so that wide displays keep the 4:3 framing
    static float EffectiveAngleOfView(float degrees, int width, int height);
    /// sets the effective angle on the graphics level's camera for the
    /// render server's display mode; false without a camera
    bool ApplyToCamera() const;

private:
    float angleOfView = 0.0f;
};

//------------------------------------------------------------------------------
class AnimPlay : public Msg
{
    FoundationDeclareClass(AnimPlay);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class AnimStop : public Msg
{
    FoundationDeclareClass(AnimStop);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class AnimRewind : public Msg
{
    FoundationDeclareClass(AnimRewind);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class AnimUpdate : public Msg
{
    FoundationDeclareClass(AnimUpdate);
    MessageDeclareId();
public:
    void SetAnimationName(const zString& v) { this->animationName = v; }
    const zString& GetAnimationName() const { return this->animationName; }

private:
    zString animationName;
};

//------------------------------------------------------------------------------
class SequencerPlay : public Msg
{
    FoundationDeclareClass(SequencerPlay);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class SequencerStop : public Msg
{
    FoundationDeclareClass(SequencerStop);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class SequencerAbort : public Msg
{
    FoundationDeclareClass(SequencerAbort);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class EndWaitingSequence : public Msg
{
    FoundationDeclareClass(EndWaitingSequence);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class SequencerIsPlaying : public Msg
{
    FoundationDeclareClass(SequencerIsPlaying);
    MessageDeclareId();
public:
    void SetPlaying(bool v) { this->playing = v; }
    bool GetPlaying() const { return this->playing; }

private:
    bool playing = false;
};

//------------------------------------------------------------------------------
class SequencerHasEnded : public Msg
{
    FoundationDeclareClass(SequencerHasEnded);
    MessageDeclareId();
public:
    void SetEnded(bool v) { this->ended = v; }
    bool GetEnded() const { return this->ended; }

private:
    bool ended = false;
};

//------------------------------------------------------------------------------
class SequencerStatus : public Msg
{
    FoundationDeclareClass(SequencerStatus);
    MessageDeclareId();
public:
    void SetStatus(int v) { this->status = v; }
    int GetStatus() const { return this->status; }

private:
    int status = 0;
};

} // namespace Message
