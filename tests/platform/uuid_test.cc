/*
 * Checks UUID parsing, printing, creation, hashing and ordering through the text form, which the
 * tests use to build known values and to take created ones there and back. Refused text must leave
 * the nil value behind, and comparison must go by field values and not by memory layout.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "platform/uuid/uuid.h"

using namespace Platform;

TEST(Uuid, TextRoundTripInTheGuidLayout)
{
    Uuid u;
    ASSERT_TRUE(UuidFromString("6B29FC40-CA47-1067-B31D-00DD010662DA", u));
    EXPECT_EQ(0x6b29fc40u, u.data1);
    EXPECT_EQ(0xca47u, u.data2);
    EXPECT_EQ(0x1067u, u.data3);
    const uint8_t d4[8] = { 0xb3, 0x1d, 0x00, 0xdd, 0x01, 0x06, 0x62, 0xda };
    EXPECT_EQ(0, std::memcmp(d4, u.data4, 8));
    // the first field sits in memory as a little-endian integer
    EXPECT_EQ(0x40, ((const uint8_t*)&u)[0]);
    // 36 characters and the terminator.
    char text[37];
    UuidToString(u, text);
    // Upper-case digits are accepted on input, but the output is lower case.
    EXPECT_STREQ("6b29fc40-ca47-1067-b31d-00dd010662da", text);

    for (int i = 0; i < 20; i++) {
        Uuid g, back;
        UuidCreate(g);
        EXPECT_FALSE(UuidIsNil(g));
        // The version is the top four bits of data3: 0x4abc >> 12 gives 4.
        EXPECT_EQ(4, g.data3 >> 12);  // random version
        UuidToString(g, text);
        ASSERT_TRUE(UuidFromString(text, back));
        EXPECT_EQ(0, UuidCompare(g, back));
        EXPECT_EQ(UuidHash(g), UuidHash(back));
    }
}

TEST(Uuid, MalformedTextsAreRefusedAsNil)
{
    // In order: empty, one digit short, one character over, a missing hyphen with the length still
    // 36, a digit that is not hexadecimal, braces, and a trailing space.
    const char* bad[] = {
        "", "6b29fc40-ca47-1067-b31d-00dd010662d", "6b29fc40-ca47-1067-b31d-00dd010662dax",
        "6b29fc40ca47-1067-b31d-00dd010662da0", "6b29fc40-ca47-1067-b31d-00dd010662dg",
        "{6b29fc40-ca47-1067-b31d-00dd010662da}", "6b29fc40-ca47-1067-b31d-00dd010662da ",
    };
    for (const char* s : bad) {
        Uuid u;
        // A non-zero start shows that the failed parse itself clears the value.
        u.data1 = 7;
        EXPECT_FALSE(UuidFromString(s, u)) << s;
        EXPECT_TRUE(UuidIsNil(u)) << s;
    }
    Uuid u;
    EXPECT_FALSE(UuidFromString(0, u));
}

TEST(Uuid, OrderFollowsTheFieldsNotTheBytes)
{
    // in memory the first field is little-endian, so a byte-wise compare
    // would order these two the other way
    const char* ascending[] = {
        "00000000-0000-0000-0000-000000000000",
        "000000ff-ffff-ffff-ffff-ffffffffffff",
        "00000100-0000-0000-0000-000000000000",
        "00000100-0001-0000-0000-000000000000",
        "00000100-0001-0100-0000-000000000000",
        "00000100-0001-0100-0001-000000000000",
        "00000100-0001-0100-0100-000000000000",
        "00000100-0001-0100-0100-000000000001",
        "ffffffff-0000-0000-0000-000000000000",
    };
    const int n = sizeof(ascending) / sizeof(ascending[0]);
    Uuid u[n];
    for (int i = 0; i < n; i++) ASSERT_TRUE(UuidFromString(ascending[i], u[i]));
    // Compares all pairs in both directions and each value with itself; the result must be exactly
    // -1, 0 or 1, not just of the right sign.
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            EXPECT_EQ((i < j) ? -1 : ((i == j) ? 0 : 1), UuidCompare(u[i], u[j])) << i << " " << j;
    EXPECT_TRUE(UuidIsNil(u[0]));
    EXPECT_EQ(0, UuidHash(u[0]));
}
