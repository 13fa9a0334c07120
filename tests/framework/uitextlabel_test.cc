// Text labels: the text settings read from the layout, the background
// shown or hidden through the quad's "MatTransparency", one render per
// change of a visible label, resizing to the text, copies.
#include <cmath>
#include "framework/graphics/textoffscreenrenderer.h"
#include "framework/ui/textlabel.h"
#include "printcapture.h"
#include "uicontrolfixture.h"

// kept to this file: the test files are compiled in batches
namespace uitextlabel_test
{

using namespace UiControlTest;

namespace
{
/// the attributes every text label needs, with one replaced or left out
std::string
TextAttrs(const char* replace = "", const std::string& with = "")
{
    const struct
    {
        const char* name;
        std::string line;
    } attrs[] = {
        { "osGuiText", Str("osGuiText", "Halvane") },
        { "osGuiLocalize", Bool("osGuiLocalize", false) },
        { "osGuiWordBreak", Bool("osGuiWordBreak", true) },
        { "osGuiShowBackground", Bool("osGuiShowBackground", false) },
        { "osGuiTypeFace", Str("osGuiTypeFace", "Arial") },
        { "osGuiFilePath", Str("osGuiFilePath", "") },
        { "osGuiHeight", ".setintattr \"osGuiHeight\" 96\n" },
        { "osGuiWeight", Str("osGuiWeight", "Bold") },
        { "osGuiItalic", Bool("osGuiItalic", true) },
        { "osGuiUnderline", Bool("osGuiUnderline", false) },
        { "osGuiAntiAliased", Bool("osGuiAntiAliased", false) },
        { "osGuiHAlignment", Str("osGuiHAlignment", "Right") },
        { "osGuiVAlignment", Str("osGuiVAlignment", "Top") },
        { "osGuiColor", ".setvector4attr \"osGuiColor\" 0.2 0.4 0.6 0.9\n" },
        { "osGuiAlpha", ".setfloatattr \"osGuiAlpha\" 0.5\n" },
    };
    std::string s;
    for (const auto& a : attrs)
        s += (0 == strcmp(replace, a.name)) ? with : a.line;
    return s;
}

/// a text label: its quad ("normal", then a shape) with a transparency
std::string
TextLabelLayout(const std::string& attrs = TextAttrs(), const char* transparency = "0", float w = 2.0f,
                float h = 1.0f)
{
    std::string quad = "new ztransformnode normal\nsel normal\n" + Skin("text") + "sel ..\n";
    const std::string zero = ".setfloat \"MatTransparency\" 0\n";
    quad.replace(quad.find(zero), zero.size(), std::string(".setfloat \"MatTransparency\" ") + transparency + "\n");
    return Layout(El("TextLabel", "label", 0, 0, w, h, quad, attrs));
}

class UiTextLabels : public UiControls
{
protected:
    UI::TextLabel* OpenLabel(const std::string& layout, const char* name = "textlabel")
    {
        this->window = this->Open(name, layout);
        UI::Element* e = this->window->GetCanvas()->FindChildElement("label");
        EXPECT_TRUE(e && e->IsA(UI::TextLabel::RTTI));
        return (UI::TextLabel*)e;
    }
    void TearDown() override
    {
        if (this->window.isvalid() && this->window->IsOpen())
            this->window->Close();
        this->window = 0;
        UiControls::TearDown();
    }
    Ptr<LogWindow> window;
};

void
ExpectVector(const vector4& want, const vector4& got, const char* what)
{
    EXPECT_TRUE(want.isequal(got, 1e-5f)) << what << ": " << got.x << " " << got.y << " " << got.z << " " << got.w;
}
} // namespace

TEST_F(UiTextLabels, SettingsComeFromTheLayout)
{
    UI::TextLabel* label = this->OpenLabel(TextLabelLayout());
    Util::TextRenderer& tr = label->GetTextRenderer();
    EXPECT_STREQ("Halvane", label->GetText().Get());
    EXPECT_FALSE(label->IsLocalized());
    EXPECT_TRUE(label->GetWordBreak());
    EXPECT_EQ(96, label->GetFontHeight());
    EXPECT_EQ(Util::TextUtil::Bold, label->GetWeight());
    EXPECT_TRUE(label->GetItalic());
    EXPECT_FALSE(label->GetUnderline());
    EXPECT_FALSE(label->GetAntiAliased());
    EXPECT_EQ(Util::TextUtil::Right, label->GetHAlignment());
    EXPECT_EQ(Util::TextUtil::Top, label->GetVAlignment());
    // no "osGuiShadow": no shadow
    EXPECT_FALSE(label->GetShadow());
    // the colour's alpha is "osGuiAlpha"; with the background hidden the quad takes it too
    ExpectVector(vector4(0.2f, 0.4f, 0.6f, 0.5f), label->GetColor(), "text colour");
    zAbstractShaderNode* quad = Shader(label, "normal/text");
    ExpectVector(vector4(0.2f, 0.4f, 0.6f, 0.5f), quad->GetVector(zShaderState::MatDiffuse), "quad colour");
    EXPECT_EQ(quad, tr.GetShaderNode());
    // the layout's transparency 0 means a fully shown background, which is hidden
    EXPECT_EQ(1.0f, label->GetBackgroundTransparency());
    EXPECT_EQ(0.0f, quad->GetFloat(zShaderState::MatTransparency));
    // fonts: 96 of 768 lines on the 120-line display, bold italic as asked
    EXPECT_EQ(15, label->GetFont()->GetFontDesc().GetHeight());
    EXPECT_EQ(zFontDesc::Bold, label->GetFont()->GetFontDesc().GetWeight());
    EXPECT_TRUE(label->GetFont()->GetFontDesc().GetItalic());
    EXPECT_EQ(zFontDesc::ExtraBold, tr.GetFonts()[1]->GetFontDesc().GetWeight());

    this->window->Close();
    label = this->OpenLabel(TextLabelLayout(
        TextAttrs("osGuiShowBackground", Bool("osGuiShowBackground", true)) + Bool("osGuiShadow", true), "0.25"),
        "shadowed");
    EXPECT_TRUE(label->GetShadow());
    EXPECT_EQ(0.25f, label->GetBackgroundTransparency());
}

// A label whose layout lacks a setting, or holds it of another type, opens
// with the setting's zero or stock value and one line naming the layout.
TEST_F(UiTextLabels, BrokenLayoutsAreRefusedAndTheLabelGoesOn)
{
    const struct
    {
        const char* attr;
        std::string with;
        const char* line;
    } cases[] = {
        { "osGuiText", "", "'label' lacks the string \"osGuiText\"; it goes on without it" },
        { "osGuiAlpha", "", "'label' lacks the float \"osGuiAlpha\"; it goes on without it" },
        { "osGuiHeight", Str("osGuiHeight", "96"), "'label' holds \"osGuiHeight\" as a string, not a int" },
        { "osGuiHAlignment", Str("osGuiHAlignment", "left"), "'label' names no alignment in \"osGuiHAlignment\" ('left')" },
        // an empty weight is the normal one, without a word
        { "osGuiWeight", Str("osGuiWeight", " "), "" },
    };
    for (const auto& c : cases)
    {
        // a layout is loaded once a name: each case its own file
        const std::string name = std::string("broken") + c.attr;
        testing::internal::CaptureStdout();
        UI::TextLabel* label = this->OpenLabel(TextLabelLayout(TextAttrs(c.attr, c.with)), name.c_str());
        this->Frame(0.1);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_NE(nullptr, label) << c.attr;
        const std::string file = "*** gfxlib:gui/" + name + ".z2";
        if (*c.line)
            EXPECT_NE(std::string::npos, out.find(file + ": " + c.line)) << out;
        else
            EXPECT_EQ(std::string::npos, out.find(file)) << out;
        if (0 == strcmp("osGuiWeight", c.attr))
            EXPECT_EQ(Util::TextUtil::Normal, label->GetWeight());
        this->window->Close();
    }
    // a text label without its quad shows its text on none
    testing::internal::CaptureStdout();
    UI::TextLabel* bare = this->OpenLabel(Layout(El("TextLabel", "label", 0, 0, 1, 1, Skin("other"), TextAttrs())), "bare");
    this->Frame(0.1);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(nullptr, bare);
    EXPECT_NE(std::string::npos, out.find("*** gfxlib:gui/bare.z2: text label 'label' lacks a node \"normal\" with a shape first")) << out;
    this->window->Close();
}

TEST_F(UiTextLabels, BackgroundAndColour)
{
    UI::TextLabel* label = this->OpenLabel(TextLabelLayout());
    zAbstractShaderNode* quad = Shader(label, "normal/text");
    label->SetShowBackground(true);
    EXPECT_EQ(1.0f, quad->GetFloat(zShaderState::MatTransparency));
    label->SetBackgroundTransparency(0.4f);
    EXPECT_FLOAT_EQ(0.4f, quad->GetFloat(zShaderState::MatTransparency));
    // with the background shown only the text changes colour
    label->SetColor(vector4(1, 0, 0, 1));
    ExpectVector(vector4(1, 0, 0, 1), label->GetColor(), "text");
    ExpectVector(vector4(0.2f, 0.4f, 0.6f, 0.5f), quad->GetVector(zShaderState::MatDiffuse), "shown quad");
    label->SetShowBackground(false);
    EXPECT_EQ(0.0f, quad->GetFloat(zShaderState::MatTransparency));
    // a hidden background keeps its transparency for later
    label->SetBackgroundTransparency(0.7f);
    EXPECT_EQ(0.0f, quad->GetFloat(zShaderState::MatTransparency));
    label->SetColor(vector4(0, 1, 0, 1));
    ExpectVector(vector4(0, 1, 0, 1), quad->GetVector(zShaderState::MatDiffuse), "hidden quad");
    label->SetShowBackground(true);
    EXPECT_FLOAT_EQ(0.7f, quad->GetFloat(zShaderState::MatTransparency));

    // the text's slot: white for no name, on active shader nodes only
    label->SetTextTexture(" ");
    EXPECT_STREQ("textures:system/white.dds", quad->GetTexture(zShaderState::DiffMap1));
    label->SetTextTexture("textures:a.dds");
    EXPECT_STREQ("textures:a.dds", quad->GetTexture(zShaderState::DiffMap1));
    quad->SetActive(false);
    label->SetTextTexture("");
    EXPECT_STREQ("textures:a.dds", quad->GetTexture(zShaderState::DiffMap1));
    quad->SetActive(true);
}

TEST_F(UiTextLabels, AVisibleLabelRendersEachChangeOnce)
{
    UI::TextLabel* label = this->OpenLabel(TextLabelLayout());
    Util::TextRenderer& tr = label->GetTextRenderer();
    zAbstractShaderNode* quad = Shader(label, "normal/text");
    label->SetVisible(false);
    this->Frame(0.1);
    // never shown, never rendered
    EXPECT_EQ(nullptr, tr.GetTexture());
    EXPECT_TRUE(tr.IsDirty());

    label->SetVisible(true);
    this->Frame(0.2);
    ASSERT_NE(nullptr, tr.GetTexture());
    EXPECT_FALSE(tr.IsDirty());
    EXPECT_STREQ(tr.GetTexture()->GetName(), quad->GetTexture(zShaderState::DiffMap1));
    // the texture has the label's size in pixels, 2 x 1 of the 4 x 3 plane on
    // 160 x 120, give or take the pixel its edges are lowered to
    EXPECT_NEAR(80, tr.GetTexture()->GetWidth(), 1);
    EXPECT_NEAR(40, tr.GetTexture()->GetHeight(), 1);

    // two texts before a frame: rendered once, the second one
    label->SetText("one");
    label->SetText("two");
    this->window->SetDirty(false);
    this->Frame(0.3);
    EXPECT_FALSE(tr.IsDirty());
    EXPECT_STREQ("two", tr.GetOffscreenRenderer()->GetText().Get());
    // the same text again: nothing to do
    label->SetText("two");
    EXPECT_FALSE(tr.IsDirty());

    // a texture the device threw away is rendered again
    tr.GetTexture()->SetState(zResource::Lost);
    this->Frame(0.4);
    EXPECT_EQ(zResource::Valid, tr.GetTexture()->GetState());
}

TEST_F(UiTextLabels, ResizeToTextInPixelSteps)
{
    UI::TextLabel* label = this->OpenLabel(TextLabelLayout());
    // the label spans 80 x 40 pixels of the 160 x 120 display
    const float px = 1.0f / 160.0f, py = 1.0f / 120.0f;
    auto size = [&]() {
        const rectangle& r = label->GetScreenRect();
        return vector2(r.vmax.x - r.vmin.x, r.vmax.y - r.vmin.y);
    };

    // an empty text is 0.01 wide and high, raised to 64 by 8 pixels
    label->SetText("");
    label->ResizeToText(64, 8);
    EXPECT_NEAR(64 * px, size().x, 1e-4f);
    EXPECT_NEAR(8 * py, size().y, 1e-4f);
    label->ResizeToText(0, 1);
    EXPECT_NEAR(0.01f, size().x, 1e-4f);
    EXPECT_NEAR(0.01f, size().y, 1e-4f);

    // a text with a border: its extent plus the border, granularity 1 keeps it exact
    label->SetText("Halvane");
    label->SetWordBreak(false);
    label->SetBorder(vector4(2 * px, 3 * px, py, 0));
    vector2 text = label->GetTextExtent(false, 0, -1);
    EXPECT_GT(text.x, 0.0f);
    label->ResizeToText(1, 1);
    EXPECT_NEAR(text.x + 5 * px, size().x, 1e-4f);
    EXPECT_NEAR(text.y + py, size().y, 1e-4f);
    EXPECT_TRUE(label->GetTextRenderer().IsDirty());
    // measured against the present size: a part of the text is narrower
    EXPECT_LT(label->GetTextExtent(false, 0, 3).x, text.x);
    EXPECT_DEATH(label->GetTextExtent(false, 0, 8), "endPos >= 0 && endPos <= this->textRenderer.GetText\\(\\).Length\\(\\)");
}

TEST_F(UiTextLabels, PagesLinesAndCopies)
{
    UI::TextLabel* label = this->OpenLabel(TextLabelLayout());
    // 40 pixels hold two lines of 15 pixels
    Util::Array<zString> pages = label->SplitIntoPages("one\ntwo\nthree\nfour\nfive");
    ASSERT_EQ(3, pages.Size());
    EXPECT_STREQ("one \ntwo \n", pages[0].Get());
    EXPECT_STREQ("five \n", pages[2].Get());
    Util::Array<Util::TextUtil::Line> lines = label->GetTextLines("a b");
    ASSERT_EQ(1, lines.Size());
    label->SetTextLines(lines);
    EXPECT_TRUE(label->GetText().IsEmpty());
    // texts of other players can be empty: no pages, no lines
    EXPECT_EQ(0, label->SplitIntoPages("").Size());
    EXPECT_EQ(0, label->GetTextLines("").Size());

    // a clone takes every text setting
    label->SetText("copied");
    label->SetBorder(vector4(0.01f, 0.02f, 0.03f, 0.04f));
    label->SetShowBackground(true);
    label->SetBackgroundTransparency(0.3f);
    label->SetShadow(true);
    label->SetMultiLine(true);
    label->SetWeight(Util::TextUtil::Light);
    UI::TextLabel* copy = (UI::TextLabel*)label->Clone("copy", 0);
    ASSERT_TRUE(copy->IsA(UI::TextLabel::RTTI));
    EXPECT_STREQ("copied", copy->GetText().Get());
    EXPECT_TRUE(copy->GetBorder().isequal(vector4(0.01f, 0.02f, 0.03f, 0.04f), 0.0f));
    EXPECT_TRUE(copy->GetShowBackground());
    EXPECT_FLOAT_EQ(0.3f, copy->GetBackgroundTransparency());
    EXPECT_TRUE(copy->GetShadow());
    EXPECT_TRUE(copy->GetMultiLine());
    EXPECT_EQ(Util::TextUtil::Light, copy->GetWeight());
    EXPECT_TRUE(copy->GetItalic());
    EXPECT_EQ(Util::TextUtil::Right, copy->GetHAlignment());
    ExpectVector(label->GetColor(), copy->GetColor(), "copied colour");
    EXPECT_DEATH(label->CopyFrom(this->window->GetCanvas()), "target->IsA\\(UI::TextLabel::RTTI\\)");
}

}  // namespace uitextlabel_test
