#pragma once
//------------------------------------------------------------------------------
/**
    One font face at one pixel size, through FreeType: font files found by
    type face through fontconfig, line metrics, glyph advances without
    rasterising, and glyph coverage bitmaps (8 bits a pixel, rows from the
    top).

    Type faces resolve to the metric-compatible Liberation fonts ("Arial"
    to Liberation Sans); a face fontconfig does not know falls back to
    Liberation Sans. Bold and italic are drawn from the family's own faces;
    where a family has no such face they are synthesised (emboldened or
    slanted outlines), and so is underline, which no face carries.
*/
#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{
/// the font file for a type face, a weight (100 thin to 900 black, 400
/// normal, 700 bold) and a slant; empty with the reason in *error when no
/// file is there
std::string FindFontFile(const char* typeFace, int weight, bool italic, std::string* error);

class FontFace
{
public:
    /// what a glyph needs for layout; pixels, y down
    struct Metrics
    {
        /// pen advance
        int advance = 0;
        /// bitmap offset from the pen position to its left edge
        int left = 0;
        /// bitmap offset from the baseline up to its top edge
        int top = 0;
        int width = 0;
        int height = 0;
    };

    /// the style asked of a face; what the face's file lacks is synthesised
    struct Style
    {
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };

    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// opens a font file with a cell height (ascent plus descent) in
    /// pixels; false with the reason in *error
    bool Open(const char* path, int cellHeight, bool antiAliased, const Style& style, std::string* error);
    void Close();
    bool IsOpen() const { return 0 != this->face; }
    /// pixels above the baseline
    int GetAscent() const { return this->ascent; }
    /// ascent plus descent
    int GetLineHeight() const { return this->lineHeight; }
    /// the face's average character width
    int GetAverageWidth() const { return this->averageWidth; }
    /// bold and italic drawn by changing the outlines
    bool IsSyntheticBold() const { return this->syntheticBold; }
    bool IsSyntheticItalic() const { return this->syntheticItalic; }
    /// an underline: its top in pixels below the baseline and its thickness
    /// (at least one pixel); thickness 0 without underline
    int GetUnderlineOffset() const { return this->underlineOffset; }
    int GetUnderlineThickness() const { return this->underlineThickness; }
    /// metrics of a character (its outline, not rasterised); false when
    /// the face has no glyph for it (the metrics of the missing glyph)
    bool GetMetrics(uint32_t codepoint, Metrics* m);
    /// renders a character: width * height coverage bytes
    bool Rasterize(uint32_t codepoint, Metrics* m, std::vector<unsigned char>* coverage);

private:
    /// loads a glyph's outline with the synthesised styles applied
    bool LoadGlyph(uint32_t codepoint, bool monochrome, bool* found);

    void* library;
    void* face;
    /// FreeType's reader over the file the platform's opener opened
    void* stream;
    bool antiAliased;
    int ascent;
    int lineHeight;
    int averageWidth;
    bool syntheticBold;
    bool syntheticItalic;
    int underlineOffset;
    int underlineThickness;
};
} // namespace Platform
