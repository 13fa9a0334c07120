// Text buttons: per-state text colours and backgrounds, toggle mode, the
// text rendered again once per change; tiled labels resized by whole
// tiles; dynamic labels on a resource of their own.
#include "framework/graphics/entity.h"
#include "framework/ui/dynamiclabel.h"
#include "framework/ui/textbutton.h"
#include "framework/ui/tiledlabel.h"
#include "uicontrolfixture.h"

// kept to this file: the test files are compiled in batches
namespace uitextbutton_test
{

using namespace UiControlTest;

namespace
{
const vector2 In(0.5f, 0.5f);
const vector2 Out(0.1f, 0.1f);

UI::TextButton*
Find(LogWindow* w, const char* name)
{
    UI::Element* e = w->GetCanvas()->FindChildElement(name);
    EXPECT_TRUE(e && e->IsA(UI::TextButton::RTTI)) << name;
    return (UI::TextButton*)e;
}
} // namespace

TEST_F(UiControls, TextButtonNormalAndToggleMode)
{
    Ptr<LogWindow> w = this->Open("tb", Layout(TextButtonEl("go", 0, 0, 1, 0.5, "GO", "Go")));
    UI::TextButton* b = Find(w.get(), "go");
    EXPECT_STREQ("Go", b->GetText().Get());
    this->Frame(0.0);
    EXPECT_EQ(1, b->GetTextRenderCount());

    // normal mode: one click, one event; no sound outside toggle mode
    this->Click(In);
    EXPECT_EQ("GO<go ", w->Take());
    this->Frame(0.1);
    EXPECT_EQ(UI::Button::MouseOver, b->GetVisualState());
    EXPECT_EQ(0, b->GetMouseOverSoundCount());
    // the new state's text colour and background took the text, once
    EXPECT_EQ(2, b->GetTextRenderCount());
    EXPECT_EQ(Shader(b, "mouseover/background"), b->GetTextRenderer().GetShaderNode());
    EXPECT_FLOAT_EQ(0.0f, b->GetTextRenderer().GetColor().x);
    this->Frame(0.2);
    EXPECT_EQ(2, b->GetTextRenderCount());

    // toggle mode: each click inside flips, the event goes out on the release
    b->SetToggleMode(true);
    this->Click(In);
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ("GO<go ", w->Take());
    this->Move(Out);
    this->Frame(0.3);
    EXPECT_EQ(UI::Button::Pressed, b->GetVisualState());
    // a press outside changes nothing
    this->Down(Out);
    this->Up(Out);
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ("", w->Take());
    this->Click(In);
    EXPECT_FALSE(b->IsPressed());
    this->Frame(0.4);
    EXPECT_EQ(UI::Button::MouseOver, b->GetVisualState());
    EXPECT_EQ(1, b->GetMouseOverSoundCount());
    w->Close();
}

TEST_F(UiControls, TextButtonDisabledWhileHeldDoesNotStayPressed)
{
    Ptr<LogWindow> w = this->Open("tb", Layout(TextButtonEl("go", 0, 0, 1, 0.5, "GO", "Go")));
    UI::TextButton* b = Find(w.get(), "go");
    this->Move(In);
    this->Down(In);
    EXPECT_TRUE(b->IsPressed());
    b->SetEnabled(false);
    this->Frame(0.1);
    EXPECT_EQ(UI::Button::Disabled, b->GetVisualState());
    EXPECT_FALSE(b->IsPressed());
    EXPECT_FALSE(b->HasFocus());
    this->Up(In);
    b->SetEnabled(true);
    this->Frame(0.2);
    EXPECT_EQ(UI::Button::MouseOver, b->GetVisualState());
    EXPECT_EQ("", w->Take());
    w->Close();
}

TEST_F(UiControls, TextButtonColoursAlphasAndBackgrounds)
{
    const std::string perState = ".setfloatattr \"osGuiAlphaNormal\" 0.9\n.setfloatattr \"osGuiAlphaPressed\" 0.8\n"
                                 ".setfloatattr \"osGuiAlphaMouseOver\" 0.7\n.setfloatattr \"osGuiAlphaDisabled\" 0.6\n";
    Ptr<LogWindow> w = this->Open("tb", Layout(TextButtonEl("one", -1, 0, 1, 0.5, "ONE", "One") +
                                               TextButtonEl("each", 1, 0, 1, 0.5, "EACH", "Each", true, perState) +
                                               TextButtonEl("bare", 0, -1, 1, 0.5, "BARE", "Bare", false)));
    UI::TextButton* one = Find(w.get(), "one");
    UI::TextButton* each = Find(w.get(), "each");
    UI::TextButton* bare = Find(w.get(), "bare");
    const float want[] = { 0.9f, 0.8f, 0.7f, 0.6f };
    for (int s = 0; s < 4; s++)
    {
        EXPECT_FLOAT_EQ(1.0f, one->GetTextColor(s).w) << s;
        EXPECT_FLOAT_EQ(want[s], each->GetTextColor(s).w) << s;
        // "MatTransparency" 0 in the layout counts as fully shown
        EXPECT_FLOAT_EQ(1.0f, bare->GetBackgroundAlpha(s)) << s;
    }
    EXPECT_FLOAT_EQ(1.0f, one->GetTextColor(UI::Button::Pressed).y);
    EXPECT_FLOAT_EQ(0.0f, one->GetTextColor(UI::Button::Pressed).z);

    // a hidden background has transparency 0 until it is shown
    zAbstractShaderNode* bg = Shader(bare, "pressed/background");
    EXPECT_FLOAT_EQ(0.0f, bg->GetFloat(zShaderState::MatTransparency));
    bare->SetShowBackground(true);
    EXPECT_FLOAT_EQ(1.0f, bg->GetFloat(zShaderState::MatTransparency));
    bare->SetBackgroundAlpha(0.4f, UI::Button::Pressed);
    EXPECT_FLOAT_EQ(0.4f, bg->GetFloat(zShaderState::MatTransparency));
    bare->SetShowBackground(false);
    EXPECT_FLOAT_EQ(0.0f, bg->GetFloat(zShaderState::MatTransparency));

    // without a background a single state's text colour becomes the label colour, all four do not
    const vector4 before = bare->GetColor();
    bare->SetTextColor(vector4(1, 0, 0, 1), UI::Button::NumVisualStates);
    EXPECT_FLOAT_EQ(before.y, bare->GetColor().y);
    bare->SetTextColor(vector4(0, 1, 0, 1), UI::Button::Normal);
    EXPECT_FLOAT_EQ(1.0f, bare->GetColor().y);
    EXPECT_DEATH(bare->SetTextColor(vector4(0, 0, 0, 1), 5), "visualState <= NumVisualStates");

    // measuring: the whole text, or a part of it
    vector2 all = one->GetTextExtent(false, 0, -1);
    vector2 part = one->GetTextExtent(false, 0, 1);
    EXPECT_GT(all.x, part.x);
    EXPECT_GT(part.x, 0.0f);
    EXPECT_DEATH(one->GetTextExtent(false, 0, 3), "endPos >= 0");

    // a copy takes text, colours, toggle mode
    one->SetToggleMode(true);
    one->SetText("Copied");
    UI::TextButton* copy = (UI::TextButton*)one->Clone("copy", 0);
    EXPECT_STREQ("Copied", copy->GetText().Get());
    EXPECT_TRUE(copy->IsToggleMode());
    EXPECT_FLOAT_EQ(1.0f, copy->GetTextColor(UI::Button::Pressed).y);
    w->Close();

    // per-state alphas need all four
    Ptr<LogWindow> broken = LogWindow::Create();
    this->Write("gfxlib/gui/broken.z2",
                Layout(TextButtonEl("x", 0, 0, 1, 0.5, "X", "X", true, ".setfloatattr \"osGuiAlphaNormal\" 1\n")));
    broken->SetResourceName("gui/broken");
    broken->SetAdaptToAspect(false);
    testing::internal::CaptureStdout();
    broken->Open();
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find(
                                     "*** gfxlib:gui/broken.z2: 'x' lacks the float \"osGuiAlphaPressed\""));
    EXPECT_TRUE(broken->IsOpen());
    broken->Close();
}

//------------------------------------------------------------------------------
namespace
{
// a tiled label: corners 0.1 x 0.1 of the plane (0.025 x 0.0333 of the
// screen), edges and centre scaled from there; its own box 0.4 x 0.4
std::string
TiledLayout(int tiles = 9)
{
    const float xs[] = { -0.15f, -0.15f, 0.15f, 0.15f, -0.15f, 0.0f, 0.0f, 0.0f, 0.15f };
    const float ys[] = { 0.15f, -0.15f, 0.15f, -0.15f, 0.0f, 0.15f, 0.0f, -0.15f, 0.0f };
    std::string inner;
    for (int i = 0; i < tiles; i++)
    {
        std::string name = "t" + std::to_string(i);
        // the quad one node down, where texture transforms reach it
        inner += El("Label", name.c_str(), xs[i], ys[i], 0.1f, 0.1f,
                    "new ztransformnode quad\nsel quad\n" + Skin("skin", "textures:tile.dds", "1 1 1 0.5") + "sel ..\n");
    }
    return Layout(El("TiledLabel", "frame", 0, 0, 0.4f, 0.4f, inner));
}
} // namespace

TEST_F(UiControls, TiledLabelResizesByWholeTiles)
{
    Ptr<LogWindow> w = this->Open("tiled", TiledLayout());
    UI::Element* e = w->GetCanvas()->FindChildElement("frame");
    ASSERT_TRUE(e->IsA(UI::TiledLabel::RTTI));
    UI::TiledLabel* t = (UI::TiledLabel*)e;
    const rectangle c0 = t->GetCornerTile(0)->GetScreenRect();
    const float cw = c0.vmax.x - c0.vmin.x;
    const float ch = c0.vmax.y - c0.vmin.y;
    EXPECT_NEAR(0.025f, cw, 1e-5f);
    EXPECT_NEAR(0.4f / 4.0f, t->GetMinRect().vmax.x - t->GetMinRect().vmin.x, 1e-5f);

    // (target width and height in corners; the frame's width and height in
    // corners, centred on the target or, unstretched, from the frame's own
    // top left corner placed on the target)
    const struct
    {
        float w, h;
        float cols, rows;
    } cases[] = {
        { 4.2f, 4.2f, 5.0f, 5.0f }, // 2.2 in between: 3 whole columns
        { 8.0f, 5.0f, 8.0f, 5.0f }, // exactly: 6 and 3 in between
        { 1.0f, 1.0f, 3.0f, 3.0f }, // not above the unstretched size: one tile in between
        { 4.2f, 4.2f, 5.0f, 5.0f }, // the same rectangle again, the same frame
    };
    const float minW = t->GetMinRect().vmax.x - t->GetMinRect().vmin.x;
    const float minH = t->GetMinRect().vmax.y - t->GetMinRect().vmin.y;
    for (const auto& c : cases)
    {
        // from the origin, so that the width is exactly that many corners
        rectangle r(vector2(0.0f, 0.0f), vector2(c.w * cw, c.h * ch));
        const vector2 centre = r.midpoint();
        t->ResizeToRect(r);
        const float left = t->GetCornerTile(0)->GetScreenRect().vmin.x;
        const float right = t->GetCornerTile(3)->GetScreenRect().vmax.x;
        const float top = t->GetCornerTile(2)->GetScreenRect().vmin.y;
        const float bottom = t->GetCornerTile(1)->GetScreenRect().vmax.y;
        EXPECT_NEAR(c.cols * cw, right - left, 1e-4f) << c.w;
        EXPECT_NEAR(c.rows * ch, bottom - top, 1e-4f) << c.h;
        const bool stretched = c.cols > 3.0f;
        EXPECT_NEAR(stretched ? centre.x : centre.x - minW / 2 + c.cols * cw / 2, (left + right) / 2, 1e-4f) << c.w;
        EXPECT_NEAR(stretched ? centre.y : centre.y - minH / 2 + c.rows * ch / 2, (top + bottom) / 2, 1e-4f) << c.h;
        // the centre fills the space between the corners; its texture repeats per tile
        const rectangle mid = t->GetEdgeTile(2)->GetScreenRect();
        EXPECT_NEAR(left + cw, mid.vmin.x, 1e-4f) << c.w;
        EXPECT_NEAR(right - cw, mid.vmax.x, 1e-4f) << c.w;
        const float tilesAcross = (mid.vmax.x - mid.vmin.x) / cw;
        EXPECT_NEAR(tilesAcross, t->GetEdgeTile(2)->GetTextureTransform(0).m[0][0], 1e-3f) << c.w;
    }

    // colours reach all nine tiles
    t->SetColor(vector4(1, 0, 0, 1));
    for (int i = 0; i < 4; i++)
        EXPECT_FLOAT_EQ(0.0f, t->GetCornerTile(i)->GetColor().y) << i;
    for (int i = 0; i < 5; i++)
        EXPECT_FLOAT_EQ(0.0f, t->GetEdgeTile(i)->GetColor().y) << i;
    w->Close();

    Ptr<LogWindow> eight = LogWindow::Create();
    this->Write("gfxlib/gui/eight.z2", TiledLayout(8));
    eight->SetResourceName("gui/eight");
    eight->SetAdaptToAspect(false);
    eight->Open();
    EXPECT_TRUE(eight->IsOpen());
    eight->Close();
}

TEST_F(UiControls, DynamicLabelOnItsOwnResource)
{
    // the first label depth first, although a deeper one
    this->Write("gfxlib/dyn/res.z2",
                "# $parser:ztclserver$ $class:ztransformnode$\n"
                "new ztransformnode holder\nsel holder\n.setposition 0.5 0 0\n" +
                    El("Label", "deep", 0, 0, 0.4f, 0.4f, Skin("skin", "textures:deep.dds")) + "sel ..\n" +
                    El("Label", "second", 0, 0, 0.4f, 0.4f, Skin("skin", "textures:second.dds")));
    Ptr<LogWindow> w =
        this->Open("dyn", Layout(El("DynamicLabel", "dyn", 0, 0, 1, 1, "", Str("osGuiResourceName", "dyn/res")) +
                                 El("DynamicLabel", "gone", 0, 0, 1, 1, "", Str("osGuiResourceName", "dyn/missing"))));
    UI::Element* e = w->GetCanvas()->FindChildElement("dyn");
    ASSERT_NE(nullptr, e);
    ASSERT_TRUE(e->IsA(UI::DynamicLabel::RTTI));
    UI::DynamicLabel* d = (UI::DynamicLabel*)e;
    EXPECT_STREQ("deep", d->GetGfxNode()->GetName());
    EXPECT_STREQ("textures:deep.dds", d->GetTexture().Get());
    ASSERT_NE(nullptr, d->GetGraphicsEntity());

    // moved through its entity: the label node's own matrix stays
    const matrix44 own = d->GetGfxNode()->GetTransform().getmatrix();
    d->SetScreenPosition(vector2(0.25f, 0.75f));
    EXPECT_NEAR(0.25f, d->GetScreenPosition().x, 1e-4f);
    EXPECT_NEAR(0.75f, d->GetScreenPosition().y, 1e-4f);
    EXPECT_NEAR(own.m[3][0], d->GetGfxNode()->GetTransform().getmatrix().m[3][0], 1e-6f);
    EXPECT_NE(0.0f, d->GetGraphicsEntity()->GetTransform().m[3][0]);

    // invisible it does not touch its node
    d->GetGfxNode()->SetActive(true);
    d->SetVisible(false);
    d->OnRender();
    EXPECT_TRUE(d->GetGfxNode()->IsActive());

    // a missing resource leaves the label empty, and harmless: a whole
    // element that lets go of its window when it closes
    UI::DynamicLabel* gone = (UI::DynamicLabel*)w->GetCanvas()->FindChildElement("gone");
    ASSERT_NE(nullptr, gone);
    Ptr<UI::DynamicLabel> keep = gone;
    EXPECT_TRUE(gone->IsValid());
    EXPECT_EQ(nullptr, gone->GetGraphicsEntity());
    this->Frame(0.1);
    w->Close();
    EXPECT_FALSE(gone->IsValid());
    EXPECT_EQ(nullptr, gone->GetWindow());
}

}  // namespace uitextbutton_test
