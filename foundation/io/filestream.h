#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::FileStream

    A file on disk, named by a "file" URI. Map reads the whole file into
    one block, and refuses (null, with a message) a file past the bound of
    a mapped file. A write that fails (a full disk) is kept, not fatal: the
    later writes are skipped and HasWriteError tells the owner.
*/
#include <string>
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
    /// a write since Open failed
    bool HasWriteError() const override { return this->writeError.IsValid(); }
    /// the first failed write's reason ("No space left on device")
    const Util::String& GetWriteError() const { return this->writeError; }

private:
    Win360::Win360FSWrapper::Handle handle;
    std::string mappedContent;
    Util::String writeError;
};
} // namespace IO
