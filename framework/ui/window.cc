//------------------------------------------------------------------------------
//  window.cc
//------------------------------------------------------------------------------
#include "framework/ui/window.h"
#include "foundation/core/debug.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "framework/ui/server.h"

namespace UI
{
// Ties a canvas of elements to the UI server and fades it in and out. Open attaches the window to
// the server, loads the resource and builds the canvas; Close undoes this. OnFrame carries out a
// requested close, advances a running fade and then runs the canvas. A fade consists of
// fadeStartTime, fadeValue and a direction, fadeIn or fadeOut, and UpdateFade ends a fade-out by
// calling Close or Hide. A hidden window stays open and attached to the server.
FoundationImplementClass(UI::Window, Foundation::RefCounted);

//------------------------------------------------------------------------------
Window::Window() :
    layerName("Default"),
    fadeTime(0.33),
    fadeStartTime(0.0),
    horizontalAnchor(0),
    verticalAnchor(0),
    isOpen(false),
    hidden(false),
    modal(false),
    closeAfterFadeOut(true),
    fading(false),
    fadeIn(false),
    fadeOut(false),
    fadeValue(1.0f),
    dirty(true),
    insideChildrenOnly(false),
    closeRequested(false),
    adaptToAspect(true),
    drawnBeneath(false)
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
Window::SetEventHandler(EventHandler* h)
{
    this->eventHandler = h;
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
    Server* server = Server::Instance();
    this->closeRequested = false;
    server->AttachWindow(this);
    if (this->modal)
    {
        server->SetModalWindow(this);
    }
    this->LoadResource();
    this->canvas = Canvas::Create();
    // All settings go in before OnCreate, so they hold while the canvas is being created; it gets
    // 0 because it is the root and has no parent.
    this->canvas->SetResourceName(this->resName);
    this->canvas->SetWindow(this);
    this->canvas->SetHorizontalAnchor(this->horizontalAnchor);
    this->canvas->SetVerticalAnchor(this->verticalAnchor);
    this->canvas->SetAdaptToAspect(this->adaptToAspect);
    this->canvas->OnCreate(0);
    if (this->fading)
    {
        // Invisible until the first UpdateFade turns it on, so the window isn't seen before its
        // fade has begun.
        this->canvas->SetVisible(false);
        this->fadeStartTime = server->GetTime();
        this->fadeValue = 0.0f;
        this->fadeIn = true;
    }
    this->dirty = true;
    this->isOpen = true;
}

//------------------------------------------------------------------------------
void
Window::Close()
{
    // removing it from the server may drop the last other reference
    Ptr<Window> self = this;
    // Put back even when the window isn't open, so that the next opening finds no leftover fade or
    // hide-only request.
    if (this->fading)
    {
        this->fadeIn = false;
        this->fadeOut = false;
        this->fadeValue = 0.0f;
        this->closeAfterFadeOut = true;
    }
    if (this->isOpen)
    {
        // Lowered before the teardown, so a Close reached again from within it skips this block.
        this->isOpen = false;
        this->hidden = false;
        this->closeRequested = false;
        if (this->canvas.isvalid())
        {
            this->canvas->OnDestroy();
            this->canvas = 0;
        }
        Server* server = Server::Instance();
        // Another window may have become modal since, and its place must not be cleared.
        if (this->modal && server->GetModalWindow() == this)
        {
            server->SetModalWindow(0);
        }
        server->RemoveWindow(this);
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
    this->canvas->SetVisible(false);
    this->hidden = true;
    this->closeAfterFadeOut = true;
    if (this->fading)
    {
        // UpdateFade makes the canvas visible, so a fade-in left running would bring the hidden
        // window back in the next frame.
        this->fadeIn = false;
    }
    Server* server = Server::Instance();
    if (this->modal && server->GetModalWindow() == this)
    {
        server->SetModalWindow(0);
    }
    server->SendToBack(this);
}

//------------------------------------------------------------------------------
void
Window::Show()
{
    if (!this->isOpen)
    {
        this->Open();
    }
    Server* server = Server::Instance();
    const double now = server->GetTime();
    if (!this->hidden && this->fading && this->fadeOut)
    {
        this->fadeOut = false;
        this->closeAfterFadeOut = true;
        this->fadeStartTime = now - (1.0 - this->fadeValue) * this->fadeTime;
        this->fadeIn = true;
    }
    this->closeRequested = false;
    if (this->hidden)
    {
        // With fading the canvas isn't shown here: UpdateFade does that in the next OnFrame, once
        // the new fade is under way.
        if (this->fading)
        {
            this->closeAfterFadeOut = true;
            this->fadeStartTime = now;
            this->fadeOut = false;
            this->fadeIn = true;
        }
        else
        {
            this->canvas->SetVisible(true);
        }
        this->hidden = false;
    }
    if (this->modal)
    {
        server->SetModalWindow(this);
    }
    server->BringToFront(this);
}

//------------------------------------------------------------------------------
void
Window::FadeOut(bool hideOnly)
{
    // Without fading this does nothing, neither closing nor hiding, so the caller has to use Close
    // or Hide for such a window.
    if (!this->fading || !this->isOpen || this->hidden)
    {
        return;
    }
    const double now = Server::Instance()->GetTime();
    if (this->fadeIn)
    {
        this->fadeIn = false;
        // Moves the start back so that the fade-out continues from the present value: at fadeValue
        // 0.25 and fadeTime 0.33 the start lies 0.2475 in the past, d is 0.75 and 1 - d gives 0.25
        // again.
        this->fadeStartTime = now - (1.0 - this->fadeValue) * this->fadeTime;
    }
    else
    {
        this->fadeStartTime = now;
        this->fadeValue = 1.0f;
    }
    this->fadeOut = true;
    this->closeAfterFadeOut = !hideOnly;
}

//------------------------------------------------------------------------------
void
Window::UpdateFade()
{
    z_assert(this->fadeIn || this->fadeOut);
    this->canvas->SetVisible(true);
    const double now = Server::Instance()->GetTime();
    // Past the end the final value is set outright, since a late frame would compute one beyond 0
    // or 1.
    if (this->fadeStartTime + this->fadeTime < now)
    {
        this->fadeValue = 1.0f;
        if (this->fadeOut)
        {
            this->fadeOut = false;
            this->fadeValue = 0.0f;
            if (this->closeAfterFadeOut)
            {
                this->Close();
            }
            else
            {
                this->Hide();
            }
        }
        else
        {
            this->fadeIn = false;
        }
        return;
    }
    // Later times have returned above, so d can't exceed 1. At 0.11 into a fade of 0.33 it is
    // about 0.33, which gives 0.33 for a fade-in and 0.67 for a fade-out.
    float d = (float)((now - this->fadeStartTime) / this->fadeTime);
    this->fadeValue = this->fadeIn ? d : 1.0f - d;
}

//------------------------------------------------------------------------------
bool
Window::HandleEvent(Event* e)
{
    z_assert(e);
    if (this->eventHandler.isvalid())
    {
        return this->eventHandler->HandleEvent(e);
    }
    return false;
}

//------------------------------------------------------------------------------
void
Window::OnFrame()
{
    // A requested close waits until here, before the canvas is run; the return keeps the frame
    // from going on with a destroyed canvas.
    if (this->closeRequested)
    {
        this->Close();
        return;
    }
    if (!this->isOpen)
    {
        return;
    }
    if (this->fading && (this->fadeIn || this->fadeOut))
    {
        this->UpdateFade();
        this->dirty = true;
    }
    // Tested again because UpdateFade may just have closed the window and released the canvas.
    if (this->isOpen && this->canvas.isvalid())
    {
        this->canvas->OnFrame();
    }
}

//------------------------------------------------------------------------------
void
Window::OnRender()
{
    if (this->isOpen && this->canvas.isvalid())
    {
        this->canvas->OnRender();
    }
}

//------------------------------------------------------------------------------
bool
Window::Inside(const vector2& p)
{
    if (!this->isOpen || this->hidden || !this->canvas.isvalid())
    {
        return false;
    }
    if (!this->canvas->Inside(p))
    {
        return false;
    }
    // With insideChildrenOnly set, a point on the canvas but between its direct children counts as
    // outside. A child reaching beyond the canvas isn't hit there, as the canvas was tested first.
    if (!this->insideChildrenOnly)
    {
        return true;
    }
    for (IndexT i = 0; i < this->canvas->GetNumChildElements(); i++)
    {
        if (this->canvas->GetChildElement(i)->Inside(p))
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
bool
Window::HandleInput(const Input2::InputEvent& event)
{
    if (this->closeRequested || this->fadeIn || this->fadeOut || !this->canvas.isvalid())
    {
        return false;
    }
    // A handler may close the window, which sets canvas to 0; the local reference keeps the canvas
    // alive until its HandleInput returns.
    Ptr<Canvas> root = this->canvas;
    return root->HandleInput(event);
}

//------------------------------------------------------------------------------
void
Window::SetModal(bool b)
{
    if (b == this->modal)
    {
        return;
    }
    this->modal = b;
    // A closed window only remembers the flag; Open and Show pass it on to the server.
    if (this->isOpen)
    {
        Server* server = Server::Instance();
        if (b)
        {
            server->SetModalWindow(this);
        }
        else if (server->GetModalWindow() == this)
        {
            server->SetModalWindow(0);
        }
    }
}

//------------------------------------------------------------------------------
void
Window::SetLayerName(const zString& n)
{
    if (n == this->layerName)
    {
        return;
    }
    if (this->isOpen)
    {
        // The server may hold the last reference, and removal would then destroy the window before
        // it is attached again.
        Ptr<Window> self = this;
        Server::Instance()->RemoveWindow(this);
        // Changed between the two calls, so that removal still sees the old layer name and
        // attaching the new one.
        this->layerName = n;
        Server::Instance()->AttachWindow(this);
    }
    else
    {
        this->layerName = n;
    }
}
} // namespace UI
