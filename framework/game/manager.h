#pragma once
//------------------------------------------------------------------------------
/**
    @class Game::Manager

    One service of the running world, attached to the game server. The
    server calls OnActivate when it attaches the manager and OnDeactivate
    when it removes it; overrides of those two call the base so IsActive
    stays exact. The other hooks are empty here. A manager is a message
    port as well.
*/
#include "framework/message/port.h"

namespace Game
{
class Manager : public Message::Port
{
    FoundationDeclareClass(Manager);
public:
    Manager();

    /// attached to the game server
    virtual void OnActivate();
    /// removed from the game server
    virtual void OnDeactivate();
    /// first pass of a frame
    virtual void OnBeginFrame();
    /// second pass of a frame
    virtual void OnFrame();
    /// third pass of a frame
    virtual void OnEndFrame();
    /// after a world was loaded
    virtual void OnLoad();
    /// when the world is saved
    virtual void OnSave();
    /// when the world starts running
    virtual void OnStart();
    /// debug drawing; active managers only
    virtual void OnRenderDebug();

    bool IsActive() const { return this->isActive; }

protected:
    ~Manager() override;

private:
    bool isActive;
};
} // namespace Game
