// The loading screen over the stock layout "gui/progressbar": progress
// shown through the layout's animation and read back from the frame, the
// wait for its OK button, the display the loader server drives; LogUI.
#include <fstream>
#include <sstream>
#include "framework/graphics/entity.h"
#include "framework/graphics/server.h"
#include "framework/managers/worldservices.h"
#include "framework/ui/logui.h"
#include "framework/ui/progressbar.h"
#include "framework/ui/progressbarwindow.h"
#include "support/testpaths.h"
#include "uicontrolfixture.h"

using namespace UiControlTest;

namespace
{
/// a loading screen that presses its own OK button (through the input
/// server) in the third frame of a wait
class ClickingLoadingScreen : public UI::ProgressBarWindow
{
    FoundationDeclareClass(ClickingLoadingScreen);
public:
    void Present() override
    {
        UI::ProgressBarWindow::Present();
        // The counter moves only while a wait is on, since the test of IsWaiting comes first, so
        // frames that merely show progress leave it at 0. Comparing with exactly 3 sends a single
        // click per screen object.
        if (this->IsWaiting() && 3 == ++this->waitFrames && this->input)
        {
            const vector2 p = this->GetCanvas()->FindChildElement("OkButton")->GetScreenPosition();
            // The move comes first so that the pointer is already over the button when the press
            // arrives; press and release together make the click.
            for (auto t : { Input2::InputEvent::MouseMove, Input2::InputEvent::MouseButtonDown,
                            Input2::InputEvent::MouseButtonUp })
            {
                Input2::InputEvent e(t);
                e.SetButton(Input2::MouseButton::LeftButton);
                e.SetNormMousePos(p);
                this->input->PutEvent(e);
            }
        }
    }
    int waitFrames = 0;
    // Not owned. While it is null the waiting frames are still counted, but no click is sent.
    Input2::InputServer* input = 0;
};
FoundationImplementClass(ClickingLoadingScreen, UI::ProgressBarWindow);

class UiLoadingScreen : public UiControls
{
protected:
    void SetUp() override
    {
        UiControls::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before going on.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        std::ifstream in(TestSupport::SourceDir() + "/data/gfxlib/gui/progressbar.z2");
        ASSERT_TRUE(in.good()) << "the stock layout is made when the program is built";
        std::stringstream text;
        text << in.rdbuf();
        this->Write("gfxlib/gui/progressbar.z2", text.str());
        // the graphics server's clock, which the layout's entity follows
        this->graphics = Graphics::Server::Create();
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT leaves its screen open; one that closed it itself
        // is not closed twice.
        if (this->screen.isvalid() && this->screen->IsOpen())
            this->screen->Close();
        this->screen = 0;
        UiControls::TearDown();
        // Released last, so the clock outlives both the screen and the base's teardown.
        this->graphics = 0;
    }
    // The screen is also kept in the member, so TearDown can reach it however the test ends.
    Ptr<ClickingLoadingScreen> OpenScreen()
    {
        this->screen = ClickingLoadingScreen::Create();
        this->screen->SetResourceName("gui/progressbar");
        this->screen->input = this->input.get();
        this->screen->Open();
        return this->screen;
    }
    Ptr<Graphics::Server> graphics;
    Ptr<ClickingLoadingScreen> screen;
};
} // namespace

TEST_F(UiLoadingScreen, ProgressStandsInTheLayoutsAnimation)
{
    Ptr<ClickingLoadingScreen> w = this->OpenScreen();
    EXPECT_STREQ("Front", w->GetLayerName().Get());
    EXPECT_EQ(w.get(), this->ui->GetModalWindow());
    UI::Canvas* canvas = w->GetCanvas();
    EXPECT_TRUE(canvas->FindChildElement("ProgressBar")->IsA(UI::ProgressBar::RTTI));
    for (const char* name : { "Loading", "ProgressBar", "ProgressBackground" })
        EXPECT_TRUE(canvas->FindChildElement(name)->GetOwnVisible()) << name;
    EXPECT_FALSE(canvas->FindChildElement("OkButton")->GetOwnVisible());

    // the bar spans x 22..138 of the 160 pixels at y 104; the world's sky around it
    const TestSupport::RGB bar{ 230, 184, 64 };
    // Each channel may be off by less than 12, so a red of 219 to 241 passes for 230.
    auto isBar = [&](int x) {
        TestSupport::RGB got = this->Pixel(x, 104);
        return std::abs(got[0] - bar[0]) < 12 && std::abs(got[1] - bar[1]) < 12 && std::abs(got[2] - bar[2]) < 12;
    };
    // Progress is a fraction of one second on top of this origin: 30 of 100 puts the graphics
    // server's time at origin + 0.3.
    const double origin = canvas->GetGraphicsEntity()->GetTimeOrigin();
    // Advances add up and stop at the maximum: 5, 30, 70, then 160 held at 100. The bar is 116
    // pixels wide from x 22, so its end lies near x 28, 57, 103 and 138, which decides which of
    // the probes at 30, 90 and 135 are covered.
    const struct
    {
        int advance;
        int progress;
        bool left, middle, right;
    } steps[] = {
        { 5, 5, false, false, false }, { 25, 30, true, false, false },
        { 40, 70, true, true, false },   { 90, 100, true, true, true },
    };
    w->SetMaxProgress(100);
    for (const auto& s : steps)
    {
        w->AdvanceProgress(s.advance);
        EXPECT_EQ(s.progress, w->GetProgress());
        // the first frame finds the shader buckets
        w->Present();
        w->Present();
        EXPECT_NEAR(origin + s.progress / 100.0, this->graphics->GetTime(), 1e-9) << s.progress;
        EXPECT_EQ(s.left, isBar(30)) << s.progress;
        EXPECT_EQ(s.middle, isBar(90)) << s.progress;
        EXPECT_EQ(s.right, isBar(135)) << s.progress;
    }
    // Four steps of two frames each.
    EXPECT_GE(w->GetNumPresented(), 8);
    // The statement runs in a child process, so the screen used below keeps its maximum of 100.
    EXPECT_DEATH(w->SetMaxProgress(0), "v > 0");
    // opening again starts from 0 of 100
    w->SetMaxProgress(7);
    w->Close();
    w->Open();
    EXPECT_EQ(0, w->GetProgress());
    EXPECT_EQ(100, w->GetMaxProgress());
}

TEST_F(UiLoadingScreen, WaitsForItsOkButton)
{
    Ptr<ClickingLoadingScreen> w = this->OpenScreen();
    // an event of another case does not count
    Ptr<UI::Event> other = UI::Event::Create();
    other->SetName("OK");
    other->SetSender(w->GetCanvas());
    w->HandleEvent(other.get());
    EXPECT_FALSE(w->IsOkPressed());

    // The wait presents frames itself, and the overridden Present supplies the click that ends it.
    w->WaitForConfirmation();
    EXPECT_TRUE(w->IsOkPressed());
    EXPECT_FALSE(w->IsWaiting());
    // The click queued in the third frame ends the wait before a fourth is presented.
    EXPECT_EQ(3, w->waitFrames);
    UI::Canvas* canvas = w->GetCanvas();
    EXPECT_TRUE(canvas->FindChildElement("OkButton")->GetOwnVisible());
    for (const char* name : { "Loading", "ProgressBar", "ProgressBackground" })
        EXPECT_FALSE(canvas->FindChildElement(name)->GetOwnVisible()) << name;
    w->Close();

    // a layout without an OK button does not wait for one
    this->Write("gfxlib/gui/nookbutton.z2", Layout(El("Label", "Loading", 0, 0, 1, 0.2f, Skin())));
    // The plain class never clicks, so this wait must return by itself, before its first frame.
    Ptr<UI::ProgressBarWindow> bare = UI::ProgressBarWindow::Create();
    bare->SetResourceName("gui/nookbutton");
    bare->Open();
    bare->WaitForConfirmation();
    EXPECT_FALSE(bare->IsOkPressed());
    EXPECT_EQ(0, bare->GetNumPresented());
    bare->Close();
}

TEST_F(UiLoadingScreen, TheLoadersDisplayDrivesIt)
{
    Ptr<Managers::WorldServices::ProgressWindow> display =
        Managers::WorldServices::Instance()->CreateProgressWindow("gui/progressbar");
    EXPECT_EQ(0, this->ui->GetWindows().Size());
    display->Open();
    ASSERT_EQ(1, this->ui->GetWindows().Size());
    // Borrowed from the server's window list, and not used after the display closes. The cast is
    // unchecked, so the IsA test below has to come before any call that belongs to the class.
    UI::ProgressBarWindow* w = (UI::ProgressBarWindow*)this->ui->GetWindows()[0].get();
    ASSERT_TRUE(w->IsA(UI::ProgressBarWindow::RTTI));
    EXPECT_TRUE(w->IsOpen());
    // Setting these fields does not touch the window; RenderFrame passes them on and presents one
    // frame.
    display->maxValue = 8;
    display->value = 2;
    display->RenderFrame();
    EXPECT_EQ(8, w->GetMaxProgress());
    EXPECT_EQ(2, w->GetProgress());
    EXPECT_EQ(1, w->GetNumPresented());
    display->value = 8;
    display->RenderFrame();
    EXPECT_EQ(8, w->GetProgress());
    display->Close();
    EXPECT_FALSE(display->IsOpen());
    EXPECT_EQ(0, this->ui->GetWindows().Size());
    // without an open UI server there is nothing to show
    this->ui->Close();
    display->Open();
    display->RenderFrame();
    EXPECT_TRUE(display->IsOpen());
    display->Close();
    // Opened again so that TearDown finds the UI server as the test found it.
    this->ui->Open();
}

// Runs without the fixture, so none of its servers are set up here.
TEST(LogUI, ShowHideAndUpdate)
{
    Ptr<UI::LogUI> ui = UI::LogUI::Create();
    EXPECT_FALSE(ui->IsVisible());
    ui->Show();
    EXPECT_TRUE(ui->IsVisible());
    ui->Update();
    ui->Hide();
    EXPECT_FALSE(ui->IsVisible());
}
