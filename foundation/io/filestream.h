#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::FileStream

    A file on disk, named by a "file" URI. Map reads the whole file into
    one block.
*/
#include "foundation/io/stream.h"
#include "foundation/io/win360/win360fswrapper.h"

namespace IO
{
class FileStream : public Stream
{
    DeclareClass(FileStream);
public:
    FileStream();
    virtual ~FileStream();

    virtual bool CanRead() const;
    virtual bool CanWrite() const;
    virtual bool CanSeek() const;
    virtual bool CanBeMapped() const;
    virtual Size GetSize() const;
    virtual Position GetPosition() const;
    virtual bool Open();
    virtual void Close();
    virtual void Write(const void* ptr, Size numBytes);
    virtual Size Read(void* ptr, Size numBytes);
    virtual void Seek(Offset offset, SeekOrigin origin);
    virtual void Flush();
    virtual bool Eof() const;
    virtual void* Map();
    virtual void Unmap();

private:
    Win360::Win360FSWrapper::Handle handle;
    void* mappedContent;
};
} // namespace IO
