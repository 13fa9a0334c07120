//------------------------------------------------------------------------------
//  guilayer.cc
//------------------------------------------------------------------------------
#include "framework/ui/guilayer.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zrenderpath2.h"
#include "engine/gfx2/ztexture2.h"
#include "foundation/core/debug.h"
#include "engine/scene/zsceneserver.h"
#include "framework/graphics/guioffscreenrenderer.h"
#include "framework/ui/window.h"

namespace UI
{
FoundationImplementClass(UI::GuiLayer, Foundation::RefCounted);

//------------------------------------------------------------------------------
GuiLayer::GuiLayer() :
    index(-1),
    dirty(true),
    drawnEmpty(false),
    composed(true)
{
}

//------------------------------------------------------------------------------
GuiLayer::~GuiLayer()
{
    z_assert(this->windows.Size() == 0);
    if (this->renderer.isvalid())
    {
        // the pass as the render path gave it, for a layer made later
        this->SetComposed(true);
        if (this->renderer->IsOpen())
        {
            this->renderer->Close();
        }
        this->renderer = 0;
    }
}

//------------------------------------------------------------------------------
void
GuiLayer::SetId(const zString& i)
{
    z_assert(i.IsValid());
    z_assert(!this->id.IsValid());
    this->id = i;
}

//------------------------------------------------------------------------------
/**
    Without a render device (headless use) the layer runs its windows but
    has nothing to draw into.
*/
void
GuiLayer::Setup(const zString& rendererName)
{
    this->renderer = Graphics::GuiOffscreenRenderer::Create();
    this->renderer->SetName(rendererName);
    this->renderer->SetFormat(zTexture2::A8R8G8B8);
    this->renderer->SetSection("guiOffscreen");
    if (!zGfxServer2::HasInstance())
    {
        return;
    }
    zDisplayMode2 mode = zGfxServer2::Instance()->GetDisplayMode();
    this->renderer->SetWidth(mode.GetWidth());
    this->renderer->SetHeight(mode.GetHeight());
    this->renderer->SetPassClearColor("gui3d", vector4(0.0f, 0.0f, 0.0f, 0.0f));
    this->renderer->Open();
}

//------------------------------------------------------------------------------
void
GuiLayer::AttachWindow(Window* window)
{
    z_assert(window);
    z_assert2(this->windows.Find(window) == 0, "Window already attached to gui layer!");
    this->windows.Append(window);
    this->dirty = true;
}

//------------------------------------------------------------------------------
void
GuiLayer::RemoveWindow(Window* window)
{
    z_assert(window);
    IndexT index = this->windows.FindIndex(window);
    z_assert(index != InvalidIndex);
    this->windows.EraseIndex(index);
    this->dirty = true;
}

//------------------------------------------------------------------------------
void
GuiLayer::Update()
{
    for (IndexT i = 0; i < this->windows.Size();)
    {
        Ptr<Window> window = this->windows[i];
        window->OnFrame();
        if (!window->IsOpen())
        {
            // it left the list: the same index now holds the next window
            this->dirty = true;
            if (i < this->windows.Size() && this->windows[i] == window)
            {
                i++;
            }
            continue;
        }
        if (window->IsDirty())
        {
            this->dirty = true;
        }
        i++;
    }
    bool lost = this->renderer.isvalid() && this->renderer->IsOpen() && this->renderer->IsRenderTargetDirty();
    if (this->windows.IsEmpty())
    {
        // an empty layer draws nothing over the frame: clear it once
        if (!this->drawnEmpty || lost)
        {
            this->Draw();
        }
        this->SetComposed(false);
        return;
    }
    this->SetComposed(true);
    if (this->dirty || lost || this->id == "Back")
    {
        this->Draw();
    }
}

//------------------------------------------------------------------------------
void
GuiLayer::SetComposed(bool b)
{
    // set every frame: the render path may be new, or another layer object
    // of the same renderer may have switched the pass
    this->composed = b;
    if (!this->renderer.isvalid() || !zSceneServer::HasInstance())
    {
        return;
    }
    zSceneServer* scene = zSceneServer::Instance();
    zRenderPath2* path = scene->GetRenderPath();
    int section = path ? path->FindSectionIndex(scene->GetRenderSection()) : -1;
    if (-1 == section)
    {
        return;
    }
    zRpSection& sec = path->GetSection(section);
    int pass = sec.FindPassIndex(this->renderer->GetName());
    if (-1 != pass)
    {
        sec.GetPass(pass).SetEnabled(b);
    }
}

//------------------------------------------------------------------------------
void
GuiLayer::Draw()
{
    if (this->renderer.isvalid() && this->renderer->IsOpen())
    {
        this->renderer->SetWindows(this->windows);
        this->renderer->Render();
    }
    for (IndexT i = 0; i < this->windows.Size(); i++)
    {
        this->windows[i]->SetDirty(false);
    }
    this->dirty = false;
    this->drawnEmpty = this->windows.IsEmpty();
}
} // namespace UI
