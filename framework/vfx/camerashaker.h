#pragma once
//------------------------------------------------------------------------------
/**
    @class VFX::ShakeSource
    What the camera shake reads: a clock and the summed shake strength at
    a point. Without a source installed with Set it is the visual-effects
    server when one exists; without either nothing shakes.

    @class VFX::CameraShaker
    Shakes a camera transform: at most every 0.01 s of effect time it draws
    a new random displacement and tumble (each component uniform in -1..1
    times its maximum), asks the shake source for the intensity at the
    camera position and, above 0, turns the camera by tumble x intensity
    about x, y and z and moves it by displacement x intensity, both in
    camera space. At intensity 0 or below, or without a source, the shaken
    transform is the camera transform.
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
class CameraShaker
{
public:
    CameraShaker();

    /// largest displacement per camera axis, default (1, 1, 1)
    void SetMaxDisplacement(const vector3& v) { this->maxDisplacement = v; }
    const vector3& GetMaxDisplacement() const { return this->maxDisplacement; }
    /// largest turn about each camera axis in radians, default (10, 10, 10)
    void SetMaxTumble(const vector3& v) { this->maxTumble = v; }
    const vector3& GetMaxTumble() const { return this->maxTumble; }
    void SetCameraTransform(const matrix44& m) { this->cameraTransform = m; }
    const matrix44& GetCameraTransform() const { return this->cameraTransform; }
    /// computes the shaken transform from the camera transform
    void Update();
    const matrix44& GetShakenTransform() const { return this->shakenTransform; }

private:
    vector3 maxDisplacement;
    vector3 maxTumble;
    matrix44 cameraTransform;
    matrix44 shakenTransform;
    vector3 displacement;
    vector3 tumble;
    double lastTime;
    bool drawn;
};
} // namespace VFX
