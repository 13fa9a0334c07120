// Progress bars: the percentage text and events, the shrunk quad anchored
// at one side or its centre, the texture cut to the shown part.
#include "framework/ui/progressbar.h"
#include "framework/ui/textlabel.h"
#include "uicontrolfixture.h"

// kept to this file: the test files are compiled in batches
namespace uiprogressbar_test
{

using namespace UiControlTest;

namespace
{
/// a bar of 2 x 0.5 at the middle of the screen, its quad below "normal"
std::string
BarLayout(const char* direction, const char* hAlign, const char* vAlign)
{
    const std::string text =
        Str("osGuiText", "") + Bool("osGuiLocalize", true) + Bool("osGuiWordBreak", false) +
        Bool("osGuiShowBackground", false) + Str("osGuiTypeFace", "Arial") + Str("osGuiFilePath", "") +
        ".setintattr \"osGuiHeight\" 14\n" + Str("osGuiWeight", "Normal") + Bool("osGuiItalic", false) +
        Bool("osGuiUnderline", false) + Bool("osGuiAntiAliased", true) + Str("osGuiHAlignment", "Center") +
        Str("osGuiVAlignment", "VCenter") + ".setvector4attr \"osGuiColor\" 1 1 1 1\n" +
        ".setfloatattr \"osGuiAlpha\" 1\n";
    return Layout(El("ProgressBar", "bar", 0, 0, 2, 0.5f, "new ztransformnode normal\nsel normal\n" + Skin() + "sel ..\n",
                     Str("osGuiProgressDirection", direction) + Str("osGuiHAlignment", hAlign) +
                         Str("osGuiVAlignment", vAlign)) +
                  El("TextLabel", "percent", 0, -1, 1, 0.3f,
                     "new ztransformnode normal\nsel normal\n" + Skin("quad") + "sel ..\n", text));
}
} // namespace

TEST_F(UiControls, ProgressBarPercentageAndEvents)
{
    Ptr<LogWindow> w = this->Open("bar", BarLayout("Horizontal", "Left", "VCenter"));
    UI::ProgressBar* bar = (UI::ProgressBar*)w->GetCanvas()->FindChildElement("bar");
    ASSERT_TRUE(bar->IsA(UI::ProgressBar::RTTI));
    // created hidden at 0
    EXPECT_FALSE(bar->GetOwnVisible());
    UI::TextLabel* percent = (UI::TextLabel*)w->GetCanvas()->FindChildElement("percent");
    bar->SetProgressText(percent);
    EXPECT_FALSE(percent->IsLocalized());
    EXPECT_STREQ("  0%", percent->GetText().Get());
    w->Take();
    const struct
    {
        float p;
        const char* text;
        bool visible;
    } cases[] = { { 0.05f, "  5%", true }, { 0.5f, " 50%", true }, { 1.0f, "100%", true }, { 0.0f, "  0%", false } };
    for (const auto& c : cases)
    {
        bar->SetProgress(c.p);
        EXPECT_STREQ(c.text, percent->GetText().Get()) << c.p;
        EXPECT_EQ(c.visible, bar->GetOwnVisible()) << c.p;
        EXPECT_EQ(c.p, bar->GetProgress());
    }
    EXPECT_EQ("PB_PROGRESS<bar PB_PROGRESS<bar PB_PROGRESS<bar PB_PROGRESS<bar ", w->Take());
    // the same value again shows a hidden bar and still reports
    bar->SetProgress(0.5f);
    const rectangle r = bar->GetScreenRect();
    bar->SetVisible(false);
    bar->SetProgress(0.5f);
    EXPECT_TRUE(bar->GetOwnVisible());
    EXPECT_NEAR(r.vmin.x, bar->GetScreenRect().vmin.x, 1e-4f);
    EXPECT_EQ("PB_PROGRESS<bar PB_PROGRESS<bar ", w->Take());
    EXPECT_DEATH(bar->SetProgress(1.5f), "p >= 0.f && p <= 1.f");
    EXPECT_DEATH(bar->SetProgressText(0), "progText");
    // the node's scale shrinks; destruction gives the full scale back
    bar->SetProgress(0.25f);
    zTransformNode* node = bar->GetGfxNode();
    const vector3 full = bar->GetFullScale();
    EXPECT_NEAR(full.x * 0.25f, node->GetScale().x, 1e-5f);
    bar->OnDestroy();
    EXPECT_NEAR(full.x, node->GetScale().x, 1e-5f);
    w->Close();
}

TEST_F(UiControls, ProgressBarShrinksTowardsItsAnchor)
{
    const struct
    {
        const char* direction;
        const char* h;
        const char* v;
        float p;
        // the part of the full rectangle the bar covers afterwards (left, top, right, bottom, 0..1)
        float l, t, r, b;
        // texture scale and offset
        float sx, sy, ox, oy;
    } cases[] = {
        { "Horizontal", "Left", "VCenter", 0.25f, 0, 0, 0.25f, 1, 0.25f, 1, 0, 0 },
        { "Horizontal", "Right", "VCenter", 0.25f, 0.75f, 0, 1, 1, 0.25f, 1, 0.75f, 0 },
        { "Horizontal", "Center", "VCenter", 0.5f, 0.25f, 0, 0.75f, 1, 0.5f, 1, 0.25f, 0 },
        { "Vertical", "Center", "Bottom", 0.5f, 0, 0.5f, 1, 1, 1, 0.5f, 0, 0.5f },
        { "Vertical", "Center", "Top", 0.5f, 0, 0, 1, 0.5f, 1, 0.5f, 0, 0 },
        { "Both", "Center", "VCenter", 0.5f, 0.25f, 0.25f, 0.75f, 0.75f, 0.5f, 0.5f, 0.25f, 0.25f },
        // an alignment of the other axis keeps the bar centred and the texture offset 0
        { "Horizontal", "Top", "VCenter", 0.5f, 0.25f, 0, 0.75f, 1, 0.5f, 1, 0, 0 },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        std::string name = "bar" + std::to_string(n++);
        Ptr<LogWindow> w = this->Open(name.c_str(), BarLayout(c.direction, c.h, c.v));
        UI::ProgressBar* bar = (UI::ProgressBar*)w->GetCanvas()->FindChildElement("bar");
        const rectangle full = bar->GetFullRect();
        const float fw = full.vmax.x - full.vmin.x, fh = full.vmax.y - full.vmin.y;
        ASSERT_GT(fw, 0.1f);
        bar->SetProgress(c.p);
        const rectangle r = bar->GetScreenRect();
        const std::string what = std::string(c.direction) + " " + c.h + " " + c.v;
        EXPECT_NEAR(full.vmin.x + c.l * fw, r.vmin.x, 0.003f) << what;
        EXPECT_NEAR(full.vmin.x + c.r * fw, r.vmax.x, 0.003f) << what;
        EXPECT_NEAR(full.vmin.y + c.t * fh, r.vmin.y, 0.003f) << what;
        EXPECT_NEAR(full.vmin.y + c.b * fh, r.vmax.y, 0.003f) << what;
        const matrix44 tex = bar->GetTextureTransform(0);
        EXPECT_NEAR(c.sx, tex.m[0][0], 1e-5f) << what;
        EXPECT_NEAR(c.sy, tex.m[1][1], 1e-5f) << what;
        EXPECT_NEAR(c.ox, tex.m[3][0], 1e-5f) << what;
        EXPECT_NEAR(c.oy, tex.m[3][1], 1e-5f) << what;
        // a copy takes the full size and the progress
        UI::ProgressBar* copy = (UI::ProgressBar*)bar->Clone("copy", 0);
        EXPECT_EQ(c.p, copy->GetProgress()) << what;
        EXPECT_NEAR(full.vmin.x, copy->GetFullRect().vmin.x, 1e-5f) << what;
        w->Close();
    }
    // a direction no bar knows is refused with a line; the bar fills sideways
    testing::internal::CaptureStdout();
    Ptr<LogWindow> w = this->Open("badbar", BarLayout("Sideways", "Left", "Top"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("*** gfxlib:gui/badbar.z2: 'bar' names no direction in "
                                          "\"osGuiProgressDirection\" ('Sideways'); it fills sideways"))
        << out;
    UI::Element* bar = w->GetCanvas()->FindChildElement("bar");
    ASSERT_TRUE(bar && bar->IsA(UI::ProgressBar::RTTI));
    EXPECT_EQ(UI::ProgressBar::Horizontal, ((UI::ProgressBar*)bar)->GetDirection());
    w->Close();
}

}  // namespace uiprogressbar_test
