#pragma once
//------------------------------------------------------------------------------
/**
    One font face at one pixel size, through FreeType: font files found by
    type face, line metrics, glyph advances without rasterising, and glyph
    coverage bitmaps (8 bits a pixel, rows from the top).

    Type faces resolve to the metric-compatible Liberation fonts ("Arial"
    to Liberation Sans); unknown faces fall back to Liberation Sans.
*/
#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{
/// the font file for a type face and style; empty with the reason in
/// *error when no file is there
std::string FindFontFile(const char* typeFace, bool bold, bool italic, std::string* error);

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

    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// opens a font file with a cell height (ascent plus descent) in
    /// pixels; false with the reason in *error
    bool Open(const char* path, int cellHeight, bool antiAliased, std::string* error);
    void Close();
    bool IsOpen() const { return 0 != this->face; }
    /// pixels above the baseline
    int GetAscent() const { return this->ascent; }
    /// ascent plus descent
    int GetLineHeight() const { return this->lineHeight; }
    /// the face's average character width
    int GetAverageWidth() const { return this->averageWidth; }
    /// metrics of a character (its outline, not rasterised); false when
    /// the face has no glyph for it (the metrics of the missing glyph)
    bool GetMetrics(uint32_t codepoint, Metrics* m);
    /// renders a character: width * height coverage bytes
    bool Rasterize(uint32_t codepoint, Metrics* m, std::vector<unsigned char>* coverage);

private:
    void* library;
    void* face;
    bool antiAliased;
    int ascent;
    int lineHeight;
    int averageWidth;
};
} // namespace Platform
