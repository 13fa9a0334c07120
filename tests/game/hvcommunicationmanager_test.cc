//------------------------------------------------------------------------------
//  hvcommunicationmanager_test.cc
//  The match file exchange on real files: which dropped files are taken,
//  the offer and its answers, the next-turn test of a running remote
//  match, loading a dropped match, and the match and map file work.
//------------------------------------------------------------------------------
#include "tests/game/hvguifixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "game/application/hvlinks.h"
#include "game/managers/communication/hvcommunicationmanager.h"
#include "game/managers/profile/hvprofilemanager.h"
#include "game/managers/session/hvsessionhost.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/services/hvprogressservices.h"
#include "platform/system/worker.h"
#include "support/kernelfixture.h"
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
TEST(HvMatchFileNames, CopiesDropTheNumberInBrackets)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Match (3).hvs", "Match.hvs" }, { "Match(3)x.hvs", "Match.hvs" }, { "Match 3).hvs", "Match 3).hvs" },
        { "Match (2) (4).hvs", "Match.hvs" }, { "plain.hvs", "plain.hvs" },
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.second, HvCommunicationManager::MultiplayerSessionName(c.first).Get()) << c.first;
    }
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

// End tags outside every element close nothing: a match file that opens
// with them and then nests deep is refused unparsed, and nothing changes.
TEST_F(HvCommunicationTest, DeepMatchFilesAreRefused)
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
    const std::string before = this->UserTree();
    const zString path = this->Drop("deep.hvs", deep);
    EXPECT_EQ("not a match (no readable XML with the root 'Session')",
              std::string(HvCommunicationManager::CheckMatchFile(path).Get()));
    this->manager->DroppedFile(path);
    EXPECT_EQ("droppedFileNotAccepted", this->TakeMessage());
    EXPECT_FALSE(this->manager->dropPending);
    EXPECT_EQ(before, this->UserTree());
}

// A named pipe is refused at once (never waited on), and a well-formed
// match text of 16 MB is refused before it is parsed: a few seconds and a
// bounded amount of memory at most, where a parse took a minute and 1.5 GB.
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
        while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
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
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << path.Get();
        EXPECT_TRUE(why.IsValid()) << path.Get();
        this->manager->DroppedFile(path);
        EXPECT_EQ("droppedFileNotAccepted", this->TakeMessage()) << path.Get();
        EXPECT_FALSE(this->manager->dropPending);
    }
    EXPECT_EQ("far larger than any match", std::string(HvCommunicationManager::CheckMatchFile(big).Get()));
    EXPECT_LT(Platform::ProcessResidentBytes(getpid()), before + (300u << 20));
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
        EXPECT_EQ(this->Path("user") + "/Halvane/multiplayer_sessions/Match.hvs",
                  this->fs->ManglePath(this->manager->GetDroppedPath()).Get());
        EXPECT_EQ(Text(RemoteMatch()), this->Read("user/Halvane/multiplayer_sessions/Match.hvs"));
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

TEST_F(HvCommunicationTest, NextTurnDependsOnWhoMadeTheMatch)
{
    struct Case
    {
        bool own;
        int current;        // the received file's CurrentPlayer
        int receivedTurn;   // turn of the received last move
        int receivedPlayer;
        int localTurn;      // turn of the running match's last move
        int localPlayer;
        bool next;
    } cases[] = {
        { false, 2, 4, 1, 3, 2, true },   // the other computer: one turn on
        { false, 2, 3, 1, 3, 2, false },
        { false, 1, 4, 1, 3, 2, false },  // names the opponent as the player to move
        { true, 1, 3, 2, 3, 1, true },    // the computer that made the match: same turn
        { true, 1, 4, 2, 3, 1, false },
        { true, 2, 3, 2, 3, 1, false },
        { true, 1, 3, 1, 3, 1, false },   // the same player moved twice
    };
    const std::string marker = "user/Halvane/sessions/" + std::string(Id) + ".dat";
    for (const Case& c : cases)
    {
        fs::remove(this->Path(marker));
        if (c.own)
        {
            this->Write(marker, "");
        }
        HvSession received = RemoteMatch();
        received.SetCurrentPlayer(c.current);
        received.GetTurns().Clear();
        received.AddMove(HvTest::MakeMove(c.receivedTurn, c.receivedPlayer, 1));
        this->manager->GetReceivedMatch() = received;
        HvSession& local = this->session->GetSession();
        local = RemoteMatch();
        local.GetTurns().Clear();
        local.AddMove(HvTest::MakeMove(c.localTurn, c.localPlayer, 1));
        EXPECT_EQ(c.next, this->manager->IsNextTurn(Id))
            << c.own << " " << c.current << " " << c.receivedTurn << " " << c.localTurn;
        EXPECT_EQ(c.own, this->manager->matchIsOwn);
    }
}

TEST_F(HvCommunicationTest, AFileOfTheRunningMatchThatIsNotTheNextTurnIsRefused)
{
    this->session->GetSession() = RemoteMatch();
    this->app.phase = 3;
    HvSession file = RemoteMatch();
    file.SetCurrentPlayer(1);  // this computer is player 2: the file says the opponent moves
    this->manager->DroppedFile(this->Drop("turn.hvs", Text(file)));
    EXPECT_EQ("mp_no_new_turn", this->MiniMessage());
    EXPECT_FALSE(this->manager->dropPending);
    EXPECT_EQ("", this->TakeMessage());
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
    const std::string copy = this->manager->GetDroppedPath().Get();
    this->manager->LoadDroppedMatch();
    EXPECT_EQ("21", this->freeplay.types) << "not this computer's match: player 1 is remote";
    EXPECT_EQ("Anna,Computer", this->freeplay.names);
    EXPECT_EQ("plains " + copy, this->freeplay.continued);
    EXPECT_TRUE(fs::exists(this->dir / "user/Halvane/profiles/Anna/save" / (std::string(Id) + ".db4")));
    // the program's session link names the received file for the remote copy
    {
        Application::HvSessionLink link;
        EXPECT_EQ("m", HvTest::Str(link.GetReceivedMatchName()));
    }
    EXPECT_FALSE(this->manager->IsDropPending());
    EXPECT_TRUE(this->manager->GetDroppedPath().IsEmpty());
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
