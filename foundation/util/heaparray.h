#pragma once
//------------------------------------------------------------------------------
/**
    Element blocks of the containers: constructed in place on a typed heap,
    destroyed in reverse order and returned to the same heap.
*/
#include <new>
#include "foundation/memory/memory.h"

namespace Util
{
namespace HeapArray
{
/// allocate and value-initialise num elements
template<class T> T*
New(Memory::HeapType heap, int num)
{
    T* elements = static_cast<T*>(Memory::Alloc(heap, sizeof(T) * (size_t)num));
    for (int i = 0; i < num; i++)
    {
        ::new (elements + i) T();
    }
    return elements;
}

/// destroy num elements and free the block; null is ignored
template<class T> void
Delete(Memory::HeapType heap, T* elements, int num)
{
    if (elements)
    {
        for (int i = num - 1; i >= 0; i--)
        {
            elements[i].~T();
        }
        Memory::Free(heap, elements);
    }
}
} // namespace HeapArray
} // namespace Util
