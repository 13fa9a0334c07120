/*
 * Builds small node trees in a kernel, attaches them to a scene server through a render context
 * and checks the groups that result. The fixture installs a recording graphics server, creates the
 * scene server and registers two helper classes, an animator and a node that count their calls.
 * Frame() then runs one BeginGroups and Attach pair and hands back the model matrices, so a test
 * sets positions, flags or a view first and reads the outcome by group index. The remaining checks
 * cover context defaults, resource loading, hints, render priority and attributes.
 */
#include <gtest/gtest.h>
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"
#include "engine/scene/ztransformnode.h"
#include "support/recordinggfxserver.h"
#include "support/kernelfixture.h"

// kept to this file: the test files are compiled in batches
namespace scene_test
{

namespace
{
// an animator that moves its node along x each time it runs
class zTestAnimator : public zAnimator
{
public:
    int type = Transform;
    int runs = 0;
    int GetAnimatorType() const override { return this->type; }
    void Animate(zSceneNode* node, zRenderContext*) override
    {
        // The count rises before it is used, so the first run puts the node at x = 1 and the
        // second at x = 2. The cast is unchecked: attach this animator to transform nodes only.
        this->runs++;
        ((zTransformNode*)node)->SetPosition(vector3((float)this->runs, 0.0f, 0.0f));
    }
};

// Goes to AddModule together with animator_create. The base class is linked by name, and the
// instance size must be that of the class the create function allocates.
bool
animator_init(zClass* cl, zKernelServer* ks)
{
    cl->SetProperName("zTestAnimator");
    cl->SetInstanceSize((int)sizeof(zTestAnimator));
    ks->AddClass("zanimator", cl);
    return true;
}

zRoot*
animator_create()
{
    return new zTestAnimator;
}

// a node that counts its resource loads
class zCountingNode : public zTransformNode
{
public:
    int loads = 0;
    // The counter belongs to the test, because the node itself is gone when the count is read.
    // Null means that unloads are not counted.
    int* unloads = nullptr;
    bool LoadResources() override
    {
        this->loads++;
        // The override only counts; the loading itself is left to the base class.
        return zSceneNode::LoadResources();
    }
    void UnloadResources() override
    {
        if (this->unloads)
            (*this->unloads)++;
        zSceneNode::UnloadResources();
    }
};

bool
counting_init(zClass* cl, zKernelServer* ks)
{
    cl->SetProperName("zCountingNode");
    cl->SetInstanceSize((int)sizeof(zCountingNode));
    ks->AddClass("ztransformnode", cl);
    return true;
}

zRoot*
counting_create()
{
    return new zCountingNode;
}

class Scene : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        KernelFixture::SetUp();
        this->gfx = TestSupport::RecordingGfxServer::Install(this->ks);
        this->scene = (zSceneServer*)this->ks->New("zsceneserver", "/sys/servers/scene");
        // New() finds these classes by name, so both are registered before a test body runs.
        this->ks->AddModule("ztestanimator", animator_init, animator_create);
        this->ks->AddModule("zcountingnode", counting_init, counting_create);
    }
    zTransformNode* Node(const char* path) { return (zTransformNode*)this->ks->New("ztransformnode", path); }
    // attaches the context in a fresh frame; the groups' model matrices
    std::vector<matrix44> Frame(zRenderContext& ctx)
    {
        // Starting the groups anew makes index 0 the root of this frame. The depth check after
        // Attach proves that the traversal left nothing on the stack.
        this->scene->BeginGroups();
        this->scene->Attach(&ctx);
        EXPECT_EQ(0, this->scene->GetStackDepth());
        std::vector<matrix44> out;
        for (int i = 0; i < this->scene->GetNumGroups(); i++)
            out.push_back(this->scene->GetGroupAt(i).modelTransform);
        return out;
    }
    TestSupport::RecordingGfxServer* gfx = 0;
    zSceneServer* scene = 0;
};

matrix44
At(float x, float y, float z)
{
    matrix44 m;
    m.set_translation(vector3(x, y, z));
    return m;
}
} // namespace

TEST_F(Scene, RenderContextDefaults)
{
    // In this style a death test runs the binary again from the start of the test, not just from a
    // fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    zRenderContext ctx;
    EXPECT_EQ(27, ctx.GetFlags());
    EXPECT_EQ(-1, ctx.GetFrameId());
    EXPECT_FLOAT_EQ(-1000.0f, ctx.GetGlobalBox().vmin.x);
    EXPECT_FLOAT_EQ(1000.0f, ctx.GetGlobalBox().vmax.z);
    EXPECT_EQ(-1, ctx.ShaderBucketOverride());
    // No root node is set yet, which is what ends the process here. The check has to stay ahead of
    // SetRootNode.
    EXPECT_DEATH(this->scene->Attach(&ctx), "Null pointer access through zRef");
    EXPECT_DEATH(ctx.SetRootNode(nullptr), "node");
    EXPECT_DEATH(ctx.AddLink(nullptr), "link");

    // links are contexts, compared by identity
    zRenderContext l1, l2;
    ctx.AddLink(&l1);
    ctx.AddLink(&l2);
    EXPECT_EQ(2, ctx.GetNumLinks());
    EXPECT_EQ(&l2, ctx.GetLinkAt(1));
    // Two links make 0 and 1 the valid indexes, so 2 is the first one refused.
    EXPECT_DEATH(ctx.GetLinkAt(2), "index");

    // Attach clears Occluded again
    zTransformNode* root = this->Node("/usr/scene/root");
    ctx.SetRootNode(root);
    ctx.SetFlag(zRenderContext::Occluded, true);
    this->Frame(ctx);
    EXPECT_FALSE(ctx.GetFlag(zRenderContext::Occluded));
    EXPECT_EQ(0, ctx.GetSceneGroupIndex());
}

TEST_F(Scene, GroupsFollowTheHierarchy)
{
    zTransformNode* root = this->Node("/usr/scene/root");
    zTransformNode* child = this->Node("/usr/scene/root/child");
    zTransformNode* grandchild = this->Node("/usr/scene/root/child/leaf");
    zTransformNode* hidden = this->Node("/usr/scene/root/hidden");
    this->Node("/usr/scene/root/hidden/below");
    child->SetPosition(vector3(1, 0, 0));
    grandchild->SetPosition(vector3(0, 2, 0));
    hidden->SetActive(false);

    zRenderContext ctx;
    ctx.SetRootNode(root);
    // The context transform applies above the root: child x is 10 + 1 = 11, and the leaf adds its
    // own y to give (11, 2, 0).
    ctx.SetTransform(At(10, 0, 0));
    std::vector<matrix44> m = this->Frame(ctx);
    ASSERT_EQ(3u, m.size()); // the inactive node hides its subtree
    // a transform never set places the node exactly at its parent
    EXPECT_TRUE(m[0].isequal(At(10, 0, 0), 0.0f));
    EXPECT_TRUE(m[1].isequal(At(11, 0, 0), 1e-6f));
    EXPECT_TRUE(m[2].isequal(At(11, 2, 0), 1e-6f));
    // Groups come parent first: root 0, child 1, leaf 2. A root has parent index -1.
    EXPECT_EQ(-1, this->scene->GetGroupAt(0).parentIndex);
    EXPECT_EQ(1, this->scene->GetGroupAt(2).parentIndex);
    EXPECT_EQ(0, this->scene->GetGroupAt(2).rootIndex);

    // a fixed transform no longer follows its fields
    child->SetTransform(At(0, 0, 5));
    // The sevens must have no effect: the result is (10, 0, 0) from the context plus (0, 0, 5)
    // from the fixed matrix.
    child->SetPosition(vector3(7, 7, 7));
    m = this->Frame(ctx);
    EXPECT_TRUE(m[1].isequal(At(10, 0, 5), 1e-6f));
}

// the first set flag decides the placement
TEST_F(Scene, PlacementFlagPrecedence)
{
    zTransformNode* node = this->Node("/usr/scene/n");
    node->SetPosition(vector3(0, 0, -10));
    matrix44 viewer = At(3, 4, 5);
    matrix44 view = viewer;
    // The graphics server holds the view matrix, the inverse of the viewer's placement, so a
    // viewer at (3, 4, 5) is stored as a move by (-3, -4, -5).
    view.invert_simple();
    this->gfx->SetTransform(zGfxServer2::View, view);
    zRenderContext ctx;
    ctx.SetRootNode(node);
    ctx.SetTransform(At(1, 0, 0));

    using F = zTransformNode::Flag;
    struct Row
    {
        // Except for the last two rows, a row sets the expected winner and the next flag in rank.
        // The neighbouring pairs together fix the whole order.
        int flags;
        const char* expected; // which placement wins
    } table[] = {
        { F::Sprite | F::Billboard, "sprite" },
        { F::Billboard | F::ViewSpace, "billboard" },
        { F::ViewSpace | F::LockViewer, "viewspace" },
        { F::LockViewer | F::IgnoreParent, "lockviewer" },
        { F::IgnoreParent, "ignoreparent" },
        { 0, "plain" },
    };
    for (const Row& row : table)
    {
        // One node serves all rows, so each flag is written every time, or those of the row before
        // would linger.
        node->SetSprite(row.flags & F::Sprite);
        node->SetBillboard(row.flags & F::Billboard);
        node->SetViewSpace(row.flags & F::ViewSpace);
        node->SetLockViewer(row.flags & F::LockViewer);
        node->SetIgnoreParent(row.flags & F::IgnoreParent);
        matrix44 m = this->Frame(ctx)[0];
        std::string what = row.expected;
        SCOPED_TRACE(what);
        if (what == "sprite")
        {
            // z axis from the viewer to the node
            vector3 d = vector3(1, 0, -10) - vector3(3, 4, 5);
            // The difference is (-2, -4, -15), about 15.65 long; it is normalised because the axis
            // in the matrix has unit length.
            d.norm();
            EXPECT_TRUE(m.z_component().isequal(d, 1e-5f));
            EXPECT_TRUE(m.pos_component().isequal(vector3(1, 0, -10), 1e-5f));
        }
        else if (what == "billboard")
        {
            EXPECT_TRUE(m.y_component().isequal(vector3(0, 1, 0), 0.0f));
            EXPECT_TRUE(m.pos_component().isequal(vector3(1, 0, -10), 1e-5f));
        }
        else if (what == "viewspace")
        {
            // The viewer's placement is applied after the offset, which puts the node at (4, 4,
            // -5).
            EXPECT_TRUE(m.isequal(At(1, 0, -10) * viewer, 1e-5f));
        }
        else if (what == "lockviewer")
        {
            // Neither the node's own offset nor the context's shift shows up in the position.
            EXPECT_TRUE(m.pos_component().isequal(vector3(3, 4, 5), 1e-5f));
        }
        else if (what == "ignoreparent")
        {
            // The context's x = 1 is dropped and the node's own position stands alone.
            EXPECT_TRUE(m.isequal(At(0, 0, -10), 1e-6f));
        }
        else
        {
            EXPECT_TRUE(m.isequal(At(1, 0, -10), 1e-6f));
        }
    }
}

TEST_F(Scene, BillboardAtTheViewerIsDegenerateNotFatal)
{
    zTransformNode* node = this->Node("/usr/scene/n");
    node->SetBillboard(true);
    zRenderContext ctx;
    ctx.SetRootNode(node);
    matrix44 m = this->Frame(ctx)[0];
    // With node and viewer in one place the direction has no length; the axis must come out as
    // zero, not as NaN.
    EXPECT_TRUE(m.z_component().isequal(vector3(0, 0, 0), 0.0f));
}

TEST_F(Scene, AnimatorsRunByType)
{
    zTransformNode* node = this->Node("/usr/scene/n");
    zTestAnimator* move = (zTestAnimator*)this->ks->New("ztestanimator", "/usr/scene/n/move");
    zTestAnimator* shader = (zTestAnimator*)this->ks->New("ztestanimator", "/usr/scene/n/shade");
    shader->type = zAnimator::Shader;
    // Animators are named by a path relative to the node, here its own children.
    node->AddAnimator("move");
    node->AddAnimator("shade");
    EXPECT_EQ(2, node->GetNumAnimators());
    EXPECT_STREQ("shade", node->GetAnimatorAt(1));
    zRoot* cwd = this->ks->GetCwd();
    zRenderContext ctx;
    ctx.SetRootNode(node);
    this->Frame(ctx);
    matrix44 m = this->Frame(ctx)[0];
    EXPECT_EQ(2, move->runs);
    EXPECT_EQ(0, shader->runs); // only the transform animators run here
    // The position set in the second run already shows in the second frame's matrix; an animator
    // applied a frame late would give 1.
    EXPECT_FLOAT_EQ(2.0f, m.m[3][0]);
    EXPECT_EQ(cwd, this->ks->GetCwd());
}

TEST_F(Scene, ResourcesAndHints)
{
    zCountingNode* root = (zCountingNode*)this->ks->New("zcountingnode", "/usr/scene/r");
    zCountingNode* child = (zCountingNode*)this->ks->New("zcountingnode", "/usr/scene/r/c");
    root->LoadResources();
    // The root is already loaded, so the recursive call adds only the child and both counts stay
    // at 1.
    root->LoadResourcesRecursive();
    EXPECT_EQ(1, root->loads);
    EXPECT_EQ(1, child->loads);
    EXPECT_TRUE(child->AreResourcesValid());

    int unloads = 0;
    root->unloads = &unloads;
    root->AddRef();
    root->Release(); // another reference remains
    EXPECT_EQ(0, unloads);
    // This drops the last reference and destroys the node, so root must not be used afterwards.
    root->Release();
    EXPECT_EQ(1, unloads);

    zTransformNode* n = this->Node("/usr/scene/h");
    EXPECT_TRUE(n->HasHints(0));
    n->AddHints(5);
    EXPECT_TRUE(n->HasHints(4));
    // All bits asked for must be present: 5 is 4 + 1, so 4 is found but 6, which also needs 2, is
    // not. An empty mask always matches.
    EXPECT_FALSE(n->HasHints(6));
    n->ClearHints(4);
    EXPECT_EQ(1, n->GetHints());
    EXPECT_TRUE(n->SetRenderPri(-127));
    // A refused value leaves the stored priority as it was.
    EXPECT_FALSE(n->SetRenderPri(128));
    EXPECT_EQ(-127, n->GetRenderPri());
    n->SetAttr("speed", zVariant(2.5f));
    n->SetAttr("speed", zVariant(3.5f));
    ASSERT_TRUE(n->HasAttr("speed"));
    EXPECT_FLOAT_EQ(3.5f, n->GetAttr("speed")->GetFloat());
    EXPECT_EQ(nullptr, n->GetAttr("nope"));
    // nodes that are no lights return the same default light
    zRenderContext ctx;
    EXPECT_EQ(&n->RenderLight(this->scene, &ctx, matrix44()), &n->RenderLight(this->scene, &ctx, matrix44()));
}

}  // namespace scene_test
