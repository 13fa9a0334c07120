//------------------------------------------------------------------------------
//  The alternative opponent's unit behaviours: the rating steps, the
//  long-range target, the base evaluation, order and execution, and the
//  artillery, infantry and transporter behaviours, on small matches.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cmath>
#include <algorithm>
#include <functional>
#include "hvmapmodelfixture.h"
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"
#include "game/clients/ai/ai_berlin/unitai_berlin.h"
#include "game/clients/ai/ai_berlin/infantryai_berlin.h"
#include "game/clients/ai/ai_berlin/transporterai_berlin.h"
#include "game/clients/ai/ai_berlin/artilleryai_berlin.h"
#include "game/gamekernel/hvcommand.h"
#include "game/gamekernel/hvgamemove.h"
#include "foundation/util/random.h"

// kept to this file: the test files are compiled in batches
namespace unitai_berlin_behaviours_test
{

using namespace HvModelTest;
using Client::ArtillleryAI_Berlin;
using Client::InfantryAI_Berlin;
using Client::TransporterAI_Berlin;
using Client::UnitAI_Berlin;
typedef HvMapModel::Unit Unit;
typedef UnitAI_Berlin::Candidate Candidate;

namespace
{
/// a fathomed sector map of player 1 with the client's tables filled in:
/// every weight 1, every tile value and cover 0, not aggressive
struct World
{
    World(const std::vector<std::string>& rows, const std::string& buildings, const std::string& units,
          int player = 1)
    {
        FillSession(session, rows, buildings, units, "");
        // Q: a headquarters (base type 3)
        HvBuildingType q;
        q.Parse("Headquarters-q.n2-q.dds-horn-Q-HQ-3-1-x-y-z-1500-20");
        session.GetMap().buildingTypes.Append(q);
        // E: a tank that is no infantry by its letter (move 5, range 1, 100 points)
        for (int owner = 0; owner <= 2; owner++)
        {
            session.GetMap().unitTypes.Append(MakeUnitType({ 'E', 2, 5, 1, 1, 100, 300 }, owner));
        }
        for (char to = 'A'; to <= 'K'; to++)
        {
            session.GetDamageTable().SetDamage(zString('E'), zString(to), 60);
        }
        HvOccupyMoveAttackTable occupy;
        for (char letter = 'A'; letter <= 'K'; letter++)
        {
            HvOccupyMoveAttackTable::Entry o;
            o.name = zString(letter);
            o.row.Append(letter == 'A' || letter == 'B');
            o.row.Append(letter != 'C');
            occupy.AddRow(o);
        }
        session.SetOccupyMoveAttackTable(occupy);
        map.player = player;
        map.mapModel.ownPlayer = player;
        fathomResult = map.FathomGameTurnHistory(session);
        for (int i = 0; i < 11; i++)
        {
            weights.Append(1.0f);
        }
        int tiles = map.mapModel.tiles.Size();
        values.SetSize(tiles);
        values.Fill(0.0f);
        covers.SetSize(tiles);
        covers.Fill(0);
        map.SetUnitTypeWeights(&weights);
        map.SetTileValues(&values);
        map.tileCovers = &covers;
        map.aggressive = false;
    }

    Unit* At(int pos) { return map.mapModel.Map(pos).unit; }
    HvMapModel& M() { return map.mapModel; }
    void Weight(char letter, float w) { weights[letter - 'A'] = w; }

    template<class T>
    Ptr<T> Bind(int pos)
    {
        Ptr<T> b = T::Create();
        b->SetUnit(At(pos));
        b->SetSectorMap(&map);
        return b;
    }

    HvSession session;
    HvSectorMap_Berlin map;
    Util::Array<float> weights;
    Util::FixedArray<float> values;
    Util::FixedArray<int> covers;
    int fathomResult;
};

HvGameMove
NewMove(int player)
{
    HvGameMove m;
    m.SetVersion(1);
    m.SetPlayer(player);
    return m;
}

std::string
Texts(const HvGameMove& m)
{
    std::string s;
    for (int i = 0; i < m.GetNumCommands(); i++)
    {
        s += (s.empty() ? "" : " ") + Str(m.GetCommand(i).ToString());
    }
    return s;
}

Candidate
Cand(int tile, float total, int attack = -1, int action = -1, int category = 0)
{
    Candidate c;
    c.standTile = tile;
    c.tileRating = total;
    c.attackTarget = attack;
    c.actionTarget = action;
    c.category = category;
    c.Sum();
    return c;
}

std::vector<int>
Tiles(const UnitAI_Berlin& b)
{
    std::vector<int> t;
    for (int i = 0; i < b.GetCandidates().Size(); i++)
    {
        t.push_back(b.GetCandidates()[i].standTile);
    }
    return t;
}
} // namespace

//------------------------------------------------------------------------------
//  Ratings
//------------------------------------------------------------------------------
TEST(UnitAIBerlinRatings, AttackScoresWeightsDamageCounterAndBuilding)
{
    // tank B of player 1 on 1, enemy infantry A on 2 (dies at one strike)
    World w(Plain(5, 1), "", "1E1-2A2");
    ASSERT_EQ(0, w.fathomResult);
    w.Weight('A', 1.5f);
    w.Weight('E', 2.0f);
    Ptr<UnitAI_Berlin> b = w.Bind<UnitAI_Berlin>(1);
    int damage = w.M().GetDamageWithPoints(w.At(1), w.At(2), 100, -1);
    ASSERT_GE(damage, 10);
    Candidate c;
    c.standTile = 1;
    b->RateAttack(c);
    // destroyed: counter = 1.5 x -40 truncated = -60
    EXPECT_EQ(2, c.attackTarget);
    EXPECT_FLOAT_EQ(1.5f * damage - 2.0f * -60.0f, c.attackRating);

    // an attacked tile counts the damage twice; aggressive adds 100
    w.map.attackedTiles.Append(1);
    w.map.aggressive = true;
    Candidate d;
    d.standTile = 1;
    b->RateAttack(d);
    EXPECT_FLOAT_EQ(2.0f * 1.5f * damage + 120.0f + 100.0f, d.attackRating);
}

TEST(UnitAIBerlinRatings, AttackGuardsOwnFactoryWithMoney)
{
    // own factory on 1 under the tank, enemy infantry next to it
    for (int extra : { 0, 1 })
    {
        World w(Plain(4, 1), "1B1", "1E1-2A2");
        w.M().AddMoney(1, extra);
        ASSERT_EQ(1000 + extra, w.M().GetMoney(1));
        Ptr<UnitAI_Berlin> b = w.Bind<UnitAI_Berlin>(1);
        Candidate c;
        c.standTile = 1;
        b->RateAttack(c);
        if (extra)
        {
            EXPECT_EQ(-1, c.attackTarget);
            EXPECT_EQ(0.0f, c.attackRating);
        }
        else
        {
            EXPECT_EQ(2, c.attackTarget);
        }
    }
}

TEST(UnitAIBerlinRatings, AttackTargetChoice)
{
    struct Case
    {
        const char* name;
        const char* units;
        bool firstAttackPending;
        int target;
        float rating; // -1 for "positive"
    };
    const Case cases[] = {
        // an empty transporter scores at least 1
        { "empty transporter", "1A1-2D2", false, 2, 1.0f },
        // two equal targets: the earlier in the unit list
        { "equal targets", "1E1-0A2-2A2", false, 0, -1.0f },
        // a losing fight is no target unless the first attack is pending
        { "losing fight", "1A1-2E2", false, -1, 0.0f },
        { "losing fight, first attack", "1A1-2E2", true, 2, -2.0f },
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        World w(Plain(4, 1), "", k.units);
        ASSERT_EQ(0, w.fathomResult);
        w.Weight('D', 0.1f);
        w.Weight('A', 5.0f);
        w.map.firstAttackPending = k.firstAttackPending;
        Ptr<UnitAI_Berlin> b = w.Bind<UnitAI_Berlin>(1);
        Candidate c;
        c.standTile = 1;
        b->RateAttack(c);
        EXPECT_EQ(k.target, c.attackTarget);
        if (k.rating == -1.0f)
        {
            EXPECT_GT(c.attackRating, 0.0f);
        }
        else if (k.rating == -2.0f)
        {
            EXPECT_LT(c.attackRating, 0.0f);
        }
        else
        {
            EXPECT_EQ(k.rating, c.attackRating);
        }
    }
}

TEST(UnitAIBerlinRatings, TileTargetsRepairOccupationAndSafety)
{
    // 7 x 1: own factory on 0, own city on 6, own tank on 3
    World w(Plain(7, 1), "0B1-6H1", "3E1-5E1");
    ASSERT_EQ(0, w.fathomResult);
    w.values[0] = 200.0f;
    w.values[2] = 7.0f;
    Ptr<UnitAI_Berlin> b = w.Bind<UnitAI_Berlin>(3);

    Candidate t0, t2;
    t0.standTile = 0;
    t2.standTile = 2;
    b->RateTile(t0);
    b->RateTile(t2);
    EXPECT_FLOAT_EQ(50.0f, t0.tileRating); // own factory: less 150
    EXPECT_FLOAT_EQ(7.0f, t2.tileRating);

    // threats 30 on 0 and 12 on 6, seen from 2: 30/3 + 12/5
    w.map.buildingThreats.Add(0, 30.0f);
    w.map.buildingThreats.Add(6, 12.0f);
    b->RateTargets(t2);
    EXPECT_FLOAT_EQ(30.0f / 3.0f + 12.0f * (1.0f / 5.0f), t2.targetRating);
    w.map.buildingThreats.Clear();

    // repair: 100 points, nothing; 40 points, (100 - 40) x 18 / (1 + 1) from 5
    Candidate r;
    r.standTile = 5;
    b->RateRepair(r);
    EXPECT_EQ(0.0f, r.repairRating);
    w.At(3)->structurePoints = 40;
    b->RateRepair(r);
    EXPECT_FLOAT_EQ(60.0f * 18.0f / 2.0f, r.repairRating);
    EXPECT_FALSE(r.repairHere);
    Candidate onCity;
    onCity.standTile = 6;
    b->RateRepair(onCity);
    EXPECT_FLOAT_EQ(60.0f * 18.0f, onCity.repairRating);
    EXPECT_TRUE(onCity.repairHere);
    w.map.aggressive = true;
    Candidate halved;
    halved.standTile = 6;
    b->RateRepair(halved);
    EXPECT_FLOAT_EQ(60.0f * 18.0f / 2.0f, halved.repairRating);
    EXPECT_FALSE(halved.repairHere);
    w.map.aggressive = false;

    // safety with few units: the own tank on 5 adds 100 x 1 / 2
    w.map.fewUnits = true;
    Candidate s;
    s.standTile = 4;
    b->RateSafety(s);
    EXPECT_FLOAT_EQ(50.0f, s.safetyRating);
    w.map.aggressive = true;
    b->RateSafety(s);
    EXPECT_FLOAT_EQ(150.0f, s.safetyRating);
}

TEST(UnitAIBerlinRatings, OccupationOfHeadquartersAndGuardedBuildings)
{
    // enemy headquarters on 0, own tank on 2, own infantry on 1 guarding it
    World w(Plain(5, 1), "0Q2", "2E1-1A1");
    ASSERT_EQ(0, w.fathomResult);
    Ptr<UnitAI_Berlin> tank = w.Bind<UnitAI_Berlin>(2);
    Candidate c;
    c.standTile = 0;
    tank->RateOccupation(c);
    EXPECT_FLOAT_EQ(20.0f, c.occupyRating);
    w.map.behaviours.Append(Ptr<UnitAI_Berlin>(w.Bind<InfantryAI_Berlin>(1)));
    Candidate g;
    g.standTile = 0;
    tank->RateOccupation(g);
    EXPECT_FLOAT_EQ(20.0f - 25.0f, g.occupyRating);
}

//------------------------------------------------------------------------------
//  Long-range target
//------------------------------------------------------------------------------
TEST(UnitAIBerlinTarget, WhenTheLocalRatingIsSkipped)
{
    struct Case
    {
        const char* name;
        const char* buildings;
        const char* units;
        int pos;
        float threat;
        bool skips;
    };
    const Case cases[] = {
        { "empty transporter", "", "0D1-5E2", 0, 0.0f, true },
        { "enemy within reach", "", "0E1-6E2", 0, 0.0f, false },
        { "enemy out of reach", "", "0E1-7E2", 0, 0.0f, true },
        { "threat above 1000", "", "0E1-2E2", 0, 1000.5f, true },
        { "threat of 1000", "", "0E1-2E2", 0, 1000.0f, false },
        { "foreign building near infantry", "3H2", "0A1", 0, 0.0f, false },
        { "foreign building near a tank", "3H2", "0E1", 0, 0.0f, true },
        { "own building, sound unit", "19H1", "0E1", 0, 0.0f, true },
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        World w(Plain(20, 1), k.buildings, k.units);
        ASSERT_EQ(0, w.fathomResult);
        if (k.threat > 0.0f)
        {
            w.map.buildingThreats.Add(10, k.threat);
        }
        Ptr<UnitAI_Berlin> b = w.Bind<UnitAI_Berlin>(k.pos);
        EXPECT_EQ(k.skips, b->SkipsLocalRating());
    }
    // an own building makes a weak unit rate its tiles
    World w(Plain(20, 1), "19H1", "0E1");
    w.At(0)->structurePoints = 69;
    EXPECT_FALSE(w.Bind<UnitAI_Berlin>(0)->SkipsLocalRating());
}

TEST(UnitAIBerlinTarget, EmptyTransporterGoesToOwnBuildingsOnly)
{
    // empty D on 0, enemy infantry on 6, foreign city on 8, own city on 18
    World w(Plain(20, 1), "8H2-18H1", "0D1-6A2");
    ASSERT_EQ(0, w.fathomResult);
    w.At(0)->structurePoints = 50;
    Ptr<TransporterAI_Berlin> t = w.Bind<TransporterAI_Berlin>(0);
    t->Evaluate();
    // it rates nothing but its own tile
    ASSERT_EQ(1, t->GetCandidates().Size());
    int index = t->ChooseLongRangeTarget();
    ASSERT_EQ(0, index);
    const Candidate& step = t->GetCandidates()[0];
    EXPECT_EQ(10000.0f, step.tileRating);
    EXPECT_EQ(10000.0f, step.total);
    // towards 18, not towards the enemy or the foreign city on the left
    EXPECT_GT(step.standTile, 0);
    EXPECT_LE(step.standTile, 6);
}

TEST(UnitAIBerlinTarget, ThreatenedBuildingTargetRaisesItsThreat)
{
    // own factory on 15 threatened; tank on 0 with nothing else to do
    World w(Plain(20, 1), "15B1", "0E1");
    ASSERT_EQ(0, w.fathomResult);
    w.map.buildingThreats.Add(15, 30.0f);
    Ptr<UnitAI_Berlin> b = w.Bind<UnitAI_Berlin>(0);
    EXPECT_EQ(0, b->ChooseLongRangeTarget());
    EXPECT_FLOAT_EQ(50.0f, w.map.buildingThreats[15]);
    EXPECT_EQ(5, b->GetCandidates()[0].standTile);
    // aggressive: threatened buildings are no target, nothing else is
    w.map.aggressive = true;
    EXPECT_EQ(-1, b->ChooseLongRangeTarget());
    EXPECT_FLOAT_EQ(50.0f, w.map.buildingThreats[15]);
}

TEST(UnitAIBerlinTarget, NoStepWhenTheStepIsTheUnitsOwnTile)
{
    // infantry walled in by water next to a foreign city it cannot reach
    World w(std::vector<std::string>{ "PWP" }, "2H2", "0A1");
    ASSERT_EQ(0, w.fathomResult);
    Ptr<InfantryAI_Berlin> b = w.Bind<InfantryAI_Berlin>(0);
    EXPECT_EQ(-1, b->ChooseLongRangeTarget());
    EXPECT_EQ(0, b->GetCandidates().Size());
}

TEST(UnitAIBerlinTarget, StepTowardsTheThreatenedHeadquarters)
{
    // tank (5 points) on 0; the threatened headquarters at 7, 12 and 16
    for (int hq : { 4, 7, 12, 16 })
    {
        SCOPED_TRACE(hq);
        World w(Plain(20, 1), Fmt("%dQ1", hq), "0E1");
        ASSERT_EQ(0, w.fathomResult);
        w.map.threatenedBuildingPos = hq;
        w.map.threatLevel = 2;
        Ptr<UnitAI_Berlin> b = w.Bind<UnitAI_Berlin>(0);
        b->Evaluate();
        int before = b->GetCandidates().Size();
        HvGameMove move = NewMove(1);
        bool inserted = b->PlanLongRangeMove(move);
        bool between = hq > 5 && hq < 15;
        if (between)
        {
            EXPECT_TRUE(inserted);
            EXPECT_EQ(0, w.map.GetThreatLevel());
            EXPECT_EQ(before + 1, b->GetCandidates().Size());
            EXPECT_EQ(10000.0f, b->GetCandidates()[0].tileRating);
        }
        else
        {
            EXPECT_EQ(2, w.map.GetThreatLevel());
        }
        EXPECT_EQ(0, move.GetNumCommands());
    }
}

TEST(UnitAIBerlinTarget, UnitOnItsTargetBuildingRatesFinitely)
{
    // damaged tank standing on an own city: the building is at distance 0
    World w(Plain(6, 1), "0H1-5H1", "0E1");
    ASSERT_EQ(0, w.fathomResult);
    w.At(0)->structurePoints = 20;
    Ptr<UnitAI_Berlin> b = w.Bind<UnitAI_Berlin>(0);
    b->ChooseLongRangeTarget();
    b->Evaluate();
    for (int i = 0; i < b->GetCandidates().Size(); i++)
    {
        EXPECT_TRUE(std::isfinite(b->GetCandidates()[i].total)) << i;
    }
}

//------------------------------------------------------------------------------
//  Base: reachable tiles, order, evaluation, execution
//------------------------------------------------------------------------------
namespace
{
/// the reachable search written as the recursion it replaces
void
Recurse(HvMapModel& m, int tile, std::vector<int>& costs, std::vector<int>& list, int remaining, Unit* u)
{
    auto listed = [&](int t) { return std::find(list.begin(), list.end(), t) != list.end(); };
    if (remaining < 0) return;
    if (remaining == 0)
    {
        if (!m.Map(tile).unit && !listed(tile)) list.push_back(tile);
        return;
    }
    if (m.Map(tile).unit)
    {
        if (m.Map(tile).unit->owner != u->owner) return;
    }
    else if (!listed(tile))
    {
        list.push_back(tile);
    }
    int w = m.width;
    int n[4] = { tile % w > 0 ? tile - 1 : -1, tile % w < w - 1 ? tile + 1 : -1, tile - w, tile + w };
    for (int k = 0; k < 4; k++)
    {
        if (!m.IsPositionValid(n[k])) continue;
        int cost = m.GetTileEnterCosts(n[k], u->unitType, u->owner);
        if (cost == -1) continue;
        int rest = remaining - cost;
        if (!(rest > costs[n[k]])) continue;
        if (rest < remaining)
        {
            costs[n[k]] = rest;
            Recurse(m, n[k], costs, list, rest, u);
        }
        else
        {
            costs[n[k]] = 10000;
        }
    }
}
} // namespace

TEST(UnitAIBerlinBase, ReachableTilesMatchTheRecursiveSearch)
{
    Util::SRand(7);
    const char terrain[] = "PPPPFFMW";
    for (int round = 0; round < 40; round++)
    {
        int cols = 3 + Util::Rand() % 9, rows = 1 + Util::Rand() % 7;
        std::vector<std::string> grid(rows, std::string(cols, 'P'));
        for (auto& r : grid)
            for (char& ch : r) ch = terrain[Util::Rand() % 8];
        int tiles = cols * rows;
        std::string units;
        std::vector<bool> used(tiles, false);
        for (int k = 0; k < 1 + tiles / 4; k++)
        {
            int p = Util::Rand() % tiles;
            if (used[p]) continue;
            used[p] = true;
            const char* letters = "AECH";
            units += Fmt("%s%d%c%d", units.empty() ? "" : "-", p, letters[Util::Rand() % 4], 1 + Util::Rand() % 2);
        }
        World w(grid, "", units);
        if (0 != w.fathomResult) continue;
        for (int i = 0; i < w.M().units.Size(); i++)
        {
            Unit* u = w.M().units[i];
            Ptr<UnitAI_Berlin> b = w.Bind<UnitAI_Berlin>(u->position);
            Util::Array<int> got;
            b->CollectReachableTiles(got);
            std::vector<int> costs(tiles, -1), want;
            costs[u->position] = u->unitType->GetUnitMovePoints();
            Recurse(w.M(), u->position, costs, want, u->unitType->GetUnitMovePoints(), u);
            want.push_back(u->position);
            std::vector<int> have(got.Begin(), got.End());
            EXPECT_EQ(want, have) << "round " << round << " unit at " << u->position;
        }
    }
}

TEST(UnitAIBerlinBase, ReachableTilesPassOwnUnitsAndStopAtEnemies)
{
    // A (3 points) on 2; own tank on 3, enemy on 1
    World w(Plain(7, 1), "", "2A1-3E1-1E2");
    ASSERT_EQ(0, w.fathomResult);
    Ptr<UnitAI_Berlin> b = w.Bind<UnitAI_Berlin>(2);
    Util::Array<int> tiles;
    b->CollectReachableTiles(tiles);
    EXPECT_EQ((std::vector<int>{ 4, 5, 2 }), std::vector<int>(tiles.Begin(), tiles.End()));

    // no move points: the own tile alone
    w.At(2)->unitType->SetUnitMovePoints(0);
    b->Evaluate();
    EXPECT_EQ(std::vector<int>{ 2 }, Tiles(*b));
}

TEST(UnitAIBerlinBase, CarriedUnitHasNoCandidates)
{
    World w(Plain(3, 1), "", "0D1-1A1");
    ASSERT_EQ(0, w.M().ExecuteEnter(1, 0, 1));
    Unit* carried = w.At(0)->loadedUnit;
    ASSERT_NE(nullptr, carried);
    Ptr<UnitAI_Berlin> b = UnitAI_Berlin::Create();
    b->SetUnit(carried);
    b->SetSectorMap(&w.map);
    b->Evaluate();
    EXPECT_FALSE(b->HasCandidates());
    EXPECT_EQ(-1.0f, b->GetPriority());
    EXPECT_EQ(-10000.0f, b->GetAttackRating());
    HvGameMove move = NewMove(1);
    b->Execute(move);
    EXPECT_EQ(0, move.GetNumCommands());
}

TEST(UnitAIBerlinBase, CandidateOrder)
{
    World w(Plain(3, 1), "", "0E1");
    struct Case
    {
        const char* name;
        bool aggressive;
        std::vector<Candidate> in;
        std::vector<int> order; // stand tiles
    };
    Candidate repair = Cand(7, 5.0f);
    repair.repairHere = true;
    // an attack rated below -50 is not favoured by its target alone
    Candidate poorAttack = Cand(2, 1.0f, 0);
    poorAttack.attackRating = -60.0f;
    poorAttack.Sum();
    const Case cases[] = {
        { "equal totals keep rating order", false, { Cand(1, 5.0f), Cand(2, 5.0f), Cand(3, 5.0f) }, { 1, 2, 3 } },
        { "higher total first", false, { Cand(1, 5.0f), Cand(2, 6.0f) }, { 2, 1 } },
        { "category 4 before everything", false, { Cand(1, 500.0f), Cand(2, -50.0f, -1, -1, 4) }, { 2, 1 } },
        { "lower category after", false, { Cand(1, -5.0f, -1, -1, 3), Cand(2, 50.0f) }, { 1, 2 } },
        { "aggressive: a target first", true, { Cand(1, 500.0f), poorAttack }, { 2, 1 } },
        { "not aggressive: target not enough", false, { Cand(1, 500.0f), poorAttack }, { 1, 2 } },
        { "an attack target goes first", false, { Cand(1, 500.0f), Cand(2, 1.0f, 0) }, { 2, 1 } },
        { "favoured attack with lower total", false, { Cand(1, 5.0f), Cand(2, 4.0f, 0) }, { 2, 1 } },
        { "dominating total", false, { Cand(1, 5.0f, -1, 0), Cand(2, 16.0f) }, { 2, 1 } },
        { "no domination over a target", false, { Cand(1, 5.0f, -1, 0), Cand(2, 14.0f) }, { 1, 2 } },
        { "repair spot favoured", false, { Cand(1, 6.0f), repair }, { 7, 1 } },
        { "better attack first", false, { Cand(1, 5.0f, 0), Cand(2, 6.0f, 0) }, { 2, 1 } },
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        w.map.aggressive = k.aggressive;
        Ptr<UnitAI_Berlin> b = w.Bind<UnitAI_Berlin>(0);
        for (const Candidate& c : k.in)
        {
            b->InsertCandidate(c);
        }
        EXPECT_EQ(k.order, Tiles(*b));
    }
}

TEST(UnitAIBerlinBase, ExecuteAttacksMovesOrEndsWhereItStands)
{
    {
        // tank on 0 rates the enemy infantry on 3 and strikes it from 2
        World w(Plain(6, 1), "", "0E1-3A2");
        Ptr<UnitAI_Berlin> b = w.Bind<UnitAI_Berlin>(0);
        b->Evaluate();
        ASSERT_TRUE(b->HasCandidates());
        EXPECT_EQ(3, b->GetCandidates()[0].attackTarget);
        HvGameMove move = NewMove(1);
        b->Execute(move);
        EXPECT_EQ(HvCommand::Attack, move.GetCommand(move.GetNumCommands() - 1).GetType()) << Texts(move);
        EXPECT_TRUE(b->IsDone());
        EXPECT_FALSE(w.map.IsFirstAttackPending());
    }
    {
        // a refused attack (the target is gone) ends the action where it stands
        World w(Plain(6, 1), "", "0E1-5A2");
        Ptr<UnitAI_Berlin> b = w.Bind<UnitAI_Berlin>(0);
        Candidate gone = Cand(3, 0.0f, 4);
        gone.attackRating = 50.0f;
        gone.Sum();
        b->InsertCandidate(gone);
        HvGameMove move = NewMove(1);
        b->Execute(move);
        EXPECT_EQ("C2P0000", Texts(move));
        EXPECT_TRUE(b->IsDone());
    }
    {
        // no target: go to the best tile and end there
        World w(Plain(6, 1), "", "0E1");
        Ptr<UnitAI_Berlin> b = w.Bind<UnitAI_Berlin>(0);
        b->InsertCandidate(Cand(2, 50.0f));
        HvGameMove move = NewMove(1);
        b->Execute(move);
        EXPECT_EQ("C1P0000P0002 C2P0002", Texts(move));
    }
}

//------------------------------------------------------------------------------
//  Artillery
//------------------------------------------------------------------------------
TEST(UnitAIBerlinArtillery, RatesStrikesAndSafeTiles)
{
    // artillery C (range 2-3) of player 1 on 0; enemy infantry on 3 (range 1)
    World w(Plain(8, 1), "", "0C1-3A2");
    ASSERT_EQ(0, w.fathomResult);
    Ptr<ArtillleryAI_Berlin> a = w.Bind<ArtillleryAI_Berlin>(0);
    Unit* enemy = w.At(3);
    int damage = w.M().GetDamageWithPoints(w.At(0), enemy, 50, -1);
    ASSERT_GT(damage, 0);
    Candidate c;
    c.standTile = 0;
    a->RateAttack(c);
    EXPECT_EQ(3, c.attackTarget);
    if (damage < enemy->structurePoints)
    {
        // out of the infantry's reach: damage + 10 and 1000 on the tile
        EXPECT_FLOAT_EQ((float)(damage + 10), c.attackRating);
        EXPECT_FLOAT_EQ(1000.0f, c.tileRating);
    }
    else
    {
        // destroyed at one strike: damage + 10
        EXPECT_FLOAT_EQ((float)(damage + 10), c.attackRating);
    }
}

TEST(UnitAIBerlinArtillery, NoTargetNextToAnEnemyAtMinimumRange)
{
    // a weak artillery of player 1 on 0 and an enemy artillery on 3: every
    // strike from 5 loses against the counter strike
    World w(Plain(8, 1), "", "0C1-3C2");
    w.At(0)->structurePoints = 5;
    w.map.firstAttackPending = false;
    Ptr<ArtillleryAI_Berlin> a = w.Bind<ArtillleryAI_Berlin>(0);
    Candidate near;
    near.standTile = 5;
    a->RateAttack(near);
    EXPECT_EQ(-1, near.attackTarget);
    EXPECT_FLOAT_EQ(-100.0f, near.attackRating);
    // aggressive: no penalty, the best score of 0 or less still names no target
    w.map.aggressive = true;
    Candidate bold;
    bold.standTile = 5;
    a->RateAttack(bold);
    EXPECT_EQ(0.0f, bold.attackRating);
}

TEST(UnitAIBerlinArtillery, StrikeFromPresentTileStaysFirst)
{
    World w(Plain(8, 1), "", "0C1");
    Ptr<ArtillleryAI_Berlin> a = w.Bind<ArtillleryAI_Berlin>(0);
    Candidate here = Cand(0, 1.0f, 3);
    here.attackRating = 5.0f;
    here.Sum();
    a->InsertCandidate(Cand(1, 900.0f));
    a->InsertCandidate(here);
    a->InsertCandidate(Cand(2, 5000.0f, 4));
    a->InsertCandidate(Cand(4, 2000.0f));
    EXPECT_EQ((std::vector<int>{ 0, 2, 4, 1 }), Tiles(*a));
}

TEST(UnitAIBerlinArtillery, FiresOrMovesNeverBoth)
{
    {
        // an enemy in range of the present tile: it fires without moving
        World w(Plain(8, 1), "", "0C1-3E2");
        Ptr<ArtillleryAI_Berlin> a = w.Bind<ArtillleryAI_Berlin>(0);
        a->Evaluate();
        HvGameMove move = NewMove(1);
        a->Execute(move);
        EXPECT_EQ("C5P0000P0003", Texts(move));
    }
    {
        // the best candidate names a target but stands elsewhere: it moves only
        World w(Plain(8, 1), "", "0C1-7E2");
        Ptr<ArtillleryAI_Berlin> a = w.Bind<ArtillleryAI_Berlin>(0);
        a->InsertCandidate(Cand(3, 50.0f, 7));
        HvGameMove move = NewMove(1);
        a->Execute(move);
        std::string text = Texts(move);
        EXPECT_EQ(std::string::npos, text.find("C5")) << text;
        EXPECT_TRUE(a->IsDone());
    }
}

TEST(UnitAIBerlinArtillery, UnreachableCandidatesEndTheRetries)
{
    // walled in by water: no candidate can be reached, the long-range
    // step is planned once; the unit ends where it stands
    World w(std::vector<std::string>{ "PWPPPPPP" }, "7H2", "0C1");
    ASSERT_EQ(0, w.fathomResult);
    Ptr<ArtillleryAI_Berlin> a = w.Bind<ArtillleryAI_Berlin>(0);
    for (int t : { 2, 3, 4, 5 })
    {
        a->InsertCandidate(Cand(t, 10.0f * t));
    }
    HvGameMove move = NewMove(1);
    a->Execute(move);
    EXPECT_EQ("C2P0000", Texts(move));
    EXPECT_TRUE(a->IsDone());
}

//------------------------------------------------------------------------------
//  Infantry
//------------------------------------------------------------------------------
TEST(UnitAIBerlinInfantry, FreeEnemyHeadquartersAndFactoriesComeFirst)
{
    // infantry on 2: enemy factory on 0, enemy headquarters on 4
    World w(Plain(5, 1), "0B2-4Q2", "2A1");
    ASSERT_EQ(0, w.fathomResult);
    Ptr<InfantryAI_Berlin> b = w.Bind<InfantryAI_Berlin>(2);
    Candidate f, q;
    f.standTile = 0;
    q.standTile = 4;
    b->RateOccupation(f);
    b->RateOccupation(q);
    EXPECT_EQ(3, f.category);
    EXPECT_EQ(4, q.category);
    b->Evaluate();
    ASSERT_TRUE(b->HasCandidates());
    EXPECT_EQ(4, b->GetCandidates()[0].standTile);
    HvGameMove move = NewMove(1);
    b->Execute(move);
    EXPECT_EQ("C1P0002P0004 C6P0004P0004", Texts(move));
}

TEST(UnitAIBerlinInfantry, ForeignCityValueFollowsTheMoney)
{
    struct Case
    {
        int money;
        float factor; // 0: not rated
    };
    const Case cases[] = { { 0, 1.0f }, { 12000, 1.0f }, { 12001, 0.5f }, { 30000, 0.5f }, { 30001, 0.0f } };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.money);
        // infantry on 0, foreign city on 2 (20 occupation points)
        World w(Plain(4, 1), "2H2", "0A1");
        w.M().AddMoney(1, k.money - 1000);
        w.map.ComputeBuildingValues();
        Ptr<InfantryAI_Berlin> b = w.Bind<InfantryAI_Berlin>(0);
        Candidate c;
        c.standTile = 2;
        b->RateOccupation(c);
        float value = w.map.GetBuildingValue(2, 1) * (1.0f / 20.0f);
        ASSERT_GT(value, 0.0f);
        if (k.factor == 0.0f)
        {
            EXPECT_EQ(-1, c.actionTarget);
            EXPECT_EQ(0.0f, c.occupyRating);
        }
        else
        {
            EXPECT_EQ(2, c.actionTarget);
            EXPECT_FLOAT_EQ(value * k.factor, c.occupyRating);
        }
    }
}

TEST(UnitAIBerlinInfantry, WeakAttacksAreRefusedUnlessAggressive)
{
    for (bool aggressive : { false, true })
    {
        // infantry (10 points) next to an enemy tank: a losing fight
        World w(Plain(5, 1), "", "1A1-2E2");
        w.Weight('E', 0.05f);
        w.map.aggressive = aggressive;
        w.map.firstAttackPending = false;
        Ptr<InfantryAI_Berlin> b = w.Bind<InfantryAI_Berlin>(1);
        Candidate c;
        c.standTile = 1;
        b->RateAttack(c);
        if (aggressive)
        {
            EXPECT_NE(-100.0f, c.attackRating);
        }
        else
        {
            EXPECT_EQ(-100.0f, c.attackRating);
            EXPECT_EQ(-1, c.attackTarget);
        }
    }
}

TEST(UnitAIBerlinInfantry, UnloadedUnitActsOnceAndNeverBoardsAgain)
{
    {
        // a listed behaviour in the many-units mode does not act again
        World w(Plain(6, 1), "", "0A1-5E2");
        Ptr<UnitAI_Berlin> listed = w.Bind<InfantryAI_Berlin>(0);
        w.map.behaviours.Append(listed);
        w.map.fewUnits = false;
        HvGameMove move = NewMove(1);
        w.map.ActUnloadedUnit(listed, w.At(0), move);
        EXPECT_EQ(0, move.GetNumCommands());
        w.map.fewUnits = true;
        w.map.ActUnloadedUnit(listed, w.At(0), move);
        EXPECT_GT(move.GetNumCommands(), 0);
    }
    {
        // a unit without a behaviour gets one that may not board: with an
        // empty own transporter next to it, it does not enter
        World w(Plain(12, 1), "", "0A1-1D1-11E2");
        Ptr<UnitAI_Berlin> t = w.Bind<TransporterAI_Berlin>(1);
        w.map.transporters.Append(t);
        HvGameMove move = NewMove(1);
        w.map.ActUnloadedUnit(t, w.At(0), move);
        EXPECT_EQ(std::string::npos, Texts(move).find("C3")) << Texts(move);
        EXPECT_EQ(2, w.M().units[0]->actionState);
    }
}

//------------------------------------------------------------------------------
//  Transporter
//------------------------------------------------------------------------------
TEST(UnitAIBerlinTransporter, EmptyTransporterRatings)
{
    // empty D of player 1 on 2 (60 points), enemy tank on 4
    for (bool aggressive : { false, true })
    {
        SCOPED_TRACE(aggressive);
        World w(Plain(6, 1), "0H1", "2D1-4E2");
        w.map.aggressive = aggressive;
        w.map.fewUnits = true;
        w.At(2)->structurePoints = 40;
        w.map.buildingThreats.Add(0, 30.0f);
        Ptr<TransporterAI_Berlin> t = w.Bind<TransporterAI_Berlin>(2);
        Ptr<UnitAI_Berlin> base = w.Bind<UnitAI_Berlin>(2);
        Candidate c, p;
        c.standTile = p.standTile = 3;
        t->RateAttack(c);
        t->RateTargets(c);
        t->RateRepair(c);
        t->RateSafety(c);
        base->RateRepair(p);
        base->RateSafety(p);
        EXPECT_EQ(0.0f, c.attackRating);
        EXPECT_EQ(-1, c.attackTarget);
        EXPECT_EQ(0.0f, c.targetRating);
        EXPECT_FLOAT_EQ(3.0f * p.repairRating, c.repairRating);
        float s = aggressive ? -p.safetyRating : p.safetyRating;
        EXPECT_FLOAT_EQ(s < 0.0f ? 3.0f * s : s, c.safetyRating);
    }
}

TEST(UnitAIBerlinTransporter, LoadedTransporterUnloadsNextToAFreeBuilding)
{
    // D on 1 carrying an infantry (boarded in an earlier move); free enemy
    // city on 3
    World w(Plain(14, 1), "3H2", "1D1-2A1-13E2");
    ASSERT_EQ(0, w.M().ExecuteEnter(2, 1, 1));
    w.map.ComputeBuildingValues();
    w.At(1)->actionState = 0;
    Unit* cargo = w.At(1)->loadedUnit;
    cargo->actionState = 0;
    Ptr<TransporterAI_Berlin> t = w.Bind<TransporterAI_Berlin>(1);
    t->Evaluate();
    ASSERT_TRUE(t->HasCandidates());
    HvGameMove move = NewMove(1);
    t->Execute(move);
    std::string text = Texts(move);
    EXPECT_NE(std::string::npos, text.find("C4")) << text;
    // the cargo, set down, takes the factory at once
    EXPECT_EQ(3, cargo->position) << text;
    EXPECT_TRUE(cargo->occupying) << text;
}

TEST(UnitAIBerlinTransporter, ShouldUnloadAt)
{
    // D on 0 (60 points): foreign city on 9, enemy tanks on 5 and 6
    World w(Plain(10, 1), "9H2", "0D1-5E2-6E2");
    Ptr<TransporterAI_Berlin> t = w.Bind<TransporterAI_Berlin>(0);
    EXPECT_TRUE(t->ShouldUnloadAt(9, 0, 0)); // on a foreign building
    EXPECT_FALSE(t->ShouldUnloadAt(2, 0, 3));
    EXPECT_TRUE(t->ShouldUnloadAt(2, 0, 7)); // the city within the building range
    // the two tanks within the threat range would destroy it
    int hit = w.M().GetDamageWithPoints(w.At(5), w.At(0), 100, 4) * 2;
    EXPECT_EQ(hit >= 60, t->ShouldUnloadAt(4, 2, 0));
    EXPECT_FALSE(t->ShouldUnloadAt(3, 1, 0));
}

TEST(UnitAIBerlinTransporter, UnloadNearPrefersNorthWestEastSouth)
{
    // 3 x 3 plain, D carrying an infantry in the middle: all four sides tie
    World w(Plain(3, 3), "", "4D1-0A1-8E2");
    ASSERT_EQ(0, w.M().ExecuteEnter(0, 4, 1));
    w.At(4)->actionState = 0;
    Ptr<TransporterAI_Berlin> t = w.Bind<TransporterAI_Berlin>(4);
    HvGameMove move = NewMove(1);
    EXPECT_TRUE(t->UnloadNear(4, move));
    EXPECT_EQ(0, Texts(move).find("C4P0004P0001")) << Texts(move);

    // cover breaks the tie: the east neighbour
    World v(Plain(3, 3), "", "4D1-0A1-8E2");
    ASSERT_EQ(0, v.M().ExecuteEnter(0, 4, 1));
    v.At(4)->actionState = 0;
    v.covers[5] = 2;
    Ptr<TransporterAI_Berlin> u = v.Bind<TransporterAI_Berlin>(4);
    HvGameMove second = NewMove(1);
    EXPECT_TRUE(u->UnloadNear(4, second));
    EXPECT_EQ(0, Texts(second).find("C4P0004P0005")) << Texts(second);
}

TEST(UnitAIBerlinTransporter, DriveToLeavesTheTransporterList)
{
    // D on 0 walled in by water; it cannot reach 3 but leaves the list
    World w(std::vector<std::string>{ "PWPP" }, "", "0D1");
    Ptr<UnitAI_Berlin> t = w.Bind<TransporterAI_Berlin>(0);
    w.map.transporters.Append(t);
    HvGameMove move = NewMove(1);
    static_cast<TransporterAI_Berlin*>(t.get_unsafe())->DriveTo(3, move);
    EXPECT_EQ(0, w.map.GetTransporters().Size());
    EXPECT_TRUE(t->IsDone());
    // a target off the map is reported, nothing stops
    World v(Plain(4, 1), "", "0D1");
    Ptr<TransporterAI_Berlin> u = v.Bind<TransporterAI_Berlin>(0);
    HvGameMove none = NewMove(1);
    u->DriveTo(-1, none);
    EXPECT_EQ(0, none.GetNumCommands());
}

TEST(UnitAIBerlinInfantry, BoardsAnEmptyTransporterWhenNothingIsNear)
{
    struct Case
    {
        const char* name;
        const char* buildings;
        bool mayBoard;
        bool boards;
    };
    const Case cases[] = {
        { "boards", "", true, true },
        { "may not board", "", false, false },
        // the infantry has 10 points: any own building keeps it
        { "weak unit, own building", "19H1", true, false },
        { "foreign building within reach", "5H2", true, false },
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        // infantry on 0, empty transporter on 2
        World w(Plain(20, 1), k.buildings, "0A1-2D1");
        ASSERT_EQ(0, w.fathomResult);
        Ptr<UnitAI_Berlin> t = w.Bind<TransporterAI_Berlin>(2);
        w.map.transporters.Append(t);
        Ptr<InfantryAI_Berlin> a = w.Bind<InfantryAI_Berlin>(0);
        a->SetMayBoard(k.mayBoard);
        Unit* infantry = w.At(0);
        // nothing to do where it stands (rated tiles would name the
        // transporter as an action target and board without these tests)
        a->InsertCandidate(Cand(0, 0.0f));
        HvGameMove move = NewMove(1);
        a->Execute(move);
        std::string text = Texts(move);
        EXPECT_EQ(k.boards, std::string::npos != text.find("C3")) << text;
        if (k.boards)
        {
            EXPECT_EQ(-1, infantry->position);
            // the transporter left the list of empty ones
            EXPECT_EQ(0, w.map.GetTransporters().Size());
        }
    }
}

}  // namespace unitai_berlin_behaviours_test
