#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "platform/system/process.h"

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
        std::ofstream(dir + "/xdg-open") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";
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
    // the arguments the opener got, once it has ended
    std::string Args()
    {
        for (int i = 0; i < 500 && ReapChildren() > 0; i++)
        {
            usleep(10000);
        }
        std::ifstream in(dir + "/xdg-open.args");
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

// A started program that still runs is ended and reaped; one that has
// ended, or an id this process never started, is left alone.
TEST(Process, EndChildEndsOnlyAStartedProgramThatRuns)
{
    int id = 0;
    ASSERT_TRUE(SpawnDetached("/bin/sh", { "-c", "exec sleep 60" }, SpawnOptions(), &id));
    ASSERT_GT(id, 0);
    EXPECT_EQ(1, ReapChildren());
    EXPECT_TRUE(EndChild(id));
    int running = 1;
    for (int i = 0; i < 1000 && running > 0; i++)
    {
        running = ReapChildren();
        if (running > 0)
        {
            usleep(2000);
        }
    }
    EXPECT_EQ(0, running);
    EXPECT_FALSE(EndChild(id));
    EXPECT_FALSE(EndChild((int)getpid()));
    EXPECT_FALSE(EndChild(0));
}
