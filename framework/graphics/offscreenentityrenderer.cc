//------------------------------------------------------------------------------
//  offscreenentityrenderer.cc
//------------------------------------------------------------------------------
#include "framework/graphics/offscreenentityrenderer.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"
#include "foundation/core/debug.h"

namespace Graphics
{
// Renders a hand-picked list of entities and lights through a private camera. The attach and
// remove calls maintain the two lists and switch members without a cell on and off. Render links
// camera, lights and visible entities, runs one scene, then clears the links again, so the link
// setup is rebuilt on every call. Render needs Open first, because the camera exists from Open to
// Close; Close also empties both lists.
FoundationImplementClass(Graphics::OffscreenEntityRenderer, Graphics::OffscreenRendererBase);

//------------------------------------------------------------------------------
OffscreenEntityRenderer::OffscreenEntityRenderer()
{
}

//------------------------------------------------------------------------------
OffscreenEntityRenderer::~OffscreenEntityRenderer()
{
    // Closed here, while the call still reaches this class. The base destructor would release just
    // the render target and leave attached lights and entities active.
    if (this->IsOpen())
    {
        this->Close();
    }
}

//------------------------------------------------------------------------------
void
OffscreenEntityRenderer::Open()
{
    OffscreenRendererBase::Open();
    this->camera = CameraEntity::Create();
}

//------------------------------------------------------------------------------
void
OffscreenEntityRenderer::Close()
{
    this->camera = 0;
    this->RemoveAllLights();
    this->RemoveAllEntities(true);
    OffscreenRendererBase::Close();
}

//------------------------------------------------------------------------------
void
OffscreenEntityRenderer::AttachLight(LightEntity* light)
{
    z_assert(0 != light);
    z_assert(-1 == this->lightEntities.FindIndex(light));
    this->lightEntities.Append(light);
    // Without a cell no level drives the light, so it is activated here. LightEntity::OnActivate
    // asserts that the light is inactive, so one without a cell must not arrive already active.
    if (0 == light->GetCell())
    {
        light->OnActivate();
    }
}

//------------------------------------------------------------------------------
void
OffscreenEntityRenderer::RemoveLight(LightEntity* light)
{
    z_assert(0 != light);
    IndexT index = this->lightEntities.FindIndex(light);
    z_assert(-1 != index);
    // Deactivation comes before the erase, because the array entry may hold the last reference to
    // the light.
    if (0 == light->GetCell())
    {
        light->OnDeactivate();
    }
    this->lightEntities.EraseIndex(index);
}

//------------------------------------------------------------------------------
void
OffscreenEntityRenderer::RemoveAllLights()
{
    // Runs from the end so that an erase does not move the entries still to come: three lights go
    // in the order 2, 1, 0. An empty array starts at -1 and the loop is skipped.
    for (IndexT i = this->lightEntities.Size() - 1; i >= 0; i--)
    {
        this->RemoveLight(this->lightEntities[i].get());
    }
}

//------------------------------------------------------------------------------
void
OffscreenEntityRenderer::AttachEntity(Entity* entity, bool activate)
{
    z_assert(0 != entity);
    z_assert(-1 == this->graphicsEntities.FindIndex(entity));
    this->graphicsEntities.Append(entity);
    if (activate && 0 == entity->GetCell())
    {
        entity->OnActivate();
    }
}

//------------------------------------------------------------------------------
void
OffscreenEntityRenderer::RemoveEntity(Entity* entity, bool deactivate)
{
    z_assert(0 != entity);
    IndexT index = this->graphicsEntities.FindIndex(entity);
    z_assert(-1 != index);
    if (deactivate && 0 == entity->GetCell())
    {
        entity->OnDeactivate();
    }
    this->graphicsEntities.EraseIndex(index);
}

//------------------------------------------------------------------------------
void
OffscreenEntityRenderer::RemoveAllEntities(bool deactivate)
{
    for (IndexT i = this->graphicsEntities.Size() - 1; i >= 0; i--)
    {
        this->RemoveEntity(this->graphicsEntities[i].get(), deactivate);
    }
}

//------------------------------------------------------------------------------
void
OffscreenEntityRenderer::LinkEntities()
{
    CameraEntity* cam = this->camera.get();
    for (IndexT i = 0; i < this->lightEntities.Size(); i++)
    {
        // Lights are linked without asking GetVisible, unlike the entities below. Links are set in
        // both directions, so either side can find the other.
        LightEntity* light = this->lightEntities[i].get();
        cam->AddLink(Entity::CameraLink, light);
        light->AddLink(Entity::CameraLink, cam);
        light->SetRenderFlag(zRenderContext::ShapeVisible, true);
    }
    for (IndexT i = 0; i < this->graphicsEntities.Size(); i++)
    {
        Entity* entity = this->graphicsEntities[i].get();
        // A hidden entity gets no link to the camera or to a light in this call, but it stays in
        // the list and is asked again next time.
        if (!entity->GetVisible())
        {
            continue;
        }
        cam->AddLink(Entity::CameraLink, entity);
        entity->AddLink(Entity::CameraLink, cam);
        entity->SetRenderFlag(zRenderContext::ShapeVisible, true);
        for (IndexT l = 0; l < this->lightEntities.Size(); l++)
        {
            // Pairs the lights with the entity without a range test: 3 lights and 10 visible
            // entities make 30 pairs and 60 AddLink calls.
            LightEntity* light = this->lightEntities[l].get();
            light->AddLink(Entity::LightLink, entity);
            entity->AddLink(Entity::LightLink, light);
        }
    }
}

//------------------------------------------------------------------------------
void
OffscreenEntityRenderer::UnlinkEntities()
{
    this->camera->ClearLinks(Entity::CameraLink);
    this->camera->ClearLinks(Entity::LightLink);
    for (IndexT i = 0; i < this->lightEntities.Size(); i++)
    {
        this->lightEntities[i]->ClearLinks(Entity::CameraLink);
        this->lightEntities[i]->ClearLinks(Entity::LightLink);
    }
    for (IndexT i = 0; i < this->graphicsEntities.Size(); i++)
    {
        this->graphicsEntities[i]->ClearLinks(Entity::CameraLink);
        this->graphicsEntities[i]->ClearLinks(Entity::LightLink);
    }
}

//------------------------------------------------------------------------------
void
OffscreenEntityRenderer::Render()
{
    OffscreenRendererBase::Render();
    this->BeginRender();
    this->LinkEntities();
    zSceneServer* scene = zSceneServer::Instance();
    // If the scene cannot begin, drawing is skipped, but the unlinking and EndRender below still
    // run: neither the links nor the redirected section may outlive this call.
    if (scene->BeginScene(this->camera->GetTransform()))
    {
        this->camera->OnRenderBefore();
        // The camera is the one object rendered by hand; lights and entities hang on it through
        // the links made above.
        this->camera->Render();
        scene->EndScene();
        scene->RenderScene();
        zGfxServer2::Instance()->EndScene();
        zGfxServer2::Instance()->EndFrame();
    }
    this->UnlinkEntities();
    this->EndRender();
}
} // namespace Graphics
