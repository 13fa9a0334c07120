/*
 * Exercises the string class through its public methods, from storage and growth to formatting,
 * tokenizing, paths, patterns, conversions, encodings and hashing. Many cases sit in tables of
 * input and expected result, and the loops usually stream the input into the failure message so
 * that a failing row names itself. HeapBufferSize makes the choice of storage visible, and death
 * tests match the text of the assertion that must fire. The locale test changes process-wide state
 * and sets the numeric locale back to "C" at its end.
 */
#include <gtest/gtest.h>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/util/hashtable.h"
#include "foundation/util/string.h"
#include "support/decimalcomma.h"

using Util::Array;
using Util::String;

namespace Util
{
// gtest finds this printer by argument-dependent lookup, so it has to stand in the string's own
// namespace. The quotes make empty texts and trailing blanks visible in failure messages.
void
PrintTo(const String& s, std::ostream* os)
{
    *os << '"' << s.AsCString() << '"';
}
} // namespace Util

namespace
{
// Copies the tokens into standard types, which gtest can compare with an expected list in one step
// and print element by element.
std::vector<std::string>
Strings(const Array<String>& a)
{
    std::vector<std::string> v;
    for (const String& s : a) v.push_back(s.AsCString());
    return v;
}
} // namespace

// A heap size of 0 means that the text lies inside the object. 19 characters and the terminator
// still fit there; the 20th forces a heap buffer of 20 + 1 = 21 bytes.
TEST(String, LocalAndHeapStorage)
{
    String s("0123456789012345678");
    EXPECT_EQ(19, s.Length());
    EXPECT_EQ(0, s.HeapBufferSize());

    s = "01234567890123456789";
    EXPECT_EQ(20, s.Length());
    EXPECT_EQ(21, s.HeapBufferSize());

    // once on the heap, shorter texts stay there
    s = "abc";
    EXPECT_EQ(21, s.HeapBufferSize());
    EXPECT_EQ("abc", s);
    // The literal has 31 characters but 30 are taken. With the terminator that needs 31 bytes,
    // more than the 21 at hand, so the buffer is replaced by one of exactly that size.
    s.Set("0123456789012345678901234567890", 30);
    EXPECT_EQ(31, s.HeapBufferSize());
    EXPECT_EQ("012345678901234567890123456789", s);

    // A null pointer empties the string and also gives up the heap buffer, unlike the assignment
    // of a short text above.
    s.SetCharPtr(nullptr);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(0, s.HeapBufferSize());
    EXPECT_STREQ("", s.AsCString());

    String copy("a text that is surely longer than nineteen");
    String other(copy);
    other[0] = 'A';
    EXPECT_EQ('a', copy[0]);
    // The index equal to the length is allowed and reads the terminator.
    EXPECT_EQ(0, copy[copy.Length()]);
    String* p = new String("on the object heap");
    EXPECT_EQ("on the object heap", *p);
    delete p;
    String* arr = new String[3];
    arr[2] = "third";
    delete[] arr;
}

// An append that outgrows the storage reserves half the new length on top: 10 + 15 = 25 characters
// give 25 + 12 = 37 bytes. Plain assignment reserves no such surplus.
TEST(String, AppendGrowsByHalf)
{
    String s("0123456789");
    s.Append("012345678901234");
    EXPECT_EQ(25, s.Length());
    EXPECT_EQ(37, s.HeapBufferSize());
    EXPECT_EQ("0123456789012345678901234", s);

    String t("0123456789012345678");
    t.Append("x");
    EXPECT_EQ(30, t.HeapBufferSize());
    // 20 + 11 = 31 characters need 32 bytes and the buffer has 30, so it grows again, to 31 + 15 =
    // 46.
    t.Append("0123456789a");
    EXPECT_EQ(31, t.Length());
    EXPECT_EQ(46, t.HeapBufferSize());

    String u("abc");
    u.AppendRange("defgh", 2);
    u.AppendRange("xyz", 0);
    EXPECT_EQ("abcde", u);
    u += String("!");
    EXPECT_EQ("abcde!", u);
    EXPECT_EQ("abcde!?", u + "?");
}

// Appending a string to itself while its buffer moves.
TEST(String, AppendOwnText)
{
    // Every append here outgrows the storage: 20 characters leave the object, 40 exceed the
    // 30-byte buffer and 70 exceed the 60-byte one. The old text must therefore stay readable
    // until it has been copied.
    String s("0123456789");
    s.Append(s);
    EXPECT_EQ("01234567890123456789", s);
    s.Append(s);
    EXPECT_EQ("0123456789012345678901234567890123456789", s);
    // The source is a pointer into the string's own buffer, at offset 5, which dangles if the
    // buffer is freed before the copy. ExtractToEnd(40) then isolates the appended part.
    s.AppendRange(s.AsCString() + 5, 30);
    EXPECT_EQ(70, s.Length());
    EXPECT_EQ("567890123456789012345678901234", s.ExtractToEnd(40));
    s.TrimLeft("0123");
    EXPECT_EQ('4', s[0]);
}

TEST(String, CopyToBuffer)
{
    char buf[6];
    EXPECT_TRUE(String("abcde").CopyToBuffer(buf, 6));
    EXPECT_STREQ("abcde", buf);
    // Six characters and a terminator need seven bytes. The result is false, yet the buffer still
    // holds a terminated text of five characters.
    EXPECT_FALSE(String("abcdef").CopyToBuffer(buf, 6));
    EXPECT_STREQ("abcde", buf);
    EXPECT_DEATH(String("a").CopyToBuffer(buf, 1), "bufSize > 1");
}

TEST(String, Format)
{
    struct { std::string expect; String got; } cases[] = {
        { "42", String::FromInt(42) },
        { "-7", String::FromInt(-7) },
        { "1.500000", String::FromFloat(1.5f) },
        { "true", String::FromBool(true) },
        { "false", String::FromBool(false) },
    };
    for (auto& c : cases) EXPECT_EQ(c.expect, c.got.AsCString());

    String s;
    // 0.125 lies exactly between two results in binary, and rounding to even gives 0.12.
    s.Format("%s:%03d:%.2f:%x", "id", 7, 0.125, 255);
    EXPECT_EQ("id:007:0.12:ff", s);
    // The string is its own argument, so the result must be complete before the old text is
    // overwritten.
    s.Format("%s/%s", s.AsCString(), "tail");
    EXPECT_EQ("id:007:0.12:ff/tail", s);

    // well past the stack buffer: nothing is cut
    std::string big(10000, 'x');
    s.Format("<%s>", big.c_str());
    EXPECT_EQ(10002, s.Length());
    EXPECT_EQ('>', s[10001]);
    // 4095 characters and the terminator make 4096 bytes; the next call needs one byte more. The
    // pair checks both sides of that size.
    std::string edge(4095, 'y');
    s.Format("%s", edge.c_str());
    EXPECT_EQ(4095, s.Length());
    s.Format("%s!", edge.c_str());
    EXPECT_EQ(4096, s.Length());

    // SetInt replaces the old text while the Append calls add to it without separators: "12",
    // "0.500000", "true" and "3".
    s.SetInt(12);
    s.AppendFloat(0.5f);
    s.AppendBool(true);
    s.AppendInt(3);
    EXPECT_EQ("120.500000true3", s);
}

// Numbers keep the '.' whatever locale the process runs in. Without an
// installed locale with a decimal comma, one is compiled with localedef.
TEST(String, NumbersIgnoreTheLocale)
{
    bool haveLocale = TestSupport::UseDecimalCommaLocale();
    if (!haveLocale)
    {
        GTEST_SKIP() << "no locale with a decimal comma available";
    }
    // Proves that the C library now writes a decimal comma. Without this the checks below could
    // pass under a locale that never changed anything.
    char probe[16];
    snprintf(probe, sizeof(probe), "%.1f", 2.5);
    EXPECT_STREQ("2,5", probe);
    EXPECT_EQ("2.250000", String::FromFloat(2.25f));
    EXPECT_EQ(2.25f, String("2.25").AsFloat());
    EXPECT_EQ(0.5f, String("0.5 1").AsFloat2().x);
    // The locale belongs to the whole process, so leaving it set would leak the comma into tests
    // that run later.
    setlocale(LC_NUMERIC, "C");
}

// Runs of separators count as one, and those at either end yield no empty tokens. The return value
// is the number of tokens.
TEST(String, Tokenize)
{
    struct { const char* text; const char* seps; std::vector<std::string> tokens; } cases[] = {
        { ",,a  b,,", " ,", { "a", "b" } },
        { "a,,b", ",", { "a", "b" } },
        { "", ",", {} },
        { ",,,", ",", {} },
        { "one", ",", { "one" } },
        { "1.0, 2.0\t3.0", ", \t", { "1.0", "2.0", "3.0" } },
    };
    for (auto& c : cases)
    {
        Array<String> tokens;
        // A leftover entry shows that Tokenize clears the array before filling it.
        tokens.Append("stale");
        EXPECT_EQ((int)c.tokens.size(), String(c.text).Tokenize(c.seps, tokens)) << c.text;
        EXPECT_EQ(c.tokens, Strings(tokens)) << c.text;
    }
}

// A fence character opens a fenced token only at the start of a token; within one it is ordinary
// text, so a"b c" splits at the blank into a"b and c". The closing fence ends its token even
// without a separator, and an empty pair yields an empty token. An unclosed fence is dropped and
// the rest splits as usual.
TEST(String, TokenizeWithFence)
{
    struct { const char* text; std::vector<std::string> tokens; } cases[] = {
        { "x \"a b\" \"\" y", { "x", "a b", "", "y" } },
        { "  \"lead\"", { "lead" } },
        { "\"open a", { "open", "a" } },
        { "a\"b c\"", { "a\"b", "c\"" } },
        { "\"x\"y z", { "x", "y", "z" } },
        { "", {} },
        { "   ", {} },
    };
    for (auto& c : cases)
    {
        Array<String> tokens = String(c.text).Tokenize(" ", '"');
        EXPECT_EQ(c.tokens, Strings(tokens)) << c.text;
    }
}

TEST(String, Concatenate)
{
    Array<String> parts;
    EXPECT_EQ("", String::Concatenate(parts, ", "));
    parts.Append("a");
    EXPECT_EQ("a", String::Concatenate(parts, ", "));
    parts.Append("b");
    parts.Append("c");
    EXPECT_EQ("a, b, c", String::Concatenate(parts, ", "));
}

TEST(String, SearchAndEdit)
{
    String s("hello world");
    EXPECT_EQ("lo w", s.SubString(3, 4));
    // Starting at the very end is valid as long as no characters are requested.
    EXPECT_EQ("", s.SubString(s.Length(), 0));
    EXPECT_EQ("world", s.ExtractToEnd(6));
    EXPECT_EQ(2, s.FindStringIndex("ll"));
    EXPECT_EQ(InvalidIndex, s.FindStringIndex("ll", 3));
    EXPECT_EQ(4, s.FindCharIndex('o'));
    // The result counts from the start of the string, not from the start index.
    EXPECT_EQ(7, s.FindCharIndex('o', 5));
    EXPECT_EQ(InvalidIndex, s.FindCharIndex('z'));
    EXPECT_EQ(InvalidIndex, String().FindCharIndex('z'));
    EXPECT_TRUE(s.ContainsCharFromSet("xyzd"));
    EXPECT_FALSE(s.ContainsCharFromSet("xyz"));
    EXPECT_TRUE(s.CheckValidCharSet("helo wrd"));
    EXPECT_FALSE(s.CheckValidCharSet("helo"));
    // An empty string holds no character outside the set, so it passes.
    EXPECT_TRUE(String().CheckValidCharSet("a"));

    String t("  \tpadded text \t ");
    t.Trim(" \t");
    EXPECT_EQ("padded text", t);
    String only("   ");
    only.TrimRight(" ");
    EXPECT_TRUE(only.IsEmpty());
    String left("xxabc");
    left.TrimLeft("x");
    EXPECT_EQ("abc", left);

    // Strip cuts at the first character found in the set and drops everything after it.
    String strip("name;comment");
    strip.Strip(";#");
    EXPECT_EQ("name", strip);
    EXPECT_EQ(4, strip.Length());

    String sub("aaa-aaa");
    // Replacement runs once from left to right and does not look at its own output. "aaa" becomes
    // "a" for the first pair plus the remaining "a"; a rescan would shrink that "aa" again. In the
    // next call, where the new text contains the match, a rescan would never end.
    sub.SubstituteString("aa", "a");
    EXPECT_EQ("aa-aa", sub);
    sub.SubstituteString("a", "aa");
    EXPECT_EQ("aaaa-aaaa", sub);
    sub.SubstituteChar('-', '+');
    sub.ReplaceChars("+", '_');
    EXPECT_EQ("aaaa_aaaa", sub);

    String path("C:\\data\\file.txt");
    path.ConvertBackslashes();
    EXPECT_EQ("C:/data/file.txt", path);
    path.ToUpper();
    EXPECT_EQ("C:/DATA/FILE.TXT", path);
    path.ToLower();
    EXPECT_EQ("c:/data/file.txt", path);
    path.FirstCharToUpper();
    EXPECT_EQ("C:/data/file.txt", path);
    // The index becomes the new length, so characters 0 and 1 remain.
    path.TerminateAtIndex(2);
    EXPECT_EQ("C:", path);
    EXPECT_EQ(2, path.Length());
}

// The expected texts are regular expressions matched against the assertion output, hence the
// escaped parentheses and plus signs. The string has length 3: SubString(2, 3) would end at 5,
// index 4 lies past the terminator, and a search may not start at 3.
TEST(StringDeathTest, Preconditions)
{
    String s("abc");
    EXPECT_DEATH(s.SubString(2, 3), "\\(from \\+ numChars\\) <= this->strLen");
    EXPECT_DEATH(s.FindStringIndex("a", 3), "startIndex < this->strLen");
    EXPECT_DEATH(s.FindStringIndex(""), "s.IsValid\\(\\)");
    EXPECT_DEATH(s[4], "i <= this->strLen");
    EXPECT_DEATH(s.TrimLeft(""), "charSet.IsValid\\(\\)");
    EXPECT_DEATH(s.SubstituteString("", "x"), "matchStr.IsValid\\(\\)");
    EXPECT_DEATH(s.TerminateAtIndex(3), "index < this->strLen");
    EXPECT_DEATH(String().ANSItoUTF8(), "!this->IsEmpty\\(\\)");
    // A typed null pointer selects the overloads that take a C string, which a bare null constant
    // might not do.
    const char* none = nullptr;
    EXPECT_DEATH((void)(s == none), "0 != cStr");
    EXPECT_DEATH(s.Append(none), "0 != str");
}

// A trailing slash makes the directory itself the last item: "a/b/c/" has an empty file name, the
// directory "a/b/" and the last directory "b". With nothing before it, "dir/" gives "dir" without
// the slash, and a bare "file" is returned as its own directory name. A colon separates like a
// slash.
TEST(String, PathHelpers)
{
    struct
    {
        const char* path;
        const char* fileName;
        const char* toLastSlash;
        const char* dirName;
        const char* lastDirName;
        const char* extension;
    } cases[] = {
        { "a/b/c/file.txt", "file.txt", "a/b/c/", "a/b/c/", "c", "txt" },
        { "a/b/c/", "", "a/b/c/", "a/b/", "b", "" },
        { "dir/", "", "dir/", "dir", "", "" },
        { "file", "file", "", "file", "", "" },
        { "a.b.c", "a.b.c", "", "a.b.c", "", "c" },
        { "home:data/x.xml", "x.xml", "home:data/", "home:data/", "data", "xml" },
        { "home:x.xml", "x.xml", "home:", "home:", "", "xml" },
        { "a\\b\\c.z2", "c.z2", "a\\b\\", "a\\b\\", "b", "z2" },
        { "", "", "", "", "", "" },
    };
    for (auto& c : cases)
    {
        String p(c.path);
        EXPECT_EQ(c.fileName, p.ExtractFileName()) << c.path;
        EXPECT_EQ(c.toLastSlash, p.ExtractToLastSlash()) << c.path;
        EXPECT_EQ(c.dirName, p.ExtractDirName()) << c.path;
        EXPECT_EQ(c.lastDirName, p.ExtractLastDirName()) << c.path;
        EXPECT_EQ(c.extension, p.GetFileExtension()) << c.path;
    }
    // '/' wins over '\' wherever they stand
    EXPECT_EQ("b\\c", String("a/b\\c").ExtractFileName());

    // Only the last extension goes, and the stored length must follow: "dir/archive.tar" has 15
    // characters.
    String strip("dir/archive.tar.gz");
    strip.StripFileExtension();
    EXPECT_EQ("dir/archive.tar", strip);
    EXPECT_EQ(15, strip.Length());
    String none("noext");
    none.StripFileExtension();
    EXPECT_EQ("noext", none);
}

// The pattern must cover the whole text, and case matters. A star may match nothing, a question
// mark needs one character, and a backslash makes the next character literal.
TEST(String, MatchPattern)
{
    // The odd rows fix how malformed patterns behave. A range may run backwards, so [c-a] equals
    // [a-c]. In "[]a]" the bracket closes an empty set at once, which matches nothing. An unclosed
    // set still matches as the last item, so "[b" accepts "b" but not "bc", while a lone backslash
    // at the end matches nothing.
    struct { const char* text; const char* pattern; bool match; } cases[] = {
        { "file.txt", "*.t?t", true },
        { "file.txt", "*.xml", false },
        { "b", "[c-a]", true },
        { "b", "[a-c]", true },
        { "d", "[a-c]", false },
        { "x", "[xyz]", true },
        { "abc", "ab", false },
        { "ab", "abc", false },
        { "", "", true },
        { "", "*", true },
        { "", "?", false },
        { "abc", "*", true },
        { "abc", "a*c", true },
        { "abc", "a*b", false },
        { "aXbXc", "*X*X*", true },
        { "*", "\\*", true },
        { "a", "\\*", false },
        { "a", "a\\", false },
        { "a", "[]a]", false },
        { "a", "[b-", false },
        { "b", "[b", true },
        { "bc", "[b", false },
        { "Textures/Grass.dds", "textures/*", false },
        { "textures/grass.dds", "textures/*.dds", true },
        { "\xe9", "[\xe0-\xef]", true },
    };
    for (auto& c : cases)
    {
        EXPECT_EQ(c.match, String::MatchPattern(c.text, c.pattern)) << c.text << " ~ " << c.pattern;
    }
}

TEST(String, Conversions)
{
    // Parsing stops at the first character that does not fit, and a text without a leading number
    // gives 0 instead of an error.
    EXPECT_EQ(42, String("42abc").AsInt());
    EXPECT_EQ(0, String("abc").AsInt());
    EXPECT_EQ(-1.5f, String("-1.5").AsFloat());
    EXPECT_EQ(0.0f, String("x").AsFloat());

    struct { const char* text; bool valid; bool value; } bools[] = {
        { "TRUE", true, true }, { "On", true, true }, { "yes", true, true },
        { "Off", true, false }, { "no", true, false }, { "false", true, false },
        { "1", false, false }, { "", false, false }, { "truee", false, false },
    };
    for (auto& b : bools)
    {
        EXPECT_EQ(b.valid, String(b.text).IsValidBool()) << b.text;
        // AsBool asserts on a text that is not a known word, so only valid rows may reach it.
        if (b.valid)
        {
            EXPECT_EQ(b.value, String(b.text).AsBool()) << b.text;
        }
    }
    EXPECT_DEATH(String("1").AsBool(), "Invalid string value for bool!");

    Util::Float2 f2 = String("1.5, -2").AsFloat2();
    EXPECT_EQ(1.5f, f2.x);
    EXPECT_EQ(-2.0f, f2.y);
    Util::Float4 f4 = String("1,2 3\t4").AsFloat4();
    EXPECT_EQ(1.0f, f4.x);
    EXPECT_EQ(4.0f, f4.w);
    // Sixteen numbers fill the matrix row by row: the 13th, 5, has index 12 and lands in m[3][0].
    Util::Float44 m = String("1 0 0 0, 0 1 0 0, 0 0 1 0, 5 6 7 1").AsMatrix44();
    EXPECT_EQ(5.0f, m.m[3][0]);
    EXPECT_EQ(7.0f, m.m[3][2]);
    EXPECT_EQ(1.0f, m.m[1][1]);
    // AsFloats reports a wrong count by returning false, whereas AsFloat4 treats it as a broken
    // precondition.
    float out[4];
    EXPECT_FALSE(String("1 2 3").AsFloats(out, 4));
    EXPECT_DEATH(String("1 2 3").AsFloat4(), "tokens.Size\\(\\) == 4");

    EXPECT_TRUE(String::IsDigit('7'));
    EXPECT_FALSE(String::IsDigit('x'));
    EXPECT_TRUE(String::IsAlpha('x'));
    EXPECT_FALSE(String::IsAlpha((char)0xe9));
    EXPECT_TRUE(String::IsAlNum('7'));
    EXPECT_TRUE(String::IsLower('a'));
    EXPECT_TRUE(String::IsUpper('A'));
}

TEST(String, Latin1AndUtf8)
{
    // The literal is split before the "e" because a hex escape would otherwise take it as another
    // digit.
    String s("Gr\xfc\xdf" "e \xe9");
    s.ANSItoUTF8();
    EXPECT_EQ("Gr\xc3\xbc\xc3\x9f" "e \xc3\xa9", s);
    s.UTF8toANSI();
    EXPECT_EQ("Gr\xfc\xdf" "e \xe9", s);
    EXPECT_EQ(7, s.Length());

    // A sequence that has no single-byte form becomes one question mark, however many bytes it
    // had, and so does a sequence cut off by the end of the text.
    struct { const char* utf8; const char* ansi; } cases[] = {
        { "\xe2\x82\xac!", "?!" },            // three bytes, no Latin-1 form
        { "\xf0\x9f\x98\x80x", "?x" },        // four bytes
        { "\xc4\x80", "?" },                  // two bytes, above 255
        { "a\xc3", "a?" },                    // cut short at the end
        { "a\xe2\x82", "a?" },
        { "\x80z", "\x80z" },                 // stray continuation byte stays
    };
    for (auto& c : cases)
    {
        String t(c.utf8);
        t.UTF8toANSI();
        EXPECT_EQ(c.ansi, t) << c.utf8;
        // The text shrinks in place, so the stored length has to agree with the new terminator.
        EXPECT_EQ((int)strlen(c.ansi), t.Length());
    }
}

TEST(String, ComparisonAndHash)
{
    String a("apple"), b("banana"), a2("apple");
    EXPECT_TRUE(a == a2);
    EXPECT_TRUE(a == "apple");
    EXPECT_TRUE("apple" == a);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a != "Apple");
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(a < a2);
    EXPECT_TRUE(a <= a2);
    EXPECT_TRUE(a >= a2);
    EXPECT_TRUE(b > a);
    // bytes compare unsigned
    EXPECT_TRUE(String("z") < String("\xe9"));

    EXPECT_EQ(0, String().HashCode());
    EXPECT_EQ(a.HashCode(), a2.HashCode());
    EXPECT_NE(a.HashCode(), b.HashCode());
    // The hash is a signed number that must not turn negative, even for high bytes or long texts.
    for (const char* t : { "\xff\xff\xff\xff", "a long text with many characters in it", "x" })
    {
        EXPECT_GE(String(t).HashCode(), 0);
    }

    // Keys are built afresh for the lookup, so entries are found by text and not by object.
    Util::HashTable<String, int> table(512);
    for (int i = 0; i < 200; i++) table.Add(String::FromInt(i), i);
    for (int i = 0; i < 200; i++) EXPECT_EQ(i, table[String::FromInt(i)]);
    EXPECT_FALSE(table.Contains("200"));
}
