//------------------------------------------------------------------------------
//  Typed heaps over the platform's heap blocks. Each block is taken 16 bytes
//  larger than asked and aligned down from raw + 16; the byte below the
//  aligned block keeps raw's low four bits so that Free can recover raw.
//------------------------------------------------------------------------------
#include "foundation/memory/memory.h"
#include "foundation/memory/memorylayout.h"
#include "foundation/core/debug.h"
#include "foundation/core/sysfunc.h"
#include "platform/system/crashreport.h"
#include "platform/system/sysinfo.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Memory
{
static const char* const HeapNames[NumHeapTypes] = {
    "Default Heap", "Object Heap", "Object Array Heap", "Resource Heap",
    "Scratch Heap", "String Data Heap", "Stream Data Heap", "Physics Heap",
    "App Heap", "Network Heap", "Xbox360 Graphics Heap", "Xbox360 Audio Heap",
};

// Every created heap is the platform's heap; the two console-only
// types have none.
static bool
HeapExists(HeapType t)
{
    return (t != Xbox360GraphicsHeap) && (t != Xbox360AudioHeap);
}

namespace Layout
{
void*
Place(void* raw)
{
    uintptr_t r = (uintptr_t)raw;
    uintptr_t aligned = (r + 16) & ~(uintptr_t)15;
    ((unsigned char*)aligned)[-1] = (unsigned char)(r & 15);
    return (void*)aligned;
}

void*
RawOf(void* ptr)
{
    uintptr_t a = (uintptr_t)ptr;
    return (void*)((a - 16) | ((unsigned char*)ptr)[-1]);
}

// a resize may move the block to an address with other low bits: the
// contents then sit at the old offset and must move to the new one.
void*
Resize(void* ptr, size_t size, ReallocFunc reallocFn)
{
    void* oldRaw = RawOf(ptr);
    size_t oldOffset = (size_t)((char*)ptr - (char*)oldRaw);
    void* raw = reallocFn(oldRaw, size + 16);
    if (0 == raw)
    {
        return 0;
    }
    uintptr_t aligned = ((uintptr_t)raw + 16) & ~(uintptr_t)15;
    size_t newOffset = (size_t)(aligned - (uintptr_t)raw);
    if (newOffset != oldOffset)
    {
        memmove((char*)raw + newOffset, (char*)raw + oldOffset, size);
    }
    return Place(raw);
}
} // namespace Layout

static void*
ReallocLaidOut(void* ptr, size_t size)
{
    return Layout::Resize(ptr, size, Platform::HeapResize);
}

void
SetupHeaps()
{
    // The platform's heap serves every typed heap: nothing to create, only
    // its policy to set.
    Platform::UseLowFragmentationHeap();
}

void*
Alloc(HeapType heapType, size_t size)
{
    z_assert(heapType < NumHeapTypes);
    Core::SysFunc::Setup();
    z_assert_as(HeapExists(heapType), "0 != Heaps[heapType]");
    void* raw = Platform::HeapAllocate(size + 16);
    if (0 == raw)
    {
        z_error("Alloc: Out of memory, allocating '%s' trying to allocate '%d' bytes\n", Core::QuotedText(GetHeapTypeName(heapType)).Get(), (int)size);
    }
    void* allocPtr = Layout::Place(raw);
    z_assert(((uintptr_t)allocPtr & 15) == 0);
    return allocPtr;
}

void*
Realloc(HeapType heapType, void* ptr, size_t size)
{
    z_assert((heapType != Xbox360GraphicsHeap) && (heapType != Xbox360AudioHeap));
    z_assert_as((heapType < NumHeapTypes) && HeapExists(heapType), "(heapType < NumHeapTypes) && (0 != Heaps[heapType])");
    if (0 == ptr)
    {
        return Alloc(heapType, size);
    }
    void* allocPtr = ReallocLaidOut(ptr, size);
    if (0 == allocPtr)
    {
        z_error("Realloc: Out of memory, allocating '%s' trying to allocate '%d' bytes\n", Core::QuotedText(GetHeapTypeName(heapType)).Get(), (int)size);
    }
    z_assert(((uintptr_t)allocPtr & 15) == 0);
    return allocPtr;
}

void
Free(HeapType heapType, void* ptr)
{
    if (0 == ptr)
    {
        return;
    }
    z_assert(heapType < NumHeapTypes);
    z_assert_as(HeapExists(heapType), "0 != Heaps[heapType]");
    Platform::HeapRelease(Layout::RawOf(ptr));
}

const char*
GetHeapTypeName(HeapType heapType)
{
    if ((unsigned)heapType >= NumHeapTypes)
    {
        Core::SysFunc::Error("Invalid HeapType arg in Memory::GetHeapTypeName()! (win360memoryconfig.cc)");
    }
    return HeapNames[heapType];
}

void
Copy(const void* from, void* to, size_t numBytes)
{
    if (numBytes > 0)
    {
        z_assert(0 != from);
        z_assert(0 != to);
        z_assert(from != to);
        memcpy(to, from, numBytes);
    }
}

char*
DuplicateCString(const char* from)
{
    z_assert(0 != from);
    size_t len = strlen(from) + 1;
    char* str = (char*)Alloc(StringDataHeap, len);
    Copy(from, str, len);
    return str;
}

TotalMemoryStatus
GetTotalMemoryStatus()
{
    Platform::MemoryStatus ms = Platform::GetMemoryStatus();
    TotalMemoryStatus result = { ms.totalPhysical, ms.availPhysical, ms.totalVirtual, ms.availVirtual };
    return result;
}

Heap::Heap(const char* heapName, size_t initialSize, size_t maxSize) :
    name(heapName)
{
    z_assert(0 != heapName);
}

Heap::~Heap()
{
    this->name = 0;
}

void*
Heap::Alloc(size_t size)
{
    void* raw = Platform::HeapAllocate(size + 16);
    if (0 == raw)
    {
        // An exhausted private heap ends in the crash report.
        Platform::Abort();
    }
    return Layout::Place(raw);
}

void*
Heap::Realloc(void* ptr, size_t size)
{
    if (0 == ptr)
    {
        return this->Alloc(size);
    }
    void* allocPtr = ReallocLaidOut(ptr, size);
    if (0 == allocPtr)
    {
        Platform::Abort();
    }
    return allocPtr;
}

void
Heap::Free(void* ptr)
{
    z_assert(0 != ptr);
    Platform::HeapRelease(Layout::RawOf(ptr));
}
} // namespace Memory
