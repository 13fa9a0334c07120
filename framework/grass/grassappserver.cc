//------------------------------------------------------------------------------
//  grassappserver.cc
//------------------------------------------------------------------------------
#include "framework/grass/grassappserver.h"
#include "engine/gfx2/zgfxserver2.h"
#include "framework/graphics/entity.h"
#include "framework/grass/grassrenderer.h"

namespace Vegetation
{
// Passes the world services' grass calls on to a renderer that exists only while it is wanted.
// Entities are offered one by one, and the first that declares grass makes the renderer. OpenGrass
// notes that grass should run and opens the renderer now or, if there is none yet, when it is
// made. CloseGrass forgets both, so the next world starts afresh.
FoundationImplementClass(Vegetation::GrassAppServer, Application::AppServer);
ApplicationRegisterServer("Grass", Vegetation::GrassAppServer, false);

GrassAppServer::GrassAppServer() :
    openRequested(false)
{
}

GrassAppServer::~GrassAppServer()
{
    if (this->isOpen)
    {
        this->Close();
    }
}

GrassRenderer*
GrassAppServer::GetRenderer() const
{
    return this->renderer.get_unsafe();
}

bool
GrassAppServer::Open()
{
    Managers::WorldServices::SetGrass(this);
    return AppServer::Open();
}

void
GrassAppServer::Close()
{
    // Grass is closed while this server is still the registered grass service and the base class
    // is still open.
    this->CloseGrass();
    Managers::WorldServices::SetGrass(0);
    AppServer::Close();
}

/// the world services hand over their record of the entity: a private
/// entity of the same resource and place stands in for it
void
GrassAppServer::SetupGrassForEntity(GfxEntity* gfxEntity)
{
    if (!gfxEntity || gfxEntity->resource.IsEmpty())
    {
        return;
    }
    // Without a display, or with a render path that has no grass, the call ends quietly and the
    // renderer stays null.
    if (!zGfxServer2::HasInstance() || !zGfxServer2::Instance()->IsDisplayOpen() || !GrassRenderer::RenderPathHasGrass())
    {
        return;
    }
    Ptr<Graphics::Entity> entity = Graphics::Entity::Create();
    entity->SetResourceName(gfxEntity->resource);
    entity->SetTransform(gfxEntity->GetTransform());
    if (!this->renderer.isvalid())
    {
        // This test applies only until a renderer exists; later entities go straight to it.
        if (!GrassRenderer::DeclaresGrass(entity.get()))
        {
            return;
        }
        this->renderer = GrassRenderer::Create();
        // OpenGrass came before there was anything to open, so its request is met here.
        if (this->openRequested)
        {
            this->renderer->Open();
        }
    }
    this->renderer->SetupGrassForEntity(entity.get());
}

void
GrassAppServer::OpenGrass()
{
    this->openRequested = true;
    if (this->renderer.isvalid() && !this->renderer->IsOpen())
    {
        this->renderer->Open();
    }
}

void
GrassAppServer::CloseGrass()
{
    this->openRequested = false;
    if (this->renderer.isvalid())
    {
        if (this->renderer->IsOpen())
        {
            this->renderer->Close();
        }
        this->renderer = 0;
    }
}

void
GrassAppServer::UpdateGrass()
{
    if (this->renderer.isvalid() && this->renderer->IsOpen())
    {
        this->renderer->OnFrame();
    }
}
} // namespace Vegetation
