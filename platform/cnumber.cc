//------------------------------------------------------------------------------
//  "C" locale number conversion through a per-thread locale switch.
//------------------------------------------------------------------------------
#include "platform/cnumber.h"
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace Platform
{
namespace
{
// Created on first use, once for all threads, and kept until the process ends.
locale_t
CLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return loc;
}
} // namespace

//------------------------------------------------------------------------------
int
FormatC(char* buf, size_t bufSize, const char* fmt, va_list args)
{
    // uselocale affects the calling thread only, so other threads keep their locale. The previous
    // one must be put back before returning.
    locale_t old = uselocale(CLocale());
    int len = vsnprintf(buf, bufSize, fmt, args);
    uselocale(old);
    // As with vsnprintf, a result of bufSize or more means the text was cut.
    return len;
}

//------------------------------------------------------------------------------
double
StrToDoubleC(const char* str, char** end)
{
    return strtod_l(str, end, CLocale());
}
} // namespace Platform
