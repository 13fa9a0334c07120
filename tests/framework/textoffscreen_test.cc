// Texts drawn into pooled render targets and read back by pixels.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>
#include "framework/foundation/factory.h"
#include "framework/graphics/textoffscreenrenderer.h"
#include "framework/locale/localeserver.h"
#include "textfixture.h"

// kept to this file: the test files are compiled in batches
namespace textoffscreen_test
{

namespace
{
using Util::TextUtil;

// Smaller than the fixture's 160 x 120 display. Text rectangles are given in display fractions, so
// the whole target is 128/160 = 0.8 wide and 48/120 = 0.4 high.
const int TargetWidth = 128;
const int TargetHeight = 48;

/// the lit pixels of a target: count and bounding box
struct Ink
{
    int count = 0;
    // The start values lie outside the target, so the first lit pixel replaces all four. With
    // nothing lit they stay, and the box and centres mean nothing; count tells the two cases
    // apart.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (top + bottom) / 2; }
};

// A test sets up a renderer with Make, gets pixels from Draw and measures them with Lit. The
// renderer borrows its target from the fixture's manager, so it must be closed before Make is
// called again and before the manager closes.
class TextTarget : public FrameworkTest::TextFixture
{
protected:
    void TearDown() override
    {
        // Null when a test never called Make or the device set-up was skipped. A test may already
        // have closed the renderer, hence the IsOpen check below.
        if (this->renderer.isvalid())
        {
            if (this->renderer->IsOpen())
                this->renderer->Close();
            this->renderer = 0;
        }
        // Last, because the base closes the resource manager that the renderer's target goes back
        // to.
        FrameworkTest::TextFixture::TearDown();
    }
    /// an open renderer over the whole target, white text
    void Make(int flags)
    {
        this->renderer = Graphics::TextOffscreenRenderer::Create();
        this->renderer->SetWidth(TargetWidth);
        this->renderer->SetHeight(TargetHeight);
        this->renderer->SetFonts(this->fonts);
        this->renderer->SetColor(vector4(1.0f, 1.0f, 1.0f, 1.0f));
        this->renderer->SetTextFlags(flags);
        this->renderer->SetTextRect(
            rectangle(vector2(0.0f, 0.0f), vector2(TargetWidth / 160.0f, TargetHeight / 120.0f)));
        this->renderer->Open();
    }
    /// renders the text and returns the target's RGBA pixels, top row first
    std::vector<unsigned char> Draw(const char* text)
    {
        this->renderer->SetText(text);
        // Rendering happens only here, so flags or a rectangle changed after Make take effect with
        // the next Draw.
        this->renderer->Render();
        return this->Read();
    }
    std::vector<unsigned char> Read()
    {
        zTexture2* rt = this->renderer->GetRenderTarget();
        std::vector<unsigned char> px = this->ReadTarget(rt);
        this->Keep(px, rt->GetWidth(), rt->GetHeight());
        return px;
    }
    /// HALVANE_KEEP_SHOTS=<folder> keeps each target as a PPM picture
    void Keep(const std::vector<unsigned char>& px, int w, int h)
    {
        const char* keep = getenv("HALVANE_KEEP_SHOTS");
        if (!keep)
            return;
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The counter keeps several draws of one test apart: the third picture of a test ends in
        // _2.ppm. It starts at 0 in each test, as gtest builds a new fixture object, and the test
        // name separates those.
        std::string path = std::string(keep) + "/text_" + name + "_" + std::to_string(this->shots++) + ".ppm";
        if (FILE* f = fopen(path.c_str(), "wb"))
        {
            fprintf(f, "P6\n%d %d\n255\n", w, h);
            // Four bytes are read and three written, since a P6 picture has no alpha.
            for (size_t i = 0; i < px.size(); i += 4)
                fputc(px[i], f), fputc(px[i + 1], f), fputc(px[i + 2], f);
            fclose(f);
        }
    }
    /// pixels brighter than half in any channel
    static Ink Lit(const std::vector<unsigned char>& px)
    {
        Ink ink;
        for (int y = 0; y < TargetHeight; y++)
            for (int x = 0; x < TargetWidth; x++)
            {
                // Rows are packed without padding, four bytes a pixel: x = 5, y = 2 is byte (2 *
                // 128 + 5) * 4 = 1044. This relies on the target having exactly the constants'
                // size.
                const unsigned char* p = &px[((size_t)y * TargetWidth + x) * 4];
                // Alpha is ignored, and faint antialiased edges fall below the limit, so the box
                // can be slightly tighter than the glyphs.
                if (std::max(p[0], std::max(p[1], p[2])) > 127)
                {
                    ink.count++;
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
            }
        return ink;
    }
    /// the line height of font 0 in target pixels
    int LineHeight() const
    {
        // The extent is a fraction of the display height; times 120 gives pixels, and 0.5 rounds
        // to the nearest: 0.15 becomes 18.
        return (int)(TextUtil::GetWordExtent(TextUtil::Word("Qg", this->Font(0), vector4(), 0.0f)).y * 120.0f + 0.5f);
    }

    Ptr<Graphics::TextOffscreenRenderer> renderer;
    int shots = 0;
};

TEST(TextTargetClass, CreatedByClassName)
{
    // Needs no device: the object is only created and its type checked, never opened.
    Ptr<Foundation::RefCounted> obj = Foundation::Factory::Instance()->Create("Graphics::TextOffscreenRenderer");
    ASSERT_TRUE(obj.isvalid());
    EXPECT_TRUE(obj->IsA(Graphics::OffscreenRendererBase::RTTI));
}

TEST_F(TextTarget, AlignmentPlacesTheTextInTheTarget)
{
    struct Case
    {
        // The limits are ranges in target pixels, wide enough for small differences in glyph
        // shapes but too narrow for a text at the wrong edge.
        int flags;
        int minLeft, maxLeft, minRight, maxRight;
        int minTop, maxTop;
    } cases[] = {
        // left edge, vertically centred
        { zFont2::Left, 0, 3, 20, 90, 8, 24 },
        { zFont2::Right | zFont2::Top, 30, 110, 122, 127, 0, 5 },
        { zFont2::Center | zFont2::Bottom, 8, 50, 78, 120, 28, 40 },
    };
    for (const Case& c : cases)
    {
        this->Make(c.flags);
        Ink ink = Lit(this->Draw("Hi there"));
        EXPECT_GT(ink.count, 40) << c.flags;
        EXPECT_GE(ink.left, c.minLeft) << c.flags;
        EXPECT_LE(ink.left, c.maxLeft) << c.flags;
        EXPECT_GE(ink.right, c.minRight) << c.flags;
        EXPECT_LE(ink.right, c.maxRight) << c.flags;
        EXPECT_GE(ink.top, c.minTop) << c.flags;
        EXPECT_LE(ink.top, c.maxTop) << c.flags;
        // A bit test, as the case also carries a vertical flag. The Left case below is compared
        // whole, because only without a vertical flag is the text centred vertically.
        if (zFont2::Center & c.flags)
        {
            EXPECT_NEAR(TargetWidth / 2, ink.CentreX(), 3);
        }
        if (zFont2::Left == c.flags)
        {
            EXPECT_NEAR(TargetHeight / 2, ink.CentreY(), 4);
        }
        this->renderer->Close();
    }
}

TEST_F(TextTarget, RightAlignedWordsKeepTheirBlanks)
{
    // the same words measure the same wherever they are placed
    for (int stacked : { 0, (int)zFont2::WordBreak })
    {
        this->Make(zFont2::Left | stacked);
        Ink left = Lit(this->Draw("ab  cd ef"));
        this->renderer->Close();
        this->Make(zFont2::Right | stacked);
        Ink right = Lit(this->Draw("ab  cd ef"));
        this->renderer->Close();
        // A blank dropped in one alignment would make its ink narrower by more than the one pixel
        // allowed for rounding.
        EXPECT_NEAR(left.right - left.left, right.right - right.left, 1) << stacked;
        EXPECT_GE(right.right, TargetWidth - 4);
    }
}

TEST_F(TextTarget, LinesStackWithWordBreakOrMultiLineElseShareOneRow)
{
    const int h = this->LineHeight();
    // The row checks compare ink heights with h, so a tiny or zero height would make them
    // worthless.
    ASSERT_GT(h, 8);
    this->Make(zFont2::Left | zFont2::Top);
    Ink row = Lit(this->Draw("one\ntwo"));
    // Without either flag the line end starts no new row: the ink stays lower than one line, and
    // both words side by side reach past pixel 40.
    EXPECT_LT(row.bottom - row.top, h);
    EXPECT_GT(row.right, 40);

    // Switched on while the renderer is open. The second word moves below the first, so the ink
    // gets taller and narrower.
    this->renderer->SetMultiLine(true);
    Ink multi = Lit(this->Draw("one\ntwo"));
    EXPECT_GE(multi.bottom - multi.top, h);
    EXPECT_LT(multi.right, row.right - 10);
    this->renderer->Close();

    // wrapped at the rectangle, in the bottom rows
    this->Make(zFont2::Left | zFont2::Bottom | zFont2::WordBreak);
    // 24 pixels wide, too narrow for both words, so the second one wraps. Bottom alignment must
    // then put the last row within 6 pixels of the target's end.
    this->renderer->SetTextRect(rectangle(vector2(0.0f, 0.0f), vector2(24.0f / 160.0f, TargetHeight / 120.0f)));
    Ink wrapped = Lit(this->Draw("aa bb"));
    EXPECT_GE(wrapped.bottom - wrapped.top, h);
    EXPECT_GE(wrapped.bottom, TargetHeight - 6);
    EXPECT_LT(wrapped.right, 24);
}

// a multi-line text keeps its line ends; with WordBreak too, a line wider
// than the rectangle wraps inside it instead of running past its edge
TEST_F(TextTarget, MultiLineTextsWrapOnlyWithWordBreak)
{
    const int h = this->LineHeight();
    // 40 target pixels wide: 40/160 = 0.25 of the display.
    const rectangle narrow(vector2(0.0f, 0.0f), vector2(40.0f / 160.0f, TargetHeight / 120.0f));
    this->Make(zFont2::Left | zFont2::Top);
    this->renderer->SetTextRect(narrow);
    this->renderer->SetMultiLine(true);
    Ink whole = Lit(this->Draw("aa bb cc dd\nee"));
    EXPECT_GT(whole.right, 50);
    // Two rows of ink span less than two line heights. With WordBreak the first line takes at
    // least two rows itself, so three or more rows span at least 2 * h.
    EXPECT_LT(whole.bottom - whole.top, 2 * h);
    this->renderer->Close();

    this->Make(zFont2::Left | zFont2::Top | zFont2::WordBreak);
    this->renderer->SetTextRect(narrow);
    this->renderer->SetMultiLine(true);
    Ink wrapped = Lit(this->Draw("aa bb cc dd\nee"));
    EXPECT_LT(wrapped.right, 40);
    EXPECT_GE(wrapped.bottom - wrapped.top, 2 * h);
    // Guards against words being cut off at the edge instead of wrapped: most of the ink must
    // still be there.
    EXPECT_GT(wrapped.count, whole.count / 2);
}

TEST_F(TextTarget, OneBlankClearsTheTargetAndTheDeviceIsLeftAsItWas)
{
    this->Make(zFont2::Center);
    EXPECT_TRUE(this->renderer->IsRenderTargetDirty());
    EXPECT_GT(Lit(this->Draw("Hi")).count, 10);
    EXPECT_FALSE(this->renderer->IsRenderTargetDirty());

    // Camera, view and font get recognisable values, so that state left behind by the next render
    // would show up in the comparisons.
    zCamera2 camera(35.0f, 2.0f, 0.5f, 50.0f);
    this->gfx->SetCamera(camera);
    matrix44 view;
    view.set_translation(vector3(1.0f, 2.0f, 3.0f));
    this->gfx->SetTransform(zGfxServer2::View, view);
    matrix44 projection = this->gfx->GetTransform(zGfxServer2::Projection);
    this->gfx->SetFont(this->Font(2));

    std::vector<unsigned char> px = this->Draw(" ");
    // The target still held "Hi", so zero in every byte, alpha included, shows that a blank text
    // clears it too.
    size_t nonZero = 0;
    for (unsigned char c : px)
        nonZero += (0 != c);
    EXPECT_EQ(0u, nonZero);
    EXPECT_FLOAT_EQ(35.0f, this->gfx->GetCamera().GetAngleOfView());
    EXPECT_TRUE(this->gfx->GetTransform(zGfxServer2::View).isequal(view, 0.0f));
    EXPECT_TRUE(this->gfx->GetTransform(zGfxServer2::Projection).isequal(projection, 0.0f));
    EXPECT_EQ(this->Font(2), this->gfx->GetFont());
    EXPECT_EQ(nullptr, this->gfx->GetRenderTarget());

    // text again, then the target goes back to the pool for the next one
    EXPECT_GT(Lit(this->Draw("Hi")).count, 10);
    EXPECT_EQ(this->Font(2), this->gfx->GetFont());
    // Kept only to compare addresses after the target has gone back to the pool.
    zTexture2* target = this->renderer->GetRenderTarget();
    this->renderer->Close();
    EXPECT_EQ(1, this->manager->GetNumFreeRenderTargets(TargetWidth, TargetHeight, zTexture2::A8R8G8B8));
    this->Make(zFont2::Center);
    EXPECT_EQ(target, this->renderer->GetRenderTarget());
    // The second Open has to stop at the assertion with this text. A death test runs it in a child
    // process, so the renderer here stays usable for TearDown.
    EXPECT_DEATH(this->renderer->Open(), "!this->isOpen");
}

TEST_F(TextTarget, MarkupColoursAndReadyLinesReachThePixels)
{
    this->Make(zFont2::Left);
    std::vector<unsigned char> px = this->Draw("<color=#ff0000>RED</color> <b>W</b>");
    int red = 0, white = 0;
    for (size_t i = 0; i < px.size(); i += 4)
    {
        // Strict limits count only nearly pure colours; blended glyph edges fall in neither group.
        // White ink shows that the colour ends with its tag.
        red += (px[i] > 200 && px[i + 1] < 60 && px[i + 2] < 60);
        white += (px[i] > 200 && px[i + 1] > 200 && px[i + 2] > 200);
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(white, 10);

    // lines laid out in advance draw as the text would
    std::vector<unsigned char> asText = this->Draw("Ready lines");
    rectangle r = this->renderer->GetTextRect();
    // Built with the renderer's own rectangle, fonts and white, so the result can be compared byte
    // for byte. The empty text passed to Draw next must not displace these lines.
    this->renderer->SetParsedTextLines(TextUtil::BuildLines("Ready lines", r, this->fonts, vector4(1, 1, 1, 1), true));
    std::vector<unsigned char> asLines = this->Draw("");
    // Without this, two blank pictures would also count as equal.
    EXPECT_GT(Lit(asLines).count, 40);
    EXPECT_EQ(asText, asLines);
}

TEST_F(TextTarget, LocalisedTextsAreLookedUpEachRender)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("halvane_text_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string sheet = (dir / "texts.xml").string();
    // The stream is a temporary that closes at the end of this statement, so the sheet is complete
    // on disk before the locale server reads it. It maps the id greeting to Welcome.
    std::ofstream(sheet) << "<?xml version=\"1.0\"?>\n<Workbook><Worksheet ss:Name=\"T\"><Table>\n"
                            "<Row><Cell><Data>ID</Data></Cell><Cell><Data>TextEn</Data></Cell></Row>\n"
                            "<Row><Cell><Data>greeting</Data></Cell><Cell><Data>Welcome</Data></Cell></Row>\n"
                            "</Table></Worksheet></Workbook>\n";
    Ptr<Locale::LocaleServer> locale = Locale::LocaleServer::Create();
    locale->SetUnlocalizedLogPath((dir / "unlocalized.log").string().c_str());
    locale->Open();
    ASSERT_TRUE(locale->AddLocaleTable(sheet.c_str(), "TextEn"));

    this->Make(zFont2::Center);
    std::vector<unsigned char> plain = this->Draw("Welcome");
    this->renderer->SetLocalize(true);
    EXPECT_EQ(plain, this->Draw("greeting"));
    // Renders again without setting the text. Had the first lookup overwritten the stored id, this
    // one would search for "Welcome" as an id and list it as unlocalised.
    this->renderer->Render();
    EXPECT_EQ(plain, this->Read());
    EXPECT_STREQ("greeting", this->renderer->GetText().Get());
    EXPECT_TRUE(locale->GetUnlocalizedIds().IsEmpty());

    this->renderer->Close();
    // Closed before the folder that holds its log path is removed.
    locale->Close();
    locale = 0;
    std::filesystem::remove_all(dir);
}
} // namespace

}  // namespace textoffscreen_test
