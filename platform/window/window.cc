//------------------------------------------------------------------------------
//  The top-level window and the event pump on SDL2.
//------------------------------------------------------------------------------
#include "platform/window/window.h"
#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Platform
{
namespace
{
// Removal during dispatch nulls the slot; the slots are compacted once
// no dispatch is running.
std::vector<EventListener*> listeners;
// Number of DispatchEvent calls now on the stack. It is a count and not a flag because a listener
// may dispatch again from inside OnEvent; the inner call must not compact while the outer one
// still walks the slots by index.
int dispatchDepth = 0;

void
CompactListeners()
{
    // Erasing shifts the later slots down, so a running loop would skip a listener or read past
    // the end. At depth 0 no loop holds an index.
    if (0 == dispatchDepth)
    {
        listeners.erase(std::remove(listeners.begin(), listeners.end(), nullptr), listeners.end());
    }
}

bool
Fail(std::string* error, const std::string& what)
{
    // Appends SDL's message for the latest failure, so call this before any further SDL call can
    // replace it. The result is false in every case, which lets a caller write return Fail(...).
    if (error)
    {
        *error = what + ": " + SDL_GetError();
    }
    return false;
}

/// While it lives, an ASCII window title is stored as a plain X11 STRING:
/// with a UTF-8 character locale (which the Tcl library sets) Xlib stores
/// it with the encoding "UTF-8", which window tools cannot match by name.
class AsciiTitleLocale
{
public:
    // The locale belongs to the whole process, so keep an object of this class in a scope that
    // holds just the SDL call storing the title.
    explicit AsciiTitleLocale(const std::string& title)
    {
        // The unsigned type matters: with a signed char, bytes from 0x80 up would be negative and
        // pass the test below. A title with one such byte keeps the current locale, since it
        // cannot be stored as plain ASCII.
        for (unsigned char c : title)
        {
            if (c >= 0x80)
            {
                return;
            }
        }
        const char* cur = setlocale(LC_CTYPE, nullptr);
        if (cur && 0 != strcmp(cur, "C"))
        {
            // Copied, because the string returned by setlocale may be overwritten by the next
            // setlocale call, which follows at once.
            this->old = cur;
            this->switched = true;
            setlocale(LC_CTYPE, "C");
        }
    }
    ~AsciiTitleLocale()
    {
        if (this->switched)
        {
            setlocale(LC_CTYPE, this->old.c_str());
        }
    }

private:
    std::string old;
    // Stays false when the title is not ASCII or the locale was "C" already; the destructor then
    // leaves the locale alone.
    bool switched = false;
};

bool
EnvSet(const char* name)
{
    const char* v = getenv(name);
    // A variable set to an empty string counts as unset.
    return v && v[0];
}

/// whether SDL_VIDEODRIVER (one name or a comma list) names the driver
bool
DriverAskedFor(const char* driver)
{
    const char* wanted = getenv("SDL_VIDEODRIVER");
    if (!wanted || !driver)
    {
        return false;
    }
    // The added commas make whole names match, also at both ends of the list. For "x11,dummy" the
    // list is ",x11,dummy,", and ",dummy," is found at index 4, the last start the loop allows (4
    // + 7 = 11); "dum" would not match.
    const std::string list = std::string(",") + wanted + ",";
    std::string name = std::string(",") + driver + ",";
    for (size_t at = 0; at + name.size() <= list.size(); at++)
    {
        if (0 == SDL_strncasecmp(list.c_str() + at, name.c_str(), name.size()))
        {
            return true;
        }
    }
    return false;
}
} // namespace

//------------------------------------------------------------------------------
bool
StartVideo(std::string* error)
{
    if (!DisplayAvailable())
    {
        if (error)
        {
            *error = "no display: DISPLAY and WAYLAND_DISPLAY are unset";
        }
        return false;
    }
    // Makes repeated calls cheap and keeps SDL's reference count for video at the one start made
    // here.
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        return true;
    }
    if (0 != SDL_InitSubSystem(SDL_INIT_VIDEO))
    {
        return Fail(error, "SDL_InitSubSystem(video)");
    }
    // When the display cannot be reached SDL goes on with a driver that
    // shows nothing: the program would run with no window to be seen.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (0 == SDL_strcasecmp(driver, "offscreen") || 0 == SDL_strcasecmp(driver, "dummy")) &&
        !DriverAskedFor(driver))
    {
        // Without this the next call would find video initialised and report success on a driver
        // that shows nothing.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (error)
        {
            // DISPLAY takes precedence in the message when both are set. The null check on getenv
            // below is needed because DisplayAvailable also accepts SDL_VIDEODRIVER alone, with
            // neither variable present.
            const char* name = EnvSet("DISPLAY") ? "DISPLAY" : "WAYLAND_DISPLAY";
            *error = std::string("cannot open the display '") + (getenv(name) ? getenv(name) : "") + "' (" +
                     name + ")";
        }
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
void
AddEventListener(EventListener* listener)
{
    // Refusing duplicates means one listener gets each event once, and one RemoveEventListener
    // call is enough to detach it.
    if (listener && !HasEventListener(listener))
    {
        listeners.push_back(listener);
    }
}

//------------------------------------------------------------------------------
void
RemoveEventListener(EventListener* listener)
{
    auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it != listeners.end())
    {
        *it = nullptr;
        // Does nothing during a dispatch; the outermost DispatchEvent then compacts when it ends.
        CompactListeners();
    }
}

//------------------------------------------------------------------------------
bool
HasEventListener(const EventListener* listener)
{
    return listener && listeners.end() != std::find(listeners.begin(), listeners.end(), listener);
}

//------------------------------------------------------------------------------
void
DispatchEvent(const SDL_Event& event)
{
    dispatchDepth++;
    // listeners added during dispatch wait for the next event
    size_t n = listeners.size();
    // Walks by index because OnEvent may add a listener, and the growing vector may move its
    // storage, which would invalidate iterators.
    for (size_t i = 0; i < n; i++)
    {
        // Read afresh at each step: an earlier listener may have removed this one during the same
        // event, and may even have destroyed it.
        if (listeners[i])
        {
            listeners[i]->OnEvent(event);
        }
    }
    dispatchDepth--;
    CompactListeners();
}

//------------------------------------------------------------------------------
bool
QuitRequested()
{
    if (0 == SDL_WasInit(SDL_INIT_VIDEO))
    {
        return false;
    }
    SDL_PumpEvents();
    // With no buffer, peeking just counts the matching events and leaves them queued for
    // PumpEvents.
    return SDL_PeepEvents(0, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

//------------------------------------------------------------------------------
int
PumpEvents()
{
    if (0 == SDL_WasInit(SDL_INIT_VIDEO))
    {
        return 0;
    }
    int count = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        // Dispatch comes before the free below, so a listener that wants the dropped name after
        // OnEvent must copy it. The free is here and not in DispatchEvent because InjectFileDrop
        // passes names owned by its caller's strings.
        DispatchEvent(event);
        // the file name of a drop event belongs to the receiver of the queue
        if ((SDL_DROPFILE == event.type || SDL_DROPTEXT == event.type) && event.drop.file)
        {
            SDL_free(event.drop.file);
        }
        count++;
    }
    return count;
}

//------------------------------------------------------------------------------
/**
    SDL reports a drop as DROPBEGIN, one DROPFILE per file and
    DROPCOMPLETE; a DROPFILE outside such a bracket is a drop of its own.
*/
void
FileDropListener::OnEvent(const SDL_Event& event)
{
    switch (event.type)
    {
        case SDL_DROPBEGIN:
            // Drops names left over from a bracket that was never completed, so they cannot leak
            // into this drop.
            this->pending.clear();
            this->inDrop = true;
            break;
        case SDL_DROPFILE:
            if (event.drop.file)
            {
                // Stores a copy as std::string, since the event's pointer is freed or given up
                // once the dispatch is over.
                this->pending.push_back(event.drop.file);
            }
            if (!this->inDrop)
            {
                std::vector<std::string> files;
                // Emptying the member before the callback lets OnFilesDropped start another
                // dispatch without seeing or repeating these names.
                files.swap(this->pending);
                this->OnFilesDropped(files);
            }
            break;
        case SDL_DROPCOMPLETE:
        {
            // The drop state is fully reset before the callback runs. Begin, "a", "b", complete
            // gives one call with { "a", "b" }; begin and complete alone give one call with an
            // empty list.
            this->inDrop = false;
            std::vector<std::string> files;
            files.swap(this->pending);
            this->OnFilesDropped(files);
            break;
        }
        default:
            break;
    }
}

//------------------------------------------------------------------------------
void
InjectFileDrop(const std::vector<std::string>& files)
{
    // Goes straight to DispatchEvent, not through SDL's queue, so the callbacks have run by the
    // time this returns and PumpEvents does not count these events.
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_DROPBEGIN;
    DispatchEvent(event);
    for (const std::string& f : files)
    {
        SDL_zero(event);
        event.type = SDL_DROPFILE;
        // The event field is a non-const pointer, but the text still belongs to the string in
        // files; listeners must neither change nor free it.
        event.drop.file = const_cast<char*>(f.c_str());
        DispatchEvent(event);
    }
    SDL_zero(event);
    event.type = SDL_DROPCOMPLETE;
    DispatchEvent(event);
}

//------------------------------------------------------------------------------
bool
GetDesktopSize(int* width, int* height)
{
    // Starts video if needed and leaves it running. On failure the two outputs are not written.
    if (!StartVideo(0))
    {
        return false;
    }
    SDL_DisplayMode mode;
    if (0 != SDL_GetDesktopDisplayMode(0, &mode) || mode.w <= 0 || mode.h <= 0)
    {
        return false;
    }
    *width = mode.w;
    *height = mode.h;
    return true;
}

//------------------------------------------------------------------------------
void
ShowSystemCursor(bool show)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

//------------------------------------------------------------------------------
namespace
{
// The cursor made by SetCursorImage, owned here and replaced or freed by the cursor functions;
// null when no image is set. It is kept while the wait cursor shows, so that SetWaitCursor can
// bring it back.
SDL_Cursor* imageCursor = 0;
// The arrow, created on first need and kept for reuse by SetSystemCursorImage and SetWaitCursor.
SDL_Cursor* systemCursor = 0;
} // namespace

bool
SetCursorImage(const unsigned char* bgra, int width, int height, int hotX, int hotY)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !bgra || width <= 0 || height <= 0)
    {
        return false;
    }
    // The surface borrows the caller's pixels instead of copying them, with width * 4 bytes per
    // row and no padding. ARGB8888 names the bits of a 32-bit value, which on a little-endian
    // machine lie in memory as B, G, R, A.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom((void*)bgra, width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
    {
        return false;
    }
    // Keeps the hotspot on a pixel of the image: for width 32, 40 becomes 31 and -3 becomes 0.
    hotX = hotX < 0 ? 0 : (hotX >= width ? width - 1 : hotX);
    hotY = hotY < 0 ? 0 : (hotY >= height ? height - 1 : hotY);
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    // The cursor has its own copy of the image, so the surface can go whether or not creation
    // succeeded.
    SDL_FreeSurface(surface);
    if (!cursor)
    {
        return false;
    }
    // The new cursor is made current before the old one is freed; freeing the current cursor would
    // make SDL fall back to its default in between. On the failure paths above the old image stays
    // in use.
    SDL_SetCursor(cursor);
    if (imageCursor)
    {
        SDL_FreeCursor(imageCursor);
    }
    imageCursor = cursor;
    return true;
}

//------------------------------------------------------------------------------
void
SetSystemCursorImage()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
    {
        return;
    }
    if (!systemCursor)
    {
        systemCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    }
    if (systemCursor)
    {
        SDL_SetCursor(systemCursor);
    }
    // Freed after the arrow was set, for the same reason as in SetCursorImage. Clearing the
    // pointer also tells SetWaitCursor to return to the arrow.
    if (imageCursor)
    {
        SDL_FreeCursor(imageCursor);
        imageCursor = 0;
    }
}

//------------------------------------------------------------------------------
bool
HasCursorImage()
{
    // Both tests are needed: while the wait cursor shows, the image still exists but is not
    // current, and the result is false.
    return 0 != imageCursor && SDL_GetCursor() == imageCursor;
}

//------------------------------------------------------------------------------
namespace
{
SDL_Cursor* waitCursor = 0;
bool waiting = false;
} // namespace

void
SetWaitCursor(bool busy)
{
    // Recorded before the video check, so IsWaitCursor reflects the last request even when there
    // is no cursor to change. It is a flag, not a count: one call with false ends any number of
    // calls with true.
    waiting = busy;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
    {
        return;
    }
    if (busy)
    {
        if (!waitCursor)
        {
            waitCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
        }
        if (waitCursor)
        {
            SDL_SetCursor(waitCursor);
        }
        return;
    }
    // The image has priority over the arrow, which restores what was chosen through
    // SetCursorImage.
    if (imageCursor)
    {
        SDL_SetCursor(imageCursor);
        return;
    }
    if (!systemCursor)
    {
        systemCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    }
    if (systemCursor)
    {
        SDL_SetCursor(systemCursor);
    }
}

bool
IsWaitCursor()
{
    return waiting;
}

//------------------------------------------------------------------------------
std::vector<std::pair<int, int>>
ListDisplayModes()
{
    std::vector<std::pair<int, int>> modes;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
    {
        return modes;
    }
    // A negative result signals an error; the loop then does not run and the list stays empty.
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; i++)
    {
        SDL_DisplayMode m;
        if (0 == SDL_GetDisplayMode(0, i, &m) && m.w > 0 && m.h > 0)
        {
            // Refresh rate and pixel format are dropped, so a size offered at several rates
            // appears several times.
            modes.push_back({ m.w, m.h });
        }
    }
    return modes;
}

//------------------------------------------------------------------------------
bool
DisplayAvailable()
{
    // Looks at the environment alone and contacts no display; StartVideo finds out whether one can
    // really be reached.
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
}

//------------------------------------------------------------------------------
Window::Window() :
    window(0),
    context(0),
    glMajor(0),
    glMinor(0),
    clipControl(false)
{
}

//------------------------------------------------------------------------------
Window::~Window()
{
    // Close checks each handle, so this does nothing for a window that was not opened or is closed
    // already.
    this->Close();
}

//------------------------------------------------------------------------------
bool
Window::Open(const WindowSettings& settings, std::string* error)
{
    if (this->window)
    {
        if (error)
        {
            *error = "window already open";
        }
        return false;
    }
    // The video subsystem stays up once started: quitting it would unload
    // the GL driver, and the next window would load it again.
    if (!StartVideo(error))
    {
        return false;
    }
    // text input events carry typed characters
    SDL_StartTextInput();

    // Hidden at first, so the caller can place and size the window before Show.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (settings.openGL)
    {
        flags |= SDL_WINDOW_OPENGL;
        // GL attributes are global to SDL; the reset keeps values from an earlier window out of
        // this one.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        // The frame buffer attributes must be set before SDL_CreateWindow, because the window's
        // pixel format may be chosen there. The context version is set later, just before each
        // attempt.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, settings.depthBits);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, settings.stencilBits);
    }
    if (settings.resizable)
    {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    int w = std::max(1, settings.width);
    int h = std::max(1, settings.height);
    {
        // The inner block ends the locale change right after the window is created.
        AsciiTitleLocale ascii(settings.title);
        this->window = SDL_CreateWindow(settings.title.c_str(), settings.x, settings.y, w, h, flags);
    }
    if (!this->window)
    {
        std::string reason;
        // Taken into a local string before Close, whose SDL calls could replace the error text,
        // and because error may be null.
        Fail(&reason, "SDL_CreateWindow");
        this->Close();
        if (error)
        {
            *error = reason;
        }
        return false;
    }
    if (settings.openGL)
    {
        // the newest first: 4.5 brings glClipControl into the core
        static const int versions[][2] = { { 4, 5 }, { 3, 3 } };
        for (const auto& v : versions)
        {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, v[0]);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, v[1]);
            // On success SDL also makes the new context current, which the version query below
            // relies on. If 4.5 is refused the loop tries 3.3 on the same window.
            this->context = SDL_GL_CreateContext(this->window);
            if (this->context)
            {
                break;
            }
        }
        if (!this->context)
        {
            std::string reason;
            Fail(&reason, "SDL_GL_CreateContext (OpenGL 3.3 core)");
            this->Close();
            if (error)
            {
                *error = reason;
            }
            return false;
        }
        typedef const unsigned char* (*GetStringFn)(unsigned int);
        // Looked up at run time, so this code needs no GL header or direct link to the GL library.
        GetStringFn getString = (GetStringFn)SDL_GL_GetProcAddress("glGetString");
        const unsigned int GL_VERSION_ENUM = 0x1F02;
        const char* version = getString ? (const char*)getString(GL_VERSION_ENUM) : 0;
        // Reads the two leading numbers, so "4.6.0" gives 4 and 6. The driver may return a higher
        // version than requested. If the text cannot be read, 3.3 is assumed, the lowest version
        // asked for above.
        if (!version || 2 != sscanf(version, "%d.%d", &this->glMajor, &this->glMinor))
        {
            this->glMajor = 3;
            this->glMinor = 3;
        }
        // The version test accepts 4.5, 4.6 or a later major; a 3.3 or 4.2 context needs the
        // extension.
        this->clipControl = (this->glMajor > 4 || (this->glMajor == 4 && this->glMinor >= 5)) ||
                            SDL_GL_ExtensionSupported("GL_ARB_clip_control");
    }
    return true;
}

//------------------------------------------------------------------------------
void
Window::Close()
{
    // The context goes first, while its window still exists. Cleared handles make a second call do
    // nothing, and Open can be used again; SDL's video subsystem stays up.
    if (this->context)
    {
        SDL_GL_DeleteContext((SDL_GLContext)this->context);
        this->context = 0;
    }
    if (this->window)
    {
        SDL_DestroyWindow(this->window);
        this->window = 0;
    }
    this->glMajor = this->glMinor = 0;
    this->clipControl = false;
}

//------------------------------------------------------------------------------
void
Window::Show()
{
    if (this->window)
    {
        SDL_ShowWindow(this->window);
    }
}

//------------------------------------------------------------------------------
void
Window::Hide()
{
    if (this->window)
    {
        SDL_HideWindow(this->window);
    }
}

//------------------------------------------------------------------------------
void
Window::Minimize()
{
    if (this->window)
    {
        SDL_MinimizeWindow(this->window);
    }
}

//------------------------------------------------------------------------------
void
Window::Restore()
{
    if (this->window)
    {
        // Restoring alone does not reveal a window hidden by Hide, so it is shown first.
        SDL_ShowWindow(this->window);
        SDL_RestoreWindow(this->window);
    }
}

//------------------------------------------------------------------------------
bool
Window::IsShown() const
{
    return this->window && (SDL_GetWindowFlags(this->window) & SDL_WINDOW_SHOWN);
}

//------------------------------------------------------------------------------
bool
Window::IsMinimized() const
{
    return this->window && (SDL_GetWindowFlags(this->window) & SDL_WINDOW_MINIMIZED);
}

//------------------------------------------------------------------------------
void
Window::SetTitle(const std::string& title)
{
    if (this->window)
    {
        // Needed here as in Open, since each title change stores the name anew.
        AsciiTitleLocale ascii(title);
        SDL_SetWindowTitle(this->window, title.c_str());
    }
}

//------------------------------------------------------------------------------
void
Window::SetPosition(int x, int y)
{
    if (this->window)
    {
        SDL_SetWindowPosition(this->window, x, y);
    }
}

//------------------------------------------------------------------------------
void
Window::SetSize(int width, int height)
{
    if (this->window)
    {
        // A size of zero or less is raised to 1, as in Open.
        SDL_SetWindowSize(this->window, std::max(1, width), std::max(1, height));
    }
}

//------------------------------------------------------------------------------
void
Window::GetSize(int* width, int* height) const
{
    // Without a window the size is reported as 0 by 0. Either pointer may be null.
    int w = 0;
    int h = 0;
    if (this->window)
    {
        SDL_GetWindowSize(this->window, &w, &h);
    }
    if (width)
    {
        *width = w;
    }
    if (height)
    {
        *height = h;
    }
}

//------------------------------------------------------------------------------
void
Window::SetFullscreen(bool fullscreen)
{
    if (this->window)
    {
        // Changes the border alone; position and size are set through SetPosition and SetSize, for
        // which GetDisplayBounds gives the values.
        SDL_SetWindowBordered(this->window, fullscreen ? SDL_FALSE : SDL_TRUE);
    }
}

//------------------------------------------------------------------------------
void
Window::SetAlwaysOnTop(bool onTop)
{
    if (this->window)
    {
        SDL_SetWindowAlwaysOnTop(this->window, onTop ? SDL_TRUE : SDL_FALSE);
    }
}

//------------------------------------------------------------------------------
void
Window::GetDisplayBounds(int* x, int* y, int* width, int* height) const
{
    SDL_Rect r = { 0, 0, 0, 0 };
    // With no window, or when SDL cannot tell the display (a negative index), the first display is
    // used.
    int index = this->window ? SDL_GetWindowDisplayIndex(this->window) : 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) && 0 != SDL_GetDisplayBounds(index < 0 ? 0 : index, &r))
    {
        // A failed query gives four zeros, as does video that is not running, so callers should
        // check for a zero width.
        r = { 0, 0, 0, 0 };
    }
    if (x)
    {
        *x = r.x;
    }
    if (y)
    {
        *y = r.y;
    }
    if (width)
    {
        *width = r.w;
    }
    if (height)
    {
        *height = r.h;
    }
}

//------------------------------------------------------------------------------
uint32_t
Window::GetId() const
{
    // SDL does not use 0 as a window id, so it can stand for no window.
    return this->window ? SDL_GetWindowID(this->window) : 0;
}

//------------------------------------------------------------------------------
void
Window::MakeCurrent()
{
    if (this->context)
    {
        SDL_GL_MakeCurrent(this->window, (SDL_GLContext)this->context);
    }
}

//------------------------------------------------------------------------------
void
Window::SwapBuffers()
{
    if (this->context)
    {
        SDL_GL_SwapWindow(this->window);
    }
}

//------------------------------------------------------------------------------
void
Window::SetSwapInterval(int interval)
{
    if (this->context)
    {
        // Acts on the context current at the time, so call MakeCurrent first when several windows
        // have one. A refusal by the driver is not reported.
        SDL_GL_SetSwapInterval(interval);
    }
}

//------------------------------------------------------------------------------
void*
Window::GetProcAddress(const char* name)
{
    // Needs a GL library loaded by SDL, which an OpenGL window from Open provides. A non-null
    // result does not prove that the context supports the function; check the version or extension
    // too.
    return SDL_GL_GetProcAddress(name);
}
} // namespace Platform
