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
/// bytes the process's heap hands out now (the allocator's own count)
size_t HeapBytesInUse();

/// debugger output: written to stderr only while a debugger is attached
void DebugOutput(const char* text);
} // namespace Platform
