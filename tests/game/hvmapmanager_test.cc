//------------------------------------------------------------------------------
//  The map manager in a temporary user tree: the map of a match from its
//  file or its text (fallbacks, round trip, hostile texts), starting a
//  match, the continue files, save files and remote copies, the generated
//  map files a match deletes, clearing the map, and the small services.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "foundation/io/console.h"
#include "foundation/io/consolehandler.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/sqlite3/sqlite3database.h"
#include "framework/game/server.h"
#include "framework/loader/loaderserver.h"
#include "framework/loader/userprofile.h"
#include "framework/managers/worldmanagers.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/entities/hvbuilding.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/managers/session/hvstartfiles.h"
#include "game/ui/menu/hvcampaignmenu.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvinterfaceservices.h"
#include "game/services/hvmatchservices.h"
#include "game/services/hvappservices.h"
#include "game/services/hvshellservices.h"
#include "game/managers/communication/hvcommunicationmanager.h"
#include "support/kernelfixture.h"
#include "support/killedrightafter.h"
#include "support/smalldisk.h"
#include "support/testpaths.h"
#include "tests/game/hvsessionfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvmapmanager_test
{

using Managers::HvMapManager;
namespace fs = std::filesystem;

namespace
{
const char* const DefaultMap = "proj:export/maps/01_best_behavior_1.xml";

/// prints as they are, warnings after "W:"
class Recorder : public IO::ConsoleHandler
{
public:
    void Print(const Util::String& s) override { this->text += s.AsCString(); }
    void Warning(const Util::String& s) override { this->text += std::string("W:") + s.AsCString(); }
    std::string text;
};

class FakeMatch : public HvMatchServices
{
public:
    zString GetSessionType() const override { return this->sessionType.c_str(); }
    zString GetSessionId() const override { return this->sessionId.c_str(); }
    zString GetReceivedMatchName() const override { return this->received.c_str(); }
    void SetCurrentPlayer(int player) override { this->log.push_back("player " + std::to_string(player)); }
    bool SaveMatch(const zString& path) override
    {
        this->log.push_back(std::string("save ") + path.Get());
        zString real = zFileServer2::Instance()->ManglePath(path);
        std::ofstream out(real.Get());
        out << "<Session/>";
        return bool(out);
    }
    bool IsShowLastEventsRequested() const override { return this->showLastEvents; }
    void ClearShowLastEvents() override { this->showLastEvents = false; }
    void RestoreTurnState() override { this->log.push_back("restore"); }
    int GetGameMode() const override { return this->gameMode; }
    zString GetProfileName() const override { return this->profile.c_str(); }
    zString GetUserProfileName() const override { return this->userProfile.c_str(); }
    zString GetPlayerName(int player) const override { return 1 == player ? "Ann" : "Bob"; }
    zString GetFreeplayMapName() const override { return this->freeplayMap.c_str(); }
    zString GetCampaignMapName() const override { return this->campaignMap.c_str(); }

    std::string sessionType = "Freeplay";
    std::string sessionId = "S1";
    std::string received;
    bool showLastEvents = false;
    int gameMode = FreePlay;
    std::string profile = "default";
    std::string userProfile = "default";
    std::string freeplayMap = "02_crossroads_1";
    std::string campaignMap = "01_best_behavior_1";
    std::vector<std::string> log;
};

/// a match that saves through the real session manager
class SessionMatch : public FakeMatch
{
public:
    bool SaveMatch(const zString& path) override { return Managers::HvSessionManager::Instance()->SaveMatch(path); }
};

class FakeCommand : public HvCommandServices
{
public:
    bool IsRunningCommandList() const override { return false; }
    bool IsReplayingTurns() const override { return this->replaying; }
    void OnBuildingOccupied(const vector3&, Game::HvBuilding*) override {}
    bool IsHoldSet() const override { return this->hold; }
    void ReplayLastMove() override { this->log.push_back("replay"); }
    bool IsMatchDecided() const override { return this->decided; }

    bool hold = false;
    bool replaying = false;
    bool decided = false;
    std::vector<std::string> log;
};

class FakeGui : public HvInterfaceServices
{
public:
    void SetHeadquartersBlinking(bool, int) override {}
    bool HasTaskBar() const override { return false; }
    void SetTaskBarMoney(int, int) override {}
    void OpenLastEvents() override
    {
        this->log.push_back("open");
        this->open = true;
    }
    bool IsLastEventsOpen() const override { return this->open; }
    void ShowOkMessageBox(const zString& text) override { this->messages.push_back(text.Get()); }

    bool open = false;
    std::vector<std::string> messages;
    std::vector<std::string> log;
};

/// a real SQLite database with one table of n rows
void
MakeDatabase(const fs::path& p, int rows)
{
    sqlite3* db = 0;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(p.string().c_str(), &db));
    sqlite3_exec(db, "CREATE TABLE t(x INTEGER);", 0, 0, 0);
    for (int i = 0; i < rows; i++)
    {
        std::string sql = "INSERT INTO t VALUES(" + std::to_string(i) + ");";
        sqlite3_exec(db, sql.c_str(), 0, 0, 0);
    }
    sqlite3_close(db);
}

int
CountRows(const fs::path& p)
{
    sqlite3* db = 0;
    if (SQLITE_OK != sqlite3_open_v2(p.string().c_str(), &db, SQLITE_OPEN_READONLY, 0))
    {
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt* st = 0;
    int n = -1;
    if (SQLITE_OK == sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM t;", -1, &st, 0) && SQLITE_ROW == sqlite3_step(st))
    {
        n = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}
} // namespace

class HvMapManagerTest : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        // "proj:" a copy of the stock maps, "user:" an empty tree
        fs::create_directories(this->Path("proj/export/maps"));
        fs::copy_file(fs::path(TestSupport::SourceDir()) / "export/maps/01_best_behavior_1.xml",
                      this->Path("proj/export/maps/01_best_behavior_1.xml"));
        fs::create_directories(this->Path("user"));
        this->fs->SetAssign("proj", this->Path("proj").c_str());
        this->fs->SetAssign("user", this->Path("user").c_str());
        this->recorder = new Recorder;
        IO::Console::Instance()->AttachHandler(this->recorder);
        this->map = HvMapManager::Create();
    }
    void TearDown() override
    {
        this->map = 0;
        IO::Console::Instance()->RemoveHandler(this->recorder);
        this->recorder = 0;
        TestSupport::KernelFixture::TearDown();
    }
    std::string Take()
    {
        std::string s = this->recorder->text;
        this->recorder->text.clear();
        return s;
    }
    std::string Content() const { return this->map->GetMapContent().Get(); }
    /// a match is being played: the default map is read
    void ReadMap()
    {
        this->map->OnLoad();
        ASSERT_TRUE(this->map->IsMapLoaded());
        this->Take();
    }
    fs::path User(const std::string& rel) const { return fs::path(this->Path("user")) / rel; }

    Ptr<Recorder> recorder;
    Ptr<HvMapManager> map;
};

//------------------------------------------------------------------------------
TEST_F(HvMapManagerTest, WithoutTextOrFileNameTheDefaultMapIsReadWithBothWarnings)
{
    this->map->SetMapSource(HvMapManager::FromContent);
    this->map->OnLoad();
    std::string log = this->Take();
    const std::string first = std::string("W:No map content specified! Falling back to map file ") + DefaultMap + ".\n";
    const std::string second = std::string("W:Map file name was not specified! Falling back to map ") + DefaultMap + ".\n";
    const std::string third = std::string("Current map file ") + DefaultMap;
    size_t a = log.find(first), b = log.find(second), c = log.find(third);
    ASSERT_NE(std::string::npos, a) << log;
    ASSERT_NE(std::string::npos, b) << log;
    ASSERT_NE(std::string::npos, c) << log;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(HvMapManager::FromFile, this->map->GetMapSource());
    EXPECT_STREQ(DefaultMap, this->map->GetMapInfo().path.Get());
    EXPECT_TRUE(this->map->IsMapLoaded());
    EXPECT_TRUE(this->map->GetLoadError().IsEmpty());
    EXPECT_EQ(this->map->GetMapWidth() * this->map->GetMapHeight(), this->map->GetNumTiles());

    // file mode alone warns once
    this->map->ClearMap();
    this->map->OnLoad();
    log = this->Take();
    EXPECT_EQ(std::string::npos, log.find("No map content")) << log;
    EXPECT_NE(std::string::npos, log.find(second)) << log;
}

TEST_F(HvMapManagerTest, MapContentRoundTripsThroughTheTextMode)
{
    this->map->OnLoad();
    const std::string fromFile = this->Content();
    ASSERT_EQ(0u, fromFile.find("<MapProtocol version=\"01\">")) << fromFile.substr(0, 40);
    ASSERT_EQ(fromFile.size() - strlen("</MapProtocol>"), fromFile.rfind("</MapProtocol>"));
    const int width = this->map->GetMapWidth();
    const int tiles = this->map->GetNumTiles();
    const zString description = this->map->GetMapInfo().description;

    this->map->ClearMap();
    EXPECT_EQ(0, this->map->GetNumTiles());
    this->map->SetMapSource(HvMapManager::FromContent);
    this->map->SetMapContent(fromFile.c_str());
    this->Take();
    this->map->OnLoad();
    EXPECT_TRUE(this->map->GetLoadError().IsEmpty()) << this->map->GetLoadError().Get();
    EXPECT_EQ(fromFile, this->Content());
    EXPECT_EQ(width, this->map->GetMapWidth());
    EXPECT_EQ(tiles, this->map->GetNumTiles());
    EXPECT_EQ(description, this->map->GetMapInfo().description);
    // the text mode does not read the file
    EXPECT_EQ(std::string::npos, this->Take().find("Current map file"));
}

// A map text from another player that does not parse or that the reader
// refuses is a message; the map stays empty and the match does not start.
TEST_F(HvMapManagerTest, HostileMapTextsAreRefusedAndTheMatchDoesNotStart)
{
    FakeMatch match;
    this->map->OnLoad();
    const std::string good = this->Content();
    std::string truncated = good.substr(0, good.size() / 2);
    std::string noVersion = good;
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        { "not xml", "this is not a map" },
        { "truncated", truncated },
        { "empty root", "<MapProtocol/>" },
        { "other root", "<Session><Map/></Session>" },
        { "control bytes", std::string("<MapProtocol version=\"01\">\x01\x02<Map MapSize=\"-5 99999\"/></MapProtocol>") },
        { "huge size", "<MapProtocol version=\"01\"><Map MapSize=\"100000-100000\"/></MapProtocol>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        this->map->ClearMap();
        this->map->SetMapSource(HvMapManager::FromContent);
        this->map->SetMapContent(c.text.c_str());
        this->map->OnLoad();
        EXPECT_FALSE(this->map->IsMapLoaded());
        EXPECT_FALSE(this->map->GetLoadError().IsEmpty());
        // on the console; a start refused for it says it on stderr
        std::string log = this->Take();
        EXPECT_NE(std::string::npos, log.find("HvMapManager: " + std::string(this->map->GetLoadError().Get()))) << log;
        match.log.clear();
        this->map->OnStart();
        EXPECT_TRUE(match.log.empty());
        EXPECT_NE(std::string::npos, this->Take().find("the match is not started"));
    }

    // a good text afterwards reads as before
    this->map->ClearMap();
    this->map->SetMapSource(HvMapManager::FromContent);
    this->map->SetMapContent(good.c_str());
    this->map->OnLoad();
    EXPECT_TRUE(this->map->IsMapLoaded());
    this->map->OnStart();
    EXPECT_EQ(std::vector<std::string>{ "player 1" }, match.log);
}

// End tags outside every element close nothing: a map that opens with them
// and then nests deep is refused unparsed, as the text of a received match
// and as a file.
TEST_F(HvMapManagerTest, DeepMapTextsAreRefused)
{
    std::string deep;
    for (int i = 0; i < 1800; i++)
    {
        deep += "</x>";
    }
    deep += "<MapProtocol version=\"01\">";
    for (int i = 0; i < 2000; i++)
    {
        deep += "<Map>";
    }
    this->map->SetMapSource(HvMapManager::FromContent);
    this->map->SetMapContent(deep.c_str());
    this->map->OnLoad();
    EXPECT_FALSE(this->map->IsMapLoaded());
    EXPECT_NE(std::string::npos, std::string(this->map->GetLoadError().Get()).find("elements nest deeper than 256"))
        << this->map->GetLoadError().Get();

    std::ofstream(this->Path("proj/export/maps/deep.xml")) << deep;
    this->map->ClearMap();
    this->map->SetMapSource(HvMapManager::FromFile);
    this->map->MapInfo().path = "proj:export/maps/deep.xml";
    this->map->OnLoad();
    EXPECT_FALSE(this->map->IsMapLoaded());
    EXPECT_STREQ("Could not open map xml file 'proj:export/maps/deep.xml'.\n", this->map->GetLoadError().Get());
    EXPECT_NE(std::string::npos, this->Take().find("HvMapManager: Could not open map xml file"));
}

TEST_F(HvMapManagerTest, AMissingMapFileIsAMessage)
{
    this->map->MapInfo().path = "proj:export/maps/nothere.xml";
    this->map->OnLoad();
    EXPECT_FALSE(this->map->IsMapLoaded());
    EXPECT_STREQ("Missing map file 'proj:export/maps/nothere.xml'.\n", this->map->GetLoadError().Get());
    EXPECT_NE(std::string::npos, this->Take().find("HvMapManager: Missing map file"));
}

//------------------------------------------------------------------------------
TEST_F(HvMapManagerTest, ContinueFilesThenTheSaveFileNamedAfterTheMapOrChapter)
{
    FakeMatch match;
    FakeCommand command;
    this->ReadMap();
    const fs::path profile = this->User("Halvane/profiles/default");
    fs::create_directories(profile);
    MakeDatabase(profile / "game.db4", 5);

    // an open connection with work not yet committed: the copy holds the
    // committed rows only
    sqlite3* open = 0;
    ASSERT_EQ(SQLITE_OK, sqlite3_open((profile / "game.db4").string().c_str(), &open));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(open, "BEGIN; INSERT INTO t VALUES(99);", 0, 0, 0));

    this->map->SetContinueSave(true);
    this->map->OnSave();
    EXPECT_FALSE(this->map->GetContinueSave());
    EXPECT_TRUE(fs::exists(profile / "continue.hvs"));
    EXPECT_EQ(5, CountRows(profile / "continue.db4"));
    sqlite3_exec(open, "ROLLBACK;", 0, 0, 0);
    sqlite3_close(open);
    EXPECT_EQ(5, CountRows(profile / "game.db4"));
    // not remote: no copy
    EXPECT_FALSE(fs::exists(this->User("Halvane/multiplayer_sessions")));

    // the flag was consumed: the next save is named after the free-play map
    match.log.clear();
    this->map->OnSave();
    EXPECT_EQ(std::vector<std::string>{ "save user:Halvane/profiles/default/save/02_crossroads_1.hvs" }, match.log);
    EXPECT_TRUE(fs::exists(profile / "save/02_crossroads_1.hvs"));

    // in a campaign the chapter names it, as the campaign screen and its
    // Resume look for it
    match.gameMode = HvMatchServices::Campaign;
    match.log.clear();
    Ptr<Managers::HvCampaignManager> campaign = Managers::HvCampaignManager::Create();
    campaign->SetCurrentChapter(3);
    this->map->OnSave();
    EXPECT_EQ(std::vector<std::string>{ "save user:Halvane/profiles/default/save/Chapter3.hvs" }, match.log);
    Ptr<Loader::UserProfile> current = Loader::UserProfile::Create();
    current->SetName("default");
    Loader::UserProfile::SetCurrent(current);
    EXPECT_STREQ("user:Halvane/profiles/default/save/Chapter3.hvs", UI::HvCampaignMenu::ChapterSavePath(3).Get());
    Loader::UserProfile::SetCurrent(0);
}

// A match that never got its map (a mistyped map name, a start that
// failed) writes nothing when it is left: what was kept stays.
TEST_F(HvMapManagerTest, AFailedStartKeepsTheStoredFiles)
{
    FakeMatch match;
    FakeCommand command;
    const fs::path profile = this->User("Halvane/profiles/default");
    fs::create_directories(profile / "save");
    std::ofstream(profile / "continue.hvs") << "the kept match";
    std::ofstream(profile / "save/02_crossroads_1.hvs") << "the saved match";
    this->map->MapInfo().path = "proj:export/maps/nosuchmap.xml";
    this->map->OnLoad();
    ASSERT_FALSE(this->map->IsMapLoaded());
    this->map->OnStart();
    this->map->SetContinueSave(true);
    this->map->OnSave();
    this->map->OnSave();
    EXPECT_TRUE(match.log.empty());
    EXPECT_FALSE(this->map->GetContinueSave());
    EXPECT_EQ("the kept match", this->Read("user/Halvane/profiles/default/continue.hvs"));
    EXPECT_EQ("the saved match", this->Read("user/Halvane/profiles/default/save/02_crossroads_1.hvs"));
    EXPECT_FALSE(fs::exists(profile / "continue.db4"));
}

// The game's own database is open in exclusive locking mode while a match
// runs: the continue copy reads through that connection, and a file locked
// by another program gives up with a warning instead of waiting for ever.
TEST_F(HvMapManagerTest, ContinueCopyOfALockedGameDatabase)
{
    FakeMatch match;
    FakeCommand command;
    this->ReadMap();
    const fs::path profile = this->User("Halvane/profiles/default");
    fs::create_directories(profile);
    MakeDatabase(profile / "game.db4", 5);
    {
        Ptr<Db2::DbServer> db = Db2::DbServer::Create();
        ASSERT_TRUE(db->OpenGameDatabase("user:Halvane/profiles/default/game.db4")) << db->GetError().Get();
        // after its first write the game's connection keeps the file locked
        sqlite3* game = static_cast<Db2::Sqlite3Database*>(db->GetGameDatabase())->GetSqliteHandle();
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(game, "INSERT INTO t VALUES(7);", 0, 0, 0));
        EXPECT_EQ(-1, CountRows(profile / "game.db4"));
        this->map->SetContinueSave(true);
        this->map->OnSave();
        EXPECT_EQ(6, CountRows(profile / "continue.db4")) << Take();
        db->CloseAllDatabases();
    }

    // another program holds the lock: bounded wait, a warning, no copy
    fs::remove(profile / "continue.db4");
    sqlite3* holder = 0;
    ASSERT_EQ(SQLITE_OK, sqlite3_open((profile / "game.db4").string().c_str(), &holder));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", 0, 0, 0));
    Take();
    // the lock is held until the save has returned: a save that waited for
    // it would never return
    this->map->SetContinueSave(true);
    this->map->OnSave();
    EXPECT_NE(std::string::npos, Take().find("could not be copied"));
    EXPECT_FALSE(fs::exists(profile / "continue.db4"));
    EXPECT_TRUE(fs::exists(profile / "continue.hvs"));
    sqlite3_exec(holder, "ROLLBACK;", 0, 0, 0);
    sqlite3_close(holder);
}

// A match left on a full disk: both continue files stay byte for byte as
// they were (they belong to one match), nothing is left beside them, and
// the player is told why; a loaded match's continue file, written by the
// same writer, stays too. With room both change together.
TEST_F(HvMapManagerTest, AMatchLeftOnAFullDiskKeepsBothContinueFiles)
{
    class WritingMatch : public FakeMatch
    {
    public:
        bool SaveMatch(const zString& path) override
        {
            return Managers::HvCommunicationManager::WriteMatchFile("<Session Version=\"2\" SessionType=\"Freeplay\"/>", path);
        }
    };
    WritingMatch match;
    FakeCommand command;
    FakeGui gui;
    this->ReadMap();
    TestSupport::SmallDisk disk(this->Path("user"), 4 << 20);
    const fs::path profile = this->User("Halvane/profiles/default");
    fs::create_directories(profile);
    MakeDatabase(profile / "game.db4", 5);
    MakeDatabase(profile / "continue.db4", 2);
    std::ofstream(profile / "continue.hvs") << "<Session Version=\"1\" SessionType=\"Campaign\"/>";
    const auto before = TestSupport::FilesBelow(this->Path("user"));
    disk.Fill();
    this->map->SetContinueSave(true);
    this->map->OnSave();
    EXPECT_FALSE(Managers::HvCommunicationManager::WriteMatchFile(std::string(5000, ' ').c_str(),
                                                                  "user:Halvane/profiles/default/continue.hvs"));
    EXPECT_EQ(disk.Reason(), Managers::HvCommunicationManager::GetWriteError().Get());
    disk.Unfill();
    EXPECT_TRUE(before == TestSupport::FilesBelow(this->Path("user"))) << "a file changed";
    ASSERT_EQ(1u, gui.messages.size());
    EXPECT_EQ(0u, gui.messages[0].find("The match could not be kept: '")) << gui.messages[0];
    EXPECT_NE(std::string::npos, gui.messages[0].find(disk.Reason())) << gui.messages[0];
    EXPECT_NE(std::string::npos, this->Take().find("W:The match could not be kept")) ;

    this->map->SetContinueSave(true);
    this->map->OnSave();
    EXPECT_EQ("<Session Version=\"2\" SessionType=\"Freeplay\"/>", this->Read("user/Halvane/profiles/default/continue.hvs"));
    EXPECT_EQ(5, CountRows(profile / "continue.db4"));
    EXPECT_EQ(3u, TestSupport::FilesBelow(this->Path("user")).size());
    EXPECT_EQ(1u, gui.messages.size());
}

// A leave writes the continue pair as a loaded match does, in one step:
// killed right after it, the text of the match left stands beside a copy
// of its game database; without a game database the database of the match
// kept before is gone, and nothing is left beside them.
TEST_F(HvMapManagerTest, AMatchLeftAndKilledRightAfterLeavesOnePair)
{
    SessionMatch match;
    FakeCommand command;
    FakeGui gui;
    this->ReadMap();
    Ptr<Managers::HvSessionManager> session = Managers::HvSessionManager::Create();
    HvSession running;
    HvTest::FillSession(running, 6, 5, 1);
    ASSERT_TRUE(session->LoadMatchText(running.Write()));
    session->ResumeAfterReplay();
    const std::string text = session->GetSession().Write().Get();
    const fs::path profile = this->User("Halvane/profiles/default");
    for (bool database : { true, false })
    {
        SCOPED_TRACE(database ? "with a game database" : "without one");
        fs::remove_all(profile);
        fs::create_directories(profile);
        std::ofstream(profile / "continue.hvs") << "the match kept before";
        MakeDatabase(profile / "continue.db4", 2);
        if (database)
        {
            MakeDatabase(profile / "game.db4", 5);
        }
        TestSupport::KilledRightAfter([&] {
            this->map->SetContinueSave(true);
            this->map->OnSave();
        });
        EXPECT_EQ(text, this->Read("user/Halvane/profiles/default/continue.hvs"));
        EXPECT_EQ(database ? 5 : -1, CountRows(profile / "continue.db4"));
        EXPECT_EQ(database ? 3 : 1, std::distance(fs::directory_iterator(profile), fs::directory_iterator()))
            << "a file was left";
    }
}

// A game database past the bound of its kind (a sparse file here) is not
// copied to the continue files: the match is not kept, what was kept stays,
// and the line names the file and the bound.
TEST_F(HvMapManagerTest, AGameDatabasePastItsBoundIsNotKept)
{
    FakeMatch match;
    FakeCommand command;
    FakeGui gui;
    this->ReadMap();
    const fs::path profile = this->User("Halvane/profiles/default");
    fs::create_directories(profile);
    std::ofstream(profile / "continue.hvs") << "the kept match";
    MakeDatabase(profile / "continue.db4", 2);
    MakeDatabase(profile / "game.db4", 5);
    fs::resize_file(profile / "game.db4", (uintmax_t(256) << 20) + 1);
    this->map->SetContinueSave(true);
    this->map->OnSave();
    EXPECT_EQ("the kept match", this->Read("user/Halvane/profiles/default/continue.hvs"));
    EXPECT_EQ(2, CountRows(profile / "continue.db4"));
    EXPECT_EQ(3, std::distance(fs::directory_iterator(profile), fs::directory_iterator())) << "a file was left";
    ASSERT_EQ(1u, gui.messages.size());
    EXPECT_NE(std::string::npos, gui.messages[0].find("game.db4' refused: it holds 268435457 bytes, more than the "
                                                      "268435456 a game database may hold"))
        << gui.messages[0];
}

// A match left while a move taken into it is still played: on a full disk
// both continue files stay as they were and the player is told why; with
// room they are the match as it stood before that move, written by the
// session manager the program saves through.
TEST_F(HvMapManagerTest, AMatchLeftDuringAMoveOnAFullDiskKeepsItsFiles)
{
    SessionMatch match;
    FakeCommand command;
    FakeGui gui;
    this->ReadMap();
    Ptr<Managers::HvSessionManager> session = Managers::HvSessionManager::Create();
    HvSession running;
    HvTest::FillSession(running, 6, 5, 1);
    running.SetSessionType("Remote");
    ASSERT_TRUE(session->LoadMatchText(running.Write()));
    session->ResumeAfterReplay();
    session->SetCurrentPlayer(1);
    const std::string before = session->GetSession().Write().Get();
    HvSession next = session->GetSession();
    next.AddMove(HvTest::MakeMove(next.GetNumTurns(), 1, 3));
    ASSERT_TRUE(session->AcceptRemoteMatch(next.Write()));
    ASSERT_TRUE(session->HasMatchBeforeMove());

    TestSupport::SmallDisk disk(this->Path("user"), 4 << 20);
    const fs::path profile = this->User("Halvane/profiles/default");
    fs::create_directories(profile);
    MakeDatabase(profile / "game.db4", 5);
    MakeDatabase(profile / "continue.db4", 2);
    std::ofstream(profile / "continue.hvs") << "<Session Version=\"1\" SessionType=\"Freeplay\"/>";
    const auto files = TestSupport::FilesBelow(this->Path("user"));
    disk.Fill();
    this->map->SetContinueSave(true);
    this->map->OnSave();
    disk.Unfill();
    EXPECT_TRUE(files == TestSupport::FilesBelow(this->Path("user"))) << "a file changed";
    ASSERT_EQ(1u, gui.messages.size());
    EXPECT_EQ(0u, gui.messages[0].find("The match could not be kept: '")) << gui.messages[0];
    EXPECT_NE(std::string::npos, gui.messages[0].find(disk.Reason())) << gui.messages[0];

    this->map->SetContinueSave(true);
    this->map->OnSave();
    EXPECT_EQ(before, this->Read("user/Halvane/profiles/default/continue.hvs"));
    EXPECT_EQ(5, CountRows(profile / "continue.db4"));
    EXPECT_NE(std::string::npos, this->Take().find("the match is kept as it stood before it"));
    EXPECT_EQ(1u, gui.messages.size());
}

// A match left once it is decided (the last unit's explosion playing, the
// evaluation shown, a won chapter's debriefing closed) is over: the
// continue files of an earlier leave go, so Continue is not offered and
// never takes it up one move before its end. A running match is kept; a
// remote match's file still carries the deciding move.
TEST_F(HvMapManagerTest, AMatchLeftAfterItsEndIsNotKeptToBeContinued)
{
    struct Case
    {
        const char* what;
        const char* sessionType;
        bool decided;
        bool ended;
        bool kept;
    } cases[] = {
        { "the match runs", "Freeplay", false, false, true },
        { "the last unit's explosion plays", "Freeplay", true, false, false },
        { "the evaluation is shown", "Freeplay", true, true, false },
        { "a won chapter's debriefing has closed", "Campaign", false, true, false },
        { "a remote match's deciding move", "Remote", true, false, true },
    };
    FakeGui gui;
    this->ReadMap();
    const fs::path profile = this->User("Halvane/profiles/default");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SessionMatch match;
        match.sessionType = c.sessionType;
        FakeCommand command;
        Ptr<Managers::HvSessionManager> session = Managers::HvSessionManager::Create();
        HvSession running;
        HvTest::FillSession(running, 6, 5, 2);
        running.SetSessionType(c.sessionType);
        // two players at this computer
        running.GetClientSetups()[1].Parse("01-02-Bob-01-00-NONE-NONE");
        ASSERT_TRUE(session->LoadMatchText(running.Write()));
        session->ResumeAfterReplay();
        fs::remove_all(profile);
        fs::create_directories(profile);
        MakeDatabase(profile / "game.db4", 5);
        MakeDatabase(profile / "continue.db4", 2);
        std::ofstream(profile / "continue.hvs") << "the match kept at an earlier leave";
        command.decided = c.decided;
        if (c.ended)
        {
            session->EndMatch();
        }
        this->Take();
        this->map->SetContinueSave(true);
        this->map->OnSave();
        EXPECT_TRUE(gui.messages.empty()) << gui.messages[0];
        if (c.kept)
        {
            EXPECT_NE(std::string::npos, this->Read("user/Halvane/profiles/default/continue.hvs").find(
                                             running.GetSessionId().Get()));
            EXPECT_EQ(5, CountRows(profile / "continue.db4"));
        }
        else
        {
            EXPECT_FALSE(fs::exists(profile / "continue.hvs"));
            EXPECT_FALSE(fs::exists(profile / "continue.db4"));
            EXPECT_NE(std::string::npos, this->Take().find("the match has ended; it is not kept"));
        }
        session = 0;
    }
    // a continue file that cannot be removed (here a folder of that name)
    // leaves both in place and says why
    HvSession running;
    HvTest::FillSession(running, 6, 5, 1);
    SessionMatch match;
    FakeCommand command;
    command.decided = true;
    Ptr<Managers::HvSessionManager> session = Managers::HvSessionManager::Create();
    ASSERT_TRUE(session->LoadMatchText(running.Write()));
    fs::remove_all(profile);
    fs::create_directories(profile / "continue.hvs");
    MakeDatabase(profile / "continue.db4", 2);
    this->map->SetContinueSave(true);
    this->map->OnSave();
    EXPECT_TRUE(fs::is_directory(profile / "continue.hvs"));
    EXPECT_EQ(2, CountRows(profile / "continue.db4"));
    ASSERT_EQ(1u, gui.messages.size());
    EXPECT_EQ(0u, gui.messages[0].find("The ended match could not be taken out of '")) << gui.messages[0];
    EXPECT_NE(std::string::npos, this->Take().find("W:The ended match could not be taken out of"));
}

// F6 (or the in-game menu's Save) on a full disk, in free play and in a
// chapter, through the input manager, the save game manager, the game
// server and the map and session managers: the save's match file and its
// game database stay byte for byte as they were, whether the database
// alone (150 KB free) or both could not be written, and one line and one
// box say why. With room both are the new match's.
TEST_F(HvMapManagerTest, ASaveOnAFullDiskKeepsBothSaveFiles)
{
    class Shell : public HvShellServices
    {
    public:
        int GetTurnNumber(bool) const override { return 1; }
        int GetOccupationPoints(const zString&) const override { return -1; }
        HvMatchStatistics* GetMatchStatistics() override { return &this->stats; }
        zString GetRunningMapName(bool campaign) const override { return campaign ? "01_best_behavior_1" : "02_crossroads_1"; }
        HvMatchStatistics stats;
    };
    class App : public HvAppServices
    {
    public:
        bool IsGamePaused() const override { return false; }
        void RequestGamePause(bool) override {}
        void RequestPauseForDialoges(bool) override {}
        zString GetStateName() const override { return "Game"; }
        int GetGamePhase() const override { return this->phase; }
        bool IsEnglish() const override { return true; }
        void EndMatchOpening() override {}
        int phase = 3;
    };
    SessionMatch match;
    FakeCommand command;
    FakeGui gui;
    Shell shell;
    App app;
    this->ReadMap();
    Ptr<Managers::HvSessionManager> session = Managers::HvSessionManager::Create();
    HvSession running;
    HvTest::FillSession(running, 6, 5, 1);
    ASSERT_TRUE(session->LoadMatchText(running.Write()));
    session->ResumeAfterReplay();
    session->SetCurrentPlayer(1);
    Ptr<Managers::HvCampaignManager> campaign = Managers::HvCampaignManager::Create();
    campaign->SetCurrentChapter(1);

    TestSupport::SmallDisk disk(this->Path("user"), 4 << 20);
    const fs::path profile = this->User("Halvane/profiles/default");
    fs::create_directories(profile / "save");
    // a game database larger than the room left
    MakeDatabase(profile / "game.db4", 5);
    {
        sqlite3* db = 0;
        ASSERT_EQ(SQLITE_OK, sqlite3_open((profile / "game.db4").string().c_str(), &db));
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "CREATE TABLE big(b); INSERT INTO big VALUES(randomblob(400000));", 0, 0, 0));
        sqlite3_close(db);
    }
    for (const char* name : { "02_crossroads_1", "Chapter1" })
    {
        std::ofstream(profile / "save" / (std::string(name) + ".hvs")) << "<Session Version=\"1\"/>";
        MakeDatabase(profile / "save" / (std::string(name) + ".db4"), 2);
    }
    Ptr<Db2::DbServer> db = Db2::DbServer::Create();
    ASSERT_TRUE(db->OpenGameDatabase("user:Halvane/profiles/default/game.db4")) << db->GetError().Get();
    Ptr<Loader::LoaderServer> loader = Loader::LoaderServer::Create();
    Ptr<Loader::UserProfile> user = Loader::UserProfile::Create();
    user->SetName("default");
    loader->SetUserProfile(user);
    Ptr<Game::Server> server = Game::Server::Create();
    server->Open();
    Ptr<Managers::SaveGameManager> saves = Managers::SaveGameManager::Create();
    server->AttachManager(saves);
    server->AttachManager(this->map);
    Ptr<Managers::HvInputManager> input = Managers::HvInputManager::Create();

    struct Case
    {
        const char* what;
        int gameMode;
        int phase;
        const char* save;
        size_t leaveFree;
        const char* said;
    };
    const Case cases[] = {
        { "free play, no room for the database", HvMatchServices::FreePlay, 3, "02_crossroads_1", 150 << 10,
          "The match was not saved: the save '" },
        { "free play, no room at all", HvMatchServices::FreePlay, 3, "02_crossroads_1", 0,
          "The match could not be saved to '" },
        { "chapter, no room for the database", HvMatchServices::Campaign, 4, "Chapter1", 150 << 10,
          "The match was not saved: the save '" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        match.gameMode = c.gameMode;
        app.phase = c.phase;
        const auto before = TestSupport::FilesBelow(this->Path("user"));
        gui.messages.clear();
        this->Take();
        disk.Fill(c.leaveFree);
        input->SaveGame();
        disk.Unfill();
        EXPECT_TRUE(before == TestSupport::FilesBelow(this->Path("user"))) << "a file changed";
        ASSERT_EQ(1u, gui.messages.size());
        EXPECT_EQ(0u, gui.messages[0].find(c.said)) << gui.messages[0];
        EXPECT_NE(std::string::npos, gui.messages[0].find(std::string("/save/") + c.save)) << gui.messages[0];
        EXPECT_EQ(gui.messages[0].size() - disk.Reason().size(), gui.messages[0].rfind(disk.Reason())) << gui.messages[0];
        // one warning line: the box's text
        const std::string said = this->Take();
        EXPECT_EQ(std::string::npos, said.find("W:", said.find("W:") + 1)) << said;
        EXPECT_NE(std::string::npos, said.find("W:" + gui.messages[0] + "\n")) << said;
    }
    // with room: both files are the new match's
    for (const Case& c : { cases[0], cases[2] })
    {
        SCOPED_TRACE(c.what);
        match.gameMode = c.gameMode;
        app.phase = c.phase;
        gui.messages.clear();
        input->SaveGame();
        EXPECT_TRUE(gui.messages.empty());
        EXPECT_EQ(session->GetSession().Write().Get(),
                  this->Read(std::string("user/Halvane/profiles/default/save/") + c.save + ".hvs"));
        EXPECT_EQ(5, CountRows(profile / "save" / (std::string(c.save) + ".db4")));
    }
    EXPECT_EQ(0, Managers::HvStartFiles::NumNoted());
    input = 0;
    server->RemoveManager(this->map);
    server->RemoveManager(saves);
    server->Close();
    db->CloseAllDatabases();
}

TEST_F(HvMapManagerTest, RemoteMatchesAreCopiedUnlessHeldOrReplaying)
{
    FakeMatch match;
    FakeCommand command;
    this->ReadMap();
    match.sessionType = "Remote";
    const fs::path sessions = this->User("Halvane/multiplayer_sessions");

    // held: nothing written, and said so
    command.hold = true;
    this->map->SetContinueSave(true);
    this->map->OnSave();
    EXPECT_TRUE(match.log.empty());
    EXPECT_FALSE(fs::exists(this->User("Halvane/profiles/default/continue.hvs")));
    EXPECT_NE(std::string::npos, this->Take().find("not saved while its turn is awaited"));
    EXPECT_FALSE(this->map->GetContinueSave());

    // the received match file's name, else the session id
    command.hold = false;
    match.received = "match_7";
    this->map->SetContinueSave(true);
    this->map->OnSave();
    EXPECT_TRUE(fs::exists(sessions / "match_7.hvs"));
    match.received = "";
    this->map->SetContinueSave(true);
    this->map->OnSave();
    EXPECT_TRUE(fs::exists(sessions / "S1.hvs"));

    // while earlier turns are replayed the continue files are written, no copy
    command.replaying = true;
    match.sessionId = "S2";
    this->map->SetContinueSave(true);
    this->map->OnSave();
    EXPECT_FALSE(fs::exists(sessions / "S2.hvs"));

    // a received match file whose moves have not been played (its replay
    // was refused, or the match is left before it ends) writes nothing
    command.replaying = false;
    match.received = "match_8";
    match.log.clear();
    Ptr<Managers::HvSessionManager> session = Managers::HvSessionManager::Create();
    HvSession received;
    HvTest::FillSession(received, 6, 5, 1);
    received.SetSessionType("Remote");
    session->ReceiveMatchFile("match_8", zString());
    ASSERT_TRUE(session->LoadMatchText(received.Write()));
    ASSERT_TRUE(session->IsReceivedMoveUnplayed());
    this->map->SetContinueSave(true);
    this->map->OnSave();
    EXPECT_TRUE(match.log.empty());
    EXPECT_FALSE(fs::exists(sessions / "match_8.hvs"));
    EXPECT_NE(std::string::npos, this->Take().find("the newest move has not been played"));
    // played through: kept again
    session->ResumeAfterReplay();
    this->map->SetContinueSave(true);
    this->map->OnSave();
    EXPECT_TRUE(fs::exists(sessions / "match_8.hvs"));

    // a received move taken into the running match and left before it was
    // played: the match is kept as it stood before that move
    session->SetCurrentPlayer(1);
    HvSession next = session->GetSession();
    next.AddMove(HvTest::MakeMove(next.GetNumTurns(), 1, 3));
    ASSERT_TRUE(session->AcceptRemoteMatch(next.Write()));
    ASSERT_TRUE(session->IsReceivedMoveUnplayed());
    ASSERT_TRUE(session->HasMatchBeforeMove());
    fs::remove(sessions / "match_8.hvs");
    match.log.clear();
    this->map->SetContinueSave(true);
    this->map->OnSave();
    EXPECT_FALSE(match.log.empty());
    EXPECT_TRUE(fs::exists(sessions / "match_8.hvs"));
    EXPECT_NE(std::string::npos, this->Take().find("the match is kept as it stood before it"));
}

// Profile names follow the profile manager's rule (letters, digits,
// blanks, "-" and "_"); session ids, received file names and map names
// become one file name. A name outside those is refused with a message to
// the player and nothing is written anywhere.
TEST_F(HvMapManagerTest, NamesOutsideTheRulesWriteNothingAndSaySo)
{
    FakeMatch match;
    FakeCommand command;
    FakeGui gui;
    this->ReadMap();
    match.sessionType = "Remote";
    const char* hostile[] = { "../../evil", "a/b", "..", "", "C:\\x", "a\\b" };
    for (const char* name : hostile)
    {
        SCOPED_TRACE(name);
        // the session id of a remote copy
        match.profile = "default";
        match.userProfile = "default";
        match.sessionId = name;
        gui.messages.clear();
        this->map->SetContinueSave(true);
        this->map->OnSave();
        EXPECT_NE(std::string::npos, this->Take().find("W:The remote match was not copied"));
        ASSERT_EQ(1u, gui.messages.size());
        // the profile of the continue files and of a save
        match.profile = name;
        match.userProfile = name;
        match.log.clear();
        this->map->SetContinueSave(true);
        this->map->OnSave();
        this->map->OnSave();
        EXPECT_TRUE(match.log.empty());
        EXPECT_NE(std::string::npos, this->Take().find("W:The match was not"));
        EXPECT_EQ(3u, gui.messages.size());
        // the map of a save file
        match.userProfile = "default";
        match.freeplayMap = name;
        this->map->OnSave();
        EXPECT_TRUE(match.log.empty());
        EXPECT_NE(std::string::npos, this->Take().find("W:The match was not saved"));
        EXPECT_EQ(4u, gui.messages.size());
    }
    // profile names the profile manager refuses
    for (const char* name : { "name.hvs", "\xc3\xa9", "x:y" })
    {
        SCOPED_TRACE(name);
        match.profile = name;
        match.log.clear();
        this->map->SetContinueSave(true);
        this->map->OnSave();
        EXPECT_TRUE(match.log.empty());
    }
    // only the continue files of "default" exist in the whole tree
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(this->dir))
    {
        if (e.is_regular_file() && e.path().string().find("proj") == std::string::npos)
        {
            files.push_back(fs::relative(e.path(), this->dir).string());
        }
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ((std::vector<std::string>{ "user/Halvane/profiles/default/continue.hvs" }), files);
}

// A profile with a blank saves like any other: continue files, the save
// named after the map and the remote copy named after the received file.
TEST_F(HvMapManagerTest, AProfileWithABlankSaves)
{
    FakeMatch match;
    FakeCommand command;
    FakeGui gui;
    this->ReadMap();
    match.profile = "Anna Lee";
    match.userProfile = "Anna Lee";
    match.sessionType = "Remote";
    match.received = "turn from bob";
    this->map->SetContinueSave(true);
    this->map->OnSave();
    this->map->OnSave();
    const fs::path profile = this->User("Halvane/profiles/Anna Lee");
    EXPECT_TRUE(fs::exists(profile / "continue.hvs"));
    EXPECT_TRUE(fs::exists(profile / "save/02_crossroads_1.hvs"));
    EXPECT_TRUE(fs::exists(this->User("Halvane/multiplayer_sessions/turn from bob.hvs")));
    EXPECT_TRUE(gui.messages.empty());
}

//------------------------------------------------------------------------------
// Only the generated file of the map being played is deleted at start, from
// the per-user folders the copies are written to; the install tree is not touched.
TEST_F(HvMapManagerTest, StartDeletesOnlyThisMatchsGeneratedMap)
{
    FakeMatch match;
    auto touch = [](const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    };
    const fs::path maps = this->User("Halvane/export/maps");
    const fs::path cust = this->User("Halvane/export/cust_maps");
    const fs::path stockMaps = fs::path(this->Path("proj/export/maps"));
    touch(maps / "01_best_behavior_1_withKI.xml");
    touch(maps / "04_highlands_1_withKI.xml");
    touch(cust / "02_crossroads_1_cust.xml");
    touch(cust / "05_great_plains_1_cust.xml");
    touch(stockMaps / "01_best_behavior_1_withKI.xml");
    this->map->OnLoad();

    const struct
    {
        const char* sessionType;
        const char* gone;
    } cases[] = {
        { "campaign", "" }, // exact and case-sensitive: nothing
        { "Skirmish", "" },
        { "Campaign", "01_best_behavior_1_withKI.xml" },
        { "Freeplay", "02_crossroads_1_cust.xml" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sessionType);
        match.sessionType = c.sessionType;
        this->map->OnStart();
        EXPECT_TRUE(fs::exists(maps / "04_highlands_1_withKI.xml"));
        EXPECT_TRUE(fs::exists(cust / "05_great_plains_1_cust.xml"));
        EXPECT_TRUE(fs::exists(stockMaps / "01_best_behavior_1.xml"));
        EXPECT_TRUE(fs::exists(stockMaps / "01_best_behavior_1_withKI.xml"));
        if (*c.gone)
        {
            EXPECT_FALSE(fs::exists(maps / c.gone) || fs::exists(cust / c.gone));
        }
        else
        {
            EXPECT_TRUE(fs::exists(maps / "01_best_behavior_1_withKI.xml"));
            EXPECT_TRUE(fs::exists(cust / "02_crossroads_1_cust.xml"));
        }
    }

    touch(cust / "02_crossroads_1_cust.xml");
    match.sessionType = "Remote";
    this->map->OnStart();
    EXPECT_FALSE(fs::exists(cust / "02_crossroads_1_cust.xml"));

    // no such folder at all is no error
    fs::remove_all(maps);
    fs::remove_all(cust);
    this->Take();
    this->map->OnStart();
    EXPECT_EQ(std::string::npos, this->Take().find("W:"));
}

//------------------------------------------------------------------------------
TEST_F(HvMapManagerTest, ClearMapLeavesNothingOfTheLastMatch)
{
    FakeMatch match;
    this->map->OnLoad();
    this->map->OnStart();
    this->map->GetPlayer(1).SetMoney(500);
    this->map->GetPlayer(2).SetTurnsCompleted(3);
    this->map->MoveRangeMarks().Append(true);
    Util::Array<HvTerrainCosts> costs;
    costs.Append(HvTerrainCosts());
    this->map->SetTerrainCosts(costs);
    this->map->SetMapSource(HvMapManager::FromContent);
    ASSERT_GT(this->map->GetNumTiles(), 0);

    for (int round = 0; round < 2; round++)
    {
        this->map->ClearMap();
        EXPECT_EQ(0, this->map->GetNumTiles());
        EXPECT_EQ(0, this->map->GetMapInfo().width);
        EXPECT_TRUE(this->map->GetMapInfo().path.IsEmpty());
        EXPECT_TRUE(this->map->GetMapContent().IsEmpty());
        EXPECT_EQ(HvMapManager::FromFile, this->map->GetMapSource());
        EXPECT_EQ(-1, this->map->GetCursorTile());
        EXPECT_EQ(-1, this->map->GetSelectedUnitTile());
        EXPECT_TRUE(this->map->IsCursorPending());
        EXPECT_TRUE(this->map->GetGridTiles().IsEmpty());
        EXPECT_TRUE(this->map->MoveRangeMarks().IsEmpty());
        EXPECT_TRUE(this->map->GetTargetMarks().IsEmpty());
        EXPECT_TRUE(this->map->GetRangeMarks().IsEmpty());
        EXPECT_TRUE(this->map->GetTerrainCosts().IsEmpty());
        EXPECT_TRUE(this->map->GetUnitDefinitions().IsEmpty());
        EXPECT_EQ(0, this->map->GetPlayer(1).GetMoney());
        EXPECT_EQ(0, this->map->GetPlayer(2).GetTurnsCompleted());
        EXPECT_EQ(1, this->map->GetPlayer(1).GetPlayerNumber());
        EXPECT_EQ(2, this->map->GetPlayer(2).GetPlayerNumber());
    }
}

TEST_F(HvMapManagerTest, FindBuildingTileSkipsTilesWithoutABuildingKey)
{
    this->map->OnLoad();
    auto put = [this](int index, const char* key, const char* name, int owner) {
        HvMapTile* t = this->map->GetTile(index);
        t->buildingName = key;
        t->buildingOwner = owner;
        t->building = Game::HvBuilding::Create();
        t->building->SetString(Game::HvBuilding::BuildingName, name);
    };
    for (int i = 0; i < this->map->GetNumTiles(); i++)
    {
        this->map->GetTile(i)->buildingName = "-1";
    }
    put(2, "-1", "Headquarters", 1); // a reference but no key
    put(5, "C", "Headquarters", 2);
    put(7, "C", "Headquarters", 1);
    put(9, "C", "Headquarters", 1);
    EXPECT_EQ(7, this->map->FindBuildingTile("Headquarters", 1));
    EXPECT_EQ(5, this->map->FindBuildingTile("Headquarters", 2));
    EXPECT_EQ(-1, this->map->FindBuildingTile("Headquarters", 0));
    EXPECT_EQ(-1, this->map->FindBuildingTile("Base", 1));
}

TEST_F(HvMapManagerTest, LastEventsAfterTheBriefingThenTheReplay)
{
    FakeMatch match;
    FakeCommand command;
    FakeGui gui;
    this->map->OnBriefingClosed();
    EXPECT_EQ(std::vector<std::string>{ "restore" }, match.log);
    EXPECT_FALSE(this->map->IsWaitingForLastEvents());

    match.showLastEvents = true;
    this->map->OnBriefingClosed();
    EXPECT_EQ(std::vector<std::string>{ "open" }, gui.log);
    EXPECT_TRUE(this->map->IsWaitingForLastEvents());
    this->map->OnFrame();
    EXPECT_TRUE(command.log.empty());
    gui.open = false;
    this->map->OnFrame();
    EXPECT_EQ(std::vector<std::string>{ "replay" }, command.log);
    EXPECT_FALSE(match.showLastEvents);
    EXPECT_FALSE(this->map->IsWaitingForLastEvents());
    this->map->OnFrame();
    EXPECT_EQ(1u, command.log.size());
}

// grid tints are ARGB, instance colours ABGR (red the lowest byte)
TEST(HvMapManagerColour, GridTintsBecomeInstanceColours)
{
    const struct
    {
        uint32_t tint, instance;
    } cases[] = {
        { 0x00202020, 0x00202020 }, // the plain grid's grey
        { 0x000000ff, 0x00ff0000 }, // blue
        { 0xffff0000, 0xff0000ff }, // opaque red
        { 0x8012ab34, 0x8034ab12 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.instance, Managers::HvMapManager::GridInstanceColour(c.tint)) << std::hex << c.tint;
    }
}

}  // namespace hvmapmanager_test
