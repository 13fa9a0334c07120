#pragma once
//------------------------------------------------------------------------------
/**
    @class LevelEditor::RotationFeature

    The rotation gizmo: a sphere of radius 5 handle sizes at the object's
    position, with a half ring per object axis on the camera's side, the
    sphere's silhouette and an outer view ring of 1.2 times the radius. A
    ray through the sphere grabs the axis ring whose great circle lies
    within 0.2 radians of the grab point; a ray past the sphere grabs the
    outer ring, which turns the object about the view direction. The angle
    runs clockwise about the axis from the grab point, in [0, 2π).

    The handle geometry is refreshed by Render only: a drag needs one
    Render after the object was handed in.
*/
#include "framework/leveleditor/transformfeature.h"
#include "engine/mathlib/line3.h"
#include "engine/mathlib/plane.h"

namespace LevelEditor
{
class RotationFeature : public TransformFeature
{
    FoundationDeclareClass(RotationFeature);
public:
    RotationFeature();
    void StartDrag() override;
    void Drag() override;
    void EndDrag() override;
    void Render() override;

    float GetHandleSize() const { return this->handleSize; }
    const vector3& GetCenter() const { return this->center; }
    /// the sphere's radius, 5 handle sizes
    float GetSphereRadius() const { return this->axisLengthFactor * this->handleSize; }
    float GetOuterRingRadius() const { return this->GetSphereRadius() * this->outerRingFactor; }
    /// the angle of the last Drag in radians, [0, 2π)
    float GetDragAngle() const { return this->dragAngle; }
    /// true when the ray hits the handle (1 to 4) with the last handle geometry
    bool PickHandle(int handle, const line3& ray) const;

protected:
    ~RotationFeature() override;

private:
    void DecomposeInitialMatrix();
    void UpdateHandles();
    /// where the ray enters the sphere, or a point in the sphere's direction
    /// of the ray's point closest to the centre
    vector3 SphereGrab(const line3& ray) const;
    bool PickHandle(int handle, const line3& ray, const vector3& grabDir) const;
    /// the ray's crossing with the handle's plane, relative to the centre;
    /// false when the ray runs parallel to it
    bool GetRingPoint(int handle, const line3& ray, vector3& point) const;
    const plane& RingPlane(int handle) const;
    /// a circle of 40 line segments about the centre
    void DrawCircle(const vector3& startVector, const vector3& axis, float step, const vector4& color);

    matrix44 startDeltaMatrix;
    vector3 position;
    vector3 axisScale;
    matrix44 orientation;
    vector3 xAxis;
    vector3 yAxis;
    vector3 zAxis;
    vector3 center;
    float handleSize;
    float outerRingFactor;
    vector3 startVector;
    vector3 xAxisAtStart;
    vector3 yAxisAtStart;
    vector3 zAxisAtStart;
    float axisLengthFactor;
    plane xRingPlane;
    plane yRingPlane;
    plane zRingPlane;
    plane viewPlane;
    float dragAngle;
};
} // namespace LevelEditor

FoundationRegisterClass(LevelEditor::RotationFeature);
