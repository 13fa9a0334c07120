// The text renderer: its fonts from the settings, the text texture rendered
// and read back by pixels, the shadow parameters on the shader node, a
// texture made anew when the size changes or the device lost it, and
// paging.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/gfx2/ztexture2.h"
#include "engine/scene/zabstractshadernode.h"
#include "framework/graphics/textoffscreenrenderer.h"
#include "framework/locale/localeserver.h"
#include "framework/ui/textrenderer.h"
#include "printcapture.h"
#include "textfixture.h"

// kept to this file: the test files are compiled in batches
namespace textrenderer_test
{

namespace
{
class TextRendering : public FrameworkTest::TextFixture
{
protected:
    void SetUp() override
    {
        FrameworkTest::TextFixture::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        this->node = (zAbstractShaderNode*)this->ks->New("zshapenode", "/usr/textnode");
        this->tr = new Util::TextRenderer;
        this->tr->SetLocalize(false);
        this->tr->SetWeight("Normal");
        this->tr->SetFontHeight(96);
        this->tr->SetShaderNode(this->node);
    }
    void TearDown() override
    {
        delete this->tr;
        this->tr = 0;
        if (this->node)
            this->node->Release();
        FrameworkTest::TextFixture::TearDown();
    }
    std::vector<unsigned char> Read(zTexture2* rt) { return this->ReadTarget(rt); }
    zAbstractShaderNode* node = 0;
    Util::TextRenderer* tr = 0;
};

TEST_F(TextRendering, FontsFollowTheSettings)
{
    // 96 px of the 768-line reference screen on a 120-line display: 15 px
    const Util::TextUtil::FontSet& f = this->tr->GetFonts();
    ASSERT_EQ(4, f.Size());
    const struct
    {
        int style;
        int weight;
        bool italic;
    } want[] = { { 0, zFontDesc::Normal, false }, { 1, zFontDesc::Bold, false },
                 { 2, zFontDesc::Normal, true }, { 3, zFontDesc::Bold, true } };
    for (const auto& w : want)
    {
        const zFontDesc& d = f[w.style]->GetFontDesc();
        EXPECT_EQ(15, d.GetHeight()) << w.style;
        EXPECT_EQ(w.weight, d.GetWeight()) << w.style;
        EXPECT_EQ(w.italic, d.GetItalic()) << w.style;
    }
    // a heavier weight: the bold fonts stay ExtraBold; the font height makes the fonts anew
    this->tr->SetWeight("ExtraBold");
    this->tr->SetFontHeight(48);
    EXPECT_EQ(7, this->tr->GetFonts()[0]->GetFontDesc().GetHeight());
    EXPECT_EQ(zFontDesc::ExtraBold, this->tr->GetFonts()[1]->GetFontDesc().GetWeight());
    EXPECT_EQ(zFontDesc::ExtraBold, this->tr->GetFonts()[0]->GetFontDesc().GetWeight());
    // a blank weight, as a layout may hold, is the normal one
    this->tr->SetWeight(" ");
    EXPECT_EQ(zFontDesc::Normal, this->tr->GetFonts()[0]->GetFontDesc().GetWeight());

    // every style setting reaches fonts that exist already
    const struct
    {
        const char* what;
        void (*set)(Util::TextRenderer*);
        bool (*check)(const zFontDesc&);
    } changes[] = {
        { "italic", [](Util::TextRenderer* r) { r->SetItalic(true); }, [](const zFontDesc& d) { return d.GetItalic(); } },
        { "underline", [](Util::TextRenderer* r) { r->SetUnderline(true); },
          [](const zFontDesc& d) { return d.GetUnderline(); } },
        { "anti-aliased", [](Util::TextRenderer* r) { r->SetAntiAliased(true); },
          [](const zFontDesc& d) { return d.GetAntiAliased(); } },
        { "weight by number", [](Util::TextRenderer* r) { r->SetWeightNumber(zFontDesc::Light); },
          [](const zFontDesc& d) { return zFontDesc::Light == d.GetWeight(); } },
        { "weight by name", [](Util::TextRenderer* r) { r->SetWeight("Bold"); },
          [](const zFontDesc& d) { return zFontDesc::Bold == d.GetWeight(); } },
    };
    for (const auto& c : changes)
    {
        ASSERT_EQ(4, this->tr->GetFonts().Size());
        this->tr->SetDirty(false);
        c.set(this->tr);
        EXPECT_TRUE(this->tr->IsDirty()) << c.what;
        EXPECT_TRUE(c.check(this->tr->GetFont()->GetFontDesc())) << c.what;
    }
}

TEST_F(TextRendering, SettersMarkDirtyOnChange)
{
    this->tr->SetDirty(false);
    this->tr->SetText("Text");
    EXPECT_FALSE(this->tr->IsDirty());
    this->tr->SetText("Other");
    EXPECT_TRUE(this->tr->IsDirty());
    Util::Array<Util::TextUtil::Line> lines;
    lines.Append(Util::TextUtil::Line());
    this->tr->SetLines(lines);
    EXPECT_TRUE(this->tr->GetText().IsEmpty());
    this->tr->SetDirty(false);
    // the same text again clears pre-set lines too
    this->tr->SetText("");
    EXPECT_FALSE(this->tr->IsDirty());
    EXPECT_EQ(0, this->tr->GetPresetLines().Size());
    // the initial alignments give Left and Center; word break adds 256
    EXPECT_EQ(8 | 4, this->tr->GetRenderFlags());
    this->tr->SetWordBreak(true);
    this->tr->SetVAlignment(Util::TextUtil::Top);
    EXPECT_EQ(256 | 8 | 2, this->tr->GetRenderFlags());
    vector2 none = this->tr->GetTextExtent(false, 0, -1);
    EXPECT_EQ(0.0f, none.x);
    EXPECT_EQ(0.0f, none.y);
}

TEST_F(TextRendering, TextTextureWithShadowParameters)
{
    this->tr->SetText("<b>HH</b>");
    this->tr->SetColor(vector4(1.0f, 0.0f, 0.0f, 1.0f));
    this->tr->SetHAlignment(Util::TextUtil::Center);
    this->tr->SetRect(rectangle(vector2(0.25f, 0.25f), vector2(0.75f, 0.75f)));
    this->tr->RefreshTextGraphic();
    zTexture2* tex = this->tr->GetTexture();
    ASSERT_NE(nullptr, tex);
    EXPECT_EQ(80, tex->GetWidth());
    EXPECT_EQ(60, tex->GetHeight());
    EXPECT_STREQ(tex->GetName(), this->node->GetTexture(zShaderState::DiffMap1));
    // text pixels in the text colour on a transparent target
    std::vector<unsigned char> px = this->Read(tex);
    int red = 0, other = 0;
    for (size_t i = 0; i < px.size(); i += 4)
    {
        if (px[i + 3] > 200)
        {
            if (px[i] > 200 && px[i + 1] < 30 && px[i + 2] < 30)
                red++;
            else
                other++;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_EQ(0, other);
    EXPECT_EQ(0, px[3]);
    // the shadow: one texel towards the top left in the texture, opaque black
    matrix44 shadow = this->node->GetShaderParams().GetArg(zShaderState::TextureTransform2).GetMatrix44();
    EXPECT_FLOAT_EQ(-1.0f / 80.0f, shadow.m[3][0]);
    EXPECT_FLOAT_EQ(-1.0f / 60.0f, shadow.m[3][1]);
    EXPECT_EQ(1.0f, this->node->GetShaderParams().GetArg(zShaderState::MatSpecular).GetVector4().w);
    this->tr->SetShadow(false);
    this->tr->RefreshTextGraphic();
    EXPECT_TRUE(this->node->GetShaderParams().GetArg(zShaderState::TextureTransform2).GetMatrix44().isequal(matrix44(), 0.0f));
    EXPECT_EQ(0.0f, this->node->GetShaderParams().GetArg(zShaderState::MatSpecular).GetVector4().w);

    // a new size makes a new texture; the same size keeps it, but takes a
    // new border and locale flag
    std::string before = tex->GetName();
    this->tr->SetBorder(0.05f, 0.0f, 0.1f, 0.0f);
    EXPECT_TRUE(this->tr->GetBorder().isequal(vector4(0.05f, 0.0f, 0.1f, 0.0f), 0.0f));
    Ptr<Locale::LocaleServer> locale = Locale::LocaleServer::Create();
    locale->SetUnlocalizedLogPath("/dev/null");
    locale->Open();
    this->tr->SetLocalize(true);
    this->tr->SetText("");
    this->tr->RefreshTextGraphic();
    locale->Close();
    locale = 0;
    EXPECT_EQ(tex, this->tr->GetTexture());
    EXPECT_TRUE(this->tr->GetOffscreenRenderer()->GetLocalize());
    EXPECT_FLOAT_EQ(0.05f, this->tr->GetOffscreenRenderer()->GetTextRect().vmin.x);
    EXPECT_FLOAT_EQ(0.1f, this->tr->GetOffscreenRenderer()->GetTextRect().vmin.y);
    this->tr->SetLocalize(false);
    this->tr->SetText("<b>HH</b>");
    this->tr->SetRect(rectangle(vector2(0.0f, 0.0f), vector2(0.5f, 0.25f)));
    this->tr->RefreshTextGraphic();
    EXPECT_EQ(30, this->tr->GetTexture()->GetHeight());
    EXPECT_STREQ(this->tr->GetTexture()->GetName(), this->node->GetTexture(zShaderState::DiffMap1));

    // contents thrown away by the device: rendered again and valid
    this->tr->GetTexture()->SetState(zResource::Lost);
    this->tr->SetDirty(false);
    this->tr->CheckLostTexture();
    EXPECT_EQ(zResource::Valid, this->tr->GetTexture()->GetState());
    EXPECT_TRUE(this->tr->IsDirty());
}

TEST_F(TextRendering, OddSizesAreReported)
{
    std::string huge(3000, 'x');
    this->tr->SetText(huge.c_str());
    this->tr->SetRect(rectangle(vector2(0.0f, 0.0f), vector2(0.0f, 0.5f)));
    FrameworkTest::PrintCapture zero;
    this->tr->RefreshTextGraphic();
    EXPECT_NE(std::string::npos, zero.Text().find("The textsize in the textrenderer is Zero!"));
    EXPECT_EQ(1, this->tr->GetOffscreenRenderer()->GetWidth());

    // too big for the screen: reported with the text's length, not the text
    this->tr->SetRect(rectangle(vector2(0.0f, 0.0f), vector2(1.5f, 0.5f)));
    FrameworkTest::PrintCapture big;
    this->tr->RefreshTextGraphic();
    std::string out = big.Text();
    EXPECT_NE(std::string::npos, out.find("cause it's to long for the screen!")) << out;
    EXPECT_NE(std::string::npos, out.find("TextSize: (240 x 60)")) << out;
    EXPECT_NE(std::string::npos, out.find("a text of 3000 bytes")) << out;
    EXPECT_EQ(std::string::npos, out.find("xxxxxxxxxx")) << out;
}

TEST_F(TextRendering, PagesHoldEveryLineThatFits)
{
    this->tr->SetFontHeight(64);
    float lineHeight = Util::TextUtil::GetWordExtent(Util::TextUtil::Word("Qg", this->tr->GetFont(), vector4(), 0.0f)).y;
    const struct
    {
        int fit;
        std::vector<int> pages;
    } cases[] = { { 3, { 3, 2 } }, { 5, { 5 } }, { 1, { 1, 1, 1, 1, 1 } }, { 2, { 2, 2, 1 } } };
    for (const auto& c : cases)
    {
        this->tr->SetRect(rectangle(vector2(0.0f, 0.0f), vector2(1.0f, lineHeight * (c.fit + 0.5f))));
        Util::Array<zString> pages = this->tr->SplitIntoPages("one\ntwo\nthree\nfour\nfive");
        ASSERT_EQ((int)c.pages.size(), pages.Size()) << c.fit;
        for (IndexT i = 0; i < pages.Size(); i++)
        {
            int n = 0;
            for (const char* s = pages[i].Get(); *s; s++)
                n += ('\n' == *s);
            EXPECT_EQ(c.pages[i], n) << c.fit << " page " << i;
        }
        EXPECT_STREQ(c.fit == 5 ? "one \ntwo \nthree \nfour \nfive \n" : pages[0].Get(), pages[0].Get());
        // the rectangle goes back to the whole screen
        EXPECT_EQ(1.0f, this->tr->GetRect().vmax.y);
    }
    // an empty text has no pages and no lines
    EXPECT_EQ(0, this->tr->SplitIntoPages("").Size());
    EXPECT_EQ(0, this->tr->GetLines("").Size());
    this->tr->SetRect(rectangle(vector2(0.0f, 0.0f), vector2(1.0f, lineHeight * 0.5f)));
    EXPECT_DEATH(this->tr->SplitIntoPages("a"), "TextRect to small");
}
} // namespace

}  // namespace textrenderer_test
