#pragma once
//------------------------------------------------------------------------------
/**
    @class zSdlWindowHandler

    The application window on SDL2 (Platform::Window) and the translation of
    its SDL events into window events. The platform's event pump delivers
    the events; Trigger pumps once and answers false once the user asked to
    quit and OnClose agreed.

    Translation: scancodes become engine key codes (left and right
    modifiers give the generic Shift, Control and Menu codes); typed text
    becomes one Char event per Windows-1252 byte, and Backspace, Tab, Return
    and Escape type their control characters as well; Alt+Return raises
    ToggleFullscreen in place of its key-down; the second click of a double
    click raises DoubleClick in place of ButtonDown; the wheel raises
    WheelUp or WheelDown.

    The render device derives its window handler from this one.
*/
#include "engine/gfx2/zwindowhandler.h"
#include "platform/window/window.h"

class zSdlWindowHandler : public zWindowHandler, public Platform::EventListener
{
public:
    zSdlWindowHandler();
    ~zSdlWindowHandler() override;

    bool OpenWindow() override;
    void CloseWindow() override;
    void AdjustWindowForChange() override;
    void RestoreWindow() override;
    void MinimizeWindow() override;
    bool Trigger() override;

    /// true when the user may close the window; false here
    virtual bool OnClose();
    /// the window was minimised or restored
    virtual void OnMinimized(bool minimized);
    /// Alt+Return; nothing here
    virtual void OnToggleFullscreenWindowed();

    /// engine key code of an SDL scancode, 0 for keys without one
    static int TranslateKey(int scancode);
    /// the pointer position relative to the client area
    vector2 ComputeRelMousePos(float x, float y) const;
    /// whether OpenWindow gives the window an OpenGL context (the default)
    void SetOpenGL(bool b) { this->openGL = b; }
    /// the SDL window; null before OpenWindow
    Platform::Window& GetWindow() { return this->window; }
    /// why OpenWindow failed
    const zString& GetError() const { return this->error; }

    /// one SDL event from the platform pump
    void OnEvent(const SDL_Event& event) override;

private:
    Platform::Window window;
    bool appActive;
    bool openGL;
    zString error;
};
