#pragma once
//------------------------------------------------------------------------------
/**
    Threads of the operating system: creation with a stack size, joining,
    ids, names and sleeping.
*/
#include <cstddef>
#include <cstdint>

namespace Platform
{
struct ThreadHandle;
typedef void (*ThreadProc)(void* arg);

/// smallest stack a new thread gets; smaller requests are raised to it
size_t MinThreadStackSize();
/// start a thread running proc(arg); priority: 0 low, 1 normal, 2 high
/// (a hint only, never an error); null when the thread cannot be created
ThreadHandle* CreateThread(ThreadProc proc, void* arg, size_t stackSize, int priority);
/// wait until the thread has ended, then release the handle
void JoinThread(ThreadHandle* handle);

/// the system's id of the calling thread, never 0
uint32_t CurrentThreadId();
/// name the calling thread for debuggers and tools; the system keeps only
/// the first 15 bytes
void SetCurrentThreadName(const char* name);
/// sleep; 0 gives up the rest of the time slice
void SleepMilliseconds(uint32_t ms);
/// processor pause hint for spin loops
void SpinPause();
} // namespace Platform
