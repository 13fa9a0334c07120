#pragma once
//------------------------------------------------------------------------------
/**
    @class Threading::CriticalSection

    The recursive lock of the foundation. It spins (up to 4096 attempts,
    none on a single core) before it sleeps on a semaphore that is created
    on the first contention.
*/
#include <cstdint>

namespace Threading
{
class CriticalSection
{
public:
    CriticalSection();
    ~CriticalSection();

    /// take the lock; the owner may enter again
    void Enter() const;
    /// give one level of the lock back
    void Leave() const;

    /// attempts before waiting (0 on a single core)
    uint32_t GetSpinMax() const { return this->spinMax; }
    /// true once a contention created the semaphore
    bool HasSemaphore() const;

private:
    CriticalSection(const CriticalSection&) = delete;
    void operator=(const CriticalSection&) = delete;
    bool TryTake(int id) const;
    void* GetSemaphore() const;

    mutable volatile int owner;
    uint32_t spinMax;
    mutable volatile int waiters;
    mutable void* volatile semaphore;
    mutable int lockCount;
};
} // namespace Threading
