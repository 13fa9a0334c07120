//------------------------------------------------------------------------------
//  hvachievementmanager.cc
//------------------------------------------------------------------------------
#include "game/managers/campaign/hvachievementmanager.h"

#include <cstdlib>
#include <cstring>
#include "foundation/core/debug.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/campaign/hvmetahost.h"
#include "game/managers/session/hvsessionmanager.h"

// After a match EvaluateMatch runs the three Compute steps on the shared statistics; the last one
// adds up the results of the other two, sets the medal and raises the chapter's high score. That
// happens in memory: LoadHighscores and StoreHighscores exchange the scores with the profile.
FoundationImplementClass(Managers::HvAchievementManager, Game::Manager);

namespace Managers
{
HvAchievementManager* HvAchievementManager::Singleton = 0;

namespace
{
HvCampaignManager*
Campaign()
{
    // Null while there is no campaign manager; the functions below then fall back to an empty
    // text, 0 or false.
    return HvCampaignManager::HasInstance() ? HvCampaignManager::Instance() : 0;
}

zString
CurrentChapterId()
{
    return Campaign() ? Campaign()->GetCurrentChapterId() : zString();
}

zString
HighscoreKey(int n)
{
    // The keys count chapters from 1, the highscores array from 0: index 0 belongs to
    // "Highscore_Chapter_1".
    zString key;
    key.Format("Highscore_Chapter_%d", n);
    return key;
}
} // namespace

//------------------------------------------------------------------------------
HvAchievementManager::HvAchievementManager() :
    rankingPoints(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
    static const char* const names[NumRanks] = { "Private", "Corporal", "Sergeant", "First Lieutenant", "Captain",
                                                 "General" };
    // Must stay in ascending order, because GetRankName searches from the top and takes the first
    // threshold reached.
    static const int thresholds[NumRanks] = { 1, 48, 120, 192, 480, 768 };
    for (int i = 0; i < NumRanks; i++)
    {
        this->rankNames[i] = names[i];
        this->rankThresholds[i] = thresholds[i];
    }
    // Threshold, bronze, silver, gold. The rows must ascend by threshold for the search in
    // MedalOf.
    static const int medalRows[NumMedalRows][4] = { { 1, 1, 0, 0 },   { 34, 2, 0, 0 },  { 67, 3, 0, 0 },
                                                    { 100, 0, 1, 0 }, { 134, 0, 2, 0 }, { 167, 0, 3, 0 },
                                                    { 200, 0, 0, 1 }, { 234, 0, 0, 2 }, { 267, 0, 0, 3 } };
    for (int i = 0; i < NumMedalRows; i++)
    {
        this->medals[i].threshold = medalRows[i][0];
        this->medals[i].bronze = medalRows[i][1];
        this->medals[i].silver = medalRows[i][2];
        this->medals[i].gold = medalRows[i][3];
    }
    // One slot per chapter. The size is fixed by the chapter count known at this moment, which is
    // MaxChapters if the campaign manager does not exist yet.
    for (int i = 0; i < this->ChapterCount(); i++)
    {
        this->highscores.Append(0);
    }
    this->ResetStatistics();
}

HvAchievementManager::~HvAchievementManager()
{
    z_assert(Singleton);
    Singleton = 0;
}

HvAchievementManager*
HvAchievementManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

int
HvAchievementManager::ChapterCount() const
{
    return Campaign() ? Campaign()->GetChapterCount() : HvCampaignManager::MaxChapters;
}

void
HvAchievementManager::ResetStatistics()
{
    this->statistics = HvMapStatistics();
}

//------------------------------------------------------------------------------
void
HvAchievementManager::EvaluateMatch(int winner)
{
    HvMetaHost* host = MetaHost();
    const bool campaign = host->GetSessionType() == "Campaign";
    // The first chapter is not scored: it returns to the main screen and advances the campaign at
    // once, with no evaluation, medal or high score. The comparison is exact, so "Chapter10" does
    // not match.
    if (campaign && CurrentChapterId() == "Chapter1")
    {
        host->StopMusic("bgm_evaluation_pos");
        host->StopMusic("bgm_evaluation_neg");
        host->ReturnToMainScreen(4);
        if (Campaign())
        {
            Campaign()->AdvanceChapter();
        }
        return;
    }
    // If player 2 wins, or outside the campaign, no points are computed and the high score stays,
    // but the evaluation is still shown.
    if (2 != winner && campaign)
    {
        // The total needs the attack and defence points, so ComputeBalanceAndTotal has to come
        // last.
        this->ComputeAttackPoints();
        this->ComputeDefencePoints();
        this->ComputeBalanceAndTotal();
    }
    host->ShowEvaluation(winner);
}

void
HvAchievementManager::ComputeAttackPoints()
{
    HvMapStatistics& s = this->statistics;
    const int player2Units = s.unitsEnteredTotal[1];
    // Index 0 is player 1, index 1 player 2. Multiplying first keeps the integer division useful:
    // 3 of 8 units lost give 300 / 8 = 37, while 3 / 8 would give 0. An opponent without units
    // counts as fully beaten.
    s.attackUnitPercent = player2Units ? s.unitsLostTotal[1] * 100 / player2Units : 100;
    const int enemy = s.buildingsAtStart[1] + s.neutralBuildings;
    // Neutral buildings count as targets too: with 4 enemy and 2 neutral ones, taking 3 gives 300
    // / 6 = 50.
    s.attackBuildingPercent = enemy ? (s.buildingsTaken[0] + s.neutralBuildingsTaken[0]) * 100 / enemy : 100;
    if (CurrentChapterId() == "Chapter10")
    {
        // This chapter gets full marks whatever was counted above.
        s.attackUnitPercent = s.attackBuildingPercent = 100;
    }
    s.attackPoints = (s.attackBuildingPercent + s.attackUnitPercent) / 2;
}

void
HvAchievementManager::ComputeDefencePoints()
{
    HvMapStatistics& s = this->statistics;
    const int buildings = s.buildingsAtStart[0];
    const int held = buildings + s.neutralBuildingsTaken[0] + s.buildingsTaken[0];
    s.player1BuildingsSaved = held < buildings ? held : buildings;
    const int units = s.unitsEnteredTotal[0];
    s.player1UnitsSaved = units - s.unitsLostTotal[0];
    // With 10 units entered and 3 lost, 7 are saved, which gives 70. Without units there was
    // nothing to lose, hence 100.
    s.defenceUnitPercent = units ? s.player1UnitsSaved * 100 / units : 100;
    s.defenceBuildingPercent = buildings ? s.player1BuildingsSaved * 100 / buildings : 100;
    if (CurrentChapterId() == "Chapter10")
    {
        s.defenceUnitPercent = s.defenceBuildingPercent = 100;
    }
    s.defencePoints = (s.defenceBuildingPercent + s.defenceUnitPercent) / 2;
}

void
HvAchievementManager::ComputeBalanceAndTotal()
{
    HvMapStatistics& s = this->statistics;
    const zString chapterId = CurrentChapterId();
    s.referenceRounds = Campaign() ? Campaign()->GetMaxRounds(chapterId) : 0;
    s.moneyTotal = s.playerMoney[0] + s.playerMoney[1];
    // A player who starts without buildings gets full money points, whatever the two accounts
    // hold.
    if (0 == s.buildingsAtStart[0])
    {
        s.moneySharePercent = 100;
        s.moneyPoints = 100;
    }
    else if (s.moneyTotal > 0)
    {
        s.moneySharePercent = s.playerMoney[0] * 100 / s.moneyTotal;
        // The bonus of 25 means that a share of 75 percent already reaches the cap below; a share
        // of 40 gives 65 points.
        s.moneyPoints = s.moneySharePercent + 25;
    }
    else
    {
        // Neither side has money, so there is no share to compute and no division by zero.
        s.moneySharePercent = s.moneyPoints = 0;
    }
    if (s.moneyPoints > 100)
    {
        s.moneyPoints = 100;
    }
    if (s.referenceRounds > 0)
    {
        int ratio = s.roundsPlayed * 100 / s.referenceRounds;
        // Playing faster than the reference earns nothing extra. With a reference of 20 rounds, 10
        // rounds give 50, raised to 100, so 100 points; 25 rounds give 125, so 75 points; 40 or
        // more give 0.
        if (ratio < 100)
        {
            ratio = 100;
        }
        s.roundPoints = 200 - ratio;
        if (s.roundPoints < 0)
        {
            s.roundPoints = 0;
        }
    }
    else
    {
        // no reference to measure the rounds against
        s.roundPoints = 0;
    }
    s.balancePoints = (s.roundPoints + s.moneyPoints) / 2;
    // Three partial scores of 100 make 300, above the top medal threshold of 267.
    s.totalPoints = s.balancePoints + s.defencePoints + s.attackPoints;
    // Done before the chapter number is examined, so the medal is set even if the total finds no
    // high-score slot.
    this->SetMedalOfTotal(s.totalPoints);

    if (chapterId.FindStringIndex("Chapter", 0) < 0)
    {
        return;
    }
    // the number behind the leading letters of "Chapter"
    const char* p = chapterId.Get();
    // strchr is used as a set of letters, so "Chapter10" stops at the "1". The test of *p is
    // needed because strchr also finds the terminating zero, and the loop would run past the end
    // of the text.
    while (*p && strchr("Chapter", *p))
    {
        p++;
    }
    const int n = atoi(p);
    // atoi gives 0 when no digits follow, so such an id ends here as well as a number beyond the
    // array.
    if (n < 1 || n > this->highscores.Size())
    {
        z_printf("HvAchievementManager: chapter '%s' has no high-score slot; the total %d is not kept\n",
                 Core::QuotedText(chapterId.Get()).Get(), s.totalPoints);
        return;
    }
    // A worse replay does not lower the score. Chapter n lives at index n - 1.
    if (this->highscores[n - 1] < s.totalPoints)
    {
        this->highscores[n - 1] = s.totalPoints;
    }
}

//------------------------------------------------------------------------------
HvMedal
HvAchievementManager::MedalOf(int value) const
{
    // From the highest row down, so the first threshold reached is the best one: 150 passes 200
    // and 167 and stops at 134, two silver. Below 1 there is no medal.
    for (int k = NumMedalRows - 1; k >= 0; k--)
    {
        if (value >= this->medals[k].threshold)
        {
            return this->medals[k];
        }
    }
    return HvMedal();
}

void
HvAchievementManager::SetMedalOfTotal(int total)
{
    this->currentMedal = this->MedalOf(total);
}

HvMedal
HvAchievementManager::GetMedalOfChapter(int index) const
{
    // The index counts from 0, while GetHighscore takes the chapter number from 1.
    if (index < 0 || index >= this->highscores.Size())
    {
        return HvMedal();
    }
    return this->MedalOf(this->highscores[index]);
}

HvMedal
HvAchievementManager::GetProfileMedalOfChapter(int index) const
{
    // Read from the profile anew, so scores reached since the last StoreHighscores are not
    // included.
    const Util::Array<int> stored = this->ProfileHighscores();
    if (index < 0 || index >= stored.Size())
    {
        return HvMedal();
    }
    return this->MedalOf(stored[index]);
}

int
HvAchievementManager::GetMedalScore() const
{
    int sum = 0;
    const int count = this->ChapterCount();
    for (int i = 0; i < count; i++)
    {
        // A chapter without a slot adds an empty medal, so the chapter count may exceed the size
        // of highscores.
        sum += this->GetMedalOfChapter(i).Score();
    }
    return sum;
}

zString
HvAchievementManager::GetRankName(int points) const
{
    // Searched from the top: 130 points reach 120 but not 192, so "Sergeant". Below 1 point the
    // name is empty.
    for (int k = NumRanks - 1; k >= 0; k--)
    {
        if (points >= this->rankThresholds[k])
        {
            return this->rankNames[k];
        }
    }
    return zString();
}

//------------------------------------------------------------------------------
Util::Array<int>
HvAchievementManager::ProfileHighscores() const
{
    Util::Array<int> stored;
    HvMetaHost* host = MetaHost();
    const int count = this->ChapterCount();
    for (int n = 1; n <= count; n++)
    {
        int value = 0;
        if (!host->GetProfileInt(HighscoreKey(n), value))
        {
            // A missing entry still takes its place as 0; leaving it out would shift the scores of
            // all later chapters.
            value = 0;
        }
        stored.Append(value);
    }
    return stored;
}

void
HvAchievementManager::LoadHighscores()
{
    // Replaces the scores in memory, so those not yet stored are lost.
    this->highscores = this->ProfileHighscores();
    int ranking = 0;
    this->rankingPoints = MetaHost()->GetProfileInt("Ranking", ranking) ? ranking : 0;
}

void
HvAchievementManager::LoadHighscores(const zString& profileName)
{
    const zString current = MetaHost()->GetProfileName();
    // The host is asked for values without a profile name, so another profile's scores cannot be
    // fetched here; the scores in memory stay as they are.
    if (current != profileName)
    {
        z_printf("HvAchievementManager: high scores of '%s' asked while '%s' is the current profile; nothing loaded\n",
                 Core::QuotedText(profileName.Get()).Get(), Core::QuotedText(current.Get()).Get());
        return;
    }
    this->LoadHighscores();
}

int
HvAchievementManager::GetHighscore(int chapter) const
{
    // Chapter numbers outside the array give 0, the same as a chapter without a score.
    return (chapter >= 1 && chapter <= this->highscores.Size()) ? this->highscores[chapter - 1] : 0;
}

void
HvAchievementManager::StoreHighscores() const
{
    HvMetaHost* host = MetaHost();
    for (int i = 0; i < this->highscores.Size(); i++)
    {
        host->SetProfileInt(HighscoreKey(i + 1), this->highscores[i]);
    }
    host->SetProfileInt("Ranking", this->rankingPoints);
}

//------------------------------------------------------------------------------
int
HvAchievementManager::GetTurnNumber(bool replaying) const
{
    if (!HvSessionManager::HasInstance())
    {
        return 0;
    }
    HvSessionManager* session = HvSessionManager::Instance();
    return replaying ? session->replayTurn : session->GetSession().GetNumTurns();
}

int
HvAchievementManager::GetOccupationPoints(const zString& buildingLetter) const
{
    // -1 stands for no running session.
    return HvSessionManager::HasInstance() ? HvSessionManager::Instance()->GetBuildingTypeValue(buildingLetter) : -1;
}

zString
HvAchievementManager::GetCurrentProfileName() const
{
    return MetaHost()->GetProfileName();
}

zString
HvAchievementManager::GetChapterDialogueMusic() const
{
    return Campaign() ? Campaign()->GetChapter(Campaign()->GetCurrentChapterId()).DialogueMusic : zString();
}

zString
HvAchievementManager::GetRunningMapName(bool campaign) const
{
    if (campaign)
    {
        return Campaign() ? Campaign()->GetCurrentMapName() : zString();
    }
    return HvFreeplayManager::HasInstance() ? HvFreeplayManager::Instance()->GetCurrentMap() : zString();
}

bool
HvAchievementManager::RestartChapter(zString& why)
{
    // Without a campaign manager why stays untouched, so the caller can get false without a
    // reason.
    if (!Campaign())
    {
        return false;
    }
    if (!Campaign()->RestartChapter())
    {
        why = Campaign()->GetStartError();
        return false;
    }
    return true;
}

bool
HvAchievementManager::RestartFreeplayMap(zString& why)
{
    if (!HvFreeplayManager::HasInstance())
    {
        return false;
    }
    HvFreeplayManager* freeplay = HvFreeplayManager::Instance();
    if (!freeplay->StartMap(freeplay->GetCurrentMap(), false, false, true))
    {
        // The reason is filled in when the start itself fails, not when the manager is absent.
        why = freeplay->GetStartError();
        return false;
    }
    return true;
}

zString
HvAchievementManager::GetCurrentChapter() const
{
    return CurrentChapterId();
}

int
HvAchievementManager::GetChapterRoundLimit(const zString& chapter) const
{
    // 0 when there is no campaign manager; ComputeBalanceAndTotal gives no round points for such a
    // reference.
    return Campaign() ? Campaign()->GetMaxRounds(chapter) : 0;
}
} // namespace Managers
