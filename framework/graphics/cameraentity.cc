//------------------------------------------------------------------------------
//  cameraentity.cc
//------------------------------------------------------------------------------
#include "framework/graphics/cameraentity.h"
#include <cmath>
#include "engine/gfx2/zgfxserver2.h"

namespace Graphics
{
// Turns a camera description and the entity transform into view matrices and six frustum planes,
// and drives the rendering of whatever is linked to the camera. Setters raise viewProjDirty and
// the getters rebuild through UpdateViewProjection when they find it raised, so a run of moves
// costs one rebuild. Cell::UpdateLinks asks GetBoxClipStatus which boxes are in view and fills the
// CameraLink array, which the three render methods then walk; linking therefore has to come before
// rendering.
FoundationImplementClass(Graphics::CameraEntity, Graphics::Entity);

CameraEntity::CameraEntity() :
    camera(60.0f, 1.25f, 0.1f, 3000.0f),
    viewProjDirty(true),
    autoAspectRatio(true)
{
    for (int i = 0; i < ViewFrustum::NumPlanes; i++)
    {
        // A zero normal with d = 1 gives every point a distance of 1, so nothing counts as outside
        // before the real planes are derived.
        this->viewFrustum.planes[i].set(0.0f, 0.0f, 0.0f, 1.0f);
    }
    this->visibilityChecker.SetEnabled(false);
}

CameraEntity::~CameraEntity()
{
}

Entity::Type
CameraEntity::GetType() const
{
    return Camera;
}

bbox3
CameraEntity::ViewVolumeBox(const zCamera2& cam)
{
    bbox3 box;
    float n = cam.GetNearPlane();
    float f = cam.GetFarPlane();
    if (zCamera2::Perspective == cam.GetType())
    {
        // Half the opening angle spans half the height, measured at the far plane where the
        // pyramid is widest. With 60 degrees, far 3000 and aspect 1.25, h is 3000 x tan 30 = 1732
        // and w is 2165.
        float h = f * tanf(cam.GetAngleOfView() * 3.1415927f / 180.0f * 0.5f);
        float w = h * cam.GetAspectRatio();
        box.vmin.set(-w, -h, n);
        box.vmax.set(w, h, f);
    }
    else
    {
        // A parallel view has the same width at any depth; its depth here is a fixed large range,
        // not the near and far planes.
        box.vmin.set(-cam.GetWidth() * 0.5f, -cam.GetHeight() * 0.5f, -1000000.0f);
        box.vmax.set(cam.GetWidth() * 0.5f, cam.GetHeight() * 0.5f, 1000000.0f);
    }
    return box;
}

void
CameraEntity::OnActivate()
{
    Entity::OnActivate();
    if (this->autoAspectRatio)
    {
        // Must precede ViewVolumeBox, which multiplies the aspect ratio into the box width.
        this->UpdateAspectRatio();
    }
    this->localBox = ViewVolumeBox(this->camera);
    this->globalBoxDirty = true;
    this->shadowBoxValid = false;
}

void
CameraEntity::SetCamera(const zCamera2& cam)
{
    this->camera = cam;
    this->viewProjDirty = true;
    this->localBox = ViewVolumeBox(this->camera);
    this->globalBoxDirty = true;
    this->shadowBoxValid = false;
    // Comes last, once the new local box is in place and the global box is marked stale.
    this->UpdateCell();
}

// Without a render server the ratio stays as it was. The casts keep the fraction: 1280 x 1024
// gives 1.25, where integer division would give 1. The local box is not rebuilt here.
void
CameraEntity::UpdateAspectRatio()
{
    if (!zGfxServer2::HasInstance())
    {
        return;
    }
    zDisplayMode2 mode = zGfxServer2::Instance()->GetDisplayMode();
    z_assert2(mode.GetWidth() > 0, "this->width > 0");
    z_assert2(mode.GetHeight() > 0, "this->height > 0");
    this->camera.SetAspectRatio((float)mode.GetWidth() / (float)mode.GetHeight());
    this->viewProjDirty = true;
}

void
CameraEntity::SetTransform(const matrix44& m)
{
    this->viewProjDirty = true;
    Entity::SetTransform(m);
}

//------------------------------------------------------------------------------
void
CameraEntity::UpdateViewProjection()
{
    z_assert(this->viewProjDirty);
    this->viewProjDirty = false;
    this->view = this->transform;
    this->view.invert();
    if (this->camera.IsProjDirty())
    {
        this->camera.UpdateProjMatrix();
    }
    this->viewProjection = this->view * this->camera.GetProjection();

    // clip-volume corners back to world space: x, y in -1..1, z in 0..1
    matrix44 inv = this->viewProjection;
    // Inverting the product takes clip space straight to world space. Corner 5 has bits 1 and 4
    // set, so it starts as (1, -1, 1): right, bottom, far.
    inv.invert();
    vector3 c[8];
    for (int i = 0; i < 8; i++)
    {
        vector3 clip((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : 0.0f);
        c[i] = inv.transform_coord(clip);
    }
    // corner index bits: 1 right, 2 top, 4 far
    static const int faces[ViewFrustum::NumPlanes][3] = {
        { 0, 1, 3 },  // near
        { 4, 6, 7 },  // far
        { 0, 2, 6 },  // left
        { 1, 5, 7 },  // right
        { 2, 3, 7 },  // top
        { 0, 4, 5 },  // bottom
    };
    vector3 centre(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 8; i++)
    {
        centre += c[i];
    }
    centre *= 0.125f;
    for (int i = 0; i < ViewFrustum::NumPlanes; i++)
    {
        plane& p = this->viewFrustum.planes[i];
        p.Set(c[faces[i][0]], c[faces[i][1]], c[faces[i][2]]);
        // The side a plane faces depends on the winding of its three corners, so the frustum's
        // centre decides: a plane that puts it at a negative distance is negated, and all six
        // normals end up pointing inward.
        if (p.distance(centre) < 0.0f)
        {
            p.set(-p.a, -p.b, -p.c, -p.d);
        }
    }
}

const matrix44&
CameraEntity::GetView()
{
    if (this->viewProjDirty)
    {
        this->UpdateViewProjection();
    }
    return this->view;
}

const matrix44&
CameraEntity::GetViewProjection()
{
    if (this->viewProjDirty)
    {
        this->UpdateViewProjection();
    }
    return this->viewProjection;
}

const ViewFrustum&
CameraEntity::GetViewFrustum()
{
    if (this->viewProjDirty)
    {
        this->UpdateViewProjection();
    }
    return this->viewFrustum;
}

Entity::ClipStatus
CameraEntity::GetBoxClipStatus(const bbox3& box)
{
    // The cast relies on ViewFrustum::Clip and Entity::ClipStatus numbering their results alike.
    return (ClipStatus)this->GetViewFrustum().Clip(box);
}

//------------------------------------------------------------------------------
void
CameraEntity::OnRenderBefore()
{
    if (zGfxServer2::HasInstance())
    {
        zGfxServer2::Instance()->SetCamera(this->camera);
    }
    const Util::Array<Ptr<Entity>>& links = this->linkArray[CameraLink];
    for (IndexT i = 0; i < links.Size(); i++)
    {
        Entity* link = links[i].get_unsafe();
        z_assert2(link && (link != this), "link && (link != this)");
        link->OnRenderBefore();
    }
}

void
CameraEntity::OnRenderAfter()
{
    const Util::Array<Ptr<Entity>>& links = this->linkArray[CameraLink];
    for (IndexT i = 0; i < links.Size(); i++)
    {
        Entity* link = links[i].get_unsafe();
        z_assert2(link && (link != this), "link && (link != this)");
        link->OnRenderAfter();
    }
}

void
CameraEntity::Render()
{
    const Util::Array<Ptr<Entity>>& links = this->linkArray[CameraLink];
    for (IndexT i = 0; i < links.Size(); i++)
    {
        Entity* link = links[i].get_unsafe();
        // Cell::UpdateLinks passes over invisible entities, so an entity hidden between linking
        // and rendering trips this assert.
        z_assert2(link && (link != this) && (link->GetVisible()), "link && (link != this) && (link->GetVisible())");
        link->Render();
    }
}
} // namespace Graphics
