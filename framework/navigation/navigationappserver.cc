//------------------------------------------------------------------------------
//  navigationappserver.cc
//------------------------------------------------------------------------------
#include "framework/navigation/navigationappserver.h"

namespace Navigation
{
// Forwards the application's server calls to the one NavigationServer it creates and owns. Since
// the world setup may open or close that server directly, Open, Close, Trigger and RenderDebug
// test its state first.
FoundationImplementClass(Navigation::NavigationAppServer, Application::AppServer);
ApplicationRegisterServer("Navigation", Navigation::NavigationAppServer, true);

NavigationAppServer::NavigationAppServer()
{
    this->server = NavigationServer::Create();
}

NavigationAppServer::~NavigationAppServer()
{
    // The server's destructor asserts that it is closed, so Close must come before the release
    // below.
    if (this->server->IsOpen())
    {
        this->server->Close();
    }
    this->server = 0;
}

bool
NavigationAppServer::Open()
{
    if (!this->server->IsOpen())
    {
        this->server->Open();
    }
    return AppServer::Open();
}

void
NavigationAppServer::Close()
{
    if (this->server->IsOpen())
    {
        this->server->Close();
    }
    AppServer::Close();
}

bool
NavigationAppServer::Trigger()
{
    if (this->server->IsOpen())
    {
        this->server->Trigger();
    }
    return true;
}

void
NavigationAppServer::EndFrame()
{
    // Needs no test for an open server, as it touches nothing but counters.
    this->server->EndFrame();
}

void
NavigationAppServer::RenderDebug()
{
    if (this->server->IsOpen())
    {
        this->server->RenderDebug();
    }
}
} // namespace Navigation
