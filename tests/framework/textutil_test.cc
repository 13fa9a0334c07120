// Text layout and markup, measured with real fonts through the OpenGL device.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "framework/ui/textutil.h"
#include "printcapture.h"
#include "textfixture.h"

// kept to this file: the test files are compiled in batches
namespace textutil_test
{

namespace
{
using Util::TextUtil;

class TextLayout : public FrameworkTest::TextFixture
{
protected:
    /// "text:style+blanks" per word, lines apart by " | "; styles R B I X
    std::string Describe(const Util::Array<TextUtil::Line>& lines) const
    {
        std::string out;
        for (IndexT i = 0; i < lines.Size(); i++)
        {
            if (i > 0)
                out += " | ";
            const Util::Array<TextUtil::Word>& words = lines[i].GetWords();
            for (IndexT k = 0; k < words.Size(); k++)
            {
                const TextUtil::Word& w = words[k];
                if (k > 0)
                    out += " ";
                // The empty test must come first, since the next one reads the first character. A
                // non-breaking blank is a word of its own and prints as ' ', while an empty word,
                // such as a tag leaves behind, prints as ''.
                out += w.GetText().IsEmpty() ? "''" : (' ' == w.GetText()[0] ? "' '" : w.GetText().Get());
                out += ':';
                // Fonts are compared by pointer. A word whose font is none of the four gets no
                // letter after its colon, so a wrong font shows up as a mismatch in the string.
                for (int style = 0; style < 4; style++)
                    if (w.GetFont() == this->Font(style))
                        out += "RBIX"[style];
                if (w.GetNumSpaces() > 0)
                    out += "+" + std::to_string(w.GetNumSpaces());
            }
        }
        return out;
    }
    Util::Array<TextUtil::Line> Lines(const char* text, float rectWidth = 1.0f, bool wordBreak = false)
    {
        rectangle r(vector2(0.0f, 0.0f), vector2(rectWidth, 1.0f));
        return TextUtil::BuildLines(text, r, this->fonts, this->base, wordBreak);
    }
    /// the first word of the text in the lines
    static const TextUtil::Word* Find(const Util::Array<TextUtil::Line>& lines, const char* text)
    {
        // The whole word must match, not a part of it. The result points into the caller's lines,
        // so they have to be kept in a variable for as long as the word is used.
        for (const TextUtil::Line& l : lines)
            for (const TextUtil::Word& w : l.GetWords())
                if (w.GetText() == text)
                    return &w;
        return 0;
    }
    // Coordinates are fractions of the screen: 0.05 on 160 pixels is 8 and passes, 0.0505 is 8.08
    // and fails. The margin of a thousandth of a pixel only absorbs float rounding.
    static bool WholePixels(float v, int pixels) { return std::fabs(v * pixels - std::round(v * pixels)) < 1e-3f; }

    // The alpha is not 1, so a colour tag that replaced it instead of keeping it would be noticed.
    vector4 base = vector4(0.2f, 0.4f, 0.6f, 0.5f);
};

TEST(TextNames, AlignmentsAndWeightsByName)
{
    // The position in the array is the enum's number, with "Invalid" at 0. A value put into the
    // middle of the enum shifts the rest and fails here in both directions.
    const char* alignments[] = { "Invalid", "Left", "Right", "Center", "Bottom", "Top", "VCenter" };
    for (int i = 0; i < 7; i++)
    {
        EXPECT_EQ(i, TextUtil::StringToAlignment(alignments[i]));
        EXPECT_STREQ(alignments[i], TextUtil::AlignmentToString((TextUtil::Alignment)i));
    }
    EXPECT_DEATH(TextUtil::StringToAlignment("left"), "TextUtil: The AlignmentString \"left\" is unknown!");
    EXPECT_DEATH(TextUtil::AlignmentToString((TextUtil::Alignment)7), "TextUtil: Unknown Alignment found");

    const char* weights[] = { "Thin", "Light", "Normal", "Bold", "ExtraBold" };
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(i, TextUtil::StringToWeight(weights[i]));
        EXPECT_STREQ(weights[i], TextUtil::WeightToString((TextUtil::Weight)i));
    }
    // Weights are more lenient than alignments: -1, the empty string and the wrongly cased "bold"
    // all become Normal, whereas an unknown alignment name stops the program. A single blank and a
    // number past ExtraBold still assert.
    EXPECT_STREQ("Normal", TextUtil::WeightToString((TextUtil::Weight)-1));
    EXPECT_EQ(TextUtil::Normal, TextUtil::StringToWeight(""));
    EXPECT_EQ(TextUtil::Normal, TextUtil::StringToWeight("bold"));
    EXPECT_DEATH(TextUtil::StringToWeight(" "), "str != \" \"");
    EXPECT_DEATH(TextUtil::WeightToString((TextUtil::Weight)5), "w <= ExtraBold");
}

TEST(TextTokens, TagsAreCutOutOnlyWhenWhollyInTheRange)
{
    struct Case
    {
        const char* text;
        int from, num;
        const char* tokens;
    } cases[] = {
        { "a<b>b</b>c", 0, -1, "a|<b>|b|</b>|c" },
        { "x<i>", 0, -1, "x|<i>|" },
        { "<color=#ff0000>red</color>", 0, -1, "<color=#ff0000>|red|</color>|" },
        { "a<nbsp>b", 0, -1, "a|<nbsp>|b" },
        { "<color=#ff00>x<color=ff0000>", 0, -1, "<color=#ff00>x<color=ff0000>" },
        { "<x><B></b", 0, -1, "<x><B></b" },
        { "a<b>c", 0, 3, "a<b" },
        { "a<b>c", 1, 3, "<b>|" },
        { "abc", 1, 0, "" },
    };
    for (const Case& c : cases)
    {
        zString text(c.text);
        // A negative count stands for the whole text in this table only; Tokenize itself gets a
        // real length. With "a<b>c" and a count of 3 the range ends before the ">", so the tag
        // stays text; starting at 1 the same count covers all of "<b>".
        Util::Array<zString> tokens = TextUtil::Tokenize(text, c.from, c.num < 0 ? text.Length() : c.num);
        std::string joined;
        // A "|" at the end of an expected string means that the last token is empty, as after a
        // tag that closes the range.
        for (IndexT i = 0; i < tokens.Size(); i++)
            joined += (i ? "|" : "") + std::string(tokens[i].Get());
        EXPECT_EQ(c.tokens, joined) << c.text;
    }
    EXPECT_DEATH(TextUtil::Tokenize("abc", 2, 2), "num \\+ from <= source.Length\\(\\)");
    EXPECT_DEATH(TextUtil::Tokenize("abc", -1, 1), "from >= 0");
}

TEST_F(TextLayout, BoldAndItalicTagsChooseTheFontOfTheFollowingWords)
{
    struct Case
    {
        const char* text;
        const char* words;
    } cases[] = {
        { "a<b>b</b>c", "a:R '':B b:B '':B c:R" },
        { "<b><i>x</i></b>", "'':B '':X x:X '':X '':B '':R" },
        { "<i><b>x", "'':I '':X x:X" },
        // the third tag pushes bold over bold italic
        { "<b><i><b>x", "'':B '':X '':B x:B" },
        // a closing tag pops the top entry when it holds that style
        { "<b><i>x</b> y", "'':B '':X x:X '':X '':B+1 y:B" },
        // a bold line stays bold on the next line
        { "<b>a\nb</b> c", "'':B a:B | b:B '':B '':R+1 c:R" },
    };
    // An opening tag leaves an empty word in the new font, a closing tag one in the font before
    // the pop. In "<b><i>x</b> y" the "</b>" takes the bold italic entry off the top, its empty
    // word is still X, and y falls back to bold.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.words, this->Describe(this->Lines(c.text))) << c.text;
    }
    EXPECT_GT(this->Width("Halvane", 1), this->Width("Halvane", 0));
}

TEST_F(TextLayout, UnbalancedClosingTagsWarnAndStayVisible)
{
    FrameworkTest::PrintCapture capture;
    // the wrong closing tag still pops the italic: y is regular
    EXPECT_EQ("'':I x:I </b>:I '':R+1 y:R", this->Describe(this->Lines("<i>x</b> y")));
    EXPECT_NE(std::string::npos, capture.Text().find("WARNING: Invalid TextToken: </b> \n Check your text syntax!"));
    // Cleared between the steps, so that each search can only find the warning of its own text.
    capture.Clear();
    EXPECT_EQ("x:R </i>:R '':R", this->Describe(this->Lines("x</i>")));
    EXPECT_NE(std::string::npos, capture.Text().find("Invalid TextToken: </i> \n Check your text syntax!"));
    capture.Clear();
    Util::Array<TextUtil::Line> lines = this->Lines("x</color>");
    EXPECT_EQ("x:R </color>:R '':R", this->Describe(lines));
    EXPECT_NE(std::string::npos, capture.Text().find("WARNING: Invalid TextToken: </color> \n Check your text syntax! \n "
                                                     "Color is set to default color."));
    EXPECT_TRUE(Find(lines, "</color>")->GetColor().isequal(this->base, 0.0f));
}

TEST_F(TextLayout, ColourTagsKeepTheBaseAlpha)
{
    Util::Array<TextUtil::Line> lines = this->Lines("<color=#ff0000>red</color> base <color=#zz80FF>odd");
    EXPECT_TRUE(Find(lines, "red")->GetColor().isequal(vector4(1.0f, 0.0f, 0.0f, 0.5f), 1e-6f));
    EXPECT_TRUE(Find(lines, "base")->GetColor().isequal(this->base, 0.0f));
    // The digits are read pair by pair: "zz" is no number and gives 0, "80" gives 128 of 255, and
    // upper case "FF" gives 1. Alpha comes from the base colour.
    EXPECT_TRUE(Find(lines, "odd")->GetColor().isequal(vector4(0.0f, 128.0f / 255.0f, 1.0f, 0.5f), 1e-6f));

    // a tag without "#" or with short digits is ordinary text in the base colour
    lines = this->Lines("<color=ff0000>x <color=#ff00>y");
    ASSERT_NE(nullptr, Find(lines, "<color=ff0000>x"));
    EXPECT_TRUE(Find(lines, "<color=ff0000>x")->GetColor().isequal(this->base, 0.0f));
    EXPECT_NE(nullptr, Find(lines, "<color=#ff00>y"));
    // so is one longer than "<color=#rrggbb>", or cut off at the text's end, with a warning
    FrameworkTest::PrintCapture warned;
    lines = this->Lines("<color=#ff0000ff>z w<color=#00ff0");
    ASSERT_NE(nullptr, Find(lines, "<color=#ff0000ff>z"));
    EXPECT_TRUE(Find(lines, "<color=#ff0000ff>z")->GetColor().isequal(this->base, 0.0f));
    EXPECT_NE(nullptr, Find(lines, "w<color=#00ff0"));
    // A proper tag has 15 bytes: 8 for "<color=#", 6 digits and the ">". Eight digits make 17, and
    // five digits without the ">" make 13.
    EXPECT_NE(std::string::npos, warned.Text().find("a colour tag of 17 bytes")) << warned.Text();
    EXPECT_NE(std::string::npos, warned.Text().find("a colour tag of 13 bytes")) << warned.Text();

    // colours nest and carry over line breaks
    lines = this->Lines("<color=#00ff00>a<color=#0000ff>b</color>\nc</color>d");
    // Green is pushed, then blue. The first "</color>" uncovers green, which lasts through the
    // line break for "c", and the second uncovers the base colour for "d".
    EXPECT_TRUE(Find(lines, "b")->GetColor().isequal(vector4(0.0f, 0.0f, 1.0f, 0.5f), 0.0f));
    EXPECT_TRUE(Find(lines, "c")->GetColor().isequal(vector4(0.0f, 1.0f, 0.0f, 0.5f), 0.0f));
    EXPECT_TRUE(Find(lines, "d")->GetColor().isequal(this->base, 0.0f));
}

TEST_F(TextLayout, LineBreaksBlanksAndSegments)
{
    struct Case
    {
        const char* text;
        const char* words;
    } cases[] = {
        { "a\nb", "a:R | b:R" },
        { "a\\nb", "a:R | b:R" },
        { "a\\rb", "a:R | b:R" },
        { "a\rb\tc", "a\rb\tc:R" },
        { "a\\xb\\", "a\\xb\\:R" },
        { "a\n\nb", "a:R | '':R | b:R" },
        { "a\n", "a:R" },
        { "a  b", "a:R+2 b:R" },
        { "  a", "'':R+2 a:R" },
        { "a<nbsp>b c", "a:R ' ':R b:R+1 c:R" },
        { "x<b>", "x:R '':B '':B" },
    };
    // A backslash followed by n or r, as two characters, breaks the line like a real newline; a
    // real carriage return, a tab and any other backslash stay in the word. A newline at the very
    // end opens no further line, but two in a row leave a line with one empty word.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.words, this->Describe(this->Lines(c.text))) << c.text;
    }
    EXPECT_DEATH(this->Lines(""), "!text.IsEmpty\\(\\)");
}

TEST_F(TextLayout, LineWidthsCountBlanksAndClosedLinesLoseTrailingOnes)
{
    const float blank = this->Width(" ");
    const float px = this->Pixel();
    Util::Array<TextUtil::Line> lines = this->Lines("a  b");
    ASSERT_EQ(1, lines.Size());
    EXPECT_NEAR(this->Width("a") + 2 * blank + this->Width("b"), lines[0].GetWidth(), 1e-5f);
    EXPECT_GT(lines[0].GetWidth(), this->Width("ab"));

    // a closed line gains a pixel; the last one keeps its trailing blanks
    lines = this->Lines("a b\nc ");
    ASSERT_EQ(2, lines.Size());
    EXPECT_NEAR(this->Width("a") + blank + this->Width("b") + px, lines[0].GetWidth(), 1e-5f);
    EXPECT_NEAR(this->Width("c") + blank, lines[1].GetWidth(), 1e-5f);
}

TEST_F(TextLayout, WordBreakWrapsWholeSegmentsAtTheRectangle)
{
    const float blank = this->Width(" ");
    const float px = this->Pixel();
    // "a b" joined by a non-breaking blank fits, "c" does not
    const float fit = this->Width("a") + this->Width(" ") + this->Width("b");
    // Only plain blanks allow a break. "a", the non-breaking blank and "b" are moved as one
    // segment, so the line ends before "c".
    Util::Array<TextUtil::Line> lines = this->Lines("a<nbsp>b c", fit, true);
    EXPECT_EQ("a:R ' ':R b:R+1 | c:R", this->Describe(lines));
    ASSERT_EQ(2, lines.Size());
    // The word "b" still counts its blank (+1), but the closed line's width leaves it out and has
    // one pixel added.
    EXPECT_NEAR(fit + px, lines[0].GetWidth(), 1e-5f);
    // without word break the same rectangle keeps one line
    EXPECT_EQ(1, this->Lines("a<nbsp>b c", fit, false).Size());
    // a plain blank lets the words part
    EXPECT_EQ("a:R+1 | b:R+1 | c:R", this->Describe(this->Lines("a b c", this->Width("a") + blank, true)));

    // a first word wider than the rectangle stands on the first line, alone
    lines = this->Lines("Halvane", 0.01f, true);
    EXPECT_EQ("Halvane:R", this->Describe(lines));
    EXPECT_EQ("Halvane:R+1 | is:R", this->Describe(this->Lines("Halvane is", 0.01f, true)));
    // The tag's empty word has no width and stays on the first line, so the too wide word after it
    // opens no second one.
    EXPECT_EQ("'':B Halvane:B", this->Describe(this->Lines("<b>Halvane", 0.01f, true)));
    // markup alone has no width and never wraps
    EXPECT_EQ("'':B '':B", this->Describe(this->Lines("<b>", 0.0f, true)));
}

TEST_F(TextLayout, TextExtentsInWholePixels)
{
    rectangle wide(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f));
    const float blank = this->Width(" ");
    const float lineHeight = TextUtil::GetWordExtent(TextUtil::Word("Qg", this->Font(0), vector4(), 0.0f)).y;
    const float px = this->Pixel();
    ASSERT_GT(lineHeight, 0.0f);

    // without word break the lines count as one row one blank apart
    vector2 row = TextUtil::GetTextExtent("a\nb", wide, this->fonts, this->base, 0, -1, false);
    float raw = this->Width("a") + px + blank + this->Width("b");
    // The extent is rounded up to whole pixels: never less than the raw width and at most one
    // pixel more.
    EXPECT_TRUE(WholePixels(row.x, 160)) << row.x;
    EXPECT_GE(row.x, raw);
    EXPECT_LE(row.x, raw + px + 1e-6f);
    EXPECT_TRUE(WholePixels(row.y, 120));
    EXPECT_GE(row.y, lineHeight);
    EXPECT_LE(row.y, lineHeight + 1.0f / 120.0f + 1e-6f);

    // with it the widest line and one line height each
    vector2 stacked = TextUtil::GetTextExtent("a\nbbb", wide, this->fonts, this->base, 0, -1, true);
    EXPECT_GE(stacked.x, this->Width("bbb"));
    EXPECT_LE(stacked.x, this->Width("bbb") + px + 1e-6f);
    // Rounding happens once per extent, so the two may differ by a pixel. A line height of 7.4
    // pixels gives 8 for one row, doubled 16, but 14.8 rounded up to 15 for the two lines.
    EXPECT_NEAR(row.y * 2.0f, stacked.y, 1.0f / 120.0f + 1e-6f);

    // a range, and start == end measures one character
    vector2 part = TextUtil::GetTextExtent("xxWyy", wide, this->fonts, this->base, 2, 3, false);
    EXPECT_FLOAT_EQ(part.x, TextUtil::GetTextExtent("xxWyy", wide, this->fonts, this->base, 2, 2, false).x);
    EXPECT_LE(part.x, this->Width("W") + px + 1e-6f);
    EXPECT_DEATH(TextUtil::GetTextExtent("ab", wide, this->fonts, this->base, 2, -1, false),
                 "startPos >= 0 && startPos < t.Length\\(\\)");
    EXPECT_DEATH(TextUtil::GetTextExtent("ab", wide, this->fonts, this->base, 1, 3, false),
                 "endPos <= t.Length\\(\\) && endPos >= startPos");
}

TEST_F(TextLayout, MeasuringRestoresTheDeviceFontAndSnapsToPixels)
{
    // The device has one current font. Measuring must put it back, or whatever is drawn next would
    // use the measured one.
    this->gfx->SetFont(this->Font(3));
    EXPECT_GT(this->Width("x"), 0.0f);
    EXPECT_EQ(this->Font(3), this->gfx->GetFont());
    vector2 none = TextUtil::GetWordExtent(TextUtil::Word("", this->Font(0), vector4(), 0.0f));
    EXPECT_EQ(0.0f, none.x);
    EXPECT_EQ(0.0f, none.y);
    EXPECT_DEATH(TextUtil::GetWordExtent(TextUtil::Word("x", 0, vector4(), 0.0f)), "w.GetFont\\(\\)");

    rectangle r(vector2(0.0131f, 0.5004f), vector2(0.52f, 0.9001f));
    rectangle before = r;
    TextUtil::AlignToPixels(r);
    const float coords[4][3] = { { r.vmin.x, before.vmin.x, 160 }, { r.vmax.x, before.vmax.x, 160 },
                                 { r.vmin.y, before.vmin.y, 120 }, { r.vmax.y, before.vmax.y, 120 } };
    // Every edge is rounded down: 0.0131 of 160 pixels is 2.096 and becomes 2, that is 0.0125.
    for (const auto& c : coords)
    {
        EXPECT_TRUE(WholePixels(c[0], (int)c[2])) << c[0];
        EXPECT_LE(c[0], c[1]);
        EXPECT_GT(c[0], c[1] - 1.0f / c[2]);
    }
}

TEST(TextStacks, PushPopAndRemove)
{
    TextUtil::TextFormatStack s;
    EXPECT_DEATH(s.TopFont(), "this->fontStack.Size\\(\\) > 0");
    // A death test runs its statement in a child process, so the stack here is still empty for the
    // lines that follow.
    EXPECT_DEATH(s.PopFont(), "index >= 0");
    EXPECT_DEATH(s.PushFont(-1), "index >= 0");
    s.PushFont(1);
    s.PushFont(2);
    s.PushFont(3);
    s.RemoveFont(1);
    EXPECT_EQ(3, s.TopFont());
    s.PopFont();
    EXPECT_EQ(1, s.TopFont());
    EXPECT_DEATH(s.RemoveFont(1), "index >= 0 && index < fontStack.Size\\(\\)");
    s.PushColor(vector4(1, 0, 0, 1));
    s.PushColor(vector4(0, 1, 0, 1));
    // Index 0 is the entry pushed first: red goes and green stays on top.
    s.RemoveColor(0);
    EXPECT_TRUE(s.TopColor().isequal(vector4(0, 1, 0, 1), 0.0f));
    s.PopColor();
    EXPECT_DEATH(s.TopColor(), "this->colorStack.Size\\(\\) > 0");
    EXPECT_DEATH(TextUtil::Word().SetNumSpaces(-1), "i >= 0");
}
} // namespace

}  // namespace textutil_test
