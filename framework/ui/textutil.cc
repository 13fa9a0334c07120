//------------------------------------------------------------------------------
//  textutil.cc
//------------------------------------------------------------------------------
#include "framework/ui/textutil.h"
#include <cmath>
#include <cstring>
#include <string>
#include "engine/gfx2/zgfxserver2.h"
#include "foundation/core/debug.h"

namespace Util
{
namespace
{
// Indexed by the Alignment value itself, so the order has to match the enum; FindAlignment walks
// it up to and including VCenter.
const char* const AlignmentNames[] = { "Invalid", "Left", "Right", "Center", "Bottom", "Top", "VCenter" };
// Indexed by Weight, Thin first; the same table serves both directions of the conversion, so a
// name changed here changes what StringToWeight accepts.
const char* const WeightNames[] = { "Thin", "Light", "Normal", "Bold", "ExtraBold" };

/// source[i, i + n) equals tag, and lies before end
bool
TagAt(const char* source, int i, int end, const char* tag)
{
    // The length test comes first, so memcmp never reads past end; a tag cut off by the range
    // simply does not match.
    int n = (int)strlen(tag);
    return i + n <= end && 0 == memcmp(source + i, tag, n);
}

// Gives 0 to 15, or -1 for a character that is no hex digit, which HexPair uses to tell a short or
// broken channel from a zero one.
int
HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// a colour channel of two characters: their leading hex digits, 0 without
float
HexPair(const char* p)
{
    int hi = HexDigit(p[0]);
    if (hi < 0)
        return 0.0f;
    int lo = HexDigit(p[1]);
    // One valid digit counts as the whole value, not as the high half: "80" gives 128 / 255 =
    // 0.502, while "8x" gives 8 / 255 = 0.031.
    int value = (lo < 0) ? hi : hi * 16 + lo;
    return (float)value / 255.0f;
}

/// the size of one display pixel in screen units
vector2
PixelSize()
{
    // Screen units run from 0 to 1 over the display, so at a width of 1024 one pixel is 1 / 1024.
    // The mode is asked for on each call, so a changed resolution is picked up.
    zDisplayMode2 mode = zGfxServer2::Instance()->GetDisplayMode();
    z_assert(mode.GetWidth() > 0);
    z_assert(mode.GetHeight() > 0);
    return vector2(1.0f / (float)mode.GetWidth(), 1.0f / (float)mode.GetHeight());
}

/// the extent of a text in a font
vector2
Measure(const char* text, zFont2* font)
{
    // The colour and width are mere fillers, since GetWordExtent reads only the text and the font.
    return TextUtil::GetWordExtent(TextUtil::Word(text, font, vector4(), 0.0f));
}
} // namespace

//------------------------------------------------------------------------------
TextUtil::Word::Word(const zString& t, zFont2* f, const vector4& c, float w) :
    text(t),
    width(w),
    color(c),
    numSpaces(0)
{
    this->font = f;
}

//------------------------------------------------------------------------------
zFont2*
TextUtil::Word::GetFont() const
{
    z_assert(this->font.isvalid());
    return this->font.get_unsafe();
}

//------------------------------------------------------------------------------
void
TextUtil::Word::SetNumSpaces(int i)
{
    z_assert(i >= 0);
    this->numSpaces = i;
}

//------------------------------------------------------------------------------
void
TextUtil::Line::AddWord(const Word& w)
{
    // The word's width is added as it is now, so it must be measured and set before the word is
    // added.
    this->words.Append(w);
    this->width += w.GetWidth();
}

//------------------------------------------------------------------------------
void
TextUtil::Line::Clear()
{
    this->words.Clear();
    this->width = 0.0f;
}

//------------------------------------------------------------------------------
void
TextUtil::TextFormatStack::PushFont(int index)
{
    z_assert(index >= 0);
    this->fontStack.Append(index);
}

//------------------------------------------------------------------------------
void
TextUtil::TextFormatStack::PopFont()
{
    // Popping an empty stack asserts; ApplyMarkup checks for that before it calls this.
    int index = (int)this->fontStack.Size() - 1;
    z_assert(index >= 0);
    this->fontStack.EraseIndex(index);
}

//------------------------------------------------------------------------------
void
TextUtil::TextFormatStack::RemoveFont(int index)
{
    // The index is a position counted from the bottom of the stack, not a font number: with fonts
    // 1 and 3 pushed in that order, index 0 removes font 1.
    z_assert_as(this->fontStack.Size() > 0, "fontStack.Size() > 0");
    z_assert_as(index >= 0 && index < this->fontStack.Size(), "index >= 0 && index < fontStack.Size()");
    this->fontStack.EraseIndex(index);
}

//------------------------------------------------------------------------------
int
TextUtil::TextFormatStack::TopFont() const
{
    z_assert(this->fontStack.Size() > 0);
    return this->fontStack.Back();
}

//------------------------------------------------------------------------------
void
TextUtil::TextFormatStack::PushColor(const vector4& c)
{
    this->colorStack.Append(c);
}

//------------------------------------------------------------------------------
void
TextUtil::TextFormatStack::PopColor()
{
    int index = (int)this->colorStack.Size() - 1;
    z_assert(index >= 0);
    this->colorStack.EraseIndex(index);
}

//------------------------------------------------------------------------------
void
TextUtil::TextFormatStack::RemoveColor(int index)
{
    z_assert(this->colorStack.Size() > 0);
    z_assert(index >= 0 && index < this->colorStack.Size());
    this->colorStack.EraseIndex(index);
}

//------------------------------------------------------------------------------
const vector4&
TextUtil::TextFormatStack::TopColor() const
{
    // The reference points into the stack's own array, so it must not be held across a push or
    // pop.
    z_assert(this->colorStack.Size() > 0);
    return this->colorStack.Back();
}

//------------------------------------------------------------------------------
bool
TextUtil::FindAlignment(const zString& str, Alignment& a)
{
    // The match is exact and case-sensitive. "Invalid" is a name like the others and returns true;
    // on failure the caller's value stays untouched.
    for (int i = 0; i <= VCenter; i++)
    {
        if (0 == strcmp(str.Get(), AlignmentNames[i]))
        {
            a = (Alignment)i;
            return true;
        }
    }
    return false;
}

TextUtil::Alignment
TextUtil::StringToAlignment(const zString& str)
{
    // Stays Invalid when no name matches, because FindAlignment writes its result only on success.
    Alignment a = Invalid;
    if (!FindAlignment(str, a))
    {
        z_error("TextUtil: The AlignmentString \"%s\" is unknown!", Core::QuotedText(str.Get()).Get());
    }
    return a;
}

//------------------------------------------------------------------------------
const char*
TextUtil::AlignmentToString(Alignment a)
{
    if (a < Invalid || a > VCenter)
    {
        z_error("TextUtil: Unknown Alignment found");
    }
    return AlignmentNames[a];
}

//------------------------------------------------------------------------------
const char*
TextUtil::WeightToString(Weight w)
{
    // Only the upper bound is asserted; a value below Thin is accepted and reads as "Normal".
    z_assert(w <= ExtraBold);
    return (w < Thin) ? WeightNames[Normal] : WeightNames[w];
}

//------------------------------------------------------------------------------
TextUtil::Weight
TextUtil::StringToWeight(const zString& str)
{
    z_assert(str != " ");
    for (int i = 0; i <= ExtraBold; i++)
    {
        if (0 == strcmp(str.Get(), WeightNames[i]))
        {
            return (Weight)i;
        }
    }
    // An unknown name is no error here, unlike in StringToAlignment: it quietly becomes Normal.
    return Normal;
}

//------------------------------------------------------------------------------
void
TextUtil::AlignToPixels(rectangle& r)
{
    vector2 px = PixelSize();
    // Subtracting the remainder moves each edge to a whole pixel towards zero. Edges move
    // independently, so the size may change: edges at 10.6 and 20.2 pixels become 10 and 20, a
    // width of 10 instead of 9.6.
    r.vmin.x -= fmodf(r.vmin.x, px.x);
    r.vmax.x -= fmodf(r.vmax.x, px.x);
    r.vmin.y -= fmodf(r.vmin.y, px.y);
    r.vmax.y -= fmodf(r.vmax.y, px.y);
}

//------------------------------------------------------------------------------
/**
    A tag is recognised only when it lies wholly inside the range; a cut
    off tag, or a colour tag of another length, stays inside a text token.
*/
Util::Array<zString>
TextUtil::Tokenize(const zString& source, int from, int num)
{
    z_assert(from >= 0);
    z_assert(num >= 0);
    z_assert(num + from <= source.Length());
    const char* s = source.Get();
    int end = from + num;
    Util::Array<zString> tokens;
    // Start of the text not yet emitted. Plain bytes gather between cut and i until a tag or the
    // end flushes them, so the tokens joined together give back the range unchanged.
    int cut = from;
    int i = from;
    while (i < end)
    {
        // Stays 0 when no tag starts at i. For a colour tag the 15-byte length is checked before
        // the fixed offsets are read: '#' at 7, six digits at 8 to 13, '>' at 14. The digits
        // themselves are not checked here.
        int tagLen = 0;
        if (TagAt(s, i, end, "<nbsp>"))
            tagLen = 6;
        else if (TagAt(s, i, end, "<color=") && i + 15 <= end && '#' == s[i + 7] && '>' == s[i + 14])
            tagLen = 15;
        else if (TagAt(s, i, end, "</color>"))
            tagLen = 8;
        else if (TagAt(s, i, end, "<i>") || TagAt(s, i, end, "<b>"))
            tagLen = 3;
        else if (TagAt(s, i, end, "</i>") || TagAt(s, i, end, "</b>"))
            tagLen = 4;
        if (0 == tagLen)
        {
            i++;
            continue;
        }
        // Skips the empty token that would otherwise arise between two adjacent tags or before a
        // leading one.
        if (i > cut)
        {
            tokens.Append(source.ExtractRange(cut, i - cut));
        }
        tokens.Append(source.ExtractRange(i, tagLen));
        i += tagLen;
        cut = i;
    }
    // Appended even when nothing is left, so the result is never empty: "a<b>" gives "a", "<b>"
    // and an empty token. BuildLines relies on this when it takes the last word of a segment.
    tokens.Append(source.ExtractRange(cut, end - cut));
    return tokens;
}

//------------------------------------------------------------------------------
/**
    A tag runs from a "<" to the next ">" (or the text's end). Consumed
    tags are cut out and scanning goes on where they began; the styles and
    colours they open reach the following words through the stack.

    A colour tag is exactly "<color=#rrggbb>" (15 bytes); any other tag
    that begins like one stays as text, with a warning.
*/
void
TextUtil::ApplyMarkup(Word& w, const FontSet& fonts, TextFormatStack& stack)
{
    std::string s = w.GetText().Get();
    size_t i = 0;
    while (std::string::npos != (i = s.find('<', i)))
    {
        size_t close = s.find('>', i + 1);
        if (std::string::npos == close)
        {
            // The '<' just found guarantees at least one byte, so this cannot underflow. Such a
            // tag lacks its '>' and matches none of the forms below, so it stays as text.
            close = s.size() - 1;
        }
        const std::string tag = s.substr(i, close - i + 1);
        bool consumed = false;
        const char* replacement = "";
        if ("<b>" == tag)
        {
            const Util::Array<int>& fs = stack.GetFontStack();
            // Font numbers are 0 regular, 1 bold, 2 italic and 3 bold italic. Bold opened directly
            // inside italic therefore pushes 3, otherwise 1.
            stack.PushFont((!fs.IsEmpty() && 2 == stack.TopFont()) ? 3 : 1);
            w.SetFont(fonts[stack.TopFont()].get_unsafe());
            consumed = true;
        }
        else if ("<i>" == tag)
        {
            const Util::Array<int>& fs = stack.GetFontStack();
            // The mirror case: "<b><i>" pushes 1, then 3, so "</i>" uncovers bold again and "</b>"
            // uncovers the regular font.
            stack.PushFont((!fs.IsEmpty() && 1 == stack.TopFont()) ? 3 : 2);
            w.SetFont(fonts[stack.TopFont()].get_unsafe());
            consumed = true;
        }
        else if ("</b>" == tag || "</i>" == tag)
        {
            bool bold = ("</b>" == tag);
            int style = bold ? 1 : 2;
            bool empty = stack.GetFontStack().IsEmpty();
            // Font 3 is accepted by either closing tag, since it stands for both styles at once.
            if (!empty && (style == stack.TopFont() || 3 == stack.TopFont()))
            {
                consumed = true;
            }
            else if (bold)
            {
                z_printf("WARNING: Invalid TextToken: </b> \n Check your text syntax! \n Text parsing might crash.\n");
            }
            else
            {
                z_printf("Invalid TextToken: </i> \n Check your text syntax! \n Text parsing might crash.\n");
            }
            // PopFont asserts on an empty stack, so a closing tag with no font open leaves only
            // the warning.
            if (!empty)
            {
                stack.PopFont();
            }
        }
        else if (std::string::npos != tag.find("<color="))
        {
            // exactly "<color=#rrggbb>": anything else stays text
            if (15 != tag.size() || 0 != tag.compare(0, 8, "<color=#") || '>' != tag.back())
            {
                z_printf("WARNING: Invalid TextToken: a colour tag of %d bytes \n Check your text syntax! \n "
                         "It is shown as text.\n",
                         (int)tag.size());
            }
            else
            {
                const size_t hash = 7;
                const char* digits = tag.c_str() + hash + 1;
                const Util::Array<vector4>& colors = stack.GetColorStack();
                // The tag carries no alpha, so it comes from the bottom entry, the base colour.
                // With a base alpha of 0.5, "<color=#ff8000>" gives (1, 0.502, 0, 0.5), however
                // deeply it is nested.
                float alpha = colors.IsEmpty() ? 1.0f : colors.Front().w;
                vector4 c(HexPair(digits), HexPair(digits + 2), HexPair(digits + 4), alpha);
                stack.PushColor(c);
                w.SetColor(c);
                consumed = true;
            }
        }
        else if ("</color>" == tag)
        {
            // The bottom entry is the base colour pushed by BuildLines and must survive, because
            // TopColor asserts on an empty stack.
            if (stack.GetColorStack().Size() > 1)
            {
                stack.PopColor();
                consumed = true;
            }
            else
            {
                z_printf("WARNING: Invalid TextToken: </color> \n Check your text syntax! \n Color is set to default "
                         "color.\n");
            }
        }
        else if ("<nbsp>" == tag)
        {
            // Turned into a blank only now, after BuildLines has cut the text at blanks, so
            // "10<nbsp>km" stays one segment and is never wrapped in the middle.
            replacement = " ";
            consumed = true;
        }

        if (consumed)
        {
            s.replace(i, tag.size(), replacement);
        }
        else
        {
            // Steps over the '<' that stays as text; without this the search would find it again
            // forever.
            i++;
        }
    }
    w.SetText(s.c_str());
}

//------------------------------------------------------------------------------
vector2
TextUtil::GetWordExtent(const Word& w)
{
    z_assert_as(w.HasFont(), "w.GetFont()");
    // Words left empty by a consumed tag are common, and take no width. The font is still required
    // for them by the assert above.
    if (w.GetText().IsEmpty())
    {
        return vector2(0.0f, 0.0f);
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    // Measuring needs the font selected in the graphics server, so the one in use is remembered
    // and put back afterwards.
    zRef<zFont2> previous(gfx->GetFont());
    gfx->SetFont(w.GetFont());
    vector2 extent = gfx->GetTextExtent(w.GetText());
    gfx->SetFont(previous.get_unsafe());
    return extent;
}

//------------------------------------------------------------------------------
/**
    The text is cut into segments at blanks and line breaks; a segment's
    words move to the next line as a whole, and the blanks behind it count
    on its last word. A closed line loses its trailing blanks and gains one
    pixel; the last line is kept as it is.
*/
Util::Array<TextUtil::Line>
TextUtil::BuildLines(const zString& text, const rectangle& rect, const FontSet& fonts, const vector4& color,
                     bool wordBreak)
{
    // Styles 0 to 3 index this set directly, so all four fonts must be there.
    z_assert(4 <= fonts.Size());
    z_assert(!text.IsEmpty());
    TextFormatStack stack;
    // One stack serves the whole text, so a style or colour opened on one line carries on into the
    // next until it is closed.
    stack.PushColor(color);
    // Blanks between segments are counted, not stored as words, and take the regular font's width
    // whatever style surrounds them.
    const float blankWidth = Measure(" ", fonts[0].get_unsafe()).x;
    const float pixel = PixelSize().x;
    const float rectWidth = rect.vmax.x - rect.vmin.x;
    Util::Array<Line> lines;
    Line line;
    int trailingBlanks = 0;
    auto closeLine = [&]() {
        // For example, words of 40 pixels with two counted blanks of 4 make 48; closing the line
        // gives 48 - 8 + 1 = 41.
        line.SetWidth(line.GetWidth() - blankWidth * (float)trailingBlanks + pixel);
        lines.Append(line);
        line.Clear();
        trailingBlanks = 0;
    };

    const char* s = text.Get();
    const int len = text.Length();
    int p = 0;
    while (p < len)
    {
        // one segment: up to a blank, a line break or the end
        const int segStart = p;
        int segEnd = len;
        bool endsLine = false;
        while (p < len)
        {
            if (' ' == s[p])
            {
                segEnd = p;
                break;
            }
            if ('\n' == s[p])
            {
                segEnd = p;
                p += 1;
                endsLine = true;
                break;
            }
            // A backslash followed by the letter n or r, two bytes of plain text, also breaks the
            // line; both bytes are skipped.
            if ('\\' == s[p] && p + 1 < len && ('n' == s[p + 1] || 'r' == s[p + 1]))
            {
                segEnd = p;
                p += 2;
                endsLine = true;
                break;
            }
            p++;
        }
        int blanks = 0;
        // Blanks after a line break are left for the next round, where they follow an empty
        // segment and so indent the new line.
        if (!endsLine)
        {
            while (p < len && ' ' == s[p])
            {
                blanks++;
                p++;
            }
        }

        // Recognised tags contain no blank, so cutting the text at blanks first cannot split one.
        Util::Array<zString> tokens = Tokenize(text, segStart, segEnd - segStart);
        Util::Array<Word> words;
        float segWidth = 0.0f;
        for (const zString& token : tokens)
        {
            // The word starts with the style in force before its token. In "a<b>b" the tag becomes
            // an empty word that pushes font 1, and the following "b" picks it up here.
            int style = stack.GetFontStack().IsEmpty() ? 0 : stack.TopFont();
            Word w(token, fonts[style].get_unsafe(), stack.TopColor(), 0.0f);
            ApplyMarkup(w, fonts, stack);
            // Measured after the markup is applied, which may have removed text or changed the
            // font.
            w.SetWidth(GetWordExtent(w).x);
            segWidth += w.GetWidth();
            words.Append(w);
        }
        words.Back().SetNumSpaces(blanks);

        // a word wider than the rectangle starts no empty line of its own
        if (wordBreak && segWidth > 0.0f && line.GetWidth() > 0.0f && (rectWidth + pixel) < (line.GetWidth() + segWidth))
        {
            // One pixel of tolerance is allowed: in a rectangle of 100 pixels with 60 used, a
            // segment of 41 still fits and one of 42 wraps. Segments of zero width, such as lone
            // tags, never cause a wrap.
            closeLine();
        }
        for (const Word& w : words)
        {
            line.AddWord(w);
        }
        // The blanks widen the line but not the word, which only knows their number. This must
        // follow AddWord, which adds to the same total.
        line.SetWidth(line.GetWidth() + blankWidth * (float)blanks);
        trailingBlanks = blanks;
        if (endsLine)
        {
            closeLine();
        }
    }
    // A break at the very end has already closed its line, so "a\n" gives one line, while "a\n\nb"
    // gives three, the middle one holding a single empty word.
    if (!line.GetWords().IsEmpty())
    {
        lines.Append(line);
    }
    return lines;
}

//------------------------------------------------------------------------------
vector2
TextUtil::GetTextExtent(const zString& t, const rectangle& rect, const FontSet& fonts, const vector4& color,
                        int startPos, int endPos, bool wordBreak)
{
    if (-1 == endPos)
    {
        endPos = t.Length();
    }
    z_assert(endPos <= t.Length() && endPos >= startPos);
    // The start must lie on a byte of the text, so an empty text is not allowed here.
    z_assert(startPos >= 0 && startPos < t.Length());
    // Equal positions measure the one byte at startPos, which also keeps the range non-empty as
    // BuildLines demands.
    int num = (startPos == endPos) ? 1 : endPos - startPos;
    // Layout starts with a fresh stack, so tags opened before startPos have no effect on the
    // measured part.
    Util::Array<Line> lines = BuildLines(t.ExtractRange(startPos, num), rect, fonts, color, wordBreak);

    zFont2* font = fonts[0].get_unsafe();
    // Every line counts with this one height of the regular font, whatever styles it contains.
    const float lineHeight = Measure("Qg", font).y;
    const float blankWidth = Measure(" ", font).x;
    float width = 0.0f;
    float height = 0.0f;
    if (wordBreak)
    {
        for (const Line& l : lines)
        {
            width = (l.GetWidth() > width) ? l.GetWidth() : width;
        }
        height = (float)lines.Size() * lineHeight;
    }
    else
    {
        // BuildLines still splits at line breaks without word break; here those lines are measured
        // side by side with a blank between them. Lines of 40 and 30 pixels with a blank of 4 give
        // 74, at the height of one line.
        for (IndexT i = 0; i < lines.Size(); i++)
        {
            width += lines[i].GetWidth() + ((i > 0) ? blankWidth : 0.0f);
        }
        height = lineHeight;
    }
    vector2 px = PixelSize();
    // Cuts to whole pixels and then adds one, so the text is never larger than the result: 40.3
    // pixels become 41, and so does an exact 40.
    width = width - fmodf(width, px.x) + px.x;
    height = height - fmodf(height, px.y) + px.y;
    return vector2(width, height);
}
} // namespace Util
