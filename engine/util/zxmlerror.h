#pragma once
//------------------------------------------------------------------------------
/**
    @file zxmlerror.h

    How the XML stream and the workbook reader report a failure on a
    document: a fatal error by default, else the first failure's text is
    kept for the caller to ask for.
*/
#include <cstdarg>

class zString;

namespace zXmlError
{
/// format the failure; fatal, or kept in error unless it holds one already
void Record(bool fatal, zString& error, const char* fmt, va_list args);
}
