#pragma once
//------------------------------------------------------------------------------
/**
    @class Vegetation::GrassPatchCoords
    @class Vegetation::GrassLayerInfo

    The grass module's small shared types. A patch is the 10 m square of
    the ground plane centred on (10 x, 10 y) in world x and z; a layer ties
    one weight-map channel (0 red, 1 green, 2 blue, 3 alpha) to one grass
    library, as a ground resource declares it.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"

namespace Vegetation
{
/// the edge of a patch in metres
const float PatchSize = 10.0f;

struct GrassPatchCoords
{
    int x = 0;
    int y = 0;
    GrassPatchCoords() {}
    GrassPatchCoords(int x_, int y_) : x(x_), y(y_) {}
    bool operator==(const GrassPatchCoords& o) const { return x == o.x && y == o.y; }
    bool operator!=(const GrassPatchCoords& o) const { return !(*this == o); }
    /// the patch that holds a world position
    static GrassPatchCoords FromPosition(float px, float pz);
};

struct GrassLayerInfo
{
    int channel = 0;
    /// "GrassLayer0" .. "GrassLayer3"
    zString name;
    /// graphics resource of the grass library
    zString libraryName;
    /// graphics resource of the ground that declared the layer
    zString resourceName;
    matrix44 transform;
};
} // namespace Vegetation
