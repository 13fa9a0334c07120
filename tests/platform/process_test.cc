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

// A program of its own group ends whole: one that ignores SIGTERM, one that
// leaves a grandchild running in a session of its own, and one that leaves
// such a grandchild and ends; its keeper takes the orphan in and is reaped
// last, leaving no zombie.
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
        { "a grandchild left behind", "setsid sleep 600 </dev/null >/dev/null 2>&1 & echo $$ $! > \"$0\"; exit 0", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fifo fifo;
        SpawnOptions options;
        options.ownGroup = true;
        int id = 0;
        ASSERT_TRUE(SpawnDetached("/bin/sh", { "-c", c.script, fifo.path }, options, &id));
        const int keeper = ChildGroup(id);
        ASSERT_GT(keeper, 0);
        EXPECT_NE((int)getpgrp(), keeper);
        std::istringstream line(fifo.Line());
        int program = 0, grandchild = 0;
        line >> program >> grandchild;
        ASSERT_EQ(id, program);
        if (c.endsItself)
        {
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

// When the program that started it is gone without ending it, the keeper
// ends the program; the guard above it does, within 9 s, when the program
// has stopped its keeper.
TEST(Process, AProgramOfItsOwnGroupEndsWhenItsStarterIsGone)
{
    const struct
    {
        const char* name;
        std::string script;
    } cases[] = {
        { "runs on", "echo $$ > \"$0\"; exec sleep 600" },
        { "has stopped its keeper", "kill -STOP $PPID; until [ \"$(cut -d' ' -f3 /proc/$PPID/stat)\" = T ]; do :; done; "
                                    "echo $$ > \"$0\"; exec sleep 600" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fifo fifo;
        const std::vector<std::string> args = { "-c", c.script, fifo.path };
        WorkerProcess starter;
        ASSERT_TRUE(StartWorker(
            [](WorkerLink&, void* data) -> int {
                SpawnOptions options;
                options.ownGroup = true;
                return SpawnDetached("/bin/sh", *(const std::vector<std::string>*)data, options) ? 0 : 1;
            },
            (void*)&args, &starter));
        const int program = atoi(fifo.Line().c_str());
        ASSERT_GT(program, 0);
        const auto gone = std::chrono::steady_clock::now();
        StopWorker(&starter);
        EXPECT_TRUE(WaitGone(program, 9000 - (int)std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::steady_clock::now() - gone).count()));
    }
}

// A program that kills its keeper, or stops it, ends all the same, with
// all it started (a child in a session of its own too), within 9 s of
// being told to end: the guard above a killed keeper ends what it held,
// and this process the whole tree of a keeper that does not answer.
TEST(Process, AProgramThatKillsOrStopsItsKeeperEndsAllTheSame)
{
    const struct
    {
        const char* name;
        const char* script;
        bool stops;
    } cases[] = {
        { "kills its keeper",
          "sleep 600 & a=$!; setsid sleep 600 </dev/null >/dev/null 2>&1 & echo $$ $a $! > \"$0\"; kill -KILL $PPID; "
          "exec sleep 600",
          false },
        // the line once the keeper has stopped
        { "stops its keeper",
          "sleep 600 & a=$!; setsid sleep 600 </dev/null >/dev/null 2>&1 & b=$!; kill -STOP $PPID; "
          "until [ \"$(cut -d' ' -f3 /proc/$PPID/stat)\" = T ]; do :; done; echo $$ $a $b > \"$0\"; exec sleep 600",
          true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fifo fifo;
        SpawnOptions options;
        options.ownGroup = true;
        int id = 0;
        ASSERT_TRUE(SpawnDetached("/bin/sh", { "-c", c.script, fifo.path }, options, &id));
        const int keeper = ChildGroup(id);
        ASSERT_GT(keeper, 0);
        std::istringstream line(fifo.Line());
        std::vector<int> pids;
        for (int pid = 0; line >> pid;)
        {
            pids.push_back(pid);
        }
        ASSERT_EQ(3u, pids.size());
        ASSERT_EQ(id, pids[0]);
        if (!c.stops)
        {
            ASSERT_TRUE(WaitGone(keeper));
        }
        const auto told = std::chrono::steady_clock::now();
        EndChild(id);
        for (int pid : pids)
        {
            const int left = 9000 - (int)std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - told).count();
            EXPECT_TRUE(WaitGone(pid, left)) << pid << " runs 9 s after its end";
        }
        EXPECT_TRUE(WaitGone(keeper));
        // the program is let go once nothing of it is left; its guard ends
        // last, while this process looks
        for (int left = 1; 0 != ChildGroup(id) && left > 0;)
        {
            ReapChildren();
            poll(0, 0, 5);
            left = 9000 - (int)std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - told).count();
        }
        EXPECT_EQ(0, ChildGroup(id));
        EXPECT_EQ(-1, waitpid(keeper, 0, WNOHANG)) << "the keeper was not reaped";
    }
}
