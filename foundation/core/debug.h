#pragma once
//------------------------------------------------------------------------------
/**
    Program-wide assertions and messages. Assertions are always compiled in
    and always fatal.
*/

/// failed assertion: expression, source file, line; never returns
[[noreturn]] void z_barf(const char* exp, const char* file, int line);
/// failed assertion with a programmer's message; never returns
[[noreturn]] void z_barf2(const char* exp, const char* msg, const char* file, int line);
/// fatal error; never returns
[[noreturn]] void z_error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// warning, returns
void z_warning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// confirmation message, returns
void z_confirm(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// message to the console
void z_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// message to the debug output
void z_dbgout(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// block the calling thread
void z_sleep(double seconds);

#define z_assert(exp) \
    do { if (!(exp)) z_barf(#exp, __FILE__, __LINE__); } while (0)
#define z_assert2(exp, msg) \
    do { if (!(exp)) z_barf2(#exp, msg, __FILE__, __LINE__); } while (0)
/// assertion that reports the expression as the given text, where the code
/// tests the same condition in other words
#define z_assert_as(exp, text) \
    do { if (!(exp)) z_barf(text, __FILE__, __LINE__); } while (0)
