#pragma once
//------------------------------------------------------------------------------
/**
    @class zNode

    A node of the kernel's intrusive doubly linked lists. A node is linked
    exactly when its successor is set.
*/
#include "foundation/core/debug.h"

class zList;

class zNode
{
public:
    zNode() : succ(0), pred(0), ptr(0) {}
    explicit zNode(void* data) : succ(0), pred(0), ptr(data) {}
    ~zNode() { z_assert(!this->succ); }

    /// next node, or null at the end of the list
    zNode* GetSucc() const;
    /// previous node, or null at the start of the list
    zNode* GetPred() const;
    void InsertBefore(zNode* succ);
    void InsertAfter(zNode* pred);
    void Remove();
    void SetPtr(void* p) { this->ptr = p; }
    void* GetPtr() const { return this->ptr; }
    bool IsLinked() const { return 0 != this->succ; }

private:
    friend class zList;
    zNode* succ;
    zNode* pred;
    void* ptr;
};

//------------------------------------------------------------------------------
inline zNode*
zNode::GetSucc() const
{
    z_assert(this->succ);
    return this->succ->succ ? this->succ : 0;
}

//------------------------------------------------------------------------------
inline zNode*
zNode::GetPred() const
{
    z_assert(this->pred);
    return this->pred->pred ? this->pred : 0;
}

//------------------------------------------------------------------------------
inline void
zNode::InsertBefore(zNode* succ)
{
    z_assert(succ->pred);
    z_assert(!this->succ);
    zNode* pred = succ->pred;
    this->pred = pred;
    this->succ = succ;
    pred->succ = this;
    succ->pred = this;
}

//------------------------------------------------------------------------------
inline void
zNode::InsertAfter(zNode* pred)
{
    z_assert(pred->succ);
    z_assert(!this->succ);
    zNode* succ = pred->succ;
    this->pred = pred;
    this->succ = succ;
    pred->succ = this;
    succ->pred = this;
}

//------------------------------------------------------------------------------
inline void
zNode::Remove()
{
    z_assert(this->succ);
    this->succ->pred = this->pred;
    this->pred->succ = this->succ;
    this->succ = 0;
    this->pred = 0;
}
