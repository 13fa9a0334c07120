//------------------------------------------------------------------------------
//  filestream.cc
//------------------------------------------------------------------------------
#include "foundation/io/filestream.h"
#include "foundation/io/wholefile.h"

#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"

namespace IO
{
ImplementClass(IO::FileStream, 'FSTR', IO::Stream);

using Win360::Win360FSWrapper;

FileStream::FileStream() : handle(0)
{
}

FileStream::~FileStream()
{
    // A stream dropped while open still gives back its file handle and mapping.
    if (this->IsOpen())
    {
        this->Close();
    }
}

bool FileStream::CanRead() const { return true; }
bool FileStream::CanWrite() const { return true; }
bool FileStream::CanSeek() const { return true; }
bool FileStream::CanBeMapped() const { return true; }

Stream::Size
FileStream::GetSize() const
{
    z_assert(0 != this->handle);
    return Win360FSWrapper::GetFileSize(this->handle);
}

Stream::Position
FileStream::GetPosition() const
{
    z_assert(0 != this->handle);
    return Win360FSWrapper::Tell(this->handle);
}

bool
FileStream::Open()
{
    z_assert(!this->IsOpen());
    z_assert(0 == this->handle);
    z_assert(this->uri.Scheme() == "file");
    z_assert(this->uri.LocalPath().IsValid());
    // The base is opened first and closed again below when the file does not open, so IsOpen and a
    // nonzero handle go together.
    if (!Stream::Open())
    {
        return false;
    }
    // Cleared here and not in Close, so an owner can still ask HasWriteError after closing.
    this->writeError.Clear();
    this->handle = Win360FSWrapper::OpenFile(this->uri.GetHostAndLocalPath(), this->accessMode, this->accessPattern);
    if (0 != this->handle)
    {
        return true;
    }
    Stream::Close();
    return false;
}

void
FileStream::Close()
{
    z_assert(this->IsOpen());
    z_assert(0 != this->handle);
    if (this->IsMapped())
    {
        this->Unmap();
    }
    Win360FSWrapper::CloseFile(this->handle);
    this->handle = 0;
    Stream::Close();
}

void
FileStream::Write(const void* ptr, Size numBytes)
{
    z_assert(!this->IsMapped());
    // Zero bytes are accepted without a look at ptr or handle, so a null pointer with no data
    // passes.
    if (numBytes > 0)
    {
        z_assert(this->IsOpen());
        z_assert(0 != this->handle);
        z_assert(0 != ptr);
        if (this->writeError.IsEmpty())
        {
            Util::String why;
            if (!Win360FSWrapper::Write(this->handle, ptr, numBytes, &why))
            {
                // HasWriteError tests this text for content, so a failure that comes without a
                // reason gets a fixed text; left empty, it would read as success.
                this->writeError = why.IsValid() ? why : Util::String("write failed");
            }
        }
    }
}

Stream::Size
FileStream::Read(void* ptr, Size numBytes)
{
    z_assert(!this->IsMapped());
    z_assert(this->IsOpen());
    z_assert(0 != this->handle);
    z_assert(0 != ptr);
    z_assert(numBytes > 0);
    return Win360FSWrapper::Read(this->handle, ptr, numBytes);
}

void
FileStream::Seek(Offset offset, SeekOrigin origin)
{
    z_assert(!this->IsMapped());
    z_assert(this->IsOpen());
    z_assert(0 != this->handle);
    Win360FSWrapper::Seek(this->handle, offset, origin);
}

void
FileStream::Flush()
{
    z_assert(!this->IsMapped());
    z_assert(this->IsOpen());
    z_assert(0 != this->handle);
    Win360FSWrapper::Flush(this->handle);
}

bool
FileStream::Eof() const
{
    z_assert(!this->IsMapped());
    z_assert(this->IsOpen());
    z_assert(0 != this->handle);
    return Win360FSWrapper::Eof(this->handle);
}

// An empty file maps to a block of one zero byte, so that the result of a
// file within its bound is never null.
void*
FileStream::Map()
{
    z_assert(!this->IsMapped());
    // Read, Seek and Eof assert that the stream is not mapped, so Stream::Map is called only once
    // the content is in. On failure the stream stays unmapped.
    if (!ReadWholeStream(this, FileKinds::MappedFile, this->mappedContent))
    {
        return 0;
    }
    Stream::Map();
    // The pointer leads into mappedContent and holds until Unmap or Close.
    return &this->mappedContent[0];
}

void
FileStream::Unmap()
{
    Stream::Unmap();
    // Swapping with an empty string frees the block; clear() could keep the capacity of a large
    // file allocated.
    std::string().swap(this->mappedContent);
}
} // namespace IO
