#pragma once
//------------------------------------------------------------------------------
/**
    @class Win32::Win32ConsoleHandler

    The standard console handler: texts to standard output, warnings and
    errors to standard error, debug texts to the debugger, confirmations and
    errors also to the system message boxes. An error ends the program.
    Input comes from standard input without blocking.
*/
#include "foundation/io/consolehandler.h"

namespace Win32
{
class Win32ConsoleHandler : public IO::ConsoleHandler
{
    DeclareClass(Win32ConsoleHandler);
public:
    Win32ConsoleHandler();

    virtual void Print(const Util::String& s);
    virtual void Error(const Util::String& s);
    virtual void Warning(const Util::String& s);
    virtual void Confirm(const Util::String& s);
    virtual void DebugOut(const Util::String& s);
    virtual bool HasInput();
    virtual Util::String GetInput();

private:
    void ReadInput();

    Util::String pendingInput;
    bool inputClosed;
};
} // namespace Win32
