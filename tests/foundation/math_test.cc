/*
 * Checks the layout of the aligned math types, the w convention (1 for points, 0 for directions)
 * and box containment. The values are small integers and halves, which floats hold exactly, so
 * results are compared with plain equality.
 */
#include <gtest/gtest.h>
#include "foundation/math/bbox.h"
#include "foundation/math/matrix44.h"

using namespace Math;

TEST(AlignedMath, LayoutAndPointDirectionForms)
{
    static_assert(alignof(float4) == 16 && sizeof(float4) == 16);
    static_assert(alignof(matrix44) == 16 && sizeof(matrix44) == 64);
    static_assert(sizeof(bbox) == 32);
    EXPECT_EQ(float4(0, 0, 0, 1), point());
    EXPECT_EQ(float4(1, 2, 3, 1), point(float4(1, 2, 3, 9)));
    EXPECT_EQ(float4(1, 2, 3, 0), vector(float4(1, 2, 3, 9)));
    // dot3 leaves w out: 4 + 10 + 18 = 32. dot4v adds 4 * 7 = 28 and puts 60 in each component.
    EXPECT_EQ(32.0f, float4::dot3(float4(1, 2, 3, 100), float4(4, 5, 6, 100)));
    EXPECT_EQ(float4(60, 60, 60, 60), float4::dot4v(float4(1, 2, 3, 4), float4(4, 5, 6, 7)));
    // plane through (0, 0, 2) facing +z: (0, 0, 1, -2)
    EXPECT_EQ(float4(0, 0, 1, -2), plane_from_point_normal(point(5, 5, 2), vector(0, 0, 1)));
    matrix44 m(float4(1, 2, 3, 4), float4(5, 6, 7, 8), float4(9, 10, 11, 12), float4(13, 14, 15, 16));
    EXPECT_EQ(7.0f, (&m.r[0].x)[6]);  // row-major, as sixteen floats
    EXPECT_EQ(float4(0, 0, 0, 1), matrix44().r[3]);
}

TEST(AlignedMath, BoxDefaultsAndContainment)
{
    bbox unit;
    EXPECT_EQ(float4(-0.5f, -0.5f, -0.5f, 1), unit.pmin);
    EXPECT_EQ(float4(0.5f, 0.5f, 0.5f, 1), unit.pmax);
    // Built from centre and half size: x runs from 1 - 1 = 0 to 1 + 1 = 2.
    bbox b(point(1, 2, 3), vector(1, 1, 2));
    EXPECT_EQ(float4(0, 1, 1, 1), b.pmin);
    EXPECT_EQ(float4(1, 2, 3, 1), b.center());
    EXPECT_EQ(float4(1, 1, 2, 0), b.extents());
    EXPECT_EQ(float4(2, 2, 4, 0), b.size());
    EXPECT_FALSE(b.contains(b));  // minimum side strict
    bbox inner(point(1, 2, 3), vector(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(b.contains(inner));
    EXPECT_FALSE(inner.contains(b));
}
