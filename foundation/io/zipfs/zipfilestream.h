#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::ZipFileStream

    Reads one entry of a mounted zip archive, named by a "zip" URI:
    zip:///g/data?file=data/tables/a.xml (with an optional "pwd" key for
    the entry's password). Open decompresses the whole entry into memory;
    reads, seeks and maps work on that block. Never writes.
*/
#include "foundation/io/stream.h"

namespace IO
{
class ZipFileStream : public Stream
{
    DeclareClass(ZipFileStream);
public:
    ZipFileStream();
    virtual ~ZipFileStream();

    virtual bool CanRead() const;
    virtual bool CanWrite() const;
    virtual bool CanSeek() const;
    virtual bool CanBeMapped() const;
    virtual Size GetSize() const;
    virtual Position GetPosition() const;
    virtual bool Open();
    virtual void Close();
    virtual Size Read(void* ptr, Size numBytes);
    virtual void Seek(Offset offset, SeekOrigin origin);
    virtual bool Eof() const;
    virtual void* Map();
    virtual void Unmap();

private:
    Size size;
    Position position;
    unsigned char* buffer;
};
} // namespace IO
