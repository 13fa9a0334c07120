//------------------------------------------------------------------------------
//  fwapp: the framework's base application.
//
//  fwapp [options]     opens the application window, starts a new game on
//                      the start level of the world database ("-level
//                      NAME" for another, "-loadgame SAVE" loads a saved
//                      game of the profile instead) and runs the game
//                      state until the window is closed or a script asks
//                      to quit; the options are the application's
//                      ("-w 800 -h 600", "-x", "-y", "-fullscreen",
//                      "-language de", ...)
//
//  The exit code is 0, or 1 when a start-up check failed or the start-up
//  was refused (a level, save, render path or data tree that is not there,
//  a profile folder that cannot be written).
//------------------------------------------------------------------------------
#include "framework/application/app.h"
#include "framework/application/gamestatehandler.h"
#include "foundation/core/coreserver.h"
#include "foundation/io/ioserver.h"
#include "engine/kernel/zfileserver2.h"

namespace
{
class FrameworkApp : public Application::App
{
public:
    void SetupStateHandlers() override
    {
        Ptr<Application::GameStateHandler> game = Application::GameStateHandler::Create();
        game->SetName("Game");
        // with the bundled world databases: the save of "-loadgame", else a
        // new game on the start level (or the level of "-level")
        if (zFileServer2::Instance()->FileExists("export:db/static.db4") && zFileServer2::Instance()->FileExists("export:db/game.db4"))
        {
            if (this->GetStartupSavegame().IsValid())
            {
                game->SetSetupMode(Application::GameStateHandler::LoadSaveGame);
                game->SetSaveGame(this->GetStartupSavegame());
            }
            else
            {
                game->SetSetupMode(Application::GameStateHandler::NewGame);
                game->SetLevelName(this->GetStartupLevel());
            }
        }
        else
        {
            game->SetSetupMode(Application::GameStateHandler::EmptyWorld);
        }
        this->AddStateHandler(game);
        this->TransitionToState("Game");
    }
};
} // namespace

int
main(int argc, char** argv)
{
    Ptr<Core::CoreServer> coreServer = Core::CoreServer::Create();
    coreServer->Open();
    Ptr<IO::IoServer> ioServer = IO::IoServer::Create();
    int exitCode = 0;
    {
        FrameworkApp app;
        app.SetCmdLineArgs(zCmdLineArgs(argc, argv));
        if (app.Open())
        {
            app.Run();
            app.Close();
        }
        else
        {
            exitCode = 1;
        }
    }
    Foundation::Factory::Destroy();
    ioServer = 0;
    coreServer->Close();
    coreServer = 0;
    return exitCode;
}
