/*
 * Fans formatted text out to a list of attached handlers and polls the same list for input. The
 * printf-style methods that the macro at the end generates turn their arguments into one string,
 * and FanOut passes that string to the handlers under the console's lock. Open must run before
 * text or input calls, since these assert the open state; Close empties the handler list again.
 * Methods call each other with the lock held, so the lock has to be recursive.
 */
#include "foundation/io/console.h"
#include "foundation/io/win32/win32consolehandler.h"
#include "foundation/threading/thread.h"

ImplementClass(IO::Console, 'CNSL', Core::RefCounted);

namespace IO
{
Console* Console::Singleton = 0;

namespace
{
// Enter on construction, Leave on every way out.
class Lock
{
public:
    // The reference is const so that const methods such as GetHandlers can lock too.
    Lock(const Threading::CriticalSection& cs) : cs(cs) { cs.Enter(); }
    ~Lock() { cs.Leave(); }
private:
    const Threading::CriticalSection& cs;
};
} // namespace

Console::Console() :
    creatorThreadId(Threading::Thread::GetMyThreadId()),
    handlers(0, 8),
    isOpen(false)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

Console::~Console()
{
    {
        Lock lock(this->critSect);
        if (this->IsOpen())
        {
            this->Close();
        }
        z_assert(Singleton);
        Singleton = 0;
    }
    this->handlers.Clear();
}

Console*
Console::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

bool
Console::HasInstance()
{
    return 0 != Singleton;
}

void
Console::Open()
{
    Lock lock(this->critSect);
    z_assert(!this->IsOpen());
    // The handler is opened and attached while isOpen is still false, so a text printed from
    // within its Open would trip the assert in FanOut.
    this->AttachHandler(Win32::Win32ConsoleHandler::Create());
    this->isOpen = true;
}

void
Console::Close()
{
    Lock lock(this->critSect);
    z_assert(this->IsOpen());
    // Each pass removes the front handler until the list is empty; isOpen turns false only
    // afterwards, so handlers can still print while they close.
    while (!this->handlers.IsEmpty())
    {
        this->RemoveHandler(this->handlers.Front());
    }
    this->isOpen = false;
}

bool
Console::IsOpen() const
{
    return this->isOpen;
}

void
Console::Update()
{
    Lock lock(this->critSect);
    z_assert(Threading::Thread::GetMyThreadId() == this->creatorThreadId);
    for (IndexT i = 0; i < this->handlers.Size(); i++)
    {
        this->handlers[i]->Update();
    }
}

void
Console::AttachHandler(const Ptr<ConsoleHandler>& h)
{
    Lock lock(this->critSect);
    z_assert(h.isvalid());
    // Opening comes before inserting, so the list never receives a handler that has yet to be
    // opened.
    h->Open();
    this->handlers.Insert(0, h);
}

void
Console::RemoveHandler(const Ptr<ConsoleHandler>& h)
{
    Lock lock(this->critSect);
    z_assert(h.isvalid());
    // h may be an element of the list: hold the handler while it goes.
    Ptr<ConsoleHandler> keep = h;
    IndexT index = this->handlers.FindIndex(keep);
    z_assert(InvalidIndex != index);
    keep->Close();
    this->handlers.EraseIndex(index);
}

Util::Array<Ptr<ConsoleHandler>>
Console::GetHandlers() const
{
    Lock lock(this->critSect);
    return this->handlers;
}

bool
Console::HasInput()
{
    Lock lock(this->critSect);
    z_assert(this->IsOpen());
    for (IndexT i = 0; i < this->handlers.Size(); i++)
    {
        if (this->handlers[i]->HasInput())
        {
            return true;
        }
    }
    return false;
}

Util::String
Console::GetInput()
{
    Lock lock(this->critSect);
    z_assert(this->IsOpen());
    for (IndexT i = 0; i < this->handlers.Size(); i++)
    {
        // Handlers are asked front to back, so the most recently attached one with input wins. The
        // lock spans the question and the fetch, so no console call from another thread can take
        // the input in between.
        if (this->handlers[i]->HasInput())
        {
            return this->handlers[i]->GetInput();
        }
    }
    return Util::String();
}

void
Console::FanOut(Kind kind, const char* fmt, va_list argList)
{
    Lock lock(this->critSect);
    z_assert(this->IsOpen());
    Util::String str;
    str.FormatArgList(fmt, argList);
    this->FanOut(kind, str);
}

void
Console::FanOut(Kind kind, const Util::String& str)
{
    Lock lock(this->critSect);
    z_assert(this->IsOpen());
    // A handler may be removed while the texts go out: walk a copy.
    Util::Array<Ptr<ConsoleHandler>> list = this->handlers;
    for (IndexT i = 0; i < list.Size(); i++)
    {
        // The raw pointer is good for the whole pass: the copy in list holds a reference even if
        // the handler is removed meanwhile.
        ConsoleHandler* h = list[i].get_unsafe();
        switch (kind)
        {
            case KPrint:    h->Print(str); break;
            case KError:    h->Error(str); break;
            case KWarning:  h->Warning(str); break;
            case KConfirm:  h->Confirm(str); break;
            case KDebugOut: h->DebugOut(str); break;
        }
    }
}

void
Console::Print(const Util::String& str)
{
    this->FanOut(KPrint, str);
}

#define CONSOLE_VARARGS(method, kind) \
    void Console::method(const char* fmt, ...) \
    { \
        z_assert(this->IsOpen()); \
        va_list argList; \
        va_start(argList, fmt); \
        this->FanOut(kind, fmt, argList); \
        va_end(argList); \
    } \
    void Console::method(const char* fmt, va_list argList) \
    { \
        this->FanOut(kind, fmt, argList); \
    }

CONSOLE_VARARGS(Print, KPrint)
CONSOLE_VARARGS(Error, KError)
CONSOLE_VARARGS(Warning, KWarning)
CONSOLE_VARARGS(Confirm, KConfirm)
CONSOLE_VARARGS(DebugOut, KDebugOut)
} // namespace IO
