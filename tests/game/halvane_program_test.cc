//------------------------------------------------------------------------------
//  The game program as a user starts it, under the test's display with
//  private data, state and runtime folders: "-novideo -map NAME" opens a
//  1024 x 768 window found by its exact title; asking the window to close
//  ends the program with status 0 and writes the shared profile.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "platform/window/window.h"

extern char** environ;

namespace
{
namespace fs = std::filesystem;

std::string
ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// the output of a shell command line
std::string
Capture(const std::string& cmd)
{
    std::string out;
    FILE* f = popen(cmd.c_str(), "r");
    if (!f)
    {
        return out;
    }
    char buf[256];
    while (fgets(buf, sizeof(buf), f))
    {
        out += buf;
    }
    pclose(f);
    return out;
}

bool
HaveTool(const char* name)
{
    return 0 == system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str());
}
} // namespace

TEST(HalvaneProgram, StartMapWindowIsFoundByTitleAndClosesCleanly)
{
    const char* buildDir = getenv("HALVANE_BUILD_DIR");
    const char* sourceDir = getenv("HALVANE_SOURCE_DIR");
    if (!Platform::DisplayAvailable() || !buildDir || !sourceDir || !HaveTool("xdotool") || !HaveTool("python3"))
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    char tmpl[] = "/tmp/halvane_program_XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    const fs::path root = tmpl;
    for (const char* d : { "data", "state", "runtime" })
    {
        fs::create_directories(root / d);
    }
    fs::permissions(root / "runtime", fs::perms::owner_all);

    std::vector<std::string> envStrings;
    for (char** e = environ; *e; e++)
    {
        std::string s(*e);
        std::string key = s.substr(0, s.find('='));
        if (key != "XDG_DATA_HOME" && key != "XDG_STATE_HOME" && key != "XDG_RUNTIME_DIR" && key != "ASAN_OPTIONS")
        {
            envStrings.push_back(s);
        }
    }
    envStrings.push_back("XDG_DATA_HOME=" + (root / "data").string());
    envStrings.push_back("XDG_STATE_HOME=" + (root / "state").string());
    envStrings.push_back("XDG_RUNTIME_DIR=" + (root / "runtime").string());
    // SDL's system libraries leak by design: the child's leak check is off
    envStrings.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    for (std::string& e : envStrings)
    {
        envp.push_back(e.data());
    }
    envp.push_back(0);

    std::string program = std::string(buildDir) + "/apps/halvane/halvane";
    std::vector<std::string> args = { program, "-novideo", "-map", "'river_duel'" };
    std::vector<char*> argv;
    for (std::string& a : args)
    {
        argv.push_back(a.data());
    }
    argv.push_back(0);
    const fs::path out = root / "out.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    ASSERT_EQ(0, posix_spawn(&pid, program.c_str(), &actions, 0, argv.data(), envp.data()));
    posix_spawn_file_actions_destroy(&actions);

    // the window, by its exact title, once the program shows it
    const std::string title = "^Halvane - 0\\.1\\.\\.2010-03-30-12\\.12\\.01-Release$";
    std::string window;
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 1200 && window.empty() && !ended; i++)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        window = Capture("xdotool search --name '" + title + "' 2>/dev/null | head -n 1");
        while (!window.empty() && ('\n' == window.back() || ' ' == window.back()))
        {
            window.pop_back();
        }
        ended = (pid == waitpid(pid, &status, WNOHANG));
    }
    ASSERT_FALSE(ended) << ReadAll(out);
    ASSERT_FALSE(window.empty()) << ReadAll(out);
    // the start map's window is windowed and 1024 x 768 whatever the profile says
    std::string geometry = Capture("xdotool getwindowgeometry " + window);
    EXPECT_NE(std::string::npos, geometry.find("1024x768")) << geometry;

    // the match's profile ("editor") is opened once its level is loaded; closing before
    // that leaves no profile whose settings Close could write
    for (int i = 0; i < 1200 && !fs::exists(root / "data/Halvane/profiles/editor/game.db4"); i++)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // closed as a window manager's close button does
    std::string close = "python3 '" + std::string(sourceDir) + "/scripts/close_window.py' " + window;
    EXPECT_EQ(0, system(close.c_str()));
    for (int i = 0; i < 1200 && !ended; i++)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ended = (pid == waitpid(pid, &status, WNOHANG));
    }
    if (!ended)
    {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(ended) << ReadAll(out);
    EXPECT_TRUE(WIFEXITED(status) && 0 == WEXITSTATUS(status)) << ReadAll(out);

    // Close copied the profile over the shared one, which the next start
    // reads; "-map" changed the window of this run only, not the setting
    std::string shared = ReadAll(root / "data/Halvane/profiles/profile.xml");
    EXPECT_NE(std::string::npos, shared.find("Fullscreen=\"true\"")) << shared;
    EXPECT_NE(std::string::npos, shared.find("ScreenWidth=\"1024\"")) << shared;
    // the map's textures were found through the texture-set assigns
    EXPECT_EQ(std::string::npos, ReadAll(out).find("couldn't load texture file 'fallbackTex:"));
    // the hot-seat match was running: leaving it kept it for continuing
    std::string kept = ReadAll(root / "data/Halvane/profiles/editor/continue.hvs");
    EXPECT_NE(std::string::npos, kept.find("SessionType=\"Editor\"")) << ReadAll(out);
    EXPECT_NE(std::string::npos, kept.find("river_duel")) << kept.substr(0, 400);
    fs::remove_all(root);
}

//------------------------------------------------------------------------------
namespace
{
/// the game program with a fresh home and data, state and runtime folders
class ProgramRun
{
public:
    explicit ProgramRun(const char* tag)
    {
        std::string tmpl = std::string("/tmp/halvane_") + tag + "_XXXXXX";
        this->root = mkdtemp(tmpl.data());
        for (const char* d : { "home", "data", "state", "runtime" })
        {
            fs::create_directories(this->root / d);
        }
        fs::permissions(this->root / "runtime", fs::perms::owner_all);
    }
    ~ProgramRun()
    {
        if (this->pid > 0 && !this->ended)
        {
            kill(this->pid, SIGKILL);
            waitpid(this->pid, &this->status, 0);
        }
        fs::remove_all(this->root);
    }
    /// starts the program; false when it could not be started
    bool Start(std::vector<std::string> args)
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; e++)
        {
            std::string s(*e);
            std::string key = s.substr(0, s.find('='));
            if (key != "HOME" && key != "XDG_DATA_HOME" && key != "XDG_STATE_HOME" && key != "XDG_RUNTIME_DIR" &&
                key != "ASAN_OPTIONS")
            {
                env.push_back(s);
            }
        }
        for (const char* d : { "HOME=home", "XDG_DATA_HOME=data", "XDG_STATE_HOME=state", "XDG_RUNTIME_DIR=runtime" })
        {
            std::string s(d);
            env.push_back(s.substr(0, s.find('=') + 1) + (this->root / s.substr(s.find('=') + 1)).string());
        }
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
        std::vector<char*> envp;
        for (std::string& e : env)
        {
            envp.push_back(e.data());
        }
        envp.push_back(0);
        const std::string program = std::string(getenv("HALVANE_BUILD_DIR")) + "/apps/halvane/halvane";
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (std::string& a : args)
        {
            argv.push_back(a.data());
        }
        argv.push_back(0);
        const fs::path out = this->root / "out.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const bool ok = 0 == posix_spawn(&this->pid, program.c_str(), &actions, 0, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return ok;
    }
    bool Ended()
    {
        this->ended = this->ended || (this->pid == waitpid(this->pid, &this->status, WNOHANG));
        return this->ended;
    }
    /// waits for the window, then for the file to exist; the window id, empty when none came
    std::string WaitForWindow(const fs::path& file)
    {
        std::string window;
        for (int i = 0; i < 1200 && !this->Ended() && (window.empty() || !fs::exists(file)); i++)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (window.empty())
            {
                window = Capture("xdotool search --name '^Halvane - 0\\.1\\.\\.2010-03-30-12\\.12\\.01-Release$' 2>/dev/null | head -n 1");
                while (!window.empty() && ('\n' == window.back() || ' ' == window.back()))
                {
                    window.pop_back();
                }
            }
        }
        return window;
    }
    /// closes the window as a window manager's close button does; the exit status, -1 when it did not end
    int Close(const std::string& window)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::string close = "python3 '" + std::string(getenv("HALVANE_SOURCE_DIR")) + "/scripts/close_window.py' " + window;
        if (0 != system(close.c_str()))
        {
            return -1;
        }
        for (int i = 0; i < 1200 && !this->Ended(); i++)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return this->Ended() && WIFEXITED(this->status) ? WEXITSTATUS(this->status) : -1;
    }
    std::string Output() const { return ReadAll(this->root / "out.txt"); }

    fs::path root;
    pid_t pid = 0;
    int status = 0;
    bool ended = false;
};

bool
CanRunProgram()
{
    return Platform::DisplayAvailable() && getenv("HALVANE_BUILD_DIR") && getenv("HALVANE_SOURCE_DIR") &&
           HaveTool("xdotool") && HaveTool("python3");
}
} // namespace

TEST(HalvaneProgram, TheEditorProfileStartsWithItsDefaultsAndBecomesTheSharedProfile)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    ProgramRun run("editor");
    ASSERT_TRUE(run.Start({ "-novideo", "-map", "'river_duel'", "-profile", "editor" }));
    const fs::path profiles = run.root / "data/Halvane/profiles";
    const std::string window = run.WaitForWindow(profiles / "editor/game.db4");
    ASSERT_FALSE(window.empty()) << run.Output();
    EXPECT_EQ(0, run.Close(window)) << run.Output();

    const std::string xml = ReadAll(profiles / "editor/profile.xml");
    EXPECT_NE(std::string::npos, xml.find("<Profile ")) << xml;
    for (const char* attr : { "MusicVolume=\"0.200000\"", "EffectVolume=\"0.200000\"", "ScreenWidth=\"1024\"",
                              "ScreenHeight=\"768\"", "ShowShadows=\"true\"" })
    {
        EXPECT_NE(std::string::npos, xml.find(attr)) << attr << " in " << xml;
    }
    for (const char* folder : { "editor/export/data/tables/db/set0", "editor/export/ai", "editor/save" })
    {
        EXPECT_TRUE(fs::is_directory(profiles / folder)) << folder;
    }
    EXPECT_TRUE(fs::exists(profiles / "editor/export/data/tables/db/set0/damage.xml"));
    const std::string cmp = "cmp -s '" + (profiles / "profile.xml").string() + "' '" + (profiles / "editor/profile.xml").string() + "'";
    EXPECT_EQ(0, system(cmp.c_str())) << ReadAll(profiles / "profile.xml");
}

TEST(HalvaneProgram, AFreePlayMatchFileOnTheCommandLineIsRefused)
{
    if (!CanRunProgram())
    {
        GTEST_SKIP() << "needs a display, the build folder, xdotool and python3";
    }
    ProgramRun run("dropped");
    const fs::path match = run.root / "saved.hvs";
    fs::copy_file(std::string(getenv("HALVANE_SOURCE_DIR")) + "/tests/data/gamekernel/handwritten.hvs", match);
    ASSERT_TRUE(run.Start({ "-novideo", match.string() }));
    const std::string window = run.WaitForWindow(run.root / "data/Halvane/profiles");
    ASSERT_FALSE(window.empty()) << run.Output();
    EXPECT_EQ(0, run.Close(window)) << run.Output();
    const std::string out = run.Output();
    EXPECT_NE(std::string::npos, out.find("refused: SessionType 'Freeplay' is not a remote match")) << out;
    EXPECT_FALSE(fs::exists(run.root / "data/Halvane/multiplayer_sessions/saved.hvs"));
}
