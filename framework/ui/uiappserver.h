#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::UiAppServer

    The application's "Ui" slot: opens the UI server as the last of the
    application's servers and closes it first. Each frame (Trigger, after
    the system GUI's) it takes the GUI clock's time and lets the GUI layers
    run and draw; at the start of the render phase it updates the tooltip;
    with the debug output it draws the element boxes.
*/
#include "foundation/core/ptr.h"
#include "framework/application/appserver.h"

namespace UI
{
class Server;

class UiAppServer : public Application::AppServer
{
    FoundationDeclareClass(UiAppServer);
public:
    UiAppServer();

    bool Open() override;
    void Close() override;
    /// the GUI time into the server, then UI::Server::Render
    bool Trigger() override;
    /// UI::Server::UpdateTooltip
    void Render() override;
    void RenderDebug() override;

protected:
    ~UiAppServer() override;

private:
    Ptr<Server> server;
};
} // namespace UI
