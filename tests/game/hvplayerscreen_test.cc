//------------------------------------------------------------------------------
//  hvplayerscreen_test.cc
//  The player screen: the header summary of a match text, the chapter of
//  a map in a real "_Template_Story" table, continue files from elsewhere,
//  and on its stock layout the Continue button and a continue that fails.
//------------------------------------------------------------------------------
#include "tests/game/hvmenufixture.h"

#include "framework/attr/attributes.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/writer.h"
#include "framework/loader/userprofile.h"
#include "framework/ui/canvas.h"
#include "framework/ui/textlabel.h"
#include "game/application/hvlinks.h"
#include "game/attr/hvattributes.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/managers/profile/hvprofilemanager.h"
#include "game/ui/menu/hvplayermenu.h"
#include "support/kernelfixture.h"
#include "support/testpaths.h"
#include "tests/game/hvsessionfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvplayerscreen_test
{

using namespace HvMenuTest;
using UI::HvPlayerMenu;

namespace
{
// The default Session_ID of the texts below. It has to keep the shape of a GUID, because
// CheckSummary refuses "1234" in its place, and then the cases meant to pass would fail for the
// wrong reason.
const char* const Guid = "6b29fc40-ca47-1067-b31d-00dd010662da";

/// a continue file as the game writes it, with parts to replace
std::string
MatchText(const std::string& type = "Freeplay", const std::string& client2 = "01-02-Computer-03-00-NONE-NONE",
          const std::string& settings = "set0-", const std::string& id = Guid, const std::string& profile = "Anna",
          const std::string& map = "river_duel")
{
    // The values go into the attributes as they are, so a case must pass text that needs no XML
    // escaping. The spelling and the single spaces matter too: the refusal test cuts the
    // SessionType attribute out by its exact text.
    std::string t = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Session>\n"
                    "<SessionHeader Version=\"01\" CurrentPlayer=\"1\" Session_ID=\"" + id + "\" MapName=\"" + map +
                    "\" SessionType=\"" + type + "\" ProfileName=\"" + profile + "\" LevelName=\"level\" />\n";
    // Empty settings leave out the whole block instead of writing an empty row. Campaign texts are
    // made that way, and it is also how a free-play text comes to lack its settings.
    if (!settings.empty())
    {
        t += "<FreeplaySettings>\n <Row Value=\"" + settings + "\"/>\n</FreeplaySettings>\n";
    }
    // The first client stays Anna whatever profile is asked for, so a case with another profile
    // name differs in the header alone.
    t += "<ClientSetupList>\n <Client data=\"00-01-Anna-01-00-NONE-NONE\"/>\n";
    // An empty second client leaves a list of one, which can still be read but is refused for free
    // play.
    if (!client2.empty())
    {
        t += " <Client data=\"" + client2 + "\"/>\n";
    }
    t += "</ClientSetupList>\n<GameTurnList>\n</GameTurnList>\n</Session>\n";
    return t;
}

// The conversion runs through the C string, so it would end at the first null byte of a text.
zString
Z(const std::string& s)
{
    return zString(s.c_str());
}
} // namespace

// The summary is the map, the match type and the profile, then three fields for each client, then
// the settings split at their '-'. "set2-set2/" therefore ends the line as "set2#set2/", and
// "01-02-Computer-03-00-NONE-NONE" becomes "Computer#03#NONE".
TEST(HvPlayerScreenSummary, FieldsJoinedByHash)
{
    EXPECT_STREQ("river_duel#Freeplay#Anna#Anna#01#NONE#Computer#03#NONE#set2#set2/",
                 HvPlayerMenu::ReadSessionSummary(
                     Z(MatchText("Freeplay", "01-02-Computer-03-00-NONE-NONE", "set2-set2/")))
                     .Get());
    // a campaign chapter without free-play settings; a client without "data" ends the clients
    std::string campaign = MatchText("Campaign", "", "");
    // Replacing 0 characters inserts the two clients just before the closing tag. The one without
    // data comes first, so a reader that merely skipped it would still add Late to the summary.
    campaign.replace(campaign.find("</ClientSetupList>"), 0, " <Client/>\n <Client data=\"01-02-Late-03-00-NONE-NONE\"/>\n");
    // Without settings the line ends after the last client, with no trailing '#' or empty fields.
    // Reading passes no judgement on a single client; that is left to CheckSummary.
    EXPECT_STREQ("chapter_map#Campaign#Anna#Anna#01#NONE",
                 HvPlayerMenu::ReadSessionSummary(
                     Z(MatchText("Campaign", "", "", Guid, "Anna", "chapter_map")))
                     .Get());
    EXPECT_STREQ("river_duel#Campaign#Anna#Anna#01#NONE", HvPlayerMenu::ReadSessionSummary(Z(campaign)).Get());
    // an escaped name comes out as the name
    EXPECT_STREQ("Anna", HvPlayerMenu::ReadSummary(Z(MatchText())).playerName[0].Get());
    // '-' separates the fields of a client, so a name holding one is written with %2D. Unescaping
    // has to follow the split: done earlier, "Dr-No" would become two fields and push the client
    // type one place along.
    EXPECT_STREQ("Dr-No", HvPlayerMenu::ReadSummary(Z(MatchText("Freeplay", "01-02-Dr%2DNo-03-00-NONE-NONE")))
                              .playerName[1]
                              .Get());
}

// CheckSummary answers with a reason, and a valid reason means refusal. The cases vary texts built
// by MatchText, beginning with accepted ones, so that a check refusing everything would fail as
// well.
TEST(HvPlayerScreenSummary, ContinueFilesFromElsewhereAreRefused)
{
    // This program lies below the profile's own export/ai folder. The same path passes in free
    // play and is refused in a remote match, which shows that the match type counts as well as the
    // place.
    const std::string ai = "user:Halvane/profiles/Anna/export/ai/bot.exe";
    struct Case
    {
        const char* what;
        std::string text;
        bool refused;
    };
    // Both tags are renamed so that the text stays well-formed and the root's name is what gets it
    // refused, not a parse error. The lengths 9 and 10 cover "<Session>" and "</Session>";
    // "<SessionHeader" does not match because of the '>'.
    std::string noRoot = MatchText();
    noRoot.replace(noRoot.find("<Session>"), 9, "<Other>");
    noRoot.replace(noRoot.find("</Session>"), 10, "</Other>");
    // 23 is the length of the attribute with its leading space. If MatchText wrote it differently,
    // find would return npos and replace would throw, so the case cannot quietly test an unchanged
    // text.
    std::string noType = MatchText();
    noType.replace(noType.find(" SessionType=\"Freeplay\""), 23, "");
    // The climbing path begins with the allowed folder, so comparing prefixes is not enough: from
    // Anna/export/ai, three steps up lead to profiles, and the program would be profiles/x. The
    // profile "../Anna" and the texture set ".." try the same through other fields. A '#' is
    // refused because it would add a field to the joined summary.
    const Case cases[] = {
        { "as the game writes it", MatchText(), false },
        { "a campaign chapter", MatchText("Campaign", "01-02-Computer-03-00-NONE-NONE", ""), false },
        { "a program of the profile", MatchText("Freeplay", "01-02-Bot-04-00-NONE-" + ai), false },
        { "no XML", "Session#map#Anna", true },
        { "empty", "", true },
        { "another root", noRoot, true },
        { "no match type", noType, true },
        { "one client", MatchText("Freeplay", ""), true },
        { "an unreadable client", MatchText("Freeplay", "01-02-Computer"), true },
        { "client type 05", MatchText("Freeplay", "01-02-Computer-05-00-NONE-NONE"), true },
        { "Session_ID no GUID", MatchText("Freeplay", "01-02-Computer-03-00-NONE-NONE", "set0-", "1234"), true },
        { "another profile", MatchText("Freeplay", "01-02-Computer-03-00-NONE-NONE", "set0-", Guid, "Bert"), true },
        { "profile name no folder",
          MatchText("Freeplay", "01-02-Computer-03-00-NONE-NONE", "set0-", Guid, "../Anna"), true },
        { "'#' in a name", MatchText("Freeplay", "01-02-Com#puter-03-00-NONE-NONE"), true },
        { "'#' in the map", MatchText("Freeplay", "01-02-Computer-03-00-NONE-NONE", "set0-", Guid, "Anna", "a#b"),
          true },
        { "program elsewhere", MatchText("Freeplay", "01-02-Bot-04-00-NONE-/usr/bin/bot"), true },
        { "program of another profile",
          MatchText("Freeplay", "01-02-Bot-04-00-NONE-user:Halvane/profiles/Bert/export/ai/bot.exe"), true },
        { "program climbing out",
          MatchText("Freeplay", "01-02-Bot-04-00-NONE-user:Halvane/profiles/Anna/export/ai/../../../x"), true },
        { "program in a remote match", MatchText("Remote", "01-02-Bot-04-00-NONE-" + ai), true },
        { "free play without settings", MatchText("Freeplay", "01-02-Computer-03-00-NONE-NONE", ""), true },
        { "texture set climbing out", MatchText("Freeplay", "01-02-Computer-03-00-NONE-NONE", "..-"), true },
    };
    for (const Case& c : cases)
    {
        // "Anna" is the profile the file is checked against. It decides both the header's profile
        // name and the folder a program may lie in.
        const zString why = HvPlayerMenu::CheckSummary(HvPlayerMenu::ReadSummary(Z(c.text)), "Anna");
        EXPECT_EQ(c.refused, why.IsValid()) << c.what << ": " << why.Get();
    }
}

namespace
{
// Writes a small story table to a database file in the test's own directory and opens it through
// the server as the static database. FindChapterOfMap takes no database argument, so the server
// has to be open before it is called.
class HvPlayerScreenStory : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        // Points export: into the test's directory, so the database name used for writing and for
        // opening below leads to a file of this test.
        this->fs->SetAssign("export", this->Path("export").c_str());
        this->server = Db2::DbServer::Create();
        Ptr<Db2::Database> db = Db2::DbFactory::Instance()->CreateDatabase();
        db->SetFilename("export:db/static.db4");
        // The file does not exist yet, so the mode must allow creating it.
        db->SetAccessMode(Db2::Database::ReadWriteCreate);
        ASSERT_TRUE(db->Open());
        Ptr<Db2::Writer> w = Db2::DbFactory::Instance()->CreateWriter();
        w->SetDatabase(db);
        w->SetTableName("_Template_Story");
        // The columns are declared before the writer opens; the rows then fill them by attribute.
        w->AddColumn(Db2::Column(Attr::Id));
        w->AddColumn(Db2::Column(Attr::MapName));
        ASSERT_TRUE(w->Open());
        // The rows are chosen to mislead a loose lookup: Chapter12 starts like Chapter1, the ids
        // are not in order, and "twice" belongs to two chapters.
        const char* rows[][2] = { { "Chapter1", "first" }, { "Chapter3", "third" }, { "Chapter12", "twelfth" },
            { "Chapter4", "twice" }, { "Chapter5", "twice" } };
        for (const auto& r : rows)
        {
            w->BeginRow();
            w->SetString(Attr::Id, r[0]);
            w->SetString(Attr::MapName, r[1]);
            w->EndRow();
        }
        ASSERT_TRUE(w->Close()) << w->GetError().Get();
        // The writing side is closed before the server opens the same file, so the rows are read
        // back from a finished database.
        db->Close();
        ASSERT_TRUE(this->server->OpenStaticDatabase("export:db/static.db4"));
    }
    void TearDown() override
    {
        // The databases are closed and the server released before the base fixture takes down what
        // they run on.
        this->server->CloseAllDatabases();
        this->server = 0;
        TestSupport::KernelFixture::TearDown();
    }
    Ptr<Db2::DbServer> server;
};
} // namespace

// The chapter is the number at the end of the row's id, so "twelfth" gives 12 and not 1. A map
// found in two rows gives -1 just like one found in none, since neither names a single chapter; an
// empty map name gives -1 too.
TEST_F(HvPlayerScreenStory, TheChapterOfAMapThatStandsThereOnce)
{
    const struct
    {
        const char* map;
        int chapter;
    } cases[] = { { "first", 1 }, { "third", 3 }, { "twelfth", 12 }, { "twice", -1 }, { "absent", -1 }, { "", -1 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.chapter, HvPlayerMenu::FindChapterOfMap(c.map)) << c.map;
    }
}

namespace
{
class HvPlayerScreen : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // A skip or a fatal failure in the base ends only the base's SetUp, not this one. Without
        // the early return the lines below would use members that were not set up.
        if (this->IsSkipped() || this->HasFatalFailure())
        {
            return;
        }
        this->fs->SetAssign("proj", TestSupport::SourceDir().c_str());
        // user: leads into the test's directory, so the profile file written next is the one
        // ScanProfiles finds. It must exist before the scan, and the scan must come before the
        // selection by name.
        this->fs->SetAssign("user", this->Path("user").c_str());
        this->Write("user/Halvane/profiles/Anna/profile.xml", "<Profile/>\n");
        this->profiles = Managers::HvProfileManager::Create();
        this->profiles->ScanProfiles();
        this->profiles->SelectProfile("Anna");
    }
    void TearDown() override
    {
        // After a skipped SetUp there is no ui and nothing here to undo, but the base's TearDown
        // still has to run.
        if (this->ui.isvalid())
        {
            // The windows close while the profile manager still exists. Clearing the current user
            // profile afterwards keeps Anna from staying selected for the next test.
            this->gui->CloseAllWindows();
            this->profiles = 0;
            Loader::UserProfile::SetCurrent(0);
        }
        MenuFixture::TearDown();
    }
    // The cast relies on screen 1 being the player menu. The pointer is borrowed from the gui
    // manager, so tests fetch it again each time they open the screen.
    HvPlayerMenu* Open()
    {
        this->gui->OpenWindow(1);
        return (HvPlayerMenu*)this->gui->GetWindow(1);
    }
    bool ContinueEnabled(HvPlayerMenu* m) const { return m->GetCanvas()->FindChildElement("continue1")->IsEnabled(); }
    std::string BoxText() const
    {
        // The box is looked into only when it is open. Otherwise the result is an empty string,
        // which makes a missing message show up as a plain text mismatch.
        UI::HvWindow* box = this->gui->GetSlot(Managers::HvGuiManager::MessageBox);
        return this->MessageBoxOpen() ? ((UI::TextLabel*)box->GetCanvas()->FindChildElement("text"))->GetText().Get()
                                      : std::string();
    }
    Ptr<Managers::HvProfileManager> profiles;
};
} // namespace

// The file stays from one case to the next, so the case without a file has to come first. A null
// content writes nothing, while "" writes an empty file; both leave the button off.
TEST_F(HvPlayerScreen, ContinueOnlyWithANonEmptyContinueFile)
{
    const struct
    {
        const char* content;
        bool enabled;
    } cases[] = { { 0, false }, { "", false }, { "x", true } };
    for (const auto& c : cases)
    {
        if (c.content)
        {
            this->Write("user/Halvane/profiles/Anna/continue.hvs", c.content);
        }
        HvPlayerMenu* m = this->Open();
        ASSERT_TRUE(m && m->IsOpen());
        EXPECT_EQ(c.enabled, ContinueEnabled(m)) << (c.content ? c.content : "none");
        // events other than its six do nothing
        EXPECT_FALSE(Send(m, "continue"));
        // Leaves the screen and lets a frame pass, so that the next case opens it anew and looks
        // at the file again.
        this->gui->OpenWindow(0);
        this->Frame();
    }
}

// A won match left for the menus is not offered to be continued: the
// match kept at an earlier leave goes with its end, through the map and
// session managers the program leaves a match with.
TEST_F(HvPlayerScreen, AWonMatchIsNotOfferedToContinue)
{
    // The running match is the counter-check: both rounds leave the match by the same calls, so
    // the button can differ only through EndMatch.
    const bool ends[] = { false, true };
    for (bool ended : ends)
    {
        SCOPED_TRACE(ended ? "won" : "running");
        // This is no match text, but any content is enough to enable the button. In the won round
        // the file must therefore really lose its content or go away, as merely not saving would
        // leave the button on.
        this->Write("user/Halvane/profiles/Anna/continue.hvs", "the match kept at an earlier leave");
        Application::HvMatchLink match;
        Application::HvSessionLink shell;
        Ptr<Managers::HvSessionManager> session = Managers::HvSessionManager::Create();
        Ptr<Managers::HvMapManager> map = Managers::HvMapManager::Create();
        map->OnLoad();
        ASSERT_TRUE(map->IsMapLoaded());
        HvSession played;
        HvTest::FillSession(played, 6, 5, 2);
        played.GetClientSetups()[1].Parse("01-02-Bob-01-00-NONE-NONE");
        // The session goes through its written form, so the manager holds a match it has read
        // itself.
        ASSERT_TRUE(session->LoadMatchText(played.Write()));
        session->ResumeAfterReplay();
        if (ended)
        {
            // what the evaluation's end leaves
            session->EndMatch();
        }
        // Asks for the continue save before OnSave, in the won round too: the end of the match has
        // to outweigh the request.
        map->SetContinueSave(true);
        map->OnSave();
        // Both managers are gone before the menu opens, which leaves the file as the trace of the
        // match that the screen can go by.
        map = 0;
        session = 0;
        HvPlayerMenu* m = this->Open();
        ASSERT_TRUE(m && m->IsOpen());
        EXPECT_EQ(!ended, ContinueEnabled(m));
        this->gui->OpenWindow(0);
        this->Frame();
    }
}

TEST_F(HvPlayerScreen, AFailedContinueChangesNothing)
{
    struct Case
    {
        const char* what;
        std::string text;
        // The locale key of the expected message. Null stands for the chapter message, which needs
        // the map name as an argument, and also marks the case where Continue stays enabled.
        const char* key;
    };
    // The campaign text passes CheckSummary and so gets as far as the chapter lookup. The other
    // one is stopped earlier, by its program path.
    const Case cases[] = {
        // no story table in this program: the chapter is not found
        { "chapter not found", MatchText("Campaign", "01-02-Computer-03-00-NONE-NONE", ""), 0 },
        { "from elsewhere", MatchText("Freeplay", "01-02-Bot-04-00-NONE-/usr/bin/bot"), "continueFileRefused" },
    };
    for (const Case& c : cases)
    {
        this->Write("user/Halvane/profiles/Anna/continue.hvs", c.text);
        HvPlayerMenu* m = this->Open();
        // Both files enable the button at first, since opening the screen asks only for content.
        // The text itself is judged when the player continues.
        ASSERT_TRUE(ContinueEnabled(m));
        HvGuiTest::TakeLog();
        EXPECT_FALSE(m->ContinueSavedGame()) << c.what;
        // The expected text comes from the same locale tables as the message, so the test does not
        // depend on its wording.
        const std::string expected = c.key ? this->locale->GetLocaleText(c.key).Get()
                                           : this->locale->GetLocaleTextArgs("chapter_not_found{0:s}",
                                                                             { Locale::Arg(zString("river_duel")) })
                                                 .Get();
        EXPECT_EQ(expected, this->BoxText()) << c.what;
        EXPECT_STREQ("Anna", this->profiles->GetProfileName().Get()) << c.what;
        EXPECT_EQ(1, this->gui->GetCurrentScreenId()) << c.what;
        // A refused file turns the button off, as another try would end the same way. A chapter
        // that was not found leaves it on.
        EXPECT_EQ(0 == c.key, ContinueEnabled(m)) << c.what;
        // The message box is answered before the screen changes, so it does not stay open into the
        // next case.
        this->Answer(1);
        this->Frame();
        this->gui->OpenWindow(0);
        this->Frame();
    }
}

}  // namespace hvplayerscreen_test
