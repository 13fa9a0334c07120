//------------------------------------------------------------------------------
//  leveleditor/translatefeature.cc
//
//  Where the mouse ray runs parallel to the line or plane a step needs,
//  that step does nothing: no handle is picked, no drag starts and a drag
//  frame leaves the delta as it was.
//------------------------------------------------------------------------------
#include "framework/leveleditor/translatefeature.h"
#include "engine/mathlib/line3closest.h"
#include "engine/mathlib/plane.h"
#include "framework/leveleditor/editorview.h"

// Turns mouse drags on the gizmo into the translation of the delta matrix. StartDrag refreshes the
// handles, picks one and stores the offset between the grab point and the handle; Drag takes that
// offset out again, so the object does not jump when grabbed. Drag works out the translation from
// the object's initial position rather than adding up mouse steps, so errors do not build up over
// frames. Render refreshes the centre and handle size that the next Drag reads.
FoundationImplementClass(LevelEditor::TranslateFeature, LevelEditor::TransformFeature);

namespace LevelEditor
{
namespace
{
// unit arrow along +x: a fan of 4 triangles for the head, one line for the shaft
const float ArrowHead[] = {
    1.0f, 0.0f, 0.0f,  0.0f, 0.2f, 0.2f,  0.0f, 0.2f, -0.2f,
    0.0f, -0.2f, -0.2f,  0.0f, -0.2f, 0.2f,  0.0f, 0.2f, 0.2f,
};
const float Shaft[] = { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
const vector4 BoxGrey(0.5f, 0.5f, 0.5f, 0.5f);

/// unit vector of an axis handle
vector3
AxisVector(int h)
{
    return vector3(1 == h ? 1.0f : 0.0f, 2 == h ? 1.0f : 0.0f, 3 == h ? 1.0f : 0.0f);
}
} // namespace

TranslateFeature::TranslateFeature() :
    handleSize(0.0f),
    axisLengthFactor(5.0f),
    dragAxisLength(0.0f),
    followSurface(false),
    planeMode(false),
    freeDragRequested(false)
{
}

TranslateFeature::~TranslateFeature() {}

void
TranslateFeature::SetPlaneMode(bool b)
{
    // Drag chooses between line and plane movement each frame, so a change midway would switch the
    // constraint under a running drag.
    z_assert(!this->HasValidDrag());
    this->planeMode = b;
}

void
TranslateFeature::UpdateHandles()
{
    // Adding the two translations makes the gizmo follow the object during a drag: a start x of 10
    // and a delta x of 2 put it at 12.
    this->center = this->initialMatrix.pos_component() + this->deltaMatrix.pos_component();
    this->handleSize = vector3::Distance(this->view->GetCameraPosition(), this->center) * HandleSizeFactor;
    float l = this->axisLengthFactor * this->handleSize;
    this->xAxisEnd = this->center + vector3(l, 0.0f, 0.0f);
    this->yAxisEnd = this->center + vector3(0.0f, l, 0.0f);
    this->zAxisEnd = this->center + vector3(0.0f, 0.0f, l);
}

const vector3&
TranslateFeature::AxisEnd(int h) const
{
    return (1 == h) ? this->xAxisEnd : ((2 == h) ? this->yAxisEnd : this->zAxisEnd);
}

line3
TranslateFeature::AxisSegment(int h) const
{
    // The arrow head reaches one handle size beyond the axis end, and the segment includes it:
    // with a handle size of 0.3 it is 1.8 long rather than 1.5.
    return line3(this->center, this->AxisEnd(h) + AxisVector(h) * this->handleSize);
}

bool
TranslateFeature::PickHandle(int h, const line3& ray) const
{
    if (Center == h)
    {
        return ray.Distance(this->center) < this->handleSize;
    }
    if (h < XAxis || h > ZAxis)
    {
        return false;
    }
    return RayNearSegment(ray, this->AxisSegment(h), this->handleSize);
}

bool
TranslateFeature::ViewPlaneHit(const vector3& p, const line3& ray, vector3& hit)
{
    vector3 v = this->view->GetViewDirection();
    // Two directions at right angles to the view direction and to each other span the plane
    // through p that faces the camera.
    vector3 o = v.findortho();
    plane viewPlane(p, p + o, p + vector3::cross(v, o));
    float s;
    if (!viewPlane.intersect(ray, s))
    {
        return false;
    }
    hit = ray.ipol(s);
    return true;
}

void
TranslateFeature::StartDrag()
{
    TransformFeature::StartDrag();
    this->UpdateHandles();
    line3 ray = this->view->GetMouseRay();
    this->dragHandle = NoHandle;
    // A requested free drag returns before the arrows are tried. The request is cleared only once
    // a drag has begun, so it stays set for the next StartDrag when the ray does not meet the
    // plane.
    if (this->PickHandle(Center, ray) || this->freeDragRequested)
    {
        vector3 grab;
        if (this->ViewPlaneHit(this->center, ray, grab))
        {
            // Drag adds this back to the plane hit, so the object keeps its distance from the
            // mouse point.
            this->dragOffset = this->center - grab;
            this->dragHandle = Center;
            this->isInDragMode = true;
            this->freeDragRequested = false;
        }
        return;
    }
    for (int h = XAxis; h <= ZAxis; h++)
    {
        if (this->PickHandle(h, ray))
        {
            vector3 p, onSegment;
            line3_intersect(ray, this->AxisSegment(h), p, onSegment);
            this->dragAxisLength = this->axisLengthFactor * this->handleSize;
            this->dragOffset = p - this->AxisEnd(h);
            this->dragHandle = h;
            this->isInDragMode = true;
            return;
        }
    }
}

void
TranslateFeature::Drag()
{
    if (!this->isInDragMode)
    {
        return;
    }
    // Starting from the current delta lets the components that a branch does not write keep their
    // earlier movement.
    vector3 t = this->deltaMatrix.pos_component();
    line3 ray = this->view->GetMouseRay();
    vector3 start = this->initialMatrix.pos_component();
    int h = this->dragHandle;
    if (h >= XAxis && h <= ZAxis && !this->planeMode)
    {
        line3 axis(this->center, this->AxisEnd(h));
        vector3 q, onRay;
        if (!line3_intersect(axis, ray, q, onRay))
        {
            return;
        }
        int c = h - 1;
        // Example along x with the start at 10 and an axis length of 1.5: the arrow ends at 11.5,
        // and a grab at 11.7 stores the offset 0.2. When the nearest axis point reaches 13.7, the
        // delta is 13.7 - (10 + 0.2 + 1.5) = 2.
        t[c] = q[c] - (start[c] + this->dragOffset[c] + this->axisLengthFactor * this->handleSize);
    }
    else if (h >= XAxis && h <= ZAxis)
    {
        // Leads from the centre to the grab point, so the plane passes through that point at right
        // angles to the dragged axis. The handles a and b are the two other axes, 1 and 3 when h
        // is 2.
        vector3 w = AxisVector(h) * this->dragAxisLength + this->dragOffset;
        int a = (1 == h) ? 2 : 1;
        int b = (3 == h) ? 2 : 3;
        plane dragPlane(this->center + w, this->AxisEnd(a) + w, this->AxisEnd(b) + w);
        float s;
        if (!dragPlane.intersect(ray, s))
        {
            return;
        }
        // The axis length need not be subtracted, because it only affects the component along h,
        // which the loop leaves alone.
        vector3 p = ray.ipol(s) - this->dragOffset - start;
        for (int c = 0; c < 3; c++)
        {
            if (c != h - 1)
                t[c] = p[c];
        }
    }
    else if (Center == h && this->followSurface)
    {
        vector3 surface;
        if (!this->view->GetSurfacePoint(surface))
        {
            return;
        }
        // No grab offset goes in here: the object's origin lands on the surface point itself.
        t = surface - start;
    }
    else if (Center == h)
    {
        vector3 hit;
        // The plane stays where the object was when the drag began, which matches the plane
        // StartDrag measured the offset on.
        if (!this->ViewPlaneHit(this->combinedMatrix.pos_component(), ray, hit))
        {
            return;
        }
        t = hit + this->dragOffset - start;
    }
    this->deltaMatrix.set_translation(t);
}

void
TranslateFeature::EndDrag()
{
    this->isInDragMode = false;
    this->dragHandle = NoHandle;
}

void
TranslateFeature::Render()
{
    this->UpdateHandles();
    line3 ray = this->view->GetMouseRay();
    // While a drag runs no handle is tested for hovering; otherwise the first hit in StartDrag's
    // order is lit.
    bool hoverFound = this->isInDragMode;

    bool hovered = !hoverFound && this->PickHandle(Center, ray);
    hoverFound = hoverFound || hovered;
    matrix44 box;
    box.scale(vector3(this->handleSize, this->handleSize, this->handleSize));
    box.set_translation(this->center);
    this->view->DrawShape(EditorView::Box, box, (Center == this->dragHandle || hovered) ? HighlightColor() : BoxGrey);

    for (int h = XAxis; h <= ZAxis; h++)
    {
        hovered = !hoverFound && this->PickHandle(h, ray);
        hoverFound = hoverFound || hovered;
        const vector4& color = AxisColor(h, this->AxisHighlighted(h, hovered, this->planeMode));

        matrix44 head = AxisRotation(h);
        head.scale(vector3(this->handleSize, this->handleSize, this->handleSize));
        head.set_translation(this->AxisEnd(h));
        this->view->DrawPrimitives(EditorView::TriangleFan, 4, ArrowHead, 3, head, color);

        // The shaft ends at the axis end, where the base of the arrow head sits.
        float l = this->handleSize * this->axisLengthFactor;
        matrix44 shaft = AxisRotation(h);
        shaft.scale(vector3(l, l, l));
        shaft.set_translation(this->center);
        this->view->DrawPrimitives(EditorView::LineList, 1, Shaft, 3, shaft, color);
    }
}
} // namespace LevelEditor
