#include <gtest/gtest.h>
#include <vector>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/util/zquadtree.h"

// kept to this file: the test files are compiled in batches
namespace zquadtree_test
{

namespace
{
bbox3
Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    bbox3 b;
    b.vmin.set(x0, y0, z0);
    b.vmax.set(x1, y1, z1);
    return b;
}

// records every visit
class Probe : public zQuadTree::Element
{
public:
    explicit Probe(std::vector<const Probe*>* log) : log(log) {}
    void Visit(const matrix44&, bbox3::ClipResult s) override
    {
        this->log->push_back(this);
        this->lastStatus = s;
    }
    std::vector<const Probe*>* log;
    bbox3::ClipResult lastStatus = bbox3::Outside;
};

// an orthographic view-projection that maps x in [x0,x1] and z in [z0,z1]
// onto -1..1, looking down y (y ends up as clip z within 0..1)
matrix44
TopView(float x0, float x1, float z0, float z1)
{
    float sx = 2.0f / (x1 - x0), sz = 2.0f / (z1 - z0);
    return matrix44(sx, 0, 0, 0,
                    0, 0, 0.1f, 0,
                    0, sz, 0, 0,
                    -(x0 + x1) * 0.5f * sx, -(z0 + z1) * 0.5f * sz, 0.5f, 1);
}
} // namespace

TEST(QuadTree, NodeLayoutByDepth)
{
    struct Case { uint8_t depth; int nodes; };
    for (Case c : { Case{1, 1}, Case{2, 5}, Case{3, 21}, Case{5, 341} })
    {
        zQuadTree t;
        t.Initialize(c.depth, Box(0, 0, 0, 8, 2, 8));
        EXPECT_EQ(c.nodes, t.GetNumNodes());
        // every node sits at its own index and its children at theirs
        for (int i = 0; i < t.GetNumNodes(); i++)
        {
            zQuadTree::Node& n = t.GetNodeByIndex(i);
            ASSERT_EQ(i, t.GetNodeIndex(n.Level(), n.Column(), n.Row()));
            EXPECT_EQ(n.Level() == c.depth - 1, n.IsLeaf());
            if (!n.IsLeaf())
            {
                for (int k = 0; k < 4; k++)
                {
                    zQuadTree::Node* ch = n.GetChildAt(k);
                    EXPECT_EQ(n.Column() * 2 + (k & 1), ch->Column());
                    EXPECT_EQ(n.Row() * 2 + (k >> 1), ch->Row());
                }
            }
        }
    }

    zQuadTree t2;
    t2.Initialize(2, Box(0, 0, 0, 8, 2, 8));
    EXPECT_EQ(1, t2.GetNodeIndex(1, 0, 0));
    EXPECT_EQ(2, t2.GetNodeIndex(1, 1, 0));
    EXPECT_EQ(3, t2.GetNodeIndex(1, 0, 1));
    EXPECT_EQ(4, t2.GetNodeIndex(1, 1, 1));
    EXPECT_EQ(5, t2.GetNodeIndex(2, 0, 0));
    EXPECT_EQ(20, t2.GetNodeIndex(2, 3, 3));
}

TEST(QuadTree, NodeBoxes)
{
    zQuadTree t;
    t.Initialize(3, Box(0, 0, 0, 8, 2, 8));
    EXPECT_FLOAT_EQ(2.0f, t.GetBaseNodeSize().x);
    EXPECT_FLOAT_EQ(2.0f, t.GetBaseNodeSize().y);
    EXPECT_FLOAT_EQ(2.0f, t.GetBaseNodeSize().z);

    const bbox3& leaf = t.GetNodeByIndex(8).GetBoundingBox();
    EXPECT_EQ(8, t.GetNodeIndex(2, 3, 0));
    EXPECT_TRUE(leaf.vmin.isequal(vector3(6, 0, 0), 1e-6f));
    EXPECT_TRUE(leaf.vmax.isequal(vector3(8, 2, 2), 1e-6f));

    // children: low x low z, high x, high z, both high
    zQuadTree::Node& root = t.GetNodeByIndex(0);
    EXPECT_TRUE(root.GetBoundingBox().vmax.isequal(vector3(8, 2, 8), 1e-6f));
    EXPECT_TRUE(root.GetChildAt(1)->GetBoundingBox().vmin.isequal(vector3(4, 0, 0), 1e-6f));
    EXPECT_TRUE(root.GetChildAt(2)->GetBoundingBox().vmin.isequal(vector3(0, 0, 4), 1e-6f));
    EXPECT_TRUE(root.GetChildAt(3)->GetBoundingBox().vmin.isequal(vector3(4, 0, 4), 1e-6f));

    // an off-centre tree keeps its own position
    zQuadTree off;
    off.Initialize(2, Box(-10, 5, 20, -6, 7, 24));
    const bbox3& b = off.GetNodeByIndex(4).GetBoundingBox();
    EXPECT_TRUE(b.vmin.isequal(vector3(-8, 5, 22), 1e-5f));
    EXPECT_TRUE(b.vmax.isequal(vector3(-6, 7, 24), 1e-5f));
}

TEST(QuadTree, ElementsGoToTheSmallestHoldingNode)
{
    std::vector<const Probe*> log;
    zQuadTree t;
    t.Initialize(3, Box(0, 0, 0, 8, 2, 8));
    Probe inLeaf(&log), straddling(&log), touching(&log), outside(&log);

    t.AddElement(&inLeaf, Box(6.5f, 0.5f, 0.5f, 7.5f, 1.5f, 1.5f));
    EXPECT_EQ(&t.GetNodeByIndex(8), inLeaf.GetNode());
    // across the leaves (2,0) and (3,0): their level-1 parent holds it
    t.AddElement(&straddling, Box(5.5f, 0.5f, 0.5f, 6.5f, 1.5f, 1.5f));
    EXPECT_EQ(&t.GetNodeByIndex(t.GetNodeIndex(1, 1, 0)), straddling.GetNode());
    // a minimum on the tree's minimum is not inside any node: the root
    t.AddElement(&touching, Box(0, 0.5f, 0.5f, 1, 1.5f, 1.5f));
    EXPECT_EQ(&t.GetNodeByIndex(0), touching.GetNode());
    t.AddElement(&outside, Box(20, 20, 20, 21, 21, 21));
    EXPECT_EQ(&t.GetNodeByIndex(0), outside.GetNode());
    EXPECT_EQ(2, t.GetNodeByIndex(0).GetNumElements());

    t.UpdateElement(&inLeaf, Box(0.5f, 0.5f, 6.5f, 1.5f, 1.5f, 7.5f));
    EXPECT_EQ(&t.GetNodeByIndex(t.GetNodeIndex(2, 0, 3)), inLeaf.GetNode());
    EXPECT_EQ(0, t.GetNodeByIndex(8).GetNumElements());

    for (Probe* p : { &inLeaf, &straddling, &touching, &outside })
    {
        t.RemoveElement(p);
        EXPECT_EQ(nullptr, p->GetNode());
        EXPECT_FALSE(p->IsLinked());
    }
}

TEST(QuadTree, DestroyingTheTreeLetsElementsGo)
{
    std::vector<const Probe*> log;
    Probe p(&log);
    {
        zQuadTree t;
        t.Initialize(2, Box(0, 0, 0, 8, 2, 8));
        t.AddElement(&p, Box(1, 1, 1, 2, 1.5f, 2));
    }
    EXPECT_FALSE(p.IsLinked());
    EXPECT_EQ(nullptr, p.GetNode());
}

TEST(QuadTree, VisitSkipsNodesOutsideTheView)
{
    std::vector<const Probe*> log;
    zQuadTree t;
    t.Initialize(3, Box(0, 0, 0, 8, 2, 8));
    Probe root(&log), leftLeaf(&log), rightLeaf(&log);
    t.AddElement(&root, Box(20, 20, 20, 21, 21, 21));
    t.AddElement(&leftLeaf, Box(0.5f, 0.5f, 0.5f, 1.5f, 1.5f, 1.5f));
    t.AddElement(&rightLeaf, Box(6.5f, 0.5f, 6.5f, 7.5f, 1.5f, 7.5f));

    // nothing of the tree in view: nobody is called
    t.Visit(TopView(100, 110, 100, 110));
    EXPECT_TRUE(log.empty());

    // the whole tree in view: the root is inside, all pass Inside down
    t.Visit(TopView(-1, 9, -1, 9));
    ASSERT_EQ(3u, log.size());
    EXPECT_EQ(&root, log[0]);
    EXPECT_EQ(bbox3::Inside, leftLeaf.lastStatus);
    EXPECT_EQ(bbox3::Inside, rightLeaf.lastStatus);

    // the low-x half in view: the right leaf's node is outside
    log.clear();
    t.Visit(TopView(-1, 3, -1, 9));
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ(bbox3::Clipped, root.lastStatus);
    EXPECT_EQ(&leftLeaf, log[1]);
    EXPECT_EQ(bbox3::Inside, leftLeaf.lastStatus);

    for (Probe* p : { &root, &leftLeaf, &rightLeaf })
    {
        t.RemoveElement(p);
    }
}

namespace
{
class ShapeRecorder : public zGfxServer2
{
public:
    void DrawShape(ShapeType type, const matrix44& model, const vector4& color) override
    {
        zGfxServer2::DrawShape(type, model, color);
        this->models.push_back(model);
        this->colors.push_back(color);
    }
    std::vector<matrix44> models;
    std::vector<vector4> colors;
    ~ShapeRecorder() override {}
};
} // namespace

TEST(QuadTree, RenderDebugDrawsTheLeavesInView)
{
    ShapeRecorder* gfx = new ShapeRecorder;
    zQuadTree t;
    t.Initialize(2, Box(0, 0, 0, 8, 2, 8));
    // low-x half fully inside, the view edge at x = 4.5 cuts the high-x leaves
    t.RenderDebug(TopView(-1, 4.5f, -1, 9));
    EXPECT_FALSE(gfx->InBeginShapes());
    ASSERT_EQ(4u, gfx->models.size());
    EXPECT_TRUE(gfx->colors[0].isequal(vector4(1, 0, 0, 0.2f), 1e-6f));
    EXPECT_TRUE(gfx->colors[1].isequal(vector4(1, 1, 0, 0.2f), 1e-6f));
    // the unit box scaled to the leaf and moved to its centre
    vector3 c = gfx->models[0] * vector3(0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(c.isequal(vector3(4, 2, 4), 1e-5f));
    gfx->Release();
}

TEST(QuadTreeDeathTest, RefusesBadDepthsAndUnremovedElements)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH({ zQuadTree t; t.Initialize(0, Box(0, 0, 0, 1, 1, 1)); }, "depth > 0");
    EXPECT_DEATH({ zQuadTree t; t.Initialize(16, Box(0, 0, 0, 1, 1, 1)); }, "depth < 16");
    EXPECT_DEATH(
        {
            zQuadTree t;
            t.Initialize(1, Box(0, 0, 0, 1, 1, 1));
            zQuadTree::Element* e = new zQuadTree::Element;
            t.AddElement(e, Box(0.1f, 0.1f, 0.1f, 0.2f, 0.2f, 0.2f));
            delete e;
        },
        "IsLinked");
}

}  // namespace zquadtree_test
