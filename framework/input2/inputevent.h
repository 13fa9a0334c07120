#pragma once
//------------------------------------------------------------------------------
/**
    @class Input2::InputEvent

    One input event of the application, routed by the input server to its
    handlers. A plain value.
*/
#include "framework/input2/key.h"
#include "engine/mathlib/vector2.h"

namespace Input2
{
namespace MouseButton
{
    enum Code
    {
        InvalidMouseButton = 0,
        LeftButton = 1,
        RightButton = 2,
        MiddleButton = 3,
        NumMouseButtons = 4,
    };
} // namespace MouseButton

class InputEvent
{
public:
    enum Type
    {
        InvalidType = 0,
        ObtainFocus = 1,
        LoseFocus = 2,
        Reset = 3,
        KeyDown = 4,            ///< also sent again while the key repeats
        KeyUp = 5,
        Character = 6,
        MouseMove = 7,
        RawMouseMove = 8,       ///< the frame's relative movement, in the absolute position
        MouseButtonDown = 9,
        MouseButtonUp = 10,
        MouseButtonDoubleClick = 11,
        MouseWheelForward = 12,
        MouseWheelBackward = 13,
        BeginMouseCapture = 14,
        EndMouseCapture = 15,
        BeginKeyboardCapture = 16,
        EndKeyboardCapture = 17,
        AppDeactivated = 18,
        AppActivated = 19,
    };

    InputEvent() : type(InvalidType), key(Key::InvalidKey), character(0), button(MouseButton::InvalidMouseButton) {}
    explicit InputEvent(Type t) : type(t), key(Key::InvalidKey), character(0), button(MouseButton::InvalidMouseButton) {}

    void SetType(Type t) { this->type = t; }
    Type GetType() const { return this->type; }
    void SetKey(Key::Code k) { this->key = k; }
    Key::Code GetKey() const { return this->key; }
    void SetChar(unsigned char c) { this->character = c; }
    unsigned char GetChar() const { return this->character; }
    void SetButton(MouseButton::Code b) { this->button = b; }
    MouseButton::Code GetButton() const { return this->button; }
    /// pixels of the client area; RawMouseMove: the frame's movement
    void SetAbsMousePos(const vector2& p) { this->absMousePos = p; }
    const vector2& GetAbsMousePos() const { return this->absMousePos; }
    /// the position divided by the client area's size
    void SetNormMousePos(const vector2& p) { this->normMousePos = p; }
    const vector2& GetNormMousePos() const { return this->normMousePos; }

private:
    Type type;
    Key::Code key;
    unsigned char character;
    MouseButton::Code button;
    vector2 absMousePos;
    vector2 normMousePos;
};
} // namespace Input2
