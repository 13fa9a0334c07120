//------------------------------------------------------------------------------
//  aiselfplay_test.cc
//
//  The built-in computer opponent plays itself on every bundled map. After
//  every move the session it hands back must read back with code 0, every
//  command of its move must replay on an independent model without
//  refusal, and a decided match gives a move of the end command alone.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <chrono>
#include "game/clients/ai/hvsectormap.h"
#include "game/clients/hvaiclient.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/gamekernel/hvmapmodel.h"
#include "tests/game/hvbundledmatch.h"
#include "tests/support/coreserver.h"

using namespace BundledMatch;

namespace
{
#if defined(__SANITIZE_ADDRESS__)
const bool kSanitized = true;
#else
const bool kSanitized = false;
#endif

/// whether a side still has a headquarters and a unit, as the model shows it
bool
SideAlive(HvMapModel& model, int player)
{
    int saved = model.ownPlayer;
    model.ownPlayer = player;
    bool alive = !model.GetUnits(1, 0, 0).IsEmpty() &&
                 (model.GetBuildings(0, 3, 0).IsEmpty() || !model.GetBuildings(1, 3, 0).IsEmpty());
    model.ownPlayer = saved;
    return alive;
}

struct Outcome
{
    std::string lastText;
    int moves = 0;
    int commands = 0;
    int winner = 0;
};

/// play up to `rounds` rounds; failures are reported through gtest
Outcome
PlayMatch(const std::string& mapFile, int rounds)
{
    Outcome out;
    HvSession session;
    EXPECT_TRUE(MakeSession(session, mapFile, 3, 3));
    Client::HvAiClient clients[2];
    clients[0].SetPlayer(1);
    clients[1].SetPlayer(2);

    // the referee: an independent model that plays each move as it comes
    HvSession refSession;
    EXPECT_TRUE(MakeSession(refSession, mapFile, 3, 3));
    HvMapModel ref;
    ref.SetThreatsEnabled(false);
    ref.ownPlayer = 1;
    EXPECT_EQ(0, ref.Init(refSession));

    int player = 1;
    for (int n = 0; n < rounds * 2 && 0 == out.winner; n++)
    {
        Client::HvAiClient& c = clients[player - 1];
        zString text = session.Write();
        EXPECT_EQ(0, c.ReadSession(text));
        bool decided = !SideAlive(ref, 1) || !SideAlive(ref, 2);
        int calls = 0;
        while (!c.ComputeMove(zString()) && calls < 100) calls++;
        EXPECT_EQ(5, calls) << mapFile << " move " << n;
        zString back = c.WriteSession();
        HvSession next;
        int code = next.Read(back);
        EXPECT_EQ(0, code) << mapFile << " move " << n;
        if (0 != code) break;

        HvGameMove move = next.GetLastMove(-1);
        EXPECT_EQ(player, move.GetPlayer());
        EXPECT_GT(move.GetNumCommands(), 0);
        if (move.GetNumCommands() > 0)
        {
            EXPECT_EQ(HvCommand::EndMove, move.GetCommand(move.GetNumCommands() - 1).GetType());
        }
        if (decided)
        {
            EXPECT_EQ(1, move.GetNumCommands()) << mapFile << ": a decided match gives the end command alone";
        }
        // the referee plays the move as the replay would
        if (next.GetNumTurns() > 1)
        {
            ref.RepairUnits(player);
            ref.CollectIncome(player);
        }
        for (int i = 0; i < move.GetNumCommands(); i++)
        {
            const HvCommand& cmd = move.GetCommand(i);
            EXPECT_EQ(0, ref.Execute(cmd, player))
                << mapFile << " move " << n << " command " << i << ": " << Str(cmd.ToString());
        }
        ref.FinishMove(player);
        out.moves++;
        out.commands += move.GetNumCommands();
        if (decided)
        {
            out.winner = SideAlive(ref, 1) ? 1 : 2;
        }
        if (next.IsTurnComplete())
        {
            HvGameTurn t;
            t.SetTurnNumber(next.GetNumTurns() + 1);
            next.GetTurns().Append(t);
        }
        session = next;
        player = 3 - player;
        if (::testing::Test::HasFailure()) break;
    }
    out.lastText = Str(session.Write());
    ref.Clear();
    return out;
}

/// the clients log through the console
class AiSelfPlay : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override { TestSupport::OpenCoreServer(); }
    void TearDown() override { TestSupport::ReleaseCoreServer(); }
};

class AiSelfPlayRepeat : public AiSelfPlay
{
};

} // namespace

//------------------------------------------------------------------------------
TEST_P(AiSelfPlay, PlaysLegalMovesToTheEnd)
{
    // the largest map is slow under the sanitizers: fewer rounds there
    int rounds = 100;
    if (kSanitized && GetParam().find("05_") == 0) rounds = 30;
    auto start = std::chrono::steady_clock::now();
    Outcome o = PlayMatch(GetParam(), rounds);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(o.commands, o.moves) << "the opponent never did anything";
    printf("%s: %d moves, %d commands, winner %d, %.2f s\n", GetParam().c_str(), o.moves, o.commands, o.winner, s);
}

INSTANTIATE_TEST_SUITE_P(Maps, AiSelfPlay, ::testing::ValuesIn(MapFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string n = info.param.substr(0, info.param.find('.'));
                             for (char& ch : n)
                                 if (!isalnum((unsigned char)ch)) ch = '_';
                             return n;
                         });

//------------------------------------------------------------------------------
TEST_F(AiSelfPlayRepeat, SameMatchGivesTheSameText)
{
    Outcome a = PlayMatch("02_crossroads_1.xml", 10);
    Outcome b = PlayMatch("02_crossroads_1.xml", 10);
    EXPECT_EQ(a.lastText, b.lastText);
}
