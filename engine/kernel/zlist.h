#pragma once
//------------------------------------------------------------------------------
/**
    @class zList

    An intrusive list of zNode. Two marker nodes stand before the first and
    behind the last element; the list never owns its nodes.
*/
#include "engine/kernel/znode.h"

class zList
{
public:
    zList();
    ~zList();
    bool IsEmpty() const { return 0 == this->start.succ->succ; }
    /// first node, or null
    zNode* GetHead() const { return this->start.succ->succ ? this->start.succ : 0; }
    /// last node, or null
    zNode* GetTail() const { return this->end.pred->pred ? this->end.pred : 0; }
    void AddHead(zNode* n) { n->InsertAfter(&this->start); }
    void AddTail(zNode* n) { n->InsertBefore(&this->end); }
    /// unlinks and returns the first node, or null
    zNode* RemHead();
    /// unlinks and returns the last node, or null
    zNode* RemTail();

private:
    zList(const zList&) = delete;
    void operator=(const zList&) = delete;
    zNode start;
    zNode end;
};

//------------------------------------------------------------------------------
inline
zList::zList()
{
    this->start.succ = &this->end;
    this->end.pred = &this->start;
}

//------------------------------------------------------------------------------
inline
zList::~zList()
{
    z_assert(0 == this->start.succ->succ);
    // the markers are never linked in the node sense
    this->start.succ = 0;
    this->end.pred = 0;
}

//------------------------------------------------------------------------------
inline zNode*
zList::RemHead()
{
    zNode* n = this->GetHead();
    if (n)
    {
        n->Remove();
    }
    return n;
}

//------------------------------------------------------------------------------
inline zNode*
zList::RemTail()
{
    zNode* n = this->GetTail();
    if (n)
    {
        n->Remove();
    }
    return n;
}
