// The UI toolkit without a display: layouts built as object scripts, the
// element tree, the element factory, input routing through the framework
// input server, GUI events, window fades, layers and aspect fitting. The
// GUI time is set by the tests.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/scene/ztransformnode.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/input2/inputserver.h"
#include "framework/ui/canvas.h"
#include "framework/ui/control.h"
#include "framework/ui/event.h"
#include "framework/ui/factorymanager.h"
#include "framework/ui/frame.h"
#include "framework/ui/guiinputhandler.h"
#include "framework/ui/guilayer.h"
#include "framework/ui/server.h"
#include "framework/ui/tooltip.h"
#include "framework/ui/window.h"
#include "support/scriptfixture.h"

using Input2::InputEvent;

namespace UiTest
{
std::string Log;

/// an element node of a layout: a transform node at (x, y) of the GUI plane
/// with a w x h box, carrying "osGui" and its type
std::string
El(const char* type, const char* name, float x, float y, float w, float h, const std::string& inner = "",
   const std::string& extra = "")
{
    char buf[512];
    snprintf(buf, sizeof(buf),
             "new ztransformnode %s\nsel %s\n.setposition %g %g 0\n.setlocalbox 0 0 0 %g %g 0\n"
             ".setboolattr \"osGui\" true\n.setstringattr \"osGuiType\" \"%s\"\n",
             name, name, x, y, w * 0.5f, h * 0.5f, type);
    return buf + extra + inner + "sel ..\n";
}

/// a layout whose canvas covers the whole screen
std::string
Layout(const std::string& inner, const std::string& canvasExtra = "")
{
    return "# $parser:ztclserver$ $class:ztransformnode$\n" + El("Canvas", "canvas", 0, 0, 4, 3, inner, canvasExtra);
}

/// records what reaches it and answers a set result
class Recorder : public Input2::InputHandler
{
    FoundationDeclareClass(Recorder);
public:
    bool OnEvent(const InputEvent& e) override
    {
        Log += "game:" + std::to_string((int)e.GetType()) + " ";
        return true;
    }
};
FoundationImplementClass(UiTest::Recorder, Input2::InputHandler);

/// a window that logs the input and events it gets and may claim input
class RecWindow : public UI::Window
{
    FoundationDeclareClass(RecWindow);
public:
    bool HandleInput(const InputEvent& e) override
    {
        Log += this->tag + ":" + std::to_string((int)e.GetType()) + " ";
        this->lastPos = e.GetNormMousePos();
        return UI::Window::HandleInput(e) || this->claims;
    }
    bool HandleEvent(UI::Event* e) override
    {
        Log += this->tag + " got " + e->GetName().Get() + " from " + e->GetSender()->GetName().Get() + " ";
        return UI::Window::HandleEvent(e);
    }
    void OnFrame() override
    {
        UI::Window::OnFrame();
        Log += this->tag + ".frame ";
        if (this->closeInFrame)
        {
            this->Close();
        }
    }
    std::string tag;
    bool claims = false;
    bool closeInFrame = false;
    vector2 lastPos;
};
FoundationImplementClass(UiTest::RecWindow, UI::Window);

/// a system GUI with widgets over x < 0.2 whose frame flag says otherwise
class StripSystemGui : public UI::SystemGui
{
public:
    bool IsMouseOverGui() const override { return this->flag; }
    bool IsOverGui(const vector2& p) const override { return p.x < 0.2f; }
    void ShowToolTip(const char*, const vector4&) override {}
    bool flag = false;
};

/// an element that logs its key and focus calls
class KeyElement : public UI::Element
{
    FoundationDeclareClass(KeyElement);
public:
    bool OnKeyDown(int key) override
    {
        Log += "key:" + std::string(this->GetName().Get()) + " ";
        return this->claims;
    }
    void OnFocusGained() override { Log += "gained:" + std::string(this->GetName().Get()) + " "; }
    void OnFocusLost() override { Log += "lost:" + std::string(this->GetName().Get()) + " "; }
    bool claims = true;
};
FoundationImplementClass(UiTest::KeyElement, UI::Element);
} // namespace UiTest

// kept to this file: the test files are compiled in batches
namespace uiserver_test
{

using namespace UiTest;

class UiServer : public TestSupport::ScriptFixture
{
protected:
    void SetUp() override
    {
        TestSupport::ScriptFixture::SetUp();
        Log.clear();
        this->fs->SetAssign("gfxlib", "tst:gfxlib");
        this->Write("gfxlib/dummies/placeholder.z2", "# $parser:ztclserver$ $class:ztransformnode$\n");
        // a panel over the left half, a control in its middle and a plain
        // node that is no element; a strip along the bottom. A tab and
        // frames without parts or children: labels and buttons need
        // textures, which only a display loads
        this->Write("gfxlib/gui/left.z2",
                    Layout(El("Frame", "panel", -1, 0, 2, 3,
                              El("Tab", "ok", 0, 0, 1, 0.5) + "new ztransformnode deco\n" +
                                  El("Frame", "caption", 0, 1, 1, 0.5))));
        this->Write("gfxlib/gui/right.z2", Layout(El("Frame", "box", 1, 0, 2, 3)));
        this->Write("gfxlib/gui/strip.z2", Layout(El("Frame", "strip", 0, -1.25f, 4, 0.5f)));
        this->manager = Graphics::ResourceManager::Create();
        this->manager->Open();
        this->input = Input2::InputServer::Create();
        this->input->Open();
        this->game = Recorder::Create();
        this->input->AttachInputHandler(1, this->game.get());
        this->ui = UI::Server::Create();
        this->ui->Open();
    }
    void TearDown() override
    {
        if (this->ui.isvalid())
        {
            this->ui->Close();
            this->ui = 0;
        }
        this->input->RemoveInputHandler(this->game.get());
        this->game = 0;
        this->input->Close();
        this->input = 0;
        this->manager->Close();
        this->manager = 0;
        TestSupport::ScriptFixture::TearDown();
    }
    Ptr<RecWindow> Open(const char* layout, const char* tag, const char* layer = "Default")
    {
        Ptr<RecWindow> w = RecWindow::Create();
        w->tag = tag;
        w->SetResourceName(layout);
        w->SetLayerName(layer);
        w->SetAdaptToAspect(false);
        w->Open();
        return w;
    }
    void Put(InputEvent::Type t, float x = 0.0f, float y = 0.0f, Input2::MouseButton::Code b = Input2::MouseButton::LeftButton)
    {
        InputEvent e(t);
        e.SetButton(b);
        e.SetNormMousePos(vector2(x, y));
        e.SetAbsMousePos(vector2(x * 800.0f, y * 600.0f));
        e.SetKey(Input2::Key::Return);
        this->input->PutEvent(e);
    }
    std::string Take()
    {
        std::string s = Log;
        Log.clear();
        return s;
    }

    Ptr<Graphics::ResourceManager> manager;
    Ptr<Input2::InputServer> input;
    Ptr<Recorder> game;
    Ptr<UI::Server> ui;
};

TEST_F(UiServer, FactoryMapsEveryTypeName)
{
    const struct
    {
        const char* type;
        const char* cls;
    } cases[] = {
        { "Canvas", "UI::Canvas" }, { "Button", "UI::Button" }, { "CheckButton", "UI::CheckButton" },
        { "CheckButtonGroup", "UI::CheckButtonGroup" }, { "Label", "UI::Label" }, { "Icon", "UI::Icon" },
        { "TextButton", "UI::TextButton" }, { "TextLabel", "UI::TextLabel" }, { "Frame", "UI::Frame" },
        { "List", "UI::List" }, { "DropDownList", "UI::DropDownList" }, { "TextView", "UI::TextView" },
        { "DynamicLabel", "UI::DynamicLabel" }, { "GridFrame", "UI::GridFrame" }, { "TabLayout", "UI::TabLayout" },
        { "Tab", "UI::Tab" }, { "Tooltip", "UI::Tooltip" }, { "AdvancedTooltip", "UI::AdvancedTooltip" },
        { "VSlider", "UI::Slider" }, { "HSlider", "UI::Slider" }, { "DirectoryLister", "UI::DirectoryLister" },
        { "DirectoryFrame", "UI::DirectoryFrame" }, { "TextEntry", "UI::TextEntry" }, { "TiledLabel", "UI::TiledLabel" },
        { "ProgressBar", "UI::ProgressBar" }, { "OverHeadTextLabel", "UI::OverHeadTextLabel" }, { "SimpleTextView", "UI::SimpleTextView" },
    };
    EXPECT_EQ(27u, sizeof(cases) / sizeof(cases[0]));
    for (const auto& c : cases)
    {
        Ptr<UI::Element> e = UI::FactoryManager::Instance()->CreateElement(c.type);
        ASSERT_TRUE(e.isvalid()) << c.type;
        EXPECT_STREQ(c.cls, e->GetClassName().Get()) << c.type;
        EXPECT_FALSE(e->IsValid());
    }
    // names compare exactly: a layout's other names make nothing
    EXPECT_EQ(nullptr, UI::FactoryManager::Instance()->CreateElement("canvas"));
    EXPECT_EQ(nullptr, UI::FactoryManager::Instance()->CreateElement(""));
}

TEST_F(UiServer, ScreenToGuiAndScreenRects)
{
    vector3 c = this->ui->ScreenToGui(vector2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(0.0f, c.x);
    EXPECT_FLOAT_EQ(0.0f, c.y);
    EXPECT_FLOAT_EQ(0.0f, c.z);
    vector3 tl = this->ui->ScreenToGui(vector2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(-2.0f, tl.x);
    EXPECT_NEAR(1.49993f, tl.y, 1e-5f);
    EXPECT_FLOAT_EQ(0.0f, tl.z);

    Ptr<RecWindow> w = this->Open("gui/left", "left");
    UI::Element* ok = w->GetCanvas()->FindElementByPath("panel/ok");
    ASSERT_NE(nullptr, ok);
    // the button: x -1.5..-0.5, y -0.25..0.25 of the plane
    const rectangle& r = ok->GetScreenRect();
    EXPECT_NEAR(0.125f, r.vmin.x, 1e-4f);
    EXPECT_NEAR(0.375f, r.vmax.x, 1e-4f);
    EXPECT_NEAR(0.5f - 0.25f * 0.6667f * 0.5f, r.vmin.y, 1e-4f);
    EXPECT_NEAR(0.5f + 0.25f * 0.6667f * 0.5f, r.vmax.y, 1e-4f);
    // the border counts; the clip rectangle (whole screen by default) too
    EXPECT_TRUE(ok->Inside(r.vmin));
    EXPECT_TRUE(ok->Inside(r.vmax));
    EXPECT_FALSE(ok->Inside(vector2(r.vmax.x + 0.001f, 0.5f)));
    ok->SetClipRect(rectangle(vector2(0.0f, 0.0f), vector2(0.25f, 1.0f)));
    EXPECT_FALSE(ok->Inside(vector2(0.3f, 0.5f)));
    EXPECT_TRUE(ok->Inside(vector2(0.2f, 0.5f)));
    ok->SetClipRect(rectangle(vector2(0.0f, 0.0f), vector2(0.0f, 0.0f)));
    EXPECT_TRUE(ok->Inside(vector2(0.3f, 0.5f)));
    ok->SetClickThrough(true);
    EXPECT_FALSE(ok->Inside(vector2(0.3f, 0.5f)));
    w->Close();
}

TEST_F(UiServer, ElementTreeMirrorsTheLayout)
{
    Ptr<RecWindow> w = this->Open("gui/left", "left");
    UI::Canvas* canvas = w->GetCanvas();
    ASSERT_NE(nullptr, canvas);
    EXPECT_STREQ("canvas", canvas->GetName().Get());
    ASSERT_EQ(1, canvas->GetNumChildElements());
    UI::Element* panel = canvas->GetChildElement(0);
    EXPECT_TRUE(panel->IsA(UI::Frame::RTTI));
    // the plain node "deco" is part of the panel's look, not an element
    ASSERT_EQ(2, panel->GetNumChildElements());
    EXPECT_STREQ("ok", panel->GetChildElement(0)->GetName().Get());
    EXPECT_STREQ("caption", panel->GetChildElement(1)->GetName().Get());
    EXPECT_EQ(w.get(), panel->GetChildElement(1)->GetWindow());
    EXPECT_EQ(panel, panel->GetChildElement(1)->GetParent());

    const struct
    {
        const char* path;
        const char* found;
    } paths[] = {
        { "panel/ok", "ok" }, { "panel//caption", "caption" }, { "panel/ok/../caption", "caption" },
        { "./panel/./ok", "ok" }, { "panel/deco", 0 }, { "panel/Ok", 0 },
    };
    for (const auto& p : paths)
    {
        UI::Element* e = canvas->FindElementByPath(p.path);
        if (p.found)
        {
            ASSERT_NE(nullptr, e) << p.path;
            EXPECT_STREQ(p.found, e->GetName().Get()) << p.path;
        }
        else
        {
            EXPECT_EQ(nullptr, e) << p.path;
        }
    }
    EXPECT_DEATH(canvas->FindElementByPath("/panel"), "Absolute paths not allowed!");
    EXPECT_DEATH(canvas->FindElementByPath(".."), "Path points above root!");
    EXPECT_EQ(panel->GetChildElement(1), panel->FindChildElementByClassName("UI::Frame"));
    EXPECT_EQ(nullptr, panel->FindChildElementByClassName(""));

    // visibility and enabled state are inherited; a change marks the window dirty once
    UI::Element* caption = panel->GetChildElement(1);
    w->SetDirty(false);
    panel->SetVisible(false);
    EXPECT_TRUE(w->IsDirty());
    EXPECT_FALSE(caption->IsVisible());
    w->SetDirty(false);
    panel->SetVisible(false);
    EXPECT_FALSE(w->IsDirty());
    caption->SetVisible(false);
    EXPECT_TRUE(w->IsDirty());

    // closing tears the tree down
    Ptr<UI::Element> keep = panel;
    w->Close();
    EXPECT_FALSE(keep->IsValid());
    EXPECT_EQ(0, keep->GetNumChildElements());
    EXPECT_EQ(nullptr, keep->GetWindow());
}

TEST_F(UiServer, UnknownTypeInALayoutIsLeftOut)
{
    this->Write("gfxlib/gui/bad.z2", Layout(El("Lable", "typo", 0, 0, 1, 1)));
    Ptr<RecWindow> w = RecWindow::Create();
    w->SetResourceName("gui/bad");
    w->SetAdaptToAspect(false);
    w->Open();
    ASSERT_TRUE(w->IsOpen());
    EXPECT_EQ(0, w->GetCanvas()->GetNumChildElements());
    w->Close();
    w->SetResourceName("gui/missing");
    EXPECT_DEATH(w->Open(), "graphics resource doesn't exist 'gfxlib:gui/missing.z2'!");
}

TEST_F(UiServer, RoutingSwallowingAndCapture)
{
    Ptr<RecWindow> left = this->Open("gui/left", "left");
    Ptr<RecWindow> right = this->Open("gui/right", "right");
    // "left" covers x 0..0.5 and "right" x 0.5..1; the top window is asked first
    const struct
    {
        InputEvent::Type type;
        float x, y;
        const char* want;
        const char* what;
    } cases[] = {
        { InputEvent::MouseMove, 0.25f, 0.5f, "right:7 left:7 ", "a move over a window is swallowed" },
        { InputEvent::KeyDown, 0.25f, 0.5f, "right:4 left:4 game:4 ", "keys are never swallowed" },
        { InputEvent::MouseButtonDown, 0.25f, 0.5f, "right:14 left:14 game:14 right:9 left:9 ",
          "a click over a window takes the capture" },
        { InputEvent::MouseMove, 0.75f, 0.5f, "right:7 left:7 ", "moves go by priority while captured" },
        { InputEvent::MouseButtonUp, 0.9f, 0.1f, "right:15 left:15 game:15 right:10 left:10 ",
          "the next release ends the capture and is consumed" },
        { InputEvent::RawMouseMove, 0.9f, 0.1f, "right:8 left:8 ", "raw motion over the GUI" },
    };
    for (const auto& c : cases)
    {
        Log.clear();
        this->Put(c.type, c.x, c.y);
        EXPECT_EQ(c.want, Log) << c.what;
    }
    EXPECT_FLOAT_EQ(0.75f, this->ui->GetMousePosition().x);
    EXPECT_FALSE(this->ui->GetInputHandler()->HasCapture());

    // a window that handles a key consumes it
    right->claims = true;
    Log.clear();
    this->Put(InputEvent::KeyDown);
    EXPECT_EQ("right:4 ", Log);
    right->claims = false;

    // a modal window alone is asked; a click over another window is still swallowed
    left->SetModal(true);
    EXPECT_EQ(left.get(), this->ui->GetModalWindow());
    Log.clear();
    this->Put(InputEvent::MouseButtonDown, 0.9f, 0.5f);
    EXPECT_EQ("left:14 game:14 left:9 ", Log);
    this->Put(InputEvent::MouseButtonUp, 0.9f, 0.5f);
    left->Close();
    EXPECT_EQ(nullptr, this->ui->GetModalWindow());

    // with input disabled everything passes untouched
    this->ui->SetInputEnabled(false);
    Log.clear();
    this->Put(InputEvent::MouseMove, 0.1f, 0.1f);
    EXPECT_EQ("game:7 ", Log);
    EXPECT_FLOAT_EQ(0.75f, this->ui->GetMousePosition().x);
    this->ui->SetInputEnabled(true);
    right->Close();

    // over no window at all: the game gets the mouse
    Log.clear();
    this->Put(InputEvent::MouseButtonDown, 0.5f, 0.5f);
    this->Put(InputEvent::MouseButtonUp, 0.5f, 0.5f);
    EXPECT_EQ("game:9 game:10 ", Log);
}

// the system GUI lies over the UI: its widgets keep the mouse from the
// windows below even when the mouse came there in this frame
TEST_F(UiServer, MouseEventsOverTheSystemGuiMissTheWindowsBelow)
{
    StripSystemGui sys;
    UI::Server::SetSystemGui(&sys);
    Ptr<RecWindow> left = this->Open("gui/left", "left");
    const struct
    {
        InputEvent::Type type;
        float x;
        bool flag;
        bool seen;
        const char* what;
    } cases[] = {
        { InputEvent::MouseMove, 0.3f, false, true, "a move beside the system GUI" },
        { InputEvent::MouseMove, 0.1f, false, false, "a move onto it ends the window's hover" },
        { InputEvent::MouseButtonDown, 0.1f, false, false, "a click on it, not yet flagged" },
        { InputEvent::MouseButtonUp, 0.1f, false, false, "the release" },
        { InputEvent::MouseWheelForward, 0.1f, false, false, "the wheel where the mouse last was" },
        { InputEvent::RawMouseMove, 0.0f, false, false, "raw motion there" },
        { InputEvent::MouseButtonDown, 0.3f, true, true, "a click beside it while the old flag says over" },
        { InputEvent::MouseButtonUp, 0.3f, true, true, "its release" },
    };
    for (const auto& c : cases)
    {
        sys.flag = c.flag;
        Log.clear();
        left->lastPos = vector2(0.5f, 0.5f);
        this->Put(c.type, c.x, 0.5f);
        if (c.seen)
        {
            EXPECT_FLOAT_EQ(c.x, left->lastPos.x) << c.what;
        }
        else
        {
            // not at all, or far outside
            const bool got = std::string::npos != Log.find("left:" + std::to_string((int)c.type) + " ");
            EXPECT_TRUE(!got || left->lastPos.x < 0.0f) << c.what << ": " << Log;
            EXPECT_EQ(std::string::npos, Log.find("game:" + std::to_string((int)c.type) + " ")) << c.what << ": " << Log;
        }
    }
    // the UI's own mouse position is where the last move really went
    EXPECT_FLOAT_EQ(0.1f, this->ui->GetMousePosition().x);
    UI::Server::SetSystemGui(0);
}

TEST_F(UiServer, FocusElementGetsInputFirstAndHoldsTheCapture)
{
    Ptr<RecWindow> w = this->Open("gui/left", "left");
    // an element of its own under the panel, on the panel's plain node
    UI::Element* panel = w->GetCanvas()->GetChildElement(0);
    Ptr<KeyElement> k = KeyElement::Create();
    k->SetGfxNode((zTransformNode*)panel->GetGfxNode()->Find("deco"));
    k->SetWindow(w.get());
    panel->AttachElement(k.get());

    Log.clear();
    k->SetFocus();
    EXPECT_TRUE(k->HasFocus());
    EXPECT_TRUE(this->ui->GetInputHandler()->HasCapture());
    EXPECT_EQ("gained:deco left:14 game:14 ", Log);
    Log.clear();
    this->Put(InputEvent::KeyDown);
    EXPECT_EQ("key:deco ", Log);

    // focusing the focus element again: lost, then gained
    Log.clear();
    k->SetFocus();
    EXPECT_EQ("left:15 game:15 lost:deco gained:deco left:14 game:14 ", Log);
    // a disabled ancestor hides the event from the whole sub-tree
    Log.clear();
    panel->SetEnabled(false);
    this->Put(InputEvent::KeyDown);
    EXPECT_EQ("left:4 game:4 ", Log);
    panel->SetEnabled(true);

    // releasing clears whatever element holds the focus
    Log.clear();
    panel->ReleaseFocus();
    EXPECT_EQ(nullptr, this->ui->GetFocusElement());
    EXPECT_EQ("left:15 game:15 lost:deco ", Log);
    w->Close();
}

TEST_F(UiServer, EventsGoToTheSendersWindow)
{
    Ptr<RecWindow> w = this->Open("gui/left", "left");
    Log.clear();
    w->GetCanvas()->FindElementByPath("panel/ok")->PutEvent("UI_BUTTON_OK");
    EXPECT_EQ("left got UI_BUTTON_OK from ok ", Log);
    // an element without a window: dropped
    Ptr<UI::Element> lone = UI::Element::Create();
    Log.clear();
    lone->PutEvent("LOST");
    EXPECT_EQ("", Log);
    w->Close();
}

TEST_F(UiServer, FadeInAndOut)
{
    Ptr<RecWindow> w = RecWindow::Create();
    w->tag = "w";
    w->SetResourceName("gui/right");
    w->SetAdaptToAspect(false);
    w->SetFading(true);
    this->ui->SetTime(10.0);
    w->Open();
    EXPECT_FALSE(w->GetCanvas()->GetOwnVisible());

    const struct
    {
        double t;
        float value;
        bool refusesInput;
    } steps[] = {
        { 10.0, 0.0f, true }, { 10.165, 0.5f, true }, { 10.33, 1.0f, true }, { 10.34, 1.0f, false },
    };
    for (const auto& s : steps)
    {
        this->ui->SetTime(s.t);
        w->OnFrame();
        EXPECT_NEAR(s.value, w->GetFadeValue(), 1e-4f) << s.t;
        EXPECT_TRUE(w->GetCanvas()->GetOwnVisible()) << s.t;
        w->claims = false;
        Log.clear();
        EXPECT_EQ(s.refusesInput, w->IsFadeRunning()) << s.t;
    }

    // a fade-out that closes; half-way it reverses into a fade-in from 0.5
    this->ui->SetTime(20.0);
    w->FadeOut(false);
    this->ui->SetTime(20.165);
    w->OnFrame();
    EXPECT_NEAR(0.5f, w->GetFadeValue(), 1e-4f);
    w->Show();
    this->ui->SetTime(20.2475);
    w->OnFrame();
    EXPECT_NEAR(0.75f, w->GetFadeValue(), 1e-4f);
    this->ui->SetTime(30.0);
    w->OnFrame();
    EXPECT_FALSE(w->IsFadeRunning());
    w->FadeOut(false);
    this->ui->SetTime(30.5);
    w->OnFrame();
    EXPECT_FALSE(w->IsOpen());
    EXPECT_EQ(0, this->ui->GetWindows().Size());
}

TEST_F(UiServer, WindowOrderLayersAndCloseRequests)
{
    Ptr<RecWindow> a = this->Open("gui/left", "a");
    Ptr<RecWindow> b = this->Open("gui/right", "b");
    Ptr<RecWindow> c = this->Open("gui/strip", "c", "Front");
    auto order = [this]() {
        std::string s;
        for (IndexT i = 0; i < this->ui->GetWindows().Size(); i++)
            s += ((RecWindow*)this->ui->GetWindows()[i].get())->tag;
        return s;
    };
    EXPECT_EQ("abc", order());
    EXPECT_EQ(2, this->ui->GetLayer("Default")->GetWindows().Size());

    a->Hide();
    EXPECT_EQ("abc", order());
    b->Hide();
    EXPECT_EQ("bac", order());
    b->Hide();
    EXPECT_EQ("bac", order());
    b->Show();
    EXPECT_EQ("acb", order());

    // a layer change puts the window on top of the list in its new layer
    a->SetLayerName("Back");
    EXPECT_EQ("cba", order());
    EXPECT_EQ(1, this->ui->GetLayer("Back")->GetWindows().Size());
    EXPECT_EQ(1, this->ui->GetLayer("Default")->GetWindows().Size());

    // a close requested and withdrawn in the same frame keeps the window
    b->RequestClose();
    b->Show();
    this->ui->Render();
    EXPECT_TRUE(b->IsOpen());
    b->RequestClose();
    Log.clear();
    EXPECT_FALSE(b->HandleInput(InputEvent(InputEvent::KeyDown)));

    // a window closing itself in its frame does not make the layer skip the next
    this->ui->GetLayer("Default")->Draw();
    Log.clear();
    this->ui->Render();
    EXPECT_FALSE(b->IsOpen());
    EXPECT_EQ("a.frame b.frame c.frame ", Log);
    Ptr<RecWindow> d = this->Open("gui/right", "d");
    Ptr<RecWindow> e = this->Open("gui/strip", "e");
    d->closeInFrame = true;
    Log.clear();
    this->ui->Render();
    EXPECT_EQ("a.frame d.frame e.frame c.frame ", Log);
    EXPECT_FALSE(this->ui->GetLayer("Default")->IsDirty());

    EXPECT_DEATH(this->ui->GetLayer("Front")->AttachWindow(c.get()), "Window already attached to gui layer!");

    // closing the server closes every open window
    this->ui->Close();
    EXPECT_FALSE(a->IsOpen());
    EXPECT_FALSE(c->IsOpen());
    EXPECT_FALSE(e->IsOpen());
    this->ui = 0;
}

TEST_F(UiServer, CloneMakesAWorkingCopy)
{
    Ptr<RecWindow> w = this->Open("gui/left", "left");
    UI::Element* panel = w->GetCanvas()->GetChildElement(0);
    UI::Element* caption = panel->FindChildElement("caption");
    caption->SetUserValue(7);
    UI::Element* c1 = caption->Clone("", 0);
    UI::Element* c2 = caption->Clone("", 0);
    UI::Element* named = caption->Clone("second", w->GetCanvas());
    EXPECT_EQ(4, panel->GetNumChildElements());
    EXPECT_EQ(36u, strlen(c1->GetName().Get()));
    EXPECT_STRNE(c1->GetName().Get(), c2->GetName().Get());
    EXPECT_EQ(panel, c1->GetParent());
    EXPECT_EQ(7, c1->GetUserValue());
    EXPECT_TRUE(c1->GetOwnsGfxNode());
    EXPECT_EQ(w.get(), c1->GetWindow());
    EXPECT_STREQ("Frame", UI::Element::NodeType(c1->GetGfxNode()).Get());
    EXPECT_EQ(w->GetCanvas(), named->GetParent());
    EXPECT_EQ(w->GetCanvas()->GetGfxNode(), named->GetGfxNode()->GetParent());
    EXPECT_EQ(named, w->GetCanvas()->FindChildElement("second"));
    // a removed clone takes its node with it
    zTransformNode* node = c1->GetGfxNode();
    std::string nodeName = node->GetName();
    panel->RemoveChildElement(c1);
    EXPECT_EQ(nullptr, panel->GetGfxNode()->Find(nodeName.c_str()));
    w->Close();
}

TEST_F(UiServer, AdaptToAspect)
{
    // 16:9, a canvas over the whole screen: squeezed to 0.75 and centred
    this->Write("gfxlib/gui/full.z2", Layout(""));
    // a canvas whose box lies left of its origin, centred at x 0.2
    this->Write("gfxlib/gui/leftbox.z2",
                "# $parser:ztclserver$ $class:ztransformnode$\nnew ztransformnode canvas\nsel canvas\n"
                ".setlocalbox -1.2 0 0 0.4 0.4 0\n.setboolattr \"osGui\" true\n.setstringattr \"osGuiType\" \"Canvas\"\nsel ..\n");
    // a canvas moved up, anchored at the top
    this->Write("gfxlib/gui/high.z2",
                "# $parser:ztclserver$ $class:ztransformnode$\nnew ztransformnode canvas\nsel canvas\n"
                ".setposition 0 0.5 0\n.setlocalbox 0 0 0 1 0.5 0\n.setboolattr \"osGui\" true\n"
                ".setstringattr \"osGuiType\" \"Canvas\"\nsel ..\n");
    Ptr<RecWindow> full = this->Open("gui/full", "full");
    full->GetCanvas()->AdaptToAspect(16.0f / 9.0f);
    rectangle r = full->GetCanvas()->GetScreenRect();
    EXPECT_NEAR(0.125f, r.vmin.x, 1e-4f);
    EXPECT_NEAR(0.875f, r.vmax.x, 1e-4f);
    EXPECT_NEAR(0.75f, full->GetCanvas()->GetScale().x, 1e-4f);
    EXPECT_NEAR(0.0f, full->GetCanvas()->GetGfxNode()->GetTransform().getmatrix().m[3][0], 1e-4f);

    // 16:10: anchored left, the left edge stays at 0.1
    Ptr<RecWindow> left = this->Open("gui/leftbox", "leftbox");
    EXPECT_NEAR(0.1f, left->GetCanvas()->GetScreenRect().vmin.x, 1e-4f);
    left->GetCanvas()->AdaptToAspect(16.0f / 10.0f);
    r = left->GetCanvas()->GetScreenRect();
    EXPECT_NEAR(0.1f, r.vmin.x, 1e-4f);
    EXPECT_NEAR(0.1f + 0.2f * 0.8333333f, r.vmax.x, 1e-4f);

    // 5:4: the anchored canvas ends with its origin at the screen centre, unscaled
    Ptr<RecWindow> high = this->Open("gui/high", "high");
    high->GetCanvas()->SetVerticalAnchor(1);
    high->GetCanvas()->AdaptToAspect(5.0f / 4.0f);
    matrix44 m = high->GetCanvas()->GetAbsoluteTransform();
    EXPECT_NEAR(0.0f, m.m[3][0], 1e-4f);
    EXPECT_NEAR(0.0f, m.m[3][1], 1e-4f);
    EXPECT_NEAR(1.0f, m.m[0][0], 1e-4f);
    EXPECT_NEAR(1.0f, m.m[1][1], 1e-4f);

    // 4:3 changes nothing
    vector3 before = full->GetCanvas()->GetScale();
    full->GetCanvas()->AdaptToAspect(4.0f / 3.0f);
    EXPECT_NEAR(before.x, full->GetCanvas()->GetScale().x, 1e-6f);
    full->Close();
    left->Close();
    high->Close();
}

}  // namespace uiserver_test
