#pragma once
//------------------------------------------------------------------------------
/**
    Typed memory heaps. Every block is 16-byte aligned and names its heap.
*/
#include <cstddef>
#include <cstdint>
#include "platform/system/sanitizer.h"

// The global operators new and delete use the Object and Object Array heaps,
// except under AddressSanitizer, whose own operators catch mismatched
// new/delete pairs.
#if HALVANE_ASAN
#define HALVANE_HEAP_NEW 0
#else
#define HALVANE_HEAP_NEW 1
#endif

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

/// physical memory and address space, in bytes
struct TotalMemoryStatus
{
    uint64_t totalPhysical;
    uint64_t availPhysical;
    uint64_t totalVirtual;
    uint64_t availVirtual;
};
TotalMemoryStatus GetTotalMemoryStatus();

//------------------------------------------------------------------------------
/**
    @class Memory::Heap

    A named private heap with the same 16-byte block layout as the typed
    heaps. An exhausted private heap ends the process with a crash report.
*/
class Heap
{
public:
    /// sizes are hints; 0 and 0 give a growable heap
    Heap(const char* heapName, size_t initialSize = 0, size_t maxSize = 0);
    ~Heap();
    const char* GetName() const { return this->name; }
    void* Alloc(size_t size);
    void* Realloc(void* ptr, size_t size);
    void Free(void* ptr);

private:
    Heap(const Heap&) = delete;
    void operator=(const Heap&) = delete;
    const char* name;
};
} // namespace Memory
