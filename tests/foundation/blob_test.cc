#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include "foundation/util/blob.h"

using Util::Blob;

namespace {
Blob Bytes(std::initializer_list<unsigned char> b)
{
    return Blob(b.begin(), (SizeT)b.size());
}
}

TEST(Blob, SetKeepsALargeEnoughBlock)
{
    unsigned char src[200];
    for (int i = 0; i < 200; i++) src[i] = (unsigned char)i;
    Blob b;
    EXPECT_FALSE(b.IsValid());
    b.Set(src, 100);
    EXPECT_EQ(100, b.Size());
    EXPECT_EQ(100, b.GetAllocatedSize());
    EXPECT_EQ(0u, (uintptr_t)b.GetData() & 15);
    void* block = b.GetData();
    b.Set(src + 50, 40);
    EXPECT_EQ(block, b.GetData());
    EXPECT_EQ(40, b.Size());
    EXPECT_EQ(100, b.GetAllocatedSize());
    EXPECT_EQ(0, std::memcmp(src + 50, b.GetData(), 40));
    b.Set(src, 200);
    EXPECT_EQ(200, b.GetAllocatedSize());
    EXPECT_EQ(0, std::memcmp(src, b.GetData(), 200));
    b.Delete();
    EXPECT_FALSE(b.IsValid());
    EXPECT_EQ(0, b.GetAllocatedSize());
}

TEST(Blob, CopiesOwnTheirBytes)
{
    Blob a = Bytes({ 1, 2, 3 });
    Blob b(a);
    static_cast<unsigned char*>(b.GetData())[0] = 9;
    EXPECT_EQ(1, static_cast<unsigned char*>(a.GetData())[0]);
    Blob c;
    c = a;
    EXPECT_NE(a.GetData(), c.GetData());
    EXPECT_TRUE(a == c);
    c = Blob();  // assigning an empty blob empties
    EXPECT_FALSE(c.IsValid());
    Blob e;
    Blob f(e);
    EXPECT_FALSE(f.IsValid());
}

TEST(Blob, CompareBySizeThenUnsignedBytes)
{
    struct { Blob a, b; int want; } rows[] = {
        { Bytes({ 9, 9, 9 }), Bytes({ 0, 0, 0, 0 }), -1 },   // size first
        { Bytes({ 0, 0, 0, 0, 0 }), Bytes({ 9, 9, 9, 9 }), 1 },
        { Bytes({ 1, 2, 3 }), Bytes({ 1, 2, 3 }), 0 },
        { Bytes({ 1, 0x80 }), Bytes({ 1, 0x7f }), 1 },       // unsigned
        { Bytes({ 0x00, 0xff }), Bytes({ 0x01, 0x00 }), -1 },
    };
    for (auto& r : rows) {
        EXPECT_EQ(r.want, r.a.Compare(r.b));
        EXPECT_EQ(-r.want, r.b.Compare(r.a));
        EXPECT_EQ(r.want == 0, r.a == r.b);
        EXPECT_EQ(r.want < 0, r.a < r.b);
    }
    EXPECT_EQ(Bytes({ 5, 6 }).HashCode(), Bytes({ 5, 6 }).HashCode());
    EXPECT_GE(Bytes({ 0xff, 0xff, 0xff }).HashCode(), 0);
}

TEST(BlobDeathTest, MisuseAsserts)
{
    unsigned char x = 1;
    EXPECT_DEATH({ Blob b; b.Set(&x, 0); }, "fromSize > 0");
    EXPECT_DEATH({ Blob b; b.Set(0, 4); }, "0 != fromPtr");
    EXPECT_DEATH({ Blob b; b.Size(); }, "IsValid");
    EXPECT_DEATH({ Blob b; b.Set(&x, 1); b.Allocate(4); }, "IsValid");
}
