//------------------------------------------------------------------------------
//  worker.cc
//------------------------------------------------------------------------------
#include "platform/system/worker.h"
#include "platform/system/sanitizer.h"
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform
{
namespace
{
// A message starts with one kind byte and four bytes of body length; Send and Receive both build
// on this size.
const size_t HeaderBytes = 5;

// The monotonic clock keeps deadlines right when the wall clock is set. A reading of 12 s and
// 345678901 ns gives 12345.
long long
NowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// milliseconds left until the end (negative end: no end)
int
Left(long long end)
{
    if (end < 0)
    {
        return -1;
    }
    // An end already passed gives 0, which makes poll look once without waiting rather than wait
    // forever as a negative value would.
    long long left = end - NowMs();
    return (left > 0) ? (int)left : 0;
}

#if !HALVANE_ASAN
// the memory a process has mapped for data, from its status
size_t
DataBytes()
{
    FILE* f = fopen("/proc/self/status", "r");
    if (0 == f)
    {
        return 0;
    }
    char line[256];
    unsigned long long kb = 0;
    while (fgets(line, sizeof(line), f))
    {
        // Lines of other names do not match and are passed over. A value of 2048 kB comes back as
        // 2097152; 0 stands for not known.
        if (1 == sscanf(line, "VmData: %llu kB", &kb))
        {
            break;
        }
    }
    fclose(f);
    return (size_t)kb * 1024;
}
#endif

// every descriptor but the standard streams and the one kept
void
CloseOthers(int keep)
{
    // Used by the loop below, which runs when close_range fails. That includes keep being 3, where
    // the first range would run from 3 to 2 and is refused.
    int top = (int)sysconf(_SC_OPEN_MAX);
    if (0 == close_range(3, (unsigned)keep - 1, 0) && 0 == close_range((unsigned)keep + 1, ~0u, 0))
    {
        return;
    }
    for (int fd = 3; fd < top; fd++)
    {
        if (fd != keep)
        {
            close(fd);
        }
    }
}
} // namespace

//------------------------------------------------------------------------------
void
WorkerLink::Close()
{
    // The link has no destructor and copies share the descriptor, so it is closed just here. The
    // -1 makes a second call harmless, and dropping the buffer keeps old bytes out of later
    // messages.
    if (this->fd >= 0)
    {
        close(this->fd);
        this->fd = -1;
    }
    this->buffer.clear();
}

// Header and body go out one after the other under a single deadline. A false after some bytes
// have gone leaves the receiver in the middle of a message, so the link can carry no further one.
bool
WorkerLink::Send(uint8_t kind, const std::string& body, int timeoutMs)
{
    // The length has to fit the four bytes of the header.
    if ((this->fd < 0) || (body.size() > 0xffffffffu))
    {
        return false;
    }
    const long long end = (timeoutMs < 0) ? -1 : NowMs() + timeoutMs;
    unsigned char header[HeaderBytes];
    header[0] = kind;
    const uint32_t n = (uint32_t)body.size();
    for (int i = 0; i < 4; i++)
    {
        // Lowest byte first, whatever the processor's order: a body of 300 bytes is written as 44,
        // 1, 0, 0.
        header[1 + i] = (unsigned char)(n >> (8 * i));
    }
    const char* parts[2] = { (const char*)header, body.data() };
    const size_t sizes[2] = { HeaderBytes, body.size() };
    for (int p = 0; p < 2; p++)
    {
        size_t done = 0;
        while (done < sizes[p])
        {
            pollfd pfd = { this->fd, POLLOUT, 0 };
            int r = poll(&pfd, 1, Left(end));
            if ((r < 0) && (EINTR == errno))
            {
                continue;
            }
            if (r <= 0)
            {
                return false;
            }
            // A peer that has gone gives an error here instead of SIGPIPE. Without MSG_DONTWAIT a
            // large body could block past the deadline, as poll promises some room, not enough for
            // all of it.
            ssize_t w = send(this->fd, parts[p] + done, sizes[p] - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (w < 0)
            {
                if ((EINTR == errno) || (EAGAIN == errno) || (EWOULDBLOCK == errno))
                {
                    continue;
                }
                return false;
            }
            done += (size_t)w;
        }
    }
    return true;
}

// Complete messages in the buffer are handed out before the socket is looked at, since one read
// may bring several and poll would not report those already taken in.
int
WorkerLink::Receive(int timeoutMs, uint8_t* kind, std::string* body, size_t maxBody)
{
    if (this->fd < 0)
    {
        return -1;
    }
    const long long end = (timeoutMs < 0) ? -1 : NowMs() + timeoutMs;
    for (;;)
    {
        if (this->buffer.size() >= HeaderBytes)
        {
            uint32_t n = 0;
            for (int i = 0; i < 4; i++)
            {
                // The cast to unsigned char stops bytes of 128 and above from being sign-extended
                // into the higher bits.
                n |= (uint32_t)(unsigned char)this->buffer[1 + i] << (8 * i);
            }
            // Checked as soon as the header is there, so the body of an oversized message is never
            // gathered.
            if (n > maxBody)
            {
                return -1;
            }
            if (this->buffer.size() >= HeaderBytes + n)
            {
                *kind = (uint8_t)this->buffer[0];
                body->assign(this->buffer, HeaderBytes, n);
                // What follows the message stays for the next call: with 12 bytes buffered and a
                // body of 3, 8 are removed and 4 remain.
                this->buffer.erase(0, HeaderBytes + n);
                return 1;
            }
        }
        pollfd pfd = { this->fd, POLLIN, 0 };
        int r = poll(&pfd, 1, Left(end));
        if ((r < 0) && (EINTR == errno))
        {
            continue;
        }
        if (r < 0)
        {
            return -1;
        }
        if (0 == r)
        {
            return 0;
        }
        char chunk[65536];
        ssize_t got = recv(this->fd, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (got > 0)
        {
            this->buffer.append(chunk, (size_t)got);
        }
        else if ((0 == got) || ((EINTR != errno) && (EAGAIN != errno) && (EWOULDBLOCK != errno)))
        {
            return -1;
        }
    }
}

//------------------------------------------------------------------------------
bool
StartWorker(int (*body)(WorkerLink& link, void* data), void* data, WorkerProcess* out, size_t growth)
{
    int fds[2];
    out->failed = 0;
    if (0 != socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds))
    {
        out->failed = "socketpair";
        return false;
    }
    // Taken before the fork, so the copy can tell whether its maker is still its parent.
    const pid_t maker = getpid();
    pid_t pid = fork();
    if (pid < 0)
    {
        // The two close calls may change errno, which the caller reads together with failed.
        const int e = errno;
        close(fds[0]);
        close(fds[1]);
        out->failed = "fork";
        errno = e;
        return false;
    }
    if (0 == pid)
    {
        // the copy: dies with its maker, quietly on a fault, and holds
        // nothing of the maker's but memory
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The maker may have ended before prctl took effect; no signal would come then, but the
        // parent has changed.
        if (getppid() != maker)
        {
            _exit(1);
        }
        // Handlers and the signal mask are inherited through fork; the maker's handlers must not
        // run in the copy.
        for (int sig : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGINT, SIGHUP, SIGCHLD, SIGUSR1, SIGUSR2 })
        {
            signal(sig, SIG_DFL);
        }
        signal(SIGPIPE, SIG_IGN);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, 0);
        // This also closes the copy's duplicate of the maker's end.
        CloseOthers(fds[1]);
#if !HALVANE_ASAN
        if (growth > 0)
        {
            const size_t now = DataBytes();
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = (rlim_t)(now + growth);
            // The limit counts what is already mapped: 100 MiB now and a growth of 50 MiB give 150
            // MiB. A worker that cannot be bounded ends before body runs; StartWorker still
            // returns true, and the maker finds the link closed.
            if ((0 == now) || (0 != setrlimit(RLIMIT_DATA, &limit)))
            {
                _exit(1);
            }
        }
#endif
        WorkerLink link(fds[1]);
        int code = body(link, data);
        // Leaves without running exit handlers or flushing stdio buffers copied from the maker.
        _exit(code);
    }
    // While the maker held this end open, it would never see the link close when the worker dies.
    close(fds[1]);
    out->pid = (int)pid;
    out->link = WorkerLink(fds[0]);
    out->residentAtStart = ProcessResidentBytes((int)pid);
    return true;
}

void
StopWorker(WorkerProcess* worker)
{
    if (worker->pid > 0)
    {
        kill((pid_t)worker->pid, SIGKILL);
        // Reaping leaves no zombie; a wait interrupted by a signal is taken up again.
        while ((waitpid((pid_t)worker->pid, 0, 0) < 0) && (EINTR == errno))
        {
        }
        // The number may be given to another process once reaped, so it must not be killed again.
        worker->pid = -1;
    }
    worker->link.Close();
    worker->residentAtStart = 0;
}

size_t
ProcessResidentBytes(int pid)
{
    char path[64];
    snprintf(path, sizeof(path), "/proc/%d/statm", pid);
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return 0;
    }
    char text[128];
    ssize_t n = read(fd, text, sizeof(text) - 1);
    close(fd);
    if (n <= 0)
    {
        return 0;
    }
    text[n] = 0;
    unsigned long long size = 0, resident = 0;
    if (2 != sscanf(text, "%llu %llu", &size, &resident))
    {
        return 0;
    }
    // The second field of statm counts pages: 1200 pages of 4096 bytes are 4915200 bytes.
    return (size_t)resident * (size_t)sysconf(_SC_PAGESIZE);
}
} // namespace Platform
