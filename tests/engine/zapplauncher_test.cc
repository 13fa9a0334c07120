/*
 * Runs real system tools through zAppLauncher and checks the start, the exit status, the arguments
 * and the working folder. LaunchWait has the child's result when it returns, while Launch does not
 * wait, so its test polls Platform::ReapChildren before it looks for the file. touch serves as the
 * probe because each argument it receives becomes a file name.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "engine/tools/zapplauncher.h"
#include "platform/system/process.h"
#include "support/kernelfixture.h"

// kept to this file: the test files are compiled in batches
namespace zapplauncher_test
{

namespace
{
struct TempDir
{
    std::string path;
    TempDir()
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/halvane_launch_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::string cmd = "rm -rf '" + path + "'"; (void)system(cmd.c_str()); }
    bool Has(const std::string& name) const
    {
        struct stat st;
        return 0 == stat((path + "/" + name).c_str(), &st);
    }
};
} // namespace

TEST(AppLauncher, WaitsAndReportsTheExitStatus)
{
    struct Case { const char* exec; bool started; int exitCode; };
    // The return value tells whether the program started, not whether it succeeded: /bin/false
    // gives true with exit code 1. The -1 of the last row is never compared.
    for (Case c : { Case{"/bin/true", true, 0}, Case{"/bin/false", true, 1},
                    Case{"true", true, 0}, Case{"/nonexistent/tool", false, -1} })
    {
        zAppLauncher l;
        l.SetExecutable(c.exec);
        EXPECT_EQ(c.started, l.LaunchWait()) << c.exec;
        if (c.started)
        {
            EXPECT_EQ(c.exitCode, l.GetExitCode()) << c.exec;
        }
    }
}

TEST(AppLauncher, ArgumentsReachTheProgramWhole)
{
    TempDir dir;
    zAppLauncher l;
    l.SetExecutable("/usr/bin/touch");
    l.SetWorkingDirectory(dir.path.c_str());
    // a shell would split, expand or run these
    const char* names[] = { "two words.txt", "semi;colon $(echo x) `id` *.txt", "'quoted\"" };
    for (const char* n : names)
    {
        l.AddArgument(n);
    }
    ASSERT_TRUE(l.LaunchWait());
    EXPECT_EQ(0, l.GetExitCode());
    for (const char* n : names)
    {
        EXPECT_TRUE(dir.Has(n)) << n;
    }
    // Splitting "two words.txt" at its space would have left this file.
    EXPECT_FALSE(dir.Has("two"));

    // the same launcher again, in a folder that does not exist
    l.SetWorkingDirectory((dir.path + "/missing").c_str());
    EXPECT_FALSE(l.LaunchWait());
}

TEST(AppLauncher, LaunchReturnsAtOnceAndIsReaped)
{
    TempDir dir;
    zAppLauncher l;
    l.SetExecutable("/usr/bin/touch");
    l.AddArgument((dir.path + "/started").c_str());
    ASSERT_TRUE(l.Launch(0));
    // Waits at most 500 times 10 ms, about five seconds, and stops early once no child is left.
    for (int i = 0; i < 500 && Platform::ReapChildren() > 0; i++)
    {
        usleep(10000);
    }
    EXPECT_EQ(0, Platform::ReapChildren());
    EXPECT_TRUE(dir.Has("started"));

    // Without an executable Launch returns false, whereas LaunchWait ends the process.
    zAppLauncher none;
    EXPECT_FALSE(none.Launch(0));
    none.SetExecutable("/nonexistent/tool");
    EXPECT_FALSE(none.Launch(0));
}

class AppLauncherAssigns : public TestSupport::KernelFixture
{
};

TEST_F(AppLauncherAssigns, ExecutableAndFolderMayBeginWithAssigns)
{
    this->fs->SetAssign("sysbin", "/usr/bin");
    zAppLauncher l;
    l.SetExecutable("sysbin:touch");
    // The file turning up under the fixture's dir shows that this assign was resolved.
    l.SetWorkingDirectory("tst:");
    l.AddArgument("made here");
    ASSERT_TRUE(l.LaunchWait());
    EXPECT_EQ(0, l.GetExitCode());
    EXPECT_TRUE(std::filesystem::exists(this->dir / "made here"));

    l.SetExecutable("nosuchassign:touch");
    EXPECT_FALSE(l.LaunchWait());
}

TEST(AppLauncherDeathTest, WaitNeedsAnExecutable)
{
    // This style runs the test binary afresh for the dying statement instead of continuing in a
    // bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH({ zAppLauncher l; l.LaunchWait(); }, "IsEmpty");
}

}  // namespace zapplauncher_test
