//------------------------------------------------------------------------------
//  offscreenlevelrenderer.cc
//------------------------------------------------------------------------------
#include "framework/graphics/offscreenlevelrenderer.h"
#include "engine/gfx2/zgfxserver2.h"
#include "foundation/core/debug.h"
#include "framework/graphics/level.h"
#include "framework/graphics/server.h"

namespace Graphics
{
// Renders the current level a second time from a private camera into the base's target. Open
// creates that camera and Close drops it; in between, Render swaps it into the level, draws, and
// swaps the old one back inside the base's BeginRender and EndRender pair.
FoundationImplementClass(Graphics::OffscreenLevelRenderer, Graphics::OffscreenRendererBase);

//------------------------------------------------------------------------------
OffscreenLevelRenderer::OffscreenLevelRenderer()
{
}

//------------------------------------------------------------------------------
OffscreenLevelRenderer::~OffscreenLevelRenderer()
{
    if (this->IsOpen())
    {
        this->Close();
    }
}

//------------------------------------------------------------------------------
void
OffscreenLevelRenderer::Open()
{
    OffscreenRendererBase::Open();
    this->camera = CameraEntity::Create();
}

//------------------------------------------------------------------------------
void
OffscreenLevelRenderer::Close()
{
    this->camera = 0;
    OffscreenRendererBase::Close();
}

//------------------------------------------------------------------------------
void
OffscreenLevelRenderer::Render()
{
    OffscreenRendererBase::Render();
    Level* level = Server::Instance()->GetLevel();
    // Leaves before BeginRender, so with no level nothing has been changed that would need
    // restoring.
    if (0 == level)
    {
        return;
    }
    this->BeginRender();
    // Held by a counted pointer, so the level's own camera survives while it is replaced. It is
    // put back below even when the level refuses to begin rendering.
    Ptr<CameraEntity> levelCamera = level->GetCamera();
    if (this->camera.isvalid())
    {
        level->SetCamera(this->camera.get());
    }
    if (level->BeginRender())
    {
        level->Render();
        level->EndRender();
        zGfxServer2::Instance()->EndScene();
        zGfxServer2::Instance()->EndFrame();
    }
    level->SetCamera(levelCamera.get());
    this->EndRender();
}
} // namespace Graphics
