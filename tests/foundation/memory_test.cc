#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include "foundation/core/sysfunc.h"
#include "foundation/memory/memory.h"
#include "platform/system/sysinfo.h"

using namespace Memory;

TEST(Memory, BlocksAreAlignedAndRecoverable)
{
    for (size_t size : { (size_t)0, (size_t)1, (size_t)15, (size_t)16, (size_t)17, (size_t)1000,
                         Platform::LargeHeapBlock - 16, Platform::LargeHeapBlock, (size_t)3 << 20 })
    {
        SCOPED_TRACE(size);
        void* p = Alloc(DefaultHeap, size);
        ASSERT_EQ(0u, (uintptr_t)p & 15);
        EXPECT_LT(((unsigned char*)p)[-1], 16);
        memset(p, 0xa5, size);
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

#include "foundation/memory/memorylayout.h"
#include "platform/system/sanitizer.h"

namespace
{
// A realloc that always moves the block so that the new raw address has
// the chosen low bits, as glibc may do.
unsigned char Arena[4096 + 64];
size_t NextLowBits = 0;
void* MovingRealloc(void* raw, size_t size)
{
    uintptr_t base = ((uintptr_t)Arena + 15) & ~(uintptr_t)15;
    unsigned char* to = (unsigned char*)base + 16 + NextLowBits;
    memmove(to, raw, size);   // what realloc keeps: the raw bytes
    free(raw);
    return to;
}
}

TEST(Memory, ResizeReestablishesTheAlignmentOffset)
{
    for (size_t low = 0; low < 16; low++)
    {
        void* raw = malloc(100 + 16);
        unsigned char* p = (unsigned char*)Layout::Place(raw);
        for (int i = 0; i < 100; i++) p[i] = (unsigned char)(i + 1);
        NextLowBits = low;
        unsigned char* q = (unsigned char*)Layout::Resize(p, 100, MovingRealloc);
        ASSERT_EQ(0u, (uintptr_t)q & 15);
        EXPECT_EQ(low, q[-1]);
        EXPECT_EQ((void*)(Arena + 0) <= (void*)Layout::RawOf(q), true);
        for (int i = 0; i < 100; i++) ASSERT_EQ(i + 1, q[i]) << "low bits " << low;
    }
}

TEST(Memory, GlobalNewUsesTheTypedHeaps)
{
#if HALVANE_HEAP_NEW
    int* one = new int(5);
    char* many = new char[33];
    EXPECT_EQ(0u, (uintptr_t)one & 15);
    EXPECT_EQ(0u, (uintptr_t)many & 15);
    EXPECT_LT(((unsigned char*)one)[-1], 16);
    EXPECT_LT(((unsigned char*)many)[-1], 16);
    delete one;
    delete[] many;
#else
    GTEST_SKIP() << "the sanitizer's own operators are in use";
#endif
}

TEST(Memory, PrivateHeapAndStatus)
{
    Heap heap("Test.Heap");
    EXPECT_STREQ("Test.Heap", heap.GetName());
    char* p = (char*)heap.Alloc(0);
    EXPECT_EQ(0u, (uintptr_t)p & 15);
    p = (char*)heap.Realloc(p, 5000);
    memset(p, 7, 5000);
    heap.Free(p);

    TotalMemoryStatus ms = GetTotalMemoryStatus();
    EXPECT_GT(ms.totalPhysical, 0u);
    EXPECT_LE(ms.availPhysical, ms.totalPhysical);
    EXPECT_GT(ms.availVirtual, 0u);
    EXPECT_LE(ms.availVirtual, ms.totalVirtual);
}

// whether the platform's heap serves the blocks (not the sanitizer's allocator)
#if HALVANE_ASAN
#define OWN_HEAP 0
#else
#define OWN_HEAP 1
#endif

namespace
{
// What a long run leaves in the C runtime's arenas: megabytes of free space
// from small blocks, which the allocator would hand out again as large ones.
void
LeaveFreeSpaceInTheArenas()
{
    void* blocks[256];
    for (void*& b : blocks)
    {
        b = Alloc(DefaultHeap, 16 << 10);
    }
    for (void* b : blocks)
    {
        Free(DefaultHeap, b);
    }
}
}

// The typed heaps map large blocks on their own whatever free space the
// arenas hold, also after a larger block was freed (the C runtime would
// raise its bound then): a freed image or sound buffer goes back to the
// system, and a long match does not pile them up.
TEST(Memory, LargeBlocksGoBackToTheSystemWhenFreed)
{
#if !OWN_HEAP
    GTEST_SKIP() << "the sanitizer's allocator keeps blocks of its own";
#else
    Core::SysFunc::Setup();
    void* big = Alloc(ResourceHeap, 8 << 20);
    Free(ResourceHeap, big);
    LeaveFreeSpaceInTheArenas();
    Heap privateHeap("Test.Heap");
    for (size_t size : { Platform::LargeHeapBlock, (size_t)1 << 20, (size_t)6 << 20 })
    {
        SCOPED_TRACE(size);
        const size_t before = Platform::HeapBytesMapped();
        void* p = Alloc(ScratchHeap, size);
        memset(p, 1, size);
        EXPECT_GE(Platform::HeapBytesMapped(), before + size);
        void* q = privateHeap.Alloc(size);
        EXPECT_GE(Platform::HeapBytesMapped(), before + 2 * size);
        privateHeap.Free(q);
        Free(ScratchHeap, p);
        EXPECT_EQ(before, Platform::HeapBytesMapped());
    }
#endif
}

// A block grown past the bound is mapped, a mapped one stays mapped and in
// place when it shrinks, and each keeps its contents on the way.
TEST(Memory, ResizingAcrossTheLargeBoundKeepsTheContents)
{
    Core::SysFunc::Setup();
    LeaveFreeSpaceInTheArenas();
    const size_t before = Platform::HeapBytesMapped();
    const size_t sizes[] = { 1000, Platform::LargeHeapBlock, 4 << 20, 3 * Platform::LargeHeapBlock, 100, 50 };
    unsigned char* p = (unsigned char*)Alloc(ScratchHeap, sizes[0]);
    for (size_t i = 0; i < sizes[0]; i++) p[i] = (unsigned char)(i * 7);
    size_t filled = sizes[0];
    for (size_t k = 1; k < sizeof(sizes) / sizeof(sizes[0]); k++)
    {
        const size_t size = sizes[k];
        SCOPED_TRACE(size);
        unsigned char* q = (unsigned char*)Realloc(ScratchHeap, p, size);
        ASSERT_EQ(0u, (uintptr_t)q & 15);
        EXPECT_LT(q[-1], 16);
        if (size < filled)
        {
#if OWN_HEAP
            // (the sanitizer's realloc always moves, to catch stale pointers)
            EXPECT_EQ(p, q) << "a shrinking block moved";
#endif
            filled = size;
        }
        for (size_t i = 0; i < filled; i++) ASSERT_EQ((unsigned char)(i * 7), q[i]) << i;
        for (size_t i = filled; i < size; i++) q[i] = (unsigned char)(i * 7);
        filled = size;
#if OWN_HEAP
        if (size >= Platform::LargeHeapBlock)
        {
            EXPECT_GE(Platform::HeapBytesMapped(), before + size);
        }
#endif
        p = q;
    }
    Free(ScratchHeap, p);
    EXPECT_EQ(before, Platform::HeapBytesMapped());
}

TEST(MemoryDeathTest, MisuseTexts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Alloc(Xbox360AudioHeap, 1), "0 != Heaps\\[heapType\\]");
    EXPECT_DEATH(Realloc(Xbox360GraphicsHeap, 0, 1), "\\(heapType != Xbox360GraphicsHeap\\) && \\(heapType != Xbox360AudioHeap\\)");
    EXPECT_DEATH(GetHeapTypeName((HeapType)12), "Invalid HeapType arg in Memory::GetHeapTypeName\\(\\)! \\(win360memoryconfig.cc\\)");
    EXPECT_DEATH(DuplicateCString(0), "0 != from");
    Heap heap("Test.Heap");
    EXPECT_DEATH(heap.Free(0), "0 != ptr");
}
