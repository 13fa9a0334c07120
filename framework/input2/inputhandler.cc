//------------------------------------------------------------------------------
//  inputhandler.cc
//------------------------------------------------------------------------------
#include "framework/input2/inputhandler.h"
#include "framework/input2/inputserver.h"

namespace Input2
{
// Gives handlers their default behaviour: OnAttach and OnRemove keep a checked attach flag, the
// capture callbacks keep hasCapture, and OnEvent leaves each event to the next handler.
FoundationImplementClass(Input2::InputHandler, Foundation::RefCounted);

InputHandler::InputHandler() :
    isAttached(false),
    hasCapture(false)
{
}

InputHandler::~InputHandler()
{
    z_assert(!this->IsAttached());
}

void InputHandler::BeginCapture() {}
void InputHandler::EndCapture() {}

void
InputHandler::OnAttach()
{
    z_assert(!this->IsAttached());
    this->isAttached = true;
}

void
InputHandler::OnRemove()
{
    z_assert(this->IsAttached());
    this->isAttached = false;
}

void InputHandler::OnBeginFrame() {}
void InputHandler::OnEndFrame() {}
void InputHandler::OnObtainCapture() { this->hasCapture = true; }
void InputHandler::OnReleaseCapture() { this->hasCapture = false; }

bool
InputHandler::OnEvent(const InputEvent& event)
{
    return true;
}

void
InputHandler::AnnounceObtainCapture(InputEvent::Type beginType)
{
    // The qualified call runs only the base version, not an override that may itself be calling
    // here. The flag is up before the event goes out, so this handler's own begin does not reset
    // it.
    InputHandler::OnObtainCapture();
    InputServer::Instance()->PutEvent(InputEvent(beginType));
}

void
InputHandler::AnnounceReleaseCapture(InputEvent::Type endType)
{
    // The order matters: hasCapture must still be true while the end event is delivered, or
    // CaptureEventResets would miss it.
    InputServer::Instance()->PutEvent(InputEvent(endType));
    InputHandler::OnReleaseCapture();
}

bool
InputHandler::CaptureEventResets(const InputEvent& event, InputEvent::Type beginType, InputEvent::Type endType) const
{
    return (beginType == event.GetType() && !this->HasCapture()) || (endType == event.GetType() && this->HasCapture());
}
} // namespace Input2
