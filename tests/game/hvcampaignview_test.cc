//------------------------------------------------------------------------------
//  The game program walking through a campaign chapter from the menus,
//  under the test's display with private data, state and runtime folders:
//  the campaign screen, the chapter's briefing, the score screen of the
//  won chapter and the campaign screen again with the next chapter open.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "platform/window/window.h"
#include "tests/support/programrun.h"

namespace fs = std::filesystem;

TEST(HvCampaignView, ChapterFromTheCampaignScreenToItsScoreScreenAndBack)
{
    const char* buildDir = getenv("HALVANE_BUILD_DIR");
    const char* sourceDir = getenv("HALVANE_SOURCE_DIR");
    if (!Platform::DisplayAvailable() || !buildDir || !sourceDir)
    {
        GTEST_SKIP() << "needs a display and the build folder";
    }
    TestSupport::ProgramRun run("campaignview");
    ASSERT_TRUE(run.Start(std::string(buildDir) + "/hvcampaignview", { "-chapter", "2", "-hold", "0.5", "-language", "de" }));
    const bool ended = run.WaitForEnd(240.0);
    const std::string text = run.Output();
    ASSERT_TRUE(ended) << text;
    EXPECT_EQ(0, run.ExitStatus()) << text;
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
}
