#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <chrono>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "engine/gfx2/zdisplaymode2.h"
#include "engine/util/zstartupchecker.h"
#include "platform/system/instance.h"

// kept to this file: the test files are compiled in batches
namespace zstartupchecker_test
{

namespace
{
const char* const Message = "Cannot start 'Checker' because it is already\nrunning in another desktop session!";

// a private runtime folder and environment variables restored afterwards
class StartupChecker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/halvane_rt_XXXXXX";
        this->runtimeDir = mkdtemp(tmpl);
        this->Save("XDG_RUNTIME_DIR");
        setenv("XDG_RUNTIME_DIR", this->runtimeDir.c_str(), 1);
    }
    void TearDown() override
    {
        for (auto& [name, value] : this->saved)
        {
            if (value.first)
            {
                setenv(name.c_str(), value.second.c_str(), 1);
            }
            else
            {
                unsetenv(name.c_str());
            }
        }
        std::string cmd = "rm -rf '" + this->runtimeDir + "'";
        (void)system(cmd.c_str());
    }
    void Save(const char* name)
    {
        const char* v = getenv(name);
        this->saved.push_back({ name, { v != 0, v ? v : "" } });
    }
    bool Check(zStartupChecker& c, std::string* stderrText)
    {
        zDisplayMode2 mode("Checker Window", 0, 0, 640, 480);
        ::testing::internal::CaptureStderr();
        bool r = c.CheckAlreadyRunning("Halvane Tests", "Checker/1", mode, "Checker", Message);
        *stderrText = ::testing::internal::GetCapturedStderr();
        return r;
    }
    std::string runtimeDir;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved;
};

// The first copy, in a child process: takes the lock, reports whether it
// was first, then answers raise requests (with a window when hasWindow)
// until the parent closes the pipe.
pid_t
StartFirstCopy(bool hasWindow, int* reportFd, int* holdFd)
{
    int report[2], hold[2];
    if (pipe(report) != 0 || pipe(hold) != 0)
    {
        return -1;
    }
    pid_t pid = fork();
    if (pid == 0)
    {
        close(report[0]);
        close(hold[1]);
        {
            zStartupChecker c;
            zDisplayMode2 mode("Checker Window", 0, 0, 640, 480);
            char first = c.CheckAlreadyRunning("Halvane Tests", "Checker/1", mode, "Checker", Message) ? '0' : '1';
            (void)!write(report[1], &first, 1);
            auto raise = [](const char* title, void* ctx) -> bool
            { return *(bool*)ctx && 0 == strcmp(title, "Checker Window"); };
            for (;;)
            {
                struct pollfd p = { hold[0], POLLIN, 0 };
                if (poll(&p, 1, 5) > 0)
                {
                    break;
                }
                c.PollRaiseRequests(raise, &hasWindow);
            }
        }
        _exit(0);
    }
    close(report[1]);
    close(hold[0]);
    *reportFd = report[0];
    *holdFd = hold[1];
    return pid;
}
} // namespace

TEST_F(StartupChecker, SecondCopyFindsTheFirst)
{
    for (bool hasWindow : { true, false })
    {
        int reportFd, holdFd;
        pid_t pid = StartFirstCopy(hasWindow, &reportFd, &holdFd);
        ASSERT_GT(pid, 0);
        char first = 0;
        ASSERT_EQ(1, read(reportFd, &first, 1));
        EXPECT_EQ('1', first);

        std::string err;
        {
            zStartupChecker second;
            EXPECT_TRUE(this->Check(second, &err));
            EXPECT_FALSE(second.HoldsInstanceLock());
        }
        // a raised window replaces the box; stderr says why this copy ends, in one line
        const char* said = hasWindow ? "'Checker/1' is already running; the first window was raised\n"
                                     : "Cannot start 'Checker' because it is already running in another desktop session!\n";
        EXPECT_EQ(said, err);

        close(holdFd);
        close(reportFd);
        int status = 0;
        ASSERT_EQ(pid, waitpid(pid, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && 0 == WEXITSTATUS(status));
    }

    // the first copy has ended: the next one passes and holds the lock
    std::string err;
    zStartupChecker third;
    EXPECT_FALSE(this->Check(third, &err));
    EXPECT_TRUE(third.HoldsInstanceLock());
    EXPECT_EQ("", err);
}

TEST_F(StartupChecker, LockFilesStayInsideTheRuntimeFolder)
{
    std::string err;
    {
        zStartupChecker c;
        EXPECT_FALSE(this->Check(c, &err));
        EXPECT_EQ(0, access((this->runtimeDir + "/Halvane_Tests_Checker_1.lock").c_str(), F_OK));
        EXPECT_EQ(0, access((this->runtimeDir + "/Halvane_Tests_Checker_1.sock").c_str(), F_OK));
    }
    // the socket goes with the checker
    EXPECT_NE(0, access((this->runtimeDir + "/Halvane_Tests_Checker_1.sock").c_str(), F_OK));

    // an unusable runtime folder falls back to a private temporary folder
    this->Save("TMPDIR");
    setenv("XDG_RUNTIME_DIR", "relative/path", 1);
    setenv("TMPDIR", this->runtimeDir.c_str(), 1);
    zStartupChecker c2;
    EXPECT_FALSE(this->Check(c2, &err));
    EXPECT_TRUE(c2.HoldsInstanceLock());
    std::string priv = this->runtimeDir + "/halvane-" + std::to_string(getuid());
    EXPECT_EQ(0, access((priv + "/Halvane_Tests_Checker_1.lock").c_str(), F_OK));
}

TEST_F(StartupChecker, AFolderTakenBySomebodyElseStillGivesACheck)
{
    // the temporary folder's "halvane-<uid>" is open to everybody, as if
    // another user had made it first
    this->Save("TMPDIR");
    this->Save("XDG_CACHE_HOME");
    setenv("XDG_RUNTIME_DIR", "relative/path", 1);
    setenv("TMPDIR", this->runtimeDir.c_str(), 1);
    setenv("XDG_CACHE_HOME", (this->runtimeDir + "/cache").c_str(), 1);
    std::string taken = this->runtimeDir + "/halvane-" + std::to_string(getuid());
    ASSERT_EQ(0, mkdir(taken.c_str(), 0777));
    ASSERT_EQ(0, chmod(taken.c_str(), 0777));
    std::string err;
    zStartupChecker first;
    EXPECT_FALSE(this->Check(first, &err));
    EXPECT_NE(std::string::npos, err.find("not using it")) << err;
    EXPECT_TRUE(first.HoldsInstanceLock());
    EXPECT_EQ(0, access((this->runtimeDir + "/cache/halvane-instance/Halvane_Tests_Checker_1.lock").c_str(), F_OK));
    EXPECT_NE(0, access((taken + "/Halvane_Tests_Checker_1.lock").c_str(), F_OK));
    // and a second copy is found there
    zStartupChecker second;
    EXPECT_TRUE(this->Check(second, &err));
}

TEST_F(StartupChecker, RaiseRequestsNeverWaitForABusyCopy)
{
    // the running copy holds the lock but does not answer; its queue of
    // requests is full
    bool running = false;
    Platform::InstanceLock* lock = Platform::InstanceLockAcquire("busy", &running);
    ASSERT_NE(nullptr, lock);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    std::string path = Platform::InstanceFolder() + "/busy.sock";
    ASSERT_LT(path.size(), sizeof(addr.sun_path));
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    std::vector<int> queued;
    for (int i = 0; i < 64; i++)
    {
        int s = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (0 != connect(s, (sockaddr*)&addr, sizeof(addr)))
        {
            close(s);
            break;
        }
        queued.push_back(s);
    }
    EXPECT_LT(queued.size(), 64u);
    // a request that waited would wait out its two minutes; the test gives
    // up after one, and the end of the lock then ends such a wait
    auto asks = std::async(std::launch::async, [] {
        const bool first = Platform::InstanceRequestRaise("busy", "Checker Window", 120000);
        const bool second = Platform::InstanceRequestRaise("busy", "Checker Window", 120000);
        return first || second;
    });
    EXPECT_EQ(std::future_status::ready, asks.wait_for(std::chrono::minutes(1)))
        << "a raise request waited for the busy copy";
    for (int s : queued)
    {
        close(s);
    }
    Platform::InstanceLockRelease(lock);
    EXPECT_FALSE(asks.get());
}

TEST_F(StartupChecker, DeviceProbesFailWithTheirMessage)
{
    this->Save("SDL_AUDIODRIVER");
    this->Save("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
    zStartupChecker c;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(c.CheckDirect3D("Checker", "Cannot initialize Direct3D!"));
    EXPECT_FALSE(c.CheckDirectSound("Checker", "Cannot initialize DirectSound!"));
    std::string err = ::testing::internal::GetCapturedStderr();
    // each message with the probe's reason on its line
    EXPECT_EQ(0u, err.find("Cannot initialize Direct3D! (")) << err;
    const size_t sound = err.find("\nCannot initialize DirectSound! (");
    ASSERT_NE(std::string::npos, sound) << err;
    EXPECT_NE(std::string::npos, err.substr(0, sound).find("no_such_driver")) << err;
    EXPECT_NE(std::string::npos, err.substr(sound).find("no_such_driver")) << err;
    EXPECT_EQ(2, std::count(err.begin(), err.end(), '\n')) << err;
}

TEST_F(StartupChecker, DeviceProbesPassOnAWorkingMachine)
{
    const char* display = getenv("DISPLAY");
    if (!display || !display[0])
    {
        GTEST_SKIP() << "no display (run under xvfb-run)";
    }
    this->Save("SDL_AUDIODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    zStartupChecker c;
    EXPECT_TRUE(c.CheckDirect3D("Checker", "Cannot initialize Direct3D!"));
    EXPECT_TRUE(c.CheckDirectSound("Checker", "Cannot initialize DirectSound!"));
    // a second round after the first closed everything
    EXPECT_TRUE(c.CheckDirect3D("Checker", "Cannot initialize Direct3D!"));
}

}  // namespace zstartupchecker_test
