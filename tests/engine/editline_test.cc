// The line editor, tab completion and the ring buffer of text views.
#include <gtest/gtest.h>
#include <string>
#include "engine/util/zeditline.h"
#include "engine/util/zringbuffer.h"
#include "platform/codepage.h"

// kept to this file: the test files are compiled in batches
namespace editline_test
{

namespace
{
/// types a text byte by byte; the bytes that went in become '+', refused ones '-'
std::string
Type(zEditLine& e, const std::string& bytes)
{
    std::string r;
    for (unsigned char c : bytes)
        r += e.InsertChar(c) ? '+' : '-';
    return r;
}
} // namespace

TEST(EditLine, InsertingAndFilters)
{
    // size, overstrike, file mode, start text, cursor, typed, accepted, result, cursor after
    const struct
    {
        int size;
        bool overstrike;
        bool fileMode;
        const char* start;
        int cursor;
        const char* typed;
        const char* took;
        const char* result;
        int cursorAfter;
    } cases[] = {
        // a full buffer pushes its last character out when inserting in the middle
        { 8, false, false, "abcdefg", 0, "x", "+", "xabcdef", 1 },
        // typing at the end of a full buffer changes nothing
        { 8, false, false, "abcdefg", 7, "x", "-", "abcdefg", 7 },
        // overwriting at the end appends
        { 8, true, false, "abc", 3, "d", "+", "abcd", 4 },
        { 16, true, false, "held", 2, "XYZ", "+++", "heXYZ", 5 },
        { 16, false, false, "held", 2, "XY", "++", "heXYld", 4 },
        { 16, false, false, "", 0, "ab\x1f" "c\x7f\xe9", "++-+++", "abc\x7f\xe9", 5 },
        // file mode: no full stop or blank at 0, a blank later is fine
        { 16, false, true, "", 0, ". a b", "--+++", "a b", 3 },
        { 16, false, true, "", 0, "\\/:*?\"<>|.x", "----------+", "x", 1 },
        { 16, false, false, "", 0, " .:", "+++", " .:", 3 },
        // a buffer of one byte holds nothing
        { 1, false, false, "", 0, "ab", "--", "", 0 },
    };
    for (const auto& c : cases)
    {
        zEditLine e(c.size);
        e.SetContent(c.start);
        e.SetCursorPos(c.cursor);
        e.SetFileMode(c.fileMode);
        e.SetOverstrike(c.overstrike);
        EXPECT_EQ(c.took, Type(e, c.typed)) << c.start << "|" << c.typed;
        EXPECT_STREQ(c.result, e.GetContent()) << c.start << "|" << c.typed;
        EXPECT_EQ(c.cursorAfter, e.GetCursorPos()) << c.start << "|" << c.typed;
        EXPECT_EQ(0, e.GetContent()[c.size - 1]);
    }

    zEditLine e(8);
    e.SetContent("01234567890123456789");
    EXPECT_STREQ("0123456", e.GetContent());
    EXPECT_EQ(0, e.GetCursorPos());
    e.InsertString("xy");
    EXPECT_STREQ("xy01234", e.GetContent());
    EXPECT_DEATH(e.SetContent((const char*)0), "str");
    EXPECT_DEATH(e.InsertString(0), "str");
}

TEST(EditLine, MovingAndDeleting)
{
    zEditLine e(16);
    e.SetContent("abcd");
    e.Backspace();  // at 0: nothing
    e.CursorEnd();
    e.Delete();     // at the end: nothing
    e.Backspace();
    EXPECT_STREQ("abc", e.GetContent());
    e.SetCursorPos(1);
    e.Delete();
    EXPECT_STREQ("ac", e.GetContent());
    e.CursorLeft();
    e.CursorLeft();
    EXPECT_EQ(0, e.GetCursorPos());
    e.CursorRight();
    e.CursorRight();
    e.CursorRight();
    EXPECT_EQ(2, e.GetCursorPos());
    EXPECT_DEATH(e.SetCursorPos(3), "pos <= this->GetMaxValidCursorPos");
    EXPECT_DEATH(e.SetCursorPos(-1), "pos >= 0");
    e.Clear();
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_EQ(0, e.GetCursorPos());

    // word moves: text, start, after WordLeft, after WordRight
    const struct
    {
        const char* text;
        int start;
        int left;
        int right;
    } words[] = {
        { "ab cd", 5, 3, 5 },
        { "ab cd", 3, 0, 5 },
        { "ab cd", 0, 0, 3 },
        { "a b c", 0, 0, 4 },   // from a one-letter word the next word is skipped
        { "ab   cd  ", 9, 5, 9 },
        { "ab cd ef", 3, 0, 6 },
        { "", 0, 0, 0 },
    };
    for (const auto& w : words)
    {
        e.SetContent(w.text);
        e.SetCursorPos(w.start);
        e.WordLeft();
        EXPECT_EQ(w.left, e.GetCursorPos()) << w.text << " from " << w.start;
        e.SetCursorPos(w.start);
        e.WordRight();
        EXPECT_EQ(w.right, e.GetCursorPos()) << w.text << " from " << w.start;
    }

    // the partial element of a path goes, the slash stays
    zEditLine line(1024);
    line.SetContent("sel /usr/sca");
    line.CursorEnd();
    EXPECT_STREQ("/usr/sca", line.GetWordLeft().Get());
    line.DeleteLeftUntil(" /");
    EXPECT_STREQ("sel /usr/", line.GetContent());
    EXPECT_EQ(9, line.GetCursorPos());
    line.DeleteLeftUntil(" /");
    EXPECT_STREQ("sel /usr/", line.GetContent());
    line.InsertChar(' ');
    EXPECT_TRUE(line.GetWordLeft().IsEmpty());
    line.DeleteLeftUntil("");
    EXPECT_TRUE(line.IsEmpty());
    EXPECT_DEATH(line.DeleteLeftUntil(0), "separators");
}

TEST(EditLine, CodePageAtTheBoundary)
{
    zEditLine e(8);
    // UTF-8 in, one Windows-1252 byte per character inside, and back
    e.SetContentUTF8(zString("\xc3\xa9\xe2\x82\xac\xc3\xbc"));
    EXPECT_STREQ("\xe9\x80\xfc", e.GetContent());
    EXPECT_STREQ("\xc3\xa9\xe2\x82\xac\xc3\xbc", e.GetContentUTF8().Get());
    e.CursorEnd();
    EXPECT_EQ(7, e.GetCursorPosUTF8());
    e.SetCursorPos(1);
    EXPECT_EQ(2, e.GetCursorPosUTF8());
    e.SetCursorPos(0);
    EXPECT_EQ(0, e.GetCursorPosUTF8());
    // a character outside the code page becomes '?'
    e.SetContentUTF8(zString("a\xe4\xb8\xad" "b"));
    EXPECT_STREQ("a?b", e.GetContent());
    // a typed byte of the code page reads back as UTF-8
    e.CursorEnd();
    EXPECT_TRUE(e.InsertChar(0xfc));
    EXPECT_STREQ("a?b\xc3\xbc", e.GetContentUTF8().Get());
    // texts longer than the buffer are cut, the cursor goes to 0
    e.SetContentUTF8(zString("0123456789"));
    EXPECT_STREQ("0123456", e.GetContent());
    EXPECT_EQ(0, e.GetCursorPos());
    e.SetContentUTF8(zString());
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_EQ(0, e.GetCursorPosUTF8());

    // typed text arrives as UTF-8 and goes in one code-page byte per
    // character; a character outside the code page is dropped, not '?'
    const char typed[] = "\xc3\xa9\xe2\x82\xac\xe4\xb8\xad\xc3\xbc";
    char ansi[sizeof(typed)];
    const size_t n = Platform::Utf8ToAnsiDropping(typed, sizeof(typed) - 1, ansi, sizeof(ansi));
    ASSERT_EQ(3u, n);
    for (size_t i = 0; i < n; i++)
        EXPECT_TRUE(e.InsertChar((unsigned char)ansi[i]));
    EXPECT_STREQ("\xc3\xa9\xe2\x82\xac\xc3\xbc", e.GetContentUTF8().Get());
    EXPECT_EQ(0u, Platform::Utf8ToAnsiDropping("\xe4\xb8", 2, ansi, sizeof(ansi)));
}

TEST(TabComplete, CyclesThroughMatches)
{
    zTabComplete t;
    t.AddCandidate("g1");
    t.AddCandidate("g2");
    t.AddCandidate("i");
    t.SetPrefix("g");
    EXPECT_STREQ("g1", t.GetNextCandidate().Get());
    EXPECT_STREQ("g2", t.GetNextCandidate().Get());
    EXPECT_STREQ("g1", t.GetNextCandidate().Get());
    // a new prefix restarts the cycle
    t.SetPrefix("");
    EXPECT_STREQ("g1", t.GetNextCandidate().Get());
    EXPECT_STREQ("g2", t.GetNextCandidate().Get());
    EXPECT_STREQ("i", t.GetNextCandidate().Get());
    EXPECT_STREQ("g1", t.GetNextCandidate().Get());
    t.SetPrefix("gx");
    EXPECT_STREQ("gx", t.GetNextCandidate().Get());
    EXPECT_STREQ("gx", t.GetNextCandidate().Get());
    t.SetPrefix("G");  // case counts
    EXPECT_STREQ("G", t.GetNextCandidate().Get());
    t.ClearCandidates();
    t.SetPrefix("g");
    EXPECT_STREQ("g", t.GetNextCandidate().Get());
    EXPECT_DEATH(t.AddCandidate(zString()), "str.IsEmpty");
}

TEST(RingBuffer, KeepsTheNewest)
{
    zRingBuffer<int> r;
    r.SetCapacity(25);
    for (int i = 1; i <= 30; i++)
        r.Add(i);
    ASSERT_EQ(25, r.Size());
    EXPECT_EQ(6, r.At(0));
    EXPECT_EQ(30, r.At(24));
    EXPECT_DEATH(r.At(25), "index < this->size");
    r.Clear();
    EXPECT_EQ(0, r.Size());
    r.Add(7);
    EXPECT_EQ(7, r.At(0));
    zRingBuffer<int> none;
    EXPECT_DEATH(none.SetCapacity(0), "c > 0");
}

}  // namespace editline_test
