#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::WorldSetupServer
    The application's "World" slot: what the game state asks of the
    setup, save-game and focus managers and the loader server. While open
    it also gives the game server its world steps (entities, globals,
    instance commit, progress texts).

    @class Managers::WorldSetupHooks
    The game server's world steps done by the framework managers and the
    loader server.
*/
#include "framework/application/worldsetup.h"
#include "framework/managers/worldhooks.h"

namespace Managers
{
class WorldSetupHooks : public WorldManagerHooks
{
public:
    void SaveGlobalAttributes() override;
    void ShowProgress(const zString& text) override;
};

class WorldSetupServer : public Application::WorldSetup
{
    FoundationDeclareClass(WorldSetupServer);
public:
    bool Open() override;
    void Close() override;
    void SetupEmptyWorld() override;
    void NewGame(const zString& level) override;
    void ContinueGame() override;
    /// a save that cannot be loaded leaves an empty world
    void LoadGame(const zString& saveGame) override;
    /// a level the game database does not hold is refused with a message
    void SetCurrentLevel(const zString& level) override;
    void SetupWorldFromCurrentLevel() override;
    void CleanupWorld() override;
    void FocusFrame() override;
    void SetupLoadingMusic() override;
    void OpenProgressDisplay() override;
    void ShowProgress(const zString& text) override;
    void CloseProgressDisplay() override;

private:
    WorldSetupHooks hooks;
};
} // namespace Managers
