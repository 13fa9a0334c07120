#pragma once
//------------------------------------------------------------------------------
/**
    @class Http::HttpResponseReader

    Reads the head of an HTTP response from a stream: the status line and,
    for 200 answers, the "Content-Length" and "Content-Type" headers (names
    as spelt here). Leaves the stream just behind the head. A length that
    is not a plain number makes the response invalid; a content type that
    is no "type/subtype" is ignored, and parameters after ";" are dropped.
    The status line's version and a "Connection" header tell whether the
    server keeps the connection after the answer.
*/
#include "foundation/http/httpstatus.h"
#include "foundation/io/mediatype.h"
#include "foundation/io/streamreader.h"

namespace Http
{
class HttpResponseReader : public IO::StreamReader
{
    DeclareClass(HttpResponseReader);
public:
    HttpResponseReader();
    /// true for a valid 200 answer
    bool ReadResponse();
    bool IsValidHttpResponse() const { return this->isValidHttpResponse; }
    HttpStatus::Code GetStatusCode() const { return this->httpStatus; }
    int GetContentLength() const { return this->contentLength; }
    const IO::MediaType& GetContentType() const { return this->contentType; }
    /// the server keeps the connection open after this answer: HTTP/1.1
    /// without "Connection: close", HTTP/1.0 with "Connection: keep-alive"
    bool KeepsConnection() const { return this->keepsConnection; }

private:
    bool isValidHttpResponse;
    HttpStatus::Code httpStatus;
    IO::MediaType contentType;
    int contentLength;
    bool keepsConnection;
};
} // namespace Http
