#pragma once
//------------------------------------------------------------------------------
/**
    Small meshes for the shadow tests, built with the mesh builder.
*/
#include <utility>
#include <vector>
#include "engine/tools/zmeshbuilder.h"

namespace TestSupport
{
inline void
AddTri(zMeshBuilder& b, int i0, int i1, int i2)
{
    zMeshBuilder::Triangle t;
    t.SetVertexIndices(i0, i1, i2);
    t.SetGroupId(0);
    b.AddTriangle(t);
}

/// the cube -1..1 with outward faces: corner i is (x, y, z) from bits 0, 1, 2
inline void
BuildCube(zMeshBuilder& b)
{
    std::vector<vector3> p;
    for (int i = 0; i < 8; i++)
    {
        p.push_back(vector3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f));
        zMeshBuilder::Vertex v;
        v.SetCoord(p.back());
        b.AddVertex(v);
    }
    for (int axis = 0; axis < 3; axis++)
    {
        for (int side = 0; side < 2; side++)
        {
            const int u = 1 << ((axis + 1) % 3), w = 1 << ((axis + 2) % 3), a = side ? (1 << axis) : 0;
            int q[4] = { a, a | u, a | u | w, a | w };
            vector3 out(0.0f, 0.0f, 0.0f);
            (&out.x)[axis] = side ? 1.0f : -1.0f;
            if (vector3::cross(p[q[1]] - p[q[0]], p[q[2]] - p[q[0]]) % out < 0.0f)
            {
                std::swap(q[1], q[3]);
            }
            AddTri(b, q[0], q[1], q[2]);
            AddTri(b, q[0], q[2], q[3]);
        }
    }
}

} // namespace TestSupport
