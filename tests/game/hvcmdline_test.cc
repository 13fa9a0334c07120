//------------------------------------------------------------------------------
//  The game's command line: the splitter of the raw text, the joining of
//  main's arguments, and the game's options read from both.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/application/hvcmdline.h"

// kept to this file: the test files are compiled in batches
namespace hvcmdline_test
{

namespace
{
std::vector<std::string>
Entries(const Util::Array<zString>& a)
{
    std::vector<std::string> v;
    for (int i = 0; i < a.Size(); i++)
    {
        v.push_back(a[i].Get() ? a[i].Get() : "");
    }
    return v;
}

HvStartOptions
ParseRaw(const std::string& raw, bool enLang = false)
{
    return HvStartOptions::Parse(HvCmdLine::Split(raw.c_str()), raw.c_str(), enLang);
}

/// as main does it: the arguments joined, then split
HvStartOptions
ParseArgv(std::vector<const char*> argv, bool enLang = false)
{
    argv.insert(argv.begin(), "halvane");
    zString raw = HvCmdLine::Join((int)argv.size(), argv.data());
    return HvStartOptions::Parse(HvCmdLine::Split(raw.Get()), raw, enLang);
}
} // namespace

TEST(HvCmdLineSplit, EntriesOfRawTexts)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        { "", { "invalid" } },
        { "a \"b c\" d", { "invalid", "a", "b c", "d" } },
        // an opening quote without a closing one only starts the entry
        { "a \"b c d", { "invalid", "a", "b", "c", "d" } },
        { "\"\" x", { "invalid", "", "x" } },
        { "\"b c\"d", { "invalid", "b c", "d" } },
        { "a\t\tb", { "invalid", "a", "b" } },
        // single quotes have no meaning to the split
        { "-map 'My Map'", { "invalid", "-map", "'My", "Map'" } },
        { "a ", { "invalid", "a" } },
        // two blanks at the end leave an empty last entry
        { "a  ", { "invalid", "a", "" } },
        // CR and LF end an entry but are not skipped
        { "a\r\nb", { "invalid", "a", "", "b" } },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.entries, Entries(HvCmdLine::Split(c.text))) << "text: " << c.text;
    }
}

TEST(HvCmdLineSplit, AtMost64EntriesAreKept)
{
    std::string text;
    for (int i = 0; i < 70; i++)
    {
        text += "w" + std::to_string(i) + " ";
    }
    std::vector<std::string> e = Entries(HvCmdLine::Split(text.c_str()));
    ASSERT_EQ(64u, e.size());
    EXPECT_EQ("invalid", e[0]);
    EXPECT_EQ("w0", e[1]);
    EXPECT_EQ("w62", e[63]);
}

TEST(HvCmdLineJoin, EntriesWithBlanksComeBackWhole)
{
    const char* argv[] = { "halvane", "-map", "My Map", "", "tab\there", "plain" };
    zString raw = HvCmdLine::Join(6, argv);
    EXPECT_STREQ("-map \"My Map\" \"\" \"tab\there\" plain", raw.Get());
    EXPECT_EQ((std::vector<std::string>{ "invalid", "-map", "My Map", "", "tab\there", "plain" }),
              Entries(HvCmdLine::Split(raw.Get())));
    // entry 0 never matches a lookup
    EXPECT_EQ(0, HvCmdLine::Find(HvCmdLine::Split("x"), "invalid"));
    EXPECT_EQ(1, HvCmdLine::Find(HvCmdLine::Split("x x"), "x"));
}

TEST(HvStartOptions, Language)
{
    struct Case
    {
        const char* raw;
        bool enLang;
        int language;
    };
    const Case cases[] = {
        { "", false, 0 },
        { "", true, 1 },               // "en.lang" in the program's folder
        { "-language en", false, 1 },
        { "-language de", true, 0 },
        { "-language EN", false, 0 },  // exact value only
        { "-language", true, 0 },      // last entry: German even with "en.lang"
        { "-language \"\"", true, 0 },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.language, ParseRaw(c.raw, c.enLang).language) << c.raw << " enLang " << c.enLang;
    }
}

TEST(HvStartOptions, MapNameBetweenSingleQuotesOrAfterTheOption)
{
    HvStartOptions raw = ParseRaw("x -map 'My Map' y");
    EXPECT_TRUE(raw.mapOption);
    EXPECT_STREQ("My Map", raw.startMapName.Get());
    // a shell took the quotes away: the next entry is the name
    HvStartOptions argv = ParseArgv({ "-map", "My Map" });
    EXPECT_STREQ("My Map", argv.startMapName.Get());
    EXPECT_TRUE(argv.messages.IsEmpty());
    // no closing quote and nothing after the option: no start map
    HvStartOptions open = ParseRaw("-map");
    EXPECT_TRUE(open.mapOption);
    EXPECT_TRUE(open.startMapName.IsEmpty());
    EXPECT_FALSE(ParseRaw("-novideo").mapOption);
}

TEST(HvStartOptions, NamesThatWouldLeaveTheirFolderAreRefused)
{
    const char* bad[] = { "-map '../../etc/passwd'", "-map 'a/b'", "-map 'a\\b'", "-map '..'",
                          "-profile ../x", "-profile a/b" };
    for (const char* raw : bad)
    {
        HvStartOptions o = ParseRaw(raw);
        EXPECT_TRUE(o.startMapName.IsEmpty()) << raw;
        EXPECT_TRUE(o.startProfileName.IsEmpty()) << raw;
        // a start map that cannot be one fails the start; a profile name is told
        const bool map = 0 == strncmp(raw, "-map", 4);
        EXPECT_EQ(map ? 0 : 1, o.messages.Size()) << raw;
        EXPECT_EQ(map, o.startRefusal.IsValid()) << raw;
    }
    HvStartOptions ok = ParseRaw("-profile Anna -map 'Two Rivers.xml'");
    EXPECT_STREQ("Anna", ok.startProfileName.Get());
    EXPECT_STREQ("Two Rivers.xml", ok.startMapName.Get());
    EXPECT_TRUE(ok.messages.IsEmpty());
}

TEST(HvStartOptions, MatchFilesAndNoVideo)
{
    HvStartOptions two = ParseRaw("first.hvs -novideo \"my match.hvs\"");
    EXPECT_TRUE(two.matchFileAtStart);
    EXPECT_STREQ("my match.hvs", two.matchFileName.Get());
    EXPECT_TRUE(two.noVideo);
    // the pattern is case-sensitive: another letter case is no match file,
    // and so an unknown option
    HvStartOptions upper = ParseRaw("MATCH.HVS");
    EXPECT_FALSE(upper.matchFileAtStart);
    EXPECT_TRUE(upper.matchFileName.IsEmpty());
    ASSERT_EQ(1, upper.messages.Size());
    EXPECT_STREQ("unknown option 'MATCH.HVS' ignored", upper.messages[0].Get());
    EXPECT_FALSE(upper.noVideo);
    EXPECT_FALSE(ParseRaw("turn.Hvs").matchFileAtStart);
    HvStartOptions last = ParseRaw("a.hvs b.HVS");
    EXPECT_STREQ("a.hvs", last.matchFileName.Get()) << "the last match file wins, not the last entry";
    EXPECT_TRUE(ParseRaw(".hvs").matchFileAtStart);
    EXPECT_FALSE(ParseRaw("x.hvsx").matchFileAtStart);
}

// Every entry that is neither an option, its value nor a match file gets
// one line; a quoted map name cut at its blanks is the option's value.
TEST(HvStartOptions, UnknownOptionsGetOneLineEach)
{
    const struct
    {
        const char* raw;
        const char* lines;
    } cases[] = {
        { "-novideo -language en -profile Anna -logname x first.hvs", "" },
        { "-map 'two words.xml' -novideo", "" },
        // the framework's performance overlay is the one option of its kept
        { "-d3dstats -novideo", "" },
        { "-map duel -fullscreen", "unknown option '-fullscreen' ignored|" },
        { "-w 800 -language", "unknown option '-w' ignored|unknown option '800' ignored|" },
        { "--help", "unknown option '--help' ignored|" },
    };
    for (const auto& c : cases)
    {
        std::string lines;
        const HvStartOptions o = ParseRaw(c.raw);
        for (int i = 0; i < o.messages.Size(); i++)
        {
            lines += std::string(o.messages[i].Get()) + "|";
        }
        EXPECT_EQ(c.lines, lines) << c.raw;
    }
}

}  // namespace hvcmdline_test
