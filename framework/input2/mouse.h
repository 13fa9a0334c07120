#pragma once
//------------------------------------------------------------------------------
/**
    @class Input2::Mouse

    An input handler that keeps the mouse's state of the current frame:
    buttons held, gone down, gone up and double-clicked, the position in
    pixels and normalized, the position at the start of the frame, the
    relative movement and the wheel. It never takes an event away.
*/
#include "framework/input2/inputhandler.h"
#include "foundation/util/fixedarray.h"

namespace Input2
{
class Mouse : public InputHandler
{
    FoundationDeclareClass(Mouse);
public:
    struct ButtonState
    {
        bool pressed = false;
        bool down = false;
        bool up = false;
        bool doubleClicked = false;
    };

    Mouse();

    void BeginCapture() override;
    void EndCapture() override;
    void OnAttach() override;
    void OnBeginFrame() override;
    void OnObtainCapture() override;
    void OnReleaseCapture() override;
    bool OnEvent(const InputEvent& event) override;

    bool ButtonPressed(MouseButton::Code b) const { return this->buttons[b].pressed; }
    bool ButtonWentDown(MouseButton::Code b) const { return this->buttons[b].down; }
    bool ButtonWentUp(MouseButton::Code b) const { return this->buttons[b].up; }
    bool ButtonDoubleClicked(MouseButton::Code b) const { return this->buttons[b].doubleClicked; }
    bool WheelForward() const { return this->wheelForward; }
    bool WheelBackward() const { return this->wheelBackward; }
    const vector2& GetPixelPosition() const { return this->pixelPos; }
    const vector2& GetNormalizedPosition() const { return this->normPos; }
    const vector2& GetPreviousPixelPosition() const { return this->prevPixelPos; }
    const vector2& GetPreviousNormalizedPosition() const { return this->prevNormPos; }
    /// relative movement of the frame
    const vector2& GetMovement() const { return this->movement; }

protected:
    ~Mouse() override;

private:
    void ResetState();
    void UpdatePosition(const InputEvent& event);

    Util::FixedArray<ButtonState> buttons;
    vector2 prevPixelPos;
    vector2 prevNormPos;
    vector2 pixelPos;
    vector2 normPos;
    vector2 movement;
    bool wheelForward;
    bool wheelBackward;
    bool resetPositions;
};
} // namespace Input2
