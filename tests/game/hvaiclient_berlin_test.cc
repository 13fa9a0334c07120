//------------------------------------------------------------------------------
//  The alternative opponent's client: its steps, the tile values, letter
//  weights and transport counters it computes, and the matches it cannot
//  picture, which get the end command alone.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cmath>
#include "hvmapmodelfixture.h"
#include "game/clients/ai/ai_berlin/hvaiclient_berlin.h"
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"
#include "game/gamekernel/hvcommand.h"
#include "game/gamekernel/hvgameturn.h"
#include "tests/game/hvbundledmatch.h"
#include "tests/support/coreserver.h"

// kept to this file: the test files are compiled in batches
namespace hvaiclient_berlin_test
{

using namespace HvModelTest;
using Client::HvAiClient_Berlin;

namespace
{
/// a session for player 2 to move: turn 1 holds player 1's end command
void
OpenTurn(HvSession& s)
{
    HvGameTurn t;
    t.SetVersion(1);
    t.SetTurnNumber(1);
    HvGameMove m;
    m.SetVersion(1);
    m.SetPlayer(1);
    m.SetTurnNumber(1);
    HvCommand end;
    end.SetType(HvCommand::EndMove);
    m.AddCommand(end);
    t.AddMove(m);
    s.GetTurns().Append(t);
}

/// read the session and step the client to the point where its sector map
/// holds the fathomed match and its tile values are computed
void
StepToValues(HvAiClient_Berlin& c, HvSession& s)
{
    ASSERT_EQ(0, c.ReadSession(s.Write()));
    for (int i = 0; i < 3; i++)
    {
        ASSERT_FALSE(c.ComputeMove(zString()));
    }
    ASSERT_EQ(2, c.GetStep());
    ASSERT_TRUE(c.HasSectorMap());
}

/// the client's whole move; the number of calls it took in calls
HvGameMove
PlayMove(HvAiClient_Berlin& c, HvSession& s, int* calls = 0)
{
    EXPECT_EQ(0, c.ReadSession(s.Write()));
    int n = 1;
    while (!c.ComputeMove(zString()) && n < 20) n++;
    if (calls) *calls = n;
    return c.GetSession().GetLastMove(-1);
}

std::string
Types(const HvGameMove& m)
{
    std::string s;
    for (int i = 0; i < m.GetNumCommands(); i++) s += char('0' + m.GetCommand(i).GetType());
    return s;
}

/// the client logs through the console
class HvAiClientBerlin : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::OpenCoreServer(); }
    void TearDown() override { TestSupport::ReleaseCoreServer(); }
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(HvAiClientBerlin, FiveCallsAddTheMoveToTheSession)
{
    HvSession s;
    FillSession(s, Plain(6, 4), "0H1-23H2", "1A1-22A2", "");
    OpenTurn(s);
    HvAiClient_Berlin c;
    EXPECT_EQ(3, c.GetClientType());
    c.SetPlayer(2);
    EXPECT_FALSE(c.ComputeMove(zString()));
    EXPECT_EQ(-1, c.GetStep());

    // one call takes the request, five make the move
    int calls = 0;
    HvGameMove m = PlayMove(c, s, &calls);
    EXPECT_EQ(6, calls);
    EXPECT_EQ(-1, c.GetStep());
    EXPECT_FALSE(c.HasSectorMap());
    EXPECT_EQ(2, m.GetPlayer());
    EXPECT_EQ(1, m.GetTurnNumber());
    ASSERT_GT(m.GetNumCommands(), 0);
    EXPECT_EQ(HvCommand::EndMove, m.GetCommand(m.GetNumCommands() - 1).GetType());
    EXPECT_EQ(2, c.GetSession().GetTurns()[0].GetNumMoves());
    HvSession back;
    EXPECT_EQ(0, back.Read(c.WriteSession()));
    // no new session: no new move
    EXPECT_FALSE(c.ComputeMove(zString()));
    EXPECT_EQ(-1, c.GetStep());
}

TEST_F(HvAiClientBerlin, EmptyTurnListGivesTurnNumberZero)
{
    HvSession s;
    FillSession(s, Plain(4, 4), "0H1-15H2", "1A1-14A2", "");
    HvAiClient_Berlin c;
    c.SetPlayer(1);
    HvGameMove m = PlayMove(c, s);
    EXPECT_EQ(0, m.GetTurnNumber());
    EXPECT_EQ(1, m.GetPlayer());
}

//------------------------------------------------------------------------------
TEST_F(HvAiClientBerlin, CentralityGrowsTowardsTheMiddle)
{
    HvSession s;
    FillSession(s, Plain(6, 5), "", "", "");
    HvAiClient_Berlin c;
    c.SetPlayer(1);
    StepToValues(c, s);
    Util::FixedArray<float> v(30);
    v.Fill(0.0f);
    c.AddCentralityValues(v);
    for (int i = 0; i < 30; i++)
    {
        int x = i % 6, y = i / 6;
        int rings = 1 + std::min(std::min(x, y), std::min(5 - x, 4 - y));
        EXPECT_FLOAT_EQ(0.4f * float(rings), v[i]) << "tile " << i;
    }
}

TEST_F(HvAiClientBerlin, AreaFloodStaysOnItsRows)
{
    // covers: plain 0, forest 2, water 0. Plain and water carry the flood,
    // forest does not; water has no area value of its own.
    struct
    {
        std::vector<std::string> rows;
        std::vector<float> area;
    } cases[] = {
        // the corner plains of one row are not neighbours of each other
        { { "PFFP" }, { 1, 4, 4, 1 } },
        // diagonal neighbours join
        { { "PF", "FP" }, { 2, 5, 5, 2 } },
        // the left edge reaches neither the row above's nor its own last tile
        { { "PFP", "FFF", "PFP" }, { 1, 5, 1, 5, 7, 5, 1, 5, 1 } },
        { { "PWP" }, { 3, 0, 3 } },
    };
    for (auto& t : cases)
    {
        HvSession s;
        FillSession(s, t.rows, "", "", "");
        HvAiClient_Berlin c;
        c.SetPlayer(1);
        StepToValues(c, s);
        int n = (int)t.area.size();
        Util::FixedArray<float> area(n);
        area.Fill(0.0f);
        c.AddAreaValues(area);
        Util::FixedArray<bool> visited(n);
        for (int i = 0; i < n; i++)
        {
            EXPECT_EQ(t.area[i], area[i]) << t.rows[0] << " tile " << i;
            if (t.area[i] != 0.0f)
            {
                visited.Fill(false);
                EXPECT_EQ(t.area[i], c.SumAreaCover(i, visited)) << t.rows[0] << " tile " << i;
            }
        }
    }
}

TEST_F(HvAiClientBerlin, AreaValuesMatchTheFloodOnABundledMap)
{
    HvSession s;
    ASSERT_TRUE(BundledMatch::MakeSession(s, "03_twin_rivers_1.xml", 3, 3));
    HvAiClient_Berlin c;
    c.SetPlayer(1);
    StepToValues(c, s);
    HvMapModel& model = c.GetSectorMap()->mapModel;
    int n = model.tiles.Size();
    Util::FixedArray<float> area(n);
    area.Fill(0.0f);
    c.AddAreaValues(area);
    Util::FixedArray<bool> visited(n);
    for (int i = 0; i < n; i++)
    {
        int base = model.Map(i).terrainType->GetTileBaseType();
        if (3 == base || 6 == base)
        {
            EXPECT_EQ(0.0f, area[i]);
            continue;
        }
        visited.Fill(false);
        ASSERT_EQ(c.SumAreaCover(i, visited), area[i]) << "tile " << i;
    }
    // the tile values put them together with the covers
    const Util::FixedArray<float>& values = c.GetTileValues();
    ASSERT_EQ(n, values.Size());
    for (int i = 0; i < n; i++)
    {
        EXPECT_GE(values[i], 0.4f);
        EXPECT_EQ(c.GetTileCover(i), c.GetTileCovers()[i]);
    }
}

TEST_F(HvAiClientBerlin, CoverComesFromTheBuildingElseTheTerrain)
{
    HvSession s;
    FillSession(s, { "PFM" }, "0H1-1B2", "", "");
    HvAiClient_Berlin c;
    c.SetPlayer(1);
    StepToValues(c, s);
    EXPECT_EQ(3, c.GetTileCover(0));
    EXPECT_EQ(1, c.GetTileCover(1));
    EXPECT_EQ(4, c.GetTileCover(2));
    EXPECT_EQ(0, c.GetTileCover(3));
    EXPECT_EQ(0, c.GetTileCover(-1));
    // 3^3 + area (own cover + 1) + one ring of centrality
    EXPECT_FLOAT_EQ(27.0f + 4.0f + 0.4f, c.GetTileValues()[0]);
}

//------------------------------------------------------------------------------
namespace
{
/// unit types of all eleven letters for the players 1 and 2
void
ElevenLetters(HvSession& s)
{
    const int move[11] = { 3, 5, 3, 6, 4, 4, 5, 6, 4, 3, 2 };
    const int costs[11] = { 100, 300, 400, 200, 500, 600, 700, 500, 800, 900, 1000 };
    s.GetMap().unitTypes.Clear();
    for (int owner = 1; owner <= 2; owner++)
    {
        for (int i = 0; i < 11; i++)
        {
            UnitSpec u = { char('A' + i), 2, move[i], 1, 1, 50, costs[i] };
            s.GetMap().unitTypes.Append(MakeUnitType(u, owner));
        }
    }
}
} // namespace

TEST_F(HvAiClientBerlin, WeightsFromDamageMovesAndCosts)
{
    HvSession s;
    FillSession(s, Plain(4, 4), "", "", "");
    ElevenLetters(s);
    HvAiClient_Berlin c;
    c.SetPlayer(1);
    StepToValues(c, s);
    const Util::Array<float>& w = c.GetUnitTypeWeights();
    ASSERT_EQ(11, w.Size());
    // damage balance 11 x base - 195; "D" is lowest (-195): all lifted by 196
    const double balance[11] = { 441, 661, 551, 1, 1, 1, 1, 496, 1, 1, 1 };
    const int move[11] = { 3, 5, 3, 6, 4, 4, 5, 6, 4, 3, 2 };
    const int costs[11] = { 100, 300, 400, 200, 500, 600, 700, 500, 800, 900, 1000 };
    double raw[11];
    for (int j = 0; j < 11; j++)
    {
        raw[j] = move[j] / 2.0 * (std::log(double(costs[j])) / 1.33) * balance[j] / 1000.0;
    }
    for (int j = 0; j < 11; j++)
    {
        double expected = raw[j] + 1.0 - raw[0];
        if (9 == j) expected *= 1.2;
        if (10 == j) expected *= 1.4;
        EXPECT_NEAR(expected, w[j], 1e-5) << char('A' + j);
    }
    EXPECT_FLOAT_EQ(1.0f, w[0]);
}

TEST_F(HvAiClientBerlin, WeightEdgeCases)
{
    // no damage at all: no lift, every letter weighs what "A" does
    {
        HvSession s;
        FillSession(s, Plain(4, 4), "", "", "");
        ElevenLetters(s);
        HvDamageTable none;
        for (int i = 0; i < 11; i++)
        {
            HvDamageTable::Entry e;
            e.name = zString(char('A' + i));
            for (int k = 0; k < 11; k++) e.row.Append(0);
            none.AddRow(e);
        }
        s.SetDamageTable(none);
        HvAiClient_Berlin c;
        c.SetPlayer(1);
        StepToValues(c, s);
        const Util::Array<float>& w = c.GetUnitTypeWeights();
        ASSERT_EQ(11, w.Size());
        for (int j = 0; j < 9; j++) EXPECT_EQ(1.0f, w[j]);
        EXPECT_FLOAT_EQ(1.2f, w[9]);
        EXPECT_FLOAT_EQ(1.4f, w[10]);
    }
    // five letters: nothing is scaled past the end
    {
        HvSession s;
        FillSession(s, Plain(4, 4), "", "", "");
        s.GetMap().unitTypes.Clear();
        for (int owner = 1; owner <= 2; owner++)
            for (int i = 0; i < 5; i++) s.GetMap().unitTypes.Append(MakeUnitType(UnitSpecs()[i], owner));
        HvAiClient_Berlin c;
        c.SetPlayer(1);
        StepToValues(c, s);
        EXPECT_EQ(5, c.GetUnitTypeWeights().Size());
        EXPECT_FLOAT_EQ(1.0f, c.GetUnitTypeWeights()[0]);
    }
    // a single row: no weights; the sector map weighs every letter 1
    {
        HvSession s;
        FillSession(s, Plain(4, 4), "", "", "");
        HvUnitType only = s.GetMap().unitTypes[0];
        s.GetMap().unitTypes.Clear();
        s.GetMap().unitTypes.Append(only);
        HvAiClient_Berlin c;
        c.SetPlayer(1);
        StepToValues(c, s);
        EXPECT_EQ(0, c.GetUnitTypeWeights().Size());
        EXPECT_EQ(1.0f, c.GetSectorMap()->GetUnitTypeWeight(&only));
    }
}

TEST_F(HvAiClientBerlin, TransportNeedBetweenSitesAndBuildings)
{
    struct
    {
        std::vector<std::string> rows;
        int need;
    } cases[] = {
        // the factory's infantry walks to the headquarters
        { { "PPPPPP" }, 0 },
        // water in between: headquarters (base type 1 here) count 1
        { { "PPWWPP" }, 1 },
        // through the mountains it is 9 points for 5 tiles: no detour
        { { "PMMMPP" }, 0 },
    };
    for (auto& t : cases)
    {
        HvSession s;
        FillSession(s, t.rows, "0B1-5H2", "", "0*AB");
        HvAiClient_Berlin c;
        c.SetPlayer(1);
        StepToValues(c, s);
        EXPECT_EQ(1, c.GetProductionSiteCount()) << t.rows[0];
        EXPECT_EQ(t.need, c.GetTransportNeed()) << t.rows[0];
    }
}

//------------------------------------------------------------------------------
TEST_F(HvAiClientBerlin, UnpicturableMatchesGetTheEndCommandAlone)
{
    // no tiles
    HvSession empty;
    FillSession(empty, {}, "", "", "");
    // a history the model refuses: a move onto another unit
    HvSession refused;
    FillSession(refused, Plain(4, 1), "", "1A1-2A2", "");
    OpenTurn(refused);
    HvCommand bad;
    bad.Set(HvCommand::Move, 1, 2, -1, "NONE");
    refused.GetTurns()[0].GetMove(0).GetCommands().Insert(0, bad);
    // no unit type rows (a session text cannot carry that; a copy can)
    HvSession typeless;
    FillSession(typeless, Plain(3, 3), "0H1", "", "");

    HvSession* sessions[] = { &empty, &refused, &typeless };
    for (HvSession* s : sessions)
    {
        HvAiClient_Berlin c;
        c.SetPlayer(2);
        ASSERT_EQ(0, c.ReadSession(s->Write()));
        if (s == &typeless)
        {
            c.GetSession().GetMap().unitTypes.Clear();
        }
        int calls = 1;
        while (!c.ComputeMove(zString()) && calls < 20) calls++;
        EXPECT_EQ(6, calls);
        HvGameMove m = c.GetSession().GetLastMove(-1);
        EXPECT_EQ("9", Types(m));
        EXPECT_EQ(2, m.GetPlayer());
    }
}

TEST_F(HvAiClientBerlin, PlaysOnASingleTile)
{
    HvSession s;
    FillSession(s, Plain(1, 1), "0B1", "0A1", "0*AB");
    HvAiClient_Berlin c;
    c.SetPlayer(1);
    HvGameMove m = PlayMove(c, s);
    ASSERT_GT(m.GetNumCommands(), 0);
    EXPECT_EQ(HvCommand::EndMove, m.GetCommand(m.GetNumCommands() - 1).GetType());
    HvMapModel model;
    ASSERT_EQ(0, model.Init(s));
    for (int i = 0; i < m.GetNumCommands(); i++) EXPECT_EQ(0, model.Execute(m.GetCommand(i), 1));
    model.Clear();
}

TEST_F(HvAiClientBerlin, PlaysWithoutTransporters)
{
    // no "D" or "H" rows at all; several moves in a row on one client
    HvSession s;
    FillSession(s, Plain(8, 6), "0H1-7B1-47H2-40B2", "1A1-2B1-9C1-46A2-38B2", "7*ABC-40*ABC");
    Util::Array<HvUnitType>& types = s.GetMap().unitTypes;
    for (int i = types.Size() - 1; i >= 0; i--)
    {
        char l = types[i].GetUnitId()[0];
        if ('D' == l || 'H' == l) types.EraseIndex(i);
    }
    HvAiClient_Berlin one, two;
    one.SetPlayer(1);
    two.SetPlayer(2);
    HvMapModel ref;
    ASSERT_EQ(0, ref.Init(s));
    for (int n = 0; n < 6; n++)
    {
        HvAiClient_Berlin& c = (n % 2) ? two : one;
        int player = (n % 2) ? 2 : 1;
        HvGameMove m = PlayMove(c, s);
        ASSERT_GT(m.GetNumCommands(), 0);
        EXPECT_EQ(HvCommand::EndMove, m.GetCommand(m.GetNumCommands() - 1).GetType());
        if (n >= 2)
        {
            ref.RepairUnits(player);
            ref.CollectIncome(player);
        }
        for (int i = 0; i < m.GetNumCommands(); i++)
        {
            EXPECT_EQ(0, ref.Execute(m.GetCommand(i), player)) << "move " << n << ": " << Str(m.GetCommand(i).ToString());
        }
        ref.FinishMove(player);
        HvSession next;
        ASSERT_EQ(0, next.Read(c.WriteSession()));
        if (next.IsTurnComplete())
        {
            HvGameTurn t;
            t.SetVersion(1);
            t.SetTurnNumber(next.GetNumTurns() + 1);
            next.GetTurns().Append(t);
        }
        s = next;
    }
    ref.Clear();
}

}  // namespace hvaiclient_berlin_test
