#pragma once
//------------------------------------------------------------------------------
/**
    @class Input2::Keyboard

    An input handler that keeps the keyboard's state of the current frame:
    keys held, gone down and gone up, and the characters typed. Repeated
    key-downs of a held key change nothing. It never takes an event away.
*/
#include "framework/input2/inputhandler.h"
#include "foundation/util/fixedarray.h"

namespace Input2
{
class Keyboard : public InputHandler
{
    FoundationDeclareClass(Keyboard);
public:
    struct KeyState
    {
        bool pressed = false;
        bool down = false;
        bool up = false;
    };

    Keyboard();

    void BeginCapture() override;
    void EndCapture() override;
    void OnAttach() override;
    void OnBeginFrame() override;
    void OnObtainCapture() override;
    void OnReleaseCapture() override;
    bool OnEvent(const InputEvent& event) override;

    bool KeyPressed(Key::Code key) const { return this->keys[key].pressed; }
    bool KeyWentDown(Key::Code key) const { return this->keys[key].down; }
    bool KeyWentUp(Key::Code key) const { return this->keys[key].up; }
    /// the characters typed in this frame (Windows-1252)
    const zString& GetCharInput() const { return this->charInput; }

protected:
    ~Keyboard() override;

private:
    void ResetState();

    Util::FixedArray<KeyState> keys;
    zString charInput;
};
} // namespace Input2
