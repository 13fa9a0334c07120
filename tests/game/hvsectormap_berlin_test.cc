//------------------------------------------------------------------------------
//  The alternative opponent's sector map: replay, accessors, building values
//  and threats, production choice, behaviour services and the move.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cmath>
#include "hvmapmodelfixture.h"
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"
#include "game/clients/ai/ai_berlin/unitai_berlin.h"
#include "game/gamekernel/hvcommand.h"
#include "game/gamekernel/hvgameturn.h"

// kept to this file: the test files are compiled in batches
namespace hvsectormap_berlin_test
{

using namespace HvModelTest;
typedef HvMapModel::Unit Unit;

namespace
{
/// a match for the sector map of one player, fathomed from the session
struct Sector
{
    Sector(const std::vector<std::string>& rows, const std::string& buildings, const std::string& units,
           const std::string& basis, int player = 1, void (*prepare)(HvSession&) = 0)
    {
        FillSession(session, rows, buildings, units, basis);
        // Q: a headquarters of base type 3
        HvBuildingType q;
        q.Parse("Headquarters-q.n2-q.dds-horn-Q-HQ-3-1-x-y-z-1500-20");
        session.GetMap().buildingTypes.Append(q);
        if (prepare)
        {
            prepare(session);
        }
        map.player = player;
        map.mapModel.ownPlayer = player;
        fathomResult = map.FathomGameTurnHistory(session);
    }

    Unit* At(int pos) { return map.mapModel.Map(pos).unit; }
    HvMapModel& Model() { return map.mapModel; }

    HvSession session;
    HvSectorMap_Berlin map;
    int fathomResult;
};

HvGameMove
Move(int player, std::initializer_list<const char*> commands)
{
    HvGameMove m;
    m.SetVersion(1);
    m.SetPlayer(player);
    for (const char* text : commands)
    {
        HvCommand c;
        EXPECT_EQ(0, c.Parse(text)) << text;
        m.AddCommand(c);
    }
    return m;
}

std::string
Types(const HvGameMove& m)
{
    std::string s;
    for (int i = 0; i < m.GetNumCommands(); i++)
    {
        s += char('0' + m.GetCommand(i).GetType());
    }
    return s;
}

/// every command of the move accepted by a fresh model of the same session
void
ExpectLegal(HvSession& session, const HvGameMove& move, int enterFrom = -1, int enterTo = -1)
{
    HvMapModel model;
    ASSERT_EQ(0, model.Init(session));
    if (enterFrom >= 0)
    {
        ASSERT_EQ(0, model.ExecuteEnter(enterFrom, enterTo, move.GetPlayer()));
    }
    for (int i = 0; i < move.GetNumCommands(); i++)
    {
        EXPECT_EQ(0, model.Execute(move.GetCommand(i), move.GetPlayer())) << Str(move.GetCommand(i).ToString());
    }
    model.Clear();
}
} // namespace

//------------------------------------------------------------------------------
TEST(HvSectorMapBerlin, ReplayGivesIncomeOnlyAfterTheFirstTurn)
{
    // one turn: nobody collects before the computer's move
    Sector one(Plain(4, 1), "0H1-3H2", "1A1-2A2", "", 2, [](HvSession& s) {
        HvGameTurn t;
        t.SetVersion(1);
        t.SetTurnNumber(1);
        t.AddMove(Move(1, { "C1P0001P0000", "C9" }));
        s.GetTurns().Append(t);
    });
    ASSERT_EQ(0, one.fathomResult);
    EXPECT_EQ(0, one.map.turnIndex);
    EXPECT_EQ(1000, one.Model().GetMoney(2));
    EXPECT_EQ(0, one.Model().Map(0).unit->position);

    // two turns: player 2's own move starts with its income
    Sector two(Plain(4, 1), "0H1-3H2", "1A1-2A2", "", 2, [](HvSession& s) {
        for (int n = 1; n <= 2; n++)
        {
            HvGameTurn t;
            t.SetVersion(1);
            t.SetTurnNumber(n);
            t.AddMove(Move(1, { "C9" }));
            if (n == 1) t.AddMove(Move(2, { "C9" }));
            s.GetTurns().Append(t);
        }
    });
    ASSERT_EQ(0, two.fathomResult);
    EXPECT_EQ(1, two.map.turnIndex);
    EXPECT_EQ(1000 + 1000, two.Model().GetMoney(2));
    EXPECT_TRUE(two.Model().threatsEnabled);
}

TEST(HvSectorMapBerlin, RefusedHistoryIsAnErrorResultNotAStop)
{
    Sector s(Plain(4, 1), "", "1A1-2A2", "", 2, [](HvSession& session) {
        HvGameTurn t;
        t.SetVersion(1);
        t.SetTurnNumber(1);
        // moves onto another unit
        t.AddMove(Move(1, { "C1P0001P0002", "C9" }));
        session.GetTurns().Append(t);
    });
    EXPECT_NE(0, s.fathomResult);
    EXPECT_TRUE(s.Model().threatsEnabled);
}

TEST(HvSectorMapBerlin, DistanceAndWeights)
{
    Sector s(Plain(4, 3), "", "0A1-5B2", "");
    EXPECT_EQ(3, s.map.GetDistance(1, 7));
    EXPECT_EQ(3, s.map.GetDistance(7, 1));
    EXPECT_EQ(2, s.map.GetDistance(1, 6));
    EXPECT_EQ(0, s.map.GetDistance(7, 7));
    EXPECT_EQ(-2, s.map.GetDistance(1, 12));
    EXPECT_EQ(-2, s.map.GetDistance(-1, 3));

    // without a weight table, and for letters past its end, the weight is 1
    EXPECT_EQ(1.0f, s.map.GetUnitTypeWeight(s.At(0)->unitType));
    Util::Array<float> weights;
    weights.Append(1.0f);
    weights.Append(2.5f);
    s.map.SetUnitTypeWeights(&weights);
    EXPECT_EQ(2.5f, s.map.GetUnitTypeWeight(s.At(5)->unitType));
    HvUnitType z = MakeUnitType({ 'Z', 1, 3, 1, 1, 10, 100 }, 1);
    EXPECT_EQ(1.0f, s.map.GetUnitTypeWeight(&z));
    weights.Clear();
    EXPECT_EQ(1.0f, s.map.GetUnitTypeWeight(s.At(5)->unitType));
}

TEST(HvSectorMapBerlinDeath, InvalidTileIndexStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Sector s(Plain(2, 2), "", "", "");
    EXPECT_DEATH(s.map.GetTileAtIndex(4), "IsPositionValid");
    EXPECT_DEATH(s.map.GetBuildingValue(-1, 1), "IsPositionValid");
}

//------------------------------------------------------------------------------
TEST(HvSectorMapBerlinValues, FieldAroundForeignBuildingsPerPlayer)
{
    // 3x2, a city of player 2 in the top-left corner: t = 2, step 400
    Sector s(Plain(3, 2), "0H2", "", "");
    s.map.ComputeBuildingValues();
    const float forOne[] = { 880.0f, 480.0f, 80.0f, 480.0f, 480.0f, 80.0f };
    for (int i = 0; i < 6; i++)
    {
        EXPECT_EQ(forOne[i], s.map.GetBuildingValue(i, 1)) << "tile " << i;
        // player 2 owns it: nothing to take
        EXPECT_EQ(0.0f, s.map.GetBuildingValue(i, 2)) << "tile " << i;
    }
}

TEST(HvSectorMapBerlinValues, RingsStayInsideTheirRows)
{
    // a factory (1600) at the left edge of the middle row of a 4x3 map;
    // every tile is within 3 rings of it and gets its ring's value once
    Sector s(Plain(4, 3), "4B0", "", "");
    s.map.ComputeBuildingValues();
    const float h = 1600.0f, step = h / 3.0f;
    for (int i = 0; i < 12; i++)
    {
        int x = i % 4, y = i / 4;
        int ring = std::max(x, std::abs(y - 1));
        float expected = (0 == ring) ? h / 10.0f + h : (3.0f - float(ring)) * step + h / 10.0f;
        EXPECT_FLOAT_EQ(expected, s.map.GetBuildingValue(i, 1)) << "tile " << i;
        EXPECT_FLOAT_EQ(expected, s.map.GetBuildingValue(i, 2)) << "tile " << i;
    }
}

TEST(HvSectorMapBerlinValues, SingleTileMapGetsOnlyTheBuildingsOwnValue)
{
    Sector s(Plain(1, 1), "0Q2", "", "");
    s.map.ComputeBuildingValues();
    EXPECT_EQ(11000.0f, s.map.GetBuildingValue(0, 1));
}

//------------------------------------------------------------------------------
TEST(HvSectorMapBerlinThreats, HeadquartersThreatenedByTwoInfantry)
{
    // 5x2 = 10 tiles: reach is the plain 3 move points of A
    Sector s(Plain(5, 2), "0Q1-9H1", "1A2-3A2-4A2-8C2", "");
    s.map.ComputeBuildingThreats();
    EXPECT_EQ(4, s.map.GetThreatLevel());
    EXPECT_EQ(0, s.map.GetThreatenedBuildingPos());
    Util::Dictionary<int, float>& threats = s.map.GetBuildingThreats();
    ASSERT_TRUE(threats.Contains(0));
    const float ln10 = float(std::log(10.0));
    float one = ((1.0f / 2.0f) * 50.0f / ln10 + 5.0f) * 1.5f;
    float three = ((1.0f / 4.0f) * 50.0f / ln10 + 5.0f) * 1.5f;
    EXPECT_FLOAT_EQ(one + three, threats[0]);
    // the city: A on 4 and on 3 (d 1 and 2); A on 1 is too far (d 4), and
    // artillery does not take buildings
    ASSERT_TRUE(threats.Contains(9));
    EXPECT_FLOAT_EQ((1.0f / 3.0f) * 50.0f / ln10 + (1.0f / 2.0f) * 50.0f / ln10, threats[9]);

    s.map.ReduceBuildingThreat(0, -20.0f);
    EXPECT_FLOAT_EQ(one + three + 20.0f, threats[0]);
    s.map.ReduceBuildingThreat(5, 3.0f);
    EXPECT_FALSE(threats.Contains(5));
    s.map.LowerThreatLevel();
    EXPECT_EQ(2, s.map.GetThreatLevel());
}

TEST(HvSectorMapBerlinThreats, ReachDoublesAboveHundredTiles)
{
    Sector hundred(Plain(10, 10), "0H1", "5A2", "");
    hundred.map.ComputeBuildingThreats();
    EXPECT_FALSE(hundred.map.GetBuildingThreats().Contains(0));

    Sector more(Plain(101, 1), "0H1", "5A2", "");
    more.map.ComputeBuildingThreats();
    ASSERT_TRUE(more.map.GetBuildingThreats().Contains(0));
    EXPECT_FLOAT_EQ((1.0f / 6.0f) * 50.0f / float(std::log(101.0)), more.map.GetBuildingThreats()[0]);
}

TEST(HvSectorMapBerlinThreats, OnlyLoadedTransportersThreaten)
{
    Sector s(Plain(8, 1), "0H1", "6D2-7A2", "");
    s.map.ComputeBuildingThreats();
    EXPECT_FALSE(s.map.GetBuildingThreats().Contains(0));
    ASSERT_EQ(0, s.Model().ExecuteEnter(7, 6, 2));
    s.map.ComputeBuildingThreats();
    ASSERT_TRUE(s.map.GetBuildingThreats().Contains(0));
    EXPECT_FLOAT_EQ((1.0f / 7.0f) * 50.0f / float(std::log(8.0)), s.map.GetBuildingThreats()[0]);
}

TEST(HvSectorMapBerlinThreats, DegenerateMapsStayFinite)
{
    // enemy on the building of a one-tile map: ln 1 would divide by zero
    Sector tiny(Plain(1, 1), "0H1", "0A2", "");
    tiny.map.ComputeBuildingThreats();
    ASSERT_TRUE(tiny.map.GetBuildingThreats().Contains(0));
    EXPECT_TRUE(std::isfinite(tiny.map.GetBuildingThreats()[0]));

    // a building without occupation points left
    Sector s(Plain(4, 1), "0H1", "1A2", "");
    s.Model().buildings[0].occupationPoints = 0;
    s.map.ComputeBuildingThreats();
    ASSERT_TRUE(s.map.GetBuildingThreats().Contains(0));
    EXPECT_TRUE(std::isfinite(s.map.GetBuildingThreats()[0]));
    EXPECT_GT(s.map.GetBuildingThreats()[0], 0.0f);
}

//------------------------------------------------------------------------------
namespace
{
typedef Util::Dictionary<char, int> Counts;
typedef Util::Dictionary<char, float> Scores;

void
Zero(Counts& c)
{
    c.Clear();
    for (int i = 0; i < 11; i++) c.Add(HvSectorMap_Berlin::UnitLetters[i], 0);
}
} // namespace

TEST(HvSectorMapBerlinProduction, ScoresOnASmallMap)
{
    Sector s(Plain(5, 5), "", "", "");
    Counts own, enemy;
    Zero(own);
    Zero(enemy);
    Scores scores;
    s.map.ScoreUnitTypes(own, enemy, scores, 0);
    // no infantry: both transport bonuses on top of the small-map 10000
    EXPECT_EQ(10500.0f, scores['D']);
    EXPECT_EQ(10450.0f, scores['H']);
    EXPECT_EQ(-60.0f, scores['A']);
    EXPECT_EQ(-80.0f, scores['B']);

    own['A'] = 1;
    own['C'] = 2;
    enemy['B'] = 1;
    Scores again;
    Util::Array<bool> flags;
    for (int i = 0; i < 11; i++) flags.Append(i != 4);
    s.map.ScoreUnitTypes(own, enemy, again, &flags);
    EXPECT_EQ(100000.0f, again['E']);
    // C: 9 x 50 x 2 own, + 60 x 1 enemy B, - 50 x 1 x 2 against it
    EXPECT_EQ(900.0f + 60.0f - 100.0f, again['C']);
    // a producible letter scoring below 200 keeps transporters out
    EXPECT_EQ(10000.0f, again['D']);
    EXPECT_EQ(9000.0f, again['H']);
}

TEST(HvSectorMapBerlinProduction, TransportNeedCountsEachLettersOwnUnits)
{
    Sector s(Plain(6, 6), "", "", "");
    s.map.transportNeed = 2;
    s.map.productionSiteCount = 1;
    Counts own, enemy;
    Zero(own);
    Zero(enemy);
    Scores before;
    s.map.ScoreUnitTypes(own, enemy, before, 0);
    own['A'] = 3;
    Scores after;
    s.map.ScoreUnitTypes(own, enemy, after, 0);
    // "B" depends on the own "B" count alone
    EXPECT_EQ(before['B'], after['B']);
    EXPECT_NE(before['A'], after['A']);
    // x = 2 x 6 / 1 = 12 comes off "A" and "B" and goes onto "C"
    EXPECT_EQ(-80.0f - 12.0f, before['B']);
    EXPECT_EQ(12.0f, before['C']);
}

TEST(HvSectorMapBerlinProduction, AggressionComparesOwnAndOtherBuildings)
{
    // player 2 plays; it holds a city, player 1 a city and a factory
    Sector s(Plain(6, 6), "0H1-1B1-35H2", "10C2-11C2", "", 2);
    s.map.turnIndex = 2;
    EXPECT_FALSE(s.map.TestAggression());
    s.map.turnIndex = 3;
    // C scores 900: over the plain threshold of 500, within 1000 once the
    // opponent lacks the other side's factories
    EXPECT_TRUE(s.map.TestAggression());

    Sector even(Plain(6, 6), "0H1-1B1-35H2-34B2", "10C2-11C2", "", 2);
    even.map.turnIndex = 3;
    EXPECT_FALSE(even.map.TestAggression());
}

TEST(HvSectorMapBerlinProduction, ProducesTheBestAffordableLetter)
{
    // exactly 1000: one level runs, buys B (300) at the free factory, and
    // the rest (700) is too little for another level
    Sector s(Plain(5, 1), "0H1-2B1-4B1", "", "2*AB-4*AB");
    s.map.aggressive = false;
    HvGameMove move;
    s.map.ProduceUnits(move, 0);
    ASSERT_EQ(1, move.GetNumCommands());
    EXPECT_EQ(HvCommand::Produce, move.GetCommand(0).GetType());
    EXPECT_EQ(2, move.GetCommand(0).GetFirstPosition());
    EXPECT_EQ("B", Str(move.GetCommand(0).GetUnitText()));
    EXPECT_EQ(700, s.Model().GetMoney(1));
    ASSERT_NE(nullptr, s.At(2));

    // more money: one unit per free factory, the second choice seeing
    // the first unit (B now scores above A)
    Sector rich(Plain(5, 1), "0H1-2B1-4B1", "", "2*AB-4*AB");
    rich.Model().AddMoney(1, 1000);
    HvGameMove m2;
    rich.map.ProduceUnits(m2, 0);
    EXPECT_EQ("77", Types(m2));
    EXPECT_EQ(1600, rich.Model().GetMoney(1));
    EXPECT_EQ("B", Str(m2.GetCommand(0).GetUnitText()));
    EXPECT_EQ("A", Str(m2.GetCommand(1).GetUnitText()));
}

TEST(HvSectorMapBerlinProduction, NothingWithoutMoneyOrFreeFactory)
{
    Sector poor(Plain(5, 1), "2B1", "", "2*AB");
    poor.Model().AddMoney(1, -1);
    HvGameMove m1;
    poor.map.ProduceUnits(m1, 0);
    EXPECT_EQ(0, m1.GetNumCommands());

    Sector busy(Plain(5, 1), "2B1", "2A1", "2*AB");
    HvGameMove m2;
    busy.map.ProduceUnits(m2, 0);
    EXPECT_EQ(0, m2.GetNumCommands());
    EXPECT_FALSE(busy.map.CanProduceAnything());
    EXPECT_TRUE(poor.map.CanProduceAnything());
}

//------------------------------------------------------------------------------
TEST(HvSectorMapBerlinServices, AttackFromNextToTheTargetDoesNotMove)
{
    Sector s(Plain(5, 1), "", "0A1-1A2", "");
    HvGameMove move;
    EXPECT_TRUE(s.map.IsFirstAttackPending());
    EXPECT_TRUE(s.map.AttackFrom(s.At(0), move, 1, 3));
    EXPECT_EQ("5", Types(move));
    EXPECT_FALSE(s.map.IsFirstAttackPending());
    s.map.UpdateAttackedTile(1);
    EXPECT_EQ(s.At(1) != nullptr, s.map.IsAttackedTile(1));
}

TEST(HvSectorMapBerlinServices, AttackFromOutOfRangeEndsTheAction)
{
    Sector s(Plain(5, 1), "", "0A1-4A2", "");
    HvGameMove move;
    Unit* a = s.At(0);
    EXPECT_FALSE(s.map.AttackFrom(a, move, 4, 1));
    EXPECT_EQ("12", Types(move));
    EXPECT_EQ(1, a->position);
    EXPECT_EQ(2, a->actionState);
    EXPECT_TRUE(s.map.IsFirstAttackPending());
    // nothing to attack, or itself
    EXPECT_FALSE(s.map.AttackFrom(a, move, 2, 1));
    EXPECT_FALSE(s.map.AttackFrom(a, move, 1, 1));
}

TEST(HvSectorMapBerlinServices, EndActionOccupyAndUnloadRefusals)
{
    // P W
    // P P      D on 0 carries A; B on 3
    Sector s({ "PW", "PP" }, "", "0D1-2A1-3B1", "");
    ASSERT_EQ(0, s.Model().ExecuteEnter(2, 0, 1));
    Unit* d = s.At(0);
    Unit* b = s.At(3);
    HvGameMove move;
    // the cargo cannot stand on water: nothing is issued
    EXPECT_FALSE(s.map.UnloadTo(d, move, 1, 0));
    EXPECT_EQ("", Types(move));

    EXPECT_TRUE(s.map.MoveTo(b, move, 2));
    EXPECT_TRUE(s.map.MoveTo(b, move, 2));
    EXPECT_EQ(1, b->actionState);
    // a tank cannot occupy; a moved unit cannot end elsewhere
    EXPECT_FALSE(s.map.OccupyAt(b, move, -1));
    EXPECT_FALSE(s.map.EndActionAt(b, move, 3));
    EXPECT_TRUE(s.map.EndActionAt(b, move, 2));
    EXPECT_EQ("12", Types(move));
    EXPECT_FALSE(s.map.MoveTo(b, move, 3));
    EXPECT_FALSE(s.map.OccupyAt(b, move, -1));

    // a command the model refuses does not stay in the move
    EXPECT_FALSE(HvSectorMap_Berlin::IssueChecked(move, s.Model().Occupy(b, move)));
    EXPECT_EQ("12", Types(move));
    move.SetPlayer(1);
    ExpectLegal(s.session, move, 2, 0);
}

TEST(HvSectorMapBerlinServices, OccupyAndUnloadWhenPossible)
{
    Sector s(Plain(5, 2), "2H2", "0A1-5D1-6A1", "");
    ASSERT_EQ(0, s.Model().ExecuteEnter(6, 5, 1));
    HvGameMove move;
    // infantry walks onto the foreign city and starts taking it
    EXPECT_TRUE(s.map.OccupyAt(s.At(0), move, 2));
    EXPECT_EQ("16", Types(move));
    EXPECT_TRUE(s.At(2)->occupying);
    // the transporter drives next to the target and sets the cargo down
    Unit* d = s.At(5);
    EXPECT_TRUE(s.map.UnloadTo(d, move, 9, 8));
    EXPECT_EQ("1614", Types(move).substr(0, 4));
    EXPECT_NE(nullptr, s.At(9));
    move.SetPlayer(1);
    ExpectLegal(s.session, move, 6, 5);
}

TEST(HvSectorMapBerlinServices, GuardedBuildingsAndTransporterList)
{
    Sector s(Plain(5, 1), "4H2", "2A1-0D1", "");
    Ptr<Client::UnitAI_Berlin> inf = Client::UnitAI_Berlin::Create();
    inf->SetUnit(s.At(2));
    Ptr<Client::UnitAI_Berlin> tr = Client::UnitAI_Berlin::Create();
    tr->SetUnit(s.At(0));
    s.map.behaviours.Append(inf);
    s.map.transporters.Append(tr);
    EXPECT_FALSE(s.map.IsBuildingGuarded(3));
    EXPECT_TRUE(s.map.IsBuildingGuarded(4));
    s.At(2)->structurePoints = 0;
    EXPECT_FALSE(s.map.IsBuildingGuarded(4));

    s.map.RemoveTransporter(1);
    EXPECT_EQ(1, s.map.GetTransporters().Size());
    s.map.RemoveTransporter(0);
    EXPECT_EQ(0, s.map.GetTransporters().Size());
}

TEST(HvSectorMapBerlinServices, AttackedTilesFollowTheSurvivors)
{
    Sector s(Plain(3, 1), "", "0A1-1A2", "");
    s.map.UpdateAttackedTile(1);
    EXPECT_TRUE(s.map.IsAttackedTile(1));
    s.map.UpdateAttackedTile(1);
    EXPECT_EQ(1, s.map.attackedTiles.Size());
    s.At(1)->structurePoints = 0;
    s.map.UpdateAttackedTile(1);
    EXPECT_FALSE(s.map.IsAttackedTile(1));
    s.map.UpdateAttackedTile(2);
    EXPECT_FALSE(s.map.IsAttackedTile(2));
}

//------------------------------------------------------------------------------
namespace
{
std::string
Units(char letter, int count, int owner)
{
    std::string s;
    for (int i = 0; i < count; i++)
    {
        if (!s.empty()) s += "-";
        s += std::to_string(i * 2) + letter + std::to_string(owner);
    }
    return s;
}
} // namespace

TEST(HvSectorMapBerlinMove, FewUnitsBelowEightBehaviours)
{
    for (int n : { 7, 8 })
    {
        Sector s(Plain(16, 3), "47H2", Units('C', n, 1) + "-46A2", "");
        HvGameMove move;
        move.SetPlayer(1);
        EXPECT_EQ(0, s.map.ComputeMove(move, 1));
        EXPECT_EQ(n < 8, s.map.HasFewUnits()) << n;
        EXPECT_EQ(n, s.map.GetRemainingBehaviours());
        ASSERT_GT(move.GetNumCommands(), 0);
        EXPECT_EQ(HvCommand::EndMove, move.GetCommand(move.GetNumCommands() - 1).GetType());
        EXPECT_EQ(0, s.map.behaviours.Size());
        ExpectLegal(s.session, move);
    }
}

TEST(HvSectorMapBerlinMove, DoneCarriedAndUnknownUnitsGetNoBehaviour)
{
    Sector s(Plain(6, 2), "", "0D1-1A1-3C1-4C1-6Z1-11A2", "", 1, [](HvSession& session) {
        for (int owner = 0; owner <= 2; owner++)
        {
            session.GetMap().unitTypes.Append(MakeUnitType({ 'Z', 2, 3, 1, 1, 50, 100 }, owner));
        }
    });
    ASSERT_EQ(0, s.fathomResult);
    ASSERT_NE(nullptr, s.At(6));
    ASSERT_EQ(0, s.Model().ExecuteEnter(1, 0, 1));
    s.At(3)->actionState = 2;
    HvMapModel::Unit* loaded = s.At(0);
    HvGameMove move;
    move.SetPlayer(1);
    s.map.ComputeMove(move, 1);
    // only the C on 4 is a plain behaviour; the loaded D has its own list
    EXPECT_EQ(1, s.map.GetRemainingBehaviours());
    ASSERT_EQ(1, s.map.loadedBehaviours.Size());
    // (the loaded D may have moved on in this move)
    EXPECT_EQ(loaded, s.map.loadedBehaviours[0]->GetUnit());
    for (int i = 0; i < move.GetNumCommands(); i++)
    {
        EXPECT_NE(3, move.GetCommand(i).GetFirstPosition());
        EXPECT_NE(6, move.GetCommand(i).GetFirstPosition());
    }
    EXPECT_EQ(HvCommand::EndMove, move.GetCommand(move.GetNumCommands() - 1).GetType());
}

}  // namespace hvsectormap_berlin_test
