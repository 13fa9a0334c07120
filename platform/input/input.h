#pragma once
//------------------------------------------------------------------------------
/**
    Input on SDL2, in the two shapes the engine's input code expects.

    Window events: the window's keyboard, typed characters, window mouse and
    focus, as the engine's window handler hands them on (WindowEvent, types
    1 to 14; keys as engine key codes 4..120). TranslateWindowEvent turns one
    SDL event into them; a WindowEventSource registered with the event pump
    (platform/window) does so for every pumped event.

    Input devices: a small stand-in for DirectInput 8. InputDevices lists
    the attached keyboard, mouse and joysticks once, at construction; each
    InputDevice keeps a buffer of data items in DirectInput's standard data
    formats (mouse: relative axes at offsets 0, 4, 8 for x, y and wheel,
    buttons at 12..19 with 0x80 for pressed; joystick: axes at 0, 4, 8, 20,
    points of view at 32..44, buttons at 48..63). InputDevices is an event
    listener: registered with the pump, it fills the buffers from SDL's
    relative mouse motion, wheel, mouse button and joystick events.

    Foreground cooperative level: a device bound to a window (its SDL window
    id) cannot be acquired while that window does not have the input focus,
    and an unacquired device drops the data that arrives. The keyboard has
    no buffer; reading it fails, as DirectInput's does without a buffer size.

    Results are DirectInput's codes (InputResult), so the engine prints the
    same names.
*/
#include <cstdint>
#include <string>
#include <vector>
#include "platform/window/window.h"

union SDL_Event;

namespace Platform
{
//------------------------------------------------------------------------------
enum WindowEventType
{
    WindowMinimized = 1,
    WindowRestored = 2,
    WindowCommand = 3,
    WindowFocusGained = 4,
    WindowFocusLost = 5,
    WindowKeyDown = 6,
    WindowKeyUp = 7,
    WindowChar = 8,
    WindowMouseMove = 9,
    WindowButtonDown = 10,
    WindowButtonUp = 11,
    WindowDoubleClick = 12,
    WindowWheelUp = 13,
    WindowWheelDown = 14,
};

/// one event of the window, as the window handler hands it on
struct WindowEvent
{
    int type = 0;
    /// mouse position in client pixels and divided by the client size
    float absX = 0.0f;
    float absY = 0.0f;
    float relX = 0.0f;
    float relY = 0.0f;
    /// engine key code (4..120); 0 for keys without one
    int key = 0;
    /// character code of a typed character (a Unicode code point)
    int chr = 0;
    /// 0 left, 1 right, 2 middle, 3 none
    int button = 3;
};

/// the engine key code of an SDL key code; 0 for a key without one
int EngineKeyCode(int sdlKeycode);
/// the window events that one SDL event stands for (a text input gives one
/// per character); the client size comes from the event's window
std::vector<WindowEvent> TranslateWindowEvent(const SDL_Event& event);

/// receiver of translated window events
class WindowEventReceiver
{
public:
    virtual ~WindowEventReceiver() = default;
    virtual void OnWindowEvent(const WindowEvent& event) = 0;
};

/// an event listener that translates every pumped SDL event for one receiver
class WindowEventSource : public EventListener
{
public:
    explicit WindowEventSource(WindowEventReceiver* receiver) : receiver(receiver) {}
    void OnEvent(const SDL_Event& event) override;

private:
    WindowEventReceiver* receiver;
};

/// captures the mouse for the focused window (a button is held) or lets it go
void CaptureMouse(bool capture);

//------------------------------------------------------------------------------
/// DirectInput result codes used by the input layer
enum InputResult : uint32_t
{
    InputOk = 0,                      // DI_OK
    InputBufferOverflow = 1,          // DI_BUFFEROVERFLOW, also "already acquired"
    InputNotAcquired = 0x8007000C,    // DIERR_NOTACQUIRED
    InputNotBuffered = 0x80040207,    // DIERR_NOTBUFFERED
    InputOtherAppHasPrio = 0x80070005,  // foreground device, window not in front
    InputInvalidParam = 0x80070057,   // DIERR_INVALIDPARAM
};

enum InputDeviceKind
{
    InputKeyboard = 1,
    InputMouse = 2,
    InputJoystick = 3,
};

/// one buffered item (DirectInput's device object data)
struct InputItem
{
    uint32_t offset;
    uint32_t data;
    uint32_t timeStamp;
    uint32_t sequence;
    uint32_t appData;
};

class InputDevices;

class InputDevice
{
public:
    InputDevice(InputDevices* owner, InputDeviceKind kind, const std::string& instanceName,
                const std::string& productName, int numAxes, int numButtons, int numPovs);

    InputDeviceKind GetKind() const { return this->kind; }
    const std::string& GetInstanceName() const { return this->instanceName; }
    const std::string& GetProductName() const { return this->productName; }
    int GetNumAxes() const { return this->numAxes; }
    int GetNumButtons() const { return this->numButtons; }
    int GetNumPovs() const { return this->numPovs; }

    /// binds the device to a window (SDL window id); it unacquires the device
    uint32_t SetCooperativeLevel(uint32_t windowId, uint32_t flags);
    uint32_t GetWindowId() const { return this->windowId; }
    /// the buffer size in items; 0 (the start) means no buffer
    uint32_t SetBufferSize(int items);
    /// fails while the bound window lacks the focus; 1 when acquired already
    uint32_t Acquire();
    uint32_t Unacquire();
    uint32_t Poll();
    /// takes up to *count items off the buffer; *count gets the number taken
    uint32_t GetDeviceData(InputItem* items, int* count);

    /// appends an item (the layer's own SDL listener calls it; tests may too)
    void AddItem(uint32_t offset, uint32_t data);
    /// the SDL joystick instance id (joysticks only), else -1
    int GetJoystickId() const { return this->joystickId; }
    void SetJoystickId(int id) { this->joystickId = id; }

private:
    InputDevices* owner;
    InputDeviceKind kind;
    std::string instanceName;
    std::string productName;
    int numAxes;
    int numButtons;
    int numPovs;
    uint32_t windowId = 0;
    int bufferSize = 0;
    bool acquired = false;
    bool overflow = false;
    uint32_t sequence = 0;
    int joystickId = -1;
    std::vector<InputItem> buffer;
};

/// the attached devices and the SDL listener that feeds them
class InputDevices : public EventListener
{
public:
    /// lists keyboard, mouse and the attached joysticks
    InputDevices();
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    int GetNumDevices() const { return (int)this->devices.size(); }
    InputDevice* GetDevice(int i) const { return this->devices[i]; }
    /// whether the window of that SDL id has the input focus (unknown windows: true)
    bool HasFocus(uint32_t windowId) const;

    void OnEvent(const SDL_Event& event) override;

private:
    std::vector<InputDevice*> devices;
    std::vector<void*> joysticks;
    std::vector<uint32_t> unfocused;
    bool joystickStarted;
};
} // namespace Platform
