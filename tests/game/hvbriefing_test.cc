//------------------------------------------------------------------------------
//  The briefing's pages: speakers placed by position code, "none" pages and
//  backgrounds, Space, Escape, the evaluation of won and lost chapters, and
//  lists of different lengths. The dialogue overlay's layouts and pictures.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "game/ui/hvbriefingpages.h"
#include "game/ui/hvdialogoverlay.h"

// kept to this file: the test files are compiled in batches
namespace hvbriefing_test
{

using UI::HvBriefingPages;

namespace
{
// Builds the string from pointer and length, so the copy does not depend on a terminating zero.
std::string
S(const zString& z)
{
    return std::string(z.Get(), z.Length());
}

// Both flags are needed to name a corner: left = false with top = true gives "TR".
const char*
Side(bool left, bool top)
{
    return left ? (top ? "TL" : "BL") : (top ? "TR" : "BR");
}

// Stands in for the user interface. Each call except the idle query becomes one line of text in a
// single log, so a test compares the order of calls as well as their arguments.
class Recorder : public HvBriefingPages::Sink
{
public:
    void SetDialogueText(const zString& text, bool left, bool top) override
    {
        this->log.push_back(std::string("text ") + Side(left, top) + " " + S(text));
    }
    void SetDialoguePicture(const zString& name, bool left, bool top) override
    {
        this->log.push_back(std::string("picture ") + Side(left, top) + " " + S(name));
    }
    void SlideInDialogueOverlay(bool left, bool top) override { this->log.push_back(std::string("in ") + Side(left, top)); }
    void SlideOutDialogueOverlay() override { this->log.push_back("out"); }
    void SetBackground(const zString& name) override { this->log.push_back("background " + S(name)); }
    // When show is false the texture name is left out of the log, so a test cannot see which name
    // came with a hidden background.
    void ShowStatementBackground(bool show, const zString& texture) override
    {
        this->log.push_back(std::string("statement background ") + (show ? S(texture) : "hidden"));
    }
    void ShowMissionStatement(const zString& text) override { this->log.push_back("statement " + S(text)); }
    void CloseBriefing() override { this->log.push_back("close"); }
    // The numbers are logged as speakers, texts, positions, backgrounds. Load() takes its lists in
    // another order: texts, speakers, backgrounds, positions.
    void ReportListLengths(int speakers, int texts, int positions, int backgrounds) override
    {
        this->log.push_back("lengths " + std::to_string(speakers) + " " + std::to_string(texts) + " " +
                            std::to_string(positions) + " " + std::to_string(backgrounds));
    }
    bool AreDialogueOverlaysIdle() override { return this->idle; }

    // Swapping with an empty vector clears the log, so each expectation sees just the calls made
    // since the previous Take(). A test that forgets a Take() finds older lines in front of the
    // expected ones.
    std::vector<std::string> Take()
    {
        std::vector<std::string> l;
        l.swap(this->log);
        return l;
    }
    std::vector<std::string> log;
    // True by default, so a waiting statement is not held back. A test sets it to false to act out
    // an overlay that is still sliding.
    bool idle = true;
};

class HvBriefingTest : public ::testing::Test
{
protected:
    HvBriefingTest() : pages(&this->sink) {}
    void Load(const char* mission, const char* texts, const char* speakers, const char* backgrounds,
              const char* positions)
    {
        this->pages.LoadChapter(mission, texts, speakers, backgrounds, positions);
    }
    // Declared before pages because members are constructed in this order: the sink exists when
    // pages receives its address, and it outlives pages on destruction.
    Recorder sink;
    HvBriefingPages pages;
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(HvBriefingTest, SpeakersSlideInOnlyWhenThePositionChanges)
{
    // Entries are separated by "#", and entry i of every list belongs to page i. The position
    // codes used in these tests are 1 = TL, 2 = BR, 3 = BL and 4 = TR.
    this->Load("Hold the bridge", "Hello#Again#Over there#stop#Well done#stop", "elda#elda#tav#none#mara#none",
               "camp#none#camp#none#hq#none", "1#1#2#1#3#1");
    ASSERT_TRUE(this->pages.IsReady());
    // The section end is one past the "stop" entry: Hello is 0, Again 1, Over there 2 and stop 3,
    // which gives 4.
    EXPECT_EQ(4, this->pages.GetSectionEnd());
    this->pages.ShowPage();
    EXPECT_EQ((std::vector<std::string>{ "text TL Hello", "picture TL elda", "in TL", "background camp" }),
              this->sink.Take());
    this->pages.Advance();
    // Position 1 again, so there is no "in" line. The background name "none" still reaches the
    // sink as it is.
    EXPECT_EQ((std::vector<std::string>{ "text TL Again", "picture TL elda", "background none" }), this->sink.Take());
    this->pages.Advance();
    // The code changes from 1 to 2, so the overlay slides in at the new corner, with no "out"
    // before it.
    EXPECT_EQ((std::vector<std::string>{ "text BR Over there", "picture BR tav", "in BR", "background camp" }),
              this->sink.Take());
    // the "stop" page: the mission statement
    this->pages.Advance();
    EXPECT_EQ((std::vector<std::string>{ "out", "statement background hidden", "statement Hold the bridge" }),
              this->sink.Take());
    // a further click ends the briefing
    this->pages.Advance();
    EXPECT_EQ((std::vector<std::string>{ "out", "close" }), this->sink.Take());
}

TEST_F(HvBriefingTest, NonePageSlidesOutAndTheNextSpeakerSlidesInAgain)
{
    // All positions are 1, so a new "in" for the third page can only come from the slide-out on
    // the "none" page, not from a change of corner. The speaker "x" of that page must not show up
    // in the log.
    this->Load("", "Hello#none#Back#stop", "elda#x#elda#none", "camp#camp#camp#none", "1#1#1#1");
    this->pages.ShowPage();
    this->sink.Take();
    this->pages.Advance();
    EXPECT_EQ((std::vector<std::string>{ "out", "background camp" }), this->sink.Take());
    this->pages.Advance();
    EXPECT_EQ((std::vector<std::string>{ "text TL Back", "picture TL elda", "in TL", "background camp" }),
              this->sink.Take());
    // without a mission text the end of the section closes the briefing
    this->pages.Advance();
    EXPECT_EQ((std::vector<std::string>{ "out", "close" }), this->sink.Take());
}

TEST_F(HvBriefingTest, EscapeSkipsToTheStatementOrCloses)
{
    // Both rounds use the same pages object, so the second Load() also has to replace the state
    // left by the first.
    for (const char* mission : { "Take the hill", "" })
    {
        SCOPED_TRACE(mission);
        this->Load(mission, "One#Two#stop", "a#b#none", "camp#camp#none", "1#2#1");
        this->pages.SetStatementBackground(true, "textures:backgrounds/statement.dds");
        this->pages.ShowPage();
        this->sink.Take();
        // Called on page 0: page "Two" must leave no text or picture in the log.
        this->pages.Skip();
        if (*mission)
        {
            EXPECT_EQ((std::vector<std::string>{ "out", "statement background textures:backgrounds/statement.dds",
                                                 "statement Take the hill" }),
                      this->sink.Take());
        }
        else
        {
            EXPECT_EQ((std::vector<std::string>{ "out", "close" }), this->sink.Take());
        }
    }
}

TEST_F(HvBriefingTest, WonChapterPlaysTheEvaluationLostShowsTheStatement)
{
    // The first "stop" is entry 2, so the evaluation covers entries 3 to 5. The entry "after" lies
    // behind the second "stop" and must not be played.
    const char* texts = "B1#B2#stop#E1#E2#stop#after";
    this->Load("Mission", texts, "a#b#none#c#d#none#e", "camp#camp#none#hq#hq#none#x", "1#1#1#4#3#1#1");
    this->pages.StartEvaluation(true);
    EXPECT_EQ(3, this->pages.GetPageIndex());
    EXPECT_EQ(6, this->pages.GetSectionEnd());
    // StartEvaluation() shows its first page itself; no ShowPage() call is needed.
    EXPECT_EQ((std::vector<std::string>{ "text TR E1", "picture TR c", "in TR", "background hq" }), this->sink.Take());
    this->pages.Advance();
    EXPECT_EQ((std::vector<std::string>{ "text BL E2", "picture BL d", "in BL", "background hq" }), this->sink.Take());
    // the evaluation's "stop" closes instead of showing the statement
    this->pages.Advance();
    EXPECT_EQ((std::vector<std::string>{ "out", "close" }), this->sink.Take());

    this->Load("Mission", texts, "a#b#none#c#d#none#e", "camp#camp#none#hq#hq#none#x", "1#1#1#4#3#1#1");
    // For a lost chapter the statement is only noted here. Frame() shows it once the overlays
    // report idle, and a later Frame() must not show it a second time.
    this->pages.StartEvaluation(false);
    EXPECT_TRUE(this->sink.Take().empty());
    this->sink.idle = false;
    this->pages.Frame();
    EXPECT_TRUE(this->sink.Take().empty());
    this->sink.idle = true;
    this->pages.Frame();
    EXPECT_EQ((std::vector<std::string>{ "statement background hidden", "statement Mission" }), this->sink.Take());
    this->pages.Frame();
    EXPECT_TRUE(this->sink.Take().empty());

    // a chapter without evaluation pages closes at once when won
    this->Load("Mission", "B1#stop", "a#none", "camp#none", "1#1");
    // The only "stop" is the last entry, so no page follows it and there is nothing to evaluate.
    this->pages.StartEvaluation(true);
    EXPECT_EQ((std::vector<std::string>{ "out", "close" }), this->sink.Take());
}

TEST_F(HvBriefingTest, ListsOfDifferentLengthsEndAtTheShortest)
{
    this->Load("M", "One#Two#Three#stop", "a#b", "camp#camp#camp#none", "1#1#1");
    // Two speakers, four texts, three positions and four backgrounds: the shortest list leaves two
    // pages, which cuts off the "stop" at text entry 3. The section end then falls back to the
    // page count.
    EXPECT_EQ((std::vector<std::string>{ "lengths 2 4 3 4" }), this->sink.Take());
    EXPECT_EQ(2, this->pages.GetPageCount());
    EXPECT_EQ(2, this->pages.GetSectionEnd());
    this->pages.ShowPage();
    this->pages.Advance();
    // Drops the calls of both steps above, so just the closing step is checked.
    this->sink.Take();
    this->pages.Advance();
    EXPECT_EQ((std::vector<std::string>{ "out", "close" }), this->sink.Take());

    // empty lists: the section ends at once
    this->Load("M", "", "", "", "");
    // Four empty lists have equal lengths, so no lengths are reported.
    EXPECT_TRUE(this->sink.Take().empty());
    this->pages.ShowPage();
    EXPECT_EQ((std::vector<std::string>{ "out", "statement background hidden", "statement M" }), this->sink.Take());

    // two separators in a row give no empty page
    this->Load("M", "A##B#stop", "x#y#none", "c#c#none", "2##2#2");
    // If the doubled separator counted as an empty entry, texts and positions would have four
    // entries against three in the others, and a "lengths" line would appear here.
    EXPECT_TRUE(this->sink.Take().empty());
    EXPECT_EQ(3, this->pages.GetPageCount());
}

TEST_F(HvBriefingTest, StatementOnlyWhenPendingBeforeTheLists)
{
    this->pages.LoadStatementOnly("Free play mission");
    // ShowPage() must not bring up the statement; that is left to Frame(), which waits for idle
    // overlays.
    this->pages.ShowPage();
    EXPECT_TRUE(this->sink.Take().empty());
    this->sink.idle = false;
    this->pages.Frame();
    EXPECT_TRUE(this->sink.Take().empty());
    this->sink.idle = true;
    this->pages.Frame();
    EXPECT_EQ((std::vector<std::string>{ "statement background hidden", "statement Free play mission" }),
              this->sink.Take());

    // a campaign briefing opened without dialogue music prepares no pages
    this->pages.SetStatementPending(true);
    this->Load("M", "One#stop", "a#none", "camp#none", "1#1");
    EXPECT_FALSE(this->pages.IsReady());
    this->pages.ShowPage();
    EXPECT_TRUE(this->sink.Take().empty());
}

TEST(HvDialogOverlay, LayoutsByCornerAndPictureNames)
{
    // The arguments are left, then top. The name ends in "l" or "r" for the side, with a "b" added
    // for the bottom corners only.
    EXPECT_STREQ("gui/dialogl", UI::HvDialogOverlay::LayoutOf(true, true));
    EXPECT_STREQ("gui/dialoglb", UI::HvDialogOverlay::LayoutOf(true, false));
    EXPECT_STREQ("gui/dialogr", UI::HvDialogOverlay::LayoutOf(false, true));
    EXPECT_STREQ("gui/dialogrb", UI::HvDialogOverlay::LayoutOf(false, false));
    EXPECT_EQ("textures:characters/elda.dds", S(UI::HvDialogOverlay::PictureOf("elda")));
}

}  // namespace hvbriefing_test
