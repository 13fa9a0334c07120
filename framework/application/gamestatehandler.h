#pragma once
//------------------------------------------------------------------------------
/**
    @class Application::GameStateHandler

    The state of a running world. Entering builds the world in one of five
    ways (setup mode), each frame drives every server and manager in a fixed
    order and renders, leaving tears the world down. The frame answers the
    exit state once the window was closed or a script asked to quit.
*/
#include "framework/application/statehandler.h"
#include "framework/game/manager.h"

namespace Application
{
class AppServer;
class WorldSetup;

class GameStateHandler : public StateHandler
{
    FoundationDeclareClass(GameStateHandler);
public:
    enum SetupMode
    {
        EmptyWorld = 0,
        NewGame = 1,
        ContinueGame = 2,
        LoadLevel = 3,
        LoadSaveGame = 4,
    };

    GameStateHandler();

    void SetSetupMode(SetupMode m) { this->setupMode = m; }
    SetupMode GetSetupMode() const { return this->setupMode; }
    /// the state answered when the program must end ("Exit")
    void SetExitState(const zString& s) { this->exitState = s; }
    const zString& GetExitState() const { return this->exitState; }
    void SetLevelName(const zString& s) { this->levelName = s; }
    const zString& GetLevelName() const { return this->levelName; }
    void SetSaveGame(const zString& s) { this->saveGame = s; }
    const zString& GetSaveGame() const { return this->saveGame; }

    void OnStateEnter(const zString& prevState) override;
    void OnStateLeave(const zString& nextState) override;
    zString OnFrame() override;
    /// the application's name and version, drawn while capturing
    virtual void RenderVersionText();

    /// "Debug 0x%08x" and one label line per set flag
    static zString BuildDebugText(unsigned int flags);
    /// the debug manager's flag word; null reads 0
    static void SetDebugFlagsQuery(unsigned int (*query)()) { DebugFlags = query; }

protected:
    ~GameStateHandler() override;

private:
    static unsigned int (*DebugFlags)();

    Ptr<Game::Manager> postEffectManager;
    Ptr<Game::Manager> envEntityManager;
    Ptr<Game::Manager> vegetationManager;
    SetupMode setupMode;
    zString exitState;
    zString levelName;
    zString saveGame;
};
} // namespace Application
