#pragma once
//------------------------------------------------------------------------------
/**
    The minimap's arithmetic and drawing, apart from its window so that they
    run without a display:

    @class UI::HvMinimapGeometry  image size by display width, pixels per
        tile and the image offset of tile (0, 0), world position to pixel
        and pixel to tile index, the view mask of a camera distance
    @class UI::HvMinimapSurface   a 32-bit ARGB picture kept in memory and
        copied into its texture ("unit_points", "screen_rect") on Upload
    @class UI::HvMinimapPainter   what is drawn into the two pictures: unit
        points as 4 x 4 blocks coloured by owner and ready marker, the trail
        of a moving unit, and the darkened map outside the camera's view

    Every block and mask pixel is clipped to its picture.
*/
#include <cstdint>
#include <vector>

#include "engine/kernel/zref.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

class zTexture2;

namespace UI
{
class HvMinimapGeometry
{
public:
    /// image width and height in pixels
    int width = 248;
    int height = 184;
    int mapWidth = 0;
    int mapHeight = 0;
    /// world x and z of tile 0
    float originX = 0.0f;
    float originZ = 0.0f;
    /// pixels per tile
    float scale = 1.0f;
    int offsetX = 0;
    int offsetY = 0;

    /// the image size for a display width (800, 1024, 1280, 1680; others as 1024)
    static void SizeForDisplay(int displayWidth, int& w, int& h);
    /// scale and offset from the image and map sizes
    void Compute();
    /// the pixel of a world position (the tile size is 8)
    void WorldToPixel(float x, float z, int& px, int& py) const;
    /// the tile under a pixel, clamped to the map
    int PixelToTileIndex(float px, float py) const;
    /// the view mask 0..5 of a camera distance and angle
    static int ViewMaskStep(float distance, float angle);
};

/// a picture of 32-bit pixels 0xAARRGGBB, rows top down
class HvMinimapSurface
{
public:
    HvMinimapSurface();
    ~HvMinimapSurface();
    /// an all-zero picture; the texture (may be null; its reference passes
    /// to the surface) receives it on Upload
    void Setup(int w, int h, zTexture2* texture);
    void Release();
    int GetWidth() const { return this->width; }
    int GetHeight() const { return this->height; }
    uint32_t* Pixels() { return this->pixels.data(); }
    uint32_t GetPixel(int x, int y) const;
    /// every pixel to one value
    void Fill(uint32_t value);
    /// copies the picture into the texture; false without one or when it cannot be locked
    bool Upload();
    zTexture2* GetTexture() const { return this->texture.get_unsafe(); }
    /// uploads since Setup
    int GetUploads() const { return this->uploads; }

private:
    int width;
    int height;
    std::vector<uint32_t> pixels;
    zRef<zTexture2> texture;
    int uploads;
};

class HvMinimapPainter
{
public:
    /// the colour rows: red normal, trail, not ready; blue normal, trail, not ready
    static const uint32_t Colours[6];
    /// view masks are MaskSize x MaskSize bytes, NumMasks of them
    static constexpr int MaskSize = 180;
    static constexpr int NumMasks = 6;

    /// one unit to draw
    struct Dot
    {
        float x = 0.0f;
        float z = 0.0f;
        int owner = 0;
        int marker = 0;
    };

    HvMinimapPainter();

    /// the colour row of a unit: 0 for owner 2, else 3; + 2 without a ready marker
    static int ColourRow(int owner, int marker);
    /// a 4 x 4 block of the colour with its top left corner at (x, y), clipped
    static void DrawBlock(HvMinimapSurface& s, int x, int y, uint32_t colour);

    /// reads the six masks through the file server; every file that is
    /// missing or short is reported and the result is false
    bool LoadViewMasks(const char* pattern);
    /// a mask from memory (MaskSize * MaskSize bytes)
    void SetViewMask(int step, const uint8_t* bytes);
    const uint8_t* GetViewMask(int step) const { return this->masks[step].data(); }

    /// clears the points picture and draws every dot
    void DrawUnitPoints(HvMinimapSurface& points, const HvMinimapGeometry& g, const Util::Array<Dot>& dots);
    /// starts tracing a unit at its present place
    void StartTrail(const HvMinimapGeometry& g, const Dot& dot);
    /// a trail block at the last place, the unit at its new place
    void DrawTrail(HvMinimapSurface& points, const HvMinimapGeometry& g, float x, float z);
    /// darkens the whole view picture (alpha 64) and opens the mask around the centre
    void DrawViewArea(HvMinimapSurface& view, const HvMinimapGeometry& g, float cx, float cz, int step);

private:
    std::vector<uint8_t> masks[NumMasks];
    int trailRow;
    int trailX;
    int trailY;
};
} // namespace UI
