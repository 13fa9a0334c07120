//------------------------------------------------------------------------------
//  window.cc
//------------------------------------------------------------------------------
#include "framework/ui/window.h"
#include "engine/scene/zsceneserver.h"
#include "foundation/core/debug.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/resourcemanager.h"

namespace UI
{
FoundationImplementClass(UI::Window, Foundation::RefCounted);

//------------------------------------------------------------------------------
Window::Window() :
    layerName("Default"),
    isOpen(false),
    hidden(false),
    dirty(true),
    closeRequested(false)
{
}

//------------------------------------------------------------------------------
Window::~Window()
{
    z_assert(!this->IsOpen());
    if (this->resource.isvalid())
    {
        Graphics::ResourceManager::Instance()->ReleaseResource(this->resource);
        this->resource = 0;
    }
}

//------------------------------------------------------------------------------
void
Window::SetLayerName(const zString& n)
{
    if (n != this->layerName)
    {
        this->layerName = n;
    }
}

//------------------------------------------------------------------------------
void
Window::LoadResource()
{
    if (!this->resource.isvalid())
    {
        this->resource = Graphics::ResourceManager::Instance()->LoadResource(this->resName);
    }
}

//------------------------------------------------------------------------------
void
Window::Open()
{
    z_assert(!this->IsOpen());
    z_assert(this->resName.IsValid());
    this->closeRequested = false;
    this->LoadResource();
    this->renderContext.SetRootNode(this->resource->GetNode());
    this->dirty = true;
    this->isOpen = true;
}

//------------------------------------------------------------------------------
void
Window::Close()
{
    // whoever asked may hold the last other reference
    Ptr<Window> self = this;
    if (this->isOpen)
    {
        this->isOpen = false;
        this->hidden = false;
        this->closeRequested = false;
    }
    if (this->resource.isvalid())
    {
        Graphics::ResourceManager::Instance()->ReleaseResource(this->resource);
        this->resource = 0;
    }
}

//------------------------------------------------------------------------------
void
Window::Hide()
{
    if (this->hidden || !this->isOpen)
    {
        return;
    }
    this->hidden = true;
    this->dirty = true;
}

//------------------------------------------------------------------------------
void
Window::Show()
{
    if (!this->isOpen)
    {
        this->Open();
    }
    this->closeRequested = false;
    if (this->hidden)
    {
        this->hidden = false;
        this->dirty = true;
    }
}

//------------------------------------------------------------------------------
void
Window::OnFrame()
{
    if (this->closeRequested)
    {
        this->Close();
    }
}

//------------------------------------------------------------------------------
void
Window::OnRender()
{
    if (this->IsVisible())
    {
        zSceneServer::Instance()->Attach(&this->renderContext);
    }
}
} // namespace UI
