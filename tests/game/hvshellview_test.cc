//------------------------------------------------------------------------------
//  The game program's own managers answering what they ask of each other
//  (no stand-ins), driven through its windows under the test's display with
//  private data, state and runtime folders: the in-game options write the
//  profile file at once, the in-game menu's restart starts the free-play
//  map and the campaign chapter again and refuses saving while a
//  reinforcement arrives, chapter 10 ends at its round limit and the won
//  chapter shows its evaluation, then its score screen.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>
#include "platform/window/window.h"
#include "tests/support/programrun.h"

// kept to this file: the test files are compiled in batches
namespace hvshellview_test
{

namespace
{
/// the program's report of one scenario; empty when it cannot run here
std::string
RunShellView(const char* tag, const std::vector<std::string>& args)
{
    TestSupport::ProgramRun run(tag);
    EXPECT_TRUE(run.Start(std::string(getenv("HALVANE_BUILD_DIR")) + "/hvshellview", args));
    const bool ended = run.WaitForEnd(480.0);
    const std::string text = run.Output();
    EXPECT_TRUE(ended) << text;
    EXPECT_EQ(0, run.ExitStatus()) << text;
    EXPECT_NE(std::string::npos, text.find("done\n")) << text;
    EXPECT_EQ(std::string::npos, text.find("did not come")) << text;
    return text;
}

bool
CanRun()
{
    return Platform::DisplayAvailable() && getenv("HALVANE_BUILD_DIR") && getenv("HALVANE_SOURCE_DIR");
}
} // namespace

TEST(HvShellView, FreePlayOptionsWriteTheProfileAtOnceAndRestartStartsTheMapAgain)
{
    if (!CanRun())
    {
        GTEST_SKIP() << "needs a display and the build folder";
    }
    const std::string text = RunShellView("shellfree", { "-language", "de" });
    EXPECT_NE(std::string::npos, text.find("free play starts: yes\n")) << text;
    EXPECT_NE(std::string::npos, text.find("playing 'river_duel' in phase 3\n")) << text;
    // the new profile's file on disk lacks the music volume (its defaults
    // are only in memory) until Ok writes the lowered one, while the
    // program still runs
    std::smatch before, after;
    ASSERT_TRUE(std::regex_search(text, before, std::regex("profile file before: music (\\S+)\n"))) << text;
    ASSERT_TRUE(std::regex_search(text, after,
                                  std::regex("profile file after Ok: music ([0-9.]+), sound manager ([0-9.]+)\n")))
        << text;
    EXPECT_EQ(after[2].str(), after[1].str()) << text;
    EXPECT_NE(before[1].str(), after[1].str()) << text;
    EXPECT_LT(std::stod(after[1].str()), 0.5) << text;
    EXPECT_NE(std::string::npos, text.find("restarted: 'river_duel' in phase 3, a new session\n")) << text;
}

TEST(HvShellView, ChapterTenRestartsRefusesSavingWhileReinforcedEndsAtItsLimitAndShowsItsEvaluation)
{
    if (!CanRun())
    {
        GTEST_SKIP() << "needs a display and the build folder";
    }
    const std::string text = RunShellView("shellchapter", { "-chapter", "10", "-language", "de" });
    EXPECT_NE(std::string::npos, text.find("chapter starts: yes\n")) << text;
    EXPECT_NE(std::string::npos, text.find("playing Chapter10 in phase 4\n")) << text;
    EXPECT_NE(std::string::npos, text.find("restarted: Chapter10 in phase 4, a new session\n")) << text;
    // saving waits while a reinforcement is being brought in, though the
    // turn could be ended
    EXPECT_NE(std::string::npos,
              text.find("menu while the reinforcement arrives: save disabled, end of turn enabled\n"))
        << text;
    EXPECT_NE(std::string::npos, text.find("menu once it has arrived: save enabled, end of turn enabled\n")) << text;
    // the campaign table gives chapter 10 a limit of 12 rounds
    EXPECT_NE(std::string::npos, text.find("player 1 at round 11 of 12 ends the turn\n")) << text;
    EXPECT_NE(std::string::npos, text.find("the match ends: player 1 wins after 12 rounds\n")) << text;
    // the won chapter's evaluation pages with their music (state 16 waits for them)
    std::smatch page;
    ASSERT_TRUE(std::regex_search(text, page,
                                  std::regex("debriefing: state 16, evaluation page ([0-9]+), music bgm_evaluation_pos\n")))
        << text;
    EXPECT_GT(std::stoi(page[1].str()), 1) << text;
    EXPECT_NE(std::string::npos, text.find("score screen open, command state 0\n")) << text;
}

}  // namespace hvshellview_test
