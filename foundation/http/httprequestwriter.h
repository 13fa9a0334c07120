#pragma once
//------------------------------------------------------------------------------
/**
    @class Http::HttpRequestWriter

    Writes the head of an HTTP/1.1 request (no body) to a stream.
*/
#include "foundation/http/httpmethod.h"
#include "foundation/io/streamwriter.h"
#include "foundation/io/uri.h"

namespace Http
{
class HttpRequestWriter : public IO::StreamWriter
{
    DeclareClass(HttpRequestWriter);
public:
    HttpRequestWriter();
    void SetMethod(HttpMethod::Code m) { this->method = m; }
    void SetURI(const IO::URI& u) { this->uri = u; }
    void SetUserAgent(const Util::String& s) { this->userAgent = s; }
    bool WriteRequest();

private:
    HttpMethod::Code method;
    IO::URI uri;
    Util::String userAgent;
};
} // namespace Http
