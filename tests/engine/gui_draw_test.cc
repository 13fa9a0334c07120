//------------------------------------------------------------------------------
//  gui_draw_test.cc
//  The GUI server drawing on the OpenGL device under a virtual X server:
//  the screen plane covers the viewport under a perspective of the
//  window's aspect, an atlas brush and a text land where they should, and
//  quads after a text are still blended.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/gui/zguiadjustdisplaywindow.h"
#include "engine/gui/zguibrush.h"
#include "engine/gui/zguibutton.h"
#include "engine/gui/zguicoloradjust.h"
#include "engine/gui/zguicoloradjustwindow.h"
#include "engine/gui/zguicolorlabel.h"
#include "engine/gui/zguicolorpicker.h"
#include "engine/gui/zguicolorslidergroup.h"
#include "engine/gui/zguidockwindow.h"
#include "engine/gui/zguiformlayout.h"
#include "engine/gui/zguihorislidergroup.h"
#include "engine/gui/zguilabel.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/gui/zguislider2.h"
#include "engine/gui/zguitextentry.h"
#include "engine/gui/zguitextview.h"
#include "engine/gui/zguiwidget.h"
#include "engine/gui/zguiwindow.h"
#include "engine/input/zinputserver.h"
#include "engine/kernel/ztimeserver.h"
#include "engine/util/zeditline.h"
#include "support/ddsfile.h"
#include "support/devicefixture.h"
#include <SDL.h>

// kept to this file: the test files are compiled in batches
namespace gui_draw_test
{

namespace
{
// A window whose Render runs a callback that can be swapped, so a test can issue brushes and text
// while the GUI server renders its windows. It does not pass on to zGuiWindow::Render.
class DrawWindow : public zGuiWindow
{
public:
    bool Render() override
    {
        // An empty std::function throws when called, so the window draws nothing until Frame has
        // given it a callback.
        if (this->draw)
        {
            this->draw();
        }
        return true;
    }
    std::function<void()> draw;
};

// Shared body of the class initialisers handed to AddModule below: it records the size of T and
// files the class under its superclass by name. The size has to come from the type being
// registered; DrawWindow is larger than zGuiWindow by its callback.
template <class T>
bool
InitClass(zClass* cl, zKernelServer* ks, const char* super)
{
    cl->SetInstanceSize((int)sizeof(T));
    ks->AddClass(super, cl);
    return true;
}

/// 64 x 64, quarters red (top left), green (top right), blue (bottom left), white
std::string
QuarterAtlas()
{
    // A DDS file starts with a 4 byte magic and a 124 byte header. The first 128 bytes are kept
    // for a 64 x 64 image without further mip levels, and the loop appends its own pixels in place
    // of the generated ones.
    std::string dds = TestSupport::MakeDDS(TestSupport::DDS_A8R8G8B8, 64, 64, 1, false, 0).substr(0, 128);
    for (int y = 0; y < 64; y++)
    {
        for (int x = 0; x < 64; x++)
        {
            // The quarter follows from the two halves: pixel (40, 10) is right but not bottom, so
            // it becomes green; (10, 40) becomes blue.
            const bool right = x >= 32, bottom = y >= 32;
            unsigned char r = 0, g = 0, b = 0;
            if (!right && !bottom)
                r = 255;
            else if (right && !bottom)
                g = 255;
            else if (!right && bottom)
                b = 255;
            else
                r = g = b = 255;
            // A8R8G8B8 is a little-endian 32 bit value, so the bytes go out as blue, green, red,
            // alpha.
            dds += (char)b;
            dds += (char)g;
            dds += (char)r;
            dds += (char)255;
        }
    }
    return dds;
}

// Window size in pixels, the parameter each test of the two fixtures is run with.
struct Size
{
    int width, height;
};

// Opens a display of the parameter's size and a GUI server on top of it. Without stock it also
// makes a small skin of three brushes and a DrawWindow as root; with stock it runs the start-up
// script and leaves the root window to the derived fixture.
class GuiDraw : public TestSupport::DeviceFixture, public ::testing::WithParamInterface<Size>
{
protected:
    void SetUp() override
    {
        // The size is stored before the base set-up runs, so that it is in place for whatever that
        // set-up creates.
        this->displayWidth = GetParam().width;
        this->displayHeight = GetParam().height;
        DeviceFixture::SetUp();
        // A skip inside the base SetUp returns from that function only, so it has to be checked
        // again here before the device is used.
        if (this->IsSkipped())
            return;
        ASSERT_TRUE(this->gfx->OpenDisplay());
        // The aspect follows the window, 1024 / 768 = 1.333 or 1280 / 720 = 1.778. The
        // whole-screen test depends on it: the screen plane has to fill the viewport at both.
        zCamera2 camera(60.0f, float(this->displayWidth) / float(this->displayHeight), 0.1f, 100.0f);
        this->gfx->SetCamera(camera);
        this->gfx->SetTransform(zGfxServer2::View, matrix44());
        this->gfx->SetTransform(zGfxServer2::Model, matrix44());

        // The kernel creates objects by class name, so the test's window class has to be
        // registered before the New call further down can ask for it.
        this->ks->AddModule(
            "zguiwindow", [](zClass* cl, zKernelServer* ks) { return InitClass<zGuiWindow>(cl, ks, "zroot"); },
            [] { return (zRoot*)new zGuiWindow; });
        this->ks->AddModule(
            "zguidrawtestwindow",
            [](zClass* cl, zKernelServer* ks) { return InitClass<DrawWindow>(cl, ks, "zguiwindow"); },
            [] { return (zRoot*)new DrawWindow; });
        if (this->stock)
        {
            // the skins register the interface click with the audio server
            this->ks->New("zxactsoundserver3", "/sys/servers/audio");
            zString result;
            ASSERT_TRUE(this->tcl->RunScript("home:data/scripts/startup.tcl", result)) << result.Get();
        }
        else
        {
            // Empty procedures, so that a call to either of them does nothing when the start-up
            // script has not been run.
            this->Tcl("proc OnGuiServerOpen {} {}");
            this->Tcl("proc OnGuiServerClose {} {}");
        }
        this->gui = (zGuiServer*)this->ks->New("zguiserver", "/sys/servers/gui");
        this->gui->SetRootPath("/res/gui");
        // The display size given to the GUI stays 1024 x 768 even when the window is 1280 x 720.
        // Brush sizes in screen space are fractions of this size: 31.5 pixels come out as 31.5 /
        // 1024 wide.
        this->gui->SetDisplaySize(1024, 768);
        ASSERT_TRUE(this->gui->Open());

        if (this->stock)
        {
            // The start-up script has supplied the skins already, and GuiStockSkin::SetUp creates
            // the draw window itself.
            return;
        }
        // The file has to exist before the "green" brush refers to it as tst:atlas.dds.
        this->Write("atlas.dds", QuarterAtlas());
        zGuiSkin* skin = this->gui->NewSkin("test");
        this->gui->SetSkin(skin);
        this->gui->SetSystemSkin(skin);
        // The texture is white but the brush colour is (1, 0, 0, 1), so "white" is drawn red. The
        // whole-screen test compares against Red for this reason.
        skin->AddBrush("white", "textures:system/white.dds", vector2(0, 0), vector2(8, 8), vector4(1, 0, 0, 1));
        // Offset (32, 0) and size (32, 32) select the top right quarter of the atlas, the green
        // one.
        skin->AddBrush("green", "tst:atlas.dds", vector2(32, 0), vector2(32, 32), vector4(1, 1, 1, 1));
        skin->AddBrush("grey", "textures:system/white.dds", vector2(0, 0), vector2(8, 8), vector4(1, 1, 1, 1));
        // New with a relative name creates the object below the current directory, here /res/gui.
        // Each PushCwd needs its PopCwd, or later relative names would land there too.
        this->ks->PushCwd(this->ks->Lookup("/res/gui"));
        this->window = (DrawWindow*)this->ks->New("zguidrawtestwindow", "DrawWindow");
        this->ks->PopCwd();
        this->gui->SetRootWindowPointer(this->window);
    }
    void TearDown() override
    {
        // The pointer is still null when SetUp was skipped or failed early. The GUI server is
        // released before the base class tears down what it was built on.
        if (this->gui)
            this->gui->Release();
        DeviceFixture::TearDown();
    }
    /// the frame's pixels, RGBA rows from the top
    std::vector<unsigned char> Frame(std::function<void()> draw)
    {
        std::vector<unsigned char> px;
        // The callback runs only if this->window is among the windows being rendered. Tests that
        // make another window the root pass an empty lambda and let the GUI draw its own widgets.
        this->window->draw = std::move(draw);
        // An empty vector reports that the frame could not be started. Tests check for it before
        // they index into the pixels.
        if (!this->Begin())
            return px;
        this->gui->Render();
        // Four bytes a pixel: 1024 x 768 gives 3145728 bytes. The buffer has to be sized before
        // ReadPixels writes into it.
        px.resize((size_t)this->displayWidth * this->displayHeight * 4);
        // The pixels are read between Render and End, while the finished picture is still the open
        // frame.
        this->gfx->GetDevice().ReadPixels(0, 0, this->displayWidth, this->displayHeight, px.data());
        this->End();
        return px;
    }
    // The colour at a pixel, without its alpha. With a width of 1024, (2, 1) is at byte (1024 + 2)
    // * 4 = 4104. There is no range check, so x and y have to lie inside the frame.
    TestSupport::RGB At(const std::vector<unsigned char>& px, int x, int y) const
    {
        const size_t i = ((size_t)y * this->displayWidth + x) * 4;
        return { px[i], px[i + 1], px[i + 2] };
    }
    /// pixels in [x0, x1) x [y0, y1) that are not the colour
    int Other(const std::vector<unsigned char>& px, int x0, int y0, int x1, int y1, TestSupport::RGB c) const
    {
        // A pixel counts as different when one channel is more than 8 away: against Red, (247, 0,
        // 0) still matches and (246, 0, 0) does not. An empty rectangle yields 0, so a test
        // expecting 0 has to pass one that holds pixels.
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
            {
                TestSupport::RGB p = this->At(px, x, y);
                n += (std::abs(p[0] - c[0]) > 8 || std::abs(p[1] - c[1]) > 8 || std::abs(p[2] - c[2]) > 8) ? 1 : 0;
            }
        return n;
    }
    void Brush(const char* name, const zGuiRect& r)
    {
        zGuiBrush b(name);
        this->gui->DrawBrush(r, b);
    }

    // Null until SetUp has created the server; TearDown relies on that.
    zGuiServer* gui = 0;
    // Frame writes its callback here without a check, so the window has to exist even in tests
    // that make another window the root.
    DrawWindow* window = 0;
    /// the start-up script's skins instead of the test's
    bool stock = false;
};

// The same set-up with the skins of the start-up script. As a separate suite it does not repeat
// the tests of GuiDraw.
class GuiStockSkin : public GuiDraw
{
protected:
    void SetUp() override
    {
        // Has to be set before GuiDraw::SetUp, which chooses by it between the script and the
        // test's own skin.
        this->stock = true;
        GuiDraw::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function. Without this check the code
        // below would go on with a GUI server that may not have been created.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        this->ks->PushCwd(this->ks->Lookup("/res/gui"));
        this->window = (DrawWindow*)this->ks->New("zguidrawtestwindow", "DrawWindow");
        this->ks->PopCwd();
        this->gui->SetRootWindowPointer(this->window);
    }
};

const TestSupport::RGB Red = { 255, 0, 0 };
const TestSupport::RGB Green = { 0, 255, 0 };
const TestSupport::RGB Black = { 0, 0, 0 };
} // namespace

TEST_P(GuiDraw, ABrushOverTheWholeScreenCoversEveryPixel)
{
    const int w = this->displayWidth, h = this->displayHeight;
    // GUI rectangles are fractions of the screen, so (0, 0, 1, 1) is all of it. A plane too small
    // or off centre would leave pixels of the clear colour at an edge.
    std::vector<unsigned char> px = this->Frame([this] { this->Brush("white", zGuiRect(0, 0, 1, 1)); });
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(0, this->Other(px, 0, 0, w, h, Red));
}

TEST_P(GuiDraw, AnAtlasBrushAndATextLandWhereTheyShould)
{
    const int w = this->displayWidth, h = this->displayHeight;
    zFont2* font = (zFont2*)zResourceServer::Instance()->FindResource("GuiDefault", zResource::Font);
    ASSERT_NE(nullptr, font);
    this->gfx->SetFont(font);
    std::vector<unsigned char> px = this->Frame([this] {
        // At 1024 x 768 this covers x 256 to 512 and y 192 to 384, the same pixels that w / 4, w /
        // 2, h / 4 and h / 2 give below.
        this->Brush("green", zGuiRect(0.25f, 0.25f, 0.5f, 0.5f));
        this->gui->DrawText("MMMMMM", vector4(1, 1, 1, 1), zGuiRect(0.6f, 0.1f, 0.95f, 0.2f), 8 | 2);
        // after the text: blended by alpha, not depth tested
        this->gui->SetGlobalColor(vector4(1, 1, 1, 0.5f));
        // Drawn after the text on purpose: if the text left blending switched off, this quad would
        // come out at full white instead of half.
        this->Brush("grey", zGuiRect(0.1f, 0.6f, 0.3f, 0.8f));
        // The global colour is server state and would tint whatever is drawn next, so it is put
        // back to opaque white.
        this->gui->SetGlobalColor(vector4(1, 1, 1, 1));
    });
    ASSERT_FALSE(px.empty());
    // the green quarter of the atlas, a pixel inside its edges; its bottom edge
    // lies on the texel border, so filtering blends in the quarter below there
    const int x0 = w / 4, x1 = w / 2, y0 = h / 4, y1 = h / 2;
    EXPECT_EQ(0, this->Other(px, x0 + 1, y0 + 1, x1 - 1, y1 - 3, Green));
    EXPECT_EQ(0, this->Other(px, 0, y0 + 1, x0 - 1, y1 - 1, Black)) << "left of the brush";
    EXPECT_EQ(0, this->Other(px, x0 + 1, y1 + 1, x1 - 1, y1 + 20, Black)) << "below the brush";
    // text inside its rectangle only
    int lit = 0;
    // Counts bright pixels inside the text's rectangle; at 1024 x 768 those are rows 76 to 152.
    for (int y = (int)(0.1f * h); y < (int)(0.2f * h); y++)
        for (int x = (int)(0.6f * w); x < (int)(0.95f * w); x++)
            lit += this->At(px, x, y)[0] > 127 ? 1 : 0;
    EXPECT_GT(lit, 50);
    EXPECT_EQ(0, this->Other(px, (int)(0.6f * w), (int)(0.2f * h) + 2, w, (int)(0.3f * h), Black)) << "under the text";
    // half a white over black
    TestSupport::RGB mid = this->At(px, (int)(0.2f * w), (int)(0.7f * h));
    // White at alpha 0.5 over black is 0.5 * 255 = 127.5. Unblended it would be 255, and not drawn
    // at all 0, both far outside the tolerance of 12.
    EXPECT_NEAR(128, mid[0], 12);
    EXPECT_NEAR(128, mid[2], 12);
}

TEST_P(GuiStockSkin, TheStartupScriptGivesTwoSkinsOfTheStockAtlas)
{
    zGuiSkin* user = this->gui->GetSkin();
    zGuiSkin* system = this->gui->GetSystemSkin();
    ASSERT_NE(nullptr, user);
    ASSERT_NE(nullptr, system);
    EXPECT_NE(user, system);
    // every brush the system GUI asks a skin for
    std::vector<std::string> names = { "window", "titlebar", "bgmessagebox", "textcursor", "list_background",
                                       "list_selection", "sliderhori_bg", "slidervert_bg", "sliderbg", "dragbox",
                                       "pink", "colorhex", "tooltip", "mousecursor" };
    // Each of these exists in three variants, so "console" stands for console_n, console_p and
    // console_h. The 22 names here add 66 to the 14 above, 80 brushes looked up in both skins.
    const char* const threes[] = { "close", "size", "button", "textentry", "tabbutton", "arrowleft", "arrowright",
                                   "arrowup", "arrowdown", "sliderknobhori", "sliderknobvert", "console",
                                   "texbrowser", "gfxbrowser", "hardpoint", "contrwindow", "dbgwindow", "syswindow",
                                   "disp", "hidegui", "charwindow", "quit" };
    for (const char* base : threes)
        for (const char* state : { "_n", "_p", "_h" })
            names.push_back(std::string(base) + state);
    for (const std::string& n : names)
    {
        EXPECT_NE(nullptr, user->FindBrush(n.c_str())) << n;
        EXPECT_NE(nullptr, system->FindBrush(n.c_str())) << n;
    }
    EXPECT_STREQ("textures:system/gui.dds", user->FindBrush("console_n")->GetTextureName().Get());
    const vector2 s = this->gui->ComputeScreenSpaceBrushSize("console_n");
    // Measured against the display size set in SetUp: 31.5 / 1024 is about 0.0308 and 31.5 / 768
    // about 0.0410.
    EXPECT_FLOAT_EQ(31.5f / 1024.0f, s.x);
    EXPECT_FLOAT_EQ(31.5f / 768.0f, s.y);

    // "pink" from the atlas file, then the drawn frame's middle
    const int w = this->displayWidth, h = this->displayHeight;
    std::vector<unsigned char> px = this->Frame([this] { this->Brush("pink", zGuiRect(0.4f, 0.4f, 0.6f, 0.6f)); });
    ASSERT_FALSE(px.empty());
    TestSupport::RGB mid = this->At(px, w / 2, h / 2);
    EXPECT_NEAR(255, mid[0], 4);
    EXPECT_NEAR(128, mid[1], 4);
    EXPECT_NEAR(203, mid[2], 4);
    // The brush begins at 0.4 of the height, row 307 of 768; the rows above it, less one for
    // rounding, have to stay black.
    EXPECT_EQ(0, this->Other(px, 0, 0, w, (int)(0.4f * h) - 1, Black));
}

TEST_P(GuiStockSkin, CursorVisibilityReachesTheWindow)
{
    // 1 the system cursor, 3 none on the window (the GUI draws its own), 0 none
    const struct
    {
        zGfxServer2::CursorVisibility mode;
        int shown;
    } cases[] = { { zGfxServer2::Gui, SDL_DISABLE }, { zGfxServer2::System, SDL_ENABLE },
                  { zGfxServer2::None, SDL_DISABLE } };
    for (const auto& c : cases)
    {
        this->gfx->SetCursorVisibility(c.mode);
        // A frame is drawn between setting the mode and asking for it, so that the mode has had
        // the chance to reach the window.
        this->Frame([] {});
        // SDL_QUERY returns the present state of the cursor without changing it.
        EXPECT_EQ(c.shown, SDL_ShowCursor(SDL_QUERY)) << (int)c.mode;
    }
}

// The widgets on the real device with the stock skin: a text view of 40
// wrapped lines shows its slider at its right edge and lines of text; a
// text entry holding "é" draws one glyph with its accent, and its cursor
// right of it while editing. HALVANE_KEEP_SHOTS=<dir> keeps the frame.
TEST_P(GuiStockSkin, ATextViewWithItsSliderAndATextEntryWithItsCursor)
{
    const int w = this->displayWidth, h = this->displayHeight;
    this->ks->PushCwd(this->ks->Lookup("/res/gui"));
    // A plain window serves as root here, because DrawWindow's Render runs its callback and
    // nothing else.
    zGuiWindow* root = (zGuiWindow*)this->ks->New("zguiwindow", "ShotRoot");
    this->ks->PopCwd();
    this->gui->SetRootWindowPointer(root);
    root->SetRect(zGuiRect(0, 0, 1, 1));
    zGuiWindow* win = this->gui->NewWindow("zguiwindow", true);
    ASSERT_NE(nullptr, win);
    win->SetRect(zGuiRect(0, 0, 1, 1));

    this->ks->PushCwd(win);
    zGuiTextView* view = (zGuiTextView*)this->ks->New("zguitextview", "View");
    zGuiTextEntry* entry = (zGuiTextEntry*)this->ks->New("zguitextentry", "Entry");
    this->ks->PopCwd();
    const zGuiRect viewRect(0.05f, 0.05f, 0.6f, 0.6f);
    // The view is set up while hidden and shown once its brush, font and rectangle are in place;
    // the entry below is handled the same way.
    view->SetShown(false);
    view->SetDefaultBrush("list_background");
    view->SetFont("GuiSmall");
    view->SetRect(viewRect);
    view->Show();
    // twenty sentences, each wrapped into two lines of the view's width
    view->ApplyFont();
    // GetTextExtent is not told a font, so the view's font is applied first. The width is that of
    // a sentence up to "jumps", which pushes "over the lazy dog" onto a second line: 20 sentences
    // make 40 lines.
    const float wrapWidth = this->gfx->GetTextExtent("Line 00: the quick brown fox jumps").x;
    for (int i = 0; i < 20; i++)
    {
        char text[160];
        snprintf(text, sizeof(text), "Line %02d: the quick brown fox jumps over the lazy dog", i);
        zString wrapped;
        zGuiTextView::WrapText(text, zGuiRect(0, 0, wrapWidth, 1), wrapped);
        view->AppendText(wrapped.Get());
    }
    ASSERT_EQ(40, view->GetNumLines());
    view->UpdateSlider();

    const zGuiRect entryRect(0.05f, 0.7f, 0.3f, 0.75f);
    entry->SetShown(false);
    entry->SetFont("GuiDefault");
    entry->SetColor(vector4(0, 0, 0, 1));
    entry->SetDefaultBrush("textentry_n");
    entry->SetPressedBrush("textentry_n");
    entry->SetHighlightBrush("textentry_n");
    entry->SetCursorBrush("textcursor");
    entry->SetAlignment(zGuiTextLabel::Left);
    entry->SetRect(entryRect);
    entry->Show();

    this->gui->Trigger();
    this->gui->Trigger();
    zGuiSlider2* slider = view->GetSlider();
    ASSERT_NE(nullptr, slider);
    ASSERT_TRUE(slider->IsShown());

    // Draws one frame with the given text in the entry. When editing, the cursor is moved to the
    // end, because the check further down looks for it right of the glyph.
    auto frame = [&](const char* utf8, bool editing) {
        entry->GetLineEditor()->SetContentUTF8(zString(utf8));
        entry->SetActive(editing);
        if (editing)
            entry->GetLineEditor()->CursorEnd();
        return this->Frame([] {});
    };
    // Three frames, each differing from the one before in one respect: first the accent is added,
    // then the editing state. The two bytes c3 a9 are one character in UTF-8; read byte by byte
    // they would give two glyphs.
    std::vector<unsigned char> plain = frame("e", false);
    std::vector<unsigned char> accent = frame("\xc3\xa9", false);
    std::vector<unsigned char> px = frame("\xc3\xa9", true);
    ASSERT_FALSE(px.empty());
    if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
        this->gfx->SaveScreenshot((std::string(keep) + "/gui_textview_entry.png").c_str(), zTexture2::PNG);

    // Turns a rectangle of fractions into pixels as left, top, right, bottom, rounded down.
    // viewRect at 1024 x 768 becomes 51, 38, 614, 460.
    auto box = [&](const zGuiRect& r) {
        return std::array<int, 4>{ (int)(r.left * w), (int)(r.top * h), (int)(r.right * w), (int)(r.bottom * h) };
    };
    // the slider: its own pixels along the view's right edge, unlike the list background left of it
    const zGuiRect sr = slider->GetScreenSpaceRect();
    EXPECT_GT(sr.left, viewRect.left + 0.4f);
    EXPECT_NEAR(viewRect.right, sr.right, 0.01f);
    EXPECT_NEAR(viewRect.top, sr.top, 0.03f);
    EXPECT_NEAR(viewRect.bottom, sr.bottom, 0.03f);
    const auto s = box(sr);
    // The list background is sampled four pixels left of the slider at half its height, and serves
    // as the colour the slider has to differ from in over a quarter of its area.
    const TestSupport::RGB listBg = this->At(px, s[0] - 4, (s[1] + s[3]) / 2);
    EXPECT_GT(this->Other(px, s[0] + 1, s[1] + 1, s[2] - 1, s[3] - 1, listBg), (s[2] - s[0]) * (s[3] - s[1]) / 4);
    // Dark is judged by the sum of the three channels, at most 765. A grey of 140 sums to 420:
    // dark under the default limit of 450, but not under the stricter 300 used for the list.
    auto dark = [&](const std::vector<unsigned char>& f, int x, int y, int limit = 450) {
        const TestSupport::RGB c = this->At(f, x, y);
        return c[0] + c[1] + c[2] < limit;
    };
    // lines of dark text on the light list, separated by rows without text
    const auto v = box(viewRect);
    // A row counts as text with more than two dark pixels, and a run is a block of such rows. Text
    // on rows 5 to 9 and again from 13 makes two runs; lines drawn over each other would merge
    // into few.
    int textRows = 0, runs = 0;
    bool inRun = false;
    for (int y = v[1] + 2; y < v[3] - 2; y++)
    {
        int n = 0;
        for (int x = v[0] + 16; x < s[0] - 4; x++)
            n += dark(px, x, y, 300) ? 1 : 0;
        textRows += n > 2 ? 1 : 0;
        if (n > 2 && !inRun)
            runs++;
        inRun = n > 2;
    }
    EXPECT_GT(textRows, 40);
    EXPECT_GE(runs, 20) << "separate lines of text";

    // "é": the glyph of "e" with more dark pixels above it, not two glyphs
    const auto e = box(entryRect);
    // Four pixels are left out on every side to keep the edge of the entry's brush out of the
    // counts.
    const int ex0 = e[0] + 4, ey0 = e[1] + 4, ex1 = e[2] - 4, ey1 = e[3] - 4;
    // Returns the number of dark pixels and sets the first and last column and the top row they
    // occupy. The bounds start out reversed so that the first hit replaces them; with no hit, last
    // stays below first.
    auto glyph = [&](const std::vector<unsigned char>& f, int& first, int& last, int& top) {
        int count = 0;
        first = ex1, last = ex0, top = ey1;
        for (int x = ex0; x < ex1; x++)
            for (int y = ey0; y < ey1; y++)
                if (dark(f, x, y))
                {
                    count++;
                    first = std::min(first, x);
                    last = std::max(last, x);
                    top = std::min(top, y);
                }
        return count;
    };
    int f0, l0, t0, f1, l1, t1;
    const int darkE = glyph(plain, f0, l0, t0);
    const int darkAccent = glyph(accent, f1, l1, t1);
    EXPECT_GT(darkE, 5);
    EXPECT_GT(darkAccent, darkE) << "the accent";
    EXPECT_LT(t1, t0 - 1) << "the accent above the e";
    EXPECT_LT(l0 - f0, 16);
    // Two glyphs side by side would be clearly wider than the lone "e", so nearly equal widths
    // show that a single glyph was drawn.
    EXPECT_NEAR(l0 - f0, l1 - f1, 2) << "one glyph wide";
    // the cursor: dark pixels right of the glyph while editing, the glyph unchanged
    int cursor = 0, changedLeft = 0;
    for (int y = ey0; y < ey1; y++)
        for (int x = ex0; x < ex1; x++)
        {
            // l1 is the last column of the glyph in the frame without a cursor. Dark pixels beyond
            // it belong to the cursor; up to it, both frames have to agree.
            if (x > l1)
                cursor += dark(px, x, y) ? 1 : 0;
            else
                changedLeft += (dark(px, x, y) != dark(accent, x, y)) ? 1 : 0;
        }
    EXPECT_GT(cursor, 20);
    EXPECT_EQ(0, changedLeft);
}

// The stock start-up script ends with the dock in the system root window,
// eleven 31.5-pixel buttons on the bottom edge; toggled on, it is drawn there.
TEST_P(GuiStockSkin, TheStartupScriptPutsTheDockOnTheBottomEdge)
{
    zRoot* systemRoot = this->ks->Lookup("/res/gui/SystemRootWindow");
    ASSERT_NE(nullptr, systemRoot);
    zGuiWindow* dock = 0;
    // Looks for the dock among the direct children by class name, so the name the script gave it
    // does not matter.
    for (zRoot* c = systemRoot->GetHead(); c; c = c->GetSucc())
        if (0 == strcmp("zguidockwindow", c->GetClass()->GetName()))
            dock = (zGuiWindow*)c;
    ASSERT_NE(nullptr, dock);
    EXPECT_TRUE(dock->IsShown());
    const zGuiRect r = dock->GetRect();
    // Eleven buttons of 31.5 pixels are 346.5 / 1024 = 0.338379 wide. Centred, that leaves (1 -
    // 0.338379) / 2 = 0.330811 on each side, and the top is 1 - 31.5 / 768 = 0.958984.
    EXPECT_NEAR(0.330811f, r.left, 1e-6f);
    EXPECT_NEAR(0.669189f, r.right, 1e-6f);
    EXPECT_NEAR(0.958984f, r.top, 1e-6f);
    EXPECT_FLOAT_EQ(1.0f, r.bottom);

    this->gui->ToggleSystemGui();
    ASSERT_EQ((zGuiWindow*)systemRoot, this->gui->GetRootWindowPointer());
    // the first frame starts the fade-in, a second one after it has ended
    zTimeServer* time = zTimeServer::Instance();
    // With the clock stopped, time moves only through SetTime, so the fade does not depend on how
    // fast the test runs.
    time->StopTime();
    this->gui->Trigger();
    this->Frame([] {});
    time->SetTime(time->GetTime() + 1.0);
    this->gui->Trigger();
    std::vector<unsigned char> px = this->Frame([] {});
    ASSERT_FALSE(px.empty());
    if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
        this->gfx->SaveScreenshot((std::string(keep) + "/gui_dock.png").c_str(), zTexture2::PNG);
    const int w = this->displayWidth, h = this->displayHeight;
    // One pixel inside the bar: at 1024 x 768, x 339 to 684 and y from 737. The checks for black
    // stay a few pixels outside it, so rounding at the edges does not matter.
    const int x0 = (int)(r.left * w) + 1, x1 = (int)(r.right * w) - 1, y0 = (int)(r.top * h) + 1;
    EXPECT_GT(this->Other(px, x0, y0, x1, h, Black), (x1 - x0) * (h - y0) / 2) << "the buttons";
    EXPECT_EQ(0, this->Other(px, 0, 0, w, y0 - 4, Black)) << "nothing above the bar";
    EXPECT_EQ(0, this->Other(px, 0, y0, x0 - 3, h, Black)) << "nothing left of the bar";
}

TEST_P(GuiStockSkin, TheGuiCursorAndATooltipOfTheStartupScriptAreDrawnOverTheGui)
{
    ASSERT_NE(nullptr, this->ks->Lookup("/res/gui/Tooltip"));
    ASSERT_NE(nullptr, this->ks->Lookup("/res/gui/GuiMouseCursor"));
    ASSERT_NE(nullptr, this->gui->GetDragBox());
    EXPECT_STREQ("DragBox", this->gui->GetDragBox()->GetName());

    // the mouse in the middle, the GUI drawing the cursor
    zInputServer* input = (zInputServer*)this->ks->New("zinputserver", "/sys/servers/input");
    zInputEvent* e = input->NewEvent();
    e->SetType(Z_INPUT_MOUSE_MOVE);
    e->SetDeviceId(Z_INPUT_DEV_MOUSE);
    e->SetRelPos(0.5f, 0.5f);
    input->PutEvent(e);
    // Trigger comes before FlushEvents, so that the GUI sees the mouse event before the queue is
    // emptied.
    this->gui->Trigger();
    input->FlushEvents();
    this->gfx->SetCursorVisibility(zGfxServer2::Gui);
    zTimeServer::Instance()->StopTime();
    zTimeServer::Instance()->SetTime(10.0);

    const int w = this->displayWidth, h = this->displayHeight;
    std::vector<unsigned char> px = this->Frame([] {});
    ASSERT_FALSE(px.empty());
    // the arrow's white inside right of and below its tip at the mouse; nothing left of it
    TestSupport::RGB inside = this->At(px, w / 2 + 3, h / 2 + 12);
    EXPECT_GT(inside[0], 200);
    EXPECT_GT(inside[2], 200);
    EXPECT_EQ(0, this->Other(px, 0, 0, w / 2 - 2, h, Black)) << "left of the cursor";

    // a tooltip asked for every frame: its pale box below the cursor once faded in, black text on it
    for (double t : { 10.0, 10.1, 10.2, 10.5 })
    {
        zTimeServer::Instance()->SetTime(t);
        this->gui->ShowToolTip("Tooltip text", vector4(0, 0, 0, 1));
        px = this->Frame([] {});
    }
    ASSERT_FALSE(px.empty());
    const zGuiRect tip = static_cast<zGuiWidget*>(this->ks->Lookup("/res/gui/Tooltip"))->GetRect();
    // The tooltip's top lies 31.5 pixels of the 768 line display below the mouse at 0.5, which is
    // about 0.541.
    EXPECT_NEAR(0.5f + 31.5f / 768.0f, tip.top, 1e-5);
    // "all" is raised in the inner loop's step and counts the pixels sampled. It has to exceed 100
    // before the pale share is judged against half of it.
    int pale = 0, dark = 0, all = 0;
    for (int y = (int)(tip.top * h) + 2; y < (int)(tip.bottom * h) - 2; y++)
        for (int x = (int)(tip.left * w) + 34; x < (int)(tip.right * w) - 2; x++, all++)
        {
            TestSupport::RGB p = this->At(px, x, y);
            pale += (p[0] > 240 && p[1] > 235 && p[2] > 190 && p[2] < 220) ? 1 : 0;
            dark += (p[0] < 100 && p[1] < 100 && p[2] < 100) ? 1 : 0;
        }
    ASSERT_GT(all, 100);
    EXPECT_GT(pale, all / 2);
    EXPECT_GT(dark, 20) << "the text";
}

// The system GUI as a developer uses it, with the stock start-up script on
// the real device: a click on the dock's display button opens "Display
// Adjustments", a click on its balance swatch the colour window, whose
// labels hold their texts; red picked on the hexagon fills the swatch red.
TEST_P(GuiStockSkin, TheDockOpensDisplayAdjustmentsAndItsColourWindowPicksRed)
{
    zInputServer* input = (zInputServer*)this->ks->New("zinputserver", "/sys/servers/input");
    zTimeServer* time = zTimeServer::Instance();
    time->StopTime();
    double now = 10.0;
    // one frame, a second later (a window fades in over its drawn frames)
    std::vector<unsigned char> px;
    // Handles the queued events, empties the queue so that they are not seen twice, and draws.
    // Events queued by mouse have no effect until this is called.
    auto frame = [&] {
        now += 1.0;
        time->SetTime(now);
        this->gui->Trigger();
        input->FlushEvents();
        px = this->Frame([] {});
    };
    auto mouse = [&](zInputType type, float x, float y) {
        zInputEvent* e = input->NewEvent();
        e->SetType(type);
        e->SetDeviceId(Z_INPUT_DEV_MOUSE);
        e->SetIndex(0);
        e->SetRelPos(x, y);
        input->PutEvent(e);
    };
    // The move gets a frame of its own, so the GUI knows where the mouse is before the button goes
    // down. Press and release then share the second frame, so a click takes two frames and two
    // seconds of test time.
    auto clickAt = [&](float x, float y) {
        mouse(Z_INPUT_MOUSE_MOVE, x, y);
        frame();
        mouse(Z_INPUT_BUTTON_DOWN, x, y);
        mouse(Z_INPUT_BUTTON_UP, x, y);
        frame();
    };
    auto clickOn = [&](zGuiWidget* wd) {
        const zGuiRect r = wd->GetScreenSpaceRect();
        clickAt((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
    };

    this->gui->ToggleSystemGui();
    frame();
    zGuiDockWindow* dock = (zGuiDockWindow*)this->gui->FindWindowByClass("zguidockwindow", 0);
    ASSERT_NE(nullptr, dock);
    zGuiButton* disp = 0;
    // The button is found by its brush name, so the test does not depend on the order of the
    // buttons in the dock.
    for (int i = 0; i < zGuiDockWindow::NumButtons; i++)
        if (0 == strcmp("disp", zGuiDockWindow::GetButtonDesc(i).brush))
            disp = dock->GetButton(i);
    ASSERT_NE(nullptr, disp);
    clickOn(disp);
    zGuiAdjustDisplayWindow* adjust = (zGuiAdjustDisplayWindow*)this->gui->FindWindowByClass("zguiadjustdisplaywindow", 0);
    ASSERT_NE(nullptr, adjust);
    EXPECT_STREQ("Display Adjustments", adjust->GetTitle());
    frame();

    zGuiColorSliderGroup* balance = (zGuiColorSliderGroup*)adjust->GetFormLayout()->Find("Balance");
    ASSERT_NE(nullptr, balance);
    clickOn(balance->GetColorLabel());
    zGuiColorAdjustWindow* colorWindow = balance->GetColorAdjustWindow();
    ASSERT_NE(nullptr, colorWindow);
    frame();
    zGuiColorAdjust* form = colorWindow->GetColorAdjust();
    ASSERT_NE(nullptr, form);
    for (int i = 0; i < 5; i++)
    {
        zGuiHoriSliderGroup* g = form->GetSliderGroup(i);
        for (zGuiTextLabel* label : { g->GetLeftLabel(), g->GetRightLabel() })
        {
            const zGuiRect r = label->GetRect();
            // inside the label's inset of 0.005 on either side
            EXPECT_LE(label->GetTextExtent().x + 0.01f, r.right - r.left) << label->GetText();
        }
    }

    const zGuiRect pr = form->GetPicker()->GetScreenSpaceRect();
    // The click goes to the right end of the hexagon at half height, 0.99 of the way across so
    // that it still falls inside the picker. Green and blue get a wider tolerance than red below,
    // since the point is slightly short of the corner.
    clickAt(pr.left + 0.99f * (pr.right - pr.left), (pr.top + pr.bottom) / 2.0f);
    const vector4& picked = form->GetColor();
    EXPECT_NEAR(1.0f, picked.x, 1e-5f);
    EXPECT_NEAR(0.0f, picked.y, 0.02f);
    EXPECT_NEAR(0.0f, picked.z, 0.02f);
    // px still holds the frame of the click itself, so further frames are drawn before the swatch
    // colours are read.
    frame();
    frame();
    ASSERT_FALSE(px.empty());
    if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
        this->gfx->SaveScreenshot((std::string(keep) + "/gui_coloradjust.png").c_str(), zTexture2::PNG);
    const int w = this->displayWidth, h = this->displayHeight;
    // The picked colour has to show both in the colour window and in the swatch of the group that
    // opened it. The casts give the braced list a single element type, which the loop needs.
    for (zGuiWidget* swatch : { (zGuiWidget*)form->GetActiveColor(), (zGuiWidget*)balance->GetColorLabel() })
    {
        const zGuiRect r = swatch->GetScreenSpaceRect();
        const TestSupport::RGB c = this->At(px, (int)((r.left + r.right) / 2.0f * w), (int)((r.top + r.bottom) / 2.0f * h));
        EXPECT_GT(c[0], 200) << swatch->GetName();
        EXPECT_LT(c[1], 40) << swatch->GetName();
        EXPECT_LT(c[2], 40) << swatch->GetName();
    }
    // the display window's title bar is drawn right of the colour window
    const zGuiRect ar = adjust->GetScreenSpaceRect();
    const int ax0 = (int)(ar.right * w) - 60, ay0 = (int)(ar.top * h) + 2;
    // The sampled strip is 40 x 8 = 320 pixels near the right end of the window's top edge; more
    // than 200 of them have to be drawn.
    EXPECT_GT(this->Other(px, ax0, ay0, ax0 + 40, ay0 + 8, Black), 200);
}

INSTANTIATE_TEST_SUITE_P(Stock, GuiStockSkin, ::testing::Values(Size{ 1024, 768 }),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

// Runs each GuiDraw test at 4:3 and at 16:9, so that a fixed aspect would show up. The generator
// makes the size the last part of the test name, such as 1280x720.
INSTANTIATE_TEST_SUITE_P(Sizes, GuiDraw, ::testing::Values(Size{ 1024, 768 }, Size{ 1280, 720 }),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace gui_draw_test
