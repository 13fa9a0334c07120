#pragma once
//------------------------------------------------------------------------------
/**
    @class zHashNode

    A node of a zHashList: linked into the list in insertion order and,
    through its embedded name node, into one bucket of the list's table.
*/
#include "engine/kernel/zstrnode.h"

class zHashList;

class zHashNode : public zNode
{
public:
    zHashNode() : strNode(0, this), h_table(0) {}
    explicit zHashNode(const char* name) : strNode(name, this), h_table(0) {}
    ~zHashNode();
    const char* GetName() const { return this->strNode.GetName(); }
    /// renames; a node in a list moves to the bucket of its new name
    void SetName(const char* name);
    zHashNode* GetSucc() const { return (zHashNode*)zNode::GetSucc(); }
    zHashNode* GetPred() const { return (zHashNode*)zNode::GetPred(); }
    /// unlinks from the list and the bucket
    void Remove();

private:
    friend class zHashList;
    zStrNode strNode;
    zHashList* h_table;
};
