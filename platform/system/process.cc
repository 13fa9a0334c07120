//------------------------------------------------------------------------------
//  Starting programs through posix_spawn.
//
//  A program of its own group is started by a keeper: a forked copy of
//  this process that leads a session and group of its own and ends all of
//  it when told or when this process is gone. Where the kernel lets this
//  user make a user and PID namespace and use it, the keeper is the first
//  process of a PID namespace of its own: the program cannot name, signal
//  or trace anything outside it, a signal from inside cannot stop or kill
//  the keeper, and when the keeper ends the kernel ends all that is in it.
//  A namespace made whose maps the kernel refuses cannot be left by the
//  guard that made it: that guard ends, and a new one takes the road
//  without, as later starts do at once.
//  Elsewhere the keeper is a subreaper (every orphan the program leaves,
//  whatever session it made, becomes the keeper's child and nobody
//  else's); no process can join a session it was not born in, so the
//  keeper's session is what marks the program's own processes. Above the
//  keeper stands a guard, a subreaper too: when the keeper is killed, what
//  it held comes to the guard, which ends it. This process watches both (a
//  thread), ends the whole tree itself when they do not end in time after
//  being told (stopped or hung), and what it still finds of the keeper's
//  session and group once both are gone. This process stays no subreaper:
//  what xdg-open or a worker leave behind is none of its business.
//------------------------------------------------------------------------------
#include "platform/system/process.h"
#include "platform/file/atomicfile.h"
#include "platform/system/sanitizer.h"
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
#include <sched.h>
#include <sys/mount.h>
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
    /// the keeper's parent, this process's child
    pid_t guard = 0;
    /// their pidfds (-1 where the kernel has none)
    int keeperFd = -1;
    int guardFd = -1;
    /// when a keeper told to end must be gone (monotonic ms), else 0
    long long endBy = 0;
    /// rounds of ending the tree here
    int rounds = 0;
    WorkerLink link;
};

// never destroyed: the watcher may hold them while this process exits
std::mutex& DetachedLock = *new std::mutex;
std::vector<Child>& Detached = *new std::vector<Child>;
/// guards whose work is done, to be reaped
std::vector<pid_t>& Unreaped = *new std::vector<pid_t>;
/// a thread watches the keepers (under the lock)
bool Watching = false;
/// keepers start in a PID namespace of their own where the kernel allows
bool Namespaces = true;

/// signals a program of its own group gets back at their defaults: the
/// keeper and the guard hold them
const int KeptSignals[] = { SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD, SIGPIPE };

bool
Spawn(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options, pid_t* pid,
      std::string* why)
{
    if (program.empty())
    {
        *why = "no program named";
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
    if (0 != r)
    {
        *why = "posix_spawn: " + ErrorText(r);
    }
    return 0 == r;
}

/// the process's id as this process's maker sees it: /proc is the maker's
/// even in a PID namespace of its own
pid_t
OuterPid()
{
    char text[32];
    const ssize_t n = readlink("/proc/self", text, sizeof(text) - 1);
    if (n <= 0)
    {
        return getpid();
    }
    text[n] = 0;
    const long pid = strtol(text, 0, 10);
    return pid > 0 ? (pid_t)pid : getpid();
}

/**
    The keeper's start of the program: a fork that tells the keeper its
    id as the maker sees it, waits until the keeper has told its maker
    ('p'), so the program cannot stop or kill the keeper before that, and
    then becomes the program; 's' or 'f' (with the call that failed and
    its error) follows once the program runs or could not become it. Run
    in the keeper only, which has one thread.
*/
bool
SpawnKept(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options,
          WorkerLink& link, pid_t* pid)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
    {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(0);
    int go[2], err[2];
    if (0 != pipe2(go, O_CLOEXEC))
    {
        link.Send('f', "pipe2: " + ErrorText(errno));
        return false;
    }
    if (0 != pipe2(err, O_CLOEXEC))
    {
        const int e = errno;
        close(go[0]);
        close(go[1]);
        link.Send('f', "pipe2: " + ErrorText(e));
        return false;
    }
    const pid_t keeper = getpid();
    const pid_t keeperOuter = OuterPid();
    // the first of a PID namespace gives it a /proc of its own, once the
    // program's id as the maker sees it has been read from the maker's
    const bool own = (1 == keeper) && (0 == unshare(CLONE_NEWNS));
    // the call that failed (an index of Calls) and its error
    static const char* const Calls[] = { "setpgid", "chdir", "execv", "execvp" };
    int failed[2] = { 0, EINVAL };
    *pid = fork();
    const int forkError = errno;
    if (0 == *pid)
    {
        close(go[1]);
        close(err[0]);
        const pid_t outer = OuterPid();
        ssize_t told = write(err[1], &outer, sizeof(outer));
        (void)told;
        char c = 0;
        while ((read(go[0], &c, 1) < 0) && (EINTR == errno))
        {
        }
        if ('g' != c)
        {
            _exit(127);
        }
        if (0 != setpgid(0, keeper))
        {
            failed[1] = errno;
        }
        else if (!options.workDir.empty() && (0 != chdir(options.workDir.c_str())))
        {
            failed[0] = 1;
            failed[1] = errno;
        }
        else
        {
            if (options.detachConsole)
            {
                int in = open("/dev/null", O_RDONLY), out = open("/dev/null", O_WRONLY);
                dup2(in, 0);
                dup2(out, 1);
                dup2(out, 2);
            }
            for (int sig : KeptSignals)
            {
                signal(sig, SIG_DFL);
            }
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, 0);
            const bool searched = program.find('/') == std::string::npos;
            if (searched)
            {
                execvp(program.c_str(), argv.data());
            }
            else
            {
                execv(program.c_str(), argv.data());
            }
            failed[0] = searched ? 3 : 2;
            failed[1] = errno;
        }
        ssize_t n = write(err[1], failed, sizeof(failed));
        (void)n;
        _exit(127);
    }
    close(go[0]);
    close(err[1]);
    pid_t outer = 0;
    ssize_t got;
    do
    {
        got = (*pid > 0) ? read(err[0], &outer, sizeof(outer)) : 0;
    } while ((got < 0) && (EINTR == errno));
    if (own && (0 == mount(0, "/", 0, MS_REC | MS_PRIVATE, 0)))
    {
        // refused where the maker's /proc is not wholly visible: the maker's stays
        mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, 0);
    }
    bool told = (sizeof(outer) == (size_t)got) && (outer > 0) &&
                link.Send('p', std::to_string((long)outer) + " " + std::to_string((long)keeperOuter));
    bool started = false;
    std::string why = (*pid < 0) ? "fork: " + ErrorText(forkError) : std::string("the keeper could not tell the program's id");
    if (told && (1 == write(go[1], "g", 1)))
    {
        close(go[1]);
        ssize_t n;
        do
        {
            n = read(err[0], failed, sizeof(failed));
        } while ((n < 0) && (EINTR == errno));
        started = (0 == n);
        why = ((ssize_t)sizeof(failed) == n) && (failed[0] >= 0) && (failed[0] < 4)
                  ? std::string(Calls[failed[0]]) + ": " + ErrorText(failed[1])
                  : std::string("the program's start ended without a word");
    }
    else
    {
        close(go[1]);
    }
    close(err[0]);
    if (*pid > 0 && !started)
    {
        waitpid(*pid, 0, 0);
    }
    link.Send(started ? 's' : 'f', started ? std::string() : why);
    return started;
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
    /// whether the guard tries a user and PID namespace; why not when not
    bool namespaces;
    std::string offWhy;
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

/**
    One round of ending a tree: the live processes that descend from the
    root (with the session, also those of the root's session and group;
    without the tree, only those) are stopped, and once none of them runs,
    or after 50 rounds, all are killed: a stopped process starts no other,
    so none slips away between reading the table and the signal. How many
    were found.
*/
int
EndRound(pid_t root, bool withTree, bool withSession, int* rounds)
{
    const std::vector<ProcessEntry> table = ReadProcessTable();
    const std::vector<bool> below = withTree ? DescendsFrom(table, root) : std::vector<bool>(table.size());
    std::vector<pid_t> targets;
    bool running = false;
    for (size_t i = 0; i < table.size(); i++)
    {
        const ProcessEntry& p = table[i];
        if ((p.pid != (long)root) &&
            (below[i] || (withSession && (p.session == (long)root || p.group == (long)root))))
        {
            targets.push_back((pid_t)p.pid);
            running = running || (('T' != p.state) && ('t' != p.state));
        }
    }
    const bool end = !running || (++*rounds > 50);
    for (pid_t t : targets)
    {
        kill(t, end ? SIGKILL : SIGSTOP);
    }
    return (int)targets.size();
}

/**
    The end of a kept program: a grace to end by itself, then SIGTERM to
    all of it, then SIGKILL. The first process of a PID namespace signals
    all in it at once, and the kernel kills what is left when it ends.
    Elsewhere the group and every orphan get SIGTERM, and the whole tree,
    session and group are stopped and killed in rounds.
*/
void
EndKept(int sigFd, pid_t program, bool programEnded)
{
    const bool own = (1 == getpid());
    long long end = NowMs() + EndGrace;
    bool children = ReapAll(program, &programEnded);
    while (children && !programEnded && (NowMs() < end))
    {
        WaitForChildren(sigFd, (int)(end - NowMs()));
        children = ReapAll(program, &programEnded);
    }
    if (children)
    {
        if (own)
        {
            kill(-1, SIGTERM);
        }
        else
        {
            // the keeper holds SIGTERM: the group's signal does not end it
            killpg(getpid(), SIGTERM);
            SignalAll(SIGTERM, true);
        }
        end = NowMs() + KillGrace;
        while (children && (NowMs() < end))
        {
            WaitForChildren(sigFd, (int)(end - NowMs()));
            children = ReapAll(program, &programEnded);
        }
    }
    if (own)
    {
        return;
    }
    // the children of one killed come to the keeper and are found next
    // round. Bounded, against what the table does not show in time.
    int rounds = 0;
    end = NowMs() + 60000;
    while ((EndRound(getpid(), true, true, &rounds) > 0 || children) && (NowMs() < end))
    {
        WaitForChildren(sigFd, 10);
        children = ReapAll(program, &programEnded);
    }
}

int
KeeperMain(WorkerLink& link, void* data)
{
    const KeeperStart* start = (const KeeperStart*)data;
    const pid_t guard = getppid();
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
    const char* failed = (sigFd < 0)                                 ? "signalfd"
                         : (0 != prctl(PR_SET_CHILD_SUBREAPER, 1)) ? "prctl"
                         : (setsid() < 0)                            ? "setsid"
                                                                     : 0;
    if (failed)
    {
        link.Send('f', std::string(failed) + ": " + ErrorText(errno));
        return 1;
    }
    if (!SpawnKept(*start->program, *start->args, *start->options, link, &program))
    {
        return 1;
    }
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
                // a guard the program stopped would stay, stopped, once its maker is gone
                if ((guard > 1) && (getppid() == guard))
                {
                    kill(guard, SIGCONT);
                }
                return 0;
            }
        }
    }
    return 0;
}

/// how long after being told to end a keeper that is still there is
/// taken over: its own grace and kill grace, and one second more
const int TakeOverMs = EndGrace + KillGrace + 1000;

/// true when nothing live descends from the process
bool
NothingBelow(pid_t root)
{
    const std::vector<ProcessEntry> table = ReadProcessTable();
    const std::vector<bool> below = DescendsFrom(table, root);
    return below.end() == std::find(below.begin(), below.end(), true);
}

/// writes the whole text into the file; false with the call that failed
/// and its error in why. A file that is not there is fine when missingOk
bool
WriteText(const char* path, const std::string& text, bool missingOk, std::string* why)
{
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
    {
        if (missingOk && (ENOENT == errno))
        {
            return true;
        }
        *why = std::string("open ") + path + ": " + ErrorText(errno);
        return false;
    }
    const ssize_t n = write(fd, text.data(), text.size());
    const int e = errno;
    close(fd);
    if ((ssize_t)text.size() != n)
    {
        *why = std::string("write ") + path + ": " + ((n < 0) ? ErrorText(e) : std::string("cut short"));
        return false;
    }
    return true;
}

/**
    Makes a user and PID namespace for the next child of this process,
    which is the first of the PID namespace, with this user's ids mapped
    to themselves: 1 made, 0 refused by the kernel (or not tried), -1 made
    but unusable (its maps refused, as under a kernel that restricts user
    namespaces, or a /proc that is read-only), which this process cannot
    leave; why names what refused. The process is made not dumpable, so
    that nobody of its user reads the copy of its maker's memory it is.
*/
int
MakeNamespace(const KeeperStart& start, std::string* why)
{
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (!start.namespaces || (0 != unshare(CLONE_NEWUSER | CLONE_NEWPID)))
    {
        *why = start.namespaces ? "unshare: " + ErrorText(errno) : start.offWhy;
        prctl(PR_SET_DUMPABLE, 0);
        return 0;
    }
    // the maps of a process that is not dumpable are root's to write
    prctl(PR_SET_DUMPABLE, 1);
    const bool mapped = WriteText("/proc/self/setgroups", "deny", true, why) &&
                        WriteText("/proc/self/uid_map", std::to_string((unsigned long)uid) + " " +
                                                            std::to_string((unsigned long)uid) + " 1", false, why) &&
                        WriteText("/proc/self/gid_map", std::to_string((unsigned long)gid) + " " +
                                                            std::to_string((unsigned long)gid) + " 1", false, why);
    prctl(PR_SET_DUMPABLE, 0);
    return mapped ? 1 : -1;
}

/**
    The guard: forks the keeper (the first of a PID namespace of its own
    where the kernel allows) and, once the keeper has ended, ends what
    the keeper left (a killed keeper's orphans come here) and ends itself.
    When its maker is gone, the keeper has the time its maker would have
    given it; then the guard ends the whole tree, the keeper included.
    It tells its maker first: 'r' and the road ("n" for a namespace, else
    "s" and why not), or 'u' and why for a namespace made but unusable
    (its maker starts another guard without one), or 'f' and why it fails.
*/
int
GuardMain(WorkerLink& link, void* data)
{
    const pid_t maker = getppid();
    sigset_t held;
    sigemptyset(&held);
    for (int sig : KeptSignals)
    {
        if (SIGPIPE != sig)
        {
            sigaddset(&held, sig);
        }
    }
    sigaddset(&held, SIGUSR1);
    sigprocmask(SIG_BLOCK, &held, 0);
    sigset_t wake;
    sigemptyset(&wake);
    sigaddset(&wake, SIGCHLD);
    sigaddset(&wake, SIGUSR1);
    const int sigFd = signalfd(-1, &wake, SFD_CLOEXEC | SFD_NONBLOCK);
    if (sigFd < 0)
    {
        link.Send('f', "signalfd: " + ErrorText(errno));
        return 1;
    }
    std::string why;
    const int made = MakeNamespace(*(const KeeperStart*)data, &why);
    if (made < 0)
    {
        link.Send('u', why);
        return 1;
    }
    pid_t keeper = -1;
    const char* failed = !link.Send('r', (made > 0) ? std::string("n") : "s" + why) ? "send"
                         : (0 != prctl(PR_SET_PDEATHSIG, SIGUSR1))                   ? "prctl"
                         : (0 != prctl(PR_SET_CHILD_SUBREAPER, 1))                   ? "prctl"
                         : ((keeper = fork()) < 0)                                   ? "fork"
                                                                                     : 0;
    if (failed)
    {
        link.Send('f', std::string(failed) + ": " + ErrorText(errno));
        return 1;
    }
    if (0 == keeper)
    {
        // the link closing, not a signal, tells the keeper that its maker is gone
        prctl(PR_SET_PDEATHSIG, 0);
        _exit(KeeperMain(link, data));
    }
    link.Close();
    bool keeperEnded = false;
    long long endBy = 0;
    int rounds = 0;
    for (;;)
    {
        pid_t r;
        while ((r = waitpid(-1, 0, WNOHANG)) > 0)
        {
            keeperEnded |= (r == keeper);
        }
        if ((r < 0) && (ECHILD == errno))
        {
            return 0;
        }
        if ((0 == endBy) && (getppid() != maker))
        {
            endBy = NowMs() + TakeOverMs;
        }
        int wait = -1;
        if (keeperEnded || ((endBy > 0) && (NowMs() >= endBy)))
        {
            EndRound(getpid(), true, false, &rounds);
            wait = 10;
        }
        else if (endBy > 0)
        {
            wait = (int)(endBy - NowMs());
        }
        WaitForChildren(sigFd, wait);
    }
}

/// the state letter of the process in the table ('R', 'S', 'T', 'Z' …);
/// 0 when it is not there
char
StateOf(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof(path), "/proc/%ld/stat", (long)pid);
    FILE* f = fopen(path, "r");
    if (0 == f)
    {
        return 0;
    }
    char text[512] = { 0 };
    size_t n = fread(text, 1, sizeof(text) - 1, f);
    fclose(f);
    text[n] = 0;
    const char* tail = strrchr(text, ')');
    return (0 != tail && ' ' == tail[1]) ? tail[2] : 0;
}

/// true once the process has ended (its pidfd, else the table)
bool
HasEnded(int fd, pid_t pid)
{
    if (fd >= 0)
    {
        pollfd p = { fd, POLLIN, 0 };
        return 1 == poll(&p, 1, 0);
    }
    const char state = StateOf(pid);
    return 0 == state || 'Z' == state || 'X' == state;
}

/// true when the process is stopped
bool
IsStopped(pid_t pid)
{
    const char state = StateOf(pid);
    return 'T' == state || 't' == state;
}


void
CloseChild(Child& child)
{
    child.link.Close();
    for (int* fd : { &child.keeperFd, &child.guardFd })
    {
        if (*fd >= 0)
        {
            close(*fd);
            *fd = -1;
        }
    }
}

/**
    True once nothing of the child needs this process; under the lock.
    The guard ends what a killed keeper left; once nothing is below it, it
    is killed (it may be stopped) and reaped later. Past its time, the
    tree under the guard, or under the keeper when the guard is gone, is
    ended here, and its top last: the kernel keeps the orphans of the
    tree with a top that is there.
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
    if (0 != waitid(P_PID, (id_t)child.guard, &info, WEXITED | WNOHANG | WNOWAIT))
    {
        // not this process's child (a copy made by fork)
        CloseChild(child);
        return true;
    }
    const bool guardGone = (info.si_pid == child.guard);
    const bool keeperGone = HasEnded(child.keeperFd, child.keeper);
    // what is left of the keeper's session and group: no process takes
    // the id of a session or group that is there
    if (guardGone && keeperGone && (0 == EndRound(child.keeper, false, true, &child.rounds)))
    {
        waitpid(child.guard, 0, WNOHANG);
        CloseChild(child);
        return true;
    }
    if (guardGone && keeperGone)
    {
        return false;
    }
    if (!guardGone && keeperGone && NothingBelow(child.guard))
    {
        // a guard that is ending takes in no orphan of the keeper: once it
        // is gone (not reaped yet), the keeper's session and group are swept
        kill(child.guard, SIGKILL);
        siginfo_t gone;
        memset(&gone, 0, sizeof(gone));
        while ((0 != waitid(P_PID, (id_t)child.guard, &gone, WEXITED | WNOWAIT)) && (EINTR == errno))
        {
        }
        if (0 == EndRound(child.keeper, false, true, &child.rounds))
        {
            waitpid(child.guard, 0, WNOHANG);
            CloseChild(child);
            return true;
        }
        return false;
    }
    if (child.endBy > 0 && NowMs() >= child.endBy)
    {
        const pid_t top = guardGone ? child.keeper : child.guard;
        // the keeper's session is its own while the keeper is there
        if (0 == EndRound(top, true, guardGone, &child.rounds))
        {
            kill(top, SIGKILL);
        }
    }
    return false;
}

/// reaps the guards whose work is done; under the lock
void
ReapGuards()
{
    for (size_t i = 0; i < Unreaped.size();)
    {
        pid_t r = waitpid(Unreaped[i], 0, WNOHANG);
        if (r == Unreaped[i] || (r < 0 && ECHILD == errno))
        {
            Unreaped[i] = Unreaped.back();
            Unreaped.pop_back();
        }
        else
        {
            i++;
        }
    }
}

/// settles every kept program until none is left, waking when a keeper
/// or guard ends, when one's time is up, and at least every 200 ms
void
Watch()
{
    for (;;)
    {
        std::vector<pollfd> fds;
        int timeout = 200;
        {
            std::lock_guard<std::mutex> guard(DetachedLock);
            ReapGuards();
            bool kept = !Unreaped.empty();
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
                        timeout = (int)std::max(10LL, std::min((long long)timeout, c.endBy - NowMs()));
                    }
                    // one that has ended is watched by the clock
                    const bool keeperGone = HasEnded(c.keeperFd, c.keeper);
                    const bool guardGone = HasEnded(c.guardFd, c.guard);
                    if (keeperGone || guardGone || c.keeperFd < 0 || c.guardFd < 0)
                    {
                        timeout = std::min(timeout, 10);
                    }
                    else
                    {
                        fds.push_back({ c.keeperFd, POLLIN, 0 });
                        fds.push_back({ c.guardFd, POLLIN, 0 });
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
    Unreaped.clear();
    Watching = false;
}

/// the time a keeper has to report its started program
const int KeeperReplyMs = 60000;
/// the longest report of a guard or keeper
const size_t MaxReportBody = 512;
/// why a user namespace made here could not be used, once one was found
/// so: later starts go without (under DetachedLock)
std::string& UnusableNamespace = *new std::string;

/**
    Starts a program of its own group through a new guard: 1 started (the
    child and the road filled in), 0 not (why in report->error), -1 the
    guard made a user namespace it could not use (why in *unusable).
*/
int
StartKept(const KeeperStart& start, Child* child, SpawnReport* report, std::string* unusable)
{
    WorkerProcess guard;
    if (!StartWorker(GuardMain, (void*)&start, &guard))
    {
        report->error = std::string(guard.failed ? guard.failed : "fork") + ": " + ErrorText(errno);
        return 0;
    }
    const long long end = NowMs() + KeeperReplyMs;
    uint8_t kind = 0;
    std::string body;
    int got = guard.link.Receive(KeeperReplyMs, &kind, &body, MaxReportBody);
    if ((1 == got) && ('u' == kind))
    {
        *unusable = body;
        StopWorker(&guard);
        return -1;
    }
    if ((1 == got) && ('r' == kind) && !body.empty())
    {
        report->road = ('n' == body[0]) ? KeptInNamespace : KeptBySubreaper;
        report->roadWhy = body.substr(1);
        got = guard.link.Receive((int)std::max(0LL, end - NowMs()), &kind, &body, MaxReportBody);
    }
    long program = 0, keeper = 0;
    if ((1 != got) || ('p' != kind) || (2 != sscanf(body.c_str(), "%ld %ld", &program, &keeper)) || (program <= 0) ||
        (keeper <= 0))
    {
        report->error = ((1 == got) && ('f' == kind)) ? body
                        : (0 == got) ? std::string("the keeper did not answer in time")
                                     : std::string("the keeper process ended before the program started");
        report->road = KeptPlain;
        // the keeper sees its link close and ends what it started
        StopWorker(&guard);
        return 0;
    }
    // then whether the program runs: a keeper that the program has
    // stopped or killed by then tells it too
    const int keeperFd = (int)syscall(SYS_pidfd_open, (pid_t)keeper, 0);
    int r = 0;
    for (long long until = NowMs() + KeeperReplyMs; (0 == r) && (NowMs() < until);)
    {
        r = guard.link.Receive(10, &kind, &body, MaxReportBody);
        if ((0 == r) && (HasEnded(keeperFd, (pid_t)keeper) || IsStopped((pid_t)keeper)))
        {
            r = 2;
        }
    }
    if ((1 == r) && ('s' != kind))
    {
        report->error = body.empty() ? std::string("the program did not start") : body;
        report->road = KeptPlain;
        if (keeperFd >= 0)
        {
            close(keeperFd);
        }
        StopWorker(&guard);
        return 0;
    }
    child->keeperFd = keeperFd;
    child->pid = (pid_t)program;
    child->keeper = (pid_t)keeper;
    child->guard = (pid_t)guard.pid;
    child->guardFd = (int)syscall(SYS_pidfd_open, child->guard, 0);
    child->link = guard.link;
    return 1;
}
} // namespace

//------------------------------------------------------------------------------
bool
SpawnAndWait(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options,
             int* exitCode)
{
    pid_t pid;
    ReapChildren();
    std::string why;
    if (!Spawn(program, args, options, &pid, &why))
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
SpawnDetached(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options, int* id,
              SpawnReport* report)
{
    static std::once_flag forkHandlers;
    std::call_once(forkHandlers, [] { pthread_atfork(ForkPrepare, ForkParent, ForkChild); });
    ReapChildren();
    SpawnReport own;
    SpawnReport& told = report ? *report : own;
    told = SpawnReport();
    Child child;
    if (options.ownGroup)
    {
        if (program.empty())
        {
            told.error = "no program named";
            return false;
        }
        KeeperStart start = { &program, &args, &options, true, std::string() };
        {
            std::lock_guard<std::mutex> guard(DetachedLock);
            start.namespaces = Namespaces && UnusableNamespace.empty();
            start.offWhy = !Namespaces ? std::string("PID namespaces turned off in this process")
                                       : "a user namespace is made but not usable: " + UnusableNamespace;
        }
        std::string unusable;
        int started = StartKept(start, &child, &told, &unusable);
        if (started < 0)
        {
            // a process cannot leave the user namespace it made: a new
            // guard takes the road without
            {
                std::lock_guard<std::mutex> guard(DetachedLock);
                UnusableNamespace = unusable;
            }
            start.namespaces = false;
            start.offWhy = "a user namespace is made but not usable: " + unusable;
            started = StartKept(start, &child, &told, &unusable);
        }
        if (started <= 0)
        {
            return false;
        }
    }
    else if (!Spawn(program, args, options, &child.pid, &told.error))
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

void
AllowPidNamespaces(bool allow)
{
    std::lock_guard<std::mutex> guard(DetachedLock);
    Namespaces = allow;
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
    ReapGuards();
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

std::vector<bool>
DescendsFrom(const std::vector<ProcessEntry>& table, long ancestor)
{
    std::unordered_map<long, size_t> at;
    for (size_t i = 0; i < table.size(); i++)
    {
        at[table[i].pid] = i;
    }
    // 0 not known yet, 1 below the ancestor, 2 not
    std::vector<char> known(table.size(), 0);
    std::vector<size_t> chain;
    for (size_t i = 0; i < table.size(); i++)
    {
        chain.clear();
        size_t k = i;
        char answer = 2;
        for (;;)
        {
            if (known[k])
            {
                answer = known[k];
                break;
            }
            chain.push_back(k);
            const ProcessEntry& child = table[k];
            auto parent = at.find(child.ppid);
            if ((child.pid == ancestor) || (parent == at.end()) || (table[parent->second].start > child.start) ||
                (chain.size() > table.size()))
            {
                answer = 2;
                break;
            }
            if (child.ppid == ancestor)
            {
                answer = 1;
                break;
            }
            k = parent->second;
        }
        // every process on the way shares the answer; the ancestor itself is not below itself
        for (size_t c : chain)
        {
            known[c] = (table[c].pid == ancestor) ? 2 : answer;
        }
    }
    std::vector<bool> below(table.size());
    for (size_t i = 0; i < table.size(); i++)
    {
        below[i] = (1 == known[i]);
    }
    return below;
}

//------------------------------------------------------------------------------
void
KeepMemoryPrivate()
{
#if !HALVANE_ASAN
    prctl(PR_SET_DUMPABLE, 0);
#endif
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
