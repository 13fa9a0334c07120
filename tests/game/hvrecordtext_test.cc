/*
 * Feeds seeded pseudo-random strings to the parsers for commands, moves, turns, client setups and
 * type rows, and checks an accepted string by writing the record, parsing that text and comparing
 * the two records. A refused string is skipped, so what a test proves depends on how many strings
 * get through; three of the four tests count them and demand a minimum. Each test seeds the
 * generator itself before its loop, so its strings do not depend on which tests ran earlier.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <tinyxml.h>
#include "foundation/util/random.h"
#include "game/gamekernel/hvbuildingtype.h"
#include "game/gamekernel/hvclientsetup.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/gamekernel/hvtiletype.h"
#include "game/gamekernel/hvunittype.h"

// kept to this file: the test files are compiled in batches
namespace hvrecordtext_test
{

// Texts from outside come in any shape. Random texts over the characters
// that matter to the readers must never stop the program, and every text a
// reader accepts must be written back in a form that reads into the same
// record and writes the same text again.
namespace
{
// The length runs from 0 to maxLen inclusive, so the empty text comes up too. The alphabet must
// hold at least one character, since its length is the divisor.
std::string
RandomText(const char* alphabet, int maxLen)
{
    std::string s;
    int len = Util::Rand() % (maxLen + 1);
    int n = (int)strlen(alphabet);
    for (int i = 0; i < len; i++) s += alphabet[Util::Rand() % n];
    return s;
}

// ASSERT_EQ returns from this helper alone, so after a failed re-read the calling test still goes
// on to its next row type.
template<class ROW> void
CheckRowText(const std::string& text, int& accepted)
{
    ROW row;
    if (0 != row.Parse(text.c_str())) return;
    accepted++;
    zString written = row.ToString();
    ROW back;
    ASSERT_EQ(0, back.Parse(written)) << text;
    // The record comparison finds a value lost in writing; the text comparison finds a second
    // write that differs although the records compare equal.
    EXPECT_TRUE(back == row) << text;
    EXPECT_STREQ(written.Get(), back.ToString().Get()) << text;
}
} // namespace

TEST(HvRecordText, CommandsAndMoves)
{
    Util::SRand(11);
    int accepted = 0;
    for (int n = 0; n < 20000; n++)
    {
        // a command's shape with random parts, sometimes behind a move header
        const char* types[] = { "C1", "C2", "C5", "C7", "C9", "C11", "C05", "C8", "CC1", "C", "X1", "" };
        // P99999999999 is more than a 32-bit int can hold, and P-001 carries a sign.
        const char* numbers[] = { "P0012", "P-001", "P12", "PP0034", "P", "Pabc", "P99999999999", "" };
        const char* units[] = { "UA", "U", "UNONE", "UAUB", "UK", "" };
        std::string text = (Util::Rand() % 2) ? "V01T0003P2 " : "";
        // The divisors 12, 8, 8 and 6 are the array sizes and must change with them.
        text += types[Util::Rand() % 12];
        text += numbers[Util::Rand() % 8];
        text += numbers[Util::Rand() % 8];
        text += units[Util::Rand() % 6];
        if (0 == Util::Rand() % 4) text += " C9";

        HvCommand cmd;
        if (0 == cmd.Parse(text.c_str()))
        {
            // Counts accepted commands but not accepted moves, so the minimum at the end speaks
            // for HvCommand.
            accepted++;
            zString written = cmd.ToString();
            HvCommand back;
            ASSERT_EQ(0, back.Parse(written)) << text;
            EXPECT_TRUE(back == cmd) << text;
        }
        HvGameMove move;
        if (0 == move.Parse(text.c_str()))
        {
            zString written = move.ToString();
            HvGameMove back;
            ASSERT_EQ(0, back.Parse(written)) << text;
            EXPECT_TRUE(back == move) << text;
            EXPECT_STREQ(written.Get(), back.ToString().Get()) << text;
        }
    }
    // Without this the test would also pass if the parser refused everything and no round trip
    // ran.
    EXPECT_GT(accepted, 100);
}

TEST(HvRecordText, Turns)
{
    Util::SRand(12);
    for (int n = 0; n < 5000; n++)
    {
        const char* pieces[] = { "<Header data=\"V01T0003\"/>", "<GameMove data=\"V01T0003P1 C9\"/>",
                                 "<M data=\"V01T0003P2 C1P0001P0002\"/>", "\"", "/", ">", "<", "x", "V01T0003" };
        std::string text;
        int num = Util::Rand() % 6;
        for (int i = 0; i < num; i++) text += pieces[Util::Rand() % 9];
        HvGameTurn turn;
        if (0 != turn.Read(text.c_str())) continue;
        zString written = turn.Write();
        TiXmlDocument doc;
        doc.Parse(written.Get());
        ASSERT_FALSE(doc.Error()) << text;
        std::string children;
        // Read takes the child elements without their root, while Write gives a whole document, so
        // the children are put together again here from name and data attribute.
        for (TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            children += std::string("<") + e->Value() + " data=\"" + e->Attribute("data") + "\"/>";
        }
        HvGameTurn back;
        ASSERT_EQ(0, back.Read(children.c_str())) << text;
        EXPECT_TRUE(back == turn) << text;
    }
}

TEST(HvRecordText, ClientSetups)
{
    Util::SRand(13);
    int accepted = 0;
    for (int n = 0; n < 20000; n++)
    {
        std::string text;
        int pieces = 6 + Util::Rand() % 3;
        for (int i = 0; i < pieces; i++)
        {
            if (i > 0) text += "-";
            // Positions 0, 1, 3 and 4 hold numbers. They get plain hex digits seven times out of
            // eight, which lets enough texts through to be tested.
            bool number = (i < 2) || (3 == i) || (4 == i);
            // only the name comes back from the ANSI code page: high bytes there
            const char* alphabet = (2 == i) ? "0f1%2D5Aa@&<\"\t \xe9\x81\xc3\xbc" : "0f1%2D5Aa@&<\"\t ";
            text += RandomText((number && (Util::Rand() % 8)) ? "0f1A" : alphabet, 5);
        }
        HvClientSetup setup;
        if (0 != setup.Parse(text.c_str())) continue;
        accepted++;
        zString written = setup.ToString();
        TiXmlDocument doc;
        // Inside a quoted attribute, an unescaped quote or < from the name would make the document
        // fail to parse.
        doc.Parse((std::string("<Client data=\"") + written.Get() + "\"/>").c_str());
        ASSERT_FALSE(doc.Error()) << written.Get();
        zString ansi = written;
        // Parse expects ANSI text but ToString yields UTF-8, so the text is converted before it is
        // read back.
        ansi.UTF8toANSI();
        HvClientSetup back;
        ASSERT_EQ(0, back.Parse(ansi)) << text;
        EXPECT_TRUE(back == setup) << text;
        EXPECT_STREQ(written.Get(), back.ToString().Get()) << text;
    }
    EXPECT_GT(accepted, 100);
}

TEST(HvRecordText, TypeRows)
{
    Util::SRand(14);
    int accepted = 0;
    for (int n = 0; n < 5000; n++)
    {
        int columns = 9 + Util::Rand() % 11;
        std::string text;
        for (int c = 0; c < columns; c++)
        {
            // The value "-" is the separator itself and so shifts the columns after it, whereas
            // %2D3 carries a hyphen in escaped form.
            const char* values[] = { "a", "NONE", "1", "0012", "yes", "Off", "1.5", "x9", "%2D3", "%", "%25", "-", "" };
            text += values[Util::Rand() % 13];
            text += "-";
        }
        CheckRowText<HvUnitType>(text, accepted);
        CheckRowText<HvTileType>(text, accepted);
        CheckRowText<HvBuildingType>(text, accepted);
    }
    EXPECT_GT(accepted, 10);
}

}  // namespace hvrecordtext_test
