/*
 * Checks that texts are packed one after another into fixed-size chunks, that no copy spans two of
 * them, and that addresses handed out earlier stay valid as chunks are added. A buffer needs Setup
 * before AddString, and Discard before another Setup.
 */
#include <gtest/gtest.h>
#include <string>
#include "foundation/util/stringbuffer.h"

using Util::StringBuffer;

namespace {
bool InOneChunk(const char* p, size_t len, const char* chunkStart, size_t chunkSize)
{
    // The length excludes the terminator, hence the extra byte.
    return p >= chunkStart && p + len + 1 <= chunkStart + chunkSize;
}
}

TEST(StringBuffer, CopiesNeverSpanChunks)
{
    StringBuffer buf;
    EXPECT_FALSE(buf.IsValid());
    buf.Setup(32768);
    EXPECT_TRUE(buf.IsValid());
    std::string text(1000, 'x');
    // 32 copies of 1001 bytes fill 32032 bytes; the 33rd would reach the end
    const char* first = buf.AddString(text.c_str());
    const char* prev = first;
    for (int i = 1; i < 32; i++) {
        const char* p = buf.AddString(text.c_str());
        EXPECT_EQ(prev + 1001, p);
        prev = p;
    }
    EXPECT_EQ(1, buf.GetNumChunks());
    const char* next = buf.AddString(text.c_str());
    EXPECT_EQ(2, buf.GetNumChunks());
    EXPECT_FALSE(InOneChunk(next, 1000, first, 32768));
    EXPECT_EQ(text, next);
    EXPECT_EQ(text, first);  // earlier copies untouched
    EXPECT_EQ((size_t)2 * 32768, buf.GetAllocatedSize());
}

// A copy must end strictly below the chunk size: 8 + 7 = 15 fits in 16, but one more byte would
// end at 16 and opens a new chunk.
TEST(StringBuffer, ExactFitGoesToANewChunk)
{
    StringBuffer buf;
    buf.Setup(16);
    const char* a = buf.AddString("0123456");   // 8 bytes
    const char* b = buf.AddString("abcdef");    // 7 bytes: would end at 15, fits
    EXPECT_EQ(a + 8, b);
    EXPECT_EQ(1, buf.GetNumChunks());
    buf.AddString("");                          // 1 byte would end exactly at 16
    EXPECT_EQ(2, buf.GetNumChunks());
}

TEST(StringBuffer, LongestTextFitsAndLongerGetsItsOwnChunk)
{
    StringBuffer buf;
    buf.Setup(32768);
    std::string longest(32766, 'a');
    const char* p = buf.AddString(longest.c_str());
    EXPECT_EQ(longest, p);
    EXPECT_EQ(1, buf.GetNumChunks());

    // a fresh buffer: the shared chunk keeps filling after an oversized text
    StringBuffer b2;
    b2.Setup(64);
    const char* small1 = b2.AddString("abc");
    std::string huge(100000, 'h');
    const char* big = b2.AddString(huge.c_str());
    EXPECT_EQ(huge, big);
    const char* small2 = b2.AddString("def");
    // The small text follows directly after "abc" and its terminator, so the oversized chunk did
    // not become the one being filled.
    EXPECT_EQ(small1 + 4, small2);
    EXPECT_EQ(2, b2.GetNumChunks());
    // The oversized chunk is exactly as large as its text plus terminator.
    EXPECT_EQ((size_t)64 + 100001, b2.GetAllocatedSize());
    EXPECT_STREQ("abc", small1);

    std::string edge(63, 'e');  // 64 bytes with the terminator: over the limit
    EXPECT_EQ(edge, b2.AddString(edge.c_str()));
    EXPECT_EQ(3, b2.GetNumChunks());

    b2.Discard();
    EXPECT_FALSE(b2.IsValid());
    EXPECT_EQ(0, b2.GetNumChunks());
    b2.Setup(8);  // usable again
    EXPECT_STREQ("x", b2.AddString("x"));
}

TEST(StringBufferDeathTest, MisuseAsserts)
{
    // The statements run in a child process, so each builds its own buffer.
    EXPECT_DEATH({ StringBuffer b; b.AddString("x"); }, "IsValid");
    EXPECT_DEATH({ StringBuffer b; b.Setup(0); }, "size > 0");
    EXPECT_DEATH({ StringBuffer b; b.Setup(8); b.Setup(8); }, "IsValid");
    EXPECT_DEATH({ StringBuffer b; b.Setup(8); b.AddString(0); }, "0 != str");
}
