//------------------------------------------------------------------------------
//  Machine facts from sysconf, /proc and the processor's feature bits.
//------------------------------------------------------------------------------
#include "platform/system/sysinfo.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
// the sanitizer's allocator statistics (its header is not always installed)
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif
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
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
#endif
}

void
UseLowFragmentationHeap()
{
    // a fixed threshold also switches off its adjustment on free
    mallopt(M_MMAP_THRESHOLD, (int)LargeHeapBlock);
    mallopt(M_TRIM_THRESHOLD, (int)HeapTrimThreshold);
}

size_t
HeapBytesMapped()
{
#if defined(__SANITIZE_ADDRESS__)
    return 0;
#else
    return mallinfo2().hblkhd;
#endif
}

} // namespace Platform
