//------------------------------------------------------------------------------
//  keyboard.cc
//------------------------------------------------------------------------------
#include "framework/input2/keyboard.h"
#include "framework/input2/inputserver.h"

namespace Input2
{
// Folds key and character events into a state per key that holds for one frame. OnBeginFrame drops
// the edges of the last frame, OnEvent sets new ones, and the getters are read before the next
// OnBeginFrame. Focus changes and resets go through ResetState, which lets go of all keys at once.
FoundationImplementClass(Input2::Keyboard, Input2::InputHandler);

// One slot per key code lets OnEvent index by the event's key directly.
Keyboard::Keyboard() :
    keys(Key::NumKeyCodes)
{
}

Keyboard::~Keyboard()
{
}

void Keyboard::BeginCapture() { InputServer::Instance()->ObtainKeyboardCapture(this); }
void Keyboard::EndCapture() { InputServer::Instance()->ReleaseKeyboardCapture(this); }

void
Keyboard::OnAttach()
{
    InputHandler::OnAttach();
    this->keys.Fill(KeyState());
    this->charInput.Clear();
}

void
Keyboard::OnBeginFrame()
{
    for (int i = 0; i < this->keys.Size(); i++)
    {
        KeyState& k = this->keys[i];
        // KeyUp leaves pressed set, and the release takes effect only here, so a key tapped within
        // one frame reads as pressed, down and up together.
        if (k.up)
        {
            k.pressed = false;
        }
        k.down = k.up = false;
    }
    this->charInput.Clear();
}

//------------------------------------------------------------------------------
/**
    A held key reads as released in this frame.
*/
void
Keyboard::ResetState()
{
    for (int i = 0; i < this->keys.Size(); i++)
    {
        KeyState& k = this->keys[i];
        // The loop sets up but doesn't clear it, so a release already noted in this frame survives
        // the reset.
        if (k.pressed || k.down)
        {
            k.up = true;
        }
        k.down = k.pressed = false;
    }
    this->charInput.Clear();
}

//------------------------------------------------------------------------------
bool
Keyboard::OnEvent(const InputEvent& event)
{
    switch (event.GetType())
    {
        case InputEvent::ObtainFocus:
        case InputEvent::LoseFocus:
        case InputEvent::Reset:
            this->ResetState();
            break;
        case InputEvent::KeyDown:
        {
            KeyState& k = this->keys[event.GetKey()];
            // down marks only the first key-down, not the repeats of a held key.
            if (!k.pressed)
            {
                k.down = k.pressed = true;
            }
            break;
        }
        case InputEvent::KeyUp:
            this->keys[event.GetKey()].up = true;
            break;
        case InputEvent::Character:
        {
            // One character and its terminator; the code is cut to eight bits.
            char c[2] = { (char)event.GetChar(), 0 };
            this->charInput.AppendRange(c, 1);
            break;
        }
        case InputEvent::BeginKeyboardCapture:
        case InputEvent::EndKeyboardCapture:
            if (this->CaptureEventResets(event, InputEvent::BeginKeyboardCapture, InputEvent::EndKeyboardCapture))
            {
                this->ResetState();
            }
            break;
        default:
            break;
    }
    return true;
}

void Keyboard::OnObtainCapture() { this->AnnounceObtainCapture(InputEvent::BeginKeyboardCapture); }
void Keyboard::OnReleaseCapture() { this->AnnounceReleaseCapture(InputEvent::EndKeyboardCapture); }
} // namespace Input2
