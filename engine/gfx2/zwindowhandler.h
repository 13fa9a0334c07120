#pragma once
//------------------------------------------------------------------------------
/**
    @class zWindowHandler
    @class zWin32WindowHandler

    The application's one top-level window. zWindowHandler keeps the
    device-independent state and the registered event handlers;
    zWin32WindowHandler (the name of the design, built on an SDL window)
    opens, shapes and pumps the window and turns SDL events into window
    events; the render device's handler derives from it.

    Event translation: minimise/restore raise Deactivated/Activated, focus
    changes SetFocus/KillFocus (and one Activated per activation), keys are
    turned into engine key codes through the virtual-key table, typed text
    becomes Windows-1252 Char events, Alt+Enter raises ToggleFullscreen
    and is swallowed, a close request sets quitRequested (the window stays
    until CloseWindow). Events raised while handlers are being notified are
    dropped. The engine's input server gets its window events from its own
    bridge on the event pump (engine/input, zDI8Server).
*/
#include <vector>
#include "engine/gfx2/zdisplaymode2.h"
#include "engine/gfx2/zwindowevent.h"
#include "platform/window/window.h"

class zWindowHandler
{
public:
    zWindowHandler();
    virtual ~zWindowHandler();
    static zWindowHandler* Instance();

    /// creates the window, minimised and hidden
    virtual bool OpenWindow();
    virtual void CloseWindow();
    /// applies the display mode's window style (while minimised)
    virtual void AdjustWindowForChange();
    /// shows the window and places it for the display mode
    virtual void RestoreWindow();
    virtual void MinimizeWindow();
    /// the event pump; false once the user asked to quit
    virtual bool Trigger();

    bool IsWindowOpen() const { return this->windowOpen; }
    bool IsWindowMinimized() const { return this->windowMinimized; }
    bool IsQuitRequested() const { return this->quitRequested; }
    void SetDisplayMode(const zDisplayMode2& mode) { this->displayMode = mode; }
    const zDisplayMode2& GetDisplayMode() const { return this->displayMode; }
    /// registers a handler (holding a reference) and calls its OnAttach
    void AttachEventHandler(zWindowEventHandler* handler);
    void RemoveEventHandler(zWindowEventHandler* handler);
    int GetNumEventHandlers() const { return (int)this->eventHandlers.size(); }
    /// hands the event to every handler in registration order
    void NotifyEventHandlers(const zWindowEvent& event);

protected:
    static zWindowHandler* Singleton;
    zDisplayMode2 displayMode;
    bool windowOpen;
    bool windowMinimized;
    bool quitRequested;
    bool inNotifyEventHandlers;
    std::vector<zWindowEventHandler*> eventHandlers;
};

//------------------------------------------------------------------------------
class zWin32WindowHandler : public zWindowHandler, public Platform::EventListener
{
public:
    zWin32WindowHandler();
    ~zWin32WindowHandler() override;

    bool OpenWindow() override;
    void CloseWindow() override;
    void AdjustWindowForChange() override;
    void RestoreWindow() override;
    void MinimizeWindow() override;
    bool Trigger() override;

    /// the SDL window id, published at "/sys/env/hwnd"; 0 until opened
    int GetHwnd() const;
    Platform::Window& GetWindow() { return this->window; }
    /// true when the handler took care of the cursor itself
    virtual bool OnSetCursor();
    virtual void OnPaint();
    virtual void OnToggleFullscreenWindowed();
    virtual void OnMinimized(bool minimized);
    /// true lets a close request quit
    virtual bool OnClose();
    virtual void OnMouseMove(int x, int y);

    /// engine key code of a virtual-key code; 0 for keys without one
    static int TranslateKey(int virtualKey);
    /// pointer position relative to the client area (0..1)
    vector2 ComputeRelMousePos(int x, int y) const;
    /// one SDL event of the window (also used by tests)
    void OnEvent(const SDL_Event& event) override;

protected:
    Platform::Window window;
    bool appActive;
};

