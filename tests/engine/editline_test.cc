// The line editor under text entries and the ring buffer of text views.
#include <gtest/gtest.h>
#include <string>
#include "engine/util/zeditline.h"
#include "engine/util/zringbuffer.h"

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

TEST(EditLine, FullBufferRefusesInsteadOfDropping)
{
    zEditLine e(48);
    EXPECT_EQ(std::string(47, '+') + "-", Type(e, std::string(26, 'a') + std::string(22, 'b')));
    EXPECT_EQ(47, e.GetLength());
    EXPECT_EQ(47, e.GetCursorPos());
    EXPECT_EQ('b', e.GetRawContent()[46]);
    // inserting in the middle of a full line changes nothing either
    e.SetCursorPos(3);
    EXPECT_FALSE(e.InsertChar('x'));
    EXPECT_EQ(std::string(26, 'a') + std::string(21, 'b'), e.GetContent().Get());
    // overwriting needs no room, except at the end
    e.SetOverwrite(true);
    EXPECT_TRUE(e.InsertChar('x'));
    EXPECT_EQ("aaax", std::string(e.GetContent().Get()).substr(0, 4));
    e.CursorEnd();
    EXPECT_FALSE(e.InsertChar('y'));
    EXPECT_EQ(47, e.GetLength());
}

TEST(EditLine, EditingAndFilters)
{
    const struct
    {
        bool fileNameChars;
        bool overwrite;
        const char* start;
        int cursor;
        const char* typed;
        const char* took;
        const char* result;
    } cases[] = {
        { false, false, "", 0, "ab\x1f" "c", "++-+", "abc" },
        { false, false, "held", 2, "XY", "++", "heXYld" },
        { false, true, "held", 2, "XYZ", "+++", "heXYZ" },
        { true, false, "", 0, " a b", "-+++", "a b" },
        { true, false, "", 0, "\\/:*?\"<>|.x", "----------+", "x" },
        { false, false, "", 0, " .:", "+++", " .:" },
    };
    for (const auto& c : cases)
    {
        zEditLine e(16);
        e.SetContent(zString(c.start));
        e.SetCursorPos(c.cursor);
        e.SetFileNameChars(c.fileNameChars);
        e.SetOverwrite(c.overwrite);
        EXPECT_EQ(c.took, Type(e, c.typed)) << c.start << "|" << c.typed;
        EXPECT_STREQ(c.result, e.GetContent().Get()) << c.start << "|" << c.typed;
    }

    zEditLine e(16);
    e.SetContent(zString("abcd"));
    e.DeleteLeft();   // at 0: nothing
    e.CursorEnd();
    e.DeleteRight();  // at the end: nothing
    e.DeleteLeft();
    EXPECT_STREQ("abc", e.GetContent().Get());
    e.SetCursorPos(1);
    e.DeleteRight();
    EXPECT_STREQ("ac", e.GetContent().Get());
    e.CursorLeft();
    e.CursorLeft();
    EXPECT_EQ(0, e.GetCursorPos());
    e.CursorRight();
    e.CursorRight();
    e.CursorRight();
    EXPECT_EQ(2, e.GetCursorPos());
    EXPECT_DEATH(e.SetCursorPos(3), "pos <= this->GetMaxValidCursorPos");
}

TEST(EditLine, CodePageAtTheBoundary)
{
    zEditLine e(8);
    // UTF-8 in, one Windows-1252 byte per character inside
    e.SetContent(zString("\xc3\xa4" "b\xe2\x82\xac"));
    EXPECT_EQ(3, e.GetLength());
    EXPECT_EQ('\xe4', e.GetRawContent()[0]);
    EXPECT_EQ('\x80', e.GetRawContent()[2]);
    EXPECT_STREQ("\xc3\xa4" "b\xe2\x82\xac", e.GetContent().Get());
    e.CursorEnd();
    EXPECT_EQ(6, e.GetCursorPosUtf8());
    e.SetCursorPos(1);
    EXPECT_EQ(2, e.GetCursorPosUtf8());
    e.SetCursorPos(0);
    EXPECT_EQ(0, e.GetCursorPosUtf8());
    // a typed byte of the code page reads back as UTF-8
    e.CursorEnd();
    EXPECT_TRUE(e.InsertChar(0xfc));
    EXPECT_STREQ("\xc3\xa4" "b\xe2\x82\xac\xc3\xbc", e.GetContent().Get());
    // texts longer than the buffer are cut, the cursor goes to 0
    e.SetContent(zString("0123456789"));
    EXPECT_STREQ("0123456", e.GetContent().Get());
    EXPECT_EQ(0, e.GetCursorPos());
    e.SetContent(zString());
    EXPECT_TRUE(e.IsEmpty());
    // raw bytes are cut too and stay terminated
    e.SetContent("abcdefghijkl");
    EXPECT_EQ(7, e.GetLength());
    EXPECT_STREQ("abcdefg", e.GetRawContent());
    EXPECT_DEATH(e.SetContent((const char*)0), "str");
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
