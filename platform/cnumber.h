#pragma once
//------------------------------------------------------------------------------
/**
    Number texts in the "C" locale, whatever locale the process runs in:
    the decimal point is always '.'.
*/
#include <cstdarg>
#include <cstddef>

namespace Platform
{
/// vsnprintf in the "C" locale
int FormatC(char* buf, size_t bufSize, const char* fmt, va_list args);
/// strtod in the "C" locale; end may be null
double StrToDoubleC(const char* str, char** end);
} // namespace Platform
