//------------------------------------------------------------------------------
//  Font faces through FreeType; font files from the Liberation family.
//------------------------------------------------------------------------------
#include "platform/font/fontface.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

namespace Platform
{
namespace
{
const char* const FontFolders[] = {
    "/usr/share/fonts/truetype/liberation",
    "/usr/share/fonts/truetype/liberation2",
};

// type faces and the Liberation family that has their metrics
struct Family
{
    const char* typeFace;
    const char* family;
};
const Family Families[] = {
    { "Arial", "LiberationSans" },
    { "Helvetica", "LiberationSans" },
    { "Liberation Sans", "LiberationSans" },
    { "Arial Narrow", "LiberationSansNarrow" },
    { "Liberation Sans Narrow", "LiberationSansNarrow" },
    { "Times New Roman", "LiberationSerif" },
    { "Times", "LiberationSerif" },
    { "Liberation Serif", "LiberationSerif" },
    { "Courier New", "LiberationMono" },
    { "Courier", "LiberationMono" },
    { "Liberation Mono", "LiberationMono" },
};

bool
IsFile(const std::string& path)
{
    struct stat st;
    return (0 == stat(path.c_str(), &st)) && S_ISREG(st.st_mode);
}

FT_Face
Face(void* f)
{
    return (FT_Face)f;
}
} // namespace

//------------------------------------------------------------------------------
std::string
FindFontFile(const char* typeFace, bool bold, bool italic, std::string* error)
{
    const char* family = "LiberationSans";
    for (const Family& f : Families)
    {
        if (typeFace && 0 == strcasecmp(typeFace, f.typeFace))
        {
            family = f.family;
            break;
        }
    }
    const char* style = bold ? (italic ? "BoldItalic" : "Bold") : (italic ? "Italic" : "Regular");
    for (const char* folder : FontFolders)
    {
        std::string path = std::string(folder) + "/" + family + "-" + style + ".ttf";
        if (IsFile(path))
        {
            return path;
        }
    }
    if (error)
    {
        *error = std::string("no font file for '") + (typeFace ? typeFace : "") + "' (" + family + "-" + style +
                 ".ttf; the package fonts-liberation provides it)";
    }
    return std::string();
}

//------------------------------------------------------------------------------
FontFace::FontFace() : library(0), face(0), antiAliased(true), ascent(0), lineHeight(0), averageWidth(0) {}

FontFace::~FontFace()
{
    this->Close();
}

//------------------------------------------------------------------------------
bool
FontFace::Open(const char* path, int cellHeight, bool aa, std::string* error)
{
    this->Close();
    FT_Library lib = 0;
    if (FT_Init_FreeType(&lib))
    {
        *error = "FreeType could not start";
        return false;
    }
    this->library = lib;
    FT_Face f = 0;
    if (FT_New_Face(lib, path, 0, &f) || !FT_IS_SCALABLE(f))
    {
        if (f)
            FT_Done_Face(f);
        *error = std::string("'") + path + "' is not a font file FreeType can scale";
        this->Close();
        return false;
    }
    this->face = f;
    if (cellHeight < 1)
        cellHeight = 1;
    // the cell height, as the font's ascent plus descent
    FT_Size_RequestRec req;
    memset(&req, 0, sizeof(req));
    req.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    req.height = (FT_Long)cellHeight * 64;
    if (FT_Request_Size(f, &req))
    {
        *error = std::string("'") + path + "' cannot be sized";
        this->Close();
        return false;
    }
    this->antiAliased = aa;
    int span = f->ascender - f->descender;
    this->lineHeight = cellHeight;
    this->ascent = span > 0 ? (int)((long)cellHeight * f->ascender * 2 + span) / (2 * span) : cellHeight;
    TT_OS2* os2 = (TT_OS2*)FT_Get_Sfnt_Table(f, FT_SFNT_OS2);
    if (os2 && os2->xAvgCharWidth > 0)
    {
        this->averageWidth = (int)((FT_MulFix(os2->xAvgCharWidth, f->size->metrics.x_scale) + 32) >> 6);
    }
    else
    {
        Metrics m;
        this->GetMetrics('x', &m);
        this->averageWidth = m.advance;
    }
    if (this->averageWidth < 1)
        this->averageWidth = 1;
    return true;
}

//------------------------------------------------------------------------------
void
FontFace::Close()
{
    if (this->face)
        FT_Done_Face(Face(this->face));
    if (this->library)
        FT_Done_FreeType((FT_Library)this->library);
    this->face = 0;
    this->library = 0;
}

//------------------------------------------------------------------------------
bool
FontFace::GetMetrics(uint32_t codepoint, Metrics* m)
{
    *m = Metrics();
    if (!this->face)
        return false;
    FT_Face f = Face(this->face);
    FT_UInt index = FT_Get_Char_Index(f, codepoint);
    int32_t flags = this->antiAliased ? FT_LOAD_DEFAULT : (FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(f, index, flags))
        return false;
    const FT_Glyph_Metrics& gm = f->glyph->metrics;
    m->advance = (int)((f->glyph->advance.x + 32) >> 6);
    m->left = (int)(gm.horiBearingX >> 6);
    m->top = (int)((gm.horiBearingY + 63) >> 6);
    m->width = (int)((gm.width + 63) >> 6);
    m->height = (int)((gm.height + 63) >> 6);
    return 0 != index;
}

//------------------------------------------------------------------------------
bool
FontFace::Rasterize(uint32_t codepoint, Metrics* m, std::vector<unsigned char>* coverage)
{
    *m = Metrics();
    coverage->clear();
    if (!this->face)
        return false;
    FT_Face f = Face(this->face);
    FT_UInt index = FT_Get_Char_Index(f, codepoint);
    int32_t flags = FT_LOAD_RENDER | (this->antiAliased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(f, index, flags))
        return false;
    FT_GlyphSlot g = f->glyph;
    const FT_Bitmap& b = g->bitmap;
    m->advance = (int)((g->advance.x + 32) >> 6);
    m->left = g->bitmap_left;
    m->top = g->bitmap_top;
    m->width = (int)b.width;
    m->height = (int)b.rows;
    coverage->resize((size_t)m->width * m->height);
    for (int y = 0; y < m->height; y++)
    {
        const unsigned char* row = b.buffer + (ptrdiff_t)y * b.pitch;
        unsigned char* dst = coverage->data() + (size_t)y * m->width;
        for (int x = 0; x < m->width; x++)
        {
            if (FT_PIXEL_MODE_MONO == b.pixel_mode)
                dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else if (FT_PIXEL_MODE_GRAY == b.pixel_mode)
                dst[x] = row[x];
            else
                dst[x] = 0;
        }
    }
    return 0 != index;
}
} // namespace Platform
