#pragma once
//------------------------------------------------------------------------------
/**
    @class zCamera2

    Projection of a view: perspective (vertical field of view, aspect,
    near and far planes) or orthogonal (view width and height). The
    matrices follow the right-handed convention with depth 0..1 and are
    rebuilt on demand after a setter marked them dirty. The shadow
    projection is the same projection with both planes moved by the shadow
    offset.
*/
#include "engine/mathlib/matrix44.h"

class zCamera2
{
public:
    enum Type
    {
        Perspective = 0,
        Orthogonal = 1,
    };

    zCamera2();
    /// a perspective camera; the angle of view in degrees
    zCamera2(float aov, float aspect, float nearp, float farp);

    /// vertical field of view in degrees
    void SetAngleOfView(float degrees);
    /// in degrees
    float GetAngleOfView() const;
    void SetAspectRatio(float r);
    float GetAspectRatio() const { return this->aspectRatio; }
    void SetNearPlane(float p);
    float GetNearPlane() const { return this->nearPlane; }
    void SetFarPlane(float p);
    float GetFarPlane() const { return this->farPlane; }
    /// a perspective projection (angle in degrees)
    void SetPerspective(float aov, float aspect, float nearp, float farp);
    /// an orthogonal projection of a view width and height
    void SetOrthogonal(float w, float h, float nearp, float farp);
    Type GetType() const { return (Type)this->type; }
    float GetWidth() const { return this->width; }
    float GetHeight() const { return this->height; }
    void SetShadowOffset(float o);
    float GetShadowOffset() const { return this->shadowOffset; }

    /// true until the matrices were rebuilt after the last change
    bool IsProjDirty() const { return this->projDirty; }
    /// rebuilds the matrices; asserts that they are dirty
    void UpdateProjMatrix();
    /// the projection, rebuilt first when dirty
    const matrix44& GetProjection();
    const matrix44& GetInvProjection();
    const matrix44& GetShadowProjection();

private:
    void Changed() { this->projDirty = this->changed = true; }

    int type;
    float width;
    float height;
    float angleOfView;
    float aspectRatio;
    float nearPlane;
    float farPlane;
    bool projDirty;
    bool changed;
    matrix44 projection;
    matrix44 invProjection;
    matrix44 shadowProjection;
    float shadowOffset;
};
