//------------------------------------------------------------------------------
//  leveleditor/transformfeature.cc
//------------------------------------------------------------------------------
#include "framework/leveleditor/transformfeature.h"
#include "framework/leveleditor/editorview.h"
#include "engine/mathlib/line3closest.h"

// Holds the state the gizmos share (the matrices, the drag flag, the grabbed handle and the view)
// along with helpers for picking, colouring and matrices. SetInitalMatrix belongs before a drag,
// since StartDrag combines the matrix it stores with the delta. The drag methods here only do this
// bookkeeping; changing the delta is left to derived classes.
FoundationImplementClass(LevelEditor::TransformFeature, Foundation::RefCounted);

namespace LevelEditor
{
TransformFeature::TransformFeature() : isInDragMode(false), dragHandle(NoHandle), view(EditorView::Default()) {}

TransformFeature::~TransformFeature() {}

void
TransformFeature::StartDrag()
{
    // Computed once per drag, so it keeps the object's starting place while the delta changes.
    this->combinedMatrix = this->initialMatrix * this->deltaMatrix;
}

void TransformFeature::Drag() {}

void
TransformFeature::EndDrag()
{
    this->isInDragMode = false;
}

void
TransformFeature::SetInitalMatrix(matrix44 m)
{
    if (this->isInDragMode)
    {
        z_barf2("!isInDragMode", "SetInitalMatrix() should not called while drag mode is active!", __FILE__, __LINE__);
    }
    this->initialMatrix = m;
    this->deltaMatrix = matrix44();
}

matrix44
TransformFeature::GetDeltaMatrix() const
{
    return this->deltaMatrix;
}

void TransformFeature::Render() {}

void
TransformFeature::Decompose(const matrix44& m, vector3& position, vector3& axisScale, matrix44& orientation)
{
    position = m.pos_component();
    orientation = matrix44();
    for (int r = 0; r < 3; r++)
    {
        vector3 row(m.m[r][0], m.m[r][1], m.m[r][2]);
        float l = row.len();
        axisScale[r] = l;
        // A row (0, 0, 2) yields the scale 2 and the direction (0, 0, 1); the test keeps a zero
        // row from being divided by 0.
        if (l > 0.0f)
        {
            orientation.m[r][0] = row.x / l;
            orientation.m[r][1] = row.y / l;
            orientation.m[r][2] = row.z / l;
        }
    }
}

const vector4&
TransformFeature::HighlightColor()
{
    static const vector4 yellow(1.0f, 1.0f, 0.0f, 1.0f);
    return yellow;
}

const vector4&
TransformFeature::AxisColor(int h, bool highlighted)
{
    static const vector4 colors[3] = { vector4(1.0f, 0.0f, 0.0f, 1.0f), vector4(0.0f, 1.0f, 0.0f, 1.0f),
                                       vector4(0.0f, 0.0f, 1.0f, 1.0f) };
    return highlighted ? HighlightColor() : colors[h - 1];
}

matrix44
TransformFeature::AxisRotation(int h)
{
    matrix44 m;
    if (YAxis == h)
        m.rotate_z(1.5707964f);
    else if (ZAxis == h)
        m.rotate_y(-1.5707964f);
    return m;
}

bool
TransformFeature::RayNearSegment(const line3& ray, const line3& segment, float tolerance)
{
    vector3 p, onSegment;
    if (!line3_intersect(ray, segment, p, onSegment))
    {
        return false;
    }
    // The parameter runs from 0 to 1 along the segment, so a ray just past an end misses even when
    // it is within the tolerance.
    float t = segment.closestparam(p);
    return segment.Distance(p) < tolerance && t > 0.0f && t < 1.0f;
}

bool
TransformFeature::AxisHighlighted(int h, bool hovered, bool planeMode) const
{
    bool grabbed = (h == this->dragHandle) && !planeMode;
    // Needs a running drag: between drags the handle is 0, which differs from each axis and would
    // light all three. Dragging y in plane mode lights x and z.
    bool spansPlane = (h != this->dragHandle) && (Center != this->dragHandle) && planeMode && this->isInDragMode;
    return grabbed || spansPlane || hovered;
}

void
TransformFeature::SetView(EditorView* v)
{
    this->view = v ? v : EditorView::Default();
}
} // namespace LevelEditor
