//------------------------------------------------------------------------------
//  Free play: the map list, the players' settings and their
//  FreeplaySettings text, and a match started on a customised map copy.
//------------------------------------------------------------------------------
#include "game/gamekernel/hvmap.h"
#include "game/managers/campaign/hvachievementmanager.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "support/testpaths.h"
#include "tests/game/hvmetafixture.h"

// kept to this file: the test files are compiled in batches
namespace hvfreeplay_test
{

using Managers::HvAchievementManager;
using Managers::HvCampaignManager;
using Managers::HvFreeplayManager;
using namespace HvMetaTest;
namespace fs = std::filesystem;

namespace
{
// The smallest document that reads as a map: the attributes are pasted into an otherwise empty Map
// element. It serves the map list, which looks at attributes, and not a match.
std::string
SmallMap(const std::string& attributes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MapProtocol version=\"01\"><Map " + attributes +
           "/></MapProtocol>\n";
}

// Each row needs six cells in the order of these headings: id, map name, the two German texts,
// then the two English ones.
std::string
FreeMaps(const std::vector<std::vector<std::string>>& rows)
{
    return Table({ "Id", "MapName", "MenuDescription", "MissionText", "MenuDescriptionEn", "MissionTextEn" }, rows);
}

// Holds the three managers the free-play code works with. The map list draws on the campaign's
// progress, so the campaign manager has to exist before the list is built.
class HvFreeplayTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        this->campaign = HvCampaignManager::Create();
        this->achievements = HvAchievementManager::Create();
        this->free = HvFreeplayManager::Create();
    }
    // Releases the managers in reverse order of creation, before the base fixture takes down what
    // they run on.
    void TearDown() override
    {
        this->free = 0;
        this->achievements = 0;
        this->campaign = 0;
        Fixture::TearDown();
    }
    // Keeps the manager's own order, so comparing the result checks the sorting of the list as
    // well as its content.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int i = 0; i < this->free->GetMaps().Size(); i++)
        {
            names.push_back(S(this->free->GetMaps()[i].MapName));
        }
        return names;
    }
    /// the stock free-play map and rule set in the scratch tree
    void CopyStock()
    {
        // Reads from the source tree and writes to the scratch tree, so tests may overwrite the
        // copies. copy_file throws when the target exists, so call this once in a test.
        const fs::path src = fs::path(TestSupport::SourceDir()) / "export";
        fs::create_directories(this->Path("proj/export/cust_maps"));
        fs::copy_file(src / "cust_maps/river_duel.xml", this->Path("proj/export/cust_maps/river_duel.xml"));
        fs::create_directories(this->Path("proj/export/data/tables/db/set0"));
        for (const char* f : { "cust_units.xml", "cust_buildings.xml" })
        {
            fs::copy_file(src / "data/tables/db/set0" / f, fs::path(this->Path("proj/export/data/tables/db/set0")) / f);
        }
    }
    // Returns the map even if reading failed; the EXPECT then marks the test as failed and names
    // the file.
    HvMap ReadMap(const std::string& rel)
    {
        HvMap map;
        EXPECT_EQ(0, map.Read(this->Read(rel).c_str(), false)) << rel;
        return map;
    }

    Ptr<HvCampaignManager> campaign;
    Ptr<HvAchievementManager> achievements;
    Ptr<HvFreeplayManager> free;
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(HvFreeplayTest, MapListFromCustomMapsTableAndWonChapters)
{
    // One file for each rule of the list: "true" and "1" count as validated, a missing attribute
    // and "yes" don't, a name ending in _cust is left out even when validated, and a file that
    // doesn't parse is skipped. That leaves a and d.
    this->Write("proj/export/cust_maps/a.xml", SmallMap("MapDescription=\"Own words\" validated=\"true\""));
    this->Write("proj/export/cust_maps/b.xml", SmallMap("MapDescription=\"not validated\""));
    this->Write("proj/export/cust_maps/c_cust.xml", SmallMap("validated=\"true\""));
    this->Write("proj/export/cust_maps/d.xml", SmallMap("validated=\"1\""));
    this->Write("proj/export/cust_maps/e.xml", SmallMap("validated=\"yes\""));
    this->Write("proj/export/cust_maps/broken.xml", "<MapProtocol><Map validated=\"true\">");
    // Pictures are gathered from both map folders regardless of the list: m2.jpg is reported
    // although chapter map m2 is not offered.
    this->Write("proj/export/cust_maps/a.jpg", "jpg");
    this->Write("proj/export/maps/m2.jpg", "jpg");
    // Rows join to files by MapName. "a" has both, "zz" has no file and so yields no entry, and
    // "d" has no row and falls back to a default description.
    this->Write("proj/export/data/tables/db/freemaps.xml",
                FreeMaps({ { "Free1", "a", "Deutsch", "Mission de", "English", "Mission en" },
                           { "Free9", "zz", "x", "x", "x", "x" } }));
    ChapterRow kept, hidden, third, fourth;
    kept.map = "m1";
    hidden.map = "m2";
    // Keeps m2 out of the list however far the campaign gets.
    hidden.useInFreeplay = "false";
    third.map = "m3";
    fourth.map = "m4";
    this->Write("proj/story.xml", Story({ kept, hidden, third, fourth }));
    zString error;
    ASSERT_TRUE(this->campaign->ReadChapters("proj:story.xml", error)) << S(error);

    // Activation builds the list. For "a" the table's text wins over the "Own words" in the map
    // file.
    this->free->OnActivate();
    EXPECT_EQ((std::vector<std::string>{ "a", "d" }), this->Names());
    HvFreeMapInfo a = this->free->GetMapInfo("a");
    EXPECT_EQ("Free1", S(a.Id));
    EXPECT_EQ("English", S(a.MenuDescription));
    EXPECT_EQ("Mission en", S(a.MissionText));
    EXPECT_EQ("proj:export/cust_maps/a.xml", S(a.path));
    EXPECT_TRUE(this->free->IsCustomMap("a"));
    EXPECT_EQ("<defaultMapDesc>", S(this->free->GetMenuDescription("d")));
    EXPECT_EQ((std::vector<std::string>{ "proj:export/cust_maps/a.jpg", "proj:export/maps/m2.jpg" }),
              [&] {
                  // The lambda is called on the spot to turn the engine array into a vector that
                  // gtest can compare and print.
                  std::vector<std::string> v;
                  Util::Array<zString> p = this->free->GetMapPictures();
                  for (int i = 0; i < p.Size(); i++) v.push_back(S(p[i]));
                  return v;
              }());
    EXPECT_TRUE(this->free->GetMapPath("zz").IsEmpty());
    EXPECT_FALSE(this->free->IsCustomMap("zz"));

    // German texts
    this->host.english = false;
    this->free->RefreshMapList();
    EXPECT_EQ("Deutsch", S(this->free->GetMapInfo("a").MenuDescription));

    // won chapters whose map is offered: none at first, then those before the last reached
    this->campaign->SetLastChapter(3);
    this->free->RefreshMapList();
    EXPECT_EQ((std::vector<std::string>{ "a", "d", "m1" }), this->Names());
    HvFreeMapInfo m1 = this->free->GetMapInfo("m1");
    EXPECT_EQ(0, m1.custom);
    // A chapter map's path has no extension, unlike the custom map's path checked above.
    EXPECT_EQ("proj:export/maps/m1", S(m1.path));
    EXPECT_EQ("Chapter1", S(m1.Id));
    EXPECT_EQ("<menu1>", S(m1.MenuDescription));
    // the finished campaign offers every chapter's map that may be offered
    this->campaign->SetLastChapter(4);
    ASSERT_TRUE(this->campaign->IsCampaignFinished());
    this->free->RefreshMapList();
    EXPECT_EQ((std::vector<std::string>{ "a", "d", "m1", "m3", "m4" }), this->Names());

    // the user's editor folders replace the stock ones completely
    this->Write("user/Halvane/Editor/export/cust_maps/u.xml", SmallMap("validated=\"True\""));
    // In the editor tree the table lies directly under export, not under data/tables/db. The map's
    // "True" shows that the attribute's case doesn't matter.
    this->Write("user/Halvane/Editor/export/freemaps.xml", FreeMaps({ { "Mine", "u", "d", "m", "Editor's", "me" } }));
    // No chapter comes before the first, so the campaign adds nothing and the list shows the
    // editor's maps alone.
    this->campaign->SetLastChapter(1);
    this->host.english = true;
    this->free->RefreshMapList();
    EXPECT_EQ((std::vector<std::string>{ "u" }), this->Names());
    EXPECT_EQ("Editor's", S(this->free->GetMapInfo("u").MenuDescription));

    // an unreadable table leaves the maps with their own descriptions
    this->Write("user/Halvane/Editor/export/freemaps.xml", "<Workbook");
    this->free->RefreshMapList();
    EXPECT_EQ((std::vector<std::string>{ "u" }), this->Names());

    this->free->OnDeactivate();
    EXPECT_EQ(0, this->free->GetMaps().Size());
}

//------------------------------------------------------------------------------
TEST_F(HvFreeplayTest, FreeplaySettingsText)
{
    // Starts non-empty to show that the settings are appended and the existing text is kept.
    zString text = "x";
    this->free->WriteFreeplaySettings(text);
    // Nothing has been chosen yet, so the defaults are written: texture set set0, a "-", and the
    // set0 folder of the current profile, Anna.
    EXPECT_EQ("xset0-user:Halvane/profiles/Anna/export/data/tables/db/set0/", S(text));

    // The cases run in order on one manager. The last three expect set3 and the stock folder
    // because the case before them left those values, so moving or inserting cases changes what
    // they must expect.
    const struct
    {
        const char* text;
        const char* textureSet;
        const char* folder;
    } cases[] = {
        // a profile name holding "-" keeps its folder
        { "set2-user:Halvane/profiles/Max-Power/export/data/tables/db/set1/", "set2",
          "user:Halvane/profiles/Max-Power/export/data/tables/db/set1/" },
        { "set1-proj:export/data/tables/db/set0/", "set1", "proj:export/data/tables/db/set0/" },
        // folders outside the profiles' rule sets become the stock set
        { "set3-/etc/", "set3", "proj:export/data/tables/db/set0/" },
        { "set3-user:Halvane/profiles/../../x/export/data/tables/db/set1/", "set3", "proj:export/data/tables/db/set0/" },
        { "set3-user:Halvane/profiles/A/export/data/tables/db/../../../", "set3", "proj:export/data/tables/db/set0/" },
        // no separator, or an empty half: nothing changes
        { "set9", "set3", "proj:export/data/tables/db/set0/" },
        { "-user:x/", "set3", "proj:export/data/tables/db/set0/" },
        { "set9-", "set3", "proj:export/data/tables/db/set0/" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The text is split at the first "-". In the Max-Power case a split at the last one would
        // cut the folder in the middle of the profile name. A refused folder is replaced by the
        // stock one, but the texture set beside it is still taken.
        this->free->ReadFreeplaySettings(c.text);
        EXPECT_EQ(c.textureSet, S(this->free->GetTextureSet()));
        EXPECT_EQ(c.folder, S(this->free->GetRuleSetFolder()));
    }

    this->free->SetPlayer1Name("Ann");
    this->free->SetComputerStarts(true);
    this->free->SetPlayer2Type(3);
    // Resets names, texture set, rule-set folder, current map and the starting flag. The second
    // player's type survives, as the 3 set above shows.
    this->free->ResetSettings();
    EXPECT_EQ("<player1>", S(this->free->GetPlayer1Name()));
    EXPECT_EQ("<defaultNamePlayer2>", S(this->free->GetPlayer2Name()));
    EXPECT_TRUE(this->free->GetTextureSet().IsEmpty() && this->free->GetRuleSetFolder().IsEmpty());
    // A fixed text, not an empty string, stands for "no map chosen".
    EXPECT_EQ("FreePlayManagerMapNotSet", S(this->free->GetCurrentMap()));
    EXPECT_FALSE(this->free->GetComputerStarts());
    EXPECT_EQ(3, this->free->GetPlayer2Type());
}

//------------------------------------------------------------------------------
TEST_F(HvFreeplayTest, MatchOnACustomisedCopy)
{
    // Has to come before OnActivate, which builds the map list from the files present at that
    // moment.
    this->CopyStock();
    // Every number is different, so a value landing in the wrong row or column of the copied map
    // would show.
    this->Write("user/Halvane/profiles/Anna/export/data/tables/db/set1/cust_buildings.xml",
                Table({ "Id", "MoneyPerRound", "OccupationPoints" },
                      { { "City", "111", "11" }, { "Factory", "222", "22" }, { "Headquarters", "333", "33" } }));
    this->free->OnActivate();
    ASSERT_EQ((std::vector<std::string>{ "river_duel" }), this->Names());

    // without a rule-set folder the map is played from its own file
    this->free->SetPlayer1Name("Ann");
    this->free->SetPlayer2Name("Bot");
    this->free->SetPlayer2Type(3);
    ASSERT_TRUE(this->free->StartMap("river_duel", false, false));
    // The host logs what the manager asks of it, with each player as name/type. Take() hands over
    // the log so far, and each later check sees just the calls made since. The empty quotes are
    // the rule-set folder, which is not set here.
    EXPECT_EQ((std::vector<std::string>{ "texture set set0", "next phase 3", "level ''",
                                         "freeplay match Ann/1 Bot/3 proj:export/cust_maps/river_duel '' Freeplay "
                                         "randomLevel",
                                         "enter Game" }),
              this->host.Take());
    EXPECT_EQ("river_duel", S(this->free->GetCurrentMap()));

    // with one, the copy in the user folder carries the set's values; the
    // units come from the stock set as the folder has none
    const std::string folder = "user:Halvane/profiles/Anna/export/data/tables/db/set1/";
    this->free->SetRuleSetFolder(folder.c_str());
    this->free->SetTextureSet("set4");
    // Lets player 2 open the match: the log below names Bot/3 before Ann/1, the reverse of the
    // first start.
    this->free->SetComputerStarts(true);
    ASSERT_TRUE(this->free->StartMap("river_duel", false, false));
    std::vector<std::string> log = this->host.Take();
    ASSERT_EQ(5u, log.size());
    EXPECT_EQ("texture set set4", log[0]);
    EXPECT_EQ("freeplay match Bot/3 Ann/1 user:Halvane/export/cust_maps/river_duel_cust '" + folder + "' Freeplay "
              "randomLevel",
              log[3]);
    // The flag holds for a single start. The first player's set-up is numbered 1 in slot 0 again
    // afterwards, so the swap doesn't carry over to the next match.
    EXPECT_FALSE(this->free->GetComputerStarts());
    EXPECT_EQ(1, this->free->GetPlayer1Setup().GetPlayerNumber());
    EXPECT_EQ(0, this->free->GetPlayer1Setup().GetSlotIndex());
    // The copy belongs in the user folder; the stock folder must stay as it was.
    EXPECT_FALSE(this->Exists("proj/export/cust_maps/river_duel_cust.xml"));
    HvMap copy = this->ReadMap("user/Halvane/export/cust_maps/river_duel_cust.xml");
    ASSERT_EQ(3, copy.buildingTypes.Size());
    // Types follow the table's row order, City, Factory, Headquarters: index 1 earns the Factory's
    // 222 and index 2 has the Headquarters' 33 occupation points.
    EXPECT_EQ(222, copy.buildingTypes[1].GetMoneyPerRound());
    EXPECT_EQ(33, copy.buildingTypes[2].GetOccupationPoints());
    HvMap original = this->ReadMap("proj/export/cust_maps/river_duel.xml");
    ASSERT_EQ(original.unitTypes.Size(), copy.unitTypes.Size());
    for (int i = 0; i < copy.unitTypes.Size(); i++)
    {
        // the stock set keeps the map's values, each field by its meaning
        EXPECT_EQ(S(original.unitTypes[i].ToString()), S(copy.unitTypes[i].ToString())) << i;
    }

    // a remote second player makes a remote match; the flag is cleared
    // even when the start took the match-file path
    this->free->SetPlayer2Type(2);
    // Set again because the previous start cleared it; otherwise the check below would pass
    // without testing anything.
    this->free->SetComputerStarts(true);
    // With the last argument true the first one is a match file, not a map name: the set-ups are
    // cleared and the file is read, and no "freeplay match" line is logged.
    ASSERT_TRUE(this->free->StartMap("user:match.hvs", false, true));
    EXPECT_EQ((std::vector<std::string>{ "texture set set4", "next phase 3", "clear setups", "read match user:match.hvs",
                                         "enter Game" }),
              this->host.Take());
    EXPECT_FALSE(this->free->GetComputerStarts());

    // continuing a customised map's match
    this->free->SetPlayer2Type(3);
    this->free->SetPlayer1Type(1);
    ASSERT_TRUE(this->free->ContinueMatch("river_duel_cust", "user:save/river_duel.hvs", false));
    // The _cust ending is removed, so the current map is the one the player chose and not its
    // customised copy.
    EXPECT_EQ("river_duel", S(this->free->GetCurrentMap()));
    EXPECT_EQ((std::vector<std::string>{ "clear setups", "read match user:save/river_duel.hvs", "texture set set4",
                                         "next phase 3", "enter Game save river_duel.db4 level matchLevel" }),
              this->host.Take());
    this->free->SetPlayer2Type(2);
    ASSERT_TRUE(this->free->ContinueMatch("river_duel", "user:c.hvs", true));
    // The folder and set4 are still those chosen earlier in this test. This remote match announces
    // its rule set before the match is read and uses the profile's continue.db4, while the local
    // one above took its save name, river_duel.db4, from the match file.
    EXPECT_EQ((std::vector<std::string>{ "clear setups", "rule set " + folder, "texture set set4", "read match user:c.hvs",
                                         "next phase 3", "enter Game save user:Halvane/profiles/Anna/continue.db4 level matchLevel" }),
              this->host.Take());
}

// A rule set that doesn't fit must stop the start cleanly: PrepareCustomizedMap returns false with
// a reason, leaves the path unchanged and writes no copy, and StartMap must not enter the game.
TEST_F(HvFreeplayTest, CustomisationOfTheWrongShapeIsRefused)
{
    this->CopyStock();
    const std::string folder = "user:Halvane/profiles/Anna/export/data/tables/db/set1/";
    const std::string buildings = "user/Halvane/profiles/Anna/export/data/tables/db/set1/cust_buildings.xml";
    const std::string units = "user/Halvane/profiles/Anna/export/data/tables/db/set1/cust_units.xml";
    struct Case
    {
        const char* name;
        std::string file;
        std::string text;
        // A fragment the error text must contain. It ties each case to its own check, so a refusal
        // for another reason fails the test.
        const char* why;
    };
    // Each case breaks one thing. The eleven identical Trooper rows have the right count, so the
    // check of the order is what catches them, at the first row, where Guardian belongs.
    const Case cases[] = {
        { "buildings out of order", buildings,
          Table({ "Id", "MoneyPerRound", "OccupationPoints" },
                { { "Factory", "1", "1" }, { "City", "1", "1" }, { "Headquarters", "1", "1" } }),
          "'Factory' where 'City'" },
        { "too few buildings", buildings, Table({ "Id", "MoneyPerRound", "OccupationPoints" }, { { "City", "1", "1" } }),
          "three rows" },
        { "empty unit table", units, Table({ "Id" }, {}), "doesn't contain data" },
        { "units out of order", units,
          Table({ "Id", "a", "b", "c", "d", "e", "f" },
                std::vector<std::vector<std::string>>(11, { "Trooper", "1", "1", "1", "1", "1", "1" })),
          "'Trooper' where 'Guardian'" },
        { "unreadable", units, "<Workbook", "could not be read" },
    };
    // Fills the map list so that StartMap can find river_duel; a start that failed for an unknown
    // map would prove nothing about the tables.
    this->free->OnActivate();
    this->free->SetRuleSetFolder(folder.c_str());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removes the previous case's table. The table a case doesn't write is then missing from
        // the profile and comes from the stock set, leaving one bad file at a time.
        fs::remove_all(this->Path("user/Halvane/profiles"));
        this->Write(c.file, c.text);
        zString path = "proj:export/cust_maps/river_duel";
        zString error;
        EXPECT_FALSE(this->free->PrepareCustomizedMap(path, error));
        EXPECT_NE(std::string::npos, S(error).find(c.why)) << S(error);
        EXPECT_EQ("proj:export/cust_maps/river_duel", S(path));
        EXPECT_FALSE(this->Exists("user/Halvane/export/cust_maps/river_duel_cust.xml"));
        // Throws away what was logged so far, so the log examined below comes from StartMap alone.
        this->host.Take();
        EXPECT_FALSE(this->free->StartMap("river_duel", false, false));
        std::vector<std::string> log = this->host.Take();
        EXPECT_EQ(log.end(), std::find(log.begin(), log.end(), "enter Game"));
    }

    // a map whose unit types are not the eleven expected ones
    fs::remove_all(this->Path("user/Halvane/profiles"));
    // The profile folder has just been emptied, so both tables are the stock ones and the map is
    // the one thing that can be refused.
    HvMap map = this->ReadMap("proj/export/cust_maps/river_duel.xml");
    // Erasing one type leaves 21, the number the error must mention; the untouched map therefore
    // has 22.
    map.unitTypes.EraseIndex(3);
    // Overwrites the scratch copy made by CopyStock, not the file in the source tree.
    this->Write("proj/export/cust_maps/river_duel.xml", S(map.Write()));
    zString path = "proj:export/cust_maps/river_duel";
    zString error;
    EXPECT_FALSE(this->free->PrepareCustomizedMap(path, error));
    EXPECT_NE(std::string::npos, S(error).find("21 unit types")) << S(error);
}

//------------------------------------------------------------------------------
// A dropped match's set-up, as the match file exchange gives it through the
// drop services: the file, the client types (forgetting a chosen map) and
// the names reach the manager and its players' setups.
TEST_F(HvFreeplayTest, DroppedMatchSetUpReachesTheManager)
{
    ASSERT_TRUE(HvFreeplayDropServices::HasInstance());
    HvFreeplayDropServices* drop = HvFreeplayDropServices::Instance();
    // The drop services are an interface of the free-play manager itself, so values set through
    // one are read back through the other without any copying between them.
    EXPECT_EQ(this->free.get(), drop);
    // Set beforehand so that the later check can see it being cleared.
    this->free->SetNewMapChosen(true);
    drop->SetMatchFile("user:drop/m.hvs");
    // The arguments are the client types of player 1 and player 2, in that order; different values
    // are used so that a swap would show.
    drop->SetPlayerTypes(2, 1);
    drop->SetPlayerNames("Ann", "Bob");
    EXPECT_EQ("user:drop/m.hvs", S(this->free->GetMatchFile()));
    EXPECT_FALSE(this->free->GetNewMapChosen());
    EXPECT_EQ(2, this->free->GetPlayer1Setup().GetClientType());
    EXPECT_EQ(1, this->free->GetPlayer2Setup().GetClientType());
    EXPECT_EQ("Ann", S(this->free->GetPlayer1Setup().GetPlayerName()));
    EXPECT_EQ("Bob", S(this->free->GetPlayer2Name()));
    // Through this interface too, a reset returns the names to their defaults and leaves the
    // client types alone, so player 1 still has type 2.
    drop->ResetSettings();
    EXPECT_EQ(2, this->free->GetPlayer1Type()) << "client types stay";
    EXPECT_NE("Ann", S(this->free->GetPlayer1Name()));
}

}  // namespace hvfreeplay_test
