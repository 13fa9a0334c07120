//------------------------------------------------------------------------------
//  leveleditor/scalefeature.cc
//
//  Where the mouse ray runs parallel to an axis, that axis cannot be picked
//  and a drag frame leaves the factors as they were.
//------------------------------------------------------------------------------
#include "framework/leveleditor/scalefeature.h"
#include "engine/mathlib/line3closest.h"
#include "framework/leveleditor/editorview.h"

// Turns mouse drags on the gizmo into scale factors for the edited object's delta matrix.
// StartDrag refreshes the handles, picks one and keeps the delta of that moment; Drag then derives
// the factors anew from the current mouse ray or position and applies them to that kept delta.
// UpdateHandles uses the same factors, so the end boxes follow the mouse at the next Render.
// EndDrag sets the factors back to 1 but leaves the delta, on which the next drag builds.
FoundationImplementClass(LevelEditor::ScaleFeature, LevelEditor::TransformFeature);

namespace LevelEditor
{
namespace
{
const float UnitLine[] = { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
const vector4 BoxGrey(0.5f, 0.5f, 0.5f, 0.5f);
} // namespace

// With handle size 0 the strict distance tests in PickHandle fail, so nothing can be picked before
// the first UpdateHandles.
ScaleFeature::ScaleFeature() :
    handleSize(0.0f),
    axisLengthFactor(5.0f),
    dragScale(1.0f, 1.0f, 1.0f),
    planeMode(false)
{
}

ScaleFeature::~ScaleFeature() {}

void
ScaleFeature::SetPlaneMode(bool b)
{
    // Drag reads the mode each frame; a change midway would leave the factors of the formerly
    // scaled axes in dragScale.
    z_assert(!this->HasValidDrag());
    this->planeMode = b;
}

const vector3&
ScaleFeature::GetAxisEnd(int h) const
{
    return (1 == h) ? this->xAxisEnd : ((2 == h) ? this->yAxisEnd : this->zAxisEnd);
}

void
ScaleFeature::DecomposeInitialMatrix()
{
    Decompose(this->initialMatrix, this->position, this->axisScale, this->orientation);
}

void
ScaleFeature::UpdateHandles()
{
    this->DecomposeInitialMatrix();
    this->center = this->position;
    // The size grows with the camera distance, so the gizmo looks about equally large from near
    // and far: at distance 10 a handle is 0.3 and an axis 1.5 units long.
    this->handleSize = vector3::Distance(this->view->GetCameraPosition(), this->center) * HandleSizeFactor;
    float l = this->axisLengthFactor * this->handleSize;
    this->xAxisEnd = this->center + this->orientation.TransformCoord(vector3(l * this->dragScale.x, 0.0f, 0.0f));
    this->yAxisEnd = this->center + this->orientation.TransformCoord(vector3(0.0f, l * this->dragScale.y, 0.0f));
    this->zAxisEnd = this->center + this->orientation.TransformCoord(vector3(0.0f, 0.0f, l * this->dragScale.z));
}

bool
ScaleFeature::PickHandle(int h, const line3& ray) const
{
    if (Center == h)
    {
        return ray.Distance(this->center) < this->handleSize;
    }
    if (h < XAxis || h > ZAxis)
    {
        return false;
    }
    return RayNearSegment(ray, line3(this->center, this->GetAxisEnd(h)), this->handleSize);
}

void
ScaleFeature::StartDrag()
{
    TransformFeature::StartDrag();
    this->startDeltaMatrix = this->deltaMatrix;
    this->UpdateHandles();
    line3 ray = this->view->GetMouseRay();
    this->dragHandle = NoHandle;
    // The centre goes first because the axis segments begin there and could claim the same ray.
    if (this->PickHandle(Center, ray))
    {
        this->startMousePosition = this->view->GetMousePosition();
        this->dragHandle = Center;
        this->isInDragMode = true;
        return;
    }
    for (int h = XAxis; h <= ZAxis; h++)
    {
        if (this->PickHandle(h, ray))
        {
            vector3 p, onSegment;
            line3_intersect(ray, line3(this->center, this->GetAxisEnd(h)), p, onSegment);
            // Remembers how far from the axis end the grab was, so that the factor starts near 1
            // instead of jumping.
            this->grabOffset = p - this->GetAxisEnd(h);
            this->dragHandle = h;
            this->isInDragMode = true;
            return;
        }
    }
}

void
ScaleFeature::Drag()
{
    if (!this->isInDragMode)
    {
        return;
    }
    int h = this->dragHandle;
    if (h >= XAxis && h <= ZAxis)
    {
        line3 ray = this->view->GetMouseRay();
        line3 axis(this->center, this->GetAxisEnd(h));
        vector3 q, onRay;
        if (!line3_intersect(axis, ray, q, onRay))
        {
            return;
        }
        vector3 start = this->initialMatrix.pos_component();
        // Example with an axis length of 1.5: a grab right at the end has offset 0, and a nearest
        // axis point 3 units from the centre then gives a factor of 2.
        float f = (q - (start + this->grabOffset)).len() / (this->axisLengthFactor * this->handleSize);
        // within a tenth of the axis length of the centre the factors stay
        if (f > 0.1f || f < -0.1f)
        {
            for (int c = 0; c < 3; c++)
            {
                // For the y axis h is 2: normally only component 1 is set, in plane mode
                // components 0 and 2.
                if ((c == h - 1) != this->planeMode)
                    this->dragScale[c] = f;
            }
        }
    }
    else if (Center == h)
    {
        float d = this->view->GetMousePosition().x - this->startMousePosition.x;
        float s = 1.0f;
        // Left and right are reciprocal and the factor stays above 0: a movement of 0.1 gives 2,
        // one of -0.1 gives 0.5.
        if (d > 0.0f)
            s = 10.0f * d + 1.0f;
        else if (d < 0.0f)
            s = 1.0f / (10.0f * -d + 1.0f);
        this->dragScale.set(s, s, s);
    }
    // The factors count from the grab, so they go onto the start delta; scaling the last frame's
    // result would compound them.
    this->deltaMatrix = this->startDeltaMatrix;
    this->deltaMatrix.scale(this->dragScale);
}

void
ScaleFeature::EndDrag()
{
    this->isInDragMode = false;
    this->dragHandle = NoHandle;
    this->dragScale.set(1.0f, 1.0f, 1.0f);
}

void
ScaleFeature::Render()
{
    this->UpdateHandles();
    line3 ray = this->view->GetMouseRay();
    // A running drag counts as a hover, which keeps other handles from lighting up. Otherwise the
    // first hit wins in StartDrag's order, so the lit handle is the one a click would grab.
    bool hoverFound = this->isInDragMode;

    bool hovered = !hoverFound && this->PickHandle(Center, ray);
    hoverFound = hoverFound || hovered;
    matrix44 box;
    box.scale(vector3(this->handleSize, this->handleSize, this->handleSize));
    box = box * this->orientation;
    box.set_translation(this->center);
    this->view->DrawShape(EditorView::Box, box, (Center == this->dragHandle || hovered) ? HighlightColor() : BoxGrey);

    for (int h = XAxis; h <= ZAxis; h++)
    {
        hovered = !hoverFound && this->PickHandle(h, ray);
        hoverFound = hoverFound || hovered;
        const vector4& color = AxisColor(h, this->AxisHighlighted(h, hovered, this->planeMode));

        float b = 0.5f * this->handleSize;
        matrix44 endBox;
        endBox.scale(vector3(b, b, b));
        endBox = endBox * AxisRotation(h) * this->orientation;
        endBox.set_translation(this->GetAxisEnd(h));
        this->view->DrawShape(EditorView::Box, endBox, color);

        float l = this->handleSize * this->axisLengthFactor * this->dragScale[h - 1];
        matrix44 line;
        line.scale(vector3(l, l, l));
        line = line * AxisRotation(h) * this->orientation;
        line.set_translation(this->center);
        this->view->DrawPrimitives(EditorView::LineList, 1, UnitLine, 3, line, color);
    }
}
} // namespace LevelEditor
