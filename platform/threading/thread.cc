//------------------------------------------------------------------------------
//  Threads over pthreads.
//------------------------------------------------------------------------------
#include "platform/threading/thread.h"
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform
{
// Made by CreateThread, read by the new thread and deleted by JoinThread, so each handle has to be
// joined exactly once.
struct ThreadHandle
{
    pthread_t thread;
    ThreadProc proc;
    void* arg;
    int priority;
};

size_t
MinThreadStackSize()
{
    // glibc carves the static TLS block out of the stack, and sanitizers
    // need room of their own: far more than PTHREAD_STACK_MIN in practice.
    size_t min = 256 * 1024;
    // The system may ask for more than the fixed minimum, and the larger of the two wins.
    long sys = sysconf(_SC_THREAD_STACK_MIN);
    if (sys > 0 && (size_t)sys > min)
    {
        min = (size_t)sys;
    }
    return min;
}

// Runs first on the new thread, so the nice value is changed there before proc starts.
static void*
Trampoline(void* p)
{
    ThreadHandle* h = (ThreadHandle*)p;
    // Normal keeps the inherited nice value; low lowers it. Raising it
    // needs privileges and is left alone.
    if (0 == h->priority)
    {
        // getpriority may rightly return -1, so only errno tells a failure from a value.
        errno = 0;
        int cur = getpriority(PRIO_PROCESS, (id_t)syscall(SYS_gettid));
        if (errno == 0)
        {
            setpriority(PRIO_PROCESS, (id_t)syscall(SYS_gettid), cur + 5);
        }
    }
    h->proc(h->arg);
    return 0;
}

ThreadHandle*
CreateThread(ThreadProc proc, void* arg, size_t stackSize, int priority)
{
    ThreadHandle* h = new ThreadHandle;
    h->proc = proc;
    h->arg = arg;
    h->priority = priority;
    size_t min = MinThreadStackSize();
    if (stackSize < min)
    {
        stackSize = min;
    }
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, stackSize);
    // h->thread may be filled in after the new thread has started; Trampoline does not read it.
    int err = pthread_create(&h->thread, &attr, Trampoline, h);
    pthread_attr_destroy(&attr);
    if (err != 0)
    {
        // No thread was started, so nothing else refers to the handle.
        delete h;
        return 0;
    }
    return h;
}

void
JoinThread(ThreadHandle* handle)
{
    if (handle)
    {
        pthread_join(handle->thread, 0);
        delete handle;
    }
}

uint32_t
CurrentThreadId()
{
    // Kept per thread, so the system call is made once; 0 marks an id not yet asked for.
    static thread_local uint32_t id = 0;
    if (0 == id)
    {
        id = (uint32_t)syscall(SYS_gettid);
    }
    return id;
}

void
SetCurrentThreadName(const char* name)
{
    // Fifteen bytes and the terminator; pthread_setname_np refuses longer names instead of cutting
    // them.
    char buf[16];
    strncpy(buf, name ? name : "", sizeof(buf) - 1);
    buf[sizeof(buf) - 1] = 0;
    pthread_setname_np(pthread_self(), buf);
}

void
SleepMilliseconds(uint32_t ms)
{
    if (0 == ms)
    {
        sched_yield();
        return;
    }
    struct timespec ts;
    // 2500 ms become 2 s and 500000000 ns.
    ts.tv_sec = ms / 1000;
    ts.tv_nsec = (long)(ms % 1000) * 1000000L;
    // An interrupted nanosleep writes the remaining time back to ts, so the loop sleeps just the
    // rest.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR)
    {
    }
}

void
SpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}
} // namespace Platform
