//------------------------------------------------------------------------------
//  zhashlist.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zhashlist.h"
#include <cstdint>
#include <new>
#include "foundation/memory/memory.h"

//------------------------------------------------------------------------------
zHashNode::~zHashNode()
{
    if (this->strNode.IsLinked())
    {
        // The bucket holds a pointer to the embedded strNode, so a node that dies while still in a
        // bucket has to take it out first; otherwise the next Find in that bucket would walk freed
        // memory.
        this->strNode.Remove();
    }
    z_assert(!this->IsLinked());
}

//------------------------------------------------------------------------------
void
zHashNode::SetName(const char* name)
{
    if (this->IsLinked())
    {
        z_assert(this->h_table);
        // The bucket is chosen from the name, so the name node leaves the old bucket before the
        // text changes and is filed again afterwards. The place in the insertion-ordered list
        // stays as it was.
        this->strNode.Remove();
        this->strNode.SetName(name);
        this->h_table->AddToBucket(&this->strNode);
    }
    else
    {
        this->strNode.SetName(name);
    }
}

//------------------------------------------------------------------------------
void
zHashNode::Remove()
{
    zNode::Remove();
    if (this->strNode.IsLinked())
    {
        this->strNode.Remove();
    }
    this->h_table = 0;
}

//------------------------------------------------------------------------------
zHashList::zHashList(int n) :
    numBuckets(n)
{
    z_assert(n > 0);
    // The buckets are raw memory with objects built in place, so the destructor has to call each
    // zStrList destructor itself before it frees the block.
    void* mem = Memory::Alloc(Memory::ObjectArrayHeap, sizeof(zStrList) * n);
    this->buckets = (zStrList*)mem;
    for (int i = 0; i < n; i++)
    {
        new (&this->buckets[i]) zStrList;
    }
}

//------------------------------------------------------------------------------
zHashList::~zHashList()
{
    for (int i = 0; i < this->numBuckets; i++)
    {
        // nodes that are still linked leave their buckets with the list
        while (zStrNode* n = this->buckets[i].RemHead())
        {
            (void)n;
        }
        this->buckets[i].~zStrList();
    }
    Memory::Free(Memory::ObjectArrayHeap, this->buckets);
    z_assert(this->IsEmpty());
}

//------------------------------------------------------------------------------
/**
    Sum of position times unsigned character, positions from 1.
*/
int
zHashList::Bucket(const char* name) const
{
    uint32_t h = 0;
    for (uint32_t i = 0; name[i]; i++)
    {
        h += (i + 1) * (uint32_t)(unsigned char)name[i];
    }
    // The unsigned sum may wrap, and as a signed value it can be negative; % keeps the sign, so
    // the next line shifts it into 0..numBuckets-1. With 16 buckets "ab" gives 1*97 + 2*98 = 293,
    // bucket 5; a sum that reads as -5 gives bucket 11.
    int b = (int)(int32_t)h % this->numBuckets;
    return (b < 0) ? b + this->numBuckets : b;
}

//------------------------------------------------------------------------------
void
zHashList::AddToBucket(zStrNode* n)
{
    const char* name = n->GetName();
    // A null name is filed like an empty one, in bucket 0. Adding at the head is what lets the
    // newest of equal names win.
    this->buckets[this->Bucket(name ? name : "")].AddHead(n);
}

//------------------------------------------------------------------------------
void
zHashList::AddTail(zHashNode* n)
{
    z_assert(n);
    n->h_table = this;
    this->AddToBucket(&n->strNode);
    zList::AddTail(n);
}

//------------------------------------------------------------------------------
zHashNode*
zHashList::RemHead()
{
    zHashNode* n = this->GetHead();
    if (n)
    {
        // The node's own Remove takes it out of the bucket as well as the list and clears h_table.
        n->Remove();
    }
    return n;
}

//------------------------------------------------------------------------------
zHashNode*
zHashList::Find(const char* name) const
{
    // Only one bucket is searched. The name must not be null, since Bucket reads it unchecked. The
    // pointer kept in the name node is the zHashNode that embeds it, set by its constructors.
    zStrNode* sn = this->buckets[this->Bucket(name)].Find(name);
    return sn ? (zHashNode*)sn->GetPtr() : 0;
}
