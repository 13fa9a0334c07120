#pragma once
//------------------------------------------------------------------------------
/**
    @class zWindowHandler

    The application window, device-independent: the display mode, whether
    the window is open or minimised, whether the user asked to quit, and the
    window event handlers, which get every window event in registration
    order. A derived class opens the real window and pumps its events.
    A singleton.
*/
#include "engine/gfx2/zdisplaymode2.h"
#include "engine/gfx2/zwindoweventhandler.h"
#include "foundation/util/array.h"

class zWindowHandler
{
public:
    zWindowHandler();
    virtual ~zWindowHandler();
    /// the window handler; asserts that one exists
    static zWindowHandler* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// opens the window, minimised and hidden
    virtual bool OpenWindow();
    virtual void CloseWindow();
    /// shapes the window for the display mode while it is minimised
    virtual void AdjustWindowForChange();
    /// shows and places the window
    virtual void RestoreWindow();
    virtual void MinimizeWindow();
    /// pumps the window's events; false once the user asked to quit
    virtual bool Trigger();

    bool IsWindowOpen() const { return this->windowOpen; }
    bool IsWindowMinimized() const { return this->windowMinimized; }
    bool IsQuitRequested() const { return this->quitRequested; }
    void SetDisplayMode(const zDisplayMode2& mode) { this->displayMode = mode; }
    const zDisplayMode2& GetDisplayMode() const { return this->displayMode; }

    /// registers a handler (taking a reference) and calls its OnAttach
    void AttachEventHandler(zWindowEventHandler* eventHandler);
    /// drops a registered handler and calls its OnRemove
    void RemoveEventHandler(zWindowEventHandler* eventHandler);
    /// hands the event to every handler; events raised while handlers are
    /// being notified are dropped
    void NotifyEventHandlers(const zWindowEvent& event);

protected:
    static zWindowHandler* Singleton;
    zDisplayMode2 displayMode;
    bool windowOpen;
    bool windowMinimized;
    bool quitRequested;
    bool inNotifyEventHandlers;
    Util::Array<zWindowEventHandler*> eventHandlers;
};
