#include "foundation/io/win32/win32consolehandler.h"
#include "foundation/core/coreserver.h"
#include "foundation/core/sysfunc.h"
#include "foundation/threading/thread.h"
#include "platform/console/stdio.h"
#include <cstring>

ImplementClass(Win32::Win32ConsoleHandler, 'W32C', IO::ConsoleHandler);

namespace Win32
{
Win32ConsoleHandler::Win32ConsoleHandler() :
    inputClosed(false)
{
}

void
Win32ConsoleHandler::Print(const char* s)
{
    Platform::StdWrite(Platform::StdOut, s, strlen(s));
}

void
Win32ConsoleHandler::Error(const char* s)
{
    const char* appName = "???";
    if (Core::CoreServer::HasInstance())
    {
        appName = Core::CoreServer::Instance()->GetAppName();
    }
    const char* threadName = Threading::Thread::GetMyThreadName();
    if (0 == threadName)
    {
        threadName = "Main";
    }
    std::string msg = "*** ERROR ***\nApplication: ";
    msg += appName;
    msg += "\nThread: ";
    msg += threadName;
    msg += "\nError: ";
    msg += s;
    Platform::StdWrite(Platform::StdErr, msg.data(), msg.size());
    Core::SysFunc::Error(msg.c_str(), true);
}

void
Win32ConsoleHandler::Warning(const char* s)
{
    Platform::StdWrite(Platform::StdErr, s, strlen(s));
}

void
Win32ConsoleHandler::Confirm(const char* s)
{
    Platform::StdWrite(Platform::StdErr, s, strlen(s));
    Core::SysFunc::MessageBox(s, true);
}

void
Win32ConsoleHandler::DebugOut(const char* s)
{
    Core::SysFunc::DebugOut(s);
}

void
Win32ConsoleHandler::ReadInput()
{
    if (this->inputClosed)
    {
        return;
    }
    char buf[4096];
    long n = Platform::StdinReadAvailable(buf, sizeof(buf));
    if (n < 0)
    {
        // End of input: nothing will come any more.
        this->inputClosed = true;
    }
    else if (n > 0)
    {
        this->pendingInput.append(buf, (size_t)n);
    }
}

bool
Win32ConsoleHandler::HasInput()
{
    if (this->pendingInput.empty())
    {
        this->ReadInput();
    }
    return !this->pendingInput.empty();
}

std::string
Win32ConsoleHandler::GetInput()
{
    if (this->pendingInput.empty())
    {
        this->ReadInput();
    }
    std::string result;
    result.swap(this->pendingInput);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
    {
        result.pop_back();
    }
    return result;
}
} // namespace Win32
