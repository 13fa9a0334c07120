//------------------------------------------------------------------------------
//  unitai_berlin_play_test.cc
//
//  The alternative opponent's sector map drives both sides of a match on
//  every bundled map through its unit behaviours. Every command it issues
//  must replay on an independent model, and the same match must give the
//  same text twice.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"
#include "foundation/util/random.h"
#include "tests/game/hvselfplay.h"

// kept to this file: the test files are compiled in batches
namespace unitai_berlin_play_test
{

using namespace BundledMatch;

namespace
{
struct Played
{
    std::string text;
    int moves = 0;
    int commands = 0;
};

/// one move of `player` through a fresh sector map, as the client makes it
HvGameMove
BerlinMove(HvSession& session, int player, Util::Array<float>& weights, Util::FixedArray<float>& values,
           Util::FixedArray<int>& covers)
{
    HvSectorMap_Berlin* map = new HvSectorMap_Berlin();
    map->player = player;
    map->GetMapModel()->ownPlayer = player;
    map->tileCovers = &covers;
    map->SetUnitTypeWeights(&weights);
    EXPECT_EQ(0, map->FathomGameTurnHistory(session));
    int tiles = map->GetMapModel()->tiles.Size();
    if (values.Size() != tiles)
    {
        values.SetSize(tiles);
        values.Fill(0.0f);
        covers.SetSize(tiles);
        covers.Fill(0);
        for (int i = 0; i < tiles; i++)
        {
            values[i] = (float)((i * 7) % 13);
            covers[i] = map->GetMapModel()->GetCover(i);
        }
    }
    map->SetTileValues(&values);
    HvGameMove move;
    move.SetVersion(1);
    move.SetPlayer(player);
    move.SetTurnNumber(session.GetTurns().Size());
    map->ComputeMove(move, player);
    delete map;
    return move;
}

Played
Play(const std::string& mapFile, int rounds)
{
    Played out;
    HvSession session;
    EXPECT_TRUE(MakeSession(session, mapFile, 3, 3));
    Referee ref(mapFile);

    Util::Array<float> weights;
    for (int i = 0; i < 11; i++)
    {
        weights.Append(1.0f + 0.1f * (float)i);
    }
    Util::FixedArray<float> values;
    Util::FixedArray<int> covers;
    int player = 1;
    for (int n = 0; n < rounds * 2; n++)
    {
        HvGameMove move = BerlinMove(session, player, weights, values, covers);
        if (!CheckEndsWithEndMove(move)) break;
        ref.Play(move, player, session.GetTurns().Size() > 1, mapFile + " move " + std::to_string(n));
        out.moves++;
        out.commands += move.GetNumCommands();
        session.AddMove(move);
        AdvanceTurn(session);
        player = 3 - player;
        if (::testing::Test::HasFailure()) break;
    }
    out.text = Str(session.Write());
    return out;
}

class BerlinPlay : public MapMatch
{
};
} // namespace

TEST_P(BerlinPlay, BehavioursIssueOnlyLegalCommands)
{
    int rounds = kSanitized ? 25 : 60;
    Played a = Play(GetParam(), rounds);
    EXPECT_GT(a.commands, a.moves) << "the behaviours never did anything";
    printf("%s: %d moves, %d commands\n", GetParam().c_str(), a.moves, a.commands);
    // the draws made before a match change none of its moves
    Played b = Play(GetParam(), 4);
    for (int i = 0; i < 17; i++) Util::Rand();
    Played c = Play(GetParam(), 4);
    EXPECT_EQ(b.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Maps, BerlinPlay, ::testing::ValuesIn(MapFiles()),
                         MapTestName);

}  // namespace unitai_berlin_play_test
