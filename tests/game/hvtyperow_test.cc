/*
 * Checks how the unit, tile and building type records read a row of minus-separated columns and
 * write it back. Each row table runs through CheckRows, which compares the code from Parse and,
 * for good rows, sends the written text through a second round. The remaining tests set fields
 * directly to reach values a plain row can't hold: a minus inside a column is written as %2D and a
 * percent sign as %25. A row refused for its values still fills the record, so some tests compare
 * fields after an error code.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include "game/gamekernel/hvbuildingtype.h"
#include "game/gamekernel/hvtiletype.h"
#include "game/gamekernel/hvunittype.h"

// kept to this file: the test files are compiled in batches
namespace hvtyperow_test
{

namespace
{
struct RowCase
{
    const char* row;
    // Each type has one code for bad values and one for a wrong column count: 0xa0000 and 0xb0000
    // for units, 0x60000 and 0x70000 for tiles, 0x80000 and 0x90000 for buildings.
    int code;
    const char* rewrite;  // for code 0
};

// Parse every row; for good ones check the rewrite and that the rewrite
// reads into the same record and writes the same text again.
template<class ROW> void
CheckRows(const RowCase* cases, size_t num)
{
    for (size_t i = 0; i < num; i++)
    {
        const RowCase& c = cases[i];
        SCOPED_TRACE(c.row);
        ROW row;
        EXPECT_EQ(c.code, row.Parse(c.row));
        // Parse must leave this empty: a filled rowText would be written in place of the fields
        // and make the round trip below meaningless.
        EXPECT_TRUE(row.rowText.IsEmpty());
        if (0 != c.code) continue;
        zString text = row.ToString();
        EXPECT_STREQ(c.rewrite, text.Get());
        ROW back;
        // A failure here ends the whole table, since comparing a record that was not read tells
        // nothing.
        ASSERT_EQ(0, back.Parse(text));
        // Both checks are needed: the first finds a field that changes on the way, the second a
        // text that is not stable after one rewrite.
        EXPECT_TRUE(back == row);
        EXPECT_STREQ(text.Get(), back.ToString().Get());
    }
}

// Has 18 columns, counted from 0: the real number is column 9, and the last two, 10 and 9, are
// columns 16 and 17. Several tests spell out the rewritten form, so a change here must be made
// there too.
const char* const goodUnit = "Inf-Infantry-desc-A-inf1-1-2-x-y-1.5-z-w-100-3-1-2-10-9";
} // namespace

TEST(HvUnitType, ColumnsAndFields)
{
    HvUnitType u;
    ASSERT_EQ(0, u.Parse(goodUnit));
    EXPECT_STREQ("A", u.GetUnitId().Get());
    EXPECT_STREQ("inf1", u.GetId().Get());
    EXPECT_EQ(1, u.GetUnitBaseType());
    EXPECT_EQ(2, u.GetOwner());
    EXPECT_EQ(1.5f, u.GetReal());
    EXPECT_EQ(100, u.GetBuildCosts());
    EXPECT_EQ(3, u.GetUnitMovePoints());
    EXPECT_EQ(1, u.GetUnitMinBattleRange());
    EXPECT_EQ(2, u.GetUnitMaxBattleRange());
    // columns 16 and 17 stand opposite to their fields
    EXPECT_EQ(10, u.GetUnitMaxStructurePoints());
    EXPECT_EQ(9, u.GetUnitStructurePoints());
}

TEST(HvUnitType, RowTable)
{
    // The real number is written with one decimal and padded to four characters, so 1.5 becomes "
    // 1.5" but 10 becomes "10.0". Empty columns vanish, because neighbouring separators count as
    // one: "a--c" is one column short and fails on the count.
    const RowCase cases[] = {
        { goodUnit, 0, "Inf-Infantry-desc-A-inf1-1-2-x-y- 1.5-z-w-100-3-1-2-10-9" },
        // normalised: zeros, signs and trailing characters of numbers go
        { "a-b-c-A-i-01-+2-x-y-10-z-w-12abc-3-1-2-10-9", 0, "a-b-c-A-i-1-2-x-y-10.0-z-w-12-3-1-2-10-9" },
        { "a-b-c-A-i-1-2-x-y-abc-z-w-1-3-1-2-10-9", 0, "a-b-c-A-i-1-2-x-y- 0.0-z-w-1-3-1-2-10-9" },
        { "a-b-c-A-i-1-2-x-y- 2-z-w-1-3-1-2-10-9", 0, "a-b-c-A-i-1-2-x-y- 2.0-z-w-1-3-1-2-10-9" },
        { "a-b-c-A-i-1-2-x-y-1e2-z-w-1-3-1-2-10-9", 0, "a-b-c-A-i-1-2-x-y-100.0-z-w-1-3-1-2-10-9" },
        // a minus is a separator: "--5" is the column 5
        { "a-b-c-A-i--5-2-x-y-1-z-w-1-3-1-2-10-9", 0, "a-b-c-A-i-5-2-x-y- 1.0-z-w-1-3-1-2-10-9" },
        { "-a-b-c-A-i-1-2-x-y-1-z-w-1-3-1-2-10-9-", 0, "a-b-c-A-i-1-2-x-y- 1.0-z-w-1-3-1-2-10-9" },
        // numbers saturate
        { "a-b-c-A-i-99999999999-2-x-y-1e60-z-w-1-3-1-2-10-9", 0,
          "a-b-c-A-i-2147483647-2-x-y- inf-z-w-1-3-1-2-10-9" },
        { "none-b-c-A-i-1-2-x-y-1-z-w-1-3-1-2-10-9", 0, "none-b-c-A-i-1-2-x-y- 1.0-z-w-1-3-1-2-10-9" },

        { "NONE-b-c-A-i-1-2-x-y-1-z-w-1-3-1-2-10-9", 0xa0000, 0 },
        { "a-b-c-A-i-1-2-x-y-nan-z-w-1-3-1-2-10-9", 0xa0000, 0 },
        { "a-b-c-A-i-1-2-x-y-%2D1-z-w-1-3-1-2-10-9", 0xa0000, 0 },
        { "a-b-c-A-i-1-%2D2-x-y-1-z-w-1-3-1-2-10-9", 0xa0000, 0 },
        { "a-b-c-A-%00-1-2-x-y-1-z-w-1-3-1-2-10-9", 0xa0000, 0 },
        { "a--c-A-i-1-2-x-y-1-z-w-1-3-1-2-10-9", 0xb0000, 0 },
        { "a-b-c-A-i-1-2-x-y-1-z-w-1-3-1-2-10-9-8", 0xb0000, 0 },
        { "", 0xb0000, 0 },
        { "---", 0xb0000, 0 },
    };
    CheckRows<HvUnitType>(cases, sizeof(cases) / sizeof(cases[0]));
}

// A negative number no longer loses its sign through the separator: it is
// written as an escaped minus and reads back as itself, so the row is
// refused instead of read as a different, valid one.
TEST(HvUnitType, NegativeNumbersKeepTheirSign)
{
    HvUnitType def;
    EXPECT_STREQ("NONE-NONE-NONE-NONE-NONE-%2D1-%2D1-NONE-NONE-%2D1.0-NONE-NONE-%2D1-%2D1-%2D1-%2D1-%2D1-%2D1",
                 def.ToString().Get());
    HvUnitType back;
    EXPECT_EQ(0xa0000, back.Parse(def.ToString()));
    EXPECT_TRUE(back == def);

    // A fresh record equals the default one even if nothing was read. The values -3 and -0.5 show
    // that Parse really fills the fields before it refuses the row.
    HvUnitType u;
    ASSERT_EQ(0, u.Parse(goodUnit));
    u.SetOwner(-3);
    u.SetReal(-0.5f);
    EXPECT_STREQ("Inf-Infantry-desc-A-inf1-1-%2D3-x-y-%2D0.5-z-w-100-3-1-2-10-9", u.ToString().Get());
    HvUnitType read;
    EXPECT_EQ(0xa0000, read.Parse(u.ToString()));
    EXPECT_EQ(-3, read.GetOwner());
    EXPECT_EQ(-0.5f, read.GetReal());
}

TEST(HvUnitType, TextColumnsWithSeparators)
{
    HvUnitType u;
    ASSERT_EQ(0, u.Parse(goodUnit));
    u.SetId("inf-1");
    // The percent sign must be escaped as well. Written unchanged, "50%2D" would come back as
    // "50-"; as "50%252D" it comes back as itself.
    u.SetUnitId("50%2D");
    zString text = u.ToString();
    EXPECT_STREQ("Inf-Infantry-desc-50%252D-inf%2D1-1-2-x-y- 1.5-z-w-100-3-1-2-10-9", text.Get());
    HvUnitType back;
    ASSERT_EQ(0, back.Parse(text));
    EXPECT_TRUE(back == u);
}

// A set rowText takes precedence over the fields in ToString. Even a successful Parse does not
// clear it, so such a record goes on writing its header line.
TEST(HvUnitType, RowTextIsKeptAndWrittenVerbatim)
{
    HvUnitType header;
    header.rowText = "Name-Desc--UnitId-x";
    EXPECT_STREQ("Name-Desc--UnitId-x", header.ToString().Get());
    EXPECT_EQ(0, header.Parse(goodUnit));
    EXPECT_STREQ("Name-Desc--UnitId-x", header.rowText.Get());
    HvUnitType copy(header);
    EXPECT_TRUE(copy == header);
}

TEST(HvTileType, RowTable)
{
    // Yes, TRUE and on count as true, no, Off and false as false, whatever their case; "maybe" and
    // "1" are refused. The double minus in the rewritten rows is read as a single separator, so
    // the column count still fits.
    const RowCase cases[] = {
        { "Grass-Yes-no-t3-G-grass-1-t7-t8-t9", 0, "Grass-true--false-t3-G-grass-1-t7-t8-t9" },
        { "Grass-TRUE--Off-t3-G-grass-0-t7-t8-t9", 0, "Grass-true--false-t3-G-grass-0-t7-t8-t9" },
        { "Grass-on-false-t3-G-grass-7x-t7-t8-t9", 0, "Grass-true--false-t3-G-grass-7-t7-t8-t9" },
        { "Grass-maybe-no-t3-G-grass-1-t7-t8-t9", 0x60000, 0 },
        { "Grass-no-1-t3-G-grass-1-t7-t8-t9", 0x60000, 0 },
        { "Grass-no-no-t3-NONE-grass-1-t7-t8-t9", 0x60000, 0 },
        { "Grass-no-no-t3-G-grass-%2D1-t7-t8-t9", 0x60000, 0 },
        { "Grass-no-no-t3-G-grass-1-t7-t8", 0x70000, 0 },
        { "Grass-no-no-t3-G-grass-1-t7-t8-t9-t10", 0x70000, 0 },
    };
    CheckRows<HvTileType>(cases, sizeof(cases) / sizeof(cases[0]));

    HvTileType t;
    ASSERT_EQ(0, t.Parse("Grass-Yes-no-t3-G-grass-4-t7-t8-t9"));
    EXPECT_STREQ("G", t.GetId().Get());
    EXPECT_STREQ("grass", t.GetCoverMoveKey().Get());
    EXPECT_EQ(4, t.GetTileBaseType());

    HvTileType def;
    EXPECT_STREQ("NONE-false--false-NONE-NONE-NONE-%2D1-NONE-NONE-NONE", def.ToString().Get());
    HvTileType back;
    EXPECT_EQ(0x60000, back.Parse(def.ToString()));
    EXPECT_TRUE(back == def);
}

TEST(HvBuildingType, RowTable)
{
    // Leading zeros do not mean octal: "0100" is read as 100 and "020" as 20.
    const RowCase cases[] = {
        { "b0-b1-b2-b3-H-hq-1-2-b8-b9-b10-100-20", 0, "b0-b1-b2-b3-H-hq-1-2-b8-b9-b10-100-20" },
        { "b0-b1-b2-b3-H-hq-01-2-b8-b9-b10-0100-020", 0, "b0-b1-b2-b3-H-hq-1-2-b8-b9-b10-100-20" },
        { "b0-b1-b2-b3-H-NONE-1-2-b8-b9-b10-100-20", 0x80000, 0 },
        { "b0-b1-b2-b3-H-hq-1-%2D2-b8-b9-b10-100-20", 0x80000, 0 },
        { "b0-b1-b2-b3-H-hq-1-2-b8-b9-b10-100", 0x90000, 0 },
    };
    CheckRows<HvBuildingType>(cases, sizeof(cases) / sizeof(cases[0]));

    HvBuildingType b;
    // Base type and owner are 2 and 1 here, the other way round than in the table, so mixing up
    // the two neighbouring columns would show.
    ASSERT_EQ(0, b.Parse("b0-b1-b2-b3-H-hq-2-1-b8-b9-b10-100-20"));
    EXPECT_STREQ("H", b.GetId().Get());
    EXPECT_STREQ("hq", b.GetCoverMoveKey().Get());
    EXPECT_EQ(2, b.GetBuildingBaseType());
    EXPECT_EQ(1, b.GetOwner());
    EXPECT_EQ(100, b.GetMoneyPerRound());
    EXPECT_EQ(20, b.GetOccupationPoints());

    HvBuildingType def;
    EXPECT_STREQ("NONE-NONE-NONE-NONE-NONE-NONE-%2D1-%2D1-NONE-NONE-NONE-%2D1-%2D1", def.ToString().Get());
    HvBuildingType back;
    EXPECT_EQ(0x80000, back.Parse(def.ToString()));
    EXPECT_TRUE(back == def);
}

}  // namespace hvtyperow_test
