// Fonts and text of the OpenGL device, under a virtual X server.
#include <gtest/gtest.h>
#include "engine/gfx2/zd3d9font.h"
#include "support/devicefixture.h"
#include <string>
#include <vector>

// kept to this file: the test files are compiled in batches
namespace gfx2_text_test
{

namespace
{
// The display is 256 x 64 pixels. Text rectangles and extents are fractions of it, so 8.0f /
// Height stands for 8 pixels and 60.0f / Width for 60. Both sizes are powers of two, which keeps
// such fractions exact: 20.0f / Height is 0.3125.
const int Width = 256;
const int Height = 64;

// Opens a small display per test and turns drawn text into numbers: Drawn brackets a frame, Grab
// reads it back, Lit counts bright pixels in a region. Fonts stay registered in the fixture until
// TearDown.
class Text : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        // The size goes in before the base SetUp and OpenDisplay run, because Grab reads exactly
        // Width x Height pixels.
        this->displayWidth = Width;
        this->displayHeight = Height;
        DeviceFixture::SetUp();
        // A skip inside the base SetUp returns from that function alone, so without this check the
        // display would be opened for a skipped test.
        if (this->IsSkipped())
            return;
        ASSERT_TRUE(this->gfx->OpenDisplay());
    }
    void TearDown() override
    {
        // The references are given back before the base TearDown. TearDown also runs after a
        // skipped SetUp; the list is then empty.
        for (zFont2* f : this->fonts)
            f->Release();
        DeviceFixture::TearDown();
    }
    zD3D9Font* Font(const char* name, int height, zFontDesc::Weight weight = zFontDesc::Normal)
    {
        zFontDesc d;
        d.SetHeight(height);
        d.SetWeight(weight);
        zFont2* f = this->gfx->NewFont(name, d);
        // Registered before the load is checked, so a font that fails to load is still released.
        // The returned pointer is borrowed: a caller that released it would make TearDown release
        // it twice.
        this->fonts.push_back(f);
        EXPECT_TRUE(f->Load());
        return (zD3D9Font*)f;
    }
    /// the frame's pixels as one brightness byte each
    std::vector<int> Grab()
    {
        // Reads the frame as it stands, four bytes a pixel, so the tests call this between Begin
        // and End.
        std::vector<unsigned char> px((size_t)Width * Height * 4);
        this->gfx->GetDevice().ReadPixels(0, 0, Width, Height, px.data());
        std::vector<int> v((size_t)Width * Height);
        // The brightest of the three colour bytes counts, so pure red text is as lit as white
        // text. The fourth byte is ignored.
        for (size_t i = 0; i < v.size(); i++)
            v[i] = std::max(px[i * 4], std::max(px[i * 4 + 1], px[i * 4 + 2]));
        return v;
    }
    /// lit pixels (above half brightness) inside [x0, x1) x [y0, y1)
    static int Lit(const std::vector<int>& v, int x0, int y0, int x1, int y1)
    {
        // The upper bounds are exclusive, so neighbouring regions share no pixel. Nothing is range
        // checked: the region must lie inside the frame, and v must not be empty.
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                n += v[(size_t)y * Width + x] > 127 ? 1 : 0;
        return n;
    }
    /// draws one text in its own frame and returns the pixels
    std::vector<int> Drawn(const char* text, const rectangle& r, int flags, bool immediate)
    {
        std::vector<int> v;
        // An empty result means the frame could not begin. Callers assert on that before Lit
        // indexes into the vector.
        if (!this->Begin())
            return v;
        this->gfx->DrawText(text, vector4(1.0f, 1.0f, 1.0f, 1.0f), r, flags, immediate);
        if (!immediate)
            this->gfx->DrawTextBuffer();
        // Grabbed before End, while the frame is still open.
        v = this->Grab();
        this->End();
        return v;
    }

    // One reference per entry. back() is the font made last, which some tests use to make it
    // current.
    std::vector<zFont2*> fonts;
};

// Measures without drawing: CalcRect is added and no quad list is passed. The length 0 sets no
// limit, so the whole text is laid out. The empty default rectangle is enough unless the flags
// need a width, as WordBreak does.
zD3D9Font::PixelRect
Bounds(zD3D9Font* f, const char* text, int flags, zD3D9Font::PixelRect r = { 0, 0, 0, 0 })
{
    zD3D9Font::PixelRect b;
    f->Layout(text, 0, r, flags | zD3D9Font::CalcRect, 0, &b);
    return b;
}
} // namespace

TEST_F(Text, ArialIsLiberationSansAndTheDefaultFontIsCurrent)
{
    zFont2* def = this->gfx->GetFont();
    ASSERT_NE(nullptr, def);
    EXPECT_STREQ("Default", def->GetName());
    zD3D9Font* d = (zD3D9Font*)def;
    // Only the file name is searched for, since the folder of the installed fonts differs between
    // systems.
    EXPECT_NE(std::string::npos, std::string(d->GetFontFile().Get()).find("LiberationSans-Bold.ttf"));
    EXPECT_EQ(16, d->GetPixelHeight());
    // below the minimum height of 12 the minimum is used
    zD3D9Font* small = this->Font("small", 10);
    EXPECT_EQ(12, small->GetPixelHeight());
    EXPECT_EQ(12, small->GetLineHeight());
    EXPECT_NE(std::string::npos, std::string(small->GetFontFile().Get()).find("LiberationSans-Regular.ttf"));
}

TEST_F(Text, MissingFontFileFailsToLoadWithoutStopping)
{
    zFontDesc d;
    d.SetFilename("/nonexistent/folder/nofont.ttf");
    zFont2* f = this->gfx->NewFont("nofont", d);
    // Made by hand because Font() expects the load to succeed. It is registered all the same, so
    // TearDown releases it.
    this->fonts.push_back(f);
    EXPECT_FALSE(f->Load());
    EXPECT_FALSE(f->IsLoaded());
    // a current font that cannot load draws and measures nothing
    this->gfx->SetFont(f);
    EXPECT_EQ(0.0f, this->gfx->GetTextExtent("abc").x);
    ASSERT_TRUE(this->Begin());
    this->gfx->DrawText("abc", vector4(1, 1, 1, 1), rectangle(vector2(0, 0), vector2(1, 1)), 0, true);
    EXPECT_EQ(0, Lit(this->Grab(), 0, 0, Width, Height));
    this->End();
}

TEST_F(Text, ExtentsMeasureBlanksAsFullStopsWithoutRasterising)
{
    zD3D9Font* f = this->Font("measure", 20);
    this->gfx->SetFont(f);
    vector2 a = this->gfx->GetTextExtent("a");
    vector2 aBlank = this->gfx->GetTextExtent("a ");
    vector2 aStop = this->gfx->GetTextExtent("a.");
    vector2 empty = this->gfx->GetTextExtent("");
    EXPECT_GT(aBlank.x, a.x);
    // A trailing blank adds the width of a full stop, so "a " measures exactly like "a.".
    EXPECT_FLOAT_EQ(aStop.x, aBlank.x);
    EXPECT_FLOAT_EQ(20.0f / Height, a.y);
    // An empty text still measures one pixel by one line, not zero.
    EXPECT_FLOAT_EQ(1.0f / Width, empty.x);
    EXPECT_FLOAT_EQ(20.0f / Height, empty.y);
    // two lines are twice as high
    EXPECT_FLOAT_EQ(40.0f / Height, this->gfx->GetTextExtent("a\nb").y);
    // Measuring works from metrics alone; the count would rise if an extent had rasterised a
    // glyph.
    EXPECT_EQ(0, f->GetNumRasterized());
    // no current font: (0, 0)
    this->gfx->SetFont(0);
    EXPECT_EQ(0.0f, this->gfx->GetTextExtent("a").x);
}

TEST_F(Text, LayoutFlags)
{
    zD3D9Font* f = this->Font("layout", 20);
    int a = Bounds(f, "a", 0).right;
    int space = Bounds(f, " ", 0).right;
    int tabStop = Bounds(f, "\t", zFont2::ExpandTabs).right;
    ASSERT_GT(a, 0);
    ASSERT_GT(space, 0);
    // Makes sure that a leading "a" ends well before the first stop; the sums below rely on it.
    ASSERT_GT(tabStop, 4 * a);

    // tabs: expanded to the next stop, otherwise nothing
    EXPECT_EQ(tabStop + a, Bounds(f, "a\ta", zFont2::ExpandTabs).right);
    EXPECT_EQ(tabStop + a, Bounds(f, "\ta", zFont2::ExpandTabs).right);
    EXPECT_EQ(2 * a, Bounds(f, "a\ta", 0).right);
    EXPECT_EQ(2 * tabStop, Bounds(f, "a\t\t", zFont2::ExpandTabs).right);

    // word break: at blanks, words never split, blanks at the break dropped
    zD3D9Font::PixelRect narrow = { 0, 0, 3 * a, 100 };
    struct Case
    {
        const char* text;
        int flags;
        int lines;
    } cases[] = {
        { "aa aa aa", zFont2::WordBreak, 3 },
        { "aa aa aa", 0, 1 },
        { "aaaaaaaa", zFont2::WordBreak, 1 },
        { "aa   aa", zFont2::WordBreak, 2 },
        { "a\nb", 0, 2 },
        { "a\r\nb", 0, 2 },
        { "a\n\nb", 0, 3 },
        { "a\n", 0, 2 },
    };
    for (const Case& c : cases)
    {
        zD3D9Font::PixelRect b = Bounds(f, c.text, c.flags, narrow);
        // A line is 20 pixels high, so the height gives the line count. "\r\n" is a single break,
        // and a final "\n" opens another, empty line.
        EXPECT_EQ(c.lines * 20, b.bottom - b.top) << c.text;
    }
    // Equals the bare width of "aa": a blank left at the end of a line would make it wider.
    EXPECT_EQ(2 * a, Bounds(f, "aa aa aa", zFont2::WordBreak, narrow).right);

    // alignment in a 200 x 100 rectangle
    zD3D9Font::PixelRect box = { 0, 0, 200, 100 };
    zD3D9Font::PixelRect b;
    struct Align
    {
        int flags;
        int left, top;
    } aligns[] = {
        { zFont2::Left | zFont2::Top, 0, 0 },
        { zFont2::Right, 200 - a, 0 },
        { zFont2::Center, (200 - a) / 2, 0 },
        { zFont2::Bottom, 0, 80 },
        { zFont2::VCenter, 0, 40 },
        { zFont2::Center | zFont2::VCenter, (200 - a) / 2, 40 },
    };
    for (const Align& al : aligns)
    {
        // No CalcRect here, so the bounds come back at their aligned place in the box. For one
        // 20-pixel line, Bottom gives 100 - 20 = 80 and VCenter (100 - 20) / 2 = 40.
        f->Layout("a", 0, box, al.flags, 0, &b);
        EXPECT_EQ(al.left, b.left) << al.flags;
        EXPECT_EQ(al.top, b.top) << al.flags;
    }
    EXPECT_EQ(0, f->GetNumRasterized());
}

TEST_F(Text, DrawnTextIsClippedWrappedAndAligned)
{
    this->Font("draw", 20);
    this->gfx->SetFont(this->fonts.back());
    rectangle left(vector2(0.0f, 0.0f), vector2(0.5f, 1.0f));
    std::vector<int> v = this->Drawn("Hello", left, 0, true);
    ASSERT_FALSE(v.empty());
    // The rectangle is the left 128 columns and one line takes rows 0 to 19. The threshold of 20
    // lit pixels proves that text is there without depending on exact glyph shapes.
    EXPECT_GT(Lit(v, 0, 0, 128, 20), 20);
    EXPECT_EQ(0, Lit(v, 0, 20, Width, Height));
    EXPECT_EQ(0, Lit(v, 128, 0, Width, Height));

    // right-aligned and at the bottom of the right half
    rectangle right(vector2(0.5f, 0.0f), vector2(1.0f, 1.0f));
    v = this->Drawn("Hello", right, zFont2::Right | zFont2::Bottom, true);
    // Bottom alignment puts the line in rows 64 - 20 = 44 to 63, and Right puts it against column
    // 255.
    EXPECT_GT(Lit(v, 192, 44, Width, Height), 20);
    EXPECT_EQ(0, Lit(v, 0, 0, Width, 44));

    // clipped to a rectangle a few pixels high, unless NoClip
    rectangle thin(vector2(0.0f, 0.0f), vector2(1.0f, 8.0f / Height));
    v = this->Drawn("Hello", thin, 0, true);
    EXPECT_GT(Lit(v, 0, 0, Width, 8), 0);
    EXPECT_EQ(0, Lit(v, 0, 8, Width, Height));
    v = this->Drawn("Hello", thin, zFont2::NoClip, true);
    // Rows 8 to 19 hold the part of the line that the clipped draw above cut off.
    EXPECT_GT(Lit(v, 0, 8, Width, 20), 0);

    // wrapped into a narrow column: a second line shows
    rectangle column(vector2(0.0f, 0.0f), vector2(60.0f / Width, 1.0f));
    v = this->Drawn("Hello world", column, zFont2::WordBreak, true);
    EXPECT_GT(Lit(v, 0, 20, 60, 40), 10);
    v = this->Drawn("Hello world", column, 0, true);
    EXPECT_EQ(0, Lit(v, 0, 20, Width, Height));
}

TEST_F(Text, UnderlineAndMissingStylesAreDrawn)
{
    // an underline runs under the whole text, below the baseline
    zFontDesc d;
    d.SetHeight(20);
    d.SetUnderline(true);
    zD3D9Font* under = (zD3D9Font*)this->gfx->NewFont("under", d);
    this->fonts.push_back(under);
    ASSERT_TRUE(under->Load());
    zD3D9Font* plain = this->Font("plain", 20);
    rectangle all(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f));
    this->gfx->SetFont(plain);
    const int textWidth = (int)(this->gfx->GetTextExtent("ace").x * Width);
    std::vector<int> v = this->Drawn("ace", all, 0, true);
    ASSERT_FALSE(v.empty());
    const int baseline = 16; // the ascent of a 20-pixel Liberation Sans cell
    // "ace" has no descenders, but round letters may dip slightly below the baseline, hence up to
    // two pixels.
    EXPECT_LE(Lit(v, 0, baseline + 1, Width, Height), 2);
    this->gfx->SetFont(under);
    v = this->Drawn("ace", all, 0, true);
    // An underline lights about one pixel per column of the text; two may be missing at its ends.
    EXPECT_GE(Lit(v, 0, baseline + 1, Width, 20), textWidth - 2);
    EXPECT_EQ(0, Lit(v, textWidth + 1, 0, Width, Height));
    // The underlined font is current here and measures the same as the plain one: the line adds no
    // width.
    EXPECT_FLOAT_EQ(this->gfx->GetTextExtent("ace").x, (float)(textWidth) / Width);

    // a font file without a bold face gets emboldened outlines
    zFontDesc regular;
    regular.SetHeight(20);
    // Naming the regular file directly leaves the bold request no other face to pick, so the
    // weight has to come from the outlines. The wider extent below shows that it did.
    regular.SetFilename(plain->GetFontFile().Get());
    zFontDesc heavy = regular;
    heavy.SetWeight(zFontDesc::Bold);
    zD3D9Font* r = (zD3D9Font*)this->gfx->NewFont("fileRegular", regular);
    zD3D9Font* h = (zD3D9Font*)this->gfx->NewFont("fileBold", heavy);
    this->fonts.push_back(r);
    this->fonts.push_back(h);
    ASSERT_TRUE(r->Load());
    ASSERT_TRUE(h->Load());
    EXPECT_EQ(r->GetFontFile(), h->GetFontFile());
    this->gfx->SetFont(r);
    float thin = this->gfx->GetTextExtent("Halvane").x;
    this->gfx->SetFont(h);
    EXPECT_GT(this->gfx->GetTextExtent("Halvane").x, thin);
}

TEST_F(Text, BufferedTextWaitsForTheBufferAndMatchesImmediateText)
{
    this->Font("same", 20);
    this->gfx->SetFont(this->fonts.back());
    rectangle all(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f));
    ASSERT_TRUE(this->Begin());
    this->gfx->DrawText("queued", vector4(1, 1, 1, 1), all, 0, false);
    EXPECT_EQ(1, this->gfx->GetNumBufferedTexts());
    // The queued text must leave the frame black until DrawTextBuffer runs.
    EXPECT_EQ(0, Lit(this->Grab(), 0, 0, Width, Height));
    this->gfx->DrawTextBuffer();
    EXPECT_EQ(0, this->gfx->GetNumBufferedTexts());
    EXPECT_GT(Lit(this->Grab(), 0, 0, Width, Height), 20);
    this->End();

    // a Windows-1252 name and its UTF-8 form, each by both paths
    const char* ansi = "J\xfcrgen \x80";
    const char* utf8 = "J\xc3\xbcrgen \xe2\x82\xac";
    std::vector<int> reference = this->Drawn(ansi, all, 0, false);
    ASSERT_FALSE(reference.empty());
    // Guards the comparisons below: if the accented letter were drawn as a plain u, they could all
    // match and prove nothing.
    EXPECT_NE(this->Drawn("Jurgen \x80", all, 0, false), reference);
    EXPECT_EQ(reference, this->Drawn(ansi, all, 0, true));
    EXPECT_EQ(reference, this->Drawn(utf8, all, 0, true));
    EXPECT_EQ(reference, this->Drawn(utf8, all, 0, false));
}

TEST_F(Text, TwoFontsInOneBufferAndALostDeviceDropsTheBuffer)
{
    zD3D9Font* small = this->Font("small", 12);
    zD3D9Font* big = this->Font("big", 30, zFontDesc::Bold);
    rectangle top(vector2(0.0f, 0.0f), vector2(1.0f, 0.5f));
    rectangle bottom(vector2(0.0f, 0.5f), vector2(1.0f, 1.0f));
    ASSERT_TRUE(this->Begin());
    this->gfx->SetFont(small);
    this->gfx->DrawText("small", vector4(1, 0, 0, 1), top, 0, false);
    // The font changes while the first text is still queued, so the buffer has to remember a font
    // for each text.
    this->gfx->SetFont(big);
    this->gfx->DrawText("big", vector4(0, 1, 0, 1), bottom, 0, false);
    this->gfx->DrawTextBuffer();
    std::vector<unsigned char> px((size_t)Width * Height * 4);
    this->gfx->GetDevice().ReadPixels(0, 0, Width, Height, px.data());
    int red = 0, green = 0;
    for (int y = 0; y < Height; y++)
        for (int x = 0; x < Width; x++)
        {
            const unsigned char* p = &px[((size_t)y * Width + x) * 4];
            // Colour tells the two texts apart, and row 32 is where the top rectangle ends and the
            // bottom one starts.
            red += (p[0] > 127 && y < 32) ? 1 : 0;
            green += (p[1] > 127 && y >= 32) ? 1 : 0;
        }
    EXPECT_GT(red, 10);
    EXPECT_GT(green, 10);
    EXPECT_GT(small->GetNumRasterized(), 0);
    this->End();

    // text queued before a loss is not drawn after the reset
    ASSERT_TRUE(this->Begin());
    this->gfx->DrawText("lost", vector4(1, 1, 1, 1), top, 0, false);
    // The frame ends without DrawTextBuffer, so the text is still queued when the loss is
    // simulated.
    this->End();
    this->gfx->GetDevice().SimulateStatus(Platform::GLDevice::DeviceNotReset);
    ASSERT_TRUE(this->Begin());
    EXPECT_EQ(0, this->gfx->GetNumBufferedTexts());
    // Drawing an empty buffer is allowed and leaves the frame black.
    this->gfx->DrawTextBuffer();
    EXPECT_EQ(0, Lit(this->Grab(), 0, 0, Width, Height));
    this->End();
    EXPECT_EQ(zResource::Valid, big->GetState());
}

TEST_F(Text, LongImmediateTextIsCut)
{
    zD3D9Font* f = this->Font("long", 12);
    std::string text(3000, 'i');
    // Index 2047 is the first character past a cut at 2047, so a limit one too high would
    // rasterise a second glyph.
    text[2047] = 'W';
    zD3D9Font::PixelRect r = { 0, 0, 0, 0 };
    std::vector<zD3D9Font::Quad> quads;
    // NoClip is needed because the rectangle is empty. The explicit limit yields one quad for each
    // of the 2047 characters.
    f->Layout(text.c_str(), 2047, r, zFont2::NoClip, &quads, 0);
    EXPECT_EQ(2047u, quads.size());
    this->gfx->SetFont(f);
    ASSERT_TRUE(this->Begin());
    this->gfx->DrawText(text.c_str(), vector4(1, 1, 1, 1), rectangle(vector2(0, 0), vector2(1, 1)), 0, true);
    this->End();
    // 'i' and the glyphs of the default font; the 'W' past the cut never
    EXPECT_EQ(1, f->GetNumRasterized());
}

}  // namespace gfx2_text_test
