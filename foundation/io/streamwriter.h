#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::StreamWriter

    Writes to an attached stream. Open opens a closed stream for writing
    (which truncates a file) and Close closes it again; a stream that was
    already open stays open.
*/
#include "foundation/core/refcounted.h"
#include "foundation/io/stream.h"

namespace IO
{
class StreamWriter : public Core::RefCounted
{
    DeclareClass(StreamWriter);
public:
    StreamWriter();
    virtual ~StreamWriter();

    virtual bool Open();
    virtual void Close();

    void SetStream(const Ptr<Stream>& s);
    const Ptr<Stream>& GetStream() const;
    bool HasStream() const;
    bool IsOpen() const;

protected:
    Ptr<Stream> stream;
    bool isOpen;
    bool streamWasOpen;
};

inline const Ptr<Stream>& StreamWriter::GetStream() const { return this->stream; }
inline bool StreamWriter::HasStream() const { return this->stream.isvalid(); }
inline bool StreamWriter::IsOpen() const { return this->isOpen; }
} // namespace IO
