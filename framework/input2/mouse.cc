//------------------------------------------------------------------------------
//  mouse.cc
//------------------------------------------------------------------------------
#include "framework/input2/mouse.h"
#include "framework/input2/inputserver.h"

namespace Input2
{
// Folds mouse events into a state that holds for one frame. OnBeginFrame clears the edges, the
// wheel and the movement and remembers the position; OnEvent then applies the frame's events. A
// reset lets go of the buttons and forgets the position, and resetPositions carries that over to
// the next event with a position, even if it comes frames later.
FoundationImplementClass(Input2::Mouse, Input2::InputHandler);

Mouse::Mouse() :
    buttons(MouseButton::NumMouseButtons),
    wheelForward(false),
    wheelBackward(false),
    resetPositions(true)
{
}

Mouse::~Mouse()
{
}

void Mouse::BeginCapture() { InputServer::Instance()->ObtainMouseCapture(this); }
void Mouse::EndCapture() { InputServer::Instance()->ReleaseMouseCapture(this); }

//------------------------------------------------------------------------------
void
Mouse::OnAttach()
{
    InputHandler::OnAttach();
    this->buttons.Fill(ButtonState());
    this->prevPixelPos = this->prevNormPos = this->pixelPos = this->normPos = this->movement = vector2();
    this->wheelForward = this->wheelBackward = false;
    // No position is known yet, so the first one to arrive has to set the previous position as
    // well.
    this->resetPositions = true;
}

//------------------------------------------------------------------------------
void
Mouse::OnBeginFrame()
{
    for (int i = 0; i < this->buttons.Size(); i++)
    {
        ButtonState& b = this->buttons[i];
        // A button up leaves pressed set until here, so a click that starts and ends within one
        // frame can still be read as pressed.
        if (b.up)
        {
            b.pressed = false;
        }
        b.down = b.up = b.doubleClicked = false;
    }
    // Copied before the frame's events move the position, so current minus previous is the way
    // covered in this frame, and zero if no event comes.
    this->prevPixelPos = this->pixelPos;
    this->prevNormPos = this->normPos;
    this->movement = vector2();
    this->wheelForward = this->wheelBackward = false;
}

//------------------------------------------------------------------------------
/**
    A held button reads as released in this frame.
*/
void
Mouse::ResetState()
{
    for (int i = 0; i < this->buttons.Size(); i++)
    {
        ButtonState& b = this->buttons[i];
        // up has to be taken from pressed before the next line clears it.
        b.up = b.pressed;
        b.down = b.pressed = false;
    }
    this->pixelPos = this->normPos = this->movement = vector2();
    this->wheelForward = this->wheelBackward = false;
    this->resetPositions = true;
}

//------------------------------------------------------------------------------
void
Mouse::UpdatePosition(const InputEvent& event)
{
    // Prevents a jump from the zeroed position after a reset. If the first event lies at (400,
    // 300), previous and current both become that and the difference is zero; a move to (410, 300)
    // in the same frame then gives 10.
    if (this->resetPositions)
    {
        this->prevPixelPos = event.GetAbsMousePos();
        this->prevNormPos = event.GetNormMousePos();
        this->resetPositions = false;
    }
    this->pixelPos = event.GetAbsMousePos();
    this->normPos = event.GetNormMousePos();
}

//------------------------------------------------------------------------------
bool
Mouse::OnEvent(const InputEvent& event)
{
    const MouseButton::Code b = event.GetButton();
    // An event without a known button must not index the buttons; such a button event leaves the
    // position alone too.
    const bool valid = MouseButton::InvalidMouseButton != b;
    switch (event.GetType())
    {
        case InputEvent::ObtainFocus:
        case InputEvent::LoseFocus:
        case InputEvent::Reset:
            this->ResetState();
            break;
        case InputEvent::MouseMove:
            this->UpdatePosition(event);
            break;
        case InputEvent::RawMouseMove:
            // The position field of a raw move carries a relative movement. It is assigned, not
            // added, so a second raw move in one frame would replace the first.
            this->movement = event.GetAbsMousePos();
            break;
        case InputEvent::MouseButtonDown:
            if (valid)
            {
                this->buttons[b].down = this->buttons[b].pressed = true;
                this->UpdatePosition(event);
            }
            break;
        case InputEvent::MouseButtonUp:
            if (valid)
            {
                this->buttons[b].up = true;
                this->UpdatePosition(event);
            }
            break;
        case InputEvent::MouseButtonDoubleClick:
            if (valid)
            {
                // Touches neither pressed nor down; the window event handler puts a button down
                // just before the double click.
                this->buttons[b].doubleClicked = true;
                this->UpdatePosition(event);
            }
            break;
        case InputEvent::MouseWheelForward:
            this->wheelForward = true;
            break;
        case InputEvent::MouseWheelBackward:
            this->wheelBackward = true;
            break;
        case InputEvent::BeginMouseCapture:
        case InputEvent::EndMouseCapture:
            if (this->CaptureEventResets(event, InputEvent::BeginMouseCapture, InputEvent::EndMouseCapture))
            {
                this->ResetState();
            }
            break;
        default:
            break;
    }
    return true;
}

//------------------------------------------------------------------------------
void Mouse::OnObtainCapture() { this->AnnounceObtainCapture(InputEvent::BeginMouseCapture); }
void Mouse::OnReleaseCapture() { this->AnnounceReleaseCapture(InputEvent::EndMouseCapture); }
} // namespace Input2
