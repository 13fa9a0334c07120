//------------------------------------------------------------------------------
//  httpresponsereader.cc
//------------------------------------------------------------------------------
#include "foundation/http/httpresponsereader.h"
#include "foundation/core/debug.h"
#include "foundation/io/textreader.h"

namespace Http
{
ImplementClass(Http::HttpResponseReader, 'HTRR', IO::StreamReader);

namespace
{
/// the text after the header name's colon, without surrounding blanks
Util::String
HeaderValue(const Util::String& line)
{
    IndexT colon = line.FindCharIndex(':');
    Util::String v = line.ExtractToEnd(colon + 1);
    v.Trim(" \t");
    return v;
}
} // namespace

HttpResponseReader::HttpResponseReader() :
    isValidHttpResponse(false),
    httpStatus(HttpStatus::InvalidHttpStatus),
    contentLength(0)
{
}

//------------------------------------------------------------------------------
bool
HttpResponseReader::ReadResponse()
{
    this->isValidHttpResponse = false;
    this->httpStatus = HttpStatus::InvalidHttpStatus;
    this->contentLength = 0;
    this->contentType.Clear();

    Ptr<IO::TextReader> reader = IO::TextReader::Create();
    reader->SetStream(this->stream);
    if (!reader->Open())
    {
        return false;
    }
    Util::String statusLine = reader->ReadLine();
    statusLine.TrimRight("\r");
    Util::Array<Util::String> tokens = statusLine.Tokenize(" ");
    if ((tokens.Size() <= 2) || !Util::String::MatchPattern(tokens[0], "HTTP/*"))
    {
        reader->Close();
        return false;
    }
    this->httpStatus = HttpStatus::FromString(tokens[1]);
    bool result = false;
    bool valid = true;
    if (HttpStatus::OK == this->httpStatus)
    {
        result = true;
        while (!reader->Eof())
        {
            Util::String line = reader->ReadLine();
            line.TrimRight("\r");
            if (line.IsEmpty())
            {
                break;
            }
            if (Util::String::MatchPattern(line, "Content-Length:*"))
            {
                Util::String v = HeaderValue(line);
                if (v.IsEmpty() || (v.Length() > 9) || !v.CheckValidCharSet("0123456789"))
                {
                    valid = false;
                    result = false;
                    break;
                }
                this->contentLength = v.AsInt();
            }
            else if (Util::String::MatchPattern(line, "Content-Type:*"))
            {
                Util::String v = HeaderValue(line);
                IndexT semi = v.FindCharIndex(';');
                if (InvalidIndex != semi)
                {
                    v.TerminateAtIndex(semi);
                    v.TrimRight(" \t");
                }
                if (IO::MediaType::IsValidText(v))
                {
                    this->contentType.Set(v);
                }
            }
        }
    }
    if (!valid)
    {
        this->httpStatus = HttpStatus::InvalidHttpStatus;
        this->contentLength = 0;
    }
    this->isValidHttpResponse = valid;
    reader->Close();
    return result;
}
} // namespace Http
