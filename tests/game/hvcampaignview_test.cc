//------------------------------------------------------------------------------
//  The game program walking through a campaign chapter from the menus,
//  under the test's display with private data, state and runtime folders:
//  the campaign screen, the chapter's briefing, the score screen of the
//  won chapter and the campaign screen again with the next chapter open.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <chrono>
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
} // namespace

TEST(HvCampaignView, ChapterFromTheCampaignScreenToItsScoreScreenAndBack)
{
    const char* buildDir = getenv("HALVANE_BUILD_DIR");
    const char* sourceDir = getenv("HALVANE_SOURCE_DIR");
    if (!Platform::DisplayAvailable() || !buildDir || !sourceDir)
    {
        GTEST_SKIP() << "needs a display and the build folder";
    }
    char tmpl[] = "/tmp/halvane_campaignview_XXXXXX";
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
    envStrings.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    for (std::string& e : envStrings)
    {
        envp.push_back(e.data());
    }
    envp.push_back(0);

    std::string program = std::string(buildDir) + "/hvcampaignview";
    std::vector<std::string> args = { program, "-chapter", "2", "-hold", "0.5", "-language", "de" };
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

    int status = 0;
    bool ended = false;
    for (int i = 0; i < 2400 && !ended; i++)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ended = (pid == waitpid(pid, &status, WNOHANG));
    }
    if (!ended)
    {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    const std::string text = ReadAll(out);
    ASSERT_TRUE(ended) << text;
    EXPECT_TRUE(WIFEXITED(status) && 0 == WEXITSTATUS(status)) << text;
    // chapters 1 and 2 open, chapter 2 selected: the circles 16 0 | 1 | 2 3
    // (chapter k shows k - 1), the locked ones beyond; its map's picture
    EXPECT_NE(std::string::npos,
              text.find("campaign screen circles 16 0 1 2 3 picture proj:export/maps/02_crossroads_1.jpg\n"))
        << text;
    EXPECT_NE(std::string::npos, text.find("chapter 2 briefing open page 1\n")) << text;
    // the sample result gives 258 points: two gold medals
    EXPECT_NE(std::string::npos, text.find("score screen total 'Gesamtpunktzahl:\n258' medals "
                                           "textures:gui/medal_gold.dds textures:gui/medal_gold.dds "
                                           "textures:gui/medal_no.dds\n"))
        << text;
    EXPECT_NE(std::string::npos, text.find("campaign screen again: chapter 3 current, 3 open, big circle 2\n")) << text;
    fs::remove_all(root);
}
