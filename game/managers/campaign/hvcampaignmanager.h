#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::HvCampaignManager

    The campaign: the chapters of "story.xml", the progress (current and
    last chapter, campaign finished) and the chapter being played. A
    chapter starts as a match against the built-in opponent on a copy of
    its map ("<MapName>_withKI.xml" in the per-user folder CopyFolder)
    whose unit rows for player 2 carry the figures of the chapter's
    balancing set: they take the place of the map's own rows for player 2,
    or follow the map's rows when it has none. Chapters 1 and 2 play on
    the level "weather1", the others on a random level.

    A table, balancing set or map that cannot be read is refused with a
    message naming it and nothing starts; the chapter count follows the
    table when it holds fewer than 17 chapters.

    Each frame it runs the chapter's reinforcement ("cavalry"): when the
    Condition fires ("Rounds:N": the turn list holds N turns; "Units:P:N":
    player P's living units, player 2 for any P but 1, equal N) the
    CavalryMessage of the CavalrySender shows for 3.5 s of GUI time, then
    the Action ("type:owner:count:tile;tile;...") places its units through
    the command manager.

    @class HvChapter
    One row of the chapter table.
*/
#include "framework/game/manager.h"
#include "foundation/util/array.h"
#include "game/services/hvprogressservices.h"

class HvChapter
{
public:
    zString Id;
    zString MapName;
    zString MenuDescription;
    zString MissionText;
    zString BriefingText;
    zString BriefingSpeaker;
    zString KIBalancingSet;
    zString DialogBackground;
    zString Condition;
    zString Action;
    zString CavalrySender;
    zString CavalryMessage;
    zString NamePlayerOne;
    zString NamePlayerTwo;
    zString DialogPosition;
    int MaxRounds = 0;
    zString DialogueMusic;
    bool UseInFreeplay = false;
};

namespace Managers
{
class HvCampaignManager : public Game::Manager, public HvCampaignProgressServices
{
    FoundationDeclareClass(HvCampaignManager);
public:
    /// chapters of the stock campaign
    static const int MaxChapters = 17;
    /// the chapter table
    static const char* const StoryTable;
    /// where the chapters' map copies are written (per user)
    static const char* const CopyFolder;

    HvCampaignManager();
    static HvCampaignManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// reads the chapter table
    void OnActivate() override;
    /// the reinforcement trigger
    void OnFrame() override;

    /// the chapters of a table file; false (with the reason, chapters
    /// unchanged) when it cannot be read or lacks a column
    bool ReadChapters(const zString& path, zString& error);

    /// chapters 1 to chapterCount; false when nothing started
    bool StartChapter(int number);
    /// the current chapter again; false (nothing of the running match
    /// changed, the reason in GetStartError) when its map would be refused
    bool RestartChapter();
    /// resumes a chapter from a saved match file
    bool ContinueChapter(const zString& matchFile, int number, bool fromContinueFile);
    /// why the last start, restart or resume did not happen (also said on
    /// stderr); empty when it happened or its reason was shown already
    const zString& GetStartError() const { return this->startError; }
    /// records a won chapter in the progress and the profile
    void AdvanceChapter();

    /// the copy of the chapter's map with player 2's balanced unit rows;
    /// its path without extension, empty (with the reason) on failure
    zString PrepareMapCopy(const HvChapter& chapter, zString& error);
    /// player 2's rows built from the map file's rows and the balancing
    /// set's cells (matched by position; move points, ranges and structure
    /// applied, build costs not) into its unit table, one row per type and
    /// owner; false (with the reason) when it does not parse
    static bool WriteOpponentUnitRows(const zString& copyPath, const Util::Array<zString>& cells, zString& error);

    // lookups by chapter Id (empty, or 0, for an unknown Id)
    zString GetCondition(const zString& id) const;
    zString GetAction(const zString& id) const;
    zString GetCavalrySender(const zString& id) const;
    zString GetCavalryMessage(const zString& id) const;
    zString GetNamePlayerOne(const zString& id) const;
    zString GetNamePlayerTwo(const zString& id) const;
    int GetMaxRounds(const zString& id) const;
    /// a copy; all empty for an unknown Id
    HvChapter GetChapter(const zString& id) const;

    // lookups by map name
    /// the last matching chapter's
    zString GetMenuDescriptionOfMap(const zString& mapName) const;
    zString GetChapterIdOfMap(const zString& mapName) const;
    /// the first matching chapter into out; false (out untouched) for none
    bool GetChapterOfMap(const zString& mapName, HvChapter& out) const;
    Util::Array<zString> GetMapNames() const;

    const Util::Array<HvChapter>& GetChapters() const { return this->chapters; }
    const zString& GetCurrentChapterId() const { return this->currentChapterId; }
    /// the chapter being played (the starts set it)
    void SetCurrentChapterId(const zString& id) { this->currentChapterId = id; }
    /// the MapName of the chapter being played; empty before the first start
    zString GetCurrentMapName() const;
    /// "Chapter<k>" of the current chapter: the name of its save in the
    /// profile's "save/" folder (".hvs" and ".db4")
    zString GetChapterSaveName() const;
    int GetChapterCount() const override { return this->chapterCount; }
    int GetCurrentChapter() const override { return this->currentChapter; }
    void SetCurrentChapter(int c) { this->currentChapter = c < 1 ? 1 : c; }
    int GetLastChapter() const override { return this->lastChapter; }
    /// also sets campaignFinished
    void SetLastChapter(int c);
    /// the chosen profile's progress; numbers outside 1 to chapterCount are
    /// brought into that range
    void SetChapters(int lastChapter, int currentChapter) override;
    bool IsCampaignFinished() const { return this->campaignFinished; }

    // the reinforcement
    /// places the action's units; console texts for malformed actions
    void ExecuteCavalryAction();
    bool IsCavalryDone() const { return this->cavalryDone; }
    bool IsCavalryShowing() const { return this->cavalryShowing; }

protected:
    ~HvCampaignManager() override;

private:
    static HvCampaignManager* Singleton;
    const HvChapter* Find(const zString& id) const;
    /// map copy, then (again: checked as the level build reads it, the
    /// cavalry and names of the current chapter) reset and the match start
    bool PrepareChapterMatch(int index, bool again = false);
    /// the start does not happen: its files taken back, the reason kept and said
    void RefuseStart(const zString& why);
    zString PrepareMapCopyWithSet(const HvChapter& chapter, const zString& set, zString& error);
    void LoadCavalry(const HvChapter& chapter);
    void HandOverNames(const HvChapter& chapter, bool evenEmpty);
    bool ConditionFires() const;
    void GiveUpCavalry();

    Util::Array<HvChapter> chapters;
    zString startError;
    int chapterCount;
    zString currentChapterId;
    int currentChapter;
    int lastChapter;
    bool campaignFinished;
    zString cavalryCondition;
    zString cavalryAction;
    bool conditionParsed;
    bool cavalryDone;
    Util::Array<zString> conditionTokens;
    bool cavalryShowing;
    double cavalryShownTime;
};
} // namespace Managers
FoundationRegisterClass(Managers::HvCampaignManager);
