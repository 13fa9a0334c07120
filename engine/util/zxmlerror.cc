//------------------------------------------------------------------------------
//  zxmlerror.cc
//------------------------------------------------------------------------------
#include "engine/util/zxmlerror.h"
#include "engine/util/zstring.h"
#include "foundation/core/debug.h"

#include <cstdio>

namespace zXmlError
{
//------------------------------------------------------------------------------
void
Record(bool fatal, zString& error, const char* fmt, va_list args)
{
    char buf[1024];
    // Text beyond 1023 characters is cut off; the result is still terminated.
    vsnprintf(buf, sizeof(buf), fmt, args);
    if (fatal)
    {
        // Passed as an argument, so percent signs in the finished text are not read as format
        // codes again.
        z_error("%s", buf);
    }
    // Later failures leave the first text in place.
    if (!error.IsValid())
    {
        error = buf;
    }
}
} // namespace zXmlError
