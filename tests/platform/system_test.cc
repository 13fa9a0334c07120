#include <gtest/gtest.h>
#include "platform/console/stdio.h"
#include "platform/system/crashreport.h"
#include "platform/system/messagebox.h"
#include "platform/system/sanitizer.h"
#include "platform/system/sysinfo.h"
#include "platform/threading/thread.h"
#include "platform/window/window.h"
#include "support/programrun.h"
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <csignal>
#include <pthread.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct NameProbe
{
    std::string systemName;
    uint32_t id = 0;
    std::atomic<bool> done{false};
};

void
NameProc(void* arg)
{
    NameProbe* p = (NameProbe*)arg;
    Platform::SetCurrentThreadName("ThisNameIsLongerThanFifteen");
    char buf[64] = { 0 };
    pthread_getname_np(pthread_self(), buf, sizeof(buf));
    p->systemName = buf;
    p->id = Platform::CurrentThreadId();
    volatile char deep[100 * 1024];
    memset((char*)deep, 0, sizeof(deep));
    p->done = true;
}
} // namespace

TEST(PlatformThread, TinyStacksAreRaisedAndNamesCut)
{
    EXPECT_GE(Platform::MinThreadStackSize(), (size_t)PTHREAD_STACK_MIN);
    NameProbe probe;
    Platform::ThreadHandle* h = Platform::CreateThread(NameProc, &probe, 1, 1);
    ASSERT_NE(nullptr, h);
    Platform::JoinThread(h);
    EXPECT_TRUE(probe.done);
    EXPECT_EQ("ThisNameIsLonge", probe.systemName);
    EXPECT_NE(0u, probe.id);
    EXPECT_NE(Platform::CurrentThreadId(), probe.id);
}

TEST(PlatformSystem, CrashReportFile)
{
    char dir[] = "/tmp/halvane_crashXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    std::string path = std::string(dir) + "/app_2010-03-30_14-05-09.dmp";
    ASSERT_TRUE(Platform::WriteCrashReport(path.c_str(), 11, "the note"));
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    EXPECT_NE(std::string::npos, text.find("signal: 11 (SIGSEGV)\nnote:\nthe note\nbacktrace:\n")) << text;
    unlink(path.c_str());
    rmdir(dir);
    EXPECT_FALSE(Platform::WriteCrashReport((std::string(dir) + "/gone/x.dmp").c_str(), 0, 0));
    EXPECT_FALSE(Platform::WriteCrashReport("", 0, 0));
}

TEST(PlatformSystem, MessageBoxWritesStderrWhenHeadless)
{
    ASSERT_TRUE(getenv("HALVANE_NO_MESSAGEBOX") == nullptr || !Platform::MessageBoxesEnabled());
    std::string saved = getenv("HALVANE_NO_MESSAGEBOX") ? getenv("HALVANE_NO_MESSAGEBOX") : "";
    setenv("HALVANE_NO_MESSAGEBOX", "1", 1);
    EXPECT_FALSE(Platform::MessageBoxesEnabled());
    testing::internal::CaptureStderr();
    Platform::ShowMessageBox("TITLE", "line one", false);
    Platform::ShowMessageBox("TITLE", "already shown", false, true);
    EXPECT_EQ("line one\n", testing::internal::GetCapturedStderr());
    if (saved.empty()) unsetenv("HALVANE_NO_MESSAGEBOX");
}

// A box shown once the window layer runs (SDL turns SIGTERM into a quit
// event then) still ends with its program, and its window goes too: the
// box is drawn by a process of its own.
TEST(PlatformSystem, AMessageBoxGoesWhenItsProgramIsEnded)
{
    if (!Platform::DisplayAvailable() || !TestSupport::HaveTool("xwininfo"))
    {
        GTEST_SKIP() << "needs a display and xwininfo";
    }
    const std::string title = "box of " + std::to_string(getpid());
    auto shown = [&] {
        return "0" != TestSupport::RunCommand("xwininfo -root -tree 2>/dev/null | grep -c '\"" + title + "\": '");
    };
    const pid_t program = fork();
    ASSERT_LE(0, program);
    if (0 == program)
    {
        unsetenv("HALVANE_NO_MESSAGEBOX");
        std::string error;
        if (!Platform::StartVideo(&error))
        {
            _exit(2);
        }
        Platform::ShowMessageBox(title.c_str(), "waits for its OK", false, true);
        _exit(3);
    }
    const bool up = TestSupport::WaitUntil(shown, 60.0);
    kill(program, up ? SIGTERM : SIGKILL);
    int status = 0;
    const bool ended =
        TestSupport::WaitUntil([&] { return program == waitpid(program, &status, WNOHANG); }, 30.0);
    if (!ended)
    {
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
    }
    ASSERT_TRUE(up) << "no box came";
    EXPECT_TRUE(ended && WIFSIGNALED(status) && SIGTERM == WTERMSIG(status)) << "the box held its program: " << status;
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !shown(); }, 30.0)) << "the box outlived its program";
}

// present only when the sanitizer's runtime is linked in
extern "C" void __asan_init() __attribute__((weak));

// The macro says what the build is, whichever compiler made it; under the
// sanitizer its allocator serves the large blocks too, so that it checks
// and scans them.
TEST(PlatformSystem, SanitizerMacroMatchesTheBuild)
{
    EXPECT_EQ(HALVANE_ASAN != 0, &__asan_init != nullptr);
    void* large = Platform::HeapAllocate(4 * Platform::LargeHeapBlock);
    ASSERT_NE(nullptr, large);
    // a block the platform maps itself lies at no multiple of 8
    EXPECT_EQ(HALVANE_ASAN != 0, 0 == ((uintptr_t)large & 7));
    if (HALVANE_ASAN)
    {
        EXPECT_EQ(0u, Platform::HeapBytesMapped());
    }
    Platform::HeapRelease(large);
}

TEST(PlatformSystem, MachineFacts)
{
    EXPECT_GE(Platform::ProcessorCount(), 1);
    char path[512];
    ASSERT_TRUE(Platform::ExecutablePath(path, sizeof(path)));
    EXPECT_NE(nullptr, strstr(path, "platform_tests"));
    char small[4];
    EXPECT_FALSE(Platform::ExecutablePath(small, sizeof(small)));
    Platform::LocalTime t = Platform::GetLocalTime();
    EXPECT_GE(t.year, 2020);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
}

TEST(PlatformConsole, NonBlockingStdin)
{
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    int saved = dup(0);
    dup2(fds[0], 0);
    char buf[16];
    EXPECT_EQ(0, Platform::StdinReadAvailable(buf, sizeof(buf)));
    ASSERT_EQ(3, write(fds[1], "abc", 3));
    EXPECT_EQ(3, Platform::StdinReadAvailable(buf, sizeof(buf)));
    close(fds[1]);
    EXPECT_EQ(-1, Platform::StdinReadAvailable(buf, sizeof(buf)));
    dup2(saved, 0);
    close(saved);
    close(fds[0]);
}
