/*
 * Checks scalar helpers, vectors, matrices and quaternions against hand-worked values and against
 * second routes to the same result. Points behave as row vectors although the code writes m * v,
 * so in a product the left matrix acts first and translation sits in the fourth row. Rotations,
 * inverses and quaternion conversions are run through two routines where possible, so a sign or
 * order change in one of them shows up as a disagreement. The tests share no mutable state and can
 * run in any order.
 */
#include <gtest/gtest.h>
#include "engine/mathlib/matrix33.h"
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector2.h"

// kept to this file: the test files are compiled in batches
namespace mathlib_test
{

namespace {

// Suits values around 1, where neighbouring floats are about 1.2e-7 apart. Near 100 that spacing
// is already about 7.6e-6, so larger numbers leave hardly any room for rounding.
const float kTol = 1e-5f;

::testing::AssertionResult Near(const vector3& want, const vector3& got, float tol = kTol)
{
    // Some tests pass a tolerance of 0 to demand an exact match, so isequal has to accept equal
    // components at zero tolerance, unlike the strict z_within.
    if (want.isequal(got, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "want (" << want.x << ", " << want.y << ", " << want.z
                                         << ") got (" << got.x << ", " << got.y << ", " << got.z << ")";
}

::testing::AssertionResult Near(const matrix44& want, const matrix44& got, float tol = kTol)
{
    if (want.isequal(got, tol)) return ::testing::AssertionSuccess();
    auto f = ::testing::AssertionFailure();
    for (int r = 0; r < 4; r++) {
        f << "\n row " << r << ": want";
        for (int c = 0; c < 4; c++) f << " " << want.m[r][c];
        f << " | got";
        for (int c = 0; c < 4; c++) f << " " << got.m[r][c];
    }
    return f;
}

// These builders depend on a default-constructed matrix44 being the identity; otherwise the result
// would carry more than the one rotation, offset or scale asked for.
matrix44 RotX(float a) { matrix44 m; m.rotate_x(a); return m; }
matrix44 RotY(float a) { matrix44 m; m.rotate_y(a); return m; }
matrix44 RotZ(float a) { matrix44 m; m.rotate_z(a); return m; }
matrix44 Trans(float x, float y, float z) { matrix44 m; m.set_translation(vector3(x, y, z)); return m; }
matrix44 Scale(float x, float y, float z) { matrix44 m; m.scale(vector3(x, y, z)); return m; }

} // namespace

TEST(MathScalar, ClampWithinSqrtAndRounding)
{
    EXPECT_EQ(1.0f, z_clamp(5.0f, 0.0f, 1.0f));
    EXPECT_EQ(0.0f, z_clamp(-5.0f, 0.0f, 1.0f));
    EXPECT_EQ(0.5f, z_clamp(0.5f, 0.0f, 1.0f));
    EXPECT_EQ(2.0f, z_clamp(-5.0f, 2.0f, 1.0f));  // lower above upper: lower wins below it
    EXPECT_EQ(7, z_clamp(9, 0, 7));
    EXPECT_EQ(0.0f, z_saturate(-0.1f));
    EXPECT_EQ(1.0f, z_saturate(3.0f));

    EXPECT_FALSE(z_within(1.0f, 1.0f, 0.0f));  // both bounds strict
    EXPECT_TRUE(z_within(1.0f, 1.05f, 0.1f));
    // The difference is exactly 0.5 in binary, so this row really sits on the bound and is not
    // decided by rounding.
    EXPECT_FALSE(z_within(1.0f, 1.5f, 0.5f));

    // A negative input gives 0 instead of NaN, so a value that rounding pushed just below zero
    // does not poison later arithmetic.
    EXPECT_EQ(0.0f, z_sqrt(-4.0f));
    EXPECT_EQ(3.0f, z_sqrt(9.0f));

    // Ties go towards plus infinity, as floor(x + 0.5) does: -1.5 becomes floor(-1.0) = -1 and 2.5
    // becomes 3. std::round would give -2 for the first, and round-to-even would give 2 for the
    // second.
    struct { float in; int out; } rounds[] = { { 0.5f, 1 }, { 1.49f, 1 }, { -0.5f, 0 }, { -0.51f, -1 }, { -1.5f, -1 }, { 2.5f, 3 } };
    for (auto& r : rounds) EXPECT_EQ(r.out, z_nearestint(r.in)) << r.in;

    EXPECT_FLOAT_EQ(Z_PI, z_deg2rad(180.0f));
    EXPECT_FLOAT_EQ(90.0f, z_rad2deg(Z_PI / 2.0f));
    EXPECT_FLOAT_EQ(2.5f, z_lerp(2.0f, 4.0f, 0.25f));
}

TEST(MathScalar, AngleBetweenVectors)
{
    EXPECT_NEAR(Z_PI / 2.0f, z_angle(vector3(3, 0, 0), vector3(0, 0, 7)), kTol);
    // Near 0 and pi the angle reacts strongly to the cosine: an error of 1.2e-7 there moves it by
    // about sqrt(2 * 1.2e-7) = 4.9e-4, hence the wider tolerance.
    EXPECT_NEAR(Z_PI, z_angle(vector3(1, 1, 0), vector3(-2, -2, 0)), 1e-3f);
    EXPECT_NEAR(0.0f, z_angle(vector3(1, 1, 1), vector3(2, 2, 2)), 1e-3f);  // clamped, no NaN
    EXPECT_NEAR(Z_PI / 4.0f, z_angle2(vector3(1, 0, 0), vector3(5, 5, 0)), kTol);
}

TEST(MathScalar, NoiseIsTheReferenceGradientNoise)
{
    // zero on every lattice point, smooth, bounded
    for (int i = -3; i < 3; i++) EXPECT_EQ(0.0f, z_noise((float)i, (float)(i * 7), 300.0f));
    // Pins the actual noise pattern. Different gradients could still be zero on the lattice,
    // bounded and smooth, yet they would change this value.
    EXPECT_NEAR(0.13691996f, z_noise(3.14f, 42.0f, 7.0f), 1e-4f);
    // The walk covers about 20 units in x and 6 in z, so it crosses many cell borders, where
    // mismatched gradients would show up as a jump between neighbouring samples.
    float prev = z_noise(0.1f, 0.2f, 0.3f);
    for (int i = 1; i < 2000; i++) {
        float v = z_noise(0.1f + i * 0.01f, 0.2f, 0.3f - i * 0.003f);
        ASSERT_LE(z_abs(v), 1.0f);
        ASSERT_LT(z_abs(v - prev), 0.1f);
        prev = v;
    }
    // -255.5 + 256 = 0.5, and these inputs are exact in binary, so plain equality is fair. The
    // negative side also checks that cells are found by rounding down, not towards zero.
    EXPECT_EQ(z_noise(-255.5f, 0.25f, 0.75f), z_noise(0.5f, 0.25f, 0.75f));  // period 256
}

TEST(MathVector, NormLeavesTinyVectorsAlone)
{
    vector3 z(0, 0, 0);
    z.norm();
    EXPECT_EQ(vector3(0, 0, 0), z);
    // The square of 1e-8 is still representable as a float, so this exercises a length threshold
    // and not underflow. After norm() a caller therefore cannot assume unit length unless the
    // input was long enough.
    vector3 t(0, 0, 1e-8f);
    t.norm();
    EXPECT_EQ(vector3(0, 0, 1e-8f), t);
    vector3 v(3, 0, 4);
    v.norm();
    EXPECT_TRUE(Near(vector3(0.6f, 0, 0.8f), v));

    vector2 v2(0, 1e-8f);
    v2.norm();
    EXPECT_EQ(1e-8f, v2.y);
    vector4 v4(0, 0, 3, 4);
    v4.norm();
    EXPECT_TRUE(vector4(0, 0, 0.6f, 0.8f).isequal(v4, kTol));
}

TEST(MathVector, CrossDotAndComparisons)
{
    // The first three rows fix the right-handed cycle x, y, z. The last gives 3*7 - 4*6 = -3, 4*5
    // - 2*7 = 6 and 2*6 - 3*5 = -3; small integers keep the zero dot products below exact.
    struct { vector3 a, b, cross; } rows[] = {
        { vector3(1, 0, 0), vector3(0, 1, 0), vector3(0, 0, 1) },
        { vector3(0, 1, 0), vector3(0, 0, 1), vector3(1, 0, 0) },
        { vector3(0, 0, 1), vector3(1, 0, 0), vector3(0, 1, 0) },
        { vector3(2, 3, 4), vector3(5, 6, 7), vector3(-3, 6, -3) },
    };
    for (auto& r : rows) {
        vector3 c = vector3::cross(r.a, r.b);
        EXPECT_EQ(r.cross, c);
        EXPECT_EQ(0.0f, c % r.a);
        EXPECT_EQ(0.0f, c.dot(r.b));
    }
    // > and < are true when any component is
    EXPECT_TRUE(vector3(0, 5, 0) > vector3(1, 1, 1));
    // The same pair satisfies both > and <, so these operators give no ordering: they cannot drive
    // a sort, and !(a > b) does not mean a <= b.
    EXPECT_TRUE(vector3(0, 5, 0) < vector3(1, 1, 1));
    EXPECT_FALSE(vector3(1, 1, 1) < vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(5.0f, vector3::Distance(vector3(1, 1, 1), vector3(4, 5, 1)));
    EXPECT_EQ(vector3(0.5f, 1, 1.5f), vector3(1, 2, 3) / 2.0f);

    vector3 l(10, 10, 10);
    // The weight runs opposite to z_lerp: t = 1 keeps this vector and t = 0 yields the argument.
    // Here 0 + (10 - 0) * 0.25 = 2.5.
    l.lerp(vector3(0, 0, 0), 0.25f);  // this = v + (this - v) * t
    EXPECT_EQ(vector3(2.5f, 2.5f, 2.5f), l);

    vector3 idx(1, 2, 3);
    EXPECT_EQ(1.0f, idx[0]);
    EXPECT_EQ(2.0f, idx[1]);
    // Index 7 yields z instead of reading past the vector.
    EXPECT_EQ(3.0f, idx[7]);
    EXPECT_EQ(3.0f, idx.maxcomponent());

    vector4 u;
    u.setunitaxis(2, 5.0f);
    EXPECT_EQ(vector4(0, 0, 5, 0), u);
}

TEST(MathVector, FindOrthoIsPerpendicular)
{
    // The axis-aligned inputs matter because a cross product with one fixed axis would vanish for
    // one of them. A zero result would pass the dot product check, which is why the length is
    // tested as well.
    vector3 vs[] = { vector3(1, 2, 3), vector3(0, 2, -1), vector3(0, 0, 5), vector3(-3, 0, 0) };
    for (auto& v : vs) {
        vector3 o = v.findortho();
        EXPECT_NEAR(0.0f, o % v, kTol);
        EXPECT_GT(o.len(), 0.0f);
    }
    // Zero has no perpendicular direction and comes back as zero, so callers must not divide by
    // the length of the result unchecked.
    EXPECT_EQ(vector3(0, 0, 0), vector3(0, 0, 0).findortho());
}

TEST(MathVector, RotationsAgreeAcrossTypes)
{
    // vector3::Rotate and rotate_x/y/z turn counter-clockwise; matrix44::rotate the other way
    const float angles[] = { 0.3f, Z_PI / 2.0f, -2.0f };
    const vector3 p(0.5f, -1.0f, 2.0f);
    for (float a : angles) {
        struct { vector3 axis; matrix44 m; } axes[] = {
            { vector3(1, 0, 0), RotX(a) }, { vector3(0, 1, 0), RotY(a) }, { vector3(0, 0, 1), RotZ(a) },
        };
        for (auto& ax : axes) {
            vector3 v = p;
            v.Rotate(ax.axis, a);
            EXPECT_TRUE(Near(v, ax.m * p));
            matrix44 r;
            // The negated angle cancels the opposite turning sense, so both matrices must match.
            // The factor 3 would distort the result if the axis were used as given.
            r.rotate(ax.axis * 3.0f, -a);  // axis normalised first
            EXPECT_TRUE(Near(ax.m, r));
        }
    }
    EXPECT_TRUE(Near(vector3(0, 1, 0), RotZ(Z_PI / 2.0f) * vector3(1, 0, 0)));
    matrix44 r;
    r.rotate(vector3(0, 0, 1), Z_PI / 2.0f);
    EXPECT_TRUE(Near(vector3(0, -1, 0), r * vector3(1, 0, 0)));

    vector2 v2(1, 0);
    v2.rotate(Z_PI / 2.0f);
    EXPECT_TRUE(v2.isequal(vector2(0, 1), kTol));

    matrix33 m33;
    m33.rotate_y(0.7f);
    EXPECT_TRUE(Near(RotY(0.7f) * p, m33 * p));
}

TEST(MathMatrix, ProductsApplyLeftOperandFirst)
{
    matrix44 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    matrix44 b(2, 0, 1, 0, 0, 1, 0, 3, 1, 0, 0, 1, 0, 2, 1, 0);
    // The first entry is row 0 of a times column 0 of b: 1*2 + 2*0 + 3*1 + 4*0 = 5. With the
    // operands swapped it would be 2*1 + 1*9 = 11.
    matrix44 want(5, 10, 5, 9, 17, 22, 13, 25, 29, 34, 21, 41, 41, 46, 29, 57);
    EXPECT_TRUE(Near(want, a * b, 0.0f));
    matrix44 c = a;
    c *= b;
    EXPECT_TRUE(Near(want, c, 0.0f));

    // scale, then rotate, then translate, as points see it
    matrix44 srt = Scale(2, 2, 2) * RotZ(Z_PI / 2.0f) * Trans(10, 0, 0);
    // (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved to (10, 2, 0).
    EXPECT_TRUE(Near(vector3(10, 2, 0), srt * vector3(1, 0, 0)));
    matrix44 trs = Trans(10, 0, 0) * RotZ(Z_PI / 2.0f) * Scale(2, 2, 2);
    // In reverse order the offset is turned and scaled too: (11, 0, 0), then (0, 11, 0), then (0,
    // 22, 0).
    EXPECT_TRUE(Near(vector3(0, 22, 0), trs * vector3(1, 0, 0)));

    // mult_simple equals the full product on affine matrices
    matrix44 s = Scale(1, 2, 3) * RotX(0.4f) * Trans(1, 2, 3);
    matrix44 o = RotY(1.1f) * Trans(-4, 5, 0.5f);
    matrix44 ms = s;
    ms.mult_simple(o);
    EXPECT_TRUE(Near(s * o, ms));

    // Reading the vector as a column instead would make the first component 1 + 4 = 5.
    vector4 v4 = a * vector4(1, 0, 0, 1);  // row 0 plus row 3
    EXPECT_EQ(vector4(14, 16, 18, 20), v4);
    matrix44 t = a;
    t.transpose();
    EXPECT_EQ(5.0f, t.m[0][1]);
    EXPECT_EQ(2.0f, t.m[1][0]);
}

TEST(MathMatrix, DeterminantsAndInverses)
{
    EXPECT_FLOAT_EQ(24.0f, Scale(2, 3, 4).det());
    EXPECT_FLOAT_EQ(18.0f, matrix44(2, 1, 0, 0, 1, 3, 1, 0, 0, 1, 4, 0, 1, 2, 3, 1).det());
    // The fourth column is not (0, 0, 0, 1) here, so the full expansion is needed; the upper 3x3
    // part alone has determinant 117.
    EXPECT_FLOAT_EQ(782.0f, matrix44(4, 7, 2, 3, 0, 5, 1, 2, 1, 0, 6, 1, 2, 3, 1, 8).det());

    matrix44 proj;
    proj.perspFovRh(1.0f, 1.5f, 0.5f, 200.0f);
    const matrix44 cases[] = {
        matrix44(4, 7, 2, 3, 0, 5, 1, 2, 1, 0, 6, 1, 2, 3, 1, 8),
        Scale(2, 0.5f, 4) * RotX(0.3f) * RotY(-1.2f) * Trans(5, -6, 7),
        proj,
    };
    for (const matrix44& m : cases) {
        matrix44 inv = m;
        inv.invert();
        EXPECT_TRUE(Near(matrix44(), m * inv, 1e-4f));
        EXPECT_TRUE(Near(matrix44(), inv * m, 1e-4f));
    }
    // the affine inverse agrees with the general one
    matrix44 aff = cases[1];
    matrix44 gen = aff;
    gen.invert();
    // Valid for this case because its fourth column is (0, 0, 0, 1); the other two cases would not
    // qualify. The uneven scale 2, 0.5, 4 means that transposing the upper 3x3 part is not enough
    // to invert it.
    aff.invert_simple();
    EXPECT_TRUE(Near(gen, aff, 1e-5f));

    // singular matrices are left unchanged
    matrix44 zeroRow(1, 2, 3, 4, 0, 0, 0, 0, 9, 10, 11, 12, 13, 14, 15, 16);
    matrix44 z = zeroRow;
    z.invert();
    EXPECT_TRUE(Near(zeroRow, z, 0.0f));
    matrix44 flat = Scale(1, 0, 1) * Trans(1, 2, 3);
    z = flat;
    z.invert_simple();
    EXPECT_TRUE(Near(flat, z, 0.0f));
}

TEST(MathMatrix, LookAtAndProjection)
{
    struct { vector3 eye, target; } views[] = {
        { vector3(0, 0, 5), vector3(0, 0, 0) },
        { vector3(5, 0, 0), vector3(0, 0, 0) },
        { vector3(3, 4, -2), vector3(-1, 0.5f, 6) },
    };
    for (auto& v : views) {
        matrix44 cam;
        // The position must be set first: lookatRh gets just the target and the up vector, and
        // takes the eye from the matrix. In the other order the camera would be aimed from the
        // origin.
        cam.set_translation(v.eye);
        cam.lookatRh(v.target, vector3(0, 1, 0));
        EXPECT_TRUE(Near(v.eye, cam.pos_component(), 0.0f));
        EXPECT_NEAR(0.0f, cam.x_component() % cam.y_component(), kTol);
        EXPECT_NEAR(1.0f, cam.y_component().len(), kTol);
        EXPECT_NEAR(0.0f, cam.x_component().y, kTol);  // no roll
        // the view matrix sees the target straight ahead down -z
        matrix44 view = cam;
        // cam places the camera in the world, so its inverse takes world points into camera space.
        // In the first row the target is 5 away and lands at (0, 0, -5).
        view.invert_simple();
        float dist = vector3::Distance(v.eye, v.target);
        EXPECT_TRUE(Near(vector3(0, 0, -dist), view * v.target, 1e-4f));
    }

    matrix44 bb;
    bb.set_translation(vector3(0, 0, 5));
    // The up vector has length 2 on purpose, while the y axis is expected to have length 1.
    bb.billboard(vector3(0, 0, 0), vector3(0, 2, 0));
    EXPECT_TRUE(Near(vector3(1, 0, 0), bb.x_component()));
    EXPECT_TRUE(Near(vector3(0, 1, 0), bb.y_component()));

    // depth 0 at the near plane, 1 at the far plane
    matrix44 p;
    p.perspFovRh(Z_PI / 2.0f, 2.0f, 1.0f, 100.0f);
    // A 90 degree vertical field gives y a factor of 1, and the aspect ratio 2 halves x. At z =
    // -1, w is 1, so (1, 1) becomes (0.5, 1).
    EXPECT_TRUE(Near(vector3(0.5f, 1, 0), p.transform_coord(vector3(1, 1, -1))));
    EXPECT_TRUE(Near(vector3(0, 0, 1), p.transform_coord(vector3(0, 0, -100)), 1e-4f));
    EXPECT_TRUE(Near(p.transform_coord(vector3(3, -2, -7)), p.TransformCoord(vector3(3, -2, -7))));
    // This entry puts -z into w, which makes the later divide shrink distant points; with the zero
    // below it, w depends on depth alone.
    EXPECT_EQ(-1.0f, p.m[2][3]);
    EXPECT_EQ(0.0f, p.m[3][3]);

    matrix44 o;
    o.orthoRh(20.0f, 10.0f, 1.0f, 11.0f);
    // The arguments are full width and height, so x = 10 and y = -5 lie on the edges at 1 and -1.
    EXPECT_TRUE(Near(vector3(1, -1, 0), o.transform_coord(vector3(10, -5, -1))));
    EXPECT_TRUE(Near(vector3(0, 0, 1), o.transform_coord(vector3(0, 0, -11))));
}

TEST(MathMatrix, QuaternionRoundTripEveryBranch)
{
    // the half turns have trace -1 and pick each diagonal element in turn
    const matrix44 rots[] = {
        matrix44(), RotX(0.5f), RotY(-1.3f) * RotZ(0.4f),
        RotX(Z_PI), RotY(Z_PI), RotZ(Z_PI), RotX(2.5f) * RotY(2.0f),
    };
    for (const matrix44& m : rots) {
        quaternion q = m.get_quaternion();
        EXPECT_NEAR(1.0f, q.magnitude(), 1e-5f);
        // Matrices are compared, not quaternions, because q and -q describe the same rotation. For
        // a half turn w is 0, so the conversion cannot simply divide by it.
        EXPECT_TRUE(Near(m, matrix44(q), 1e-5f));
        matrix33 m33(m.x_component(), m.y_component(), m.z_component());
        EXPECT_TRUE(q.isequal(m33.get_quaternion(), 0.0f));
    }
    // (0, 0, sin 45, cos 45) turns x towards y like rotate_z
    float h = z_sin(Z_PI / 4.0f);
    EXPECT_TRUE(Near(RotZ(Z_PI / 2.0f), matrix44(quaternion(0, 0, h, h))));
}

TEST(MathMatrix, SlerpAndNormalize)
{
    quaternion id(0, 0, 0, 1);
    float h = z_sin(Z_PI / 4.0f);
    quaternion quarter(0, 0, h, h);
    quaternion q;
    q.slerp(id, quarter, 0.0f);
    EXPECT_TRUE(q.isequal(id, kTol));
    q.slerp(id, quarter, 1.0f);
    EXPECT_TRUE(q.isequal(quarter, kTol));
    // Halfway through a 90 degree turn is 45 degrees, and a quaternion stores half of that angle,
    // hence pi / 8.
    q.slerp(id, quarter, 0.5f);
    EXPECT_TRUE(q.isequal(quaternion(0, 0, z_sin(Z_PI / 8.0f), z_cos(Z_PI / 8.0f)), kTol));

    quaternion q0(0.5f, 0.5f, 0.5f, 0.5f), neg(-0.5f, -0.5f, -0.5f, -0.5f);
    for (float t : { 0.0f, 0.3f, 1.0f }) {
        // The two operands are the same rotation with opposite signs (dot product -1). The first
        // is flipped to match the second, so even t = 0 returns -q0; comparing components with the
        // first operand would fail there.
        q.slerp(q0, neg, t);
        EXPECT_TRUE(q.isequal(neg, kTol)) << t;
    }

    // Unlike the vectors' norm(), which leaves zero alone, a zero quaternion becomes the identity
    // rotation.
    quaternion zero(0, 0, 0, 0);
    zero.normalize();
    EXPECT_TRUE(zero.isequal(id, 0.0f));
    quaternion big(0, 0, 3, 4);
    big.normalize();
    EXPECT_TRUE(big.isequal(quaternion(0, 0, 0.6f, 0.8f), kTol));
}

TEST(MathMatrix, Matrix33EulerAndLookAt)
{
    // to_euler reports the opposite sign of the angle given to rotate_x, rotate_y or rotate_z, so
    // feeding its result back into them unchanged would turn the wrong way.
    struct { matrix33 m; vector3 euler; } rows[] = {
        { matrix33(), vector3(0, 0, 0) },
        { [] { matrix33 m; m.rotate_x(0.6f); return m; }(), vector3(-0.6f, 0, 0) },
        { [] { matrix33 m; m.rotate_y(0.6f); return m; }(), vector3(0, -0.6f, 0) },
        { [] { matrix33 m; m.rotate_z(-1.1f); return m; }(), vector3(0, 0, 1.1f) },
        // gimbal lock: m[0][2] reaches 1 or -1
        { [] { matrix33 m; m.rotate_y(-Z_PI / 2.0f); return m; }(), vector3(0, Z_PI / 2.0f, 0) },
        { [] { matrix33 m; m.rotate_y(Z_PI / 2.0f); return m; }(), vector3(0, -Z_PI / 2.0f, 0) },
    };
    for (auto& r : rows) EXPECT_TRUE(Near(r.euler, r.m.to_euler()));

    matrix33 la;
    // Looking down -z yields the identity axes: the z axis points away from the target.
    la.lookatRh(vector3(0, 0, 0), vector3(0, 0, -3), vector3(0, 1, 0));
    EXPECT_TRUE(Near(vector3(1, 0, 0), la.x_component()));
    EXPECT_TRUE(Near(vector3(0, 1, 0), la.y_component()));
    EXPECT_TRUE(Near(vector3(0, 0, 1), la.z_component()));
    EXPECT_TRUE(Near(vector3(1, 2, 3), matrix33(vector3(1, 0, 0), vector3(0, 1, 0), vector3(0, 0, 1)) * vector3(1, 2, 3)));
}

TEST(MathMatrix, RawLayoutIsSixteenFloatsByRow)
{
    // Checked at compile time: padding or a virtual function in these types would break code that
    // treats them as plain float arrays.
    static_assert(sizeof(matrix44) == 64);
    static_assert(sizeof(vector4) == 16);
    static_assert(sizeof(vector3) == 12);
    matrix44 m;
    m.set_translation(vector3(7, 8, 9));
    const float* f = &m.m[0][0];
    // Element 12 is m[3][0], since each row takes 4 floats and the translation is in row 3.
    EXPECT_EQ(7.0f, f[12]);
    EXPECT_EQ(8.0f, f[13]);
    EXPECT_EQ(9.0f, f[14]);
    EXPECT_EQ(1.0f, f[15]);
}

}  // namespace mathlib_test
