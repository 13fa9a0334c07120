//------------------------------------------------------------------------------
//  zipfilestream.cc
//------------------------------------------------------------------------------
#include "foundation/io/zipfs/zipfilestream.h"

#include "foundation/core/debug.h"
#include "foundation/io/archfs/archive.h"
#include "foundation/io/archfs/archivefilesystem.h"
#include "foundation/memory/memory.h"

namespace IO
{
// Presents one zip entry as a read-only stream by decompressing it whole into a buffer when it is
// opened. Open finds the archive and the entry from the URI, checks the recorded size, allocates
// and lets the entry fill the buffer. Reading, seeking and mapping then work on that memory alone
// and no longer need the archive or its lock. The stream owns the buffer from Open until Close,
// which is also the way out when opening fails.
ImplementClass(IO::ZipFileStream, 'ZFST', IO::Stream);

using Util::String;

ZipFileStream::ZipFileStream() : size(0), position(0), buffer(0)
{
}

ZipFileStream::~ZipFileStream()
{
    // A stream still open is closed here, which frees the buffer that the assert below expects to
    // be gone.
    if (this->IsOpen())
    {
        this->Close();
    }
    z_assert(0 == this->buffer);
}

bool ZipFileStream::CanRead() const { return true; }
bool ZipFileStream::CanWrite() const { return false; }
bool ZipFileStream::CanSeek() const { return true; }
bool ZipFileStream::CanBeMapped() const { return true; }
Stream::Size ZipFileStream::GetSize() const { return this->size; }
Stream::Position ZipFileStream::GetPosition() const { return this->position; }

//------------------------------------------------------------------------------
/**
    Fails without a message for a URI that names no archive or entry. An
    entry whose directory sizes do not fit the archive, or that does not
    decompress to its recorded size and checksum, fails with a message.
    The password is never part of a message.
*/
bool
ZipFileStream::Open()
{
    z_assert(!this->IsOpen());
    z_assert(0 == this->buffer);
    // This refusal comes before the base class is opened, so there is nothing to close.
    if (ReadAccess != this->accessMode)
    {
        return false;
    }
    // The base class is opened first because a failure further down ends in Close, which asserts
    // an open stream.
    Stream::Open();

    if (ArchiveFileSystem::HasInstance())
    {
        // The local pointer holds the archive while its entry is in use; the stream keeps neither
        // of them after Open.
        Ptr<Archive> archive = ArchiveFileSystem::Instance()->FindArchive(this->uri);
        if (archive.isvalid())
        {
            Util::Dictionary<String, String> query = this->uri.ParseQuery();
            if (query.Contains("file"))
            {
                String path = query["file"];
                // The password stays empty when the query has none, and the entry is then opened
                // without one.
                String password;
                if (query.Contains("pwd"))
                {
                    password = query["pwd"];
                }
                const ZipFileEntry* entry = archive->FindFileEntry(path);
                if (entry)
                {
                    // This test must come before the allocation, which is sized by the number
                    // recorded in the archive.
                    if (!entry->HasPlausibleSize())
                    {
                        z_warning("IO::ZipFileStream::Open(): entry '%s' has a damaged size record!\n",
                                  Core::QuotedText(this->uri.AsLogString().AsCString()).Get());
                    }
                    else
                    {
                        this->size = entry->GetFileSize();
                        this->position = 0;
                        // The extra byte holds a zero behind the data, so mapped text is
                        // terminated; it is not counted in the size. It also makes the request at
                        // least one byte, so an empty entry still has the buffer that
                        // ZipFileEntry::Read asserts.
                        this->buffer = (unsigned char*)Memory::Alloc(Memory::StreamDataHeap, this->size + 1);
                        z_assert(0 != this->buffer);
                        this->buffer[this->size] = 0;
                        if (entry->Read(this->buffer, this->size, password))
                        {
                            return true;
                        }
                        z_warning("IO::ZipFileStream::Open(): failed to read entry '%s'!\n",
                                  Core::QuotedText(this->uri.AsLogString().AsCString()).Get());
                    }
                }
            }
        }
    }
    // Every failure after Stream::Open arrives here. Close frees a buffer that may be partly
    // filled and resets size and position.
    this->Close();
    return false;
}

//------------------------------------------------------------------------------
void
ZipFileStream::Close()
{
    z_assert(this->IsOpen());
    // The mapping points into the buffer, so it has to end before the buffer is freed.
    if (this->IsMapped())
    {
        this->Unmap();
    }
    Stream::Close();
    if (this->buffer)
    {
        Memory::Free(Memory::StreamDataHeap, this->buffer);
        this->buffer = 0;
    }
    this->size = 0;
    this->position = 0;
}

//------------------------------------------------------------------------------
Stream::Size
ZipFileStream::Read(void* ptr, Size numBytes)
{
    z_assert(this->IsOpen());
    z_assert(!this->IsMapped());
    z_assert(ReadAccess == this->accessMode);
    z_assert((this->position >= 0) && (this->position <= this->size));
    // The asserts above keep reading and mapping apart: a mapped stream must be unmapped before it
    // is read, moved or asked for its end.
    return ReadFromBuffer(this->buffer, this->size, this->position, ptr, numBytes);
}

//------------------------------------------------------------------------------
void
ZipFileStream::Seek(Offset offset, SeekOrigin origin)
{
    z_assert(this->IsOpen());
    z_assert(!this->IsMapped());
    z_assert((this->position >= 0) && (this->position <= this->size));
    // The new position must lie between 0 and the size, both included, as Read, Seek and Eof
    // assert on their next call.
    this->position = SeekInBuffer(this->position, this->size, offset, origin);
}

//------------------------------------------------------------------------------
bool
ZipFileStream::Eof() const
{
    z_assert(this->IsOpen());
    z_assert(!this->IsMapped());
    z_assert((this->position >= 0) && (this->position <= this->size));
    // An empty entry is at its end as soon as it is opened.
    return this->position == this->size;
}

//------------------------------------------------------------------------------
void*
ZipFileStream::Map()
{
    z_assert(this->IsOpen());
    z_assert(ReadAccess == this->accessMode);
    Stream::Map();
    // The caller gets the stream's own buffer, not a copy, and always from its start, whatever the
    // position. The pointer must not be used after Close.
    return this->buffer;
}

//------------------------------------------------------------------------------
void
ZipFileStream::Unmap()
{
    z_assert(this->IsOpen());
    // The buffer stays allocated, so the stream can be read on from its old position or mapped
    // again.
    Stream::Unmap();
}
} // namespace IO
