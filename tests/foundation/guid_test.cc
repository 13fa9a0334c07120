/*
 * Takes identifiers from text to binary and back, and checks how they are ordered. Malformed text
 * gives the nil identifier through FromString, while a wrong byte count, or assigning an empty
 * string, is fatal.
 */
#include <gtest/gtest.h>
#include "foundation/util/guid.h"
#include "foundation/util/string.h"

using Util::Guid;
using Util::String;

TEST(Guid, TextAndBinaryRoundTrips)
{
    Guid nil;
    EXPECT_FALSE(nil.IsValid());
    EXPECT_EQ(String("00000000-0000-0000-0000-000000000000"), nil.AsString());

    for (int i = 0; i < 10; i++) {
        Guid g;
        g.Generate();
        ASSERT_TRUE(g.IsValid());
        String text = g.AsString();
        EXPECT_EQ(36, text.Length());
        EXPECT_TRUE(Guid::IsValidString(text));
        EXPECT_EQ(g, Guid::FromString(text));
        Guid a;
        a = text;
        EXPECT_EQ(g, a);
        EXPECT_EQ(g.HashCode(), a.HashCode());
        const unsigned char* p = 0;
        // Sets p to the identifier's bytes and returns their number, which FromBinary needs to be
        // exactly 16.
        EXPECT_EQ(16, g.AsBinary(p));
        EXPECT_EQ(g, Guid::FromBinary(p, 16));
    }

    Guid upper = Guid::FromString("6B29FC40-CA47-1067-B31D-00DD010662DA");
    EXPECT_EQ(String("6b29fc40-ca47-1067-b31d-00dd010662da"), upper.AsString());
    const unsigned char* p = 0;
    upper.AsBinary(p);
    EXPECT_EQ(0x40, p[0]);  // first field little-endian, as Windows stores it
    // From byte 8 on, the bytes stand in the order of the text.
    EXPECT_EQ(0xb3, p[8]);
}

TEST(Guid, MalformedTextGivesNil)
{
    // The second entry is one digit short and the third one too long.
    const char* bad[] = { "not a guid", "6b29fc40-ca47-1067-b31d-00dd010662d", "6b29fc40-ca47-1067-b31d-00dd010662dax", "" };
    for (const char* s : bad) {
        EXPECT_FALSE(Guid::IsValidString(s)) << s;
        EXPECT_FALSE(Guid::FromString(s).IsValid()) << s;
    }
    Guid g;
    g.Generate();
    // The length and dashes are right and the digits wrong; the valid value held before is
    // replaced by nil.
    g = String("zzzzzzzz-zzzz-zzzz-zzzz-zzzzzzzzzzzz");
    EXPECT_FALSE(g.IsValid());
}

TEST(Guid, OrderByFields)
{
    // Fields compare as numbers: 0xff is 255 and comes before 0x100, though its first stored byte
    // is the larger one.
    Guid a = Guid::FromString("000000ff-0000-0000-0000-000000000000");
    Guid b = Guid::FromString("00000100-0000-0000-0000-000000000000");
    Guid c = Guid::FromString("00000100-0000-0000-0000-000000000001");
    EXPECT_TRUE(a < b && b < c && a < c);
    EXPECT_TRUE(c > a && c >= c && a <= a && a != b);
    EXPECT_FALSE(b < a);
}

TEST(GuidDeathTest, BinaryOfWrongSizeAsserts)
{
    unsigned char bytes[16] = {};
    EXPECT_DEATH(Guid::FromBinary(bytes, 15), "numBytes == sizeof");
    EXPECT_DEATH({ Guid g; g = String(""); }, "rhs.IsValid");
}
