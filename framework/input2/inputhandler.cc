//------------------------------------------------------------------------------
//  inputhandler.cc
//------------------------------------------------------------------------------
#include "framework/input2/inputhandler.h"

namespace Input2
{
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
} // namespace Input2
