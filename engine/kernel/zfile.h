#pragma once
//------------------------------------------------------------------------------
/**
    @class zFile

    A handle on one file of the engine. Created closed by the file server
    (zFileServer2::NewFileObject) with one holder, who releases it. Names
    may begin with assigns.

    Access modes: "r" reads an existing file; "w" creates or empties the
    file for writing; both letters give both. "b" and "t" change nothing.
    Any other letter, or a mode without "r" and "w", fails to open.
*/
#include <cstdint>
#include "engine/kernel/zrefcounted.h"
#include "engine/util/zstring.h"
#include "foundation/io/wholefile.h"

namespace Platform
{
struct FileHandle;
}

/// 100-nanosecond intervals since 1601-01-01 UTC; 0 when unknown
typedef uint64_t zFileTime;

class zFile : public zRefCounted
{
public:
    enum SeekType
    {
        CURRENT = 0,
        START = 1,
        END = 2,
    };

    zFile();
    virtual ~zFile();

    virtual bool Exists(const zString& fileName) const;
    virtual bool Open(const zString& fileName, const zString& accessMode);
    virtual void Close();
    virtual int Write(const void* buffer, int numBytes);
    virtual int Read(void* buffer, int numBytes);
    virtual int64_t Tell() const;
    virtual bool Seek(int64_t byteOffset, int origin);
    virtual bool Eof() const;
    /// 64-bit: a file past 2 GiB has a size, not a negative number
    virtual int64_t GetSize() const;
    virtual zFileTime GetLastWriteTime() const;
    /// appends the rest of another open file, at most the kind's bound of
    /// bytes; the byte count
    virtual int64_t AppendFile(zFile* other, const IO::FileKind& kind = IO::FileKinds::CopiedFile);

    /// writes the text without its terminator; no line end is added
    bool PutS(const char* str);
    bool PutS(const zString& str);
    /// reads one line without its line feed; false at the end of the file
    bool GetS(char* buf, int bufSize);
    bool IsOpen() const { return this->isOpen; }

    /// splits a mode into read and write access; false for a mode without meaning
    static bool ParseAccessMode(const char* mode, bool& read, bool& write);

protected:
    bool isOpen;
    Platform::FileHandle* handle;
    zString path;
};
