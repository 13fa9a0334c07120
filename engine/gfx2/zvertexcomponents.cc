//------------------------------------------------------------------------------
//  zvertexcomponents.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zvertexcomponents.h"
#include <cstring>

namespace
{
// Answers width and keyword questions about vertex components from two tables. Widths are indexed
// by bit number, so entry n must belong to the component whose value is 1 << n. Keywords are
// paired with their component bit explicitly, so their order does not matter to the searches in
// either direction.
const int ComponentWidths[zVertexComponents::NumComponents] = {
    3, 3, 1, 2, 1, 2, 1, 2, 1, 2, 1, 4, 1, 3, 1, 3, 1, 4, 1, 4, 1, 4, 4, 1,
};

struct Keyword
{
    const char* name;
    uint32_t component;
};
// Coord4 and Weights1 have no entry although they are four slots wide, so GetKeyword returns null
// for them as it does for packed components.
const Keyword Keywords[] = {
    { "coord", zVertexComponents::Coord },       { "normal", zVertexComponents::Normal },
    { "uv0", zVertexComponents::Uv0 },           { "uv1", zVertexComponents::Uv1 },
    { "uv2", zVertexComponents::Uv2 },           { "uv3", zVertexComponents::Uv3 },
    { "color", zVertexComponents::Color },       { "tangent", zVertexComponents::Tangent },
    { "binormal", zVertexComponents::Binormal }, { "weights", zVertexComponents::Weights },
    { "jindices", zVertexComponents::JIndices },
};
} // namespace

//------------------------------------------------------------------------------
int
zVertexComponents::GetComponentWidth(uint32_t component)
{
    for (int bit = 0; bit < NumComponents; bit++)
    {
        // This compares the whole value, so a mask of two components such as Coord | Normal, 3,
        // matches no bit and gives 0.
        if (component == (1u << bit))
        {
            return ComponentWidths[bit];
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
int
zVertexComponents::GetVertexWidthFromMask(uint32_t mask)
{
    int width = 0;
    for (int bit = 0; bit < NumComponents; bit++)
    {
        if (mask & (1u << bit))
        {
            // For Coord | Normal | Uv0, mask 11, this adds 3 + 3 + 2 and gives 8 slots.
            width += ComponentWidths[bit];
        }
    }
    return width;
}

//------------------------------------------------------------------------------
const char*
zVertexComponents::GetKeyword(uint32_t component)
{
    for (const Keyword& k : Keywords)
    {
        if (k.component == component)
        {
            return k.name;
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
uint32_t
zVertexComponents::FromKeyword(const char* keyword)
{
    for (const Keyword& k : Keywords)
    {
        // The keyword must not be null, since strcmp reads it.
        if (0 == strcmp(k.name, keyword))
        {
            return k.component;
        }
    }
    return 0;
}
