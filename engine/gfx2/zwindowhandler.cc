//------------------------------------------------------------------------------
//  zwindowhandler.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zwindowhandler.h"
#include "engine/kernel/zenv.h"
#include "engine/kernel/zkernelserver.h"
#include "platform/codepage.h"
#include "platform/window/keys.h"
#include <SDL.h>
#include <algorithm>
#include <cstring>

zWindowHandler* zWindowHandler::Singleton = 0;

//------------------------------------------------------------------------------
zWindowHandler::zWindowHandler() :
    windowOpen(false),
    windowMinimized(false),
    quitRequested(false),
    inNotifyEventHandlers(false)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
zWindowHandler::~zWindowHandler()
{
    z_assert(0 != Singleton);
    z_assert(!this->windowOpen);
    while (!this->eventHandlers.empty())
    {
        this->RemoveEventHandler(this->eventHandlers.back());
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
    this->windowMinimized = true;
    return true;
}

//------------------------------------------------------------------------------
void zWindowHandler::CloseWindow() { this->windowOpen = false; }

//------------------------------------------------------------------------------
void
zWindowHandler::AdjustWindowForChange()
{
    z_assert(this->windowOpen);
    z_assert(this->windowMinimized);
}

//------------------------------------------------------------------------------
void zWindowHandler::RestoreWindow() { z_assert(this->windowOpen); }
void zWindowHandler::MinimizeWindow() { z_assert(this->windowOpen); }
bool zWindowHandler::Trigger() { return true; }

//------------------------------------------------------------------------------
void
zWindowHandler::AttachEventHandler(zWindowEventHandler* eventHandler)
{
    z_assert(0 != eventHandler);
    z_assert_as(this->eventHandlers.end() ==
                    std::find(this->eventHandlers.begin(), this->eventHandlers.end(), eventHandler),
                "InvalidIndex == this->eventHandlers.FindIndex(eventHandler)");
    z_assert(!this->inNotifyEventHandlers);
    eventHandler->AddRef();
    this->eventHandlers.push_back(eventHandler);
    eventHandler->OnAttach();
}

//------------------------------------------------------------------------------
void
zWindowHandler::RemoveEventHandler(zWindowEventHandler* eventHandler)
{
    z_assert(0 != eventHandler);
    z_assert(!this->inNotifyEventHandlers);
    auto it = std::find(this->eventHandlers.begin(), this->eventHandlers.end(), eventHandler);
    z_assert_as(it != this->eventHandlers.end(), "InvalidIndex != index");
    this->eventHandlers.erase(it);
    eventHandler->OnRemove();
    eventHandler->Release();
}

//------------------------------------------------------------------------------
void
zWindowHandler::NotifyEventHandlers(const zWindowEvent& event)
{
    if (this->inNotifyEventHandlers)
    {
        return;
    }
    this->inNotifyEventHandlers = true;
    for (zWindowEventHandler* h : this->eventHandlers)
    {
        h->OnEvent(event);
    }
    this->inNotifyEventHandlers = false;
}

//------------------------------------------------------------------------------
zWin32WindowHandler::zWin32WindowHandler() :
    appActive(false)
{
}

//------------------------------------------------------------------------------
zWin32WindowHandler::~zWin32WindowHandler()
{
    if (this->windowOpen)
    {
        this->CloseWindow();
    }
}

//------------------------------------------------------------------------------
bool
zWin32WindowHandler::OpenWindow()
{
    z_assert(!this->windowOpen);
    Platform::WindowSettings settings;
    settings.title = this->displayMode.GetWindowTitle().Get();
    settings.x = SDL_WINDOWPOS_UNDEFINED;
    settings.y = SDL_WINDOWPOS_UNDEFINED;
    settings.width = this->displayMode.GetWidth();
    settings.height = this->displayMode.GetHeight();
    std::string error;
    if (!this->window.Open(settings, &error))
    {
        z_error("zWin32WindowHandler::OpenWindow(): %s\n", error.c_str());
    }
    Platform::AddEventListener(this);

    zKernelServer* ks = zKernelServer::Instance();
    zEnv* env = (zEnv*)ks->New("zenv", "/sys/env/hwnd");
    z_assert_as(env->Accepts(zArg::Int), "(Void == this->type) || (Int == this->type)");
    env->SetI(this->GetHwnd());

    this->windowOpen = true;
    this->windowMinimized = true;
    return true;
}

//------------------------------------------------------------------------------
void
zWin32WindowHandler::CloseWindow()
{
    z_assert(this->windowOpen);
    Platform::RemoveEventListener(this);
    this->window.Close();
    this->windowOpen = false;
}

//------------------------------------------------------------------------------
void
zWin32WindowHandler::AdjustWindowForChange()
{
    z_assert(this->window.IsOpen());
    zWindowHandler::AdjustWindowForChange();
    this->window.SetFullscreen(zDisplayMode2::Fullscreen == this->displayMode.GetType());
}

//------------------------------------------------------------------------------
void
zWin32WindowHandler::RestoreWindow()
{
    z_assert(this->window.IsOpen());
    zWindowHandler::RestoreWindow();
    this->window.SetTitle(this->displayMode.GetWindowTitle().Get());
    this->window.Restore();
    int w = (int)(this->displayMode.GetWidth() * this->displayMode.GetRelSize());
    int h = (int)(this->displayMode.GetHeight() * this->displayMode.GetRelSize());
    int x = this->displayMode.GetXPos();
    int y = this->displayMode.GetYPos();
    if (zDisplayMode2::Fullscreen == this->displayMode.GetType())
    {
        int dx = 0, dy = 0;
        this->window.GetDisplayBounds(&dx, &dy, 0, 0);
        x = dx;
        y = dy;
        w = this->displayMode.GetWidth();
        h = this->displayMode.GetHeight();
    }
    this->window.SetSize(w, h);
    this->window.SetPosition(x, y);
    this->window.SetAlwaysOnTop(zDisplayMode2::AlwaysOnTop == this->displayMode.GetType());
    this->windowMinimized = false;
}

//------------------------------------------------------------------------------
void
zWin32WindowHandler::MinimizeWindow()
{
    z_assert(this->window.IsOpen());
    zWindowHandler::MinimizeWindow();
    if (!this->windowMinimized)
    {
        this->window.Minimize();
        this->windowMinimized = true;
    }
}

//------------------------------------------------------------------------------
bool
zWin32WindowHandler::Trigger()
{
    Platform::PumpEvents();
    return !this->quitRequested;
}

//------------------------------------------------------------------------------
int zWin32WindowHandler::GetHwnd() const { return (int)this->window.GetId(); }
bool zWin32WindowHandler::OnSetCursor() { return false; }
void zWin32WindowHandler::OnPaint() {}
void zWin32WindowHandler::OnToggleFullscreenWindowed() {}
void zWin32WindowHandler::OnMinimized(bool minimized) { this->windowMinimized = minimized; }
bool zWin32WindowHandler::OnClose() { return false; }
void zWin32WindowHandler::OnMouseMove(int, int) {}

//------------------------------------------------------------------------------
int
zWin32WindowHandler::TranslateKey(int vk)
{
    struct Range
    {
        int firstVk, lastVk, firstKey;
    };
    static const Range table[] = {
        { 1, 2, 1 },      { 4, 4, 3 },       { 8, 9, 4 },       { 13, 13, 6 },     { 16, 20, 7 },
        { 27, 27, 12 },   { 32, 47, 13 },    { 48, 48, 38 },    { 49, 57, 29 },    { 65, 93, 39 },
        { 96, 135, 68 },  { 144, 145, 108 }, { 186, 186, 110 }, { 187, 187, 120 }, { 188, 190, 117 },
        { 191, 192, 111 }, { 219, 222, 113 },
    };
    for (const Range& r : table)
    {
        if (vk >= r.firstVk && vk <= r.lastVk)
        {
            return r.firstKey + (vk - r.firstVk);
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
vector2
zWin32WindowHandler::ComputeRelMousePos(int x, int y) const
{
    int w = 0, h = 0;
    this->window.GetSize(&w, &h);
    if (this->window.IsOpen())
    {
        return vector2((float)x / (float)(w < 2 ? 1 : w), (float)y / (float)(h < 2 ? 1 : h));
    }
    return vector2((float)x / this->displayMode.GetWidth(), (float)y / this->displayMode.GetHeight());
}

//------------------------------------------------------------------------------
void
zWin32WindowHandler::OnEvent(const SDL_Event& e)
{
    bool fullscreen = zDisplayMode2::Fullscreen == this->displayMode.GetType();
    uint32_t id = this->window.GetId();
    switch (e.type)
    {
    case SDL_QUIT:
        if (this->OnClose())
        {
            this->quitRequested = true;
        }
        break;
    case SDL_WINDOWEVENT:
        if (e.window.windowID != id)
        {
            break;
        }
        switch (e.window.event)
        {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            this->OnMinimized(true);
            this->NotifyEventHandlers(zWindowEvent(zWindowEvent::Deactivated));
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            this->OnMinimized(false);
            this->NotifyEventHandlers(zWindowEvent(zWindowEvent::Activated));
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            this->NotifyEventHandlers(zWindowEvent(zWindowEvent::SetFocus));
            if (!this->appActive)
            {
                this->appActive = true;
                this->NotifyEventHandlers(zWindowEvent(zWindowEvent::Activated));
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            this->NotifyEventHandlers(zWindowEvent(zWindowEvent::KillFocus));
            this->appActive = false;
            this->NotifyEventHandlers(zWindowEvent(zWindowEvent::Deactivated));
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            this->OnPaint();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            if (this->OnClose())
            {
                this->quitRequested = true;
            }
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        if (e.key.windowID != id)
        {
            break;
        }
        int vk = Platform::VirtualKeyOf(e.key.keysym.sym);
        bool alt = 0 != (e.key.keysym.mod & KMOD_ALT);
        if (13 == vk && alt && SDLK_KP_ENTER != e.key.keysym.sym)
        {
            // the Alt+Enter accelerator: one toggle per press, no key event
            if (SDL_KEYDOWN == e.type && !e.key.repeat)
            {
                this->NotifyEventHandlers(zWindowEvent(zWindowEvent::ToggleFullscreen));
                this->OnToggleFullscreenWindowed();
            }
            break;
        }
        int key = TranslateKey(vk);
        if (SDL_KEYDOWN == e.type)
        {
            this->NotifyEventHandlers(zWindowEvent(zWindowEvent::KeyDown, key));
        }
        else if (!(fullscreen && alt && (65 == key || 66 == key)))
        {
            this->NotifyEventHandlers(zWindowEvent(zWindowEvent::KeyUp, key));
        }
        break;
    }
    case SDL_TEXTINPUT:
    {
        if (e.text.windowID != id)
        {
            break;
        }
        char ansi[64];
        size_t n = Platform::Utf8ToAnsi(e.text.text, strlen(e.text.text), ansi, sizeof(ansi));
        for (size_t i = 0; i < n; i++)
        {
            this->NotifyEventHandlers(zWindowEvent(zWindowEvent::Char, (unsigned char)ansi[i]));
        }
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.windowID == id)
        {
            vector2 pos((float)e.motion.x, (float)e.motion.y);
            this->NotifyEventHandlers(zWindowEvent(zWindowEvent::MouseMove, pos, this->ComputeRelMousePos(e.motion.x, e.motion.y)));
            this->OnMouseMove(e.motion.x, e.motion.y);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        if (e.button.windowID != id)
        {
            break;
        }
        zWindowEvent::Button b = zWindowEvent::NoButton;
        switch (e.button.button)
        {
        case SDL_BUTTON_LEFT: b = zWindowEvent::LeftButton; break;
        case SDL_BUTTON_RIGHT: b = zWindowEvent::RightButton; break;
        case SDL_BUTTON_MIDDLE: b = zWindowEvent::MiddleButton; break;
        default: return;
        }
        zWindowEvent::Type t = zWindowEvent::ButtonUp;
        if (SDL_MOUSEBUTTONDOWN == e.type)
        {
            t = (2 == e.button.clicks) ? zWindowEvent::DoubleClick : zWindowEvent::ButtonDown;
        }
        vector2 pos((float)e.button.x, (float)e.button.y);
        this->NotifyEventHandlers(zWindowEvent(t, b, pos, this->ComputeRelMousePos(e.button.x, e.button.y)));
        break;
    }
    case SDL_MOUSEWHEEL:
        if (e.wheel.windowID == id && e.wheel.y != 0)
        {
            this->NotifyEventHandlers(zWindowEvent(e.wheel.y > 0 ? zWindowEvent::WheelUp : zWindowEvent::WheelDown));
        }
        break;
    default:
        break;
    }
}
