#pragma once
//------------------------------------------------------------------------------
/**
    @class zMsgNode

    A message in a zThreadSafeList: a copy of the bytes on the Object Heap.
    The node's user-data word carries a number of the sender's choice (the
    IPC keeps the client id there).
*/
#include <cstdint>
#include <cstring>
#include "engine/kernel/znode.h"
#include "foundation/memory/memory.h"

class zMsgNode : public zNode
{
public:
    zMsgNode(const void* buf, int size) : msgBuf(0), msgSize(size)
    {
        z_assert(buf);
        z_assert(size > 0);
        this->msgBuf = Memory::Alloc(Memory::ObjectHeap, size);
        z_assert(this->msgBuf);
        memcpy(this->msgBuf, buf, size);
    }
    ~zMsgNode()
    {
        z_assert(!this->IsLinked());
        Memory::Free(Memory::ObjectHeap, this->msgBuf);
    }
    void* GetMsgPtr() const { return this->msgBuf; }
    int GetMsgSize() const { return this->msgSize; }
    void SetUserData(int v) { this->SetPtr((void*)(intptr_t)v); }
    int GetUserData() const { return (int)(intptr_t)this->GetPtr(); }

private:
    zMsgNode(const zMsgNode&) = delete;
    void operator=(const zMsgNode&) = delete;
    void* msgBuf;
    int msgSize;
};
