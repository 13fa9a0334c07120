#pragma once
//------------------------------------------------------------------------------
/**
    @class zStrNode
    @class zStrList

    A list node with a name, and a list of them searched by exact name.
*/
#include <cstring>
#include "engine/kernel/zlist.h"
#include "engine/util/zstring.h"

class zStrNode : public zNode
{
public:
    zStrNode() {}
    explicit zStrNode(const char* str) : name(str) {}
    zStrNode(const char* str, void* ptr) : zNode(ptr), name(str) {}
    void SetName(const char* str) { this->name = str; }
    const char* GetName() const { return this->name.IsEmpty() ? 0 : this->name.Get(); }
    zStrNode* GetSucc() const { return (zStrNode*)zNode::GetSucc(); }
    zStrNode* GetPred() const { return (zStrNode*)zNode::GetPred(); }

private:
    zString name;
};

class zStrList : public zList
{
public:
    zStrNode* GetHead() const { return (zStrNode*)zList::GetHead(); }
    zStrNode* GetTail() const { return (zStrNode*)zList::GetTail(); }
    zStrNode* RemHead() { return (zStrNode*)zList::RemHead(); }
    /// the first node of that name (case-sensitive), or null
    zStrNode* Find(const char* str) const;
};

//------------------------------------------------------------------------------
inline zStrNode*
zStrList::Find(const char* str) const
{
    for (zStrNode* n = this->GetHead(); n; n = n->GetSucc())
    {
        const char* nodeName = n->GetName();
        z_assert(nodeName);
        if (0 == strcmp(str, nodeName))
        {
            return n;
        }
    }
    return 0;
}
