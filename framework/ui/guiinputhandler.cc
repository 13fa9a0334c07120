//------------------------------------------------------------------------------
//  guiinputhandler.cc
//------------------------------------------------------------------------------
#include "framework/ui/guiinputhandler.h"
#include "framework/input2/inputserver.h"
#include "framework/ui/server.h"

namespace UI
{
// Carries input between the framework's input server and the UI server. Capture requests go out
// through BeginCapture and EndCapture and do nothing when no input server exists; OnObtainCapture
// and OnReleaseCapture handle the capture changing hands. OnEvent has no such test: a UI server
// must exist before this handler receives events.
FoundationImplementClass(UI::GuiInputHandler, Input2::InputHandler);

GuiInputHandler::GuiInputHandler()
{
}

GuiInputHandler::~GuiInputHandler()
{
}

void
GuiInputHandler::BeginCapture()
{
    if (Input2::InputServer::HasInstance())
    {
        Input2::InputServer::Instance()->ObtainMouseCapture(this);
    }
}

void
GuiInputHandler::EndCapture()
{
    if (Input2::InputServer::HasInstance())
    {
        Input2::InputServer::Instance()->ReleaseMouseCapture(this);
    }
}

void
GuiInputHandler::OnObtainCapture()
{
    this->AnnounceObtainCapture(Input2::InputEvent::BeginMouseCapture);
}

void
GuiInputHandler::OnReleaseCapture()
{
    this->AnnounceReleaseCapture(Input2::InputEvent::EndMouseCapture);
}

bool
GuiInputHandler::OnEvent(const Input2::InputEvent& event)
{
    return Server::Instance()->HandleInput(event);
}
} // namespace UI
