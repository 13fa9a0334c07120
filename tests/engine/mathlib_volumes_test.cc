/*
 * Checks boxes, lines, planes, spheres, rectangles, polar directions and the cached transform
 * record with small hand-worked geometry. Many rows sit exactly on a boundary, because the shapes
 * differ in whether touching counts, and callers depend on those choices. The visibility tests
 * work in clip space: a camera matrix is inverted into a view matrix and multiplied by a
 * projection on its right. The transform tests rely on setters storing parts and getmatrix()
 * combining them on demand, so the order of calls matters there.
 */
#include <gtest/gtest.h>
#include "engine/mathlib/bbox3.h"
#include "engine/mathlib/line3.h"
#include "engine/mathlib/plane.h"
#include "engine/mathlib/polar2.h"
#include "engine/mathlib/rectangle.h"
#include "engine/mathlib/sphere.h"
#include "engine/mathlib/transform44.h"

// kept to this file: the test files are compiled in batches
namespace mathlib_volumes_test
{

namespace {

const float kTol = 1e-5f;

::testing::AssertionResult Near(const vector3& want, const vector3& got, float tol = kTol)
{
    if (want.isequal(got, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "want (" << want.x << ", " << want.y << ", " << want.z
                                         << ") got (" << got.x << ", " << got.y << ", " << got.z << ")";
}

// Sets the corners directly because the two-vector constructor of bbox3 takes a centre and half
// sizes, not a minimum and a maximum.
bbox3 Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    bbox3 b;
    b.vmin.set(x0, y0, z0);
    b.vmax.set(x1, y1, z1);
    return b;
}

} // namespace

TEST(MathBox, ContainsIntersectsAndClipStatusAgainstBoxes)
{
    bbox3 a = Box(0, 0, 0, 2, 2, 2);
    // The three answers go together: Inside where Contains holds, Outside where Intersects fails,
    // Clipped otherwise. Touching faces count as intersecting.
    struct { bbox3 b; bool contains, intersects; bbox3::ClipResult clip; } rows[] = {
        { Box(0, 0, 0, 2, 2, 2), false, true, bbox3::Clipped },   // itself: minimum side strict
        { Box(0.5f, 0.5f, 0.5f, 2, 2, 2), true, true, bbox3::Inside },
        { Box(2, 0, 0, 3, 2, 2), false, true, bbox3::Clipped },   // shares a face
        { Box(1, 1, 1, 3, 3, 3), false, true, bbox3::Clipped },
        { Box(2.01f, 0, 0, 3, 2, 2), false, false, bbox3::Outside },
        { Box(0.5f, -3, 0.5f, 1, -1, 1), false, false, bbox3::Outside },
    };
    for (auto& r : rows) {
        EXPECT_EQ(r.contains, a.Contains(r.b));
        EXPECT_EQ(r.intersects, a.Intersects(r.b));
        EXPECT_EQ(r.clip, a.ClipStatus(r.b));
    }
    // A point on the minimum face is out and one on the maximum face is in. For two boxes sharing
    // the face x = 2, such a point belongs to the lower one alone.
    EXPECT_FALSE(a.Contains(vector3(0, 1, 1)));
    EXPECT_TRUE(a.Contains(vector3(2, 1, 1)));

    // Centre (1, 2, 3) and half sizes (0.5, 1, 2) span (0.5, 1, 1) to (1.5, 3, 5). Extents()
    // returns the half sizes again and Size() twice that.
    bbox3 c(vector3(1, 2, 3), vector3(0.5f, 1, 2));
    EXPECT_TRUE(Near(vector3(0.5f, 1, 1), c.vmin));
    EXPECT_TRUE(Near(vector3(1, 2, 3), c.Center()));
    EXPECT_TRUE(Near(vector3(0.5f, 1, 2), c.Extents()));
    EXPECT_TRUE(Near(vector3(1, 2, 4), c.Size()));
}

TEST(MathBox, ExtendFromNothingAndFromPoints)
{
    bbox3 b;
    b.BeginExtend();
    // With no point added, EndExtend has to turn the empty starting state into a zero box, or
    // later code would see whatever bounds BeginExtend set up.
    b.EndExtend();
    EXPECT_EQ(vector3(0, 0, 0), b.vmin);
    EXPECT_EQ(vector3(0, 0, 0), b.vmax);

    b.BeginExtend();
    // The first point must become both corners. Growing from a zero box instead would give (0, -1,
    // 0) to (3, 0, 2), wrongly taking in the origin.
    b.Extend(vector3(3, -1, 2));
    b.EndExtend();
    EXPECT_EQ(vector3(3, -1, 2), b.vmin);
    EXPECT_EQ(vector3(3, -1, 2), b.vmax);

    // Outside a Begin/End pair, Extend keeps growing the existing box; both the point and the box
    // overload are merged into the bounds found so far.
    b.Extend(-1, 5, 2);
    b.Extend(Box(0, 0, -7, 1, 1, 1));
    EXPECT_EQ(vector3(-1, -1, -7), b.vmin);
    EXPECT_EQ(vector3(3, 5, 2), b.vmax);
}

TEST(MathBox, ClipStatusAgainstViewProjection)
{
    matrix44 id;
    // The identity leaves coordinates unchanged and w at 1, so corners are compared with 1
    // directly: 0.5 is within, 2 is beyond, and a box from 0 to 2 has corners on both sides.
    EXPECT_EQ(bbox3::Inside, Box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f).ClipStatus(id));
    EXPECT_EQ(bbox3::Outside, Box(2, 2, 2, 3, 3, 3).ClipStatus(id));
    EXPECT_EQ(bbox3::Clipped, Box(0, 0, 0, 2, 2, 2).ClipStatus(id));

    // camera at z = 10 looking down -z, 90 degree field, near 1, far 100
    matrix44 cam;
    cam.set_translation(vector3(0, 0, 10));
    // Needs the translation set above, since the eye position comes from the matrix itself.
    cam.lookatRh(vector3(0, 0, 0), vector3(0, 1, 0));
    matrix44 view = cam;
    view.invert_simple();
    matrix44 proj;
    proj.perspFovRh(Z_PI / 2.0f, 1.0f, 1.0f, 100.0f);
    // The left operand acts first, so world points go into camera space before they are projected.
    matrix44 vp = view * proj;
    // With a 90 degree field the visible half width equals the distance from the camera. The box
    // at x = 20 is at most 11 away, so it is fully outside, while the one from 5 to 15 straddles
    // the edge. Behind the camera w turns negative, which a test made after the divide could
    // mistake for a visible point.
    struct { bbox3 b; bbox3::ClipResult want; } rows[] = {
        { Box(-1, -1, -1, 1, 1, 1), bbox3::Inside },
        { Box(-1, -1, 20, 1, 1, 22), bbox3::Outside },     // behind the camera
        { Box(-1, -1, 8, 1, 1, 9.5f), bbox3::Clipped },     // through the near plane
        { Box(20, -1, -1, 22, 1, 1), bbox3::Outside },      // right of the frustum
        { Box(5, -1, -1, 15, 1, 1), bbox3::Clipped },       // through the right plane
        { Box(-1, -1, -200, 1, 1, -80), bbox3::Clipped },   // through the far plane
        { Box(-1, -1, -300, 1, 1, -200), bbox3::Outside },  // beyond the far plane
    };
    for (auto& r : rows) EXPECT_EQ(r.want, r.b.ClipStatus(vp)) << r.b.vmin.x << " " << r.b.vmin.z;
}

TEST(MathBox, TransformAndUnitCubeMatrix)
{
    bbox3 b = Box(1, 2, 3, 3, 6, 4);
    matrix44 m;
    m.rotate_z(Z_PI / 2.0f);  // (x, y) -> (-y, x)
    m.translate(vector3(10, 0, 0));
    bbox3 t = b;
    // Bounds must be rebuilt from the turned corners. Mapping just vmin and vmax would give x = 8
    // and x = 4, a box with its sides swapped.
    t.transform(m);
    EXPECT_TRUE(Near(vector3(4, 1, 3), t.vmin, 1e-4f));
    EXPECT_TRUE(Near(vector3(8, 3, 4), t.vmax, 1e-4f));

    matrix44 p;
    p.perspFovRh(Z_PI / 2.0f, 1.0f, 1.0f, 100.0f);
    bbox3 d = Box(-1, -1, -2, 1, 1, -1);
    // The near face, at z = -1, decides x and y because the divide halves the far face to 0.5. The
    // far face sets the largest depth, about 0.505. The box has to lie in front of the camera,
    // since w is -z.
    d.transform_divw(p);
    EXPECT_TRUE(Near(vector3(-1, -1, 0), d.vmin, 1e-4f));
    EXPECT_TRUE(Near(vector3(1, 1, p.transform_coord(vector3(0, 0, -2)).z), d.vmax, 1e-4f));

    // The matrix maps a unit cube centred on the origin onto the box: scale (2, 4, 1), then move
    // to the centre (2, 4, 3.5). For x, -0.5 * 2 + 2 = 1.
    matrix44 u = b.ToMatrix44();
    EXPECT_TRUE(Near(b.vmin, u * vector3(-0.5f, -0.5f, -0.5f)));
    EXPECT_TRUE(Near(b.vmax, u * vector3(0.5f, 0.5f, 0.5f)));
}

TEST(MathShapes, LineParametersAndDistances)
{
    line3 l(vector3(1, 0, 0), vector3(3, 0, 0));
    EXPECT_EQ(vector3(3, 0, 0), l.end());
    EXPECT_EQ(vector3(2, 0, 0), l.ipol(0.5f));
    // The parameter counts in lengths of the line from its start and is not clamped. For (7, 3, 4)
    // the offset (6, 3, 4) dotted with (2, 0, 0) is 12, divided by the squared length 4 gives 3;
    // what remains is (3, 4), length 5.
    struct { vector3 p; float t, dist; } rows[] = {
        { vector3(2, 5, 0), 0.5f, 5.0f },
        { vector3(-1, 0, 3), -1.0f, 3.0f },   // beyond the start: the infinite line
        { vector3(7, 3, 4), 3.0f, 5.0f },
    };
    for (auto& r : rows) {
        EXPECT_FLOAT_EQ(r.t, l.closestparam(r.p));
        EXPECT_FLOAT_EQ(r.dist, l.Distance(r.p));
    }
    // Start and end coincide, so the squared length is 0 and the division has to be avoided. The
    // parameter is then 0 and the distance is measured to the point itself.
    line3 point(vector3(1, 1, 1), vector3(1, 1, 1));
    EXPECT_EQ(0.0f, point.closestparam(vector3(5, 5, 5)));
    EXPECT_FLOAT_EQ(5.0f, point.Distance(vector3(4, 5, 1)));
}

TEST(MathShapes, PlanesAndTheirIntersections)
{
    plane p(vector3(0, 0, 0), vector3(1, 0, 0), vector3(0, 1, 0));
    // The normal is opposite to the right-handed cross product of the two edges, so swapping two
    // points flips the plane's front side, as q shows.
    EXPECT_TRUE(Near(vector3(0, 0, -1), p.normal()));
    EXPECT_EQ(0.0f, p.d);

    plane q(vector3(0, 0, 2), vector3(0, 1, 2), vector3(1, 0, 2));  // z = 2, normal +z
    EXPECT_TRUE(Near(vector3(0, 0, 1), q.normal()));
    EXPECT_FLOAT_EQ(3.0f, q.distance(vector3(4, 4, 5)));
    EXPECT_FLOAT_EQ(-2.0f, q.distance(vector3(0, 0, 0)));

    // A marker value no intersection here would produce, so a write to t can be told from no
    // write.
    float t = -99.0f;
    ASSERT_TRUE(q.intersect(line3(vector3(1, 1, 0), vector3(1, 1, 4)), t));
    EXPECT_FLOAT_EQ(0.5f, t);
    t = -99.0f;
    // The line would meet z = 2 at t = 20000, but a slope this small against the normal is treated
    // as parallel.
    EXPECT_FALSE(q.intersect(line3(vector3(0, 0, 0), vector3(5, 5, 0.0001f)), t));
    EXPECT_EQ(-99.0f, t);  // untouched when refused

    // z = 2 and x = 3 meet in a line along y through (3, *, 2)
    plane xp(1, 0, 0, -3);
    line3 l;
    ASSERT_TRUE(q.intersectplane(xp, l));
    // Checking both the start and the end against both planes shows that the whole line lies in
    // them; the length check afterwards rules out a zero direction, which would pass trivially.
    EXPECT_NEAR(0.0f, q.distance(l.b), kTol);
    EXPECT_NEAR(0.0f, xp.distance(l.b), kTol);
    EXPECT_NEAR(0.0f, q.distance(l.end()), kTol);
    EXPECT_NEAR(0.0f, xp.distance(l.end()), kTol);
    EXPECT_GT(l.m.len(), 0.5f);
    plane parallel(0, 0, 1, 7);
    line3 untouched(vector3(9, 9, 9), vector3(8, 8, 8));
    EXPECT_FALSE(q.intersectplane(parallel, untouched));
    EXPECT_EQ(vector3(9, 9, 9), untouched.b);
}

TEST(MathShapes, SphereAgainstBoxesAndScreen)
{
    sphere s(vector3(0, 0, 0), 2.0f);
    // The box's nearest point decides between Clipped and Outside. For the corner at 1.5 that
    // distance is about 2.6, beyond the radius of 2 although the box overlaps the enclosing cube;
    // for the fourth row it is about 1.41, at (1, 1, 0).
    struct { bbox3 b; bbox3::ClipResult want; } rows[] = {
        { Box(-1, -1, -1, 1, 1, 1), bbox3::Inside },
        { Box(-2, -1, -1, 1, 1, 1), bbox3::Clipped },    // touches the enclosing cube
        { Box(1.5f, 1.5f, 1.5f, 3, 3, 3), bbox3::Outside },  // corner beyond the radius
        { Box(1, 1, -1, 3, 3, 1), bbox3::Clipped },
        { Box(2, -1, -1, 3, 1, 1), bbox3::Clipped },      // touches the sphere
        { Box(2.1f, -1, -1, 3, 1, 1), bbox3::Outside },
    };
    for (auto& r : rows) EXPECT_EQ(r.want, s.ClipStatus(r.b)) << r.b.vmin.x;

    // a sphere straight ahead covers a square around the screen centre
    matrix44 view, proj;
    proj.perspFovRh(Z_PI / 2.0f, 1.0f, 1.0f, 100.0f);
    // view stays the identity, so the camera is at the origin looking down -z. At distance 10 the
    // screen spans 20 units, so a diameter of 2 covers roughly 0.1 of it, well under the limit
    // below.
    sphere ahead(vector3(0, 0, -10), 1.0f);
    rectangle r = ahead.screenrect(view, proj, 1.0f);
    EXPECT_NEAR(0.5f, r.midpoint().x, kTol);
    EXPECT_NEAR(0.5f, r.midpoint().y, kTol);
    EXPECT_GT(r.size().x, 0.0f);
    EXPECT_NEAR(r.size().x, r.size().y, kTol);
    EXPECT_LT(r.size().x, 0.2f);
    // one to the right and up: right of centre and above it (y grows downwards)
    rectangle ru = sphere(vector3(3, 3, -10), 1.0f).screenrect(view, proj, 1.0f);
    EXPECT_GT(ru.midpoint().x, 0.5f);
    EXPECT_LT(ru.midpoint().y, 0.5f);
    // a huge sphere around the camera is clamped to the whole screen
    rectangle all = sphere(vector3(0, 0, 0), 50.0f).screenrect(view, proj, 1.0f);
    EXPECT_EQ(vector2(0, 0), all.vmin);
    EXPECT_EQ(vector2(1, 1), all.vmax);
}

TEST(MathShapes, RectangleInsideAndClip)
{
    rectangle a(vector2(0, 0), vector2(2, 2));
    // Both edges are inclusive here, unlike bbox3::Contains, which excludes its minimum side.
    EXPECT_TRUE(a.inside(vector2(0, 2)));
    EXPECT_FALSE(a.inside(vector2(2.1f, 1)));
    EXPECT_EQ(vector2(1, 1), a.midpoint());
    struct { rectangle b; bool overlaps; rectangle result; } rows[] = {
        { rectangle(vector2(1, 1), vector2(3, 3)), true, rectangle(vector2(1, 1), vector2(2, 2)) },
        { rectangle(vector2(2, 0), vector2(3, 2)), false, rectangle(vector2(2, 0), vector2(2, 2)) },  // edge only
        { rectangle(vector2(-1, 0.5f), vector2(5, 1)), true, rectangle(vector2(0, 0.5f), vector2(2, 1)) },
        { rectangle(vector2(3, 3), vector2(4, 4)), false, rectangle(vector2(3, 3), vector2(2, 2)) },
    };
    for (auto& r : rows) {
        rectangle out;
        // The output is written even when the answer is false, as the larger minimum and the
        // smaller maximum. For separate rectangles that gives vmin (3, 3) above vmax (2, 2), so
        // check the return value before using it.
        EXPECT_EQ(r.overlaps, a.clip(r.b, out));
        EXPECT_EQ(r.result.vmin, out.vmin);
        EXPECT_EQ(r.result.vmax, out.vmax);
    }
}

TEST(MathShapes, PolarAnglesOfDirections)
{
    // theta is measured down from +y, and rho from +z towards +x. Rho stays positive, so -x gives
    // 3 pi / 2 and not -pi / 2.
    struct { vector3 v; float theta, rho; } rows[] = {
        { vector3(0, 0, 1), Z_PI / 2.0f, 0.0f },
        { vector3(1, 0, 0), Z_PI / 2.0f, Z_PI / 2.0f },
        { vector3(0, 0, -1), Z_PI / 2.0f, Z_PI },
        { vector3(-1, 0, 0), Z_PI / 2.0f, 3.0f * Z_PI / 2.0f },
        { vector3(0, 1, 0), 0.0f, Z_PI / 2.0f },   // horizontal part taken as (1, 0)
        { vector3(0, -3, 0), Z_PI, Z_PI / 2.0f },
    };
    for (auto& r : rows) {
        polar2 p(r.v);
        EXPECT_NEAR(r.theta, p.theta, kTol) << r.v.x << "," << r.v.y << "," << r.v.z;
        EXPECT_NEAR(r.rho, p.rho, kTol) << r.v.x << "," << r.v.y << "," << r.v.z;
    }
    // round trip through every quadrant of the horizontal part
    vector3 dirs[] = { vector3(0.6f, 0.3f, 0.8f), vector3(-0.6f, -0.5f, 0.8f), vector3(-0.6f, 0.1f, -0.8f),
                       vector3(0.6f, 2.0f, -0.8f), vector3(1, 1, 1) };
    for (vector3 d : dirs) {
        polar2 p(d);
        EXPECT_GE(p.rho, 0.0f);
        EXPECT_LT(p.rho, 2.0f * Z_PI);
        // The angles do not keep the length, so the direction is normalised before it is compared
        // with get_cartesian(). The loop takes each vector by value because norm() changes it in
        // place.
        d.norm();
        EXPECT_TRUE(Near(d, p.get_cartesian()));
    }
}

TEST(MathTransform, BuildsScalePivotRotationAndTranslationInOrder)
{
    transform44 t;
    EXPECT_TRUE(t.isuntouched());
    EXPECT_TRUE(t.getmatrix().isequal(matrix44(), 0.0f));

    t.setscale(vector3(2, 2, 2));
    t.seteuler(vector3(0, 0, Z_PI / 2.0f));
    t.settranslation(vector3(0, 0, 5));
    EXPECT_FALSE(t.isuntouched());
    EXPECT_TRUE(t.iseulerrotation());
    // (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and then lifted to (0, 2, 5).
    EXPECT_TRUE(Near(vector3(0, 2, 5), t.getmatrix() * vector3(1, 0, 0)));

    // the same rotation given by a quaternion
    float h = z_sin(Z_PI / 4.0f);
    // Setting a quaternion replaces the Euler rotation but keeps the stored scale and translation,
    // so the same point must land in the same place.
    t.setquat(quaternion(0, 0, h, h));
    EXPECT_FALSE(t.iseulerrotation());
    EXPECT_TRUE(Near(vector3(0, 2, 5), t.getmatrix() * vector3(1, 0, 0)));

    // pivots: the pivot point itself stays put
    transform44 r;
    r.setrotatepivot(vector3(1, 0, 0), false);
    r.seteuler(vector3(0, 0, Z_PI / 2.0f));
    EXPECT_TRUE(r.isrotatepivot());
    EXPECT_TRUE(Near(vector3(1, 0, 0), r.getmatrix() * vector3(1, 0, 0)));
    // Relative to the pivot the point is (1, 0, 0); it turns to (0, 1, 0), and adding the pivot
    // back gives (1, 1, 0).
    EXPECT_TRUE(Near(vector3(1, 1, 0), r.getmatrix() * vector3(2, 0, 0)));
    r.setrotatepivot(vector3(1, 0, 0), true);  // balanced: the pivot offset is undone
    EXPECT_TRUE(Near(vector3(0, 1, 0), r.getmatrix() * vector3(2, 0, 0)));

    transform44 s;
    s.setscalepivot(vector3(1, 0, 0));
    s.setscale(vector3(2, 1, 1));
    EXPECT_TRUE(s.isscalepivot());
    EXPECT_TRUE(Near(vector3(1, 0, 0), s.getmatrix() * vector3(1, 0, 0)));
    // Scaling works on the distance from the pivot: (2 - 1) * 2 + 1 = 3.
    EXPECT_TRUE(Near(vector3(3, 0, 0), s.getmatrix() * vector3(2, 0, 0)));
}

TEST(MathTransform, LockedRecordKeepsItsMatrix)
{
    transform44 t;
    t.settranslation(vector3(1, 2, 3));
    // Held by value, so it still shows the old state after the record changes.
    matrix44 before = t.getmatrix();
    t.setlocked(true);
    // While locked, the setter still stores the new translation but getmatrix() keeps returning
    // the old matrix. Unlocking is enough to bring the change through; no further setter call is
    // needed.
    t.settranslation(vector3(9, 9, 9));
    EXPECT_TRUE(t.islocked());
    EXPECT_TRUE(t.getmatrix().isequal(before, 0.0f));
    t.setlocked(false);
    EXPECT_TRUE(Near(vector3(9, 9, 9), t.getmatrix().pos_component()));

    // a stored matrix stands until a setter marks the record dirty
    matrix44 m;
    m.scale(vector3(3, 3, 3));
    t.setmatrix(m);
    EXPECT_TRUE(t.getmatrix().isequal(m, 0.0f));
    // setmatrix() leaves the stored parts alone, so this setter triggers a rebuild from them: the
    // translation (9, 9, 9) returns and the factor 3 is lost.
    t.setscale(vector3(1, 1, 1));
    EXPECT_TRUE(Near(vector3(9, 9, 9), t.getmatrix().pos_component()));
    EXPECT_EQ(1.0f, t.getmatrix().m[0][0]);
}

}  // namespace mathlib_volumes_test
