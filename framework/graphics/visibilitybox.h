#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::VisibilityBox

    A hand-placed oriented box of a level: the unit cube under its
    transform. While the camera is inside boxes, only those and the
    neighbours of theirs that lie in the view are visible, and entities
    that touch boxes are drawn only when one of their boxes is visible.
*/
#include "engine/mathlib/matrix44.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "framework/foundation/refcounted.h"
#include "framework/graphics/planevolume.h"

namespace Graphics
{
class VisibilityBox : public Foundation::RefCounted
{
    FoundationDeclareClass(VisibilityBox);
public:
    VisibilityBox();

    /// the box's matrix; rebuilds its planes
    void SetTransform(const matrix44& m);
    const matrix44& GetTransform() const { return this->transform; }
    const PlaneVolume& GetPlaneVolume() const { return this->planeVolume; }
    /// true when the point is inside the box
    bool Contains(const vector3& point) const;
    /// true when the other box's cube touches this one
    bool Touches(const VisibilityBox* other) const;
    /// true when the cube touches the view volume (planes with inward normals)
    bool TouchesFrustum(const plane* frustumPlanes, int numPlanes) const;
    /// true when the axis-aligned box touches this one
    bool TouchesBox(const bbox3& box) const;

    /// boxes that touch this one, set by the visibility server
    const Util::Array<Ptr<VisibilityBox>>& GetNeighbours() const { return this->neighbours; }
    void AddNeighbour(VisibilityBox* box) { this->neighbours.Append(box); }
    /// server side: attached to the visibility server (neighbours dropped on detach)
    void SetAttachedToServer(bool b);
    bool IsAttachedToServer() const { return this->isAttachedToServer; }

    /// state of the current frame, kept by the visibility server
    void SetVisible(bool b) { this->visible = b; }
    bool IsVisible() const { return this->visible; }
    void SetContainsCamera(bool b) { this->containsCamera = b; }
    bool ContainsCamera() const { return this->containsCamera; }
    void SetReached(bool b) { this->reached = b; }
    bool IsReached() const { return this->reached; }

protected:
    ~VisibilityBox() override;

private:
    matrix44 transform;
    PlaneVolume planeVolume;
    Util::Array<Ptr<VisibilityBox>> neighbours;
    bool isAttachedToServer;
    bool visible;
    bool containsCamera;
    bool reached;
};
} // namespace Graphics
FoundationRegisterClass(Graphics::VisibilityBox);
