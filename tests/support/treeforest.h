#pragma once
//------------------------------------------------------------------------------
/**
    A forest of the three stock tree kinds for the tree tests and the
    benchmark: count trees at random (the project's generator, seeded) in
    the square of the given half size round the origin, none within
    clearRadius of clearing, turned about the up axis and scaled 0.8 to
    1.4; ids "forest0", "forest1" ...
*/
#include <cmath>
#include <string>
#include "foundation/util/random.h"
#include "framework/trees/treeinstance.h"
#include "framework/trees/treeserver.h"

namespace TestSupport
{
inline int
PlantForest(Vavezi2::TreeServer* server, int count, float halfSize, unsigned seed, const vector3& clearing,
            float clearRadius)
{
    static const char* const kinds[3][2] = { { "trees/pine", "tree_pine" },
                                             { "trees/oak", "tree_oak" },
                                             { "trees/birch", "tree_birch" } };
    Util::SRand(seed);
    auto unit = []() { return (float)Util::Rand() / 32767.0f; };
    int planted = 0;
    while (planted < count)
    {
        vector3 p((unit() * 2.0f - 1.0f) * halfSize, 0.0f, (unit() * 2.0f - 1.0f) * halfSize);
        if ((p - clearing).len() < clearRadius)
            continue;
        const float a = unit() * 6.2831853f;
        const float s = 0.8f + 0.6f * unit();
        matrix44 m;
        m.rotate_y(a);
        m.scale(vector3(s, s, s));
        m.set_translation(p);
        const int k = planted % 3;
        server->CreateTreeInstance(kinds[k][0], ("forest" + std::to_string(planted)).c_str(), kinds[k][1], m);
        planted++;
    }
    return planted;
}
} // namespace TestSupport
