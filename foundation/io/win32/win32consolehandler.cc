/*
 * Connects the console to the standard streams of the process and to the system's message
 * functions. Output goes straight through, while input is polled: HasInput and GetInput both fetch
 * what is available when pendingInput is empty, and GetInput hands over the whole buffer and
 * empties it. Once the end of input is seen, inputClosed stops further reads, though text already
 * buffered can still be fetched.
 */
#include "foundation/io/win32/win32consolehandler.h"
#include "foundation/core/coreserver.h"
#include "foundation/core/sysfunc.h"
#include "foundation/threading/thread.h"
#include "platform/console/stdio.h"

ImplementClass(Win32::Win32ConsoleHandler, 'W32C', IO::ConsoleHandler);

namespace Win32
{
Win32ConsoleHandler::Win32ConsoleHandler() :
    inputClosed(false)
{
}

void
Win32ConsoleHandler::Print(const Util::String& s)
{
    Platform::StdWrite(Platform::StdOut, s.AsCString(), (size_t)s.Length());
}

void
Win32ConsoleHandler::Error(const Util::String& s)
{
    const char* appName = "???";
    // An error can be raised while no core server exists; the placeholder name keeps it
    // reportable.
    if (Core::CoreServer::HasInstance())
    {
        appName = Core::CoreServer::Instance()->GetAppName();
    }
    const char* threadName = Threading::Thread::GetMyThreadName();
    if (0 == threadName)
    {
        threadName = "Main";
    }
    Util::String msg;
    msg.Format("*** ERROR ***\nApplication: %s\nThread: %s\nError: %s", appName, threadName, s.AsCString());
    // Written before the call below, which ends the program.
    Platform::StdWrite(Platform::StdErr, msg.AsCString(), (size_t)msg.Length());
    Core::SysFunc::Error(msg.AsCString(), true);
}

void
Win32ConsoleHandler::Warning(const Util::String& s)
{
    Platform::StdWrite(Platform::StdErr, s.AsCString(), (size_t)s.Length());
}

void
Win32ConsoleHandler::Confirm(const Util::String& s)
{
    Platform::StdWrite(Platform::StdErr, s.AsCString(), (size_t)s.Length());
    Core::SysFunc::MessageBox(s.AsCString(), true);
}

void
Win32ConsoleHandler::DebugOut(const Util::String& s)
{
    Core::SysFunc::DebugOut(s.AsCString());
}

void
Win32ConsoleHandler::ReadInput()
{
    if (this->inputClosed)
    {
        return;
    }
    char buf[4096];
    // Negative means the end of input, 0 that nothing is waiting now. What exceeds the buffer is
    // left for a later call.
    long n = Platform::StdinReadAvailable(buf, sizeof(buf));
    if (n < 0)
    {
        // End of input: nothing will come any more.
        this->inputClosed = true;
    }
    else if (n > 0)
    {
        // The count is passed because buf has no terminating zero.
        this->pendingInput.AppendRange(buf, (int)n);
    }
}

bool
Win32ConsoleHandler::HasInput()
{
    if (this->pendingInput.IsEmpty())
    {
        this->ReadInput();
    }
    return !this->pendingInput.IsEmpty();
}

Util::String
Win32ConsoleHandler::GetInput()
{
    if (this->pendingInput.IsEmpty())
    {
        this->ReadInput();
    }
    Util::String result = this->pendingInput;
    this->pendingInput.Clear();
    // Only trailing line ends go: "a\nb\n" is returned as "a\nb". A lone Enter therefore gives the
    // same empty string as no input.
    result.TrimRight("\r\n");
    return result;
}
} // namespace Win32
