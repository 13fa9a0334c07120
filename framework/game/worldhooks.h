#pragma once
//------------------------------------------------------------------------------
/**
    @class Game::WorldHooks

    What the game server asks of the world managers and the loader server
    when it starts, loads and saves a world: the entity manager starts,
    loads and saves the active entities, the global-attributes manager
    writes its values, the category manager commits the instance tables and
    the loader server shows progress. Each of them implements its part and
    hands itself to the game server with Game::Server::SetWorldHooks; every
    step is empty here, so a world without them runs the managers alone.
*/
#include "engine/util/zstring.h"

namespace Game
{
class WorldHooks
{
public:
    virtual ~WorldHooks() {}
    /// OnStart on every active entity
    virtual void StartEntities() {}
    /// OnLoad on every active entity
    virtual void LoadEntities() {}
    /// OnSave on every active entity
    virtual void SaveEntities() {}
    /// the global-attributes manager writes its values
    virtual void SaveGlobalAttributes() {}
    /// the category manager commits every instance table
    virtual void CommitInstances() {}
    /// sets the progress text and updates the progress display
    virtual void ShowProgress(const zString& text) {}
};
} // namespace Game
