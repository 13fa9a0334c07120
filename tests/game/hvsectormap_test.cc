//------------------------------------------------------------------------------
//  hvsectormap_test.cc
//  The computer opponent's sector map: the grid and its lookups, the replay
//  of the turn list (refused and unreadable input included), the test
//  whether the match is open, the production plan and small planning cases.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cstring>
#include "game/clients/ai/hvsectormap.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/gamekernel/hvunittype.h"
#include "tests/game/hvsectormapfixture.h"
#include "tests/support/coreserver.h"

// kept to this file: the test files are compiled in batches
namespace hvsectormap_test
{

using namespace HvModelTest;

namespace
{
class SectorMapTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::OpenCoreServer(); }
    void TearDown() override { TestSupport::ReleaseCoreServer(); }

    /// a session on a map, turn 1 open, replayed for the player
    void Load(HvSectorMap& sm, const std::vector<std::string>& rows, const std::string& buildings,
              const std::string& units, const std::string& basis, int player = 1)
    {
        HvSectorTest::Load(this->session, sm, rows, buildings, units, basis, player);
    }

    HvSession session;
};

HvGameMove
MoveOf(int turn, int player, const std::vector<std::string>& commands)
{
    HvGameMove m;
    m.SetTurnNumber(turn);
    m.SetPlayer(player);
    for (const std::string& text : commands)
    {
        HvCommand c;
        EXPECT_EQ(0, c.Parse(Z(text))) << text;
        m.AddCommand(c);
    }
    return m;
}
} // namespace

//------------------------------------------------------------------------------
TEST_F(SectorMapTest, GridSizeFollowsTheFastestUnit)
{
    // fixture move points: A 3, B 5, D 6
    struct { int w, h; const char* units; int size, columns, rows; } cases[] = {
        { 9, 9, "0A1-80A2", 3, 4, 4 },     // 3 points: 3 by 3, centres 0, 3, 6, 9
        { 10, 10, "0A1-99A2", 3, 5, 5 },   // 10 mod 3 = 1: the first centre holds no tile
        { 12, 7, "0B1-83A2", 5, 4, 3 },    // 5 points: 5 by 5, centres -2, 3, 8, 13
        { 11, 11, "0D1-120A2", 5, 4, 4 },  // 6 points: still 5 by 5; centre -3 is empty
    };
    for (const auto& c : cases)
    {
        HvSectorMap sm;
        this->session.GetTurns().Clear();
        Load(sm, Plain(c.w, c.h), "", c.units, "");
        sm.BuildSectors();
        SCOPED_TRACE(c.units);
        EXPECT_EQ(c.columns, sm.sectorColumns);
        EXPECT_EQ(c.rows, sm.sectorRows);
        ASSERT_EQ(c.columns * c.rows, sm.sectors.Size());
        int covered = 0;
        for (int i = 0; i < sm.sectors.Size(); i++)
        {
            EXPECT_LE(sm.sectors[i].tiles.Size(), c.size * c.size);
            covered += sm.sectors[i].tiles.Size();
        }
        EXPECT_EQ(c.w * c.h, covered) << "every tile in exactly one sector";
        // the grid lookups name the sector that holds the tile
        for (int t = 0; t < sm.model.tiles.Size(); t++)
        {
            int index = sm.model.Map(t).sector;
            HvSectorMap::Sector* s = sm.GetSector(sm.GetSectorX(index), sm.GetSectorY(index));
            ASSERT_NE(nullptr, s);
            EXPECT_NE(nullptr, s->tiles.Find(&sm.model.Map(t))) << "tile " << t;
        }
        EXPECT_EQ(-1, sm.GetSectorX(-1));
        EXPECT_EQ(-1, sm.GetSectorY(sm.sectors.Size()));
        EXPECT_EQ(nullptr, sm.GetSector(-1, 0));
        EXPECT_EQ(nullptr, sm.GetSector(0, c.rows));
    }
}

TEST_F(SectorMapTest, RingSearchFindsTheNearestEnemiesWithoutWrapping)
{
    HvSectorMap sm;
    // 9x9 in sectors of tile columns 0-1, 2-4, 5-7 and 8; an enemy in the
    // sector right of the corner one, and one at the far right edge
    Load(sm, Plain(9, 9), "", "0A1-4A2-8A2-80A1", "");
    sm.BuildSectors();
    ASSERT_EQ(4, sm.sectorColumns);
    Util::Array<HvSectorMap::Sector*> found;
    sm.FindSectorsAround(found, 0);
    ASSERT_EQ(1, found.Size());
    EXPECT_EQ(&sm.sectors[1], found[0]);

    // from the right edge the ring does not wrap to the left edge
    found.Clear();
    sm.FindSectorsAround(found, 17);
    ASSERT_EQ(1, found.Size());
    EXPECT_EQ(&sm.sectors[3], found[0]);

    // sorting by enemies, stable
    sm.sectors[3].otherUnits.Append(sm.sectors[3].otherUnits[0]);
    Util::Array<HvSectorMap::Sector*> list;
    list.Append(&sm.sectors[3]);
    list.Append(&sm.sectors[1]);
    list.Append(&sm.sectors[0]);
    HvSectorMap::SortSectorsByEnemies(list, true);
    EXPECT_EQ(&sm.sectors[0], list[0]);
    EXPECT_EQ(&sm.sectors[1], list[1]);
    EXPECT_EQ(&sm.sectors[3], list[2]);
    HvSectorMap::SortSectorsByEnemies(list, false);
    EXPECT_EQ(&sm.sectors[3], list[0]);
    EXPECT_EQ(&sm.sectors[1], list[1]);
    EXPECT_EQ(&sm.sectors[0], list[2]);
}

//------------------------------------------------------------------------------
TEST_F(SectorMapTest, ReplaySkipsARefusedCommandAndGoesOn)
{
    FillSession(this->session, Plain(6, 6), "0H1-35H2", "1A1-34A2", "");
    HvGameTurn t1;
    t1.SetTurnNumber(1);
    // the second command moves from an empty tile: refused, reported, skipped
    t1.AddMove(MoveOf(1, 1, { "C1P0001P0002", "C1P0020P0021", "C9" }));
    t1.AddMove(MoveOf(1, 2, { "C1P0034P0033", "C9" }));
    this->session.GetTurns().Append(t1);

    HvSectorMap sm;
    sm.player = sm.model.ownPlayer = 1;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(0, sm.ReplayHistory(this->session));
    std::string log = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos,
              log.find("Fehler beim Nachvollziehen !!\nTURN:1MOVE:1\nCMD:1 \nPOS:20 \nTO:21 ID:NONE OWNER:-1"))
        << log;
    EXPECT_NE(std::string::npos, log.find("result == SECTOR_MAP_ERROR_OK")) << log;
    ASSERT_NE(nullptr, sm.model.Map(2).unit);
    ASSERT_NE(nullptr, sm.model.Map(33).unit);
    EXPECT_EQ(2, sm.model.Map(33).unit->owner);
}

TEST_F(SectorMapTest, TurnZeroBringsNoIncome)
{
    // one turn only: no repair or income for anyone, not even the opponent
    FillSession(this->session, Plain(6, 6), "0H1-35H2", "1A1-34A2", "");
    HvGameTurn t1;
    t1.SetTurnNumber(1);
    t1.AddMove(MoveOf(1, 1, { "C9" }));
    this->session.GetTurns().Append(t1);
    HvSectorMap a;
    a.player = a.model.ownPlayer = 2;
    a.ReplayHistory(this->session);
    EXPECT_EQ(1000, a.model.GetMoney(2));

    // a second turn: the movers of turn 2 and then the opponent collect
    HvGameTurn t2;
    t2.SetTurnNumber(2);
    t2.AddMove(MoveOf(2, 2, { "C9" }));
    this->session.GetTurns()[0].AddMove(MoveOf(1, 2, { "C9" }));
    this->session.GetTurns().Append(t2);
    HvSectorMap b;
    b.player = b.model.ownPlayer = 1;
    b.ReplayHistory(this->session);
    EXPECT_EQ(2000, b.model.GetMoney(1));
    EXPECT_EQ(2000, b.model.GetMoney(2));
}

TEST_F(SectorMapTest, AnUnreadableMapGivesTheEndCommandAlone)
{
    FillSession(this->session, Plain(6, 6), "0H1-35H2", "1A1-34A2", "");
    this->session.GetMap().unit = "1A1-junk";
    HvGameTurn t1;
    t1.SetTurnNumber(1);
    this->session.GetTurns().Append(t1);
    HvSectorMap sm;
    sm.player = sm.model.ownPlayer = 1;
    EXPECT_EQ(0, sm.ReplayHistory(this->session));
    EXPECT_TRUE(sm.model.units.IsEmpty());
    EXPECT_FALSE(sm.IsMatchOpen());
    HvGameMove move;
    move.SetTurnNumber(1);
    move.SetPlayer(1);
    EXPECT_EQ(0, sm.ComputeMove(move, 1));
    ASSERT_EQ(1, move.GetNumCommands());
    EXPECT_EQ("C9", Str(move.GetCommand(0).ToString()));
}

//------------------------------------------------------------------------------
TEST_F(SectorMapTest, MatchIsOpenWhileBothSidesStand)
{
    struct { const char* buildings; const char* units; bool occupy; int points; bool open; } cases[] = {
        { "", "1A1-34A2", false, 0, true },             // no headquarters: units decide
        { "", "1A1", false, 0, false },                 // the other side has no unit
        { "35H2", "1A1-34A2", false, 0, false },        // no own headquarters
        { "0H1-35H2", "1A1-34A2", false, 0, true },
        { "0H1-35H2", "1A1-35A1-34A2", true, 10, false },  // enemy headquarters falls this move
        { "0H1-35H2", "1A1-35A1-34A2", true, 5, true },    // not yet
    };
    for (const auto& c : cases)
    {
        HvSectorMap sm;
        this->session.GetTurns().Clear();
        Load(sm, Plain(6, 6), c.buildings, c.units, "");
        if (c.occupy)
        {
            HvMapModel::Unit* u = sm.model.Map(35).unit;
            u->occupying = true;
            u->structurePoints = c.points;
            sm.model.Map(35).building->occupationPoints = 10;
        }
        EXPECT_EQ(c.open, sm.IsMatchOpen()) << c.buildings << " / " << c.units << " / " << c.points;
    }
}

TEST_F(SectorMapTest, DecidedMatchGivesTheEndCommandAlone)
{
    HvSectorMap sm;
    Load(sm, Plain(6, 6), "0H1-35H2", "1A1", "");
    HvGameMove move;
    sm.ComputeMove(move, 1);
    ASSERT_EQ(1, move.GetNumCommands());
    EXPECT_EQ(HvCommand::EndMove, move.GetCommand(0).GetType());
}

//------------------------------------------------------------------------------
TEST_F(SectorMapTest, ProductionPlanAsksForOneTransporterPerNeed)
{
    // a neutral city-like building (base type 1 once H is made a factory...)
    // here: own factory at 7 producing A and D, a neutral factory at 20
    HvSectorMap sm;
    Load(sm, Plain(6, 6), "7B1-20B0", "1A1-2A1-34A2", "7*AD-20*AD");
    EXPECT_EQ(1, sm.CountTransportNeed());
    sm.PlanProduction();
    int transporters = 0;
    for (int i = 0; i < sm.productionPlan.Size(); i++)
    {
        if ("D" == Str(sm.productionPlan[i].unitType->GetUnitId())) transporters += sm.productionPlan[i].count;
        EXPECT_GE(sm.productionPlan[i].count, 1) << "entry " << i;
    }
    EXPECT_EQ(1, transporters);
    ASSERT_FALSE(sm.productionPlan.IsEmpty());
    EXPECT_EQ("D", Str(sm.productionPlan[0].unitType->GetUnitId())) << "the first transporter leads";

    // fewer occupiers than transporters: no transporter wanted
    HvSectorMap few;
    this->session.GetTurns().Clear();
    Load(few, Plain(6, 6), "7B1-20B0", "1D1-2D1-3A1-34A2", "7*AD-20*AD");
    few.PlanProduction();
    for (int i = 0; i < few.productionPlan.Size(); i++)
    {
        EXPECT_NE("D", Str(few.productionPlan[i].unitType->GetUnitId()));
    }
}

TEST_F(SectorMapTest, AttackCostAndPositionRules)
{
    HvSectorMap sm;
    Load(sm, Plain(6, 6), "", "1A1-2B1-3C1-34A2", "");
    struct { int tile; int damage, counter; bool costly; } cases[] = {
        { 1, 10, 15, false }, { 1, 10, 16, true },   // occupier: 1.5
        { 3, 10, 20, false }, { 3, 10, 21, true },   // ranged: 2.0
        { 2, 10, 20, false }, { 2, 10, 21, true },   // fighter: 2.0
        { 2, 0, 0, false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.costly, sm.IsAttackTooCostly(sm.model.Map(c.tile).unit, c.damage, c.counter))
            << c.tile << " " << c.damage << "/" << c.counter;
    }

    Util::Array<HvSectorMap::Attacker> attackers;
    HvSectorMap::Attacker a, b;
    HvSectorMap::AttackPosition p;
    p.position = 7;
    a.positions.Append(p);
    p.position = 8;
    a.positions.Append(p);
    b.positions.Append(p);
    attackers.Append(a);
    attackers.Append(b);
    EXPECT_FALSE(HvSectorMap::IsPositionTakenNext(0, 0, attackers));
    EXPECT_TRUE(HvSectorMap::IsPositionTakenNext(0, 1, attackers));
    EXPECT_FALSE(HvSectorMap::IsPositionTakenNext(1, 0, attackers)) << "no attacker after the last";

    // attackers: least counter first, then most damage; stable
    Util::Array<HvSectorMap::Attacker> list;
    int figures[][2] = { { 5, 10 }, { 3, 10 }, { 3, 20 }, { 5, 10 } };
    for (auto& f : figures)
    {
        HvSectorMap::Attacker x;
        x.leastCounter = f[0];
        x.bestDamage = f[1];
        x.unitPosition = list.Size();
        list.Append(x);
    }
    HvSectorMap::SortAttackers(list);
    int order[] = { 2, 1, 0, 3 };
    for (int i = 0; i < 4; i++) EXPECT_EQ(order[i], list[i].unitPosition);
}

//------------------------------------------------------------------------------
TEST_F(SectorMapTest, AMoveReplaysWithoutRefusal)
{
    // a small skirmish around two factories; every command of the move must
    // pass the model's checks on an independent replay
    HvSectorMap sm;
    Load(sm, Plain(8, 8), "0H1-63H2-9B1-54B2-27B0", "1A1-10B1-17C1-3D1-62A2-53B2-46C2-36A2", "9*ABCD-54*ABCD-27*ABCD");
    HvGameMove move;
    move.SetTurnNumber(1);
    move.SetPlayer(1);
    sm.ComputeMove(move, 1);
    ASSERT_GT(move.GetNumCommands(), 1);
    EXPECT_EQ(HvCommand::EndMove, move.GetCommand(move.GetNumCommands() - 1).GetType());

    HvMapModel check;
    check.ownPlayer = 1;
    ASSERT_EQ(0, check.Init(this->session));
    for (int i = 0; i < move.GetNumCommands(); i++)
    {
        EXPECT_EQ(0, check.Execute(move.GetCommand(i), 1)) << Str(move.GetCommand(i).ToString());
    }
    check.Clear();
}

//------------------------------------------------------------------------------
TEST_F(SectorMapTest, TargetsNeedAnAttackerThatCanHurtThem)
{
    // only a transporter, which does no damage: nothing to attack
    HvSectorMap sm;
    Load(sm, Plain(6, 6), "", "14D1-15A2", "");
    sm.maxMovePoints = sm.GetMaxMovePoints();
    sm.maxAttackRange = sm.GetMaxAttackRange();
    EXPECT_TRUE(sm.CollectAttackTargets(sm.model.GetUnits(2, 0, 0)).IsEmpty());
    HvGameMove move;
    sm.PlanAttacks(move, 1);
    EXPECT_EQ(0, move.GetNumCommands());
}

TEST_F(SectorMapTest, OccupiersNearAFreeBuildingStayOutOfAttacks)
{
    // an own occupier next to an enemy transporter (no counter damage); with a
    // free neutral factory one move away it keeps itself for capturing
    struct { const char* buildings; int attackers; } cases[] = {
        { "", 1 },
        { "12B0", 0 },  // two tiles west
    };
    for (const auto& c : cases)
    {
        HvSectorMap sm;
        this->session.GetTurns().Clear();
        Load(sm, Plain(6, 6), c.buildings, "14A1-15D2", "");
        sm.maxMovePoints = sm.GetMaxMovePoints();
        sm.maxAttackRange = sm.GetMaxAttackRange();
        HvSectorMap::AttackTarget t = sm.RateTarget(sm.model.Map(15).unit, 1);
        HvMapModel::Unit* a = sm.model.Map(14).unit;
        EXPECT_EQ(c.attackers, t.attackers.Size()) << c.buildings;
        EXPECT_EQ(0 == c.attackers, sm.CanReachFreeBuilding(a, 1)) << c.buildings;
    }
}

TEST_F(SectorMapTest, FighterHeadsBackWhenAnOccupierIsNearerTheHeadquarters)
{
    // two rows of 20; own headquarters at 0, enemy occupier A in the top row
    struct { int fighterAt; bool moves; } cases[] = {
        { 20 + 15, true },   // 4 turns against the occupier's 3: heads back
        { 20 + 13, false },  // 3 turns each: stays
    };
    for (const auto& c : cases)
    {
        HvSectorMap sm;
        this->session.GetTurns().Clear();
        Load(sm, Plain(20, 2), "0H1-19H2", Fmt("%dB1-9A2", c.fighterAt), "");
        HvMapModel::Unit* fighter = sm.model.Map(c.fighterAt).unit;
        HvMapModel::Unit* occupier = sm.model.Map(9).unit;
        ASSERT_EQ(3, sm.model.GetTurnsToReach(occupier->unitType, 9, 0, true));
        ASSERT_EQ(c.moves ? 4 : 3, sm.model.GetTurnsToReach(fighter->unitType, c.fighterAt, 0, true));
        HvGameMove move;
        sm.DefendHeadquarters(move, 1);
        bool moved = move.GetNumCommands() > 0 && HvCommand::Move == move.GetCommand(0).GetType();
        EXPECT_EQ(c.moves, moved) << c.fighterAt;
        if (moved)
        {
            EXPECT_LT(sm.model.GetDistance(fighter->position, 0), sm.model.GetDistance(c.fighterAt, 0));
        }
    }
}

TEST_F(SectorMapTest, BadlyDamagedUnitsGoHome)
{
    // a tank with 29 points on an own factory stays; one on an enemy factory,
    // or with 30 points, does not move back
    struct { const char* buildings; int points; bool moves; } cases[] = {
        { "2H1-20B1", 29, false },
        { "2H1-20B2", 29, true },
        { "2H1-20B2", 30, false },
    };
    for (const auto& c : cases)
    {
        HvSectorMap sm;
        this->session.GetTurns().Clear();
        Load(sm, Plain(8, 8), c.buildings, "20B1-63A2", "");
        sm.model.Map(20).unit->structurePoints = c.points;
        HvGameMove move;
        sm.SendDamagedUnitsHome(move, 1);
        EXPECT_EQ(c.moves, 1 == move.GetNumCommands()) << c.buildings << " " << c.points;
        if (c.moves)
        {
            EXPECT_LT(sm.model.GetDistance(sm.model.units[0]->position, 2), sm.model.GetDistance(20, 2));
        }
    }
}

TEST_F(SectorMapTest, AFactoryTileIsClearedOnlyWhenItsUnitCanStepAside)
{
    // own unit on the corner factory; own units on the tiles around it
    struct { const char* units; bool cleared; } cases[] = {
        { "0A1-1A1-6A1-2A1-7A1-12A1-35A2", false },  // nowhere to go
        { "0A1-1A1-6A1-2A1-7A1-35A2", true },        // 12 is free: two steps away
        { "35A2", true },                            // nothing on the factory
    };
    for (const auto& c : cases)
    {
        HvSectorMap sm;
        this->session.GetTurns().Clear();
        Load(sm, Plain(6, 6), "0B1", c.units, "0*AB");
        HvGameMove move;
        EXPECT_EQ(c.cleared, sm.ClearBuildingTile(move, sm.model.Map(0).building, 0, 1)) << c.units;
        EXPECT_EQ(c.cleared, nullptr == sm.model.Map(0).unit) << c.units;
        EXPECT_EQ(c.cleared && nullptr != strchr(c.units, '-') ? 1 : 0, move.GetNumCommands()) << c.units;
    }
}

//------------------------------------------------------------------------------
TEST_F(SectorMapTest, OccupiersWalkOrCallACarrier)
{
    // two rows of 20; a neutral factory at the top right end
    struct { const char* units; int firstCommand; } cases[] = {
        { "13A1", HvCommand::Move },          // two turns away: walks
        { "0A1-20D1", HvCommand::Enter },     // seven turns away, a carrier beside it
        { "0A1", HvCommand::Move },           // seven turns away, no carrier: walks
    };
    for (const auto& c : cases)
    {
        HvSectorMap sm;
        this->session.GetTurns().Clear();
        Load(sm, Plain(20, 2), "19B0", std::string(c.units) + "-39A2", "");
        HvGameMove move;
        sm.CaptureBuilding(move, 1, sm.model.Map(19).building);
        ASSERT_GT(move.GetNumCommands(), 0) << c.units;
        EXPECT_EQ(c.firstCommand, move.GetCommand(0).GetType()) << c.units;
        if (HvCommand::Enter == c.firstCommand)
        {
            ASSERT_EQ(2, move.GetNumCommands());
            EXPECT_EQ(HvCommand::Move, move.GetCommand(1).GetType()) << "the carrier sets off";
            EXPECT_EQ(1, sm.model.GetUnits(1, 5, 0).Size()) << "loaded";
        }
    }
}

TEST_F(SectorMapTest, AnOccupierWithNoWayAsksForAnAirCarrier)
{
    // the only occupier stands on an island; the factory can make H
    std::vector<std::string> rows = { "PWPPPP", "WWPPPP", "PPPPPP", "PPPPPP", "PPPPPP", "PPPPPP" };
    HvSectorMap sm;
    Load(sm, rows, "20B1-35B0", "0A1-33A2", "20*AH");
    HvGameMove move;
    sm.CaptureBuilding(move, 1, sm.model.Map(35).building);
    EXPECT_EQ(0, move.GetNumCommands());
    ASSERT_FALSE(sm.productionPlan.IsEmpty());
    EXPECT_EQ("H", Str(sm.productionPlan[0].unitType->GetUnitId()));
    EXPECT_EQ(1, sm.productionPlan[0].count);
}

}  // namespace hvsectormap_test
