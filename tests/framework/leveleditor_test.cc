//------------------------------------------------------------------------------
//  The level editor's gizmos and tools, headless: a fixed camera looking at
//  the origin from (3, 4, 12) (distance 13, so a handle is 0.39 units),
//  mouse rays aimed through chosen world points, and the drawing recorded.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "engine/mathlib/line3closest.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/input2/mouse.h"
#include "framework/leveleditor/editorview.h"
#include "framework/leveleditor/placementutil.h"
#include "framework/leveleditor/rotationfeature.h"
#include "framework/leveleditor/scalefeature.h"
#include "framework/leveleditor/translatefeature.h"
#include "editorviewfixture.h"

using namespace LevelEditor;
using TestSupport::FixedView;

namespace
{
const float Pi = 3.1415927f;

const vector4 Yellow(1, 1, 0, 1);
const vector4 Red(1, 0, 0, 1);
const vector4 Green(0, 1, 0, 1);
const vector4 Blue(0, 0, 1, 1);

bool
SameColor(const vector4& a, const vector4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

matrix44
At(const vector3& p)
{
    matrix44 m;
    m.set_translation(p);
    return m;
}

class Gizmo : public ::testing::Test
{
protected:
    template <class T> Ptr<T> Make(const matrix44& m = matrix44())
    {
        Ptr<T> g = T::Create();
        g->SetView(&this->view);
        g->SetInitalMatrix(m);
        return g;
    }
    /// the translation of a gizmo's delta
    static vector3 Moved(TransformFeature* g) { return g->GetDeltaMatrix().pos_component(); }
    FixedView view;
};
} // namespace

//------------------------------------------------------------------------------
TEST(LevelEditorMath, ClosestPointsOfTwoLines)
{
    vector3 pa(7, 7, 7), pb(7, 7, 7);
    // skew lines: x axis and a line along y through (2, 0, 3)
    ASSERT_TRUE(line3_intersect(line3(vector3(-1, 0, 0), vector3(1, 0, 0)), line3(vector3(2, -5, 3), vector3(2, 5, 3)), pa, pb));
    EXPECT_TRUE(pa.isequal(vector3(2, 0, 0), 1e-5f));
    EXPECT_TRUE(pb.isequal(vector3(2, 0, 3), 1e-5f));
    // parallel and zero-length lines leave the outputs alone
    pa.set(7, 7, 7);
    EXPECT_FALSE(line3_intersect(line3(vector3(0, 0, 0), vector3(1, 1, 0)), line3(vector3(0, 0, 1), vector3(-4, -4, 1)), pa, pb));
    EXPECT_FALSE(line3_intersect(line3(vector3(1, 2, 3), vector3(1, 2, 3)), line3(vector3(0, 0, 1), vector3(0, 1, 1)), pa, pb));
    EXPECT_TRUE(pa.isequal(vector3(7, 7, 7), 0.0f));
}

//------------------------------------------------------------------------------
TEST_F(Gizmo, TranslatePickingOverNothingBoxBeforeArrowAndFreeDragRequest)
{
    Ptr<TranslateFeature> g = Make<TranslateFeature>();
    const float hs = 0.39f;

    // over nothing: no drag, and Drag then moves nothing
    view.Aim(vector3(-3, -3, 0));
    g->StartDrag();
    EXPECT_NEAR(hs, g->GetHandleSize(), 1e-5f);
    EXPECT_FALSE(g->HasValidDrag());
    EXPECT_EQ(0, g->GetDragHandle());
    view.Aim(vector3(1, 1, 0));
    g->Drag();
    EXPECT_TRUE(Moved(g.get()).isequal(vector3(), 0.0f));

    // a point inside both the centre box's reach and the x arrow: the box wins
    view.Aim(vector3(0.2f, 0, 0));
    EXPECT_TRUE(g->PickHandle(TransformFeature::XAxis, view.ray));
    g->StartDrag();
    EXPECT_EQ(TransformFeature::Center, g->GetDragHandle());
    g->EndDrag();
    EXPECT_EQ(0, g->GetDragHandle());

    // on the arrow's shaft and on its head, off the box
    view.Aim(vector3(1.0f, 0, 0));
    g->StartDrag();
    EXPECT_EQ(TransformFeature::XAxis, g->GetDragHandle());
    g->EndDrag();
    view.Aim(vector3(0, 0, 2.1f));
    g->StartDrag();
    EXPECT_EQ(TransformFeature::ZAxis, g->GetDragHandle());
    g->EndDrag();

    // a requested free drag starts over empty space and over an arrow, once
    for (vector3 p : { vector3(-3, -3, 0), vector3(0, 1.0f, 0) })
    {
        view.Aim(p);
        g->RequestFreeDrag();
        g->StartDrag();
        EXPECT_EQ(TransformFeature::Center, g->GetDragHandle());
        EXPECT_FALSE(g->IsFreeDragRequested());
        g->EndDrag();
    }
    view.Aim(vector3(-3, -3, 0));
    g->StartDrag();
    EXPECT_FALSE(g->HasValidDrag());
}

// The pick excludes the segment's ends and a distance of exactly one handle.
TEST_F(Gizmo, TranslateAxisPickBounds)
{
    Ptr<TranslateFeature> g = Make<TranslateFeature>();
    view.Aim(vector3(-3, -3, 0));
    g->StartDrag();   // sets the handle geometry
    float hs = g->GetHandleSize();
    float end = (0.0f + 5.0f * hs) + hs;   // the arrow head's tip, as the gizmo sums it
    // rays along y crossing the x axis at x, lifted by z
    struct Case
    {
        float x, z;
        bool hit;
    } cases[] = {
        { 0.0f, 0.0f, false },        // the start: t = 0
        { end, 0.0f, false },         // the tip: t = 1
        { 0.9f, hs, false },          // exactly one handle away
        { 0.9f, hs * 0.99f, true },
        { 0.01f, 0.0f, true },
        { end - 0.01f, 0.0f, true },
        { end + 0.01f, 0.0f, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.z);
        line3 ray(vector3(c.x, -100.0f, c.z), vector3(c.x, 100.0f, c.z));
        EXPECT_EQ(c.hit, g->PickHandle(TransformFeature::XAxis, ray));
    }
    // a ray running along the axis picks nothing rather than the origin
    EXPECT_FALSE(g->PickHandle(TransformFeature::XAxis, line3(vector3(-10, 0, 0), vector3(10, 0, 0))));
}

// Axis drag: one component; plane drag: two; free drag: three. Grabbing and
// letting go changes nothing; a second drag continues from the first.
TEST_F(Gizmo, TranslateDragsMoveTheRightComponents)
{
    struct Case
    {
        const char* name;
        vector3 grab;
        bool planeMode;
        vector3 to;
        int changed;   // bit per component
    } cases[] = {
        { "x axis", vector3(1.0f, 0, 0), false, vector3(1.8f, 0.6f, -0.4f), 1 },
        { "y axis", vector3(0, 1.0f, 0), false, vector3(0.5f, 1.7f, 0.3f), 2 },
        { "z axis", vector3(0, 0, 1.0f), false, vector3(-0.5f, 0.2f, 1.5f), 4 },
        { "x plane", vector3(1.0f, 0, 0), true, vector3(1.0f, 0.8f, -0.6f), 6 },
        { "y plane", vector3(0, 1.0f, 0), true, vector3(0.7f, 1.0f, 0.5f), 5 },
        { "z plane", vector3(0, 0, 1.0f), true, vector3(0.4f, -0.5f, 1.0f), 3 },
        { "free", vector3(0.05f, 0.05f, 0), false, vector3(1.0f, -1.0f, 0.5f), 7 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ptr<TranslateFeature> g = Make<TranslateFeature>(At(vector3()));
        g->SetPlaneMode(c.planeMode);
        view.Aim(c.grab);
        g->StartDrag();
        ASSERT_TRUE(g->HasValidDrag());
        g->Drag();   // not moved yet
        EXPECT_TRUE(Moved(g.get()).isequal(vector3(), 1e-4f));
        view.Aim(c.to);
        g->Drag();
        vector3 t = Moved(g.get());
        for (int i = 0; i < 3; i++)
        {
            if (c.changed & (1 << i))
                EXPECT_GT(std::fabs(t[i]), 0.05f) << i;
            else
                EXPECT_EQ(0.0f, t[i]) << i;
        }
        g->EndDrag();
        EXPECT_TRUE(Moved(g.get()).isequal(t, 0.0f));   // the delta survives the release
    }
}

TEST_F(Gizmo, TranslateAxisDragFollowsTheMouseAndAccumulates)
{
    Ptr<TranslateFeature> g = Make<TranslateFeature>(At(vector3(0, 0, 0)));
    // grab the x arrow at 1.0 and pull it to 1.5 on the axis
    view.Aim(vector3(1.0f, 0, 0));
    g->StartDrag();
    view.Aim(vector3(1.5f, 0, 0));
    g->Drag();
    g->EndDrag();
    EXPECT_NEAR(0.5f, Moved(g.get()).x, 1e-3f);

    // the arrow now lies 0.5 further; grabbing it again continues the delta
    view.Aim(vector3(1.5f, 0, 0));
    g->StartDrag();
    ASSERT_EQ(TransformFeature::XAxis, g->GetDragHandle());
    view.Aim(vector3(2.25f, 0, 0));
    g->Drag();
    g->EndDrag();
    EXPECT_NEAR(1.25f, Moved(g.get()).x, 1e-3f);

    // a new start matrix resets it
    g->SetInitalMatrix(At(vector3(1, 2, 3)));
    EXPECT_TRUE(Moved(g.get()).isequal(vector3(), 0.0f));
}

// A ray parallel to the drag plane moves nothing in that frame; the next
// frame with a usable ray moves again.
TEST_F(Gizmo, TranslateRayParallelToTheDragPlaneMovesNothing)
{
    Ptr<TranslateFeature> g = Make<TranslateFeature>();
    g->SetPlaneMode(true);
    view.Aim(vector3(1.0f, 0, 0));
    g->StartDrag();
    view.Aim(vector3(1.0f, 0.5f, 0.5f));
    g->Drag();
    vector3 before = Moved(g.get());
    // the x plane drag's plane is x = const: a ray along y lies in it
    view.ray = line3(vector3(5, -100, 5), vector3(5, 100, 5));
    g->Drag();
    EXPECT_TRUE(Moved(g.get()).isequal(before, 0.0f));
    EXPECT_FALSE(std::isnan(Moved(g.get()).x));
    g->EndDrag();

    // the free drag's plane faces the camera: a ray across the view
    g->SetPlaneMode(false);
    view.Aim(vector3());
    g->StartDrag();
    ASSERT_EQ(TransformFeature::Center, g->GetDragHandle());
    before = Moved(g.get());
    vector3 across = vector3::cross(view.viewDir, vector3(0, 1, 0));
    view.ray = line3(vector3(0, 0, 0), across * 100.0f);
    g->Drag();
    EXPECT_TRUE(Moved(g.get()).isequal(before, 0.0f));
    g->EndDrag();
}

TEST_F(Gizmo, TranslateSurfaceDragPutsTheObjectOnTheContact)
{
    Ptr<TranslateFeature> g = Make<TranslateFeature>(At(vector3(1, 0, 0)));
    g->SetFollowSurface(true);
    g->RequestFreeDrag();
    view.Aim(vector3(-4, -4, 0));
    g->StartDrag();
    ASSERT_TRUE(g->HasValidDrag());
    view.hasSurface = true;
    view.surface = vector3(3, 0.5f, -2);
    g->Drag();
    EXPECT_TRUE(Moved(g.get()).isequal(vector3(2, 0.5f, -2), 1e-6f));
    // over nothing the object stays where it was
    view.hasSurface = false;
    view.surface = vector3();
    g->Drag();
    EXPECT_TRUE(Moved(g.get()).isequal(vector3(2, 0.5f, -2), 1e-6f));
}

// Colours: hover at most one handle, none while dragging; the grabbed axis
// yellow, in plane mode the two axes spanning the plane.
TEST_F(Gizmo, TranslateRenderColours)
{
    Ptr<TranslateFeature> g = Make<TranslateFeature>();
    // the draws of one Render: box, then head and shaft per axis
    auto colours = [this, &g]() {
        view.draws.clear();
        g->Render();
        EXPECT_EQ(7u, view.draws.size());
        std::vector<vector4> c;
        c.push_back(view.draws[0].color);
        for (int h = 0; h < 3; h++)
        {
            EXPECT_TRUE(SameColor(view.draws[1 + 2 * h].color, view.draws[2 + 2 * h].color));
            c.push_back(view.draws[1 + 2 * h].color);
        }
        return c;
    };
    const vector4 grey(0.5f, 0.5f, 0.5f, 0.5f);
    struct Case
    {
        const char* name;
        vector3 aim;
        bool drag;
        bool planeMode;
        vector4 expected[4];
    } cases[] = {
        { "idle", vector3(-3, -3, 0), false, false, { grey, Red, Green, Blue } },
        { "box over arrow", vector3(0.2f, 0, 0), false, false, { Yellow, Red, Green, Blue } },
        { "hover y", vector3(0, 1.0f, 0), false, false, { grey, Red, Yellow, Blue } },
        { "drag x", vector3(1.0f, 0, 0), true, false, { grey, Yellow, Green, Blue } },
        { "plane drag x", vector3(1.0f, 0, 0), true, true, { grey, Red, Yellow, Yellow } },
        { "free drag", vector3(0, 0, 0), true, false, { Yellow, Red, Green, Blue } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g->SetPlaneMode(c.planeMode);
        view.Aim(c.aim);
        if (c.drag)
        {
            g->StartDrag();
            ASSERT_TRUE(g->HasValidDrag());
            // hovering another handle during the drag changes nothing
            view.Aim(vector3(0, 0, 1.0f));
        }
        std::vector<vector4> got = colours();
        for (int i = 0; i < 4; i++)
            EXPECT_TRUE(SameColor(c.expected[i], got[i])) << i;
        g->EndDrag();
    }
    // the geometry: the x arrow's head at the end of a 5-handle shaft
    view.Aim(vector3(-3, -3, 0));
    colours();
    const FixedView::Draw& head = view.draws[1];
    EXPECT_FALSE(head.shape);
    EXPECT_EQ(EditorView::TriangleFan, head.type);
    EXPECT_EQ(4, head.numPrimitives);
    EXPECT_TRUE(head.model.pos_component().isequal(vector3(5 * 0.39f, 0, 0), 1e-5f));
    const FixedView::Draw& zShaft = view.draws[6];
    EXPECT_EQ(EditorView::LineList, zShaft.type);
    // the unit shaft's end (1, 0, 0) lands 5 handles up z
    EXPECT_TRUE(zShaft.model.TransformCoord(vector3(1, 0, 0)).isequal(vector3(0, 0, 5 * 0.39f), 1e-5f));
}

//------------------------------------------------------------------------------
TEST_F(Gizmo, ScaleAxisFactorsAreDistanceRatios)
{
    const float hs = 0.39f, l = 5.0f * hs;
    struct Case
    {
        const char* name;
        bool planeMode;
        float to;   // along x, in axis lengths
        vector3 scale;
    } cases[] = {
        { "longer", false, 1.5f, vector3(1.5f, 1, 1) },
        { "shorter", false, 0.5f, vector3(0.5f, 1, 1) },
        // past the centre: a distance, so no mirror
        { "past the centre", false, -0.5f, vector3(0.5f, 1, 1) },
        { "plane mode", true, 1.5f, vector3(1, 1.5f, 1.5f) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ptr<ScaleFeature> g = Make<ScaleFeature>();
        g->SetPlaneMode(c.planeMode);
        view.Aim(vector3(0.999f * l, 0, 0));
        g->StartDrag();
        ASSERT_EQ(TransformFeature::XAxis, g->GetDragHandle());
        view.Aim(vector3(c.to * l, 0, 0));
        g->Drag();
        EXPECT_TRUE(g->GetDragScale().isequal(c.scale, 3e-3f));
        matrix44 expected;
        expected.scale(g->GetDragScale());
        EXPECT_TRUE(g->GetDeltaMatrix().isequal(expected, 1e-6f));
        g->EndDrag();
        EXPECT_TRUE(g->GetDragScale().isequal(vector3(1, 1, 1), 0.0f));
        EXPECT_TRUE(g->GetDeltaMatrix().isequal(expected, 1e-6f));
    }
}

TEST_F(Gizmo, ScaleNearTheCentreKeepsThePreviousFactorAndDragsAccumulate)
{
    const float l = 5.0f * 0.39f;
    Ptr<ScaleFeature> g = Make<ScaleFeature>();
    view.Aim(vector3(0, 0.999f * l, 0));
    g->StartDrag();
    ASSERT_EQ(TransformFeature::YAxis, g->GetDragHandle());
    view.Aim(vector3(0, 2.0f * l, 0));
    g->Drag();
    EXPECT_NEAR(2.0f, g->GetDragScale().y, 2e-3f);
    // within a tenth of the axis length of the centre: unchanged
    view.Aim(vector3(0, 0.05f * l, 0));
    g->Drag();
    EXPECT_NEAR(2.0f, g->GetDragScale().y, 2e-3f);
    g->EndDrag();

    // the second drag starts from the first's delta
    view.Aim(vector3(0, 0.999f * l, 0));
    g->StartDrag();
    ASSERT_EQ(TransformFeature::YAxis, g->GetDragHandle());
    view.Aim(vector3(0, 1.5f * l, 0));
    g->Drag();
    g->EndDrag();
    EXPECT_NEAR(3.0f, g->GetDeltaMatrix().y_component().y, 1e-2f);
}

TEST_F(Gizmo, ScaleUniformByHorizontalMouseMovement)
{
    struct Case
    {
        vector2 to;
        float s;
    } cases[] = {
        { vector2(0.5f, 0.9f), 1.0f },   // vertical only
        { vector2(0.6f, 0.5f), 2.0f },
        { vector2(0.4f, 0.1f), 0.5f },
        { vector2(1.5f, 0.5f), 11.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.s);
        Ptr<ScaleFeature> g = Make<ScaleFeature>(At(vector3(0, 0, 0)));
        view.mouse = vector2(0.5f, 0.5f);
        view.Aim(vector3(0.05f, 0, 0));
        g->StartDrag();
        ASSERT_EQ(TransformFeature::Center, g->GetDragHandle());
        view.mouse = c.to;
        g->Drag();
        EXPECT_TRUE(g->GetDragScale().isequal(vector3(c.s, c.s, c.s), 1e-5f));
    }
}

//------------------------------------------------------------------------------
namespace
{
/// a point of the rotation gizmo's sphere on the camera's side: in the
/// plane of the x ring (x = 0) at angle phi from +y towards +z, tilted out
/// of that plane towards +x by tilt
vector3
OnXRing(float radius, float phi, float tilt = 0.0f)
{
    return vector3(std::sin(tilt), std::cos(tilt) * std::cos(phi), std::cos(tilt) * std::sin(phi)) * radius;
}
} // namespace

TEST_F(Gizmo, RotationPickingOfRingsAndOuterRing)
{
    Ptr<RotationFeature> g = Make<RotationFeature>();
    g->Render();
    float r = g->GetSphereRadius();
    EXPECT_NEAR(5.0f * 0.39f, r, 1e-5f);
    EXPECT_NEAR(1.2f * r, g->GetOuterRingRadius(), 1e-5f);
    const float phi = 1.0f;
    struct Case
    {
        const char* name;
        vector3 aim;
        float miss;   // else a ray passing the centre at this distance
        int handle;
    } cases[] = {
        { "on the great circle", OnXRing(r, phi), 0.0f, 1 },
        { "0.195 rad away", OnXRing(r, phi, 0.195f), 0.0f, 1 },
        { "0.205 rad away", OnXRing(r, phi, 0.205f), 0.0f, 0 },
        // off the sphere: on the outer ring's band of one handle, and beside it
        { "outer ring", vector3(), 1.2f * r, 4 },
        { "outer ring's inner edge", vector3(), 1.11f * r, 4 },
        { "between sphere and outer ring", vector3(), 1.05f * r, 0 },
        { "beyond the outer ring", vector3(), 1.31f * r, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        view.Aim(c.aim);
        if (c.miss > 0.0f)
            view.Aim(view.Passing(c.miss));
        g->StartDrag();
        EXPECT_EQ(c.handle, g->GetDragHandle());
        g->EndDrag();
    }
    // a ray through the sphere never picks the outer ring, one past it no axis ring
    view.Aim(vector3(0, 0.5f * r, 0));
    EXPECT_FALSE(g->PickHandle(TransformFeature::Center, view.ray));
    view.Aim(view.Passing(1.2f * r));
    for (int h = 1; h <= 3; h++)
        EXPECT_FALSE(g->PickHandle(h, view.ray)) << h;
}

// The angle runs clockwise about the axis from the grab point, from 0 to
// just below 2π, then wraps; the object's grab point follows the mouse.
TEST_F(Gizmo, RotationFullTurnRunsFromZeroBelowTwoPiAndWraps)
{
    Ptr<RotationFeature> g = Make<RotationFeature>(At(vector3(0, 0, 0)));
    g->Render();
    float r = g->GetSphereRadius();
    const float phi0 = 1.0f;
    view.Aim(OnXRing(r, phi0));
    g->StartDrag();
    ASSERT_EQ(TransformFeature::XAxis, g->GetDragHandle());
    // from the first step on: at the grab point itself 0 and 2π are one turn
    float last = 0.0f;
    for (int k = 1; k <= 16; k++)
    {
        float turn = (k < 16) ? k * (2.0f * Pi / 16.0f) : 2.0f * Pi - 0.01f;
        SCOPED_TRACE(turn);
        vector3 q = OnXRing(r, phi0 - turn);
        view.Aim(q);
        g->Drag();
        EXPECT_NEAR(turn, g->GetDragAngle(), 2e-3f);
        EXPECT_GT(g->GetDragAngle(), last);
        EXPECT_LT(g->GetDragAngle(), 2.0f * Pi);
        last = g->GetDragAngle();
        // the grab point, turned by the delta, lies under the mouse
        vector3 moved = g->GetDeltaMatrix().TransformCoord(OnXRing(r, phi0));
        EXPECT_TRUE(moved.isequal(q, 1e-2f));
    }
    view.Aim(OnXRing(r, phi0 - 2.0f * Pi - 0.1f));
    g->Drag();
    EXPECT_NEAR(0.1f, g->GetDragAngle(), 2e-3f);
}

TEST_F(Gizmo, RotationQuarterTurnsAddAndParallelRaysMoveNothing)
{
    Ptr<RotationFeature> g = Make<RotationFeature>(At(vector3(0, 0, 0)));
    for (int i = 0; i < 2; i++)
    {
        g->Render();
        float r = g->GetSphereRadius();
        view.Aim(OnXRing(r, 1.0f));
        g->StartDrag();
        ASSERT_EQ(TransformFeature::XAxis, g->GetDragHandle());
        view.Aim(OnXRing(r, 1.0f - Pi / 2));
        g->Drag();
        if (1 == i)
        {
            // a ray in the ring's plane: that frame turns nothing
            matrix44 before = g->GetDeltaMatrix();
            view.ray = line3(vector3(0, -5, -5), vector3(0, 5, 5));
            g->Drag();
            EXPECT_TRUE(g->GetDeltaMatrix().isequal(before, 0.0f));
        }
        g->EndDrag();
    }
    // two clockwise quarter turns about x: y goes to -y
    vector3 y = g->GetDeltaMatrix().TransformCoord(vector3(0, 1, 0));
    EXPECT_TRUE(y.isequal(vector3(0, -1, 0), 1e-4f));
}

// The rings are half circles on the camera's side; a ring whose plane faces
// the camera is a whole circle from a defined start.
TEST_F(Gizmo, RotationRingsAreDrawnOnTheCamerasSide)
{
    for (vector3 eye : { vector3(3, 4, 12), vector3(13, 0, 0) })
    {
        SCOPED_TRACE(eye.x);
        view.LookFrom(eye);
        view.Aim(vector3(-30, 40, 0));
        Ptr<RotationFeature> g = Make<RotationFeature>();
        view.draws.clear();
        g->Render();
        ASSERT_EQ(5u, view.draws.size());   // silhouette, x, y, z, outer ring
        float r = g->GetSphereRadius();
        const vector4 expected[5] = { vector4(0.5f, 0.5f, 0.5f, 1), Red, Green, Blue, vector4(0.5f, 0.5f, 1, 1) };
        for (int i = 0; i < 5; i++)
        {
            const FixedView::Draw& d = view.draws[i];
            EXPECT_TRUE(SameColor(expected[i], d.color)) << i;
            ASSERT_EQ(40, d.numPrimitives);
            float radius = (4 == i) ? 1.2f * r : r;
            float minFacing = 1.0f;
            for (size_t v = 0; v < d.vertices.size(); v += 3)
            {
                vector3 p(d.vertices[v], d.vertices[v + 1], d.vertices[v + 2]);
                ASSERT_NEAR(radius, p.len(), 1e-4f) << i;
                vector3 toEye = eye;
                toEye.norm();
                minFacing = std::min(minFacing, (p % toEye) / radius);
            }
            if (i >= 1 && i <= 3)
            {
                EXPECT_GT(minFacing, -1e-3f) << i;   // nothing behind the sphere's outline
            }
        }
        if (13.0f == eye.x)
        {
            // looking down x: the x ring is a whole circle, closed
            const std::vector<float>& v = view.draws[1].vertices;
            EXPECT_NEAR(v[0], v[v.size() - 3], 1e-4f);
            EXPECT_NEAR(v[1], v[v.size() - 2], 1e-4f);
            EXPECT_NEAR(v[2], v[v.size() - 1], 1e-4f);
        }
    }
}

TEST_F(Gizmo, RotationAndScaleFollowTheObjectsOrientation)
{
    // the object turned a quarter about y: its x axis points along -z
    matrix44 m;
    m.rotate_y(Pi / 2);
    m.scale(vector3(2, 2, 2));
    Ptr<ScaleFeature> s = Make<ScaleFeature>(m);
    view.Aim(vector3(-3, -3, 0));
    s->Render();
    EXPECT_TRUE(s->GetAxisEnd(TransformFeature::XAxis).isequal(vector3(0, 0, -5 * 0.39f), 1e-4f));

    Ptr<RotationFeature> g = Make<RotationFeature>(m);
    g->Render();
    float r = g->GetSphereRadius();
    // the object's x ring lies in the world's z = 0 plane: (cos, sin, 0)
    view.Aim(vector3(std::cos(1.0f), std::sin(1.0f), 0) * r);
    g->StartDrag();
    EXPECT_EQ(TransformFeature::XAxis, g->GetDragHandle());
}

TEST_F(Gizmo, SetInitalMatrixDuringADragIsFatal)
{
    Ptr<TranslateFeature> g = Make<TranslateFeature>();
    view.Aim(vector3());
    g->StartDrag();
    ASSERT_TRUE(g->HasValidDrag());
    EXPECT_DEATH(g->SetInitalMatrix(matrix44()), "SetInitalMatrix\\(\\) should not called while drag mode is active!");
    EXPECT_DEATH(g->SetPlaneMode(true), "HasValidDrag");
}

//------------------------------------------------------------------------------
namespace
{
namespace Key = Input2::Key;
namespace MouseButton = Input2::MouseButton;

/// the placement utility with a real input server, keyboard and mouse
class Placement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->server = Input2::InputServer::Create();
        this->server->Open();
        this->util = PlacementUtil::Create();
        this->util->SetView(&this->view);
        this->util->SetKeyboard(Input2::Keyboard::Create());
        this->util->SetMouse(Input2::Mouse::Create());
        this->util->AttachHandlers();
        this->server->BeginFrame();
    }
    void TearDown() override
    {
        this->server->EndFrame();
        this->util->RemoveHandlers();
        this->util = 0;
        this->server->Close();
        this->server = 0;
    }
    /// one frame: the events of a step, then HandleInput. Steps are blank
    /// separated: "+W" key down, "-W" key up (W E R S(hift) C(ontrol) X escape),
    /// "+L"/"-L" and "+M"/"-M" the left and middle button
    void Frame(const std::string& events)
    {
        this->server->EndFrame();
        this->server->BeginFrame();
        size_t i = 0;
        while (i < events.size())
        {
            size_t j = events.find(' ', i);
            if (std::string::npos == j)
                j = events.size();
            std::string e = events.substr(i, j - i);
            i = j + 1;
            if (e.size() != 2)
                continue;
            bool down = ('+' == e[0]);
            Input2::InputEvent ev;
            switch (e[1])
            {
            case 'L':
            case 'M':
                ev.SetType(down ? Input2::InputEvent::MouseButtonDown : Input2::InputEvent::MouseButtonUp);
                ev.SetButton('L' == e[1] ? MouseButton::LeftButton : MouseButton::MiddleButton);
                break;
            default:
                ev.SetType(down ? Input2::InputEvent::KeyDown : Input2::InputEvent::KeyUp);
                ev.SetKey('W' == e[1]   ? Key::W_Key
                          : 'E' == e[1] ? Key::E_Key
                          : 'R' == e[1] ? Key::R_Key
                          : 'S' == e[1] ? Key::Shift
                          : 'C' == e[1] ? Key::Control
                                        : Key::Escape);
                break;
            }
            this->server->PutEvent(ev);
        }
        this->util->HandleInput();
    }
    void Objects(std::initializer_list<matrix44> ms)
    {
        Util::Array<matrix44> a;
        for (const matrix44& m : ms)
            a.Append(m);
        this->util->SetTransforms(a);
    }
    vector3 Position(int i) { return this->util->GetTransforms()[i].pos_component(); }

    FixedView view;
    Ptr<Input2::InputServer> server;
    Ptr<PlacementUtil> util;
};
} // namespace

TEST_F(Placement, KeySequences)
{
    struct Case
    {
        const char* name;
        bool objects;
        std::vector<std::string> frames;
        PlacementUtil::PlacementMode mode;
    } cases[] = {
        { "no matrices: keys do nothing", false, { "+W", "-W +E", "+R" }, PlacementUtil::None },
        { "W", true, { "+W" }, PlacementUtil::Translate },
        { "W W returns to None", true, { "+W", "-W", "+W" }, PlacementUtil::None },
        { "held W does not repeat", true, { "+W", "+W", "" }, PlacementUtil::Translate },
        { "E then R", true, { "+E", "-E +R" }, PlacementUtil::Scale },
        { "R R E", true, { "+R", "-R", "+R", "-R", "+E" }, PlacementUtil::Rotate },
        { "first key of a frame acts", true, { "+W +E" }, PlacementUtil::Translate },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        this->util->SetMode(PlacementUtil::None);
        this->util->ClearTransforms();
        if (c.objects)
            Objects({ At(vector3(0, 0, 0)) });
        for (const std::string& f : c.frames)
            Frame(f);
        Frame("-W -E -R");
        EXPECT_EQ(c.mode, this->util->GetMode());
        EXPECT_EQ(c.mode != PlacementUtil::None, this->util->GetCurrentFeature().isvalid());
    }
}

TEST_F(Placement, DragMovesTheGroupAndASwitchCommitsIt)
{
    Objects({ At(vector3(0, 0, 0)), At(vector3(5, 1, 0)) });
    Frame("+W");
    EXPECT_TRUE(this->util->inputConsumed);
    // press on the x arrow, pull in the next frame, release in the one after
    view.Aim(vector3(1.0f, 0, 0));
    Frame("-W +L");
    EXPECT_TRUE(this->util->inputConsumed);
    EXPECT_TRUE(this->util->GetCurrentFeature()->HasValidDrag());
    // the mode keys do nothing during a drag
    view.Aim(vector3(1.5f, 0, 0));
    Frame("+E");
    EXPECT_TRUE(this->util->inputConsumed);
    EXPECT_EQ(PlacementUtil::Translate, this->util->GetMode());
    view.Aim(vector3(2.0f, 0, 0));
    Frame("-E -L");
    EXPECT_TRUE(this->util->inputConsumed);
    // the release frame still dragged once, then ended
    EXPECT_FALSE(this->util->GetCurrentFeature()->HasValidDrag());
    EXPECT_NEAR(1.0f, Position(0).x, 1e-3f);
    EXPECT_NEAR(6.0f, Position(1).x, 1e-3f);
    EXPECT_EQ(1.0f, Position(1).y);
    Frame("");
    EXPECT_FALSE(this->util->inputConsumed);

    // E: the moved matrices become the start, the rotate gizmo sits at the first
    Frame("+E");
    EXPECT_EQ(PlacementUtil::Rotate, this->util->GetMode());
    EXPECT_TRUE(this->util->GetCurrentFeature()->GetInitialMatrix().pos_component().isequal(Position(0), 0.0f));
    this->util->ApplyDelta();   // identity delta: nothing moves back
    EXPECT_NEAR(1.0f, Position(0).x, 1e-3f);
    EXPECT_NEAR(6.0f, Position(1).x, 1e-3f);
}

// A click with nothing under the mouse consumes nothing; the middle button
// drags only with Shift; Escape puts the objects back.
TEST_F(Placement, MiddleButtonSurfaceDragAndEscape)
{
    Objects({ At(vector3(0, 0, 0)), At(vector3(2, 0, 0)) });
    Frame("+W");
    Frame("-W");
    view.Aim(vector3(-4, -4, 0));
    Frame("+L");
    EXPECT_FALSE(this->util->inputConsumed);
    Frame("-L");
    Frame("+M");
    EXPECT_FALSE(this->util->inputConsumed);
    Frame("-M");

    // Shift + middle: a free drag onto the surface, anywhere on the screen
    view.hasSurface = true;
    view.surface = vector3(3, 1, -1);
    Frame("+S +M");
    EXPECT_TRUE(this->util->inputConsumed);
    EXPECT_TRUE(Position(0).isequal(vector3(3, 1, -1), 1e-5f));
    EXPECT_TRUE(Position(1).isequal(vector3(5, 1, -1), 1e-5f));
    view.surface = vector3(4, 1, -1);
    Frame("");
    EXPECT_TRUE(Position(1).isequal(vector3(6, 1, -1), 1e-5f));

    // Escape: back to the start, the drag over; the held button starts nothing
    Frame("+X");
    EXPECT_TRUE(this->util->inputConsumed);
    EXPECT_FALSE(this->util->GetCurrentFeature()->HasValidDrag());
    EXPECT_TRUE(Position(0).isequal(vector3(0, 0, 0), 0.0f));
    EXPECT_TRUE(Position(1).isequal(vector3(2, 0, 0), 0.0f));
    Frame("-X");
    EXPECT_FALSE(this->util->inputConsumed);
    EXPECT_TRUE(this->util->GetCurrentFeature()->GetDeltaMatrix().isequal(matrix44(), 0.0f));
    Frame("-M -S");
}

// Control at the press: plane mode for that drag.
TEST_F(Placement, ControlStartsAPlaneDrag)
{
    Objects({ At(vector3(0, 0, 0)) });
    Frame("+W");
    view.Aim(vector3(1.0f, 0, 0));
    Frame("-W +C +L");
    ASSERT_TRUE(this->util->inputConsumed);
    view.Aim(vector3(1.0f, 0.7f, -0.5f));
    Frame("-C");
    EXPECT_EQ(0.0f, Position(0).x);
    EXPECT_GT(std::fabs(Position(0).y), 0.1f);
    EXPECT_GT(std::fabs(Position(0).z), 0.1f);
    Frame("-L");
    // without Control the next drag is an axis drag again
    view.Aim(vector3(1.0f, Position(0).y, Position(0).z));
    Frame("+L");
    ASSERT_TRUE(this->util->inputConsumed);
    vector3 before = Position(0);
    view.Aim(vector3(1.5f, 0.3f, 0.3f));
    Frame("-L");
    EXPECT_GT(std::fabs(Position(0).x - before.x), 0.1f);
    EXPECT_EQ(before.y, Position(0).y);
    EXPECT_EQ(before.z, Position(0).z);
}

// The delta applies to each object: rotation about its own position, scale
// in its own axes.
TEST_F(Placement, GroupRotatesAboutEachObjectAndScalesAlongItsAxes)
{
    matrix44 turned;
    turned.rotate_y(Pi / 2);   // its x axis along -z
    turned.set_translation(vector3(4, 0, 0));
    Objects({ At(vector3(0, 0, 0)), turned });

    // rotate a quarter turn on the x ring
    Frame("+E");
    view.Aim(vector3(-4, -4, 0));
    this->util->Render();   // the rotation gizmo picks with its rendered geometry
    RotationFeature* g = (RotationFeature*)this->util->GetCurrentFeature().get();
    float r = g->GetSphereRadius();
    view.Aim(OnXRing(r, 1.0f));
    Frame("-E +L");
    ASSERT_TRUE(this->util->inputConsumed);
    view.Aim(OnXRing(r, 1.0f - Pi / 2));
    Frame("-L");
    // each stays where it was
    EXPECT_TRUE(Position(0).isequal(vector3(0, 0, 0), 1e-4f));
    EXPECT_TRUE(Position(1).isequal(vector3(4, 0, 0), 1e-4f));
    // both turned: the first object's y axis, the second's as well
    EXPECT_TRUE(this->util->GetTransforms()[0].y_component().isequal(vector3(0, 0, -1), 1e-3f));
    EXPECT_TRUE(this->util->GetTransforms()[1].y_component().isequal(vector3(0, 0, -1), 1e-3f));

    // scale the x axis by 2: each object stretches along its own x
    Objects({ At(vector3(0, 0, 0)), turned });
    Frame("+R");
    float l = 5.0f * 0.39f;
    view.Aim(vector3(0.999f * l, 0, 0));
    Frame("-R +L");
    ASSERT_TRUE(this->util->inputConsumed);
    view.Aim(vector3(2.0f * l, 0, 0));
    Frame("-L");
    EXPECT_TRUE(this->util->GetTransforms()[0].x_component().isequal(vector3(2, 0, 0), 1e-2f));
    EXPECT_TRUE(this->util->GetTransforms()[1].x_component().isequal(vector3(0, 0, -2), 1e-2f));
    EXPECT_TRUE(this->util->GetTransforms()[1].z_component().isequal(vector3(1, 0, 0), 1e-4f));
    EXPECT_TRUE(Position(1).isequal(vector3(4, 0, 0), 1e-4f));
}

TEST(LevelEditorInput, HandlersAttachAtPriorityTwoAndToolsWithoutHandlersAreHarmless)
{
    // the tools and gizmos are made by name
    for (const char* name : { "LevelEditor::LevelEditorInputUtil", "LevelEditor::PlacementUtil", "LevelEditor::TransformFeature",
                              "LevelEditor::TranslateFeature", "LevelEditor::ScaleFeature", "LevelEditor::RotationFeature" })
    {
        Ptr<Foundation::RefCounted> made = Foundation::Factory::Instance()->Create(name);
        EXPECT_EQ(zString(name), made->GetClassName());
    }

    // created without handlers, destroyed without HandleInput
    Ptr<LevelEditorInputUtil> bare = LevelEditorInputUtil::Create();
    bare->HandleInput();
    EXPECT_FALSE(bare->inputConsumed);
    bare = 0;

    Ptr<Input2::InputServer> server = Input2::InputServer::Create();
    server->Open();
    Ptr<Input2::Mouse> mouse = Input2::Mouse::Create();
    Ptr<PlacementUtil> util = PlacementUtil::Create();
    util->SetMouse(mouse);
    int refs = mouse->GetRefCount();
    util->SetMouse(mouse);
    EXPECT_EQ(refs, mouse->GetRefCount());
    util->AttachHandlers();   // no keyboard: only the mouse
    EXPECT_TRUE(mouse->IsAttached());
    util->AttachHandlers();   // twice changes nothing

    // a placement utility without a keyboard still drags with the mouse
    FixedView view;
    util->SetView(&view);
    Util::Array<matrix44> one;
    one.Append(matrix44());
    util->SetTransforms(one);
    util->SetMode(PlacementUtil::Translate);
    server->BeginFrame();
    Input2::InputEvent down(Input2::InputEvent::MouseButtonDown);
    down.SetButton(MouseButton::LeftButton);
    server->PutEvent(down);
    view.Aim(vector3(1.0f, 0, 0));
    util->HandleInput();
    EXPECT_TRUE(util->inputConsumed);
    EXPECT_TRUE(mouse->ButtonPressed(MouseButton::LeftButton));
    server->EndFrame();

    mouse->BeginCapture();
    EXPECT_TRUE(mouse->HasCapture());
    util->RemoveHandlers();
    EXPECT_FALSE(mouse->IsAttached());
    EXPECT_FALSE(mouse->HasCapture());
    server->Close();
}
