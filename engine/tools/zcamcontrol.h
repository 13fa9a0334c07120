#pragma once
//------------------------------------------------------------------------------
/**
    @class zCamControl

    Orbit camera control: from the mouse buttons (orbit, pan, zoom), two
    zoom steps, a reset, a mode toggle and the frame's mouse movement it
    turns the camera around a centre, moves the centre across the view and
    changes the distance. In free-look mode the camera turns about its own
    position. Orbiting keeps the default up vector up (the world's y axis
    unless set otherwise). The owner sets the input before each Update and reads the
    camera matrix after it; Update consumes the reset and the requested
    distance, the owner clears the other inputs.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/polar2.h"
#include "engine/mathlib/vector3.h"

class zCamControl
{
public:
    zCamControl();

    /// back to the default eye and centre
    void Reset();
    /// applies one frame's input and rebuilds the camera matrix
    const matrix44& Update();

    void SetDefaultEyePos(const vector3& v) { this->defEyePos = v; }
    const vector3& GetDefaultEyePos() const { return this->defEyePos; }
    void SetDefaultCenterOfInterest(const vector3& v) { this->defCenterOfInterest = v; }
    const vector3& GetDefaultCenterOfInterest() const { return this->defCenterOfInterest; }
    /// the camera's up direction, taken at the next Reset; (0, 1, 0) for a null vector
    void SetDefaultUpVec(const vector3& v);
    const vector3& GetDefaultUpVec() const { return this->defUpVec; }
    void SetFreeLookMode(bool b) { this->freeLookMode = b; }
    bool GetFreeLookMode() const { return this->freeLookMode; }

    void SetOrbitButton(bool b) { this->orbitButton = b; }
    bool GetOrbitButton() const { return this->orbitButton; }
    void SetPanButton(bool b) { this->panButton = b; }
    bool GetPanButton() const { return this->panButton; }
    void SetZoomButton(bool b) { this->zoomButton = b; }
    bool GetZoomButton() const { return this->zoomButton; }
    void SetResetButton(bool b) { this->resetButton = b; }
    bool GetResetButton() const { return this->resetButton; }
    void SetZoomInStepButton(bool b) { this->zoomInStepButton = b; }
    bool GetZoomInStepButton() const { return this->zoomInStepButton; }
    void SetZoomOutStepButton(bool b) { this->zoomOutStepButton = b; }
    bool GetZoomOutStepButton() const { return this->zoomOutStepButton; }
    void SetModeToggleButton(bool b) { this->modeToggleButton = b; }
    bool GetModeToggleButton() const { return this->modeToggleButton; }
    void SetMouseMovement(float x, float y)
    {
        this->mouseX = x;
        this->mouseY = y;
    }
    float GetMouseX() const { return this->mouseX; }
    float GetMouseY() const { return this->mouseY; }
    /// the distance to take on the next update; -1 for none
    void SetRequestedDistance(float d) { this->requestedDistance = d; }
    float GetRequestedDistance() const { return this->requestedDistance; }

    void SetViewMatrix(const matrix44& m) { this->viewMatrix = m; }
    const matrix44& GetViewMatrix() const { return this->viewMatrix; }
    const polar2& GetAngles() const { return this->viewerAngles; }
    float GetDistance() const { return this->viewerDistance; }
    const vector3& GetCenterOfInterest() const { return this->viewerCenter; }

private:
    bool freeLookMode;
    vector3 defEyePos;
    vector3 defCenterOfInterest;
    vector3 defUpVec;
    /// turns the y axis onto defUpVec; the orbit runs in the turned frame
    matrix44 upRotation;
    bool upIsY;
    polar2 viewerAngles;
    float viewerDistance;
    vector3 viewerCenter;
    matrix44 viewMatrix;
    bool orbitButton;
    bool panButton;
    bool zoomButton;
    bool resetButton;
    bool zoomInStepButton;
    bool zoomOutStepButton;
    bool modeToggleButton;
    float mouseX;
    float mouseY;
    float requestedDistance;
};
