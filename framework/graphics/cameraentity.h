#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::CameraEntity

    The point of view of a level: a camera description, and view,
    view-projection and frustum derived from the entity transform (kept
    stale after a move until one of them is asked for). The level links
    visible entities to it; it hands OnRenderBefore and Render on to every
    linked entity. It has no resource and is never culled by the
    visibility system.
*/
#include "engine/gfx2/zcamera2.h"
#include "framework/graphics/entity.h"

namespace Graphics
{
class CameraEntity : public Entity
{
    FoundationDeclareClass(CameraEntity);
public:
    CameraEntity();

    Type GetType() const override;
    /// base, then the display's aspect ratio and the view-volume box
    void OnActivate() override;
    /// the camera to the render server, then every linked entity's hook
    void OnRenderBefore() override;
    void OnRenderAfter() override;
    /// renders every linked entity
    void Render() override;
    void SetTransform(const matrix44& m) override;
    /// the box against the view frustum
    ClipStatus GetBoxClipStatus(const bbox3& box) override;

    /// copies the description; the local box becomes its view volume
    void SetCamera(const zCamera2& cam);
    zCamera2& GetCameraDesc() { return this->camera; }
    const matrix44& GetView();
    const matrix44& GetViewProjection();
    const ViewFrustum& GetViewFrustum();
    /// aspect ratio = display width / height
    void UpdateAspectRatio();
    void SetAutoAspectRatio(bool b) { this->autoAspectRatio = b; }
    bool GetAutoAspectRatio() const { return this->autoAspectRatio; }
    /// the view volume of a camera description, in view space
    static bbox3 ViewVolumeBox(const zCamera2& cam);

protected:
    ~CameraEntity() override;

private:
    void UpdateViewProjection();

    zCamera2 camera;
    matrix44 viewProjection;
    matrix44 view;
    ViewFrustum viewFrustum;
    bool viewProjDirty;
    bool autoAspectRatio;
};
} // namespace Graphics

FoundationRegisterClass(Graphics::CameraEntity);
