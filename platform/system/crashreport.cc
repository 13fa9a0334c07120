//------------------------------------------------------------------------------
//  Fatal-signal handlers and the text crash report. The handler chains to
//  whatever was installed before it (the default action, or a sanitizer's
//  handler), so the usual end of the process still follows.
//------------------------------------------------------------------------------
#include "platform/system/crashreport.h"
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
static const int FatalSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };
static const int NumFatalSignals = sizeof(FatalSignals) / sizeof(FatalSignals[0]);
static struct sigaction PreviousActions[NumFatalSignals];
static FatalSignalCallback Callback = 0;
static volatile sig_atomic_t InHandler = 0;
static char AltStack[64 * 1024];

static int
IndexOf(int sig)
{
    for (int i = 0; i < NumFatalSignals; i++)
    {
        if (FatalSignals[i] == sig)
        {
            return i;
        }
    }
    return -1;
}

static void
FatalSignalHandler(int sig, siginfo_t* info, void*)
{
    int i = IndexOf(sig);
    if (!InHandler && Callback)
    {
        InHandler = 1;
        Callback(sig);
    }
    // Hand the signal on: restore the earlier action, then let it run again.
    // A fault re-executes the faulting instruction on return; a sent or
    // raised signal must be raised once more.
    if (i >= 0)
    {
        sigaction(sig, &PreviousActions[i], 0);
    }
    if (info == 0 || info->si_code <= 0 || sig == SIGABRT)
    {
        raise(sig);
    }
}

void
InstallFatalSignalHandlers(FatalSignalCallback callback)
{
    Callback = callback;

    // The first backtrace loads the unwinder, which allocates: do it now,
    // not in the handler.
    void* warm[2];
    backtrace(warm, 2);

    // A stack overflow needs an alternate stack to report on; keep one that
    // is already there (a sanitizer may have set it).
    stack_t current;
    if (0 == sigaltstack(0, &current) && (current.ss_flags & SS_DISABLE))
    {
        stack_t ss;
        ss.ss_sp = AltStack;
        ss.ss_size = sizeof(AltStack);
        ss.ss_flags = 0;
        sigaltstack(&ss, 0);
    }

    struct sigaction sa;
    memset(&sa, 0, sizeof(sa));
    sa.sa_sigaction = FatalSignalHandler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < NumFatalSignals; i++)
    {
        sigaction(FatalSignals[i], &sa, &PreviousActions[i]);
    }
}

void
ResetAbortHandler()
{
    struct sigaction current;
    if (0 != sigaction(SIGABRT, 0, &current))
    {
        return;
    }
    if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == FatalSignalHandler)
    {
        sigaction(SIGABRT, &PreviousActions[IndexOf(SIGABRT)], 0);
    }
}

void
RemoveFatalSignalHandlers()
{
    for (int i = 0; i < NumFatalSignals; i++)
    {
        struct sigaction current;
        if (0 == sigaction(FatalSignals[i], 0, &current) && (current.sa_flags & SA_SIGINFO) &&
            current.sa_sigaction == FatalSignalHandler)
        {
            sigaction(FatalSignals[i], &PreviousActions[i], 0);
        }
    }
}

const char*
SignalName(int sig)
{
    switch (sig)
    {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS:  return "SIGBUS";
        case SIGILL:  return "SIGILL";
        case SIGFPE:  return "SIGFPE";
        case SIGABRT: return "SIGABRT";
        default:      return "signal";
    }
}

static void
Put(int fd, const char* s)
{
    size_t len = strlen(s);
    while (len > 0)
    {
        ssize_t n = write(fd, s, len);
        if (n <= 0)
        {
            return;
        }
        s += n;
        len -= (size_t)n;
    }
}

static void
PutInt(int fd, long v)
{
    char buf[24];
    char* p = buf + sizeof(buf);
    *--p = 0;
    bool neg = v < 0;
    unsigned long u = neg ? -(unsigned long)v : (unsigned long)v;
    do
    {
        *--p = (char)('0' + u % 10);
        u /= 10;
    } while (u);
    if (neg)
    {
        *--p = '-';
    }
    Put(fd, p);
}

bool
CrashReportPath(const char* exePath, const LocalTime& t, char* buf, size_t bufSize)
{
    if (0 == bufSize)
    {
        return false;
    }
    buf[0] = 0;
    if (0 == exePath || 0 == exePath[0])
    {
        return false;
    }
    const char* sep = strrchr(exePath, '/');
    if (0 == sep) sep = strrchr(exePath, '\\');
    if (0 == sep) sep = strrchr(exePath, ':');
    const char* base = sep ? sep + 1 : exePath;
    const char* dot = strrchr(base, '.');
    const int baseLen = (int)(dot ? (size_t)(dot - base) : strlen(base));
    // snprintf is not async-signal-safe in general, but with these
    // conversions glibc's neither allocates nor locks
    const int n = snprintf(buf, bufSize, "%.*s%.*s_%04d-%02d-%02d_%02d-%02d-%02d.dmp", (int)(base - exePath),
                           exePath, baseLen, base, t.year, t.month, t.day, t.hour, t.minute, t.second);
    if ((n < 0) || ((size_t)n >= bufSize))
    {
        buf[0] = 0;
        return false;
    }
    return true;
}

bool
WriteCrashReport(const char* path, int sig, const char* note)
{
    if (0 == path || 0 == path[0])
    {
        return false;
    }
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        return false;
    }
    Put(fd, "Crash report\nprocess: ");
    PutInt(fd, (long)getpid());
    Put(fd, "\nsignal: ");
    if (sig)
    {
        PutInt(fd, sig);
        Put(fd, " (");
        Put(fd, SignalName(sig));
        Put(fd, ")\n");
    }
    else
    {
        Put(fd, "none\n");
    }
    if (note && note[0])
    {
        Put(fd, "note:\n");
        Put(fd, note);
        Put(fd, "\n");
    }
    Put(fd, "backtrace:\n");
    void* frames[128];
    int n = backtrace(frames, 128);
    backtrace_symbols_fd(frames, n, fd);
    close(fd);
    return true;
}

void
WriteStderr(const char* text)
{
    Put(STDERR_FILENO, text);
}

void
Abort()
{
    abort();
}
} // namespace Platform
