#include <gtest/gtest.h>
#include "game/gamekernel/hvcargotable.h"
#include "game/gamekernel/hvcovermovetable.h"
#include "game/gamekernel/hvdamagetable.h"
#include "game/gamekernel/hvoccupy_move_attack_table.h"
#include "hvsessionfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvruletables_test
{

using HvTest::Str;

namespace
{
zString
TableText(std::initializer_list<const char*> rows)
{
    std::string t = "<Table>";
    for (const char* r : rows) t += std::string("<Row Value=\"") + r + "\"/>";
    t += "</Table>";
    return HvTest::Z(t);
}

const char* const DamageA = "A:1:2:3:4:5:6:7:8:9:10:11";
const char* const DamageB = "B:12:13:14:15:16:17:18:19:20:21:22";
} // namespace

// Row texts and their token counts, for each table kind.
TEST(RuleTables, ParseRowCountsTokens)
{
    struct Case { const char* text; int damage; int cover; int occupy; };
    const Case cases[] =
    {
        { "A:1:2:3:4:5:6:7:8:9:10:11",    0, 0x10000000, 0x10000000 },
        { "A:1:2:3:4:5:6:7:8:9:10",       0x10000000, 0x10000000, 0x10000000 },
        { ":A:1:2:3:4:5:6:7:8:9:10:11:",  0, 0x10000000, 0x10000000 },   // outer colons vanish
        { "A:1::2:3:4:5:6:7:8:9:10:11",   0, 0x10000000, 0x10000000 },   // doubled colon too
        { "Plain:1:2:3:4:5",              0x10000000, 0, 0x10000000 },
        { "A:1:0",                        0x10000000, 0x10000000, 0 },
        { "",                             0x10000000, 0x10000000, 0x10000000 },
        { ":::",                          0x10000000, 0x10000000, 0x10000000 },
    };
    for (const Case& c : cases)
    {
        HvDamageTable d;
        HvCargoTable g;
        HvCoverAndMoveTable m;
        HvOccupyMoveAttackTable o;
        EXPECT_EQ(c.damage, d.ParseRow(c.text)) << c.text;
        EXPECT_EQ(c.damage, g.ParseRow(c.text)) << c.text;
        EXPECT_EQ(c.cover, m.ParseRow(c.text)) << c.text;
        EXPECT_EQ(c.occupy, o.ParseRow(c.text)) << c.text;
        EXPECT_EQ(c.damage ? 0 : 1, d.GetNumRows()) << c.text;
        EXPECT_EQ(c.occupy ? 0 : 1, o.GetNumRows()) << c.text;
    }
}

TEST(RuleTables, NumbersAndFlagsAreNormalised)
{
    HvCoverAndMoveTable m;
    ASSERT_EQ(0, m.ParseRow("Hill:007:12abc:-3:x: 4"));
    EXPECT_EQ(7, m.GetCover("Hill"));
    EXPECT_EQ(12, m.GetCostsInfantry("Hill"));
    EXPECT_EQ(-3, m.GetCostsHelicopter("Hill"));
    EXPECT_EQ(0, m.GetCostsTanks("Hill"));
    EXPECT_EQ(4, m.GetRepair("Hill"));
    EXPECT_NE(std::string::npos, Str(m.Write()).find("<Row Value=\"Hill:7:12:-3:0:4\"/>"));

    // only exactly 1 is true
    HvOccupyMoveAttackTable o;
    const char* rows[] = { "A:1:2", "B:0:true", "C:x:1" };
    for (const char* r : rows) ASSERT_EQ(0, o.ParseRow(r));
    EXPECT_TRUE(o.GetOccupyValue("A"));
    EXPECT_FALSE(o.GetMoveAndAttackValue("A"));
    EXPECT_FALSE(o.GetOccupyValue("B"));
    EXPECT_FALSE(o.GetMoveAndAttackValue("B"));
    EXPECT_FALSE(o.GetOccupyValue("C"));
    EXPECT_TRUE(o.GetMoveAndAttackValue("C"));
    EXPECT_NE(std::string::npos, Str(o.Write()).find("Value=\"A:1:0\"/>"));
}

TEST(RuleTables, WriteLayoutIsExact)
{
    HvCargoTable empty;
    EXPECT_EQ("            <Cargo>\n"
              "                <Table>\n"
              "                </Table>\n"
              "            </Cargo>\n", Str(empty.Write()));

    HvDamageTable d;
    ASSERT_EQ(0, d.ParseRow(DamageA));
    EXPECT_EQ("            <Damage>\n"
              "                <Table>\n"
              "                    <Row Value=\"A:1:2:3:4:5:6:7:8:9:10:11\"/>\n"
              "                </Table>\n"
              "            </Damage>\n", Str(d.Write()));
}

// Write, then Read of the Table element's text, gives the same entries.
TEST(RuleTables, RoundTripThroughElementText)
{
    HvDamageTable d;
    ASSERT_EQ(0, d.ParseRow(DamageA));
    ASSERT_EQ(0, d.ParseRow(DamageB));
    zString text = d.Write();

    // the children of the Damage element, as the session hands them over
    std::string s = Str(text);
    size_t from = s.find("<Table>");
    size_t to = s.find("</Table>") + 8;
    HvDamageTable back;
    ASSERT_EQ(0, back.Read(HvTest::Z(s.substr(from, to - from))));
    ASSERT_EQ(2, back.GetNumRows());
    EXPECT_EQ(Str(text), Str(back.Write()));
    EXPECT_EQ(13, back.GetDamageByName("B", "B"));
    EXPECT_EQ(2, back.GetDamageByName("A", "B"));
    EXPECT_EQ(12, back.GetDamage(1, 0));

    // an empty table and an empty text both read as no entries
    HvDamageTable none;
    EXPECT_EQ(0, none.Read("<Table></Table>"));
    EXPECT_EQ(0, none.Read(""));
    EXPECT_EQ(0, none.GetNumRows());
}

TEST(RuleTables, ReadStopsAtBadRowKeepingEarlierOnes)
{
    HvDamageTable d;
    EXPECT_EQ(0x10000000, d.Read(TableText({ DamageA, "B:1:2:3", DamageB })));
    EXPECT_EQ(1, d.GetNumRows());
    // a row element without Value, text that is no XML
    EXPECT_EQ(0x10000000, d.Read("<Table><Row Value=\"A:1:2:3:4:5:6:7:8:9:10:11\"/><Row/></Table>"));
    EXPECT_EQ(0x10000000, d.Read("<Table><Row Value="));
    // any later sibling with a Value is one more row, whatever its name
    EXPECT_EQ(0, d.Read("<Table><Row Value=\"A:1:2:3:4:5:6:7:8:9:10:11\"/><Other Value=\"B:1:2:3:4:5:6:7:8:9:10:11\"/></Table>"));
    EXPECT_EQ(2, d.GetNumRows());
}

TEST(RuleTables, NamesMatchExactlyAndFirstWins)
{
    HvCoverAndMoveTable m;
    ASSERT_EQ(0, m.ParseRow("Plain:1:1:1:1:0"));
    ASSERT_EQ(0, m.ParseRow("Plain:5:5:5:5:5"));
    EXPECT_EQ(0, m.FindRow("Plain"));
    EXPECT_EQ(-1, m.FindRow("plain"));
    EXPECT_EQ(-1, m.FindRow("Plai"));
    EXPECT_EQ(1, m.GetCover("Plain"));
    EXPECT_EQ(2, m.GetNumRows());
    EXPECT_EQ(5, m.GetRow(1).repair);
}

// Lookups that a received session can break are refused with 0, never
// outside the table and never fatal.
TEST(RuleTables, RefusedLookupsAreHarmless)
{
    HvDamageTable d;
    ASSERT_EQ(0, d.ParseRow(DamageA));
    EXPECT_EQ(0, d.GetDamageByName("Z", "A"));
    EXPECT_EQ(0, d.GetDamageByName("A", "Z"));   // no entry for the column
    EXPECT_EQ(0, d.GetDamage(1, 0));
    EXPECT_EQ(0, d.GetDamage(-1, 0));
    EXPECT_EQ(0, d.GetDamage(0, 11));
    EXPECT_EQ(0, d.GetDamage(0, -1));
    d.SetDamage("A", "Q", 99);
    EXPECT_EQ(1, d.GetDamage(0, 0));
    d.SetDamage("A", "A", 99);
    EXPECT_EQ(99, d.GetDamageByName("A", "A"));

    HvCargoTable c;
    EXPECT_EQ(0, c.GetCargo("A", "A"));
    HvCoverAndMoveTable m;
    EXPECT_EQ(0, m.GetCover("Sea"));
    EXPECT_TRUE(m.GetRow(0).name.IsEmpty());
    HvOccupyMoveAttackTable o;
    EXPECT_FALSE(o.GetOccupyValue("A"));
    o.SetMoveAndAttackValue("A", true);
    EXPECT_EQ(0, o.GetNumRows());
}

// Names are escaped in the text, so no name can break or extend the element.
TEST(RuleTables, NamesAreEscaped)
{
    HvCoverAndMoveTable m;
    HvCoverAndMoveTable::Entry e;
    e.name = "Wood&Water \"<x/>\"";
    m.AddRow(e);
    zString text = m.Write();
    EXPECT_EQ(std::string::npos, Str(text).find("<x/>"));
    std::string s = Str(text);
    size_t from = s.find("<Table>");
    size_t to = s.find("</Table>") + 8;
    HvCoverAndMoveTable back;
    ASSERT_EQ(0, back.Read(HvTest::Z(s.substr(from, to - from))));
    ASSERT_EQ(1, back.GetNumRows());
    EXPECT_EQ(Str(e.name), Str(back.GetRow(0).name));

    // a colon or an empty name changes the token count: the row is refused
    HvDamageTable d;
    HvDamageTable::Entry bad;
    bad.name = "A:B";
    for (int i = 0; i < 11; i++) bad.row.Append(i);
    d.AddRow(bad);
    s = Str(d.Write());
    from = s.find("<Table>");
    to = s.find("</Table>") + 8;
    HvDamageTable back2;
    EXPECT_EQ(0x10000000, back2.Read(HvTest::Z(s.substr(from, to - from))));
}

TEST(RuleTables, ValueSemantics)
{
    HvDamageTable a;
    ASSERT_EQ(0, a.ParseRow(DamageA));
    HvDamageTable b = a;
    b.SetDamage("A", "A", 50);
    EXPECT_EQ(1, a.GetDamageByName("A", "A"));
    a = b;
    EXPECT_EQ(50, a.GetDamageByName("A", "A"));
    a.Clear();
    EXPECT_EQ(0, a.GetNumRows());
    EXPECT_EQ(1, b.GetNumRows());
}

}  // namespace hvruletables_test
