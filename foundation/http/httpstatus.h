#pragma once
//------------------------------------------------------------------------------
/**
    @class Http::HttpStatus

    The status codes the client knows. FromString reads the code of a
    status line; every code it does not know reads as InvalidHttpStatus.
*/
#include "foundation/util/string.h"

namespace Http
{
class HttpStatus
{
public:
    enum Code
    {
        Continue = 100,
        OK = 200,
        BadRequest = 400,
        Forbidden = 403,
        NotFound = 404,
        MethodNotAllowed = 405,
        NotAcceptable = 406,
        InternalServerError = 500,
        NotImplemented = 501,
        ServiceUnavailable = 503,

        InvalidHttpStatus = 65535,
    };
    static Code FromString(const Util::String& s);
    /// the code as text; fatal for codes it has no text for
    static Util::String ToString(Code c);
    static Util::String ToHumanReadableString(Code c);
};
} // namespace Http
