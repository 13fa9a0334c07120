//------------------------------------------------------------------------------
//  hvgameclient_test.cc
//  The player clients: reading and handing back the session, the local
//  player's command protocol, the computer opponent's step machine and the
//  creation of clients from the client setups.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "game/clients/hvaiclient.h"
#include "game/clients/hvgameclient.h"
#include "game/gamekernel/hvgameturn.h"
#include "tests/game/hvmapmodelfixture.h"
#include "tests/support/coreserver.h"

// kept to this file: the test files are compiled in batches
namespace hvgameclient_test
{

using namespace HvModelTest;

namespace
{
/// a small match with turn 1 open; the clients log through the console
class GameClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The core server has to be open before any client runs, since the clients write to its
        // console.
        TestSupport::OpenCoreServer();
        FillSession(this->session, Plain(6, 6), "0H1-35H2-7B1", "1A1-2B1-34A2-33B2", "7*AB");
        HvGameTurn first;
        first.SetTurnNumber(1);
        // Turn 1 is appended without moves, so a client that reads this session finds an open turn
        // to store its move in.
        this->session.GetTurns().Append(first);
    }
    void TearDown() override { TestSupport::ReleaseCoreServer(); }
    // Clients get the session as text and work on their own copy. What they do is seen through
    // GetSession() or WriteSession(), not in this member.
    zString Text() const { return this->session.Write(); }

    HvSession session;
};

class FakeHost : public Client::HvClientHost
{
public:
    // The answers 2 and 4 differ from the types 1 and 3 that the session's own setups give, so a
    // test can tell which source was used.
    int GetFreeplayClientType(int slot) override { return 0 == slot ? 2 : 4; }
    // The prefix makes it visible that a program path went through the host.
    zString ResolveProgramPath(const zString& path) override { return zString("/opt/ai/") + path; }
};

HvGameMove
LastMoveOf(HvSession& s, int player)
{
    return s.GetLastMove(player);
}
} // namespace

//------------------------------------------------------------------------------
TEST_F(GameClientTest, ReadSessionAndWriteSessionOnce)
{
    Client::HvRemotePlayerClient c;
    c.SetPlayer(2);
    EXPECT_EQ(-1, c.ReadSession(zString()));
    EXPECT_FALSE(c.IsMoveReady());
    EXPECT_FALSE(c.ComputeMove(zString()));

    // This is well-formed XML but no complete session, and it is refused like broken text.
    EXPECT_NE(0, c.ReadSession("<Session/>"));
    EXPECT_FALSE(c.IsMoveReady());

    ASSERT_EQ(0, c.ReadSession(this->Text()));
    EXPECT_TRUE(c.IsMoveReady());
    // The remote player's client has nothing to work out: one call without a command reports the
    // move as done.
    EXPECT_TRUE(c.ComputeMove(zString()));
    EXPECT_EQ(2, c.GetCurrentMove().GetPlayer());
    EXPECT_EQ(1, c.GetCurrentMove().GetTurnNumber());
    zString back = c.WriteSession();
    // The text comes back unchanged, so this client adds nothing to the session on its own.
    EXPECT_EQ(Str(this->Text()), Str(back));
    // Handing back the session uses it up. A second call gives an empty text, and the client
    // computes nothing more until it reads again.
    EXPECT_TRUE(c.WriteSession().IsEmpty());
    EXPECT_FALSE(c.ComputeMove(zString()));

    // a failed read after a good one leaves the client not ready
    ASSERT_EQ(0, c.ReadSession(this->Text()));
    EXPECT_NE(0, c.ReadSession("not xml"));
    EXPECT_FALSE(c.IsMoveReady());
}

//------------------------------------------------------------------------------
TEST_F(GameClientTest, LocalPlayerBuildsTheMoveFromCommandTexts)
{
    Client::HvLocalPlayerClient c;
    c.SetPlayer(1);
    ASSERT_EQ(0, c.ReadSession(this->Text()));

    // One client runs through all rows, so commands is the running total. A text that is refused
    // leaves it as it was; one that parses adds 1, even after the move was ended.
    struct { const char* text; bool done; int commands; } steps[] = {
        { "", false, 0 },            // nothing
        { "X1P0001", false, 0 },     // not a command
        { "C", false, 0 },           // does not parse
        { "C1P0001P0008", false, 1 },
        { "C9", true, 2 },           // ends the move: stored in the newest turn
        { "C2P0008", false, 3 },
        { "C9", true, 4 },           // stored again over the same move
        { "C9P0001", false, 5 },     // an end command, but not the exact text
    };
    ::testing::internal::CaptureStdout();
    for (const auto& s : steps)
    {
        EXPECT_EQ(s.done, c.ComputeMove(s.text)) << s.text;
        EXPECT_EQ(s.commands, c.GetCurrentMove().GetNumCommands()) << s.text;
    }
    std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("COMPUTE COMMAND FAILD\n")) << log;
    EXPECT_NE(std::string::npos, log.find("COMPUTE COMMAND\n")) << log;
    EXPECT_NE(std::string::npos, log.find("MOVE ADDED TO TURN\n")) << log;
    HvGameTurn* turn = c.GetSession().GetLastTurn();
    ASSERT_NE(nullptr, turn);
    // "C9" was given twice, yet the turn holds one move: the second time replaced the first.
    ASSERT_EQ(1, turn->GetNumMoves());
    // The client's current move has five commands by now, but the stored one has four, because
    // "C9P0001" did not store it again.
    EXPECT_EQ(4, turn->GetMove(0).GetNumCommands());
    EXPECT_EQ("C9", Str(turn->GetMove(0).GetCommand(3).ToString()));
}

TEST_F(GameClientTest, PendingCommandsAreFedInOrder)
{
    Client::HvLocalPlayerClient c;
    c.SetPlayer(1);
    ASSERT_EQ(0, c.ReadSession(this->Text()));
    EXPECT_FALSE(Client::FeedCommands(c, zString()));
    // The commands are separated by @, and the empty piece between two of them is skipped, so this
    // text adds two commands.
    EXPECT_FALSE(Client::FeedCommands(c, "C1P0001P0008@@C2P0008"));
    EXPECT_EQ(2, c.GetCurrentMove().GetNumCommands());
    // the end of the move stops the feeding
    EXPECT_TRUE(Client::FeedCommands(c, "C9@C2P0002"));
    // Two commands from the first text and "C9" make three; "C2P0002" behind the end of the move
    // is never fed.
    EXPECT_EQ(3, c.GetCurrentMove().GetNumCommands());
    zString back = c.WriteSession();
    HvSession s;
    ASSERT_EQ(0, s.Read(back));
    HvGameMove m = s.GetLastMove(1);
    ASSERT_EQ(3, m.GetNumCommands());
    EXPECT_EQ("C1P0001P0008", Str(m.GetCommand(0).ToString()));
    EXPECT_EQ("C9", Str(m.GetCommand(2).ToString()));
}

TEST_F(GameClientTest, LocalPlayerWithoutATurnOpensOne)
{
    // With no turn in the session there is no place to store a move, so ending one has to open a
    // turn first.
    this->session.GetTurns().Clear();
    Client::HvLocalPlayerClient c;
    c.SetPlayer(1);
    ASSERT_EQ(0, c.ReadSession(this->Text()));
    EXPECT_TRUE(c.ComputeMove("C9"));
    EXPECT_EQ(1, c.GetSession().GetNumTurns());
}

//------------------------------------------------------------------------------
TEST_F(GameClientTest, LocalPlayerFinishMovePassesTheTurn)
{
    Client::HvLocalPlayerClient c;
    c.SetPlayer(1);
    EXPECT_TRUE(c.FinishMove().IsEmpty()) << "no session yet";
    ASSERT_EQ(0, c.ReadSession(this->Text()));
    // No command was given before, so FinishMove() supplies the end command itself, and the move
    // read back holds just that one.
    zString text = c.FinishMove();
    ASSERT_FALSE(text.IsEmpty());
    HvSession back;
    ASSERT_EQ(0, back.Read(text));
    EXPECT_EQ(2, back.GetCurrentPlayer());
    HvGameMove m = LastMoveOf(back, 1);
    ASSERT_EQ(1, m.GetNumCommands());
    EXPECT_EQ(HvCommand::EndMove, m.GetCommand(0).GetType());

    // a move with commands closes once per read
    Client::HvLocalPlayerClient d;
    d.SetPlayer(1);
    ASSERT_EQ(0, d.ReadSession(this->Text()));
    // The result is of no interest here; the call only puts a command into the move that
    // FinishMove() then closes.
    d.ComputeMove("C1P0001P0008");
    EXPECT_FALSE(d.FinishMove().IsEmpty());
    // The first call used up the session that was read, so there is nothing left to close.
    EXPECT_TRUE(d.FinishMove().IsEmpty());
}

//------------------------------------------------------------------------------
TEST_F(GameClientTest, ComputerNeverStartsWithoutASession)
{
    Client::HvAiClient c;
    c.SetPlayer(2);
    EXPECT_EQ(Client::HvGameClient::Computer, c.GetClientType());
    // Ten calls are more than the six a whole move takes, so a step machine that advanced without
    // a session would show it here.
    for (int i = 0; i < 10; i++)
    {
        EXPECT_FALSE(c.ComputeMove(zString()));
        EXPECT_FALSE(c.HasSectorMap());
    }
    EXPECT_EQ(-1, c.ReadSession(zString()));
    EXPECT_FALSE(c.ComputeMove(zString()));
    // Step -1 means that no move has been started, and neither the calls nor the failed read
    // change that.
    EXPECT_EQ(-1, c.GetStep());
}

TEST_F(GameClientTest, ComputerMoveTakesSixCalls)
{
    // player 1 has moved in turn 1; the computer plays player 2
    HvGameMove first;
    first.SetTurnNumber(1);
    first.SetPlayer(1);
    HvCommand end;
    end.SetType(HvCommand::EndMove);
    first.AddCommand(end);
    // Player 1's move has to be in the session before its text is read below, since the client
    // sees only that text.
    this->session.AddMove(first);

    Client::HvAiClient c;
    c.SetPlayer(2);
    ASSERT_EQ(0, c.ReadSession(this->Text()));
    for (int i = 1; i <= 5; i++)
    {
        EXPECT_FALSE(c.ComputeMove(zString())) << "call " << i;
        // The sector map is there from the second call to the fifth, and the sixth, which finishes
        // the move, gives it up.
        EXPECT_EQ(i >= 2, c.HasSectorMap()) << "call " << i;
    }
    EXPECT_TRUE(c.ComputeMove(zString()));
    EXPECT_FALSE(c.HasSectorMap());
    // The end of the move is reported once; a further call does not start another.
    EXPECT_FALSE(c.ComputeMove(zString()));

    const HvGameMove& m = c.GetCurrentMove();
    EXPECT_EQ(1, m.GetTurnNumber());
    EXPECT_EQ(2, m.GetPlayer());
    ASSERT_GT(m.GetNumCommands(), 0);
    EXPECT_EQ(HvCommand::EndMove, m.GetCommand(m.GetNumCommands() - 1).GetType());

    zString text = c.WriteSession();
    EXPECT_TRUE(c.WriteSession().IsEmpty());
    HvSession back;
    ASSERT_EQ(0, back.Read(text));
    ASSERT_EQ(1, back.GetNumTurns());
    // Turn 1 now holds a move of each player, so it is complete and no second turn was opened.
    EXPECT_TRUE(back.IsTurnComplete());
    EXPECT_TRUE(back.GetLastMove(2) == m);
}

//------------------------------------------------------------------------------
TEST_F(GameClientTest, ClientsAreMadeFromTheSetups)
{
    FakeHost host;
    Util::Array<Client::HvGameClient*> clients;
    // In a match that is not remote the types come from the session's setups, although the host
    // would answer 2 and 4.
    Client::CreateClients(this->session, host, clients);
    ASSERT_EQ(2, clients.Size());
    EXPECT_EQ(1, clients[0]->GetClientType());
    EXPECT_EQ(1, clients[0]->GetPlayer());
    EXPECT_EQ(3, clients[1]->GetClientType());
    EXPECT_EQ(2, clients[1]->GetPlayer());
    // The array holds plain pointers and the caller owns the clients, so they are deleted one by
    // one before the array is emptied for the next round.
    for (int i = 0; i < clients.Size(); i++) delete clients[i];
    clients.Clear();

    // a remote match takes the types of the free-play settings
    this->session.SetSessionType("Remote");
    this->session.GetClientSetups()[1].SetExternalProgram("bot");
    Client::CreateClients(this->session, host, clients);
    ASSERT_EQ(2, clients.Size());
    EXPECT_EQ(2, clients[0]->GetClientType());
    EXPECT_EQ(4, clients[1]->GetClientType());
    EXPECT_EQ("/opt/ai/bot", Str(clients[1]->GetExternalProgram()));
    // Making the client only notes the program's path; the program itself is not started yet.
    EXPECT_FALSE(clients[1]->IsProgramStarted());
    for (int i = 0; i < clients.Size(); i++) delete clients[i];

    // 0 and 5 lie just outside the types 1 to 4, and for them no client is made.
    EXPECT_EQ(nullptr, Client::CreateClient(0));
    EXPECT_EQ(nullptr, Client::CreateClient(5));
}

}  // namespace hvgameclient_test
