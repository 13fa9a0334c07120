#include "foundation/io/console.h"
#include "foundation/io/win32/win32consolehandler.h"
#include "foundation/threading/thread.h"
#include <cstdio>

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
    Lock(const Threading::CriticalSection& cs) : cs(cs) { cs.Enter(); }
    ~Lock() { cs.Leave(); }
private:
    const Threading::CriticalSection& cs;
};
} // namespace

Console::Console() :
    creatorThreadId(Threading::Thread::GetMyThreadId()),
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
    this->handlers.clear();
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
    this->AttachHandler(Win32::Win32ConsoleHandler::Create());
    this->isOpen = true;
}

void
Console::Close()
{
    Lock lock(this->critSect);
    z_assert(this->IsOpen());
    while (!this->handlers.empty())
    {
        this->RemoveHandler(this->handlers.front());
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
    for (size_t i = 0; i < this->handlers.size(); i++)
    {
        this->handlers[i]->Update();
    }
}

void
Console::AttachHandler(const Ptr<ConsoleHandler>& h)
{
    Lock lock(this->critSect);
    z_assert(h.isvalid());
    h->Open();
    this->handlers.insert(this->handlers.begin(), h);
}

void
Console::RemoveHandler(const Ptr<ConsoleHandler>& h)
{
    Lock lock(this->critSect);
    z_assert(h.isvalid());
    // h may be an element of the list: hold the handler while it goes.
    Ptr<ConsoleHandler> keep = h;
    size_t index = 0;
    while (index < this->handlers.size() && this->handlers[index] != keep)
    {
        index++;
    }
    z_assert_as(index < this->handlers.size(), "InvalidIndex != index");
    keep->Close();
    this->handlers.erase(this->handlers.begin() + (long)index);
}

std::vector<Ptr<ConsoleHandler>>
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
    for (size_t i = 0; i < this->handlers.size(); i++)
    {
        if (this->handlers[i]->HasInput())
        {
            return true;
        }
    }
    return false;
}

std::string
Console::GetInput()
{
    Lock lock(this->critSect);
    z_assert(this->IsOpen());
    for (size_t i = 0; i < this->handlers.size(); i++)
    {
        if (this->handlers[i]->HasInput())
        {
            return this->handlers[i]->GetInput();
        }
    }
    return std::string();
}

std::string
Console::FormatArgList(const char* fmt, va_list argList)
{
    char buf[4096];
    va_list copy;
    va_copy(copy, argList);
    int n = vsnprintf(buf, sizeof(buf), fmt, copy);
    va_end(copy);
    if (n < 0)
    {
        return std::string();
    }
    if ((size_t)n < sizeof(buf))
    {
        return std::string(buf, (size_t)n);
    }
    std::string big((size_t)n + 1, '\0');
    va_copy(copy, argList);
    vsnprintf(&big[0], big.size(), fmt, copy);
    va_end(copy);
    big.resize((size_t)n);
    return big;
}

void
Console::FanOut(Kind kind, const char* fmt, va_list argList)
{
    Lock lock(this->critSect);
    z_assert(this->IsOpen());
    std::string str = FormatArgList(fmt, argList);
    // A handler may be removed while the texts go out: walk a copy.
    std::vector<Ptr<ConsoleHandler>> list = this->handlers;
    for (size_t i = 0; i < list.size(); i++)
    {
        ConsoleHandler* h = list[i].get_unsafe();
        switch (kind)
        {
            case KPrint:    h->Print(str.c_str()); break;
            case KError:    h->Error(str.c_str()); break;
            case KWarning:  h->Warning(str.c_str()); break;
            case KConfirm:  h->Confirm(str.c_str()); break;
            case KDebugOut: h->DebugOut(str.c_str()); break;
        }
    }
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
