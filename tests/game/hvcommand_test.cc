#include <gtest/gtest.h>
#include <climits>
#include <string>
#include "game/gamekernel/hvcommand.h"

// kept to this file: the test files are compiled in batches
namespace hvcommand_test
{

namespace
{
struct ParseCase
{
    const char* text;
    int code;
    int type, first, second, third;
    const char* unit;
    const char* rewrite;  // ToString of the parsed record
};

// -1 and "NONE" are the fresh record's values: fields a text does not name
// stay as they were.
const ParseCase parseCases[] = {
    { "C1P0012P0034", 0, 1, 12, 34, -1, "NONE", "C1P0012P0034" },
    { "C2P0012", 0, 2, 12, -1, -1, "NONE", "C2P0012" },
    { "C3P0001P0002", 0, 3, 1, 2, -1, "NONE", "C3P0001P0002" },
    { "C4P0001P0002", 0, 4, 1, 2, -1, "NONE", "C4P0001P0002" },
    { "C5P0034P0035", 0, 5, 34, 35, -1, "NONE", "C5P0034P0035" },
    { "C6P0001P0002", 0, 6, 1, 2, -1, "NONE", "C6P0001P0002" },
    { "C7P0040UA", 0, 7, 40, -1, -1, "A", "C7P0040UA" },
    { "C9", 0, 9, -1, -1, -1, "NONE", "C9" },
    { "C9P0001", 0, 9, -1, -1, -1, "NONE", "C9" },
    { "C11P0007P0002UB", 0, 11, 7, -1, 2, "B", "C11P0007P0002UB" },
    { "C11P0012P-001UA", 0, 11, 12, -1, -1, "A", "C11P0012P-001UA" },
    // leading and doubled P's vanish; C's are all removed from the type
    { "PPC1PP0012P0034", 0, 1, 12, 34, -1, "NONE", "C1P0012P0034" },
    { "CC1P0012P0034", 0, 1, 12, 34, -1, "NONE", "C1P0012P0034" },
    // further fields are ignored; short numbers gain their zeros
    { "C1P0012P0034P0056", 0, 1, 12, 34, -1, "NONE", "C1P0012P0034" },
    { "C1P12P34", 0, 1, 12, 34, -1, "NONE", "C1P0012P0034" },
    { "C1P12345P99999", 0, 1, 12345, 99999, -1, "NONE", "C1P12345P99999" },
    // numbers saturate instead of overflowing
    { "C1P99999999999P1", 0, 1, INT_MAX, 1, -1, "NONE", "C1P2147483647P0001" },
    { "C11P0012P-99999999999UA", 0, 11, 12, -1, INT_MIN, "A", "C11P0012P-2147483648UA" },
    { "C09", 0, 9, -1, -1, -1, "NONE", "C9" },
    { "C011P0001P0002UA", 0, 11, 1, -1, 2, "A", "C11P0001P0002UA" },

    // not a command
    { "", 1, -1, -1, -1, -1, "NONE", "" },
    { "C8", 1, -1, -1, -1, -1, "NONE", "" },
    { "C10", 1, -1, -1, -1, -1, "NONE", "" },
    { "C0", 1, -1, -1, -1, -1, "NONE", "" },
    { "C12P0001", 1, -1, -1, -1, -1, "NONE", "" },
    { "C", 1, -1, -1, -1, -1, "NONE", "" },
    { "X1P0012P0034", 1, -1, -1, -1, -1, "NONE", "" },
    { "PPP", 1, -1, -1, -1, -1, "NONE", "" },
    { "C-1P0012P0034", 1, -1, -1, -1, -1, "NONE", "" },
    // would be stored as type 0 or as a garbage type, not as the 5 it says
    { "C05P0001P0002", 1, -1, -1, -1, -1, "NONE", "" },
    { "C+5P0001P0002", 1, -1, -1, -1, -1, "NONE", "" },
    { "C 5P0001P0002", 1, -1, -1, -1, -1, "NONE", "" },

    // missing fields; fields read before the failure keep their values
    { "C1P0012", 2, -1, -1, -1, -1, "NONE", "" },
    { "C2", 2, -1, -1, -1, -1, "NONE", "" },
    { "C7P0012U", 2, 7, -1, -1, -1, "NONE", "" },
    { "C7P0012", 2, 7, -1, -1, -1, "NONE", "" },
    { "C7P0012UAUB", 2, 7, -1, -1, -1, "NONE", "" },
    { "C7PUA", 2, 7, -1, -1, -1, "NONE", "" },
    { "C11P0012", 2, -1, -1, -1, -1, "NONE", "" },
    { "C11P0012P0002", 2, 11, 12, -1, -1, "NONE", "" },
    // texts that would read but never be written back
    { "C1P-001P0002", 2, 1, -1, -1, -1, "NONE", "" },
    { "C1P0012P-001", 2, 1, 12, -1, -1, "NONE", "" },
    { "C7P0040UNONE", 2, 7, -1, -1, -1, "NONE", "" },
    { "C7P0040UA&", 2, 7, -1, -1, -1, "NONE", "" },
    { "C7P0040UA/B", 2, 7, -1, -1, -1, "NONE", "" },
    { "C11P0040P0001U<", 2, 11, 40, -1, -1, "NONE", "" },
    { "C1PxyzP0034", 2, 1, -1, -1, -1, "NONE", "" },
};
} // namespace

TEST(HvCommand, ParseTable)
{
    for (const ParseCase& c : parseCases)
    {
        SCOPED_TRACE(c.text);
        HvCommand cmd;
        EXPECT_EQ(c.code, cmd.Parse(c.text));
        EXPECT_EQ(c.type, cmd.GetType());
        EXPECT_EQ(c.first, cmd.GetFirstPosition());
        EXPECT_EQ(c.second, cmd.GetSecondPosition());
        EXPECT_EQ(c.third, cmd.GetThirdNumber());
        EXPECT_STREQ(c.unit, cmd.GetUnitText().Get());
        if (0 == c.code)
        {
            EXPECT_STREQ(c.rewrite, cmd.ToString().Get());
        }
    }
}

// Every text that reads is written back in a form that reads into the same
// record and writes the same text again.
TEST(HvCommand, WriteReadWriteFixpoint)
{
    for (const ParseCase& c : parseCases)
    {
        if (0 != c.code) continue;
        SCOPED_TRACE(c.text);
        HvCommand first;
        ASSERT_EQ(0, first.Parse(c.text));
        zString text = first.ToString();
        HvCommand second;
        ASSERT_EQ(0, second.Parse(text));
        EXPECT_TRUE(first == second);
        EXPECT_STREQ(text.Get(), second.ToString().Get());
    }
}

// Commands filled in by the game: which have a text and what it is.
TEST(HvCommand, ToStringOfBuiltCommands)
{
    struct Case
    {
        int type, first, second, third;
        const char* unit;
        const char* text;
    } cases[] = {
        { 1, 12, 34, -1, "NONE", "C1P0012P0034" },
        { 1, 12, -1, -1, "NONE", "" },
        { 5, -1, 34, -1, "NONE", "" },
        { 2, 12, -1, -1, "NONE", "C2P0012" },
        { 2, -1, -1, -1, "NONE", "" },
        { 7, 40, -1, -1, "A", "C7P0040UA" },
        { 7, 40, -1, -1, "NONE", "" },
        { 7, 40, -1, -1, "", "" },
        { 7, 40, -1, -1, "AP", "" },
        { 7, 40, -1, -1, "A\"", "" },
        { 11, 40, -1, 1, "A>", "" },
        { 9, -1, -1, -1, "NONE", "C9" },
        { 11, 12, -1, -1, "A", "C11P0012P-001UA" },
        { 11, 12, -1, 2, "NONE", "" },
        { 0, 1, 2, -1, "A", "" },
        { 8, 1, 2, -1, "A", "" },
        { 10, 1, 2, -1, "A", "" },
        { -1, 1, 2, -1, "A", "" },
        { 12, 1, 2, -1, "A", "" },
    };
    for (const Case& c : cases)
    {
        HvCommand cmd;
        cmd.Set(c.type, c.first, c.second, c.third, c.unit);
        EXPECT_STREQ(c.text, cmd.ToString().Get()) << "type " << c.type;
    }
}

TEST(HvCommand, FreshRecordAndCopies)
{
    HvCommand cmd;
    EXPECT_EQ(-1, cmd.GetType());
    EXPECT_STREQ("NONE", cmd.GetUnitText().Get());
    cmd.Set(11, 7, 3, 2, "B");
    HvCommand copy(cmd);
    HvCommand assigned;
    assigned = cmd;
    EXPECT_TRUE(copy == cmd);
    EXPECT_TRUE(assigned == cmd);
    assigned.SetUnitText("C");
    EXPECT_FALSE(assigned == cmd);
}

}  // namespace hvcommand_test
