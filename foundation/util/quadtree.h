#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::QuadTree

    A complete quad tree over a bounding box, dividing x and z only: every
    node spans the full height of the tree. All nodes of all levels live in
    one array, level by level, each level row after row.

    BOX is any axis-aligned box with public corners vmin and vmax, each
    with float members x, y and z (the engine's bbox3 qualifies).
*/
#include <cstdint>
#include "foundation/core/debug.h"
#include "foundation/util/fixedarray.h"

namespace Util
{
/// the default box of a quad tree
struct QuadTreeBox
{
    struct Point
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
    };
    Point vmin, vmax;
};

template<class TYPE, class BOX = QuadTreeBox> class QuadTree
{
public:
    class Node
    {
    public:
        Node();
        /// set up this node and, recursively, its children
        void Initialize(QuadTree* tree, int8_t level, uint16_t col, uint16_t row);
        /// the deepest node below and including this one that contains box
        const Node* Find(const BOX& box) const;

        int8_t Level() const { return this->level; }
        uint16_t Column() const { return this->col; }
        uint16_t Row() const { return this->row; }
        const BOX& GetBoundingBox() const { return this->box; }
        /// child 0..3, null on the deepest level
        const Node* GetChild(int i) const { return this->children[i]; }
        void SetElement(const TYPE& elm) { this->element = elm; }
        const TYPE& GetElement() const { return this->element; }

    private:
        Node* children[4];
        int8_t level;
        uint16_t col;
        uint16_t row;
        BOX box;
        TYPE element;
    };

    QuadTree() : depth(0), baseNodeSizeX(0.0f), baseNodeSizeY(0.0f), baseNodeSizeZ(0.0f) {}
    // nodes point into their own tree's array
    QuadTree(const QuadTree&) = delete;
    void operator=(const QuadTree&) = delete;

    /// build the complete tree; depth 1 is the root alone
    void Setup(const BOX& box, uint8_t depth);
    uint8_t GetDepth() const { return this->depth; }
    const BOX& GetBoundingBox() const { return this->boundingBox; }
    SizeT GetNumNodes() const { return this->nodeArray.Size(); }
    /// number of nodes of the levels above level
    static IndexT GetNumNodesAbove(int level) { return IndexT(((1u << (2 * level)) - 1) & 0x55555555); }
    IndexT GetNodeIndex(int level, int col, int row) const;
    Node& GetNodeByIndex(IndexT i) const { return this->nodeArray[i]; }
    /// the deepest node that contains box, or null
    const Node* FindContainmentNode(const BOX& box) const;

private:
    friend class Node;

    uint8_t depth;
    BOX boundingBox;
    float baseNodeSizeX, baseNodeSizeY, baseNodeSizeZ;
    FixedArray<Node> nodeArray;
};

//------------------------------------------------------------------------------
template<class TYPE, class BOX>
QuadTree<TYPE, BOX>::Node::Node() :
    level(-1),
    col(0),
    row(0),
    box(),
    element()
{
    for (int i = 0; i < 4; i++)
    {
        this->children[i] = 0;
    }
}

//------------------------------------------------------------------------------
template<class TYPE, class BOX> void
QuadTree<TYPE, BOX>::Setup(const BOX& box, uint8_t d)
{
    z_assert(d > 0);
    z_assert(d < 16);
    this->depth = d;
    this->boundingBox = box;
    float div = float(1 << (d - 1));
    this->baseNodeSizeX = (box.vmax.x - box.vmin.x) / div;
    this->baseNodeSizeY = box.vmax.y - box.vmin.y;
    this->baseNodeSizeZ = (box.vmax.z - box.vmin.z) / div;
    this->nodeArray.SetSize(GetNumNodesAbove(d));
    this->nodeArray[0].Initialize(this, 0, 0, 0);
    for (IndexT i = 0; i < this->nodeArray.Size(); i++)
    {
        z_assert(this->nodeArray[i].Level() >= 0);
    }
}

//------------------------------------------------------------------------------
template<class TYPE, class BOX> IndexT
QuadTree<TYPE, BOX>::GetNodeIndex(int level, int col, int row) const
{
    z_assert(col < (1 << level));
    z_assert(row < (1 << level));
    return GetNumNodesAbove(level) + row * (1 << level) + col;
}

//------------------------------------------------------------------------------
template<class TYPE, class BOX> const typename QuadTree<TYPE, BOX>::Node*
QuadTree<TYPE, BOX>::FindContainmentNode(const BOX& box) const
{
    if (0 == this->nodeArray.Size())
    {
        return 0;
    }
    return this->nodeArray[0].Find(box);
}

//------------------------------------------------------------------------------
template<class TYPE, class BOX> void
QuadTree<TYPE, BOX>::Node::Initialize(QuadTree* tree, int8_t _level, uint16_t _col, uint16_t _row)
{
    z_assert(tree);
    z_assert(this->level == -1);
    z_assert(_col < (1 << _level));
    z_assert(_row < (1 << _level));
    this->level = _level;
    this->col = _col;
    this->row = _row;

    float factor = float(1 << (tree->depth - 1 - _level));
    float sizeX = factor * tree->baseNodeSizeX;
    float sizeZ = factor * tree->baseNodeSizeZ;
    const BOX& treeBox = tree->boundingBox;
    float treeCenterX = (treeBox.vmin.x + treeBox.vmax.x) * 0.5f;
    float treeCenterY = (treeBox.vmin.y + treeBox.vmax.y) * 0.5f;
    float treeCenterZ = (treeBox.vmin.z + treeBox.vmax.z) * 0.5f;
    float treeSizeX = treeBox.vmax.x - treeBox.vmin.x;
    float treeSizeZ = treeBox.vmax.z - treeBox.vmin.z;
    float treeExtentY = (treeBox.vmax.y - treeBox.vmin.y) * 0.5f;

    float centerX = treeCenterX - treeSizeX * 0.5f + (float(_col) + 0.5f) * sizeX;
    float centerZ = treeCenterZ - treeSizeZ * 0.5f + (float(_row) + 0.5f) * sizeZ;
    float extentX = sizeX * 0.5f;
    float extentZ = sizeZ * 0.5f;
    this->box.vmin.x = centerX - extentX;
    this->box.vmin.y = treeCenterY - treeExtentY;
    this->box.vmin.z = centerZ - extentZ;
    this->box.vmax.x = centerX + extentX;
    this->box.vmax.y = treeCenterY + treeExtentY;
    this->box.vmax.z = centerZ + extentZ;

    if ((_level + 1) < tree->depth)
    {
        for (int i = 0; i < 4; i++)
        {
            int childCol = 2 * _col + (i & 1);
            int childRow = 2 * _row + (i & 2) / 2;
            IndexT childIndex = tree->GetNodeIndex(_level + 1, childCol, childRow);
            this->children[i] = &tree->nodeArray[childIndex];
            this->children[i]->Initialize(tree, int8_t(_level + 1), uint16_t(childCol), uint16_t(childRow));
        }
    }
}

//------------------------------------------------------------------------------
/**
    Containment: the minimum strictly inside, the maximum not beyond.
*/
template<class TYPE, class BOX> const typename QuadTree<TYPE, BOX>::Node*
QuadTree<TYPE, BOX>::Node::Find(const BOX& b) const
{
    bool contains = (b.vmin.x > this->box.vmin.x) && (b.vmin.y > this->box.vmin.y) && (b.vmin.z > this->box.vmin.z) &&
                    (b.vmax.x <= this->box.vmax.x) && (b.vmax.y <= this->box.vmax.y) && (b.vmax.z <= this->box.vmax.z);
    if (!contains)
    {
        return 0;
    }
    if (0 == this->children[0])
    {
        return this;
    }
    for (int i = 0; i < 4; i++)
    {
        const Node* found = this->children[i]->Find(b);
        if (found)
        {
            return found;
        }
    }
    return this;
}
} // namespace Util
