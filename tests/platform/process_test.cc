#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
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
