#pragma once
//------------------------------------------------------------------------------
/**
    @class zInputEvent

    One input event of the input server's queue: its type, the device that
    made it (a device class bit ORed with the device number), the key,
    character, axis or button index, and for mouse events the position.
    A consumer that handles an event marks it consumed, so consumers after
    it (mappings included) skip it.
*/
#include "engine/kernel/znode.h"

enum zInputType
{
    Z_INPUT_KEY_DOWN = 0,
    Z_INPUT_KEY_UP = 1,
    Z_INPUT_KEY_CHAR = 2,
    Z_INPUT_MOUSE_MOVE = 3,
    Z_INPUT_AXIS_MOVE = 4,
    Z_INPUT_BUTTON_DOWN = 5,
    Z_INPUT_BUTTON_UP = 6,
    Z_INPUT_BUTTON_DBLCLICK = 7,
    Z_INPUT_FOCUS_GAINED = 8,
    Z_INPUT_FOCUS_LOST = 9,
    Z_INPUT_NONE = 11,
};

/// device class bits of a device id; the low 16 bits hold the device number
enum zInputDeviceClass
{
    Z_INPUT_DEV_KEYBOARD = 0x10000,
    Z_INPUT_DEV_MOUSE = 0x20000,
    Z_INPUT_DEV_JOYSTICK = 0x40000,
    Z_INPUT_DEV_JOYMOUSE = 0x80000,
    Z_INPUT_DEV_PADMOUSE = 0x100000,
    Z_INPUT_DEV_RELMOUSE = 0x200000,
};

/// key codes; the names are those of the input server's key-name table
enum zKey
{
    Z_KEY_NONE = 0,
    Z_KEY_BACK = 4,       // "bs"
    Z_KEY_TAB = 5,
    Z_KEY_RETURN = 6,
    Z_KEY_SHIFT = 7,
    Z_KEY_CONTROL = 8,    // "ctrl"
    Z_KEY_MENU = 9,
    Z_KEY_PAUSE = 10,
    Z_KEY_CAPITAL = 11,
    Z_KEY_ESCAPE = 12,    // "esc"
    Z_KEY_SPACE = 13,
    Z_KEY_PRIOR = 14,
    Z_KEY_NEXT = 15,
    Z_KEY_END = 16,
    Z_KEY_HOME = 17,
    Z_KEY_LEFT = 18,
    Z_KEY_UP = 19,
    Z_KEY_RIGHT = 20,
    Z_KEY_DOWN = 21,
    Z_KEY_SELECT = 22,
    Z_KEY_PRINT = 23,
    Z_KEY_EXECUTE = 24,   // "exec"
    Z_KEY_SNAPSHOT = 25,  // "snap"
    Z_KEY_INSERT = 26,
    Z_KEY_DELETE = 27,
    Z_KEY_HELP = 28,
    Z_KEY_1 = 29,         // "1" to "9", then "0"
    Z_KEY_9 = 37,
    Z_KEY_0 = 38,
    Z_KEY_A = 39,         // "a" to "z"
    Z_KEY_Z = 64,
    Z_KEY_LWIN = 65,
    Z_KEY_RWIN = 66,
    Z_KEY_APPS = 67,
    Z_KEY_NUMPAD0 = 68,   // "num0" to "num9"
    Z_KEY_NUMPAD9 = 77,
    Z_KEY_MULTIPLY = 78,  // "mult"
    Z_KEY_ADD = 79,       // "plus"
    Z_KEY_SEPARATOR = 80, // "sep"
    Z_KEY_SUBTRACT = 81,  // "minus"
    Z_KEY_DECIMAL = 82,
    Z_KEY_DIVIDE = 83,
    Z_KEY_F1 = 84,        // "f1" to "f24"
    Z_KEY_F24 = 107,
    Z_KEY_NUMLOCK = 108,
    Z_KEY_SCROLL = 109,
    Z_KEY_SEMICOLON = 110,
    Z_KEY_SLASH = 111,
    Z_KEY_TILDE = 112,
    Z_KEY_LEFTBRACKET = 113,
    Z_KEY_BACKSLASH = 114,
    Z_KEY_RIGHTBRACKET = 115,
    Z_KEY_QUOTE = 116,
    Z_KEY_COMMA = 117,
    Z_KEY_UNDERBAR = 118,
    Z_KEY_PERIOD = 119,
    Z_KEY_EQUALITY = 120,
};

class zInputEvent : public zNode
{
public:
    enum { Consumed = (1 << 0) };

    zInputEvent() {}
    /// an event of the window keyboard (key and char events)
    zInputEvent(zInputType t, int k) : type(t), deviceId(Z_INPUT_DEV_KEYBOARD), index(k) {}

    void SetType(zInputType t) { this->type = t; }
    zInputType GetType() const { return this->type; }
    void SetDeviceId(int id) { this->deviceId = id; }
    int GetDeviceId() const { return this->deviceId; }
    /// key code, character code, axis or button number, by type
    void SetIndex(int i) { this->index = i; }
    int GetIndex() const { return this->index; }
    void SetKey(int k) { this->index = k; }
    int GetKey() const { return this->index; }
    int GetChar() const { return this->index; }
    int GetAxis() const { return this->index; }
    int GetButton() const { return this->index; }
    void SetAxisValue(float v) { this->axisValue = v; }
    float GetAxisValue() const { return this->axisValue; }
    /// mouse position in client pixels
    void SetAbsPos(int x, int y) { this->absX = x; this->absY = y; }
    int GetAbsX() const { return this->absX; }
    int GetAbsY() const { return this->absY; }
    /// mouse position divided by the client size, 0..1
    void SetRelPos(float x, float y) { this->relX = x; this->relY = y; }
    float GetRelX() const { return this->relX; }
    float GetRelY() const { return this->relY; }
    void SetFlags(int f) { this->flags = f; }
    int GetFlags() const { return this->flags; }
    void SetConsumed() { this->flags |= Consumed; }
    bool IsConsumed() const { return 0 != (this->flags & Consumed); }

private:
    zInputType type = Z_INPUT_NONE;
    int flags = 0;
    int deviceId = 0;
    int index = 0;
    float axisValue = 0.0f;
    int absX = 0;
    int absY = 0;
    float relX = 0.0f;
    float relY = 0.0f;
};
