//------------------------------------------------------------------------------
//  worldsetup.cc
//------------------------------------------------------------------------------
#include "framework/application/worldsetup.h"

namespace Application
{
// Lets the game state run its whole sequence of world calls without any world behind it: each step
// returns at once, and level names, save games and progress texts are ignored. Derived classes
// override the steps they can carry out.
FoundationImplementClass(Application::WorldSetup, Application::AppServer);

void WorldSetup::SetupEmptyWorld() {}
void WorldSetup::NewGame(const zString& level) {}
void WorldSetup::ContinueGame() {}
void WorldSetup::LoadGame(const zString& saveGame) {}
void WorldSetup::SetCurrentLevel(const zString& level) {}
void WorldSetup::SetupWorldFromCurrentLevel() {}
void WorldSetup::CleanupWorld() {}
void WorldSetup::FocusFrame() {}
void WorldSetup::SetupLoadingMusic() {}
void WorldSetup::OpenProgressDisplay() {}
void WorldSetup::ShowProgress(const zString& text) {}
void WorldSetup::CloseProgressDisplay() {}
} // namespace Application
