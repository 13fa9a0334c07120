//------------------------------------------------------------------------------
//  zquadtree.cc
//------------------------------------------------------------------------------
#include "engine/util/zquadtree.h"
#include "engine/gfx2/zgfxserver2.h"

//------------------------------------------------------------------------------
zQuadTree::Element::~Element()
{
    z_assert(!this->IsLinked());
}

//------------------------------------------------------------------------------
void
zQuadTree::Element::Visit(const matrix44&, bbox3::ClipResult)
{
}

//------------------------------------------------------------------------------
void
zQuadTree::Element::RenderDebug(const matrix44&, bbox3::ClipResult)
{
}

//------------------------------------------------------------------------------
zQuadTree::Node::Node() :
    level(-1),
    col(0),
    row(0)
{
    for (int i = 0; i < 4; i++)
    {
        this->children[i] = 0;
    }
    this->box.vmin.zero();
    this->box.vmax.zero();
}

//------------------------------------------------------------------------------
zQuadTree::Node::~Node()
{
    // elements still linked are let go, not deleted: the tree never owns them
    while (zNode* n = this->elmList.RemHead())
    {
        ((Element*)n)->node = 0;
    }
}

//------------------------------------------------------------------------------
void
zQuadTree::Node::Initialize(zQuadTree* tree, int _level, int _col, int _row)
{
    z_assert(tree);
    z_assert(this->level == -1);
    z_assert((_col >= 0) && (_col < (1 << _level)));
    z_assert((_row >= 0) && (_row < (1 << _level)));
    this->level = (int8_t)_level;
    this->col = (uint16_t)_col;
    this->row = (uint16_t)_row;

    // deepest-level nodes per side of this node
    float k = (float)(1 << (tree->treeDepth - _level - 1));
    const vector3& base = tree->baseNodeSize;
    vector3 treeSize = tree->treeBox.Size();
    vector3 treeCenter = tree->treeBox.Center();
    vector3 center(((float)_col + 0.5f) * k * base.x - treeSize.x * 0.5f + treeCenter.x, treeCenter.y,
                   ((float)_row + 0.5f) * k * base.z - treeSize.z * 0.5f + treeCenter.z);
    vector3 extents(k * base.x * 0.5f, tree->treeBox.Extents().y, k * base.z * 0.5f);
    this->box.set(center, extents);

    if ((_level + 1) < tree->treeDepth)
    {
        for (int i = 0; i < 4; i++)
        {
            int childCol = (_col << 1) | (i & 1);
            int childRow = (_row << 1) | ((i >> 1) & 1);
            Node* child = &tree->nodeArray[tree->GetNodeIndex(_level + 1, childCol, childRow)];
            this->children[i] = child;
            child->Initialize(tree, _level + 1, childCol, childRow);
        }
    }
}

//------------------------------------------------------------------------------
zQuadTree::Node*
zQuadTree::Node::GetChildAt(int i) const
{
    z_assert((i >= 0) && (i < 4));
    return this->children[i];
}

//------------------------------------------------------------------------------
int
zQuadTree::Node::GetNumElements() const
{
    int n = 0;
    for (zNode* e = this->elmList.GetHead(); e; e = e->GetSucc())
    {
        n++;
    }
    return n;
}

//------------------------------------------------------------------------------
zQuadTree::Node*
zQuadTree::Node::FindContainmentNode(const bbox3& checkBox)
{
    if (!this->box.Contains(checkBox))
    {
        return 0;
    }
    if (this->IsLeaf())
    {
        return this;
    }
    for (int i = 0; i < 4; i++)
    {
        if (Node* n = this->children[i]->FindContainmentNode(checkBox))
        {
            return n;
        }
    }
    return this;
}

//------------------------------------------------------------------------------
void
zQuadTree::Node::AddElement(Element* elm)
{
    z_assert(elm && !elm->IsLinked());
    elm->node = this;
    this->elmList.AddTail(elm);
}

//------------------------------------------------------------------------------
void
zQuadTree::Node::RemoveElement(Element* elm)
{
    z_assert(elm && (elm->node == this));
    elm->node = 0;
    elm->Remove();
}

//------------------------------------------------------------------------------
void
zQuadTree::Node::Visit(const matrix44& viewProj, bbox3::ClipResult clipStatus)
{
    z_assert(clipStatus != bbox3::Outside);
    if (bbox3::Clipped == clipStatus)
    {
        clipStatus = this->box.ClipStatus(viewProj);
        if (bbox3::Outside == clipStatus)
        {
            return;
        }
    }
    for (zNode* n = this->elmList.GetHead(); n;)
    {
        // the element may move itself to another node while visited
        zNode* next = n->GetSucc();
        ((Element*)n)->Visit(viewProj, clipStatus);
        n = next;
    }
    if (!this->IsLeaf())
    {
        for (int i = 0; i < 4; i++)
        {
            this->children[i]->Visit(viewProj, clipStatus);
        }
    }
}

//------------------------------------------------------------------------------
void
zQuadTree::Node::RenderDebug(zGfxServer2* gfx, const matrix44& viewProj, bbox3::ClipResult clipStatus)
{
    z_assert(clipStatus != bbox3::Outside);
    if (bbox3::Clipped == clipStatus)
    {
        clipStatus = this->box.ClipStatus(viewProj);
        if (bbox3::Outside == clipStatus)
        {
            return;
        }
    }
    for (zNode* n = this->elmList.GetHead(); n;)
    {
        zNode* next = n->GetSucc();
        ((Element*)n)->RenderDebug(viewProj, clipStatus);
        n = next;
    }
    if (this->IsLeaf())
    {
        vector4 color;
        switch (clipStatus)
        {
        case bbox3::Inside: color.set(1.0f, 0.0f, 0.0f, 0.2f); break;
        case bbox3::Clipped: color.set(1.0f, 1.0f, 0.0f, 0.2f); break;
        default: z_assert(false); break;
        }
        gfx->DrawShape(zGfxServer2::Box, this->box.ToMatrix44(), color);
    }
    else
    {
        for (int i = 0; i < 4; i++)
        {
            this->children[i]->RenderDebug(gfx, viewProj, clipStatus);
        }
    }
}

//------------------------------------------------------------------------------
zQuadTree::zQuadTree() :
    treeDepth(0)
{
    this->treeBox.vmin.zero();
    this->treeBox.vmax.zero();
    this->baseNodeSize.zero();
}

//------------------------------------------------------------------------------
void
zQuadTree::Initialize(uint8_t depth, const bbox3& box)
{
    z_assert(depth > 0);
    // deeper trees overflow the 16-bit columns and the 32-bit node count
    z_assert(depth < 16);
    z_assert(this->nodeArray.IsEmpty());
    this->treeDepth = depth;
    this->treeBox = box;

    float div = (float)(1 << (depth - 1));
    vector3 size = box.Size();
    this->baseNodeSize.set(size.x / div, size.y, size.z / div);

    int numNodes = (int)((((int64_t)1 << (2 * depth)) - 1) / 3);
    this->nodeArray.Alloc(numNodes);
    this->nodeArray[0].Initialize(this, 0, 0, 0);
    for (int i = 0; i < numNodes; i++)
    {
        z_assert(this->nodeArray[i].Level() >= 0);
    }
}

//------------------------------------------------------------------------------
int
zQuadTree::GetNodeIndex(int level, int col, int row) const
{
    z_assert((col >= 0) && (col < (1 << level)));
    z_assert((row >= 0) && (row < (1 << level)));
    int levelStart = ((1 << (2 * level)) - 1) & 0x55555555;
    return (row << level) + levelStart + col;
}

//------------------------------------------------------------------------------
zQuadTree::Node&
zQuadTree::GetNodeByIndex(int i) const
{
    return this->nodeArray[i];
}

//------------------------------------------------------------------------------
void
zQuadTree::AddElement(Element* elm, const bbox3& box)
{
    z_assert(elm && (!elm->IsLinked()));
    z_assert(!this->nodeArray.IsEmpty());
    Node* node = this->nodeArray[0].FindContainmentNode(box);
    if (!node)
    {
        node = &this->nodeArray[0];
    }
    node->AddElement(elm);
}

//------------------------------------------------------------------------------
void
zQuadTree::RemoveElement(Element* elm)
{
    z_assert(elm && elm->IsLinked());
    z_assert(0 != elm->GetNode());
    elm->GetNode()->RemoveElement(elm);
}

//------------------------------------------------------------------------------
void
zQuadTree::UpdateElement(Element* elm, const bbox3& box)
{
    z_assert(elm && elm->IsLinked());
    this->RemoveElement(elm);
    this->AddElement(elm, box);
}

//------------------------------------------------------------------------------
void
zQuadTree::Visit(const matrix44& viewProj)
{
    if (!this->nodeArray.IsEmpty())
    {
        this->nodeArray[0].Visit(viewProj, bbox3::Clipped);
    }
}

//------------------------------------------------------------------------------
void
zQuadTree::RenderDebug(const matrix44& viewProj)
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->BeginShapes();
    if (!this->nodeArray.IsEmpty())
    {
        this->nodeArray[0].RenderDebug(gfx, viewProj, bbox3::Clipped);
    }
    gfx->EndShapes();
}
