/*
 * Pins down the behaviour of zString through its public calls: where the text is stored,
 * comparison, formatting, number, bool and vector conversion, code pages, tokens, searching,
 * editing and file paths. Most tests build a string, run one operation and compare the resulting
 * text; tables of inputs carry the edge cases. The death tests fix which arguments stop the
 * process and with what message, and so mark the preconditions that other calls have to respect.
 * Apart from the numeric locale, which the last test sets and puts back, the tests share no state.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "engine/util/zstring.h"
#include "foundation/util/dictionary.h"
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector3.h"
#include "engine/mathlib/vector4.h"
#include "support/decimalcomma.h"

// Storage: local up to 39 characters, exact heap buffer on Set, 1.5x on append.
TEST(zString, StorageAndGrowth)
{
    // A local buffer lies inside the object itself, so the text's address must fall between &s39
    // and one past its end. At 40 characters the same test must fail.
    zString s39(std::string(39, 'a').c_str());
    EXPECT_EQ(39, s39.Length());
    EXPECT_GE((const void*)s39.Get(), (const void*)&s39);
    EXPECT_LT((const void*)s39.Get(), (const void*)(&s39 + 1));

    zString s40(std::string(40, 'b').c_str());
    EXPECT_EQ(40, s40.Length());
    EXPECT_FALSE((const void*)s40.Get() >= (const void*)&s40 && (const void*)s40.Get() < (const void*)(&s40 + 1));
    // once on the heap, short texts stay there
    const char* heap = s40.Get();
    // The unchanged address shows that a shorter text reuses the heap buffer and does not move
    // back into the object.
    s40.Set("xyz");
    EXPECT_EQ(heap, s40.Get());
    EXPECT_STREQ("xyz", s40.Get());

    // 30 local characters + 20 = 50 characters in a 75-byte buffer:
    // appending 24 more fits, the 25th moves the text again
    zString a(std::string(30, 'c').c_str());
    a.Append(zString(std::string(20, 'd').c_str()));
    EXPECT_EQ(50, a.Length());
    const char* buf = a.Get();
    // 50 characters grown by 1.5 give 75 bytes. 50 + 24 characters plus the terminating zero fill
    // exactly those 75, so the address must not change; one more character needs 76.
    a.Append(std::string(24, 'e').c_str());
    EXPECT_EQ(buf, a.Get());
    a.Append("f");
    EXPECT_NE(buf, a.Get());
    EXPECT_EQ(std::string(30, 'c') + std::string(20, 'd') + std::string(24, 'e') + "f", a.Get());

    // null pointer empties and frees
    a.Set(0);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_STREQ("", a.Get());

    // appending a string to itself, local and across a reallocation
    zString self("abc");
    // Source and destination are the same object here. The 6 resulting characters stay local,
    // while the 40 of big become 80 and force a new buffer, so the old text must stay readable
    // until it has been copied.
    self.Append(self);
    EXPECT_STREQ("abcabc", self.Get());
    zString big(std::string(40, 'g').c_str());
    big.Append(big);
    EXPECT_EQ(std::string(80, 'g'), big.Get());
    // The source points into the string's own buffer, at the last 80 - 70 = 10 characters. Set
    // must not free or overwrite them before they are copied.
    big.Set(big.Get() + 70);
    EXPECT_EQ(std::string(10, 'g'), big.Get());

    // Nothing is compared here; the lines exercise array and single allocation, each paired with
    // its matching delete, and assignment to a default-constructed element.
    zString* arr = new zString[3];
    arr[2] = "x";
    delete[] arr;
    zString* one = new zString("y");
    delete one;

    EXPECT_STREQ("q", zString('q').Get());
}

TEST(zString, EqualityOrderHashAndConcat)
{
    EXPECT_TRUE(zString("abc") == zString("abc"));
    EXPECT_TRUE(zString("abc") != zString("abcd"));
    EXPECT_TRUE(zString("abc") == "abc");
    EXPECT_TRUE("abc" == zString("abc"));
    EXPECT_TRUE(zString("") == zString());
    EXPECT_TRUE(zString("a") < zString("b"));
    EXPECT_TRUE(zString("b") > zString("a"));
    EXPECT_STREQ("foobar", (zString("foo") + zString("bar")).Get());
    EXPECT_EQ(0, zString().HashCode());
    EXPECT_EQ(zString("hello").HashCode(), zString("hello").HashCode());
    // Bytes above 127 are negative where char is signed, and the hash must still come out as zero
    // or more.
    EXPECT_GE(zString("\xff\xfe\x80 long text with high bytes").HashCode(), 0);
    zString s("ab");
    // The index may equal the length and then reads the terminating zero. For a text of 3
    // characters s[3] is therefore allowed and s[4] is not.
    EXPECT_EQ(0, s[2]);
    s[0] = 'x';
    EXPECT_STREQ("xb", s.Get());
}

// The expected messages are regular expressions, hence the escaped brackets and plus signs. Each
// statement runs in a child process, so s keeps its value for the next one.
TEST(zStringDeathTest, AssertionTexts)
{
    zString s("abc");
    EXPECT_DEATH(s[4], "\\(i >= 0\\) && \\(i <= this->strLen\\)");
    EXPECT_DEATH(s[-1], "\\(i >= 0\\) && \\(i <= this->strLen\\)");
    EXPECT_DEATH(s.ExtractRange(2, 5), "\\(from \\+ numChars\\) <= this->strLen");
    // A start equal to the length is accepted when no characters are asked for, so the first bad
    // start for "abc" is 4.
    EXPECT_DEATH(s.ExtractRange(4, 0), "\\(from >= 0\\) && \\(from <= this->strLen\\)");
    // The start index must lie strictly below the length here, unlike in ExtractRange or
    // operator[]. An empty string is the exception: SearchAndEdit gets -1 from it even with start
    // 5.
    EXPECT_DEATH(s.FindCharIndex('a', 3), "\\(startIndex >= 0\\) && \\(startIndex < this->strLen\\)");
    EXPECT_DEATH(s.Replace("", "x"), "matchStr.IsValid\\(\\)");
    EXPECT_DEATH(s.TerminateAtIndex(3), "\\(index >= 0\\) && \\(index < this->strLen\\)");
    EXPECT_DEATH(zString("maybe").AsBool(), "Invalid string value for bool!");
    EXPECT_DEATH(s.AppendRange(0, 1), "append");
}

TEST(zString, Formatting)
{
    zString s;
    s.Format("%d-%s", 42, "x");
    EXPECT_STREQ("42-x", s.Get());
    EXPECT_STREQ("-7", zString::FromInt(-7).Get());
    EXPECT_STREQ("1.500000", zString::FromFloat(1.5f).Get());
    EXPECT_STREQ("false", zString::FromBool(false).Get());
    s = "n=";
    s.AppendInt(3);
    s.AppendBool(true);
    s.AppendFloat(0.25f);
    EXPECT_STREQ("n=3true0.250000", s.Get());

    // long output is kept whole
    std::string longText(40000, 'z');
    // The two angle brackets add to the 40000 characters, which gives 40002; a shorter length
    // would mean truncated output.
    s.Format("<%s>", longText.c_str());
    EXPECT_EQ(40002, s.Length());
    EXPECT_EQ("<" + longText + ">", s.Get());
    std::string edge(32767, 'y');
    s.Format("%s", edge.c_str());
    EXPECT_EQ(edge, s.Get());
}

TEST(zString, Conversions)
{
    struct { const char* text; bool validBool; bool value; } bools[] = {
        { "Yes", true, true }, { "OFF", true, false }, { "true", true, true }, { "On", true, true },
        { "no", true, false }, { "FALSE", true, false }, { "1", false, false }, { "", false, false },
    };
    // Words are accepted in any mix of case, but "1" is not a bool. AsBool is called just for the
    // valid rows because it ends the process on other text.
    for (auto& b : bools)
    {
        zString s(b.text);
        EXPECT_EQ(b.validBool, s.IsValidBool()) << b.text;
        if (b.validBool)
        {
            EXPECT_EQ(b.value, s.AsBool()) << b.text;
        }
    }
    struct { const char* text; bool i, f, v; } valid[] = {
        { "-12", true, true, true },
        { "1.5", false, true, true },
        { "1e-3", false, true, true },
        { "1, 2, 3", false, false, true },
        { "", false, false, false },
        { "12a", false, false, false },
    };
    // The checks widen from int to float to vector: "-12" passes all three, "1.5" fails as an int,
    // and "1, 2, 3" passes as a vector alone. Empty text passes none.
    for (auto& v : valid)
    {
        zString s(v.text);
        EXPECT_EQ(v.i, s.IsValidInt()) << v.text;
        EXPECT_EQ(v.f, s.IsValidFloat()) << v.text;
        EXPECT_EQ(v.v, s.IsValidVector()) << v.text;
    }
    // AsInt reads the leading digits and ignores the rest, and gives 0 when there are none.
    // Callers that must tell "abc" from "0" have to ask IsValidInt first.
    EXPECT_EQ(12, zString("12abc").AsInt());
    EXPECT_EQ(0, zString("abc").AsInt());
    EXPECT_FLOAT_EQ(2.5f, zString("2.5").AsFloat());
}

TEST(zString, CodePageRoundTrip)
{
    // every non-zero Windows-1252 byte survives the round trip
    std::string all;
    // Zero is left out because it would end the C string. The remaining 255 values include the
    // five that Windows-1252 leaves unassigned, and these must come back unchanged as well.
    for (int c = 1; c < 256; c++)
    {
        all.push_back((char)c);
    }
    zString s(all.c_str());
    s.ANSItoUTF8();
    EXPECT_NE(all, s.Get());
    s.UTF8toANSI();
    EXPECT_EQ(all, s.Get());

    zString e;
    e.ANSItoUTF8();
    EXPECT_TRUE(e.IsEmpty());
    e.UTF8toANSI();
    EXPECT_TRUE(e.IsEmpty());

    struct { const char* ansi; const char* utf8; } table[] = {
        { "M\xfc" "ller", "M\xc3\xbc" "ller" },
        { "\x80 5", "\xe2\x82\xac 5" },          // euro sign
        { "plain", "plain" },
    };
    // Conversion can change the length: the euro sign is one byte in Windows-1252 and three in
    // UTF-8, so "\x80 5" grows from 3 bytes to 5.
    for (auto& t : table)
    {
        zString a(t.ansi);
        a.ANSItoUTF8();
        EXPECT_STREQ(t.utf8, a.Get());
        zString u(t.utf8);
        u.UTF8toANSI();
        EXPECT_STREQ(t.ansi, u.Get());
    }
    // no Windows-1252 form, malformed and cut sequences become '?'
    struct { const char* utf8; const char* ansi; } lossy[] = {
        { "a\xe4\xb8\xad" "b", "a?b" },         // CJK character
        { "a\xff" "b", "a?b" },                 // invalid byte
        { "a\xc3", "a?" },                      // cut sequence
        { "\xf0\x9f\x98\x80!", "?!" },          // outside the BMP
    };
    // One '?' stands for a whole character, not for each byte: the four-byte sequence outside the
    // BMP gives a single one. The split literals in the table keep the letter b from being read as
    // another digit of the hex escape.
    for (auto& t : lossy)
    {
        zString u(t.utf8);
        u.UTF8toANSI();
        EXPECT_STREQ(t.ansi, u.Get()) << t.utf8;
    }
}

TEST(zString, Tokenize)
{
    Util::Array<zString> t = zString(",,a  b,,").Tokenize(" ,");
    // Each character of the delimiter text separates on its own. Runs of delimiters count as one,
    // and those at the start and end add no empty tokens.
    ASSERT_EQ(2, t.Size());
    EXPECT_STREQ("a", t[0].Get());
    EXPECT_STREQ("b", t[1].Get());
    EXPECT_EQ(0, zString("").Tokenize(",").Size());
    EXPECT_EQ(0, zString(",,,").Tokenize(",").Size());
    zString orig("a,b");
    orig.Tokenize(",");
    EXPECT_STREQ("a,b", orig.Get());

    // Between two fence characters delimiters lose their meaning, so "a b" stays whole, and an
    // empty pair yields an empty token. The fences themselves are removed.
    t = zString("x \"a b\" \"\" y").Tokenize(" ", '"');
    ASSERT_EQ(4, t.Size());
    EXPECT_STREQ("x", t[0].Get());
    EXPECT_STREQ("a b", t[1].Get());
    EXPECT_STREQ("", t[2].Get());
    EXPECT_STREQ("y", t[3].Get());
    // an opening fence without its close
    t = zString("a \"b c").Tokenize(" ", '"');
    // The lone fence is dropped and the text after it is split at delimiters as usual.
    ASSERT_EQ(3, t.Size());
    EXPECT_STREQ("b", t[1].Get());
    EXPECT_STREQ("c", t[2].Get());
    // a zero byte ends the text
    zString zero;
    // The explicit length of 5 carries the zero byte into the string; both forms of Tokenize still
    // stop there and return just "a".
    zero.Set("a \0 b", 5);
    EXPECT_EQ(1, zero.Tokenize(" ", '"').Size());
    EXPECT_EQ(1, zero.Tokenize(" ").Size());

    // a long text's tokens are counted before they are kept: the array is
    // made once, not grown 65536 elements at a time with every token copied
    std::string many;
    for (int i = 0; i < 200000; i++)
    {
        many += "G1-\"x\"-";
    }
    t = zString(many.c_str()).Tokenize("-");
    // Each of the 200000 repeats holds two tokens, G1 and x in quotes, which makes 400000. Equal
    // size and capacity show that the array was allocated once at its exact size.
    EXPECT_EQ(400000, t.Size());
    EXPECT_EQ(t.Size(), t.Capacity());
    t = zString(many.c_str()).Tokenize("-", '"');
    EXPECT_EQ(400000, t.Size());
    EXPECT_EQ(t.Size(), t.Capacity());
    EXPECT_STREQ("x", t[1].Get());

    Util::Dictionary<zString, zString> kv = zString("name=\"a b\" size=3").ParseKeyValuePairs();
    ASSERT_EQ(2, kv.Size());
    EXPECT_STREQ("a b", kv[zString("name")].Get());
    EXPECT_STREQ("3", kv[zString("size")].Get());
    kv = zString("a=1 b").ParseKeyValuePairs();
    ASSERT_EQ(2, kv.Size());
    // A key without '=' is kept, with an empty value.
    EXPECT_TRUE(kv[zString("b")].IsEmpty());
}

TEST(zString, SearchAndEdit)
{
    zString s("hello world");
    EXPECT_EQ(6, s.FindStringIndex("world", 0));
    EXPECT_EQ(-1, s.FindStringIndex("world", 7));
    // FindStringIndex tolerates a start at or beyond the end and reports -1, where FindCharIndex
    // would assert on a non-empty string.
    EXPECT_EQ(-1, s.FindStringIndex("h", 11));
    EXPECT_EQ(-1, s.FindStringIndex("h", 100));
    // An empty search text matches right at the start index.
    EXPECT_EQ(3, s.FindStringIndex("", 3));
    EXPECT_EQ(4, s.FindCharIndex('o', 0));
    EXPECT_EQ(7, s.FindCharIndex('o', 5));
    EXPECT_EQ(-1, s.FindCharIndex('z', 0));
    EXPECT_EQ(-1, zString().FindCharIndex('a', 5));
    EXPECT_STREQ("world", s.ExtractToEnd(6).Get());
    EXPECT_STREQ("", s.ExtractRange(11, 0).Get());
    EXPECT_STREQ("lo w", s.ExtractRange(3, 4).Get());

    // The order of characters in the set does not matter. CheckValidCharSet needs each character
    // of the text to be in it, which an empty text fulfils; ContainsCharFromSet needs just one.
    EXPECT_TRUE(zString("abc").CheckValidCharSet("cba"));
    EXPECT_TRUE(zString("").CheckValidCharSet("x"));
    EXPECT_FALSE(zString("abd").CheckValidCharSet("cba"));
    EXPECT_TRUE(zString("abc").ContainsCharFromSet("xyc"));
    EXPECT_FALSE(zString("abc").ContainsCharFromSet("xyz"));

    zString t("  \tpad \t ");
    t.TrimLeft(" \t");
    EXPECT_STREQ("pad \t ", t.Get());
    t.TrimRight(" \t");
    EXPECT_STREQ("pad", t.Get());
    zString blanks("   ");
    blanks.TrimRight(" ");
    EXPECT_TRUE(blanks.IsEmpty());

    struct { const char* text; const char* match; const char* subst; const char* result; } repl[] = {
        { "aaa", "a", "aa", "aaaaaa" },   // inserted text is not searched again
        { "abab", "ab", "", "" },
        { "x.y.z", ".", "::", "x::y::z" },
        { "none", "q", "r", "none" },
    };
    for (auto& r : repl)
    {
        zString x(r.text);
        x.Replace(r.match, r.subst);
        EXPECT_STREQ(r.result, x.Get()) << r.text;
    }
    zString c("a/b\\c:d");
    c.ReplaceChars("/\\:", '_');
    EXPECT_STREQ("a_b_c_d", c.Get());
    c.SubstituteChar('_', '-');
    EXPECT_STREQ("a-b-c-d", c.Get());
    zString l("MiXeD \xc4");
    // Only ASCII letters change; the byte 0xc4 is an upper-case letter in Windows-1252 and stays
    // as it is.
    l.ToLower();
    EXPECT_STREQ("mixed \xc4", l.Get());
    zString term("abcdef");
    term.TerminateAtIndex(2);
    EXPECT_STREQ("ab", term.Get());
    EXPECT_EQ(2, term.Length());

    EXPECT_TRUE(zString::MatchPattern("file.txt", "*.t?t"));
    EXPECT_TRUE(zString::MatchPattern("b", "[c-a]"));
    EXPECT_FALSE(zString::MatchPattern("abc", "ab"));
}

TEST(zString, Paths)
{
    struct { const char* path; const char* file; const char* dir; const char* ext; const char* stripped; } table[] = {
        { "textures:a/b.dds", "b.dds", "textures:a/", "dds", "textures:a/b" },
        { "dir/", "", "dir", "", "dir/" },
        { "name", "name", "name", "", "name" },
        { "a.b.c", "a.b.c", "a.b.c", "c", "a.b" },
        { "c:\\x\\y.z", "y.z", "c:\\x\\", "z", "c:\\x\\y" },
        { "home:file", "file", "home:", "", "home:file" },
    };
    // '/', '\' and ':' all separate a path. The directory keeps its final separator, except that
    // "dir/" gives "dir", and a name without any separator is returned as its own directory. Only
    // the text after the last dot is the extension.
    for (auto& t : table)
    {
        zString p(t.path);
        EXPECT_STREQ(t.file, p.ExtractFileName().Get()) << t.path;
        EXPECT_STREQ(t.dir, p.ExtractDirName().Get()) << t.path;
        EXPECT_STREQ(t.ext, p.GetExtension().Get()) << t.path;
        // StripExtension changes p in place, so it has to follow the calls that read the full
        // path.
        p.StripExtension();
        EXPECT_STREQ(t.stripped, p.Get()) << t.path;
    }
    EXPECT_TRUE(zString("x.xml").CheckExtension("xml"));
    EXPECT_FALSE(zString("x.xml").CheckExtension("xm"));
}

TEST(zString, VectorTexts)
{
    zString s;
    s.SetVector3(vector3(1, 2, 3));
    EXPECT_STREQ("1.000000,2.000000,3.000000", s.Get());
    vector3 v = s.AsVector3();
    EXPECT_EQ(1.0f, v.x);
    EXPECT_EQ(2.0f, v.y);
    EXPECT_EQ(3.0f, v.z);
    EXPECT_STREQ("-1.500000,0.000000,2.000000,4.250000", zString::FromVector4(vector4(-1.5f, 0, 2, 4.25f)).Get());
    // Commas, spaces and tabs may be mixed as separators between components.
    vector4 w = zString("1 2\t3,4").AsVector4();
    EXPECT_EQ(4.0f, w.w);
    EXPECT_EQ(3.0f, w.z);
    // a wrong number of components: missing ones are 0, extra ones ignored
    vector3 shortV = zString("5, 6").AsVector3();
    EXPECT_EQ(6.0f, shortV.y);
    EXPECT_EQ(0.0f, shortV.z);
    EXPECT_EQ(9.0f, zString("7,8,9,10").AsVector3().z);
    EXPECT_EQ(0.0f, zString("").AsVector3().x);

    matrix44 m;
    // The text runs row by row, so m[3][0] is element 3 * 4 + 0 = 12, the thirteenth number. The
    // ones on the diagonal come from the default-constructed matrix.
    m.m[3][0] = 5.0f;
    zString ms = zString::FromMatrix44(m);
    EXPECT_STREQ("1.000000, 0.000000, 0.000000, 0.000000, 0.000000, 1.000000, 0.000000, 0.000000, "
                 "0.000000, 0.000000, 1.000000, 0.000000, 5.000000, 0.000000, 0.000000, 1.000000", ms.Get());
    matrix44 back = ms.AsMatrix44();
    for (int i = 0; i < 16; i++)
    {
        EXPECT_EQ(m.m[i / 4][i % 4], back.m[i / 4][i % 4]) << i;
    }

    // Components are scaled to 255 and cut to whole numbers, so 0.5 becomes 127, or 7f. They are
    // written without zero padding: 0 is a single digit and the text's length varies.
    EXPECT_STREQ("ff7f0", zString::FromColor(vector3(1, 0.5f, 0)).Get());
    EXPECT_STREQ("ffffff", zString::FromColor(vector3(1, 1, 1)).Get());
    EXPECT_STREQ("000", zString::FromColor(vector3(0, 0, 0)).Get());
}

TEST(zStringDeathTest, ColorAboveOne)
{
    EXPECT_DEATH(zString::FromColor(vector3(1.5f, 0, 0)), "color.x <= 1.0f && color.y <= 1.0f && color.z <= 1.0f");
}

// Number texts keep the '.' whatever locale the process runs in.
TEST(zStringLocale, NumbersIgnoreTheLocale)
{
    if (!TestSupport::UseDecimalCommaLocale())
    {
        GTEST_SKIP() << "no locale with a decimal comma available";
    }
    zString s;
    s.SetFloat(2.25f);
    EXPECT_STREQ("2.250000", s.Get());
    s.SetVector3(vector3(0.5f, 1.0f, -2.0f));
    EXPECT_STREQ("0.500000,1.000000,-2.000000", s.Get());
    // A parser that followed the locale would stop at the '.' and return 2.
    EXPECT_EQ(2.25f, zString("2.25").AsFloat());
    EXPECT_EQ(-2.0f, zString("0.5,1,-2.0").AsVector3().z);
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    setlocale(LC_NUMERIC, "C");
}
