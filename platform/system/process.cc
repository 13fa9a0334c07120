//------------------------------------------------------------------------------
//  Starting programs through posix_spawn.
//
//  A program of its own group is started by a keeper: a forked copy of
//  this process that leads the group, is a subreaper (so every orphan the
//  program leaves, whatever session it made, becomes the keeper's child
//  and nobody else's) and ends all of it when told or when this process
//  is gone. This process itself stays no subreaper: what xdg-open or a
//  worker leave behind is none of its business.
//------------------------------------------------------------------------------
#include "platform/system/process.h"
#include "platform/system/worker.h"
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
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform
{
namespace
{
struct Child
{
    pid_t pid = 0;
    /// the keeper of a program of its own group (its group too), else 0
    pid_t keeper = 0;
    WorkerLink link;
};

std::mutex DetachedLock;
std::vector<Child> Detached;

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

/// sends the signal to every child of the keeper and (unless the group
/// had it already) every process of its group, from the process table;
/// how many got it
int
SignalAll(int sig, bool groupSignalled)
{
    const pid_t self = getpid();
    DIR* dir = opendir("/proc");
    if (0 == dir)
    {
        return 0;
    }
    int count = 0;
    while (dirent* e = readdir(dir))
    {
        char* rest = 0;
        long pid = strtol(e->d_name, &rest, 10);
        if ((pid <= 0) || (0 != *rest) || (pid == (long)self))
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
        char text[512];
        ssize_t n = read(fd, text, sizeof(text) - 1);
        close(fd);
        if (n <= 0)
        {
            continue;
        }
        text[n] = 0;
        // "pid (name) state ppid pgrp ...": the name may hold anything
        const char* tail = strrchr(text, ')');
        char state = 0;
        long ppid = 0, pgrp = 0;
        if ((0 == tail) || (3 != sscanf(tail + 1, " %c %ld %ld", &state, &ppid, &pgrp)))
        {
            continue;
        }
        if ((pgrp == (long)self) ? !groupSignalled : (ppid == (long)self))
        {
            kill((pid_t)pid, sig);
            count++;
        }
    }
    closedir(dir);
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
    if ((0 != prctl(PR_SET_CHILD_SUBREAPER, 1)) || (0 != setpgid(0, 0)) || (sigFd < 0) ||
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

/// a keeper's child is reaped when it has ended; under the lock
bool
Ended(Child& child)
{
    pid_t id = child.keeper ? child.keeper : child.pid;
    int status;
    pid_t r = waitpid(id, &status, WNOHANG);
    if (r == id || (r < 0 && errno == ECHILD))
    {
        child.link.Close();
        return true;
    }
    return false;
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
            return Detached[i].link.Send('e', std::string(), 0);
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
