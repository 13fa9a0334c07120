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
    // Searches texts for words, path separators and bytes of a given set. The set functions share
    // InSet and work on an explicit length, so they need no terminator, while BoolWord and
    // LastPathSeparator rely on one. None of them changes the text or keeps state between calls.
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
    // The kind decides, not the position: in "a/b\c" the '/' is returned although the '\' comes
    // later.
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

//------------------------------------------------------------------------------
static inline bool
InSet(char c, const char* set, int setLen)
{
    // The search is bounded by setLen, so a zero byte matches only when it is one of the set's
    // bytes.
    return 0 != memchr(set, c, (size_t)setLen);
}

//------------------------------------------------------------------------------
bool
AllInSet(const char* text, int len, const char* set, int setLen)
{
    // An empty text passes, as 0 == 0.
    return len == LeadingInSet(text, len, set, setLen);
}

//------------------------------------------------------------------------------
bool
AnyInSet(const char* text, int len, const char* set, int setLen)
{
    for (int i = 0; i < len; i++)
    {
        if (InSet(text[i], set, setLen))
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
int
LeadingInSet(const char* text, int len, const char* set, int setLen)
{
    int i = 0;
    while ((i < len) && InSet(text[i], set, setLen))
    {
        i++;
    }
    return i;
}

//------------------------------------------------------------------------------
int
LengthBeforeTrailing(const char* text, int len, const char* set, int setLen)
{
    // "ab  " with a set of one space goes from 4 to 2; a text wholly in the set ends at 0.
    while ((len > 0) && InSet(text[len - 1], set, setLen))
    {
        len--;
    }
    return len;
}
} // namespace TextScan
} // namespace Util
