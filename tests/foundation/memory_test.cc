#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include "foundation/memory/memory.h"

using namespace Memory;

TEST(Memory, BlocksAreAlignedAndRecoverable)
{
    for (size_t size : { 0, 1, 15, 16, 17, 1000 })
    {
        void* p = Alloc(DefaultHeap, size);
        ASSERT_EQ(0u, (uintptr_t)p & 15);
        EXPECT_LT(((unsigned char*)p)[-1], 16);
        Free(DefaultHeap, p);
    }
    void* a = Alloc(ObjectHeap, 0);
    void* b = Alloc(ObjectHeap, 0);
    EXPECT_NE(a, b);
    Free(ObjectHeap, a);
    Free(ObjectHeap, b);
}

TEST(Memory, ReallocKeepsContents)
{
    char* p = (char*)Alloc(ScratchHeap, 10);
    memcpy(p, "0123456789", 10);
    for (size_t size = 11; size < 100000; size *= 3)
    {
        p = (char*)Realloc(ScratchHeap, p, size);
        ASSERT_EQ(0u, (uintptr_t)p & 15);
        ASSERT_EQ(0, memcmp(p, "0123456789", 10)) << size;
    }
    p = (char*)Realloc(ScratchHeap, p, 4);
    EXPECT_EQ(0, memcmp(p, "0123", 4));
    Free(ScratchHeap, p);
}

TEST(Memory, NullAndEdgeCases)
{
    Free(Xbox360AudioHeap, 0);
    Copy(0, 0, 0);
    char* s = DuplicateCString("");
    EXPECT_EQ('\0', s[0]);
    Free(StringDataHeap, s);
    EXPECT_STREQ("String Data Heap", GetHeapTypeName(StringDataHeap));
}

TEST(MemoryDeathTest, ConsoleHeapsAndSelfCopyAreFatal)
{
    EXPECT_DEATH(Alloc(Xbox360GraphicsHeap, 4), "0 != Heaps\\[heapType\\]");
    char c = 0;
    EXPECT_DEATH(Copy(&c, &c, 1), "from != to");
}
