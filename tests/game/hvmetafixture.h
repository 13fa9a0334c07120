/*
 * Lets the managers run against a FakeHost that writes the calls it receives as text lines and
 * answers queries from plain fields a test can set. Fixture installs the host for the length of a
 * test, and Take hands over the lines logged so far. Input tables are built in layers: Story turns
 * chapter rows into cells, Table puts the heading rows on top, and Workbook writes the XML text.
 */
#pragma once
//------------------------------------------------------------------------------
//  hvmetafixture.h
//
//  The game around the campaign, free-play and achievement managers as a
//  recording fake, scratch "proj:" and "user:" trees, and a writer of small
//  workbook tables.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "game/gamekernel/hvclientsetup.h"
#include "game/managers/campaign/hvmetahost.h"
#include "support/kernelfixture.h"

namespace HvMetaTest
{
// Copies by length instead of up to the first zero character.
inline std::string
S(const zString& z)
{
    return std::string(z.Get(), z.Length());
}

/// an office XML workbook of one sheet; rows of texts
inline std::string
Workbook(const std::vector<std::vector<std::string>>& rows)
{
    // The "ss" prefix is declared on the root because the sheet name and the cell types below use
    // it.
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                    "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                    " <Worksheet ss:Name=\"t\">\n  <Table>\n";
    for (const auto& row : rows)
    {
        x += "   <Row>";
        for (const auto& cell : row)
        {
            // The text goes in unchanged, so it has to be valid as XML character data already.
            // Every cell is typed as a string, numbers and booleans included.
            x += "<Cell><Data ss:Type=\"String\">" + cell + "</Data></Cell>";
        }
        x += "</Row>\n";
    }
    x += "  </Table>\n </Worksheet>\n</Workbook>\n";
    return x;
}

/// a table: the titles, two description rows, then the data rows
inline std::string
Table(const std::vector<std::string>& titles, const std::vector<std::vector<std::string>>& data)
{
    // The titles fill the two description rows as well, so data starts at the fourth row: with one
    // chapter the sheet has four rows.
    std::vector<std::vector<std::string>> rows{ titles, titles, titles };
    rows.insert(rows.end(), data.begin(), data.end());
    return Workbook(rows);
}

// Story fills its cells by position, so a change of order or number here has to be made in its row
// list too.
inline const std::vector<std::string> StoryTitles = { "Id", "MapName", "MenuDescription", "MissionText", "BriefingText",
    "BriefingSpeaker", "KIBalancingSet", "DialogBackground", "Condition", "Action", "CavalrySender", "CavalryMessage",
    "NamePlayerOne", "NamePlayerTwo", "DialogPosition", "MaxRounds", "DialogueMusic", "UseInFreeplay" };

// The cells of a chapter that tests vary. The defaults describe a chapter with no condition and no
// action; Story supplies fixed texts for the other columns.
struct ChapterRow
{
    std::string map = "m1";
    std::string condition;
    std::string action;
    std::string sender = "oskar";
    std::string message = "cav_msg";
    std::string name1 = "Tav";
    std::string useInFreeplay = "true";
};

inline std::string
Story(const std::vector<ChapterRow>& chapters)
{
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 0; i < chapters.size(); i++)
    {
        const ChapterRow& c = chapters[i];
        // Ids and menu keys count from 1: the first element becomes "Chapter1" with "menu1", the
        // second "Chapter2" with "menu2".
        rows.push_back({ "Chapter" + std::to_string(i + 1), c.map, "menu" + std::to_string(i + 1), "mission", "brief",
                         "tav", "ignored", "camp", c.condition, c.action, c.sender, c.message, c.name1, "Foe", "1", "20",
                         "bgm", c.useInFreeplay });
    }
    return Table(StoryTitles, rows);
}

// Stands in for the game. Setters with an effect elsewhere only log, while session type and
// profile values are really stored so that later queries see them.
class FakeHost : public HvMetaHost
{
public:
    bool IsGamePaused() override { return this->paused; }
    int GetGamePhase() override { return this->phase; }
    void SetNextGamePhase(int p) override { this->Log("next phase " + std::to_string(p)); }
    zString SetLevel(const zString& name) override
    {
        this->Log("level '" + S(name) + "'");
        // An empty name stands for a level chosen by the game, so a fixed name is returned that
        // tests can look for.
        return name.IsValid() ? name : zString("randomLevel");
    }
    void EnterGameState(bool briefing, const zString& save, const zString& level) override
    {
        // Save and level are logged only when a save is given: a fresh start with briefing gives
        // just "enter Game with briefing".
        this->Log(std::string("enter Game") + (briefing ? " with briefing" : "") +
                  (save.IsValid() ? " save " + S(save) + " level " + S(level) : ""));
    }
    void ReturnToMainScreen(int id) override { this->Log("main screen " + std::to_string(id)); }
    bool IsEnglish() override { return this->english; }
    void StartCampaignMatch(const zString& map, const zString& n1, const zString& n2, const zString& rules,
                            const zString& level) override
    {
        this->Log("campaign match " + S(map) + " " + S(n1) + " " + S(n2) + " " + S(rules) + " " + S(level));
        // Logged first in either case; the real base implementation runs only when a test asks for
        // it.
        if (this->passToSession)
        {
            HvMetaHost::StartCampaignMatch(map, n1, n2, rules, level);
        }
    }
    void StartFreeplayMatch(const HvClientSetup& a, const HvClientSetup& b, const zString& map,
                            const zString& rules, const zString& type, const zString& level) override
    {
        // The rules are quoted so that an empty value stays visible as '' in the line.
        this->Log("freeplay match " + S(a.GetPlayerName()) + "/" + std::to_string(a.GetClientType()) + " " +
                  S(b.GetPlayerName()) + "/" + std::to_string(b.GetClientType()) + " " + S(map) + " '" + S(rules) + "' " +
                  S(type) + " " + S(level));
    }
    void ClearSetupsAndTurns() override { this->Log("clear setups"); }
    void LoadRuleSet(const zString& folder) override { this->Log("rule set " + S(folder)); }
    bool ReadMatchFile(const zString& path) override
    {
        this->Log("read match " + S(path));
        // Either the base implementation reads the file, or matchReadable decides the result
        // without touching the path.
        if (this->readMatchFiles)
        {
            return HvMetaHost::ReadMatchFile(path);
        }
        return this->matchReadable;
    }
    zString GetSessionType() override { return this->sessionType.c_str(); }
    void SetSessionType(const zString& t) override { this->sessionType = S(t); }
    zString GetMatchLevelName() override { return "matchLevel"; }
    int GetNumTurns() override { return this->turns; }
    bool IsLoadedSetUpDone() override { return this->loadedSetUp; }
    bool LookUpBalancingSet(const zString& map, zString& set, zString& error) override
    {
        auto it = this->sets.find(S(map));
        if (it == this->sets.end())
        {
            // A miss fills the error text and leaves the caller's set as it was.
            error = zString("no '_Template_Story' row for ") + map;
            return false;
        }
        set = it->second.c_str();
        return true;
    }
    zString GetProfileName() override { return "Anna"; }
    bool GetProfileInt(const zString& key, int& value) override
    {
        auto it = this->profile.find(S(key));
        if (it == this->profile.end())
        {
            // For an unknown key the value is left untouched, so a caller's preset default
            // survives.
            return false;
        }
        value = it->second;
        return true;
    }
    void SetProfileInt(const zString& key, int value) override { this->profile[S(key)] = value; }
    void UpdateProfileInt(const zString& key, int value) override
    {
        // Unlike SetProfileInt, this changes an existing key only and does not create one.
        if (this->profile.count(S(key)))
        {
            this->profile[S(key)] = value;
        }
    }
    void SaveProfile() override { this->Log("profile saved"); }
    void SetTextureSet(const zString& set) override { this->Log("texture set " + S(set)); }
    // Wraps the key, so "cav_msg" comes back as "<cav_msg>" and a test can tell a looked-up text
    // from a raw key.
    zString GetLocaleText(const zString& key) override { return zString("<") + key + ">"; }
    void Print(const zString& text) override { this->Log("console " + S(text)); }
    double GetGuiTime() override { return this->guiTime; }
    void ShowCavalryMessage(const zString& sender, const zString& message) override
    {
        this->Log("show cavalry " + S(sender) + " " + S(message));
    }
    void HideCavalryMessage() override { this->Log("hide cavalry"); }
    void StopMusic(const zString& cue) override { this->Log("stop music " + S(cue)); }
    void ShowEvaluation(int winner) override { this->Log("evaluation " + std::to_string(winner)); }
    bool IsReplayingTurns() override { return this->replaying; }
    void BlockInputForCavalry() override { this->Log("block input"); }
    void PlaceReinforcements(const Util::Array<HvReinforcement>& units) override
    {
        std::string line = "place";
        for (int i = 0; i < units.Size(); i++)
        {
            // Each unit is added as type@tile/owner: type "tank" on tile 12 for owner 1 gives
            // "place tank@12/1". No units leave just "place".
            line += " " + S(units[i].unitType) + "@" + std::to_string(units[i].tile) + "/" + std::to_string(units[i].owner);
        }
        this->Log(line);
    }

    void Log(const std::string& line) { this->log.push_back(line); }
    /// the log so far, then empty
    std::vector<std::string> Take()
    {
        std::vector<std::string> l;
        // Swapping with an empty vector returns the lines and clears the log in one step, so each
        // check sees only what happened since the last one.
        l.swap(this->log);
        return l;
    }

    std::vector<std::string> log;
    // Balancing sets by map name; empty at first, so each lookup fails until a test adds an entry.
    std::map<std::string, std::string> sets;
    std::map<std::string, int> profile;
    std::string sessionType = "Campaign";
    bool paused = false;
    int phase = 4;
    bool english = true;
    bool passToSession = false;
    /// match files are read by the session manager, not only logged
    bool readMatchFiles = false;
    bool matchReadable = true;
    bool loadedSetUp = false;
    bool replaying = false;
    int turns = 0;
    double guiTime = 0.0;
};

/// scratch "proj:" and "user:" trees and the fake host installed
class Fixture : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, since the scratch paths and the file server used below belong to
        // it.
        TestSupport::KernelFixture::SetUp();
        std::filesystem::create_directories(this->Path("proj/export"));
        std::filesystem::create_directories(this->Path("user"));
        this->fs->SetAssign("proj", this->Path("proj").c_str());
        this->fs->SetAssign("user", this->Path("user").c_str());
        // The host is a member of the fixture and is passed by address, so it has to be
        // uninstalled before the fixture is destroyed.
        SetMetaHost(&this->host);
    }
    void TearDown() override
    {
        // Done before the base TearDown, so the fake is no longer installed while the kernel goes
        // down.
        SetMetaHost(0);
        TestSupport::KernelFixture::TearDown();
    }
    // Takes a path below the scratch root, such as "user/x", and not one with an assign such as
    // "user:x".
    bool Exists(const std::string& rel) const { return std::filesystem::exists(this->Path(rel)); }

    FakeHost host;
};
} // namespace HvMetaTest
