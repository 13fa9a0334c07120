#include <gtest/gtest.h>
#include "game/gamekernel/hvclientsetup.h"

// kept to this file: the test files are compiled in batches
namespace hvclientsetup_test
{

namespace
{
// The session reader hands Parse the text after its XML stream has brought
// it from UTF-8 into the ANSI code page.
int
ReadAsSession(HvClientSetup& setup, const zString& text)
{
    zString ansi = text;
    ansi.UTF8toANSI();
    return setup.Parse(ansi);
}

HvClientSetup
MakeSetup(int slot, int player, const char* name, int type, const char* program)
{
    HvClientSetup s;
    s.SetSlotIndex(slot);
    s.SetPlayerNumber(player);
    s.SetPlayerName(name);
    s.SetClientType(type);
    s.SetExternalProgram(program);
    return s;
}
} // namespace

TEST(HvClientSetup, DefaultAndPlainTexts)
{
    HvClientSetup def;
    EXPECT_STREQ("ffffffff-ffffffff-NONE-00-00-NONE-NONE", def.ToString().Get());
    HvClientSetup back;
    back.SetSlotIndex(5);
    ASSERT_EQ(0, back.Parse(def.ToString()));
    EXPECT_EQ(-1, back.GetSlotIndex());
    EXPECT_EQ(-1, back.GetPlayerNumber());
    EXPECT_TRUE(back == def);

    HvClientSetup anna;
    ASSERT_EQ(0, anna.Parse("00-01-Anna-01-00-NONE-NONE"));
    EXPECT_EQ(0, anna.GetSlotIndex());
    EXPECT_EQ(1, anna.GetPlayerNumber());
    EXPECT_STREQ("Anna", anna.GetPlayerName().Get());
    EXPECT_EQ(HvClientSetup::LocalHuman, anna.GetClientType());
    EXPECT_EQ(0, anna.GetReservedNumber());
    EXPECT_STREQ("NONE", anna.GetReservedText().Get());
    EXPECT_STREQ("NONE", anna.GetExternalProgram().Get());
    EXPECT_STREQ("00-01-Anna-01-00-NONE-NONE", anna.ToString().Get());

    EXPECT_STREQ("01-02-Computer-03-00-NONE-NONE",
                 MakeSetup(1, 2, "Computer", 3, "NONE").ToString().Get());
    // upper-case digits read too; eight digits with the top bit are negative
    ASSERT_EQ(0, back.Parse("0A-FFFFFFFE-x-1f-7fffffff-r-p"));
    EXPECT_EQ(10, back.GetSlotIndex());
    EXPECT_EQ(-2, back.GetPlayerNumber());
    EXPECT_EQ(31, back.GetClientType());
    EXPECT_EQ(0x7fffffff, back.GetReservedNumber());
}

// Malformed texts are refused and leave the record as it was.
TEST(HvClientSetup, RefusedTexts)
{
    const char* texts[] = {
        "",
        "00-01-01-00-NONE-NONE",            // six pieces: an empty name
        "00-01--01-00-NONE-NONE",
        "00-01-Jean-Luc-01-00-NONE-NONE",   // eight pieces
        "zz-01-Anna-01-00-NONE-NONE",       // a number piece without digits
        "00-01x-Anna-01-00-NONE-NONE",
        "00-01-Anna-+1-00-NONE-NONE",
        "00-01-Anna-01- 0-NONE-NONE",
    };
    HvClientSetup orig = MakeSetup(1, 2, "Bob", 4, "home:bin/ai");
    for (const char* t : texts)
    {
        HvClientSetup s = orig;
        EXPECT_EQ(0x1000000, s.Parse(t)) << t;
        EXPECT_TRUE(s == orig) << t;
    }
    // more than eight digits saturate
    HvClientSetup s;
    ASSERT_EQ(0, s.Parse("123456789-0000000001-A-00-00-B-C"));
    EXPECT_EQ(-1, s.GetSlotIndex());
    EXPECT_EQ(1, s.GetPlayerNumber());
}

// Names that would break the text or the session XML are escaped; every
// other name is written as it stands. Each survives a write and a read.
TEST(HvClientSetup, NamesSurviveWriteAndRead)
{
    struct Case
    {
        const char* name;  // UTF-8
        const char* written;
    } cases[] = {
        { "Anna", "Anna" },
        { "Anna Maria", "Anna Maria" },
        { "Jean-Luc", "Jean%2DLuc" },
        { "-", "%2D" },
        { "", "%00" },
        { "NONE", "NONE" },
        { "100%", "100%" },
        { "%zz%4", "%zz%4" },
        { "50%2D", "50%252D" },
        { "%00", "%2500" },
        { "%41", "%41" },
        { "A&B", "A%26B" },
        { "<x>", "%3Cx%3E" },
        { "say \"hi\"", "say %22hi%22" },
        { "me@home", "me%40home" },
        { "tab\there", "tab%09here" },
        { "J\xc3\xbcrgen", "J\xc3\xbcrgen" },
        { "\xe2\x82\xac" "uro", "\xe2\x82\xac" "uro" },
        { "\xc5\x81ukasz", "%C5%81ukasz" },
        { "\xe6\x97\xa5\xe6\x9c\xac", "%E6%97%A5%E6%9C%AC" },
        { "%C5", "%25C5" },
        { "caf\xc3\xa9-\xc5\x81", "caf\xc3\xa9%2D%C5%81" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HvClientSetup s = MakeSetup(0, 1, c.name, 1, "NONE");
        zString text = s.ToString();
        EXPECT_EQ(std::string("00-01-") + c.written + "-01-00-NONE-NONE", text.Get());
        HvClientSetup back;
        ASSERT_EQ(0, ReadAsSession(back, text));
        EXPECT_STREQ(c.name, back.GetPlayerName().Get());
        EXPECT_STREQ(text.Get(), back.ToString().Get());
    }
}

TEST(HvClientSetup, ProgramAndReservedTextSurvive)
{
    HvClientSetup s = MakeSetup(1, 2, "Bot", 4, "home:bin/my-ai");
    s.SetReservedText("");
    s.SetReservedNumber(-1);
    EXPECT_STREQ("01-02-Bot-04-ffffffff-%00-home:bin/my%2Dai", s.ToString().Get());
    HvClientSetup back;
    ASSERT_EQ(0, ReadAsSession(back, s.ToString()));
    EXPECT_TRUE(back == s);
}

// Texts written before names were escaped read as they always did, a
// literal "%" included.
TEST(HvClientSetup, UnescapedTextsReadAsBefore)
{
    HvClientSetup s;
    ASSERT_EQ(0, s.Parse("00-01-100%-01-00-50%-home:x%y"));
    EXPECT_STREQ("100%", s.GetPlayerName().Get());
    EXPECT_STREQ("50%", s.GetReservedText().Get());
    EXPECT_STREQ("home:x%y", s.GetExternalProgram().Get());
}

TEST(HvClientSetup, SetNameConvertsFromTheSystemCodePage)
{
    HvClientSetup s;
    s.SetName("J\xfcrgen \x80");
    EXPECT_STREQ("J\xc3\xbcrgen \xe2\x82\xac", s.GetPlayerName().Get());
    HvClientSetup back;
    ASSERT_EQ(0, ReadAsSession(back, s.ToString()));
    EXPECT_TRUE(back == s);
}

}  // namespace hvclientsetup_test
