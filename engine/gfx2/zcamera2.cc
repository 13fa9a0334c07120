//------------------------------------------------------------------------------
//  zcamera2.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zcamera2.h"
#include "foundation/core/debug.h"

namespace
{
// Angles are stored in radians and cross the public interface in degrees; 60 degrees are stored as
// about 1.0472.
const float DegToRad = 3.14159265358979323846f / 180.0f;
}

//------------------------------------------------------------------------------
zCamera2::zCamera2() :
    type(Perspective),
    width(0.0f),
    height(0.0f),
    angleOfView(60.0f * DegToRad),
    aspectRatio(4.0f / 3.0f),
    nearPlane(0.1f),
    farPlane(5000.0f),
    projDirty(true),
    changed(true),
    shadowOffset(0.00007f)
{
}

//------------------------------------------------------------------------------
zCamera2::zCamera2(float aov, float aspect, float nearp, float farp) : zCamera2()
{
    // The default constructor has already run and marked the matrices dirty, so plain assignments
    // are enough and Changed is not needed.
    this->angleOfView = aov * DegToRad;
    this->aspectRatio = aspect;
    this->nearPlane = nearp;
    this->farPlane = farp;
}

//------------------------------------------------------------------------------
void
zCamera2::SetAngleOfView(float degrees)
{
    // The type is left as it is. In an orthogonal camera the new angle is only kept, and it shows
    // once SetPerspective has switched the type, which sets its own angle as well.
    this->angleOfView = degrees * DegToRad;
    this->Changed();
}

//------------------------------------------------------------------------------
float
zCamera2::GetAngleOfView() const
{
    // The value is converted back from radians, so it can differ from the one that was set by a
    // rounding error. Compare it with a tolerance.
    return this->angleOfView / DegToRad;
}

//------------------------------------------------------------------------------
void
zCamera2::SetAspectRatio(float r)
{
    // Only the perspective matrices use this ratio; the orthogonal ones take their shape from
    // width and height.
    this->aspectRatio = r;
    this->Changed();
}

//------------------------------------------------------------------------------
void
zCamera2::SetNearPlane(float p)
{
    this->nearPlane = p;
    this->Changed();
}

//------------------------------------------------------------------------------
void
zCamera2::SetFarPlane(float p)
{
    this->farPlane = p;
    this->Changed();
}

//------------------------------------------------------------------------------
void
zCamera2::SetPerspective(float aov, float aspect, float nearp, float farp)
{
    // Width and height keep their old values, which the perspective branch of UpdateProjMatrix
    // does not read.
    this->type = Perspective;
    this->angleOfView = aov * DegToRad;
    this->aspectRatio = aspect;
    this->nearPlane = nearp;
    this->farPlane = farp;
    this->Changed();
}

//------------------------------------------------------------------------------
void
zCamera2::SetOrthogonal(float w, float h, float nearp, float farp)
{
    // The angle and the aspect ratio are left alone, so GetAspectRatio does not describe the ratio
    // of w to h given here.
    this->type = Orthogonal;
    this->width = w;
    this->height = h;
    this->nearPlane = nearp;
    this->farPlane = farp;
    this->Changed();
}

//------------------------------------------------------------------------------
void
zCamera2::SetShadowOffset(float o)
{
    this->shadowOffset = o;
    this->Changed();
}

//------------------------------------------------------------------------------
void
zCamera2::UpdateProjMatrix()
{
    // The getters check the flag first; a direct caller has to do so too, as a second call without
    // a change in between asserts.
    z_assert(this->projDirty);
    this->projDirty = false;
    // Both planes move towards the viewer by a positive offset: a near plane of 0.1 with the
    // default offset becomes 0.09993. In a perspective camera the near plane has to be greater
    // than the offset, because the projection needs a positive near distance.
    float sn = this->nearPlane - this->shadowOffset;
    float sf = this->farPlane - this->shadowOffset;
    if (Perspective == this->type)
    {
        this->projection.perspFovRh(this->angleOfView, this->aspectRatio, this->nearPlane, this->farPlane);
        this->shadowProjection.perspFovRh(this->angleOfView, this->aspectRatio, sn, sf);
    }
    else
    {
        this->projection.orthoRh(this->width, this->height, this->nearPlane, this->farPlane);
        this->shadowProjection.orthoRh(this->width, this->height, sn, sf);
    }
    // The inverse belongs to the normal projection, not the shadow one. It is copied first because
    // invert works in place.
    this->invProjection = this->projection;
    this->invProjection.invert();
}

//------------------------------------------------------------------------------
const matrix44&
zCamera2::GetProjection()
{
    // The first getter called after a change rebuilds all three matrices, and the others then find
    // them ready. The returned reference points into the camera, so its contents change with a
    // later rebuild; copy the matrix to keep it.
    if (this->projDirty)
    {
        this->UpdateProjMatrix();
    }
    return this->projection;
}

//------------------------------------------------------------------------------
const matrix44&
zCamera2::GetInvProjection()
{
    if (this->projDirty)
    {
        this->UpdateProjMatrix();
    }
    return this->invProjection;
}

//------------------------------------------------------------------------------
const matrix44&
zCamera2::GetShadowProjection()
{
    if (this->projDirty)
    {
        this->UpdateProjMatrix();
    }
    return this->shadowProjection;
}
