//------------------------------------------------------------------------------
//  systemguiappserver.cc
//------------------------------------------------------------------------------
#include "framework/application/systemguiappserver.h"
#include "framework/input2/windoweventhandler.h"
#include "framework/ui/server.h"
#include "engine/gui/zguiserver.h"

namespace Application
{
FoundationImplementClass(Application::SystemGuiAppServer, Application::AppServer);
ApplicationRegisterServer("SystemGui", Application::SystemGuiAppServer, true);

namespace
{
/// what the UI server asks of the system GUI
class UiLink : public UI::SystemGui
{
public:
    bool IsMouseOverGui() const override { return SystemGuiAppServer::IsMouseOverGui(); }
    void ShowToolTip(const char* text, const vector4& color) override
    {
        if (zGuiServer::HasInstance())
        {
            zGuiServer::Instance()->ShowToolTip(text, color);
        }
    }
};
UiLink Link;
} // namespace

SystemGuiAppServer::SystemGuiAppServer()
{
}

SystemGuiAppServer::~SystemGuiAppServer()
{
    if (this->isOpen)
    {
        this->Close();
    }
}

bool
SystemGuiAppServer::IsMouseOverGui()
{
    return zGuiServer::HasInstance() && zGuiServer::Instance()->IsOpen() && zGuiServer::Instance()->IsMouseOverGui();
}

bool
SystemGuiAppServer::Open()
{
    if (!zGuiServer::HasInstance())
    {
        z_printf("App: no system GUI server in this program; skipped\n");
        return AppServer::Open();
    }
    zGuiServer* gui = zGuiServer::Instance();
    gui->SetRootPath("/res/gui");
    gui->SetDisplaySize(1024, 768);
    gui->Open();
    Input2::WindowEventHandler::SetMouseOverGuiQuery(&SystemGuiAppServer::IsMouseOverGui);
    UI::Server::SetSystemGui(&Link);
    return AppServer::Open();
}

void
SystemGuiAppServer::Close()
{
    UI::Server::SetSystemGui(0);
    Input2::WindowEventHandler::SetMouseOverGuiQuery(0);
    if (zGuiServer::HasInstance() && zGuiServer::Instance()->IsOpen())
    {
        zGuiServer::Instance()->Close();
    }
    AppServer::Close();
}

bool
SystemGuiAppServer::Trigger()
{
    if (zGuiServer::HasInstance())
    {
        zGuiServer::Instance()->Trigger();
    }
    return true;
}
} // namespace Application
