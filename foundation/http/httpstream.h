#pragma once
//------------------------------------------------------------------------------
/**
    @class Http::HttpStream

    The stream behind "http" URIs: Open downloads the resource with one
    GET into memory; afterwards it reads like a memory stream. A failed
    download leaves the stream open and empty and Open returns false.
*/
#include "foundation/io/memorystream.h"

namespace Http
{
class HttpStream : public IO::MemoryStream
{
    DeclareClass(HttpStream);
public:
    HttpStream();
    virtual ~HttpStream();
    virtual bool Open();
};
} // namespace Http
