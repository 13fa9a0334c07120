#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::StreamReader

    Reads from an attached stream. Open opens a closed stream for reading
    and Close closes it again; a stream that was already open stays open.
*/
#include "foundation/core/refcounted.h"
#include "foundation/io/stream.h"

namespace IO
{
class StreamReader : public Core::RefCounted
{
    DeclareClass(StreamReader);
public:
    StreamReader();
    virtual ~StreamReader();

    virtual bool Open();
    virtual void Close();

    void SetStream(const Ptr<Stream>& s);
    const Ptr<Stream>& GetStream() const;
    bool HasStream() const;
    bool IsOpen() const;
    bool Eof() const;

protected:
    Ptr<Stream> stream;
    bool isOpen;
    bool streamWasOpen;
};

inline const Ptr<Stream>& StreamReader::GetStream() const { return this->stream; }
inline bool StreamReader::HasStream() const { return this->stream.isvalid(); }
inline bool StreamReader::IsOpen() const { return this->isOpen; }
} // namespace IO
