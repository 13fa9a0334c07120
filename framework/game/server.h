#pragma once
//------------------------------------------------------------------------------
/**
    @class Game::Server

    The per-frame scheduler of the world's managers. Managers are attached
    in order; every frame runs OnBeginFrame on each, then OnFrame on each,
    then OnEndFrame on each, in attach order. Start, Load and Save run the
    managers' hooks and the world steps of the WorldHooks set here. A
    manager that refuses the start ends it: whoever started the world
    gets the reason from Start and nothing after the refusing step runs.
    A singleton.
*/
#include "framework/game/manager.h"
#include "framework/game/worldhooks.h"

namespace Game
{
class Server : public Foundation::RefCounted
{
    FoundationDeclareClass(Server);
public:
    Server();
    /// the server; asserts that it exists
    static Server* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    virtual bool Open();
    /// starts the world: OnStart on every manager, then on every entity;
    /// false when a manager refused the start (RefuseStart): the managers
    /// after it and the entities are not started, and the world is not
    virtual bool Start();
    /// called by a manager's OnStart: the start under way ends after it
    void RefuseStart(const zString& why);
    /// why the last Start was refused; empty when it was not
    const zString& GetStartRefusal() const { return this->startRefusal; }
    /// the refused world is gone: the refusal is forgotten
    void ClearStartRefusal() { this->startRefusal.Clear(); }
    virtual void Stop();
    /// removes and deactivates every manager, the first attached first
    virtual void Close();
    /// one frame: three passes over the managers
    virtual void OnFrame();
    /// saves the world
    virtual void Save();
    /// finishes a world load
    virtual void Load();
    /// activates the manager and appends it
    virtual void AttachManager(Manager* manager);
    /// deactivates and removes an attached manager; others are ignored
    virtual void RemoveManager(Manager* manager);
    /// true when a manager of the class (or derived from it) is attached
    virtual bool HasManager(const Foundation::Rtti& rtti) const;
    /// the first attached manager of the class or derived from it, or null
    virtual Manager* FindManager(const Foundation::Rtti& rtti) const;
    /// debug drawing of the active managers
    virtual void RenderDebug();

    bool IsOpen() const { return this->isOpen; }
    bool IsStarted() const { return this->isStarted; }
    const Util::Array<Ptr<Manager>>& GetManagers() const { return this->managers; }
    /// the world steps of start, load and save; null for none. Not owned.
    void SetWorldHooks(WorldHooks* hooks) { this->worldHooks = hooks; }
    WorldHooks* GetWorldHooks() const { return this->worldHooks; }

protected:
    ~Server() override;

    static Server* Singleton;
    bool isOpen;
    bool isStarted;
    zString startRefusal;
    Util::Array<Ptr<Manager>> managers;
    WorldHooks* worldHooks;
};
} // namespace Game
