#pragma once
//------------------------------------------------------------------------------
/**
    @class Application::WorldSetup

    What the game state asks of the world managers and the loader server
    (slot "World"): build the world in one of its ways, tear it down, show
    loading progress, and let the focus manager settle once. Every step is
    empty here; the setup, save-game, focus managers and the loader server
    implement them.
*/
#include "framework/application/appserver.h"

namespace Application
{
class WorldSetup : public AppServer
{
    FoundationDeclareClass(WorldSetup);
public:
    virtual void SetupEmptyWorld();
    /// the save-game manager's new game from a start level (empty: its choice)
    virtual void NewGame(const zString& level);
    virtual void ContinueGame();
    virtual void LoadGame(const zString& saveGame);
    /// the setup manager's current level
    virtual void SetCurrentLevel(const zString& level);
    virtual void SetupWorldFromCurrentLevel();
    virtual void CleanupWorld();
    /// the focus manager's frame, once after the world was built
    virtual void FocusFrame();
    virtual void SetupLoadingMusic();
    virtual void OpenProgressDisplay();
    /// sets the progress text and updates the display
    virtual void ShowProgress(const zString& text);
    virtual void CloseProgressDisplay();
};
} // namespace Application
