//------------------------------------------------------------------------------
//  guioffscreenrenderer.cc
//------------------------------------------------------------------------------
#include "framework/graphics/guioffscreenrenderer.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/scene/zsceneserver.h"

namespace Graphics
{
FoundationImplementClass(Graphics::GuiOffscreenRenderer, Graphics::OffscreenRendererBase);

//------------------------------------------------------------------------------
GuiOffscreenRenderer::GuiOffscreenRenderer()
{
}

//------------------------------------------------------------------------------
GuiOffscreenRenderer::~GuiOffscreenRenderer()
{
}

//------------------------------------------------------------------------------
/**
    The scene begins with the camera's projection as its viewer. GUI
    layouts do not depend on it: the GUI shader places their shapes in the
    GUI plane by their model transform alone.
*/
void
GuiOffscreenRenderer::Render()
{
    OffscreenRendererBase::Render();
    this->BeginRender();
    zGfxServer2* gfx = zGfxServer2::Instance();
    // a copy: the projection is rebuilt here when the camera marked it dirty
    zCamera2 camera = gfx->GetCamera();
    zSceneServer* scene = zSceneServer::Instance();
    if (scene->BeginScene(camera.GetProjection()))
    {
        for (IndexT i = 0; i < this->windows.Size(); i++)
        {
            UI::Window* window = this->windows[i].get();
            scene->SetDrawOrder(window->IsDrawnBeneath() ? 0 : i + 1);
            window->OnRender();
        }
        scene->SetDrawOrder(0);
        scene->EndScene();
        scene->RenderScene();
        gfx->EndScene();
        gfx->EndFrame();
    }
    this->EndRender();
}

//------------------------------------------------------------------------------
void
GuiOffscreenRenderer::EndRender()
{
    OffscreenRendererBase::EndRender();
    this->windows.Clear();
}
} // namespace Graphics
