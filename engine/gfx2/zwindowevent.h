#pragma once
//------------------------------------------------------------------------------
/**
    @class zWindowEvent

    One event of the application window, handed to every registered window
    event handler: its type, the pointer position in client pixels and
    relative to the client area (0..1), the engine key code, a character
    (Windows-1252 byte) and the mouse button (0 left, 1 right, 2 middle,
    3 none).
*/
#include "engine/mathlib/vector2.h"

class zWindowEvent
{
public:
    enum Type
    {
        InvalidType = 0,
        Deactivated = 1,        ///< application deactivated or window minimised
        Activated = 2,          ///< application activated or window restored
        ToggleFullscreen = 3,   ///< Alt+Enter
        SetFocus = 4,
        KillFocus = 5,
        KeyDown = 6,
        KeyUp = 7,
        Char = 8,
        MouseMove = 9,
        ButtonDown = 10,
        ButtonUp = 11,
        DoubleClick = 12,
        WheelUp = 13,
        WheelDown = 14,
    };
    enum { NoButton = 3 };

    explicit zWindowEvent(Type t) : type(t), key(0), character(0), button(NoButton) {}
    zWindowEvent(Type t, int k) : type(t), key(k), character(0), button(NoButton) {}
    zWindowEvent(Type t, unsigned char c) : type(t), key(0), character(c), button(NoButton) {}
    zWindowEvent(Type t, const vector2& pos, const vector2& relPos) :
        type(t), mousePos(pos), mouseRelPos(relPos), key(0), character(0), button(NoButton) {}
    zWindowEvent(Type t, int b, const vector2& pos, const vector2& relPos) :
        type(t), mousePos(pos), mouseRelPos(relPos), key(0), character(0), button(b) {}

    Type type;
    vector2 mousePos;
    vector2 mouseRelPos;
    int key;
    unsigned char character;
    int button;
};
