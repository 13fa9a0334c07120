//------------------------------------------------------------------------------
//  The program's global allocation operators: single objects on the Object
//  Heap, arrays on the Object Array Heap. Over-aligned forms keep the C++
//  runtime's own operators.
//------------------------------------------------------------------------------
#include "foundation/memory/memory.h"
#include <new>

#if HALVANE_HEAP_NEW
// Sends the global new and delete operators through Memory::Alloc and Memory::Free. The forms have
// to be replaced together: Free finds the raw block through the byte that Alloc stored just below
// the pointer, and a block from another allocator has no such byte.
void*
operator new(std::size_t size)
{
    return Memory::Alloc(Memory::ObjectHeap, size);
}

void*
operator new[](std::size_t size)
{
    return Memory::Alloc(Memory::ObjectArrayHeap, size);
}

void*
operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Memory::Alloc(Memory::ObjectHeap, size);
}

void*
operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Memory::Alloc(Memory::ObjectArrayHeap, size);
}

void
operator delete(void* p) noexcept
{
    Memory::Free(Memory::ObjectHeap, p);
}

void
operator delete[](void* p) noexcept
{
    Memory::Free(Memory::ObjectArrayHeap, p);
}

// The size is not needed, since Free recovers the raw block from the pointer alone.
void
operator delete(void* p, std::size_t) noexcept
{
    Memory::Free(Memory::ObjectHeap, p);
}

void
operator delete[](void* p, std::size_t) noexcept
{
    Memory::Free(Memory::ObjectArrayHeap, p);
}

// Called by the language when a constructor throws inside a new (std::nothrow) expression.
void
operator delete(void* p, const std::nothrow_t&) noexcept
{
    Memory::Free(Memory::ObjectHeap, p);
}

void
operator delete[](void* p, const std::nothrow_t&) noexcept
{
    Memory::Free(Memory::ObjectArrayHeap, p);
}
#endif
