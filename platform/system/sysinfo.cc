//------------------------------------------------------------------------------
//  Machine facts from sysconf, /proc and the processor's feature bits.
//------------------------------------------------------------------------------
#include "platform/system/sysinfo.h"
#include "platform/system/crashreport.h"
#include "platform/system/sanitizer.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <malloc.h>
#if HALVANE_ASAN
// the sanitizer's allocator statistics (its header is not always installed)
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace Platform
{
int
ProcessorCount()
{
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? (int)n : 1;
}

int
PageSize()
{
    long n = sysconf(_SC_PAGESIZE);
    return n > 0 ? (int)n : 4096;
}

CpuArch
ProcessorArch()
{
#if defined(__x86_64__)
    return CpuX86_64;
#elif defined(__i386__)
    return CpuX86_32;
#else
    return CpuOther;
#endif
}

bool
HasSSE2()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse") && __builtin_cpu_supports("sse2");
#else
    return true;
#endif
}

bool
ExecutablePath(char* buf, size_t bufSize)
{
    if (bufSize == 0)
    {
        return false;
    }
    ssize_t n = readlink("/proc/self/exe", buf, bufSize);
    if (n <= 0 || (size_t)n >= bufSize)
    {
        buf[0] = 0;
        return false;
    }
    buf[n] = 0;
    return true;
}

LocalTime
GetLocalTime()
{
    time_t now = time(0);
    struct tm t;
    memset(&t, 0, sizeof(t));
    localtime_r(&now, &t);
    LocalTime lt = { t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec };
    return lt;
}

MemoryStatus
GetMemoryStatus()
{
    MemoryStatus ms = { 0, 0, 0, 0 };
    struct sysinfo si;
    if (0 == sysinfo(&si))
    {
        ms.totalPhysical = (uint64_t)si.totalram * si.mem_unit;
        ms.availPhysical = (uint64_t)(si.freeram + si.bufferram) * si.mem_unit;
    }
    // The address space: the limit when one is set, else the user half of
    // a 47-bit (64-bit) or 32-bit address space.
    uint64_t space = sizeof(void*) == 8 ? (1ull << 47) : (3ull << 30);
    struct rlimit rl;
    if (0 == getrlimit(RLIMIT_AS, &rl) && rl.rlim_cur != RLIM_INFINITY && (uint64_t)rl.rlim_cur < space)
    {
        space = (uint64_t)rl.rlim_cur;
    }
    ms.totalVirtual = space;
    uint64_t used = 0;
    FILE* f = fopen("/proc/self/statm", "r");
    if (f)
    {
        unsigned long pages = 0;
        if (1 == fscanf(f, "%lu", &pages))
        {
            used = (uint64_t)pages * (uint64_t)PageSize();
        }
        fclose(f);
    }
    ms.availVirtual = used < space ? space - used : 0;
    return ms;
}

static int
TracerAttached()
{
    FILE* f = fopen("/proc/self/status", "r");
    if (!f)
    {
        return 0;
    }
    char line[256];
    int pid = 0;
    while (fgets(line, sizeof(line), f))
    {
        if (0 == strncmp(line, "TracerPid:", 10))
        {
            pid = atoi(line + 10);
            break;
        }
    }
    fclose(f);
    return pid != 0;
}

void
DebugOutput(const char* text)
{
    if (TracerAttached())
    {
        ssize_t r = write(STDERR_FILENO, text, strlen(text));
        (void)r;
    }
}

//------------------------------------------------------------------------------
size_t
HeapBytesInUse()
{
#if HALVANE_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    // the arenas' blocks, the C runtime's own mapped blocks and ours
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd + HeapBytesMapped();
#endif
}

void
UseLowFragmentationHeap()
{
    // a fixed threshold also switches off its adjustment on free
    mallopt(M_MMAP_THRESHOLD, (int)LargeHeapBlock);
    mallopt(M_TRIM_THRESHOLD, (int)HeapTrimThreshold);
}

#if HALVANE_ASAN
// The sanitizer's allocator serves every block, so that it checks the
// large ones too.
void*
HeapAllocate(size_t n)
{
    return malloc(n);
}

void*
HeapResize(void* block, size_t n)
{
    return realloc(block, n);
}

void
HeapRelease(void* block)
{
    free(block);
}

size_t
HeapBytesMapped()
{
    return 0;
}
#else
// The C runtime's allocator maps a large block only when none of its free
// space fits it, and it keeps up to HeapTrimThreshold bytes free: large
// blocks are therefore mapped here. A mapping starts with its header; the
// block lies MappedOffset bytes in, at an address no allocator with the
// alignment malloc guarantees (at least 8) hands out, which tells a
// mapped block from the allocator's.
namespace
{
struct MappedHeader
{
    size_t length;   // bytes mapped, header included
    uint64_t tag;
};
const size_t MappedOffset = 20;
const uint64_t MappedTag = 0x48764d6170426c6bull;
static_assert(sizeof(MappedHeader) <= MappedOffset && (MappedOffset & 7) != 0);
std::atomic<size_t> MappedBytes(0);

bool
IsMapped(void* block)
{
    return ((uintptr_t)block & 7) != 0;
}

// whole pages for n bytes and the header; 0 when that does not fit
size_t
MappedLength(size_t n)
{
    size_t page = (size_t)PageSize();
    if (n > SIZE_MAX - MappedOffset - page)
    {
        return 0;
    }
    return (n + MappedOffset + page - 1) / page * page;
}

MappedHeader*
HeaderOf(void* block)
{
    MappedHeader* h = (MappedHeader*)((char*)block - MappedOffset);
    if (h->tag != MappedTag)
    {
        fputs("heap: a released or resized block is no block of the heap\n", stderr);
        Abort();
    }
    return h;
}

void*
MapBlock(size_t n)
{
    size_t length = MappedLength(n);
    if (0 == length)
    {
        return 0;
    }
    void* map = mmap(0, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (MAP_FAILED == map)
    {
        return 0;
    }
    MappedHeader* h = (MappedHeader*)map;
    h->length = length;
    h->tag = MappedTag;
    MappedBytes += length;
    return (char*)map + MappedOffset;
}
} // namespace

void*
HeapAllocate(size_t n)
{
    return n >= LargeHeapBlock ? MapBlock(n) : malloc(n);
}

void*
HeapResize(void* block, size_t n)
{
    if (0 == block)
    {
        return HeapAllocate(n);
    }
    if (IsMapped(block))
    {
        MappedHeader* h = HeaderOf(block);
        size_t oldLength = h->length;
        size_t length = MappedLength(n);
        // shrinking never moves the mapping
        void* map = 0 == length ? MAP_FAILED : mremap(h, oldLength, length, MREMAP_MAYMOVE);
        if (MAP_FAILED == map)
        {
            return 0;
        }
        ((MappedHeader*)map)->length = length;
        MappedBytes += length;
        MappedBytes -= oldLength;
        return (char*)map + MappedOffset;
    }
    if (n < LargeHeapBlock)
    {
        return realloc(block, n);
    }
    void* to = MapBlock(n);
    if (0 != to)
    {
        size_t keep = malloc_usable_size(block);
        memcpy(to, block, keep < n ? keep : n);
        free(block);
    }
    return to;
}

void
HeapRelease(void* block)
{
    if (0 == block)
    {
        return;
    }
    if (!IsMapped(block))
    {
        free(block);
        return;
    }
    MappedHeader* h = HeaderOf(block);
    size_t length = h->length;
    munmap(h, length);
    MappedBytes -= length;
}

size_t
HeapBytesMapped()
{
    return mallinfo2().hblkhd + MappedBytes.load();
}
#endif

} // namespace Platform
