#pragma once
//------------------------------------------------------------------------------
/**
    @class Application::SystemGuiAppServer

    The application's "SystemGui" slot: the engine's system GUI server at
    "/sys/servers/gui" (made by the foundation server) with the root path
    "/res/gui" and a display of 1024 x 768, opened after the effects and
    before the UI server and closed first. Each frame (Trigger, after the
    input frame) the GUI server hands the frame's input to its widgets.
    While open, the window event handler, the UI server and the mouse
    query ask it whether the mouse is over the system GUI.

    With the GUI it opens the viewer tools' node list (triggered each frame
    with the time server's time; its objects join every level's scene) and
    the modelling tool's live-edit server "/sys/servers/mayatoolkit",
    reached through the remote link; both close with it.
*/
#include "engine/mathlib/vector2.h"
#include "framework/application/appserver.h"

class zNodeList;

namespace Application
{
class SystemGuiAppServer : public AppServer
{
    FoundationDeclareClass(SystemGuiAppServer);
public:
    SystemGuiAppServer();

    /// without a GUI server in the program it stays idle
    bool Open() override;
    void Close() override;
    /// zGuiServer::Trigger
    bool Trigger() override;

    /// the mouse is over a widget of the open system GUI
    static bool IsMouseOverGui();
    /// whether a system GUI widget lies under the point (0..1 of the screen)
    static bool IsPointOverGui(const vector2& p);

protected:
    ~SystemGuiAppServer() override;

private:
    void OpenViewerTools();
    void CloseViewerTools();

    zNodeList* nodeList;
};
} // namespace Application
