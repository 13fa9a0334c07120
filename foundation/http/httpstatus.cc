//------------------------------------------------------------------------------
//  httpstatus.cc
//------------------------------------------------------------------------------
#include "foundation/http/httpstatus.h"
#include "foundation/core/debug.h"

namespace Http
{
// Translates between status codes and their texts. FromString searches a fixed list for the exact
// three-digit text and falls back to InvalidHttpStatus, while ToString and ToHumanReadableString
// go the other way through a switch.
HttpStatus::Code
HttpStatus::FromString(const Util::String& s)
{
    // The two arrays run in step: texts[3], "403", belongs to codes[3], Forbidden. A new code goes
    // to the same place in both, since the loop counts by codes and uses that index for texts.
    static const char* const texts[] = { "100", "200", "400", "403", "404", "405", "406", "500", "503" };
    static const Code codes[] = { Continue, OK, BadRequest, Forbidden, NotFound, MethodNotAllowed,
                                  NotAcceptable, InternalServerError, ServiceUnavailable };
    for (int i = 0; i < (int)(sizeof(codes) / sizeof(codes[0])); i++)
    {
        if (s == texts[i])
        {
            return codes[i];
        }
    }
    return InvalidHttpStatus;
}

Util::String
HttpStatus::ToString(Code c)
{
    switch (c)
    {
        case Continue: return "100";
        case OK: return "200";
        case BadRequest: return "400";
        case Forbidden: return "403";
        case NotFound: return "404";
        case InternalServerError: return "500";
        case NotImplemented: return "501";
        case ServiceUnavailable: return "503";
        default: z_error("Invalid HTTP status code!");
    }
}

Util::String
HttpStatus::ToHumanReadableString(Code c)
{
    switch (c)
    {
        case Continue: return "Continue";
        case OK: return "OK";
        case BadRequest: return "Bad Request";
        case Forbidden: return "Forbidden";
        case NotFound: return "Not Found";
        case InternalServerError: return "Internal Server Error";
        case NotImplemented: return "Not Implemented";
        case ServiceUnavailable: return "Service Unavailable";
        // Unlike ToString, this accepts every value, InvalidHttpStatus included, so it suits
        // messages about failed requests.
        default: return "Invalid Status Code";
    }
}
} // namespace Http
