#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::MemoryStream

    A growable block of memory read and written like a file. The content
    survives Close and Open; it is freed with the stream.
*/
#include "foundation/io/stream.h"

namespace IO
{
class MemoryStream : public Stream
{
    DeclareClass(MemoryStream);
public:
    MemoryStream();
    virtual ~MemoryStream();

    virtual bool CanRead() const;
    virtual bool CanWrite() const;
    virtual bool CanSeek() const;
    virtual bool CanBeMapped() const;
    virtual void SetSize(Size s);
    virtual Size GetSize() const;
    virtual Position GetPosition() const;
    virtual bool Open();
    virtual void Close();
    virtual void Write(const void* ptr, Size numBytes);
    virtual Size Read(void* ptr, Size numBytes);
    virtual void Seek(Offset offset, SeekOrigin origin);
    virtual bool Eof() const;
    virtual void* Map();
    virtual void Unmap();

    /// the block itself
    void* GetRawPointer() const;
    /// number of bytes allocated
    Size GetCapacity() const { return this->capacity; }

private:
    void Realloc(Size newCapacity);
    void MakeRoom(Size numBytes);
    bool InvariantsOk() const;

    Size capacity;
    Size size;
    Position position;
    unsigned char* buffer;
};
} // namespace IO
