//------------------------------------------------------------------------------
//  httprequestwriter.cc
//------------------------------------------------------------------------------
#include "foundation/http/httprequestwriter.h"
#include "foundation/core/debug.h"
#include "foundation/io/textwriter.h"

namespace Http
{
// Formats the head of a request as text on the stream set by the caller. HttpClient sets method,
// URI and user agent, opens the writer, calls WriteRequest and then sends what the stream holds.
ImplementClass(Http::HttpRequestWriter, 'HTRW', IO::StreamWriter);

HttpRequestWriter::HttpRequestWriter() :
    method(HttpMethod::Get),
    userAgent("Mozilla")
{
}

//------------------------------------------------------------------------------
/**
    The local path has no leading slash; fragment and query are not sent,
    nor is the port in the host line.
*/
bool
HttpRequestWriter::WriteRequest()
{
    // Needs an open writer and a valid URI.
    z_assert(this->IsOpen());
    z_assert(this->uri.IsValid());
    Ptr<IO::TextWriter> writer = IO::TextWriter::Create();
    writer->SetStream(this->stream);
    if (!writer->Open())
    {
        return false;
    }
    Util::String path = this->uri.LocalPath();
    // Leading slashes are trimmed and one is put back by the format, so "a/b" and "/a/b" both give
    // "GET /a/b", and an empty path gives "/".
    path.TrimLeft("/");
    writer->WriteFormatted("%s /%s HTTP/1.1\r\n", HttpMethod::ToString(this->method).AsCString(), path.AsCString());
    writer->WriteFormatted("Host: %s\r\n", this->uri.Host().AsCString());
    writer->WriteFormatted("User-Agent: %s\r\n", this->userAgent.AsCString());
    writer->WriteString("Keep-Alive: 300\r\n");
    writer->WriteString("Connection: keep-alive\r\n");
    // The empty line ends the head; without it the server would wait for more.
    writer->WriteString("\r\n");
    writer->Close();
    return true;
}
} // namespace Http
