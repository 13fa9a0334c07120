#pragma once
//------------------------------------------------------------------------------
/**
    @class zWindowEvent
    @class zWindowEventHandler

    What the application window reports (activation, focus, keys,
    characters, mouse) and the receivers that register with the window
    handler to get it.
*/
#include "engine/kernel/zrefcounted.h"
#include "engine/mathlib/vector2.h"

class zWindowEvent
{
public:
    enum Type
    {
        Invalid = 0,
        Deactivated = 1,
        Activated,
        ToggleFullscreen,
        SetFocus,
        KillFocus,
        KeyDown,
        KeyUp,
        Char,
        MouseMove,
        ButtonDown,
        ButtonUp,
        DoubleClick,
        WheelUp,
        WheelDown,
    };
    enum Button
    {
        LeftButton = 0,
        RightButton = 1,
        MiddleButton = 2,
        NoButton = 3,
    };

    explicit zWindowEvent(Type t) : type(t), key(0), character(0), button(NoButton) {}
    /// a key event with an engine key code
    zWindowEvent(Type t, int k) : zWindowEvent(t) { this->key = k; }
    /// a character event (a Windows-1252 byte)
    zWindowEvent(Type t, unsigned char c) : zWindowEvent(t) { this->character = c; }
    /// a mouse move: pixels and 0..1 of the client area
    zWindowEvent(Type t, const vector2& pos, const vector2& relPos) : zWindowEvent(t)
    {
        this->mousePos = pos;
        this->mouseRelPos = relPos;
    }
    zWindowEvent(Type t, Button b, const vector2& pos, const vector2& relPos) : zWindowEvent(t, pos, relPos)
    {
        this->button = b;
    }

    Type GetType() const { return this->type; }
    const vector2& GetMousePos() const { return this->mousePos; }
    const vector2& GetMouseRelPos() const { return this->mouseRelPos; }
    int GetKey() const { return this->key; }
    unsigned char GetChar() const { return this->character; }
    Button GetButton() const { return this->button; }

private:
    Type type;
    vector2 mousePos;
    vector2 mouseRelPos;
    int key;
    unsigned char character;
    Button button;
};

class zWindowEventHandler : public zRefCounted
{
public:
    zWindowEventHandler() : isRegistered(false) {}
    /// called when the window handler registers it
    virtual void OnAttach();
    virtual void OnRemove();
    virtual void OnEvent(const zWindowEvent& event);
    bool IsRegistered() const { return this->isRegistered; }

protected:
    ~zWindowEventHandler() override;

private:
    bool isRegistered;
};
