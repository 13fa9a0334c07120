//------------------------------------------------------------------------------
//  zfile.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zfile.h"
#include "engine/kernel/zfileserver2.h"
#include "foundation/memory/memory.h"
#include "platform/file/file.h"
#include <cstring>
#include <algorithm>
#include <vector>

//------------------------------------------------------------------------------
zFile::zFile() :
    isOpen(false),
    handle(0)
{
}

//------------------------------------------------------------------------------
zFile::~zFile()
{
    // During destruction this reaches zFile's own Close, not an override. A subclass with its own
    // Close has to call it from its own destructor.
    if (this->IsOpen())
    {
        this->Close();
    }
}

//------------------------------------------------------------------------------
bool
zFile::ParseAccessMode(const char* mode, bool& read, bool& write)
{
    // The letters add up in any order: "rb" gives read, "wr" gives both, "b" or an empty mode
    // gives false. After a false the two outputs mean nothing, since "rx" has already set read.
    read = write = false;
    for (const char* p = mode; *p; p++)
    {
        switch (*p)
        {
            case 'r': case 'R': read = true; break;
            case 'w': case 'W': write = true; break;
            case 'b': case 'B': case 't': case 'T': break;
            default: return false;
        }
    }
    return read || write;
}

//------------------------------------------------------------------------------
bool
zFile::Exists(const zString& fileName) const
{
    z_assert(fileName.IsValid());
    zString p = zFileServer2::Instance()->ManglePath(fileName);
    // A folder never counts as an existing file, just as Open refuses one.
    return Platform::PathIsFile(p.Get()) && !Platform::PathIsDirectory(p.Get());
}

//------------------------------------------------------------------------------
bool
zFile::Open(const zString& fileName, const zString& accessMode)
{
    z_assert(!this->IsOpen());
    z_assert(fileName.IsValid());
    z_assert(accessMode.IsValid());
    bool read, write;
    if (!ParseAccessMode(accessMode.Get(), read, write))
    {
        return false;
    }
    // The expanded path is kept because GetLastWriteTime asks by path, not by handle.
    this->path = zFileServer2::Instance()->ManglePath(fileName);
    if (Platform::PathIsDirectory(this->path.Get()))
    {
        return false;
    }
    // Reading alone is the default. A file that does not exist is not created for it, so the open
    // below fails and returns false.
    int access = Platform::FileReadAccess;
    if (write && read)
    {
        // created always: empty it first, then open for both
        Platform::FileHandle* h = Platform::FileOpen(this->path.Get(), Platform::FileWriteAccess, Platform::FileRandom);
        if (0 == h)
        {
            return false;
        }
        Platform::FileClose(h);
        // The first handle served only to create or empty the file; the one kept comes from the
        // open below.
        access = Platform::FileReadWriteAccess;
    }
    else if (write)
    {
        access = Platform::FileWriteAccess;
    }
    this->handle = Platform::FileOpen(this->path.Get(), access, Platform::FileRandom);
    if (0 == this->handle)
    {
        return false;
    }
    // Set only once there is a handle, so the methods that assert IsOpen can use it without a test
    // of their own.
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
void
zFile::Close()
{
    z_assert(this->IsOpen());
    if (this->handle)
    {
        Platform::FileClose(this->handle);
        this->handle = 0;
    }
    this->isOpen = false;
}

//------------------------------------------------------------------------------
int
zFile::Write(const void* buffer, int numBytes)
{
    z_assert(this->IsOpen());
    if (numBytes <= 0)
    {
        return 0;
    }
    // All or nothing: the result is numBytes or 0, never a part, so callers compare it with the
    // length they asked for.
    return Platform::FileWrite(this->handle, buffer, numBytes) ? numBytes : 0;
}

//------------------------------------------------------------------------------
int
zFile::Read(void* buffer, int numBytes)
{
    z_assert(this->IsOpen());
    if (numBytes <= 0)
    {
        return 0;
    }
    int64_t n = Platform::FileRead(this->handle, buffer, numBytes);
    // A read error gives 0, the same as the end of the file. The cast loses nothing, as no more
    // than an int's worth was asked for.
    return n < 0 ? 0 : (int)n;
}

//------------------------------------------------------------------------------
int64_t
zFile::Tell() const
{
    z_assert(this->IsOpen());
    return Platform::FileTell(this->handle);
}

//------------------------------------------------------------------------------
bool
zFile::Seek(int64_t byteOffset, int origin)
{
    z_assert(this->IsOpen());
    int o;
    // The class's own origins are mapped to the platform's values. An unknown origin returns false
    // before the position is touched.
    switch (origin)
    {
        case CURRENT: o = Platform::FileSeekCurrent; break;
        case START: o = Platform::FileSeekBegin; break;
        case END: o = Platform::FileSeekEnd; break;
        default: return false;
    }
    return Platform::FileSeek(this->handle, byteOffset, o);
}

//------------------------------------------------------------------------------
bool
zFile::Eof() const
{
    z_assert(this->IsOpen());
    // True as soon as the position reaches the size, without a read having to fail first. An empty
    // file is at its end right after Open.
    return Platform::FileTell(this->handle) >= Platform::FileSize(this->handle);
}

//------------------------------------------------------------------------------
int64_t
zFile::GetSize() const
{
    z_assert(this->IsOpen());
    return Platform::FileSize(this->handle);
}

//------------------------------------------------------------------------------
zFileTime
zFile::GetLastWriteTime() const
{
    z_assert(this->IsOpen());
    uint64_t t = 0;
    if (!Platform::PathGetWriteTime(this->path.Get(), &t))
    {
        return 0;
    }
    return t;
}

//------------------------------------------------------------------------------
// Copied in blocks, so the other file's size decides no allocation; a
// short read or write, or the kind's bound, ends the copy, and the count
// tells how far it came.
int64_t
zFile::AppendFile(zFile* other, const IO::FileKind& kind)
{
    z_assert(other);
    const int BlockSize = 1 << 20;
    std::vector<char> buffer(BlockSize);
    int64_t numBytes = 0;
    int got;
    // The bound is tested first, so the size asked for is above 0, and the smaller of block and
    // remainder keeps within it. With a bound of 1572864 the loop asks for 1048576 bytes, then
    // 524288, then stops.
    while ((numBytes < kind.maxBytes) &&
           ((got = other->Read(buffer.data(), (int)std::min<int64_t>(BlockSize, kind.maxBytes - numBytes))) > 0))
    {
        const int put = this->Write(buffer.data(), got);
        // Write returns 0 on failure, so a failed block adds nothing to the count.
        numBytes += put;
        if (put != got)
        {
            break;
        }
    }
    return numBytes;
}

//------------------------------------------------------------------------------
bool
zFile::PutS(const char* str)
{
    z_assert(0 != str);
    int len = (int)strlen(str);
    // An empty text succeeds: Write returns 0 for it, which equals its length.
    return this->Write(str, len) == len;
}

//------------------------------------------------------------------------------
bool
zFile::PutS(const zString& str)
{
    z_assert(this->IsOpen());
    int len = str.Length();
    return this->Write(str.Get(), len) == len;
}

//------------------------------------------------------------------------------
bool
zFile::GetS(char* buf, int bufSize)
{
    z_assert(this->IsOpen());
    z_assert(buf);
    z_assert(bufSize > 1);
    if (this->Eof())
    {
        return false;
    }
    int64_t start = this->Tell();
    int maxLen = bufSize - 1;
    // The line is read in blocks of up to 256 bytes instead of byte by byte; what lies beyond the
    // line feed is given back by a seek.
    int chunk = maxLen < 256 ? maxLen : 256;
    int numRead = 0;
    int i = 0;
    for (; i < maxLen; i++)
    {
        // A new block is due each time the scan has used up the last one. With bufSize 600 the
        // reads ask for 256, 256 and 87 bytes, which leaves room for the terminator.
        if (0 == (i % chunk))
        {
            if (this->Eof())
            {
                break;
            }
            int want = (maxLen - i) < chunk ? (maxLen - i) : chunk;
            int got = this->Read(buf + numRead, want);
            numRead += got;
        }
        // The scan has caught up with the bytes read, so the file ended without a line feed or a
        // read fell short; what is there becomes the line.
        if (i >= numRead)
        {
            break;
        }
        if ('\n' == buf[i])
        {
            // Back to the byte after the line feed, or the next call would miss the rest of the
            // block. A line starting at 100 with its feed at index 4 continues at 105.
            this->Seek(start + i + 1, START);
            break;
        }
    }
    // Overwrites the line feed or follows the last byte; i is at most bufSize - 1. A longer line
    // comes back in pieces over several calls, and a carriage return before the feed stays in the
    // text.
    buf[i] = 0;
    return true;
}
