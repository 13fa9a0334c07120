//------------------------------------------------------------------------------
//  rtti.cc
//------------------------------------------------------------------------------
#include "framework/foundation/rtti.h"
#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"

namespace Foundation
{

Rtti::Rtti(const char* className, Creator creatorFunc, const Rtti* parentClass, int instSize) :
    name(className),
    creator(creatorFunc),
    parent(parentClass),
    instanceSize(instSize)
{
    z_assert(0 != className);
    z_assert(instSize > 0);
}

bool
Rtti::IsDerivedFrom(const Rtti& other) const
{
    for (const Rtti* cur = this; 0 != cur; cur = cur->parent)
    {
        if (cur == &other)
        {
            return true;
        }
    }
    return false;
}

void*
Rtti::AllocInstanceMemory() const
{
    return Memory::Alloc(Memory::ObjectHeap, this->instanceSize);
}

void
Rtti::FreeInstanceMemory(void* ptr) const
{
    Memory::Free(Memory::ObjectHeap, ptr);
}

} // namespace Foundation
