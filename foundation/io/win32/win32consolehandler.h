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

    virtual void Print(const char* s);
    virtual void Error(const char* s);
    virtual void Warning(const char* s);
    virtual void Confirm(const char* s);
    virtual void DebugOut(const char* s);
    virtual bool HasInput();
    virtual std::string GetInput();

private:
    void ReadInput();

    std::string pendingInput;
    bool inputClosed;
};
} // namespace Win32
