/*
 * Claims the calling thread's slot in the constructor and frees it in the destructor, so one
 * thread must do both. Trigger reaches the console through a Ptr that Open fills and Close
 * empties; calling it outside that span is a fatal assertion.
 */
#include "foundation/core/coreserver.h"
#include "foundation/io/console.h"

ImplementClass(Core::CoreServer, 'CORS', Core::RefCounted);

namespace Core
{
static thread_local CoreServer* Singleton = 0;

CoreServer::CoreServer() :
    companyName("Halvane Games"),
    appName("Zephra3"),
    rootDirectory("home:"),
    isOpen(false)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

CoreServer::~CoreServer()
{
    if (this->IsOpen())
    {
        this->Close();
    }
    z_assert(Singleton);
    Singleton = 0;
}

CoreServer*
CoreServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

bool
CoreServer::HasInstance()
{
    return 0 != Singleton;
}

void
CoreServer::Open()
{
    z_assert(!this->IsOpen());
    this->isOpen = true;
    this->console = IO::Console::Create();
    this->console->Open();
}

void
CoreServer::Close()
{
    z_assert(this->IsOpen());
    // Gives up one reference; the console lives on while others hold it.
    this->console = 0;
    this->isOpen = false;
}

void
CoreServer::Trigger()
{
    this->console->Update();
}
} // namespace Core
