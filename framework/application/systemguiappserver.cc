//------------------------------------------------------------------------------
//  systemguiappserver.cc
//------------------------------------------------------------------------------
#include "framework/application/systemguiappserver.h"
#include "framework/input2/windoweventhandler.h"
#include "framework/ui/server.h"
#include "framework/graphics/level.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gui/zguiserver.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/ztimeserver.h"
#include "engine/mayatoolkit/zmayatoolkitserver.h"
#include "engine/scene/zsceneserver.h"
#include "engine/tools/zambiencebubblehandler.h"
#include "engine/tools/znodelist.h"
#include "engine/variable/zvariableserver.h"

namespace Application
{
// Opens the system GUI and the viewer tools with the application, and lets input, UI and level
// rendering reach them through registered hooks. Open sets up the GUI first, then the tools, then
// the hooks; Close takes the GUI hooks back before it shuts anything down. The hooks are static
// functions and file-level objects that look up the engine's singletons on every call, so they
// hold no pointer to this slot. The node list is the one object owned here, and a null pointer to
// it means the tools are not open.
FoundationImplementClass(Application::SystemGuiAppServer, Application::AppServer);
ApplicationRegisterServer("SystemGui", Application::SystemGuiAppServer, true);

namespace
{
/// what the UI server asks of the system GUI
class UiLink : public UI::SystemGui
{
public:
    bool IsMouseOverGui() const override { return SystemGuiAppServer::IsMouseOverGui(); }
    bool IsOverGui(const vector2& p) const override { return SystemGuiAppServer::IsPointOverGui(p); }
    void ShowToolTip(const char* text, const vector4& color) override
    {
        if (zGuiServer::HasInstance())
        {
            zGuiServer::Instance()->ShowToolTip(text, color);
        }
    }
};
// Lives as long as the program, so the UI server can keep its address between Open and Close.
UiLink Link;

/// the viewer tools' scratch scene joins every level's scene: its objects
/// are lit by the standard light of its first entry
class NodeListHook : public Graphics::LevelRenderHook
{
public:
    void BeginLevelRender(Graphics::Level*) override {}
    void EndLevelRender(Graphics::Level*) override
    {
        if (!zNodeList::HasInstance() || !zSceneServer::HasInstance())
        {
            return;
        }
        zNodeList* list = zNodeList::Instance();
        // the light alone is left out: an unused list adds nothing to the frame
        if (!list->IsOpen() || list->GetNumElements() < 2)
        {
            return;
        }
        // Entry 0 is the light. With three entries, entry 0 is attached first, then entries 1 and
        // 2, each linked to it.
        zRenderContext* light = list->GetRenderContextAt(0);
        zSceneServer::Instance()->Attach(light);
        for (unsigned int i = 1; i < list->GetNumElements(); i++)
        {
            zRenderContext* ctx = list->GetRenderContextAt(i);
            // The same contexts come by on every level render, so old links are dropped before the
            // light is linked again.
            ctx->ClearLinks();
            ctx->AddLink(light);
            zSceneServer::Instance()->Attach(ctx);
        }
    }
};
NodeListHook Hook;
const char* const MayaToolkitPath = "/sys/servers/mayatoolkit";
} // namespace

SystemGuiAppServer::SystemGuiAppServer() :
    nodeList(0)
{
}

SystemGuiAppServer::~SystemGuiAppServer()
{
    // Withdraws the hooks and frees the node list if the slot was never closed.
    if (this->isOpen)
    {
        this->Close();
    }
}

bool
SystemGuiAppServer::IsMouseOverGui()
{
    // A missing or closed GUI answers false, so callers treat the mouse as free.
    return zGuiServer::HasInstance() && zGuiServer::Instance()->IsOpen() && zGuiServer::Instance()->IsMouseOverGui();
}

bool
SystemGuiAppServer::IsPointOverGui(const vector2& p)
{
    return zGuiServer::HasInstance() && zGuiServer::Instance()->IsOpen() && zGuiServer::Instance()->IsOverGui(p);
}

bool
SystemGuiAppServer::Open()
{
    if (!zGuiServer::HasInstance())
    {
        z_printf("App: no system GUI server in this program; skipped\n");
        // The slot still opens, but no hook is set and no viewer tools are made.
        return AppServer::Open();
    }
    zGuiServer* gui = zGuiServer::Instance();
    // Root path and display size are set before the GUI server opens.
    gui->SetRootPath("/res/gui");
    gui->SetDisplaySize(1024, 768);
    gui->Open();
    this->OpenViewerTools();
    Input2::WindowEventHandler::SetMouseOverGuiQuery(&SystemGuiAppServer::IsMouseOverGui);
    Input2::WindowEventHandler::SetPointOverGuiQuery(&SystemGuiAppServer::IsPointOverGui);
    UI::Server::SetSystemGui(&Link);
    return AppServer::Open();
}

void
SystemGuiAppServer::Close()
{
    // The hooks go first, so nobody asks the GUI while it closes. Clearing them is harmless if
    // Open skipped the GUI.
    UI::Server::SetSystemGui(0);
    Input2::WindowEventHandler::SetMouseOverGuiQuery(0);
    Input2::WindowEventHandler::SetPointOverGuiQuery(0);
    if (zGuiServer::HasInstance() && zGuiServer::Instance()->IsOpen())
    {
        zGuiServer::Instance()->Close();
    }
    this->CloseViewerTools();
    AppServer::Close();
}

bool
SystemGuiAppServer::Trigger()
{
    if (zGuiServer::HasInstance())
    {
        zGuiServer::Instance()->Trigger();
    }
    // Null when the tools were not opened, for example without a variable server.
    if (this->nodeList && this->nodeList->IsOpen())
    {
        // Without a time or graphics server the list runs at time 0.0 and frame 0.
        double time = zTimeServer::HasInstance() ? zTimeServer::Instance()->GetTime() : 0.0;
        int frameId = zGfxServer2::HasInstance() ? zGfxServer2::Instance()->GetFrameId() : 0;
        this->nodeList->Trigger(time, frameId);
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    The node list and the live-edit server of the viewer tools, which need
    the script and the variable server.
*/
void
SystemGuiAppServer::OpenViewerTools()
{
    zKernelServer* ks = zKernelServer::Instance();
    // A node list made elsewhere is left alone: the member stays null, and CloseViewerTools then
    // does nothing.
    if (zNodeList::HasInstance() || !zVariableServer::HasInstance() || !ks->Lookup("/sys/servers/script"))
    {
        return;
    }
    this->nodeList = new zNodeList;
    this->nodeList->Open();
    Graphics::Level::SetToolRenderHook(&Hook);
    if (!zMayaToolkitServer::HasInstance())
    {
        zMayaToolkitServer* maya = (zMayaToolkitServer*)ks->New("zmayatoolkitserver", MayaToolkitPath);
        maya->Open();
    }
}

//------------------------------------------------------------------------------
void
SystemGuiAppServer::CloseViewerTools()
{
    if (0 == this->nodeList)
    {
        return;
    }
    // The hook is removed before the list it reads is closed and deleted.
    Graphics::Level::SetToolRenderHook(0);
    if (zMayaToolkitServer::HasInstance())
    {
        zMayaToolkitServer* maya = zMayaToolkitServer::Instance();
        if (maya->IsOpen())
        {
            maya->Close();
        }
        // The kernel server made this object, so it is given up with Release and not with delete.
        maya->Release();
    }
    if (zAmbienceBubbleHandler::HasInstance())
    {
        delete zAmbienceBubbleHandler::Instance();
    }
    this->nodeList->Close();
    delete this->nodeList;
    // Null again, so Trigger skips the list and a second close returns early.
    this->nodeList = 0;
}
} // namespace Application
