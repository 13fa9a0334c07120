#include <gtest/gtest.h>
#include "platform/console/stdio.h"
#include "platform/system/crashreport.h"
#include "platform/system/messagebox.h"
#include "platform/system/sysinfo.h"
#include "platform/threading/thread.h"
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pthread.h>
#include <sstream>
#include <string>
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
