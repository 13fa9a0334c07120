//------------------------------------------------------------------------------
//  appserver.cc
//------------------------------------------------------------------------------
#include "framework/application/appserver.h"
#include "foundation/util/dictionary.h"

namespace Application
{
// Holds the one table that maps slot names to creator functions, and gives each server step an
// empty default for derived classes to override. Register fills the table; CreateForSlot looks a
// name up, runs the stored creator and hands the raw pointer on without keeping it. The base Open
// and Close do nothing but switch isOpen, so an override that doesn't call them has to keep the
// flag itself.
FoundationImplementClass(Application::AppServer, Foundation::RefCounted);

namespace
{
struct Entry
{
    AppServer::Creator creator = 0;
    bool fallback = false;
};

/// made on first use: registrations run from static initialisers
Util::Dictionary<zString, Entry>&
Slots()
{
    // Allocated and never deleted, so the table outlives other static objects at program exit.
    static Util::Dictionary<zString, Entry>* slots = new Util::Dictionary<zString, Entry>;
    return *slots;
}
} // namespace

AppServer::AppServer() : isOpen(false) {}
AppServer::~AppServer() {}

void AppServer::Configure(App* app) {}
bool AppServer::Open() { this->isOpen = true; return true; }
void AppServer::Close() { this->isOpen = false; }
void AppServer::Reset() {}
bool AppServer::Trigger() { return true; }
void AppServer::BeginFrame() {}
void AppServer::EndFrame() {}
// With this default GameStateHandler::OnFrame skips its whole render block, EndRender included.
bool AppServer::BeginRender() { return false; }
void AppServer::Render() {}
void AppServer::RenderDebug() {}
void AppServer::EndRender() {}

//------------------------------------------------------------------------------
bool
AppServer::Register(const char* slot, Creator creator, bool fallback)
{
    Util::Dictionary<zString, Entry>& slots = Slots();
    zString name(slot);
    IndexT i = slots.FindIndex(name);
    if (InvalidIndex == i)
    {
        Entry e;
        e.creator = creator;
        e.fallback = fallback;
        slots.Add(name, e);
    }
    else if (slots.ValueAtIndex(i).fallback && !fallback)
    {
        slots.ValueAtIndex(i).creator = creator;
        slots.ValueAtIndex(i).fallback = false;
    }
    // True even when the registration was ignored; the macro merely needs a value to initialise
    // its static with.
    return true;
}

bool
AppServer::IsRegistered(const zString& slot)
{
    return Slots().Contains(slot);
}

Foundation::RefCounted*
AppServer::CreateForSlot(const zString& slot)
{
    IndexT i = Slots().FindIndex(slot);
    return (InvalidIndex == i) ? 0 : Slots().ValueAtIndex(i).creator();
}

void
AppServer::Unregister(const zString& slot)
{
    if (Slots().Contains(slot))
    {
        Slots().Erase(slot);
    }
}
} // namespace Application
