//------------------------------------------------------------------------------
//  zwindowhandler.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zwindowhandler.h"

// Keeps the window's open state and passes window events to the attached handlers in the order
// they were attached. The instance enters itself in Singleton on construction and clears it on
// destruction, so Instance may be called only between the two. The list holds one reference to
// each handler, taken on attach and given back on removal. OpenWindow must come before the adjust,
// restore and minimise calls, which assert an open window.
zWindowHandler* zWindowHandler::Singleton = 0;

//------------------------------------------------------------------------------
zWindowHandler::zWindowHandler() :
    windowOpen(false),
    windowMinimized(false),
    quitRequested(false),
    inNotifyEventHandlers(false),
    eventHandlers(0, 8)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
zWindowHandler::~zWindowHandler()
{
    z_assert(0 != Singleton);
    // Each pass shortens the list by one, and going through RemoveEventHandler gives every handler
    // its OnRemove call before its reference is dropped.
    while (this->eventHandlers.Size() > 0)
    {
        this->RemoveEventHandler(this->eventHandlers.Back());
    }
    Singleton = 0;
}

//------------------------------------------------------------------------------
zWindowHandler*
zWindowHandler::Instance()
{
    z_assert(Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
zWindowHandler::OpenWindow()
{
    z_assert(!this->windowOpen);
    this->windowOpen = true;
    // A freshly opened window counts as minimised, which is the state AdjustWindowForChange
    // requires.
    this->windowMinimized = true;
    return true;
}

void
zWindowHandler::CloseWindow()
{
    this->windowOpen = false;
}

void
zWindowHandler::AdjustWindowForChange()
{
    z_assert(this->windowOpen);
    z_assert(this->windowMinimized);
}

void
zWindowHandler::RestoreWindow()
{
    z_assert(this->windowOpen);
}

void
zWindowHandler::MinimizeWindow()
{
    z_assert(this->windowOpen);
}

bool
zWindowHandler::Trigger()
{
    return true;
}

//------------------------------------------------------------------------------
void
zWindowHandler::AttachEventHandler(zWindowEventHandler* eventHandler)
{
    z_assert(0 != eventHandler);
    // A handler may be in the list only once, because removal erases a single entry and releases a
    // single reference.
    z_assert(InvalidIndex == this->eventHandlers.FindIndex(eventHandler));
    z_assert(!this->inNotifyEventHandlers);
    eventHandler->AddRef();
    this->eventHandlers.Append(eventHandler);
    eventHandler->OnAttach();
}

//------------------------------------------------------------------------------
void
zWindowHandler::RemoveEventHandler(zWindowEventHandler* eventHandler)
{
    z_assert(0 != eventHandler);
    z_assert(!this->inNotifyEventHandlers);
    IndexT index = this->eventHandlers.FindIndex(eventHandler);
    z_assert(InvalidIndex != index);
    this->eventHandlers.EraseIndex(index);
    eventHandler->OnRemove();
    // The release comes last because it may destroy the handler, whose destructor asserts that
    // OnRemove has already cleared its registration.
    eventHandler->Release();
}

//------------------------------------------------------------------------------
void
zWindowHandler::NotifyEventHandlers(const zWindowEvent& event)
{
    // An event raised from within a handler's OnEvent is dropped, not queued.
    if (this->inNotifyEventHandlers)
    {
        return;
    }
    // While this is set, attaching and removing assert, so the list keeps its size and order
    // during the loop.
    this->inNotifyEventHandlers = true;
    for (int i = 0; i < this->eventHandlers.Size(); i++)
    {
        this->eventHandlers[i]->OnEvent(event);
    }
    this->inNotifyEventHandlers = false;
}
