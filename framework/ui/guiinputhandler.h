#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::GuiInputHandler

    The UI's entry in the framework input server, attached at priority 0
    ahead of the game's mouse and keyboard handlers (priority 1): every
    event goes to UI::Server::HandleInput, and an event the GUI swallows or
    handles goes no further. It takes and gives back the mouse capture for
    the UI server and announces each change to the other handlers with the
    events 14 (the GUI took the mouse) and 15 (it gave it back).
*/
#include "framework/input2/inputhandler.h"

namespace UI
{
class GuiInputHandler : public Input2::InputHandler
{
    FoundationDeclareClass(GuiInputHandler);
public:
    GuiInputHandler();

    /// asks the input server for the mouse capture
    void BeginCapture() override;
    /// gives the mouse capture back when this handler holds it
    void EndCapture() override;
    /// sets the capture flag, then announces event 14
    void OnObtainCapture() override;
    /// announces event 15, then clears the capture flag
    void OnReleaseCapture() override;
    /// UI::Server::HandleInput: true passes the event on
    bool OnEvent(const Input2::InputEvent& event) override;

    void BeginMouseCapture() { this->BeginCapture(); }
    void EndMouseCapture() { this->EndCapture(); }

protected:
    ~GuiInputHandler() override;
};
} // namespace UI
