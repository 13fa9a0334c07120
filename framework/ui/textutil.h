#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::TextUtil

    Text layout for the user interface, stateless: turns a text with inline
    markup into lines of words, each with its own font, colour and width,
    breaking lines at explicit line breaks ("\n" or the two characters
    backslash n / backslash r) and, when asked, where the text no longer
    fits a rectangle. Also measures texts, snaps rectangles to the pixel
    grid and converts the alignment and weight names of window layouts.

    Markup: "<b>" "</b>" "<i>" "</i>" "<color=#rrggbb>" "</color>" and
    "<nbsp>" (a blank that does not break the line). Anything else between
    "<" and ">" is ordinary text. Unbalanced closing tags print a warning
    and stay visible.

    Texts are UTF-8 byte strings; positions and lengths count bytes.
    Widths are fractions of the display width, heights of the display
    height, as the render server measures them. A font set holds at least
    four fonts: 0 regular, 1 bold, 2 italic, 3 bold italic.
*/
#include "engine/gfx2/zfont2.h"
#include "engine/kernel/zref.h"
#include "engine/mathlib/rectangle.h"
#include "engine/mathlib/vector2.h"
#include "engine/mathlib/vector4.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "foundation/util/fixedarray.h"

namespace Util
{
class TextUtil
{
public:
    /// horizontal and vertical alignments; Center is the last horizontal one
    enum Alignment
    {
        Invalid = 0,
        Left,
        Right,
        Center,
        Bottom,
        Top,
        VCenter,
    };
    enum Weight
    {
        Thin = 0,
        Light,
        Normal,
        Bold,
        ExtraBold,
    };
    /// fonts by style: 0 regular, 1 bold, 2 italic, 3 bold italic
    typedef Util::FixedArray<zRef<zFont2>> FontSet;

    /// a run of text in one font and colour
    class Word
    {
    public:
        Word() : width(0.0f), numSpaces(0) {}
        Word(const zString& text, zFont2* font, const vector4& color, float width);
        virtual ~Word() {}

        /// after markup, only the visible characters
        const zString& GetText() const { return this->text; }
        void SetText(const zString& t) { this->text = t; }
        /// asserts that the word has a font
        zFont2* GetFont() const;
        bool HasFont() const { return this->font.isvalid(); }
        void SetFont(zFont2* f) { this->font = f; }
        float GetWidth() const { return this->width; }
        void SetWidth(float w) { this->width = w; }
        const vector4& GetColor() const { return this->color; }
        void SetColor(const vector4& c) { this->color = c; }
        /// blanks that followed the word in the source text
        int GetNumSpaces() const { return this->numSpaces; }
        void SetNumSpaces(int i);

    private:
        zString text;
        zRef<zFont2> font;
        float width;
        vector4 color;
        int numSpaces;
    };

    class Line
    {
    public:
        Line() : width(0.0f) {}
        virtual ~Line() {}

        const Util::Array<Word>& GetWords() const { return this->words; }
        void SetWords(const Util::Array<Word>& w) { this->words = w; }
        /// appends a copy and adds its width to the line's
        void AddWord(const Word& w);
        /// no words, width 0
        void Clear();
        float GetWidth() const { return this->width; }
        void SetWidth(float w) { this->width = w; }

    private:
        Util::Array<Word> words;
        float width;
    };

    /// the styles and colours markup opened so far
    class TextFormatStack
    {
    public:
        virtual ~TextFormatStack() {}

        /// a style index: 1 bold, 2 italic, 3 bold italic
        void PushFont(int index);
        void PopFont();
        void RemoveFont(int index);
        int TopFont() const;
        /// empty means regular
        const Util::Array<int>& GetFontStack() const { return this->fontStack; }
        void SetFontStack(const Util::Array<int>& s) { this->fontStack = s; }

        void PushColor(const vector4& c);
        void PopColor();
        void RemoveColor(int index);
        const vector4& TopColor() const;
        /// the bottom entry is the base colour
        const Util::Array<vector4>& GetColorStack() const { return this->colorStack; }
        void SetColorStack(const Util::Array<vector4>& s) { this->colorStack = s; }

    private:
        Util::Array<int> fontStack;
        Util::Array<vector4> colorStack;
    };

    /// "Left", "Right"...; an unknown name is fatal
    static Alignment StringToAlignment(const zString& str);
    /// the alignment of that name; false (and a untouched) for another text
    static bool FindAlignment(const zString& str, Alignment& a);
    /// an unknown value is fatal
    static const char* AlignmentToString(Alignment a);
    /// "Thin" ... "ExtraBold"; a negative value gives "Normal"
    static const char* WeightToString(Weight w);
    /// an unknown or empty name gives Normal
    static Weight StringToWeight(const zString& str);
    /// lowers every coordinate to the display's pixel grid
    static void AlignToPixels(rectangle& r);
    /// the text runs and tags of source[from, from + num); the last token
    /// (possibly empty) is the text behind the last tag
    static Util::Array<zString> Tokenize(const zString& source, int from, int num);
    /// applies the word's tags to the format stack and the word (font,
    /// colour) and removes them from its text
    static void ApplyMarkup(Word& w, const FontSet& fonts, TextFormatStack& stack);
    /// width and height of the word in its font; (0, 0) when empty
    static vector2 GetWordExtent(const Word& w);
    /// the text laid out in lines; wraps at the rectangle's width when asked
    static Util::Array<Line> BuildLines(const zString& text, const rectangle& rect, const FontSet& fonts,
                                        const vector4& color, bool wordBreak);
    /// size of text[startPos, endPos) laid out, snapped up to whole pixels;
    /// endPos -1 is the text's end, startPos == endPos one character;
    /// without word break the lines count as one row
    static vector2 GetTextExtent(const zString& t, const rectangle& rect, const FontSet& fonts, const vector4& color,
                                 int startPos, int endPos, bool wordBreak);
};
} // namespace Util
