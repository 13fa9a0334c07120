//------------------------------------------------------------------------------
//  memorystream.cc
//------------------------------------------------------------------------------
#include "foundation/io/memorystream.h"

#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"

namespace IO
{
// Keeps stream content in one heap block, with position, size and capacity held in the order 0 <=
// position <= size <= capacity. Writes go through MakeRoom and Realloc when the block is too
// small, while reads and seeks use the buffer helpers of the base class. Opening rewinds but keeps
// the content, so one user can write, close, and let another read the same object. Growth can move
// the block, which is why reading, writing and seeking are refused while it is mapped.
ImplementClass(IO::MemoryStream, 'MSTR', IO::Stream);

// content is limited to 2 GB minus one byte
static const long long MaxStreamSize = 0x7fffffffLL;

MemoryStream::MemoryStream() : capacity(0), size(0), position(0), buffer(0)
{
}

MemoryStream::~MemoryStream()
{
    // Has to happen here, because the base destructor asserts that the stream is already closed.
    if (this->IsOpen())
    {
        this->Close();
    }
    if (this->buffer)
    {
        Memory::Free(Memory::StreamDataHeap, this->buffer);
        this->buffer = 0;
    }
}

bool MemoryStream::CanRead() const { return true; }
bool MemoryStream::CanWrite() const { return true; }
bool MemoryStream::CanSeek() const { return true; }
bool MemoryStream::CanBeMapped() const { return true; }
Stream::Size MemoryStream::GetSize() const { return this->size; }
Stream::Position MemoryStream::GetPosition() const { return this->position; }

bool
MemoryStream::InvariantsOk() const
{
    return (0 <= this->position) && (this->position <= this->size) && (this->size <= this->capacity);
}

void
MemoryStream::SetSize(Size s)
{
    z_assert(!this->IsOpen());
    z_assert(s >= 0);
    // Lowering the size keeps the block and its capacity. The position may then lie past the new
    // size until Open rewinds it.
    if (this->capacity < s)
    {
        this->Realloc(s);
    }
    this->size = s;
}

bool
MemoryStream::Open()
{
    z_assert(!this->IsOpen());
    if (Stream::Open())
    {
        this->position = 0;
        return true;
    }
    return false;
}

void
MemoryStream::Close()
{
    z_assert(this->IsOpen());
    if (this->IsMapped())
    {
        // Unmap asserts an open stream, so it must run before the base class clears the open flag.
        this->Unmap();
    }
    Stream::Close();
}

void
MemoryStream::Realloc(Size newCapacity)
{
    unsigned char* newBuffer = (unsigned char*)Memory::Alloc(Memory::StreamDataHeap, newCapacity);
    z_assert(0 != newBuffer);
    Size newSize = newCapacity < this->size ? newCapacity : this->size;
    if (this->buffer)
    {
        if (newSize > 0)
        {
            // Memory::Copy takes the source first and the destination second.
            Memory::Copy(this->buffer, newBuffer, newSize);
        }
        Memory::Free(Memory::StreamDataHeap, this->buffer);
    }
    this->buffer = newBuffer;
    this->size = newSize;
    this->capacity = newCapacity;
    if (this->position > this->size)
    {
        this->position = this->size;
    }
}

// Grows by half or to the exact need, whichever is more, so that many small writes don't
// reallocate each time. With size and capacity 100, a write of 10 wants 110 but gets 150; a first
// write of 5 bytes gets the minimum of 16.
void
MemoryStream::MakeRoom(Size numBytes)
{
    z_assert((numBytes > 0) && ((this->size + numBytes) > this->capacity));
    long long wanted = (long long)this->size + numBytes;
    long long grown = (long long)this->capacity + this->capacity / 2;
    long long newCapacity = wanted > grown ? wanted : grown;
    if (newCapacity < 16)
    {
        newCapacity = 16;
    }
    z_assert2(wanted <= MaxStreamSize, "MemoryStream: content beyond 2 GB");
    if (newCapacity > MaxStreamSize)
    {
        // Capping the spare room still leaves enough, since wanted was just checked against the
        // same limit.
        newCapacity = MaxStreamSize;
    }
    this->Realloc((Size)newCapacity);
}

void
MemoryStream::Write(const void* ptr, Size numBytes)
{
    z_assert(this->IsOpen());
    z_assert(!this->IsMapped());
    z_assert((WriteAccess == this->accessMode) || (AppendAccess == this->accessMode) ||
             (ReadWriteAccess == this->accessMode));
    z_assert((this->position >= 0) && (this->position <= this->size));
    z_assert(numBytes >= 0);
    // Zero bytes never pass this test, which MakeRoom relies on when it asserts a positive count.
    if ((long long)this->position + numBytes > this->capacity)
    {
        this->MakeRoom(numBytes);
    }
    z_assert((this->position + numBytes) <= this->capacity);
    if (numBytes > 0)
    {
        Memory::Copy(ptr, this->buffer + this->position, numBytes);
    }
    this->position += numBytes;
    // Overwriting inside the content leaves the size alone: with size 10 and position 4, writing 3
    // bytes ends at 7 and the size stays 10, while writing 8 makes both 12.
    if (this->position > this->size)
    {
        this->size = this->position;
    }
}

Stream::Size
MemoryStream::Read(void* ptr, Size numBytes)
{
    z_assert(this->IsOpen());
    z_assert(!this->IsMapped());
    z_assert((ReadAccess == this->accessMode) || (ReadWriteAccess == this->accessMode));
    z_assert(this->InvariantsOk());
    return ReadFromBuffer(this->buffer, this->size, this->position, ptr, numBytes);
}

void
MemoryStream::Seek(Offset offset, SeekOrigin origin)
{
    z_assert(this->IsOpen());
    z_assert(!this->IsMapped());
    z_assert(this->InvariantsOk());
    this->position = SeekInBuffer(this->position, this->size, offset, origin);
}

bool
MemoryStream::Eof() const
{
    z_assert(this->IsOpen());
    z_assert(!this->IsMapped());
    z_assert(this->InvariantsOk());
    return this->position == this->size;
}

void*
MemoryStream::Map()
{
    z_assert(this->IsOpen());
    // The base call checks and sets the mapped state; its null result is ignored. A stream that
    // never got a block maps to null.
    Stream::Map();
    return this->buffer;
}

void
MemoryStream::Unmap()
{
    z_assert(this->IsOpen());
    Stream::Unmap();
}

void*
MemoryStream::GetRawPointer() const
{
    z_assert(0 != this->buffer);
    return this->buffer;
}
} // namespace IO
