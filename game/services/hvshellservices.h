#pragma once
//------------------------------------------------------------------------------
/**
    @class HvShellServices

    What the map entities and the turn bookkeeping need of the game shell:
    the session manager's turn number and building table, and the
    achievement manager's statistics record of the current match.

    @class HvMatchStatistics
    The counters the turn bookkeeping writes, each one per player (index 0
    player 1, index 1 player 2).
*/
#include "engine/util/zstring.h"
#include "game/services/hvserviceslot.h"

struct HvMatchStatistics
{
    /// unit type letters "A" to "K"
    static constexpr int NumUnitLetters = 11;
    struct UnitCounts
    {
        int unitsEntered = 0;
        int unitsLost = 0;
        int unitsProduced = 0;
    };

    int unitsEnteredTotal[2] = { 0, 0 };
    int unitsLostTotal[2] = { 0, 0 };
    /// per letter, player 1's group then player 2's
    UnitCounts units[NumUnitLetters][2];
    int buildingsAtStart[2] = { 0, 0 };
    int buildingsTaken[2] = { 0, 0 };
    int neutralBuildingsTaken[2] = { 0, 0 };
    /// the neutral buildings of the map, counted by the level builder
    int neutralBuildings = 0;
    int playerMoney[2] = { 0, 0 };
    /// the rounds player 1 has ended (written by the command manager)
    int roundsPlayed = 0;

    /// index of a unit letter "A" to "K", -1 for any other text
    static int LetterIndex(const zString& letter)
    {
        if (1 != letter.Length() || letter.Get()[0] < 'A' || letter.Get()[0] >= 'A' + NumUnitLetters)
        {
            return -1;
        }
        return letter.Get()[0] - 'A';
    }
};

class HvShellServices : public HvServiceSlot<HvShellServices>
{
public:
    /// the replay turn counter when replaying, else the turns in the match
    virtual int GetTurnNumber(bool replaying) const = 0;
    /// occupation points of the match's building type of that letter; -1 without one
    virtual int GetOccupationPoints(const zString& buildingLetter) const = 0;
    /// the statistics record of the current match, or null outside a match
    virtual HvMatchStatistics* GetMatchStatistics() = 0;

    // --- profile, campaign and free play, for the in-game interface
    /// the current user profile's name; empty without one
    virtual zString GetCurrentProfileName() const { return zString(); }
    /// the dialogue music of the current campaign chapter; empty without one
    virtual zString GetChapterDialogueMusic() const { return zString(); }
    /// the running map: the chapter's map in a campaign, else the free-play map
    virtual zString GetRunningMapName(bool campaign) const { return zString(); }
    /// the campaign manager starts the current chapter again; false (the
    /// reason in why, on stderr already) when it refuses, the running
    /// match left as it was
    virtual bool RestartChapter(zString& why) { return false; }
    /// the free-play manager starts its current map again; false as RestartChapter
    virtual bool RestartFreeplayMap(zString& why) { return false; }

    // --- the campaign, for the turn hand-over and the match end
    /// the name of the campaign chapter being played; empty outside one
    virtual zString GetCurrentChapter() const { return zString(); }
    /// the chapter's round limit in the campaign table; 0 for none
    virtual int GetChapterRoundLimit(const zString& chapter) const { return 0; }
    /// a won chapter's result (the winner) goes to the achievements
    virtual void TakeChapterResult(int winner) {}
    /// the end of a match won by player 1 (winner 1): scores a campaign
    /// chapter and shows the evaluation
    virtual void EvaluateMatch(int winner) {}
};
