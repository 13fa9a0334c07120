//------------------------------------------------------------------------------
//  ai_berlin_selfplay_test.cc
//
//  The alternative computer opponent plays the built-in one on every
//  bundled map until one side has lost its last unit or its headquarters.
//  Every session handed back must read back, every command of every move
//  must replay on an independent model without refusal, every move ends
//  with the end command, and the same match gives the same text.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <chrono>
#include "game/clients/ai/ai_berlin/hvaiclient_berlin.h"
#include "game/clients/hvaiclient.h"
#include "tests/game/hvselfplay.h"

// kept to this file: the test files are compiled in batches
namespace ai_berlin_selfplay_test
{

using namespace BundledMatch;

namespace
{
struct Outcome
{
    std::string lastText;
    int moves = 0;
    /// the side left alive once the match is decided, 0 while it is open
    int winner = 0;
    /// commands other than the end command, per player
    int actions[3] = { 0, 0, 0 };
};

/// play up to `rounds` rounds, the alternative opponent as altPlayer;
/// the match stops with the move that decides it; each move is compared
/// with `record` when one is given
Outcome
PlayMatch(const std::string& mapFile, int rounds, int altPlayer, MatchRecord* record = nullptr)
{
    Outcome out;
    HvSession session;
    EXPECT_TRUE(MakeSession(session, mapFile, 3, 3));
    Client::HvAiClient_Berlin alt;
    Client::HvAiClient builtIn;
    alt.SetPlayer(altPlayer);
    builtIn.SetPlayer(3 - altPlayer);

    Referee ref(mapFile);

    int player = 1;
    for (int n = 0; n < rounds * 2 && 0 == out.winner; n++)
    {
        std::string label = mapFile + " move " + std::to_string(n);
        Client::HvGameClient& c = (player == altPlayer) ? (Client::HvGameClient&)alt : builtIn;
        HvSession next;
        std::string text;
        if (!ClientMove(c, session, next, label, &text)) break;

        HvGameMove move = next.GetLastMove(-1);
        if (record) record->Check(n, player, move, text);
        EXPECT_EQ(player, move.GetPlayer());
        CheckEndsWithEndMove(move);
        ref.Play(move, player, next.GetNumTurns() > 1, label + " player " + std::to_string(player));
        out.moves++;
        out.actions[player] += move.GetNumCommands() - 1;
        bool alive1 = SideAlive(ref.model, 1);
        bool alive2 = SideAlive(ref.model, 2);
        if (!alive1 || !alive2)
        {
            // a move can only decide against one side
            EXPECT_NE(alive1, alive2) << label;
            out.winner = alive1 ? 1 : 2;
        }
        AdvanceTurn(next);
        session = next;
        player = 3 - player;
        if (::testing::Test::HasFailure()) break;
    }
    out.lastText = Str(session.Write());
    return out;
}

class AiBerlinSelfPlay : public MapMatch
{
};

class AiBerlinSelfPlayRepeat : public AiBerlinSelfPlay
{
};
} // namespace

//------------------------------------------------------------------------------
TEST_P(AiBerlinSelfPlay, PlaysLegalMovesAgainstTheBuiltInOpponentToTheEnd)
{
    // the two largest maps are slow under the sanitizers: a few rounds there
    bool toTheEnd = !(kSanitized && (GetParam().find("04_") == 0 || GetParam().find("05_") == 0));
    int rounds = toTheEnd ? 100 : 12;
    auto start = std::chrono::steady_clock::now();
    // first as player 1, then as player 2
    MatchRecord firstRecord("alt1_" + MapStem(GetParam()));
    MatchRecord secondRecord("alt2_" + MapStem(GetParam()));
    Outcome first = PlayMatch(GetParam(), rounds, 1, &firstRecord);
    Outcome second = PlayMatch(GetParam(), rounds, 2, &secondRecord);
    firstRecord.Finish(first.moves, toTheEnd);
    secondRecord.Finish(second.moves, toTheEnd);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(first.actions[1], 0) << "the alternative opponent never did anything";
    EXPECT_GT(second.actions[2], 0) << "the alternative opponent never did anything";
    if (toTheEnd)
    {
        EXPECT_NE(0, first.winner) << "undecided after " << rounds << " rounds";
        EXPECT_NE(0, second.winner) << "undecided after " << rounds << " rounds";
    }
    printf("%s: %d + %d moves, alternative %d + %d commands, winners %d, %d, %.2f s\n", GetParam().c_str(),
           first.moves, second.moves, first.actions[1], second.actions[2], first.winner, second.winner, s);
}

INSTANTIATE_TEST_SUITE_P(Maps, AiBerlinSelfPlay, ::testing::ValuesIn(MapFiles()),
                         MapTestName);

//------------------------------------------------------------------------------
TEST_F(AiBerlinSelfPlayRepeat, SameMatchGivesTheSameText)
{
    // played to its end
    Outcome a = PlayMatch("02_crossroads_1.xml", 100, 2);
    Outcome b = PlayMatch("02_crossroads_1.xml", 100, 2);
    EXPECT_NE(0, a.winner);
    EXPECT_EQ(a.winner, b.winner);
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_EQ(a.lastText, b.lastText);
}

}  // namespace ai_berlin_selfplay_test
