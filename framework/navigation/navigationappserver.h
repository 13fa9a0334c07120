#pragma once
//------------------------------------------------------------------------------
/**
    @class Navigation::NavigationAppServer
    The application's "Navigation" slot: the navigation server singleton,
    made with the other servers and released with them. The world setup
    opens and closes the navigation server itself (the world services'
    OpenNavigation and CloseNavigation); the in-game frame runs Trigger,
    EndFrame and RenderDebug through this slot while it is open.
*/
#include "framework/application/appserver.h"
#include "framework/navigation/navigationserver.h"

namespace Navigation
{
class NavigationAppServer : public Application::AppServer
{
    FoundationDeclareClass(NavigationAppServer);
public:
    NavigationAppServer();
    bool Open() override;
    void Close() override;
    /// the frame's searches
    bool Trigger() override;
    void EndFrame() override;
    void RenderDebug() override;
    NavigationServer* GetNavigationServer() const { return this->server.get_unsafe(); }

protected:
    ~NavigationAppServer() override;

private:
    Ptr<NavigationServer> server;
};
} // namespace Navigation
