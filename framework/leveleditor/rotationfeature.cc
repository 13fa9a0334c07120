//------------------------------------------------------------------------------
//  leveleditor/rotationfeature.cc
//
//  Where the mouse ray runs parallel to a ring's plane, or the grab point or
//  the current ring point lies on the centre, no drag starts on that ring
//  and a drag frame leaves the delta as it was. A ring whose plane faces
//  the camera is drawn as a whole circle from a vector perpendicular to
//  its axis.
//------------------------------------------------------------------------------
#include "framework/leveleditor/rotationfeature.h"
#include "framework/leveleditor/editorview.h"

// Rotates by dragging rings around a centre: one for each object axis and an outer one facing the
// camera. Render calls UpdateHandles, which derives centre, size, axes and ring planes from the
// initial matrix, the delta and the view; StartDrag and Drag work with the values last stored.
// StartDrag chooses a ring and keeps the grab point relative to the centre, Drag measures the
// angle from there to the current ring point and rebuilds deltaMatrix, and EndDrag leaves that
// matrix in place.
FoundationImplementClass(LevelEditor::RotationFeature, LevelEditor::TransformFeature);

namespace LevelEditor
{
namespace
{
const int CircleSegments = 40;
const float Pi = 3.1415927f;
const float TwoPi = 6.2831855f;
const float HalfPi = 1.5707964f;
/// how far from a ring's great circle a grab point may lie, in radians
const float RingTolerance = 0.2f;
const vector4 SilhouetteGrey(0.5f, 0.5f, 0.5f, 1.0f);
const vector4 OuterRingBlue(0.5f, 0.5f, 1.0f, 1.0f);

// Takes its argument by value, since norm changes a vector in place.
vector3
Normalized(vector3 v)
{
    v.norm();
    return v;
}
} // namespace

RotationFeature::RotationFeature() :
    handleSize(0.0f),
    outerRingFactor(1.2f),
    axisLengthFactor(5.0f),
    xRingPlane(0.0f, 0.0f, 0.0f, 1.0f),
    yRingPlane(0.0f, 0.0f, 0.0f, 1.0f),
    zRingPlane(0.0f, 0.0f, 0.0f, 1.0f),
    viewPlane(0.0f, 0.0f, 0.0f, 1.0f),
    dragAngle(0.0f)
{
}

RotationFeature::~RotationFeature() {}

void
RotationFeature::DecomposeInitialMatrix()
{
    Decompose(this->initialMatrix, this->position, this->axisScale, this->orientation);
}

void
RotationFeature::UpdateHandles()
{
    this->DecomposeInitialMatrix();
    // the centre first, so the size belongs to this frame's position
    this->center = this->position;
    // Growing with the camera distance keeps the apparent size steady: twice as far away gives
    // twice the size.
    this->handleSize = vector3::Distance(this->view->GetCameraPosition(), this->center) * HandleSizeFactor;
    // The delta turns the axes as well, so the rings follow the object during a drag.
    this->xAxis = this->deltaMatrix.TransformCoord(this->orientation.TransformCoord(vector3(1.0f, 0.0f, 0.0f)));
    this->yAxis = this->deltaMatrix.TransformCoord(this->orientation.TransformCoord(vector3(0.0f, 1.0f, 0.0f)));
    this->zAxis = this->deltaMatrix.TransformCoord(this->orientation.TransformCoord(vector3(0.0f, 0.0f, 1.0f)));
    const vector3& c = this->center;
    this->xRingPlane.Set(c, c + this->yAxis, c + this->zAxis);
    this->yRingPlane.Set(c, c + this->xAxis, c + this->zAxis);
    this->zRingPlane.Set(c, c + this->xAxis, c + this->yAxis);
    vector3 v = this->view->GetViewDirection();
    vector3 o = v.findortho();
    // Both spanning vectors are perpendicular to v, so the plane faces along the view direction.
    this->viewPlane.Set(c, c + o, c + vector3::cross(v, o));
}

const plane&
RotationFeature::RingPlane(int h) const
{
    switch (h)
    {
    case XAxis: return this->xRingPlane;
    case YAxis: return this->yRingPlane;
    case ZAxis: return this->zRingPlane;
    default: return this->viewPlane;
    }
}

vector3
RotationFeature::SphereGrab(const line3& ray) const
{
    float r = this->GetSphereRadius();
    float d = ray.Distance(this->center);
    vector3 p = ray.ipol(ray.closestparam(this->center));
    // Steps back from the closest point to where the ray enters the sphere: r = 5 and d = 3 give 4
    // units. A ray that misses keeps its closest point.
    if (r > d)
    {
        return p - Normalized(ray.m) * z_sqrt(r * r - d * d);
    }
    return p;
}

bool
RotationFeature::PickHandle(int h, const line3& ray, const vector3& grabDir) const
{
    float d = ray.Distance(this->center);
    // Inside the sphere's outline only the axis rings can be hit, outside it only the outer ring.
    if (d < this->GetSphereRadius())
    {
        if (h < XAxis || h > ZAxis)
        {
            return false;
        }
        vector3 w = Normalized(this->RingPlane(h).normal());
        // The clamp keeps a rounding error from leaving the range of acos. A point on the ring is
        // at a right angle to the normal: a = 1.45 is off by about 0.12 and hits, a = 1.3 is off
        // by about 0.27 and misses.
        float a = z_acos(z_clamp(w % grabDir, -1.0f, 1.0f));
        return z_fabs(HalfPi - a) < RingTolerance;
    }
    float ro = this->GetOuterRingRadius();
    float band = 0.5f * this->handleSize;
    return Center == h && d > ro - band && d < ro + band;
}

bool
RotationFeature::PickHandle(int h, const line3& ray) const
{
    return this->PickHandle(h, ray, Normalized(this->SphereGrab(ray) - this->center));
}

bool
RotationFeature::GetRingPoint(int h, const line3& ray, vector3& point) const
{
    float s;
    if (!this->RingPlane(h).intersect(ray, s))
    {
        return false;
    }
    // Stored relative to the centre, so its direction gives the angle and its length shows whether
    // that direction is usable.
    point = ray.ipol(s) - this->center;
    return true;
}

void
RotationFeature::StartDrag()
{
    TransformFeature::StartDrag();
    // Copied after the base call, so Drag turns on from the delta which that call leaves.
    this->startDeltaMatrix = this->deltaMatrix;
    this->xAxisAtStart = this->xAxis;
    this->yAxisAtStart = this->yAxis;
    this->zAxisAtStart = this->zAxis;
    this->isInDragMode = false;
    this->dragHandle = NoHandle;
    this->dragAngle = 0.0f;

    line3 ray = this->view->GetMouseRay();
    this->startVector = this->SphereGrab(ray) - this->center;
    vector3 u = Normalized(this->startVector);
    // The first match wins, so where rings cross, X goes before Y and Y before Z.
    for (int h = XAxis; h <= Center; h++)
    {
        vector3 ringPoint;
        if (this->PickHandle(h, ray, u) && this->GetRingPoint(h, ray, ringPoint) && ringPoint.len() > z_tiny)
        {
            this->startVector = ringPoint;
            this->dragHandle = h;
            this->isInDragMode = true;
            return;
        }
    }
}

void
RotationFeature::Drag()
{
    if (!this->isInDragMode)
    {
        return;
    }
    vector3 q;
    if (!this->GetRingPoint(this->dragHandle, this->view->GetMouseRay(), q) || q.len() <= z_tiny)
    {
        return;
    }
    vector3 a;
    switch (this->dragHandle)
    {
    // The copies from StartDrag are used because UpdateHandles recomputes the live axes from the
    // changing delta.
    case XAxis: a = this->xAxisAtStart; break;
    case YAxis: a = this->yAxisAtStart; break;
    case ZAxis: a = this->zAxisAtStart; break;
    default: a = this->viewPlane.normal(); break;
    }
    a.norm();
    float alpha = z_angle(q, this->startVector);
    // the clockwise quarter turn of the start tells on which side q lies
    vector3 ref = this->startVector;
    ref.Rotate(a, -HalfPi);
    // z_angle alone does not tell the direction. On ref's side alpha stands; on the other it
    // becomes the rest of a full turn, so 1.0 turns into about 5.28. Zero is left out, since
    // rounding in the second angle could make a full turn of it.
    if (alpha > 0.0f && z_angle(ref, q) > HalfPi)
    {
        alpha = TwoPi - alpha;
    }
    this->dragAngle = alpha;
    // Restarting from the stored delta keeps frames from adding up: angles of 0.3 and then 0.5
    // give 0.5, not 0.8.
    this->deltaMatrix = this->startDeltaMatrix;
    this->deltaMatrix.rotate(a, alpha);
}

void
RotationFeature::EndDrag()
{
    this->isInDragMode = false;
    this->dragHandle = NoHandle;
}

void
RotationFeature::DrawCircle(const vector3& startVector, const vector3& axis, float step, const vector4& color)
{
    // Each segment stores both end points with three floats each, 240 floats in all; neighbours
    // repeat their shared point, as a line list requires.
    float vertices[CircleSegments * 2 * 3];
    for (int k = 0; k < CircleSegments; k++)
    {
        for (int e = 0; e < 2; e++)
        {
            vector3 p = startVector;
            // The step sets the arc: 40 steps of TwoPi / 40 close the circle, 40 steps of Pi / 40
            // give half of it.
            p.Rotate(axis, (float)(k + e) * step);
            p += this->center;
            float* out = vertices + (k * 2 + e) * 3;
            out[0] = p.x;
            out[1] = p.y;
            out[2] = p.z;
        }
    }
    this->view->DrawPrimitives(EditorView::LineList, CircleSegments, vertices, 3, matrix44(), color);
}

void
RotationFeature::Render()
{
    // Has to come first, as picking and drawing below read the centre, axes and planes it sets.
    this->UpdateHandles();
    // Starting as true during a drag switches hovering off, so only the dragged ring is
    // highlighted.
    bool hoverFound = this->isInDragMode;
    line3 ray = this->view->GetMouseRay();
    vector3 u = Normalized(this->SphereGrab(ray) - this->center);
    float rs = this->GetSphereRadius();
    vector3 w = Normalized(this->viewPlane.normal());
    vector3 ortho = Normalized(w.findortho());

    this->DrawCircle(ortho * rs, w, TwoPi / CircleSegments, SilhouetteGrey);

    const vector3* axes[3] = { &this->xAxis, &this->yAxis, &this->zAxis };
    for (int h = XAxis; h <= ZAxis; h++)
    {
        vector3 axis = Normalized(*axes[h - 1]);
        line3 crossing;
        vector3 start;
        float step;
        if (this->viewPlane.intersectplane(this->RingPlane(h), crossing) && crossing.m.len() > z_tiny)
        {
            // the half ring from one crossing with the view plane to the other
            start = Normalized(crossing.m) * rs;
            // The Y plane is spanned by X and Z, whose cross product points along -Y, while the
            // other two normals follow their axes. Its crossing direction is therefore reversed,
            // and the opposite sweep keeps the half ring on the same side as the others.
            step = ((YAxis == h) ? Pi : -Pi) / CircleSegments;
        }
        else
        {
            // seen along its axis: the whole ring lies on the camera's side
            start = Normalized(axis.findortho()) * rs;
            step = TwoPi / CircleSegments;
        }
        // Tested in the order StartDrag uses, and at most one ring lights up.
        bool hovered = !hoverFound && this->PickHandle(h, ray, u);
        hoverFound = hoverFound || hovered;
        this->DrawCircle(start, axis, step, AxisColor(h, h == this->dragHandle || hovered));
    }

    bool hovered = !hoverFound && this->PickHandle(Center, ray, u);
    this->DrawCircle(ortho * this->GetOuterRingRadius(), w, TwoPi / CircleSegments,
                     (Center == this->dragHandle || hovered) ? HighlightColor() : OuterRingBlue);
}
} // namespace LevelEditor
