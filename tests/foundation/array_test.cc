/*
 * Tests the containers Array, which grows, and FixedArray, which is sized by hand. The Array tests
 * cover growth, inserting and erasing, block reuse, searching and sorted insertion, mostly by
 * comparing contents, size and capacity. Expected capacities are exact numbers, so a change to the
 * growth rule has to be matched here. The death tests run misuse in a child process and look for
 * the failed condition in its output.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "foundation/util/array.h"
#include "foundation/util/fixedarray.h"

using Util::Array;
using Util::FixedArray;

namespace
{
// A vector copy can be compared with a brace list and is printed in full when a check fails. It
// covers the used elements and not the spare capacity.
std::vector<std::string>
Contents(const Array<std::string>& a)
{
    return std::vector<std::string>(a.Begin(), a.End());
}

Array<int>
Ints(std::initializer_list<int> values)
{
    Array<int> a;
    for (int v : values) a.Append(v);
    return a;
}
} // namespace

// Capacity after each growth step, from an array that is full at the given
// capacity.
TEST(Array, GrowthSteps)
{
    // A full array grows by half its capacity, at most by 65536: 8 gives 8 + 4 = 12, while 131074
    // would gain 65537 and gets 65536, which makes 196610. Half of 1 is 0, so there 16 is added,
    // not the 4 passed as grow size.
    struct { int capacity; int grown; } cases[] = {
        { 1, 17 }, { 2, 3 }, { 3, 4 }, { 8, 12 }, { 16, 24 },
        { 131072, 196608 }, { 131073, 196609 }, { 131074, 196610 },
        { 200000, 265536 },
    };
    for (auto& c : cases)
    {
        Array<char> a(c.capacity, 4);
        for (int i = 0; i < c.capacity; i++) a.Append('x');
        ASSERT_EQ(c.capacity, a.Capacity());
        a.Append('y');
        EXPECT_EQ(c.grown, a.Capacity()) << "from " << c.capacity;
        EXPECT_EQ(c.capacity + 1, a.Size());
        EXPECT_EQ('y', a.Back());
    }
}

TEST(Array, FirstGrowthUsesGrowSize)
{
    Array<int> byDefault;
    EXPECT_EQ(0, byDefault.Capacity());
    // The first block has the size of the grow value, which is 8 by default; a grow value of 0 is
    // turned into 16.
    byDefault.Append(1);
    EXPECT_EQ(8, byDefault.Capacity());

    Array<int> growZero(0, 0);
    growZero.Append(1);
    EXPECT_EQ(16, growZero.Capacity());

    Array<int> growFive(0, 5);
    growFive.Append(1);
    EXPECT_EQ(5, growFive.Capacity());

    // With a third argument the array starts filled: size 3, not just capacity 3.
    Array<int> filled(3, 0, 7);
    EXPECT_EQ(3, filled.Size());
    EXPECT_EQ(3, filled.Capacity());
    EXPECT_EQ(16, filled.GetGrow());
    for (int v : filled) EXPECT_EQ(7, v);
}

TEST(Array, ManyAppendsKeepEveryElement)
{
    Array<std::string> a;
    for (int i = 0; i < 1000; i++) a.Append(std::to_string(i));
    ASSERT_EQ(1000, a.Size());
    for (int i = 0; i < 1000; i++) ASSERT_EQ(std::to_string(i), a[i]);
}

// Appending or inserting an element of the array itself while it reallocates.
TEST(Array, OwnElementSurvivesReallocation)
{
    // With room for one element the array is full at once, so the next Append reallocates while
    // its argument still refers to the old block. The value must be copied before that block is
    // given up.
    Array<std::string> a(1, 1);
    a.Append("first element, long enough to live on the heap");
    ASSERT_EQ(a.Size(), a.Capacity());
    a.Append(a[0]);
    EXPECT_EQ(a[0], a[1]);

    while (a.Size() < a.Capacity()) a.Append("filler");
    // The loop above filled the array again, so this Insert has to reallocate and shift while its
    // argument lies inside the array.
    a.Insert(0, a[1]);
    EXPECT_EQ("first element, long enough to live on the heap", a[0]);
}

TEST(Array, InsertAndErase)
{
    Array<std::string> a;
    a.Append("a"); a.Append("b"); a.Append("c");
    a.Insert(0, "x");
    a.Insert(2, "y");
    // An index equal to the size is allowed and appends.
    a.Insert(5, "z");
    EXPECT_EQ((std::vector<std::string>{ "x", "a", "y", "b", "c", "z" }), Contents(a));

    // Indices refer to the array as left by the step before: x goes first, then z at 4 of the
    // remaining five, then y at 1.
    a.EraseIndex(0);
    a.EraseIndex(4);
    a.EraseIndex(1);
    EXPECT_EQ((std::vector<std::string>{ "a", "b", "c" }), Contents(a));

    Array<std::string> s(a);
    // The last element fills the gap, so nothing is shifted but the order is lost: a, b, c becomes
    // c, b.
    s.EraseIndexSwap(0);
    EXPECT_EQ((std::vector<std::string>{ "c", "b" }), Contents(s));
    s.EraseIndexSwap(1);
    EXPECT_EQ((std::vector<std::string>{ "c" }), Contents(s));

    // The returned iterator points at the element that moved into the gap, so a loop that erases
    // must not step on after it.
    Array<std::string>::Iterator it = a.Erase(a.Begin() + 1);
    EXPECT_EQ("c", *it);
    EXPECT_EQ((std::vector<std::string>{ "a", "c" }), Contents(a));
}

// Vacated slots are reset, so stale copies are not kept alive. The slots
// stay inside the block, so they can be looked at through Begin().
TEST(Array, VacatedSlotsAreReset)
{
    Array<std::string> a;
    a.Append("a"); a.Append("b"); a.Append("c");
    a.EraseIndex(0);
    EXPECT_EQ("", a.Begin()[2]);
    a.EraseIndexSwap(0);
    EXPECT_EQ("", a.Begin()[1]);
    a.Clear();
    EXPECT_EQ(0, a.Size());
    EXPECT_EQ(8, a.Capacity());
    EXPECT_EQ("", a.Begin()[0]);

    Array<std::string> b(4, 4);
    b.Append("p"); b.Append("q"); b.Append("r");
    // Going from three elements to one leaves two slots that must be reset as well.
    b = Array<std::string>(1, 4, "s");
    EXPECT_EQ(1, b.Size());
    EXPECT_EQ(4, b.Capacity());
    EXPECT_EQ("", b.Begin()[1]);
    EXPECT_EQ("", b.Begin()[2]);

    // moving up by two leaves a reset gap
    Array<std::string> m;
    m.Append("a"); m.Append("b"); m.Append("c");
    m.Insert(1, "x");
    m.EraseIndex(1);
    EXPECT_EQ((std::vector<std::string>{ "a", "b", "c" }), Contents(m));
}

TEST(Array, AssignmentReusesBlockWhenLargeEnough)
{
    Array<int> big(10, 8);
    for (int i = 0; i < 7; i++) big.Append(i);
    Array<int> small = Ints({ 1, 2, 3 });
    big = small;
    // Room for 10 is enough, so the block stays; a copy of the source's capacity would give 8.
    EXPECT_EQ(10, big.Capacity());
    EXPECT_EQ(3, big.Size());
    EXPECT_EQ(small, big);

    Array<int> tiny(1, 2);
    tiny.Append(9);
    tiny = big;
    EXPECT_EQ(3, tiny.Size());
    // Here one slot is too few, so the array takes over the capacity and the grow value of its
    // source.
    EXPECT_EQ(10, tiny.Capacity());
    EXPECT_EQ(8, tiny.GetGrow());

    // Self assignment must not clear the elements before they are copied.
    tiny = tiny;
    EXPECT_EQ(small, tiny);
}

TEST(Array, CopyIsDeep)
{
    Array<std::string> a;
    a.Append("one");
    Array<std::string> b(a);
    b[0] = "two";
    EXPECT_EQ("one", a[0]);
    EXPECT_EQ(a.Capacity(), b.Capacity());
    EXPECT_EQ(a.GetGrow(), b.GetGrow());
}

TEST(Array, ReserveMakesRoomOnce)
{
    Array<int> a = Ints({ 1, 2 });
    // The argument counts slots beyond the current size: 2 + 100 = 102. The 100 appends then fit
    // without moving the block, so pointers into it stay valid.
    a.Reserve(100);
    EXPECT_EQ(102, a.Capacity());
    int* block = a.Begin();
    for (int i = 0; i < 100; i++) a.Append(i);
    EXPECT_EQ(block, a.Begin());
    a.Reserve(1);
    // The array is full at 102, and Reserve adds exactly what was asked, not half the capacity as
    // Append would.
    EXPECT_EQ(103, a.Capacity());
}

TEST(Array, FindAndSort)
{
    Array<int> a = Ints({ 5, 3, 9, 3, 1 });
    // The value 3 occurs twice; the first position is returned.
    EXPECT_EQ(1, a.FindIndex(3));
    EXPECT_EQ(InvalidIndex, a.FindIndex(4));
    EXPECT_EQ(nullptr, a.Find(4));
    EXPECT_EQ(a.Begin() + 2, a.Find(9));
    a.Sort();
    EXPECT_EQ(Ints({ 1, 3, 3, 5, 9 }), a);
}

// Every value between and around the elements, for arrays of sizes 0 to 9.
TEST(Array, BinarySearchFindsEveryElement)
{
    for (int n = 0; n < 10; n++)
    {
        Array<int> a;
        // The elements are the even numbers from 0, so x stands at index x / 2. With n = 3 they
        // are 0, 2, 4: 2 is found at 1, while -1, 3 and 6 are not found.
        for (int i = 0; i < n; i++) a.Append(i * 2);
        for (int x = -1; x <= n * 2; x++)
        {
            IndexT index = a.BinarySearchIndex(x);
            if ((x % 2 == 0) && (x >= 0) && (x < n * 2))
                EXPECT_EQ(x / 2, index) << "n=" << n << " x=" << x;
            else
                EXPECT_EQ(InvalidIndex, index) << "n=" << n << " x=" << x;
        }
    }
}

TEST(Array, InsertSortedPlacesAfterEqualElements)
{
    Array<int> a = Ints({ 1, 5, 5, 9 });
    EXPECT_EQ(3, a.InsertSorted(5));
    EXPECT_EQ(Ints({ 1, 5, 5, 5, 9 }), a);
    EXPECT_EQ(0, a.InsertSorted(0));
    EXPECT_EQ(6, a.InsertSorted(10));
    // The 9 goes behind the one at index 5 and before the 10.
    EXPECT_EQ(6, a.InsertSorted(9));
    EXPECT_EQ(Ints({ 0, 1, 5, 5, 5, 9, 9, 10 }), a);

    // every insertion order of a small set ends sorted
    int values[] = { 4, 1, 3, 1, 0, 4, 2 };
    // next_permutation runs through all orders only when it starts from the sorted one.
    std::sort(values, values + 7);
    do
    {
        Array<int> s;
        for (int v : values) s.InsertSorted(v);
        for (int i = 1; i < s.Size(); i++) ASSERT_LE(s[i - 1], s[i]);
    } while (std::next_permutation(values, values + 7));
}

// The bisection compares lo + count/2 (odd count) or lo + count/2 - 1
// (even); when the range runs empty the element goes in at lo.
TEST(Array, InsertSortedBisectionCases)
{
    struct Case
    {
        std::vector<int> before;
        int value;
        IndexT index;
    };
    // For 35 among 10 to 50 the count is 5 and the middle one, 30, is smaller, so the search goes
    // on at 3 with two left. It compares index 3 + 1 - 1 = 3, finds 40 larger, and the range is
    // empty: the value goes in at 3.
    const Case cases[] = {
        { {}, 5, 0 },
        { { 10, 20 }, 5, 0 },              // range empties below the first
        { { 1, 10, 20, 30 }, 15, 2 },      // empties between 10 and 20
        { { 10, 20 }, 25, 2 },
        { { 10, 20, 30, 40, 50 }, 35, 3 },
        { { 10 }, 10, 1 },
        { { 10, 20, 30 }, 20, 2 },         // behind the equal element compared
        { { 10, 20, 20, 30 }, 20, 3 },     // and the equal ones after it
        { { 5, 5, 5, 5 }, 5, 4 },
        { { 5, 5, 5, 5 }, 4, 0 },
    };
    for (const Case& c : cases)
    {
        Array<int> a;
        for (int v : c.before) a.Append(v);
        EXPECT_EQ(c.index, a.InsertSorted(c.value)) << c.value;
        std::vector<int> expected = c.before;
        expected.insert(expected.begin() + c.index, c.value);
        EXPECT_EQ(expected, std::vector<int>(a.Begin(), a.End())) << c.value;
    }
}

// Insert of a pair must land after the pairs with an equal key, which is
// only visible with a type whose == looks at part of the value.
TEST(Array, InsertSortedKeepsArrivalOrderOfEqualKeys)
{
    // Comparisons look at key alone, while tag records the arrival, so items that count as equal
    // can still be told apart.
    struct Item
    {
        int key = 0;
        int tag = 0;
        bool operator==(const Item& o) const { return key == o.key; }
        bool operator<(const Item& o) const { return key < o.key; }
        bool operator>(const Item& o) const { return key > o.key; }
    };
    Array<Item> a;
    int keys[] = { 3, 1, 3, 2, 3, 1 };
    for (int i = 0; i < 6; i++) a.InsertSorted(Item{ keys[i], i });
    // Key 1 arrived with tags 1 and 5, key 2 with 3, and key 3 with 0, 2 and 4.
    int expectTags[] = { 1, 5, 3, 0, 2, 4 };
    for (int i = 0; i < 6; i++) EXPECT_EQ(expectTags[i], a[i].tag) << i;
}

TEST(ArrayDeathTest, MisuseIsFatal)
{
    Array<int> a = Ints({ 1, 2, 3 });
    EXPECT_DEATH(a[3], "index < this->size");
    EXPECT_DEATH(a[-1], "index >= 0");
    // Index 3 would still be valid for Insert, as it equals the size; 4 would leave a gap.
    EXPECT_DEATH(a.Insert(4, 0), "index <= this->size");
    EXPECT_DEATH(a.Reserve(0), "num > 0");
    EXPECT_DEATH(a.EraseIndex(3), "this->elements && \\(index < this->size\\)");
    Array<int> empty;
    EXPECT_DEATH(empty[0], "ZEPHRA ASSERTION");
    EXPECT_DEATH(empty.Front(), "this->size > 0");
    EXPECT_DEATH(empty.Back(), "this->size > 0");
}

TEST(FixedArray, SizeFillAndCopy)
{
    FixedArray<int> f(4);
    EXPECT_EQ(4, f.Size());
    f.Fill(7);
    for (int v : f) EXPECT_EQ(7, v);
    f.Fill(0, 4, 2);
    EXPECT_EQ(2, f[3]);
    // The arguments are first index, count and value, so elements 1 and 2 change and both ends
    // keep their 2.
    f.Fill(1, 2, 5);
    EXPECT_EQ(2, f[0]);
    EXPECT_EQ(5, f[1]);
    EXPECT_EQ(5, f[2]);
    EXPECT_EQ(2, f[3]);

    FixedArray<int> g(f);
    g[0] = 9;
    EXPECT_EQ(2, f[0]);
    g = f;
    EXPECT_EQ(f, g);

    f.SetSize(0);
    EXPECT_TRUE(f.IsEmpty());
    f.SetSize(3);
    EXPECT_EQ(3, f.Size());
    // A negative size is taken as zero and gives an empty array, not an assertion.
    f.SetSize(-2);
    EXPECT_EQ(0, f.Size());
    EXPECT_EQ(f.Begin(), f.End());

    FixedArray<bool> flags(5);
    for (bool b : flags) EXPECT_FALSE(b);
}

TEST(FixedArrayDeathTest, MisuseIsFatal)
{
    FixedArray<float> f(2);
    EXPECT_DEATH(f[2], "index < this->size");
    EXPECT_DEATH(f[-1], "index >= 0");
    // 1 + 2 = 3 goes past the size of 2, although the first index is valid.
    EXPECT_DEATH(f.Fill(1, 2, 0.0f), "\\(first \\+ num\\) <= this->size");
    EXPECT_DEATH(f.Alloc(3), "0 == this->elements");
    FixedArray<float> empty;
    // Filling an array without elements is fatal even for a count of zero, so callers have to
    // check IsEmpty first.
    EXPECT_DEATH(empty.Fill(0, 0, 1.0f), "0 != this->elements");
}
