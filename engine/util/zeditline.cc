//------------------------------------------------------------------------------
//  zeditline.cc
//------------------------------------------------------------------------------
#include "engine/util/zeditline.h"
#include <cstring>
#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"
#include "platform/codepage.h"

//------------------------------------------------------------------------------
zEditLine::zEditLine(int size) :
    bufferSize(size),
    buffer(0),
    cursorPos(0),
    overstrike(false),
    fileMode(false)
{
    // The size includes the terminating zero, so 8 bytes hold 7 characters. At least one byte is
    // needed, as the methods rely on the last one being zero.
    z_assert(size > 0);
    this->buffer = (char*)Memory::Alloc(Memory::ObjectArrayHeap, (size_t)size);
    memset(this->buffer, 0, (size_t)size);
}

zEditLine::~zEditLine()
{
    Memory::Free(Memory::ObjectArrayHeap, this->buffer);
}

//------------------------------------------------------------------------------
void
zEditLine::SetContent(const char* str)
{
    z_assert_as(0 != str, "str");
    memset(this->buffer, 0, (size_t)this->bufferSize);
    // strncpy writes no terminator when the text is too long; copying one byte less than the
    // buffer leaves the last zero from memset in place.
    strncpy(this->buffer, str, (size_t)(this->bufferSize - 1));
    this->cursorPos = 0;
}

void
zEditLine::SetContentUTF8(const zString& text)
{
    memset(this->buffer, 0, (size_t)this->bufferSize);
    this->cursorPos = 0;
    if (text.IsEmpty())
    {
        return;
    }
    const size_t srcLen = (size_t)text.Length();
    char* ansi = (char*)Memory::Alloc(Memory::ScratchHeap, srcLen + 1);
    Platform::Utf8ToAnsi(text.Get(), srcLen, ansi, srcLen + 1);
    // The cut is made after the conversion and so counts ANSI bytes; a text that is too long in
    // UTF-8 may still fit.
    strncpy(this->buffer, ansi, (size_t)(this->bufferSize - 1));
    Memory::Free(Memory::ScratchHeap, ansi);
}

zString
zEditLine::GetContentUTF8() const
{
    zString s(this->buffer);
    s.ANSItoUTF8();
    return s;
}

int
zEditLine::GetCursorPosUTF8() const
{
    if (this->cursorPos <= 0 || this->cursorPos >= this->bufferSize || this->IsEmpty())
    {
        return 0;
    }
    const int n = this->cursorPos < this->GetMaxValidCursorPos() ? this->cursorPos : this->GetMaxValidCursorPos();
    // One ANSI character can take up to three bytes in UTF-8, as the euro sign does, so 2
    // characters need 7 bytes with the terminator. Only the length is used: behind a single "ü"
    // the cursor is at 1 here and at 2 in UTF-8.
    const size_t size = 3 * (size_t)n + 1;
    char* utf8 = (char*)Memory::Alloc(Memory::ScratchHeap, size);
    const size_t len = Platform::AnsiToUtf8(this->buffer, (size_t)n, utf8, size);
    Memory::Free(Memory::ScratchHeap, utf8);
    return (int)len;
}

//------------------------------------------------------------------------------
int
zEditLine::GetMaxValidCursorPos() const
{
    return (int)strnlen(this->buffer, (size_t)this->bufferSize);
}

void
zEditLine::SetCursorPos(int pos)
{
    // The position behind the last character is valid too: "abc" allows 0 to 3.
    z_assert((pos >= 0) && (pos <= this->GetMaxValidCursorPos()));
    this->cursorPos = pos;
}

void
zEditLine::CursorEnd()
{
    this->cursorPos = this->GetMaxValidCursorPos();
}

void
zEditLine::CursorLeft()
{
    if (this->cursorPos > 0)
    {
        this->cursorPos--;
    }
}

void
zEditLine::CursorRight()
{
    const int len = this->GetMaxValidCursorPos();
    if (++this->cursorPos > len)
    {
        this->cursorPos = len;
    }
}

void
zEditLine::WordLeft()
{
    const int len = this->GetMaxValidCursorPos();
    // Starts on the character left of the cursor. In "ab cd" with the cursor at 5, c begins at 4,
    // runs down to the blank at 2 and is raised to 3, the start of "cd". Blanks directly left of
    // the cursor are skipped first.
    int c = (this->cursorPos < len ? this->cursorPos : len) - 1;
    while (c >= 0 && ' ' == this->buffer[c])
    {
        c--;
    }
    c--;
    while (c >= 0 && ' ' != this->buffer[c])
    {
        c--;
    }
    c++;
    // At the start of the text, or with only blanks to the left, c ends at -1.
    this->cursorPos = c < 0 ? 0 : c;
}

void
zEditLine::WordRight()
{
    const int len = this->GetMaxValidCursorPos();
    int c = this->cursorPos + 1;
    while (c < len && ' ' == this->buffer[c])
    {
        c++;
    }
    c++;
    while (c < len && ' ' != this->buffer[c])
    {
        c++;
    }
    c++;
    while (c < len && ' ' == this->buffer[c])
    {
        c++;
    }
    // The steps outside the loops can carry c past the end: for "ab" with the cursor at 0 it
    // reaches 3 and is set back to 2.
    this->cursorPos = c > len ? len : c;
}

//------------------------------------------------------------------------------
void
zEditLine::Delete()
{
    if (this->cursorPos >= 0 && this->cursorPos < this->GetMaxValidCursorPos())
    {
        // The ranges overlap, hence memmove. With 8 bytes and the cursor at 2, bytes 3 to 7 move
        // to 2 to 6, terminator included.
        memmove(this->buffer + this->cursorPos, this->buffer + this->cursorPos + 1,
                (size_t)(this->bufferSize - this->cursorPos - 1));
        this->buffer[this->bufferSize - 1] = 0;
    }
}

void
zEditLine::Backspace()
{
    if (this->cursorPos > 0)
    {
        this->cursorPos--;
        this->Delete();
    }
}

void
zEditLine::DeleteLeftUntil(const char* separators)
{
    z_assert_as(0 != separators, "separators");
    // strchr also finds the terminating zero of separators, so a zero byte left of the cursor
    // would count as a separator and stop the loop at once.
    if (this->cursorPos > this->GetMaxValidCursorPos())
    {
        this->cursorPos = this->GetMaxValidCursorPos();
    }
    // The separator itself stays: "cd home/x" with "/" and the cursor at the end becomes "cd
    // home/".
    while (this->cursorPos > 0 && !strchr(separators, this->buffer[this->cursorPos - 1]))
    {
        this->Backspace();
    }
}

//------------------------------------------------------------------------------
bool
zEditLine::IsValidChar(unsigned char c) const
{
    // The test for 0 is needed because strchr finds the string's own terminator; a zero is then
    // refused below like the other control characters.
    if (this->fileMode && strchr("\"*./:<>?|\\", c) && 0 != c)
    {
        return false;
    }
    return c >= 32;
}

bool
zEditLine::InsertChar(unsigned char c)
{
    if (!this->IsValidChar(c) || (this->fileMode && ' ' == c && 0 == this->cursorPos))
    {
        return false;
    }
    const int last = this->bufferSize - 1;
    const int len = this->GetMaxValidCursorPos();
    if (this->cursorPos < 0 || this->cursorPos > len)
    {
        // an owner wrote a cursor outside the text
        this->cursorPos = this->cursorPos < 0 ? 0 : len;
    }
    const int at = this->cursorPos;
    // With 4 bytes holding "abc", inserting x at 1 moves "bc" up by one; c lands on the last byte,
    // which is zeroed below, and "axb" remains.
    if (!this->overstrike)
    {
        // the byte at the end falls out of the buffer
        memmove(this->buffer + at + 1, this->buffer + at, (size_t)(last - at));
    }
    else if (0 == this->buffer[at] && at < last)
    {
        // The new character replaces the terminator, so the next byte has to become the new one.
        this->buffer[at + 1] = 0;
    }
    this->buffer[at] = (char)c;
    if (++this->cursorPos >= last)
    {
        this->cursorPos = last;
    }
    this->buffer[last] = 0;
    // At the last byte the character has just been overwritten by the terminator, so nothing was
    // inserted. A character pushed out at the end still counts as success.
    return at < last;
}

void
zEditLine::InsertString(const char* str)
{
    z_assert_as(0 != str, "str");
    for (; *str; str++)
    {
        // The result is ignored: refused characters are left out and the rest still goes in.
        this->InsertChar((unsigned char)*str);
    }
}

zString
zEditLine::GetWordLeft() const
{
    int end = this->cursorPos < this->GetMaxValidCursorPos() ? this->cursorPos : this->GetMaxValidCursorPos();
    int start = end;
    // With the cursor behind "open te" this yields "te"; directly after a blank the result is
    // empty.
    while (start > 0 && ' ' != this->buffer[start - 1])
    {
        start--;
    }
    zString s;
    if (end > start)
    {
        s.Set(this->buffer + start, end - start);
    }
    return s;
}

void
zEditLine::Clear()
{
    memset(this->buffer, 0, (size_t)this->bufferSize);
    this->cursorPos = 0;
}

//------------------------------------------------------------------------------
void
zTabComplete::SetPrefix(const zString& str)
{
    this->prefix = str;
    // A new prefix starts the cycle again at the first candidate.
    this->nextIndex = 0;
}

void
zTabComplete::ClearCandidates()
{
    this->candidates.Clear();
    this->nextIndex = 0;
}

void
zTabComplete::AddCandidate(const zString& str)
{
    z_assert_as(!str.IsEmpty(), "!str.IsEmpty()");
    this->candidates.Append(str);
}

bool
zTabComplete::Matches(const zString& candidate) const
{
    const int n = this->prefix.Length();
    if (0 == n)
    {
        return true;
    }
    if (candidate.Length() < n)
    {
        return false;
    }
    // Compares bytes, so upper and lower case differ.
    return 0 == strncmp(candidate.Get(), this->prefix.Get(), (size_t)n);
}

zString
zTabComplete::GetNextCandidate()
{
    // Resumes behind the last match and wraps around. With "set", "sel", "get" and the prefix "se"
    // the calls give "set", "sel" and then "set" again, as index 2 does not match.
    const int start = this->nextIndex;
    const int num = this->candidates.Size();
    for (int i = start; i < num; i++)
    {
        if (this->Matches(this->candidates[i]))
        {
            this->nextIndex = i + 1;
            return this->candidates[i];
        }
    }
    for (int i = 0; i < start && i < num; i++)
    {
        if (this->Matches(this->candidates[i]))
        {
            this->nextIndex = i + 1;
            return this->candidates[i];
        }
    }
    // Without a match the caller gets its prefix back and nextIndex stays as it was.
    return this->prefix;
}
