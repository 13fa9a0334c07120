//------------------------------------------------------------------------------
//  zeditline.cc
//------------------------------------------------------------------------------
#include "engine/util/zeditline.h"
#include <cstring>
#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"
#include "platform/codepage.h"

//------------------------------------------------------------------------------
zEditLine::zEditLine(int s) :
    size(s),
    buffer(0),
    cursor(0),
    overwrite(false),
    fileNameChars(false)
{
    z_assert(s > 0);
    this->buffer = (char*)Memory::Alloc(Memory::ObjectArrayHeap, (size_t)s);
    memset(this->buffer, 0, (size_t)s);
}

zEditLine::~zEditLine()
{
    Memory::Free(Memory::ObjectArrayHeap, this->buffer);
}

//------------------------------------------------------------------------------
int
zEditLine::GetMaxValidCursorPos() const
{
    return (int)strnlen(this->buffer, (size_t)this->size);
}

void
zEditLine::CursorLeft()
{
    if (this->cursor > 0)
    {
        this->cursor--;
    }
}

void
zEditLine::CursorRight()
{
    if (this->cursor < this->GetMaxValidCursorPos())
    {
        this->cursor++;
    }
}

void
zEditLine::CursorEnd()
{
    this->cursor = this->GetMaxValidCursorPos();
}

void
zEditLine::DeleteLeft()
{
    if (this->cursor > 0)
    {
        this->cursor--;
        this->DeleteRight();
    }
}

void
zEditLine::DeleteRight()
{
    int len = this->GetMaxValidCursorPos();
    if (this->cursor < len)
    {
        // the terminator moves along
        memmove(this->buffer + this->cursor, this->buffer + this->cursor + 1, (size_t)(len - this->cursor));
    }
}

//------------------------------------------------------------------------------
zString
zEditLine::GetContent() const
{
    zString s(this->buffer);
    s.ANSItoUTF8();
    return s;
}

int
zEditLine::GetCursorPosUtf8() const
{
    if (this->cursor <= 0 || this->cursor >= this->size || this->IsEmpty())
    {
        return 0;
    }
    int n = 0;
    for (int i = 0; i < this->cursor; i++)
    {
        // every byte above 0x7F is one character of two or three UTF-8 bytes
        unsigned char c = (unsigned char)this->buffer[i];
        char utf8[8];
        n += (c < 0x80) ? 1 : (int)Platform::AnsiToUtf8((const char*)&c, 1, utf8, sizeof(utf8));
    }
    return n;
}

//------------------------------------------------------------------------------
bool
zEditLine::InsertChar(unsigned char c)
{
    if (c < 32)
    {
        return false;
    }
    if (this->fileNameChars)
    {
        if (strchr("\\/:*?\"<>|.", c) || (' ' == c && 0 == this->cursor))
        {
            return false;
        }
    }
    const int len = this->GetMaxValidCursorPos();
    const bool replaces = this->overwrite && this->cursor < len;
    if (!replaces && len >= this->size - 1)
    {
        // no room: the text stays as it is
        return false;
    }
    if (!replaces)
    {
        memmove(this->buffer + this->cursor + 1, this->buffer + this->cursor, (size_t)(len - this->cursor + 1));
    }
    this->buffer[this->cursor] = (char)c;
    if (this->cursor < this->size - 1)
    {
        this->cursor++;
    }
    this->buffer[this->size - 1] = 0;
    return true;
}

//------------------------------------------------------------------------------
void
zEditLine::SetContent(const zString& text)
{
    memset(this->buffer, 0, (size_t)this->size);
    if (text.IsValid())
    {
        zString ansi(text);
        ansi.UTF8toANSI();
        strncpy(this->buffer, ansi.Get(), (size_t)(this->size - 1));
    }
    this->cursor = 0;
}

void
zEditLine::SetContent(const char* raw)
{
    z_assert_as(0 != raw, "str");
    memset(this->buffer, 0, (size_t)this->size);
    strncpy(this->buffer, raw, (size_t)(this->size - 1));
    this->cursor = 0;
}

void
zEditLine::SetCursorPos(int pos)
{
    z_assert((pos >= 0) && (pos <= this->GetMaxValidCursorPos()));
    this->cursor = pos;
}
