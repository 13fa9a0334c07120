#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::WorldManagerHooks
    The game server's world steps done by the framework managers: the
    entity manager starts, loads and saves its entities, the category
    manager commits the instance tables. Managers that are not there are
    skipped. Hand one to Game::Server::SetWorldHooks; subclasses add the
    other steps.
*/
#include "framework/game/worldhooks.h"

namespace Managers
{
class WorldManagerHooks : public Game::WorldHooks
{
public:
    void StartEntities() override;
    void LoadEntities() override;
    void SaveEntities() override;
    void CommitInstances() override;
};
} // namespace Managers
