/*
 * Checks the text field helpers in HvText. One test feeds tables of decimal, hex and real texts to
 * the readers and the formatter, including malformed and out-of-range ones. The other builds
 * random strings, escapes them under three rules, and expects each to come back unchanged.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <string>
#include "foundation/util/random.h"
#include "game/gamekernel/hvtextfield.h"

TEST(HvTextField, Numbers)
{
    struct Case
    {
        const char* text;
        int value;
        bool digits;
    } decimals[] = {
        { "0012", 12, true }, { "  -001x", -1, true }, { "+7", 7, true }, { "", 0, false },
        { "-", 0, false }, { "abc", 0, false }, { "2147483647", INT_MAX, true },
        { "2147483648", INT_MAX, true }, { "-2147483648", INT_MIN, true },
        { "-99999999999999999999", INT_MIN, true },
    };
    for (const Case& c : decimals)
    {
        bool digits;
        EXPECT_EQ(c.value, HvText::ReadDecimal(c.text, &digits)) << c.text;
        EXPECT_EQ(c.digits, digits) << c.text;
    }
    // Hex texts fill the 32 bits of an int, so 80000000 reads as INT_MIN. Larger values stick at
    // FFFFFFFF, which is -1. The value decides this, not the digit count: ten digits with leading
    // zeros still give 255.
    Case hexes[] = {
        { "ff", 255, true }, { "FFFFFFFF", -1, true }, { "80000000", INT_MIN, true },
        { "1234567890", -1, true }, { "00000000ff", 255, true }, { "g", 0, false },
    };
    for (const Case& c : hexes)
    {
        bool digits;
        EXPECT_EQ(c.value, HvText::ReadHex(c.text, &digits)) << c.text;
        EXPECT_EQ(c.digits, digits) << c.text;
    }
    // One decimal, padded to four characters. 2.25 is an exact tie and goes to the even digit,
    // 2.2; 123.45f is stored slightly below 123.45, so it gives 123.4.
    struct RealCase
    {
        float value;
        const char* text;
    } reals[] = {
        { 1.5f, " 1.5" }, { 10.0f, "10.0" }, { -1.0f, "-1.0" }, { 0.04f, " 0.0" },
        { 123.45f, "123.4" }, { 2.25f, " 2.2" },
    };
    for (const RealCase& c : reals)
    {
        EXPECT_STREQ(c.text, HvText::FormatReal(c.value).Get()) << c.value;
    }
    EXPECT_EQ(-2.5f, HvText::ReadReal(" -2.5x"));
    EXPECT_EQ(0.0f, HvText::ReadReal("+-1"));
    EXPECT_EQ(0.0f, HvText::ReadReal("1e-60"));
    EXPECT_TRUE(std::isinf(HvText::ReadReal("-1e60")));
}

// Any text comes back from its escaped form; the escaped form holds no byte
// the rule escapes; a text without escaped bytes or escape-like "%XX" stays
// as it is.
TEST(HvTextField, EscapeRoundTrip)
{
    const char alphabet[] = "-%2D5aA0\x80\xc3@\"<&\t ";
    const HvText::EscapeRule* rules[] = { &HvText::RowRule, &HvText::SetupRule, &HvText::NameRule };
    Util::SRand(7);
    for (int n = 0; n < 2000; n++)
    {
        // Lengths run from 0 to 7, so the empty text is covered too; even that must have a
        // non-empty escaped form.
        std::string s;
        int len = Util::Rand() % 8;
        for (int i = 0; i < len; i++) s += alphabet[Util::Rand() % (sizeof(alphabet) - 1)];
        for (const HvText::EscapeRule* rule : rules)
        {
            zString esc = HvText::Escape(s.c_str(), *rule);
            EXPECT_FALSE(esc.IsEmpty());
            for (int i = 0; i < esc.Length(); i++)
            {
                // The cast keeps bytes such as 0x80 from turning negative where char is signed.
                EXPECT_FALSE(rule->escapes((unsigned char)esc[i])) << s;
            }
            EXPECT_EQ(s, HvText::Unescape(esc, *rule).Get());
        }
    }
    EXPECT_STREQ("50% off", HvText::Escape("50% off", HvText::RowRule).Get());
    EXPECT_STREQ("%41", HvText::Escape("%41", HvText::SetupRule).Get());
}
