//------------------------------------------------------------------------------
//  hvcommunicationmanager_test.cc
//  The match file exchange on real files: which dropped files are taken,
//  the offer and its answers, the next-turn test of a running remote
//  match, loading a dropped match, and the match and map file work.
//------------------------------------------------------------------------------
#include "support/sparsefile.h"
#include "tests/game/hvguifixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>

#include "game/application/hvlinks.h"
#include "game/managers/campaign/hvfreeplaymanager.h"
#include "game/managers/command/hvcommandmanager.h"
#include "game/managers/communication/hvcommunicationmanager.h"
#include "game/managers/profile/hvprofilemanager.h"
#include "game/managers/profile/hvuserprofile.h"
#include "game/managers/render/hvlivemap.h"
#include "game/managers/session/hvsessionhost.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/services/hvprogressservices.h"
#include "platform/system/worker.h"
#include "support/kernelfixture.h"
#include "support/smalldisk.h"
#include "support/testpaths.h"
#include "tests/game/hvsessionfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvcommunicationmanager_test
{

using Managers::HvCommunicationManager;
namespace fs = std::filesystem;

namespace
{
const char* const Id = "0d1a9c2e-4f50-4b6e-9c3a-7e21f0b4d5c8";

class ShellApp : public HvGuiTest::FakeApp
{
public:
    int GetNextGamePhase() const override { return this->nextPhase; }
    void SetNextGamePhase(int p) override { this->nextPhase = p; }
    void SetMainScreenWindow(int id) override { this->mainScreenWindow = id; }
    void ResetMatch() override { HvGuiTest::Log.push_back("reset match"); }
    void RequestState(const zString& s) override { HvGuiTest::Log.push_back(std::string("state ") + s.Get()); }
    int nextPhase = 3;
    int mainScreenWindow = -1;
};

class FakeFreeplay : public HvFreeplayDropServices
{
public:
    void SetMatchFile(const zString& p) override { this->matchFile = p.Get(); }
    void SetPlayerTypes(int a, int b) override { this->types = std::to_string(a) + std::to_string(b); }
    void SetPlayerNames(const zString& a, const zString& b) override { this->names = std::string(a.Get()) + "," + b.Get(); }
    void ResetSettings() override { HvGuiTest::Log.push_back("reset settings"); }
    bool ContinueMatch(const zString& map, const zString& file, bool cont) override
    {
        this->continued = std::string(map.Get()) + " " + file.Get() + (cont ? " continue" : "");
        return true;
    }
    std::string matchFile, types, names, continued;
};

class ProfileHost : public HvSessionHost
{
public:
    zString GetProfileName() override { return "Anna"; }
};

/// the sample match as a remote match that passes every check
HvSession
RemoteMatch()
{
    HvSession s;
    HvTest::FillSession(s, 6, 5, 2);
    s.SetSessionType("Remote");
    s.SetSessionId(Id);
    return s;
}

std::string
Text(const HvSession& s)
{
    return HvTest::Str(s.Write());
}

class HvCommunicationTest : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        const std::string src = TestSupport::SourceDir();
        this->fs->SetAssign("proj", src.c_str());
        this->fs->SetAssign("export", (src + "/data").c_str());
        this->fs->SetAssign("user", this->Path("user").c_str());
        HvGuiTest::Log.clear();
        HvGuiTest::Windows = HvGuiTest::WindowBook();
        Managers::HvGuiManager::SetWindowCreator(HvGuiTest::CreateFakeWindow);
        this->gui = Managers::HvGuiManager::Create();
        this->session = Managers::HvSessionManager::Create();
        this->session->SetHost(&this->host);
        this->profiles = Managers::HvProfileManager::Create();
        this->manager = HvCommunicationManager::Create();
        ASSERT_TRUE(this->profiles->CreateProfile("Anna"));
        this->TakeMessage();
    }
    void TearDown() override
    {
        this->manager = 0;
        this->profiles = 0;
        this->session->SetHost(0);
        this->session = 0;
        this->gui = 0;
        Managers::HvGuiManager::SetWindowCreator(0);
        HvGuiTest::Windows = HvGuiTest::WindowBook();
        Loader::UserProfile::SetCurrent(0);
        TestSupport::KernelFixture::TearDown();
    }
    std::string TakeMessage()
    {
        UI::HvWindow* box = this->gui->GetSlot(Managers::HvGuiManager::MessageBox);
        if (!box || !box->IsOpen())
        {
            return std::string();
        }
        box->Close();
        this->gui->cameraLocked = false;
        return static_cast<HvGuiTest::FakeMoveable*>(box)->text;
    }
    std::string MiniMessage()
    {
        UI::HvWindow* box = this->gui->GetSlot(Managers::HvGuiManager::MiniMessageBox);
        return box && box->IsOpen() ? static_cast<HvGuiTest::FakeMoveable*>(box)->text : std::string();
    }
    /// every file below user:, with its size
    std::string UserTree()
    {
        std::string s;
        for (const auto& e : fs::recursive_directory_iterator(this->dir / "user"))
        {
            s += e.path().string() + (e.is_regular_file() ? ":" + std::to_string(e.file_size()) : "") + "\n";
        }
        return s;
    }
    zString Drop(const std::string& name, const std::string& text)
    {
        this->Write("in/" + name, text);
        return this->Path("in/" + name).c_str();
    }

    ShellApp app;
    FakeFreeplay freeplay;
    ProfileHost host;
    Ptr<Managers::HvGuiManager> gui;
    Ptr<Managers::HvSessionManager> session;
    Ptr<Managers::HvProfileManager> profiles;
    Ptr<HvCommunicationManager> manager;
};
} // namespace

//------------------------------------------------------------------------------
TEST(HvMatchFileNames, SessionIdsAreGuidTexts)
{
    EXPECT_TRUE(HvCommunicationManager::IsGuidText(Id));
    for (const char* bad : { "{0d1a9c2e-4f50-4b6e-9c3a-7e21f0b4d5c8}", "../x", "0d1a9c2e-4f50-4b6e-9c3a-7e21f0b4d5cg",
                             "0d1a9c2e04f50-4b6e-9c3a-7e21f0b4d5c8", "" })
    {
        EXPECT_FALSE(HvCommunicationManager::IsGuidText(bad)) << bad;
    }
}

TEST_F(HvCommunicationTest, UnacceptableAndHostileFilesAreRefusedAndChangeNothing)
{
    const std::string good = Text(RemoteMatch());
    auto with = [](std::function<void(HvSession&)> change) {
        HvSession s = RemoteMatch();
        change(s);
        return Text(s);
    };
    struct Case
    {
        const char* file;
        std::string text;
    } cases[] = {
        { "continue.hvs", good },
        { "game.HVS", good },
        { "game.hvs.txt", good },
        { "free.hvs", with([](HvSession& s) { s.SetSessionType("Freeplay"); }) },
        { "notxml.hvs", "this is { not XML" },
        { "noheader.hvs", "<Session><Client/></Session>" },
        { "empty.hvs", "" },
        { "three.hvs", with([](HvSession& s) { s.GetClientSetups().Append(s.GetClientSetups()[0]); }) },
        { "one.hvs", with([](HvSession& s) { s.GetClientSetups().EraseIndex(1); }) },
        { "id.hvs", with([](HvSession& s) { s.SetSessionId("../x"); }) },
        { "braces.hvs", with([](HvSession& s) { s.SetSessionId("{0D1A9C2E-4F50-4B6E-9C3A-7E21F0B4D5C8}"); }) },
        { "folder1.hvs", with([](HvSession& s) { s.SetFreeplaySettings("set0-/etc/"); }) },
        { "folder2.hvs", with([](HvSession& s) { s.SetFreeplaySettings("set0-user:Halvane/profiles/../../x/export/data/tables/db/set0/"); }) },
        { "folder3.hvs", with([](HvSession& s) { s.SetFreeplaySettings("set0-proj:export/data/tables/db/../../../x/"); }) },
        { "texture.hvs", with([](HvSession& s) { s.SetFreeplaySettings("..-proj:export/data/tables/db/set0/"); }) },
        { "profile.hvs", with([](HvSession& s) { s.SetProfileName("../Anna"); }) },
        // players the profile's Continue would refuse
        { "program.hvs", with([](HvSession& s) { s.GetClientSetups()[1].SetExternalProgram("user:Halvane/ai"); }) },
        { "notype.hvs", with([](HvSession& s) { s.GetClientSetups()[0].SetClientType(0); }) },
        { "noname.hvs", with([](HvSession& s) { s.GetClientSetups()[1].SetPlayerName(""); }) },
        // free texts of 100 KB, which the offer would store and the task bar draw
        { "bigname.hvs", with([](HvSession& s) { s.GetClientSetups()[0].SetPlayerName(std::string(102400, 'n').c_str()); }) },
        { "bigmap.hvs", with([](HvSession& s) { s.SetMapName(std::string(102400, 'm').c_str()); }) },
        { "biglevel.hvs", with([](HvSession& s) { s.SetLevelName(std::string(102400, 'l').c_str()); }) },
        { "bigreserved.hvs", with([](HvSession& s) { s.GetClientSetups()[1].SetReservedText(std::string(102400, 'r').c_str()); }) },
        { "bigstats.hvs", with([](HvSession& s) { s.SetMapStatistics(std::string(102400, 's').c_str()); }) },
        { "bigsettings.hvs", with([](HvSession& s) { s.SetFreeplaySettings(std::string(102400, 'f').c_str()); }) },
    };
    const std::string before = this->UserTree();
    for (const Case& c : cases)
    {
        const zString path = this->Drop(c.file, c.text);
        this->manager->DroppedFile(path);
        EXPECT_EQ("droppedFileNotAccepted", this->TakeMessage()) << c.file;
        EXPECT_FALSE(this->manager->dropPending) << c.file;
        EXPECT_FALSE(this->manager->awaitingAnswer) << c.file;
    }
    EXPECT_EQ(before, this->UserTree());
    // the same match, acceptable, for comparison: offered
    this->manager->DroppedFile(this->Drop("good.hvs", good));
    EXPECT_EQ("message_droppedFile", this->TakeMessage());
    EXPECT_TRUE(this->manager->dropPending);
}

// A new match whose map the level build would refuse is refused at the
// gate with the level build's reason, and nothing is stored; a map that
// lacks only owner 2's row is built outside a campaign, and so is taken.
TEST_F(HvCommunicationTest, ANewMatchWhoseMapTheLevelBuildRefusesIsKeptNowhere)
{
    // the unit rows read by their columns, as a stock map's do
    std::string good = Text(RemoteMatch());
    const std::string header = "unit header 0";
    ASSERT_NE(std::string::npos, good.find(header));
    good.replace(good.find(header), header.size(),
                 "Id-Model-Category-UnitId-UnitName-UnitBaseType-Owner-State-Role-Speed-MoveSound-AttackSound-"
                 "BuildCosts-UnitMovePoints-UnitMinBattleRange-UnitMaxBattleRange-UnitMaxStructurePoints-"
                 "UnitStructurePoints");
    const std::string row1 = "<Row Value=\"Infantry-inf.n2-inf.dds-A-Infantry-1-1-";
    const std::string row2 = "<Row Value=\"Infantry-inf.n2-inf.dds-A-Infantry-1-2-";
    auto without = [&good](const std::string& row) {
        std::string t = good;
        const size_t at = t.find(row);
        EXPECT_NE(std::string::npos, at) << row;
        t.erase(at, t.find('\n', at) + 1 - at);
        return t;
    };
    std::string letter = good;
    ASSERT_NE(std::string::npos, letter.find("Unit=\"1A1-"));
    letter.replace(letter.find("Unit=\"1A1-"), 10, "Unit=\"1L1-");
    const struct
    {
        const char* file;
        std::string text;
        const char* says;
    } cases[] = {
        { "letter.hvs", letter, "its map does not read: 'Unit' entry '1L1' has a unit letter outside A to K" },
        { "norow.hvs", without(row1), "its map cannot be built: tile 1: the map defines no unit 'A' of owner 1" },
        { "owner2.hvs", without(row2), 0 },
    };
    const std::string before = this->UserTree();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        testing::internal::CaptureStderr();
        this->manager->DroppedFile(this->Drop(c.file, c.text));
        const std::string err = testing::internal::GetCapturedStderr();
        if (!c.says)
        {
            EXPECT_EQ("message_droppedFile", this->TakeMessage());
            EXPECT_TRUE(this->manager->dropPending);
            this->manager->CancelDroppedMatch();
            continue;
        }
        EXPECT_NE(std::string::npos, err.find(std::string(c.file) + "' is refused: " + c.says)) << err;
        EXPECT_EQ(std::string::npos, err.find("incoming")) << err;
        EXPECT_EQ("droppedFileNotAccepted", this->TakeMessage());
        EXPECT_FALSE(this->manager->dropPending);
    }
    EXPECT_EQ(before, this->UserTree());

    // the map of every match the game itself sends passes: each stock and
    // custom map as a match carries it
    int maps = 0;
    for (const char* folder : { "data/maps", "data/cust_maps" })
    {
        for (const auto& e : fs::directory_iterator(fs::path(TestSupport::SourceDir()) / folder))
        {
            if (e.path().extension() != ".xml")
            {
                continue;
            }
            HvSession match = RemoteMatch();
            ASSERT_EQ(0, HvCommunicationManager::ReadMapFile(match.GetMap(), e.path().c_str())) << e.path();
            EXPECT_EQ("", HvTest::Str(HvLiveMap::CheckMatchMap(match.GetMap().Write()))) << e.path();
            maps++;
        }
    }
    EXPECT_GT(maps, 10);
}

// The names a received match carries are bounded; every name the program
// itself gives a remote match fits: the longest profile name, the longest
// typed name in characters of three UTF-8 bytes, the computer's and the
// default names, and each stock map as a custom map.
TEST_F(HvCommunicationTest, TheNamesOfAReceivedMatchAreBounded)
{
    const int most = HvSession::MaxNameLength;
    const int row = HvSession::MaxRowValueLength;
    using Change = std::function<void(HvSession&, const std::string&)>;
    struct Case
    {
        const char* what;
        Change change;
        int bound;
        const char* refusal;  // its start; the byte counts follow
    } cases[] = {
        { "player 1", [](HvSession& s, const std::string& t) { s.GetClientSetups()[0].SetPlayerName(t.c_str()); },
          most, "the player name of client setup 1 holds " },
        { "player 2", [](HvSession& s, const std::string& t) { s.GetClientSetups()[1].SetPlayerName(t.c_str()); },
          most, "the player name of client setup 2 holds " },
        { "reserved text", [](HvSession& s, const std::string& t) { s.GetClientSetups()[0].SetReservedText(t.c_str()); },
          most, "the reserved text of client setup 1 holds " },
        { "map", [](HvSession& s, const std::string& t) { s.SetMapName(t.c_str()); }, most, "the MapName holds " },
        { "level", [](HvSession& s, const std::string& t) { s.SetLevelName(t.c_str()); }, most, "the LevelName holds " },
        { "statistics", [](HvSession& s, const std::string& t) { s.SetMapStatistics(t.c_str()); }, row,
          "the MapStatistics holds " },
        { "settings", [](HvSession& s, const std::string& t) { s.SetFreeplaySettings(t.c_str()); }, row,
          "the FreeplaySettings holds " },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (int length : { c.bound, c.bound + 1, 102400 })
        {
            HvSession s = RemoteMatch();
            c.change(s, std::string((size_t)length, 'x'));
            const std::string why = HvTest::Str(HvCommunicationManager::CheckMatchText(s.Write()));
            if (length == c.bound)
            {
                EXPECT_EQ("", why);
            }
            else
            {
                EXPECT_EQ(c.refusal + std::to_string(length) + " bytes, more than " + std::to_string(c.bound), why);
            }
        }
    }

    std::vector<std::string> maps;
    for (const char* folder : { "data/maps", "data/cust_maps" })
    {
        for (const auto& e : fs::directory_iterator(fs::path(TestSupport::SourceDir()) / folder))
        {
            maps.push_back(e.path().stem().string() + "_cust");
        }
    }
    ASSERT_GT(maps.size(), 10u);
    std::string typed;
    for (int i = 0; i < 13; i++)
    {
        typed += "\xe2\x82\xac";  // the euro sign
    }
    const std::string profile(Game::HvUserProfile::MaxProfileNameLength, 'p');
    const std::string names[][2] = { { profile, typed }, { "Player 2", "Spieler 2" }, { "KI", "ki1" } };
    for (const std::string& map : maps)
    {
        for (const auto& pair : names)
        {
            HvSession s = RemoteMatch();
            s.SetMapName(map.c_str());
            s.GetClientSetups()[0].SetPlayerName(pair[0].c_str());
            s.GetClientSetups()[1].SetPlayerName(pair[1].c_str());
            s.SetFreeplaySettings(("set0-user:Halvane/profiles/" + profile + "/export/data/tables/db/set0/").c_str());
            EXPECT_EQ("", HvTest::Str(HvCommunicationManager::CheckMatchText(s.Write()))) << map << " " << pair[0];
        }
    }
}

// End tags outside every element close nothing: a match file that opens
// with them and then nests deep is refused unparsed, and so is one whose
// root has 120,000 attributes (TinyXML checks each new one against all
// earlier ones: minutes of parsing), with the bound named. Nothing changes.
TEST_F(HvCommunicationTest, DeepAndWideMatchFilesAreRefused)
{
    std::string deep;
    for (int i = 0; i < 1800; i++)
    {
        deep += "</x>";
    }
    deep += "<Session>";
    for (int i = 0; i < 2000; i++)
    {
        deep += "<a>";
    }
    std::string wide = "<?xml version=\"1.0\"?><Session";
    for (int i = 0; i < 120000; i++)
    {
        wide += " a" + std::to_string(i) + "=\"1\"";
    }
    wide += "><SessionHeader/></Session>";
    const struct
    {
        const char* name;
        const std::string& text;
        const char* why;
    } cases[] = {
        { "deep.hvs", deep, "not a match (elements nest deeper than 256 levels)" },
        { "wide.hvs", wide, "not a match (an element has more than 256 attributes)" },
    };
    for (const auto& c : cases)
    {
        const std::string before = this->UserTree();
        const zString path = this->Drop(c.name, c.text);
        // the reason names the bound: the look before the parse refused it
        EXPECT_EQ(c.why, std::string(HvCommunicationManager::CheckMatchFile(path).Get()));
        testing::internal::CaptureStderr();
        this->manager->DroppedFile(path);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, err.find(c.why)) << err;
        EXPECT_EQ("droppedFileNotAccepted", this->TakeMessage());
        EXPECT_FALSE(this->manager->dropPending);
        EXPECT_EQ(before, this->UserTree());
    }
}

// A named pipe is refused at once (never waited on), and a well-formed
// match text of 16 MB is refused before it is parsed: a bounded amount of
// memory at most, where a parse took a minute and 1.5 GB.
TEST_F(HvCommunicationTest, PipesAndHugeMatchFilesAreRefusedAtOnce)
{
    fs::create_directories(this->dir / "in");
    const std::string pipe = this->Path("in/x.hvs");
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    std::string huge = "<?xml version=\"1.0\"?><Session>";
    while (huge.size() < 16u * 1024 * 1024)
    {
        huge += "<a/>";
    }
    huge += "</Session>";
    const zString big = this->Drop("big.hvs", huge);
    huge.clear();
    huge.shrink_to_fit();

    const size_t before = Platform::ProcessResidentBytes(getpid());
    for (const zString& path : { zString(pipe.c_str()), big })
    {
        std::atomic<bool> done{ false };
        zString why;
        auto start = std::chrono::steady_clock::now();
        std::thread check([&] {
            why = HvCommunicationManager::CheckMatchFile(path);
            done = true;
        });
        // the minute only guards against a hang
        while (!done && std::chrono::steady_clock::now() - start < std::chrono::minutes(1))
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(done) << path.Get() << " was waited on";
        if (!done)
        {
            // a reader stuck on the pipe: give it a writer so the test ends
            int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
            {
                close(fd);
            }
        }
        check.join();
        EXPECT_TRUE(why.IsValid()) << path.Get();
        this->manager->DroppedFile(path);
        EXPECT_EQ("droppedFileNotAccepted", this->TakeMessage()) << path.Get();
        EXPECT_FALSE(this->manager->dropPending);
    }
    EXPECT_EQ("far larger than any match", std::string(HvCommunicationManager::CheckMatchFile(big).Get()));
    EXPECT_LT(Platform::ProcessResidentBytes(getpid()), before + (300u << 20));
}

// A match file past the bound (sparse: it takes no disk), a little or by
// gigabytes, is refused by its size alone, unread, with the reason naming
// the bound: in the gate's line as in the reader's.
TEST_F(HvCommunicationTest, AMatchFilePastItsBoundIsRefusedUnreadNamingTheBound)
{
    const struct
    {
        const char* name;
        int64_t size;
        const char* says;
    } cases[] = {
        { "big.hvs", int64_t(70) << 20, "it holds 73400320 bytes, more than the 67108864 a match file may hold" },
        { "huge.hvs", 4 * TestSupport::GiB - 2, "it holds 4294967294 bytes, more than the 67108864 a match file may hold" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const zString path = this->Drop(c.name, "<?xml version=\"1.0\"?><Session>");
        TestSupport::SparseFile(path.Get(), c.size, "<?xml version=\"1.0\"?><Session>");
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.says, std::string(HvCommunicationManager::CheckMatchFile(path).Get()));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find(std::string(c.name) + "' refused: " + c.says)) << out;
        testing::internal::CaptureStderr();
        this->manager->DroppedFile(path);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, err.find(std::string(c.name) + "' is refused: " + c.says)) << err;
        EXPECT_EQ("droppedFileNotAccepted", this->TakeMessage());
        EXPECT_FALSE(this->manager->dropPending);
    }
}

TEST_F(HvCommunicationTest, AnAcceptedDropIsCopiedAndLeadsToTheMainMenu)
{
    struct Case
    {
        const char* state;
        const char* log;
        bool menuOpen;
    } cases[] = {
        { "Game", "reset match, state MainScreen", false },
        { "MainScreen", "reset settings", true },
    };
    for (const Case& c : cases)
    {
        this->app.state = c.state;
        const zString path = this->Drop("Match (3).hvs", Text(RemoteMatch()));
        this->manager->DroppedFile(path);
        ASSERT_TRUE(this->manager->awaitingAnswer);
        HvGuiTest::Log.clear();
        this->manager->OnFrame();
        EXPECT_TRUE(this->manager->awaitingAnswer) << "no answer yet";
        this->gui->messageBoxAnswer = 1;
        this->app.paused = true;
        this->manager->OnFrame();
        EXPECT_TRUE(this->manager->awaitingAnswer) << "the answer waits while paused";
        this->app.paused = false;
        this->manager->OnFrame();
        EXPECT_FALSE(this->manager->awaitingAnswer);
        EXPECT_TRUE(this->manager->dropPending);
        EXPECT_EQ(0, this->gui->messageBoxAnswer);
        EXPECT_EQ(path.Get(), this->freeplay.matchFile);
        // it waits to be loaded; nothing kept is replaced before it is played
        EXPECT_EQ(this->Path("user") + "/Halvane/multiplayer_sessions/incoming/" + Id + ".hvs",
                  this->fs->ManglePath(this->manager->GetDroppedPath()).Get());
        EXPECT_EQ(Text(RemoteMatch()), this->Read("user/Halvane/multiplayer_sessions/incoming/" + std::string(Id) + ".hvs"));
        EXPECT_FALSE(fs::exists(this->dir / "user/Halvane/multiplayer_sessions/Match.hvs"));
        EXPECT_EQ(c.log, HvGuiTest::TakeLog()) << c.state;
        EXPECT_EQ(c.menuOpen, this->gui->IsWindowOpen(0)) << c.state;
        // from a match the main menu is the screen to come back to
        EXPECT_EQ(c.menuOpen ? -1 : 0, this->app.mainScreenWindow) << c.state;
        this->app.mainScreenWindow = -1;
        // a copy from the sessions folder is not copied again
        EXPECT_FALSE(this->manager->CopyToMultiplayerSessions());
        this->manager->CancelDroppedMatch();
        this->TakeMessage();
    }
}

TEST_F(HvCommunicationTest, CancellingBeforeTheMatchBeganGoesBackToItsMenu)
{
    struct Case
    {
        int phase, nextPhase, window;
        const char* log;
    } cases[] = {
        { 2, 4, 4, "reset match, state MainScreen" },
        { 1, 3, 8, "reset match, state MainScreen" },
        { 3, 3, -1, "" },
    };
    for (const Case& c : cases)
    {
        this->app.phase = c.phase;
        this->app.nextPhase = c.nextPhase;
        this->app.mainScreenWindow = -1;
        this->manager->DroppedFile(this->Drop("m.hvs", Text(RemoteMatch())));
        this->TakeMessage();
        HvGuiTest::Log.clear();
        this->gui->messageBoxAnswer = 2;
        this->manager->OnFrame();
        EXPECT_FALSE(this->manager->dropPending);
        EXPECT_FALSE(this->manager->awaitingAnswer);
        EXPECT_TRUE(this->manager->GetDroppedPath().IsEmpty());
        EXPECT_EQ(c.window, this->app.mainScreenWindow) << c.phase;
        EXPECT_EQ(c.log, HvGuiTest::TakeLog()) << c.phase;
        if (c.phase <= 2)
        {
            EXPECT_EQ(0, this->app.nextPhase);
        }
    }
}

// Cancel on the offer of another match while the remote player's move is
// awaited brings back the task bar, minimap, round counter and info window
// as they were, slid out ones still out. While a move is being carried out
// they come back once it is over.
TEST_F(HvCommunicationTest, CancelDuringARemoteMatchShowsTheHeadUpWindowsAgain)
{
    using Gui = Managers::HvGuiManager;
    Ptr<Managers::HvCommandManager> commands = Managers::HvCommandManager::Create();
    this->session->SetSessionType("Remote");
    this->app.phase = 3;
    this->gui->RestoreHud();
    auto* minimap = static_cast<UI::HvMoveableWindow*>(this->gui->GetSlot(Gui::Minimap));
    this->gui->ToggleWindowSlide(11);
    minimap->SlideStep(10.0);
    const int hud[] = { Gui::TaskBar, Gui::Minimap, Gui::RoundCounter, Gui::InfoWindow };
    auto shown = [&] {
        std::string s;
        for (int id : hud)
        {
            UI::HvWindow* w = this->gui->GetSlot(id);
            s += w && w->IsVisible() && !w->IsCloseRequested() ? "1" : "0";
        }
        return s;
    };
    ASSERT_EQ("1111", shown());

    struct Case
    {
        const char* what;
        int state;
    } cases[] = {
        { "waiting for the remote player", 19 },
        { "a unit walking", 6 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (19 == c.state)
        {
            commands->SetWaitingForRemote(true);
        }
        commands->SetState(c.state);
        ASSERT_TRUE(commands->IsBusy());
        // another remote match: offered, which hides the head-up windows
        this->manager->DroppedFile(this->Drop("other.hvs", Text(RemoteMatch())));
        ASSERT_TRUE(this->manager->awaitingAnswer);
        HvGuiTest::Windows.Frame();
        EXPECT_EQ("0000", shown());
        this->TakeMessage();
        this->gui->messageBoxAnswer = 2;
        this->manager->OnFrame();
        EXPECT_FALSE(this->manager->dropPending);
        if (6 == c.state)
        {
            EXPECT_EQ("0000", shown()) << "not while the unit walks";
            this->manager->OnFrame();
            EXPECT_EQ("0000", shown());
            commands->SetState(0);
            this->manager->OnFrame();
        }
        HvGuiTest::Windows.Frame();
        EXPECT_EQ("1111", shown());
        EXPECT_FALSE(minimap->IsOnScreen()) << "the minimap the player slid away stays away";
        minimap->SlideStep(10.0);
        commands->SetWaitingForRemote(false);
    }
}

// A file dropped while a message box holds the camera is ignored, whatever
// it holds: the box stays with its question, nothing is offered, refused or
// stored, and nothing is taken once the box is closed. A drop after that is
// taken as any.
TEST_F(HvCommunicationTest, ADropDuringAMessageBoxIsIgnored)
{
    this->app.phase = 3;
    struct Case
    {
        const char* file;
        std::string text;
        // without a locale server the texts are their keys
        const char* afterwards;
    } cases[] = {
        { "m.hvs", Text(RemoteMatch()), "message_droppedFile" },
        { "notes.txt", "not a match", "droppedFileNotAccepted" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const zString path = this->Drop(c.file, c.text);
        const std::string tree = this->UserTree();
        this->gui->ShowMessageBox("Save the match?", true);
        ASSERT_TRUE(this->gui->cameraLocked);
        this->manager->DroppedFile(path);
        EXPECT_FALSE(this->manager->awaitingAnswer);
        EXPECT_FALSE(this->manager->dropPending);
        this->manager->OnFrame();
        EXPECT_EQ("Save the match?", this->TakeMessage());
        this->manager->OnFrame();
        EXPECT_FALSE(this->manager->awaitingAnswer);
        EXPECT_EQ("", this->TakeMessage()) << "nothing is taken later";
        EXPECT_EQ(tree, this->UserTree());
        this->manager->DroppedFile(path);
        EXPECT_EQ(c.afterwards, this->TakeMessage());
        this->manager->CancelDroppedMatch();
    }
}

// The opponent's next move follows the running match's last move: in the
// same turn on the computer that made the match (player 1 moves first),
// in the next turn on the other one; the file must name this computer's
// player as the one to move.
TEST_F(HvCommunicationTest, NextTurnDependsOnWhoMadeTheMatch)
{
    struct Case
    {
        bool own;
        int current;        // the received file's CurrentPlayer
        int receivedTurn;   // turn of the move the file adds
        int receivedPlayer;
        const char* why;
    } cases[] = {
        { false, 2, 3, 1, "" },   // the other computer: one turn on
        { false, 2, 2, 1, "mp_not_opponents_turn" },
        { false, 1, 3, 1, "mp_not_opponents_turn" },  // names the opponent as the player to move
        { false, 2, 3, 2, "mp_not_opponents_turn" },  // a move of this computer's player
        { true, 1, 2, 2, "" },    // the computer that made the match: the same turn
        { true, 1, 3, 2, "mp_not_opponents_turn" },
        { true, 2, 2, 2, "mp_not_opponents_turn" },
    };
    const std::string marker = "user/Halvane/sessions/" + std::string(Id) + ".dat";
    for (const Case& c : cases)
    {
        fs::remove(this->Path(marker));
        if (c.own)
        {
            this->Write(marker, "");
        }
        // the running match ends with this computer's move of turn 2
        HvSession& local = this->session->GetSession();
        local = RemoteMatch();
        local.GetTurns().Clear();
        local.AddMove(HvTest::MakeMove(1, 1, 1));
        local.AddMove(HvTest::MakeMove(1, 2, 2));
        local.AddMove(HvTest::MakeMove(2, 1, 3));
        if (!c.own)
        {
            local.AddMove(HvTest::MakeMove(2, 2, 0));
        }
        HvSession received = local;
        received.SetCurrentPlayer(c.current);
        received.AddMove(HvTest::MakeMove(c.receivedTurn, c.receivedPlayer, 1));
        this->manager->GetReceivedMatch() = received;
        EXPECT_EQ(c.why, HvTest::Str(this->manager->CheckNextTurn(Id)))
            << c.own << " " << c.current << " " << c.receivedTurn << " " << c.receivedPlayer;
        EXPECT_EQ(c.own, this->manager->matchIsOwn);
    }
}

// While the remote match is played, a file of it that is not the
// opponent's next move is refused with a notice naming why, and neither
// the running match nor a kept file changes; the next move is taken.
TEST_F(HvCommunicationTest, AFileOfTheRunningMatchThatIsNotTheNextTurnIsRefused)
{
    this->app.phase = 3;
    this->app.state = "Game";
    // this computer plays player 2 and waits for player 1's turn 3
    const HvSession running = RemoteMatch();
    auto file = [&](std::function<void(HvSession&)> change) {
        HvSession s = running;
        change(s);
        return Text(s);
    };
    struct Case
    {
        const char* what;
        std::string text;
        const char* notice;
    } cases[] = {
        { "the same match", file([](HvSession&) {}), "mp_no_new_turn" },
        { "an older match", file([](HvSession& s) { s.GetTurns().EraseIndex(1); }), "mp_older_turn" },
        { "an earlier move changed",
          file([](HvSession& s) {
              s.GetTurns()[0].GetMove(0).GetCommands()[0].Parse("C1P0001P0003");
              s.AddMove(HvTest::MakeMove(3, 1, 1));
              s.SetCurrentPlayer(2);
          }),
          "mp_changed_turn" },
        { "names the opponent to move",
          file([](HvSession& s) {
              s.AddMove(HvTest::MakeMove(3, 1, 1));
              s.SetCurrentPlayer(1);
          }),
          "mp_not_opponents_turn" },
    };
    for (const Case& c : cases)
    {
        this->session->GetSession() = running;
        this->session->SetCurrentPlayer(1);
        const std::string tree = this->UserTree();
        this->manager->DroppedFile(this->Drop("turn.hvs", c.text));
        EXPECT_EQ(c.notice, this->MiniMessage()) << c.what;
        this->gui->GetSlot(Managers::HvGuiManager::MiniMessageBox)->Close();
        EXPECT_EQ("", this->TakeMessage()) << c.what;
        EXPECT_FALSE(this->manager->dropPending) << c.what;
        EXPECT_EQ(Text(running), Text(this->session->GetSession())) << c.what;
        EXPECT_FALSE(this->session->IsReceivedMoveUnplayed()) << c.what;
        EXPECT_EQ(tree, this->UserTree()) << c.what;
    }
    // the opponent's next move is taken
    this->session->GetSession() = running;
    this->session->SetCurrentPlayer(1);
    this->manager->DroppedFile(this->Drop("turn (2).hvs", file([](HvSession& s) {
        s.AddMove(HvTest::MakeMove(3, 1, 1));
        s.SetCurrentPlayer(2);
    })));
    EXPECT_EQ("", this->MiniMessage());
    EXPECT_TRUE(this->session->AcceptRemoteMatch(zString()));
    EXPECT_TRUE(this->session->IsReceivedMoveUnplayed());
    // kept under its Session_ID, whatever the file is named
    EXPECT_EQ(Id, HvTest::Str(this->session->GetReceivedMatchName()));
    // another match of the same kind is offered instead
    HvSession other = RemoteMatch();
    other.SetSessionId("11111111-2222-3333-4444-555555555555");
    this->manager->DroppedFile(this->Drop("other.hvs", Text(other)));
    EXPECT_EQ("message_droppedFile", this->TakeMessage());
    // nothing is taken while a message box is up or in an editor match
    this->gui->cameraLocked = true;
    this->manager->CancelDroppedMatch();
    this->manager->DroppedFile(this->Drop("x.hvs", "nothing"));
    EXPECT_EQ("", this->TakeMessage());
}

TEST_F(HvCommunicationTest, APendingDropLoadsIntoTheFreePlaySetUp)
{
    this->app.state = "MainScreen";
    const zString path = this->Drop("m.hvs", Text(RemoteMatch()));
    this->manager->DroppedFile(path);
    this->TakeMessage();
    this->gui->messageBoxAnswer = 1;
    this->manager->OnFrame();
    ASSERT_TRUE(this->manager->IsDropPending());
    this->profiles->SelectProfile("Anna");
    this->manager->LoadDroppedMatch();
    EXPECT_EQ("21", this->freeplay.types) << "not this computer's match: player 1 is remote";
    EXPECT_EQ("Anna,Computer", this->freeplay.names);
    // loaded from the gate's text, waiting under the Session_ID
    EXPECT_EQ("plains user:Halvane/multiplayer_sessions/incoming/" + std::string(Id) + ".hvs", this->freeplay.continued);
    EXPECT_TRUE(fs::exists(this->dir / "user/Halvane/profiles/Anna/save" / (std::string(Id) + ".db4")));
    // the program's session link names the received file for the remote copy
    {
        Application::HvSessionLink link;
        EXPECT_EQ(Id, HvTest::Str(link.GetReceivedMatchName()));
    }
    EXPECT_FALSE(this->manager->IsDropPending());
    EXPECT_TRUE(this->manager->GetDroppedPath().IsEmpty());
}

// A full disk while the accepted match is put into "incoming/" to be loaded:
// the player reads that the file could not be stored and why (not that it is
// no match file), and nothing is loaded.
TEST_F(HvCommunicationTest, AFullDiskWhileTheAcceptedMatchIsStoredSaysWhy)
{
    this->app.state = "MainScreen";
    const fs::path incoming = this->dir / "user/Halvane/multiplayer_sessions/incoming";
    TestSupport::SmallDisk disk(incoming, 256 << 10);
    this->manager->DroppedFile(this->Drop("m.hvs", Text(RemoteMatch())));
    this->TakeMessage();
    this->gui->messageBoxAnswer = 1;
    this->manager->OnFrame();
    ASSERT_TRUE(this->manager->IsDropPending());
    this->profiles->SelectProfile("Anna");
    disk.Fill();
    this->manager->LoadDroppedMatch();
    disk.Unfill();
    EXPECT_EQ("The received match could not be stored in '" + (incoming / Id).string() + ".hvs': " + disk.Reason(),
              this->TakeMessage());
    EXPECT_EQ("", this->freeplay.continued);
    EXPECT_FALSE(this->manager->IsDropPending());
}

//------------------------------------------------------------------------------
// Two computers, each with its own user folders and profile, exchange the
// files of one remote match through the program's match file exchange,
// profile, free-play and session managers, every file handed in at the
// start screen and loaded for the profile as the main menu loads it. The
// end of the replay on the live map is reported as the command manager
// reports it; a refused replay leaves the match unplayed. The turns a
// player ends are kept the way the end of a turn keeps them.
namespace
{
std::string
ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

class HvMatchExchangeTest : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        const std::string src = TestSupport::SourceDir();
        this->fs->SetAssign("proj", src.c_str());
        this->fs->SetAssign("export", (src + "/data").c_str());
        HvGuiTest::Log.clear();
        HvGuiTest::Windows = HvGuiTest::WindowBook();
        Managers::HvGuiManager::SetWindowCreator(HvGuiTest::CreateFakeWindow);
        this->app.state = "MainScreen";
        this->app.phase = 0;
        this->gui = Managers::HvGuiManager::Create();
        this->session = Managers::HvSessionManager::Create();
        this->profiles = Managers::HvProfileManager::Create();
        this->freeplay = Managers::HvFreeplayManager::Create();
        this->manager = HvCommunicationManager::Create();
    }
    void TearDown() override
    {
        this->manager = 0;
        this->freeplay = 0;
        this->profiles = 0;
        this->session = 0;
        this->gui = 0;
        Managers::HvGuiManager::SetWindowCreator(0);
        HvGuiTest::Windows = HvGuiTest::WindowBook();
        Loader::UserProfile::SetCurrent(0);
        TestSupport::KernelFixture::TearDown();
    }
    /// the folders of one computer and its profile
    void At(const std::string& computer, const char* profile)
    {
        this->fs->SetAssign("user", this->Path(computer).c_str());
        this->user = this->dir / computer;
        if (!fs::is_directory(this->user / "Halvane/profiles" / profile))
        {
            ASSERT_TRUE(this->profiles->CreateProfile(profile));
        }
        this->profile = profile;
        this->profiles->SelectProfile(profile);
    }
    std::string TakeMessage()
    {
        UI::HvWindow* box = this->gui->GetSlot(Managers::HvGuiManager::MessageBox);
        if (!box || !box->IsOpen())
        {
            return std::string();
        }
        box->Close();
        this->gui->cameraLocked = false;
        return static_cast<HvGuiTest::FakeMoveable*>(box)->text;
    }
    /// the files that keep the match here: the sessions folder's and the continue file
    std::map<std::string, std::string> Kept()
    {
        std::map<std::string, std::string> files;
        const fs::path sessions = this->user / "Halvane/multiplayer_sessions";
        if (fs::is_directory(sessions))
        {
            for (const auto& e : fs::directory_iterator(sessions))
            {
                if (e.is_regular_file())
                {
                    files[e.path().filename().string()] = ReadFile(e.path());
                }
            }
        }
        files["continue.hvs"] = ReadFile(this->user / "Halvane/profiles" / this->profile / "continue.hvs");
        return files;
    }
    /// the names of the kept files that differ from before; empty when none
    std::string Changed(const std::map<std::string, std::string>& before)
    {
        const std::map<std::string, std::string> now = this->Kept();
        std::string names;
        for (const auto& f : now)
        {
            const auto was = before.find(f.first);
            names += (was == before.end() || was->second != f.second) ? f.first + " " : "";
        }
        for (const auto& f : before)
        {
            names += now.count(f.first) ? "" : f.first + " (gone) ";
        }
        return names;
    }
    /// the file handed in at the start screen; when offered, accepted,
    /// loaded for the profile and replayed (played through or refused);
    /// the message that refused it, else ""
    std::string Receive(const std::string& name, const HvSession& match, bool replayPlays = true)
    {
        fs::create_directories(this->dir / "in");
        const fs::path file = this->dir / "in" / name;
        std::ofstream(file, std::ios::binary) << HvTest::Str(match.Write());
        this->manager->DroppedFile(file.string().c_str());
        std::string message = this->TakeMessage();
        if (message != "message_droppedFile")
        {
            return message;
        }
        this->gui->messageBoxAnswer = 1;
        this->manager->OnFrame();
        this->profiles->SelectProfile(this->profile.c_str());
        this->manager->LoadDroppedMatch();
        message = this->TakeMessage();
        if (message.empty() && replayPlays)
        {
            this->session->ResumeAfterReplay();
        }
        // the match is left
        this->session->Reset();
        return message;
    }
    /// the turn played here ended: the continue file and its copy under the
    /// match's Session_ID, as the map manager keeps them
    void EndTurn(const HvSession& match, const std::string& copyName)
    {
        const std::string text = HvTest::Str(match.Write());
        std::ofstream(this->user / "Halvane/profiles" / this->profile / "continue.hvs", std::ios::binary) << text;
        fs::create_directories(this->user / "Halvane/multiplayer_sessions");
        std::ofstream(this->user / "Halvane/multiplayer_sessions" / (copyName + ".hvs"), std::ios::binary) << text;
    }
    /// the moves of the profile's continue file, as text
    std::string ContinuedMoves()
    {
        HvSession kept;
        EXPECT_EQ(0, kept.ReadDetached(HvTest::Z(this->Kept()["continue.hvs"])));
        std::string moves;
        for (int t = 0; t < kept.GetNumTurns(); t++)
        {
            for (int m = 0; m < kept.GetTurns()[t].GetNumMoves(); m++)
            {
                moves += HvTest::Str(kept.GetTurns()[t].GetMove(m).ToString()) + "\n";
            }
        }
        return moves;
    }

    ShellApp app;
    Ptr<Managers::HvGuiManager> gui;
    Ptr<Managers::HvSessionManager> session;
    Ptr<Managers::HvProfileManager> profiles;
    Ptr<Managers::HvFreeplayManager> freeplay;
    Ptr<HvCommunicationManager> manager;
    fs::path user;
    std::string profile;
};

namespace
{
/// a move with one command and the end command
HvGameMove
Move(int turn, int player, const char* command)
{
    HvGameMove m;
    m.SetVersion(1);
    m.SetTurnNumber(turn);
    m.SetPlayer(player);
    for (const char* text : { command, "C9" })
    {
        HvCommand c;
        c.Parse(text);
        m.AddCommand(c);
    }
    return m;
}

/// the match with a move added; the file names the other player to move
HvSession
Then(HvSession match, const HvGameMove& move)
{
    match.AddMove(move);
    match.SetCurrentPlayer(1 == move.GetPlayer() ? 2 : 1);
    return match;
}

/// the remote match of Alice and Bob before its first move
HvSession
FirstRemoteMatch()
{
    HvSession base;
    HvTest::FillSession(base, 6, 5, 0);
    base.SetSessionType("Remote");
    base.SetSessionId(Id);
    base.SetFreeplaySettings("set0-proj:export/data/tables/db/set0/");
    return base;
}

std::string
MoveText(const HvGameMove& move)
{
    return HvTest::Str(move.ToString()) + "\n";
}
} // namespace

// Alice made the match (her computer has its marker), Bob answers. A file
// older than the kept match, the same file again and a file with a played
// move changed are refused, and every kept file stays byte for byte; a
// file whose new move is refused at its replay changes no kept file
// either. The opponent's next file is still taken and kept.
TEST_F(HvMatchExchangeTest, OnlyTheOpponentsNextFileReplacesTheKeptMatch)
{
    const HvSession base = FirstRemoteMatch();
    const HvGameMove a1m = Move(1, 1, "C1P0008P0019"), b1m = Move(1, 2, "C1P0021P0015"),
                     a2m = Move(2, 1, "C1P0019P0013"), b2m = Move(2, 2, "C2P0015"), a3m = Move(3, 1, "C2P0013");
    const HvSession a1 = Then(base, a1m);

    // Alice's turn 1, kept under the match's id
    this->At("alice", "Anna");
    fs::create_directories(this->user / "Halvane/sessions");
    std::ofstream(this->user / "Halvane/sessions" / (std::string(Id) + ".dat"));
    this->EndTurn(a1, Id);

    // Bob takes her file: a match new to him, kept once played
    this->At("bob", "Bob");
    ASSERT_EQ("", this->Receive("alice_1.hvs", a1));
    EXPECT_EQ(HvTest::Str(a1.Write()), this->Kept()[std::string(Id) + ".hvs"]);
    EXPECT_EQ(MoveText(a1m), this->ContinuedMoves());
    EXPECT_FALSE(fs::exists(this->user / "Halvane/multiplayer_sessions/incoming/alice_1.hvs"));
    const HvSession b1 = Then(a1, b1m);
    this->EndTurn(b1, Id);

    // Alice takes his answer: the same turn on the computer that made the match
    this->At("alice", "Anna");
    ASSERT_EQ("", this->Receive("bob_1.hvs", b1));
    EXPECT_EQ(MoveText(a1m) + MoveText(b1m), this->ContinuedMoves());
    const HvSession a2 = Then(b1, a2m);
    this->EndTurn(a2, Id);

    // Bob takes her turn 2, then is handed it again
    this->At("bob", "Bob");
    ASSERT_EQ("", this->Receive("alice_2.hvs", a2));
    EXPECT_EQ(MoveText(a1m) + MoveText(b1m) + MoveText(a2m), this->ContinuedMoves());
    std::map<std::string, std::string> kept = this->Kept();
    EXPECT_EQ("mp_no_new_turn", this->Receive("alice_2.hvs", a2));
    EXPECT_EQ("", this->Changed(kept));

    // he ends his turn 2; her older files roll nothing back
    const HvSession b2 = Then(a2, b2m);
    this->EndTurn(b2, Id);
    kept = this->Kept();
    EXPECT_EQ("mp_older_turn", this->Receive("alice_1.hvs", a1));
    EXPECT_EQ("", this->Changed(kept));
    EXPECT_EQ("mp_older_turn", this->Receive("alice_2.hvs", a2));
    EXPECT_EQ("", this->Changed(kept));

    // one character of a played move changed
    HvSession changed = b2;
    changed.GetTurns()[0].GetMove(0).GetCommands()[0].Parse("C1P0009P0019");
    EXPECT_EQ("mp_changed_turn", this->Receive("alice_3.hvs", Then(changed, a3m)));
    EXPECT_EQ("", this->Changed(kept));
    // the new move changed: taken, but refused at its replay; Continue
    // still finds Bob's turn
    EXPECT_EQ("", this->Receive("alice_3.hvs", Then(b2, Move(3, 1, "C2P0014")), false));
    EXPECT_EQ("", this->Changed(kept));
    EXPECT_FALSE(this->session->IsReceivedMoveUnplayed());

    // her real turn 3 is taken and kept
    const HvSession a3 = Then(b2, a3m);
    ASSERT_EQ("", this->Receive("alice_3.hvs", a3));
    EXPECT_EQ(HvTest::Str(a3.Write()), this->Kept()[std::string(Id) + ".hvs"]);
    EXPECT_EQ(MoveText(a1m) + MoveText(b1m) + MoveText(a2m) + MoveText(b2m) + MoveText(a3m), this->ContinuedMoves());
    // kept under the Session_ID alone, never under a received file's name
    EXPECT_EQ(2u, this->Kept().size());
}

namespace
{
/// every file below a folder with its content, but the profiles' copies
/// of the stock tables and textures and the game databases
std::map<std::string, std::string>
Tree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (auto e = fs::recursive_directory_iterator(root); e != fs::recursive_directory_iterator(); ++e)
    {
        if (e->is_directory() && e->path().filename() == "export")
        {
            e.disable_recursion_pending();
        }
        else if (e->is_regular_file() && e->path().extension() != ".db4")
        {
            files[fs::relative(e->path(), root).string()] = ReadFile(e->path());
        }
    }
    return files;
}

/// the folder holds exactly those files again
void
Restore(const fs::path& root, const std::map<std::string, std::string>& files)
{
    for (const auto& f : Tree(root))
    {
        if (!files.count(f.first))
        {
            fs::remove(root / f.first);
        }
    }
    for (const auto& f : files)
    {
        fs::create_directories((root / f.first).parent_path());
        std::ofstream(root / f.first, std::ios::binary) << f.second;
    }
}

std::string
Upper(std::string s)
{
    for (char& c : s) c = (char)toupper((unsigned char)c);
    return s;
}
} // namespace

// Bob keeps the match after his turn 2; Alice's files are handed to him on
// each road a received file takes: dropped on the running match, dropped
// on the menus, and named on the command line (handed in before any
// profile is current). Whatever a file changes, Bob's match afterwards is
// his kept match with her next move added, or byte for byte what it was,
// and a refused file writes nothing at all.
TEST_F(HvMatchExchangeTest, AReceivedFileChangesTheKeptMatchOnlyByTheOpponentsNextMove)
{
    const HvSession base = FirstRemoteMatch();
    const HvGameMove a1m = Move(1, 1, "C1P0008P0019"), b1m = Move(1, 2, "C1P0021P0015"),
                     a2m = Move(2, 1, "C1P0019P0013"), b2m = Move(2, 2, "C2P0015"), a3m = Move(3, 1, "C2P0013");
    const HvSession a1 = Then(base, a1m), b1 = Then(a1, b1m), a2 = Then(b1, a2m), b2 = Then(a2, b2m);
    this->At("bob", "Bob");
    ASSERT_EQ("", this->Receive("alice_1.hvs", a1));
    this->EndTurn(b1, Id);
    ASSERT_EQ("", this->Receive("alice_2.hvs", a2));
    this->EndTurn(b2, Id);
    const std::map<std::string, std::string> kept = Tree(this->user);
    const std::string keptName = std::string(Id) + ".hvs";
    // what a taken file leaves: the kept match, her move added, Bob to move
    HvSession expected;
    ASSERT_EQ(0, expected.ReadDetached(HvTest::Z(kept.at("Halvane/profiles/Bob/continue.hvs").c_str())));
    expected.AddMove(a3m);
    expected.SetCurrentPlayer(2);

    auto next = [&](std::function<void(HvSession&)> change) {
        HvSession s = Then(b2, a3m);
        change(s);
        return s;
    };
    const std::string other = "11111111-2222-3333-4444-555555555555";
    struct Case
    {
        const char* what;
        HvSession file;
        const char* refusal;  // "" taken; "offer" another match
        const char* name = "alice_3.hvs";
    } cases[] = {
        { "her next move", next([](HvSession&) {}), "" },
        { "(a) player 2's purse raised", next([](HvSession& s) { s.GetMap().players[1].money = 90000; }),
          "mp_changed_map" },
        { "(a) player 1 renamed", next([](HvSession& s) { s.GetClientSetups()[0].SetPlayerName("Mallory"); }),
          "mp_changed_players" },
        { "(a) a damage row changed", next([](HvSession& s) { s.GetDamageTable().SetDamage("A", "B", 99); }),
          "mp_changed_rules" },
        { "(b) her next move, the Session_ID in capitals",
          next([](HvSession& s) { s.SetSessionId(Upper(Id).c_str()); }), "" },
        { "(b) an older file, the Session_ID in capitals",
          [&] {
              HvSession s = a2;
              s.SetSessionId(Upper(Id).c_str());
              return s;
          }(),
          "mp_older_turn" },
        { "(b) a played move changed, the Session_ID in capitals",
          next([](HvSession& s) {
              s.SetSessionId(Upper(Id).c_str());
              s.GetTurns()[1].GetMove(0).GetCommands()[0].Parse("C1P0019P0014");
          }),
          "mp_changed_turn" },
        { "(c) her moves of turns 3, 4 and 5",
          next([](HvSession& s) {
              s.AddMove(Move(4, 1, "C2P0013"));
              s.AddMove(Move(5, 1, "C2P0013"));
          }),
          "mp_several_moves" },
        { "(c) a move in Bob's place", Then(b2, Move(3, 2, "C2P0015")), "mp_not_opponents_turn" },
        { "(c) her next move and one in Bob's place", Then(Then(b2, a3m), Move(3, 2, "C2P0015")),
          "mp_several_moves" },
        { "(g) her next move attacking with one unit 240 times",
          [&] {
              HvGameMove m = a3m;
              HvCommand end = m.GetCommands().Back();
              m.GetCommands().Clear();
              HvCommand strike;
              strike.Set(HvCommand::Attack, 13, 14, -1, "NONE");
              for (int i = 0; i < 240; i++)
              {
                  m.AddCommand(strike);
              }
              m.AddCommand(end);
              return Then(b2, m);
          }(),
          "mp_move_refused" },
        { "(g) her next move ending one unit's action 240 times",
          [&] {
              HvGameMove m = a3m;
              HvCommand end = m.GetCommands().Back();
              m.GetCommands().Clear();
              HvCommand wait;
              wait.Set(HvCommand::EndAction, 13, -1, -1, "NONE");
              for (int i = 0; i < 240; i++)
              {
                  m.AddCommand(wait);
              }
              m.AddCommand(end);
              return Then(b2, m);
          }(),
          "mp_move_refused" },
        { "(g) her next move building at 10,000 tiles, none of them a base of hers",
          [&] {
              HvGameMove m = a3m;
              HvCommand end = m.GetCommands().Back();
              m.GetCommands().Clear();
              for (int i = 0; i < 10000; i++)
              {
                  HvCommand build;
                  build.Set(HvCommand::Produce, i, i, -1, "A");
                  m.AddCommand(build);
              }
              m.AddCommand(end);
              return Then(b2, m);
          }(),
          "mp_move_refused" },
        { "(c) two moves in one turn", next([](HvSession& s) { s.AddMove(Move(3, 1, "C2P0014")); }),
          "mp_several_moves" },
        { "(d) a unit's type", next([](HvSession& s) { s.GetMap().unit = "1B1-28A2"; }), "mp_changed_map" },
        { "(d) a building's owner", next([](HvSession& s) { s.GetMap().building = "0H1-29H1"; }), "mp_changed_map" },
        { "(d) the map name", next([](HvSession& s) { s.SetMapName("highlands"); }), "mp_changed_header" },
        { "(d) the turn header", next([](HvSession& s) { s.GetTurns().Back().SetTurnNumber(7); }),
          "mp_turns_disagree" },
        { "(d) CurrentPlayer names Alice", next([](HvSession& s) { s.SetCurrentPlayer(1); }),
          "mp_not_opponents_turn" },
        { "(e) an opponent program in Bob's seat",
          next([](HvSession& s) {
              s.GetClientSetups()[1].SetClientType(4);
              s.GetClientSetups()[1].SetExternalProgram("user:Halvane/ai.exe");
          }),
          "droppedFileNotAccepted" },
        { "(h) another match whose player 1 is named in 100 KB",
          [&] {
              HvSession s = a1;
              s.SetSessionId(other.c_str());
              s.GetClientSetups()[0].SetPlayerName(std::string(102400, 'A').c_str());
              return s;
          }(),
          "droppedFileNotAccepted", "alice_big.hvs" },
        { "(h) another match whose MapName is 100 KB",
          [&] {
              HvSession s = a1;
              s.SetSessionId(other.c_str());
              s.SetMapName(std::string(102400, 'm').c_str());
              return s;
          }(),
          "droppedFileNotAccepted", "alice_big.hvs" },
        { "(h) her next move, her name 100 KB", next([](HvSession& s) { s.GetClientSetups()[0].SetPlayerName(std::string(102400, 'A').c_str()); }),
          "droppedFileNotAccepted" },
        { "(f) another match under the kept file's name",
          [&] {
              HvSession s = a1;
              s.SetSessionId(other.c_str());
              return s;
          }(),
          "offer", keptName.c_str() },
    };
    const char* const roads[] = { "running", "menu", "command line" };
    for (const char* road : roads)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(road) + ": " + c.what);
            Restore(this->user, kept);
            this->profiles->SelectProfile("Bob");
            std::string refusal;
            const std::string running = road == std::string("running") ? "running" : "";
            if (!running.empty())
            {
                // Bob's match is loaded and waits for Alice's turn 3
                this->app.state = "Game";
                this->app.phase = 3;
                ASSERT_TRUE(this->session->LoadMatchText(HvTest::Z(kept.at("Halvane/profiles/Bob/continue.hvs").c_str())));
                this->session->SetCurrentPlayer(1);
                this->session->SetTurnState(Managers::HvSessionManager::WaitRemote);
                const std::string before = HvTest::Str(this->session->GetSession().WriteDetached());
                const std::map<std::string, std::string> files = Tree(this->user);
                fs::create_directories(this->dir / "in");
                std::ofstream(this->dir / "in" / c.name, std::ios::binary) << HvTest::Str(c.file.Write());
                this->manager->DroppedFile((this->dir / "in" / c.name).string().c_str());
                UI::HvWindow* mini = this->gui->GetSlot(Managers::HvGuiManager::MiniMessageBox);
                refusal = this->TakeMessage();
                if (mini && mini->IsOpen())
                {
                    refusal = static_cast<HvGuiTest::FakeMoveable*>(mini)->text;
                    mini->Close();
                }
                if (refusal == "message_droppedFile")
                {
                    refusal = "offer";
                    this->manager->CancelDroppedMatch();
                }
                const bool taken = this->session->AcceptRemoteMatch(zString());
                EXPECT_EQ(refusal.empty(), taken);
                if (taken)
                {
                    HvSession now = expected;
                    now.SetCurrentPlayer(1);
                    EXPECT_EQ(HvTest::Str(now.WriteDetached()), HvTest::Str(this->session->GetSession().WriteDetached()));
                    // the copy of a received move waits until the move is played
                    this->session->SetTurnState(Managers::HvSessionManager::PlayMove);
                    this->session->UpdateTurnState();
                    EXPECT_FALSE(fs::exists(this->user / "Halvane/session_test_out.hvs"));
                    this->session->OnMovePlayed(true);
                    this->session->SetTurnState(Managers::HvSessionManager::WaitMovePlayed);
                    this->session->UpdateTurnState();
                    EXPECT_TRUE(fs::exists(this->user / "Halvane/session_test_out.hvs"));
                }
                else
                {
                    EXPECT_EQ(before, HvTest::Str(this->session->GetSession().WriteDetached()));
                    EXPECT_EQ(files, Tree(this->user));
                }
                this->session->Reset();
                this->app.state = "MainScreen";
                this->app.phase = 0;
            }
            else
            {
                if (road == std::string("command line"))
                {
                    // handed in while the program opens: no profile yet
                    this->app.state = "";
                    Loader::UserProfile::SetCurrent(0);
                }
                refusal = this->Receive(c.name, c.file);
                this->app.state = "MainScreen";
                const std::map<std::string, std::string> now = Tree(this->user);
                if (refusal.empty() && std::string("offer") == c.refusal)
                {
                    refusal = "offer";
                    // the other match is kept apart; Bob's copy stays as it was
                    EXPECT_EQ(kept.at("Halvane/multiplayer_sessions/" + keptName),
                              now.at("Halvane/multiplayer_sessions/" + keptName));
                    HvSession loaded;
                    ASSERT_EQ(0, loaded.ReadDetached(
                                     HvTest::Z(now.at("Halvane/multiplayer_sessions/" + other + ".hvs").c_str())));
                    EXPECT_EQ(other, HvTest::Str(loaded.GetSessionId()));
                }
                else if (refusal.empty())
                {
                    // the kept match with her move, in both files that keep it
                    for (const char* file : { "profiles/Bob/continue.hvs", "multiplayer_sessions/" })
                    {
                        const std::string path =
                            std::string("Halvane/") + file + (file[0] == 'm' ? keptName : std::string());
                        HvSession stored;
                        ASSERT_EQ(0, stored.ReadDetached(HvTest::Z(now.at(path).c_str()))) << path;
                        EXPECT_EQ(HvTest::Str(expected.WriteDetached()), HvTest::Str(stored.WriteDetached())) << path;
                    }
                    for (const auto& f : now)
                    {
                        EXPECT_TRUE(kept.count(f.first)) << "written: " << f.first;
                    }
                }
                else
                {
                    EXPECT_EQ(kept, now);
                }
            }
            EXPECT_EQ(c.refusal, refusal);
        }
    }
}

TEST_F(HvCommunicationTest, MatchTextsAreAdoptedOnlyWhenTheyRead)
{
    EXPECT_TRUE(this->manager->ReadMatchText(this->Drop("m.txt", "x"), true).IsEmpty());
    EXPECT_EQ("wrongMatchFileType", this->TakeMessage());
    EXPECT_TRUE(this->manager->ReadMatchText(this->Path("in/missing.hvs").c_str(), true).IsEmpty());

    HvSession match = RemoteMatch();
    match.SetSessionType("Freeplay");
    const std::string good = Text(match);
    EXPECT_EQ(good, HvTest::Str(this->manager->ReadMatchText(this->Drop("good.hvs", good), false)));
    const std::string cont = "user/Halvane/profiles/Anna/continue.hvs";
    // kept once its start happened
    EXPECT_EQ("", this->Read(cont));
    this->session->KeepStartedMatch();
    EXPECT_NE("", this->Read(cont));
    const std::string kept = this->Read(cont);
    this->manager->ReadMatchText(this->Drop("bad.hvs", "<Session>broken"), false);
    EXPECT_EQ(kept, this->Read(cont)) << "an unreadable text leaves the continue file";
}

TEST_F(HvCommunicationTest, WritingReportsFailureAndTellsOfSaves)
{
    EXPECT_FALSE(HvCommunicationManager::WriteMatchFile("x", this->Path("nofolder/a.hvs").c_str()));
    EXPECT_EQ("", this->MiniMessage());
    fs::create_directories(this->dir / "save");
    EXPECT_TRUE(HvCommunicationManager::WriteMatchFile("x", this->Path("save/a.hvs").c_str()));
    EXPECT_EQ("x", this->Read("save/a.hvs"));
    EXPECT_EQ("savingInProgress", this->MiniMessage());
}

TEST_F(HvCommunicationTest, MapFilesGiveTheirCodes)
{
    this->Write("maps/broken.xml", "<MapProtocol><Map");
    HvMap map;
    EXPECT_EQ(0x10000000, HvCommunicationManager::ReadMapFile(map, "export:maps/01_best_behavior_1.txt"));
    EXPECT_EQ("wrongFileType", this->TakeMessage());
    EXPECT_EQ(0x20000000, HvCommunicationManager::ReadMapFile(map, "tst:maps/missing.xml"));
    EXPECT_EQ(0x40000000, HvCommunicationManager::ReadMapFile(map, "tst:maps/broken.xml") & 0x40000000);
    EXPECT_EQ(0, HvCommunicationManager::ReadMapFile(map, "export:maps/01_best_behavior_1.xml"));
}

}  // namespace hvcommunicationmanager_test
