//------------------------------------------------------------------------------
//  textscan.cc
//------------------------------------------------------------------------------
#include "foundation/util/textscan.h"
#include <cstring>
#include <strings.h>

namespace Util
{
namespace TextScan
{
//------------------------------------------------------------------------------
int
BoolWord(const char* text)
{
    static const char* const words[] = { "no", "yes", "off", "on", "false", "true" };
    for (int i = 0; i < 6; i++)
    {
        if (0 == strcasecmp(words[i], text))
        {
            return i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
const char*
LastPathSeparator(const char* text)
{
    const char* sep = strrchr(text, '/');
    if (0 == sep)
    {
        sep = strrchr(text, '\\');
    }
    if (0 == sep)
    {
        sep = strrchr(text, ':');
    }
    return sep;
}
} // namespace TextScan
} // namespace Util
