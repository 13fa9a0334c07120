/*
 * While a PrintCapture lives, its recorder is attached to the console as a handler and appends
 * printed strings to one buffer, which Text reads and Clear empties; IO::Console must exist at
 * construction and at destruction.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    Collects what goes through the console's print output while it lives.
*/
#include <string>
#include "foundation/io/console.h"
#include "foundation/io/consolehandler.h"

namespace FrameworkTest
{
class PrintRecorder : public IO::ConsoleHandler
{
public:
    void Print(const Util::String& s) override { this->text += s.AsCString(); }
    std::string text;
};

class PrintCapture
{
public:
    PrintCapture() : recorder(new PrintRecorder) { IO::Console::Instance()->AttachHandler(this->recorder); }
    ~PrintCapture() { IO::Console::Instance()->RemoveHandler(this->recorder); }
    const std::string& Text() const { return this->recorder->text; }
    void Clear() { this->recorder->text.clear(); }

private:
    // The same pointer goes to AttachHandler and RemoveHandler.
    Ptr<PrintRecorder> recorder;
};
} // namespace FrameworkTest
