#pragma once
//------------------------------------------------------------------------------
/**
    @class Http::HttpMethod

    The request methods of HTTP/1.1 and their texts.
*/
#include "foundation/util/string.h"

namespace Http
{
class HttpMethod
{
public:
    enum Code
    {
        Options = 0,
        Get,
        Head,
        Post,
        Put,
        Delete,
        Trace,
        Connect,

        NumHttpMethods,
        InvalidHttpMethod,
    };
    /// the method's text; "InvalidHttpMethod" for anything else
    static Util::String ToString(Code c);
    /// the method of a text; InvalidHttpMethod when there is none
    static Code FromString(const Util::String& s);
};
} // namespace Http
