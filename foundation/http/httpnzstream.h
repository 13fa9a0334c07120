#pragma once
//------------------------------------------------------------------------------
/**
    @class Http::HttpNzStream

    The stream behind "httpnz" URIs: Open downloads the URI's file with
    ".nz" appended and unpacks it. The ".nz" form: the bytes "__ZN", the
    unpacked size (32-bit little-endian), then one zlib stream. A download
    that is not of this form, or does not unpack to the size it names,
    fails with a message; the stream then stays closed.
*/
#include "foundation/io/memorystream.h"

namespace Http
{
class HttpNzStream : public IO::MemoryStream
{
    DeclareClass(HttpNzStream);
public:
    HttpNzStream();
    virtual ~HttpNzStream();
    virtual bool Open();
};
} // namespace Http
