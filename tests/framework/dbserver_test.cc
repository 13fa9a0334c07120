// The database server's whole-file games, readers and writers, user
// profiles and the time sources' rows, on real files through a kernel.
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/db2/column.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/reader.h"
#include "framework/db2/table.h"
#include "framework/db2/writer.h"
#include "framework/db2/valuetable.h"
#include "framework/game/time/timesource.h"
#include "framework/loader/userprofile.h"
#include "tests/framework/gamedbfixture.h"
#include "tests/support/smalldisk.h"

// kept to this file: the test files are compiled in batches
namespace dbserver_test
{

namespace
{
const Attr::AttributeDefinition SrvKey("TstSrvKey", Attr::ReadOnly, "");
const Attr::AttributeDefinition SrvA("TstSrvA", Attr::ReadWrite, 0);
const Attr::AttributeDefinition SrvB("TstSrvB", Attr::ReadWrite, "b");

class DbServerTest : public TestSupport::GameDbFixture
{
protected:
    void SetUp() override
    {
        TestSupport::GameDbFixture::SetUp();
        this->WriteRows(this->pristine, "Stuff", { { "k1", 1 }, { "k2", 2 } });
        this->pristine->Close();
    }
    bool WriteRows(Db2::Database* db, const char* table, std::initializer_list<std::pair<const char*, int>> rows)
    {
        Ptr<Db2::Writer> w = Db2::DbFactory::Instance()->CreateWriter();
        w->SetDatabase(db);
        w->SetTableName(table);
        w->AddColumn(Db2::Column(SrvKey, Db2::Column::Primary));
        w->AddColumn(Db2::Column(SrvA));
        EXPECT_TRUE(w->Open());
        for (const auto& r : rows)
        {
            w->BeginRow();
            w->SetString(SrvKey, r.first);
            w->SetInt(SrvA, r.second);
            w->EndRow();
        }
        return w->Close();
    }
    std::string Rows(Db2::Database* db, const char* table)
    {
        Ptr<Db2::Reader> r = Db2::DbFactory::Instance()->CreateReader();
        r->SetDatabase(db);
        r->SetTableName(table);
        if (!r->Open())
        {
            return std::string("error: ") + r->GetError().Get();
        }
        std::string out;
        for (int i = 0; i < r->GetNumRows(); i++)
        {
            r->SetToRow(i);
            out += (out.empty() ? "" : ",") + std::string(r->GetString(SrvKey).Get()) + "=" + std::to_string(r->GetInt(SrvA));
            if (r->HasAttr(SrvB))
            {
                out += std::string("/") + r->GetString(SrvB).Get();
            }
        }
        r->Close();
        return out;
    }
    /// the reason a refused copy gave
    std::string copyWhy;
};
} // namespace

TEST_F(DbServerTest, ProfilePathsAndSettings)
{
    EXPECT_STREQ("user:Halvane/profiles/Anna", this->profile->GetProfileDirectory().Get());
    EXPECT_STREQ("user:Halvane/profiles/Anna/game.db4", this->profile->GetDatabasePath().Get());
    EXPECT_STREQ("user:Halvane/profiles/Anna/save/s1.db4", this->profile->GetSaveGamePath("s1.db4").Get());

    ASSERT_TRUE(this->profile->Open());
    EXPECT_FALSE(this->profile->HasAttr("Volume"));
    this->profile->GetStream().SetInt("Volume", 7);
    this->profile->Close();
    EXPECT_NE(std::string::npos, this->ProfileFile("profile.xml").find("<Profile Volume=\"7\""));
    ASSERT_TRUE(this->profile->Open());
    EXPECT_EQ(7, this->profile->GetStream().GetInt("Volume"));
    this->profile->Close();

    // a character file lies in the current user's folder whatever its own name
    Loader::UserProfile::SetCurrent(this->profile);
    Ptr<Loader::CharacterProfile> c = Loader::CharacterProfile::Create();
    c->SetName("Other");
    ASSERT_TRUE(c->Open("hero"));
    c->GetStream().SetString("Class", "knight");
    c->Close();
    EXPECT_NE(std::string::npos, this->ProfileFile("character/hero.xml").find("knight"));
    EXPECT_FALSE(c->Open("../hero"));
    Loader::UserProfile::SetCurrent(0);

    // a damaged settings file is refused, not fatal
    this->Write("user/Halvane/profiles/Anna/profile.xml", "<Profile");
    EXPECT_FALSE(this->profile->Open());
}

TEST_F(DbServerTest, RefusedNames)
{
    const char* bad[] = { "", ".", "..", "a/b", "a\\b", "c:d", "x..y", "tab\there", "\x7f", "0123456789012345678901234567890123456789012345678901234567890123456789" };
    for (const char* n : bad)
    {
        EXPECT_FALSE(Loader::UserProfile::IsValidName(n)) << n;
        EXPECT_FALSE(this->profile->SetName(n)) << n;
        EXPECT_STREQ("Anna", this->profile->GetName().Get());
        EXPECT_FALSE(this->server->SaveGame(this->profile, n)) << n;
    }
    for (const char* n : { "Anna", "save 1.db4", "J\xc3\xbcrgen", "a.b" })
    {
        EXPECT_TRUE(Loader::UserProfile::IsValidName(n)) << n;
    }
    ASSERT_TRUE(this->server->SetupNewGame(this->profile));
    EXPECT_FALSE(this->server->LoadGame(this->profile, "../../game"));
    EXPECT_TRUE(strstr(this->server->GetError().Get(), "refused save name '../../game'"));
    EXPECT_TRUE(this->server->IsGameDatabaseOpen());
}

TEST_F(DbServerTest, NewContinueSaveAndLoadAreFileCopies)
{
    // no game yet: continue and save fail with a message
    EXPECT_FALSE(this->server->CurrentGameExists(this->profile));
    EXPECT_FALSE(this->server->ContinueGame(this->profile));
    EXPECT_TRUE(strstr(this->server->GetError().Get(), "Failed to open game database 'user:Halvane/profiles/Anna/game.db4'!"));
    EXPECT_FALSE(this->server->SaveGame(this->profile, "s1"));

    // a new game is a fresh copy of the pristine database
    ASSERT_TRUE(this->server->SetupNewGame(this->profile));
    EXPECT_EQ(this->Read("export/db/game.db4"), this->ProfileFile("game.db4"));
    Db2::Database* game = this->server->GetGameDatabase();
    EXPECT_EQ("k1=1,k2=2", this->Rows(game, "Stuff"));
    ASSERT_TRUE(this->WriteRows(game, "Stuff", { { "k3", 3 } }));

    // a save is byte for byte the game database
    ASSERT_TRUE(this->server->SaveGame(this->profile, "s1"));
    EXPECT_EQ(this->ProfileFile("game.db4"), this->ProfileFile("save/s1"));
    ASSERT_TRUE(this->WriteRows(this->server->GetGameDatabase(), "Stuff", { { "k4", 4 } }));
    ASSERT_TRUE(this->server->SaveGame(this->profile, "s2"));

    // loading replaces the game database by the save
    ASSERT_TRUE(this->server->LoadGame(this->profile, "s1"));
    EXPECT_EQ(this->ProfileFile("save/s1"), this->ProfileFile("game.db4"));
    EXPECT_EQ("k1=1,k2=2,k3=3", this->Rows(this->server->GetGameDatabase(), "Stuff"));

    // a missing save fails with a message and leaves the game database closed
    EXPECT_FALSE(this->server->LoadGame(this->profile, "nothing"));
    EXPECT_TRUE(strstr(this->server->GetError().Get(), "there is no save 'nothing'"));
    EXPECT_FALSE(this->server->IsGameDatabaseOpen());

    // a save that is no database does not replace the current game
    this->Write("user/Halvane/profiles/Anna/save/junk", std::string(3000, 'j'));
    std::string before = this->ProfileFile("game.db4");
    EXPECT_FALSE(this->server->LoadGame(this->profile, "junk"));
    EXPECT_EQ(before, this->ProfileFile("game.db4"));
    ASSERT_TRUE(this->server->ContinueGame(this->profile));
    EXPECT_EQ("k1=1,k2=2,k3=3", this->Rows(this->server->GetGameDatabase(), "Stuff"));

    this->server->DeleteCurrentGame(this->profile);
    EXPECT_FALSE(this->server->CurrentGameExists(this->profile));
}

TEST_F(DbServerTest, ACopyCutShortLosesNothing)
{
    ASSERT_TRUE(this->server->SetupNewGame(this->profile));
    std::vector<std::pair<const char*, int>> many;
    std::vector<std::string> keys;
    for (int i = 0; i < 2000; i++)
    {
        keys.push_back("key number " + std::to_string(i));
    }
    Ptr<Db2::Writer> w = Db2::DbFactory::Instance()->CreateWriter();
    w->SetDatabase(this->server->GetGameDatabase());
    w->SetTableName("Big");
    w->AddColumn(Db2::Column(SrvKey, Db2::Column::Primary));
    w->Open();
    for (const std::string& k : keys)
    {
        w->BeginRow();
        w->SetString(SrvKey, k.c_str());
        w->EndRow();
    }
    ASSERT_TRUE(w->Close());
    w = 0;
    ASSERT_TRUE(this->server->SaveGame(this->profile, "old"));
    std::string oldSave = this->ProfileFile("save/old");
    std::string game = this->ProfileFile("game.db4");
    ASSERT_GT(game.size(), 32768u);

    // files may grow to 16 KB only: every copy breaks off midway
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = { 16384, saved.rlim_max };
    setrlimit(RLIMIT_FSIZE, &small);
    bool saved1 = this->server->SaveGame(this->profile, "old");
    bool loaded = this->server->LoadGame(this->profile, "old");
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved1);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(oldSave, this->ProfileFile("save/old"));
    EXPECT_EQ(game, this->ProfileFile("game.db4"));
    for (const auto& e : std::filesystem::directory_iterator(this->Path("user/Halvane/profiles/Anna/save")))
    {
        EXPECT_EQ("old", e.path().filename().string()) << "left behind: " << e.path();
    }
    ASSERT_TRUE(this->server->ContinueGame(this->profile));
}

// A new game, a save and the profile's settings on a full disk: each
// says why, and every file stays byte for byte as it was.
TEST_F(DbServerTest, AFullDiskSaysWhyAndKeepsTheGame)
{
    TestSupport::SmallDisk disk(this->Path("user"), 8 << 20);
    ASSERT_TRUE(this->server->SetupNewGame(this->profile));
    ASSERT_TRUE(this->WriteRows(this->server->GetGameDatabase(), "Stuff", { { "k3", 3 } }));
    ASSERT_TRUE(this->server->SaveGame(this->profile, "s1"));
    // closed, so that its journal gives no room back when a new game closes it
    this->server->CloseAllDatabases();
    ASSERT_TRUE(this->profile->Open());
    this->profile->GetStream().SetInt("Volume", 7);
    ASSERT_TRUE(this->profile->Close());
    ASSERT_TRUE(this->profile->Open());
    const auto before = TestSupport::FilesBelow(this->Path("user"));
    disk.Fill();

    EXPECT_FALSE(this->server->SetupNewGame(this->profile));
    const std::string error = this->server->GetError().Get();
    EXPECT_NE(std::string::npos, error.find("the game database '" + this->Path("user/Halvane/profiles/Anna/game.db4") +
                                            "' could not be written: " + disk.Reason())) << error;
    EXPECT_FALSE(this->server->SaveGame(this->profile, "s1"));
    EXPECT_NE(std::string::npos, std::string(this->server->GetError().Get()).find(disk.Reason()));
    for (int i = 0; i < 500; i++)
    {
        this->profile->GetStream().SetString(zString("Key") + zString::FromInt(i), "a setting that takes room");
    }
    EXPECT_FALSE(this->profile->Close());
    EXPECT_EQ(disk.Reason(), this->profile->GetWriteError().Get());

    disk.Unfill();
    EXPECT_TRUE(before == TestSupport::FilesBelow(this->Path("user"))) << "a file changed";
    ASSERT_TRUE(this->server->ContinueGame(this->profile));
    EXPECT_EQ("k1=1,k2=2,k3=3", this->Rows(this->server->GetGameDatabase(), "Stuff"));
    ASSERT_TRUE(this->profile->Open());
    EXPECT_EQ(7, this->profile->GetStream().GetInt("Volume"));
    this->profile->Close();
    this->server->CloseAllDatabases();
}

// Every road that opens or copies a world database, each with one file
// past its bound (a sparse file: its size costs no room): the refusal is
// one line naming the file, its size and the bound; nothing is written
// and the game kept before goes on.
TEST_F(DbServerTest, ADatabasePastItsBoundIsRefusedInOneLineOnEveryRoad)
{
    const std::string anna = this->Path("user/Halvane/profiles/Anna/");
    const int64_t big = int64_t(64) << 30;
    struct Road
    {
        const char* name;
        std::string file;
        const IO::FileKind* kind;
        std::function<bool()> go;
    };
    const Road roads[] = {
        { "new game", this->Path("export/db/game.db4"), &IO::FileKinds::GameDatabase,
          [&] { return this->server->SetupNewGame(this->profile); } },
        { "load a save", anna + "save/big.db4", &IO::FileKinds::GameDatabase,
          [&] { return this->server->LoadGame(this->profile, "big.db4"); } },
        { "continue", anna + "game.db4", &IO::FileKinds::GameDatabase,
          [&] { return this->server->ContinueGame(this->profile); } },
        { "static database", this->Path("export/db/static.db4"), &IO::FileKinds::StaticDatabase,
          [&] { return this->server->OpenStaticDatabase("export:db/static.db4"); } },
        { "copy", this->Path("export/db/game.db4"), &IO::FileKinds::GameDatabase, [&] {
              zString why;
              const bool ok = Db2::DbServer::SafeCopyFile(Db2::DbServer::NewGameDatabasePath(), "user:Halvane/profiles/Anna/save/m.db4", &why);
              this->copyWhy = why.Get();
              return ok;
          } },
    };
    for (const Road& road : roads)
    {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(this->server->SetupNewGame(this->profile));
        ASSERT_TRUE(this->WriteRows(this->server->GetGameDatabase(), "Stuff", { { "k3", 3 } }));
        this->server->CloseAllDatabases();
        std::filesystem::create_directories(anna + "save");
        std::filesystem::copy_file(anna + "game.db4", anna + "save/big.db4", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(anna + "game.db4", this->Path("export/db/static.db4"), std::filesystem::copy_options::overwrite_existing);
        const auto before = TestSupport::FilesBelow(this->Path("user"));
        const uintmax_t kept = std::filesystem::file_size(road.file);
        std::filesystem::resize_file(road.file, uintmax_t(big));

        this->copyWhy.clear();
        EXPECT_FALSE(road.go());
        const std::string error = this->copyWhy.empty() ? this->server->GetError().Get() : this->copyWhy;
        EXPECT_EQ("'" + road.file + "' refused: it holds " + std::to_string(big) + " bytes, more than the " +
                      std::to_string(road.kind->maxBytes) + " a " + road.kind->name + " may hold",
                  error);
        EXPECT_FALSE(this->server->IsGameDatabaseOpen());
        EXPECT_FALSE(this->server->IsStaticDatabaseOpen());
        EXPECT_EQ(uintmax_t(big), std::filesystem::file_size(road.file));
        std::filesystem::resize_file(road.file, kept);
        EXPECT_TRUE(before == TestSupport::FilesBelow(this->Path("user"))) << "a file changed";
        ASSERT_TRUE(this->server->ContinueGame(this->profile)) << this->server->GetError().Get();
        EXPECT_EQ("k1=1,k2=2,k3=3", this->Rows(this->server->GetGameDatabase(), "Stuff"));
        this->server->CloseAllDatabases();
    }
}

// A static or game database that is no database fails in one line that
// names it, and the program goes on.
TEST_F(DbServerTest, ADatabaseThatIsNoneFailsInOneLine)
{
    this->Write("export/db/static.db4", std::string(4096, 'x'));
    EXPECT_FALSE(this->server->OpenStaticDatabase("export:db/static.db4"));
    std::string error = this->server->GetError().Get();
    EXPECT_EQ(0u, error.find("Failed to open static database 'export:db/static.db4'! ")) << error;
    EXPECT_EQ(std::string::npos, error.find('\n')) << error;
    EXPECT_FALSE(this->server->IsStaticDatabaseOpen());

    this->Write("user/Halvane/profiles/Anna/game.db4", std::string(4096, 'x'));
    EXPECT_FALSE(this->server->ContinueGame(this->profile));
    error = this->server->GetError().Get();
    EXPECT_EQ(0u, error.find("Failed to open game database 'user:Halvane/profiles/Anna/game.db4'! ")) << error;
    EXPECT_EQ(std::string::npos, error.find('\n')) << error;
    EXPECT_FALSE(this->server->IsGameDatabaseOpen());
}

TEST_F(DbServerTest, WriterUpdatesOrInserts)
{
    ASSERT_TRUE(this->server->SetupNewGame(this->profile));
    Db2::Database* db = this->server->GetGameDatabase();

    // a writer covering part of the table updates the matching rows
    Ptr<Db2::Writer> w = Db2::DbFactory::Instance()->CreateWriter();
    w->SetDatabase(db);
    w->SetTableName("Stuff");
    w->AddColumn(Db2::Column(SrvKey, Db2::Column::Primary));
    w->AddColumn(Db2::Column(SrvB));
    ASSERT_TRUE(w->Open());
    w->BeginRow();
    w->SetString(SrvKey, "k2");
    w->SetString(SrvB, "new");
    w->EndRow();
    ASSERT_TRUE(w->Close()) << w->GetError().Get();
    EXPECT_EQ("k1=1/b,k2=2/new", this->Rows(db, "Stuff"));

    // with part of the columns, a row without a stored match is an update of nothing
    ASSERT_TRUE(this->WriteRows(db, "Stuff", { { "k1", 10 }, { "k9", 9 } }));
    EXPECT_EQ("k1=10/b,k2=2/new", this->Rows(db, "Stuff"));

    // one covering every column inserts (and replaces by key)
    w = Db2::DbFactory::Instance()->CreateWriter();
    w->SetDatabase(db);
    w->SetTableName("Stuff");
    w->AddColumn(Db2::Column(SrvKey, Db2::Column::Primary));
    w->AddColumn(Db2::Column(SrvA));
    w->AddColumn(Db2::Column(SrvB));
    ASSERT_TRUE(w->Open());
    for (int i : { 1, 5 })
    {
        w->BeginRow();
        w->SetString(SrvKey, zString("k") + zString::FromInt(i));
        w->SetInt(SrvA, i * 100);
        w->EndRow();
    }
    ASSERT_TRUE(w->Close());
    EXPECT_EQ("k2=2/new,k1=100/b,k5=500/b", this->Rows(db, "Stuff"));

    // the reader's keys narrow the rows
    Ptr<Db2::Reader> r = Db2::DbFactory::Instance()->CreateReader();
    r->SetDatabase(db);
    r->SetTableName("Stuff");
    r->AddFilterAttr(Attr::Attribute(SrvB, "b"));
    r->AddFilterAttr(Attr::Attribute(SrvA, 500));
    ASSERT_TRUE(r->Open());
    ASSERT_EQ(1, r->GetNumRows());
    r->SetToRow(0);
    EXPECT_STREQ("k5", r->GetString(SrvKey).Get());
    r->Close();
    r->SetDatabase(db);
    r->SetTableName("Nothing");
    EXPECT_FALSE(r->Open());
    EXPECT_TRUE(strstr(r->GetError().Get(), "has no table 'Nothing'!"));

    // a dropped and rewritten table: one transaction
    w = Db2::DbFactory::Instance()->CreateWriter();
    w->SetDatabase(db);
    w->SetTableName("Stuff");
    w->SetDropTable(true);
    w->AddColumn(Db2::Column(SrvKey, Db2::Column::Primary));
    ASSERT_TRUE(w->Open());
    w->BeginRow();
    w->SetString(SrvKey, "only");
    w->EndRow();
    ASSERT_TRUE(w->Close());
    EXPECT_EQ(1, db->GetTable("Stuff")->GetNumColumns());
}

TEST_F(DbServerTest, TimeSourcesAndTheirRows)
{
    Ptr<Game::GameTimeSource> game = Game::GameTimeSource::Create();
    Ptr<Game::GuiTimeSource> gui = Game::GuiTimeSource::Create();
    EXPECT_FLOAT_EQ(0.001f, (float)game->GetFrameTime());

    // counted pause; the GUI clock ignores pausing
    game->Pause();
    game->Pause();
    game->Continue();
    game->UpdateTime(0.02);
    EXPECT_EQ(0.02, game->GetFrameTime());
    EXPECT_EQ(0.0, game->GetTime());
    game->Continue();
    game->Continue();
    EXPECT_EQ(0, game->GetPauseCounter());
    game->SetTimeFactor(0.5f);
    game->UpdateTime(0.02);
    EXPECT_DOUBLE_EQ(0.01, game->GetTime());
    gui->Pause();
    gui->UpdateTime(0.5);
    EXPECT_EQ(0.5, gui->GetTime());

    struct Listener : Game::TimeListener
    {
        double t = -1, ft = -1;
        void OnTimeUpdate(double time, double frameTime) override { t = time; ft = frameTime; }
    } listener;
    gui->AddListener(&listener);
    gui->UpdateTime(0.25);
    EXPECT_EQ(0.75, listener.t);
    EXPECT_EQ(0.25, listener.ft);
    gui->RemoveListener(&listener);

    // a row round trip keeps single precision
    ASSERT_TRUE(this->server->SetupNewGame(this->profile));
    game->OnActivate();
    game->UpdateTime(200000.246);
    Ptr<Db2::Writer> w = Db2::DbFactory::Instance()->CreateWriter();
    w->SetDatabase(this->server->GetGameDatabase());
    w->SetTableName("TimeSources");
    w->AddColumn(Db2::Column(Attr::TimeSourceId, Db2::Column::Primary));
    w->AddColumn(Db2::Column(Attr::TimeSourceTime));
    w->AddColumn(Db2::Column(Attr::TimeSourceFactor));
    ASSERT_TRUE(w->Open());
    game->OnSave(w);
    ASSERT_TRUE(w->Close());
    Ptr<Db2::Reader> r = Db2::DbFactory::Instance()->CreateReader();
    r->SetDatabase(this->server->GetGameDatabase());
    r->SetTableName("TimeSources");
    ASSERT_TRUE(r->Open());
    r->SetToRow(0);
    EXPECT_STREQ("Game::GameTimeSource", r->GetString(Attr::TimeSourceId).Get());
    game->Pause();
    game->OnLoad(r);
    r->Close();
    EXPECT_EQ((double)(float)(200000.246 * 0.5), game->GetTime());
    EXPECT_EQ(0.5f, game->GetTimeFactor());
    EXPECT_EQ(0.0, game->GetFrameTime());
    EXPECT_FALSE(game->IsPaused());
    EXPECT_DEATH(Game::GameTimeSource::Create(), "0 == Singleton");
}

// A replacement of the game database stopped at each of its moments (the
// profile's folder as a kill there leaves it) and killed inside its copies
// (by the kernel, at a file-size limit), with and without hard links: the
// next load or continue finds the previous game whole and nothing beside
// it, and the step that goes on to its end puts the new game in place. A
// step done whose delete of the old game's second name fails leaves the
// new game to every later continue. A leftover of a load cut short
// between its copy and its check (the old game kept aside, an unchecked
// copy in its place) gets the previous game back too.
TEST_F(DbServerTest, AReplacementStoppedAtAnyMomentLeavesAWholeGame)
{
    namespace fs = std::filesystem;
    const fs::path anna = this->Path("user/Halvane/profiles/Anna");
    using Files = std::vector<std::pair<std::string, std::string>>;
    ASSERT_TRUE(this->server->SetupNewGame(this->profile));
    ASSERT_TRUE(this->WriteRows(this->server->GetGameDatabase(), "Stuff", { { "k3", 3 } }));
    ASSERT_TRUE(this->server->SaveGame(this->profile, "s1"));
    ASSERT_TRUE(this->WriteRows(this->server->GetGameDatabase(), "Stuff", { { "old", 9 } }));
    this->server->CloseAllDatabases();
    const auto inode = [](const fs::path& p) {
        struct stat st;
        return 0 == stat(p.c_str(), &st) ? (long long)st.st_ino : -1LL;
    };
    // the folder as a kill leaves it: each file's bytes, and which names are one file
    struct Stopped
    {
        Files files;
        std::vector<long long> inodes;
    };
    const auto snapshot = [&] {
        Stopped s{ TestSupport::FilesBelow(anna), {} };
        for (const auto& f : s.files)
        {
            s.inodes.push_back(inode(anna / f.first));
        }
        return s;
    };
    const auto restore = [&](const Stopped& s) {
        for (const auto& e : fs::recursive_directory_iterator(anna))
        {
            if (e.is_regular_file()) fs::remove(e.path());
        }
        for (size_t i = 0; i < s.files.size(); i++)
        {
            size_t first = 0;
            while (s.inodes[first] != s.inodes[i]) first++;
            if (first < i)
            {
                fs::create_hard_link(anna / s.files[first].first, anna / s.files[i].first);
            }
            else
            {
                this->Write("user/Halvane/profiles/Anna/" + s.files[i].first, s.files[i].second);
            }
        }
    };
    const std::string oldRows = "k1=1,k2=2,k3=3,old=9", newRows = "k1=1,k2=2,k3=3";
    const Stopped start = snapshot();
    // a load in a child process that the kernel kills at its first write
    // past 4 KB once the moment after has passed (-1: from its start on)
    const auto killedInACopy = [&](bool noLinks, int after) {
        const pid_t child = fork();
        if (0 == child)
        {
            const struct rlimit noCore = { 0, 0 };
            setrlimit(RLIMIT_CORE, &noCore);
            signal(SIGXFSZ, SIG_DFL);
            const auto limit = [] {
                struct rlimit small;
                getrlimit(RLIMIT_FSIZE, &small);
                small.rlim_cur = 4096;
                setrlimit(RLIMIT_FSIZE, &small);
            };
            Db2::DbServer::ReplaceHooks hooks;
            hooks.noLinks = noLinks;
            hooks.moment = [&](Db2::DbServer::ReplaceMoment m) {
                if (int(m) == after) limit();
            };
            if (after < 0) limit();
            Db2::DbServer::SetReplaceHooks(hooks);
            this->server->LoadGame(this->profile, "s1");
            _exit(0);
        }
        int status = 0;
        EXPECT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFSIGNALED(status) && SIGXFSZ == WTERMSIG(status)) << "not killed in a copy: " << status;
        return snapshot();
    };
    struct Stop
    {
        const char* where;
        int moment;           ///< the hook's moment, or the one after which a copy is killed
        bool inACopy;
        const char* leftover; ///< the start of the temporary file's name the kill leaves
    };
    const Stop stops[] = {
        { "inside the new game's copy", -1, true, "..game.db4.incoming." },
        { "copied", Db2::DbServer::Copied, false, nullptr },
        { "checked", Db2::DbServer::Checked, false, nullptr },
        { "inside the old game's copy", Db2::DbServer::Checked, true, "..game.db4.before-load." },
        { "kept aside", Db2::DbServer::KeptAside, false, nullptr },
        { "renamed", Db2::DbServer::Renamed, false, nullptr },
        { "opened", Db2::DbServer::Opened, false, nullptr },
    };
    for (const bool noLinks : { false, true })
    {
        for (const Stop& stop : stops)
        {
            // where links can be made the old game is never copied
            if (stop.inACopy && stop.moment >= 0 && !noLinks) continue;
            const int at = stop.moment;
            SCOPED_TRACE(std::string(noLinks ? "no hard links, " : "hard links, ") + stop.where);
            restore(start);
            Stopped stopped;
            bool seen = false;
            if (stop.inACopy)
            {
                stopped = killedInACopy(noLinks, at);
                seen = true;
                bool left = false;
                for (const auto& f : stopped.files)
                {
                    left = left || 0 == f.first.rfind(stop.leftover, 0);
                }
                EXPECT_TRUE(left) << "the kill left no " << stop.leftover << "XXXXXX";
                restore(start);
            }
            Db2::DbServer::ReplaceHooks hooks;
            hooks.noLinks = noLinks;
            hooks.moment = [&](Db2::DbServer::ReplaceMoment m) {
                if (stop.inACopy || int(m) != at)
                {
                    return;
                }
                seen = true;
                stopped = snapshot();
                if (Db2::DbServer::KeptAside == m)
                {
                    // the old game's second name: the same file where links can be made, a copy elsewhere
                    EXPECT_EQ(!noLinks, inode(anna / "game.db4") == inode(anna / ".game.db4.before-load"));
                }
            };
            Db2::DbServer::SetReplaceHooks(hooks);
            const bool loaded = this->server->LoadGame(this->profile, "s1");
            Db2::DbServer::SetReplaceHooks(Db2::DbServer::ReplaceHooks());
            ASSERT_TRUE(loaded) << this->server->GetError().Get();
            ASSERT_TRUE(seen);
            // the step done: the new game alone
            EXPECT_EQ(newRows, this->Rows(this->server->GetGameDatabase(), "Stuff"));
            this->server->CloseAllDatabases();
            EXPECT_TRUE(start.files.size() == TestSupport::FilesBelow(anna).size()) << "something left beside the game";

            // stopped there: the previous game comes back whole on a continue and on a load
            for (const bool viaLoad : { false, true })
            {
                restore(stopped);
                if (viaLoad)
                {
                    // a save refused by the check of its pages (its table's page overwritten)
                    std::string damaged = this->ProfileFile("save/s1");
                    ASSERT_GE(damaged.size(), 2u * 4096u);
                    damaged.replace(4096, 4096, std::string(4096, '\xa5'));
                    this->Write("user/Halvane/profiles/Anna/save/damaged", damaged);
                    EXPECT_FALSE(this->server->LoadGame(this->profile, "damaged"));
                    EXPECT_NE(std::string::npos, std::string(this->server->GetError().Get())
                                                     .find("'" + (anna / "save/damaged").string() + "' refused: SQLite's check of its pages finds it damaged"))
                        << this->server->GetError().Get();
                    fs::remove(anna / "save/damaged");
                }
                ASSERT_TRUE(this->server->ContinueGame(this->profile)) << this->server->GetError().Get();
                zString why;
                EXPECT_TRUE(this->server->GetGameDatabase()->CheckPages(why)) << why.Get();
                EXPECT_EQ(oldRows, this->Rows(this->server->GetGameDatabase(), "Stuff"));
                this->server->CloseAllDatabases();
                EXPECT_TRUE(start.files == TestSupport::FilesBelow(anna)) << "not the previous game alone";
            }
        }
    }

    // the step done but the old game's second name not deleted: no later
    // continue takes the old game, and the name goes at the next one
    for (const bool noLinks : { false, true })
    {
        SCOPED_TRACE(noLinks ? "no hard links" : "hard links");
        restore(start);
        Db2::DbServer::ReplaceHooks hooks;
        hooks.noLinks = noLinks;
        hooks.asideStays = true;
        Db2::DbServer::SetReplaceHooks(hooks);
        const bool loaded = this->server->LoadGame(this->profile, "s1");
        Db2::DbServer::SetReplaceHooks(Db2::DbServer::ReplaceHooks());
        ASSERT_TRUE(loaded) << this->server->GetError().Get();
        this->server->CloseAllDatabases();
        ASSERT_TRUE(fs::exists(anna / ".game.db4.before-load"));
        for (int i = 0; i < 2; i++)
        {
            ASSERT_TRUE(this->server->ContinueGame(this->profile)) << this->server->GetError().Get();
            EXPECT_EQ(newRows, this->Rows(this->server->GetGameDatabase(), "Stuff"));
            this->server->CloseAllDatabases();
            EXPECT_EQ(start.files.size(), TestSupport::FilesBelow(anna).size()) << "not the new game alone";
        }
    }

    // the leftover of a load cut short between its copy and its check
    restore(start);
    fs::copy_file(anna / "game.db4", anna / ".game.db4.before-load");
    fs::copy_file(anna / "save/s1", anna / "game.db4", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(this->server->ContinueGame(this->profile));
    EXPECT_EQ(oldRows, this->Rows(this->server->GetGameDatabase(), "Stuff"));
    this->server->CloseAllDatabases();
    EXPECT_TRUE(start.files == TestSupport::FilesBelow(anna));
}

}  // namespace dbserver_test
