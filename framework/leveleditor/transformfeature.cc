//------------------------------------------------------------------------------
//  leveleditor/transformfeature.cc
//------------------------------------------------------------------------------
#include "framework/leveleditor/transformfeature.h"
#include "framework/leveleditor/editorview.h"

FoundationImplementClass(LevelEditor::TransformFeature, Foundation::RefCounted);

namespace LevelEditor
{
TransformFeature::TransformFeature() : isInDragMode(false), dragHandle(NoHandle), view(EditorView::Default()) {}

TransformFeature::~TransformFeature() {}

void
TransformFeature::StartDrag()
{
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
        if (l > 0.0f)
        {
            orientation.m[r][0] = row.x / l;
            orientation.m[r][1] = row.y / l;
            orientation.m[r][2] = row.z / l;
        }
    }
}

void
TransformFeature::SetView(EditorView* v)
{
    this->view = v ? v : EditorView::Default();
}
} // namespace LevelEditor
