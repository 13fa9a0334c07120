//------------------------------------------------------------------------------
//  Assertions and messages. With a console they go through it; before the
//  console exists (and after it is gone) through the system boxes.
//------------------------------------------------------------------------------
#include "foundation/core/debug.h"
#include "foundation/core/sysfunc.h"
#include "foundation/io/console.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "foundation/util/string.h"

// Set while this thread reports a fatal error through the console: a fault
// inside that report must not start another one.
static thread_local bool InFatalReport = false;

// With a console, z_error formats the expression and its place in the source. Without one, the
// bare expression goes to the system, because nothing on that path formats a text.
void
z_barf(const char* exp, const char* file, int line)
{
    if (IO::Console::HasInstance())
    {
        z_error("*** ZEPHRA ASSERTION ***\nexpression: %s\nfile: %s\nline: %d\n", exp, file, line);
    }
    else
    {
        Core::SysFunc::Error(exp);
    }
}

void
z_barf2(const char* exp, const char* msg, const char* file, int line)
{
    if (IO::Console::HasInstance())
    {
        z_error("*** ZEPHRA ASSERTION ***\nprogrammer says: %s\nexpression: %s\nfile: %s\nline: %d\n", msg, exp, file, line);
    }
    else
    {
        Core::SysFunc::Error(exp);
    }
}

void
z_error(const char* fmt, ...)
{
    if (!IO::Console::HasInstance())
    {
        // The text as given: without a console nothing formats it.
        Core::SysFunc::Error(fmt);
    }
    va_list argList;
    va_start(argList, fmt);
    IO::Console* console = IO::Console::Instance();
    // Reached again when console->Error itself fails on this thread, or when the console is not
    // open yet. The text is then formatted here and goes straight to the system; another round
    // through the console could recurse without end.
    if (InFatalReport || !console->IsOpen())
    {
        Util::String text;
        text.FormatArgList(fmt, argList);
        Core::SysFunc::Error(text.AsCString());
    }
    InFatalReport = true;
    // The console uses up the list it is given, and the text is formatted a second time below if
    // it returns. So it gets a copy and argList stays unread until then.
    va_list copy;
    va_copy(copy, argList);
    console->Error(fmt, copy);
    va_end(copy);
    // No handler ended the program: do it here.
    Util::String text;
    text.FormatArgList(fmt, argList);
    va_end(argList);
    Core::SysFunc::Error(text.AsCString());
}

// A warning or question: through the console, else a system box.
static void
ShowMessage(void (IO::Console::*show)(const char*, va_list), const char* fmt, va_list argList)
{
    if (IO::Console::HasInstance())
    {
        (IO::Console::Instance()->*show)(fmt, argList);
    }
    else
    {
        Util::String text;
        text.FormatArgList(fmt, argList);
        Core::SysFunc::MessageBox(text.AsCString());
    }
}

void
z_warning(const char* fmt, ...)
{
    va_list argList;
    va_start(argList, fmt);
    ShowMessage(&IO::Console::Warning, fmt, argList);
    va_end(argList);
}

void
z_confirm(const char* fmt, ...)
{
    va_list argList;
    va_start(argList, fmt);
    ShowMessage(&IO::Console::Confirm, fmt, argList);
    va_end(argList);
}

void
z_printf(const char* fmt, ...)
{
    // Asked before the console is looked up, so a message over the quota is counted and dropped
    // even when there is no console to print it.
    if (!Core::TakeMessageQuota())
    {
        return;
    }
    if (!IO::Console::HasInstance())
    {
        z_barf("0 != Singleton", __FILE__, __LINE__);
    }
    va_list argList;
    va_start(argList, fmt);
    IO::Console::Instance()->Print(fmt, argList);
    va_end(argList);
}

void
z_dbgout(const char* fmt, ...)
{
    if (!IO::Console::HasInstance())
    {
        z_barf("0 != Singleton", __FILE__, __LINE__);
    }
    va_list argList;
    va_start(argList, fmt);
    IO::Console::Instance()->DebugOut(fmt, argList);
    va_end(argList);
}

void
z_sleep(double seconds)
{
    Core::SysFunc::Sleep(seconds);
}

namespace Core
{
//------------------------------------------------------------------------------
QuotedText::QuotedText(const char* text)
{
    // A null text is quoted as an empty one.
    const char* t = text ? text : "";
    size_t len = strlen(t);
    size_t n = (len > (size_t)MaxChars) ? (size_t)MaxChars : len;
    // no half of a multi-byte character
    if (n < len)
    {
        // t[n] is the first byte left out. While it is a UTF-8 continuation byte, the cut would
        // split a character, so it moves back to that character's lead byte. With a two-byte
        // character at 199 and 200, n goes from 200 to 199 and the whole character is dropped.
        while ((n > 0) && (0x80 == ((unsigned char)t[n] & 0xc0)))
        {
            n--;
        }
    }
    for (size_t i = 0; i < n; i++)
    {
        // Compared as unsigned, since bytes from 0x80 up would be negative in a signed char and
        // the parts of multi-byte characters would turn into blanks.
        this->buf[i] = ((unsigned char)t[i] < 32 || 127 == t[i]) ? ' ' : t[i];
    }
    this->buf[n] = 0;
    if (n < len)
    {
        // The 32 bytes beyond MaxChars hold the longest suffix: 4 for "...(", up to 20 digits of a
        // 64-bit length, 7 for " bytes)" and the terminator.
        snprintf(this->buf + n, sizeof(this->buf) - n, "...(%zu bytes)", len);
    }
}

//------------------------------------------------------------------------------
static thread_local MessageQuota* CurrentQuota = 0;

// An inner quota is never made current, so its counters stay 0. With an outer limit of 3 and an
// inner one of 10, five messages print three; the outer Passed() gives 2, the inner one 0.
MessageQuota::MessageQuota(int maxLines) :
    outermost(0 == CurrentQuota),
    maxLines(maxLines),
    printed(0),
    passed(0)
{
    if (this->outermost)
    {
        CurrentQuota = this;
    }
}

MessageQuota::~MessageQuota()
{
    // An inner quota must leave the pointer alone, or its end would lift the outer limit early.
    if (this->outermost)
    {
        CurrentQuota = 0;
    }
}

int
MessageQuota::Passed() const
{
    return this->passed;
}

MessageQuotaExempt::MessageQuotaExempt() :
    saved(CurrentQuota)
{
    // With no current quota messages pass uncounted. A quota made during the exemption becomes an
    // outermost one and must end before it.
    CurrentQuota = 0;
}

MessageQuotaExempt::~MessageQuotaExempt()
{
    CurrentQuota = this->saved;
}

bool
TakeMessageQuota()
{
    MessageQuota* q = CurrentQuota;
    if (0 == q)
    {
        return true;
    }
    // A limit of 0 or less prints nothing and counts each message as passed over.
    if (q->printed < q->maxLines)
    {
        q->printed++;
        return true;
    }
    q->passed++;
    return false;
}
} // namespace Core
