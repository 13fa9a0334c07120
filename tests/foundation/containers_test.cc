#include <gtest/gtest.h>
#include <string>
#include "foundation/util/bitfield.h"
#include "foundation/util/fixedtable.h"
#include "foundation/util/hashtable.h"
#include "foundation/util/quadtree.h"

using namespace Util;

namespace
{
// A key whose hash is chosen by the test, to put keys into one bucket.
struct Key
{
    int id;
    int hash;
    IndexT HashCode() const { return hash; }
    bool operator==(const Key& o) const { return id == o.id; }
    bool operator<(const Key& o) const { return id < o.id; }
    bool operator>(const Key& o) const { return id > o.id; }
};

QuadTreeBox
Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    QuadTreeBox b;
    b.vmin = { x0, y0, z0 };
    b.vmax = { x1, y1, z1 };
    return b;
}
} // namespace

TEST(HashTable, AddFindErase)
{
    HashTable<int, std::string> h(7);
    for (int i = -20; i < 20; i++) h.Add(i, std::to_string(i));
    EXPECT_EQ(40, h.Size());
    for (int i = -20; i < 20; i++)
    {
        ASSERT_TRUE(h.Contains(i));
        EXPECT_EQ(std::to_string(i), h[i]);
    }
    EXPECT_FALSE(h.Contains(20));
    h[5] = "five";
    EXPECT_EQ("five", h[5]);
    for (int i = -20; i < 20; i += 2) h.Erase(i);
    EXPECT_EQ(20, h.Size());
    EXPECT_FALSE(h.Contains(4));
    EXPECT_TRUE(h.Contains(5));
    h.Clear();
    EXPECT_TRUE(h.IsEmpty());
    EXPECT_FALSE(h.Contains(5));
}

// Content lists the buckets in order, each sorted by key.
TEST(HashTable, ContentInBucketThenKeyOrder)
{
    HashTable<Key, int> h(4);
    h.Add(Key{ 9, 3 }, 0);
    h.Add(Key{ 2, 1 }, 1);
    h.Add(Key{ 7, 1 }, 2);
    h.Add(Key{ 1, 1 }, 3);
    h.Add(Key{ 5, 0 }, 4);
    Array<KeyValuePair<Key, int>> c = h.Content();
    int expectIds[] = { 5, 1, 2, 7, 9 };
    ASSERT_EQ(5, c.Size());
    for (int i = 0; i < 5; i++) EXPECT_EQ(expectIds[i], c[i].Key().id);
}

// A missing key that shares the bucket of a single present key is refused,
// not answered with the other key's value.
TEST(HashTableDeathTest, MissingKeyInOccupiedBucketIsCaught)
{
    HashTable<Key, int> h(16);
    h.Add(Key{ 1, 3 }, 42);
    EXPECT_FALSE(h.Contains(Key{ 2, 3 }));
    EXPECT_EQ(42, h[(Key{ 1, 3 })]);
    EXPECT_DEATH(h[(Key{ 2, 3 })], "InvalidIndex != hashElementIndex");
    EXPECT_DEATH(h[(Key{ 2, 4 })], "0 != numHashElements");
    EXPECT_DEATH(h.Add(Key{ 1, 3 }, 0), "!this->Contains\\(kvp.Key\\(\\)\\)");
    EXPECT_DEATH(h.Erase(Key{ 2, 3 }), "InvalidIndex != hashElementIndex");
    HashTable<int, int> empty;
    EXPECT_DEATH(empty.Erase(1), "this->size > 0");
}

TEST(FixedTable, RowAfterRow)
{
    FixedTable<int> t(3, 2);
    t.Fill(0);
    t.Set(2, 1, 7);
    t.At(0, 1) = 5;
    EXPECT_EQ(7, t.At(2, 1));
    FixedTable<int> copy(t);
    EXPECT_TRUE(copy == t);
    copy.Set(0, 0, 1);
    EXPECT_FALSE(copy == t);
    EXPECT_EQ(0, t.At(0, 0));
    FixedTable<int> none(0, 5);
    EXPECT_EQ(0, none.Width());
}

TEST(FixedTableDeathTest, OutsideIsFatal)
{
    FixedTable<int> t(3, 2);
    EXPECT_DEATH(t.At(3, 0), "\\(x >= 0\\) && \\(x < this->width\\)");
    EXPECT_DEATH(t.At(-1, 0), "\\(x >= 0\\)");
    EXPECT_DEATH(t.At(0, 2), "y < this->height");
    EXPECT_DEATH(t.At(0, -1), "y >= 0");
    EXPECT_DEATH(t.Alloc(1, 1), "0 == this->elements");
}

TEST(BitField, SetTestAndCombine)
{
    BitField<64> a, b;
    EXPECT_TRUE(a.IsNull());
    a.SetBit(0);
    a.SetBit(33);
    a.SetBit(63);
    b.SetBit(33);
    b.SetBit(1);
    EXPECT_FALSE(a.IsNull());
    BitField<64> both = a & b;
    EXPECT_TRUE(both.IsSet(33));
    EXPECT_FALSE(both.IsSet(0));
    EXPECT_FALSE(both.IsSet(1));
    EXPECT_FALSE(both == a);
    BitField<64> only33;
    only33.SetBit(33);
    EXPECT_TRUE(both == only33);
    EXPECT_TRUE((a | b).IsSet(1));
    a.ClearBit(63);
    EXPECT_FALSE(a.IsSet(63));
    EXPECT_TRUE((BitField<64>() & a).IsNull());
    EXPECT_DEATH(a.SetBit(64), "i < NUMBITS");
}

TEST(QuadTree, NodeCountsAndLayout)
{
    struct { int depth; int nodes; } cases[] = { { 1, 1 }, { 2, 5 }, { 3, 21 }, { 4, 85 } };
    for (auto& c : cases)
    {
        QuadTree<int> q;
        q.Setup(Box(0, 0, 0, 8, 2, 8), c.depth);
        EXPECT_EQ(c.nodes, q.GetNumNodes()) << c.depth;
    }
    QuadTree<int> q;
    q.Setup(Box(-4, 0, -4, 4, 2, 4), 3);
    EXPECT_EQ(5, q.GetNodeIndex(2, 0, 0));
    EXPECT_EQ(5 + 4 * 3 + 2, q.GetNodeIndex(2, 2, 3));
    for (IndexT i = 0; i < q.GetNumNodes(); i++)
    {
        const auto& n = q.GetNodeByIndex(i);
        EXPECT_EQ(i, q.GetNodeIndex(n.Level(), n.Column(), n.Row()));
        EXPECT_EQ(0.0f, n.GetBoundingBox().vmin.y);
        EXPECT_EQ(2.0f, n.GetBoundingBox().vmax.y);
        EXPECT_EQ(n.Level() < 2, n.GetChild(0) != nullptr);
    }
    // deepest level: 2 x 2 cells; column along x, row along z
    const QuadTreeBox& cell = q.GetNodeByIndex(q.GetNodeIndex(2, 1, 2)).GetBoundingBox();
    EXPECT_EQ(-2.0f, cell.vmin.x);
    EXPECT_EQ(0.0f, cell.vmax.x);
    EXPECT_EQ(0.0f, cell.vmin.z);
    EXPECT_EQ(2.0f, cell.vmax.z);
    EXPECT_DEATH(q.GetNodeIndex(1, 2, 0), "col < \\(1 << level\\)");
}

TEST(QuadTree, FindDeepestContainingNode)
{
    QuadTree<std::string> q;
    q.Setup(Box(0, 0, 0, 8, 4, 8), 3);
    auto find = [&](QuadTreeBox b) { return q.FindContainmentNode(b); };

    const auto* leaf = find(Box(0.5f, 1, 0.5f, 1.5f, 2, 1.5f));
    ASSERT_NE(nullptr, leaf);
    EXPECT_EQ(2, leaf->Level());
    EXPECT_EQ(0, leaf->Column());
    EXPECT_EQ(0, leaf->Row());

    // straddles the middle in x: only the root holds it
    const auto* root = find(Box(3, 1, 1, 5, 2, 2));
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(0, root->Level());

    // inside the second quarter in x and z but across two leaves
    const auto* mid = find(Box(4.5f, 1, 4.5f, 7.5f, 2, 5.5f));
    ASSERT_NE(nullptr, mid);
    EXPECT_EQ(1, mid->Level());
    EXPECT_EQ(1, mid->Column());
    EXPECT_EQ(1, mid->Row());

    // minimum on the border is outside; maximum on the border is inside
    EXPECT_EQ(nullptr, find(Box(0, 1, 1, 1, 2, 2)));
    const auto* edge = find(Box(7, 1, 7, 8, 4, 8));
    ASSERT_NE(nullptr, edge);
    EXPECT_EQ(2, edge->Level());
    EXPECT_EQ(nullptr, find(Box(1, 1, 1, 9, 2, 2)));

    q.GetNodeByIndex(0).SetElement("root");
    EXPECT_EQ("root", root->GetElement());
}
