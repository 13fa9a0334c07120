// The built-in shape meshes, built without a device.
#include <gtest/gtest.h>
#include "engine/gfx2/zshapegeometry.h"
#include <cmath>

// kept to this file: the test files are compiled in batches
namespace gfx2_shapegeometry_test
{

namespace
{
struct Mesh
{
    std::vector<float> v;
    std::vector<uint16_t> i;
    int NumVertices() const { return (int)v.size() / zShapeGeometry::VertexFloats; }
    const float* P(int k) const { return &v[(size_t)k * zShapeGeometry::VertexFloats]; }
    const float* N(int k) const { return P(k) + 3; }
};

Mesh
Build(int shape)
{
    Mesh m;
    EXPECT_TRUE(zShapeGeometry::Build(shape, &m.v, &m.i));
    return m;
}

void
Cross(const float* a, const float* b, const float* c, float* n)
{
    float u[3] = { b[0] - a[0], b[1] - a[1], b[2] - a[2] };
    float w[3] = { c[0] - a[0], c[1] - a[1], c[2] - a[2] };
    n[0] = u[1] * w[2] - u[2] * w[1];
    n[1] = u[2] * w[0] - u[0] * w[2];
    n[2] = u[0] * w[1] - u[1] * w[0];
}
} // namespace

// Every shape: valid indices, unit normals, triangles counter-clockwise seen
// from the side their normals face, and a positive enclosed volume.
TEST(ShapeGeometry, EveryShapeIsAConsistentOutwardMesh)
{
    for (int shape = 0; shape < zShapeGeometry::NumShapes; shape++)
    {
        SCOPED_TRACE(shape);
        Mesh m = Build(shape);
        ASSERT_GT(m.NumVertices(), 0);
        ASSERT_EQ(0u, m.i.size() % 3);
        for (uint16_t k : m.i)
            ASSERT_LT((int)k, m.NumVertices());
        for (int k = 0; k < m.NumVertices(); k++)
        {
            const float* n = m.N(k);
            EXPECT_NEAR(1.0f, std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1e-3f);
        }
        double volume = 0.0;
        int against = 0, faces = 0;
        for (size_t t = 0; t < m.i.size(); t += 3)
        {
            const float *a = m.P(m.i[t]), *b = m.P(m.i[t + 1]), *c = m.P(m.i[t + 2]);
            volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
            float f[3];
            Cross(a, b, c, f);
            if (f[0] * f[0] + f[1] * f[1] + f[2] * f[2] < 1e-10f)
                continue; // a pole's degenerate triangle
            faces++;
            for (int corner = 0; corner < 3; corner++)
            {
                const float* n = m.N(m.i[t + corner]);
                if (f[0] * n[0] + f[1] * n[1] + f[2] * n[2] <= 0.0f)
                {
                    against++;
                    break;
                }
            }
        }
        EXPECT_GT(volume, 0.0);
        // the torus's tube is wider than its ring: where the tube crosses
        // the axis the surface runs through itself inside out
        if (zShapeGeometry::Torus == shape)
            continue;
        // the teapot's handle ends and spout dip into the body; a few of
        // its triangles meet strongly bent normals
        EXPECT_LE(against, faces / 100) << against << " of " << faces;
    }
    std::vector<float> v;
    std::vector<uint16_t> i;
    EXPECT_FALSE(zShapeGeometry::Build(5, &v, &i));
    EXPECT_FALSE(zShapeGeometry::Build(-1, &v, &i));
}

TEST(ShapeGeometry, SizesAsTheShapesAreDefined)
{
    Mesh box = Build(zShapeGeometry::Box);
    EXPECT_EQ(24, box.NumVertices());
    EXPECT_EQ(36u, box.i.size());
    for (int k = 0; k < box.NumVertices(); k++)
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(0.5f, std::fabs(box.P(k)[c]));

    Mesh sphere = Build(zShapeGeometry::Sphere);
    for (int k = 0; k < sphere.NumVertices(); k++)
    {
        const float* p = sphere.P(k);
        EXPECT_NEAR(1.0f, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1e-5f);
    }
    // 12 slices, 6 stacks: the poles take one triangle per slice
    EXPECT_EQ((size_t)(12 * 2 + 12 * 4 * 2) * 3, sphere.i.size());

    Mesh cyl = Build(zShapeGeometry::Cylinder);
    for (int k = 0; k < cyl.NumVertices(); k++)
    {
        const float* p = cyl.P(k);
        EXPECT_EQ(0.5f, std::fabs(p[2]));
        EXPECT_LE(std::sqrt(p[0] * p[0] + p[1] * p[1]), 1.0f + 1e-5f);
    }
    EXPECT_EQ((size_t)(18 * 2 + 18 * 2) * 3, cyl.i.size());

    // a tube of radius 1 around a ring of radius 0.5 in the xy plane
    Mesh torus = Build(zShapeGeometry::Torus);
    for (int k = 0; k < torus.NumVertices(); k++)
    {
        // one tube radius in along the normal lies the ring
        const float *p = torus.P(k), *n = torus.N(k);
        float c[3] = { p[0] - n[0], p[1] - n[1], p[2] - n[2] };
        EXPECT_NEAR(0.5f, std::sqrt(c[0] * c[0] + c[1] * c[1]), 1e-4f);
        EXPECT_NEAR(0.0f, c[2], 1e-4f);
    }
    EXPECT_EQ((size_t)(18 * 12 * 2) * 3, torus.i.size());
}

TEST(ShapeGeometry, TeapotStandsUpRightWithItsHandleAndSpout)
{
    Mesh t = Build(zShapeGeometry::Teapot);
    EXPECT_EQ(32 * 81, t.NumVertices());
    float lo[3] = { 1e9f, 1e9f, 1e9f }, hi[3] = { -1e9f, -1e9f, -1e9f };
    int low = 0, high = 0, left = 0, front = 0;
    for (int k = 0; k < t.NumVertices(); k++)
    {
        const float* p = t.P(k);
        for (int c = 0; c < 3; c++)
        {
            lo[c] = std::min(lo[c], p[c]);
            hi[c] = std::max(hi[c], p[c]);
        }
        if (p[1] < t.P(low)[1]) low = k;
        if (p[1] > t.P(high)[1]) high = k;
        if (p[0] < t.P(left)[0]) left = k;
        if (p[2] > t.P(front)[2]) front = k;
    }
    // y up, 3.15 high; handle at -x, spout at +x; centred
    EXPECT_NEAR(3.15f, hi[1] - lo[1], 1e-3f);
    EXPECT_NEAR(6.45f, hi[0] - lo[0], 0.1f);
    EXPECT_NEAR(4.0f, hi[2] - lo[2], 1e-3f);
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(0.0f, lo[c] + hi[c], 0.2f) << c;
    // normals face out: down under the bottom, up on the knob, away at the
    // handle's back and at the body's widest point
    EXPECT_LT(t.N(low)[1], -0.9f);
    EXPECT_GT(t.N(high)[1], 0.9f);
    EXPECT_LT(t.N(left)[0], -0.5f);
    EXPECT_GT(t.N(front)[2], 0.9f);
}

}  // namespace gfx2_shapegeometry_test
