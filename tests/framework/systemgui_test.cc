//------------------------------------------------------------------------------
//  The application's system GUI slot: the GUI server opened with its
//  root path and display size, triggered each frame with the GUI clock's
//  time, and asked by the window event handler, the UI server and the
//  mouse query whether the mouse is over it; closing hands the input back.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include "framework/application/systemguiappserver.h"
#include "framework/game/time/timesource.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/windoweventhandler.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiwindow.h"
#include "engine/input/zinputserver.h"
#include "engine/kernel/ztimeserver.h"
#include "engine/mayatoolkit/zmayatoolkitserver.h"
#include "engine/tools/znodelist.h"
#include "engine/variable/zvariableserver.h"
#include "engine/script/ztclserver.h"
#include "support/kernel.h"
#include "support/recordinggfxserver.h"

namespace SystemGuiTest
{
std::string Log;

class Recorder : public Input2::InputHandler
{
    FoundationDeclareClass(Recorder);
public:
    bool OnEvent(const Input2::InputEvent& e) override
    {
        Log += std::to_string((int)e.GetType()) + " ";
        return true;
    }
};
FoundationImplementClass(SystemGuiTest::Recorder, Input2::InputHandler);
} // namespace SystemGuiTest

using namespace SystemGuiTest;

TEST(SystemGuiSlot, OpensTheServerAndTellsWhetherTheMouseIsOverIt)
{
    TestSupport::TestKernel ks;
    TestSupport::RecordingGfxServer::Install(ks.get());
    zTclServer* tcl = (zTclServer*)ks->New("ztclserver", "/sys/servers/script");
    tcl->SetFailOnError(false);
    zString result;
    tcl->Run("proc OnGuiServerOpen {} { /sys/servers/gui.newwindow zguiwindow true }; proc OnGuiServerClose {} {}; proc OnMapInput {} {}",
             result);
    ks->New("zinputserver", "/sys/servers/input");
    zGuiServer* gui = (zGuiServer*)ks->New("zguiserver", "/sys/servers/gui");
    gui->SetDisplaySize(640, 480);
    Ptr<Input2::InputServer> input = Input2::InputServer::Create();
    input->Open();
    Ptr<Recorder> rec = Recorder::Create();
    input->AttachInputHandler(0, rec.get());
    Input2::WindowEventHandler* weh = input->GetWindowEventHandler();

    Ptr<Application::SystemGuiAppServer> slot = Application::SystemGuiAppServer::Create();
    ASSERT_TRUE(slot->Open());
    EXPECT_TRUE(gui->IsOpen());
    EXPECT_STREQ("/res/gui", gui->GetRootPath());
    EXPECT_FLOAT_EQ(1024.0f, gui->GetDisplaySize().x);
    EXPECT_FLOAT_EQ(768.0f, gui->GetDisplaySize().y);
    EXPECT_STREQ("UserRootWindow", gui->GetRootWindow());

    // the GUI clock sets the GUI server's time
    Ptr<Game::GuiTimeSource> clock = Game::GuiTimeSource::Create();
    clock->UpdateTime(0.25);
    EXPECT_DOUBLE_EQ(0.25, gui->GetTime());

    // nothing over the mouse: clicks reach the framework's handlers
    slot->Trigger();
    EXPECT_FALSE(Application::SystemGuiAppServer::IsMouseOverGui());
    weh->OnEvent(zWindowEvent(zWindowEvent::ButtonDown, 0, vector2(5, 5), vector2(0.5f, 0.5f)));
    EXPECT_EQ("9 ", Log);

    // a window under the mouse: only moves pass; a click there is dropped
    // before the GUI's next frame has flagged it
    gui->NewWindow("zguiwindow", true);
    EXPECT_FALSE(Application::SystemGuiAppServer::IsMouseOverGui());
    EXPECT_TRUE(Application::SystemGuiAppServer::IsPointOverGui(vector2(0.5f, 0.5f)));
    Log.clear();
    weh->OnEvent(zWindowEvent(zWindowEvent::ButtonDown, 0, vector2(5, 5), vector2(0.5f, 0.5f)));
    EXPECT_EQ("", Log);
    slot->Trigger();
    EXPECT_TRUE(Application::SystemGuiAppServer::IsMouseOverGui());
    Log.clear();
    weh->OnEvent(zWindowEvent(zWindowEvent::ButtonDown, 0, vector2(5, 5), vector2(0.5f, 0.5f)));
    weh->OnEvent(zWindowEvent(zWindowEvent::KeyDown, 8));
    weh->OnEvent(zWindowEvent(zWindowEvent::MouseMove, vector2(6, 6), vector2(0.6f, 0.6f)));
    EXPECT_EQ("7 ", Log);

    // closed: the GUI is gone and the input is the framework's again
    slot->Close();
    EXPECT_FALSE(gui->IsOpen());
    EXPECT_FALSE(Application::SystemGuiAppServer::IsMouseOverGui());
    Log.clear();
    weh->OnEvent(zWindowEvent(zWindowEvent::ButtonDown, 0, vector2(5, 5), vector2(0.5f, 0.5f)));
    EXPECT_EQ("9 ", Log);

    clock = 0;
    slot = 0;
    input->RemoveInputHandler(rec.get());
    input->Close();
    input = 0;
    gui->Release();
}

TEST(SystemGuiSlot, OpensTheViewerToolsWithTheGuiAndTriggersThem)
{
    TestSupport::TestKernel ks;
    TestSupport::RecordingGfxServer::Install(ks.get());
    zTclServer* tcl = (zTclServer*)ks->New("ztclserver", "/sys/servers/script");
    tcl->SetFailOnError(false);
    zString result;
    tcl->Run("proc OnGuiServerOpen {} {}; proc OnGuiServerClose {} {}", result);
    zVariableServer* vs = (zVariableServer*)ks->New("zvariableserver", "/sys/servers/variable");
    ks->New("zinputserver", "/sys/servers/input");
    zGuiServer* gui = (zGuiServer*)ks->New("zguiserver", "/sys/servers/gui");

    Ptr<Application::SystemGuiAppServer> slot = Application::SystemGuiAppServer::Create();
    ASSERT_TRUE(slot->Open());
    // the scratch scene with its standard light, and the live-edit server
    ASSERT_TRUE(zNodeList::HasInstance());
    zNodeList* list = zNodeList::Instance();
    EXPECT_TRUE(list->IsOpen());
    EXPECT_NE(nullptr, ks->Lookup("/usr/scene/default/stdlight/l"));
    EXPECT_TRUE(zMayaToolkitServer::HasInstance());
    EXPECT_EQ(zMayaToolkitServer::Instance(), ks->Lookup("/sys/servers/mayatoolkit"));

    ks->GetTimeServer()->ResetTime();
    slot->Trigger();
    float t = list->GetRenderContextAt(0)->GetVariable(vs->GetVariableHandleByName("time"))->GetFloat();
    EXPECT_LE(0.0f, t);
    EXPECT_GT(0.4f, t);  // the time server's, not the initial 0.5

    slot->Close();
    EXPECT_FALSE(zNodeList::HasInstance());
    EXPECT_FALSE(zMayaToolkitServer::HasInstance());
    EXPECT_EQ(nullptr, ks->Lookup("/usr/scene"));
    slot = 0;
    gui->Release();
}
