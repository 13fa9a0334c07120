//------------------------------------------------------------------------------
//  Starting programs through posix_spawn.
//
//  A program of its own group is started by a keeper: a forked copy of
//  this process that leads a session and group of its own, is a subreaper
//  (so every orphan the program leaves, whatever session it made, becomes
//  the keeper's child and nobody else's) and ends all of it when told or
//  when this process is gone. No process can join a session it was not
//  born in, so the keeper's session is what marks the program's own
//  processes. This process watches each keeper (a thread): what is left
//  in the session and group of a keeper that is gone is ended here, and
//  so is the whole tree of a keeper that does not end in time after being
//  told (one stopped or hung). This process itself stays no subreaper:
//  what xdg-open or a worker leave behind is none of its business.
//------------------------------------------------------------------------------
#include "platform/system/process.h"
#include "platform/system/worker.h"
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

extern char** environ;

namespace Platform
{
namespace
{
struct Child
{
    pid_t pid = 0;
    /// the keeper of a program of its own group (its session and group
    /// too), else 0
    pid_t keeper = 0;
    /// the keeper's pidfd (-1 where the kernel has none)
    int keeperFd = -1;
    /// when a keeper told to end must be gone (monotonic ms), else 0
    long long endBy = 0;
    WorkerLink link;
};

// never destroyed: the watcher may hold them while this process exits
std::mutex& DetachedLock = *new std::mutex;
std::vector<Child>& Detached = *new std::vector<Child>;
/// a thread watches the keepers (under the lock)
bool Watching = false;

/// signals a program of its own group gets back at their defaults: the
/// keeper holds or ignores them
const int KeptSignals[] = { SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD, SIGPIPE };

bool
Spawn(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options, pid_t* pid,
      pid_t group = -1)
{
    if (program.empty())
    {
        return false;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
    {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(0);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.workDir.empty())
    {
        posix_spawn_file_actions_addchdir_np(&actions, options.workDir.c_str());
    }
    if (options.detachConsole)
    {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    if (group >= 0)
    {
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        for (int sig : KeptSignals)
        {
            sigaddset(&defaults, sig);
        }
        posix_spawnattr_setpgroup(&attr, group);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    int r;
    if (program.find('/') == std::string::npos)
    {
        r = posix_spawnp(pid, program.c_str(), &actions, &attr, argv.data(), environ);
    }
    else
    {
        r = posix_spawn(pid, program.c_str(), &actions, &attr, argv.data(), environ);
    }
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return 0 == r;
}

//------------------------------------------------------------------------------
long long
NowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

struct KeeperStart
{
    const std::string* program;
    const std::vector<std::string>* args;
    const SpawnOptions* options;
};

/// reaps every child of the keeper that has ended; false once it has none
bool
ReapAll(pid_t program, bool* programEnded)
{
    for (;;)
    {
        pid_t r = waitpid(-1, 0, WNOHANG);
        if (r > 0)
        {
            *programEnded |= (r == program);
            continue;
        }
        if (0 == r)
        {
            return true;
        }
        if (EINTR != errno)
        {
            return false;
        }
    }
}

/// waits up to ms for a child to change state (or for the link)
void
WaitForChildren(int sigFd, int ms)
{
    pollfd pfd = { sigFd, POLLIN, 0 };
    if (poll(&pfd, 1, ms) > 0)
    {
        signalfd_siginfo info;
        while (read(sigFd, &info, sizeof(info)) > 0)
        {
        }
    }
}

/// sends the signal to every process of the keeper's session, every child
/// of it and (unless the group had it already) every process of its
/// group; how many got it
int
SignalAll(int sig, bool groupSignalled)
{
    const long self = (long)getpid();
    int count = 0;
    for (const ProcessEntry& p : ReadProcessTable())
    {
        if ((p.pid != self) && ((p.group == self) ? !groupSignalled : (p.session == self || p.ppid == self)))
        {
            kill((pid_t)p.pid, sig);
            count++;
        }
    }
    return count;
}

/// the end of a kept program: a grace to end by itself, then SIGTERM to
/// the group and every orphan, then SIGKILL until nothing is left
void
EndKept(int sigFd, pid_t program, bool programEnded)
{
    long long end = NowMs() + EndGrace;
    bool children = ReapAll(program, &programEnded);
    while (children && !programEnded && (NowMs() < end))
    {
        WaitForChildren(sigFd, (int)(end - NowMs()));
        children = ReapAll(program, &programEnded);
    }
    if (children)
    {
        // the keeper holds SIGTERM: the group's signal does not end it
        killpg(getpid(), SIGTERM);
        SignalAll(SIGTERM, true);
        end = NowMs() + KillGrace;
        while (children && (NowMs() < end))
        {
            WaitForChildren(sigFd, (int)(end - NowMs()));
            children = ReapAll(program, &programEnded);
        }
    }
    // SIGKILL cannot be held: each process is signalled by itself; the
    // children of one killed come to the keeper and are killed next round.
    // Bounded, against a group that forks without end.
    end = NowMs() + 60000;
    while ((SignalAll(SIGKILL, false) > 0 || children) && (NowMs() < end))
    {
        WaitForChildren(sigFd, 10);
        children = ReapAll(program, &programEnded);
    }
}

int
KeeperMain(WorkerLink& link, void* data)
{
    const KeeperStart* start = (const KeeperStart*)data;
    // the link closing, not a signal, tells the keeper that its maker is gone
    prctl(PR_SET_PDEATHSIG, 0);
    sigset_t held;
    sigemptyset(&held);
    for (int sig : KeptSignals)
    {
        if (SIGPIPE != sig)
        {
            sigaddset(&held, sig);
        }
    }
    sigprocmask(SIG_BLOCK, &held, 0);
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    const int sigFd = signalfd(-1, &chld, SFD_CLOEXEC | SFD_NONBLOCK);
    pid_t program = 0;
    if ((0 != prctl(PR_SET_CHILD_SUBREAPER, 1)) || (setsid() < 0) || (sigFd < 0) ||
        !Spawn(*start->program, *start->args, *start->options, &program, getpid()))
    {
        link.Send('f', std::string());
        return 1;
    }
    link.Send('p', std::to_string((long)program));
    bool programEnded = false;
    // nothing of the program left: nothing to keep
    while (ReapAll(program, &programEnded))
    {
        pollfd fds[2] = { { link.GetFd(), POLLIN, 0 }, { sigFd, POLLIN, 0 } };
        if (poll(fds, 2, -1) < 0 && EINTR != errno)
        {
            break;
        }
        if (fds[1].revents)
        {
            WaitForChildren(sigFd, 0);
        }
        if (fds[0].revents)
        {
            uint8_t kind = 0;
            std::string body;
            // any message, or the link closing, ends it
            if (0 != link.Receive(0, &kind, &body, 16))
            {
                EndKept(sigFd, program, programEnded);
                return 0;
            }
        }
    }
    return 0;
}

/// how long after being told to end a keeper that is still there is
/// taken over: its own grace and kill grace, and one second more
const int TakeOverMs = EndGrace + KillGrace + 1000;

void
CloseChild(Child& child)
{
    child.link.Close();
    if (child.keeperFd >= 0)
    {
        close(child.keeperFd);
        child.keeperFd = -1;
    }
}

/// SIGKILL to every live process of the keeper's session and group and,
/// while the keeper is there, every descendant of it; how many got it
int
KillKept(pid_t keeper, bool descendants)
{
    const std::vector<ProcessEntry> table = ReadProcessTable();
    int count = 0;
    for (const ProcessEntry& p : table)
    {
        if (p.pid != (long)keeper &&
            (p.session == (long)keeper || p.group == (long)keeper || (descendants && DescendsFrom(table, p.pid, keeper))))
        {
            kill((pid_t)p.pid, SIGKILL);
            count++;
        }
    }
    return count;
}

/**
    True once the child is reaped; under the lock. A keeper that has ended
    stays unreaped (its id cannot be taken) until nothing is left in its
    session and group: what a killed keeper could not end is ended here.
    A keeper past its time (stopped, hung) loses its tree first and then
    its own life; the kernel keeps its orphans with it until it is gone.
*/
bool
Ended(Child& child)
{
    if (0 == child.keeper)
    {
        int status;
        pid_t r = waitpid(child.pid, &status, WNOHANG);
        if (r == child.pid || (r < 0 && errno == ECHILD))
        {
            CloseChild(child);
            return true;
        }
        return false;
    }
    siginfo_t info;
    memset(&info, 0, sizeof(info));
    if (0 != waitid(P_PID, (id_t)child.keeper, &info, WEXITED | WNOHANG | WNOWAIT))
    {
        // not this process's child (a copy made by fork)
        CloseChild(child);
        return true;
    }
    if (info.si_pid == child.keeper)
    {
        if (KillKept(child.keeper, false) > 0)
        {
            return false;
        }
        waitpid(child.keeper, 0, WNOHANG);
        CloseChild(child);
        return true;
    }
    if (child.endBy > 0 && NowMs() >= child.endBy && 0 == KillKept(child.keeper, true))
    {
        kill(child.keeper, SIGKILL);
    }
    return false;
}

/// settles every keeper until none is left, waking when one ends, when
/// one's time is up, and at least every 200 ms
void
Watch()
{
    for (;;)
    {
        std::vector<pollfd> fds;
        int timeout = 200;
        {
            std::lock_guard<std::mutex> guard(DetachedLock);
            bool kept = false;
            for (size_t i = 0; i < Detached.size();)
            {
                Child& c = Detached[i];
                if (c.keeper && Ended(c))
                {
                    Detached[i] = Detached.back();
                    Detached.pop_back();
                    continue;
                }
                if (c.keeper)
                {
                    kept = true;
                    if (c.endBy > 0)
                    {
                        long long left = c.endBy - NowMs();
                        timeout = (int)std::max(10LL, std::min((long long)timeout, left));
                    }
                    // a keeper that has ended is watched by the clock
                    siginfo_t info;
                    memset(&info, 0, sizeof(info));
                    waitid(P_PID, (id_t)c.keeper, &info, WEXITED | WNOHANG | WNOWAIT);
                    if (info.si_pid == c.keeper)
                    {
                        timeout = 10;
                    }
                    else if (c.keeperFd >= 0)
                    {
                        fds.push_back({ c.keeperFd, POLLIN, 0 });
                    }
                }
                i++;
            }
            if (!kept)
            {
                Watching = false;
                return;
            }
        }
        poll(fds.data(), fds.size(), timeout);
    }
}

/// a copy made by fork owns none of the children, and its watcher is gone
void
ForkPrepare()
{
    DetachedLock.lock();
}
void
ForkParent()
{
    DetachedLock.unlock();
}
void
ForkChild()
{
    DetachedLock.unlock();
    Detached.clear();
    Watching = false;
}

/// the time a keeper has to report its started program
const int KeeperReplyMs = 60000;
} // namespace

//------------------------------------------------------------------------------
bool
SpawnAndWait(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options,
             int* exitCode)
{
    pid_t pid;
    ReapChildren();
    if (!Spawn(program, args, options, &pid))
    {
        return false;
    }
    int status = 0;
    pid_t r;
    do
    {
        r = waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (exitCode)
    {
        if (r != pid)
        {
            *exitCode = -1;
        }
        else if (WIFEXITED(status))
        {
            *exitCode = WEXITSTATUS(status);
        }
        else
        {
            *exitCode = 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
SpawnDetached(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options, int* id)
{
    static std::once_flag forkHandlers;
    std::call_once(forkHandlers, [] { pthread_atfork(ForkPrepare, ForkParent, ForkChild); });
    ReapChildren();
    Child child;
    if (options.ownGroup)
    {
        if (program.empty())
        {
            return false;
        }
        KeeperStart start = { &program, &args, &options };
        WorkerProcess keeper;
        if (!StartWorker(KeeperMain, &start, &keeper))
        {
            return false;
        }
        uint8_t kind = 0;
        std::string body;
        if ((1 != keeper.link.Receive(KeeperReplyMs, &kind, &body, 32)) || ('p' != kind))
        {
            StopWorker(&keeper);
            return false;
        }
        child.pid = (pid_t)atol(body.c_str());
        child.keeper = (pid_t)keeper.pid;
        child.keeperFd = (int)syscall(SYS_pidfd_open, child.keeper, 0);
        child.link = keeper.link;
    }
    else if (!Spawn(program, args, options, &child.pid))
    {
        return false;
    }
    std::lock_guard<std::mutex> guard(DetachedLock);
    if (id)
    {
        *id = (int)child.pid;
    }
    Detached.push_back(child);
    if (child.keeper && !Watching)
    {
        Watching = true;
        std::thread(Watch).detach();
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    Only a child not yet reaped is signalled: its id cannot have been
    taken by another process. A keeper is told over its link.
*/
bool
EndChild(int id)
{
    std::lock_guard<std::mutex> guard(DetachedLock);
    for (size_t i = 0; i < Detached.size(); i++)
    {
        if (Detached[i].pid != (pid_t)id || id <= 0)
        {
            continue;
        }
        if (Ended(Detached[i]))
        {
            Detached[i] = Detached.back();
            Detached.pop_back();
            return false;
        }
        if (Detached[i].keeper)
        {
            // a keeper that does not take it (stopped, hung) is taken over
            Detached[i].link.Send('e', std::string(), 0);
            if (0 == Detached[i].endBy)
            {
                Detached[i].endBy = NowMs() + TakeOverMs;
            }
            return true;
        }
        return 0 == kill(Detached[i].pid, SIGTERM);
    }
    return false;
}

int
ChildGroup(int id)
{
    std::lock_guard<std::mutex> guard(DetachedLock);
    for (const Child& child : Detached)
    {
        if (child.pid == (pid_t)id && id > 0)
        {
            return (int)child.keeper;
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
int
ReapChildren()
{
    std::lock_guard<std::mutex> guard(DetachedLock);
    for (size_t i = 0; i < Detached.size();)
    {
        if (Ended(Detached[i]))
        {
            Detached[i] = Detached.back();
            Detached.pop_back();
        }
        else
        {
            i++;
        }
    }
    return (int)Detached.size();
}

//------------------------------------------------------------------------------
std::vector<ProcessEntry>
ReadProcessTable()
{
    std::vector<ProcessEntry> table;
    DIR* dir = opendir("/proc");
    if (0 == dir)
    {
        return table;
    }
    while (dirent* e = readdir(dir))
    {
        char* rest = 0;
        long pid = strtol(e->d_name, &rest, 10);
        if ((pid <= 0) || (0 != *rest))
        {
            continue;
        }
        char path[64];
        snprintf(path, sizeof(path), "/proc/%ld/stat", pid);
        int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
        {
            continue;
        }
        char text[1024];
        ssize_t n = read(fd, text, sizeof(text) - 1);
        close(fd);
        if (n <= 0)
        {
            continue;
        }
        text[n] = 0;
        // "pid (name) state ppid pgrp session tty tpgid flags minflt cminflt
        // majflt cmajflt utime stime cutime cstime priority nice threads
        // itrealvalue starttime ...": the name may hold anything
        const char* tail = strrchr(text, ')');
        ProcessEntry p;
        p.pid = pid;
        if ((0 == tail) || (5 != sscanf(tail + 1, " %c %ld %ld %ld %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d "
                                                  "%*d %llu",
                                        &p.state, &p.ppid, &p.group, &p.session, &p.start)))
        {
            continue;
        }
        if (('Z' != p.state) && ('X' != p.state))
        {
            table.push_back(p);
        }
    }
    closedir(dir);
    return table;
}

bool
DescendsFrom(const std::vector<ProcessEntry>& table, long pid, long ancestor)
{
    std::unordered_map<long, size_t> at;
    for (size_t i = 0; i < table.size(); i++)
    {
        at[table[i].pid] = i;
    }
    auto found = at.find(pid);
    // a chain is no longer than the table
    for (size_t steps = 0; (found != at.end()) && (steps < table.size()); steps++)
    {
        const ProcessEntry& child = table[found->second];
        if (child.ppid == ancestor)
        {
            auto a = at.find(ancestor);
            return (a != at.end()) && (table[a->second].start <= child.start);
        }
        auto parent = at.find(child.ppid);
        if ((parent == at.end()) || (table[parent->second].start > child.start))
        {
            return false;
        }
        found = parent;
    }
    return false;
}

//------------------------------------------------------------------------------
bool
OpenDocument(const std::string& target)
{
    if (target.empty())
    {
        return false;
    }
    // a target that starts with '-' would read as an option
    std::string arg = (target[0] == '-') ? "./" + target : target;
    SpawnOptions options;
    options.detachConsole = true;
    return SpawnDetached("xdg-open", { arg }, options);
}
} // namespace Platform
