//------------------------------------------------------------------------------
//  Campaign chapters: the chapter table, the chapter's map copy with the
//  balanced opponent rows, starting, continuing and advancing chapters, and
//  the reinforcement trigger and action.
//------------------------------------------------------------------------------
#include "engine/util/zstream.h"
#include "game/gamekernel/hvmap.h"
#include "game/managers/campaign/hvachievementmanager.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/ui/menu/hvcampaignmenu.h"
#include "tests/game/hvmetafixture.h"
#include "tests/game/hvsessionfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvcampaign_test
{

using Managers::HvAchievementManager;
using Managers::HvCampaignManager;
using Managers::HvFreeplayManager;
using Managers::HvSessionManager;
using namespace HvMetaTest;

namespace
{
/// the balancing set: one row per unit type of the map, in its order
std::string
UnitSet(const std::vector<std::vector<std::string>>& rows)
{
    return Table({ "Id", "UnitMovePoints", "UnitMinBattleRange", "UnitMaxBattleRange", "UnitStructurePoints",
                   "UnitMaxStructurePoints", "BuildCosts" },
                 rows);
}

/// a map that reads, with the unit rows given
std::string
MapText(const std::vector<std::string>& unitRows)
{
    HvMap map;
    HvTest::FillMap(map, 6, 5);
    map.unitTypes.Clear();
    for (const std::string& row : unitRows)
    {
        HvUnitType t;
        EXPECT_EQ(0, t.Parse(row.c_str())) << row;
        map.unitTypes.Append(t);
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + S(map.Write());
}

const char* const InfantryRow = "Infantry-inf-x-A-Infantry-1-1-x-y-1.5-z-w-1000-3-1-1-10-10";

class HvCampaignTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        this->Write("proj/export/maps/m1.xml", MapText({ InfantryRow }));
        this->Write("proj/export/data/tables/db/s1/cust_units.xml", UnitSet({ { "Infantry", "6", "1", "2", "90", "90", "1500" } }));
        this->host.sets["m1"] = "s1";
        this->campaign = HvCampaignManager::Create();
        this->achievements = HvAchievementManager::Create();
    }
    void TearDown() override
    {
        this->achievements = 0;
        this->campaign = 0;
        Fixture::TearDown();
    }
    void Load(const std::vector<ChapterRow>& chapters)
    {
        this->Write("proj/export/data/tables/db/story.xml", Story(chapters));
        zString error;
        ASSERT_TRUE(this->campaign->ReadChapters(HvCampaignManager::StoryTable, error)) << error.Get();
    }
    /// one unpaused frame at that GUI time
    void Frame(double t)
    {
        this->host.guiTime = t;
        this->campaign->OnFrame();
    }
    void SetLiving(int player, int units)
    {
        HvMapStatistics& s = this->achievements->GetStatistics();
        s.unitsEnteredTotal[player - 1] = units + 1;
        s.unitsLostTotal[player - 1] = 1;
    }
    /// the opponent rows appended to a copy's unit table
    std::vector<std::string> UnitRows(const std::string& rel)
    {
        std::vector<std::string> rows;
        zStream stream;
        stream.SetFatalErrors(false);
        stream.SetFilename(zString("tst:") + rel.c_str());
        if (!stream.Open(zStream::Read))
        {
            ADD_FAILURE() << rel;
            return rows;
        }
        stream.SetToNode("/MapProtocol/Data_Tables/TableUnit");
        if (stream.SetToFirstChild("Row"))
        {
            do
            {
                rows.push_back(S(stream.GetString("Value")));
            } while (stream.SetToNextChild("Row"));
        }
        stream.Close();
        return rows;
    }

    Ptr<HvCampaignManager> campaign;
    Ptr<HvAchievementManager> achievements;
};
} // namespace

//------------------------------------------------------------------------------
// Player 2's rows carry the set's move points, ranges and structure (build
// costs kept), matched to the map's data rows by position; each takes the
// place of the map's own row for player 2 or follows the table, so that
// every type and owner has one row. Header rows are not copied.
TEST_F(HvCampaignTest, OpponentRowsCarryTheBalancingSet)
{
    const std::string header = "<Row Value=\"Id-x\"/><Row Value=\"string-x\"/><Row Value=\"about-x\"/>";
    const std::string a1 = "A-b-c-d-e-f-1-h-i-j-k-l-5-1-1-100-100-1000";
    const std::string b1 = "B-b-c-e-e-f-1-h-i-j-k-l-7-2-1-1-100-100";
    const std::string a2 = "A-b-c-d-e-f-2-h-i-j-k-l-5-1-1-100-100-1000";
    const std::string b2 = "B-b-c-e-e-f-2-h-i-j-k-l-7-2-1-1-100-100";
    const std::string a2set = "A-b-c-d-e-f-2-h-i-j-k-l-5-6-1-2-90-95-";
    const std::string b2set = "B-b-c-e-e-f-2-h-i-j-k-l-7-3-2-4-80-85-";
    struct Case
    {
        std::vector<std::string> map, copy;
    };
    const Case cases[] = {
        // the map has no rows for player 2: the set's follow
        { { a1 }, { a1, a2set } },
        { { a1, b1 }, { a1, b1, a2set, b2set } },
        // the map's rows for player 2 give way in their places
        { { a1, b1, a2, b2 }, { a1, b1, a2set, b2set } },
        { { a1, b1, b2 }, { a1, b1, b2set, a2set } },
        // the set's rows go by position, whoever the map's first rows are for
        { { a2, b2, a1, b1 }, { a2set, b2set, a1, b1 } },
    };
    Util::Array<zString> cells;
    for (const char* c : { "A", "6", "1", "2", "95", "90", "1500", "B", "3", "2", "4", "85", "80", "900" })
    {
        cells.Append(c);
    }
    zString error;
    for (const Case& c : cases)
    {
        std::string table;
        for (const std::string& row : c.map)
        {
            table += "<Row Value=\"" + row + "\"/>";
        }
        this->Write("user/m1_withKI.xml", "<?xml version=\"1.0\"?>\n<MapProtocol version=\"01\"><Data_Tables><TableUnit>"
                                          + header + table + "</TableUnit></Data_Tables></MapProtocol>\n");
        ASSERT_TRUE(HvCampaignManager::WriteOpponentUnitRows("user:m1_withKI.xml", cells, error)) << error.Get();
        std::vector<std::string> expected = { "Id-x", "string-x", "about-x" };
        expected.insert(expected.end(), c.copy.begin(), c.copy.end());
        EXPECT_EQ(expected, this->UnitRows("user/m1_withKI.xml")) << table;
    }

    // a copy that does not parse, or has no unit table, is refused
    this->Write("user/bad_withKI.xml", "<MapProtocol><Data_Tables>");
    EXPECT_FALSE(HvCampaignManager::WriteOpponentUnitRows("user:bad_withKI.xml", cells, error));
    EXPECT_NE(std::string::npos, S(error).find("bad_withKI.xml")) << S(error);
    this->Write("user/none_withKI.xml", "<MapProtocol version=\"01\"><Data_Tables/></MapProtocol>");
    EXPECT_FALSE(HvCampaignManager::WriteOpponentUnitRows("user:none_withKI.xml", cells, error));
    EXPECT_NE(std::string::npos, S(error).find("unit table")) << S(error);
}

// A chapter starts on its copy in the per-user folder; the match record
// names the chapter's map.
TEST_F(HvCampaignTest, ChapterStartsOnItsCopyInTheUserFolder)
{
    ChapterRow three;
    this->Load({ ChapterRow(), ChapterRow(), three });
    Ptr<HvSessionManager> session = HvSessionManager::Create();
    Ptr<HvFreeplayManager> free = HvFreeplayManager::Create();
    this->host.passToSession = true;
    ASSERT_TRUE(this->campaign->StartChapter(1));
    EXPECT_EQ((std::vector<std::string>{ "next phase 4", "level 'weather1'",
                                         "campaign match user:Halvane/export/maps/m1_withKI Tav Foe "
                                         "proj:export/data/tables/db/s1/ weather1",
                                         "enter Game with briefing" }),
              this->host.Take());
    EXPECT_EQ("Chapter1", S(this->campaign->GetCurrentChapterId()));
    EXPECT_EQ("m1", S(this->campaign->GetCurrentMapName()));
    EXPECT_EQ("Tav", S(free->GetPlayer1Name()));
    EXPECT_EQ("Foe", S(free->GetPlayer2Name()));
    EXPECT_FALSE(this->Exists("proj/export/maps/m1_withKI.xml"));
    EXPECT_EQ("m1", S(session->GetSession().GetMapName()));
    HvMap& map = session->GetSession().GetMap();
    ASSERT_EQ(2, map.unitTypes.Size());
    EXPECT_EQ(2, map.unitTypes[1].GetOwner());
    EXPECT_EQ(6, map.unitTypes[1].GetUnitMovePoints()); // the set's figures
    EXPECT_EQ(90, map.unitTypes[1].GetUnitStructurePoints());
    EXPECT_EQ(1000, map.unitTypes[1].GetBuildCosts()); // the map's kept

    // chapter 3 plays on a random level; each start rebuilds the copy
    this->Write("user/Halvane/export/maps/m1_withKI.xml", "spoilt");
    ASSERT_TRUE(this->campaign->StartChapter(3));
    std::vector<std::string> log = this->host.Take();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ("level ''", log[1]);
    EXPECT_NE(std::string::npos, log[2].find(" randomLevel"));
    EXPECT_EQ(2u, this->UnitRows("user/Halvane/export/maps/m1_withKI.xml").size() - 3);
    EXPECT_EQ(3, this->campaign->GetCurrentChapter());

    // 0 and 18 change nothing
    for (int n : { 0, 18, -1 })
    {
        EXPECT_FALSE(this->campaign->StartChapter(n));
        EXPECT_TRUE(this->host.Take().empty());
        EXPECT_EQ(3, this->campaign->GetCurrentChapter());
        EXPECT_EQ("Chapter3", S(this->campaign->GetCurrentChapterId()));
    }
    // a chapter number the table does not hold starts nothing
    EXPECT_FALSE(this->campaign->StartChapter(4));
    EXPECT_EQ(3, this->campaign->GetCurrentChapter());

    // continuing keeps an existing copy and reads the match file
    this->Write("user/Halvane/export/maps/m1_withKI.xml", "kept");
    ASSERT_TRUE(this->campaign->ContinueChapter("user:save/Chapter2.hvs", 2, false));
    EXPECT_EQ("kept", this->Read("user/Halvane/export/maps/m1_withKI.xml"));
    EXPECT_EQ((std::vector<std::string>{ "next phase 4", "read match user:save/Chapter2.hvs",
                                         "enter Game save Chapter2.db4 level matchLevel" }),
              this->host.Take());
    ASSERT_TRUE(this->campaign->ContinueChapter("user:c.hvs", 1, true));
    EXPECT_EQ("enter Game save user:Halvane/profiles/Anna/continue.db4 level matchLevel", this->host.Take().back());
    // without a copy, continuing makes one
    std::filesystem::remove(this->Path("user/Halvane/export/maps/m1_withKI.xml"));
    ASSERT_TRUE(this->campaign->ContinueChapter("user:c.hvs", 1, false));
    EXPECT_EQ(5u, this->UnitRows("user/Halvane/export/maps/m1_withKI.xml").size());
}

// A chapter saved under the name the campaign screen resumes from comes
// back through the session manager as a loaded match: its Session_ID and
// turns, the replay asked for, the chapter's world database named alike.
TEST_F(HvCampaignTest, AChapterSaveResumesAsALoadedMatch)
{
    this->Load({ ChapterRow(), ChapterRow() });
    Ptr<HvFreeplayManager> free = HvFreeplayManager::Create();
    Ptr<HvSessionManager> session = HvSessionManager::Create();
    this->host.passToSession = true;
    this->host.readMatchFiles = true;
    ASSERT_TRUE(this->campaign->StartChapter(2));
    ASSERT_TRUE(session->StartMatch());
    // the scratch map's letters and keys are the test tables'
    HvTest::FillRuleTables(session->GetSession());
    session->GetSession().AddMove(HvTest::MakeMove(1, 1, 0));
    const zString path = UI::HvCampaignMenu::ChapterSavePath(2);
    EXPECT_EQ("user:Halvane/profiles/Anna/save/" + S(this->campaign->GetChapterSaveName()) + ".hvs", S(path));
    ASSERT_TRUE(session->SaveMatch(path));
    const std::string saved = S(session->GetSession().Write());
    const zString id = session->GetSession().GetSessionId();

    // started again: a fresh session manager, the campaign screen's Resume
    session = 0;
    session = HvSessionManager::Create();
    this->host.Take();
    ASSERT_TRUE(this->campaign->ContinueChapter(path, 2, false));
    EXPECT_EQ(0u, this->host.Take().back().find("enter Game save Chapter2.db4 level "));
    EXPECT_TRUE(session->IsShowLastEventsRequested());
    EXPECT_EQ(saved, S(session->GetSession().Write()));
    ASSERT_TRUE(session->StartMatch());
    EXPECT_EQ(S(id), S(session->GetSession().GetSessionId()));

    // a chapter save that does not read starts nothing
    this->Write("user/Halvane/profiles/Anna/save/Chapter1.hvs", "<Session>");
    session = 0;
    session = HvSessionManager::Create();
    this->host.Take();
    EXPECT_FALSE(this->campaign->ContinueChapter(UI::HvCampaignMenu::ChapterSavePath(1), 1, false));
    for (const std::string& line : this->host.Take())
    {
        EXPECT_EQ(std::string::npos, line.find("enter Game")) << line;
    }
    EXPECT_FALSE(session->StartMatch());
}

// What the chapter needs and cannot find is refused with a message naming
// it (kept for the screen that started it), and nothing starts; a resume
// whose map copy must be made again is refused the same way.
TEST_F(HvCampaignTest, BrokenChapterDataIsRefused)
{
    ChapterRow noSet;
    noSet.map = "m2";
    ChapterRow badSet;
    badSet.map = "m3";
    ChapterRow noMap;
    noMap.map = "m4";
    this->Load({ noSet, badSet, noMap });
    this->Write("proj/export/maps/m3.xml", MapText({ InfantryRow }));
    this->host.sets["m3"] = "s3";
    this->Write("proj/export/data/tables/db/s3/cust_units.xml", Table({ "Id" }, {}));
    this->host.sets["m4"] = "s1";
    const char* said[] = { "Chapter 1 does not start: no '_Template_Story' row for m2",
                           "Chapter 2 does not start: ",
                           "Chapter 3 does not start: the map 'proj:export/maps/m4.xml' does not exist" };
    for (int n = 1; n <= 3; n++)
    {
        SCOPED_TRACE(n);
        EXPECT_FALSE(this->campaign->StartChapter(n));
        EXPECT_TRUE(this->host.Take().empty());
        EXPECT_EQ(0u, S(this->campaign->GetStartError()).find(said[n - 1])) << S(this->campaign->GetStartError());
    }
    // the resume of chapter 1, whose copy is not there
    EXPECT_FALSE(this->campaign->ContinueChapter(UI::HvCampaignMenu::ChapterSavePath(1), 1, false));
    EXPECT_EQ("Chapter 1 cannot be continued: no '_Template_Story' row for m2", S(this->campaign->GetStartError()));
    // a set name that would leave the tables' folder
    this->host.sets["m1"] = "../../etc";
    ChapterRow plain;
    this->Load({ plain });
    EXPECT_FALSE(this->campaign->StartChapter(1));
    EXPECT_TRUE(this->host.Take().empty());
    EXPECT_EQ("Chapter 1 does not start: its balancing set name is not a folder name", S(this->campaign->GetStartError()));
    // a start that happens has no reason
    this->host.sets["m1"] = "s1";
    EXPECT_TRUE(this->campaign->StartChapter(1));
    EXPECT_TRUE(this->campaign->GetStartError().IsEmpty());
}

TEST_F(HvCampaignTest, ChapterTableErrorsAndCount)
{
    zString error;
    EXPECT_FALSE(this->campaign->ReadChapters("proj:nothere.xml", error));
    EXPECT_NE(std::string::npos, S(error).find("nothere.xml"));

    this->Write("proj/empty.xml", Table(StoryTitles, {}));
    EXPECT_FALSE(this->campaign->ReadChapters("proj:empty.xml", error));
    EXPECT_NE(std::string::npos, S(error).find("doesn't contain data")) << S(error);

    std::vector<std::string> titles = StoryTitles;
    titles.erase(titles.begin() + 15); // MaxRounds
    this->Write("proj/nocol.xml", Table(titles, { std::vector<std::string>(titles.size(), "x") }));
    EXPECT_FALSE(this->campaign->ReadChapters("proj:nocol.xml", error));
    EXPECT_NE(std::string::npos, S(error).find("MaxRounds")) << S(error);

    ChapterRow wrong;
    wrong.useInFreeplay = "maybe";
    this->Write("proj/bool.xml", Story({ ChapterRow(), wrong }));
    EXPECT_FALSE(this->campaign->ReadChapters("proj:bool.xml", error));
    EXPECT_NE(std::string::npos, S(error).find("maybe")) << S(error);
    EXPECT_EQ(0, this->campaign->GetChapters().Size());

    // without Condition, Action and the other optional columns
    std::vector<std::string> bare = { "Id", "MapName", "MenuDescription", "UseInFreeplay", "MissionText",
                                      "BriefingText", "BriefingSpeaker", "DialogBackground", "KIBalancingSet",
                                      "MaxRounds", "DialogPosition" };
    this->Write("proj/bare.xml", Table(bare, { { "Chapter1", "m1", "d", "false", "mi", "b", "s", "bg", "k", "12", "1" },
                                               { "Chapter2", "m2", "d2", "True", "mi", "b", "s", "bg", "k", "x", "1" } }));
    ASSERT_TRUE(this->campaign->ReadChapters("proj:bare.xml", error)) << S(error);
    EXPECT_EQ(2, this->campaign->GetChapterCount());
    HvChapter c = this->campaign->GetChapter("Chapter1");
    EXPECT_TRUE(c.Condition.IsEmpty() && c.Action.IsEmpty() && c.DialogueMusic.IsEmpty());
    EXPECT_EQ(12, c.MaxRounds);
    EXPECT_FALSE(c.UseInFreeplay);
    EXPECT_TRUE(this->campaign->GetChapter("Chapter2").UseInFreeplay);
    EXPECT_EQ(0, this->campaign->GetMaxRounds("Chapter2"));
    EXPECT_EQ(0, this->campaign->GetMaxRounds("Chapter9"));
    EXPECT_TRUE(this->campaign->GetChapter("Chapter9").Id.IsEmpty());
    EXPECT_EQ("Chapter2", S(this->campaign->GetChapterIdOfMap("m2")));
    EXPECT_TRUE(this->campaign->GetMenuDescriptionOfMap("m9").IsEmpty());
    // with two chapters the campaign is finished at chapter 2
    this->campaign->SetLastChapter(2);
    EXPECT_TRUE(this->campaign->IsCampaignFinished());
}

TEST_F(HvCampaignTest, AdvancingTheProgress)
{
    this->Load(std::vector<ChapterRow>(17));
    this->host.profile["LastChapter"] = 0;
    this->host.profile["CurrentChapter"] = 0;
    const struct
    {
        int current, last;
        int newCurrent, newLast;
        bool finished;
    } cases[] = {
        { 16, 16, 17, 17, true },
        { 3, 7, 4, 7, false },
        { 1, 1, 2, 2, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.current);
        this->campaign->SetCurrentChapter(c.current);
        this->campaign->SetLastChapter(c.last);
        this->campaign->AdvanceChapter();
        EXPECT_EQ(c.newCurrent, this->campaign->GetCurrentChapter());
        EXPECT_EQ(c.newLast, this->campaign->GetLastChapter());
        EXPECT_EQ(c.finished, this->campaign->IsCampaignFinished());
        EXPECT_EQ(c.newLast, this->host.profile["LastChapter"]);
        EXPECT_EQ(c.newCurrent, this->host.profile["CurrentChapter"]);
    }
    // a finished campaign does not move on
    this->campaign->SetCurrentChapter(17);
    this->campaign->SetLastChapter(17);
    this->host.Take();
    this->campaign->AdvanceChapter();
    EXPECT_EQ(17, this->campaign->GetCurrentChapter());
    EXPECT_TRUE(this->host.Take().empty());
}

//------------------------------------------------------------------------------
// The reinforcement: condition forms, the 3.5 s message, the placements.
TEST_F(HvCampaignTest, ReinforcementTriggersAndActions)
{
    struct Case
    {
        const char* name;
        const char* condition;
        const char* action;
        bool blocks;
        const char* placed; // empty: the console text
    };
    const Case cases[] = {
        { "rounds", "Rounds:3", "Guardian:2:3:101;102;117", true, "place Guardian@101/2 Guardian@102/2 Guardian@117/2" },
        { "units of player 1", "Units:1:2", "Trooper:1:2:101;;102", true, "place Trooper@101/1 Trooper@102/1" },
        { "units of player 2", "Units:2:2", "Trooper:1:1:5", false, "place Trooper@5/1" },
        { "units of player 7", "Units:7:2", "Trooper:1:1:5", false, "place Trooper@5/1" },
        { "too few tiles", "Rounds:3", "Guardian:2:3:101;102", true, "console Zu wenige/zu viele Tiles angegeben!!" },
        { "three tokens", "Rounds:3", "Guardian:2:101", true,
          "console Anzahl der Action-Tokens (durch : getrennt) ist nicht 4" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChapterRow row;
        row.condition = c.condition;
        row.action = c.action;
        this->Load({ row });
        ASSERT_TRUE(this->campaign->StartChapter(1));
        this->host.Take();
        this->host.turns = 2;
        this->SetLiving(1, 3);
        this->SetLiving(2, 3);
        this->Frame(1.0);
        EXPECT_TRUE(this->host.Take().empty());

        this->host.turns = 3;
        this->SetLiving(1, 2);
        this->SetLiving(2, 2);
        this->Frame(10.0);
        std::vector<std::string> shown = { "show cavalry oskar <cav_msg>" };
        if (c.blocks)
        {
            shown.insert(shown.begin(), "block input");
        }
        EXPECT_EQ(shown, this->host.Take());
        EXPECT_TRUE(this->campaign->IsCavalryShowing());
        this->Frame(13.5); // not yet beyond 3.5 s
        EXPECT_TRUE(this->host.Take().empty());
        this->Frame(13.6);
        EXPECT_EQ((std::vector<std::string>{ "hide cavalry", c.placed }), this->host.Take());
        EXPECT_TRUE(this->campaign->IsCavalryDone());
        this->Frame(20.0);
        EXPECT_TRUE(this->host.Take().empty());
    }
}

TEST_F(HvCampaignTest, ReinforcementThatNeverComes)
{
    struct Case
    {
        const char* name;
        const char* condition;
        const char* action;
        const char* sender;
    };
    const Case cases[] = {
        { "no action", "Rounds:3", "", "oskar" },
        { "no condition", "", "Guardian:2:1:4", "oskar" },
        { "other form", "Turns:3", "Guardian:2:1:4", "oskar" },
        { "lower case", "rounds:3", "Guardian:2:1:4", "oskar" },
        { "no sender", "Rounds:3", "Guardian:2:1:4", "" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChapterRow row;
        row.condition = c.condition;
        row.action = c.action;
        row.sender = c.sender;
        this->Load({ row });
        ASSERT_TRUE(this->campaign->StartChapter(1));
        this->host.Take();
        for (int t = 0; t < 6; t++)
        {
            this->host.turns = t;
            this->Frame(t * 10.0);
        }
        EXPECT_TRUE(this->host.Take().empty());
        EXPECT_FALSE(this->campaign->IsCavalryDone());
    }

    ChapterRow rounds;
    rounds.condition = "Rounds:3";
    rounds.action = "Guardian:2:1:4";
    this->Load({ rounds, ChapterRow() });

    // player 1 dropping from 3 to 1 within one frame never fires
    ChapterRow units = rounds;
    units.condition = "Units:1:2";
    this->Load({ units });
    ASSERT_TRUE(this->campaign->StartChapter(1));
    this->SetLiving(1, 3);
    this->Frame(1.0);
    this->SetLiving(1, 1);
    this->Frame(2.0);
    this->host.Take();
    EXPECT_FALSE(this->campaign->IsCavalryShowing());

    // a replayed match that reached the round gives the cavalry up
    this->Load({ rounds, ChapterRow() });
    ASSERT_TRUE(this->campaign->StartChapter(1));
    this->host.Take();
    this->host.replaying = true;
    this->host.turns = 4;
    this->Frame(1.0);
    EXPECT_TRUE(this->campaign->IsCavalryDone());
    this->host.replaying = false;
    this->host.turns = 3;
    this->Frame(2.0);
    EXPECT_TRUE(this->host.Take().empty());

    // outside the campaign phase nothing fires; paused frames neither show nor hide
    ASSERT_TRUE(this->campaign->StartChapter(1));
    this->host.Take();
    this->host.phase = 2;
    this->Frame(1.0);
    EXPECT_TRUE(this->host.Take().empty());
    this->host.phase = 4;
    this->host.paused = true;
    this->Frame(2.0);
    EXPECT_TRUE(this->host.Take().empty());
    this->host.paused = false;
    this->Frame(3.0);
    EXPECT_EQ(2u, this->host.Take().size());
    this->host.paused = true;
    this->Frame(30.0);
    EXPECT_TRUE(this->host.Take().empty());
    this->host.paused = false;

    // the next chapter leaves the waiting message behind
    ASSERT_TRUE(this->campaign->StartChapter(2));
    this->host.Take();
    this->Frame(40.0);
    EXPECT_TRUE(this->host.Take().empty());
    EXPECT_FALSE(this->campaign->IsCavalryShowing());
}

}  // namespace hvcampaign_test
