#pragma once
//------------------------------------------------------------------------------
/**
    Typed memory heaps. Every block is 16-byte aligned and names its heap.
*/
#include <cstddef>

namespace Memory
{
enum HeapType
{
    DefaultHeap = 0,
    ObjectHeap,
    ObjectArrayHeap,
    ResourceHeap,
    ScratchHeap,
    StringDataHeap,
    StreamDataHeap,
    PhysicsHeap,
    AppHeap,
    NetworkHeap,
    Xbox360GraphicsHeap,
    Xbox360AudioHeap,

    NumHeapTypes,
    InvalidHeapType,
};

/// create the typed heaps (once, from the foundation set-up)
void SetupHeaps();
/// allocate a block from a typed heap
void* Alloc(HeapType heapType, size_t size);
/// resize a block of a typed heap, keeping its contents
void* Realloc(HeapType heapType, void* ptr, size_t size);
/// return a block to its typed heap; null is ignored
void Free(HeapType heapType, void* ptr);
/// name of a heap type
const char* GetHeapTypeName(HeapType heapType);
/// copy non-overlapping bytes
void Copy(const void* from, void* to, size_t numBytes);
/// duplicate a C string on the String Data Heap
char* DuplicateCString(const char* from);
} // namespace Memory
