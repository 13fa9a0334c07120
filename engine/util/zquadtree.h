#pragma once
//------------------------------------------------------------------------------
/**
    @class zQuadTree

    A complete quad tree over the x and z axes of a box (y is not divided).
    Every node keeps a list of elements whose boxes fit in it. Nodes lie in
    one array, level by level from the root, each level row by row.
*/
#include <cstdint>
#include "engine/kernel/zlist.h"
#include "engine/mathlib/bbox3.h"
#include "foundation/util/fixedarray.h"

class zGfxServer2;

class zQuadTree
{
public:
    class Node;

    /// something kept in the tree; users derive from it
    class Element : public zNode
    {
    public:
        Element() : node(0) {}
        /// an element must be removed from the tree before it dies
        virtual ~Element();
        /// called for an element of a node that is not outside the view
        virtual void Visit(const matrix44& viewProj, bbox3::ClipResult clipStatus);
        /// called by the debug walk
        virtual void RenderDebug(const matrix44& viewProj, bbox3::ClipResult clipStatus);
        /// the node the element is linked into, or null
        Node* GetNode() const { return this->node; }

    private:
        friend class Node;
        Node* node;
    };

    class Node
    {
    public:
        Node();
        ~Node();
        void Initialize(zQuadTree* tree, int level, int col, int row);
        int Level() const { return this->level; }
        int Column() const { return this->col; }
        int Row() const { return this->row; }
        const bbox3& GetBoundingBox() const { return this->box; }
        /// child 0 to 3, null for a leaf
        Node* GetChildAt(int i) const;
        bool IsLeaf() const { return 0 == this->children[0]; }
        int GetNumElements() const;
        Element* GetFirstElement() const { return (Element*)this->elmList.GetHead(); }

        /// the smallest node below this one that holds the box, or null
        Node* FindContainmentNode(const bbox3& checkBox);
        void AddElement(Element* elm);
        void RemoveElement(Element* elm);
        void Visit(const matrix44& viewProj, bbox3::ClipResult clipStatus);
        void RenderDebug(zGfxServer2* gfx, const matrix44& viewProj, bbox3::ClipResult clipStatus);

    private:
        Node(const Node&) = delete;
        void operator=(const Node&) = delete;

        Node* children[4];
        int8_t level;
        uint16_t col;
        uint16_t row;
        bbox3 box;
        zList elmList;
    };

    zQuadTree();
    /// builds the tree of the depth (1 to 15 levels) over the box
    void Initialize(uint8_t depth, const bbox3& box);
    int GetDepth() const { return this->treeDepth; }
    const bbox3& GetBoundingBox() const { return this->treeBox; }
    const vector3& GetBaseNodeSize() const { return this->baseNodeSize; }
    /// the array index of a node
    int GetNodeIndex(int level, int col, int row) const;
    int GetNumNodes() const { return this->nodeArray.Size(); }
    Node& GetNodeByIndex(int i) const;
    /// links the element into the smallest node that holds the box, or
    /// into the root when none does
    void AddElement(Element* elm, const bbox3& box);
    void RemoveElement(Element* elm);
    /// moves the element to the node of its new box
    void UpdateElement(Element* elm, const bbox3& box);
    /// calls Visit on the elements of every node not outside the view
    void Visit(const matrix44& viewProj);
    /// draws the leaves in the view through the render server
    void RenderDebug(const matrix44& viewProj);

private:
    friend class Node;
    zQuadTree(const zQuadTree&) = delete;
    void operator=(const zQuadTree&) = delete;

    uint8_t treeDepth;
    bbox3 treeBox;
    vector3 baseNodeSize;
    Util::FixedArray<Node> nodeArray;
};
