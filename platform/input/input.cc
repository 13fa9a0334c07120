//------------------------------------------------------------------------------
//  input.cc
//------------------------------------------------------------------------------
#include "platform/input/input.h"
#include <SDL.h>
#include <algorithm>

namespace Platform
{

namespace
{
// the buffered item offsets of DirectInput's standard formats
const uint32_t MouseAxisOffsets[] = { 0, 4, 8 };
// Each button has its own offset, this one plus the number DeviceButton gives, so left is 12,
// right 13 and the second extra button 16.
const uint32_t MouseButtonOffset = 12;
const int MouseButtons = 5;
// Indexed by SDL's axis number: axes 0 to 2 lie four bytes apart and axis 3 goes to offset 20.
// OnEvent must keep the index below 4.
const uint32_t JoyAxisOffsets[] = { 0, 4, 8, 20 };
// Hats are four bytes apart from here, so the four that OnEvent lets through take 32, 36, 40 and
// 44 and stay below the buttons at 48.
const uint32_t JoyPovOffset = 32;
const uint32_t JoyButtonOffset = 48;
// Item data of a button going down; a release is sent as 0.
const uint32_t Pressed = 0x80;

/// window button number of an SDL mouse button: 0 left, 1 right, 2 middle; -1 others
int
WindowButton(uint8_t sdlButton)
{
    // The numbering differs from SDL's own, where middle comes before right, so the value cannot
    // be derived by subtraction. The extra buttons give -1 and therefore no window event, though
    // DeviceButton still numbers them for the mouse device.
    switch (sdlButton)
    {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

/// device button number of an SDL mouse button (left, right, middle, x1, x2)
int
DeviceButton(uint8_t sdlButton)
{
    switch (sdlButton)
    {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

// Fills the absolute position in pixels and the position relative to the window size: x = 320 in a
// window 640 wide gives relX 0.5.
void
ClientPos(uint32_t windowId, int x, int y, WindowEvent& we)
{
    we.absX = (float)x;
    we.absY = (float)y;
    int w = 0, h = 0;
    // The window is looked up only while SDL's video part runs. Without it, or with an id SDL
    // doesn't know, w and h stay 0 and the relative position becomes 0 instead of a division by
    // zero.
    SDL_Window* win = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowFromID(windowId) : 0;
    if (win)
    {
        SDL_GetWindowSize(win, &w, &h);
    }
    we.relX = (w > 0) ? (float)x / (float)w : 0.0f;
    we.relY = (h > 0) ? (float)y / (float)h : 0.0f;
}

WindowEvent
CharEvent(int chr)
{
    WindowEvent ch;
    ch.type = WindowChar;
    ch.chr = chr;
    return ch;
}

/// the code points of a UTF-8 text; malformed bytes are skipped
std::vector<int>
CodePoints(const char* s)
{
    std::vector<int> out;
    const unsigned char* p = (const unsigned char*)s;
    while (*p)
    {
        // The lead byte tells the length of the sequence from its high bits: 0xxxxxxx is 1 byte,
        // 110xxxxx 2, 1110xxxx 3 and 11110xxx 4. Anything else, such as a stray continuation byte,
        // gives 0 and is stepped over alone.
        int n = (*p < 0x80) ? 1 : ((*p >> 5) == 6) ? 2 : ((*p >> 4) == 14) ? 3 : ((*p >> 3) == 30) ? 4 : 0;
        if (0 == n)
        {
            p++;
            continue;
        }
        // Masks off the length bits of the lead byte: n = 2 keeps 5 bits, 3 keeps 4 and 4 keeps 3.
        // For the bytes C3 A9 this starts with 3, and the loop below makes it 3 * 64 + 0x29 =
        // 0xE9.
        int cp = (1 == n) ? *p : (*p & (0x7f >> n));
        int i = 1;
        // The terminating zero is no continuation byte, so a sequence cut off by the end of the
        // text stops here and nothing behind it is read.
        for (; i < n && (p[i] & 0xc0) == 0x80; i++)
        {
            cp = (cp << 6) | (p[i] & 0x3f);
        }
        if (i == n)
        {
            out.push_back(cp);
        }
        // Moves past only the bytes that were accepted. After a broken sequence, decoding resumes
        // at the byte that broke it, so a valid character there is kept; i is at least 1, so the
        // loop always advances.
        p += i;
    }
    return out;
}
} // namespace

//------------------------------------------------------------------------------
int
EngineKeyCode(int sym)
{
    // The ranges rely on SDL numbering these keys consecutively. Letters become 39 to 64, so d is
    // 39 + 3 = 42.
    if (sym >= SDLK_a && sym <= SDLK_z) return 39 + (sym - SDLK_a);
    // Zero comes before 1 in SDL but after 9 here, so the digits 1 to 9 take 29 to 37 and 0 gets
    // its 38 in the switch.
    if (sym >= SDLK_1 && sym <= SDLK_9) return 29 + (sym - SDLK_1);
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return 69 + (sym - SDLK_KP_1);
    // F1 to F12 and F13 to F24 are separate blocks in SDL's key codes, so they need two ranges
    // although the results run on from 84 to 107.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return 84 + (sym - SDLK_F1);
    if (sym >= SDLK_F13 && sym <= SDLK_F24) return 96 + (sym - SDLK_F13);
    switch (sym)
    {
        case SDLK_BACKSPACE: return 4;
        case SDLK_TAB: return 5;
        case SDLK_RETURN: case SDLK_KP_ENTER: return 6;
        // Left and right shift, control and alt share one code each, so a receiver can't tell the
        // sides apart; the two GUI keys do stay distinct.
        case SDLK_LSHIFT: case SDLK_RSHIFT: return 7;
        case SDLK_LCTRL: case SDLK_RCTRL: return 8;
        case SDLK_LALT: case SDLK_RALT: return 9;
        case SDLK_PAUSE: return 10;
        case SDLK_CAPSLOCK: return 11;
        case SDLK_ESCAPE: return 12;
        case SDLK_SPACE: return 13;
        case SDLK_PAGEUP: return 14;
        case SDLK_PAGEDOWN: return 15;
        case SDLK_END: return 16;
        case SDLK_HOME: return 17;
        case SDLK_LEFT: return 18;
        case SDLK_UP: return 19;
        case SDLK_RIGHT: return 20;
        case SDLK_DOWN: return 21;
        case SDLK_SELECT: return 22;
        case SDLK_EXECUTE: return 24;
        case SDLK_PRINTSCREEN: return 25;
        case SDLK_INSERT: return 26;
        case SDLK_DELETE: return 27;
        case SDLK_HELP: return 28;
        case SDLK_0: return 38;
        case SDLK_LGUI: return 65;
        case SDLK_RGUI: return 66;
        case SDLK_APPLICATION: return 67;
        case SDLK_KP_0: return 68;
        case SDLK_KP_MULTIPLY: return 78;
        case SDLK_KP_PLUS: return 79;
        case SDLK_SEPARATOR: return 80;
        case SDLK_KP_MINUS: return 81;
        case SDLK_KP_PERIOD: return 82;
        case SDLK_KP_DIVIDE: return 83;
        case SDLK_NUMLOCKCLEAR: return 108;
        case SDLK_SCROLLLOCK: return 109;
        case SDLK_SEMICOLON: return 110;
        case SDLK_SLASH: return 111;
        case SDLK_BACKQUOTE: return 112;
        case SDLK_LEFTBRACKET: return 113;
        case SDLK_BACKSLASH: return 114;
        case SDLK_RIGHTBRACKET: return 115;
        case SDLK_QUOTE: return 116;
        case SDLK_COMMA: return 117;
        case SDLK_MINUS: return 118;
        case SDLK_PERIOD: return 119;
        case SDLK_EQUALS: return 120;
        // 0 means the key has no engine code; TranslateWindowEvent then reports nothing for it.
        default: return 0;
    }
}

//------------------------------------------------------------------------------
/**
    Keys that type a control character (return, backspace, tab, escape)
    also give a character event, as a window's character messages do; SDL
    reports only printable text as text input.
*/
std::vector<WindowEvent>
TranslateWindowEvent(const SDL_Event& e)
{
    std::vector<WindowEvent> out;
    WindowEvent we;
    switch (e.type)
    {
        case SDL_WINDOWEVENT:
            switch (e.window.event)
            {
                case SDL_WINDOWEVENT_MINIMIZED: we.type = WindowMinimized; break;
                case SDL_WINDOWEVENT_RESTORED: we.type = WindowRestored; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: we.type = WindowFocusGained; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: we.type = WindowFocusLost; break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The symbol is used, not the scancode, so the code follows the keyboard layout of the
            // user.
            we.key = EngineKeyCode(e.key.keysym.sym);
            if (we.key)
            {
                we.type = (SDL_KEYDOWN == e.type) ? WindowKeyDown : WindowKeyUp;
                // The key event goes out before its character: pressing return gives key down 6
                // and then character 13, releasing it only key up 6.
                out.push_back(we);
                int c = 0;
                switch (e.key.keysym.sym)
                {
                    case SDLK_RETURN: case SDLK_KP_ENTER: c = 13; break;
                    case SDLK_BACKSPACE: c = 8; break;
                    case SDLK_TAB: c = 9; break;
                    case SDLK_ESCAPE: c = 27; break;
                    default: break;
                }
                if (c && (SDL_KEYDOWN == e.type))
                {
                    out.push_back(CharEvent(c));
                }
            }
            return out;
        case SDL_TEXTINPUT:
            for (int cp : CodePoints(e.text.text))
            {
                out.push_back(CharEvent(cp));
            }
            // Text and key cases push their own events and return here, since one SDL event may
            // give several; the others share the single push at the end.
            return out;
        case SDL_MOUSEMOTION:
            we.type = WindowMouseMove;
            ClientPos(e.motion.windowID, e.motion.x, e.motion.y, we);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            int b = WindowButton(e.button.button);
            // A button without a window number leaves the type unset, so nothing is pushed for it.
            if (b >= 0)
            {
                we.button = b;
                ClientPos(e.button.windowID, e.button.x, e.button.y, we);
                // A double click replaces the button down of the second press and doesn't follow
                // it. Only a count of exactly 2 qualifies, so a third quick press is a plain
                // button down again.
                if (SDL_MOUSEBUTTONUP == e.type) we.type = WindowButtonUp;
                else we.type = (2 == e.button.clicks) ? WindowDoubleClick : WindowButtonDown;
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.y > 0) we.type = WindowWheelUp;
            else if (e.wheel.y < 0) we.type = WindowWheelDown;
            break;
        default:
            break;
    }
    if (we.type)
    {
        out.push_back(we);
    }
    return out;
}

//------------------------------------------------------------------------------
void
WindowEventSource::OnEvent(const SDL_Event& event)
{
    // Events reach the receiver synchronously and in the order they were translated. The receiver
    // must be set before the first SDL event is passed in.
    for (const WindowEvent& we : TranslateWindowEvent(event))
    {
        this->receiver->OnWindowEvent(we);
    }
}

//------------------------------------------------------------------------------
void
CaptureMouse(bool capture)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
    }
}

//------------------------------------------------------------------------------
//  InputDevice
//------------------------------------------------------------------------------
InputDevice::InputDevice(InputDevices* o, InputDeviceKind k, const std::string& inst, const std::string& prod,
                         int axes, int buttons, int povs) :
    owner(o),
    kind(k),
    instanceName(inst),
    productName(prod),
    numAxes(axes),
    numButtons(buttons),
    numPovs(povs)
{
}

//------------------------------------------------------------------------------
uint32_t
InputDevice::SetCooperativeLevel(uint32_t window, uint32_t flags)
{
    // Releasing the device first discards items gathered for the former window and forces a new
    // Acquire, which tests the focus of the new one. Window 0 ties the device to no window.
    this->Unacquire();
    this->windowId = window;
    return InputOk;
}

//------------------------------------------------------------------------------
uint32_t
InputDevice::SetBufferSize(int items)
{
    if (items < 0)
    {
        return InputInvalidParam;
    }
    // A size of 0 turns buffering off: AddItem then drops everything and GetDeviceData answers
    // InputNotBuffered. Items already held aren't trimmed to a smaller size.
    this->bufferSize = items;
    return InputOk;
}

//------------------------------------------------------------------------------
uint32_t
InputDevice::Acquire()
{
    // A device bound to a window can be acquired only while that window has the focus; a device
    // with window id 0 skips the test.
    if (this->windowId && !this->owner->HasFocus(this->windowId))
    {
        this->acquired = false;
        return InputOtherAppHasPrio;
    }
    if (this->acquired)
    {
        return InputBufferOverflow;
    }
    this->acquired = true;
    return InputOk;
}

//------------------------------------------------------------------------------
uint32_t
InputDevice::Unacquire()
{
    this->acquired = false;
    // Pending items and the overflow mark go with the acquisition, so the next Acquire starts with
    // no stale input. The sequence counter runs on.
    this->buffer.clear();
    this->overflow = false;
    return InputOk;
}

//------------------------------------------------------------------------------
uint32_t
InputDevice::Poll()
{
    return this->acquired ? InputOk : InputNotAcquired;
}

//------------------------------------------------------------------------------
uint32_t
InputDevice::GetDeviceData(InputItem* items, int* count)
{
    if (!this->acquired)
    {
        *count = 0;
        return InputNotAcquired;
    }
    if (0 == this->bufferSize)
    {
        *count = 0;
        return InputNotBuffered;
    }
    // On entry *count is the room in items, on return the number copied. With 10 items held and
    // room for 4, the oldest 4 are handed out and removed, and 6 wait for the next call.
    int n = std::min(*count, (int)this->buffer.size());
    std::copy(this->buffer.begin(), this->buffer.begin() + n, items);
    this->buffer.erase(this->buffer.begin(), this->buffer.begin() + n);
    *count = n;
    // Overflow is reported once, along with valid items, and then cleared; a caller must not treat
    // that code as a failed read.
    uint32_t res = this->overflow ? InputBufferOverflow : InputOk;
    this->overflow = false;
    return res;
}

//------------------------------------------------------------------------------
void
InputDevice::AddItem(uint32_t offset, uint32_t data)
{
    if (!this->acquired || (0 == this->bufferSize))
    {
        return;
    }
    // A full buffer keeps its old items and loses the new one; GetDeviceData reports the loss at
    // its next call.
    if ((int)this->buffer.size() >= this->bufferSize)
    {
        this->overflow = true;
        return;
    }
    InputItem item;
    item.offset = offset;
    item.data = data;
    // With argument 0, SDL_WasInit returns the mask of all running subsystems, so the time is 0
    // when none runs.
    item.timeStamp = SDL_WasInit(0) ? SDL_GetTicks() : 0;
    // The number is used up only by stored items, so a dropped item leaves no gap in the sequence.
    item.sequence = this->sequence++;
    item.appData = 0;
    this->buffer.push_back(item);
}

//------------------------------------------------------------------------------
//  InputDevices
//------------------------------------------------------------------------------
InputDevices::InputDevices() :
    joystickStarted(false)
{
    // The keyboard and mouse entries exist even when the joystick subsystem can't start. This
    // object owns all the devices and deletes them in its destructor.
    this->devices.push_back(new InputDevice(this, InputKeyboard, "Keyboard", "Keyboard", 0, 256, 0));
    this->devices.push_back(new InputDevice(this, InputMouse, "Mouse", "Mouse", 3, MouseButtons, 0));
    this->joystickStarted = (0 == SDL_InitSubSystem(SDL_INIT_JOYSTICK));
    if (this->joystickStarted)
    {
        for (int i = 0; i < SDL_NumJoysticks(); i++)
        {
            SDL_Joystick* joy = SDL_JoystickOpen(i);
            if (0 == joy)
            {
                continue;
            }
            const char* name = SDL_JoystickName(joy);
            // The limits of 4 axes, 16 buttons and 4 hats match the bounds OnEvent tests, so a
            // device never announces a control whose events would be dropped.
            InputDevice* dev = new InputDevice(this, InputJoystick, name ? name : "Joystick", name ? name : "Joystick",
                                               std::min(SDL_JoystickNumAxes(joy), 4), std::min(SDL_JoystickNumButtons(joy), 16),
                                               std::min(SDL_JoystickNumHats(joy), 4));
            // Joystick events name the instance id, not the index used for opening, so the id is
            // stored for OnEvent to find the device.
            dev->SetJoystickId((int)SDL_JoystickInstanceID(joy));
            this->devices.push_back(dev);
            this->joysticks.push_back(joy);
        }
    }
}

//------------------------------------------------------------------------------
InputDevices::~InputDevices()
{
    for (InputDevice* d : this->devices)
    {
        delete d;
    }
    // Handles must be closed before the subsystem is shut down below.
    for (void* j : this->joysticks)
    {
        SDL_JoystickClose((SDL_Joystick*)j);
    }
    // Balances the SDL_InitSubSystem call of the constructor; SDL counts these, so it is skipped
    // if that call failed.
    if (this->joystickStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
}

//------------------------------------------------------------------------------
bool
InputDevices::HasFocus(uint32_t windowId) const
{
    // Only windows that reported a focus loss are listed, so a window not heard of yet counts as
    // focused.
    return this->unfocused.end() == std::find(this->unfocused.begin(), this->unfocused.end(), windowId);
}

//------------------------------------------------------------------------------
void
InputDevices::OnEvent(const SDL_Event& e)
{
    // Calls fn for each device of the kind; a negative joystickId matches regardless of id, as the
    // mouse events use it.
    auto each = [this](InputDeviceKind kind, int joystickId, auto fn) {
        for (InputDevice* d : this->devices)
        {
            if (d->GetKind() == kind && (joystickId < 0 || d->GetJoystickId() == joystickId))
            {
                fn(d);
            }
        }
    };
    switch (e.type)
    {
        case SDL_WINDOWEVENT:
            if (SDL_WINDOWEVENT_FOCUS_LOST == e.window.event)
            {
                if (this->HasFocus(e.window.windowID))
                {
                    this->unfocused.push_back(e.window.windowID);
                }
                // foreground devices are lost with the focus
                for (InputDevice* d : this->devices)
                {
                    if (d->GetWindowId() == e.window.windowID)
                    {
                        d->Unacquire();
                    }
                }
            }
            else if (SDL_WINDOWEVENT_FOCUS_GAINED == e.window.event)
            {
                // Regaining the focus only allows acquiring again. The devices stay unacquired
                // until their user calls Acquire.
                this->unfocused.erase(std::remove(this->unfocused.begin(), this->unfocused.end(), e.window.windowID),
                                      this->unfocused.end());
            }
            break;
        case SDL_MOUSEMOTION:
            each(InputMouse, -1, [&](InputDevice* d) {
                // Movement is relative, and an axis that didn't move gives no item. Negative
                // values are stored as two's complement, so -3 becomes 0xFFFFFFFD and the reader
                // must cast back to signed.
                if (e.motion.xrel) d->AddItem(MouseAxisOffsets[0], (uint32_t)e.motion.xrel);
                if (e.motion.yrel) d->AddItem(MouseAxisOffsets[1], (uint32_t)e.motion.yrel);
            });
            break;
        case SDL_MOUSEWHEEL:
            each(InputMouse, -1, [&](InputDevice* d) {
                // SDL reports a flipped wheel with opposite signs; negating restores the usual
                // direction. A y of -2 is then stored as -240.
                int y = (SDL_MOUSEWHEEL_FLIPPED == e.wheel.direction) ? -e.wheel.y : e.wheel.y;
                if (y) d->AddItem(MouseAxisOffsets[2], (uint32_t)(y * 120));
            });
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            int b = DeviceButton(e.button.button);
            if (b >= 0)
            {
                each(InputMouse, -1, [&](InputDevice* d) {
                    d->AddItem(MouseButtonOffset + b, (SDL_MOUSEBUTTONDOWN == e.type) ? Pressed : 0);
                });
            }
            break;
        }
        case SDL_JOYAXISMOTION:
            // The test keeps the index inside JoyAxisOffsets; further axes are ignored.
            if (e.jaxis.axis < 4)
            {
                each(InputJoystick, e.jaxis.which, [&](InputDevice* d) {
                    d->AddItem(JoyAxisOffsets[e.jaxis.axis], (uint32_t)(int32_t)e.jaxis.value);
                });
            }
            break;
        case SDL_JOYHATMOTION:
            if (e.jhat.hat < 4)
            {
                // hundredths of a degree clockwise from north; centred is -1
                static const int dirs[16] = { -1, 0, 9000, 4500, 18000, -1, 13500, -1, 27000, 31500, -1, -1, 22500, -1, -1, -1 };
                // The hat value is a bit mask of up 1, right 2, down 4 and left 8, used as the
                // table index: right and down make 6, which gives 13500. Opposite directions
                // together count as centred, and the mask with 15 keeps the index inside the
                // table.
                int v = dirs[e.jhat.value & 15];
                each(InputJoystick, e.jhat.which, [&](InputDevice* d) { d->AddItem(JoyPovOffset + 4 * e.jhat.hat, (uint32_t)v); });
            }
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            // Sixteen buttons take the offsets 48 to 63; higher ones are ignored.
            if (e.jbutton.button < 16)
            {
                each(InputJoystick, e.jbutton.which, [&](InputDevice* d) {
                    d->AddItem(JoyButtonOffset + e.jbutton.button, (SDL_JOYBUTTONDOWN == e.type) ? Pressed : 0);
                });
            }
            break;
        default:
            break;
    }
}

} // namespace Platform
