//------------------------------------------------------------------------------
//  uiappserver.cc
//------------------------------------------------------------------------------
#include "framework/ui/uiappserver.h"
#include "framework/game/time/timesource.h"
#include "framework/ui/server.h"

namespace UI
{
// Owns the UI server between Open and Close and forwards the application's frame calls to it.
// Trigger, Render and RenderDebug all work on that server, so they may only be called in between.
FoundationImplementClass(UI::UiAppServer, Application::AppServer);
ApplicationRegisterServer("Ui", UI::UiAppServer, true);

UiAppServer::UiAppServer()
{
}

UiAppServer::~UiAppServer()
{
    if (this->server.isvalid())
    {
        this->Close();
    }
}

bool
UiAppServer::Open()
{
    this->server = Server::Create();
    this->server->Open();
    return AppServer::Open();
}

void
UiAppServer::Close()
{
    if (this->server.isvalid())
    {
        if (this->server->IsOpen())
        {
            this->server->Close();
        }
        this->server = 0;
    }
    AppServer::Close();
}

bool
UiAppServer::Trigger()
{
    if (Game::GuiTimeSource::HasInstance())
    {
        Game::GuiTimeSource* clock = Game::GuiTimeSource::Instance();
        // The time goes in before Render, since windows reckon their fades with the server's time;
        // without a GUI clock no time is handed over and the server still renders.
        this->server->SetTime(clock->GetTime());
        this->server->SetFrameTime(clock->GetFrameTime());
    }
    this->server->Render();
    return true;
}

void
UiAppServer::Render()
{
    this->server->UpdateTooltip();
}

void
UiAppServer::RenderDebug()
{
    this->server->RenderDebug();
}
} // namespace UI
