// Font files found through fontconfig, and the styles a face lacks drawn
// by changing its outlines.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/font/fontface.h"

namespace
{
using Platform::FontFace;

std::string
FileOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

/// coverage of one character and its metrics
struct Glyph
{
    FontFace::Metrics m;
    std::vector<unsigned char> px;
    long Sum() const
    {
        long s = 0;
        for (unsigned char c : px)
            s += c;
        return s;
    }
    /// the mean column of the covered pixels of a row
    double Column(int row) const
    {
        double sum = 0.0, weight = 0.0;
        for (int x = 0; x < m.width; x++)
        {
            sum += x * (double)px[(size_t)row * m.width + x];
            weight += px[(size_t)row * m.width + x];
        }
        return weight > 0.0 ? sum / weight : -1.0;
    }
};

Glyph
Draw(FontFace& f, uint32_t cp)
{
    Glyph g;
    EXPECT_TRUE(f.Rasterize(cp, &g.m, &g.px));
    return g;
}

const std::string Regular = Platform::FindFontFile("Arial", 400, false, 0);
} // namespace

TEST(FontFiles, TypeFacesResolveThroughFontconfig)
{
    struct Case
    {
        const char* face;
        int weight;
        bool italic;
        const char* file;
    } cases[] = {
        { "Arial", 400, false, "LiberationSans-Regular.ttf" },
        { "arial", 700, false, "LiberationSans-Bold.ttf" },
        { "Arial", 800, true, "LiberationSans-BoldItalic.ttf" },
        { "Arial", 100, true, "LiberationSans-Italic.ttf" },
        { "Times New Roman", 400, false, "LiberationSerif-Regular.ttf" },
        { "Courier New", 700, false, "LiberationMono-Bold.ttf" },
        { "Liberation Sans", 400, false, "LiberationSans-Regular.ttf" },
        // a face by other letter case and blanks is that face
        { " timesNEW  roman ", 400, false, "LiberationSerif-Regular.ttf" },
        { "CourierNew", 700, false, "LiberationMono-Bold.ttf" },
        { "liberationserif", 400, false, "LiberationSerif-Regular.ttf" },
        // a face nobody has, and none at all, are Liberation Sans
        { "No Such Face Anywhere", 700, false, "LiberationSans-Bold.ttf" },
        { "", 400, false, "LiberationSans-Regular.ttf" },
    };
    for (const Case& c : cases)
    {
        std::string error;
        std::string path = Platform::FindFontFile(c.face, c.weight, c.italic, &error);
        EXPECT_EQ(c.file, FileOf(path)) << c.face << " " << c.weight << " " << error;
    }
}

TEST(FontFaces, MissingBoldAndItalicAreSynthesised)
{
    ASSERT_FALSE(Regular.empty());
    const std::string boldFile = Platform::FindFontFile("Arial", 700, false, 0);
    std::string error;
    FontFace plain, bold, synthBold, synthItalic;
    FontFace::Style b;
    b.bold = true;
    FontFace::Style i;
    i.italic = true;
    ASSERT_TRUE(plain.Open(Regular.c_str(), 40, true, FontFace::Style(), &error)) << error;
    ASSERT_TRUE(bold.Open(boldFile.c_str(), 40, true, b, &error)) << error;
    ASSERT_TRUE(synthBold.Open(Regular.c_str(), 40, true, b, &error)) << error;
    ASSERT_TRUE(synthItalic.Open(Regular.c_str(), 40, true, i, &error)) << error;
    // a bold face is used as it is
    EXPECT_FALSE(bold.IsSyntheticBold());
    EXPECT_FALSE(plain.IsSyntheticBold());
    EXPECT_TRUE(synthBold.IsSyntheticBold());
    EXPECT_TRUE(synthItalic.IsSyntheticItalic());
    EXPECT_FALSE(synthItalic.IsSyntheticBold());

    // emboldened: wider strokes, a wider advance, and measuring agrees with drawing
    Glyph p = Draw(plain, 'l'), sb = Draw(synthBold, 'l');
    EXPECT_GT(sb.Sum(), p.Sum() * 5 / 4);
    EXPECT_GT(sb.m.advance, p.m.advance);
    FontFace::Metrics measured;
    EXPECT_TRUE(synthBold.GetMetrics('l', &measured));
    EXPECT_EQ(sb.m.advance, measured.advance);

    // slanted: the top of an upright stroke lies right of its bottom
    Glyph upright = Draw(plain, 'l'), slanted = Draw(synthItalic, 'l');
    ASSERT_GT(slanted.m.height, 10);
    EXPECT_NEAR(upright.Column(1), upright.Column(upright.m.height - 2), 0.5);
    EXPECT_GT(slanted.Column(1), slanted.Column(slanted.m.height - 2) + 3.0);
}

TEST(FontFaces, UnderlineLiesInsideTheCellBelowTheBaseline)
{
    std::string error;
    FontFace::Style u;
    u.underline = true;
    for (int height : { 12, 20, 64 })
    {
        FontFace plain, underlined;
        ASSERT_TRUE(plain.Open(Regular.c_str(), height, true, FontFace::Style(), &error)) << error;
        ASSERT_TRUE(underlined.Open(Regular.c_str(), height, true, u, &error)) << error;
        EXPECT_EQ(0, plain.GetUnderlineThickness());
        EXPECT_GE(underlined.GetUnderlineThickness(), 1) << height;
        EXPECT_GE(underlined.GetUnderlineOffset(), 1) << height;
        EXPECT_LE(underlined.GetAscent() + underlined.GetUnderlineOffset() + underlined.GetUnderlineThickness(),
                  underlined.GetLineHeight())
            << height;
    }
    // an unreadable file is refused with a reason; the caller quotes the
    // path, which may be of any length
    FontFace none;
    EXPECT_FALSE(none.Open("/nonexistent/font.ttf", 12, true, u, &error));
    EXPECT_EQ("not a font file FreeType can scale", error);
}
