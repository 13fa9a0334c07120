#pragma once
//------------------------------------------------------------------------------
/**
    Private buffers of HvMapModel: the tiles' cover and enter costs read
    once from the rule tables, and the path search's node store. Only the
    model's own source files include this.
*/
#include <climits>
#include <cstdint>
#include <vector>
#include "game/gamekernel/hvmapmodel.h"

struct HvMapModel::Scratch
{
    Scratch() : costsValid(false), stamp(0) {}

    /// per tile, from the cover key (building first, then terrain)
    bool costsValid;
    std::vector<int> cover;
    std::vector<int> costsInfantry;
    std::vector<int> costsHelicopter;
    std::vector<int> costsTanks;

    /// path search: a tile's node is live when its stamp is the current one
    uint32_t stamp;
    std::vector<uint32_t> seen;
    std::vector<uint32_t> dangerSeen;
    std::vector<int> dangerValue;
    std::vector<PathNode> nodes;
    /// open list of tile indices, kept between head and tail with room on
    /// both sides so that inserting near either end moves few entries
    std::vector<int> open;
    std::vector<int> openTotal;
    /// stamp of the tiles taken off the open list
    std::vector<uint32_t> closed;
    int head;
    int tail;

    /// scratch of the threat update
    std::vector<int> reach;
    std::vector<int> queue;
};

namespace HvModelMath
{
/// a + b, held within the int range
inline int
SatAdd(int a, int b)
{
    int64_t r = (int64_t)a + (int64_t)b;
    if (r > INT_MAX) return INT_MAX;
    if (r < INT_MIN) return INT_MIN;
    return (int)r;
}

inline int
SatSub(int a, int b)
{
    int64_t r = (int64_t)a - (int64_t)b;
    if (r > INT_MAX) return INT_MAX;
    if (r < INT_MIN) return INT_MIN;
    return (int)r;
}

inline int
Abs(int a)
{
    return a < 0 ? -a : a;
}
} // namespace HvModelMath
