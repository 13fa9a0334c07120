#pragma once
//------------------------------------------------------------------------------
/**
    @class zEditLine

    A one-line edit buffer: a fixed number of bytes (the terminator
    included) holding a text in the ANSI code page (Windows-1252), a cursor
    from 0 to the text length, an overstrike mode and a filter that keeps
    characters out that file names cannot carry. The UTF-8 operations
    convert at this boundary.

    A full buffer keeps its size: a character inserted in the middle pushes
    the last one out, one typed at the end is dropped. Every move of bytes
    stays inside the buffer and the last byte is always 0.

    @class zTabComplete

    A prefix and a list of candidate words; each GetNextCandidate hands out
    the next candidate that starts with the prefix, wrapping round to the
    first, or the prefix itself when none does.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

class zEditLine
{
public:
    /// size in bytes, terminator included (at least 1)
    explicit zEditLine(int size);
    ~zEditLine();
    zEditLine(const zEditLine&) = delete;
    zEditLine& operator=(const zEditLine&) = delete;

    /// raw code-page bytes, cut to size - 1; cursor to 0
    void SetContent(const char* str);
    /// a UTF-8 text, converted and cut to size - 1 bytes; cursor to 0
    void SetContentUTF8(const zString& text);
    /// the raw bytes, always terminated
    const char* GetContent() const { return this->buffer; }
    /// the text as UTF-8
    zString GetContentUTF8() const;
    /// UTF-8 bytes of the text before the cursor
    int GetCursorPosUTF8() const;

    /// the text length in bytes
    int GetMaxValidCursorPos() const;
    /// 0 to the text length; anything else is fatal
    void SetCursorPos(int pos);
    int GetCursorPos() const { return this->cursorPos; }
    void CursorHome() { this->cursorPos = 0; }
    void CursorEnd();
    void CursorLeft();
    void CursorRight();
    /// to the start of the word left of the cursor
    void WordLeft();
    /// to the start of the next word
    void WordRight();

    /// the byte at the cursor removed; nothing at the end of the text
    void Delete();
    /// cursor one back and the byte there removed; nothing at 0
    void Backspace();
    /// deletes left of the cursor up to (not including) one of the separators
    void DeleteLeftUntil(const char* separators);

    /// whether the character passes the filter (control bytes and, in file
    /// mode, the characters file names cannot carry are refused)
    bool IsValidChar(unsigned char c) const;
    /// inserts or overwrites at the cursor; true when the text changed
    bool InsertChar(unsigned char c);
    void InsertString(const char* str);
    /// the characters from after the last blank before the cursor up to it
    zString GetWordLeft() const;

    void Clear();
    bool IsEmpty() const { return 0 == this->buffer[0]; }
    int GetBufferSize() const { return this->bufferSize; }
    void SetOverstrike(bool b) { this->overstrike = b; }
    bool GetOverstrike() const { return this->overstrike; }
    void ToggleOverstrike() { this->overstrike = !this->overstrike; }
    void SetFileMode(bool b) { this->fileMode = b; }
    bool GetFileMode() const { return this->fileMode; }

private:
    int bufferSize;
    char* buffer;
    int cursorPos;
    bool overstrike;
    bool fileMode;
};

class zTabComplete
{
public:
    /// sets the text to complete and restarts the cycle
    void SetPrefix(const zString& str);
    const zString& GetPrefix() const { return this->prefix; }
    void ClearCandidates();
    /// appends a candidate; an empty one is fatal
    void AddCandidate(const zString& str);
    int GetNumCandidates() const { return this->candidates.Size(); }
    /// whether the candidate starts with the prefix (always for an empty prefix)
    bool Matches(const zString& candidate) const;
    /// the next matching candidate in list order, wrapping round; the prefix
    /// when none matches
    zString GetNextCandidate();

private:
    zString prefix;
    Util::Array<zString> candidates;
    int nextIndex = 0;
};
