//------------------------------------------------------------------------------
//  manager.cc
//------------------------------------------------------------------------------
#include "framework/game/manager.h"

namespace Game
{
FoundationImplementClass(Game::Manager, Message::Port);

Manager::Manager() :
    isActive(false)
{
}

Manager::~Manager()
{
}

void
Manager::OnActivate()
{
    // Server::AttachManager gets here before it stores the manager, so attaching an active manager
    // a second time stops at this check.
    z_assert(!this->isActive);
    this->isActive = true;
}

void
Manager::OnDeactivate()
{
    // Reached from Server::RemoveManager and Server::Close while the server's array still holds
    // the manager.
    z_assert(this->isActive);
    this->isActive = false;
}

void Manager::OnBeginFrame() {}
void Manager::OnFrame() {}
void Manager::OnEndFrame() {}
void Manager::OnLoad() {}
void Manager::OnSave() {}
void Manager::OnStart() {}
void Manager::OnRenderDebug() {}
} // namespace Game
