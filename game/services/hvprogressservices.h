#pragma once
//------------------------------------------------------------------------------
/**
    What the profile manager and the match file exchange need of the
    campaign, achievement and free-play managers. Each manager implements
    its interface and registers itself by existing; without one the
    profile keeps what it holds and a dropped match is not loaded.

    @class HvCampaignProgressServices    the campaign manager's chapters
    @class HvAchievementProgressServices the achievement manager's ranking
                                         points and chapter high scores
    @class HvFreeplayDropServices        the free-play set-up of a dropped match
*/
#include "engine/util/zstring.h"
#include "game/services/hvserviceslot.h"

class HvCampaignProgressServices : public HvServiceSlot<HvCampaignProgressServices>
{
public:
    virtual int GetLastChapter() const = 0;
    virtual int GetCurrentChapter() const = 0;
    /// the number of chapters of the campaign
    virtual int GetChapterCount() const = 0;
    /// a profile's chapters; the campaign is finished when last equals the chapter count
    virtual void SetChapters(int lastChapter, int currentChapter) = 0;
};

class HvAchievementProgressServices : public HvServiceSlot<HvAchievementProgressServices>
{
public:
    /// reads the profile's ranking points and chapter high scores
    virtual void LoadHighscores(const zString& profileName) = 0;
    virtual int GetRankingPoints() const = 0;
    /// the high score of a chapter (from 1)
    virtual int GetHighscore(int chapter) const = 0;
};

class HvFreeplayDropServices : public HvServiceSlot<HvFreeplayDropServices>
{
public:
    /// the match file the free-play screen continues
    virtual void SetMatchFile(const zString& path) = 0;
    /// client types (1 local, 2 remote) of the two players; forgets a newly chosen map
    virtual void SetPlayerTypes(int player1Type, int player2Type) = 0;
    /// the players' names, in the system code page
    virtual void SetPlayerNames(const zString& player1, const zString& player2) = 0;
    virtual void ResetSettings() = 0;
    /// continues the match of the file on the map (not the continue file);
    /// false when nothing started
    virtual bool ContinueMatch(const zString& mapName, const zString& matchFile, bool continueFile) = 0;
};
