//------------------------------------------------------------------------------
//  Free-play set-up without a window: mode texts, the start and continue
//  questions, saved matches read back into the settings, choice captions
//  and the profile's program and set folders.
//------------------------------------------------------------------------------
#include <sys/stat.h>
#include <fstream>
#include "game/gamekernel/hvsession.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/ui/menu/hvfreeplaysetup.h"
#include "tests/game/hvmetafixture.h"

// kept to this file: the test files are compiled in batches
namespace hvfreeplaysetup_test
{

using Managers::HvFreeplayManager;
using UI::HvFreePlaySetup;
using UI::HvMatchSummary;
using namespace HvMetaTest;
namespace fs = std::filesystem;

namespace
{
// The manager made in SetUp() is the state these tests share. Settings() writes to it, the static
// HvFreePlaySetup functions take no manager yet read and change the same settings, and the
// expectations read them back through free.
class HvFreePlaySetupTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        this->free = HvFreeplayManager::Create();
    }
    void TearDown() override
    {
        // The manager is let go before the base fixture is torn down, the reverse of the order in
        // SetUp().
        this->free = 0;
        Fixture::TearDown();
    }
    // The type numbers used throughout are 1 for a local person, 2 for a player on another
    // machine, 3 for the computer and 4 for an external program.
    void Settings(int t1, int t2, const char* n1, const char* n2)
    {
        this->free->SetPlayer1Type(t1);
        this->free->SetPlayer2Type(t2);
        this->free->SetPlayer1Name(n1);
        this->free->SetPlayer2Name(n2);
    }
    // rel is taken below the fixture's folder, so "user/..." here is the file the game reaches as
    // "user:...". Missing folders are made, and an existing file is replaced.
    void WriteFile(const std::string& rel, const std::string& text, bool executable = false)
    {
        const fs::path p = this->Path(rel);
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before its mode is changed.
        std::ofstream(p, std::ios::binary) << text;
        // The mode is set both ways because ScanPrograms() tells programs from other files by the
        // right to run them.
        chmod(p.c_str(), executable ? 0755 : 0644);
    }
    /// a match record as the game saves it: two players, the settings row from the manager
    std::string SavedMatch(const char* type, const char* id, const HvClientSetup& a, const HvClientSetup& b)
    {
        // Current player 2, the map and the profile are fixed here, and the summary texts expected
        // below depend on them. The setups are appended in seat order, a for player 1 and b for
        // player 2. The settings row comes from the manager, so a test must fill the manager
        // before it calls this.
        HvSession session;
        session.SetCurrentPlayer(2);
        session.SetSessionId(id);
        session.SetMapName("river_duel");
        session.SetSessionType(type);
        session.SetProfileName("Anna");
        session.GetClientSetups().Append(a);
        session.GetClientSetups().Append(b);
        return S(session.Write());
    }
    // Slots count from 0 and player numbers from 1, so slot 1 is player 2. "NONE" stands for no
    // external program.
    static HvClientSetup Setup(int slot, const char* name, int type, const char* program = "NONE")
    {
        HvClientSetup s;
        s.SetSlotIndex(slot);
        s.SetPlayerNumber(slot + 1);
        s.SetName(name);
        s.SetClientType(type);
        s.SetExternalProgram(program);
        return s;
    }

    Ptr<HvFreeplayManager> free;
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(HvFreePlaySetupTest, GameModeTextNamesTheModeAndNamesTheComputerPlayers)
{
    struct Case
    {
        int t1, t2;
        const char* text;
        const char* name1;
        const char* name2;
    };
    // A mode text needs a known pair of types. With 2 and 2, or with a 0 in a seat, the text is
    // empty and both names stay as they were entered.
    const Case cases[] = {
        { 1, 1, "<hotSeat>", "Anna", "Ben" },
        { 1, 3, "<playerKi>", "Anna", "<KI>" },
        { 1, 4, "<playerKi>", "Anna", "<KI>" },
        // the computer keeps its seat: the first player is named
        { 3, 1, "<playerKi>", "<KI>", "Ben" },
        { 4, 1, "<playerKi>", "<KI>", "Ben" },
        { 3, 3, "<KIagainstKI>", "<ki1>", "<ki2>" },
        { 3, 4, "<KIagainstKI>", "<ki1>", "<ki2>" },
        { 4, 3, "<KIagainstKI>", "<ki1>", "<ki2>" },
        { 4, 4, "<KIagainstKI>", "<ki1>", "<ki2>" },
        { 1, 2, "<multiplayer>", "Anna", "Ben" },
        // the other machine of a remote match has a mode too
        { 2, 1, "<multiplayer>", "Anna", "Ben" },
        { 2, 2, "", "Anna", "Ben" },
        { 0, 1, "", "Anna", "Ben" },
        { 2, 3, "", "Anna", "Ben" },
    };
    for (const Case& c : cases)
    {
        // The names are entered again for each case because GetGameModeText() changes them in the
        // manager. After the case 1, 3 the second name is "<KI>" and no longer "Ben".
        this->Settings(c.t1, c.t2, "Anna", "Ben");
        // This call must come before the name checks, since it is what puts the computer names
        // into the settings.
        EXPECT_EQ(c.text, S(HvFreePlaySetup::GetGameModeText())) << c.t1 << "," << c.t2;
        EXPECT_EQ(c.name1, S(this->free->GetPlayer1Name())) << c.t1 << "," << c.t2;
        EXPECT_EQ(c.name2, S(this->free->GetPlayer2Name())) << c.t1 << "," << c.t2;
        // the setups carry the same names
        EXPECT_EQ(c.name2, S(this->free->GetPlayer2Setup().GetPlayerName())) << c.t1 << "," << c.t2;
    }
}

TEST_F(HvFreePlaySetupTest, StartQuestionShowsTheNamesInTheSeatsTheMatchStartsWith)
{
    this->Settings(1, 3, "Anna", "Ben");
    // The second name was entered as "Ben", yet the question shows "<KI>": building the question
    // names the computer player just as the mode text does.
    EXPECT_EQ("<currentFreeplaySettings>\n\n<gameMode> <playerKi>\n<headlineMaps>: river_duel\n\n"
              "<player1>: Anna\n<player2>: <KI>",
              S(HvFreePlaySetup::StartQuestion("river_duel")));

    // the computer moves first: the match swaps the seats, and so does the question
    this->Settings(1, 3, "Anna", "Ben");
    // Only the order of the two names changes; the mode text is the same for both seatings.
    this->free->SetComputerStarts(true);
    EXPECT_EQ("<currentFreeplaySettings>\n\n<gameMode> <playerKi>\n<headlineMaps>: river_duel\n\n"
              "<player1>: <KI>\n<player2>: Anna",
              S(HvFreePlaySetup::StartQuestion("river_duel")));

    // names in the settings are ANSI; the question is UTF-8
    this->free->SetComputerStarts(false);
    // The single byte FC is the u umlaut in the ANSI text. In UTF-8 it becomes the two bytes C3
    // BC, which the search below looks for.
    this->Settings(1, 1, "J\xfcrgen", "Ben");
    EXPECT_NE(std::string::npos, S(HvFreePlaySetup::StartQuestion("m")).find("<player1>: J\xc3\xbcrgen\n"));

    this->Settings(3, 1, "Anna", "Ben");
    EXPECT_EQ("<resetFreeplaySettingForSavegame> <playerKi>.", S(HvFreePlaySetup::ContinueQuestion()));
    // Two remote players have no mode text, so nothing stands between the blank and the full stop.
    this->Settings(2, 2, "Anna", "Ben");
    EXPECT_EQ("<resetFreeplaySettingForSavegame> .", S(HvFreePlaySetup::ContinueQuestion()));
}

TEST_F(HvFreePlaySetupTest, ChoiceCaptionsKeepFourteenCharactersAndWholeUtf8Sequences)
{
    struct Case
    {
        const char* text;
        const char* caption;
    };
    // The limit counts characters, not bytes. Thirteen letters and a euro sign make fourteen
    // characters in sixteen bytes and stay whole, while a euro sign in fifteenth place is dropped
    // with all three of its bytes. Fifteen euro signs come back as fourteen. The umlaut literals
    // are split before "dens" because d and e are hex digits and would be read as part of the
    // escape.
    const Case cases[] = {
        { "abcdefghijklmnopqrst", "abcdefghijklmn" },
        { "set0", "set0" },
        { "tool.exe.old.exe", "tool" },
        { "tool.exe", "tool" },
        // two umlauts: fourteen characters in sixteen bytes
        { "M\xc3\xbcller L\xc3\xbc" "denscheid", "M\xc3\xbcller L\xc3\xbc" "densc" },
        // three-byte characters are never cut
        { "abcdefghijklm\xe2\x82\xacxyz", "abcdefghijklm\xe2\x82\xac" },
        { "abcdefghijklmn\xe2\x82\xac", "abcdefghijklmn" },
        { "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
          "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac",
          "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
          "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac" },
        { "", "" },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.caption, S(HvFreePlaySetup::ChoiceCaption(c.text))) << c.text;
    }
}

TEST_F(HvFreePlaySetupTest, SummaryOfASavedMatchReadsBackNamesTypesProgramsAndSets)
{
    // the manager's settings go into the record's FreeplaySettings row
    this->free->SetTextureSet("mine");
    // Texture set and rule folder have to be set before SavedMatch() runs, because the record
    // takes them from the manager at that moment.
    this->free->SetRuleSetFolder("user:Halvane/profiles/Anna/export/data/tables/db/hard/");
    // The hyphen in "Anna-Lena" is deliberate: the parts of a client's setup text are separated by
    // hyphens too, and the name must still come back whole.
    const std::string xml = this->SavedMatch("Freeplay", "{0a1b}", Setup(0, "Anna-Lena", 1),
                                             Setup(1, "Bot", 4, "user:Halvane/profiles/Anna/export/ai/bot"));

    HvMatchSummary summary;
    zString error;
    ASSERT_TRUE(HvFreePlaySetup::ReadSessionSummary(xml.c_str(), summary, error)) << S(error);
    // The order is current player, session id, map, session type, profile and the two names, each
    // closed by a colon.
    EXPECT_EQ("2:{0a1b}:river_duel:Freeplay:Anna:Anna-Lena:Bot:", S(summary.ToText()));

    // The settings are reset and filled with other values first, so the checks below can pass only
    // on what ApplySummary() brings in.
    this->free->ResetSettings();
    this->Settings(1, 3, "x", "y");
    HvFreePlaySetup::ApplySummary(summary);
    EXPECT_EQ("Anna-Lena", S(this->free->GetPlayer1Name()));
    EXPECT_EQ("Bot", S(this->free->GetPlayer2Name()));
    EXPECT_EQ(1, this->free->GetPlayer1Type());
    // the external program comes back as such, not as a local person
    EXPECT_EQ(4, this->free->GetPlayer2Type());
    EXPECT_EQ("user:Halvane/profiles/Anna/export/ai/bot", S(this->free->GetPlayer2Setup().GetExternalProgram()));
    EXPECT_EQ("NONE", S(this->free->GetPlayer1Program()));
    EXPECT_EQ("mine", S(this->free->GetTextureSet()));
    EXPECT_EQ("user:Halvane/profiles/Anna/export/data/tables/db/hard/", S(this->free->GetRuleSetFolder()));
    // The mode text is asked for last because it renames computer players: for types 1 and 4 it
    // would turn "Bot" into "<KI>" before the name was checked.
    EXPECT_EQ("<playerKi>", S(HvFreePlaySetup::GetGameModeText()));

    // a computer player named otherwise stays a computer player
    const std::string ki = this->SavedMatch("Freeplay", "{0a1b}", Setup(0, "Hal", 3), Setup(1, "Anna", 1));
    ASSERT_TRUE(HvFreePlaySetup::ReadSessionSummary(ki.c_str(), summary, error)) << S(error);
    // This summary is applied over the previous one without a reset, so both types have to change,
    // player 1 from 1 to 3 and player 2 from 4 to 1.
    HvFreePlaySetup::ApplySummary(summary);
    EXPECT_EQ(3, this->free->GetPlayer1Type());
    EXPECT_EQ(1, this->free->GetPlayer2Type());
}

TEST_F(HvFreePlaySetupTest, SummaryTextKeepsEmptyFieldsAndSeparatorsInPlace)
{
    HvMatchSummary summary;
    summary.currentPlayer = "1";
    summary.sessionType = "Freeplay";
    summary.names.Append("a:b");
    summary.names.Append("c%3A");
    // A colon inside a field is written as %3A and a percent sign as %25. Without the second rule
    // the name "c%3A" would be split back as "c:". The empty id, map and profile keep their
    // colons, so later fields don't move forward.
    EXPECT_EQ("1:::Freeplay::a%3Ab:c%253A:", S(summary.ToText()));
    const Util::Array<zString> fields = HvMatchSummary::SplitText(summary.ToText());
    // The closing colon ends the seventh field and does not open an eighth, empty one.
    ASSERT_EQ(7, fields.Size());
    EXPECT_EQ("", S(fields[1]));
    EXPECT_EQ("Freeplay", S(fields[3]));
    EXPECT_EQ("a:b", S(fields[5]));
    EXPECT_EQ("c%3A", S(fields[6]));

    // a header without a session id still has the names in fields 5 and 6
    const std::string xml = "<Session><SessionHeader CurrentPlayer=\"2\" MapName=\"m\" SessionType=\"Freeplay\" "
                            "ProfileName=\"Anna\"/><ClientSetupList><Client data=\"00-01-Anna-01-00-NONE-NONE\"/>"
                            "<Client data=\"01-02-KI-03-00-NONE-NONE\"/></ClientSetupList></Session>";
    zString error;
    // The summary still holds the two names from above. Reading must replace them, or the text
    // below would carry four names.
    ASSERT_TRUE(HvFreePlaySetup::ReadSessionSummary(xml.c_str(), summary, error)) << S(error);
    EXPECT_EQ("2::m:Freeplay:Anna:Anna:KI:", S(summary.ToText()));
}

TEST_F(HvFreePlaySetupTest, RemoteMatchSeatsFollowTheSessionMarker)
{
    const char* id = "{6f1c2a3b-0000-4000-8000-00000000abcd}";
    // Both setups say type 1, so the record alone does not tell which player sits at this machine.
    const std::string xml = this->SavedMatch("Remote", id, Setup(0, "Anna", 1), Setup(1, "Ben", 1));
    this->WriteFile("user/Halvane/save/r.hvs", xml);

    zString error;
    // Without a marker file for the session, player 1 is the remote one.
    ASSERT_TRUE(HvFreePlaySetup::ReadSavedMatchSettings("user:Halvane/save/r.hvs", error)) << S(error);
    EXPECT_EQ(2, this->free->GetPlayer1Type());
    EXPECT_EQ(1, this->free->GetPlayer2Type());
    EXPECT_EQ("<multiplayer>", S(HvFreePlaySetup::GetGameModeText()));

    const zString marker = Managers::HvSessionManager::SessionMarkerPath(id);
    ASSERT_TRUE(marker.IsValid());
    // substr(5) takes off "user:" so that the path can be made below the fixture's folder. The
    // file is empty: its presence is enough to turn the seats round in the next read.
    this->WriteFile("user/" + S(marker).substr(5), "");
    ASSERT_TRUE(HvFreePlaySetup::ReadSavedMatchSettings("user:Halvane/save/r.hvs", error)) << S(error);
    EXPECT_EQ(1, this->free->GetPlayer1Type());
    EXPECT_EQ(2, this->free->GetPlayer2Type());
    EXPECT_EQ("Anna", S(this->free->GetPlayer1Name()));
    EXPECT_EQ("Ben", S(this->free->GetPlayer2Name()));
}

TEST_F(HvFreePlaySetupTest, MalformedSavedGamesAreRefusedAndChangeNothing)
{
    // These range from text that is no XML to records with a single bad setup. In the last two the
    // first player is valid, but the record is refused as a whole and that player is not taken
    // over.
    const char* texts[] = {
        "",
        "no xml at all",
        "<Session/>",
        "<Other><SessionHeader/></Other>",
        "<Session><SessionHeader SessionType=\"Freeplay\"/></Session>",
        // one player only
        "<Session><SessionHeader SessionType=\"Freeplay\"/><ClientSetupList>"
        "<Client data=\"00-01-Anna-01-00-NONE-NONE\"/></ClientSetupList></Session>",
        // a setup text with too few parts
        "<Session><SessionHeader SessionType=\"Freeplay\"/><ClientSetupList>"
        "<Client data=\"00-01-Anna-01-00-NONE-NONE\"/><Client data=\"Ben\"/></ClientSetupList></Session>",
        "<Session><SessionHeader SessionType=\"Freeplay\"/><ClientSetupList>"
        "<Client data=\"00-01-Anna-01-00-NONE-NONE\"/><Client/></ClientSetupList></Session>",
    };
    int i = 0;
    for (const char* text : texts)
    {
        // The settings are put back for every text, so a read that failed halfway would show in
        // the type or the name checked below.
        this->Settings(1, 3, "Anna", "Ben");
        const std::string rel = "user/Halvane/save/bad" + std::to_string(i++) + ".hvs";
        this->WriteFile(rel, text);
        zString error;
        // The five characters "user/" are exchanged for "user:", the form in which the game names
        // the same file.
        EXPECT_FALSE(HvFreePlaySetup::ReadSavedMatchSettings(("user:" + rel.substr(5)).c_str(), error)) << text;
        EXPECT_FALSE(error.IsEmpty()) << text;
        EXPECT_EQ(3, this->free->GetPlayer2Type()) << text;
        EXPECT_EQ("Ben", S(this->free->GetPlayer2Name())) << text;
    }
    zString error;
    EXPECT_FALSE(HvFreePlaySetup::ReadSavedMatchSettings("user:Halvane/save/missing.hvs", error));
}

TEST_F(HvFreePlaySetupTest, SavedGamesAndTheProfileFolders)
{
    // a saved game counts from one byte on
    EXPECT_EQ("user:Halvane/profiles/Anna/save/river_duel.hvs", S(HvFreePlaySetup::SavedGamePath("river_duel")));
    EXPECT_FALSE(HvFreePlaySetup::HasSavedGame("river_duel"));
    this->WriteFile("user/Halvane/profiles/Anna/save/river_duel.hvs", "");
    EXPECT_FALSE(HvFreePlaySetup::HasSavedGame("river_duel"));
    this->WriteFile("user/Halvane/profiles/Anna/save/river_duel.hvs", "x");
    EXPECT_TRUE(HvFreePlaySetup::HasSavedGame("river_duel"));

    // no folders: nothing listed
    EXPECT_EQ(0, HvFreePlaySetup::ScanPrograms().Size());
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_EQ(0, HvFreePlaySetup::ScanSetFolders("/export/textures/").Size());

    // programs are the files the user may run, whatever their names
    this->WriteFile("user/Halvane/profiles/Anna/export/ai/hvopponent", "#!/bin/sh\n", true);
    this->WriteFile("user/Halvane/profiles/Anna/export/ai/readme.txt", "text");
    // The name looks like a program, but the file lacks the right to run and is left out.
    this->WriteFile("user/Halvane/profiles/Anna/export/ai/old.exe", "MZ");
    // Folders usually carry the execute bit as well, so the scan has to look at more than the
    // mode.
    fs::create_directories(this->Path("user/Halvane/profiles/Anna/export/ai/folder"));
    const Util::Array<zString> programs = HvFreePlaySetup::ScanPrograms();
    ASSERT_EQ(1, programs.Size());
    EXPECT_EQ("user:Halvane/profiles/Anna/export/ai/hvopponent", S(programs[0]));

    fs::create_directories(this->Path("user/Halvane/profiles/Anna/export/textures/set0"));
    fs::create_directories(this->Path("user/Halvane/profiles/Anna/export/textures/mine"));
    // A plain file beside the set folders is not a set.
    this->WriteFile("user/Halvane/profiles/Anna/export/textures/loose.dds", "x");
    const Util::Array<zString> sets = HvFreePlaySetup::ScanSetFolders("/export/textures/");
    ASSERT_EQ(2, sets.Size());
    // "mine" comes first although "set0" was made before it: the list is in order of name.
    EXPECT_EQ("user:Halvane/profiles/Anna/export/textures/mine", S(sets[0]));
    EXPECT_EQ("set0", S(sets[1].ExtractFileName()));
}

TEST_F(HvFreePlaySetupTest, PlayerNamesHoldNoSeparators)
{
    EXPECT_TRUE(HvFreePlaySetup::IsValidPlayerName("Anna Lena_2"));
    EXPECT_TRUE(HvFreePlaySetup::IsValidPlayerName("J\xc3\xbcrgen"));
    // A hyphen separates the parts of a client's setup text and a colon the fields of a summary,
    // so neither is allowed in a name that is typed in.
    EXPECT_FALSE(HvFreePlaySetup::IsValidPlayerName("Anna-Lena"));
    EXPECT_FALSE(HvFreePlaySetup::IsValidPlayerName("a:b"));
    // Separators are removed without a replacement, so "a:b" becomes "ab", while the blank stays.
    EXPECT_EQ("AnnaLena ab", S(HvFreePlaySetup::CleanPlayerName("Anna-Lena a:b")));
}

}  // namespace hvfreeplaysetup_test
