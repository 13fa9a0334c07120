#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::ConsoleHandler

    Receives the console's texts and may offer console input. The base does
    nothing with them.
*/
#include "foundation/core/refcounted.h"
#include <string>

namespace IO
{
class ConsoleHandler : public Core::RefCounted
{
    DeclareClass(ConsoleHandler);
public:
    ConsoleHandler();

    virtual void Open();
    virtual void Close();
    virtual void Update();
    virtual void Print(const char* s);
    virtual void Error(const char* s);
    virtual void Warning(const char* s);
    virtual void Confirm(const char* s);
    virtual void DebugOut(const char* s);
    virtual bool HasInput();
    virtual std::string GetInput();

    bool IsOpen() const { return this->isOpen; }

protected:
    virtual ~ConsoleHandler();

private:
    bool isOpen;
};
} // namespace IO
