//------------------------------------------------------------------------------
//  server.cc
//------------------------------------------------------------------------------
#include "framework/game/server.h"
#include "engine/gfx2/zgfxserver2.h"

namespace Game
{
FoundationImplementClass(Game::Server, Foundation::RefCounted);

// Set by the constructor and cleared by the destructor, so a new server may be created once the
// old one is gone.
Server* Server::Singleton = 0;

//------------------------------------------------------------------------------
Server::Server() :
    isOpen(false),
    isStarted(false),
    managers(0, 8),
    worldHooks(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
Server::~Server()
{
    // Close must have run, which also means that all managers were deactivated and released.
    z_assert(!this->isOpen);
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
Server*
Server::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
Server::Open()
{
    z_assert(!this->isOpen);
    z_assert(!this->isStarted);
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
bool
Server::Start()
{
    z_assert(this->isOpen);
    z_assert(!this->isStarted);
    // Drops a refusal left from an earlier attempt, so only managers called below can refuse this
    // start.
    this->startRefusal.Clear();
    for (int i = 0; i < this->managers.Size(); i++)
    {
        this->managers[i]->OnStart();
        // Tested after each manager, so the first refusal ends the start: later managers and the
        // entities are not started and isStarted stays false. Start can then be called again, and
        // it runs OnStart from the first manager.
        if (this->startRefusal.IsValid())
        {
            return false;
        }
    }
    // Entities start after all managers have, so they can rely on started managers. Without hooks
    // there are no entities to start.
    if (this->worldHooks)
    {
        this->worldHooks->StartEntities();
    }
    this->isStarted = true;
    return true;
}

//------------------------------------------------------------------------------
/// the first refusal is the reason; outside Start it is kept until the next one
void
Server::RefuseStart(const zString& why)
{
    if (this->startRefusal.IsEmpty())
    {
        // An unusable reason is replaced by a fixed text, because Start recognises a refusal only
        // by this string being valid.
        this->startRefusal = why.IsValid() ? why : zString("the start was refused");
    }
}

//------------------------------------------------------------------------------
void
Server::Stop()
{
    z_assert(this->isOpen);
    z_assert(this->isStarted);
    // Only the flag changes. Managers stay attached and are not told, and Close may follow.
    this->isStarted = false;
}

//------------------------------------------------------------------------------
void
Server::Close()
{
    z_assert(!this->isStarted);
    z_assert(this->isOpen);
    // Managers go in attach order, each deactivated while it is still in the array, so its
    // OnDeactivate can still find itself and the later ones.
    while (this->managers.Size() > 0)
    {
        this->managers[0]->OnDeactivate();
        this->managers.EraseIndex(0);
    }
    this->isOpen = false;
}

//------------------------------------------------------------------------------
/**
    The count is read once: a manager attached during the frame is first
    called in the next one.
*/
void
Server::OnFrame()
{
    const int num = this->managers.Size();
    for (int i = 0; i < num; i++)
    {
        this->managers[i]->OnBeginFrame();
    }
    // Each pass finishes for all managers before the next begins. With A and B the order is A
    // begin, B begin, A frame, B frame, A end, B end.
    for (int i = 0; i < num; i++)
    {
        this->managers[i]->OnFrame();
    }
    for (int i = 0; i < num; i++)
    {
        this->managers[i]->OnEndFrame();
    }
}

//------------------------------------------------------------------------------
void
Server::Save()
{
    // Managers save first, so what they write to entities or attributes is there when the hooks
    // run. CommitInstances comes last, after both kinds of data were saved.
    for (int i = 0; i < this->managers.Size(); i++)
    {
        this->managers[i]->OnSave();
    }
    if (this->worldHooks)
    {
        this->worldHooks->SaveEntities();
        this->worldHooks->SaveGlobalAttributes();
        this->worldHooks->CommitInstances();
    }
}

//------------------------------------------------------------------------------
void
Server::Load()
{
    // A default object stands in when no hooks are set, which spares the calls below a null check.
    // It lives only for this call.
    WorldHooks none;
    WorldHooks* hooks = this->worldHooks ? this->worldHooks : &none;
    hooks->ShowProgress("Calling OnLoad() on loaded entities...");
    hooks->LoadEntities();
    // Entities are loaded before the managers, the reverse of Save, so a manager's OnLoad can work
    // with loaded entities.
    for (int i = 0; i < this->managers.Size(); i++)
    {
        zString text;
        text.Format("Calling OnLoad() on manager '%s'", this->managers[i]->GetClassName().Get());
        hooks->ShowProgress(text);
        this->managers[i]->OnLoad();
    }
    hooks->ShowProgress("Game::Server::Load() done!");
}

//------------------------------------------------------------------------------
void
Server::AttachManager(Manager* manager)
{
    z_assert(manager);
    // Activated before it is stored: FindManager does not find it yet during its OnActivate, and
    // managers it attaches there come before it in the call order.
    manager->OnActivate();
    this->managers.Append(manager);
}

//------------------------------------------------------------------------------
void
Server::RemoveManager(Manager* manager)
{
    z_assert(manager);
    IndexT index = this->managers.FindIndex(manager);
    // A manager that is not attached is passed over without an error.
    if (InvalidIndex != index)
    {
        // hold it: the array may hold the last reference
        Ptr<Manager> keep = manager;
        manager->OnDeactivate();
        this->managers.EraseIndex(index);
    }
}

//------------------------------------------------------------------------------
bool
Server::HasManager(const Foundation::Rtti& rtti) const
{
    return 0 != this->FindManager(rtti);
}

//------------------------------------------------------------------------------
Manager*
Server::FindManager(const Foundation::Rtti& rtti) const
{
    // The first match in attach order wins, and a manager of a derived class matches as well.
    for (int i = 0; i < this->managers.Size(); i++)
    {
        if (this->managers[i]->IsA(rtti))
        {
            return this->managers[i];
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
void
Server::RenderDebug()
{
    // Looked up once, so BeginShapes and EndShapes are called as a pair. Without a graphics server
    // the managers are still called.
    zGfxServer2* gfx = zGfxServer2::HasInstance() ? zGfxServer2::Instance() : 0;
    if (gfx)
    {
        gfx->BeginShapes();
    }
    for (int i = 0; i < this->managers.Size(); i++)
    {
        z_assert(this->managers[i].isvalid());
        if (this->managers[i]->IsActive())
        {
            this->managers[i]->OnRenderDebug();
        }
    }
    if (gfx)
    {
        gfx->EndShapes();
    }
}
} // namespace Game
