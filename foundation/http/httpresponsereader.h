#pragma once
//------------------------------------------------------------------------------
/**
    @class Http::HttpResponseReader

    Reads the head of an HTTP response from a stream: the status line and,
    for 200 answers, the "Content-Length" and "Content-Type" headers (names
    as spelt here). Leaves the stream just behind the head. A length that
    is not a plain number makes the response invalid; a content type that
    is no "type/subtype" is ignored, and parameters after ";" are dropped.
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

private:
    bool isValidHttpResponse;
    HttpStatus::Code httpStatus;
    IO::MediaType contentType;
    int contentLength;
};
} // namespace Http
