#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <vector>
#include <fstream>
#include <sstream>
#include <string>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include "platform/system/process.h"
#include "platform/net/socket.h"
#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include "support/waitgone.h"

using namespace Platform;

namespace
{
// a folder with a stand-in "xdg-open" that writes its arguments, one per
// line, to a file; put first in PATH while it lives
struct FakeOpener
{
    std::string dir;
    std::string oldPath;
    FakeOpener()
    {
        char tmpl[] = "/tmp/halvane_open_XXXXXX";
        dir = mkdtemp(tmpl);
        std::ofstream(dir + "/xdg-open")
            << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n";
        chmod((dir + "/xdg-open").c_str(), 0755);
        const char* p = getenv("PATH");
        oldPath = p ? p : "";
        setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
    }
    ~FakeOpener()
    {
        setenv("PATH", oldPath.c_str(), 1);
        std::string cmd = "rm -rf '" + dir + "'";
        (void)system(cmd.c_str());
    }
    // the arguments the opener got, once it has written them all
    std::string Args()
    {
        const std::string path = dir + "/xdg-open.args";
        for (int i = 0; i < 120000 && access(path.c_str(), F_OK) != 0; i++)
        {
            usleep(1000);
        }
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};
} // namespace

TEST(Process, OpenDocumentPassesTheTargetAsOneArgument)
{
    struct Case { const char* target; const char* got; };
    const Case cases[] = {
        { "/home/u/my maps/a b.hvs", "/home/u/my maps/a b.hvs\n" },
        { "http://127.0.0.1/x?a=1&b=$(id)", "http://127.0.0.1/x?a=1&b=$(id)\n" },
        { "--version", "./--version\n" },   // never read as an option
    };
    for (const Case& c : cases)
    {
        FakeOpener opener;
        ASSERT_TRUE(OpenDocument(c.target));
        EXPECT_EQ(c.got, opener.Args()) << c.target;
    }
    EXPECT_FALSE(OpenDocument(""));
}

TEST(Process, SignalledProgramsReportTheSignal)
{
    int code = 0;
    ASSERT_TRUE(SpawnAndWait("/bin/sh", { "-c", "kill -9 $$" }, SpawnOptions(), &code));
    EXPECT_EQ(128 + 9, code);
    ASSERT_TRUE(SpawnAndWait("/bin/sh", { "-c", "exit 7" }, SpawnOptions(), &code));
    EXPECT_EQ(7, code);
}

//------------------------------------------------------------------------------
#include <csignal>
#include "platform/system/worker.h"

namespace
{
// answers each message with its body reversed; "spin" spins in one call
// that never returns, "crash" dies of a fault, "open" counts its
// descriptors beside the standard streams
int
EchoWorker(WorkerLink& link, void*)
{
    for (;;)
    {
        uint8_t kind = 0;
        std::string body;
        if (1 != link.Receive(-1, &kind, &body, 4 << 20))
        {
            return 0;
        }
        if ("spin" == body)
        {
            volatile unsigned long n = 0;
            for (;;)
            {
                n = n + 1;
            }
        }
        if ("crash" == body)
        {
            raise(SIGSEGV);
        }
        if ("open" == body)
        {
            int open = 0;
            for (int fd = 3; fd < 1024; fd++)
            {
                open += (fcntl(fd, F_GETFD) >= 0) ? 1 : 0;
            }
            body = std::to_string(open);
        }
        link.Send(kind, std::string(body.rbegin(), body.rend()));
    }
}
} // namespace

// A worker answers over its link, holds none of its maker's descriptors,
// and is cut off however it is busy; one that dies is seen as a closed link.
TEST(Worker, AnswersIsCutOffAndDiesQuietly)
{
    int extra = open("/dev/null", O_RDONLY);
    WorkerProcess w;
    ASSERT_TRUE(StartWorker(EchoWorker, 0, &w));
    close(extra);
    EXPECT_GT(w.pid, 0);
    uint8_t kind = 0;
    std::string body;
    ASSERT_TRUE(w.link.Send('x', "hello"));
    ASSERT_EQ(1, w.link.Receive(30000, &kind, &body, 1 << 20));
    EXPECT_EQ('x', kind);
    EXPECT_EQ("olleh", body);
    // a message larger than a socket's buffer goes through whole
    std::string big(1 << 20, 'a');
    big[0] = 'b';
    ASSERT_TRUE(w.link.Send('y', big));
    ASSERT_EQ(1, w.link.Receive(30000, &kind, &body, 4 << 20));
    EXPECT_EQ(big.size(), body.size());
    EXPECT_EQ('b', body.back());
    // beside the standard streams, its link only
    ASSERT_TRUE(w.link.Send('z', "open"));
    ASSERT_EQ(1, w.link.Receive(30000, &kind, &body, 1 << 20));
    EXPECT_EQ("1", body);
    EXPECT_GT(ProcessResidentBytes(w.pid), 0u);
    // spinning in one call: nothing comes, and it is killed at once
    ASSERT_TRUE(w.link.Send('x', "spin"));
    EXPECT_EQ(0, w.link.Receive(100, &kind, &body, 1 << 20));
    // a stop that waited for the call to end would never return
    const int spinning = w.pid;
    StopWorker(&w);
    EXPECT_EQ(-1, kill(spinning, 0)) << "the spinning worker is still there";
    EXPECT_EQ(-1, w.pid);
    EXPECT_FALSE(w.link.IsOpen());

    // a fault ends it without a report; its link closes
    ASSERT_TRUE(StartWorker(EchoWorker, 0, &w));
    ASSERT_TRUE(w.link.Send('x', "crash"));
    EXPECT_EQ(-1, w.link.Receive(30000, &kind, &body, 1 << 20));
    StopWorker(&w);
    // a message over the receiver's bound breaks the link
    ASSERT_TRUE(StartWorker(EchoWorker, 0, &w));
    ASSERT_TRUE(w.link.Send('x', std::string(100, 'q')));
    EXPECT_EQ(-1, w.link.Receive(30000, &kind, &body, 10));
    StopWorker(&w);
}

namespace
{
using TestSupport::InOwnPidNamespace;
using TestSupport::OuterPid;
using TestSupport::WaitGone;

// the parent of a process, from its status; 0 when it is gone
int
ParentOf(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t tail = text.rfind(')');
    char state = 0;
    int ppid = 0;
    return (std::string::npos != tail && 2 == sscanf(text.c_str() + tail + 1, " %c %d", &state, &ppid)) ? ppid : 0;
}

// a pipe in the file system a started program writes a line into
struct Fifo
{
    std::string dir;
    std::string path;
    int fd = -1;
    Fifo()
    {
        char tmpl[] = "/tmp/halvane_fifo_XXXXXX";
        dir = mkdtemp(tmpl);
        path = dir + "/line";
        mkfifo(path.c_str(), 0600);
        // read and write: opening it to write never waits, and it never ends
        fd = open(path.c_str(), O_RDWR | O_NONBLOCK);
    }
    ~Fifo()
    {
        close(fd);
        unlink(path.c_str());
        rmdir(dir.c_str());
    }
    // the next line (a hang guard of two minutes)
    std::string Line()
    {
        std::string line;
        char c = 0;
        for (;;)
        {
            pollfd p = { fd, POLLIN, 0 };
            if (1 != poll(&p, 1, 120000) || 1 != read(fd, &c, 1))
            {
                return line;
            }
            if ('\n' == c)
            {
                return line;
            }
            line += c;
        }
    }
};
} // namespace

// A started program that still runs is ended and reaped; one that has
// ended, or an id this process never started, is left alone.
TEST(Process, EndChildEndsOnlyAStartedProgramThatRuns)
{
    int id = 0;
    ASSERT_TRUE(SpawnDetached("/bin/sh", { "-c", "exec sleep 60" }, SpawnOptions(), &id));
    ASSERT_GT(id, 0);
    EXPECT_EQ(0, ChildGroup(id));
    EXPECT_TRUE(EndChild(id));
    EXPECT_TRUE(WaitGone(id));
    EXPECT_FALSE(EndChild(id));
    EXPECT_FALSE(EndChild((int)getpid()));
    EXPECT_FALSE(EndChild(0));
}

namespace
{
// the ids a started program wrote, as this process sees them
std::vector<int>
OuterPids(const std::string& text)
{
    std::istringstream line(text);
    std::vector<int> pids;
    for (int pid = 0; line >> pid;)
    {
        pids.push_back(OuterPid(pid));
    }
    return pids;
}

// the roads a program of its own group takes: its own PID namespace,
// where the kernel gives one, and that of a kernel that refuses
struct Road
{
    bool pidNamespace;
    explicit Road(bool pidNamespace) : pidNamespace(pidNamespace) { AllowPidNamespaces(pidNamespace); }
    ~Road() { AllowPidNamespaces(true); }
};

// the default road must start the program: one that fails is a fault
// (both roads are then tried, and fail), not a road to leave out
std::vector<bool>
Roads()
{
    SpawnOptions options;
    options.ownGroup = true;
    int id = 0;
    SpawnReport report;
    const bool started = SpawnDetached("/bin/sh", { "-c", "exit 0" }, options, &id, &report);
    EXPECT_TRUE(started) << "the default road fails: " << report.error;
    const bool given = !started || (KeptInNamespace == report.road);
    EXPECT_EQ(given, report.roadWhy.empty()) << report.roadWhy;
    static bool said = false;
    if (!given && !said)
    {
        said = true;
        printf("the default road is without namespaces: %s\n", report.roadWhy.c_str());
    }
    WaitGone(id);
    return given ? std::vector<bool>{ true, false } : std::vector<bool>{ false };
}

// ms left of the 9 s after the moment
int
LeftOfNine(std::chrono::steady_clock::time_point since)
{
    return 9000 - (int)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
                      .count();
}

// In a mount namespace of its own with /proc read-only (the kernel makes
// a user namespace there, but its maps cannot be written), starts a
// program of its own group twice; for each start, tab-separated: started,
// road, why of the road, error, whether the keeper has a PID namespace
// of its own, the id the program wrote and whether it ended. 'x'
// and why when the mount namespace cannot be made
int
StartsUnderReadOnlyProc(WorkerLink& link, void*)
{
    if ((0 != unshare(CLONE_NEWNS)) || (0 != mount(0, "/", 0, MS_REC | MS_PRIVATE, 0)) ||
        (0 != mount(0, "/proc", 0, MS_REMOUNT | MS_BIND | MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC, 0)))
    {
        link.Send('x', strerror(errno));
        return 0;
    }
    for (int start = 0; start < 2; start++)
    {
        std::string told;
        {
            // gone before the answer: the maker may stop this process then
            Fifo fifo, go;
            SpawnOptions options;
            options.ownGroup = true;
            int id = 0;
            SpawnReport report;
            const bool started = SpawnDetached(
                "/bin/sh", { "-c", "echo $$ > \"$0\"; read x < \"$1\"", fifo.path, go.path }, options, &id, &report);
            std::string line, ended;
            bool own = false;
            if (started)
            {
                own = InOwnPidNamespace(ChildGroup(id));
                line = fifo.Line();
                // it ends once it has read a line
                ended = ((3 == write(go.fd, "go\n", 3)) && WaitGone(id)) ? "ended" : "runs on";
            }
            told = std::to_string(started) + "\t" + std::to_string((int)report.road) + "\t" + report.roadWhy + "\t" +
                   report.error + "\t" + std::to_string(own) + "\t" + line + "\t" + ended;
        }
        link.Send('s', told);
    }
    return 0;
}

// the tab-separated fields, empty ones included
std::vector<std::string>
Fields(const std::string& text)
{
    std::vector<std::string> fields(1);
    for (char c : text)
    {
        if ('\t' == c)
        {
            fields.emplace_back();
        }
        else
        {
            fields.back() += c;
        }
    }
    return fields;
}
} // namespace

// Where the kernel makes the user and PID namespace but refuses its use
// (here its maps, under a /proc that is read-only), the namespace is
// given up before the program starts: the program starts on the road
// without namespaces, which names why, and runs; a later start
// takes that road at once, with the same reason.
TEST(Process, AProgramStartsWhereTheNamespaceIsMadeButUnusable)
{
    WorkerProcess w;
    ASSERT_TRUE(StartWorker(StartsUnderReadOnlyProc, 0, &w));
    for (int start = 0; start < 2; start++)
    {
        SCOPED_TRACE(start ? "the second start" : "the first start");
        uint8_t kind = 0;
        std::string body;
        ASSERT_EQ(1, w.link.Receive(120000, &kind, &body, 4096));
        if ('x' == kind)
        {
            StopWorker(&w);
            GTEST_SKIP() << "no mount namespace with /proc read-only here: " << body;
        }
        const std::vector<std::string> f = Fields(body);
        ASSERT_EQ(7u, f.size()) << body;
        if (0 == f[2].rfind("unshare:", 0))
        {
            StopWorker(&w);
            GTEST_SKIP() << "the kernel refuses the user namespace itself: " << f[2];
        }
        EXPECT_EQ("1", f[0]) << "not started: " << f[3];
        EXPECT_EQ(std::to_string((int)KeptBySubreaper), f[1]);
        EXPECT_EQ("a user namespace is made but not usable: open /proc/self/setgroups: Read-only file system", f[2]);
        EXPECT_EQ("", f[3]);
        EXPECT_EQ("0", f[4]) << "the keeper is in a PID namespace of its own";
        EXPECT_LT(0, atoi(f[5].c_str())) << "the program wrote no line";
        EXPECT_EQ("ended", f[6]);
    }
    StopWorker(&w);
}

namespace
{
// as a user without privileges that may have one process: starts a program
// of its own group and sends why it did not start
int
StartsWithoutProcesses(WorkerLink& link, void*)
{
    rlimit one = { 1, 1 };
    if ((0 != setgroups(0, 0)) || (0 != setgid(65534)) || (0 != setuid(65534)) || (0 != setrlimit(RLIMIT_NPROC, &one)))
    {
        link.Send('x', strerror(errno));
        return 0;
    }
    SpawnOptions options;
    options.ownGroup = true;
    SpawnReport report;
    const bool started = SpawnDetached("/bin/sh", { "-c", "exit 0" }, options, 0, &report);
    link.Send('s', std::string(started ? "started" : "") + report.error);
    return 0;
}
} // namespace

// A program that cannot be started says why, the call that failed and its
// error, on both roads and for a plain start.
TEST(Process, AStartThatFailsSaysWhy)
{
    Fifo place;
    const std::string plain = place.dir + "/not_executable";
    std::ofstream(plain) << "#!/bin/sh\nexit 0\n";
    chmod(plain.c_str(), 0644);
    const std::string noShell = place.dir + "/no_interpreter";
    std::ofstream(noShell) << "#!/halvane/no/shell\n";
    chmod(noShell.c_str(), 0755);
    const struct
    {
        std::string program;
        const char* workDir;
        bool ownGroup;
        const char* why;
    } cases[] = {
        { "/halvane/no/program", "", true, "execv: No such file or directory" },
        { plain, "", true, "execv: Permission denied" },
        { noShell, "", true, "execv: No such file or directory" },
        { "halvane-no-program", "", true, "execvp: No such file or directory" },
        { "/bin/sh", "/halvane/no/folder", true, "chdir: No such file or directory" },
        { "", "", true, "no program named" },
        { "/halvane/no/program", "", false, "posix_spawn: No such file or directory" },
        { "/bin/sh", "/halvane/no/folder", false, "posix_spawn: No such file or directory" },
    };
    // a folder of PATH that is not this user's to search would answer EACCES
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", "/usr/bin:/bin", 1);
    for (bool pidNamespace : Roads())
    {
        Road road(pidNamespace);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.program + " in '" + c.workDir + "'" + (c.ownGroup ? ", of its own group" : "") +
                         (pidNamespace ? ", in a PID namespace" : ", without one"));
            SpawnOptions options;
            options.ownGroup = c.ownGroup;
            options.workDir = c.workDir;
            int id = 0;
            SpawnReport report;
            EXPECT_FALSE(SpawnDetached(c.program, { "-c", "exit 0" }, options, &id, &report));
            EXPECT_EQ(c.why, report.error);
            EXPECT_EQ(KeptPlain, report.road);
            EXPECT_EQ(0, id);
        }
    }
    setenv("PATH", path.c_str(), 1);
    unlink(plain.c_str());
    unlink(noShell.c_str());
}

// A program of its own group whose guard process cannot be made says so.
TEST(Process, AStartWithoutAProcessToSpareSaysWhy)
{
    WorkerProcess w;
    ASSERT_TRUE(StartWorker(StartsWithoutProcesses, 0, &w));
    uint8_t kind = 0;
    std::string body;
    ASSERT_EQ(1, w.link.Receive(120000, &kind, &body, 4096));
    StopWorker(&w);
    if ('x' == kind)
    {
        GTEST_SKIP() << "no user without privileges here: " << body;
    }
    EXPECT_EQ("fork: Resource temporarily unavailable", body);
}

// A program of its own group ends whole: one that ignores SIGTERM, one that
// leaves a grandchild running in a session of its own, and one that leaves
// such a grandchild and ends; its keeper takes the orphan in and is reaped
// last, leaving no zombie. On both roads.
TEST(Process, AProgramOfItsOwnGroupEndsWithAllItStarted)
{
    const struct
    {
        const char* name;
        const char* script;
        bool endsItself;
    } cases[] = {
        { "ignores SIGTERM", "trap '' TERM; echo $$ > \"$0\"; exec sleep 600", false },
        { "a grandchild in its own session",
          "setsid sleep 600 </dev/null >/dev/null 2>&1 & echo $$ $! > \"$0\"; exec sleep 600", false },
        // ends once the line is read
        { "a grandchild left behind",
          "setsid sleep 600 </dev/null >/dev/null 2>&1 & echo $$ $! > \"$0\"; read x < \"$1\"; exit 0", true },
    };
    for (bool pidNamespace : Roads())
    {
        Road road(pidNamespace);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (pidNamespace ? ", in a PID namespace" : ", without one"));
            Fifo fifo, go;
            SpawnOptions options;
            options.ownGroup = true;
            int id = 0;
            SpawnReport report;
            ASSERT_TRUE(SpawnDetached("/bin/sh", { "-c", c.script, fifo.path, go.path }, options, &id, &report));
            const int keeper = ChildGroup(id);
            ASSERT_GT(keeper, 0);
            EXPECT_NE((int)getpgrp(), keeper);
            EXPECT_EQ(pidNamespace, InOwnPidNamespace(keeper));
            EXPECT_EQ(pidNamespace ? KeptInNamespace : KeptBySubreaper, report.road) << report.roadWhy;
            std::vector<int> pids = OuterPids(fifo.Line());
            ASSERT_FALSE(pids.empty());
            const int program = pids[0];
            const int grandchild = pids.size() > 1 ? pids[1] : 0;
            ASSERT_EQ(id, program);
            if (c.endsItself)
            {
                ASSERT_EQ(3, write(go.fd, "go\n", 3));
                ASSERT_TRUE(WaitGone(program));
                // the orphan is the keeper's, and the program counts as running
                EXPECT_EQ(keeper, ParentOf(grandchild));
                EXPECT_EQ(keeper, ChildGroup(id));
            }
            else
            {
                EXPECT_EQ(keeper, (int)getpgid(program));
                EXPECT_EQ(keeper, ParentOf(program));
            }
            EXPECT_TRUE(EndChild(id));
            EXPECT_TRUE(WaitGone(program));
            if (grandchild > 0)
            {
                EXPECT_TRUE(WaitGone(grandchild));
            }
            EXPECT_TRUE(WaitGone(keeper));
            EXPECT_EQ(0, ChildGroup(id));
            EXPECT_EQ(-1, waitpid(keeper, 0, WNOHANG)) << "the keeper was not reaped";
        }
    }
}

// When the program that started it is gone without ending it, the keeper
// ends the program; the guard above it does, within 9 s, when the program
// has stopped its keeper (which one in a PID namespace cannot).
TEST(Process, AProgramOfItsOwnGroupEndsWhenItsStarterIsGone)
{
    const struct
    {
        const char* name;
        std::string script;
    } cases[] = {
        { "runs on", "echo $$ > \"$0\"; exec sleep 600" },
        { "has stopped its keeper", "kill -STOP $PPID; until [ $PPID = 1 ] || [ \"$(cut -d' ' -f3 /proc/$PPID/stat)\" = T ]; "
                                    "do :; done; echo $$ > \"$0\"; exec sleep 600" },
    };
    for (bool pidNamespace : Roads())
    {
        Road road(pidNamespace);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (pidNamespace ? ", in a PID namespace" : ", without one"));
            Fifo fifo;
            const std::vector<std::string> args = { "-c", c.script, fifo.path };
            WorkerProcess starter;
            ASSERT_TRUE(StartWorker(
                // stays until it is killed
                [](WorkerLink& link, void* data) -> int {
                    SpawnOptions options;
                    options.ownGroup = true;
                    if (!SpawnDetached("/bin/sh", *(const std::vector<std::string>*)data, options))
                    {
                        return 1;
                    }
                    uint8_t kind = 0;
                    std::string body;
                    return link.Receive(-1, &kind, &body, 16);
                },
                (void*)&args, &starter));
            const int program = OuterPid(atoi(fifo.Line().c_str()));
            ASSERT_GT(program, 0);
            EXPECT_EQ(pidNamespace, InOwnPidNamespace(program));
            const auto gone = std::chrono::steady_clock::now();
            StopWorker(&starter);
            EXPECT_TRUE(WaitGone(program, LeftOfNine(gone)));
        }
    }
}

namespace
{
// pidfds of every live process below the ancestor
std::vector<int>
PidfdsBelow(int ancestor)
{
    const std::vector<ProcessEntry> table = ReadProcessTable();
    const std::vector<bool> below = DescendsFrom(table, ancestor);
    std::vector<int> fds;
    for (size_t i = 0; i < table.size(); i++)
    {
        const int fd = below[i] ? (int)syscall(SYS_pidfd_open, (pid_t)table[i].pid, 0) : -1;
        if (fd >= 0)
        {
            fds.push_back(fd);
        }
    }
    return fds;
}

// a link of a chain: the next link in a session of its own, up to the
// fifth, which writes its id; then forks without end, each child in a
// session of its own
const char* const ChainLink = "#!/bin/sh\n"
                              "if [ \"$1\" -lt 4 ]; then setsid \"$0\" $(($1 + 1)) \"$2\" </dev/null >/dev/null 2>&1 &\n"
                              "else echo $$ > \"$2\"; fi\n"
                              "while :; do setsid true; done\n";
} // namespace

// A program that kills its keeper or its guard, or stops its keeper, or
// forks without end in sessions of its own, ends all the same, with all
// it started, within 9 s of being told to end: in a PID namespace of its
// own it reaches neither, and elsewhere the guard above a killed keeper
// ends what it held, this process the whole tree of a keeper that does
// not answer, and the session and group of a keeper and guard both gone.
// In a PID namespace nothing it does reaches this process, its group or
// anything outside (which elsewhere it could kill).
TEST(Process, AProgramThatKillsOrStopsItsKeeperEndsAllTheSame)
{
    // $0 the line, $1 a line once this process has the ids (or, for
    // those that wait for it, once the program is told to end), $2 this
    // process's group, $3 this process, $4 a link of a chain
    const struct
    {
        const char* name;
        const char* script;
        /// what goes without a PID namespace
        bool killsKeeper;
        bool killsGuard;
        /// the kills come once the program is told to end
        bool onceTold;
        /// the line ends in exit codes of kills aimed outside, not ids
        int codes;
        bool inNamespaceOnly;
        /// what is waited for: the ids it wrote, or all below the keeper
        /// once the line is there
        bool allBelow;
    } cases[] = {
        { "kills its keeper",
          "sleep 600 & a=$!; setsid sleep 600 </dev/null >/dev/null 2>&1 & echo $$ $a $! > \"$0\"; read x < \"$1\"; "
          "kill -KILL $PPID; exec sleep 600",
          true, false, false, 0, false, false },
        // the line once the keeper has stopped
        { "stops its keeper",
          "sleep 600 & a=$!; setsid sleep 600 </dev/null >/dev/null 2>&1 & b=$!; kill -STOP $PPID; "
          "until [ $PPID = 1 ] || [ \"$(cut -d' ' -f3 /proc/$PPID/stat)\" = T ]; do :; done; echo $$ $a $b > \"$0\"; "
          "exec sleep 600",
          false, false, false, 0, false, false },
        // a child in the keeper's group, one in a group of its own
        { "kills its guard and then its keeper",
          "sleep 600 & a=$!; python3 -c 'import os; os.setpgid(0, 0); os.execvp(\"sleep\", [\"sleep\", \"600\"])' & "
          "echo $$ $a $! > \"$0\"; g=$(cut -d' ' -f4 /proc/$PPID/stat); read x < \"$1\"; "
          "[ \"$g\" -gt 1 ] && kill -KILL $g; kill -KILL $PPID; exec sleep 600",
          true, true, false, 0, false, false },
        { "kills its keeper and then its guard once told to end",
          "trap '' TERM; sleep 600 & a=$!; "
          "python3 -c 'import os; os.setpgid(0, 0); os.execvp(\"sleep\", [\"sleep\", \"600\"])' & "
          "echo $$ $a $! > \"$0\"; g=$(cut -d' ' -f4 /proc/$PPID/stat); read x < \"$1\"; kill -KILL $PPID; "
          "[ \"$g\" -gt 1 ] && kill -KILL $g; exec sleep 600",
          true, true, true, 0, false, false },
        { "forks without end in sessions of its own", "exec \"$4\" 0 \"$0\"", false, false, false, 0, false, true },
        // the kills at every process it may are answered by its own end
        { "kills the game's group, stops the game and kills all it may",
          "kill -KILL -$2; a=$?; kill -STOP $3; b=$?; echo $$ $a $b > \"$0\"; kill -KILL -1; exec sleep 600", false,
          false, false, 2, true, false },
    };
    for (bool pidNamespace : Roads())
    {
        Road road(pidNamespace);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (pidNamespace ? ", in a PID namespace" : ", without one"));
            if (c.inNamespaceOnly && !pidNamespace)
            {
                // it would end this process
                continue;
            }
            Fifo fifo, told;
            const std::string chain = fifo.dir + "/chain";
            std::ofstream(chain) << ChainLink;
            chmod(chain.c_str(), 0755);
            SpawnOptions options;
            options.ownGroup = true;
            int id = 0;
            ASSERT_TRUE(SpawnDetached("/bin/sh",
                                      { "-c", c.script, fifo.path, told.path, std::to_string(getpgrp()),
                                        std::to_string(getpid()), chain },
                                      options, &id));
            const int keeper = ChildGroup(id);
            ASSERT_GT(keeper, 0);
            const int guard = ParentOf(keeper);
            ASSERT_GT(guard, 0);
            std::istringstream line(fifo.Line());
            std::vector<int> pids;
            for (int pid = 0; line >> pid;)
            {
                pids.push_back(pid);
            }
            ASSERT_LT((size_t)c.codes, pids.size());
            for (size_t i = pids.size() - c.codes; i < pids.size(); i++)
            {
                EXPECT_NE(0, pids[i]) << "a kill outside its namespace went through";
            }
            pids.resize(pids.size() - c.codes);
            for (int& pid : pids)
            {
                pid = OuterPid(pid);
            }
            std::vector<int> fds;
            if (c.allBelow)
            {
                // the program, five links and what they fork
                fds = PidfdsBelow(keeper);
                EXPECT_LE(5u, fds.size());
            }
            else
            {
                ASSERT_EQ(id, pids[0]);
                for (int pid : pids)
                {
                    fds.push_back((int)syscall(SYS_pidfd_open, (pid_t)pid, 0));
                    EXPECT_GE(fds.back(), 0) << pid << " has ended";
                }
            }
            if (!c.onceTold)
            {
                ASSERT_EQ(3, write(told.fd, "go\n", 3));
            }
            if (!pidNamespace && c.killsGuard && !c.onceTold)
            {
                ASSERT_TRUE(WaitGone(guard));
            }
            if (!pidNamespace && c.killsKeeper && !c.onceTold)
            {
                ASSERT_TRUE(WaitGone(keeper));
            }
            const auto start = std::chrono::steady_clock::now();
            EndChild(id);
            if (c.onceTold)
            {
                ASSERT_EQ(3, write(told.fd, "go\n", 3));
            }
            for (int fd : fds)
            {
                pollfd p = { fd, POLLIN, 0 };
                EXPECT_EQ(1, poll(&p, 1, std::max(0, LeftOfNine(start)))) << "a process runs 9 s after its end";
                close(fd);
            }
            EXPECT_TRUE(WaitGone(keeper));
            EXPECT_TRUE(WaitGone(guard));
            // the program is let go once nothing of it is left; its guard ends
            // last, while this process looks
            while ((0 != ChildGroup(id)) && (LeftOfNine(start) > 0))
            {
                ReapChildren();
                poll(0, 0, 5);
            }
            EXPECT_EQ(0, ChildGroup(id));
            EXPECT_EQ(-1, waitpid(keeper, 0, WNOHANG)) << "the keeper was not reaped";
            unlink(chain.c_str());
        }
    }
}

namespace
{
// as a user without privileges: starts the program of its own group that
// connects to a listener here and answers with the standing of its peer
int
PeerStandingAsNobody(WorkerLink& link, void* data)
{
    const std::string& script = *(const std::string*)data;
    if ((0 != setgroups(0, 0)) || (0 != setgid(65534)) || (0 != setuid(65534)))
    {
        return 100;
    }
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(at);
    if ((0 != bind(listener, (sockaddr*)&at, sizeof(at))) || (0 != listen(listener, 4)) ||
        (0 != getsockname(listener, (sockaddr*)&at, &size)))
    {
        return 101;
    }
    SpawnOptions options;
    options.ownGroup = true;
    int id = 0;
    if (!SpawnDetached("/usr/bin/python3", { "-c", script, std::to_string(ntohs(at.sin_port)) }, options, &id))
    {
        return 102;
    }
    pollfd p = { listener, POLLIN, 0 };
    const int peer = (1 == poll(&p, 1, 120000)) ? accept(listener, 0, 0) : -1;
    const int standing = (peer >= 0) ? (int)SocketPeerStanding(peer, ChildGroup(id)) : -1;
    link.Send('s', std::to_string(standing));
    EndChild(id);
    WaitGone(id);
    return 0;
}
} // namespace

// A program that makes itself not dumpable hides its descriptors from a
// game of the same user without privileges, on both roads: its connection
// is told apart as hidden, not as one from outside.
TEST(Process, AProgramThatHidesItsDescriptorsIsSeenAsHidden)
{
    const char* const connects = "import socket, sys\n"
                                 "s = socket.create_connection(('127.0.0.1', int(sys.argv[1])))\n"
                                 "s.recv(1)\n";
    const char* const hides = "import ctypes\n"
                              "ctypes.CDLL(None).prctl(4, 0, 0, 0, 0)\n";
    for (bool pidNamespace : Roads())
    {
        Road road(pidNamespace);
        for (bool hidden : { false, true })
        {
            SCOPED_TRACE(std::string(hidden ? "not dumpable" : "dumpable") +
                         (pidNamespace ? ", in a PID namespace" : ", without one"));
            std::string script = std::string(hidden ? hides : "") + connects;
            WorkerProcess game;
            ASSERT_TRUE(StartWorker(PeerStandingAsNobody, &script, &game));
            uint8_t kind = 0;
            std::string body;
            ASSERT_EQ(1, game.link.Receive(120000, &kind, &body, 16));
            const int expected = hidden ? PeerHidden : PeerInSession;
            EXPECT_EQ(std::to_string(expected), body);
            StopWorker(&game);
        }
    }
}
