//------------------------------------------------------------------------------
//  The owner is taken by compare-and-swap; a waiter registers in the waiters
//  count before its last attempt, and Leave wakes one registered waiter,
//  which competes again. A token released to a waiter that got the lock
//  before it slept is consumed by the next wait and balances the count.
//------------------------------------------------------------------------------
#include "foundation/threading/criticalsection.h"
#include "foundation/threading/interlocked.h"
#include "foundation/threading/thread.h"
#include "foundation/core/debug.h"
#include "foundation/core/sysfunc.h"
#include "foundation/core/systeminfo.h"
#include "platform/threading/thread.h"
#include <semaphore>

namespace Threading
{
typedef std::counting_semaphore<0x7FFFFFFF> Semaphore;

CriticalSection::CriticalSection() :
    owner(0),
    spinMax(4096),
    waiters(0),
    semaphore(0),
    lockCount(0)
{
    // On a single core the owner cannot run while a waiter spins, so spinning is switched off and
    // a failed first attempt goes to the semaphore.
    if (Core::SysFunc::GetSystemInfo()->GetNumCpuCores() <= 1)
    {
        this->spinMax = 0;
    }
}

CriticalSection::~CriticalSection()
{
    Semaphore* s = (Semaphore*)this->semaphore;
    if (s)
    {
        delete s;
        this->semaphore = 0;
    }
}

bool
CriticalSection::HasSemaphore() const
{
    return 0 != __atomic_load_n(&this->semaphore, __ATOMIC_ACQUIRE);
}

inline bool
CriticalSection::TryTake(int id) const
{
    // CompareExchange returns the previous owner, so 0 means the lock was free and now holds id.
    // This relies on 0 not being the id of a thread.
    return 0 == Interlocked::CompareExchange(&this->owner, id, 0);
}

void*
CriticalSection::GetSemaphore() const
{
    void* s = __atomic_load_n(&this->semaphore, __ATOMIC_ACQUIRE);
    if (0 == s)
    {
        Semaphore* created = new Semaphore(0);
        z_assert_as(0 != created, "NULL != handle");
        void* expected = 0;
        // Two threads can get here together and one pointer must win, or a waiter could sleep on a
        // semaphore that Leave does not release. On failure expected receives the winner's
        // pointer.
        if (__atomic_compare_exchange_n(&this->semaphore, &expected, (void*)created, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
        {
            s = created;
        }
        else
        {
            // Another thread installed one first.
            delete created;
            s = expected;
        }
    }
    return s;
}

void
CriticalSection::Enter() const
{
    int id = (int)Thread::GetMyThreadId();
    if (__atomic_load_n(&this->owner, __ATOMIC_ACQUIRE) != id)
    {
        if (!(0 == __atomic_load_n(&this->owner, __ATOMIC_RELAXED) && this->TryTake(id)))
        {
            bool taken = false;
            for (uint32_t i = 0; i < this->spinMax; i++)
            {
                if (this->TryTake(id))
                {
                    taken = true;
                    break;
                }
                ::Platform::SpinPause();
            }
            if (!taken)
            {
                Semaphore* s = (Semaphore*)this->GetSemaphore();
                bool counted = false;
                for (;;)
                {
                    if (!counted)
                    {
                        // Registering has to precede the attempt below. If the owner left between
                        // a failed attempt and the registration, Leave would read 0 waiters,
                        // release nothing, and this thread could sleep beside a free lock.
                        Interlocked::Increment(this->waiters);
                        counted = true;
                    }
                    if (this->TryTake(id))
                    {
                        break;
                    }
                    z_assert(this->semaphore);
                    s->acquire();
                    // The releasing thread took this registration away.
                    counted = false;
                }
                // The last pass registered and then took the lock without sleeping, so that
                // registration is taken back here.
                Interlocked::Decrement(this->waiters);
            }
        }
    }
    this->lockCount++;
}

void
CriticalSection::Leave() const
{
    if (1 == this->lockCount--)
    {
        // The count has already dropped to 0, as the next owner may use it at once. Sequential
        // consistency orders this store before the load of waiters: either the waiter's attempt
        // sees the free lock or Leave sees the waiter.
        __atomic_store_n(&this->owner, 0, __ATOMIC_SEQ_CST);
        if (__atomic_load_n(&this->waiters, __ATOMIC_SEQ_CST) > 0)
        {
            Interlocked::Decrement(this->waiters);
            ((Semaphore*)this->GetSemaphore())->release();
        }
    }
}
} // namespace Threading
