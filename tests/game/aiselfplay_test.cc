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
#include "tests/game/hvselfplay.h"

// kept to this file: the test files are compiled in batches
namespace aiselfplay_test
{

using namespace BundledMatch;

namespace
{
struct Outcome
{
    std::string lastText;
    int moves = 0;
    int commands = 0;
    int winner = 0;
};

/// play up to `rounds` rounds; failures are reported through gtest; each
/// move is compared with `record` when one is given
Outcome
PlayMatch(const std::string& mapFile, int rounds, MatchRecord* record = nullptr)
{
    Outcome out;
    HvSession session;
    EXPECT_TRUE(MakeSession(session, mapFile, 3, 3));
    Client::HvAiClient clients[2];
    clients[0].SetPlayer(1);
    clients[1].SetPlayer(2);

    // the referee: an independent model that plays each move as it comes
    Referee ref(mapFile);

    int player = 1;
    for (int n = 0; n < rounds * 2 && 0 == out.winner; n++)
    {
        std::string label = mapFile + " move " + std::to_string(n);
        bool decided = !SideAlive(ref.model, 1) || !SideAlive(ref.model, 2);
        HvSession next;
        std::string text;
        if (!ClientMove(clients[player - 1], session, next, label, &text)) break;

        HvGameMove move = next.GetLastMove(-1);
        if (record) record->Check(n, player, move, text);
        EXPECT_EQ(player, move.GetPlayer());
        CheckEndsWithEndMove(move);
        if (decided)
        {
            EXPECT_EQ(1, move.GetNumCommands()) << mapFile << ": a decided match gives the end command alone";
        }
        ref.Play(move, player, next.GetNumTurns() > 1, label);
        out.moves++;
        out.commands += move.GetNumCommands();
        if (decided)
        {
            out.winner = SideAlive(ref.model, 1) ? 1 : 2;
        }
        AdvanceTurn(next);
        session = next;
        player = 3 - player;
        if (::testing::Test::HasFailure()) break;
    }
    out.lastText = Str(session.Write());
    return out;
}

class AiSelfPlay : public MapMatch
{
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
    MatchRecord record("builtin_" + MapStem(GetParam()));
    Outcome o = PlayMatch(GetParam(), rounds, &record);
    record.Finish(o.moves, 100 == rounds);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(o.commands, o.moves) << "the opponent never did anything";
    printf("%s: %d moves, %d commands, winner %d, %.2f s\n", GetParam().c_str(), o.moves, o.commands, o.winner, s);
}

INSTANTIATE_TEST_SUITE_P(Maps, AiSelfPlay, ::testing::ValuesIn(MapFiles()),
                         MapTestName);

//------------------------------------------------------------------------------
TEST_F(AiSelfPlayRepeat, SameMatchGivesTheSameText)
{
    Outcome a = PlayMatch("02_crossroads_1.xml", 10);
    Outcome b = PlayMatch("02_crossroads_1.xml", 10);
    EXPECT_EQ(a.lastText, b.lastText);
}

}  // namespace aiselfplay_test
