//------------------------------------------------------------------------------
//  zcmd.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zcmdproto.h"
#include "foundation/memory/memory.h"

//------------------------------------------------------------------------------
zCmd::zCmd(zCmdProto* proto) :
    cmdProto(proto),
    outArgIndex(0),
    inArgIndex(0)
{
    z_assert(proto);
    // Reads the output count from the prototype, so zCmdProto has to set its counts before it
    // creates a command.
    this->Rewind();
}

//------------------------------------------------------------------------------
zCmd::zCmd(const zCmd& rhs) :
    cmdProto(rhs.cmdProto),
    outArgIndex(0),
    inArgIndex(0)
{
    int num = this->cmdProto->GetNumArgs();
    // Copies only the slots that the prototype uses. Error text, failed and restricted flags are
    // not taken over: a copy starts with them clear, and a caller that needs the restriction must
    // set it again.
    for (int i = 0; i < num; i++)
    {
        this->args[i] = rhs.args[i];
    }
    this->Rewind();
}

//------------------------------------------------------------------------------
void*
zCmd::operator new(size_t size)
{
    return Memory::Alloc(Memory::ObjectHeap, size);
}

//------------------------------------------------------------------------------
void
zCmd::operator delete(void* p)
{
    Memory::Free(Memory::ObjectHeap, p);
}

//------------------------------------------------------------------------------
int
zCmd::GetId() const
{
    // The same cast as for the keys of the class command table, so ids from 0x80000000 up come out
    // negative.
    return (int)this->cmdProto->GetId();
}

//------------------------------------------------------------------------------
int
zCmd::GetNumInArgs() const
{
    return this->cmdProto->GetNumInArgs();
}

//------------------------------------------------------------------------------
int
zCmd::GetNumOutArgs() const
{
    return this->cmdProto->GetNumOutArgs();
}

//------------------------------------------------------------------------------
void
zCmd::Rewind()
{
    // Inputs lie behind the outputs. With two outputs and one input, Out gives slots 0 and 1, and
    // In starts at slot 2.
    this->inArgIndex = this->cmdProto->GetNumOutArgs();
    this->outArgIndex = 0;
}

//------------------------------------------------------------------------------
zArg*
zCmd::In()
{
    // Reading past the last input trips here; call Rewind before going through the arguments
    // again.
    z_assert(this->inArgIndex < this->cmdProto->GetNumArgs());
    return &this->args[this->inArgIndex++];
}

//------------------------------------------------------------------------------
zArg*
zCmd::Out()
{
    z_assert(this->outArgIndex < this->GetNumOutArgs());
    return &this->args[this->outArgIndex++];
}
