//------------------------------------------------------------------------------
//  ai_berlin_selfplay_test.cc
//
//  The alternative computer opponent plays the built-in one on every
//  bundled map. Every session handed back must read back, every command of
//  every move must replay on an independent model without refusal, every
//  move ends with the end command, and the same match gives the same text.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <chrono>
#include "game/clients/ai/ai_berlin/hvaiclient_berlin.h"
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

struct Outcome
{
    std::string lastText;
    int moves = 0;
    /// commands other than the end command, per player
    int actions[3] = { 0, 0, 0 };
};

/// play `rounds` rounds, the alternative opponent as altPlayer
Outcome
PlayMatch(const std::string& mapFile, int rounds, int altPlayer)
{
    Outcome out;
    HvSession session;
    EXPECT_TRUE(MakeSession(session, mapFile, 3, 3));
    Client::HvAiClient_Berlin alt;
    Client::HvAiClient builtIn;
    alt.SetPlayer(altPlayer);
    builtIn.SetPlayer(3 - altPlayer);

    HvSession refSession;
    EXPECT_TRUE(MakeSession(refSession, mapFile, 3, 3));
    HvMapModel ref;
    ref.SetThreatsEnabled(false);
    ref.ownPlayer = 1;
    EXPECT_EQ(0, ref.Init(refSession));

    int player = 1;
    for (int n = 0; n < rounds * 2; n++)
    {
        Client::HvGameClient& c = (player == altPlayer) ? (Client::HvGameClient&)alt : builtIn;
        EXPECT_EQ(0, c.ReadSession(session.Write()));
        int calls = 0;
        while (!c.ComputeMove(zString()) && calls < 100) calls++;
        EXPECT_EQ(5, calls) << mapFile << " move " << n;
        HvSession next;
        int code = next.Read(c.WriteSession());
        EXPECT_EQ(0, code) << mapFile << " move " << n;
        if (0 != code) break;

        HvGameMove move = next.GetLastMove(-1);
        EXPECT_EQ(player, move.GetPlayer());
        EXPECT_GT(move.GetNumCommands(), 0);
        if (move.GetNumCommands() > 0)
        {
            EXPECT_EQ(HvCommand::EndMove, move.GetCommand(move.GetNumCommands() - 1).GetType());
        }
        if (next.GetNumTurns() > 1)
        {
            ref.RepairUnits(player);
            ref.CollectIncome(player);
        }
        for (int i = 0; i < move.GetNumCommands(); i++)
        {
            const HvCommand& cmd = move.GetCommand(i);
            EXPECT_EQ(0, ref.Execute(cmd, player))
                << mapFile << " move " << n << " player " << player << " command " << i << ": "
                << Str(cmd.ToString());
        }
        ref.FinishMove(player);
        out.moves++;
        out.actions[player] += move.GetNumCommands() - 1;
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

class AiBerlinSelfPlay : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override { TestSupport::OpenCoreServer(); }
    void TearDown() override { TestSupport::ReleaseCoreServer(); }
};

class AiBerlinSelfPlayRepeat : public AiBerlinSelfPlay
{
};
} // namespace

//------------------------------------------------------------------------------
TEST_P(AiBerlinSelfPlay, PlaysLegalMovesAgainstTheBuiltInOpponent)
{
    int rounds = kSanitized ? 6 : 25;
    auto start = std::chrono::steady_clock::now();
    // first as player 1, then as player 2
    Outcome first = PlayMatch(GetParam(), rounds, 1);
    Outcome second = PlayMatch(GetParam(), rounds, 2);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(first.actions[1], 0) << "the alternative opponent never did anything";
    EXPECT_GT(second.actions[2], 0) << "the alternative opponent never did anything";
    printf("%s: %d + %d moves, alternative %d + %d commands, %.2f s\n", GetParam().c_str(), first.moves,
           second.moves, first.actions[1], second.actions[2], s);
}

INSTANTIATE_TEST_SUITE_P(Maps, AiBerlinSelfPlay, ::testing::ValuesIn(MapFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string n = info.param.substr(0, info.param.find('.'));
                             for (char& ch : n)
                                 if (!isalnum((unsigned char)ch)) ch = '_';
                             return n;
                         });

//------------------------------------------------------------------------------
TEST_F(AiBerlinSelfPlayRepeat, SameMatchGivesTheSameText)
{
    Outcome a = PlayMatch("02_crossroads_1.xml", 4, 1);
    Outcome b = PlayMatch("02_crossroads_1.xml", 4, 1);
    EXPECT_EQ(a.lastText, b.lastText);
}
