//------------------------------------------------------------------------------
//  wholefile.cc
//------------------------------------------------------------------------------
#include "foundation/io/wholefile.h"
#include "foundation/core/debug.h"
#include "foundation/io/console.h"
#include "foundation/io/stream.h"
#include "platform/file/atomicfile.h"
#include "platform/file/file.h"

#include <cstdio>

namespace IO
{
namespace
{
// one read call never asks for more, whatever the source's count type
const int64_t MaxChunk = int64_t(1) << 30;

void
PrintLine(const std::string& line)
{
    // Lines may be due before the console exists or after it is gone; they then go to standard
    // error. The text is passed as an argument, not as the format, so a percent sign in a file
    // name is printed as it is.
    if (Console::HasInstance())
    {
        z_printf("%s\n", line.c_str());
    }
    else
    {
        fprintf(stderr, "%s\n", line.c_str());
    }
}

// Reads through a handle it does not own: whoever opened the handle closes it, after the source's
// last use.
class PlainSource : public WholeFileSource
{
public:
    explicit PlainSource(Platform::FileHandle* h) : handle(h) {}
    int64_t Size() override { return Platform::FileSize(this->handle); }
    int64_t Read(void* buf, int64_t numBytes) override { return Platform::FileRead(this->handle, buf, numBytes); }

private:
    Platform::FileHandle* handle;
};

// The same for a stream, which stays the caller's and must outlive this object.
class StreamSource : public WholeFileSource
{
public:
    explicit StreamSource(Stream* s) : stream(s) {}
    int64_t Size() override { return this->stream->GetSize(); }
    int64_t Read(void* buf, int64_t numBytes) override { return this->stream->Read(buf, numBytes); }

private:
    Stream* stream;
};
} // namespace

//------------------------------------------------------------------------------
std::string
WholeFileReason(int64_t size, const FileKind& kind)
{
    char line[256];
    // A negative size needs its own test, as it would pass the comparison with the bound below.
    if (size < 0)
    {
        snprintf(line, sizeof(line), "the size of the %s cannot be read", kind.name);
    }
    else if (size > kind.maxBytes)
    {
        snprintf(line, sizeof(line), "it holds %lld bytes, more than the %lld a %s may hold", (long long)size,
                 (long long)kind.maxBytes, kind.name);
    }
    else
    {
        // The empty string means "fits"; WholeFileRefusal and WholeFileFits rely on that.
        return std::string();
    }
    return line;
}

std::string
WholeFileRefusal(const char* name, int64_t size, const FileKind& kind)
{
    const std::string reason = WholeFileReason(size, kind);
    if (reason.empty())
    {
        return reason;
    }
    return "'" + std::string(Core::QuotedText(name).Get()) + "' refused: " + reason;
}

//------------------------------------------------------------------------------
bool
WholeFileFits(const char* name, int64_t size, const FileKind& kind)
{
    std::string why = WholeFileRefusal(name, size, kind);
    if (!why.empty())
    {
        PrintLine(why);
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    The size is tested before anything is allocated; the file is then read
    to its reported size and no further, so a file that grows while it is
    read still fits its block.
*/
bool
ReadWholeFile(const char* name, WholeFileSource& source, const FileKind& kind, std::string& bytes, std::string* why)
{
    // Cleared before any test, so a refusal never leaves the caller with old content.
    bytes.clear();
    // The size is asked for once; the test, the allocation and the loop all use this one value.
    const int64_t size = source.Size();
    if (!WholeFileFits(name, size, kind))
    {
        if (why)
        {
            *why = WholeFileReason(size, kind);
        }
        return false;
    }
    // The cast comes after the bound test, which has also ruled out negative sizes. With size 0
    // the loop is skipped and the read succeeds with empty bytes.
    bytes.resize((size_t)size);
    int64_t have = 0;
    while (have < size)
    {
        // A source may return less than it was asked for; the loop then asks for the rest. With
        // 1.5 GiB left it asks for 1 GiB.
        const int64_t want = (size - have) < MaxChunk ? (size - have) : MaxChunk;
        const int64_t got = source.Read(&bytes[(size_t)have], want);
        // The end of the data and a read error both stop the loop; the count below tells whether
        // anything is lacking.
        if (got <= 0)
        {
            break;
        }
        have += got;
    }
    if (have != size)
    {
        char line[1024];
        snprintf(line, sizeof(line), "the %s reads %lld of its %lld bytes", kind.name, (long long)have, (long long)size);
        PrintLine("'" + std::string(Core::QuotedText(name).Get()) + "' refused: " + line);
        if (why)
        {
            *why = line;
        }
        // The part that was read is dropped, so callers never see a truncated file.
        bytes.clear();
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
bool
ReadWholeFile(const char* path, const FileKind& kind, std::string& bytes)
{
    bytes.clear();
    // These cases return false without a line. The null test has to come before the pointer is
    // read.
    if (0 == path || 0 == *path || Platform::PathIsDirectory(path))
    {
        return false;
    }
    Platform::FileHandle* h = Platform::FileOpen(path, Platform::FileReadAccess, Platform::FileSequential);
    if (0 == h)
    {
        return false;
    }
    PlainSource source(h);
    // The result is kept so that the handle is closed on success and failure alike.
    bool ok = ReadWholeFile(path, source, kind, bytes);
    Platform::FileClose(h);
    return ok;
}

//------------------------------------------------------------------------------
bool
ReadWholeStream(Stream* stream, const FileKind& kind, std::string& bytes)
{
    z_assert(0 != stream);
    z_assert(stream->IsOpen());
    // The stream may have been read before. Its old position is not restored afterwards.
    stream->Seek(0, Stream::Begin);
    StreamSource source(stream);
    // The log form keeps the query's "pwd" value out of a printed refusal. The string is held in a
    // local because the pointer passed below points into it.
    const Util::String name = stream->GetURI().IsValid() ? stream->GetURI().AsLogString() : Util::String("a stream");
    return ReadWholeFile(name.AsCString(), source, kind, bytes);
}

//------------------------------------------------------------------------------
bool
CopyWholeFile(const char* from, const char* to, const FileKind& kind, std::string* why)
{
    std::string reason;
    // Stays negative unless the copy was refused for its size, which tells that case from the
    // other failures.
    int64_t refusedSize = -1;
    if (Platform::AtomicFile::CopyWhole(from, to, kind.maxBytes, &reason, &refusedSize))
    {
        return true;
    }
    if (refusedSize >= 0)
    {
        // Replaces the reason given by the copy, so that copies and reads are refused in the same
        // words. For other failures that reason is kept.
        reason = WholeFileRefusal(from, refusedSize, kind);
    }
    if (why)
    {
        *why = reason;
    }
    return false;
}
} // namespace IO
