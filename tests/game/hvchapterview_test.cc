//------------------------------------------------------------------------------
//  The game program starting campaign chapter 1 from its main screen, under
//  the test's display with private data, state and runtime folders: the
//  chapter's level loads and its briefing opens on the first page, whose
//  speaker is on the screen.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "platform/window/window.h"
#include "tests/support/programrun.h"

namespace fs = std::filesystem;

TEST(HvChapterView, FirstChapterOpensWithItsBriefing)
{
    const char* buildDir = getenv("HALVANE_BUILD_DIR");
    const char* sourceDir = getenv("HALVANE_SOURCE_DIR");
    if (!Platform::DisplayAvailable() || !buildDir || !sourceDir)
    {
        GTEST_SKIP() << "needs a display and the build folder";
    }
    TestSupport::ProgramRun run("chapterview");
    ASSERT_TRUE(run.Start(std::string(buildDir) + "/hvchapterview", { "-chapter", "1", "-seconds", "2", "-language", "en" }));
    const bool ended = run.WaitForEnd(240.0);
    const std::string text = run.Output();
    ASSERT_TRUE(ended) << text;
    EXPECT_EQ(0, run.ExitStatus()) << text;
    EXPECT_NE(std::string::npos, text.find("chapter 1 started\n")) << text;
    // the opening window of the campaign match is up, on its first page:
    // its speaker's overlay has slid in at the top left, picture and text
    // on the screen
    EXPECT_NE(std::string::npos, text.find("state Game phase 2\n")) << text;
    EXPECT_NE(std::string::npos, text.find("briefing open page 1\n")) << text;
    EXPECT_NE(std::string::npos, text.find("overlay TL in, on screen\n")) << text;
    // the game's text table was read: the chapter's pages have their texts
    for (const char* key : { "chapter1_briefing", "chapter1_mission", "continueDialogHelp", "player1" })
    {
        EXPECT_EQ(std::string::npos, text.find(std::string("'") + key + "' not found")) << key;
    }
    // the map copy went to the user's folder, not into the bundled data
    EXPECT_FALSE(fs::exists(fs::path(sourceDir) / "data/maps/01_best_behavior_1_withKI.xml"));
}
