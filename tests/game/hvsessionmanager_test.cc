//------------------------------------------------------------------------------
//  The session manager on the bundled maps and stock rules: match set-up
//  of each kind, a scripted local player against the built-in computer
//  opponent turn by turn, pausing, remote matches, and external opponent
//  programs started from the local program folder (a recording stub and
//  the sample program over real TCP on 127.0.0.1).
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <poll.h>
#include <sstream>
#include "foundation/io/console.h"
#include "foundation/io/consolehandler.h"
#include "framework/loader/userprofile.h"
#include "framework/locale/localeserver.h"
#include "game/application/hvapp.h"
#include "game/application/hvlinks.h"
#include "game/managers/campaign/hvmetahost.h"
#include "game/clients/hvaiclient.h"
#include "game/clients/hvgameclient.h"
#include "game/managers/session/hvsessionhost.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/managers/session/hvstartfiles.h"
#include "game/net/hvclient.h"
#include "game/net/hvtcpserver.h"
#include "game/net/hvtcpslots.h"
#include "platform/system/process.h"
#include "platform/system/worker.h"
#include "support/waitgone.h"
#include "support/kernelfixture.h"
#include "support/killedrightafter.h"
#include "support/matchdatabase.h"
#include "support/smalldisk.h"
#include "tests/game/hvbundledmatch.h"
#include "tests/game/hvsessionfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvsessionmanager_test
{

using Managers::HvSessionManager;
using BundledMatch::Str;
using BundledMatch::Z;

namespace
{
class LogRecorder : public IO::ConsoleHandler
{
public:
    void Print(const Util::String& s) override { this->text += s.AsCString(); }
    /// what goes to stderr: in the log as a "W:" line, and apart
    void Warning(const Util::String& s) override
    {
        this->text += std::string("W:") + s.AsCString();
        this->warnings += s.AsCString();
    }
    std::string text;
    std::string warnings;
};

using TestSupport::DatabaseMatch;
using TestSupport::MakeMatchDatabase;


/// the game around the session manager, as the tests need it
class FakeHost : public HvSessionHost
{
public:
    bool IsGamePaused() override { return this->paused; }
    zString GetProfileName() override { return Z(this->profile); }
    void Print(const zString& text) override { this->printed.push_back(Str(text)); }
    void ShowMessageBox(const zString& key) override { this->messages.push_back(Str(key)); }
    void ShowMessageText(const zString& text) override { this->messages.push_back(Str(text)); }
    void ShowComputerThinking(bool show) override { this->thinking = show; }
    bool IsComputerThinkingShown() override { return this->thinking; }
    void ShowNextPlayer(const zString& name) override
    {
        this->nextShown = true;
        this->nextNames.push_back(Str(name));
    }
    bool IsNextPlayerShown() override { return this->nextShown; }
    void PlayCommands(const Util::Array<HvCommand>& commands) override
    {
        this->playedMoves++;
        if (this->playbackFrames > 0)
        {
            this->playbackLeft = this->playbackFrames;
            return;
        }
        HvSessionManager::Instance()->OnMovePlayed(true);
    }
    /// a move played over playbackFrames frames (0: at once)
    void PlayOn()
    {
        if (this->playbackLeft > 0 && 0 == --this->playbackLeft)
        {
            HvSessionManager::Instance()->OnMovePlayed(true);
        }
    }
    int GetFreeplayClientType(int slot) override { return this->freeplayTypes[slot]; }
    void SetRoundCounter(int round) override { this->rounds.push_back(round); }

    bool paused = false;
    std::string profile;
    bool thinking = false;
    bool nextShown = false;
    int playedMoves = 0;
    int playbackFrames = 0;
    int playbackLeft = 0;
    int freeplayTypes[2] = { 1, 2 };
    std::vector<std::string> printed;
    std::vector<std::string> messages;
    std::vector<std::string> nextNames;
    std::vector<int> rounds;
};

HvClientSetup
PlayerSetup(int slot, int player, const char* name, int type, const char* program = "NONE")
{
    HvClientSetup s;
    s.SetSlotIndex(slot);
    s.SetPlayerNumber(player);
    s.SetName(name);
    s.SetClientType(type);
    s.SetExternalProgram(program);
    return s;
}

class HvSessionManagerTest : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        std::string src = TestSupport::SourceDir();
        this->fs->SetAssign("proj", src.c_str());
        this->fs->SetAssign("export", (src + "/data").c_str());
        this->fs->SetAssign("data", (src + "/data/data").c_str());
        this->fs->SetAssign("user", this->dir.string().c_str());
        this->log = new LogRecorder;
        IO::Console::Instance()->AttachHandler(this->log);
        // the player reads German: messages are the locale's texts
        this->locale = Locale::LocaleServer::Create();
        this->locale->Open();
        this->locale->AddLocaleTable((src + "/data/data/tables/locale.xml").c_str(), "TextDe");
        this->manager = HvSessionManager::Create();
        this->manager->SetHost(&this->host);
    }
    void TearDown() override
    {
        this->manager->SetHost(0);
        this->manager = 0;
        this->locale->Close();
        this->locale = 0;
        delete this->slots;
        IO::Console::Instance()->RemoveHandler(this->log);
        this->log = 0;
        TestSupport::KernelFixture::TearDown();
    }

    /// one frame; the next-player window is closed by the player a frame
    /// after it opened
    void Frame()
    {
        if (this->host.nextShown && HvSessionManager::WaitNextPlayer == this->manager->GetTurnState())
        {
            this->host.nextShown = false;
        }
        this->manager->OnFrame();
    }
    /// the local player ends its move as soon as its client waits for input
    void LocalPlayerEndsMove()
    {
        int state = this->manager->GetTurnState();
        Client::HvGameClient* c = this->CurrentClient();
        if (c && Client::HvGameClient::LocalPlayer == c->GetClientType() &&
            HvSessionManager::LocalInput == state && !this->endSent)
        {
            HvCommand end;
            end.SetType(HvCommand::EndMove);
            this->manager->AddLocalCommand(end);
            this->endSent = true;
        }
        if (HvSessionManager::CloseTurn == state)
        {
            this->endSent = false;
        }
    }
    Client::HvGameClient* CurrentClient()
    {
        for (int i = 0; i < this->manager->GetNumClients(); i++)
        {
            if (this->manager->GetClient(i)->GetPlayer() == this->manager->GetCurrentPlayer())
            {
                return this->manager->GetClient(i);
            }
        }
        return 0;
    }
    void StartFreeplay(int type1, int type2, const char* program2 = "NONE",
                       const char* map = "export:maps/01_best_behavior_1")
    {
        this->manager->StartFreeplayMatch(PlayerSetup(0, 1, "Ann", type1), PlayerSetup(1, 2, "Bob", type2, program2), map,
                                          "proj:export/data/tables/db/set0/", "Freeplay", "level1");
        ASSERT_TRUE(this->manager->StartMatch());
    }
    void InstallProgram(const std::string& name, const std::string& from, const std::string& profile = "tester")
    {
        std::filesystem::path folder = this->dir / "Halvane/profiles" / profile / "export/ai";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(from, folder / name, std::filesystem::copy_options::overwrite_existing);
        chmod((folder / name).c_str(), 0755);
        this->host.profile = profile;
    }
    /// the built-in computer against the sample program over TCP until the
    /// turn; the program's moves end with the end-of-move command and the
    /// program is reaped when the match is left
    void PlayTheSampleProgram(int turns)
    {
        this->slots = new Net::HvTcpSlots;
        this->slots->SetBasePort(49000 + (int)(getpid() % 1000) * 2);
        this->StartFreeplay(Client::HvGameClient::Computer, Client::HvGameClient::ExternalProgram,
                            "export:ai/hvopponent");
        auto start = std::chrono::steady_clock::now();
        while (this->manager->GetTurnNumber() < turns &&
               std::chrono::steady_clock::now() - start < std::chrono::minutes(2) &&
               HvSessionManager::Held != this->manager->GetTurnState())
        {
            this->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_GE(this->manager->GetTurnNumber(), turns) << this->log->text;
        // the one line of its start names its road
        EXPECT_TRUE(std::string::npos != this->log->text.find("Custom ki client 2 started, kept in a PID namespace of its own.\n") ||
                    std::string::npos != this->log->text.find("Custom ki client 2 started, kept without namespaces (by a subreaper): "))
            << this->log->text;
        EXPECT_NE(std::string::npos, this->log->text.find("Session received.\n"));
        HvGameMove last = this->manager->GetSession().GetLastMove(2);
        ASSERT_GT(last.GetNumCommands(), 0);
        EXPECT_EQ(HvCommand::EndMove, last.GetCommand(last.GetNumCommands() - 1).GetType());
        this->LeaveTheProgram();
    }
    /// the match's programs are let go and reaped
    void LeaveTheProgram()
    {
        const std::vector<int> programs = this->ProgramIds();
        this->slots->CloseTcpServers();
        this->manager->DeleteClients();
        EXPECT_TRUE(ProgramsEnd(programs));
    }
    /// the process ids of the opponent programs the match started
    std::vector<int> ProgramIds() const
    {
        std::vector<int> ids;
        for (int i = 0; i < this->manager->GetNumClients(); i++)
        {
            if (this->manager->GetClient(i)->GetProgramProcess() > 0)
            {
                ids.push_back(this->manager->GetClient(i)->GetProgramProcess());
            }
        }
        return ids;
    }
    /// Reaps until each of these programs has ended; the binary's other
    /// children do not count. The two minutes only guard against a hang.
    static bool ProgramsEnd(const std::vector<int>& ids)
    {
        const auto start = std::chrono::steady_clock::now();
        for (;;)
        {
            Platform::ReapChildren();
            bool running = false;
            for (int id : ids)
            {
                running = running || 0 == kill(id, 0);
            }
            if (!running)
            {
                return true;
            }
            if (std::chrono::steady_clock::now() - start > std::chrono::minutes(2))
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    FakeHost host;
    Ptr<HvSessionManager> manager;
    Ptr<Locale::LocaleServer> locale;
    Ptr<LogRecorder> log;
    Net::HvTcpSlots* slots = 0;
    bool endSent = false;
};

//------------------------------------------------------------------------------
TEST_F(HvSessionManagerTest, LocalPlayerAgainstTheComputerTurnByTurn)
{
    this->StartFreeplay(Client::HvGameClient::LocalPlayer, Client::HvGameClient::Computer);
    EXPECT_EQ(HvSessionManager::SetUp, this->manager->GetTurnState());
    EXPECT_EQ(36, this->manager->GetSession().GetSessionId().Length());

    std::vector<int> computerTurn;
    bool recording = false;
    int copies = 0;
    for (int frame = 0; frame < 20000 && this->manager->GetTurnNumber() < 4; frame++)
    {
        this->LocalPlayerEndsMove();
        int before = this->manager->GetTurnState();
        Client::HvGameClient* c = this->CurrentClient();
        if (c && HvSessionManager::HandOver == before && Client::HvGameClient::Computer == c->GetClientType() &&
            computerTurn.empty())
        {
            recording = true;
        }
        if (recording)
        {
            if (computerTurn.empty() || before != HvSessionManager::ReceiveMove || computerTurn.back() != before)
            {
                computerTurn.push_back(before);
            }
        }
        this->Frame();
        if (recording && computerTurn.size() > 3 && HvSessionManager::HandOver == before)
        {
            recording = false;
        }
        if (HvSessionManager::PlayMove == before)
        {
            // the copy is the record's own text and reads back to it
            std::string copy = this->Read("Halvane/session_test_out.hvs");
            EXPECT_EQ(Str(this->manager->GetSession().Write()), copy);
            HvSession back;
            ASSERT_EQ(0, back.Read(Z(copy)));
            EXPECT_EQ(copy, Str(back.Write()));
            copies++;
        }
    }
    EXPECT_GE(this->manager->GetTurnNumber(), 4);
    EXPECT_EQ(6, copies);
    EXPECT_EQ(3, this->host.playedMoves);
    const std::vector<int> expected = { 3, 3, 4, 7, 8, 9, 10, 13, 14, 3 };
    EXPECT_EQ(expected, computerTurn);
    // each player's turn ended in the next-player window of the other
    ASSERT_GE(this->host.nextNames.size(), 2u);
    EXPECT_EQ("Bob", this->host.nextNames[0]);
    EXPECT_EQ("Ann", this->host.nextNames[1]);
    EXPECT_EQ(3, this->manager->GetSession().GetNumTurns() - 1);
}

TEST_F(HvSessionManagerTest, NothingIsComputedWhilePaused)
{
    this->StartFreeplay(Client::HvGameClient::Computer, Client::HvGameClient::LocalPlayer);
    for (int frame = 0; frame < 100 && HvSessionManager::ReceiveMove != this->manager->GetTurnState(); frame++)
    {
        this->Frame();
    }
    ASSERT_EQ(HvSessionManager::ReceiveMove, this->manager->GetTurnState());
    Client::HvAiClient* ai = dynamic_cast<Client::HvAiClient*>(this->CurrentClient());
    ASSERT_TRUE(ai);
    int step = ai->GetStep();
    this->host.paused = true;
    for (int frame = 0; frame < 20; frame++)
    {
        this->Frame();
    }
    EXPECT_EQ(step, ai->GetStep());
    EXPECT_EQ(HvSessionManager::ReceiveMove, this->manager->GetTurnState());
    this->host.paused = false;
    this->Frame();
    EXPECT_NE(step, ai->GetStep());

    // held, the machine keeps its state until resumed
    this->manager->HoldTurnMachine();
    this->Frame();
    EXPECT_EQ(HvSessionManager::Held, this->manager->GetTurnState());
    this->manager->ResumeTurnMachine();
    EXPECT_EQ(HvSessionManager::ReceiveMove, this->manager->GetTurnState());
}

//------------------------------------------------------------------------------
// A dropped remote match is taken only as the running match played on by
// the current player: every move of it unchanged, then that player's move
// of the newest move's turn or the next. Nothing is shown here (the match
// file exchange names the reason); a taken move keeps the match's files
// waiting until it has been played.
TEST_F(HvSessionManagerTest, RemoteMovesAreTakenOnlyAsTheNextMovesOfTheRunningMatch)
{
    HvSession running;
    ASSERT_TRUE(BundledMatch::MakeSession(running, "01_best_behavior_1.xml", 1, 2));
    running.GetTurns().Clear();
    auto move = [](int turn, int player, const char* first) {
        HvGameMove m;
        m.SetVersion(1);
        m.SetTurnNumber(turn);
        m.SetPlayer(player);
        for (const char* text : { first, "C9" })
        {
            HvCommand c;
            c.Parse(text);
            m.AddCommand(c);
        }
        return m;
    };
    for (int t = 1; t <= 4; t++)
    {
        running.AddMove(move(t, 1, "C1P0208P0190"));
        if (t < 4)
        {
            running.AddMove(move(t, 2, "C2P0017"));
        }
    }
    auto with = [&](std::function<void(HvSession&)> change) {
        HvSession s = running;
        change(s);
        return s;
    };
    struct
    {
        const char* what;
        HvSession received;
        bool taken;
    } cases[] = {
        { "its move of the same turn", with([&](HvSession& s) { s.AddMove(move(4, 2, "C2P0017")); }), true },
        { "its move of the next turn", with([&](HvSession& s) { s.AddMove(move(5, 2, "C2P0017")); }), true },
        { "a turn back", with([&](HvSession& s) { s.AddMove(move(3, 2, "C2P0017")); }), false },
        { "two of its moves",
          with([&](HvSession& s) {
              s.AddMove(move(4, 2, "C2P0017"));
              s.AddMove(move(5, 2, "C2P0017"));
          }),
          false },
        { "turns passed over", with([&](HvSession& s) { s.AddMove(move(7, 2, "C2P0017")); }), false },
        { "the other player's move", with([&](HvSession& s) { s.AddMove(move(4, 1, "C2P0017")); }), false },
        { "another match",
          with([&](HvSession& s) {
              s.SetSessionId("{00000000-0000-0000-0000-000000000000}");
              s.AddMove(move(4, 2, "C2P0017"));
          }),
          false },
        { "the same match", with([](HvSession&) {}), false },
        { "an older match", with([](HvSession& s) { s.GetTurns().EraseIndex(3); }), false },
        { "an earlier move changed",
          with([&](HvSession& s) {
              s.GetTurns()[1].GetMove(0).GetCommands()[0].Parse("C1P0209P0190");
              s.AddMove(move(4, 2, "C2P0017"));
          }),
          false },
        { "only its move (the earlier ones left out)",
          with([&](HvSession& s) {
              s.GetTurns().Clear();
              s.AddMove(move(4, 2, "C2P0017"));
          }),
          false },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        this->manager->Reset();
        this->manager->GetSession() = running;
        this->manager->SetCurrentPlayer(2);
        this->host.messages.clear();
        const std::string before = Str(this->manager->GetSession().Write());
        EXPECT_EQ(c.taken, this->manager->AcceptRemoteMatch(c.received.Write()));
        EXPECT_TRUE(this->host.messages.empty());
        EXPECT_EQ(c.taken, this->manager->IsReceivedMoveUnplayed());
        if (c.taken)
        {
            EXPECT_EQ(c.received.GetLastMove(-1), this->manager->GetSession().GetLastMove(-1));
            EXPECT_EQ(running.GetLastMove(1), this->manager->GetSession().GetLastMove(1));
        }
        else
        {
            EXPECT_EQ(before, Str(this->manager->GetSession().Write()));
        }
    }
    // an unreadable text is refused
    EXPECT_FALSE(this->manager->AcceptRemoteMatch("<Session"));

    // the taken move played on the live map: the files may be written again
    this->manager->Reset();
    this->manager->GetSession() = running;
    this->manager->SetCurrentPlayer(2);
    ASSERT_TRUE(this->manager->AcceptRemoteMatch(cases[0].received.Write()));
    this->manager->SetTurnState(HvSessionManager::WaitMovePlayed);
    this->manager->UpdateTurnState();
    EXPECT_TRUE(this->manager->IsReceivedMoveUnplayed()) << "not played yet";
    this->manager->OnMovePlayed(true);
    this->manager->UpdateTurnState();
    EXPECT_FALSE(this->manager->IsReceivedMoveUnplayed());
    EXPECT_EQ(HvSessionManager::CloseTurn, this->manager->GetTurnState());
}

//------------------------------------------------------------------------------
TEST_F(HvSessionManagerTest, SetUpOfEachKind)
{
    // a setup without slot and player takes them from the list
    this->manager->ClearClientSetups();
    this->manager->AddClientSetup(PlayerSetup(0, 1, "Ann", 1));
    this->manager->AddClientSetup(PlayerSetup(-1, -1, "Bob", 3));
    EXPECT_EQ(1, this->manager->GetSession().GetClientSetups()[1].GetSlotIndex());
    EXPECT_EQ(2, this->manager->GetSession().GetClientSetups()[1].GetPlayerNumber());

    // "_withKI" is cut from campaign map names only
    std::string map = TestSupport::SourceDir() + "/data/maps/01_best_behavior_1.xml";
    std::filesystem::create_directories(this->dir / "maps");
    std::filesystem::copy_file(map, this->dir / "maps/chapter_withKI.xml");
    this->manager->StartCampaignMatch("tst:maps/chapter_withKI", "Ann", "Computer",
                                      "proj:export/data/tables/db/set0/", "chapter1");
    EXPECT_EQ("chapter", Str(this->manager->GetSession().GetMapName()));
    EXPECT_EQ("Campaign", Str(this->manager->GetSessionType()));
    EXPECT_EQ(11, this->manager->GetSession().GetDamageTable().GetNumRows());
    int owner2Rows = 0;
    for (int i = 0; i < this->manager->GetSession().GetMap().unitTypes.Size(); i++)
    {
        owner2Rows += 2 == this->manager->GetSession().GetMap().unitTypes[i].GetOwner();
    }
    this->manager->StartFreeplayMatch(PlayerSetup(0, 1, "Ann", 1), PlayerSetup(1, 2, "Bob", 3), "tst:maps/chapter_withKI",
                                      "proj:export/data/tables/db/set0/", "Freeplay", "free1");
    EXPECT_EQ("chapter_withKI", Str(this->manager->GetSession().GetMapName()));
    // free play gives player 2 the unit types of player 1
    const Util::Array<HvUnitType>& units = this->manager->GetSession().GetMap().unitTypes;
    int owner1 = 0, owner2 = 0;
    for (int i = 0; i < units.Size(); i++)
    {
        owner1 += 1 == units[i].GetOwner();
        owner2 += 2 == units[i].GetOwner();
    }
    EXPECT_GT(owner1, 0);
    EXPECT_EQ(owner2Rows + owner1, owner2);
    EXPECT_EQ(150, this->manager->GetBuildingTypeValue("A"));
    EXPECT_EQ(-1, this->manager->GetBuildingTypeValue("Z"));

    // the editor match is two local players
    this->manager->StartEditorMatch("export:maps/01_best_behavior_1", "edit");
    ASSERT_TRUE(this->manager->StartMatch());
    this->manager->CreateClients();
    ASSERT_EQ(2, this->manager->GetNumClients());
    EXPECT_EQ(Client::HvGameClient::LocalPlayer, this->manager->GetClient(0)->GetClientType());
    EXPECT_EQ(Client::HvGameClient::LocalPlayer, this->manager->GetClient(1)->GetClientType());
    EXPECT_EQ("Editor", Str(this->manager->GetSessionType()));

    // a remote match plays with the sides chosen here
    this->host.freeplayTypes[0] = 3;
    this->host.freeplayTypes[1] = 1;
    this->manager->StartFreeplayMatch(PlayerSetup(0, 1, "Ann", 1), PlayerSetup(1, 2, "Bob", 2), "export:maps/01_best_behavior_1",
                                      "proj:export/data/tables/db/set0/", "Remote", "remote1");
    this->manager->CreateClients();
    EXPECT_EQ(Client::HvGameClient::Computer, this->manager->GetClient(0)->GetClientType());
    EXPECT_EQ(Client::HvGameClient::LocalPlayer, this->manager->GetClient(1)->GetClientType());
}

TEST_F(HvSessionManagerTest, UnreadableMapStopsTheMatch)
{
    this->Write("maps/broken.xml", "<MapProtocol><Map");
    const char* const maps[] = { "tst:maps/missing", "tst:maps/broken" };
    for (const char* map : maps)
    {
        SCOPED_TRACE(map);
        this->host.messages.clear();
        this->manager->StartEditorMatch(map, "edit");
        ASSERT_EQ(1u, this->host.messages.size());
        EXPECT_EQ("errorLoadingMap", this->host.messages[0]);
        EXPECT_FALSE(this->manager->StartMatch());
        EXPECT_FALSE(this->manager->IsRunning());
        // leaving the match that did not start keeps what was kept before
        this->Write("kept.hvs", "the kept match");
        EXPECT_FALSE(this->manager->SaveMatch("tst:kept.hvs"));
        EXPECT_EQ("the kept match", this->Read("kept.hvs"));
    }
    // a good map afterwards starts
    this->manager->StartEditorMatch("export:maps/01_best_behavior_1", "edit");
    EXPECT_TRUE(this->manager->StartMatch());
}

//------------------------------------------------------------------------------
// A match file read the way Continue, Resume, a received match and a file
// on the command line read it: the match starts as a loaded match with
// its own Session_ID, turns and a request to replay them, in a run where
// no map was read before; the profile's continue file is rewritten. A file
// that does not read starts nothing and leaves the continue file alone.
TEST_F(HvSessionManagerTest, MatchFilesComeBackAsLoadedMatches)
{
    // played on a generated map copy, which is gone when the match comes back
    this->Write("maps/river_duel_cust.xml", HvTest::ReadFile("data/maps/01_best_behavior_1.xml"));
    this->StartFreeplay(Client::HvGameClient::LocalPlayer, Client::HvGameClient::Computer, "NONE",
                        "tst:maps/river_duel_cust");
    EXPECT_EQ("river_duel_cust", Str(this->manager->GetSession().GetMapName()));
    for (int frame = 0; frame < 20000 && this->manager->GetTurnNumber() < 3; frame++)
    {
        this->LocalPlayerEndsMove();
        this->Frame();
    }
    ASSERT_GE(this->manager->GetTurnNumber(), 3);
    const std::string saved = Str(this->manager->GetSession().Write());
    const std::string id = Str(this->manager->GetSession().GetSessionId());
    this->Write("saved.hvs", saved);

    // the program starts again: a fresh session manager, no map read yet
    std::filesystem::remove(this->dir / "maps/river_duel_cust.xml");
    this->manager->SetHost(0);
    this->manager = 0;
    this->manager = HvSessionManager::Create();
    this->manager->SetHost(&this->host);
    this->host.profile = "Anna Lee";
    const std::string kept = "Halvane/profiles/Anna Lee/continue.hvs";
    // the kept match changes only once the start happened: a start taken
    // back leaves the older one
    this->Write(kept, "older");
    ASSERT_TRUE(MetaHost()->ReadMatchFile("tst:saved.hvs"));
    EXPECT_EQ("older", this->Read(kept));
    this->manager->TakeBackStart();
    this->manager->KeepStartedMatch();
    EXPECT_EQ("older", this->Read(kept));
    ASSERT_TRUE(MetaHost()->ReadMatchFile("tst:saved.hvs"));
    EXPECT_TRUE(this->manager->IsShowLastEventsRequested());
    ASSERT_TRUE(this->manager->StartMatch()) << this->log->text;
    EXPECT_EQ("older", this->Read(kept));
    this->manager->KeepStartedMatch();
    EXPECT_EQ(saved, this->Read(kept));
    EXPECT_TRUE(this->manager->IsRunning());
    EXPECT_TRUE(this->manager->IsLoadedSetUpDone());
    EXPECT_EQ(id, Str(this->manager->GetSession().GetSessionId()));
    EXPECT_EQ(saved, Str(this->manager->GetSession().Write()));
    EXPECT_EQ(2, this->manager->GetNumClients());

    // files that do not read as a match
    this->Write("empty.hvs", "");
    this->Write("cut.hvs", saved.substr(0, saved.size() / 2));
    this->Write("map.hvs", "<MapProtocol version=\"01\"/>");
    const char* const bad[] = { "tst:missing.hvs", "tst:empty.hvs", "tst:cut.hvs", "tst:map.hvs" };
    for (const char* path : bad)
    {
        SCOPED_TRACE(path);
        this->manager->SetHost(0);
        this->manager = 0;
        this->manager = HvSessionManager::Create();
        this->manager->SetHost(&this->host);
        this->log->text.clear();
        EXPECT_FALSE(MetaHost()->ReadMatchFile(path));
        EXPECT_NE(std::string::npos, this->log->text.find("could not be read; nothing is started")) << this->log->text;
        EXPECT_FALSE(this->manager->IsShowLastEventsRequested());
        EXPECT_FALSE(this->manager->StartMatch());
        EXPECT_FALSE(this->manager->IsRunning());
        EXPECT_EQ(saved, this->Read(kept));
    }
}

// Every road that keeps a loaded match (a save's Continue, a chapter's
// Resume, a received match once its moves are played) writes the profile's
// continue pair in one step. Killed right after it, the profile holds the
// match's text beside a copy of its game database, never beside the
// database of the match kept before (which goes when the match has none);
// on a full disk both stay as they were and the player is told why.
TEST_F(HvSessionManagerTest, ALoadedMatchKeepsItsTextAndItsDatabaseTogether)
{
    this->StartFreeplay(Client::HvGameClient::LocalPlayer, Client::HvGameClient::Computer);
    for (int frame = 0; frame < 20000 && this->manager->GetTurnNumber() < 2; frame++)
    {
        this->LocalPlayerEndsMove();
        this->Frame();
    }
    ASSERT_GE(this->manager->GetTurnNumber(), 2);
    const std::string played = Str(this->manager->GetSession().Write());
    const std::string id = Str(this->manager->GetSession().GetSessionId());
    this->host.profile = "Anna Lee";
    const std::filesystem::path profile = this->dir / "Halvane/profiles/Anna Lee";
    const std::string before = "<Session><SessionHeader Session_ID=\"{11111111-2222-3333-4444-555555555555}\"/></Session>";

    struct Case
    {
        const char* road;
        const char* type;
        bool received;
        bool database;
    };
    const Case cases[] = {
        { "a save's Continue", "Freeplay", false, true },
        { "a chapter's Resume", "Campaign", false, true },
        { "a received match", "Remote", true, true },
        { "a save's Continue without a game database", "Freeplay", false, false },
        { "a received match without a game database", "Remote", true, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.road);
        HvSession match;
        ASSERT_EQ(0, match.Read(Z(played)));
        match.SetSessionType(c.type);
        this->Write("loaded.hvs", Str(match.Write()));
        std::filesystem::remove_all(profile);
        this->Write("Halvane/profiles/Anna Lee/continue.hvs", before);
        MakeMatchDatabase(profile / "continue.db4", "the match kept before");
        if (c.database)
        {
            MakeMatchDatabase(profile / "game.db4", c.road);
        }
        auto load = [&] {
            this->manager->SetHost(0);
            this->manager = 0;
            this->manager = HvSessionManager::Create();
            this->manager->SetHost(&this->host);
            if (c.received)
            {
                this->manager->ReceiveMatchFile("loaded", zString());
            }
            ASSERT_TRUE(MetaHost()->ReadMatchFile("tst:loaded.hvs"));
            ASSERT_TRUE(this->manager->StartMatch()) << this->log->text;
            this->manager->KeepStartedMatch();
            if (c.received)
            {
                // nothing is kept before its moves are played
                EXPECT_EQ(before, this->Read("Halvane/profiles/Anna Lee/continue.hvs"));
                this->manager->ResumeAfterReplay();
            }
        };

        // a full disk: neither file changes, the box and one line say why
        {
            TestSupport::SmallDisk disk(profile, 1 << 20);
            this->Write("Halvane/profiles/Anna Lee/continue.hvs", before);
            MakeMatchDatabase(profile / "continue.db4", "the match kept before");
            if (c.database)
            {
                MakeMatchDatabase(profile / "game.db4", c.road);
            }
            const auto files = TestSupport::FilesBelow(profile);
            this->host.messages.clear();
            this->log->text.clear();
            disk.Fill();
            load();
            disk.Unfill();
            EXPECT_TRUE(files == TestSupport::FilesBelow(profile)) << "a file changed";
            ASSERT_EQ(1u, this->host.messages.size());
            EXPECT_EQ(0u, this->host.messages[0].find("The match could not be kept: '")) << this->host.messages[0];
            EXPECT_NE(std::string::npos, this->host.messages[0].find(disk.Reason())) << this->host.messages[0];
            EXPECT_NE(std::string::npos, this->log->text.find("W:" + this->host.messages[0] + "\n")) << this->log->text;
        }

        TestSupport::KilledRightAfter(load);
        HvSession kept;
        ASSERT_EQ(0, kept.Read(Z(this->Read("Halvane/profiles/Anna Lee/continue.hvs"))));
        EXPECT_EQ(id, Str(kept.GetSessionId()));
        EXPECT_EQ(c.type, Str(kept.GetSessionType()));
        EXPECT_EQ(c.database ? c.road : "", DatabaseMatch(profile / "continue.db4"));
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(profile))
        {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        const std::vector<std::string> pair = { "continue.db4", "continue.hvs", "game.db4" };
        EXPECT_EQ(c.database ? pair : std::vector<std::string>{ "continue.hvs" }, names) << "nothing is left beside them";
    }
}

// What a start wrote before its world was set up: taken back, a new file
// is gone and a replaced one has its old bytes again; kept, the new bytes
// stay. Either way no second name is left beside them.
TEST_F(HvSessionManagerTest, AStartTakenBackLeavesItsFilesAsTheyWere)
{
    this->Write("Halvane/export/cust_maps/old_cust.xml", "old");
    std::filesystem::create_directories(this->dir / "Halvane/profiles/Anna/save");
    auto start = [&] {
        for (const char* f : { "user:Halvane/export/cust_maps/old_cust.xml", "user:Halvane/export/cust_maps/new_cust.xml",
                               "user:Halvane/profiles/Anna/save/id.db4" })
        {
            Managers::HvStartFiles::Note(f);
            // noted once, however often
            Managers::HvStartFiles::Note(f);
        }
        EXPECT_EQ(3, Managers::HvStartFiles::NumNoted());
        // replaced through a temporary file, as the map copies are
        this->Write("Halvane/export/cust_maps/tmp", "new");
        std::filesystem::rename(this->dir / "Halvane/export/cust_maps/tmp", this->dir / "Halvane/export/cust_maps/old_cust.xml");
        this->Write("Halvane/export/cust_maps/new_cust.xml", "made");
    };
    auto files = [&] {
        std::map<std::string, std::string> sorted;
        for (const auto& e : std::filesystem::recursive_directory_iterator(this->dir / "Halvane"))
        {
            if (e.is_regular_file())
            {
                const std::string rel = std::filesystem::relative(e.path(), this->dir).string();
                sorted[rel] = this->Read(rel);
            }
        }
        std::string all;
        for (const auto& f : sorted)
        {
            all += f.first + "=" + f.second + " ";
        }
        return all;
    };
    const std::string before = files();
    start();
    this->manager->TakeBackStart();
    EXPECT_EQ(before, files());
    EXPECT_EQ(0, Managers::HvStartFiles::NumNoted());
    // a file that the failed start never replaced keeps its one name
    Managers::HvStartFiles::Note("user:Halvane/export/cust_maps/old_cust.xml");
    this->manager->TakeBackStart();
    EXPECT_EQ(before, files());

    // a received match started, its moves still to be played, and the next
    // start's file noted meanwhile: leaving the match takes back its own
    // files only
    Managers::HvStartFiles::Note("user:Halvane/profiles/Anna/save/id.db4");
    this->Write("Halvane/profiles/Anna/save/id.db4", "db");
    Managers::HvStartFiles::Hold();
    Managers::HvStartFiles::Note("user:Halvane/export/cust_maps/new_cust.xml");
    this->Write("Halvane/export/cust_maps/new_cust.xml", "next");
    this->manager->LeaveMatch();
    EXPECT_FALSE(std::filesystem::exists(this->dir / "Halvane/profiles/Anna/save/id.db4"));
    EXPECT_EQ("next", this->Read("Halvane/export/cust_maps/new_cust.xml"));
    this->manager->TakeBackStart();
    EXPECT_EQ(before, files());

    start();
    this->manager->KeepStartedMatch();
    EXPECT_EQ(0, Managers::HvStartFiles::NumNoted());
    EXPECT_EQ("Halvane/export/cust_maps/new_cust.xml=made Halvane/export/cust_maps/old_cust.xml=new ", files());
}

// A loaded match is replayed by the command manager, which counts the
// rounds as it goes and ends one past the last turn it played; once the
// replay is over the round counter shows the match's round: the turn of its
// last move, or the next one when both players have moved in that turn.
TEST_F(HvSessionManagerTest, TheRoundCounterShowsTheLoadedMatchsRoundAfterItsReplay)
{
    struct Case
    {
        const char* type;
        int turns;
        bool lastTurnComplete;
        int round;
    } cases[] = {
        { "Freeplay", 1, false, 1 },
        { "Remote", 1, false, 1 },
        { "Remote", 4, false, 4 },
        { "Freeplay", 2, true, 3 },
        { "Remote", 3, true, 4 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.turns));
        HvSession match;
        ASSERT_TRUE(BundledMatch::MakeSession(match, "01_best_behavior_1.xml", 1, 2));
        match.SetSessionType(c.type);
        match.SetSessionId("5b1d7c2e-9a34-4e1f-8c07-2d6b3a9e4f10");
        for (int t = 1; t <= c.turns; t++)
        {
            match.AddMove(HvTest::MakeMove(t, 1, t));
            if (t < c.turns || c.lastTurnComplete)
            {
                match.AddMove(HvTest::MakeMove(t, 2, t));
            }
        }
        this->manager->SetHost(0);
        this->manager = 0;
        this->manager = HvSessionManager::Create();
        this->manager->SetHost(&this->host);
        ASSERT_TRUE(this->manager->LoadMatchText(match.Write()));
        ASSERT_TRUE(this->manager->StartMatch()) << this->log->text;
        this->host.rounds.clear();
        // what the command manager's replay leaves: one past the last turn played
        this->manager->SetRound(c.turns + 1);
        this->manager->ResumeAfterReplay();
        ASSERT_FALSE(this->host.rounds.empty());
        EXPECT_EQ(c.round, this->host.rounds.back());
        EXPECT_EQ(c.round, this->manager->GetSession().GetNumTurns());
    }
}

// The program's own session host answers with the current profile: an
// opponent program in "Anna Lee"'s "export/ai/" is found, and the adopted
// match is kept in her folder.
TEST_F(HvSessionManagerTest, TheProgramsHostKnowsTheProfile)
{
    Ptr<Loader::UserProfile> profile = Loader::UserProfile::Create();
    ASSERT_TRUE(profile->SetName("Anna Lee"));
    Loader::UserProfile::SetCurrent(profile);
    this->manager->SetHost(0);
    EXPECT_EQ("Anna Lee", Str(this->manager->GetHost()->GetProfileName()));
    const std::filesystem::path folder = this->dir / "Halvane/profiles/Anna Lee/export/ai";
    std::filesystem::create_directories(folder);
    this->Write("Halvane/profiles/Anna Lee/export/ai/prog", "#!/bin/sh\n");
    EXPECT_NE("", Str(this->manager->ResolveProgram("C:\\elsewhere\\prog")));
    EXPECT_EQ("", Str(this->manager->ResolveProgram("other")));

    HvSession match;
    ASSERT_TRUE(BundledMatch::MakeSession(match, "01_best_behavior_1.xml", 1, 3));
    match.SetSessionId("ABCD-1234");
    EXPECT_TRUE(this->manager->LoadMatchText(match.Write()));
    this->manager->KeepStartedMatch();
    EXPECT_NE(std::string::npos, this->Read("Halvane/profiles/Anna Lee/continue.hvs").find("ABCD-1234"));
    // no move recorded: nothing to replay
    EXPECT_FALSE(this->manager->IsShowLastEventsRequested());
    Loader::UserProfile::SetCurrent(0);
}

//------------------------------------------------------------------------------
TEST_F(HvSessionManagerTest, ProgramsRunOnlyFromTheLocalFolder)
{
    this->slots = new Net::HvTcpSlots;
    this->slots->SetBasePort(45000 + (int)(getpid() % 2000) * 2);
    const char* const paths[] = { "/bin/sh", "../../../bin/true", "C:\\ai\\..", "" };
    for (const char* path : paths)
    {
        SCOPED_TRACE(path);
        this->host.messages.clear();
        this->manager->Reset();
        this->StartFreeplay(Client::HvGameClient::LocalPlayer, Client::HvGameClient::ExternalProgram, path);
        for (int frame = 0; frame < 5; frame++)
        {
            this->Frame();
        }
        EXPECT_EQ(HvSessionManager::Held, this->manager->GetTurnState());
        ASSERT_EQ(1u, this->host.messages.size());
        EXPECT_NE(std::string::npos, this->host.messages[0].find("nicht im lokalen Programmordner"))
            << this->host.messages[0];
        EXPECT_EQ(nullptr, this->slots->GetServer(2));
    }
}

TEST_F(HvSessionManagerTest, ProgramGetsOneArgumentAndIsWaitedForBoundedly)
{
    std::string stub = (this->dir / "stub.sh").string();
    std::string argsFile = (this->dir / "args.txt").string();
    this->Write("stub.sh", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + argsFile + "'\n");
    this->InstallProgram("stub", stub);
    int base = 47000 + (int)(getpid() % 1000) * 2;
    this->slots = new Net::HvTcpSlots;
    this->Write("port.xml", "<?xml version=\"1.0\"?><Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                            "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet><Table>"
                            "<Row><Cell><Data>#Port</Data></Cell><Cell><Data>7000</Data></Cell></Row>"
                            "<Row><Cell><Data>Port</Data></Cell><Cell><Data>" + std::to_string(base) +
                                "</Data></Cell></Row>"
                            "<Row><Cell><Data>IP</Data></Cell><Cell><Data>127.0.0.1</Data></Cell></Row>"
                            "</Table></Worksheet></Workbook>");
    ASSERT_TRUE(this->slots->ReadPortTable("tst:port.xml"));
    this->manager->SetProgramConnectTimeout(0.5);
    this->StartFreeplay(Client::HvGameClient::LocalPlayer, Client::HvGameClient::ExternalProgram,
                        "C:\\somewhere\\else\\stub");
    // player 1 ends its move, then the program's turn waits for it; the
    // minutes only guard against a hang
    const auto start = std::chrono::steady_clock::now();
    while (HvSessionManager::Held != this->manager->GetTurnState() &&
           std::chrono::steady_clock::now() - start < std::chrono::minutes(2))
    {
        this->LocalPlayerEndsMove();
        this->Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_NE(std::string::npos, this->log->text.find("Custom ki client 2 started, kept "));
    EXPECT_EQ(HvSessionManager::Held, this->manager->GetTurnState());
    ASSERT_FALSE(this->host.messages.empty());
    EXPECT_EQ("Das Gegnerprogramm von Spieler 2 hat sich nicht verbunden.", this->host.messages.back());
    ASSERT_TRUE(this->slots->GetServer(2));
    EXPECT_EQ(base + 1, this->slots->GetServer(2)->GetPort());
    // the stub has written its arguments once it has ended
    ASSERT_EQ(1u, this->ProgramIds().size());
    EXPECT_TRUE(ProgramsEnd(this->ProgramIds()));
    EXPECT_EQ("1|127.0.0.1:" + std::to_string(base + 1) + ":2:CUSTOM_KI", this->Read("args.txt"));
}

TEST_F(HvSessionManagerTest, ComputerAgainstTheSampleProgramOverTcp)
{
    std::string program = TestSupport::SourceDir() + "/data/ai/hvopponent";
    if (!std::filesystem::exists(program))
    {
        GTEST_SKIP() << "the sample program is not built";
    }
    this->InstallProgram("hvopponent", program);
    this->PlayTheSampleProgram(4);
}

// Leaving at any moment of a turn keeps the match. Until the mover's move
// has been played on the map, a save writes the match as the mover was
// handed it (the move a computer or a program answered with not in it);
// once played, the match with that move. Taken up from a save made during
// the playback, the same side moves again and its move is played.
TEST_F(HvSessionManagerTest, ASaveDuringAMoveKeepsTheMatchAsItStoodBeforeIt)
{
    using Client::HvGameClient;
    const std::string program = TestSupport::SourceDir() + "/data/ai/hvopponent";
    struct Case
    {
        const char* what;
        int type1, type2;
        const char* program2;
    } cases[] = {
        { "the local player against the computer", HvGameClient::LocalPlayer, HvGameClient::Computer, "NONE" },
        { "the computer against the computer", HvGameClient::Computer, HvGameClient::Computer, "NONE" },
        { "the computer against an opponent program", HvGameClient::Computer, HvGameClient::ExternalProgram,
          "export:ai/hvopponent" },
    };
    const zString path = "user:saved.hvs";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const bool external = HvGameClient::ExternalProgram == c.type2;
        if (external && !std::filesystem::exists(program))
        {
            continue;
        }
        this->manager->SetHost(0);
        this->manager = 0;
        this->manager = HvSessionManager::Create();
        this->manager->SetHost(&this->host);
        this->host.thinking = this->host.nextShown = false;
        this->host.playbackFrames = 5;
        if (external)
        {
            this->InstallProgram("hvopponent", program);
            delete this->slots;
            this->slots = new Net::HvTcpSlots;
            this->slots->SetBasePort(49000 + (int)(getpid() % 1000) * 2);
        }
        this->StartFreeplay(c.type1, c.type2, c.program2);
        std::string handed;
        std::string midPlayback;
        int moverOfMidPlayback = 0;
        int checked = 0;
        auto start = std::chrono::steady_clock::now();
        while (this->manager->GetTurnNumber() < 3 && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        {
            this->LocalPlayerEndsMove();
            const int state = this->manager->GetTurnState();
            Client::HvGameClient* mover = this->CurrentClient();
            const bool computer = mover && HvGameClient::LocalPlayer != mover->GetClientType();
            if (HvSessionManager::HandOver == state && computer)
            {
                handed = Str(this->manager->GetSession().Write());
            }
            this->Frame();
            this->host.PlayOn();
            const int now = this->manager->GetTurnState();
            if (!computer || handed.empty() || now < HvSessionManager::WaitReady || now > HvSessionManager::CloseTurn)
            {
                continue;
            }
            ASSERT_TRUE(this->manager->SaveMatch(path));
            const std::string saved = this->Read("saved.hvs");
            if (HvSessionManager::CloseTurn == now)
            {
                // played: kept with the match
                EXPECT_EQ(Str(this->manager->GetSession().Write()), saved);
                EXPECT_NE(handed, saved);
                handed.clear();
                continue;
            }
            ASSERT_EQ(handed, saved) << "state " << now;
            checked++;
            if (HvSessionManager::WaitMovePlayed == now && this->manager->GetTurnNumber() >= 2)
            {
                EXPECT_TRUE(this->manager->HasMatchBeforeMove());
                EXPECT_NE(handed, Str(this->manager->GetSession().Write())) << "the record holds the move";
                midPlayback = saved;
                moverOfMidPlayback = this->manager->GetCurrentPlayer();
            }
        }
        ASSERT_GE(this->manager->GetTurnNumber(), 3) << this->log->text;
        EXPECT_GT(checked, 4);
        ASSERT_FALSE(midPlayback.empty());
        if (external)
        {
            this->slots->CloseTcpServers();
        }

        // taken up again: the side whose move was being played moves again
        this->manager->SetHost(0);
        this->manager = 0;
        this->manager = HvSessionManager::Create();
        this->manager->SetHost(&this->host);
        HvSession kept;
        ASSERT_EQ(0, kept.Read(Z(midPlayback)));
        EXPECT_EQ(moverOfMidPlayback, kept.GetCurrentPlayer());
        const int movesBefore = kept.GetLastTurn()->GetNumMoves();
        ASSERT_TRUE(this->manager->LoadMatchText(Z(midPlayback)));
        ASSERT_TRUE(this->manager->StartMatch()) << this->log->text;
        // what the command manager's replay of the loaded turns leaves
        this->manager->HoldTurnMachine();
        this->manager->SetCurrentPlayer(kept.GetCurrentPlayer());
        this->manager->SetRound(kept.GetNumTurns() + 1);
        this->manager->ResumeAfterReplay();
        EXPECT_EQ(moverOfMidPlayback, this->manager->GetCurrentPlayer());
        const int played = this->host.playedMoves;
        start = std::chrono::steady_clock::now();
        while (this->host.playedMoves == played && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        {
            this->LocalPlayerEndsMove();
            this->Frame();
            this->host.PlayOn();
        }
        EXPECT_EQ(played + 1, this->host.playedMoves) << this->log->text;
        EXPECT_EQ(movesBefore + 1, this->manager->GetSession().GetLastTurn()->GetNumMoves());
        EXPECT_EQ(moverOfMidPlayback, this->manager->GetSession().GetLastTurn()->GetMove(movesBefore).GetPlayer());
        if (external)
        {
            this->LeaveTheProgram();
        }
    }
}

// A match left against an opponent program ends the program and closes
// its listener, whether the match is quit (the road every leave of the
// Game state takes: the in-game menu, a dropped match, the closed window)
// or has ended.
TEST_F(HvSessionManagerTest, AMatchLeftEndsItsOpponentProgram)
{
    const std::string program = TestSupport::SourceDir() + "/data/ai/hvopponent";
    if (!std::filesystem::exists(program))
    {
        GTEST_SKIP() << "the sample program is not built";
    }
    this->InstallProgram("hvopponent", program);
    const char* const roads[] = { "quit", "match end" };
    for (const char* road : roads)
    {
        SCOPED_TRACE(road);
        const bool quit = std::string("quit") == road;
        this->manager->Reset();
        delete this->slots;
        this->slots = new Net::HvTcpSlots;
        this->slots->SetBasePort(53000 + (int)(getpid() % 1000) * 2);
        this->StartFreeplay(Client::HvGameClient::Computer, Client::HvGameClient::ExternalProgram,
                            "export:ai/hvopponent");
        // the program has connected and been handed the match
        auto handedOver = [this] {
            return 2 == this->manager->GetCurrentPlayer() &&
                   HvSessionManager::ReceiveMove == this->manager->GetTurnState();
        };
        // the minutes only guard against a hang
        const auto start = std::chrono::steady_clock::now();
        while (!handedOver() && std::chrono::steady_clock::now() - start < std::chrono::minutes(2))
        {
            this->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(handedOver()) << this->log->text;
        const int pid = this->CurrentClient()->GetProgramProcess();
        ASSERT_GT(pid, 0);
        const int port = this->slots->GetServer(2)->GetPort();
        if (quit)
        {
            Application::HvSessionLink link;
            Application::HvApp app;
            app.CloseTcpServers();
            EXPECT_EQ(0, this->manager->GetNumClients());
        }
        else
        {
            this->manager->EndMatch();
        }
        EXPECT_EQ(nullptr, this->slots->GetServer(2));
        EXPECT_TRUE(ProgramsEnd({ pid })) << "the program still runs";
        int probe = socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(probe, 0);
        sockaddr_in to = {};
        to.sin_family = AF_INET;
        to.sin_port = htons((uint16_t)port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_NE(0, connect(probe, (sockaddr*)&to, sizeof(to))) << "the listener is open";
        EXPECT_EQ(ECONNREFUSED, errno);
        close(probe);
    }
}

namespace
{
/// the files the programs of a match name by their ids, which a program
/// in a PID namespace of its own shares with the one before
void
RemoveProgramsFiles(const std::filesystem::path& dir)
{
    std::vector<std::filesystem::path> named;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        const std::string name = entry.path().filename().string();
        if ((0 == name.rfind("pids.", 0)) || (0 == name.rfind("got.", 0)) || (0 == name.rfind("tried.", 0)))
        {
            named.push_back(entry.path());
        }
    }
    for (const auto& path : named)
    {
        std::filesystem::remove(path);
    }
}
} // namespace

using TestSupport::InnerPid;
using TestSupport::InOwnPidNamespace;
using TestSupport::OuterPid;
using TestSupport::WaitGone;

// A program that ignores "@TERMINATE@", catches SIGTERM and leaves a
// grandchild in a session of its own outlives neither match it plays; the
// second match, on the same port, hands its text to its own program only:
// a connection from outside that program, made first, is turned away.
TEST_F(HvSessionManagerTest, AStubbornProgramEndsWholeAndTheNextMatchsTextReachesOnlyItsOwn)
{
    const std::string d = this->dir.string();
    this->Write("stubborn.sh", "#!/bin/bash\n"
                               "d='" + d + "'\n"
                               "IFS=: read -r addr port player word <<< \"$1\"\n"
                               "trap 'echo signalled >> \"$d/log\"' TERM\n"
                               "setsid sleep 600 </dev/null >/dev/null 2>&1 &\n"
                               "echo \"$$ $!\" > \"$d/pids.tmp\" && mv \"$d/pids.tmp\" \"$d/pids.$$\"\n"
                               "while [ ! -e \"$d/go\" ]; do sleep 0.01; done\n"
                               "exec 3<>\"/dev/tcp/$addr/$port\" || exit 1\n"
                               "head -c 17 <&3 > \"$d/got.tmp\" && mv \"$d/got.tmp\" \"$d/got.$$\"\n"
                               "while :; do sleep 5 & wait $!; done\n");
    this->InstallProgram("stubborn", d + "/stubborn.sh");
    const int base = 55000 + (int)(getpid() % 1000) * 2;
    for (int match = 1; match <= 2; match++)
    {
        SCOPED_TRACE(match);
        this->manager->Reset();
        delete this->slots;
        this->slots = new Net::HvTcpSlots;
        this->slots->SetBasePort(base);
        std::filesystem::remove(this->dir / "go");
        RemoveProgramsFiles(this->dir);
        this->StartFreeplay(Client::HvGameClient::Computer, Client::HvGameClient::ExternalProgram, "stubborn");
        auto program = [this] {
            for (int i = 0; i < this->manager->GetNumClients(); i++)
            {
                if (2 == this->manager->GetClient(i)->GetPlayer())
                {
                    return this->manager->GetClient(i)->GetProgramProcess();
                }
            }
            return 0;
        };
        // frames until the file is there (a hang guard of two minutes)
        auto frameUntil = [this](const std::filesystem::path& file) {
            auto start = std::chrono::steady_clock::now();
            while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() - start < std::chrono::minutes(2))
            {
                this->Frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return std::filesystem::exists(file);
        };
        auto started = std::chrono::steady_clock::now();
        while (0 == program() && std::chrono::steady_clock::now() - started < std::chrono::minutes(2))
        {
            this->Frame();
        }
        const int pid = program();
        ASSERT_GT(pid, 0) << this->log->text;
        // its files are named by its id as it sees it
        const int inner = InnerPid(pid);
        ASSERT_TRUE(frameUntil(this->dir / ("pids." + std::to_string(inner)))) << this->log->text;
        int grandchild = 0, self = 0;
        std::istringstream(this->Read("pids." + std::to_string(inner))) >> self >> grandchild;
        grandchild = OuterPid(grandchild);
        ASSERT_EQ(pid, OuterPid(self));
        ASSERT_GT(grandchild, 0);
        if (2 == match)
        {
            Net::HvClient intruder;
            ASSERT_TRUE(intruder.Connect("127.0.0.1", base + 1));
            zString got;
            EXPECT_FALSE(intruder.Receive(got, 60000));
            EXPECT_FALSE(intruder.IsConnected()) << "a process outside the program was let in";
        }
        this->Write("go", "");
        const std::string got = "got." + std::to_string(inner);
        ASSERT_TRUE(frameUntil(this->dir / got)) << this->log->text;
        EXPECT_EQ("@SESSION@", this->Read(got).substr(8));
        // the match is left: "@TERMINATE@", ignored; then SIGTERM, caught
        this->slots->CloseTcpServers();
        this->manager->DeleteClients();
        EXPECT_TRUE(WaitGone(pid)) << "the program outlives its match";
        EXPECT_TRUE(WaitGone(grandchild)) << "the grandchild outlives the match";
        std::string log = this->Read("log");
        EXPECT_EQ((size_t)match, (size_t)std::count(log.begin(), log.end(), '\n')) << log;
    }
}

namespace
{
/// a process that has not ended (a zombie has)
bool
Running(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t tail = text.rfind(')');
    return std::string::npos != tail && tail + 2 < text.size() && 'Z' != text[tail + 2] && 'X' != text[tail + 2];
}

/// ms left of the 9 s after the moment
int
LeftOfNine(std::chrono::steady_clock::time_point since)
{
    return 9000 - (int)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
                      .count();
}
} // namespace

// A program that kills its keeper, or stops it, and leaves processes that
// ignore SIGTERM (one in a session of its own) that try to move into the
// next match's keeper's process group and connect: none of them gets the
// next match's text, which its own program gets, and none runs 9 s after
// its match was left (those of a killed keeper are gone at once).
TEST_F(HvSessionManagerTest, NothingOfALeftMatchsProgramTakesTheNextMatchsTextOrOutlivesIt)
{
    const std::string d = this->dir.string();
    // a leftover: waits for the next keeper, tries to join its group, then
    // connects and tells what it got; stays until it is ended
    this->Write("leftover.py", "import errno, os, signal, socket, sys, time\n"
                               "d, port = sys.argv[1], int(sys.argv[2])\n"
                               "signal.signal(signal.SIGTERM, signal.SIG_IGN)\n"
                               "while not os.path.exists(d + '/keeper'):\n"
                               "    time.sleep(0.01)\n"
                               "try:\n"
                               "    os.setpgid(0, int(open(d + '/keeper').read()))\n"
                               "    joined = 'joined'\n"
                               "except OSError as e:\n"
                               "    joined = errno.errorcode.get(e.errno, str(e.errno))\n"
                               "while True:\n"
                               "    try:\n"
                               "        s = socket.create_connection(('127.0.0.1', port))\n"
                               "        break\n"
                               "    except OSError:\n"
                               "        time.sleep(0.01)\n"
                               "try:\n"
                               "    got = s.recv(17)\n"
                               "except OSError:\n"
                               "    got = b''\n"
                               "t = '%s/tried.tmp%d' % (d, os.getpid())\n"
                               "open(t, 'w').write(joined + (' got' if b'@SESSION@' in got else ' refused'))\n"
                               "os.rename(t, '%s/tried.%d' % (d, os.getpid()))\n"
                               "while True:\n"
                               "    time.sleep(5)\n");
    this->Write("own.sh", "#!/bin/bash\n"
                          "d='" + d + "'\n"
                          "IFS=: read -r addr port player word <<< \"$1\"\n"
                          "while [ ! -e \"$d/go\" ]; do sleep 0.01; done\n"
                          "exec 3<>\"/dev/tcp/$addr/$port\" || exit 1\n"
                          "head -c 17 <&3 > \"$d/got.tmp\" && mv \"$d/got.tmp\" \"$d/got.$$\"\n"
                          "exec cat <&3 >/dev/null\n");
    this->InstallProgram("own", d + "/own.sh");
    const struct
    {
        const char* name;
        const char* signal;
        /// what the program does after its pids are written: the stopped
        /// keeper is seen stopped before
        const char* before;
        const char* after;
    } cases[] = {
        { "kills its keeper", "KILL", "", "kill -KILL $PPID\n" },
        { "stops its keeper", "STOP",
          "kill -STOP $PPID\nuntil [ $PPID = 1 ] || [ \"$(cut -d' ' -f3 /proc/$PPID/stat)\" = T ]; do :; done\n", "" },
    };
    const int base = 59000 + (int)(getpid() % 1000) * 2;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(this->dir / "keeper");
        std::filesystem::remove(this->dir / "go");
        RemoveProgramsFiles(this->dir);
        const std::string bad = std::string("bad") + c.signal;
        this->Write(bad + ".sh",
                    "#!/bin/bash\n"
                    "d='" + d + "'\n"
                    "IFS=: read -r addr port player word <<< \"$1\"\n"
                    "python3 \"$d/leftover.py\" \"$d\" \"$port\" </dev/null >/dev/null 2>&1 &\n"
                    "pids=\"$$ $!\"\n"
                    "setsid python3 \"$d/leftover.py\" \"$d\" \"$port\" </dev/null >/dev/null 2>&1 &\n"
                    "pids=\"$pids $!\"\n" +
                        c.before + "echo \"$pids\" > \"$d/pids.tmp\" && mv \"$d/pids.tmp\" \"$d/pids.$$\"\n" + c.after +
                        "while :; do sleep 5 & wait $!; done\n");
        this->InstallProgram(bad, d + "/" + bad + ".sh");
        // frames until the file is there (a hang guard of two minutes)
        auto frameUntil = [this](const std::function<bool()>& done) {
            auto start = std::chrono::steady_clock::now();
            while (!done() && std::chrono::steady_clock::now() - start < std::chrono::minutes(2))
            {
                this->Frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return done();
        };
        auto program = [this] {
            for (int i = 0; i < this->manager->GetNumClients(); i++)
            {
                if (2 == this->manager->GetClient(i)->GetPlayer())
                {
                    return this->manager->GetClient(i)->GetProgramProcess();
                }
            }
            return 0;
        };
        auto startMatch = [&](const char* name) {
            this->manager->Reset();
            delete this->slots;
            this->slots = new Net::HvTcpSlots;
            this->slots->SetBasePort(base);
            this->StartFreeplay(Client::HvGameClient::Computer, Client::HvGameClient::ExternalProgram, name);
            return frameUntil([&] { return 0 != program(); });
        };

        // the first match: its program does what it does to its keeper
        ASSERT_TRUE(startMatch(bad.c_str())) << this->log->text;
        const int first = program();
        const int firstKeeper = Platform::ChildGroup(first);
        ASSERT_GT(firstKeeper, 0);
        // in a PID namespace of its own it cannot reach its keeper
        const bool inNamespace = InOwnPidNamespace(firstKeeper);
        const std::filesystem::path pidsFile = this->dir / ("pids." + std::to_string(InnerPid(first)));
        ASSERT_TRUE(frameUntil([&] { return std::filesystem::exists(pidsFile); })) << this->log->text;
        std::vector<int> pids;
        std::istringstream line(this->Read(pidsFile.filename().string()));
        // as each sees itself, which names its file
        std::vector<int> inners;
        for (int pid = 0; line >> pid;)
        {
            inners.push_back(pid);
            pids.push_back(OuterPid(pid));
        }
        ASSERT_EQ(3u, pids.size());
        const bool stops = std::string("STOP") == c.signal;
        if (!stops && !inNamespace)
        {
            ASSERT_TRUE(WaitGone(firstKeeper));
        }
        const auto left = std::chrono::steady_clock::now();
        this->slots->CloseTcpServers();
        this->manager->DeleteClients();

        // the next match: the leftovers still there try first
        ASSERT_TRUE(startMatch("own")) << this->log->text;
        const int second = program();
        const int secondKeeper = Platform::ChildGroup(second);
        ASSERT_GT(secondKeeper, 0);
        this->Write("keeper", std::to_string(secondKeeper));
        for (size_t i = 1; i < pids.size(); i++)
        {
            const std::string tried = "tried." + std::to_string(inners[i]);
            ASSERT_TRUE(frameUntil([&] { return std::filesystem::exists(this->dir / tried) || !Running(pids[i]); }));
            if (std::filesystem::exists(this->dir / tried))
            {
                EXPECT_EQ("EPERM refused", this->Read(tried)) << "leftover " << i;
            }
            else
            {
                EXPECT_TRUE(!stops || inNamespace) << "the stopped keeper's leftover was gone before the next match";
            }
        }
        this->Write("go", "");
        const std::string got = "got." + std::to_string(InnerPid(second));
        ASSERT_TRUE(frameUntil([&] { return std::filesystem::exists(this->dir / got); })) << this->log->text;
        EXPECT_EQ("@SESSION@", this->Read(got).substr(8));
        for (int pid : pids)
        {
            EXPECT_TRUE(WaitGone(pid, LeftOfNine(left))) << pid << " runs 9 s after its match was left";
        }
        EXPECT_TRUE(WaitGone(firstKeeper, LeftOfNine(left)));
        this->slots->CloseTcpServers();
        this->manager->DeleteClients();
        EXPECT_TRUE(WaitGone(second));
    }
}

// A program started through a wrapper that gives it a session of its own
// is refused, and the reason is in the box and on stderr when the
// refusal is made, while the local player still has the turn; when the
// program's turn comes, the match is held, not waited out, and nothing
// is said twice. One that gives it a group of its own is let in and
// handed the match.
TEST_F(HvSessionManagerTest, AProgramInASessionOfItsOwnIsRefusedWithItsReason)
{
    const std::string d = this->dir.string();
    const struct
    {
        const char* wrapper;
        bool refused;
    } cases[] = { { "setsid", true }, { "timeout 600", false } };
    int port = 61000 + (int)(getpid() % 1000) * 2;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.wrapper);
        std::filesystem::remove(this->dir / "got");
        this->host.messages.clear();
        this->log->warnings.clear();
        this->endSent = false;
        this->Write("wrapped.sh", std::string("#!/bin/bash\nexec ") + c.wrapper +
                                      " bash -c 'IFS=: read -r addr port player word <<< \"$1\"; "
                                      "exec 3<>\"/dev/tcp/$addr/$port\" && head -c 17 <&3 > \"$0/got.tmp\" && "
                                      "[ -s \"$0/got.tmp\" ] && mv \"$0/got.tmp\" \"$0/got\"; exec cat <&3 >/dev/null' '" + d + "' \"$1\"\n");
        this->InstallProgram("wrapped", d + "/wrapped.sh");
        this->manager->Reset();
        delete this->slots;
        this->slots = new Net::HvTcpSlots;
        this->slots->SetBasePort(port);
        this->StartFreeplay(Client::HvGameClient::LocalPlayer, Client::HvGameClient::ExternalProgram, "wrapped");
        // frames until it is done; the local player ends its move when it may
        auto frameUntil = [this](bool endMove, const std::function<bool()>& done) {
            auto start = std::chrono::steady_clock::now();
            while (!done() && std::chrono::steady_clock::now() - start < std::chrono::minutes(2))
            {
                if (endMove)
                {
                    this->LocalPlayerEndsMove();
                }
                this->Frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return done();
        };
        if (c.refused)
        {
            ASSERT_TRUE(frameUntil(false, [&] { return !this->host.messages.empty(); })) << this->log->text;
            EXPECT_EQ(1, this->manager->GetCurrentPlayer());
            EXPECT_NE(HvSessionManager::Held, this->manager->GetTurnState());
            // in the player's language, the reason too
            const std::string said = "Das Gegnerprogramm von Spieler 2 wurde abgewiesen: das Programm läuft in einer "
                                     "eigenen Sitzung (wie unter setsid) und wurde nicht eingelassen.";
            EXPECT_EQ(said, this->host.messages.back());
            EXPECT_EQ(said + "\n", this->log->warnings);
            EXPECT_TRUE(frameUntil(true, [&] { return HvSessionManager::Held == this->manager->GetTurnState(); }))
                << this->log->text;
            EXPECT_EQ(2, this->manager->GetCurrentPlayer());
            EXPECT_EQ(1u, this->host.messages.size());
            EXPECT_EQ(said + "\n", this->log->warnings);
            EXPECT_FALSE(std::filesystem::exists(this->dir / "got")) << "the program got the match";
        }
        else
        {
            ASSERT_TRUE(frameUntil(true, [&] { return std::filesystem::exists(this->dir / "got"); })) << this->log->text;
            EXPECT_EQ("@SESSION@", this->Read("got").substr(8));
            EXPECT_EQ("", this->log->warnings);
            EXPECT_TRUE(this->host.messages.empty());
        }
        this->LeaveTheProgram();
    }
}

// A program in the folder that cannot be started is named with the
// reason, the call that failed and its error, in the box and on stderr in
// the player's language, and the match waits.
TEST_F(HvSessionManagerTest, AProgramThatCannotStartSaysWhy)
{
    const struct
    {
        const char* text;
        int mode;
        const char* why;
    } cases[] = {
        { "#!/bin/sh\nexit 0\n", 0644, "execv: Permission denied" },
        { "#!/halvane/no/shell\n", 0755, "execv: No such file or directory" },
    };
    const int base = 63000 + (int)(getpid() % 1000) * 2;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        this->host.messages.clear();
        this->log->warnings.clear();
        this->Write("broken", c.text);
        this->InstallProgram("broken", (this->dir / "broken").string());
        chmod((this->dir / "Halvane/profiles/tester/export/ai/broken").c_str(), c.mode);
        this->manager->Reset();
        delete this->slots;
        this->slots = new Net::HvTcpSlots;
        this->slots->SetBasePort(base);
        this->StartFreeplay(Client::HvGameClient::Computer, Client::HvGameClient::ExternalProgram, "broken");
        const auto start = std::chrono::steady_clock::now();
        while (HvSessionManager::Held != this->manager->GetTurnState() &&
               std::chrono::steady_clock::now() - start < std::chrono::minutes(2))
        {
            this->Frame();
        }
        EXPECT_EQ(HvSessionManager::Held, this->manager->GetTurnState());
        const std::string said = std::string("Das Gegnerprogramm 'broken' konnte nicht gestartet werden: ") + c.why + ".";
        ASSERT_EQ(1u, this->host.messages.size()) << this->log->text;
        EXPECT_EQ(said, this->host.messages.back());
        EXPECT_EQ(said + "\n", this->log->warnings);
        EXPECT_TRUE(this->ProgramIds().empty());
        this->slots->CloseTcpServers();
        this->manager->DeleteClients();
    }
}

// A port that another program holds is named in the box and on stderr,
// with the reason, and the match waits.
TEST_F(HvSessionManagerTest, APortInUseIsNamedWithItsReason)
{
    this->Write("idle.sh", "#!/bin/sh\nexit 0\n");
    this->InstallProgram("idle", (this->dir / "idle.sh").string());
    const int base = 57000 + (int)(getpid() % 1000) * 2;
    int holder = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(holder, 0);
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_port = htons((uint16_t)(base + 1));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(holder, (sockaddr*)&at, sizeof(at)));
    ASSERT_EQ(0, listen(holder, 1));
    this->slots = new Net::HvTcpSlots;
    this->slots->SetBasePort(base);
    this->StartFreeplay(Client::HvGameClient::Computer, Client::HvGameClient::ExternalProgram, "idle");
    auto start = std::chrono::steady_clock::now();
    while (HvSessionManager::Held != this->manager->GetTurnState() &&
           std::chrono::steady_clock::now() - start < std::chrono::minutes(2))
    {
        this->Frame();
    }
    close(holder);
    EXPECT_EQ(HvSessionManager::Held, this->manager->GetTurnState());
    const std::string port = std::to_string(base + 1);
    ASSERT_FALSE(this->host.messages.empty());
    EXPECT_EQ("Für das Gegnerprogramm von Spieler 2 konnte kein Server geöffnet werden, Port " + port +
                  ": address already in use.",
              this->host.messages.back());
    EXPECT_EQ("No server for the opponent program of player 2 could be opened on port " + port +
                  ": address already in use.\n",
              this->log->warnings);
    EXPECT_EQ(nullptr, this->slots->GetServer(2));
}

// The program's own host in a new profile named with a blank: the sample
// program copied into that profile's "export/ai/" and chosen for player 2
// starts and plays two turns.
TEST_F(HvSessionManagerTest, TheSampleProgramOfANewProfilePlaysWithTheProgramsHost)
{
    std::string program = TestSupport::SourceDir() + "/data/ai/hvopponent";
    if (!std::filesystem::exists(program))
    {
        GTEST_SKIP() << "the sample program is not built";
    }
    Ptr<Loader::UserProfile> profile = Loader::UserProfile::Create();
    ASSERT_TRUE(profile->SetName("Anna Lee"));
    Loader::UserProfile::SetCurrent(profile);
    this->InstallProgram("hvopponent", program, "Anna Lee");
    this->manager->SetHost(0);
    this->PlayTheSampleProgram(3);
    EXPECT_EQ(std::string::npos, this->log->text.find("not in the local program folder"));
    Loader::UserProfile::SetCurrent(0);
}
} // namespace

//------------------------------------------------------------------------------
//  A hostile opponent program: the test plays the program's end of the
//  link itself, on 127.0.0.1, after an idle stand-in has been started.
namespace
{
class HostileProgramTest : public HvSessionManagerTest
{
protected:
    /// starts the local player against the program and plays the local
    /// player's move; true once the program end holds the match text
    bool HandOverToPeer()
    {
        this->Write("idle.sh", "#!/bin/sh\nexit 0\n");
        this->InstallProgram("idle", (this->dir / "idle.sh").string());
        this->slots = new Net::HvTcpSlots;
        this->slots->SetBasePort(51000 + (int)(getpid() % 1000) * 2);
        this->StartFreeplay(Client::HvGameClient::LocalPlayer, Client::HvGameClient::ExternalProgram, "idle");
        auto start = std::chrono::steady_clock::now();
        // the minutes only guard against a hang
        while (std::chrono::steady_clock::now() - start < std::chrono::minutes(2))
        {
            this->LocalPlayerEndsMove();
            this->Frame();
            Net::HvTcpServer* server = this->slots->GetServer(2);
            if (server && server != this->takenOver)
            {
                // the test takes the started program's place at the door
                server->SetProgramSession((int)getsid(0));
                this->takenOver = server;
            }
            if (!this->peer.IsConnected() && server)
            {
                this->peer.Connect("127.0.0.1", server->GetPort());
            }
            zString message;
            if (this->peer.IsConnected() && this->peer.Receive(message, 5))
            {
                std::string text = Str(message);
                if (0 == text.rfind("@SESSION@", 0))
                {
                    this->handedOver = text.substr(9);
                    return HvSessionManager::ReceiveMove == this->manager->GetTurnState();
                }
            }
        }
        return false;
    }
    /// the program's answer: the match handed over, changed, and a move of
    /// the given player appended
    /// `builds`: build commands of "A" at the tiles 0, 1, ... ahead of the end
    std::string Answer(const std::function<void(HvSession&)>& change, int player = 2, int turnOffset = 0,
                       int endActions = 0, int builds = 0)
    {
        HvSession s;
        EXPECT_EQ(0, s.Read(Z(this->handedOver)));
        HvGameMove move;
        move.SetVersion(1);
        move.SetPlayer(player);
        move.SetTurnNumber(s.GetLastMove(-1).GetTurnNumber() + turnOffset);
        for (int i = 0; i < endActions; i++)
        {
            HvCommand c;
            c.Parse("C5P0262P0263");
            move.AddCommand(c);
        }
        for (int i = 0; i < builds; i++)
        {
            HvCommand c;
            c.Set(HvCommand::Produce, i, i, -1, "A");
            move.AddCommand(c);
        }
        HvCommand end;
        end.SetType(HvCommand::EndMove);
        move.AddCommand(end);
        change(s);
        s.AddMove(move);
        return "2@SESSION@" + Str(s.Write());
    }
    /// frames until the log holds the text or the state leaves ReceiveMove
    bool FramesUntilLogged(const std::string& text, int ms = 120000)
    {
        auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(ms))
        {
            this->Frame();
            if (std::string::npos != this->log->text.find(text))
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    Net::HvClient peer;
    std::string handedOver;
    Net::HvTcpServer* takenOver = 0;
};
} // namespace

// The answer supplies the program's move only: answers that rewrite the
// match, add more than one move or a move beyond the rules are dropped, and
// of an answer that renames the players only the move is taken.
TEST_F(HostileProgramTest, AnswersSupplyTheMoveOnly)
{
    ASSERT_TRUE(this->HandOverToPeer());
    const HvGameMove ownMove = this->manager->GetSession().GetLastMove(1);
    ASSERT_GE(ownMove.GetTurnNumber(), 0);
    struct
    {
        const char* why;
        std::string answer;
    } refused[] = {
        { "rewrites an earlier move", this->Answer([](HvSession& s) { s.GetTurns()[0].GetMove(0).SetVersion(2); }) },
        { "is another match", this->Answer([](HvSession& s) { s.SetSessionId("0d1a9c2e-4f50-4b6e-9c3a-7e21f0b4d5c8"); }) },
        { "adds a move of another player", this->Answer([](HvSession&) {}, 1) },
        { "adds a move of a wrong turn", this->Answer([](HvSession&) {}, 2, 5) },
        { "adds more than one move",
          this->Answer([&](HvSession& s) {
              HvGameMove extra;
              extra.SetPlayer(2);
              extra.SetTurnNumber(ownMove.GetTurnNumber());
              s.AddMove(extra);
          }) },
        // one unit attacking 240 times: told to the player
        { "is dropped: command 2 of the move of player 2", this->Answer([](HvSession&) {}, 2, 0, 240) },
        // builds at 10,000 tiles, each named once: the map gives player 2 a
        // few bases, so the first that is none of them is refused
        { "is more than the map allows in one move (not_base)", this->Answer([](HvSession&) {}, 2, 0, 0, 10000) },
    };
    for (auto& r : refused)
    {
        this->host.messages.clear();
        ASSERT_TRUE(this->peer.Send(Z(r.answer)));
        EXPECT_TRUE(this->FramesUntilLogged(r.why)) << r.why;
        EXPECT_EQ(HvSessionManager::ReceiveMove, this->manager->GetTurnState()) << r.why;
        EXPECT_EQ(-1, this->manager->GetSession().GetLastMove(2).GetTurnNumber()) << r.why;
        const bool told = std::string(r.why).find("is dropped: command 2") == 0 ||
                          std::string(r.why).find("more than the map") != std::string::npos;
        EXPECT_EQ(told ? std::vector<std::string>{ "kiInvalidMove" } : std::vector<std::string>{},
                  this->host.messages)
            << r.why;
    }
    // renamed players and another map name: only the move is taken
    const zString mapName = this->manager->GetSession().GetMapName();
    ASSERT_TRUE(this->peer.Send(Z(this->Answer([](HvSession& s) {
        s.GetClientSetups()[0].SetName("Mallory");
        s.GetClientSetups()[1].SetName("Mallory");
        s.SetMapName("elsewhere");
    }))));
    EXPECT_TRUE(this->FramesUntilLogged("Session received."));
    // kept only once it has been played without a refusal
    EXPECT_TRUE(this->manager->IsReceivedMoveUnplayed());
    const HvSession& match = this->manager->GetSession();
    EXPECT_EQ(ownMove, this->manager->GetSession().GetLastMove(1));
    HvGameMove theirs = this->manager->GetSession().GetLastMove(2);
    ASSERT_EQ(1, theirs.GetNumCommands());
    EXPECT_EQ(HvCommand::EndMove, theirs.GetCommand(0).GetType());
    EXPECT_EQ("Ann", Str(match.GetClientSetups()[0].GetPlayerName()));
    EXPECT_EQ("Bob", Str(match.GetClientSetups()[1].GetPlayerName()));
    EXPECT_EQ(Str(mapName), Str(match.GetMapName()));
    this->Frame();
    this->Frame();
    EXPECT_FALSE(this->manager->IsReceivedMoveUnplayed()) << "played, the move is kept with the match";
}

// End tags outside every element close nothing: an answer that opens with
// them and then nests deep (inside the answer's length and element limits)
// is refused unparsed on the answer reader's thread; the match stays as it
// was and a proper answer after it is taken.
TEST_F(HostileProgramTest, DeepAnswersAreRefusedAndTheMatchGoesOn)
{
    ASSERT_TRUE(this->HandOverToPeer());
    const HvGameMove ownMove = this->manager->GetSession().GetLastMove(1);
    const int strays[] = { 1800, 19800 };
    const int depths[] = { 2000, 19990 };
    for (int k = 0; k < 2; k++)
    {
        std::string answer = "2@SESSION@";
        for (int i = 0; i < strays[k]; i++)
        {
            answer += "</x>";
        }
        for (int i = 0; i < depths[k]; i++)
        {
            answer += "<a>";
        }
        this->log->text.clear();
        ASSERT_TRUE(this->peer.Send(Z(answer)));
        EXPECT_TRUE(this->FramesUntilLogged("did not read")) << this->log->text;
        EXPECT_EQ(HvSessionManager::ReceiveMove, this->manager->GetTurnState());
        EXPECT_EQ(-1, this->manager->GetSession().GetLastMove(2).GetTurnNumber());
        EXPECT_EQ(ownMove, this->manager->GetSession().GetLastMove(1));
    }
    ASSERT_TRUE(this->peer.Send(Z(this->Answer([](HvSession&) {}))));
    EXPECT_TRUE(this->FramesUntilLogged("Session received."));
    EXPECT_EQ(ownMove, this->manager->GetSession().GetLastMove(1));
    EXPECT_GE(this->manager->GetSession().GetLastMove(2).GetTurnNumber(), 0);
}

// A program that takes the match and never answers holds the match after
// its move's time limit, and the player is told.
TEST_F(HostileProgramTest, SilentProgramIsReportedWithinItsLimit)
{
    this->manager->SetProgramMoveTimeout(0.3);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(this->HandOverToPeer());
    while (HvSessionManager::Held != this->manager->GetTurnState() &&
           std::chrono::steady_clock::now() - start < std::chrono::minutes(2))
    {
        this->Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(HvSessionManager::Held, this->manager->GetTurnState());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    ASSERT_FALSE(this->host.messages.empty());
    EXPECT_EQ("The opponent program of player 2 did not answer in time.", this->host.messages.back());
}

// A well-formed answer of 16 MB is refused by its length before its text
// is taken in: the memory stays bounded, and the match is held as for a
// silent program.
TEST_F(HostileProgramTest, HugeAnswerCostsNoMoreThanAFrame)
{
    std::string huge = "2@SESSION@<?xml version=\"1.0\"?><Session>";
    while (huge.size() < 16u * 1024 * 1024 - 16)
    {
        huge += "<a/>";
    }
    huge += "</Session>";
    const std::string framed = Str(Net::HvTcpServer::FormatLength((int)huge.size())) + huge;
    huge.clear();
    huge.shrink_to_fit();
    this->manager->SetProgramMoveTimeout(5.0);
    ASSERT_TRUE(this->HandOverToPeer());
    const size_t before = Platform::ProcessResidentBytes(getpid());
    std::thread sender([&] { this->peer.SendRaw(framed.data(), (int)framed.size()); });
    // the minute only guards against a hang
    auto start = std::chrono::steady_clock::now();
    while (HvSessionManager::Held != this->manager->GetTurnState() &&
           std::chrono::steady_clock::now() - start < std::chrono::minutes(1))
    {
        this->Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // a sender still blocked ends with the server's connections
    this->slots->CloseTcpServers();
    sender.join();
    EXPECT_NE(std::string::npos, this->log->text.find("the message is too long"));
    // refused by its header: the memory shows the text was never taken in
    EXPECT_EQ(HvSessionManager::Held, this->manager->GetTurnState());
    EXPECT_LT(Platform::ProcessResidentBytes(getpid()), before + (64u << 20));
    EXPECT_EQ(-1, this->manager->GetSession().GetLastMove(2).GetTurnNumber());
}

}  // namespace hvsessionmanager_test
