//------------------------------------------------------------------------------
//  Font faces through FreeType; font files found through fontconfig.
//------------------------------------------------------------------------------
#include "platform/font/fontface.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_SYNTHESIS_H
#include <fontconfig/fontconfig.h>
#include "platform/file/file.h"
#include <cctype>
#include <cstring>
#include <strings.h>

namespace Platform
{
namespace
{
// type faces and the Liberation family that has their metrics
struct Family
{
    // Compared through SameFamily, so letter case and blanks in the asked name don't matter:
    // "times newroman" finds the Times New Roman row.
    const char* typeFace;
    const char* family;
};
// FindFontFile takes the first row that fits and asks fontconfig for its second name. A type face
// without a row goes to fontconfig unchanged.
const Family Families[] = {
    { "Arial", "Liberation Sans" },
    { "Helvetica", "Liberation Sans" },
    { "Arial Narrow", "Liberation Sans Narrow" },
    { "Times New Roman", "Liberation Serif" },
    { "Times", "Liberation Serif" },
    { "Courier New", "Liberation Mono" },
    { "Courier", "Liberation Mono" },
};
const char* const FallbackFamily = "Liberation Sans";

/// whether two family names are one: letter case and blanks aside
bool
SameFamily(const char* a, const char* b)
{
    // Both names are walked in step, each pointer skipping its own blanks, so "Courier New" equals
    // "couriernew". "Arial" against "Arial Narrow" ends with 0 against 'n' and differs.
    for (;; a++, b++)
    {
        // The cast matters: isspace and tolower are undefined for negative values, which the bytes
        // of a non-ASCII UTF-8 name are where char is signed. The terminator is no blank, so the
        // loop stops at the end of the text.
        while (isspace((unsigned char)*a))
            a++;
        while (isspace((unsigned char)*b))
            b++;
        if (tolower((unsigned char)*a) != tolower((unsigned char)*b))
            return false;
        // The two characters are equal here, so a terminator in one name means that both have
        // ended.
        if (0 == *a)
            return true;
    }
}

// The class keeps its FreeType objects as void*, so its header needs no FreeType include; this is
// the cast back.
FT_Face
Face(void* f)
{
    return (FT_Face)f;
}

/// FreeType reads the file through a descriptor of the platform's opener,
/// so that what is no regular file is refused before FreeType waits on it
unsigned long
StreamRead(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    // The handle that FontFace::Open put into the stream record. FreeType passes absolute offsets,
    // so each call seeks before it reads.
    FileHandle* h = (FileHandle*)stream->descriptor.pointer;
    bool sought = FileSeek(h, (int64_t)offset, FileSeekBegin);
    // a count of 0 asks for a seek alone: 0 is success
    if (0 == count)
        return sought ? 0 : 1;
    if (!sought)
        return 0;
    int64_t n = FileRead(h, buffer, (int64_t)count);
    // The result is unsigned, so a failed read (-1) must not be passed on as a huge count; it
    // becomes 0, like the end of the file.
    return n > 0 ? (unsigned long)n : 0;
}

/// the file fontconfig matches for a family and style; empty when the
/// best match is of another family
std::string
Match(const char* family, int weight, bool italic)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return std::string();
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)family);
    // Fontconfig has a weight scale of its own: 400 becomes 80 (regular) and 700 becomes 200
    // (bold).
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Asks for outline fonts, because FontFace::Open refuses a face that cannot be scaled.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Fontconfig needs both substitutions, in this order, before a match: first the rules of the
    // current configuration, then defaults for whatever the pattern leaves open.
    FcConfigSubstitute(0, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Gives the nearest font installed, which may be of quite another family; hence the check of
    // the names below.
    FcPattern* match = FcFontMatch(0, pattern, &result);
    FcPatternDestroy(pattern);
    std::string path;
    if (match)
    {
        bool sameFamily = false;
        FcChar8* name = 0;
        // A font can carry several family names, for example one for each language. One that fits
        // is enough; the loop ends when fontconfig has no name at index i.
        for (int i = 0; !sameFamily && FcResultMatch == FcPatternGetString(match, FC_FAMILY, i, &name); i++)
        {
            sameFamily = SameFamily((const char*)name, family);
        }
        FcChar8* file = 0;
        if (sameFamily && FcResultMatch == FcPatternGetString(match, FC_FILE, 0, &file))
        {
            // The text belongs to the match, so it is copied before the match is destroyed.
            path = (const char*)file;
        }
        FcPatternDestroy(match);
    }
    return path;
}
} // namespace

//------------------------------------------------------------------------------
/**
    Only the family is chosen here: whichever face of it fontconfig finds
    nearest the weight and slant; the face says itself what it lacks.
*/
std::string
FindFontFile(const char* typeFace, int weight, bool italic, std::string* error)
{
    // A null or empty type face asks for the fallback family directly.
    const char* family = (typeFace && typeFace[0]) ? typeFace : FallbackFamily;
    for (const Family& f : Families)
    {
        if (SameFamily(family, f.typeFace))
        {
            family = f.family;
            break;
        }
    }
    static bool initialised = false;
    if (!initialised)
    {
        // A failed start leaves the flag false, so the next call tries again; this call then
        // returns an empty path with the error text.
        initialised = (FcTrue == FcInit());
    }
    std::string path;
    if (initialised)
    {
        path = Match(family, weight, italic);
        // The second search is skipped when the family already is the fallback, as it is for
        // "Arial" after the table: the same request would fail again.
        if (path.empty() && 0 != strcasecmp(family, FallbackFamily))
        {
            path = Match(FallbackFamily, weight, italic);
        }
    }
    if (path.empty() && error)
    {
        *error = std::string("no font for '") + (typeFace ? typeFace : "") + "' nor " + FallbackFamily +
                 " (the package fonts-liberation provides it)";
    }
    return path;
}

//------------------------------------------------------------------------------
FontFace::FontFace() :
    library(0),
    face(0),
    stream(0),
    antiAliased(true),
    ascent(0),
    lineHeight(0),
    averageWidth(0),
    syntheticBold(false),
    syntheticItalic(false),
    underlineOffset(0),
    underlineThickness(0)
{
}

FontFace::~FontFace()
{
    this->Close();
}

//------------------------------------------------------------------------------
bool
FontFace::Open(const char* path, int cellHeight, bool aa, const Style& style, std::string* error)
{
    // Makes a second Open on the same object possible: the earlier face, library and file are
    // released first.
    this->Close();
    FT_Library lib = 0;
    if (FT_Init_FreeType(&lib))
    {
        *error = "FreeType could not start";
        return false;
    }
    // Stored at once, so that Close can end the library on each failure path below.
    this->library = lib;
    FT_Face f = 0;
    // A file that does not open leaves f null and ends in the shared failure branch below.
    FileHandle* h = FileOpen(path, FileReadAccess, FileRandom);
    if (h)
    {
        // The parentheses zero the record. Its close callback stays null, so FreeType leaves the
        // file open and Close has to close it.
        FT_Stream s = new FT_StreamRec();
        s->size = (unsigned long)FileSize(h);
        s->descriptor.pointer = h;
        s->read = StreamRead;
        // Stored before the face is opened, so that Close frees the record and the file when
        // FT_Open_Face fails.
        this->stream = s;
        FT_Open_Args args;
        memset(&args, 0, sizeof(args));
        args.flags = FT_OPEN_STREAM;
        args.stream = s;
        if (FT_Open_Face(lib, &args, 0, &f))
            f = 0;
    }
    if (!f || !FT_IS_SCALABLE(f))
    {
        // The face is not yet in this->face, where Close would find it, so it is released here,
        // while its library still lives.
        if (f)
            FT_Done_Face(f);
        *error = "not a font file FreeType can scale";
        this->Close();
        return false;
    }
    this->face = f;
    if (cellHeight < 1)
        cellHeight = 1;
    // the cell height, as the font's ascent plus descent
    FT_Size_RequestRec req;
    memset(&req, 0, sizeof(req));
    // This type scales the font's ascender minus descender to the height asked, not its em square.
    // FreeType counts in 1/64 pixel, so a cell of 20 pixels is requested as 1280.
    req.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    req.height = (FT_Long)cellHeight * 64;
    if (FT_Request_Size(f, &req))
    {
        *error = "the font cannot be sized";
        this->Close();
        return false;
    }
    this->antiAliased = aa;
    // A style is synthesised when it was asked for and the file does not carry it, so a face that
    // is bold already isn't emboldened twice.
    this->syntheticBold = style.bold && !(f->style_flags & FT_STYLE_FLAG_BOLD);
    this->syntheticItalic = style.italic && !(f->style_flags & FT_STYLE_FLAG_ITALIC);
    // The descender is negative below the baseline, so the difference is the full height in font
    // units.
    int span = f->ascender - f->descender;
    this->lineHeight = cellHeight;
    // Shares the cell in the ratio of the font's ascent, rounded to the nearest pixel. With a cell
    // of 20, ascender 1800 and descender -400: (72000 + 2200) / 4400 gives 16, which leaves 4 rows
    // below the baseline.
    this->ascent = span > 0 ? (int)((long)cellHeight * f->ascender * 2 + span) / (2 * span) : cellHeight;
    TT_OS2* os2 = (TT_OS2*)FT_Get_Sfnt_Table(f, FT_SFNT_OS2);
    if (os2 && os2->xAvgCharWidth > 0)
    {
        // Font units times the scale give 1/64 pixels; adding 32 before the shift rounds to
        // nearest, so 700 becomes 11 pixels and 650 becomes 10.
        this->averageWidth = (int)((FT_MulFix(os2->xAvgCharWidth, f->size->metrics.x_scale) + 32) >> 6);
    }
    else
    {
        Metrics m;
        // Without a usable OS/2 table the advance of 'x' stands in. GetMetrics reads the face, the
        // antialiasing flag and the synthetic flags, so those must be set by now.
        this->GetMetrics('x', &m);
        this->averageWidth = m.advance;
    }
    if (this->averageWidth < 1)
        this->averageWidth = 1;
    this->underlineOffset = 0;
    this->underlineThickness = 0;
    if (style.underline)
    {
        // the face's underline (its centre below the baseline), kept inside the cell
        int thickness = (int)((FT_MulFix(f->underline_thickness, f->size->metrics.y_scale) + 32) >> 6);
        // The font gives the position as negative below the baseline; negated, it counts downwards
        // like the offset.
        int centre = (int)((FT_MulFix(-f->underline_position, f->size->metrics.y_scale) + 32) >> 6);
        if (thickness < 1)
            thickness = 1;
        int offset = centre - thickness / 2;
        int below = this->lineHeight - this->ascent;
        // With a line height of 20 and an ascent of 16, 4 rows lie below. Centre 4 and thickness 2
        // give offset 3, which would end at 5, so the offset becomes 2.
        if (offset + thickness > below)
            offset = below - thickness;
        // Comes after the clamp above and so wins over it: the underline starts at least one pixel
        // below the baseline.
        if (offset < 1)
            offset = 1;
        this->underlineOffset = offset;
        this->underlineThickness = thickness;
    }
    return true;
}

//------------------------------------------------------------------------------
void
FontFace::Close()
{
    // The order counts: the face goes before its library, and the file last. Null members are
    // skipped, so a second Close, or one after a half-finished Open, does no harm.
    if (this->face)
        FT_Done_Face(Face(this->face));
    if (this->library)
        FT_Done_FreeType((FT_Library)this->library);
    this->face = 0;
    this->library = 0;
    // the file outlives the face that reads it
    if (this->stream)
        FileClose((FileHandle*)((FT_Stream)this->stream)->descriptor.pointer);
    delete (FT_Stream)this->stream;
    this->stream = 0;
}

//------------------------------------------------------------------------------
bool
FontFace::LoadGlyph(uint32_t codepoint, bool monochrome, bool* found)
{
    FT_Face f = Face(this->face);
    // Index 0 is the font's missing glyph. It is loaded all the same, so the caller can still lay
    // out or draw its box while *found is false.
    FT_UInt index = FT_Get_Char_Index(f, codepoint);
    *found = (0 != index);
    int32_t flags = monochrome ? (FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) : FT_LOAD_DEFAULT;
    // Slanting works on outlines, so an embedded bitmap must not be picked when a style is to be
    // synthesised.
    if (this->syntheticBold || this->syntheticItalic)
        flags |= FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(f, index, flags))
        return false;
    if (this->syntheticItalic)
        FT_GlyphSlot_Oblique(f->glyph);
    // Emboldening changes the slot's advance and metrics too, so callers read them after
    // LoadGlyph. The slot holds one glyph, until the next load.
    if (this->syntheticBold)
        FT_GlyphSlot_Embolden(f->glyph);
    return true;
}

//------------------------------------------------------------------------------
bool
FontFace::GetMetrics(uint32_t codepoint, Metrics* m)
{
    *m = Metrics();
    bool found = false;
    // False can mean no open face or a failed load, both with zeroed metrics, or a missing glyph,
    // whose metrics are filled in.
    if (!this->face || !this->LoadGlyph(codepoint, !this->antiAliased, &found))
        return false;
    FT_Face f = Face(this->face);
    const FT_Glyph_Metrics& gm = f->glyph->metrics;
    m->advance = (int)((f->glyph->advance.x + 32) >> 6);
    // Left rounds down, while top, width and height round up: a bearing of -10/64 gives -1, a
    // height of 650/64 gives 11.
    m->left = (int)(gm.horiBearingX >> 6);
    m->top = (int)((gm.horiBearingY + 63) >> 6);
    m->width = (int)((gm.width + 63) >> 6);
    m->height = (int)((gm.height + 63) >> 6);
    return found;
}

//------------------------------------------------------------------------------
bool
FontFace::Rasterize(uint32_t codepoint, Metrics* m, std::vector<unsigned char>* coverage)
{
    *m = Metrics();
    coverage->clear();
    bool found = false;
    if (!this->face || !this->LoadGlyph(codepoint, !this->antiAliased, &found))
        return false;
    FT_GlyphSlot g = Face(this->face)->glyph;
    // A glyph loaded from an embedded bitmap is already in pixels and is not rendered again.
    if (FT_GLYPH_FORMAT_BITMAP != g->format &&
        FT_Render_Glyph(g, this->antiAliased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO))
        return false;
    const FT_Bitmap& b = g->bitmap;
    m->advance = (int)((g->advance.x + 32) >> 6);
    m->left = g->bitmap_left;
    m->top = g->bitmap_top;
    m->width = (int)b.width;
    m->height = (int)b.rows;
    // A blank such as the space has no rows or columns: coverage stays empty, yet the advance is
    // valid.
    coverage->resize((size_t)m->width * m->height);
    for (int y = 0; y < m->height; y++)
    {
        // The pitch is the distance between FreeType's rows in bytes and can differ from the
        // width; the output rows are packed without gaps.
        const unsigned char* row = b.buffer + (ptrdiff_t)y * b.pitch;
        unsigned char* dst = coverage->data() + (size_t)y * m->width;
        for (int x = 0; x < m->width; x++)
        {
            // Monochrome rows hold 8 pixels a byte, leftmost in the highest bit: x = 10 reads byte
            // 1 with mask 0x20. Set bits become 255, so both modes give the same kind of coverage.
            if (FT_PIXEL_MODE_MONO == b.pixel_mode)
                dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else if (FT_PIXEL_MODE_GRAY == b.pixel_mode)
                dst[x] = row[x];
            else
                dst[x] = 0;
        }
    }
    return found;
}
} // namespace Platform
