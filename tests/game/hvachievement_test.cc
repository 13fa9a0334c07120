//------------------------------------------------------------------------------
//  Scores of a won chapter, medals, ranks and high scores.
//------------------------------------------------------------------------------
#include "game/managers/campaign/hvachievementmanager.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/services/hvprogressservices.h"
#include "tests/game/hvmetafixture.h"

// kept to this file: the test files are compiled in batches
namespace hvachievement_test
{

using Managers::HvAchievementManager;
using Managers::HvCampaignManager;
using namespace HvMetaTest;

namespace
{
// One row of the campaign table. Only the id, the map name and MaxRounds differ between chapters;
// the rest is filler that the scores below do not depend on.
std::vector<std::string>
Chapter(int n, const std::string& maxRounds)
{
    const std::string id = "Chapter" + std::to_string(n);
    // The cells are matched to the StoryTitles columns by position, so their number and order must
    // follow that list.
    return { id, "map" + std::to_string(n), "menu", "mission", "brief", "tav", "story", "camp", "", "", "", "", "Tav",
             "Foe", "1", maxRounds, "bgm", "true" };
}

// Builds a campaign of 17 chapters for each test and scores matches against it. Tests set the
// chapter on the campaign manager and the figures on the achievement manager, which takes
// MaxRounds from the chapter that is current when it computes.
class HvAchievementTest : public Fixture
{
protected:
    void SetUp() override
    {
        // The base comes first: the table is written into the project folder it prepares.
        Fixture::SetUp();
        std::vector<std::vector<std::string>> rows;
        for (int n = 1; n <= 17; n++)
        {
            // Chapter 3 allows 20 rounds for the sample match, chapter 12 has 0 for the case
            // without a usable limit, and the others allow 30.
            rows.push_back(Chapter(n, 3 == n ? "20" : (12 == n ? "0" : "30")));
        }
        this->Write("proj/story.xml", Table(StoryTitles, rows));
        this->campaign = HvCampaignManager::Create();
        zString error;
        // A failed read ends SetUp here with no achievement manager; the test body is then
        // skipped, while TearDown still runs on the null pointer.
        ASSERT_TRUE(this->campaign->ReadChapters("proj:story.xml", error)) << error.Get();
        this->achievements = HvAchievementManager::Create();
    }
    void TearDown() override
    {
        // Released in reverse order of creation, so the achievement manager never outlives the
        // campaign it reads its chapter from, and both go before the base is torn down.
        this->achievements = 0;
        this->campaign = 0;
        Fixture::TearDown();
    }
    /// the statistics of the sample chapter 3 match
    void FillSample()
    {
        // Index 0 is the player being scored, index 1 the opponent. Only the fields named here are
        // set; others keep what they hold, which is nothing in a test that has just begun.
        HvMapStatistics& s = this->achievements->GetStatistics();
        s.unitsEnteredTotal[1] = 10;
        s.unitsLostTotal[1] = 6;
        s.buildingsAtStart[1] = 4;
        s.neutralBuildings = 6;
        s.buildingsTaken[0] = 2;
        s.neutralBuildingsTaken[0] = 3;
        s.buildingsAtStart[0] = 5;
        s.unitsEnteredTotal[0] = 8;
        s.unitsLostTotal[0] = 2;
        s.playerMoney[0] = 3000;
        s.playerMoney[1] = 2000;
        s.roundsPlayed = 25;
    }
    // Sets the number and the text id together, since the manager keeps them apart; a test that
    // sets only one leaves the other on the previous chapter.
    void SetChapterId(int chapter)
    {
        this->campaign->SetCurrentChapter(chapter);
        this->campaign->SetCurrentChapterId(zString("Chapter") + zString::FromInt(chapter));
    }

    Ptr<HvCampaignManager> campaign;
    Ptr<HvAchievementManager> achievements;
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(HvAchievementTest, SampleChapterScoresAndItsHighScoreIsNeverLowered)
{
    this->SetChapterId(3);
    this->FillSample();
    this->achievements->EvaluateMatch(1);
    const HvMapStatistics& s = this->achievements->GetStatistics();
    // Midway between 6 of 10 enemy units destroyed (60) and 5 of 10 foreign and neutral buildings
    // taken (50).
    EXPECT_EQ(55, s.attackPoints);
    // Midway between 6 of 8 own units kept (75) and no building lost (100) lies 87.5; the fraction
    // is dropped.
    EXPECT_EQ(87, s.defencePoints);
    EXPECT_EQ(85, s.moneyPoints);
    // 25 rounds are 25 percent over the 20 allowed, which costs 25 points.
    EXPECT_EQ(75, s.roundPoints);
    EXPECT_EQ(80, s.balancePoints);
    // The balance is the mean of money and rounds, (85 + 75) / 2 = 80, and the total is 55 + 87 +
    // 80.
    EXPECT_EQ(222, s.totalPoints);
    EXPECT_EQ(1, this->achievements->GetCurrentMedal().gold);
    EXPECT_EQ(0, this->achievements->GetCurrentMedal().silver + this->achievements->GetCurrentMedal().bronze);
    EXPECT_EQ(16, this->achievements->GetMedalScore());
    EXPECT_EQ("Private", S(this->achievements->GetRankName(this->achievements->GetMedalScore())));
    EXPECT_EQ(std::vector<std::string>{ "evaluation 1" }, this->host.Take());

    // Writes a value for every chapter, zeros included, and not just for the one that was won.
    this->achievements->StoreHighscores();
    EXPECT_EQ(222, this->host.profile["Highscore_Chapter_3"]);
    EXPECT_EQ(0, this->host.profile["Highscore_Chapter_1"]);
    EXPECT_EQ(17u + 1u, this->host.profile.size()); // 17 chapters and "Ranking"

    // a later, lower total leaves the high score; so does an equal one
    HvMapStatistics& w = this->achievements->GetStatistics();
    // With no enemy loss and nothing taken, the attack points drop to 0. The defence is not
    // computed again and stays 87, so a balance of 63 makes the total 150.
    w.unitsLostTotal[1] = 0;
    w.buildingsTaken[0] = w.neutralBuildingsTaken[0] = 0;
    w.playerMoney[0] = 27;
    w.playerMoney[1] = 73;
    this->achievements->ComputeAttackPoints();
    // Must follow the attack points, because the total adds up the parts as they stand.
    this->achievements->ComputeBalanceAndTotal();
    EXPECT_EQ(150, w.totalPoints);
    this->achievements->StoreHighscores();
    EXPECT_EQ(222, this->host.profile["Highscore_Chapter_3"]);

    // what the profile holds comes back on the next profile load
    this->host.profile["Highscore_Chapter_5"] = 267;
    this->host.profile["Ranking"] = 9;
    this->achievements->LoadHighscores();
    EXPECT_EQ(9, this->achievements->GetRankingPoints());
    // The medal getters count chapters from 0, so 4 is the chapter 5 stored above; 17 and -1 lie
    // outside and give an empty medal.
    EXPECT_EQ(3, this->achievements->GetMedalOfChapter(4).gold);
    EXPECT_EQ(3, this->achievements->GetProfileMedalOfChapter(4).gold);
    EXPECT_EQ(0, this->achievements->GetMedalOfChapter(17).Score());
    EXPECT_EQ(0, this->achievements->GetProfileMedalOfChapter(-1).Score());
}

TEST_F(HvAchievementTest, MedalsAndRanksByTheirThresholds)
{
    // Totals on both sides of a threshold: 267 earns three gold medals worth 16 each, 266 only
    // two. 300 is the highest total, three parts of 100, and zero or less earns nothing.
    const struct
    {
        int total;
        int medalScore;
    } medals[] = { { 267, 48 }, { 266, 32 }, { 300, 48 }, { 200, 16 }, { 100, 4 }, { 99, 3 }, { 1, 1 }, { 0, 0 },
                   { -5, 0 } };
    for (const auto& m : medals)
    {
        SCOPED_TRACE(m.total);
        EXPECT_EQ(m.medalScore, this->achievements->MedalOf(m.total).Score());
    }
    // A rank starts exactly at its threshold: 47 is still "Private", 48 already "Corporal".
    // Without points there is no rank, and the name is empty.
    const struct
    {
        int points;
        const char* rank;
    } ranks[] = { { 47, "Private" }, { 48, "Corporal" }, { 120, "Sergeant" }, { 479, "First Lieutenant" },
                  { 767, "Captain" }, { 768, "General" }, { 0, "" } };
    for (const auto& r : ranks)
    {
        SCOPED_TRACE(r.points);
        EXPECT_EQ(r.rank, S(this->achievements->GetRankName(r.points)));
    }
}

TEST_F(HvAchievementTest, ScoringEdgeCases)
{
    // chapter 10 always gives full attack and defence
    HvMapStatistics& s = this->achievements->GetStatistics();
    this->SetChapterId(10);
    // All own units are lost and no enemy unit or building is, so the full points can come only
    // from the chapter.
    s.unitsEnteredTotal[0] = s.unitsEnteredTotal[1] = 4;
    s.unitsLostTotal[0] = 4;
    s.buildingsAtStart[0] = s.buildingsAtStart[1] = 2;
    this->achievements->ComputeAttackPoints();
    this->achievements->ComputeDefencePoints();
    EXPECT_EQ(100, s.attackPoints);
    EXPECT_EQ(100, s.defencePoints);

    // rounds against MaxRounds 30: within, at, 1.5 times, twice and more
    const struct
    {
        int rounds;
        int points;
    } rounds[] = { { 10, 100 }, { 30, 100 }, { 45, 50 }, { 60, 0 }, { 90, 0 } };
    for (const auto& r : rounds)
    {
        SCOPED_TRACE(r.rounds);
        // Chapter 10 is still current, so the limit is 30: 45 rounds are 50 percent over and leave
        // 50 points, 60 leave none, and 90 do not go below 0.
        this->achievements->GetStatistics().roundsPlayed = r.rounds;
        this->achievements->ComputeBalanceAndTotal();
        EXPECT_EQ(r.points, this->achievements->GetStatistics().roundPoints);
    }

    // no buildings at the start: full money points; no money at all: none
    HvMapStatistics& m = this->achievements->GetStatistics();
    // The missing buildings decide first: the player has no money against 5000 and still gets full
    // points.
    m.buildingsAtStart[0] = 0;
    m.playerMoney[0] = 0;
    m.playerMoney[1] = 5000;
    this->achievements->ComputeBalanceAndTotal();
    EXPECT_EQ(100, m.moneyPoints);
    m.buildingsAtStart[0] = 1;
    m.playerMoney[1] = 0;
    this->achievements->ComputeBalanceAndTotal();
    EXPECT_EQ(0, m.moneyPoints);

    // a chapter without a positive MaxRounds gives 0 round points, no crash
    this->SetChapterId(12);
    this->achievements->GetStatistics().roundsPlayed = 3;
    this->achievements->ComputeBalanceAndTotal();
    EXPECT_EQ(0, this->achievements->GetStatistics().roundPoints);

    // a chapter without a high-score slot keeps nothing
    const Util::Array<int> before = this->achievements->GetHighscores();
    // Only the id changes. The array was copied beforehand, so the comparison below sees any slot
    // this chapter might write to.
    this->campaign->SetCurrentChapterId("Chapter18");
    this->achievements->GetStatistics().buildingsAtStart[0] = 0;
    this->achievements->ComputeBalanceAndTotal();
    // A positive total is needed for the check to mean something, as a total of 0 would not raise
    // a high score anyway.
    EXPECT_GT(this->achievements->GetStatistics().totalPoints, 0);
    EXPECT_TRUE(before == this->achievements->GetHighscores());
}

TEST_F(HvAchievementTest, FirstChapterReturnsToTheCampaignScreenWithoutScores)
{
    this->SetChapterId(1);
    this->host.profile["LastChapter"] = 1;
    this->host.profile["CurrentChapter"] = 1;
    // Filled with figures that would score 222 in chapter 3, so a total of 0 shows that scoring
    // was passed over.
    this->FillSample();
    this->achievements->EvaluateMatch(1);
    EXPECT_EQ((std::vector<std::string>{ "stop music bgm_evaluation_pos", "stop music bgm_evaluation_neg",
                                         "main screen 4", "profile saved" }),
              this->host.Take());
    EXPECT_EQ(0, this->achievements->GetStatistics().totalPoints);
    EXPECT_EQ(2, this->campaign->GetLastChapter());
    EXPECT_EQ(2, this->host.profile["LastChapter"]);

    // a lost chapter is not scored but shown; free play is never scored
    this->SetChapterId(4);
    this->FillSample();
    this->achievements->EvaluateMatch(2);
    EXPECT_EQ(0, this->achievements->GetStatistics().totalPoints);
    // Changes the session type only after the lost chapter was evaluated; both evaluations are
    // then taken from the host's log at once.
    this->host.sessionType = "Freeplay";
    this->achievements->EvaluateMatch(1);
    EXPECT_EQ(0, this->achievements->GetStatistics().totalPoints);
    EXPECT_EQ((std::vector<std::string>{ "evaluation 2", "evaluation 1" }), this->host.Take());
}

//------------------------------------------------------------------------------
// What the profile code reaches through the progress services: the real
// managers, the chosen profile's chapters (brought into the campaign's
// range) and its high scores, loaded only for the current profile.
TEST_F(HvAchievementTest, ProgressServicesAreTheManagers)
{
    // Asserted, not just expected, because the pointers fetched next are used without a further
    // check.
    ASSERT_TRUE(HvCampaignProgressServices::HasInstance());
    ASSERT_TRUE(HvAchievementProgressServices::HasInstance());
    HvCampaignProgressServices* chapters = HvCampaignProgressServices::Instance();
    HvAchievementProgressServices* scores = HvAchievementProgressServices::Instance();
    EXPECT_EQ(this->campaign.get(), chapters);
    EXPECT_EQ(this->achievements.get(), scores);

    struct Case
    {
        int last, current, wantLast, wantCurrent;
        bool finished;
    };
    // 99 and 40 are brought down to the last chapter, 17, and 0 and -3 up to the first. The
    // campaign counts as finished in the cases that end at 17.
    const Case cases[] = {
        { 5, 3, 5, 3, false }, { 17, 17, 17, 17, true }, { 99, 40, 17, 17, true }, { 0, -3, 1, 1, false },
    };
    for (const Case& c : cases)
    {
        chapters->SetChapters(c.last, c.current);
        EXPECT_EQ(c.wantLast, chapters->GetLastChapter()) << c.last;
        EXPECT_EQ(c.wantCurrent, chapters->GetCurrentChapter()) << c.current;
        EXPECT_EQ(c.finished, this->campaign->IsCampaignFinished()) << c.last;
    }
    EXPECT_EQ(17, chapters->GetChapterCount());

    this->host.profile["Highscore_Chapter_2"] = 120;
    this->host.profile["Highscore_Chapter_17"] = 9;
    this->host.profile["Ranking"] = 7;
    // The values are already in the host's profile, so zeros afterwards show that the name was
    // compared before anything was read.
    scores->LoadHighscores("Bert");
    EXPECT_EQ(0, scores->GetHighscore(2)) << "another profile's name loads nothing";
    EXPECT_EQ(0, scores->GetRankingPoints());
    scores->LoadHighscores("Anna");
    EXPECT_EQ(120, scores->GetHighscore(2));
    EXPECT_EQ(9, scores->GetHighscore(17));
    EXPECT_EQ(0, scores->GetHighscore(1));
    EXPECT_EQ(7, scores->GetRankingPoints());
    // This getter counts chapters from 1, unlike the medal getters: 17 is valid above, while 0 and
    // 18 are just outside.
    for (int outside : { 0, -1, 18 })
    {
        EXPECT_EQ(0, scores->GetHighscore(outside)) << outside;
    }
}

// The command manager hands a won chapter's result over as the shell: it is
// scored and evaluated like EvaluateMatch.
TEST_F(HvAchievementTest, ChapterResultIsScoredAndEvaluated)
{
    this->host.sessionType = "Campaign";
    this->SetChapterId(3);
    this->FillSample();
    HvShellServices::Instance()->TakeChapterResult(1);
    EXPECT_EQ(222, this->achievements->GetStatistics().totalPoints);
    // The array counts from 0, so index 2 is chapter 3. It holds the new score without a call to
    // StoreHighscores, which only carries it to the profile.
    EXPECT_EQ(222, this->achievements->GetHighscores()[2]);
    EXPECT_EQ(std::vector<std::string>{ "evaluation 1" }, this->host.Take());
}

}  // namespace hvachievement_test
