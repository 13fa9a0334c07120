#pragma once
//------------------------------------------------------------------------------
/**
    @class zHashList

    A list of zHashNode in insertion order with a table of name buckets for
    lookup by name. The newest of equal names is found first.
*/
#include "engine/kernel/zhashnode.h"

class zHashList : public zList
{
public:
    explicit zHashList(int numBuckets);
    ~zHashList();
    zHashNode* GetHead() const { return (zHashNode*)zList::GetHead(); }
    zHashNode* GetTail() const { return (zHashNode*)zList::GetTail(); }
    void AddTail(zHashNode* n);
    zHashNode* RemHead();
    /// the node of that name, or null
    zHashNode* Find(const char* name) const;

private:
    friend class zHashNode;
    int Bucket(const char* name) const;
    void AddToBucket(zStrNode* n);
    int numBuckets;
    zStrList* buckets;
};
