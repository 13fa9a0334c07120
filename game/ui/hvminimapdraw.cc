//------------------------------------------------------------------------------
//  hvminimapdraw.cc
//------------------------------------------------------------------------------
#include "game/ui/hvminimapdraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/gfx2/ztexture2.h"
#include "engine/kernel/zfile.h"
#include "engine/kernel/zfileserver2.h"
#include "foundation/core/debug.h"

namespace UI
{
//------------------------------------------------------------------------------
void
HvMinimapGeometry::SizeForDisplay(int displayWidth, int& w, int& h)
{
    switch (displayWidth)
    {
        case 800: w = 196; h = 146; break;
        case 1280: w = 312; h = 242; break;
        case 1680: w = 406; h = 252; break;
        default: w = 248; h = 184; break;
    }
}

// Fits the map into the image by one side and centres it. A 32 x 32 map in 248 x 184 is fitted by
// height: scale 179 / 32 = 5.59, offsets 34 and 2, then 2 more each for the even sizes, giving 36
// and 4. Must run again whenever an image or map size changes.
void
HvMinimapGeometry::Compute()
{
    // Without a map the scale is 1, which keeps the divisions here and in PixelToTileIndex away
    // from zero.
    if (this->mapWidth <= 0 || this->mapHeight <= 0)
    {
        this->scale = 1.0f;
        this->offsetX = 0;
        this->offsetY = 0;
        return;
    }
    // Only a map more than 4 tiles wider than high is fitted by its width; a nearly square one
    // goes by height.
    if (this->mapWidth - this->mapHeight > 4)
    {
        this->scale = float(this->width - 5) / float(this->mapWidth);
    }
    else
    {
        this->scale = float(this->height - 5) / float(this->mapHeight);
    }
    this->offsetX = int(float(this->width / 2) - float(this->mapWidth / 2) * this->scale);
    this->offsetY = int(float(this->height / 2) - float(this->mapHeight / 2) * this->scale);
    // The integer halves above put the start of tile mapWidth / 2 at the image centre. An even map
    // has no middle tile, so it is moved on by half a tile.
    const int half = int(this->scale / 2.0f);
    if (0 == this->mapWidth % 2)
    {
        this->offsetX += half;
    }
    if (0 == this->mapHeight % 2)
    {
        this->offsetY += half;
    }
}

// Adding the origin's absolute value measures from tile 0 as long as the origin is zero or
// negative. With origin -128, scale 5.59 and offset 36, x = 0 lies 16 tiles in: 89 + 36 = pixel
// 125. The result is not clamped; drawing clips it.
void
HvMinimapGeometry::WorldToPixel(float x, float z, int& px, int& py) const
{
    px = int((std::fabs(this->originX) + x) / 8.0f * this->scale) + this->offsetX;
    py = int((std::fabs(this->originZ) + z) / 8.0f * this->scale) + this->offsetY;
}

// With scale 5.59 and offsets 36 and 4 on a 32 x 32 map, pixel (130, 50) is column 16, row 8,
// index 16 + 8 * 32 = 272. Clicks in the border go to the nearest edge tile. An empty map also
// yields 0, so the index alone does not prove that a tile exists.
int
HvMinimapGeometry::PixelToTileIndex(float px, float py) const
{
    int column = int((px - float(this->offsetX)) / this->scale);
    int row = int((py - float(this->offsetY)) / this->scale);
    column = std::max(0, std::min(column, this->mapWidth - 1));
    row = std::max(0, std::min(row, this->mapHeight - 1));
    return column + row * this->mapWidth;
}

// The window passes the camera's minimum distance as the second value. Every 5 whole units beyond
// it select the next mask: 47.9 against 30 gives 17 / 5 = 3, and from 25 units on it stays at 5.
int
HvMinimapGeometry::ViewMaskStep(float distance, float angle)
{
    const int step = (int(distance) - int(angle)) / 5;
    return std::max(0, std::min(step, 5));
}

//------------------------------------------------------------------------------
HvMinimapSurface::HvMinimapSurface() :
    width(0),
    height(0),
    uploads(0)
{
}

HvMinimapSurface::~HvMinimapSurface()
{
    this->Release();
}

// Takes over the caller's reference and gives up the one to the previous texture, so handing in
// the held texture again needs a reference of its own. Negative sizes become 0.
void
HvMinimapSurface::Setup(int w, int h, zTexture2* t)
{
    this->width = std::max(0, w);
    this->height = std::max(0, h);
    this->pixels.assign(size_t(this->width) * size_t(this->height), 0u);
    if (this->texture.isvalid())
    {
        this->texture->Release();
    }
    this->texture = t;
    this->uploads = 0;
}

void
HvMinimapSurface::Release()
{
    if (this->texture.isvalid())
    {
        this->texture->Release();
        // Forgetting the texture keeps a second Release, such as the destructor's, from giving up
        // the reference twice.
        this->texture.invalidate();
    }
    this->pixels.clear();
    this->width = 0;
    this->height = 0;
}

// Outside the picture the answer is 0, the same as for a cleared pixel.
uint32_t
HvMinimapSurface::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= this->width || y >= this->height)
    {
        return 0;
    }
    return this->pixels[size_t(y) * size_t(this->width) + size_t(x)];
}

void
HvMinimapSurface::Fill(uint32_t value)
{
    std::fill(this->pixels.begin(), this->pixels.end(), value);
}

bool
HvMinimapSurface::Upload()
{
    zTexture2* t = this->texture.get_unsafe();
    if (!t || this->pixels.empty())
    {
        return false;
    }
    zTexture2::LockInfo info;
    if (!t->Lock(zTexture2::WriteOnly, 0, info))
    {
        return false;
    }
    // Texture and picture may differ in size; only the part common to both is copied.
    const int rows = std::min(this->height, t->GetHeight());
    const size_t rowBytes = size_t(std::min(this->width, t->GetWidth())) * 4;
    for (int y = 0; y < rows; y++)
    {
        // Copied row by row because the texture's pitch in bytes can be larger than a row of
        // pixels.
        memcpy(static_cast<uint8_t*>(info.surfPointer) + size_t(y) * size_t(info.surfPitch),
               &this->pixels[size_t(y) * size_t(this->width)], rowBytes);
    }
    t->Unlock(0);
    this->uploads++;
    return true;
}

//------------------------------------------------------------------------------
const uint32_t HvMinimapPainter::Colours[6] = {
    0xFFFF0000u, 0x80FFF000u, 0xFF500000u, 0xFF0000FFu, 0x8000F0FFu, 0xFF000050u,
};

HvMinimapPainter::HvMinimapPainter() :
    trailRow(3),
    trailX(0),
    trailY(0)
{
    // Every mask has its full size from the start, and loading or setting one keeps that size;
    // DrawViewArea reads the bytes without checking. An all-zero mask opens nothing.
    for (std::vector<uint8_t>& m : this->masks)
    {
        m.assign(size_t(MaskSize) * MaskSize, 0);
    }
}

int
HvMinimapPainter::ColourRow(int owner, int marker)
{
    return (2 == owner ? 0 : 3) + (0 == marker ? 2 : 0);
}

// A block at x = -2 fills columns 0 and 1; one wholly outside leaves the loops empty. Pixels are
// replaced, alpha included, not blended.
void
HvMinimapPainter::DrawBlock(HvMinimapSurface& s, int x, int y, uint32_t colour)
{
    const int x0 = std::max(x, 0);
    const int x1 = std::min(x + 4, s.GetWidth());
    const int y0 = std::max(y, 0);
    const int y1 = std::min(y + 4, s.GetHeight());
    uint32_t* p = s.Pixels();
    for (int row = y0; row < y1; row++)
    {
        for (int col = x0; col < x1; col++)
        {
            p[size_t(row) * size_t(s.GetWidth()) + size_t(col)] = colour;
        }
    }
}

// The pattern needs one integer placeholder for the mask number. A failed file does not stop the
// others, and its mask keeps its former contents.
bool
HvMinimapPainter::LoadViewMasks(const char* pattern)
{
    bool all = true;
    const int bytes = MaskSize * MaskSize;
    for (int k = 0; k < NumMasks; k++)
    {
        zString path;
        path.Format(pattern, k);
        zFile* file = zFileServer2::Instance()->NewFileObject();
        bool ok = false;
        if (file->Open(path, "r"))
        {
            std::vector<uint8_t> buffer(bytes, 0);
            // Read into a buffer of its own so that a short file cannot leave a half-filled mask.
            // Bytes beyond the first 32400 are ignored.
            ok = file->Read(buffer.data(), bytes) == bytes;
            file->Close();
            if (ok)
            {
                this->masks[k] = buffer;
            }
        }
        file->Release();
        if (!ok)
        {
            z_printf("HvMinimap: view mask '%s' is missing or shorter than %d bytes\n", Core::QuotedText(path.Get()).Get(), bytes);
            all = false;
        }
    }
    return all;
}

void
HvMinimapPainter::SetViewMask(int step, const uint8_t* bytes)
{
    if (step >= 0 && step < NumMasks && bytes)
    {
        this->masks[step].assign(bytes, bytes + size_t(MaskSize) * MaskSize);
    }
}

// Where blocks overlap, the later dot in the array covers the earlier one.
void
HvMinimapPainter::DrawUnitPoints(HvMinimapSurface& points, const HvMinimapGeometry& g, const Util::Array<Dot>& dots)
{
    points.Fill(0);
    for (int i = 0; i < dots.Size(); i++)
    {
        int x, y;
        g.WorldToPixel(dots[i].x, dots[i].z, x, y);
        DrawBlock(points, x, y, Colours[ColourRow(dots[i].owner, dots[i].marker)]);
    }
}

// Keeps the normal row of the owner's colours whatever the marker says; DrawTrail takes the next
// row for the trail.
void
HvMinimapPainter::StartTrail(const HvMinimapGeometry& g, const Dot& dot)
{
    this->trailRow = 2 == dot.owner ? 0 : 3;
    g.WorldToPixel(dot.x, dot.z, this->trailX, this->trailY);
}

void
HvMinimapPainter::DrawTrail(HvMinimapSurface& points, const HvMinimapGeometry& g, float x, float z)
{
    int px, py;
    g.WorldToPixel(x, z, px, py);
    // The trail goes first because the blocks overlap on short steps: from pixel 100 to 102 the
    // unit covers 102 to 105 and only 100 and 101 remain as trail.
    DrawBlock(points, this->trailX, this->trailY, Colours[this->trailRow + 1]);
    DrawBlock(points, px, py, Colours[this->trailRow]);
    this->trailX = px;
    this->trailY = py;
}

void
HvMinimapPainter::DrawViewArea(HvMinimapSurface& view, const HvMinimapGeometry& g, float cx, float cz, int step)
{
    view.Fill(0x40000000u);
    // Keeps the step within the mask array for callers that did not get it from ViewMaskStep.
    step = std::max(0, std::min(step, NumMasks - 1));
    int px, py;
    g.WorldToPixel(cx, cz, px, py);
    const uint8_t* mask = this->masks[step].data();
    uint32_t* p = view.Pixels();
    const int w = view.GetWidth();
    const int h = view.GetHeight();
    const int top = py - MaskSize / 2;
    const int left = px - MaskSize / 2;
    // Clips the loops to the picture beforehand, so no pixel needs a test. With px = 20 the mask
    // starts at column -70, so j runs from 70 and fills columns 0 to 109 of a 248 wide picture.
    const int i0 = std::max(0, -top);
    const int i1 = std::min(MaskSize, h - top);
    const int j0 = std::max(0, -left);
    const int j1 = std::min(MaskSize, w - left);
    for (int i = i0; i < i1; i++)
    {
        const uint8_t* row = mask + size_t(i) * MaskSize;
        const size_t line = size_t(top + i) * size_t(w);
        for (int j = j0; j < j1; j++)
        {
            const int v = row[j];
            if (0 != v)
            {
                // A higher mask value means less darkening: 255 gives alpha 0, 128 gives 127 * 64
                // / 255 = 31. Zero would give 64, which the fill has already written, so it is
                // skipped.
                p[line + size_t(left + j)] = uint32_t(((255 - v) * 64) / 255) << 24;
            }
        }
    }
}
} // namespace UI
