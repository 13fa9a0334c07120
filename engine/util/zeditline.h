#pragma once
//------------------------------------------------------------------------------
/**
    @class zEditLine

    A one-line edit buffer: a fixed number of bytes (the terminator
    included) holding a text in the ANSI code page (Windows-1252), a cursor
    from 0 to the text length, an overwrite mode and a filter that keeps
    characters out that file names cannot carry. Texts go in and out as
    UTF-8 and are converted at this boundary.

    A full buffer refuses further characters (InsertChar answers false)
    instead of pushing the last one out; the buffer is always terminated.
*/
#include "engine/util/zstring.h"

class zEditLine
{
public:
    /// size in bytes, terminator included (at least 1)
    explicit zEditLine(int size);
    ~zEditLine();
    zEditLine(const zEditLine&) = delete;
    zEditLine& operator=(const zEditLine&) = delete;

    void CursorLeft();
    void CursorRight();
    void CursorEnd();
    /// cursor one back and the byte there deleted; nothing at 0
    void DeleteLeft();
    /// the byte at the cursor deleted; nothing at the end of the text
    void DeleteRight();
    /// the text as UTF-8
    zString GetContent() const;
    /// the raw bytes, always terminated
    const char* GetRawContent() const { return this->buffer; }
    /// UTF-8 bytes of the text before the cursor
    int GetCursorPosUtf8() const;
    /// true when the byte went in; refused are control bytes, bytes the
    /// file-name filter keeps out and any byte a full buffer has no room for
    bool InsertChar(unsigned char c);
    /// a UTF-8 text, cut to size - 1 bytes of the code page; cursor to 0
    void SetContent(const zString& text);
    /// raw code-page bytes, cut to size - 1; cursor to 0
    void SetContent(const char* raw);
    /// 0 to the text length; anything else is fatal
    void SetCursorPos(int pos);
    int GetCursorPos() const { return this->cursor; }
    /// the text length in bytes
    int GetMaxValidCursorPos() const;
    int GetLength() const { return this->GetMaxValidCursorPos(); }
    bool IsEmpty() const { return 0 == this->buffer[0]; }
    int GetSize() const { return this->size; }
    void SetOverwrite(bool b) { this->overwrite = b; }
    bool GetOverwrite() const { return this->overwrite; }
    void ToggleOverwrite() { this->overwrite = !this->overwrite; }
    void SetFileNameChars(bool b) { this->fileNameChars = b; }
    bool GetFileNameChars() const { return this->fileNameChars; }

private:
    int size;
    char* buffer;
    int cursor;
    bool overwrite;
    bool fileNameChars;
};
