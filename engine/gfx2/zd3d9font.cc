//------------------------------------------------------------------------------
//  zd3d9font.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zd3d9font.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zfileserver2.h"
#include "platform/codepage.h"
#include <algorithm>
#include <cstring>

// The null in the last place means that the class adds no script commands of its own.
zImplementClass("zd3d9font", zD3D9Font, "zfont2", nullptr)

namespace
{
// The width is fixed and only the height grows, by doubling: 256, 512, 1024, 2048, 4096. Allocate
// relies on this when it enlarges the pixel buffer.
const int AtlasWidth = 512;
const int AtlasFirstHeight = 256;
const int AtlasMaxHeight = 4096;
// the tallest face a glyph of which still fits the atlas
const int MaxPixelHeight = AtlasWidth / 2;
// what pixel coordinates a layout may reach: sums of them stay far from int's end
const int MaxPixelCoord = 1 << 22;

int
ClampCoord(int v)
{
    // With both edges held to 4194304 either way, a width such as right - left is at most 8388608,
    // far inside the range of an int.
    return v < -MaxPixelCoord ? -MaxPixelCoord : (v > MaxPixelCoord ? MaxPixelCoord : v);
}
// blank pixels around each glyph of the atlas
const int GlyphPadding = 1;
// tab stops every this many average character widths
const int TabStopChars = 8;
// the solid block of the atlas, in pixels
const int SolidSize = 3;
} // namespace

//------------------------------------------------------------------------------
zD3D9Font::zD3D9Font() :
    pixelHeight(0),
    numRasterized(0),
    failureReported(false),
    atlasWidth(0),
    atlasHeight(0),
    solidX(-1),
    solidY(-1),
    shelfX(0),
    shelfY(0),
    shelfHeight(0),
    dirtyTop(0),
    dirtyBottom(0),
    atlasResized(false)
{
}

//------------------------------------------------------------------------------
zD3D9Font::~zD3D9Font()
{
    if (this->IsLoaded())
    {
        this->UnloadResource();
    }
}

//------------------------------------------------------------------------------
/**
    A file the description names is used as it is (it needs no adding to
    the system); otherwise the type face picks a file. A missing or
    unreadable font is a message and a failed load.
*/
bool
zD3D9Font::LoadResource()
{
    z_assert(Unloaded == this->GetState());
    z_assert(!this->face.IsOpen());
    const zFontDesc& desc = this->fontDesc;
    float scale = 1.0f;
    int minHeight = 12;
    // Without a graphics server the font still loads, with the scale 1 and the minimum height 12
    // set above.
    if (zGfxServer2::HasInstance())
    {
        scale = zGfxServer2::Instance()->GetFontScale();
        minHeight = zGfxServer2::Instance()->GetMinFontHeight();
    }
    // a height of the description, whatever it holds, is one the face can be sized to
    const float wanted = (float)desc.GetHeight() * scale;
    // The negated comparison also sends a NaN to minHeight, and the upper limit is tested before
    // the cast, so no value outside int is converted. With scale 1.5 and minimum 12, a height of
    // 20 gives 30, 4 gives 12, and 1000 gives 256.
    int height = !(wanted >= (float)minHeight) ? minHeight
                                               : (wanted > (float)MaxPixelHeight ? MaxPixelHeight : (int)wanted);
    std::string error;
    zString path;
    if (desc.GetFilename())
    {
        path = zFileServer2::HasInstance() ? zFileServer2::Instance()->ManglePath(desc.GetFilename())
                                           : zString(desc.GetFilename());
    }
    else
    {
        static const int Weights[] = { 100, 300, 400, 700, 800 };
        int w = desc.GetWeight();
        // The weight is an index into the table: 3 asks for 700. A value outside 0 to 4 falls back
        // to index 2, which is 400.
        path = Platform::FindFontFile(desc.GetTypeFace(), Weights[(w >= 0 && w < 5) ? w : 2], desc.GetItalic(), &error)
                   .c_str();
    }
    Platform::FontFace::Style style;
    style.bold = desc.GetWeight() >= zFontDesc::Bold;
    style.italic = desc.GetItalic();
    style.underline = desc.GetUnderline();
    if (path.IsEmpty() || !this->face.Open(path.Get(), height, desc.GetAntiAliased(), style, &error))
    {
        // The message is printed once per font object, so a caller that tries to load again and
        // again does not flood the log. The failed load leaves the state Unloaded.
        if (!this->failureReported)
            z_printf("zD3D9Font::LoadResource(): font '%s' ('%s'): %s\n", Core::QuotedText(this->GetName()).Get(),
                     Core::QuotedText(path.Get()).Get(), Core::QuotedText(error.c_str()).Get());
        this->failureReported = true;
        return false;
    }
    this->fontFile = path;
    this->pixelHeight = height;
    // Everything below starts afresh, because glyphs and atlas places of an earlier load belong to
    // another face or size.
    this->numRasterized = 0;
    this->glyphs.clear();
    this->atlasWidth = AtlasWidth;
    this->atlasHeight = AtlasFirstHeight;
    this->atlasPixels.assign((size_t)this->atlasWidth * this->atlasHeight, 0);
    this->shelfX = this->shelfY = this->shelfHeight = 0;
    this->dirtyTop = this->dirtyBottom = 0;
    // This makes the first PrepareAtlas create the texture and send all the pixels. The solid
    // block written below therefore needs no entry in the dirty rows.
    this->atlasResized = true;
    // a solid block the underlines are drawn from
    this->solidX = this->solidY = -1;
    // The block is reserved first, while the atlas is empty, so it lands at 0, 0. When the face
    // has no underline, or no place is found, solidX stays -1, which Layout reads as "draw no
    // underline".
    if (this->face.GetUnderlineThickness() > 0 && this->Allocate(SolidSize, SolidSize, &this->solidX, &this->solidY))
    {
        for (int row = 0; row < SolidSize; row++)
        {
            memset(&this->atlasPixels[(size_t)(this->solidY + row) * this->atlasWidth + this->solidX], 255, SolidSize);
        }
    }
    this->SetState(Valid);
    return true;
}

//------------------------------------------------------------------------------
void
zD3D9Font::UnloadResource()
{
    z_assert(Unloaded != this->GetState());
    // The server must not keep this font as its current one, since drawing with it after the face
    // is closed would fail the assertion in Layout.
    if (zGfxServer2::HasInstance() && (this == zGfxServer2::Instance()->GetFont()))
    {
        zGfxServer2::Instance()->SetFont(0);
    }
    this->face.Close();
    this->atlas.Destroy();
    this->atlasPixels.clear();
    this->atlasPixels.shrink_to_fit();
    this->glyphs.clear();
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
void
zD3D9Font::OnLost()
{
    // Only the state changes. The face, the glyphs and the pixel copy in memory are kept, so
    // nothing has to be rasterized again after OnRestored, and PrepareAtlas can fill a new texture
    // from the copy.
    if (this->face.IsOpen())
    {
        z_assert(Lost != this->GetState());
        this->SetState(Lost);
    }
}

//------------------------------------------------------------------------------
void
zD3D9Font::OnRestored()
{
    if (this->face.IsOpen())
    {
        z_assert(Lost == this->GetState());
        this->SetState(Valid);
    }
}

//------------------------------------------------------------------------------
zD3D9Font::Glyph&
zD3D9Font::GetGlyph(uint32_t codepoint)
{
    // Glyphs are measured on first use and cached. This fills in the advance alone; the image is
    // left to Rasterize, so text that is only measured takes no room in the atlas.
    auto it = this->glyphs.find(codepoint);
    if (it != this->glyphs.end())
    {
        return it->second;
    }
    Platform::FontFace::Metrics m;
    this->face.GetMetrics(codepoint, &m);
    Glyph& g = this->glyphs[codepoint];
    g.advance = m.advance;
    return g;
}

//------------------------------------------------------------------------------
bool
zD3D9Font::Allocate(int w, int h, int* x, int* y)
{
    // Glyphs are placed in shelves: left to right, with a new shelf below when the row is full.
    // The padding lies to the right and below, so neighbours do not bleed into each other when the
    // texture is filtered. On an empty atlas a 10 by 14 glyph takes 11 by 15, and the next one
    // starts at x = 11.
    w += GlyphPadding;
    h += GlyphPadding;
    if (w > this->atlasWidth)
    {
        return false;
    }
    if (this->shelfX + w > this->atlasWidth)
    {
        // The new shelf starts below the tallest glyph of the old one. The room left at the end of
        // the old shelf is given up.
        this->shelfY += this->shelfHeight;
        this->shelfX = 0;
        this->shelfHeight = 0;
    }
    while (this->shelfY + h > this->atlasHeight)
    {
        if (this->atlasHeight * 2 > AtlasMaxHeight)
        {
            return false;
        }
        this->atlasHeight *= 2;
        // Pixels are stored row by row at y * atlasWidth + x. As the width stays the same, adding
        // rows at the end moves no existing glyph, and their atlas places remain valid. The
        // texture has the old size, however, so PrepareAtlas must create it anew.
        this->atlasPixels.resize((size_t)this->atlasWidth * this->atlasHeight, 0);
        this->atlasResized = true;
    }
    *x = this->shelfX;
    *y = this->shelfY;
    this->shelfX += w;
    if (h > this->shelfHeight)
    {
        this->shelfHeight = h;
    }
    return true;
}

//------------------------------------------------------------------------------
void
zD3D9Font::Rasterize(uint32_t codepoint, Glyph& g)
{
    Platform::FontFace::Metrics m;
    std::vector<unsigned char> coverage;
    this->face.Rasterize(codepoint, &m, &coverage);
    // This is set before the image is known to fit, so that a blank or dropped glyph is not tried
    // again at each drawing. The message about a full atlas thus comes once per glyph.
    g.rasterized = true;
    this->numRasterized++;
    g.left = m.left;
    g.top = m.top;
    g.width = m.width;
    g.height = m.height;
    // A glyph without an image needs no place in the atlas; its advance still counts in the
    // layout.
    if (m.width <= 0 || m.height <= 0)
    {
        return;
    }
    if (!this->Allocate(m.width, m.height, &g.atlasX, &g.atlasY))
    {
        g.dropped = true;
        z_printf("zD3D9Font: glyph atlas of font '%s' is full\n", Core::QuotedText(this->GetName()).Get());
        return;
    }
    // The coverage has one byte per pixel and rows of exactly m.width bytes, while a row of the
    // atlas is atlasWidth bytes long. The rows have to be copied one by one.
    for (int row = 0; row < m.height; row++)
    {
        memcpy(&this->atlasPixels[(size_t)(g.atlasY + row) * this->atlasWidth + g.atlasX],
               &coverage[(size_t)row * m.width], (size_t)m.width);
    }
    // Equal bounds stand for "nothing dirty". Otherwise the range is widened to cover both: rows 0
    // to 14 and 20 to 30 become 0 to 30.
    if (this->dirtyTop == this->dirtyBottom)
    {
        this->dirtyTop = g.atlasY;
        this->dirtyBottom = g.atlasY + m.height;
    }
    else
    {
        this->dirtyTop = std::min(this->dirtyTop, g.atlasY);
        this->dirtyBottom = std::max(this->dirtyBottom, g.atlasY + m.height);
    }
}

//------------------------------------------------------------------------------
Platform::GLCoverageTexture&
zD3D9Font::PrepareAtlas()
{
    // Call this after Layout has produced its quads, as Layout may add glyphs to the pixel copy. A
    // new or resized texture gets the whole copy, and otherwise only the dirty rows are sent.
    if (this->atlasResized || !this->atlas.IsValid())
    {
        this->atlas.Create(this->atlasWidth, this->atlasHeight);
        this->atlas.Update(0, 0, this->atlasWidth, this->atlasHeight, this->atlasPixels.data());
    }
    else if (this->dirtyBottom > this->dirtyTop)
    {
        // The band spans the full width, so the source is one unbroken run of rows starting at
        // dirtyTop.
        this->atlas.Update(0, this->dirtyTop, this->atlasWidth, this->dirtyBottom - this->dirtyTop,
                           &this->atlasPixels[(size_t)this->dirtyTop * this->atlasWidth]);
    }
    this->atlasResized = false;
    this->dirtyTop = this->dirtyBottom = 0;
    return this->atlas;
}

//------------------------------------------------------------------------------
int
zD3D9Font::Advance(uint32_t cp, int x, int flags)
{
    // x is the distance from the start of the line, not a screen position, because a tab's width
    // depends on where it begins. With an average width of 6 the stops lie 48 apart: at x = 50 a
    // tab advances 46, to 96, and at x = 48 it advances a full 48.
    if ('\t' == cp)
    {
        if (0 == (flags & ExpandTabs))
        {
            return 0;
        }
        int stop = TabStopChars * this->face.GetAverageWidth();
        return (x / stop + 1) * stop - x;
    }
    if (cp < 0x20)
    {
        return 0;
    }
    return this->GetGlyph(cp).advance;
}

//------------------------------------------------------------------------------
int
zD3D9Font::LineWidth(const uint32_t* cps, int n, int flags)
{
    int x = 0;
    for (int i = 0; i < n; i++)
    {
        // The running width is passed on so that tabs in the middle of the line reach the right
        // stop.
        x += this->Advance(cps[i], x, flags);
    }
    return x;
}

//------------------------------------------------------------------------------
void
zD3D9Font::Layout(const char* text, int maxChars, const PixelRect& given, int flags, std::vector<Quad>* quads,
                  PixelRect* bounds)
{
    z_assert(text);
    z_assert(this->face.IsOpen());
    // characters
    std::vector<uint32_t>& cps = this->scratch;
    cps.clear();
    size_t len = strlen(text);
    // maxChars counts decoded characters, not bytes, and 0 means no limit. The index moves on by
    // the number of bytes that the decoder used.
    for (size_t i = 0; i < len && (0 == maxChars || (int)cps.size() < maxChars);)
    {
        size_t used = 1;
        cps.push_back(Platform::DecodeTextChar(text + i, len - i, &used));
        i += used;
    }

    // lines: paragraphs split at line ends, wrapped at blanks with WordBreak
    std::vector<std::pair<int, int>> lines;
    const PixelRect rect = { ClampCoord(given.left), ClampCoord(given.top), ClampCoord(given.right),
                             ClampCoord(given.bottom) };
    int maxWidth = rect.right - rect.left;
    int n = (int)cps.size();
    int start = 0;
    // The test is <= so that empty text still gives one empty line. A line end as the last
    // character adds an empty line for the same reason: "a\n" gives the ranges 0..1 and 2..2.
    while (start <= n)
    {
        int end = start;
        while (end < n && '\n' != cps[end] && '\r' != cps[end])
            end++;
        int lineStart = start;
        // A measuring call without a width has nothing to wrap to, so its lines break only at line
        // ends.
        if ((flags & WordBreak) && !(flags & CalcRect && maxWidth <= 0))
        {
            int x = 0;
            int lastBreak = -1;
            for (int i = start; i < end;)
            {
                uint32_t cp = cps[i];
                int adv = this->Advance(cp, x, flags);
                // Blanks never cause a wrap and may hang over the edge. The break must lie beyond
                // lineStart, or an empty line would be added and the loop would not advance; a
                // word wider than the rectangle therefore stays whole. With 10 pixels per
                // character and a width of 50, "abc def" overflows at "e" and gives "abc" and
                // "def".
                if (' ' != cp && x + adv > maxWidth && lastBreak > lineStart)
                {
                    lines.push_back({ lineStart, lastBreak });
                    i = lastBreak;
                    // The blanks at the break belong to neither line, so the next line starts with
                    // its word. Scanning resumes there with x = 0, and the characters after the
                    // break are measured again.
                    while (i < end && ' ' == cps[i])
                        i++;
                    lineStart = i;
                    x = 0;
                    lastBreak = -1;
                    continue;
                }
                // Only the first blank of a run is remembered, so the width of a wrapped line does
                // not include trailing blanks.
                if (' ' == cp && (i == lineStart || ' ' != cps[i - 1]))
                    lastBreak = i;
                x += adv;
                i++;
            }
        }
        lines.push_back({ lineStart, end });
        if (end >= n)
            break;
        // "\r\n" is one line end
        start = end + ((('\r' == cps[end]) && (end + 1 < n) && ('\n' == cps[end + 1])) ? 2 : 1);
    }

    // the block of lines in the rectangle
    int lineHeight = this->face.GetLineHeight();
    int blockHeight = (int)lines.size() * lineHeight;
    int y = rect.top;
    // A measuring call lays the block at the top left corner, whatever the alignment flags say.
    // Otherwise VCenter goes before Bottom: three lines of 20 in a rectangle from 0 to 100 start
    // at 20 when centred and at 40 at the bottom. A block taller than the rectangle starts above
    // it.
    if (!(flags & CalcRect))
    {
        if (flags & VCenter)
            y = rect.top + (rect.bottom - rect.top - blockHeight) / 2;
        else if (flags & Bottom)
            y = rect.bottom - blockHeight;
    }
    PixelRect box = { rect.left, y, rect.left, y + blockHeight };
    bool first = true;
    for (const auto& line : lines)
    {
        const uint32_t* l = cps.data() + line.first;
        int count = line.second - line.first;
        int width = this->LineWidth(l, count, flags);
        int x = rect.left;
        if (!(flags & CalcRect))
        {
            if (flags & Center)
                x = rect.left + (maxWidth - width) / 2;
            else if (flags & Right)
                x = rect.right - width;
        }
        // The first line replaces the start values, because centred or right-aligned text need not
        // reach rect.left. Later lines only widen the box.
        box.left = first ? x : std::min(box.left, x);
        box.right = first ? x + width : std::max(box.right, x + width);
        first = false;
        if (quads)
        {
            int baseline = y + this->face.GetAscent();
            int pen = x;
            for (int i = 0; i < count; i++)
            {
                uint32_t cp = l[i];
                // Measuring the pen from the line start matches LineWidth, so tabs are drawn as
                // wide as they were counted for the alignment.
                int adv = this->Advance(cp, pen - x, flags);
                // Blanks and control characters only move the pen and are not rasterized.
                if (cp > 0x20)
                {
                    Glyph& g = this->GetGlyph(cp);
                    if (!g.rasterized)
                        this->Rasterize(cp, g);
                    if (g.width > 0 && g.height > 0 && !g.dropped)
                    {
                        Quad q;
                        q.x0 = (float)(pen + g.left);
                        // g.top counts upwards from the baseline, while y grows downwards. With
                        // baseline 20, top 12 and height 14 the quad runs from 8 to 22.
                        q.y0 = (float)(baseline - g.top);
                        q.x1 = q.x0 + g.width;
                        q.y1 = q.y0 + g.height;
                        // Texture coordinates are in atlas pixels, not 0 to 1, so quads already
                        // made stay right when a later glyph of the same text enlarges the atlas.
                        q.u0 = (float)g.atlasX;
                        q.v0 = (float)g.atlasY;
                        q.u1 = q.u0 + g.width;
                        q.v1 = q.v0 + g.height;
                        // one atlas pixel per screen pixel: clipping moves both alike
                        if (!(flags & NoClip))
                        {
                            float cl = std::max(q.x0, (float)rect.left), ct = std::max(q.y0, (float)rect.top);
                            float cr = std::min(q.x1, (float)rect.right), cb = std::min(q.y1, (float)rect.bottom);
                            q.u0 += cl - q.x0;
                            q.v0 += ct - q.y0;
                            // What is cut from the quad is cut from the texture range too. A quad
                            // from 95 to 105 clipped at 100 loses 5 pixels on the right, and u1
                            // goes down by 5.
                            q.u1 -= q.x1 - cr;
                            q.v1 -= q.y1 - cb;
                            q.x0 = cl;
                            q.y0 = ct;
                            q.x1 = cr;
                            q.y1 = cb;
                        }
                        // A glyph wholly outside the rectangle has its edges crossed by the
                        // clipping and is dropped here.
                        if (q.x1 > q.x0 && q.y1 > q.y0)
                            quads->push_back(q);
                    }
                }
                pen += adv;
            }
            // The underline is a single quad across the line, so it also runs beneath blanks and
            // tabs. It follows the glyphs of its line in the output.
            if (this->solidX >= 0 && width > 0)
            {
                // the underline: one stretch of the solid block's centre texel
                Quad q;
                q.x0 = (float)x;
                q.x1 = (float)(x + width);
                q.y0 = (float)(baseline + this->face.GetUnderlineOffset());
                q.y1 = q.y0 + (float)this->face.GetUnderlineThickness();
                if (!(flags & NoClip))
                {
                    q.x0 = std::max(q.x0, (float)rect.left);
                    q.y0 = std::max(q.y0, (float)rect.top);
                    q.x1 = std::min(q.x1, (float)rect.right);
                    q.y1 = std::min(q.y1, (float)rect.bottom);
                }
                // All corners sample one point, so clipping needs no change here. For a block at
                // 0, 0 it is 1.5, 1.5, the centre of the middle pixel, whose neighbours are solid
                // as well.
                q.u0 = q.u1 = (float)this->solidX + SolidSize * 0.5f;
                q.v0 = q.v1 = (float)this->solidY + SolidSize * 0.5f;
                if (q.x1 > q.x0 && q.y1 > q.y0)
                    quads->push_back(q);
            }
        }
        y += lineHeight;
    }
    // The box is that of the laid out text before clipping, so it can reach beyond the given
    // rectangle.
    if (bounds)
    {
        *bounds = box;
    }
}
