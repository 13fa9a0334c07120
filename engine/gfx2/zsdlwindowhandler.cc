//------------------------------------------------------------------------------
//  zsdlwindowhandler.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zsdlwindowhandler.h"
#include "engine/kernel/zenv.h"
#include "engine/kernel/zkernelserver.h"
#include "platform/codepage.h"
#include <SDL.h>
#include <cstring>

//------------------------------------------------------------------------------
zSdlWindowHandler::zSdlWindowHandler() :
    appActive(false),
    openGL(true)
{
}

//------------------------------------------------------------------------------
zSdlWindowHandler::~zSdlWindowHandler()
{
    // A call made from a destructor does not reach overrides in derived classes, so it is this
    // class's CloseWindow that removes the listener and closes the window.
    if (this->windowOpen)
    {
        this->CloseWindow();
    }
}

//------------------------------------------------------------------------------
bool
zSdlWindowHandler::OpenWindow()
{
    z_assert(!this->windowOpen);
    Platform::WindowSettings settings;
    settings.title = this->displayMode.GetWindowTitle().Get();
    settings.x = this->displayMode.GetXPos();
    settings.y = this->displayMode.GetYPos();
    settings.width = this->displayMode.GetWidth();
    settings.height = this->displayMode.GetHeight();
    settings.openGL = this->openGL;
    std::string reason;
    // A failed open returns before the listener is added and before the base class is called, so
    // there is nothing to undo. The reason is kept in error for the caller.
    if (!this->window.Open(settings, &reason))
    {
        // the platform's reason may name a display from the environment
        this->error = Core::QuotedText(reason.c_str()).Get();
        return false;
    }
    // the input devices find the window through its id here
    if (zKernelServer::HasInstance())
    {
        zKernelServer* ks = zKernelServer::Instance();
        // The node is looked up before it is created, so opening a window again reuses it and just
        // replaces the id.
        zEnv* env = (zEnv*)ks->Lookup("/sys/env/hwnd");
        if (0 == env)
        {
            env = (zEnv*)ks->New("zenv", "/sys/env/hwnd");
        }
        env->SetI((int)this->window.GetId());
    }
    // Events are taken once the window exists, because OnEvent compares its id with that of each
    // event. CloseWindow is the counterpart that removes the listener.
    Platform::AddEventListener(this);
    // SDL sends SDL_TEXTINPUT while text input is on, and the Char events for typed text come from
    // there.
    SDL_StartTextInput();
    // Starting as inactive makes the first focus gain send Activated along with SetFocus.
    this->appActive = false;
    return zWindowHandler::OpenWindow();
}

//------------------------------------------------------------------------------
void
zSdlWindowHandler::CloseWindow()
{
    z_assert(this->windowOpen);
    // The listener goes first, so that events caused by closing the window no longer reach this
    // object.
    Platform::RemoveEventListener(this);
    this->window.Close();
    zWindowHandler::CloseWindow();
}

//------------------------------------------------------------------------------
void
zSdlWindowHandler::AdjustWindowForChange()
{
    zWindowHandler::AdjustWindowForChange();
    // Both properties are set from the one display type, so a change of type also switches off
    // what the former type had on. Going from Fullscreen to AlwaysOnTop passes false to the first
    // call and true to the second.
    this->window.SetFullscreen(zDisplayMode2::Fullscreen == this->displayMode.GetType());
    this->window.SetAlwaysOnTop(zDisplayMode2::AlwaysOnTop == this->displayMode.GetType());
}

//------------------------------------------------------------------------------
void
zSdlWindowHandler::RestoreWindow()
{
    zWindowHandler::RestoreWindow();
    const zDisplayMode2& mode = this->displayMode;
    this->window.SetTitle(mode.GetWindowTitle().Get());
    // The window leaves its minimized state before its mode, size and position are applied.
    this->window.Restore();
    if (zDisplayMode2::Fullscreen == mode.GetType())
    {
        this->window.SetFullscreen(true);
    }
    else
    {
        // The size is scaled by the relative size and cut to whole pixels: a width of 1024 at 0.5
        // gives 512. A result of zero or less is raised to 1 in the call below.
        int w = (int)(mode.GetWidth() * mode.GetRelSize());
        int h = (int)(mode.GetHeight() * mode.GetRelSize());
        this->window.SetSize(w > 0 ? w : 1, h > 0 ? h : 1);
        this->window.SetPosition(mode.GetXPos(), mode.GetYPos());
    }
    // Set here directly, so that a MinimizeWindow that follows acts without waiting for a window
    // event.
    this->windowMinimized = false;
}

//------------------------------------------------------------------------------
void
zSdlWindowHandler::MinimizeWindow()
{
    zWindowHandler::MinimizeWindow();
    // OnMinimized also sets this flag from window events, so a window the user has minimized is
    // not minimized again.
    if (!this->windowMinimized)
    {
        this->window.Minimize();
        this->windowMinimized = true;
    }
}

//------------------------------------------------------------------------------
bool
zSdlWindowHandler::Trigger()
{
    // Events reach OnEvent from the listener list, so the result below already reflects a quit
    // accepted during this pump. False tells the caller to stop.
    Platform::PumpEvents();
    return !this->quitRequested;
}

// With false, neither SDL_QUIT nor a click on the close button sets quitRequested, and Trigger
// keeps returning true on their account.
bool zSdlWindowHandler::OnClose() { return false; }
// Keeps the flag in step when the window is minimized or restored from outside, without a call to
// MinimizeWindow or RestoreWindow.
void zSdlWindowHandler::OnMinimized(bool minimized) { this->windowMinimized = minimized; }
void zSdlWindowHandler::OnToggleFullscreenWindowed() {}

//------------------------------------------------------------------------------
/**
    Each pair is a first scancode and a first engine key of a run; runs map
    in order up to the next pair's start.
*/
int
zSdlWindowHandler::TranslateKey(int sc)
{
    // SDL numbers the letters without gaps, so the offset from A carries over: C is two after A
    // and gives 41.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 39 + (sc - SDL_SCANCODE_A);
    // SDL places 0 after 9, so the digit row covers 1 to 9 here, giving 29 to 37, and 0 has its
    // own case with 38.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return 29 + (sc - SDL_SCANCODE_1);
    // F1 to F12 and F13 to F24 are separate runs in SDL but join up in the engine: F12 gives 95
    // and F13 gives 96.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 84 + (sc - SDL_SCANCODE_F1);
    if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24) return 96 + (sc - SDL_SCANCODE_F13);
    // The keypad has its 0 after its 9 in SDL as well, so 1 to 9 give 69 to 77 and 0 is mapped
    // below to 68.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return 69 + (sc - SDL_SCANCODE_KP_1);
    switch (sc)
    {
        case SDL_SCANCODE_0: return 38;
        case SDL_SCANCODE_BACKSPACE: return 4;
        case SDL_SCANCODE_TAB: return 5;
        // Keys that share a case cannot be told apart afterwards. The same holds for the left and
        // right Shift, Ctrl and Alt keys, while the two GUI keys keep separate codes.
        case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: case SDL_SCANCODE_RETURN2: return 6;
        case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return 7;
        case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return 8;
        case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return 9;
        case SDL_SCANCODE_PAUSE: return 10;
        case SDL_SCANCODE_CAPSLOCK: return 11;
        case SDL_SCANCODE_ESCAPE: return 12;
        case SDL_SCANCODE_SPACE: return 13;
        case SDL_SCANCODE_PAGEUP: return 14;
        case SDL_SCANCODE_PAGEDOWN: return 15;
        case SDL_SCANCODE_END: return 16;
        case SDL_SCANCODE_HOME: return 17;
        case SDL_SCANCODE_LEFT: return 18;
        case SDL_SCANCODE_UP: return 19;
        case SDL_SCANCODE_RIGHT: return 20;
        case SDL_SCANCODE_DOWN: return 21;
        case SDL_SCANCODE_SELECT: return 22;
        case SDL_SCANCODE_EXECUTE: return 24;
        case SDL_SCANCODE_PRINTSCREEN: return 25;
        case SDL_SCANCODE_INSERT: return 26;
        case SDL_SCANCODE_DELETE: return 27;
        case SDL_SCANCODE_HELP: return 28;
        case SDL_SCANCODE_LGUI: return 65;
        case SDL_SCANCODE_RGUI: return 66;
        case SDL_SCANCODE_APPLICATION: return 67;
        case SDL_SCANCODE_KP_0: return 68;
        case SDL_SCANCODE_KP_MULTIPLY: return 78;
        case SDL_SCANCODE_KP_PLUS: return 79;
        case SDL_SCANCODE_SEPARATOR: case SDL_SCANCODE_KP_COMMA: return 80;
        case SDL_SCANCODE_KP_MINUS: return 81;
        case SDL_SCANCODE_KP_PERIOD: case SDL_SCANCODE_KP_DECIMAL: return 82;
        case SDL_SCANCODE_KP_DIVIDE: return 83;
        case SDL_SCANCODE_NUMLOCKCLEAR: return 108;
        case SDL_SCANCODE_SCROLLLOCK: return 109;
        case SDL_SCANCODE_SEMICOLON: return 110;
        case SDL_SCANCODE_SLASH: return 111;
        case SDL_SCANCODE_GRAVE: return 112;
        case SDL_SCANCODE_LEFTBRACKET: return 113;
        case SDL_SCANCODE_BACKSLASH: return 114;
        case SDL_SCANCODE_RIGHTBRACKET: return 115;
        case SDL_SCANCODE_APOSTROPHE: return 116;
        case SDL_SCANCODE_COMMA: return 117;
        case SDL_SCANCODE_MINUS: return 118;
        case SDL_SCANCODE_PERIOD: return 119;
        case SDL_SCANCODE_EQUALS: return 120;
        // Zero stands for a scancode without an engine key. OnEvent does not filter it, so
        // handlers can receive key events with key 0.
        default: return 0;
    }
}

//------------------------------------------------------------------------------
vector2
zSdlWindowHandler::ComputeRelMousePos(float x, float y) const
{
    int w = 0;
    int h = 0;
    // The actual size is preferred, as it can differ from the display mode once the window has
    // been resized or scaled. The mode serves while no window is open.
    if (this->window.IsOpen())
    {
        this->window.GetSize(&w, &h);
    }
    else
    {
        w = this->displayMode.GetWidth();
        h = this->displayMode.GetHeight();
    }
    // In a window 800 wide, x = 400 gives 0.5 and the last pixel, 799, just under 1. Sizes below 2
    // divide by 1, which rules out a division by zero.
    return vector2(x / (float)(w < 2 ? 1 : w), y / (float)(h < 2 ? 1 : h));
}

//------------------------------------------------------------------------------
void
zSdlWindowHandler::OnEvent(const SDL_Event& e)
{
    // Events can be pumped while the window is not marked open, and there is then no window id to
    // compare with.
    if (!this->windowOpen)
    {
        return;
    }
    const uint32_t id = this->window.GetId();
    switch (e.type)
    {
        // SDL_QUIT concerns the whole application and carries no window id, so it is handled
        // without the id test that the other cases make.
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
                    // The flag is updated before the handlers are told, so a handler that asks for
                    // the state sees the new one.
                    this->OnMinimized(true);
                    this->NotifyEventHandlers(zWindowEvent(zWindowEvent::Deactivated));
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                // SDL can send more than one of these for a single restore, so handlers may get
                // Activated several times in a row. The appActive flag guards just the focus case
                // below.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    this->OnMinimized(false);
                    this->NotifyEventHandlers(zWindowEvent(zWindowEvent::Activated));
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    this->NotifyEventHandlers(zWindowEvent(zWindowEvent::SetFocus));
                    // the application became active: once until it is left
                    if (!this->appActive)
                    {
                        this->appActive = true;
                        this->NotifyEventHandlers(zWindowEvent(zWindowEvent::Activated));
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    this->NotifyEventHandlers(zWindowEvent(zWindowEvent::KillFocus));
                    // Clearing the flag lets the next focus gain send Activated again. KillFocus
                    // goes out before Deactivated, mirroring SetFocus before Activated.
                    this->appActive = false;
                    this->NotifyEventHandlers(zWindowEvent(zWindowEvent::Deactivated));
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
            // Scancodes name the physical key, so the engine key does not follow the keyboard
            // layout. Typed characters come separately through SDL_TEXTINPUT.
            const int key = TranslateKey(e.key.keysym.scancode);
            if (SDL_KEYDOWN == e.type)
            {
                const bool alt = 0 != (e.key.keysym.mod & KMOD_ALT);
                // The scancode is compared instead of the engine key, because the keypad Enter
                // also translates to 6 and would otherwise toggle too.
                if (alt && SDL_SCANCODE_RETURN == e.key.keysym.scancode)
                {
                    // Holding the keys down repeats the event, and without this test the mode
                    // would flip on each repeat.
                    if (0 == e.key.repeat)
                    {
                        this->NotifyEventHandlers(zWindowEvent(zWindowEvent::ToggleFullscreen));
                        this->OnToggleFullscreenWindowed();
                    }
                    // Repeats leave here as well, so Alt+Return sends neither KeyDown nor the Char
                    // 13 of the Return key.
                    break;
                }
                this->NotifyEventHandlers(zWindowEvent(zWindowEvent::KeyDown, key));
                // keys that type a control character
                unsigned char c = 0;
                // These are engine keys from TranslateKey: Backspace, Tab, Return and Escape give
                // the ASCII codes 8, 9, 13 and 27. SDL_TEXTINPUT does not deliver them, so they
                // are sent here after their KeyDown, again on each repeat.
                switch (key)
                {
                    case 4: c = 8; break;
                    case 5: c = 9; break;
                    case 6: c = 13; break;
                    case 12: c = 27; break;
                    default: break;
                }
                if (c)
                {
                    this->NotifyEventHandlers(zWindowEvent(zWindowEvent::Char, c));
                }
            }
            else
            {
                const bool fullscreen = zDisplayMode2::Fullscreen == this->displayMode.GetType();
                // 65 and 66 are the left and right GUI keys, whose release is not passed on in
                // full screen.
                if (fullscreen && (65 == key || 66 == key))
                {
                    break;
                }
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
            // A UTF-8 character takes at least one byte and becomes at most one here, so the
            // result cannot outgrow the source, and the extra byte leaves room for a terminator.
            char ansi[sizeof(e.text.text) + 1];
            // one Windows-1252 byte per typed character; what the code page lacks is dropped
            size_t n = Platform::Utf8ToAnsiDropping(e.text.text, strlen(e.text.text), ansi, sizeof(ansi));
            // One text event can hold several characters, and each is sent as its own Char event
            // in order. The cast keeps codes above 127 positive: é is 233, where a signed char
            // would give -23.
            for (size_t i = 0; i < n; i++)
            {
                this->NotifyEventHandlers(zWindowEvent(zWindowEvent::Char, (unsigned char)ansi[i]));
            }
            break;
        }

        case SDL_MOUSEMOTION:
        {
            if (e.motion.windowID != id)
            {
                break;
            }
            vector2 pos((float)e.motion.x, (float)e.motion.y);
            // Handlers get the position in window pixels and also relative to the window size, as
            // they do for buttons.
            this->NotifyEventHandlers(zWindowEvent(zWindowEvent::MouseMove, pos,
                                                   this->ComputeRelMousePos(pos.x, pos.y)));
            break;
        }

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            if (e.button.windowID != id)
            {
                break;
            }
            int button;
            switch (e.button.button)
            {
                case SDL_BUTTON_LEFT: button = 0; break;
                case SDL_BUTTON_RIGHT: button = 1; break;
                case SDL_BUTTON_MIDDLE: button = 2; break;
                // Other buttons, such as the side buttons, send nothing. The return also keeps
                // button from being used without a value.
                default: return;
            }
            vector2 pos((float)e.button.x, (float)e.button.y);
            zWindowEvent::Type type = zWindowEvent::ButtonUp;
            if (SDL_MOUSEBUTTONDOWN == e.type)
            {
                // the second click of each pair is the double click
                type = (e.button.clicks >= 2 && 0 == (e.button.clicks & 1)) ? zWindowEvent::DoubleClick
                                                                           : zWindowEvent::ButtonDown;
            }
            // SDL counts quick clicks in a row, so four of them arrive as ButtonDown, DoubleClick,
            // ButtonDown, DoubleClick. The double click replaces the ButtonDown of that press, and
            // each release is a plain ButtonUp.
            this->NotifyEventHandlers(zWindowEvent(type, button, pos, this->ComputeRelMousePos(pos.x, pos.y)));
            break;
        }

        case SDL_MOUSEWHEEL:
        {
            if (e.wheel.windowID != id)
            {
                break;
            }
            int delta = e.wheel.y;
            // SDL reports the opposite sign for a flipped wheel, so negating it gives both
            // settings the same meaning: a flipped -1 becomes 1 and sends WheelUp.
            if (SDL_MOUSEWHEEL_FLIPPED == e.wheel.direction)
            {
                delta = -delta;
            }
            // The sign alone counts: a delta of 3 sends one WheelUp. A purely horizontal scroll
            // has a y of 0 and sends nothing.
            if (delta > 0)
            {
                this->NotifyEventHandlers(zWindowEvent(zWindowEvent::WheelUp));
            }
            else if (delta < 0)
            {
                this->NotifyEventHandlers(zWindowEvent(zWindowEvent::WheelDown));
            }
            break;
        }

        default:
            break;
    }
}
