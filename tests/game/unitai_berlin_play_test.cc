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
#include "game/gamekernel/hvgameturn.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvmapmodel.h"
#include "foundation/util/random.h"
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
    HvSession refSession;
    EXPECT_TRUE(MakeSession(refSession, mapFile, 3, 3));
    HvMapModel ref;
    ref.SetThreatsEnabled(false);
    ref.ownPlayer = 1;
    EXPECT_EQ(0, ref.Init(refSession));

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
        EXPECT_GT(move.GetNumCommands(), 0);
        if (move.GetNumCommands() == 0) break;
        EXPECT_EQ(HvCommand::EndMove, move.GetCommand(move.GetNumCommands() - 1).GetType());
        if (session.GetTurns().Size() > 1)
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
        session.AddMove(move);
        if (session.IsTurnComplete())
        {
            HvGameTurn t;
            t.SetTurnNumber(session.GetTurns().Size() + 1);
            session.GetTurns().Append(t);
        }
        player = 3 - player;
        if (::testing::Test::HasFailure()) break;
    }
    out.text = Str(session.Write());
    ref.Clear();
    return out;
}

class BerlinPlay : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override { TestSupport::OpenCoreServer(); }
    void TearDown() override { TestSupport::ReleaseCoreServer(); }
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
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string n = info.param.substr(0, info.param.find('.'));
                             for (char& ch : n)
                                 if (!isalnum((unsigned char)ch)) ch = '_';
                             return n;
                         });
