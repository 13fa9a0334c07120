/*
 * Checks a dictionary that keeps its pairs sorted by key and finds them by bisection. Its contents
 * are read by key and by index, so the tests can compare the order as well as the values. Adding
 * in bulk puts the sorting off until the end, and lookups are fatal until then.
 */
#include <gtest/gtest.h>
#include <string>
#include "foundation/util/dictionary.h"

using Util::Array;
using Util::Dictionary;

// Keys in every arrival order end up sorted and are all found; missing keys
// around and between them are not.
TEST(Dictionary, SortedByKeyAndFoundByBisection)
{
    int keys[] = { 40, 10, 30, 20, 50, 0, 60 };
    // Starts the list at each of its seven places, so the smallest, the largest and the middle
    // keys each arrive first once.
    for (int rotate = 0; rotate < 7; rotate++)
    {
        Dictionary<int, float> d;
        for (int i = 0; i < 7; i++)
        {
            int k = keys[(i + rotate) % 7];
            d.Add(k, k * 0.5f);
        }
        ASSERT_EQ(7, d.Size());
        for (int i = 0; i < 7; i++) EXPECT_EQ(i * 10, d.KeyAtIndex(i));
        // Steps of 5 hit each key and each gap: -5 lies below the keys, 65 above, and 5 or 15
        // between two.
        for (int k = -5; k <= 65; k += 5)
        {
            bool present = (k % 10 == 0);
            EXPECT_EQ(present, d.Contains(k)) << k;
            if (present)
            {
                EXPECT_EQ(k * 0.5f, d[k]);
            }
        }
    }
}

// Unit letters as keys, signed char order.
TEST(Dictionary, CharKeys)
{
    Dictionary<char, bool> d;
    const char* letters = "iAtRa";
    for (const char* p = letters; *p; p++) d.Add(*p, *p >= 'a');
    d.Add((char)0xE9, true);
    // As a signed char 0xE9 is -23 and so sorts before 'A', which is 65.
    EXPECT_EQ((char)0xE9, d.KeyAtIndex(0));
    EXPECT_EQ('A', d.KeyAtIndex(1));
    EXPECT_TRUE(d['t']);
    EXPECT_FALSE(d['R']);
    EXPECT_TRUE(d.Contains((char)0xE9));
    EXPECT_FALSE(d.Contains('b'));
    d['R'] = true;
    EXPECT_TRUE(d.ValueAtIndex(d.FindIndex('R')));
}

TEST(Dictionary, EqualKeysAndErase)
{
    Dictionary<std::string, int> d;
    d.Add("b", 1);
    d.Add("a", 0);
    d.Add("b", 2);
    d.Add("c", 3);
    ASSERT_EQ(4, d.Size());
    EXPECT_EQ("b", d.KeyAtIndex(1));
    // Equal keys are all kept, in the order they were added.
    EXPECT_EQ(1, d.ValueAtIndex(1));
    EXPECT_EQ(2, d.ValueAtIndex(2));
    // Bisection may land on either of the two equal keys, so both values are accepted.
    int v = d["b"];
    EXPECT_TRUE(v == 1 || v == 2);
    // Takes out one pair, so the second "b" needs another call.
    d.Erase("b");
    EXPECT_EQ(3, d.Size());
    EXPECT_TRUE(d.Contains("b"));
    d.Erase("b");
    EXPECT_FALSE(d.Contains("b"));
    d.EraseAtIndex(0);
    EXPECT_EQ("c", d.KeyAtIndex(0));
    d.Clear();
    EXPECT_TRUE(d.IsEmpty());
}

TEST(Dictionary, BulkInsertSortsOnceAtTheEnd)
{
    Dictionary<int, std::string> d;
    d.Add(5, "five");
    d.BeginBulkInsert();
    d.Add(3, "three");
    d.Add(9, "nine");
    d.Add(1, "one");
    d.EndBulkInsert();
    Array<int> keys = d.KeysAsArray();
    Array<std::string> values = d.ValuesAsArray();
    ASSERT_EQ(4, keys.Size());
    // The array is made to measure: room for four and a growth step of four.
    EXPECT_EQ(4, keys.Capacity());
    EXPECT_EQ(4, keys.GetGrow());
    int expectKeys[] = { 1, 3, 5, 9 };
    const char* expectValues[] = { "one", "three", "five", "nine" };
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(expectKeys[i], keys[i]);
        EXPECT_EQ(expectValues[i], values[i]);
    }
    Dictionary<int, std::string> copy(d);
    copy[3] = "drei";
    EXPECT_EQ("three", d[3]);
    d = copy;
    EXPECT_EQ("drei", d[3]);
}

TEST(DictionaryDeathTest, MisuseIsFatal)
{
    Dictionary<int, int> d;
    d.Add(1, 1);
    // Reading a missing key is fatal and does not insert it, unlike with std::map.
    EXPECT_DEATH(d[2], "InvalidIndex != keyValuePairIndex");
    EXPECT_DEATH(d.Erase(2), "InvalidIndex != eraseIndex");
    d.BeginBulkInsert();
    EXPECT_DEATH(d.Contains(1), "!this->inBulkInsert");
    EXPECT_DEATH(d.BeginBulkInsert(), "!this->inBulkInsert");
    // The alias keeps the comma of the template's arguments from splitting the macro's.
    typedef Dictionary<int, int> IntDict;
    EXPECT_DEATH(IntDict{ d }, "!rhs.inBulkInsert");
    // The failed calls died in child processes, so here the bulk insert is still open.
    d.EndBulkInsert();
    EXPECT_DEATH(d.EndBulkInsert(), "this->inBulkInsert");
}
