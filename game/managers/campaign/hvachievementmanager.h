#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::HvAchievementManager

    The statistics record of the running match (its counters filled by the
    turn bookkeeping and the command manager), the scores of a won campaign
    chapter (attack, defence, balance and total points), medals by total,
    the chapters' high scores (never lowered) and the rank named by the
    medals of all chapters.

    All divisions are integer divisions truncating toward zero. A chapter
    without a positive MaxRounds gets 0 round points; a chapter whose
    number has no high-score slot keeps none and is logged.

    It also answers what the map entities ask of the shell (HvShellServices):
    the statistics record, the session manager's turn number and building
    table, the current profile, the running chapter or map with its round
    limit, and restarting the chapter or the free-play map.

    @class HvMapStatistics
    The match counters and the scores computed from them.

    @class HvMedal
    A medal row: threshold, bronze, silver and gold medals.
*/
#include "framework/game/manager.h"
#include "game/services/hvprogressservices.h"
#include "game/services/hvshellservices.h"

struct HvMapStatistics : public HvMatchStatistics
{
    /// the chapter's MaxRounds; 20 after a reset
    int referenceRounds = 20;
    int player1UnitsSaved = 0;
    int player1BuildingsSaved = 0;
    int moneyTotal = 0;
    int attackPoints = 0;
    int attackUnitPercent = 0;
    int attackBuildingPercent = 0;
    int defencePoints = 0;
    int defenceUnitPercent = 0;
    int defenceBuildingPercent = 0;
    int balancePoints = 0;
    int moneyPoints = 0;
    int moneySharePercent = 0;
    int roundPoints = 0;
    int totalPoints = 0;
};

struct HvMedal
{
    int threshold = 0;
    int bronze = 0;
    int silver = 0;
    int gold = 0;
    /// bronze + 4 silver + 16 gold
    int Score() const { return this->bronze + 4 * this->silver + 16 * this->gold; }
};

namespace Managers
{
class HvAchievementManager : public Game::Manager, public HvShellServices, public HvAchievementProgressServices
{
    FoundationDeclareClass(HvAchievementManager);
public:
    static const int NumMedalRows = 9;
    static const int NumRanks = 6;

    /// one high-score slot per chapter of the campaign manager (17 without one)
    HvAchievementManager();
    static HvAchievementManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// every counter 0, referenceRounds 20
    void ResetStatistics();
    HvMapStatistics& GetStatistics() { return this->statistics; }

    /// end of a match (winner 1 when player 1 won): the first chapter
    /// returns to the campaign screen, a won campaign chapter is scored;
    /// then the evaluation is shown
    void EvaluateMatch(int winner) override;
    void ComputeAttackPoints();
    void ComputeDefencePoints();
    void ComputeBalanceAndTotal();
    void SetMedalOfTotal(int total);

    /// the medal row of a value (all 0 below 1)
    HvMedal MedalOf(int value) const;
    const HvMedal& GetCurrentMedal() const { return this->currentMedal; }
    /// the medal of the chapter's high score; all 0 for an index outside
    HvMedal GetMedalOfChapter(int index) const;
    /// the same for the high score stored in the current profile
    HvMedal GetProfileMedalOfChapter(int index) const;
    /// the medal scores of all chapters
    int GetMedalScore() const;
    /// the rank of the points; empty below 1
    zString GetRankName(int points) const;

    /// the high scores and "Ranking" of the current profile
    void LoadHighscores();
    /// the same when profileName is the current profile's; another name
    /// is reported and loads nothing
    void LoadHighscores(const zString& profileName) override;
    /// writes "Highscore_Chapter_N" and "Ranking" into the current profile
    void StoreHighscores() const;
    const Util::Array<int>& GetHighscores() const { return this->highscores; }
    int GetRankingPoints() const override { return this->rankingPoints; }
    /// the high score of a chapter (from 1); 0 outside the chapters
    int GetHighscore(int chapter) const override;

    /// the match record's MapStatistics row: always empty
    void WriteStatistics(zString& text) const {}
    void ReadStatistics(const zString& text) {}

    // HvShellServices
    int GetTurnNumber(bool replaying) const override;
    int GetOccupationPoints(const zString& buildingLetter) const override;
    HvMatchStatistics* GetMatchStatistics() override { return &this->statistics; }
    zString GetCurrentProfileName() const override;
    zString GetChapterDialogueMusic() const override;
    zString GetRunningMapName(bool campaign) const override;
    /// the campaign manager's RestartChapter
    bool RestartChapter(zString& why) override;
    /// the free-play manager starts its current map again
    bool RestartFreeplayMap(zString& why) override;
    /// the campaign manager's currentChapterId
    zString GetCurrentChapter() const override;
    /// the campaign table's MaxRounds of that chapter; 0 for none
    int GetChapterRoundLimit(const zString& chapter) const override;
    /// a won campaign chapter: scored and evaluated as EvaluateMatch does
    void TakeChapterResult(int winner) override { this->EvaluateMatch(winner); }

protected:
    ~HvAchievementManager() override;

private:
    static HvAchievementManager* Singleton;
    /// the high scores as the current profile stores them
    Util::Array<int> ProfileHighscores() const;
    int ChapterCount() const;

    zString rankNames[NumRanks];
    int rankThresholds[NumRanks];
    HvMedal medals[NumMedalRows];
    Util::Array<int> highscores;
    int rankingPoints;
    HvMedal currentMedal;
    HvMapStatistics statistics;
};
} // namespace Managers
FoundationRegisterClass(Managers::HvAchievementManager);
