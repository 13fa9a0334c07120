#pragma once
//------------------------------------------------------------------------------
/**
    @class zD3D9Font

    The device font (kernel class "zd3d9font", the name scripts create): a
    FreeType face at the description's height times the render server's
    font scale (at least its minimum font height), with a glyph cache. The
    type face is found through fontconfig ("Arial" is Liberation Sans);
    bold, italic and underline are synthesised where the face lacks them.

    Glyph metrics are cached apart from glyph bitmaps, so laying out or
    measuring a text never rasterises; glyphs are rasterised into the
    font's coverage atlas only when a text is drawn.

    Texts are engine strings: a well-formed UTF-8 sequence is read as
    UTF-8, any other byte as Windows-1252, so one text shows the same
    whichever path draws it.
*/
#include "engine/gfx2/zfont2.h"
#include "platform/font/fontface.h"
#include "platform/gfx/glcoveragetexture.h"
#include <cstdint>
#include <unordered_map>
#include <vector>

class zD3D9Font : public zFont2
{
public:
    /// one glyph of a laid-out text: screen pixels and atlas pixels
    struct Quad
    {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };
    /// a pixel rectangle, right and bottom exclusive
    struct PixelRect
    {
        int left, top, right, bottom;
    };

    zD3D9Font();
    bool LoadResource() override;
    void UnloadResource() override;
    void OnLost() override;
    void OnRestored() override;

    /// Lays a text out in a rectangle by zFont2's render flags (plus
    /// CalcRect). Reads at most maxChars characters (0: all). With quads,
    /// the visible glyphs are rasterised and returned, clipped to the
    /// rectangle unless NoClip; bounds gets the rectangle the lines take.
    /// Coordinates beyond 2^22 pixels either way are taken at that bound.
    void Layout(const char* text, int maxChars, const PixelRect& rect, int flags, std::vector<Quad>* quads,
                PixelRect* bounds);
    /// the atlas with every rasterised glyph uploaded; needs a GL context
    Platform::GLCoverageTexture& PrepareAtlas();
    /// the pixel height the face was opened with
    int GetPixelHeight() const { return this->pixelHeight; }
    int GetLineHeight() const { return this->face.GetLineHeight(); }
    /// glyphs rasterised since loading
    int GetNumRasterized() const { return this->numRasterized; }
    /// the font file in use
    const zString& GetFontFile() const { return this->fontFile; }

    /// layout flag beside the render flags: measure only
    enum { CalcRect = (1 << 10) };

protected:
    ~zD3D9Font() override;

private:
    struct Glyph
    {
        int advance = 0;
        bool rasterized = false;
        /// no room left in the atlas
        bool dropped = false;
        int left = 0, top = 0, width = 0, height = 0;
        int atlasX = 0, atlasY = 0;
    };
    /// the cached metrics of a character
    Glyph& GetGlyph(uint32_t codepoint);
    void Rasterize(uint32_t codepoint, Glyph& glyph);
    /// room for a w * h block; false when the atlas is full
    bool Allocate(int w, int h, int* x, int* y);
    /// width of one line of characters from a start pen position
    int LineWidth(const uint32_t* cps, int n, int flags);
    /// advance of one character at pen position x
    int Advance(uint32_t cp, int x, int flags);

    Platform::FontFace face;
    zString fontFile;
    int pixelHeight;
    int numRasterized;
    /// a failed load was reported (once a font)
    bool failureReported;
    std::unordered_map<uint32_t, Glyph> glyphs;
    // the atlas: CPU copy, shelves, rows not yet uploaded
    std::vector<unsigned char> atlasPixels;
    int atlasWidth;
    int atlasHeight;
    /// the solid block underlines use, -1 without underline
    int solidX;
    int solidY;
    int shelfX;
    int shelfY;
    int shelfHeight;
    int dirtyTop;
    int dirtyBottom;
    bool atlasResized;
    Platform::GLCoverageTexture atlas;
    std::vector<uint32_t> scratch;
};
