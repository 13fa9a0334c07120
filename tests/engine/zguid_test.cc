/*
 * Sends generated GUIDs through their text and binary forms and back, checks that the comparison
 * operators agree with each other, then feeds in texts, sizes and strings that must be rejected.
 */
#include <gtest/gtest.h>
#include "engine/util/zguid.h"

TEST(zGuid, GenerateCompareAndText)
{
    zGuid nil;
    EXPECT_FALSE(nil.IsValid());
    zGuid a;
    a.Generate();
    EXPECT_TRUE(a.IsValid());
    zString text = a.AsString();
    EXPECT_EQ(36, text.Length());
    EXPECT_EQ('-', text[8]);
    EXPECT_EQ(a, zGuid::FromString(text));
    zGuid assigned;
    assigned = text;
    EXPECT_EQ(a, assigned);
    EXPECT_EQ(a.HashCode(), assigned.HashCode());

    zGuid b;
    b.Generate();
    // Equal values would make both a < b and b < a false and fail the next check, so the test
    // stops here if they match.
    ASSERT_NE(a, b);
    EXPECT_NE(a < b, b < a);
    EXPECT_EQ(a < b, b > a);
    EXPECT_EQ(a <= b, b >= a);
    EXPECT_TRUE(a <= a);
    EXPECT_TRUE(a >= a);
    EXPECT_FALSE(a < a);

    const unsigned char* bytes = 0;
    ASSERT_EQ(16, a.AsBinary(bytes));
    EXPECT_EQ(a, zGuid::FromBinary(bytes, 16));

    // texts that are no GUID give the nil GUID
    for (const char* bad : { "not a guid", "0123", "zzzzzzzz-zzzz-zzzz-zzzz-zzzzzzzzzzzz" })
    {
        EXPECT_FALSE(zGuid::FromString(bad).IsValid()) << bad;
        // Starts from a valid value, so the check below shows that assigning a bad text clears the
        // old GUID.
        zGuid g = a;
        g = zString(bad);
        EXPECT_FALSE(g.IsValid()) << bad;
    }
    zGuid known = zGuid::FromString("6B29FC40-CA47-1067-B31D-00DD010662DA");
    EXPECT_STREQ("6b29fc40-ca47-1067-b31d-00dd010662da", known.AsString().Get());
}

TEST(zGuidDeathTest, BinarySize)
{
    unsigned char bytes[16] = {};
    EXPECT_DEATH(zGuid::FromBinary(bytes, 15), "\\(0 != ptr\\) && \\(numBytes == sizeof\\(UUID\\)\\)");
    EXPECT_DEATH({ zGuid g; g = zString(); }, "rhs.IsValid\\(\\)");
}
