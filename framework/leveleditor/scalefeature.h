#pragma once
//------------------------------------------------------------------------------
/**
    @class LevelEditor::ScaleFeature

    The scale gizmo: three lines with end boxes along the object's own axes
    and a centre box. An axis scales the object along that axis by the grab
    point's distance from the centre over the axis length, or with plane
    mode along the two other axes; the box scales uniformly by the mouse's
    horizontal movement (one screen width right: × 11, left: ÷ 11).
*/
#include "framework/leveleditor/transformfeature.h"
#include "engine/mathlib/line3.h"
#include "engine/mathlib/vector2.h"

namespace LevelEditor
{
class ScaleFeature : public TransformFeature
{
    FoundationDeclareClass(ScaleFeature);
public:
    ScaleFeature();
    void StartDrag() override;
    void Drag() override;
    void EndDrag() override;
    void Render() override;

    /// an axis scales the two other axes; fatal during a drag
    void SetPlaneMode(bool b);
    bool IsPlaneMode() const { return this->planeMode; }
    /// the factors of the running drag, (1, 1, 1) between drags
    const vector3& GetDragScale() const { return this->dragScale; }
    float GetHandleSize() const { return this->handleSize; }
    /// the end box of an axis handle (1 to 3) from the last handle update
    const vector3& GetAxisEnd(int handle) const;
    bool PickHandle(int handle, const line3& ray) const;

protected:
    ~ScaleFeature() override;

private:
    void DecomposeInitialMatrix();
    void UpdateHandles();

    vector3 position;
    vector3 axisScale;
    matrix44 orientation;
    vector3 xAxisEnd;
    vector3 yAxisEnd;
    vector3 zAxisEnd;
    vector3 center;
    float handleSize;
    vector3 grabOffset;
    vector2 startMousePosition;
    float axisLengthFactor;
    vector3 dragScale;
    matrix44 startDeltaMatrix;
    bool planeMode;
};
} // namespace LevelEditor

FoundationRegisterClass(LevelEditor::ScaleFeature);
