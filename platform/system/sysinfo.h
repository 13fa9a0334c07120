#pragma once
//------------------------------------------------------------------------------
/**
    Facts about the machine and the process.
*/
#include <cstddef>
#include <cstdint>

namespace Platform
{
enum CpuArch
{
    CpuX86_32 = 0,
    CpuX86_64 = 1,
    CpuOther = 5,
};

/// number of online processor cores (at least 1)
int ProcessorCount();
/// memory page size in bytes
int PageSize();
/// processor architecture the program runs on
CpuArch ProcessorArch();
/// true when the processor offers SSE and SSE2 (always true off x86)
bool HasSSE2();

/// full path of the running executable; false when it cannot be read or
/// does not fit
bool ExecutablePath(char* buf, size_t bufSize);

/// local calendar time
struct LocalTime
{
    int year, month, day, hour, minute, second;
};
LocalTime GetLocalTime();

/// physical memory and address space, in bytes
struct MemoryStatus
{
    uint64_t totalPhysical;
    uint64_t availPhysical;
    uint64_t totalVirtual;
    uint64_t availVirtual;
};
MemoryStatus GetMemoryStatus();
/// bytes the process's heap hands out now, from all threads (the
/// allocator's own count, mapped blocks included)
size_t HeapBytesInUse();
/// the heap's low-fragmentation policy for blocks of the C runtime's
/// allocator (the libraries' own): from LargeHeapBlock bytes on they are
/// mapped on their own when no free space fits them. By default the C
/// runtime raises that bound whenever such a block is freed, after which
/// large short-lived blocks come from its arenas and leave them scattered
/// and held through a long run. Free space at the top of the heap is kept
/// up to HeapTrimThreshold bytes: the graphics driver frees and takes back
/// such space on every draw, and giving it to the system each time costs
/// page faults on every core.
void UseLowFragmentationHeap();
/// a block of n bytes for the program's heaps; null when memory is
/// exhausted. Blocks of LargeHeapBlock bytes and more are mapped on their
/// own and go back to the system when released, whatever free space the
/// C runtime's arenas hold (images and sound buffers do not pile up there
/// over a long run). A mapped block's address is no multiple of 8.
void* HeapAllocate(size_t n);
/// the block resized to n bytes, its first bytes kept (in place where it
/// can; a mapped block stays mapped); null when memory is exhausted, the
/// block then kept as it was
void* HeapResize(void* block, size_t n);
/// give back a block of HeapAllocate or HeapResize; null is ignored
void HeapRelease(void* block);
/// bytes from which a block is mapped on its own under that policy
const size_t LargeHeapBlock = 128 * 1024;
/// free bytes the heap keeps at its top before it gives them back
const size_t HeapTrimThreshold = 32 * 1024 * 1024;
/// bytes the heaps hold in separately mapped blocks now; 0 under the
/// sanitizers, whose allocator serves every block and does not tell
size_t HeapBytesMapped();

/// debugger output: written to stderr only while a debugger is attached
void DebugOutput(const char* text);
} // namespace Platform
