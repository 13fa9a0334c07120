//------------------------------------------------------------------------------
//  hvsectormap_decisions_test.cc
//  The computer opponent's choices in small positions where its rules give
//  one answer: the commands issued by the factory defence, the attack on one
//  enemy unit, the choice and attack of target sectors, the production, the
//  sending of occupiers and the main strike, checked command by command.
//
//  Fixture units (move, range, points, damage to anything): A infantry 3,
//  1, 10, 40, occupies; B tank 5, 1, 100, 60; C artillery 3, 2-3, 50, 50,
//  no strike after moving; D transporter 6, 1, 60, 0, carries A. Counter
//  scores against a unit that strikes after moving: B 150, A 60, C 25, D 0.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "tests/game/hvsectormapfixture.h"
#include "tests/support/coreserver.h"

// kept to this file: the test files are compiled in batches
namespace hvsectormap_decisions_test
{

using namespace HvSectorTest;
using HvModelTest::Plain;

namespace
{
class SectorMapDecisionTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::OpenCoreServer(); }
    void TearDown() override { TestSupport::ReleaseCoreServer(); }
};
} // namespace

//------------------------------------------------------------------------------
/**
    8x8 plain, own factory on 27 (column 3, row 3). Tiles around it: 19
    north, 28 east, 35 south, 26 west.
*/
TEST_F(SectorMapDecisionTest, DefendFactories)
{
    struct
    {
        const char* name;
        const char* units;
        const char* basis;
        int money;
        const char* expected;
    } cases[] = {
        { "an own tank on the factory steps beside the enemy next to it and strikes; the factory makes the counter",
          "27B1-28A2-63A2", "27*AB", 1000, "C1P0027P0020 C5P0020P0028 C7P0027UB" },
        { "an enemy three moves away leaves the factory quiet", "0B1-63A2", "27*AB", 1000, "" },
        { "an enemy two tiles off: the tank strikes from the first free tile of its ring, then the counter",
          "11B1-29A2-63A2", "27*AB", 1000, "C1P0011P0028 C5P0028P0029 C7P0027UB" },
        { "short of money for a tank: the affordable counter", "11B1-29A2-63A2", "27*AB", 250,
          "C1P0011P0028 C5P0028P0029 C7P0027UA" },
        { "no counter in the factory's list: the attack alone", "11B1-29A2-63A2", "27*D", 1000,
          "C1P0011P0028 C5P0028P0029" },
        { "an own transporter on the factory steps aside for the counter", "27D1-30B2", "27*AB", 1000,
          "C1P0027P0019 C7P0027UB" },
        { "own infantry on the factory goes out to strike, the factory then produces", "27A1-30B2-0D1", "27*AB",
          1000, "C1P0027P0029 C5P0029P0030 C7P0027UB" },
        { "an enemy standing on the factory is attacked", "11B1-27A2", "27*AB", 1000, "C1P0011P0026 C5P0026P0027" },
        { "an enemy that must walk around the own units to reach the factory is no threat yet",
          "27D1-19D1-28D1-35D1-30A2", "27*AB", 1000, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Position p;
        p.Set(Plain(8, 8), "27B1", c.units, c.basis);
        SetMoney(p.sm, 1, c.money);
        p.sm.DefendFactories(p.move, 1);
        EXPECT_EQ(c.expected, p.Commands());
    }
}

//------------------------------------------------------------------------------
/**
    8x8 plain, the enemy on 27; the tiles of a melee ring around it in ring
    order are 26, 19, 35, 28 (west, north, south, east).
*/
TEST_F(SectorMapDecisionTest, AttackUnit)
{
    struct
    {
        const char* name;
        const char* units;
        const char* points;
        bool occupying;
        const char* expected;
    } cases[] = {
        { "a fighter doing 4 is passed over against 12 points", "9A1-27B2", "9=1 27=12", false, "" },
        { "a fighter doing 4 finishes an enemy of 4 points", "9A1-27B2", "9=1 27=4", false,
          "C1P0009P0026 C5P0026P0027" },
        { "two tanks doing 6 are sent against 12 points, the third stays", "0B1-1B1-2B1-27B2",
          "0=10 1=10 2=10 27=12", false, "C1P0000P0026 C5P0026P0027 C1P0001P0019 C5P0019P0027" },
        { "a fighter next to two enemies strikes the weaker one", "28B1-27B2-29A2", "", false, "C5P0028P0029" },
        { "the fighter with the stronger strike goes first", "9A1-2B1-27A2", "", false,
          "C1P0002P0026 C5P0026P0027" },
        { "artillery moves into range and does not fire in the same move", "0C1-27B2", "", false, "C1P0000P0024" },
        { "a unit that is occupying stays", "26A1-27B2", "", true, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Position p;
        p.Set(Plain(8, 8), c.occupying ? "26B2" : "", c.units, "");
        SetPoints(p.sm, c.points);
        if (c.occupying) p.sm.model.Map(26).unit->occupying = true;
        p.sm.AttackUnit(p.move, 1, p.sm.model.Map(27).unit);
        EXPECT_EQ(c.expected, p.Commands());
    }
}

//------------------------------------------------------------------------------
/**
    9x9 plain with infantry only: sectors of 3x3 tiles on centres 0, 3, 6, 9,
    so sector columns hold the tile columns 0-1, 2-4, 5-7 and 8 (likewise the
    rows), and sector c + 4r. The own factory on 30 lies in sector 5; enemies
    in sector 6 (one) and sector 0 (two).
*/
TEST_F(SectorMapDecisionTest, ChooseAndAttackTargetSectors)
{
    struct
    {
        const char* name;
        const char* buildings;
        const char* basis;
        const char* units;
        int leaveFrom, leaveTo;
        std::vector<int> targets;
        const char* expected;
    } cases[] = {
        { "around the own factory; the sector with fewer enemies is attacked first", "30B1", "30*A",
          "51A1-2A1-20A1-33A2-0A2-10A2", -1, -1, { 0, 6 },
          "C1P0051P0032 C5P0032P0033 C1P0002P0001 C5P0001P0000 C1P0020P0009 C5P0009P0010" },
        { "two own factories in one sector: each target sector once", "30B1-31B1", "30*A-31*A",
          "51A1-2A1-20A1-33A2-0A2-10A2", -1, -1, { 0, 6 },
          "C1P0051P0032 C5P0032P0033 C1P0002P0001 C5P0001P0000 C1P0020P0009 C5P0009P0010" },
        { "no own building: around the sector with the most own units", "", "", "51A1-60A1-2A1-33A2-0A2-10A2", -1,
          -1, { 6 }, "C1P0051P0032 C5P0032P0033" },
        { "a target sector whose enemy has left is not attacked", "30B1", "30*A", "51A1-33A2", 33, 35, { 6 }, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Position p;
        p.Set(Plain(9, 9), c.buildings, c.units, c.basis);
        ASSERT_EQ(16, p.sm.sectors.Size());
        p.sm.ChooseTargetSectors();
        std::vector<int> chosen;
        for (int i = 0; i < p.sm.targetSectors.Size(); i++)
        {
            chosen.push_back((int)(p.sm.targetSectors[i] - &p.sm.sectors[0]));
        }
        EXPECT_EQ(c.targets, chosen);
        if (c.leaveFrom >= 0)
        {
            ASSERT_EQ(0, p.sm.model.ExecuteMove(c.leaveFrom, c.leaveTo, 2));
        }
        p.sm.AttackTargetSectors(p.move, 1);
        EXPECT_EQ(c.expected, p.Commands());
    }
}

//------------------------------------------------------------------------------
/**
    12x12 plain, own factory on 0 making A, B and D, a neutral factory on
    143; the one own occupier stands on 132. With no own transporter and a
    building of another owner the plan starts with a transporter, then the
    counter to the enemy units.
*/
TEST_F(SectorMapDecisionTest, ProduceUnits)
{
    struct
    {
        const char* name;
        const char* buildings;
        const char* units;
        int money;
        bool planned;
        int carryFrom, carryTo;
        const char* expected;
    } cases[] = {
        { "an enemy five columns and five rows away: the counter to the type it fields", "0B1-143B0", "132A1-65B2",
          1000, true, -1, -1, "C7P0000UB" },
        { "six away: the head of the plan", "0B1-143B0", "132A1-78B2", 1000, true, -1, -1, "C7P0000UD" },
        { "five columns and six rows away: the head of the plan", "0B1-143B0", "132A1-77B2", 1000, true, -1, -1,
          "C7P0000UD" },
        { "near, short of money for a tank: the affordable counter", "0B1-143B0", "132A1-65B2", 150, true, -1, -1,
          "C7P0000UA" },
        { "quiet, short of money for the plan's head: nothing", "0B1-143B0", "132A1-78B2", 150, true, -1, -1, "" },
        { "no own occupier: an occupier type from the factory's list", "0B1-143B0", "132B1-78B2", 1000, true, -1,
          -1, "C7P0000UA" },
        { "an enemy carried in a transporter is near no factory", "0B1-143B0", "132A1-78D2-79A2", 1000, true, 79, 78,
          "C7P0000UD" },
        { "an empty plan is rebuilt and the factory waits; the next factory uses it", "0B1-24B1-143B0",
          "132A1-78B2", 1000, false, -1, -1, "C7P0024UD" },
        { "two quiet factories take the plan in order", "0B1-24B1-143B0", "132A1-78B2", 1000, true, -1, -1,
          "C7P0000UD C7P0024UB" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Position p;
        bool second = std::string(c.buildings).find("24B1") != std::string::npos;
        p.Set(Plain(12, 12), c.buildings, c.units, second ? "0*ABD-24*ABD-143*AB" : "0*ABD-143*AB", false);
        if (c.carryFrom >= 0)
        {
            ASSERT_EQ(0, p.sm.model.ExecuteEnter(c.carryFrom, c.carryTo, 2));
        }
        Prepare(p.sm);
        SetMoney(p.sm, 1, c.money);
        if (c.planned) p.sm.PlanProduction();
        p.sm.ProduceUnits(p.move, 1);
        EXPECT_EQ(c.expected, p.Commands());
    }
}

//------------------------------------------------------------------------------
/**
    8x8 plain with infantry of 3 move points; only buildings reached in
    exactly one move count, headquarters before factories, the nearest of
    equals.
*/
TEST_F(SectorMapDecisionTest, SendOccupiers)
{
    struct
    {
        const char* name;
        const char* buildings;
        const char* units;
        const char* points;
        int occupyingAt;
        bool loaded;
        bool city;
        const char* expected;
    } cases[] = {
        { "a headquarters within one move before a nearer factory", "1B0-24H2", "0A1-63A2", "", -1, false, false,
          "C1P0000P0024 C6P0024P0024" },
        { "a headquarters two moves away: the factory", "1B0-32H2", "0A1-63A2", "", -1, false, false,
          "C1P0000P0001 C6P0001P0001" },
        { "of two factories the nearer one", "2B0-8B0", "0A1-63A2", "", -1, false, false,
          "C1P0000P0008 C6P0008P0008" },
        { "a factory an own unit occupies is left to it", "2B0-8B0", "0A1-8A1-63A2", "", 8, false, false,
          "C1P0000P0002 C6P0002P0002" },
        { "the occupier with more structure points goes first", "8B0", "0A1-16A1-63A2", "0=5", -1, false, false,
          "C1P0016P0008 C6P0008P0008" },
        { "nothing within one move: nobody goes", "40B0", "0A1-63A2", "", -1, false, false, "" },
        // the transporter on 0 carries the infantry: it stops west of the
        // factory, sets the infantry down south of itself, which walks on
        { "a loaded transporter carries its occupier to a factory", "4B0", "0D1-1A1-63A2", "", -1, true, false,
          "C1P0000P0003 C4P0003P0011 C1P0011P0004 C6P0004P0004" },
        { "a loaded transporter is not sent to a city", "4B0", "0D1-1A1-63A2", "", -1, true, true, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Position p;
        p.Set(Plain(8, 8), c.buildings, c.units, "", false);
        if (c.city) p.session.GetMap().buildingTypes[1].SetBuildingBaseType(1);
        if (c.loaded)
        {
            // boarded in an earlier move: ready to go ashore
            HvMapModel::Unit* cargo = p.sm.model.Map(1).unit;
            ASSERT_EQ(0, p.sm.model.ExecuteEnter(1, 0, 1));
            cargo->actionState = 0;
        }
        Prepare(p.sm);
        SetPoints(p.sm, c.points);
        if (c.occupyingAt >= 0) p.sm.model.Map(c.occupyingAt).unit->occupying = true;
        p.sm.SendOccupiers(p.move, 1);
        EXPECT_EQ(c.expected, p.Commands());
    }
}

//------------------------------------------------------------------------------
/**
    8x8, the main strike: targets on the least cover first, each with its
    attackers by least counter damage, then most damage. The ring around 27
    in direction order is 19, 28, 35, 26 (north, east, south, west).
*/
TEST_F(SectorMapDecisionTest, PlanAttacks)
{
    const std::vector<std::string> plain = Plain(8, 8);
    std::vector<std::string> forestAt18 = plain, forestAt19 = plain;
    forestAt18[2][2] = 'F';
    forestAt19[2][3] = 'F';
    struct
    {
        const char* name;
        const std::vector<std::string>* rows;
        const char* buildings;
        const char* units;
        const char* points;
        const char* expected;
    } cases[] = {
        { "the target on open ground before the one in the forest", &forestAt18, "", "35B1-18A2-21A2", "",
          "C1P0035P0013 C5P0013P0021" },
        { "the attacker drawing less counter damage first; it leaves the tile the next one wants", &plain, "",
          "9A1-2B1-27B2", "", "C1P0002P0028 C5P0028P0027 C1P0009P0019 C5P0019P0027" },
        { "an attacker next to the target strikes from where it stands, better cover or not", &forestAt19, "",
          "26B1-27A2", "", "C5P0026P0027" },
        { "the target falls on a factory of the enemy: the next attacker steps on and occupies it", &plain, "27B2",
          "10A1-2B1-27A2", "", "C1P0002P0028 C5P0028P0027 C1P0010P0027 C6P0027P0027" },
        // 24 damage against 46 back: above the occupier's 1.5, below a fighter's 2
        { "an infantry at 6 points against a tank draws too much counter damage", &plain, "", "9A1-27B2", "9=6",
          "" },
        { "the same infantry at full strength attacks", &plain, "", "9A1-27B2", "", "C1P0009P0019 C5P0019P0027" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Position p;
        p.Set(*c.rows, c.buildings, c.units, "");
        SetPoints(p.sm, c.points);
        p.sm.PlanAttacks(p.move, 1);
        EXPECT_EQ(c.expected, p.Commands());
    }
}

}  // namespace hvsectormap_decisions_test
