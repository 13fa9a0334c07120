//------------------------------------------------------------------------------
//  stream.cc
//------------------------------------------------------------------------------
#include "foundation/io/stream.h"

#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"

namespace IO
{
// Holds the state rules that stream classes build on: configuration happens while closed, and
// transfers need an open, unmapped stream. Derived classes call the base Open, Close, Map and
// Unmap to keep the two flags right, and supply the actual storage themselves. Two static helpers
// do the position arithmetic for streams whose content lies in memory.
ImplementClass(IO::Stream, 'STRM', Core::RefCounted);

Stream::Stream() : accessMode(ReadAccess), accessPattern(Sequential), isOpen(false), isMapped(false)
{
}

Stream::~Stream()
{
    // A derived class that may be destroyed while open must close itself in its own destructor,
    // which runs before this one.
    z_assert(!this->IsOpen());
}

bool Stream::CanRead() const { return false; }
bool Stream::CanWrite() const { return false; }
bool Stream::CanSeek() const { return false; }
bool Stream::CanBeMapped() const { return false; }
void Stream::SetSize(Size s) { z_assert(!this->IsOpen()); }
Stream::Size Stream::GetSize() const { return 0; }
Stream::Position Stream::GetPosition() const { return 0; }

bool
Stream::Open()
{
    z_assert(!this->IsOpen());
    this->isOpen = true;
    return true;
}

void
Stream::Close()
{
    z_assert(this->IsOpen());
    this->isOpen = false;
}

void
Stream::Write(const void* ptr, Size numBytes)
{
    z_assert(this->IsOpen());
    z_assert(!this->IsMapped());
}

Stream::Size
Stream::Read(void* ptr, Size numBytes)
{
    z_assert(this->IsOpen());
    z_assert(!this->IsMapped());
    return 0;
}

void
Stream::Seek(Offset offset, SeekOrigin origin)
{
    z_assert(this->IsOpen());
    z_assert(!this->IsMapped());
}

Stream::Position
Stream::SeekInBuffer(Position pos, Size size, Offset offset, SeekOrigin origin)
{
    // Works on a signed 64-bit value so that a target before the start shows up as negative and
    // can be clamped.
    long long p = pos;
    switch (origin)
    {
        case Begin:   p = offset; break;
        case Current: p += offset; break;
        case End:     p = (long long)size + offset; break;
        default: break;
    }
    // In a buffer of 100 bytes at position 40, seeking -50 from Current gives -10 and lands at 0;
    // seeking +5 from End gives 105 and lands at 100.
    if (p < 0) p = 0;
    if (p > size) p = size;
    return (Position)p;
}

Stream::Size
Stream::ReadFromBuffer(const unsigned char* buffer, Size size, Position& pos, void* ptr, Size numBytes)
{
    // With size 10 and position 7, a request for 5 bytes copies 3 and leaves the position at 10;
    // the next request returns 0.
    Size readBytes = numBytes < (size - pos) ? numBytes : (size - pos);
    // Returning before the copy also covers an empty stream whose buffer is null.
    if (readBytes <= 0)
    {
        return 0;
    }
    Memory::Copy(buffer + pos, ptr, readBytes);
    pos += readBytes;
    return readBytes;
}

void
Stream::Flush()
{
    z_assert(this->IsOpen());
    z_assert(!this->IsMapped());
}

bool
Stream::Eof() const
{
    z_assert(this->IsOpen());
    z_assert(!this->IsMapped());
    return true;
}

void*
Stream::Map()
{
    z_assert(this->IsOpen());
    z_assert(this->CanBeMapped());
    z_assert(!this->IsMapped());
    this->isMapped = true;
    // The base has no memory to offer; an override returns its own pointer after this call has set
    // the flag.
    return 0;
}

void
Stream::Unmap()
{
    z_assert(this->IsOpen());
    z_assert(this->CanBeMapped());
    z_assert(this->IsMapped());
    this->isMapped = false;
}

void
Stream::SetURI(const URI& u)
{
    z_assert(!this->IsOpen());
    this->uri = u;
}

void
Stream::SetAccessMode(AccessMode m)
{
    z_assert(!this->IsOpen());
    this->accessMode = m;
}

void
Stream::SetAccessPattern(AccessPattern p)
{
    z_assert(!this->IsOpen());
    this->accessPattern = p;
}

void
Stream::SetMediaType(const MediaType& t)
{
    this->mediaType = t;
}
} // namespace IO
