#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::Stream

    A byte stream named by a URI. Set the access mode while closed, Open,
    Read/Write/Seek or Map, then Close. The base class does nothing but
    check its state; see MemoryStream, FileStream and ZipFileStream.
*/
#include <cstdint>
#include "foundation/core/refcounted.h"
#include "foundation/io/uri.h"
#include "foundation/util/string.h"

namespace IO
{
class Stream : public Core::RefCounted
{
    DeclareClass(Stream);
public:
    // 64-bit: a file's size past 2 GiB is a size, not a negative number
    typedef int64_t Position;
    typedef int64_t Offset;
    typedef int64_t Size;

    enum AccessMode
    {
        ReadAccess = 0,
        WriteAccess = 1,
        AppendAccess = 2,
        ReadWriteAccess = 3,
    };
    enum AccessPattern
    {
        Random = 0,
        Sequential = 1,
    };
    enum SeekOrigin
    {
        Begin = 0,
        Current = 1,
        End = 2,
    };
    /// a media type: type and subtype, stored only
    struct MediaType
    {
        Util::String type;
        Util::String subType;
    };

    Stream();
    virtual ~Stream();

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
    virtual void Flush();
    virtual bool Eof() const;
    virtual void* Map();
    virtual void Unmap();
    /// a write since Open failed; none by default
    virtual bool HasWriteError() const { return false; }

    void SetURI(const URI& u);
    const URI& GetURI() const;
    void SetAccessMode(AccessMode m);
    AccessMode GetAccessMode() const;
    void SetAccessPattern(AccessPattern p);
    AccessPattern GetAccessPattern() const;
    void SetMediaType(const MediaType& t);
    const MediaType& GetMediaType() const;
    bool IsOpen() const;
    bool IsMapped() const;

protected:
    /// where a seek lands in a buffer of size bytes: clamped to 0..size
    static Position SeekInBuffer(Position pos, Size size, Offset offset, SeekOrigin origin);
    /// copy up to numBytes from buffer at pos to ptr and advance pos;
    /// returns the number of bytes copied
    static Size ReadFromBuffer(const unsigned char* buffer, Size size, Position& pos, void* ptr,
                               Size numBytes);

    URI uri;
    AccessMode accessMode;
    AccessPattern accessPattern;
    bool isOpen;
    bool isMapped;
    MediaType mediaType;
};

inline const URI& Stream::GetURI() const { return this->uri; }
inline Stream::AccessMode Stream::GetAccessMode() const { return this->accessMode; }
inline Stream::AccessPattern Stream::GetAccessPattern() const { return this->accessPattern; }
inline const Stream::MediaType& Stream::GetMediaType() const { return this->mediaType; }
inline bool Stream::IsOpen() const { return this->isOpen; }
inline bool Stream::IsMapped() const { return this->isMapped; }
} // namespace IO
