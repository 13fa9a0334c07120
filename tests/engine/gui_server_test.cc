//------------------------------------------------------------------------------
//  gui_server_test.cc
//  The system GUI server core: events and listeners, the frame's input
//  walk, root windows and the system GUI toggle, brushes and skins, and
//  the script commands, on a recording render server with a small
//  recording window class beside the real root windows.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gfx2/ztexture2.h"
#include "engine/gui/zguibrush.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguidragbox.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/gui/zguiwindow.h"
#include "engine/input/zinputserver.h"
#include "support/recordinggfxserver.h"
#include "support/scriptfixture.h"

// kept to this file: the test files are compiled in batches
namespace gui_server_test
{

namespace
{
/// what the recording widgets were told, one line each
std::vector<std::string> Calls;

std::string
TakeCalls()
{
    std::string s;
    for (const std::string& c : Calls)
    {
        s += (s.empty() ? "" : ", ") + c;
    }
    Calls.clear();
    return s;
}

std::string
Pos(const vector2& p)
{
    char buf[64];
    snprintf(buf, sizeof(buf), "%g %g", p.x, p.y);
    return buf;
}

/// a window that writes down what it is told and covers a rectangle of its own
class RecWindow : public zGuiWindow
{
public:
    bool OnMouseMoved(const vector2& p) override { return this->Note("move " + Pos(p)); }
    bool OnButtonDown(const vector2& p) override { return this->Note("down " + Pos(p)); }
    bool OnButtonUp(const vector2& p) override { return this->Note("up " + Pos(p)); }
    bool OnRButtonDown(const vector2& p) override { return this->Note("rdown " + Pos(p)); }
    bool OnRButtonUp(const vector2& p) override { return this->Note("rup " + Pos(p)); }
    void OnChar(unsigned char c) override { this->Note("char " + std::to_string(c)); }
    bool OnKeyDown(int k) override { return this->Note("key " + std::to_string(k)); }
    void OnKeyUp(int k) override { this->Note("keyup " + std::to_string(k)); }
    void OnShow() override { this->Note("show"); }
    void OnHide() override { this->Note("hide"); }
    void OnFrame() override { this->Note("frame"); }
    void OnDeactivate() override
    {
        this->Note("deactivate");
        zGuiWindow::OnDeactivate();
    }
    void OnEvent(const zGuiEvent& e) override
    {
        this->Note("event " + std::to_string(e.GetType()));
        if (this->unregisterOnEvent)
        {
            zGuiServer::Instance()->UnregisterEventListener(this->unregisterOnEvent);
        }
    }
    bool Inside(const vector2& p) override { return p.x >= this->left && p.x <= this->right && p.y >= 0.0f && p.y <= 1.0f; }
    bool Note(const std::string& what)
    {
        Calls.push_back(std::string(this->GetName()) + " " + what);
        return true;
    }
    float left = 2.0f;
    float right = 2.0f;
    zGuiWidget* unregisterOnEvent = 0;
};

/// a drag box that writes down the mouse input the server hands it
class RecDragBox : public zGuiDragBox
{
public:
    bool OnMouseMoved(const vector2& p) override { return this->Note("move " + Pos(p)); }
    bool OnButtonDown(const vector2& p) override { return this->Note("down " + Pos(p)); }
    bool OnButtonUp(const vector2& p) override { return this->Note("up " + Pos(p)); }
    bool OnRButtonDown(const vector2& p) override { return this->Note("rdown " + Pos(p)); }
    bool OnRButtonUp(const vector2& p) override { return this->Note("rup " + Pos(p)); }
    bool Note(const std::string& what)
    {
        Calls.push_back(std::string(this->GetName()) + " " + what);
        return true;
    }
};

template <class T, const char* Super>
bool
InitClassUnder(zClass* cl, zKernelServer* ks)
{
    cl->SetInstanceSize((int)sizeof(T));
    ks->AddClass(Super, cl);
    return true;
}

const char WindowClass[] = "zguiwindow";
const char DragBoxClass[] = "zguidragbox";

template <class T>
bool
InitClass(zClass* cl, zKernelServer* ks)
{
    return InitClassUnder<T, WindowClass>(cl, ks);
}

template <class T>
zRoot*
CreateObject()
{
    return new T;
}
} // namespace

//------------------------------------------------------------------------------
class GuiServer : public TestSupport::ScriptFixture
{
protected:
    void SetUp() override
    {
        TestSupport::ScriptFixture::SetUp();
        this->gfx = TestSupport::RecordingGfxServer::Install(this->ks);
        this->ks->AddModule("zrecwindow", InitClass<RecWindow>, CreateObject<RecWindow>);
        this->ks->AddModule("zrecdragbox", InitClassUnder<RecDragBox, DragBoxClass>, CreateObject<RecDragBox>);
        this->input = (zInputServer*)this->ks->New("zinputserver", "/sys/servers/input");
        // the start-up scripts' procedures: one window under the system root window
        this->Tcl("proc OnGuiServerOpen {} { /sys/servers/gui.newwindow zrecwindow true }");
        this->Tcl("proc OnGuiServerClose {} {}");
        this->gui = (zGuiServer*)this->ks->New("zguiserver", "/sys/servers/gui");
        this->gui->SetRootPath("/res/gui");
        this->gui->SetDisplaySize(1024, 768);
        Calls.clear();
        ASSERT_TRUE(this->gui->Open());
    }
    void TearDown() override
    {
        if (this->gui)
        {
            this->gui->Release();
        }
        Calls.clear();
        TestSupport::ScriptFixture::TearDown();
    }
    RecWindow* Window(const char* path) { return dynamic_cast<RecWindow*>(this->ks->Lookup(path)); }
    zGuiWindow* Root(const char* path) { return dynamic_cast<zGuiWindow*>(this->ks->Lookup(path)); }
    /// one input event of the frame
    void Mouse(zInputType type, int button, float x, float y)
    {
        zInputEvent* e = this->input->NewEvent();
        e->SetType(type);
        e->SetDeviceId(Z_INPUT_DEV_MOUSE);
        e->SetIndex(button);
        e->SetRelPos(x, y);
        this->input->PutEvent(e);
    }
    void Key(zInputType type, int code)
    {
        zInputEvent* e = this->input->NewEvent();
        e->SetType(type);
        e->SetDeviceId(Z_INPUT_DEV_KEYBOARD);
        e->SetIndex(code);
        this->input->PutEvent(e);
    }
    /// the frame: Trigger over the queued events, then the queue is emptied
    void Frame()
    {
        this->gui->Trigger();
        this->input->FlushEvents();
    }
    /// a texture the brushes will share, of a known size
    void MakeTexture(const char* name, int w, int h)
    {
        zTexture2* t = this->gfx->NewTexture(name);
        t->SetWidth(w);
        t->SetHeight(h);
        this->textures.push_back(t);
    }

    TestSupport::RecordingGfxServer* gfx = 0;
    zInputServer* input = 0;
    zGuiServer* gui = 0;
    std::vector<zTexture2*> textures;
};

//------------------------------------------------------------------------------
TEST(GuiEvent, StringToTypeKnowsTheTwentyFourNamesExactly)
{
    const char* const names[] = { "ButtonDown", "ButtonUp", "RButtonDown", "RButtonUp", "DoubleClick", "Char",
                                  "KeyDown", "KeyUp", "Show", "Action", "Enabled", "Disabled", "SliderChanged",
                                  "SelectionChanged", "SelectionDblClicked", "DialogCancel", "DialogOk", "WheelUp",
                                  "WheelDown", "MenuEntrySelected", "DragBoxStarted", "DragBoxFinished",
                                  "DragBoxCancelled", "DragBoxUpdated" };
    for (int i = 0; i < 24; i++)
    {
        EXPECT_EQ(i + 1, zGuiEvent::StringToType(names[i])) << names[i];
    }
    for (const char* other : { "buttondown", "", "Button", "DragBox", "ButtonDown " })
    {
        EXPECT_EQ(zGuiEvent::InvalidType, zGuiEvent::StringToType(other)) << other;
    }
    EXPECT_EQ(zGuiEvent::InvalidType, zGuiEvent::StringToType(0));
}

TEST(GuiServerRects, ClampRectMovesInsideKeepingTheSize)
{
    struct Case
    {
        zGuiRect in, out;
    };
    const Case cases[] = {
        { { -0.1f, 0.2f, 0.3f, 0.4f }, { 0.0f, 0.2f, 0.4f, 0.4f } },
        { { 0.9f, 0.95f, 1.2f, 1.1f }, { 0.7f, 0.85f, 1.0f, 1.0f } },
        { { 0.1f, 0.1f, 0.5f, 0.5f }, { 0.1f, 0.1f, 0.5f, 0.5f } },
        // wider and taller than the screen: the size stays, it sticks out right and down
        { { -0.2f, -0.5f, 1.3f, 1.0f }, { 0.0f, 0.0f, 1.5f, 1.5f } },
    };
    for (const Case& c : cases)
    {
        const zGuiRect r = zGuiServer::ClampRect(c.in);
        EXPECT_NEAR(c.out.left, r.left, 1e-6f);
        EXPECT_NEAR(c.out.top, r.top, 1e-6f);
        EXPECT_NEAR(c.out.right, r.right, 1e-6f);
        EXPECT_NEAR(c.out.bottom, r.bottom, 1e-6f);
    }
}

//------------------------------------------------------------------------------
TEST_F(GuiServer, OpenLeavesTheUserRootWindowAndTheScriptsWindowsUnderTheSystemOne)
{
    EXPECT_STREQ("UserRootWindow", this->gui->GetRootWindow());
    zGuiWindow* user = this->Root("/res/gui/UserRootWindow");
    zGuiWindow* system = this->Root("/res/gui/SystemRootWindow");
    ASSERT_NE(nullptr, user);
    ASSERT_NE(nullptr, system);
    EXPECT_TRUE(user->IsShown());
    EXPECT_FALSE(system->IsShown());
    EXPECT_NE(nullptr, this->Window("/res/gui/SystemRootWindow/window0"));
    EXPECT_NE(nullptr, this->ks->Lookup("/sys/share/rsrc/skins"));
    // the two system fonts
    EXPECT_NE(nullptr, zResourceServer::Instance()->FindResource("GuiDefault", zResource::Font));
    EXPECT_NE(nullptr, zResourceServer::Instance()->FindResource("GuiSmall", zResource::Font));

    // windows count on from 0, whatever their class; the last one is in front
    zGuiWindow* a = this->gui->NewWindow("zrecwindow", true);
    zGuiWindow* b = this->gui->NewWindow("zguiwindow", false);
    EXPECT_STREQ("window1", a->GetName());
    EXPECT_STREQ("window2", b->GetName());
    EXPECT_EQ(b, user->GetTail());
    EXPECT_FALSE(b->IsShown());

    this->gui->Close();
    EXPECT_EQ(nullptr, this->ks->Lookup("/res/gui/UserRootWindow"));
    EXPECT_EQ(nullptr, this->ks->Lookup("/sys/share/rsrc/skins"));
    EXPECT_EQ(nullptr, this->gui->GetRootWindow());
    EXPECT_TRUE(this->gui->Open());
}

TEST_F(GuiServer, ListenersGetEachEventOnceAndLeaveOnlyAtTheNextTrigger)
{
    RecWindow* a = (RecWindow*)this->gui->NewWindow("zrecwindow", false);
    RecWindow* b = (RecWindow*)this->gui->NewWindow("zrecwindow", false);
    RecWindow* c = (RecWindow*)this->gui->NewWindow("zrecwindow", false);
    this->gui->RegisterEventListener(a);
    this->gui->RegisterEventListener(b);
    this->gui->RegisterEventListener(a);
    this->gui->RegisterEventListener(c);
    EXPECT_EQ(3, this->gui->GetNumEventListeners());
    Calls.clear();
    this->gui->PutEvent(zGuiEvent(a, zGuiEvent::Action));
    EXPECT_EQ("window1 event 10, window2 event 10, window3 event 10", TakeCalls());

    // b unregisters during the delivery: it is skipped, and its entry stays until Trigger
    a->unregisterOnEvent = b;
    this->gui->PutEvent(zGuiEvent(c, zGuiEvent::ButtonUp));
    EXPECT_EQ("window1 event 2, window3 event 2", TakeCalls());
    EXPECT_EQ(3, this->gui->GetNumEventListeners());
    a->unregisterOnEvent = 0;
    this->Frame();
    Calls.clear();
    EXPECT_EQ(2, this->gui->GetNumEventListeners());
    this->gui->RegisterEventListener(b);
    this->gui->PutEvent(zGuiEvent(a, zGuiEvent::Show));
    EXPECT_EQ("window1 event 9, window3 event 9, window2 event 9", TakeCalls());

    // a dead listener is skipped too
    c->Release();
    this->gui->PutEvent(zGuiEvent(a, zGuiEvent::Show));
    EXPECT_EQ("window1 event 9, window2 event 9", TakeCalls());
}

TEST_F(GuiServer, TriggerHandsTheFramesInputToTheRootWindowAndTheDragBox)
{
    zGuiWindow* user = this->Root("/res/gui/UserRootWindow");
    RecWindow* win = (RecWindow*)this->gui->NewWindow("zrecwindow", true);
    win->left = 0.0f;
    win->right = 0.5f;
    RecDragBox* box = (RecDragBox*)this->ks->New("zrecdragbox", "/res/gui/box");
    this->gui->SetDragBox(box);
    ASSERT_EQ(box, this->gui->GetDragBox());
    Calls.clear();

    // two moves: both handed on (the root window passes them to its window), the position ends at the second
    this->Mouse(Z_INPUT_MOUSE_MOVE, 0, 0.2f, 0.3f);
    this->Mouse(Z_INPUT_MOUSE_MOVE, 0, 0.25f, 0.5f);
    this->Frame();
    EXPECT_EQ("window1 move 0.2 0.3, box move 0.2 0.3, window1 move 0.25 0.5, box move 0.25 0.5, window1 frame",
              TakeCalls());
    EXPECT_FLOAT_EQ(0.25f, this->gui->GetMousePos().x);
    EXPECT_FLOAT_EQ(0.5f, this->gui->GetMousePos().y);

    // over the window: a left press reaches the root window (and so the window) only, a right press both
    this->Mouse(Z_INPUT_BUTTON_DOWN, 0, 0.3f, 0.5f);
    this->Mouse(Z_INPUT_BUTTON_DOWN, 1, 0.3f, 0.5f);
    this->Frame();
    EXPECT_TRUE(this->gui->IsMouseOverGui());
    EXPECT_EQ("window1 down 0.3 0.5, window1 rdown 0.3 0.5, box rdown 0.3 0.5, window1 frame", TakeCalls());

    // outside every window: the left press reaches the drag box as well (from the next frame on)
    this->Mouse(Z_INPUT_MOUSE_MOVE, 0, 0.8f, 0.5f);
    this->Frame();
    Calls.clear();
    this->Mouse(Z_INPUT_BUTTON_DOWN, 0, 0.8f, 0.5f);
    this->Mouse(Z_INPUT_BUTTON_UP, 0, 0.8f, 0.5f);
    this->Frame();
    EXPECT_FALSE(this->gui->IsMouseOverGui());
    EXPECT_EQ("box down 0.8 0.5, window1 up 0.8 0.5, box up 0.8 0.5, window1 frame", TakeCalls());

    // double clicks and the middle button reach nobody, but move the position; keys go down the root window
    this->Mouse(Z_INPUT_BUTTON_DBLCLICK, 0, 0.1f, 0.1f);
    this->Mouse(Z_INPUT_BUTTON_DOWN, 2, 0.6f, 0.7f);
    this->Mouse(Z_INPUT_BUTTON_UP, 2, 0.6f, 0.7f);
    this->Key(Z_INPUT_KEY_DOWN, 6);
    this->Key(Z_INPUT_KEY_CHAR, 'a');
    this->Key(Z_INPUT_KEY_UP, 6);
    this->Frame();
    EXPECT_EQ("window1 key 6, window1 char 97, window1 keyup 6, window1 frame", TakeCalls());
    EXPECT_FLOAT_EQ(0.6f, this->gui->GetMousePos().x);

    // a modal top window makes the whole screen the GUI's
    win->SetModal(true);
    this->Frame();
    EXPECT_TRUE(this->gui->IsMouseOverGui());

    // a close request releases the window at the next Trigger, hidden or not
    RecWindow* hidden = (RecWindow*)this->gui->NewWindow("zrecwindow", false);
    hidden->SetCloseRequested(true);
    win->SetCloseRequested(true);
    Calls.clear();
    this->Frame();
    EXPECT_EQ("window1 hide", TakeCalls());
    EXPECT_EQ(nullptr, user->Find("window1"));
    EXPECT_EQ(nullptr, user->Find("window2"));

    // without a root window nothing is handed out
    RecWindow* other = (RecWindow*)this->gui->NewWindow("zrecwindow", true);
    other->left = 0.0f;
    other->right = 1.0f;
    this->Tcl("/sys/servers/gui.setrootwindow \"\"");
    Calls.clear();
    this->Mouse(Z_INPUT_MOUSE_MOVE, 0, 0.9f, 0.9f);
    this->Frame();
    EXPECT_EQ("", TakeCalls());
    this->gui->SetDragBox(0);
}

TEST_F(GuiServer, TwoTogglesRestoreSkinRootWindowAndCursor)
{
    zGuiSkin* user = this->gui->NewSkin("user");
    zGuiSkin* system = this->gui->NewSkin("system");
    this->gui->SetSkin(user);
    this->gui->SetSystemSkin(system);
    this->gfx->SetCursorVisibility(zGfxServer2::Gui);
    zGuiWindow* systemRoot = this->Root("/res/gui/SystemRootWindow");

    this->gui->ToggleSystemGui();
    EXPECT_EQ(system, this->gui->GetSkin());
    EXPECT_STREQ("SystemRootWindow", this->gui->GetRootWindow());
    EXPECT_EQ(zGfxServer2::System, this->gfx->GetCursorVisibility());
    EXPECT_TRUE(systemRoot->IsShown());
    this->gui->ToggleSystemGui();
    EXPECT_EQ(user, this->gui->GetSkin());
    EXPECT_STREQ("UserRootWindow", this->gui->GetRootWindow());
    EXPECT_EQ(zGfxServer2::Gui, this->gfx->GetCursorVisibility());
    // hiding the system GUI does not hide its root window
    EXPECT_TRUE(systemRoot->IsShown());
}

TEST_F(GuiServer, BrushesResolveInTheOtherSkinWithoutTouchingTheGui)
{
    zGuiSkin* user = this->gui->NewSkin("user");
    zGuiSkin* system = this->gui->NewSkin("system");
    this->gui->SetSkin(user);
    this->gui->SetSystemSkin(system);
    this->MakeTexture("skin.dds", 64, 64);
    user->AddBrush("plain", "skin.dds", vector2(0, 0), vector2(16, 16), vector4(1, 1, 1, 1));
    system->AddBrush("close_n", "skin.dds", vector2(16, 0), vector2(8, 8), vector4(1, 0, 0, 1));
    this->gfx->SetCursorVisibility(zGfxServer2::Gui);
    Calls.clear();

    zGuiBrush brush("close_n");
    zGuiResource* r = brush.GetGuiResource();
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(system, brush.GetSkin());
    EXPECT_EQ(user, this->gui->GetSkin());
    EXPECT_STREQ("UserRootWindow", this->gui->GetRootWindow());
    EXPECT_EQ(zGfxServer2::Gui, this->gfx->GetCursorVisibility());
    EXPECT_FALSE(this->Root("/res/gui/SystemRootWindow")->IsShown());
    EXPECT_EQ("", TakeCalls()) << "no window was shown or hidden";
    // and the other way round while the system GUI is shown
    this->gui->ToggleSystemGui();
    zGuiBrush plain("plain");
    ASSERT_NE(nullptr, plain.GetGuiResource());
    EXPECT_EQ(user, plain.GetSkin());
    EXPECT_EQ(system, this->gui->GetSkin());
    this->gui->ToggleSystemGui();

    // uv rectangle: half a texel in at the left and top, v from the bottom
    struct Case
    {
        float x, y, w, h;
        float left, top, right, bottom;
    };
    const Case cases[] = {
        { 0, 0, 16, 16, 0.5f / 64, 1 - 16.0f / 64, 16.0f / 64, 1 - 0.5f / 64 },
        { 16, 32, 8, 4, 16.5f / 64, 1 - 36.0f / 64, 24.0f / 64, 1 - 32.5f / 64 },
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string name = "uv" + std::to_string(n++);
        zGuiResource* res = user->AddBrush(name.c_str(), "skin.dds", vector2(c.x, c.y), vector2(c.w, c.h), vector4());
        const zGuiRect& uv = res->GetUvRect();
        EXPECT_FLOAT_EQ(c.left, uv.left) << name;
        EXPECT_FLOAT_EQ(c.top, uv.top) << name;
        EXPECT_FLOAT_EQ(c.right, uv.right) << name;
        EXPECT_FLOAT_EQ(c.bottom, uv.bottom) << name;
    }
    // brushes of one texture share it; a dynamic brush gets a render target of its size
    EXPECT_EQ(this->textures[0], r->GetTexture());
    zGuiResource* dyn = user->AddDynamicBrush("target", 128, 64);
    zTexture2* rt = dyn->GetTexture();
    ASSERT_NE(nullptr, rt);
    EXPECT_EQ(128, rt->GetWidth());
    EXPECT_EQ(64, rt->GetHeight());
    EXPECT_EQ(zTexture2::X8R8G8B8, rt->GetFormat());
    EXPECT_EQ(7, rt->GetUsage());

    // after a frame that did not draw a brush, its texture goes; a drawn one stays
    zGuiBrush drawn("plain");
    drawn.GetGuiResource()->GetTexture();
    this->gui->Render();
    EXPECT_TRUE(user->FindBrush("plain")->IsValid());
    EXPECT_FALSE(dyn->IsValid());
    this->gui->Render();
    EXPECT_FALSE(user->FindBrush("plain")->IsValid());
}

TEST_F(GuiServer, ABrushSurvivesMoreBrushesAndARebuiltSkin)
{
    zGuiSkin* skin = this->gui->NewSkin("busy");
    this->gui->SetSkin(skin);
    this->gui->SetSystemSkin(skin);
    this->MakeTexture("busy.dds", 256, 256);
    skin->AddBrush("first", "busy.dds", vector2(0, 0), vector2(4, 4), vector4(1, 1, 1, 1));
    zGuiBrush first("first");
    zGuiResource* before = first.GetGuiResource();
    ASSERT_NE(nullptr, before);
    // past the first 256 brushes, while one is resolved
    for (int i = 0; i < 300; i++)
    {
        const std::string name = "b" + std::to_string(i);
        skin->AddBrush(name.c_str(), "busy.dds", vector2(float(i % 64), 0), vector2(2, 2), vector4(1, 1, 1, 1));
    }
    EXPECT_EQ(301, skin->GetNumBrushes());
    EXPECT_EQ(before, first.GetGuiResource());
    EXPECT_EQ(std::string("first"), first.GetGuiResource()->GetName().Get());
    // rebuilt: the brush resolves anew against the new list
    skin->BeginBrushes();
    skin->AddBrush("first", "busy.dds", vector2(8, 8), vector2(4, 4), vector4(0, 1, 0, 1));
    zGuiResource* after = first.GetGuiResource();
    ASSERT_NE(nullptr, after);
    EXPECT_FLOAT_EQ(8.0f, after->GetRect().left);
    EXPECT_FLOAT_EQ(1.0f, after->GetColor().y);
}

//------------------------------------------------------------------------------
TEST_F(GuiServer, ScriptCommandsOfServerAndSkin)
{
    struct Case
    {
        const char* script;
        const char* result;
    };
    const Case cases[] = {
        { "set s [/sys/servers/gui.newskin acc]", "/sys/share/rsrc/skins/acc" },
        { "$s.getinactivewindowcolor", "0.8 0.8 0.8 1" },
        { "$s.getactivewindowcolor", "1 1 1 1" },
        { "$s.getwindowborder", "0 0 0 0" },
        { "$s.gettextcolor", "0 0 0 1" },
        { "$s.getbuttonfont", "GuiSmall" },
        { "$s.getlabelfont", "GuiSmall" },
        { "$s.getsound nothere", "" },
        { "$s.getsoundvolume nothere", "0" },
        { "$s.settextureprefix skins/; $s.settexturepostfix .dds; $s.addbrush b tex 10 20 32 16 1 1 1 1", "" },
        { "$s.gettextureprefix", "skins/" },
        { "$s.setwindowborder 0.1 0.2 0.3 0.4; $s.getwindowborder", "0.1 0.2 0.3 0.4" },
        { "/sys/servers/gui.setskin $s; /sys/servers/gui.getskin", "/sys/share/rsrc/skins/acc" },
        { "/sys/servers/gui.getrootwindow", "UserRootWindow" },
        { "/sys/servers/gui.getrootpath", "/res/gui" },
        { "/sys/servers/gui.runcommand /res/gui/UserRootWindow \"\"", "false" },
        { "/sys/servers/gui.ismouseovergui", "false" },
        { "/sys/servers/gui.setrootwindow \"\"; /sys/servers/gui.getrootwindow", "" },
    };
    for (const Case& c : cases)
    {
        const std::string got = this->Tcl(c.script);
        // compare the numbers of lists to 1e-6
        std::istringstream want(c.result), have(got);
        std::string w, h;
        bool same = true;
        while (want >> w)
        {
            if (!(have >> h))
            {
                same = false;
                break;
            }
            char* end = 0;
            const double wv = strtod(w.c_str(), &end);
            if (*end == 0 && !w.empty())
            {
                same = same && std::abs(wv - strtod(h.c_str(), 0)) < 1e-6;
            }
            else
            {
                same = same && w == h;
            }
        }
        same = same && !(have >> h);
        EXPECT_TRUE(same) << c.script << " gave '" << got << "'";
    }
    zGuiSkin* acc = (zGuiSkin*)this->ks->Lookup("/sys/share/rsrc/skins/acc");
    ASSERT_NE(nullptr, acc);
    zGuiResource* b = acc->FindBrush("b");
    ASSERT_NE(nullptr, b);
    EXPECT_STREQ("skins/tex.dds", b->GetTextureName().Get());
    EXPECT_FLOAT_EQ(42.0f, b->GetRect().right);
    EXPECT_FLOAT_EQ(36.0f, b->GetRect().bottom);
    EXPECT_EQ(nullptr, acc->FindBrush("B"));

    // a command string runs with the widget as current object
    this->Tcl("proc WhereAmI {} { global here; set here [psel] }");
    EXPECT_EQ("true", this->Tcl("/sys/servers/gui.runcommand /res/gui/SystemRootWindow WhereAmI"));
    EXPECT_EQ("/res/gui/SystemRootWindow", this->Tcl("set here"));
    // an event raised by script, named in lower case, has no type
    RecWindow* w = (RecWindow*)this->gui->NewWindow("zrecwindow", false);
    this->gui->RegisterEventListener(w);
    Calls.clear();
    this->Tcl("/sys/servers/gui.putevent /res/gui/UserRootWindow buttondown");
    this->Tcl("/sys/servers/gui.putevent /res/gui/UserRootWindow DialogOk");
    EXPECT_EQ("window1 event 0, window1 event 17", TakeCalls());
}

TEST_F(GuiServer, ScriptMisuseEndsTheProgramWithItsText)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(this->Tcl("/sys/servers/gui.newskin acc; /sys/servers/gui.newskin acc"),
                 "zGuiServer::NewSkin\\(\\): skin 'acc' already exists!");
    EXPECT_DEATH(this->Tcl("/sys/servers/gui.setrootwindow nosuch"), "zGuiServer: window 'nosuch' not found!");
}

/// occurrences of what in text
static int
Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    {
        n++;
    }
    return n;
}

TEST_F(GuiServer, ABrushMissingFromTheSkinsOrItsTextureIsSaidOnceAndTheProgramGoesOn)
{
    zGuiSkin* s = this->gui->NewSkin("only");
    this->gui->SetSkin(s);
    this->gui->SetSystemSkin(s);
    s->AddBrush("x", "missing.dds", vector2(0, 0), vector2(1, 1), vector4(1, 1, 1, 1));
    testing::internal::CaptureStdout();
    // a second entry of a name keeps the first
    zGuiResource* again = s->AddBrush("x", "other.dds", vector2(0, 0), vector2(2, 2), vector4(1, 1, 1, 1));
    EXPECT_EQ(s->FindBrush("x"), again);
    EXPECT_STREQ("missing.dds", again->GetTextureName().Get());
    // a name in neither skin: no resource, nothing drawn, no size
    zGuiBrush nowhere("nowhere");
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(nullptr, nowhere.GetGuiResource());
        this->gui->DrawBrush(zGuiRect(0, 0, 1, 1), nowhere);
    }
    const vector2 size = this->gui->ComputeScreenSpaceBrushSize("nowhere");
    EXPECT_EQ(0.0f, size.x);
    EXPECT_EQ(0.0f, size.y);
    // a texture that does not load, nor the white one in its place: no texture
    TestSupport::RecordingTexture::failLoads = true;
    zGuiBrush x("x");
    ASSERT_NE(nullptr, x.GetGuiResource());
    EXPECT_EQ(nullptr, x.GetGuiResource()->GetTexture());
    EXPECT_EQ(nullptr, x.GetGuiResource()->GetTexture());
    this->gui->DrawBrush(zGuiRect(0, 0, 1, 1), x);
    TestSupport::RecordingTexture::failLoads = false;
    const std::string out = testing::internal::GetCapturedStdout();
    // once for the brush, once for the size's own look-up
    EXPECT_EQ(2, Count(out, "zGuiBrush: could not resolve brush 'nowhere'!")) << out;
    EXPECT_EQ(1, Count(out, "zGuiResource: could not load texture missing.dds!")) << out;
    EXPECT_EQ(1, Count(out, "zGuiSkin: brush 'x' is defined twice; the first stays")) << out;
}

}  // namespace gui_server_test
