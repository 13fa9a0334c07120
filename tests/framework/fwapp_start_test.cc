//------------------------------------------------------------------------------
//  The framework's program started as a user starts it: the start-up checks
//  end it with a message and exit status 1, never with a fatal error.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "support/testpaths.h"

extern char** environ;

// kept to this file: the test files are compiled in batches
namespace fwapp_start_test
{

namespace
{
struct ProgramRun
{
    int status = -1;
    std::string output;
    bool timedOut = false;
};

/// runs fwapp with the arguments, without the variables named in drop, in
/// private runtime and data folders; stops it after the timeout
ProgramRun
RunFwapp(const std::vector<std::string>& args, const std::vector<std::string>& drop, int timeoutSeconds)
{
    ProgramRun run;
    std::string program = TestSupport::BuildDir() + "/apps/fwapp/fwapp";
    char runtime[] = "/tmp/fwapp_start_XXXXXX";
    if (!mkdtemp(runtime))
    {
        return run;
    }
    std::string out = std::string(runtime) + "/out.txt";
    std::vector<std::string> env;
    for (char** e = environ; *e; e++)
    {
        std::string v(*e);
        std::string name = v.substr(0, v.find('='));
        bool dropped = name == "ASAN_OPTIONS" || name == "XDG_RUNTIME_DIR" || name == "XDG_DATA_HOME";
        for (const std::string& d : drop)
        {
            dropped |= (name == d);
        }
        if (!dropped)
        {
            env.push_back(v);
        }
    }
    // SDL's system libraries leak by design: the child's leak check is off
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    env.push_back(std::string("XDG_RUNTIME_DIR=") + runtime);
    env.push_back(std::string("XDG_DATA_HOME=") + runtime + "/data");
    std::vector<char*> envp;
    for (std::string& e : env)
    {
        envp.push_back(e.data());
    }
    envp.push_back(0);
    std::vector<std::string> argStrings = args;
    argStrings.insert(argStrings.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : argStrings)
    {
        argv.push_back(a.data());
    }
    argv.push_back(0);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, 0, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (0 == rc)
    {
        auto start = std::chrono::steady_clock::now();
        while (0 == waitpid(pid, &run.status, WNOHANG))
        {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(timeoutSeconds))
            {
                run.timedOut = true;
                kill(pid, SIGKILL);
                waitpid(pid, &run.status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    std::ifstream f(out);
    std::stringstream ss;
    ss << f.rdbuf();
    run.output = ss.str();
    std::filesystem::remove_all(runtime);
    return run;
}
} // namespace

TEST(FrameworkProgramStart, WithoutADisplayTheCheckEndsItWithStatusOne)
{
    ProgramRun r = RunFwapp({}, { "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER" }, 60);
    ASSERT_FALSE(r.timedOut) << r.output;
    ASSERT_TRUE(WIFEXITED(r.status)) << "ended by a signal: " << r.output;
    EXPECT_EQ(1, WEXITSTATUS(r.status)) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("Cannot initialize OpenGL 3.3!")) << r.output;
    EXPECT_EQ(std::string::npos, r.output.find("*** ERROR ***")) << r.output;
}

}  // namespace fwapp_start_test
