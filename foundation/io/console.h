#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::Console

    The process-wide text console: formats each text and hands it to every
    attached handler, most recently attached first. All operations run under
    the console's recursive lock, so any thread may print.
*/
#include "foundation/core/refcounted.h"
#include "foundation/threading/criticalsection.h"
#include "foundation/io/consolehandler.h"
#include "foundation/util/array.h"
#include "foundation/util/string.h"
#include <cstdarg>
#include <cstdint>

namespace IO
{
class Console : public Core::RefCounted
{
    DeclareClass(Console);
public:
    Console();

    /// the console; asserts that it exists
    static Console* Instance();
    /// true while a console exists (open or not)
    static bool HasInstance();

    /// attach the standard handler
    void Open();
    /// close and remove every handler
    void Close();
    bool IsOpen() const;
    /// per-frame update of the handlers; creating thread only
    void Update();

    /// open a handler and put it in front of the others
    void AttachHandler(const Ptr<ConsoleHandler>& h);
    /// close a handler and remove it
    void RemoveHandler(const Ptr<ConsoleHandler>& h);
    /// the attached handlers, most recently attached first
    Util::Array<Ptr<ConsoleHandler>> GetHandlers() const;

    /// true when a handler has input
    bool HasInput();
    /// input of the first handler that has some; empty when none has
    Util::String GetInput();

    void Print(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void Print(const char* fmt, va_list argList);
    void Print(const Util::String& str);
    void Error(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void Error(const char* fmt, va_list argList);
    void Warning(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void Warning(const char* fmt, va_list argList);
    void Confirm(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void Confirm(const char* fmt, va_list argList);
    void DebugOut(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void DebugOut(const char* fmt, va_list argList);

protected:
    virtual ~Console();

private:
    enum Kind { KPrint, KError, KWarning, KConfirm, KDebugOut };
    void FanOut(Kind kind, const char* fmt, va_list argList);
    void FanOut(Kind kind, const Util::String& str);

    static Console* Singleton;
    uint32_t creatorThreadId;
    Threading::CriticalSection critSect;
    Util::Array<Ptr<ConsoleHandler>> handlers;
    bool isOpen;
};
} // namespace IO
