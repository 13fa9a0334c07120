// GUI layers under a display: layouts made by the layout generator are
// drawn into the three layer targets and laid over a cleared world by the
// stock render path; pixels are read back from the frame.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "engine/gfx2/zrenderpath2.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "framework/graphics/guioffscreenrenderer.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/ui/canvas.h"
#include "framework/ui/dynamiclabel.h"
#include "framework/ui/guilayer.h"
#include "framework/ui/server.h"
#include "framework/ui/textlabel.h"
#include "framework/ui/window.h"
#include "support/scenefixture.h"

// kept to this file: the test files are compiled in batches
namespace uilayers_test
{

namespace
{
class UiLayers : public TestSupport::SceneFixture
{
protected:
    void SetUp() override
    {
        TestSupport::SceneFixture::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        const char* build = getenv("HALVANE_BUILD_DIR");
        std::string dir = std::string(build ? build : "build/test") + "/testdata/gfxlib";
        this->fs->SetAssign("gfxlib", (dir + "/").c_str());
        this->manager = Graphics::ResourceManager::Create();
        this->manager->Open();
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
        if (this->manager.isvalid())
        {
            this->manager->Close();
            this->manager = 0;
        }
        TestSupport::SceneFixture::TearDown();
    }
    Ptr<UI::Window> OpenWindow(const char* layout, const char* layer)
    {
        Ptr<UI::Window> w = UI::Window::Create();
        w->SetResourceName(layout);
        w->SetLayerName(layer);
        w->Open();
        return w;
    }
    // one frame of the program: the UI's layers, then the world with the layers over it
    void Frame()
    {
        this->ui->Render();
        this->RenderAndPresent();
    }
    // HALVANE_KEEP_SHOTS=<folder> keeps the frame as a PAM picture
    void Keep(const char* shot)
    {
        const char* keep = getenv("HALVANE_KEEP_SHOTS");
        if (!keep)
            return;
        std::vector<unsigned char> px(160 * 120 * 4);
        this->gfx->GetDevice().ReadPixels(0, 0, 160, 120, px.data());
        if (FILE* f = fopen((std::string(keep) + "/ui_" + shot + ".pam").c_str(), "wb"))
        {
            fprintf(f, "P7\nWIDTH 160\nHEIGHT 120\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n");
            fwrite(px.data(), 1, px.size(), f);
            fclose(f);
        }
    }
    Ptr<Graphics::ResourceManager> manager;
    Ptr<UI::Server> ui;
};

TEST_F(UiLayers, FrontLayerCoversTheBackOneOverTheWorld)
{
    Ptr<UI::Window> back = this->OpenWindow("gui/backlabel", "Back");
    Ptr<UI::Window> front = this->OpenWindow("gui/frontlabel", "Front");
    // shader buckets are found while the first frame is prepared
    this->Frame();
    front->SetDirty(true);
    this->Frame();
    EXPECT_FALSE(this->ui->GetLayer("Front")->IsDirty());

    // the red label spans x 20..100 (screen 160 wide) over y 30..90, the
    // blue one x 60..140; the world is cleared to its sky colour
    const TestSupport::RGB sky{ 114, 140, 178 }, red{ 255, 0, 0 }, blue{ 0, 0, 255 };
    const struct
    {
        int x, y;
        TestSupport::RGB want;
        const char* where;
    } cases[] = {
        { 10, 60, sky, "left of both labels" },  { 40, 60, red, "the back label alone" },
        { 80, 60, blue, "the front label over the back one" }, { 120, 60, blue, "the front label alone" },
        { 150, 60, sky, "right of both" },       { 80, 10, sky, "above both" },
    };
    this->Keep("two_layers");
    for (const auto& c : cases)
    {
        TestSupport::RGB got = this->Pixel(c.x, c.y);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(c.want[i], got[i], 2) << c.where << " channel " << i;
    }

    // a hidden window draws nothing: the back label shows through again
    front->Hide();
    this->Frame();
    EXPECT_EQ(red, this->Pixel(80, 60));
    EXPECT_EQ(sky, this->Pixel(120, 60));
    // closing the back window leaves the world alone
    back->Close();
    this->Frame();
    EXPECT_EQ(sky, this->Pixel(40, 60));
    front->Close();
}

// an empty layer is cleared once and no longer laid over the frame; a
// window opened in it again shows, and so does a lost target's redraw
TEST_F(UiLayers, AnEmptyLayerIsNotLaidOverTheFrame)
{
    const TestSupport::RGB sky{ 114, 140, 178 }, red{ 255, 0, 0 };
    this->Frame();
    for (const char* id : { "Back", "Default", "Front" })
        EXPECT_FALSE(this->ui->GetLayer(id)->IsComposed()) << id;
    EXPECT_EQ(sky, this->Pixel(40, 60));

    Ptr<UI::Window> back = this->OpenWindow("gui/backlabel", "Back");
    this->Frame();
    this->Frame();
    EXPECT_TRUE(this->ui->GetLayer("Back")->IsComposed());
    EXPECT_FALSE(this->ui->GetLayer("Front")->IsComposed());
    EXPECT_EQ(red, this->Pixel(40, 60));

    // closed: the label's pixels are gone from the target and the frame
    back->Close();
    this->Frame();
    EXPECT_FALSE(this->ui->GetLayer("Back")->IsComposed());
    EXPECT_EQ(sky, this->Pixel(40, 60));
    back = this->OpenWindow("gui/backlabel", "Back");
    this->Frame();
    EXPECT_EQ(red, this->Pixel(40, 60));
    back->Close();
    this->Frame();
    // the layer is laid over again once it has a window: nothing stale shows
    Ptr<UI::Window> front = this->OpenWindow("gui/frontlabel", "Front");
    this->Frame();
    EXPECT_EQ(sky, this->Pixel(40, 60));
    front->Close();
}

// a layer is laid over the frame only on the boxes around its shown
// windows, overlapping boxes joined so that no pixel is blended twice, and
// not at all while every window is hidden
TEST_F(UiLayers, ALayerIsLaidOnlyWhereItsShownWindowsAre)
{
    const TestSupport::RGB sky{ 114, 140, 178 }, red{ 255, 0, 0 }, blue{ 0, 0, 255 };
    UI::GuiLayer* layer = this->ui->GetLayer("Default");
    Ptr<UI::Window> back = this->OpenWindow("gui/backlabel", "Default");
    this->Frame();
    this->Frame();
    // the red label spans x 20..100, y 30..90 of the 160 x 120 screen; two
    // pixels of margin around it
    ASSERT_EQ(1u, layer->GetDrawnRects().size());
    const rectangle r = layer->GetDrawnRects()[0];
    EXPECT_NEAR(18.0f, r.vmin.x * 160.0f, 1.01f);
    EXPECT_NEAR(102.0f, r.vmax.x * 160.0f, 1.01f);
    EXPECT_NEAR(28.0f, r.vmin.y * 120.0f, 1.01f);
    EXPECT_NEAR(92.0f, r.vmax.y * 120.0f, 1.01f);
    zRpSection& section = this->scene->GetRenderPath()->GetSection(
        this->scene->GetRenderPath()->FindSectionIndex(this->scene->GetRenderSection()));
    const zRpPass& pass = section.GetPass(section.FindPassIndex("GuiLayer2"));
    ASSERT_EQ(1u, pass.GetQuadRects().size());
    EXPECT_EQ(r.vmax.x, pass.GetQuadRects()[0].vmax.x);
    EXPECT_EQ(red, this->Pixel(21, 31));
    EXPECT_EQ(red, this->Pixel(95, 85));
    EXPECT_EQ(sky, this->Pixel(110, 60));

    // the blue label (x 60..140) overlaps the red one: one box for both
    Ptr<UI::Window> front = this->OpenWindow("gui/frontlabel", "Default");
    this->Frame();
    ASSERT_EQ(1u, layer->GetDrawnRects().size());
    EXPECT_NEAR(142.0f, layer->GetDrawnRects()[0].vmax.x * 160.0f, 1.01f);
    EXPECT_EQ(red, this->Pixel(40, 60));
    EXPECT_EQ(blue, this->Pixel(120, 60));
    EXPECT_EQ(blue, this->Pixel(135, 85));

    // moved down clear of the red one, it gets a box of its own
    front->GetCanvas()->MoveScreenPosition(vector2(0.0f, 0.7f));
    this->Frame();
    ASSERT_EQ(2u, layer->GetDrawnRects().size());
    EXPECT_EQ(red, this->Pixel(80, 60));
    EXPECT_EQ(sky, this->Pixel(120, 60));
    EXPECT_EQ(blue, this->Pixel(120, 117));
    EXPECT_EQ(sky, this->Pixel(10, 117));

    // every window hidden: the layer is not laid over the frame
    back->Hide();
    front->Hide();
    this->Frame();
    EXPECT_TRUE(layer->GetDrawnRects().empty());
    EXPECT_FALSE(layer->IsComposed());
    EXPECT_EQ(sky, this->Pixel(40, 60));
    back->Show();
    this->Frame();
    EXPECT_TRUE(layer->IsComposed());
    EXPECT_EQ(red, this->Pixel(40, 60));
    back->Close();
    front->Close();
}

// in one layer a window lies wholly over the windows opened before it,
// whatever the priorities of their quads; a window drawn beneath lies
// under the others though it opened last
TEST_F(UiLayers, WindowsOfALayerLieInTheOrderTheyOpened)
{
    const TestSupport::RGB sky{ 114, 140, 178 }, green{ 0, 255, 0 }, grey{ 128, 128, 128 };
    // the green label spans x 20..100 of the 160 x 120 screen, the grey panel x 0..80
    Ptr<UI::Window> label = this->OpenWindow("gui/highlabel", "Default");
    Ptr<UI::Window> panel = this->OpenWindow("gui/lowpanel", "Default");
    this->Frame();
    this->Frame();
    auto near = [](const TestSupport::RGB& want, const TestSupport::RGB& got) {
        for (int i = 0; i < 3; i++)
            if (std::abs(want[i] - got[i]) > 2)
                return false;
        return true;
    };
    EXPECT_TRUE(near(grey, this->Pixel(40, 60))) << "the panel over the label opened before it";
    EXPECT_EQ(green, this->Pixel(90, 60));
    EXPECT_EQ(sky, this->Pixel(120, 60));

    // opened again, the label comes on top
    label->Close();
    label = this->OpenWindow("gui/highlabel", "Default");
    this->Frame();
    EXPECT_EQ(green, this->Pixel(40, 60));
    EXPECT_TRUE(near(grey, this->Pixel(10, 60)));

    // drawn beneath, it lies under the panel again
    label->Close();
    label = UI::Window::Create();
    label->SetResourceName("gui/highlabel");
    label->SetDrawnBeneath(true);
    label->Open();
    this->Frame();
    EXPECT_TRUE(near(grey, this->Pixel(40, 60)));
    EXPECT_EQ(green, this->Pixel(90, 60));
    label->Close();
    panel->Close();
}

TEST_F(UiLayers, EveryElementTypeFromTheGenerator)
{
    Ptr<UI::Window> w = this->OpenWindow("gui/everytype", "Default");
    std::set<std::string> types;
    std::function<void(UI::Element*)> walk = [&](UI::Element* e) {
        // a dynamic label's node is the label of its own resource
        types.insert(e->IsA(UI::DynamicLabel::RTTI)
                         ? "DynamicLabel"
                         : UI::Element::NodeType(e->GetGfxNode()).Get());
        for (IndexT i = 0; i < e->GetNumChildElements(); i++)
            walk(e->GetChildElement(i));
    };
    walk(w->GetCanvas());
    EXPECT_EQ(27u, types.size());

    // the attributes the controls require are there, of their types
    const struct
    {
        const char* path;
        const char* attr;
        zVariant::Type type;
    } attrs[] = {
        { "button", "osGuiEvent", zVariant::String },
        { "textlabel", "osGuiText", zVariant::String },
        { "textlabel", "osGuiHeight", zVariant::Int },
        { "textlabel", "osGuiColor", zVariant::Vector4 },
        { "textlabel", "osGuiAlpha", zVariant::Float },
        { "textlabel", "osGuiLocalize", zVariant::Bool },
        { "textbutton", "osGuiColorPressed", zVariant::Vector4 },
        { "textbutton", "osGuiShowBackground", zVariant::Bool },
        { "entry", "osGuiPasswordMode", zVariant::Bool },
        { "entry", "osGuiCharRestrictionSet", zVariant::String },
        { "dropdown", "osGuiListAlignment", zVariant::String },
        { "progress", "osGuiProgressDirection", zVariant::String },
        { "tooltip", "osGuiShowBackground", zVariant::Bool },
        { "clickthrough", "osGuiClickThrough", zVariant::Bool },
    };
    for (const auto& a : attrs)
    {
        UI::Element* e = w->GetCanvas()->FindElementByPath(a.path);
        ASSERT_NE(nullptr, e) << a.path;
        const zVariant* v = e->GetGfxNode()->GetAttr(a.attr);
        ASSERT_NE(nullptr, v) << a.path << " " << a.attr;
        EXPECT_EQ(a.type, v->GetType()) << a.path << " " << a.attr;
    }
    EXPECT_STREQ("Vertical",
                 w->GetCanvas()->FindElementByPath("progress")->GetGfxNode()->GetAttr("osGuiProgressDirection")
                     ->GetString().Get());
    // the parts composite controls find by type, in front of what the table gave
    EXPECT_NE(nullptr, w->GetCanvas()->FindElementByPath("simpletext/SimpleTextViewSlider"));
    EXPECT_NE(nullptr, w->GetCanvas()->FindElementByPath("lister/HighlightLabel"));
    EXPECT_EQ(9, w->GetCanvas()->FindElementByPath("tiled")->GetNumChildElements());
    EXPECT_STREQ("first", w->GetCanvas()->FindElementByPath("group")->GetChildElement(0)->GetName().Get());
    // a text label's quad: the first child of its node "normal"
    zTransformNode* normal = (zTransformNode*)w->GetCanvas()->FindElementByPath("textlabel")->GetGfxNode()->Find("normal");
    ASSERT_NE(nullptr, normal);
    EXPECT_NE(nullptr, normal->GetHead());
    // the layout's settings reach the elements
    EXPECT_TRUE(w->GetCanvas()->FindElementByPath("clickthrough")->GetClickThrough());
    EXPECT_FALSE(w->GetCanvas()->FindElementByPath("clickthrough")->GetOwnEnabled());
    w->Close();
}

TEST_F(UiLayers, TextLabelDrawsItsTextOverItsShadow)
{
    Ptr<UI::Window> w = this->OpenWindow("gui/textlabel", "Default");
    this->Frame();
    w->SetDirty(true);
    this->Frame();
    this->Keep("text_label");

    // in the layer's target, on a clear background: the text in its colour,
    // and one pixel down and right of it the opaque black shadow where the
    // text itself is not
    zTexture2* target = this->ui->GetLayer("Default")->GetRenderer()->GetRenderTarget();
    ASSERT_NE(nullptr, target);
    const int width = target->GetWidth(), height = target->GetHeight();
    std::vector<unsigned char> px((size_t)width * height * 4);
    auto grab = [&]() {
        this->gfx->BeginFrame();
        this->gfx->SetRenderTarget(target);
        this->gfx->GetDevice().ReadPixels(0, 0, width, height, px.data());
        this->gfx->SetRenderTarget(0);
        this->gfx->EndFrame();
    };
    auto at = [&](int x, int y) { return &px[((size_t)y * width + x) * 4]; };
    auto red = [&](int x, int y) {
        const unsigned char* p = at(x, y);
        return 255 == p[0] && 0 == p[1] && 0 == p[2] && 255 == p[3];
    };
    auto black = [&](int x, int y) {
        const unsigned char* p = at(x, y);
        return 0 == p[0] && 0 == p[1] && 0 == p[2] && 255 == p[3];
    };
    auto clear = [&](int x, int y) { return 0 == at(x, y)[3]; };
    grab();
    int reds = 0, shadows = 0, strays = 0, uncovered = 0, others = 0;
    for (int y = 1; y < height - 1; y++)
    {
        for (int x = 1; x < width - 1; x++)
        {
            reds += red(x, y);
            others += !red(x, y) && !black(x, y) && !clear(x, y);
            if (black(x, y))
            {
                shadows++;
                strays += !red(x - 1, y - 1);
            }
            // text with no text down-right of it casts its shadow there
            if (red(x, y) && !red(x + 1, y + 1))
                uncovered += !black(x + 1, y + 1);
        }
    }
    EXPECT_GT(reds, 400);
    EXPECT_GT(shadows, 40);
    EXPECT_EQ(0, strays);
    EXPECT_EQ(0, uncovered);
    EXPECT_EQ(0, others);
    // laid over the world: red text on the sky
    EXPECT_EQ((TestSupport::RGB{ 114, 140, 178 }), this->Pixel(5, 5));
    EXPECT_EQ((TestSupport::RGB{ 255, 0, 0 }), this->Pixel(45, 60));

    // without the shadow only text and sky remain
    UI::Element* e = w->GetCanvas()->FindChildElement("shadowed");
    ASSERT_NE(nullptr, e);
    ((UI::TextLabel*)e)->SetShadow(false);
    this->Frame();
    grab();
    int left = 0, stillRed = 0;
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            left += black(x, y);
            stillRed += red(x, y);
        }
    }
    EXPECT_EQ(0, left);
    EXPECT_EQ(reds, stillRed);
    w->Close();
}
} // namespace

}  // namespace uilayers_test
