//------------------------------------------------------------------------------
//  httpresponsereader.cc
//------------------------------------------------------------------------------
#include "foundation/http/httpresponsereader.h"
#include "foundation/core/debug.h"
#include "foundation/io/textreader.h"

namespace Http
{
// Parses the head of one HTTP response. ReadResponse puts a text reader on the stream, splits the
// status line, and for a 200 answer walks the header lines up to the blank line that ends them.
// The results land in members that the getters hand out, so the getters speak of the latest call.
// Two local helpers cut out a header's value and compare its name.
ImplementClass(Http::HttpResponseReader, 'HTRR', IO::StreamReader);

namespace
{
/// the text after the header name's colon, without surrounding blanks
Util::String
HeaderValue(const Util::String& line)
{
    // Callers pass only lines already matched against a name with its colon, so the colon is
    // there. For "Connection: close" it sits at index 10; the rest from 11 is " close", which
    // trims to "close".
    IndexT colon = line.FindCharIndex(':');
    Util::String v = line.ExtractToEnd(colon + 1);
    v.Trim(" \t");
    return v;
}

/// header names are case-insensitive; name is given in lower case
bool
IsHeader(const Util::String& line, const char* name)
{
    // A line shorter than the name fails at its terminating zero, so p never runs past the end.
    // The name includes the colon, which keeps longer header names from matching.
    const char* p = line.AsCString();
    for (; *name; name++, p++)
    {
        char c = *p;
        if (c >= 'A' && c <= 'Z')
        {
            c = (char)(c - 'A' + 'a');
        }
        if (c != *name)
        {
            return false;
        }
    }
    return true;
}
} // namespace

HttpResponseReader::HttpResponseReader() :
    isValidHttpResponse(false),
    httpStatus(HttpStatus::InvalidHttpStatus),
    contentLength(0),
    keepsConnection(false)
{
}

//------------------------------------------------------------------------------
bool
HttpResponseReader::ReadResponse()
{
    // Reset first, so that an early return leaves no values from a previous response.
    this->isValidHttpResponse = false;
    this->httpStatus = HttpStatus::InvalidHttpStatus;
    this->contentLength = 0;
    this->keepsConnection = false;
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
    // HTTP/1.0 closes unless it says otherwise, later versions keep
    bool keeps = (tokens[0] != "HTTP/1.0") && (tokens[0] != "HTTP/0.9");
    // result means a usable 200 answer, valid means a well-formed one: a 404 returns false but
    // still counts as a valid response.
    bool result = false;
    bool valid = true;
    if (HttpStatus::OK == this->httpStatus)
    {
        result = true;
        while (!reader->Eof())
        {
            Util::String line = reader->ReadLine();
            // Header lines end in CR LF; with the CR left on, the blank line would not be empty
            // and the loop would miss the end of the head.
            line.TrimRight("\r");
            if (line.IsEmpty())
            {
                break;
            }
            if (Util::String::MatchPattern(line, "Content-Length:*"))
            {
                Util::String v = HeaderValue(line);
                // Nine digits at most keep the number inside a 32-bit int: 999999999 fits,
                // 9999999999 would not. The digit check also refuses signs, as in "-5".
                if (v.IsEmpty() || (v.Length() > 9) || !v.CheckValidCharSet("0123456789"))
                {
                    valid = false;
                    result = false;
                    break;
                }
                this->contentLength = v.AsInt();
            }
            else if (IsHeader(line, "connection:"))
            {
                Util::String v = HeaderValue(line);
                v.ToLower();
                // "close" is looked for first, so it wins when a value holds both words.
                if (InvalidIndex != v.FindStringIndex("close"))
                {
                    keeps = false;
                }
                else if (InvalidIndex != v.FindStringIndex("keep-alive"))
                {
                    keeps = true;
                }
            }
            else if (Util::String::MatchPattern(line, "Content-Type:*"))
            {
                Util::String v = HeaderValue(line);
                // "text/html; charset=utf-8" has its semicolon at index 9 and is cut to
                // "text/html".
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
        // Drop the OK read earlier, so that the status code alone also shows the failure.
        this->httpStatus = HttpStatus::InvalidHttpStatus;
        this->contentLength = 0;
    }
    this->isValidHttpResponse = valid;
    this->keepsConnection = valid && keeps;
    reader->Close();
    return result;
}
} // namespace Http
