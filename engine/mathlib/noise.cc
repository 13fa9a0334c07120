//------------------------------------------------------------------------------
//  noise.cc
//  Improved gradient noise over the classic 256-entry permutation, doubled
//  so that lookups never wrap.
//------------------------------------------------------------------------------
#include "engine/mathlib/zmath.h"

namespace {

// The fixed contents make z_noise repeatable, so moving an entry changes the pattern. Entries must
// stay within 0..255, because z_noise adds cell offsets to them and uses the sums as indices.
constexpr int base[256] = {
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225,
    140, 36, 103, 30, 69, 142, 8, 99, 37, 240, 21, 10, 23, 190, 6, 148,
    247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32,
    57, 177, 33, 88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175,
    74, 165, 71, 134, 139, 48, 27, 166, 77, 146, 158, 231, 83, 111, 229, 122,
    60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54,
    65, 25, 63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169,
    200, 196, 135, 130, 116, 188, 159, 86, 164, 100, 109, 198, 173, 186, 3, 64,
    52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212,
    207, 206, 59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213,
    119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43, 172, 9,
    129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104,
    218, 246, 97, 228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179, 162, 241,
    81, 51, 145, 235, 249, 14, 239, 107, 49, 192, 214, 31, 181, 199, 106, 157,
    184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93,
    222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180,
};

struct Perm
{
    // The largest index used is 511: an entry of 255, plus a cell of 255, plus 1 for the
    // neighbouring corner.
    int p[512];
    constexpr Perm() : p{} { for (int i = 0; i < 512; i++) p[i] = base[i & 255]; }
};
constexpr Perm perm;

/// the cell index modulo 256, safe for any finite value
inline int cell(float f)
{
    // Reducing in double before the cast keeps huge coordinates inside int range. Flooring makes
    // negatives wrap upwards: -1 gives -1 + 256 = 255.
    double d = (double)f;
    return (int)(d - 256.0 * std::floor(d / 256.0)) & 255;
}

// Slope and curvature are zero at t = 0 and t = 1, so adjacent cells join smoothly; fade(0.5) =
// 0.125 * 4 = 0.5.
inline float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
inline float lerp(float t, float a, float b) { return a + t * (b - a); }
inline float grad(int hash, float x, float y, float z)
{
    // The low four bits pick two of the three offsets and their signs, which gives the dot product
    // with a gradient without storing vectors.
    int h = hash & 15;
    float u = (h < 8) ? x : y;
    float v = (h < 4) ? y : ((h == 12 || h == 14) ? x : z);
    return (((h & 1) == 0) ? u : -u) + (((h & 2) == 0) ? v : -v);
}

}

float z_noise(float x, float y, float z)
{
    // NaN and infinity have no cell, so they yield 0.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return 0.0f;
    const int* p = perm.p;
    float fx = z_floor(x), fy = z_floor(y), fz = z_floor(z);
    int X = cell(fx), Y = cell(fy), Z = cell(fz);
    x -= fx;
    y -= fy;
    z -= fz;
    float u = fade(x), v = fade(y), w = fade(z);
    // Hashes chain x, then y, then z; the + 1 variants address the far corners.
    int A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z;
    int B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;
    // Blends eight corners along x, then y, then z. At integer coordinates the result is 0.
    return lerp(w, lerp(v, lerp(u, grad(p[AA], x, y, z), grad(p[BA], x - 1, y, z)),
                           lerp(u, grad(p[AB], x, y - 1, z), grad(p[BB], x - 1, y - 1, z))),
                   lerp(v, lerp(u, grad(p[AA + 1], x, y, z - 1), grad(p[BA + 1], x - 1, y, z - 1)),
                           lerp(u, grad(p[AB + 1], x, y - 1, z - 1), grad(p[BB + 1], x - 1, y - 1, z - 1))));
}
