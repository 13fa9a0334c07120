//------------------------------------------------------------------------------
//  Bootstrap form of the message entry points: standard streams and abort.
//------------------------------------------------------------------------------
#include "foundation/core/debug.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>

void
z_barf(const char* exp, const char* file, int line)
{
    z_error("*** ZEPHRA ASSERTION ***\nexpression: %s\nfile: %s\nline: %d\n", exp, file, line);
}

void
z_barf2(const char* exp, const char* msg, const char* file, int line)
{
    z_error("*** ZEPHRA ASSERTION ***\nprogrammer says: %s\nexpression: %s\nfile: %s\nline: %d\n", msg, exp, file, line);
}

void
z_error(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    vfprintf(stderr, fmt, args);
    va_end(args);
    fflush(stderr);
    abort();
}

void
z_warning(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    vfprintf(stderr, fmt, args);
    va_end(args);
}

void
z_confirm(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    vfprintf(stderr, fmt, args);
    va_end(args);
}

void
z_printf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    vfprintf(stdout, fmt, args);
    va_end(args);
}

void
z_dbgout(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    vfprintf(stderr, fmt, args);
    va_end(args);
}

void
z_sleep(double seconds)
{
    long ms = (long)(seconds * 1000.0);
    struct timespec ts = { ms / 1000, (ms % 1000) * 1000000L };
    nanosleep(&ts, 0);
}
