#pragma once
//------------------------------------------------------------------------------
/**
    @class zVertexComponents

    The vertex components of meshes and mesh files: one bit each in a
    32-bit mask of which bits 0 to 23 count. A vertex holds its components
    in ascending bit order, each taking its width in 32-bit slots; a packed
    component (UB4N, UB4, S2) takes one slot.
*/
#include <cstdint>

class zVertexComponents
{
public:
    enum Component
    {
        Coord = (1 << 0),
        Normal = (1 << 1),
        NormalUB4N = (1 << 2),
        Uv0 = (1 << 3),
        Uv0S2 = (1 << 4),
        Uv1 = (1 << 5),
        Uv1S2 = (1 << 6),
        Uv2 = (1 << 7),
        Uv2S2 = (1 << 8),
        Uv3 = (1 << 9),
        Uv3S2 = (1 << 10),
        Color = (1 << 11),
        ColorUB4N = (1 << 12),
        Tangent = (1 << 13),
        TangentUB4N = (1 << 14),
        Binormal = (1 << 15),
        BinormalUB4N = (1 << 16),
        Weights = (1 << 17),
        WeightsUB4N = (1 << 18),
        JIndices = (1 << 19),
        JIndicesUB4 = (1 << 20),
        Coord4 = (1 << 21),
        Weights1 = (1 << 22),
        Weights2UB4N = (1 << 23),

        NumComponents = 24,
        AllComponents = (1 << 24) - 1,
    };

    /// slots of one component bit (0 for anything that is not one)
    static int GetComponentWidth(uint32_t component);
    /// slots of a whole vertex: the sum over bits 0 to 23; higher bits are ignored
    static int GetVertexWidthFromMask(uint32_t mask);
    /// the z3d2 keyword of a component ("coord" ...), null for packed ones
    static const char* GetKeyword(uint32_t component);
    /// the component of a z3d2 keyword, 0 for none
    static uint32_t FromKeyword(const char* keyword);
};
