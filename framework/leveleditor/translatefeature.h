#pragma once
//------------------------------------------------------------------------------
/**
    @class LevelEditor::TranslateFeature

    The move gizmo: three world-aligned arrows and a centre box at the
    object's position, sized by the camera distance. An arrow moves the
    object along its axis, or with plane mode in the plane of the two other
    axes; the box moves it in the plane facing the camera, or with follow
    surface onto the physics contact under the mouse. Its result lives in
    the translation row of the delta matrix only.
*/
#include "framework/leveleditor/transformfeature.h"
#include "engine/mathlib/line3.h"

namespace LevelEditor
{
class TranslateFeature : public TransformFeature
{
    FoundationDeclareClass(TranslateFeature);
public:
    TranslateFeature();
    void StartDrag() override;
    void Drag() override;
    void EndDrag() override;
    void Render() override;

    /// free drags put the object on the surface under the mouse
    void SetFollowSurface(bool b) { this->followSurface = b; }
    bool IsFollowSurface() const { return this->followSurface; }
    /// an arrow moves the object in the plane of the two other axes; fatal during a drag
    void SetPlaneMode(bool b);
    bool IsPlaneMode() const { return this->planeMode; }
    /// the next StartDrag starts a free drag whatever is under the mouse
    void RequestFreeDrag() { this->freeDragRequested = true; }
    bool IsFreeDragRequested() const { return this->freeDragRequested; }
    /// 0.03 × the camera distance, from the last StartDrag or Render
    float GetHandleSize() const { return this->handleSize; }
    const vector3& GetCenter() const { return this->center; }
    /// true when the ray hits the handle (1 to 4) with the last handle geometry
    bool PickHandle(int handle, const line3& ray) const;

protected:
    ~TranslateFeature() override;

private:
    void UpdateHandles();
    const vector3& AxisEnd(int handle) const;
    /// the segment from the centre through the arrow head
    line3 AxisSegment(int handle) const;
    /// the point where the ray meets the plane through p facing the camera
    bool ViewPlaneHit(const vector3& p, const line3& ray, vector3& hit);

    vector3 xAxisEnd;
    vector3 yAxisEnd;
    vector3 zAxisEnd;
    vector3 center;
    float handleSize;
    float axisLengthFactor;
    float dragAxisLength;
    vector3 dragOffset;
    bool followSurface;
    bool planeMode;
    bool freeDragRequested;
};
} // namespace LevelEditor

FoundationRegisterClass(LevelEditor::TranslateFeature);
