// Visibility boxes and clusters: which boxes the camera sees, which
// clusters contain it.
#include <gtest/gtest.h>
#include "framework/graphics/entity.h"
#include "framework/graphics/visibilityserver.h"
#include "support/kernelfixture.h"
#include "support/recordinggfxserver.h"

// kept to this file: the test files are compiled in batches
namespace visibility_test
{

namespace
{
using Graphics::VisibilityBox;
using Graphics::VisibilityCluster;
using Graphics::VisibilityServer;

/// a box of the given centre and size, turned about y by yaw radians
matrix44
BoxMatrix(const vector3& centre, const vector3& size, float yaw = 0.0f)
{
    matrix44 m;
    // The order matters. Scaling first works along the box's own axes, so a turned box keeps its
    // edge lengths; moving last keeps the centre from being swung around the origin. The box
    // starts as a unit cube about the origin, so size 4 at z = -4 reaches from z = -6 to -2.
    m.scale(size);
    m.rotate_y(yaw);
    m.translate(centre);
    return m;
}

/// the view volume of a camera at the origin looking down -z, 90 degrees wide, planes inwards
struct Frustum
{
    // A point is inside when a*x + b*y + c*z + d >= 0 holds for all six planes. For (1, 0, -2) the
    // third gives -1 + 2 = 1, so it passes. The four side normals are not of unit length, so these
    // values give the right sign but not a true distance.
    plane planes[6] = {
        plane(0.0f, 0.0f, -1.0f, -0.1f),  // near: z <= -0.1
        plane(0.0f, 0.0f, 1.0f, 100.0f),  // far: z >= -100
        plane(-1.0f, 0.0f, -1.0f, 0.0f),  // x <= -z
        plane(1.0f, 0.0f, -1.0f, 0.0f),   // x >= z
        plane(0.0f, -1.0f, -1.0f, 0.0f),  // y <= -z
        plane(0.0f, 1.0f, -1.0f, 0.0f),   // y >= z
    };
};

// Sets up an open visibility server and one entity that serves as the member of every cluster made
// by NewCluster. Tests attach boxes and clusters in Begin/End phases, call UpdateVisibility with a
// camera point and frustum planes, and then read the result from the boxes, the clusters and the
// server's counters.
class Visibility : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->server = VisibilityServer::Create();
        this->server->Open();
        this->member = Graphics::Entity::Create();
        this->members.Append(this->member);
    }
    void TearDown() override
    {
        this->server->Close();
        this->server = 0;
        // The entity's checker is cleared after the server has closed and before the last
        // references to the entity go. All of this must be done while the kernel still exists, so
        // the base TearDown comes last.
        this->member->GetVisibilityChecker().Clear();
        this->members.Clear();
        this->member = 0;
        TestSupport::KernelFixture::TearDown();
    }
    Ptr<VisibilityBox> NewBox(const matrix44& m)
    {
        Ptr<VisibilityBox> box = VisibilityBox::Create();
        box->SetTransform(m);
        return box;
    }
    void AttachBoxes(const std::vector<Ptr<VisibilityBox>>& boxes)
    {
        // Neighbours can be read once EndAttachBoxes has run. BeginAttachBoxes asserts that the
        // server holds no boxes, so a second call within a test needs RemoveAllBoxes first.
        this->server->BeginAttachBoxes();
        for (const Ptr<VisibilityBox>& b : boxes)
        {
            this->server->AttachBox(b.get());
        }
        this->server->EndAttachBoxes();
    }
    Ptr<VisibilityCluster> NewCluster(const std::vector<matrix44>& boxes)
    {
        Util::Array<matrix44> transforms;
        for (const matrix44& m : boxes)
        {
            transforms.Append(m);
        }
        // There is no separate attach call: a cluster made here enters the server's list by itself
        // and takes the next free index. The call therefore belongs between BeginAttachClusters
        // and EndAttachClusters.
        Ptr<VisibilityCluster> cluster = VisibilityCluster::Create();
        cluster->Setup(transforms, this->members);
        return cluster;
    }
    Ptr<VisibilityServer> server;
    Frustum frustum;
    Ptr<Graphics::Entity> member;
    Util::Array<Ptr<Graphics::Entity>> members;
};

TEST_F(Visibility, TheCameraBoxAndItsNeighboursInViewAreVisible)
{
    // A holds the camera; B lies ahead and touches A; C lies behind and
    // touches A; D lies ahead but touches only B; E is far off on its own
    Ptr<VisibilityBox> a = this->NewBox(BoxMatrix(vector3(0, 0, 0), vector3(4, 4, 4)));
    Ptr<VisibilityBox> b = this->NewBox(BoxMatrix(vector3(0, 0, -4), vector3(4, 4, 4)));
    Ptr<VisibilityBox> c = this->NewBox(BoxMatrix(vector3(0, 0, 4.5f), vector3(4, 4, 5)));
    Ptr<VisibilityBox> d = this->NewBox(BoxMatrix(vector3(0, 0, -8), vector3(4, 4, 4)));
    Ptr<VisibilityBox> e = this->NewBox(BoxMatrix(vector3(50, 0, -30), vector3(2, 2, 2), 0.7f));
    this->AttachBoxes({ a, b, c, d, e });
    // Touching faces are enough to be neighbours. Along z, A spans -2 to 2, B -6 to -2, C 2 to 7
    // and D -10 to -6, so A has B and C, and B has A and D. The neighbours of B come in the order
    // in which the boxes were attached.
    EXPECT_EQ(2, (int)a->GetNeighbours().Size());
    ASSERT_EQ(2, (int)b->GetNeighbours().Size());
    EXPECT_EQ(a.get(), b->GetNeighbours()[0].get());
    EXPECT_EQ(d.get(), b->GetNeighbours()[1].get());
    EXPECT_EQ(0, (int)e->GetNeighbours().Size());

    struct Case
    {
        const char* what;
        vector3 camera;
        bool a, b, c, d, e;
        int numVisible, numCamera;
    };
    // Boxes holding the camera are visible, and so are those of their neighbours that the frustum
    // meets. From A, box D is in view but is no neighbour, so it stays hidden. At z = -2 the
    // camera is in A and B; A then lies wholly behind the near plane at -2.1 and is still visible,
    // as a camera box. With the camera in no box there is nothing to start from, and all boxes
    // count as visible.
    const Case cases[] = {
        { "camera in A", vector3(0, 0, 0), true, true, false, false, false, 2, 1 },
        { "camera in B: A lies behind", vector3(0, 0, -4), false, true, false, true, false, 2, 1 },
        { "camera where A and B overlap", vector3(0, 0, -2), true, true, false, true, false, 3, 2 },
        { "camera in no box", vector3(0, 30, 0), true, true, true, true, true, 5, 0 },
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        // the frustum moves with the camera
        Frustum f;
        for (plane& p : f.planes)
        {
            // Moves the plane by the camera position: d loses the dot product of normal and
            // camera. For the near plane and a camera at z = -4, d becomes -0.1 - 4 = -4.1, which
            // reads z <= -4.1.
            p.d -= p.a * k.camera.x + p.b * k.camera.y + p.c * k.camera.z;
        }
        this->server->UpdateVisibility(k.camera, f.planes, 6);
        EXPECT_EQ(k.a, a->IsVisible());
        EXPECT_EQ(k.b, b->IsVisible());
        EXPECT_EQ(k.c, c->IsVisible());
        EXPECT_EQ(k.d, d->IsVisible());
        EXPECT_EQ(k.e, e->IsVisible());
        EXPECT_EQ(k.numVisible, this->server->GetNumVisibleBoxes());
        EXPECT_EQ(k.numCamera, this->server->GetNumCameraBoxes());
    }
}

TEST_F(Visibility, EntitiesFindTheBoxesTheyTouch)
{
    Ptr<VisibilityBox> a = this->NewBox(BoxMatrix(vector3(0, 0, 0), vector3(4, 4, 4)));
    // 0.785398 is 45 degrees, so a corner points along x and reaches 10 - 2.83 = 7.17, where the
    // unturned box would start at 8. The small box around 7.4 ends short of 8 and is found only if
    // the test respects the turn.
    Ptr<VisibilityBox> turned = this->NewBox(BoxMatrix(vector3(10, 0, 0), vector3(4, 4, 4), 0.785398f));
    this->AttachBoxes({ a, turned });

    struct Case
    {
        const char* what;
        bbox3 box;
        std::vector<VisibilityBox*> expected;
    };
    const Case cases[] = {
        { "inside A", bbox3(vector3(0, 0, 0), vector3(0.5f, 0.5f, 0.5f)), { a.get() } },
        { "around both", bbox3(vector3(5, 0, 0), vector3(20, 20, 20)), { a.get(), turned.get() } },
        { "between them", bbox3(vector3(5.5f, 0, 0), vector3(0.5f, 0.5f, 0.5f)), {} },
        { "reaching into the turned box's corner", bbox3(vector3(7.4f, 0, 0), vector3(0.5f, 0.5f, 0.5f)),
          { turned.get() } },
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Util::Array<Ptr<VisibilityBox>> found;
        EXPECT_EQ((int)k.expected.size(), this->server->GetVisibilityBoxes(k.box, found));
        ASSERT_EQ(k.expected.size(), (size_t)found.Size());
        for (size_t i = 0; i < k.expected.size(); i++)
        {
            // The boxes are expected in the order they were attached, a before turned.
            EXPECT_EQ(k.expected[i], found[(IndexT)i].get());
        }
    }

    this->server->UpdateVisibility(vector3(0, 0, 0), this->frustum.planes, 6);
    this->server->CountCheck(true);
    this->server->CountCheck(false);
    this->server->CountCheck(true);
    EXPECT_EQ(2, this->server->GetNumAcceptedChecks());
    EXPECT_EQ(1, this->server->GetNumRejectedChecks());
    // a new frame starts the counts again
    this->server->UpdateVisibility(vector3(0, 0, 0), this->frustum.planes, 6);
    EXPECT_EQ(0, this->server->GetNumAcceptedChecks());
}

TEST_F(Visibility, ClustersAroundTheCameraAreActive)
{
    this->server->BeginAttachClusters();
    // two overlapping clusters and a third of two boxes
    Ptr<VisibilityCluster> left = this->NewCluster({ BoxMatrix(vector3(0, 0, 0), vector3(10, 10, 10)) });
    Ptr<VisibilityCluster> right = this->NewCluster({ BoxMatrix(vector3(8, 0, 0), vector3(10, 10, 10)) });
    Ptr<VisibilityCluster> pair = this->NewCluster(
        { BoxMatrix(vector3(100, 0, 0), vector3(2, 2, 2)), BoxMatrix(vector3(110, 0, 0), vector3(2, 2, 2)) });
    this->server->EndAttachClusters();
    EXPECT_EQ(0, left->GetClusterIndex());
    EXPECT_EQ(1, right->GetClusterIndex());
    EXPECT_EQ(2, pair->GetClusterIndex());
    // The bounds enclose both boxes: from 100 - 1 = 99 to 110 + 1 = 111 along x. They also cover
    // the gap between the boxes, which the camera at x = 105 uses below.
    EXPECT_TRUE(pair->GetBoundingBox().vmin.isequal(vector3(99, -1, -1), 0.0001f));
    EXPECT_TRUE(pair->GetBoundingBox().vmax.isequal(vector3(111, 1, 1), 0.0001f));

    struct Case
    {
        vector3 camera;
        uint64_t mask;
    };
    // Bit i of the mask stands for the cluster with index i. Left covers x from -5 to 5 and right
    // from 3 to 13, so x = 4 lies in both and gives 1 + 2 = 3, while x = 12 gives 2. At x = 105
    // the point is inside the pair's bounds but in neither box, so the bounds alone must not make
    // a cluster active.
    const Case cases[] = {
        { vector3(0, 0, 0), 1 },
        { vector3(4, 0, 0), 3 },
        { vector3(12, 0, 0), 2 },
        { vector3(110, 0, 0), 4 },
        { vector3(105, 0, 0), 0 },  // inside the pair's bounds, between its boxes
        { vector3(0, 50, 0), 0 },
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.camera.x);
        this->server->UpdateVisibility(k.camera, this->frustum.planes, 6);
        EXPECT_EQ(k.mask, this->server->GetActiveClusterMask());
        EXPECT_EQ(0 != (k.mask & 1), left->IsActive());
    }

    // a cluster without boxes has the empty box at the origin as its bounds
    this->server->RemoveAllClusters();
    EXPECT_FALSE(left->IsValid());
    this->server->BeginAttachClusters();
    Ptr<VisibilityCluster> empty = this->NewCluster({});
    EXPECT_TRUE(empty->GetBoundingBox().vmin.isequal(vector3(0, 0, 0), 0.0f));
    EXPECT_TRUE(empty->GetBoundingBox().vmax.isequal(vector3(0, 0, 0), 0.0f));
    // The bounds are a single point at the origin, yet that point is not contained: without a box
    // there is nothing for the camera to be in.
    EXPECT_FALSE(empty->Contains(vector3(0, 0, 0)));
    this->server->EndAttachClusters();
}

TEST_F(Visibility, EntitiesOfEveryActiveClusterAndOfHiddenBoxesAreNotDrawn)
{
    Ptr<Graphics::Entity> inLeft = Graphics::Entity::Create();
    Ptr<Graphics::Entity> inBoth = Graphics::Entity::Create();
    Ptr<Graphics::Entity> outside = Graphics::Entity::Create();
    Util::Array<Ptr<Graphics::Entity>> leftMembers, rightMembers;
    leftMembers.Append(inLeft);
    leftMembers.Append(inBoth);
    rightMembers.Append(inBoth);
    this->server->BeginAttachClusters();
    Ptr<VisibilityCluster> left = VisibilityCluster::Create();
    Ptr<VisibilityCluster> right = VisibilityCluster::Create();
    Util::Array<matrix44> l, r;
    l.Append(BoxMatrix(vector3(0, 0, 0), vector3(10, 10, 10)));
    r.Append(BoxMatrix(vector3(4, 0, 0), vector3(10, 10, 10)));
    left->Setup(l, leftMembers);
    right->Setup(r, rightMembers);
    this->server->EndAttachClusters();
    // The entity belongs to clusters 0 and 1, so its mask is 1 + 2 = 3. The entity in the left
    // cluster alone has only bit 0 set.
    EXPECT_EQ(3u, (unsigned)inBoth->GetVisibilityChecker().GetClusterMask());

    // a box behind the camera (in A, looking down -z) that only the far entity touches
    Ptr<VisibilityBox> a = this->NewBox(BoxMatrix(vector3(0, 0, 0), vector3(4, 4, 4)));
    Ptr<VisibilityBox> behind = this->NewBox(BoxMatrix(vector3(0, 0, 4.5f), vector3(4, 4, 5)));
    this->AttachBoxes({ a, behind });
    Ptr<Graphics::Entity> behindOnly = Graphics::Entity::Create();
    behindOnly->GetVisibilityChecker().SetBox(bbox3(vector3(0, 0, 6), vector3(0.5f, 0.5f, 0.5f)));
    Ptr<Graphics::Entity> inA = Graphics::Entity::Create();
    inA->GetVisibilityChecker().SetBox(bbox3(vector3(0, 0, -1), vector3(0.5f, 0.5f, 0.5f)));
    Ptr<Graphics::Entity> noBox = Graphics::Entity::Create();
    noBox->GetVisibilityChecker().SetBox(bbox3(vector3(0, 50, 0), vector3(0.5f, 0.5f, 0.5f)));

    struct Case
    {
        const char* what;
        vector3 camera;
        bool left, both, outside, behind, a, none;
    };
    // TestClusters hides an entity when it belongs to every active cluster, and not as soon as one
    // of its clusters is active. At x = 1 both are active: inBoth is hidden, but inLeft is missing
    // from the right cluster and is drawn. At x = -1.5 only left is active, since right begins at
    // -1, and both entities are hidden. With no active cluster nothing is hidden. TestBoxes lets
    // an entity through that touches no box at all.
    const Case cases[] = {
        // in both clusters: only the entity of both is hidden; in box A: the box behind is not seen
        { "camera in both clusters", vector3(1, 0, 0), true, false, true, false, true, true },
        // in the left cluster only: every entity of the left cluster is hidden
        { "camera in the left cluster", vector3(-1.5f, 0, 0), false, false, true, false, true, true },
        { "camera in nothing", vector3(0, 60, 0), true, true, true, true, true, true },
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Graphics::ViewFrustum f;
        for (int i = 0; i < 6; i++)
        {
            f.planes[i] = this->frustum.planes[i];
            f.planes[i].d -= f.planes[i].a * k.camera.x + f.planes[i].b * k.camera.y + f.planes[i].c * k.camera.z;
        }
        Graphics::VisibilityQuery::Get()->UpdateVisibility(k.camera, f);
        EXPECT_EQ(k.left, inLeft->GetVisibilityChecker().TestClusters());
        EXPECT_EQ(k.both, inBoth->GetVisibilityChecker().TestClusters());
        EXPECT_EQ(k.outside, outside->GetVisibilityChecker().TestClusters());
        EXPECT_EQ(k.behind, behindOnly->GetVisibilityChecker().TestBoxes());
        EXPECT_EQ(k.a, inA->GetVisibilityChecker().TestBoxes());
        EXPECT_EQ(k.none, noBox->GetVisibilityChecker().TestBoxes());
        // Each of the six tests above counts as one check, and UpdateVisibility has set the
        // counters back for this case. Only these three entities are ever hidden in the table. The
        // first case gives 0 + 1 + 1 = 2 rejected and 4 accepted.
        int rejected = (k.left ? 0 : 1) + (k.both ? 0 : 1) + (k.behind ? 0 : 1);
        EXPECT_EQ(rejected, this->server->GetNumRejectedChecks());
        EXPECT_EQ(6 - rejected, this->server->GetNumAcceptedChecks());
    }
    // These entities are local to the test. TearDown clears the checker of the fixture's own
    // member only, so theirs are cleared here.
    for (Graphics::Entity* e : { inLeft.get(), inBoth.get(), outside.get(), behindOnly.get(), inA.get(), noBox.get() })
    {
        e->GetVisibilityChecker().Clear();
    }
}

TEST_F(Visibility, ALevelHoldsAtMost64Clusters)
{
    this->server->BeginAttachClusters();
    for (int i = 0; i < VisibilityServer::MaxClusters; i++)
    {
        // Boxes of size 1 placed 3 apart do not overlap, so a camera in the last one at x = 189
        // activates that cluster alone.
        this->NewCluster({ BoxMatrix(vector3((float)i * 3, 0, 0), vector3(1, 1, 1)) });
    }
    EXPECT_EQ(64, (int)this->server->GetClusters().Size());
    this->server->UpdateVisibility(vector3(63 * 3, 0, 0), this->frustum.planes, 6);
    // The cast comes before the shift: bit 63 does not fit in an int.
    EXPECT_EQ((uint64_t)1 << 63, this->server->GetActiveClusterMask());
    // The statement of EXPECT_DEATH runs in a child process, so the failed 65th cluster leaves
    // this process as it was and the attach phase can still be ended below.
    EXPECT_DEATH(this->NewCluster({ BoxMatrix(vector3(0, 0, 0), vector3(1, 1, 1)) }),
                 "VisibilityServer: too many visibility clusters in level \\(max=64\\)!");
    this->server->EndAttachClusters();
}

TEST_F(Visibility, AttachPhasesNeedAnEmptyServer)
{
    Ptr<VisibilityBox> a = this->NewBox(BoxMatrix(vector3(0, 0, 0), vector3(1, 1, 1)));
    this->AttachBoxes({ a });
    EXPECT_DEATH(this->server->BeginAttachBoxes(), "this->visBoxes.IsEmpty\\(\\)");
    // Emptying the server also tells the box that it is no longer attached, and the same object
    // can then go through another attach phase.
    this->server->RemoveAllBoxes();
    EXPECT_FALSE(a->IsAttachedToServer());
    // a level change attaches anew
    this->AttachBoxes({ a });
    EXPECT_TRUE(a->IsAttachedToServer());
}

// Starts from the bare kernel, without a visibility server, so the test can install the recording
// graphics server before it creates one.
class VisibilityDebug : public TestSupport::KernelFixture
{
};

TEST_F(VisibilityDebug, CountersAsTextAndBoxesAsShapes)
{
    TestSupport::RecordingGfxServer* gfx = TestSupport::RecordingGfxServer::Install(this->ks);
    Ptr<VisibilityServer> server = VisibilityServer::Create();
    server->Open();
    server->BeginAttachBoxes();
    Ptr<VisibilityBox> box = VisibilityBox::Create();
    // The box keeps its default transform and holds the camera at the origin, so it counts both as
    // visible and as a camera box in the text below.
    server->AttachBox(box.get());
    server->EndAttachBoxes();
    server->BeginAttachClusters();
    Util::Array<matrix44> transforms;
    transforms.Append(BoxMatrix(vector3(5, 0, 0), vector3(1, 1, 1)));
    transforms.Append(BoxMatrix(vector3(7, 0, 0), vector3(1, 1, 1)));
    Ptr<VisibilityCluster> cluster = VisibilityCluster::Create();
    this->ks->New("zvariableserver", "/sys/servers/variable");
    Util::Array<Ptr<Graphics::Entity>> members;
    members.Append(Graphics::Entity::Create());
    cluster->Setup(transforms, members);
    server->EndAttachClusters();
    Frustum f;
    server->UpdateVisibility(vector3(0, 0, 0), f.planes, 6);
    server->CountCheck(false);

    EXPECT_STREQ("Visibility Box System:\nNum Boxes: 1\nNum Visible Boxes: 1\nNum Camera Boxes: 1\n"
                 "Num Accepted Vis Checks: 0\nNum Rejected Vis Checks: 1",
                 server->GetDebugText().Get());
    // Drops the calls recorded so far, so the comparison sees those of RenderDebug alone: the
    // counter text first, then three shapes, matching the one visibility box and the two boxes of
    // the cluster.
    gfx->calls.clear();
    server->RenderDebug();
    std::vector<std::string> expected = { "DrawText " + std::string(server->GetDebugText().Get()), "DrawShape 0",
                                          "DrawShape 0", "DrawShape 0" };
    EXPECT_EQ(expected, gfx->calls);
    server->Close();
    members[0]->GetVisibilityChecker().Clear();
}
} // namespace

}  // namespace visibility_test
