#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::ChaseCameraProperty
    A third-person camera behind its entity. CameraOrbit turns it around
    the entity ("CameraAngularVelocity" radians per second per unit, by the
    input clock's frame time, so nothing turns while that clock is paused;
    the tilt stays between "CameraLowStop" and "CameraHighStop" degrees),
    CameraDistance moves it nearer or farther in "CameraDistanceStep"s
    between "CameraMinDistance" and "CameraMaxDistance", CameraReset puts
    it behind the entity's heading at "CameraDefaultTheta" and
    "CameraDistance". The camera eases towards its goal through two
    feedback loops (position with "CameraLinearGain", look-at point with
    "CameraAngularGain", steps of 0.0001 s, at most 0.5 s caught up per
    frame) and is pulled in front of obstacles that four rays, 0.25 units
    above, below and beside the line of sight, find between the look-at
    point ("CameraOffset" in entity space) and the goal. When the graphics
    camera sits exactly at the origin the camera jumps to its goal.

    @class Properties::CutsceneCameraProperty
    A camera moved by its entity's path animation. CutsceneControl 0 (play)
    and 2 (rewind) rewind and play the animation and give the entity the
    camera focus (and the input focus when it has an input property);
    1 (pause) stops it. While the entity has the camera focus, each
    UpdateTransform puts the graphics camera at the entity's transform.
    Activation stops the animation, so a cut-scene waits for its start.
*/
#include "engine/mathlib/polar2.h"
#include "framework/properties/cameraproperty.h"
#include "framework/util/feedbackloop.h"

namespace Attr
{
extern const AttributeDefinition CameraDistance;
extern const AttributeDefinition CameraMinDistance;
extern const AttributeDefinition CameraMaxDistance;
extern const AttributeDefinition CameraDistanceStep;
extern const AttributeDefinition CameraOffset;
extern const AttributeDefinition CameraLowStop;
extern const AttributeDefinition CameraHighStop;
extern const AttributeDefinition CameraAngularVelocity;
extern const AttributeDefinition CameraLinearGain;
extern const AttributeDefinition CameraAngularGain;
extern const AttributeDefinition CameraDefaultTheta;
} // namespace Attr

namespace Properties
{
class ChaseCameraProperty : public CameraProperty
{
    FoundationDeclareClass(ChaseCameraProperty);
public:
    /// CameraProperty's, then the eleven chase attributes
    void SetupCategoryAttrs() override;
    /// the base, then HandleCameraReset
    void OnActivate() override;
    void SetupAcceptedMessages() override;
    /// CameraOrbit, CameraReset, CameraDistance
    void HandleMessage(Message::Msg* msg) override;
    /// UpdateCamera while camera focus, then the base
    void OnRender() override;
    /// re-seeds both loops from the graphics camera, then the base
    void OnObtainFocus() override;

    /// the point on the segment where the camera has a free view
    virtual vector3 DoCollideCheck(const vector3& from, const vector3& to);
    /// behind the entity's heading, default tilt and distance
    virtual void HandleCameraReset();
    /// turns by input x angular velocity x the input clock's frame time
    virtual void HandleCameraOrbit(float horizontal, float vertical);
    /// distance + change x step, within the stops
    virtual void HandleCameraDistanceChange(float change);
    /// computes and sets this frame's camera transform
    virtual void UpdateCamera();

    /// theta (tilt about x) and rho (heading about y), radians
    const polar2& GetCameraAngles() const { return this->cameraAngles; }
    float GetCameraDistance() const { return this->cameraDistance; }
    const Util::PositionFeedbackLoop& GetPositionLoop() const { return this->cameraPos; }
    const Util::PositionFeedbackLoop& GetLookatLoop() const { return this->cameraLookat; }

protected:
    /// the look-at point: the entity's position plus its rotated offset
    vector3 GetLookatPoint() const;

    polar2 cameraAngles;
    float cameraDistance = 0.0f;
    Util::PositionFeedbackLoop cameraPos;
    Util::PositionFeedbackLoop cameraLookat;
};

//------------------------------------------------------------------------------
class CutsceneCameraProperty : public CameraProperty
{
    FoundationDeclareClass(CutsceneCameraProperty);
public:
    /// begin frame (nothing to do), then CameraProperty's render callback
    void SetupCallbacks() override;
    void OnBeginFrame() override;
    /// the base, then stops the entity's path animation
    void OnActivate() override;
    void SetupAcceptedMessages() override;
    /// CutsceneControl and UpdateTransform
    void HandleMessage(Message::Msg* msg) override;

    /// rewinds and plays the animation, takes the focus
    virtual void OnCutsceneStart();
    /// stops the animation
    virtual void OnCutsceneStop();
    /// as OnCutsceneStart
    virtual void OnCutsceneRestart();
    /// the graphics camera to the transform while camera focus
    virtual void ApplyCameraTransform(const matrix44& m);
};
} // namespace Properties

FoundationRegisterClass(Properties::ChaseCameraProperty);
FoundationRegisterClass(Properties::CutsceneCameraProperty);
