#pragma once
//------------------------------------------------------------------------------
/**
    @class VFX::ShakeSource
    What the camera shake reads: a clock and the summed shake strength at
    a point. Without a source installed with Set it is the visual-effects
    server when one exists; without either nothing shakes.

    @class VFX::CameraShakeMixer
    Turns the playing camera shakes into a shaken camera transform. At
    most every 0.01 s of effect time it draws six numbers of the program's
    generator (r1..r6 in 0..1): displacement (2r3-1, 2r2-1, 2r1-1) and
    rotation (2r6-1, 2r5-1, 2r4-1), each times its maximum. With the shake
    intensity s at the camera's position above 0 the camera turns by
    rotation × s about its own x, y and z axes and moves by displacement
    × s along its own axes; at s 0 or below (or without a source) the
    shaken transform is the camera transform exactly.
*/
#include "engine/mathlib/matrix44.h"

namespace VFX
{
class ShakeSource
{
public:
    virtual ~ShakeSource() {}
    /// the effect clock, in seconds
    virtual double GetTime() const = 0;
    /// the shake strength at a world position; 0 for none
    virtual float GetShakeIntensity(const vector3& position) const = 0;

    /// the installed source, else the visual-effects server's, else null
    static ShakeSource* Get();
    /// installs a source; null removes it
    static void Set(ShakeSource* source);
};

//------------------------------------------------------------------------------
class CameraShakeMixer
{
public:
    CameraShakeMixer();

    /// the camera transform to shake; its first three rows are the camera's axes
    void SetTransform(const matrix44& m);
    const matrix44& GetTransform() const { return this->transform; }
    /// the camera's x, y and z axes when they differ from the transform's rows
    void SetCameraAxes(const vector3& x, const vector3& y, const vector3& z);
    /// displacement amplitude per camera axis, default (1, 1, 1)
    void SetMaxDisplacement(const vector3& v) { this->maxDisplacement = v; }
    const vector3& GetMaxDisplacement() const { return this->maxDisplacement; }
    /// rotation amplitude per axis, given in degrees, kept in radians; default 5 degrees
    void SetMaxRotation(const vector3& degrees);
    const vector3& GetMaxRotation() const { return this->maxRotation; }
    /// computes the shaken transform
    void Update();
    const matrix44& GetShakenTransform() const { return this->shakenTransform; }

    /// the last draw (radians for the rotation)
    const vector3& GetDisplacement() const { return this->displacement; }
    const vector3& GetRotation() const { return this->rotation; }

private:
    matrix44 transform;
    vector3 cameraAxes[3];
    vector3 maxDisplacement;
    vector3 maxRotation;
    double lastRandomTime;
    vector3 displacement;
    vector3 rotation;
    matrix44 shakenTransform;
};
} // namespace VFX
