#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::ConsoleHandler

    Receives the console's texts and may offer console input. The base does
    nothing with them.
*/
#include "foundation/core/refcounted.h"
#include "foundation/util/string.h"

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
    virtual void Print(const Util::String& s);
    virtual void Error(const Util::String& s);
    virtual void Warning(const Util::String& s);
    virtual void Confirm(const Util::String& s);
    virtual void DebugOut(const Util::String& s);
    virtual bool HasInput();
    virtual Util::String GetInput();

    bool IsOpen() const { return this->isOpen; }

protected:
    virtual ~ConsoleHandler();

private:
    bool isOpen;
};
} // namespace IO
