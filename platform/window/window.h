#pragma once
//------------------------------------------------------------------------------
/**
    The program's top-level window and the event pump, on SDL2.

    Events: SDL keeps one event queue per process. Platform::PumpEvents takes
    every pending event off it and hands each, in queue order, to every
    registered Platform::EventListener in registration order. Keyboard,
    mouse, joystick, window and quit events all arrive this way; a listener
    filters by event type (and by SDL window id where that matters).

        struct MyInput : Platform::EventListener
        {
            void OnEvent(const SDL_Event& e) override { ... }
        };
        MyInput in;
        Platform::AddEventListener(&in);   // from now on every pump reaches it
        ...
        Platform::RemoveEventListener(&in);

    Listeners are not owned. Adding or removing a listener from inside
    OnEvent is allowed: a removed listener gets no further events, an added
    one gets events from the next one on.

    Window: Platform::Window opens an SDL window with an OpenGL core context
    (4.5 when the driver has it, else 3.3), created hidden; Show and the
    placement operations make it visible. Headless runs use a virtual X
    server (xvfb-run -a); without a display, Open fails with a reason and
    the program can go on without a window.

    Everything here runs on the main thread.
*/
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace Platform
{
//------------------------------------------------------------------------------
/// receiver of the pumped SDL events
class EventListener
{
public:
    virtual ~EventListener() = default;
    /// one event taken from the queue (or handed to DispatchEvent)
    virtual void OnEvent(const SDL_Event& event) = 0;
};

/// registers a listener (ignored when already registered)
void AddEventListener(EventListener* listener);
/// unregisters a listener (ignored when not registered)
void RemoveEventListener(EventListener* listener);
/// true when the listener is registered
bool HasEventListener(const EventListener* listener);
/// takes every pending event off the SDL queue and dispatches it; returns
/// the number of events; does nothing before the SDL video subsystem runs
int PumpEvents();
/// hands one event to the listeners as if the pump had taken it (tests and
/// synthetic input)
void DispatchEvent(const SDL_Event& event);
/// whether a request to end the program (SIGTERM, SIGINT, the last window
/// closed) waits in the queue; collects pending events without taking any,
/// so that the pump still dispatches them; false before SDL's video runs
bool QuitRequested();

/// receiver of files dropped on a window: one call per drop, with every
/// file of the drop in order (SDL's drop events, assembled)
class FileDropListener : public EventListener
{
public:
    void OnEvent(const SDL_Event& event) override;
    /// one drop; the list may be empty (a drop of text only)
    virtual void OnFilesDropped(const std::vector<std::string>& files) = 0;

private:
    std::vector<std::string> pending;
    bool inDrop = false;
};
/// hands the listeners one drop of these files, as SDL reports it (tests)
void InjectFileDrop(const std::vector<std::string>& files);

/// size of the primary display's desktop in pixels; false without a display
bool GetDesktopSize(int* width, int* height);

/// shows or hides the system mouse cursor
void ShowSystemCursor(bool show);
/// makes an image (A8R8G8B8 bytes, rows from the top) the mouse cursor,
/// the hotspot clamped into it; false when SDL refuses the image
bool SetCursorImage(const unsigned char* bgra, int width, int height, int hotX, int hotY);
/// returns to the system's own cursor image
void SetSystemCursorImage();
/// true while an image set by SetCursorImage is the cursor
bool HasCursorImage();
/// the system's wait cursor while busy; afterwards the cursor before it
/// (the image set by SetCursorImage, else the system arrow)
void SetWaitCursor(bool busy);
/// true while SetWaitCursor(true) is in force
bool IsWaitCursor();
/// width and height of every mode of the first display (needs a window)
std::vector<std::pair<int, int>> ListDisplayModes();

/// true when a display seems reachable (X11 or Wayland named in the
/// environment, or an SDL video driver forced by SDL_VIDEODRIVER)
bool DisplayAvailable();
/// starts SDL's video subsystem on the display the environment names, or
/// finds it running; false with the reason when the display cannot be
/// reached (SDL's drivers without a screen count only when SDL_VIDEODRIVER
/// asks for them)
bool StartVideo(std::string* error);

//------------------------------------------------------------------------------
/// how a window is opened
struct WindowSettings
{
    std::string title;
    int x = 0;
    int y = 0;
    int width = 640;
    int height = 480;
    /// create an OpenGL context with the window
    bool openGL = true;
    /// depth and stencil bits of the default frame buffer
    int depthBits = 24;
    int stencilBits = 8;
    /// allow the user to resize the window
    bool resizable = false;
};

class Window
{
public:
    Window();
    /// closes the window when still open
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// creates the window hidden, with a current GL context when asked;
    /// false with the reason in *error (no display, no GL 3.3 core, ...)
    bool Open(const WindowSettings& settings, std::string* error);
    /// destroys the context and the window
    void Close();
    bool IsOpen() const { return 0 != this->window; }

    void Show();
    void Hide();
    void Minimize();
    /// shows the window un-minimised
    void Restore();
    bool IsShown() const;
    bool IsMinimized() const;
    void SetTitle(const std::string& title);
    /// outer position of the window in screen pixels
    void SetPosition(int x, int y);
    /// size of the client area in pixels
    void SetSize(int width, int height);
    void GetSize(int* width, int* height) const;
    /// borderless window covering the display vs. a framed window
    void SetFullscreen(bool fullscreen);
    void SetAlwaysOnTop(bool onTop);
    /// the bounds of the display (monitor) the window is on
    void GetDisplayBounds(int* x, int* y, int* width, int* height) const;
    /// SDL's id of the window, as found in window, key and mouse events
    uint32_t GetId() const;
    /// the SDL window, for modules that wrap SDL themselves
    SDL_Window* GetSdlWindow() const { return this->window; }

    /// true when the window has a GL context
    bool HasContext() const { return 0 != this->context; }
    /// makes the window's context current on this thread
    void MakeCurrent();
    /// presents the back buffer
    void SwapBuffers();
    /// 0 immediate, 1 wait for vertical sync
    void SetSwapInterval(int interval);
    /// version of the context created (e.g. 4 and 5)
    int GetGLMajor() const { return this->glMajor; }
    int GetGLMinor() const { return this->glMinor; }
    /// true when glClipControl is available (GL 4.5 or ARB_clip_control)
    bool HasClipControl() const { return this->clipControl; }
    /// looks up a GL entry point of the current context
    static void* GetProcAddress(const char* name);

private:
    SDL_Window* window;
    void* context;
    int glMajor;
    int glMinor;
    bool clipControl;
};
} // namespace Platform
