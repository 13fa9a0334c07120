//------------------------------------------------------------------------------
//  aicrowded_selfplay_test.cc
//
//  Both computer opponents on the largest bundled map with 60 units a side
//  from the start: every move must give the recorded session text. Under
//  the sanitizers only the first moves are played.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "game/clients/ai/ai_berlin/hvaiclient_berlin.h"
#include "game/clients/hvaiclient.h"
#include "tests/game/hvcrowdedmatch.h"
#include "tests/game/hvselfplay.h"

// kept to this file: the test files are compiled in batches
namespace aicrowded_selfplay_test
{

using namespace BundledMatch;

namespace
{
class AiCrowdedSelfPlay : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { TestSupport::OpenCoreServer(); }
    void TearDown() override { TestSupport::ReleaseCoreServer(); }
};

/// 0: the built-in opponent on both sides; 1, 2: the alternative opponent
/// as that player against the built-in one
std::string
PairingName(int alt)
{
    return 0 == alt ? "builtin" : "alt" + std::to_string(alt);
}

std::string
Pairing(const ::testing::TestParamInfo<int>& info)
{
    return PairingName(info.param);
}
} // namespace

//------------------------------------------------------------------------------
TEST_P(AiCrowdedSelfPlay, GivesTheRecordedSessionTexts)
{
    const int alt = GetParam();
    HvSession session;
    ASSERT_TRUE(MakeSession(session, "05_great_plains_1.xml", 3, 3));
    Reinforce(session, 60);

    Client::HvAiClient builtIn[2];
    Client::HvAiClient_Berlin alternative;
    Client::HvGameClient* clients[2] = { &builtIn[0], &builtIn[1] };
    for (int p = 1; p <= 2; p++)
    {
        builtIn[p - 1].SetPlayer(p);
        if (p == alt)
        {
            alternative.SetPlayer(p);
            clients[p - 1] = &alternative;
        }
    }
    const int rounds = kSanitized ? 2 : 100;
    MatchRecord record("crowded60_" + PairingName(alt));
    double slowest = 0;
    int moves = PlayWholeMatch(session, clients, rounds, [&](const PlayedMove& m) {
        EXPECT_GT(m.move.GetNumCommands(), 0);
        record.Check(m.index, m.player, m.move, m.text);
        slowest = std::max(slowest, m.seconds);
    });
    ASSERT_GE(moves, 0) << "a session handed back did not read";
    record.Finish(moves, !kSanitized);
    printf("crowded %s: %d moves, slowest %.3f s\n", PairingName(alt).c_str(), moves,
           slowest);
}

INSTANTIATE_TEST_SUITE_P(Pairings, AiCrowdedSelfPlay, ::testing::Values(0, 1, 2), Pairing);

}  // namespace aicrowded_selfplay_test
