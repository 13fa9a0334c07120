#pragma once
//------------------------------------------------------------------------------
/**
    @class zInputEvent

    One input event of the current frame: its type, the key or character
    code, and flags. A consumer that handles an event marks it consumed, so
    consumers after it skip it.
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

    /// device ids: a mouse's is MouseDevice or-ed with its number
    enum { MouseDevice = 0x200000 };

    zInputEvent() : type(Z_INPUT_KEY_DOWN), key(Z_KEY_NONE), flags(0), deviceId(0), axis(0), axisValue(0.0f) {}
    zInputEvent(zInputType t, int k) : type(t), key(k), flags(0), deviceId(0), axis(0), axisValue(0.0f) {}

    void SetType(zInputType t) { this->type = t; }
    zInputType GetType() const { return this->type; }
    /// the key code of key events, the character code of character events
    void SetKey(int k) { this->key = k; }
    int GetKey() const { return this->key; }
    int GetChar() const { return this->key; }
    void SetFlags(int f) { this->flags = f; }
    int GetFlags() const { return this->flags; }
    void SetConsumed() { this->flags |= Consumed; }
    bool IsConsumed() const { return 0 != (this->flags & Consumed); }
    /// the device that raised the event
    void SetDeviceId(int id) { this->deviceId = id; }
    int GetDeviceId() const { return this->deviceId; }
    /// axis events: the axis number and its value (relative mouse axes:
    /// 0 left, 1 right, 2 up, 3 down, each a magnitude of 0 or more)
    void SetAxis(int a) { this->axis = a; }
    int GetAxis() const { return this->axis; }
    void SetAxisValue(float v) { this->axisValue = v; }
    float GetAxisValue() const { return this->axisValue; }

private:
    zInputType type;
    int key;
    int flags;
    int deviceId;
    int axis;
    float axisValue;
};
