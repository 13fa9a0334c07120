//------------------------------------------------------------------------------
//  httpmethod.cc
//------------------------------------------------------------------------------
#include "foundation/http/httpmethod.h"

namespace Http
{
namespace
{
// Translates request methods to their texts and back through one table indexed by the enum value.
// Its order must therefore follow HttpMethod::Code: Get is 1 and Names[1] is "GET".
const char* const Names[HttpMethod::NumHttpMethods] = {
    "OPTIONS", "GET", "HEAD", "POST", "PUT", "DELETE", "TRACE", "CONNECT",
};
} // namespace

Util::String
HttpMethod::ToString(Code c)
{
    // NumHttpMethods itself is out of range, as the last index is 7.
    if ((c >= 0) && (c < NumHttpMethods))
    {
        return Names[c];
    }
    return "InvalidHttpMethod";
}

HttpMethod::Code
HttpMethod::FromString(const Util::String& s)
{
    for (int i = 0; i < NumHttpMethods; i++)
    {
        if (s == Names[i])
        {
            return (Code)i;
        }
    }
    return InvalidHttpMethod;
}
} // namespace Http
