#pragma once
//------------------------------------------------------------------------------
/**
    @class LevelEditor::TransformFeature

    Base of the level editor's gizmos. The placement utility hands a gizmo
    the world matrix of the first edited object (SetInitalMatrix), forwards
    the mouse button to it (down: StartDrag, held: Drag, up: EndDrag) and
    reads its only output, the delta matrix, after every valid Drag. The
    delta accumulates over drags until the next SetInitalMatrix.

    Matrices are row-vector matrix44s: a × b applies a first. Handles:
    0 none, 1 to 3 the x, y and z axes, 4 the centre (for the rotation
    gizmo the outer view ring). Gizmos are drawn with the render device's
    debug shapes inside the game server's debug render.
*/
#include "engine/mathlib/line3.h"
#include "engine/mathlib/matrix44.h"
#include "framework/foundation/refcounted.h"

namespace LevelEditor
{
class EditorView;

class TransformFeature : public Foundation::RefCounted
{
    FoundationDeclareClass(TransformFeature);
public:
    enum Handle
    {
        NoHandle = 0,
        XAxis = 1,
        YAxis = 2,
        ZAxis = 3,
        Center = 4,
    };
    /// size of a handle relative to the camera distance
    static constexpr float HandleSizeFactor = 0.03f;

    TransformFeature();
    /// grabs the handle under the mouse; HasValidDrag tells whether one was
    virtual void StartDrag();
    /// follows the mouse while a drag runs
    virtual void Drag();
    virtual void EndDrag();
    /// the edited object's world matrix; resets the delta. Fatal during a drag.
    virtual void SetInitalMatrix(matrix44 m);
    virtual matrix44 GetDeltaMatrix() const;
    /// draws the gizmo; inside the render device's shape bracket
    virtual void Render();

    bool HasValidDrag() const { return this->isInDragMode; }
    /// handle of the current or last drag; 0 when none runs
    int GetDragHandle() const { return this->dragHandle; }
    const matrix44& GetInitialMatrix() const { return this->initialMatrix; }
    /// where the gizmo looks and draws; null restores the default view
    void SetView(EditorView* view);
    EditorView* GetView() const { return this->view; }

protected:
    ~TransformFeature() override;
    /// splits m into its translation, the lengths of its first three rows and
    /// those rows normalised (a row of length 0 keeps the identity's row)
    static void Decompose(const matrix44& m, vector3& position, vector3& axisScale, matrix44& orientation);
    /// the colour of axis handle h (1 to 3): yellow when highlighted, else red, green or blue
    static const vector4& AxisColor(int h, bool highlighted);
    /// yellow, the colour of whatever is hovered or dragged
    static const vector4& HighlightColor();
    /// turns the +x model onto the axis of handle h
    static matrix44 AxisRotation(int h);
    /// whether the ray passes within the tolerance of the segment, strictly between its ends
    static bool RayNearSegment(const line3& ray, const line3& segment, float tolerance);
    /// whether axis handle h lights up: hovered, grabbed, or spanning the dragged plane in plane mode
    bool AxisHighlighted(int h, bool hovered, bool planeMode) const;

    bool isInDragMode;
    matrix44 initialMatrix;
    matrix44 deltaMatrix;
    /// initialMatrix × deltaMatrix at the start of a drag
    matrix44 combinedMatrix;
    int dragHandle;
    EditorView* view;
};
} // namespace LevelEditor

FoundationRegisterClass(LevelEditor::TransformFeature);
