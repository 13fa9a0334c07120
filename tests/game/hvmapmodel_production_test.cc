//------------------------------------------------------------------------------
//  The map model's production queries: production lists, type counts,
//  counter types, the rating of unit types, production tables and the
//  importance data.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <functional>
#include "game/gamekernel/hvsessionshell.h"
#include "hvmapmodelfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvmapmodel_production_test
{

using namespace HvModelTest;
typedef HvMapModel::Unit Unit;
typedef HvMapModel::TypeCount TypeCount;
typedef HvMapModel::TypeRating TypeRating;

namespace
{
// One test's world: a session filled from short strings and a model set up on it. Each test builds
// its own, so changes to units, money or damage do not carry over to the next.
struct Game
{
    // Buildings and units are written as tile, letter, owner, joined by dashes: "4B1" puts a B of
    // player 1 on tile 4. In basis, "4*ADA" gives the building on tile 4 the production list A, D,
    // A.
    Game(const std::vector<std::string>& rows, const std::string& buildings, const std::string& units,
         const std::string& basis, const std::function<void(HvSession&)>& edit = {})
    {
        FillSession(session, rows, buildings, units, basis);
        // The edit runs after the session is filled and before Init, so the model starts from the
        // changed damage table. An empty function is skipped.
        if (edit) edit(session);
        model.ownPlayer = 1;
        // The result is kept instead of checked, because ASSERT_EQ cannot be used in a
        // constructor. Tests that rely on the loaded map check it for 0 first.
        initResult = model.Init(session);
    }
    ~Game() { model.Clear(); }

    // A position off the map gives 0, as an empty tile does.
    Unit* At(int position) const { return model.IsPositionValid(position) ? model.Map(position).unit : 0; }
    HvUnitType* Type(char letter, int owner) const { return model.FindUnitType(zString(letter), owner); }

    // Declared before the model, so it is destroyed after it; the model's pointers to unit types
    // lead into this session.
    HvSession session;
    HvMapModel model;
    int initResult;
};

/// damage of 'from' against 'to' in the session's table
void
SetDamage(HvSession& s, char from, char to, int value)
{
    // The session hands out its table as const, so a changed copy is built row by row and then set
    // as a whole.
    HvDamageTable t;
    const HvDamageTable& old = s.GetDamageTable();
    for (int i = 0; i < old.GetNumRows(); i++)
    {
        HvDamageTable::Entry e = old.GetEntry(i);
        // Columns follow the alphabet from A: 'C' is column 2. If no row is named 'from', the copy
        // equals the old table and nothing changes.
        if (e.name == zString(from)) e.row[to - 'A'] = value;
        t.AddRow(e);
    }
    // Set after the loop, since 'old' refers to the session's own table and must stay intact while
    // it is read.
    s.SetDamageTable(t);
}

/// "A1" for the unit type of letter A and owner 1
std::string
Name(const HvUnitType* t)
{
    // A null type becomes the word "null", so a query that finds nothing can be compared as text
    // like any other result.
    return t ? Str(t->GetUnitId()) + std::to_string(t->GetOwner()) : "null";
}

// The order of the list is kept, so comparing with the result also checks the order in which the
// model found the types.
std::vector<std::string>
Names(const Util::Array<HvUnitType*>& list)
{
    std::vector<std::string> v;
    for (int i = 0; i < list.Size(); i++) v.push_back(Name(list[i]));
    return v;
}

// Written as "A1:3" for three units of type A of owner 1.
std::vector<std::string>
Counts(const Util::Array<TypeCount>& list)
{
    std::vector<std::string> v;
    for (int i = 0; i < list.Size(); i++) v.push_back(Name(list[i].unitType) + ":" + std::to_string(list[i].count));
    return v;
}

// Keeps just the types of the ratings, in table order; the rated values themselves are not
// compared through this.
std::vector<std::string>
Rated(const Util::Array<TypeRating>& list)
{
    std::vector<std::string> v;
    for (int i = 0; i < list.Size(); i++) v.push_back(Name(list[i].unitType));
    return v;
}

// A unit type held by the test itself and not by the session's list, so its move points, owner and
// costs can be chosen per case. Damage and the ability to attack after moving still go by the
// letter.
HvUnitType
LooseType(char letter, int move, int owner, int costs)
{
    HvUnitType t = MakeUnitType(UnitSpec{ letter, 2, move, 1, 1, 50, costs }, owner);
    return t;
}
} // namespace

//------------------------------------------------------------------------------
/**
    Two factories of player 1 (tiles 0 and 4) both make A: it is listed
    once, where it first occurs. The HQ's list does not count.
*/
TEST(HvMapModelProduction, ProducibleTypesAndBuildingProduction)
{
    Game g(Plain(5, 3), "0B1-4B1-10H1-14B2", "", "0*CA-4*ADA-10*B-14*H");
    ASSERT_EQ(0, g.initResult);
    HvMapModel& m = g.model;
    // Tile 0 gives C and A; tile 4 gives A, D, A, of which D alone is new. B is missing because it
    // stands only in the list of the HQ on tile 10.
    EXPECT_EQ((std::vector<std::string>{ "C1", "A1", "D1" }), Names(m.GetProducibleTypes(1)));
    EXPECT_EQ((std::vector<std::string>{ "H2" }), Names(m.GetProducibleTypes(2)));
    // Owner 0 means all players here: player 1's types come first, then H from tile 14, in tile
    // order.
    EXPECT_EQ((std::vector<std::string>{ "C1", "A1", "D1", "H2" }), Names(m.GetProducibleTypes(0)));
    EXPECT_TRUE(m.GetProducibleTypes(3).IsEmpty());
    EXPECT_TRUE(m.GetProducibleTypes(-1).IsEmpty());

    // Tile 4 makes A, D, A. Unlike GetProducibleTypes, this query keeps duplicates, so a class
    // that fits A yields it twice.
    const HvMapModel::Building* b = m.Map(4).building;
    struct Case
    {
        int unitClass;
        std::vector<std::string> types;
    };
    // One type can answer to several classes: A is found under 3, 9 and 4, D under 5 and 12. A
    // class that fits nothing in the list, 0 and 20 included, gives an empty result.
    const std::vector<Case> cases = {
        { 5, { "D1" } }, { 3, { "A1", "A1" } }, { 9, { "A1", "A1" } }, { 4, { "A1", "A1" } },
        { 12, { "D1" } }, { 6, {} }, { 0, {} }, { 1, {} }, { 20, {} },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.types, Names(m.GetBuildingProduction(b, c.unitClass))) << "class " << c.unitClass;
    }
    // Without a building the result is an empty list.
    EXPECT_TRUE(m.GetBuildingProduction(0, 0).IsEmpty());

    Util::Array<HvUnitType*> list;
    HvMapModel::AddUniqueType(list, g.Type('A', 1));
    HvMapModel::AddUniqueType(list, g.Type('A', 2));
    // The second add of the same type leaves the list as it is.
    HvMapModel::AddUniqueType(list, g.Type('A', 1));
    EXPECT_EQ((std::vector<std::string>{ "A1", "A2" }), Names(list)) << "the same letter of two owners is two types";
}

//------------------------------------------------------------------------------
TEST(HvMapModelProduction, CountUnitTypes)
{
    // the enemy transporter on 5 carries an enemy infantry (from 6)
    Game g(Plain(5, 3), "", "0A1-1A1-2B1-5D2-6A2-7A2-8C2", "");
    ASSERT_EQ(0, g.initResult);
    HvMapModel& m = g.model;
    Unit* u = g.At(6);
    // The unit is moved by hand from its tile into the transporter. The tile has to be emptied, or
    // the same unit would be both on the map and on board.
    m.Map(6).unit = 0;
    u->position = -1;
    g.At(5)->loadedUnit = u;
    // A2 counts 2: the one on board and the one on tile 7. Types appear in the order in which they
    // are first met.
    EXPECT_EQ((std::vector<std::string>{ "D2:1", "A2:2", "C2:1" }), Counts(m.CountUnitTypes(2)));
    EXPECT_EQ((std::vector<std::string>{ "A1:2", "B1:1" }), Counts(m.CountUnitTypes(1)));
    // With owner 0 the units of all players are counted, still separated by owner: A1 and A2 are
    // two entries.
    EXPECT_EQ((std::vector<std::string>{ "A1:2", "B1:1", "D2:1", "A2:2", "C2:1" }), Counts(m.CountUnitTypes(0)));
    EXPECT_TRUE(m.CountUnitTypes(3).IsEmpty());
}

//------------------------------------------------------------------------------
TEST(HvMapModelProduction, AddAndSubtractTypeCounts)
{
    Game g(Plain(2, 2), "", "", "");
    HvUnitType* a = g.Type('A', 1);
    HvUnitType* b = g.Type('B', 1);
    HvUnitType* c = g.Type('C', 1);
    HvUnitType* d = g.Type('D', 1);

    Util::Array<TypeCount> list;
    HvMapModel::AddTypeCount(list, a, 3);
    EXPECT_EQ((std::vector<std::string>{ "A1:3" }), Counts(list));
    HvMapModel::AddTypeCount(list, b, 2);
    // A type already listed has its count raised in place, 3 + 3 = 6, and keeps its position ahead
    // of B.
    HvMapModel::AddTypeCount(list, a, 3);
    EXPECT_EQ((std::vector<std::string>{ "A1:6", "B1:2" }), Counts(list));
    HvMapModel::AddTypeCount(list, g.Type('A', 2), 1);
    EXPECT_EQ((std::vector<std::string>{ "A1:6", "B1:2", "A2:1" }), Counts(list));

    // Builds a list through AddTypeCount, so a type given twice would be merged into one entry.
    auto make = [](std::initializer_list<std::pair<HvUnitType*, int>> entries) {
        Util::Array<TypeCount> l;
        for (auto& e : entries) HvMapModel::AddTypeCount(l, e.first, e.second);
        return l;
    };
    struct Case
    {
        const char* name;
        Util::Array<TypeCount> other;
        std::vector<std::string> result;
    };
    // Each list is taken off A 3, B 2, C 5. In the first case B falls to 0 and goes, C falls to 4,
    // and D, which is not in the list, is ignored instead of being entered with -4. In the second,
    // A would fall to -2 and goes.
    const std::vector<Case> cases = {
        { "one drops to 0, one is missing", make({ { b, 2 }, { d, 4 }, { c, 1 } }), { "A1:3", "C1:4" } },
        { "below 0 is removed too", make({ { a, 5 } }), { "B1:2", "C1:5" } },
        { "partly", make({ { c, 2 }, { a, 1 } }), { "A1:2", "B1:2", "C1:3" } },
        { "nothing", make({}), { "A1:3", "B1:2", "C1:5" } },
    };
    for (const Case& cs : cases)
    {
        // Made anew for each case, because the subtraction changes the list in place.
        Util::Array<TypeCount> l = make({ { a, 3 }, { b, 2 }, { c, 5 } });
        HvMapModel::SubtractTypeCounts(l, cs.other);
        EXPECT_EQ(cs.result, Counts(l)) << cs.name;
    }
    Util::Array<TypeCount> l = make({ { a, 3 }, { b, 2 } });
    // Both arguments are one object, so entries disappear from the very list that is being read.
    // Each count drops to 0, and no entry may be skipped on the way.
    HvMapModel::SubtractTypeCounts(l, l);
    EXPECT_TRUE(l.IsEmpty()) << "a list taken off itself";
}

//------------------------------------------------------------------------------
TEST(HvMapModelProduction, SortTypeCounts)
{
    Game g(Plain(2, 2), "", "", "");
    struct Case
    {
        std::vector<int> counts;
        std::vector<int> order; // indices into counts
    };
    // Highest count first, and equal counts keep their order. For 2, 5, 2, 7 that is index 3 (7),
    // 1 (5), then 0 and 2, the two entries of 2. Zero and negative counts are sorted like the
    // others and stay in the list.
    const std::vector<Case> cases = {
        { { 2, 5, 2, 7 }, { 3, 1, 0, 2 } },
        { { 1, 1, 1 }, { 0, 1, 2 } },
        { { 1, 2, 3 }, { 2, 1, 0 } },
        { { 3, -1, 0, 3 }, { 0, 3, 2, 1 } },
        { {}, {} },
    };
    for (const Case& c : cases)
    {
        Util::Array<TypeCount> list;
        for (size_t i = 0; i < c.counts.size(); i++)
        {
            TypeCount e;
            // The unit types serve as tags here: entry i points to the session's type i, so the
            // original index can be found again after sorting.
            e.unitType = &g.session.GetMap().unitTypes[(int)i];
            e.count = c.counts[i];
            list.Append(e);
        }
        HvMapModel::SortTypeCounts(list);
        std::vector<int> order;
        for (int i = 0; i < list.Size(); i++)
        {
            // The distance between the pointers is the original index. This holds because the
            // types lie in one array that does not change during the test.
            order.push_back((int)(list[i].unitType - &g.session.GetMap().unitTypes[0]));
        }
        EXPECT_EQ(c.order, order) << ::testing::PrintToString(c.counts);
    }
}

//------------------------------------------------------------------------------
/**
    (move points / 2 + bonus) * damage: +1 for a candidate that may attack
    after moving, +1 for letter G, -1 against an enemy that may. A, B, D
    and H may attack after moving, C and G may not.
*/
TEST(HvMapModelProduction, CounterScore)
{
    Game g(Plain(2, 2), "", "", "", [](HvSession& s) {
        SetDamage(s, 'C', 'B', 30);
        SetDamage(s, 'G', 'B', 30);
    });
    struct Case
    {
        char candidate;
        int move;
        char enemy;
        float score;
    };
    // Move points are halved as a fraction, so 3 gives 1.5. The score is not cut off at 0: C with
    // 1 move point against B gets -15.
    const std::vector<Case> cases = {
        { 'C', 4, 'B', 30.0f },  // (2 + 0 - 1) * 30
        { 'G', 4, 'B', 60.0f },  // (2 + 1 - 1) * 30
        { 'A', 3, 'C', 100.0f }, // (1.5 + 1) * 40
        { 'B', 5, 'A', 150.0f }, // (2.5 + 1 - 1) * 60
        { 'C', 1, 'B', -15.0f }, // (0.5 - 1) * 30
        { 'D', 6, 'A', 0.0f },   // no damage
        { 'G', 0, 'C', 0.0f },   // G has no damage against C
    };
    for (const Case& c : cases)
    {
        HvUnitType cand = LooseType(c.candidate, c.move, 1, 100);
        // The enemy's 3 move points do not enter the score; its letter decides the damage and the
        // deduction.
        HvUnitType enemy = LooseType(c.enemy, 3, 2, 100);
        EXPECT_EQ(c.score, g.model.GetCounterScore(&cand, &enemy)) << c.candidate << " against " << c.enemy;
    }
    HvUnitType a = LooseType('A', 3, 1, 100);
    // With either type missing the score is 0.
    EXPECT_EQ(0.0f, g.model.GetCounterScore(0, &a));
    EXPECT_EQ(0.0f, g.model.GetCounterScore(&a, 0));
}

//------------------------------------------------------------------------------
TEST(HvMapModelProduction, ChooseCounterType)
{
    Game g(Plain(2, 2), "", "", "");
    HvMapModel& m = g.model;
    // against the enemy tank: A 60, B 150, C 25, D 0, H 135
    const HvUnitType* enemy = g.Type('B', 2);
    // Turns "A2" into the session's type A of owner 2, keeping the order given, which matters for
    // ties.
    auto list = [&](const std::vector<const char*>& names) {
        Util::Array<HvUnitType*> l;
        for (const char* n : names) l.Append(g.Type(n[0], n[1] - '0'));
        return l;
    };
    struct Case
    {
        std::vector<const char*> candidates;
        const char* chosen;
    };
    // A candidate must score above 0 to be chosen, so D alone gives null. On equal scores the
    // earlier one stays, as the two orders of A1 and A2 show.
    const std::vector<Case> cases = {
        { { "A1", "B1", "C1", "D1", "H1" }, "B1" },
        { { "A1", "H1", "C1" }, "H1" },
        { { "D1" }, "null" },
        { {}, "null" },
        { { "A1", "A2" }, "A1" },
        { { "A2", "A1" }, "A2" },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.chosen, Name(m.ChooseCounterType(list(c.candidates), enemy)));
    }
    EXPECT_EQ("null", Name(m.ChooseCounterType(list({ "A1" }), 0)));
}

//------------------------------------------------------------------------------
/**
    X scores 50, Y 20 against an artillery; player 1 has 1000. A candidate
    too dear leaves the best score alone, so Y wins in either order.
*/
TEST(HvMapModelProduction, ChooseAffordableCounterType)
{
    // With 2 move points X is (1 + 1) * 25 = 50, as B may attack after moving, and Y is (1 + 0) *
    // 20 = 20, as E may not.
    Game g(Plain(2, 2), "", "", "", [](HvSession& s) {
        SetDamage(s, 'B', 'C', 25);
        SetDamage(s, 'E', 'C', 20);
    });
    HvMapModel& m = g.model;
    HvUnitType enemy = LooseType('C', 3, 2, 100);
    struct Case
    {
        const char* name;
        int costsX;
        int costsY;
        int ownerX;
        bool xFirst;
        const char* chosen;
    };
    // Costs equal to the money are still affordable: Y at 1000 is bought, X at 1001 is not. The
    // money is that of the candidate's own owner, so for player 3, who has none, a cost of 1 is
    // too much and a cost of 0 is fine.
    const std::vector<Case> cases = {
        { "X too dear, X first", 1500, 1000, 1, true, "Y" },
        { "X too dear, Y first", 1500, 1000, 1, false, "Y" },
        { "both affordable, X first", 300, 100, 1, true, "X" },
        { "both affordable, Y first", 300, 100, 1, false, "X" },
        { "both too dear", 1001, 2000, 1, true, "null" },
        { "X's owner has no money", 1, 100, 3, true, "Y" },
        { "X free for an owner without money", 0, 100, 3, true, "X" },
    };
    for (const Case& c : cases)
    {
        HvUnitType x = LooseType('B', 2, c.ownerX, c.costsX);
        HvUnitType y = LooseType('E', 2, 1, c.costsY);
        // The cases mean something only while X outscores Y, so the scores are checked before the
        // choice.
        ASSERT_EQ(50.0f, m.GetCounterScore(&x, &enemy));
        ASSERT_EQ(20.0f, m.GetCounterScore(&y, &enemy));
        Util::Array<HvUnitType*> l;
        l.Append(c.xFirst ? &x : &y);
        l.Append(c.xFirst ? &y : &x);
        const HvUnitType* r = m.ChooseAffordableCounterType(l, &enemy);
        EXPECT_EQ(c.chosen, r == &x ? "X" : r == &y ? "Y" : "null") << c.name;
    }
}

//------------------------------------------------------------------------------
TEST(HvMapModelProduction, BestCounterType)
{
    struct Case
    {
        const char* name;
        int aAgainstB;
        int bAgainstB;
        const char* chosen;
    };
    // the factory makes A, C, B; C deals 50
    const std::vector<Case> cases = {
        { "strongest", 40, 60, "B1" },
        { "tie keeps the earlier", 50, 50, "A1" },
        { "first when all are weaker", 10, 10, "C1" },
        { "first of all", 70, 10, "A1" },
    };
    for (const Case& c : cases)
    {
        // A new game for each case, since the damage has to be in place before Init.
        Game g(Plain(3, 3), "4B1", "", "4*ACB", [&](HvSession& s) {
            SetDamage(s, 'A', 'B', c.aAgainstB);
            SetDamage(s, 'B', 'B', c.bAgainstB);
        });
        ASSERT_EQ(0, g.initResult);
        EXPECT_EQ(c.chosen, Name(g.model.GetBestCounterType(g.Type('B', 2), g.model.Map(4).building))) << c.name;
    }
    // The factory on tile 0 has no production list, for the last check below.
    Game g(Plain(3, 3), "4B1-0B1", "", "4*ACB");
    EXPECT_EQ("null", Name(g.model.GetBestCounterType(0, g.model.Map(4).building)));
    EXPECT_EQ("null", Name(g.model.GetBestCounterType(g.Type('B', 2), 0)));
    EXPECT_EQ("null", Name(g.model.GetBestCounterType(g.Type('B', 2), g.model.Map(0).building))) << "makes nothing";
}

//------------------------------------------------------------------------------
/**
    Three plain tiles, two forest, one water: three terrain base types.
    Each adds (3 / its tiles) * (1 / cost) where the type can enter it.
*/
TEST(HvMapModelRating, Mobility)
{
    Game g({ "PPF", "FWP" }, "0B1", "", "");
    ASSERT_EQ(0, g.initResult);
    HvMapModel& m = g.model;
    struct Case
    {
        char letter;
        float mobility;
    };
    // The weights are 3/3 = 1 for plain, 3/2 = 1.5 for forest and 3/1 = 3 for water. A gets 1 +
    // 1.5/2 = 1.75, B gets 1 + 1.5/3 = 1.5 and H gets 1 + 1.5 + 3 = 5.5. Scarce terrain therefore
    // weighs more per tile.
    const std::vector<Case> cases = {
        { 'A', 1.75f }, // plain 1, forest 2, water -
        { 'B', 1.5f },  // plain 1, forest 3, water -
        { 'H', 5.5f },  // 1 everywhere
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.mobility, m.GetMobility(g.Type(c.letter, 1))) << c.letter;
    }
    ASSERT_EQ(3, m.terrainCounts.Size());
    // The entries stand in the order in which the terrain is first met on the map. The tile under
    // the factory counts as plain like the rest.
    EXPECT_EQ(3, m.terrainCounts[0].count);
    EXPECT_EQ(2, m.terrainCounts[1].count);
    EXPECT_EQ(1, m.terrainCounts[2].count);
    EXPECT_EQ(0.0f, m.GetMobility(0));

    // pairs are kept per base type, with the first terrain type met
    Util::Array<HvMapModel::TerrainCount> counts;
    HvTileType t1, t2, t3;
    // Plain and Steppe differ in letter and name but share the 1 after the name, so they fall into
    // one entry. Forest with its 2 gets its own.
    t1.Parse("Ground-true-false-g.dds-P-Plain-1-m.n2-s-none");
    t2.Parse("Ground-true-false-g.dds-F-Forest-2-m.n2-s-none");
    t3.Parse("Ground-true-false-g.dds-S-Steppe-1-m.n2-s-none");
    HvMapModel::CountTerrain(&t1, counts);
    HvMapModel::CountTerrain(&t2, counts);
    HvMapModel::CountTerrain(&t3, counts);
    // A null terrain type adds no entry and no count.
    HvMapModel::CountTerrain(0, counts);
    ASSERT_EQ(2, counts.Size());
    // The entry still points to Plain after Steppe has been added; only its count has grown to 2.
    EXPECT_EQ(&t1, counts[0].terrainType);
    EXPECT_EQ(2, counts[0].count);
    EXPECT_EQ(&t2, counts[1].terrainType);
    EXPECT_EQ(1, counts[1].count);
}

//------------------------------------------------------------------------------
/**
    Player 1's factory makes A and B, player 2's makes C: the letters A, B
    and C count as producible for player 1's types.
*/
TEST(HvMapModelRating, ProducibleTypesAndAverageDamage)
{
    Game g(Plain(3, 3), "0B1-8B2", "", "0*AB-8*C", [](HvSession& s) {
        SetDamage(s, 'H', 'A', 10);
        SetDamage(s, 'H', 'B', 20);
        SetDamage(s, 'H', 'C', 60);
    });
    ASSERT_EQ(0, g.initResult);
    HvMapModel& m = g.model;
    EXPECT_EQ((std::vector<std::string>{ "A1", "B1", "C1", "D1", "H1" }), Names(m.GetUnitTypes(1)));
    // Five types for each of the two owners. Owner 0's types come along with player 2's but not
    // with player 1's, and asking for owner 0 itself gives nothing.
    EXPECT_EQ(10, m.GetUnitTypes(2).Size()) << "owners 0 and 2";
    EXPECT_TRUE(m.GetUnitTypes(0).IsEmpty());
    EXPECT_TRUE(m.GetUnitTypes(3).IsEmpty());

    Util::Array<HvUnitType*> own = m.GetUnitTypes(1);
    // Shortens the list in place. C1 stays although player 1 has no factory for it, because player
    // 2's makes the same letter; D and H are made nowhere.
    m.KeepProducibleTypes(own);
    EXPECT_EQ((std::vector<std::string>{ "A1", "B1", "C1" }), Names(own));

    // The mean over the producible letters A, B and C: (10 + 20 + 60) / 3 = 30. Damage against D
    // or H does not enter.
    EXPECT_EQ(30.0f, m.GetAverageDamage(g.Type('H', 1)));
    EXPECT_EQ(0.0f, m.GetAverageDamage(g.Type('D', 1)));
    EXPECT_EQ(60.0f, m.GetAverageDamage(g.Type('B', 2)));

    TypeRating r = m.RateUnitType(g.Type('C', 1));
    EXPECT_EQ(g.Type('C', 1), r.unitType);
    EXPECT_EQ(m.GetMobility(g.Type('C', 1)), r.mobility);
    EXPECT_EQ(3, r.movePoints);
    EXPECT_FALSE(r.moveAndAttack);
    EXPECT_EQ(50.0f, r.averageDamage);
    EXPECT_EQ(50, r.maxStructurePoints);
    EXPECT_EQ(3, r.maxBattleRange);
    EXPECT_EQ(2, r.minBattleRange);
    EXPECT_EQ(400, r.buildCosts);
    EXPECT_TRUE(m.RateUnitType(g.Type('A', 1)).moveAndAttack);
    // Rating a null type still returns a rating, with a null unitType by which the caller can
    // tell.
    EXPECT_EQ(0, m.RateUnitType(0).unitType);
}

//------------------------------------------------------------------------------
/**
    Each table lists the own producible types by the damage they deal to
    its reference type, strongest first, equal damage in type order.
*/
TEST(HvMapModelRating, ProductionTables)
{
    Game g(Plain(3, 3), "0B1", "", "0*ABC", [](HvSession& s) {
        SetDamage(s, 'A', 'C', 70);
        SetDamage(s, 'C', 'A', 60);
    });
    ASSERT_EQ(0, g.initResult);
    HvMapModel& m = g.model;
    // Called explicitly here: the tables are read by GetProductionTable and ChooseProduction,
    // which find nothing without them.
    m.BuildProductionTables();
    ASSERT_EQ(3, m.productionTables.Size());
    struct Case
    {
        char reference;
        std::vector<std::string> ratings;
    };
    const std::vector<Case> cases = {
        { 'A', { "B1", "C1", "A1" } }, // 60, 60, 40
        { 'B', { "B1", "C1", "A1" } }, // 60, 50, 40
        { 'C', { "A1", "B1", "C1" } }, // 70, 60, 50
    };
    for (size_t i = 0; i < cases.size(); i++)
    {
        const Case& c = cases[i];
        EXPECT_EQ(g.Type(c.reference, 1), m.productionTables[(int)i].referenceType);
        EXPECT_EQ(c.ratings, Rated(m.productionTables[(int)i].ratings)) << c.reference;
        // Asked with player 2's type although the tables refer to player 1's: the lookup compares
        // the letter and not the pointer or the owner.
        EXPECT_EQ(c.ratings, Rated(m.GetProductionTable(g.Type(c.reference, 2)))) << "found by letter";
    }
    // D is not producible, so it has no table, and the result is an empty list.
    EXPECT_TRUE(m.GetProductionTable(g.Type('D', 1)).IsEmpty());
    EXPECT_TRUE(m.GetProductionTable(0).IsEmpty());

    // build costs A 100, B 300, C 400; player 1 has 1000
    struct Money
    {
        int money;
        const char* againstA;
        const char* againstC;
    };
    // The choice is the first type in the table that can be paid for. Against A the order is B, C,
    // A: with 350 B at 300 is taken; with 299 B and C are too dear and A at 100 is left; with 99
    // nothing is.
    const std::vector<Money> money = {
        { 1000, "B1", "A1" }, { 350, "B1", "A1" }, { 299, "A1", "A1" }, { 99, "null", "null" },
    };
    for (const Money& c : money)
    {
        // AddMoney takes a change and not a total, and money stays from one case to the next, so
        // the difference is added: going from 1000 to 350 adds -650.
        m.AddMoney(1, c.money - m.GetMoney(1));
        EXPECT_EQ(c.againstA, Name(m.ChooseProduction(g.Type('A', 1)))) << c.money;
        EXPECT_EQ(c.againstC, Name(m.ChooseProduction(g.Type('C', 1)))) << c.money;
    }
    EXPECT_EQ("null", Name(m.ChooseProduction(g.Type('D', 1))));

    // A second call adds another three tables behind the first three, so a caller who wants fresh
    // ones has to empty the array first.
    m.BuildProductionTables();
    EXPECT_EQ(6, m.productionTables.Size()) << "appended, not replaced";

    // nothing producible: no tables, no average damage
    Game none(Plain(3, 3), "0B1", "", "");
    none.model.BuildProductionTables();
    EXPECT_TRUE(none.model.productionTables.IsEmpty());
    for (const char* letter : { "A", "B", "C", "D", "H" })
    {
        // With no producible letter there is nothing to average over, and the result is 0.
        EXPECT_EQ(0.0f, none.model.GetAverageDamage(none.Type(letter[0], 1)));
    }
}

//------------------------------------------------------------------------------
namespace
{
// Stands in for the session's shell and records what the model hands over. The other overrides are
// empty because this test does not use them.
class ImportanceShell : public HvSessionShell
{
public:
    void WriteMapStatistics(zString&) override {}
    void ReadMapStatistics(const zString&) override {}
    void WriteFreeplaySettings(zString&) override {}
    void ReadFreeplaySettings(const zString&) override {}
    void SetImportanceData(const Util::Array<int>& data) override
    {
        // Keeps a copy, so it can be compared with the session's array after the call.
        this->data = data;
        this->calls++;
    }
    Util::Array<int> data;
    int calls = 0;
};
} // namespace

TEST(HvMapModelRating, ImportanceData)
{
    ImportanceShell shell;
    struct Installed
    {
        // The shell is set for the whole program, not for one session. Removing it in the
        // destructor also covers a failed ASSERT, which leaves the test early, so later tests do
        // not meet a pointer to a dead shell.
        explicit Installed(HvSessionShell* s) { HvSession::SetShell(s); }
        ~Installed() { HvSession::SetShell(0); }
    };
    {
        Installed installed(&shell);
        Game g(Plain(5, 5), "", "0A1-12C2", "");
        ASSERT_EQ(0, g.initResult);
        HvMapModel& m = g.model;
        // A leftover entry: the computation has to replace the array's contents, or the result
        // would hold 26 entries instead of 25.
        g.session.GetImportanceData().Append(7);

        m.ComputeImportance(1);
        // A reference, so the checks after the second computation see the new values without
        // fetching the array again.
        const Util::Array<int>& data = g.session.GetImportanceData();
        EXPECT_EQ(Util::Array<int>(25, 16, 0), data) << "no threats before the first update";
        EXPECT_EQ(1, shell.calls);
        EXPECT_EQ(data, shell.data);

        // the artillery on 12 threatens the ring 2-3 around it
        m.UpdateThreats(1);
        m.ComputeImportance(1);
        int threatened = 0;
        for (int i = 0; i < 25; i++)
        {
            int d = m.GetDistance(12, i);
            // C has a range of 2 to 3 and may not attack after moving, so the ring lies around the
            // tile it stands on.
            EXPECT_EQ((d >= 2 && d <= 3) ? 15000000 : 0, data[i]) << "tile " << i;
            threatened += data[i] ? 1 : 0;
        }
        // The loop relies on the model's own GetDistance; this fixed number checks it
        // independently. Of 25 tiles the centre, its 4 neighbours and the 4 corners at distance 4
        // drop out, leaving 16.
        EXPECT_EQ(16, threatened);
        EXPECT_EQ(data, shell.data);
    }

    // before Init there is no session list: nothing to write, nothing breaks
    HvMapModel fresh;
    fresh.ComputeImportance(1);
    // The pointer to the session's list is still null, and the call has to leave it so.
    EXPECT_EQ(0, fresh.importanceData);
}

}  // namespace hvmapmodel_production_test
