#include <gtest/gtest.h>
#include <cstring>
#include "foundation/util/crc.h"

using Util::Crc;

static uint32_t CrcOf(const char* s, int chunk)
{
    Crc crc;
    crc.Begin();
    int len = (int)strlen(s);
    for (int i = 0; i < len; i += chunk)
    {
        crc.Compute((const unsigned char*)s + i, (len - i) < chunk ? (len - i) : chunk);
    }
    crc.End();
    return crc.GetResult();
}

TEST(Crc, KnownValuesAndSplitInput)
{
    EXPECT_EQ(0x2C17398Cu, CrcOf("abc", 3));
    EXPECT_EQ(0u, CrcOf("", 1));
    // not zlib's reflected checksum of "123456789" (0xCBF43926)
    EXPECT_EQ(0x89A1897Fu, CrcOf("123456789", 9));
    const char* text = "The quick brown fox jumps over the lazy dog";
    uint32_t whole = CrcOf(text, 1000);
    for (int chunk : { 1, 2, 5, 7, 16 })
    {
        EXPECT_EQ(whole, CrcOf(text, chunk)) << chunk;
    }
    // bytes are unsigned
    Crc crc;
    unsigned char high[] = { 0xff, 0x80 };
    crc.Begin();
    crc.Compute(high, 2);
    crc.End();
    EXPECT_NE(0u, crc.GetResult());
    crc.Begin();  // a new round after End
    crc.End();
    EXPECT_EQ(0u, crc.GetResult());
}

TEST(CrcDeathTest, OutOfOrderUseIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH({ Crc c; c.GetResult(); }, "resultValid");
    EXPECT_DEATH({ Crc c; c.Begin(); c.Begin(); }, "inBegin");
    EXPECT_DEATH({ Crc c; unsigned char b = 0; c.Compute(&b, 1); }, "inBegin");
}
