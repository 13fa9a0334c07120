//------------------------------------------------------------------------------
//  Key codes and key names.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "framework/input2/key.h"

// kept to this file: the test files are compiled in batches
namespace key_test
{

using namespace Input2;

// A round trip for each code also proves that no two codes share a name, since FromString could
// return only one of them.
TEST(KeyNames, RoundTripEveryCode)
{
    for (int i = 0; i < Key::NumKeyCodes; i++)
    {
        zString name = Key::ToString((Key::Code)i);
        EXPECT_EQ(i, (int)Key::FromString(name)) << name.Get();
        EXPECT_EQ(-1, name.FindCharIndex(' ', 0));
    }
    struct Case { const char* name; int code; };
    // The round trip alone would still pass if a code were inserted and the later ones moved up.
    // These fixed numbers at the ends of runs, such as F1 at 51 and F24 at 74, catch that shift.
    const Case cases[] = {
        { "InvalidKey", 0 }, { "Shift", 5 }, { "Escape", 10 }, { "Sleep", 34 }, { "NumPad0", 35 },
        { "Divide", 50 }, { "F1", 51 }, { "F24", 74 }, { "Equality", 87 }, { "RightMenu", 93 },
        { "LaunchApp2", 111 }, { "Key0", 112 }, { "Key9", 121 }, { "A_Key", 122 }, { "Z_Key", 147 },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.code, (int)Key::FromString(c.name)) << c.name;
        EXPECT_STREQ(c.name, Key::ToString((Key::Code)c.code).Get());
    }
}

TEST(KeyNames, GroupsInTheirOrder)
{
    struct Case { Key::Group group; int size; int first; int last; };
    // The codes of each of these groups are consecutive, so last is first + size - 1: for Letters
    // 122 + 26 - 1 = 147.
    const Case cases[] = {
        { Key::Letters, 26, 122, 147 }, { Key::Digits, 10, 112, 121 }, { Key::NumPad, 16, 35, 50 },
        { Key::FunctionKeys, 24, 51, 74 }, { Key::ArrowKeys, 4, 20, 23 },
    };
    for (const Case& c : cases)
    {
        Util::Array<Key::Code> keys = Key::CollectKeys(c.group);
        // Has to stop the test on a mismatch, because the loop below indexes keys up to c.size.
        ASSERT_EQ(c.size, keys.Size());
        for (int i = 0; i < c.size; i++)
        {
            EXPECT_EQ(c.first + i, (int)keys[i]);
        }
        EXPECT_EQ(c.last, (int)keys.Back());
    }
    Util::Array<Key::Code> nav = Key::CollectKeys(Key::NavigationKeys);
    // Not a consecutive run: 19 comes before 18 and the list then jumps to 28, so the order is
    // spelled out.
    const int expected[] = { 16, 17, 19, 18, 28, 29 };
    ASSERT_EQ(6, nav.Size());
    for (int i = 0; i < 6; i++)
    {
        EXPECT_EQ(expected[i], (int)nav[i]);
    }
}

// EXPECT_DEATH runs its statement in a child process, so the fatal error leaves the test run
// alive. IsValidName answers false for such names without dying.
TEST(KeyNamesDeathTest, BadNamesCodesAndGroupsAreFatal)
{
    for (const char* bad : { "a_Key", "KEY0", "1_Key", "shift", "", "Key10", "Return " })
    {
        EXPECT_FALSE(Key::IsValidName(bad)) << bad;
    }
    EXPECT_DEATH(Key::FromString("a_Key"), "Invalid KeyName \"a_Key\". Can't convert to key Code.");
    EXPECT_DEATH(Key::FromString("KEY0"), "Invalid KeyName \"KEY0\"");
    // a 5-character name holding "_Key" is looked for among the letters only
    EXPECT_DEATH(Key::FromString("1_Key"), "Invalid KeyName \"1_Key\"");
    // One past Z_Key (147), so a range check that is off by one fails here.
    EXPECT_DEATH(Key::ToString((Key::Code)148), "Invalid Keycode. Can't convert to string.");
    EXPECT_DEATH(Key::CollectKeys((Key::Group)6), "Invalid Key Group. Can't collect the keys.");
}

}  // namespace key_test
