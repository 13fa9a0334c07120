//------------------------------------------------------------------------------
//  Combat arithmetic: damage from the table, cover and strength, the
//  strike back, the instant attack exchange, the damage estimate of the
//  attack preview and the occupation rounds.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include "game/gamekernel/hvdamagetable.h"
#include "game/managers/command/hvcombat.h"
#include "hvtilemapfake.h"

// kept to this file: the test files are compiled in batches
namespace hvcombat_test
{

using namespace HvTileMapTest;

namespace
{
/// a damage table whose entry for row i, column j is 100 * i + j, but
/// for the entries given
HvDamageTable
Table(std::initializer_list<std::tuple<char, char, int>> entries = {})
{
    HvDamageTable table;
    for (int i = 0; i < 11; i++)
    {
        std::string row(1, (char)('A' + i));
        for (int j = 0; j < 11; j++)
        {
            int v = 100 * i + j;
            for (auto& e : entries)
                if (std::get<0>(e) == 'A' + i && std::get<1>(e) == 'A' + j) v = std::get<2>(e);
            row += ":" + std::to_string(v);
        }
        EXPECT_EQ(0, table.ParseRow(zString(row.c_str())));
    }
    return table;
}

TEST(HvCombat, BaseDamageByLetter)
{
    HvCombat combat;
    EXPECT_EQ(0, combat.GetBaseDamage("A", "A"));
    combat.SetDamageTable(Table());
    EXPECT_EQ(0, combat.GetBaseDamage("A", "A"));
    EXPECT_EQ(310, combat.GetBaseDamage("D", "K"));
    EXPECT_EQ(1004, combat.GetBaseDamage("K", "E"));
    // only the first letter counts, and letters after "K" wrap
    EXPECT_EQ(102, combat.GetBaseDamage("Bx", "CCC"));
    EXPECT_EQ(1, combat.GetBaseDamage("L", "B"));
    // whatever the text, the index stays inside the table
    for (const char* odd : { "", "0", "@", "z", "\xff" })
    {
        int v = combat.GetBaseDamage(odd, odd);
        EXPECT_TRUE(v >= 0 && v <= 1010) << odd;
    }
}

TEST(HvCombat, DamageFromTableCoverAndStrength)
{
    struct Case
    {
        int base, cover, points, maxPoints, damage;
    };
    const Case cases[] = {
        { 40, 2, 5, 10, 16 },    // (40 - 8) * 0.5
        { 10, 9, 1, 10, 1 },     // 0.1 is raised to 1
        { 40, 10, 10, 10, 0 },   // full cover
        { 45, 5, 10, 10, 23 },   // 22.5 rounds half up
        { 45, 5, 9, 10, 20 },    // 20.25
        { 40, 0, 10, 10, 40 },
        { 40, -5, 10, 10, 40 },  // never above the base
        { 40, 12, 10, 10, 0 },   // never below 0
        { 40, 0, 20, 10, 40 },   // more points than the maximum
        { 40, 0, 0, 10, 0 },
        { 0, 0, 10, 10, 0 },
        { 40, 0, 10, 0, 0 },     // no maximum points: no damage, no division
        { 40, 0, 10, -3, 0 },
    };
    for (const Case& c : cases)
    {
        FakeMap map(4, 1, 1);
        HvCombat combat;
        combat.SetDamageTable(Table({ { 'J', 'B', c.base } }));
        FakeUnit attacker("J", 1, 0, 1, 2, c.points, c.maxPoints), defender("B", 2);
        map.Place(&attacker, 0);
        map.Place(&defender, 2);
        map.cover[2] = c.cover;
        map.cover[0] = 99;
        SCOPED_TRACE(testing::Message() << c.base << " cover " << c.cover << " " << c.points << "/" << c.maxPoints);
        EXPECT_EQ(c.damage, combat.ComputeDamage(&attacker, &defender));
        EXPECT_EQ(c.damage, combat.EstimateDamage(0, &attacker, &defender));
    }
}

// The preview's counter strike: the defender strikes back with what it
// keeps after the attack, and a defender the attack destroys with 0.
TEST(HvCombat, EstimateAfterLosses)
{
    FakeMap map(3, 1, 1);
    HvCombat combat;
    combat.SetDamageTable(Table({ { 'A', 'C', 40 } }));
    FakeUnit attacker("A", 1, 0, 1, 1, 10, 10), defender("C", 2);
    map.Place(&attacker, 0);
    map.Place(&defender, 1);
    map.cover[1] = 2;
    EXPECT_EQ(32, combat.EstimateDamage(0, &attacker, &defender));
    EXPECT_EQ(16, combat.EstimateDamage(5, &attacker, &defender));
    EXPECT_EQ(0, combat.EstimateDamage(10, &attacker, &defender));
    EXPECT_EQ(0, combat.EstimateDamage(11, &attacker, &defender));
    EXPECT_EQ(40, combat.EstimateDamage(-5, &attacker, &defender));
}

TEST(HvCombat, StrikeBack)
{
    FakeMap map(6, 1, 1);
    HvCombat combat;
    struct Case
    {
        const char* letter;
        int minRange, maxRange, attackerTile;
        bool strikes;
    };
    const Case cases[] = {
        { "A", 1, 1, 1, true },  { "A", 1, 1, 3, false }, { "J", 2, 3, 1, false },
        { "J", 2, 3, 3, true },  { "J", 2, 3, 5, false }, { "D", 1, 1, 1, false },
        { "H", 1, 4, 1, false }, { "A", 1, 1, -1, false }, { "A", 1, 1, 6, false },
    };
    for (const Case& c : cases)
    {
        FakeUnit defender(c.letter, 2, 3, c.minRange, c.maxRange);
        FakeUnit attacker("B", 1);
        map.units.clear();
        map.Place(&defender, 0);
        if (c.attackerTile >= 0 && c.attackerTile < 6) map.Place(&attacker, c.attackerTile);
        EXPECT_EQ(c.strikes, combat.CanStrikeBack(&defender, c.attackerTile)) << c.letter << " " << c.attackerTile;
    }
    // the attacker's tile must hold a unit of another owner
    FakeUnit defender("A", 2, 3, 1, 1), friendOfDefender("B", 2);
    map.units.clear();
    map.Place(&defender, 0);
    map.Place(&friendOfDefender, 1);
    EXPECT_FALSE(combat.CanStrikeBack(&defender, 1));
}

// The instant exchange, attacker on tile 0 and defender on tile 1 of a
// plain strip: points, health messages, destruction and hiding.
TEST(HvCombat, InstantAttackExchange)
{
    struct Case
    {
        const char* name;
        const char* defenderLetter;
        int attackerPoints, defenderPoints, attackDamage, strikeDamage;
        int attackerAfter, defenderAfter;
        std::vector<int> attackerHealth, defenderHealth, destroyed;
    };
    const Case cases[] = {
        // 10 - 4 = 6 left; strike back 6/10 of 5 = 3
        { "both survive", "C", 10, 10, 4, 5, 7, 6, { 7 }, { 6 }, {} },
        { "defender destroyed exactly", "C", 10, 4, 4, 5, 10, 0, {}, {}, { 1 } },
        { "defender destroyed", "C", 10, 3, 40, 5, 10, 0, {}, {}, { 1 } },
        // the counter strike with 9 of 10 points: 90 * 0.9 = 81 >= 10
        { "attacker destroyed", "C", 10, 10, 1, 90, 0, 9, {}, { 9 }, { 0 } },
        { "a transporter does not strike back", "D", 10, 10, 4, 50, 10, 6, {}, { 6 }, {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeMap map(3, 1, 1);
        HvCombat combat;
        const char d = c.defenderLetter[0];
        combat.SetDamageTable(Table({ { 'A', d, c.attackDamage }, { d, 'A', c.strikeDamage } }));
        FakeUnit attacker("A", 1, 3, 1, 1, c.attackerPoints, 10);
        FakeUnit defender(c.defenderLetter, 2, 3, 1, 1, c.defenderPoints, 10);
        map.Place(&attacker, 0);
        map.Place(&defender, 1);
        combat.PlayInstantAttack(&attacker, 0, &defender, 1);
        EXPECT_EQ(c.attackerAfter, attacker.GetInt(HvMapUnit::UnitStructurePoints));
        EXPECT_EQ(c.defenderAfter, defender.GetInt(HvMapUnit::UnitStructurePoints));
        EXPECT_EQ(c.attackerHealth, attacker.healthShown);
        EXPECT_EQ(c.defenderHealth, defender.healthShown);
        EXPECT_EQ(c.destroyed, map.destroyed);
        EXPECT_EQ(attacker.visible, c.attackerAfter > 0);
        EXPECT_EQ(defender.visible, c.defenderAfter > 0);
    }
}

TEST(HvCombat, OccupationRounds)
{
    HvCombat combat;
    struct Case
    {
        const char* letter;
        int unitOwner, buildingOwner, pointsLeft, unitPoints, rounds;
    };
    const Case cases[] = {
        { "A", 1, 2, 15, 10, 2 }, { "B", 1, 0, 14, 10, 1 }, { "A", 2, 1, 30, 7, 4 },
        { "A", 1, 2, 3, 10, 0 },  { "C", 1, 2, 15, 10, -1 }, { "K", 1, 0, 15, 10, -1 },
        { "A", 1, 1, 15, 10, -1 }, { "A", 1, 2, 15, 0, -1 },  { "B", 2, 0, 15, -4, -1 },
    };
    for (const Case& c : cases)
    {
        FakeUnit unit(c.letter, c.unitOwner, 3, 1, 1, c.unitPoints, 10);
        FakeBuilding building(c.buildingOwner, c.pointsLeft);
        building.ints[HvMapBuilding::OccupationPoints] = 1000;
        EXPECT_EQ(c.rounds, combat.GetOccupationRounds(&building, &unit))
            << c.letter << " " << c.pointsLeft << "/" << c.unitPoints;
    }
}
} // namespace

}  // namespace hvcombat_test
