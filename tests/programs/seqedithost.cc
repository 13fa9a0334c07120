//------------------------------------------------------------------------------
//  The test host of the sequence editing mode, built into the framework
//  tests so that it costs no link of its own. The framework test binary
//  becomes the host when started as
//
//      HALVANE_SEQEDIT_HOST=1 framework_tests --gtest_filter=SeqEditHostProgram.Run
//
//  It runs the framework application as fwapp does (a new game on the start
//  level, a 1024x768 window), opens the remote tool server on 127.0.0.1
//  (port HALVANE_SEQEDIT_PORT, 12804 when unset, 0 lets the system choose)
//  once the world is there, and after every frame of the game state reads
//  the link and takes one step of the sequencer manager's editing mode. It
//  prints "seqedithost: remote port N" when the link is open and
//  "seqedithost: edit mode M" when the mode changes, for the scripts and
//  tests that drive it, and ends when its window is closed.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include "engine/kernel/zfileserver2.h"
#include "foundation/core/coreserver.h"
#include "foundation/io/ioserver.h"
#include "framework/application/app.h"
#include "framework/application/appserver.h"
#include "framework/application/particleappserver.h"
#include "framework/application/systemguiappserver.h"
#include "framework/application/videoappserver.h"
#include "framework/audio/audioappserver.h"
#include "framework/graphics/graphicsappserver.h"
#include "framework/loader/loaderserver.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/enventitymanager.h"
#include "framework/managers/timemanager.h"
#include "framework/managers/timesourcesserver.h"
#include "framework/managers/worldsetupserver.h"
#include "framework/navigation/navigationappserver.h"
#include "framework/physics/physicsappserver.h"
#include "framework/ui/uiappserver.h"
#include "framework/vfx/vfxappserver.h"
#include "framework/application/gamestatehandler.h"
#include "framework/remote/remoteserver.h"
#include "framework/sequencer/sequencermanager.h"

namespace SeqEditHost
{
/// the game state with the link and the editing mode after each frame
class EditHostState : public Application::GameStateHandler
{
    FoundationDeclareClass(EditHostState);
public:
    void OnStateEnter(const zString& prev) override
    {
        Application::GameStateHandler::OnStateEnter(prev);
        const char* port = getenv("HALVANE_SEQEDIT_PORT");
        this->remote = Remote::RemoteServer::Create();
        this->remote->SetPortNum((uint16_t)((port && port[0]) ? atoi(port) : 12804));
        if (this->remote->Open())
        {
            printf("seqedithost: remote port %d\n", (int)this->remote->GetPortNum());
        }
        else
        {
            printf("seqedithost: the remote port cannot be opened\n");
            this->remote = 0;
        }
        fflush(stdout);
    }
    void OnStateLeave(const zString& next) override
    {
        if (this->remote.isvalid())
        {
            this->remote->Close();
            this->remote = 0;
        }
        Application::GameStateHandler::OnStateLeave(next);
    }
    zString OnFrame() override
    {
        zString next = Application::GameStateHandler::OnFrame();
        if (this->remote.isvalid())
        {
            this->remote->Trigger();
        }
        if (Managers::SequencerManager::HasInstance())
        {
            Managers::SequencerManager* m = Managers::SequencerManager::Instance();
            m->UpdateEditMode();
            if (m->GetEditMode() != this->lastMode)
            {
                this->lastMode = m->GetEditMode();
                printf("seqedithost: edit mode %d\n", this->lastMode);
                fflush(stdout);
            }
        }
        return next;
    }

private:
    Ptr<Remote::RemoteServer> remote;
    int lastMode = 0;
};
FoundationImplementClass(SeqEditHost::EditHostState, Application::GameStateHandler);

class HostApp : public Application::App
{
public:
    void SetupStateHandlers() override
    {
        Ptr<EditHostState> game = EditHostState::Create();
        game->SetName("Game");
        if (zFileServer2::Instance()->FileExists("export:db/static.db4") &&
            zFileServer2::Instance()->FileExists("export:db/game.db4"))
        {
            game->SetSetupMode(Application::GameStateHandler::NewGame);
            game->SetLevelName(this->GetStartupLevel());
        }
        else
        {
            game->SetSetupMode(Application::GameStateHandler::EmptyWorld);
        }
        this->AddStateHandler(game.get());
        this->TransitionToState("Game");
    }
};

/**
    The framework tests register stand-ins for the application's servers
    and some world managers; the host runs with the program's own. Each
    slot a test may take over gets its real class back.
*/
void
RestoreProgramServers()
{
    static const struct
    {
        const char* slot;
        Application::AppServer::Creator creator;
    } Slots[] = {
        { "Time", Managers::TimeSourcesServer::FactoryCreator },
        { "Video", Application::VideoAppServer::FactoryCreator },
        { "Graphics", Graphics::GraphicsAppServer::FactoryCreator },
        { "SystemGui", Application::SystemGuiAppServer::FactoryCreator },
        { "Ui", UI::UiAppServer::FactoryCreator },
        { "Audio", Audio::AudioAppServer::FactoryCreator },
        { "Navigation", Navigation::NavigationAppServer::FactoryCreator },
        { "Effects", VFX::VfxAppServer::FactoryCreator },
        { "Physics", Physics::PhysicsAppServer::FactoryCreator },
        { "Particles", Application::ParticleAppServer::FactoryCreator },
        { "Loader", Loader::LoaderServer::FactoryCreator },
        { "World", Managers::WorldSetupServer::FactoryCreator },
        { "Managers::TimeManager", Managers::TimeManager::FactoryCreator },
        { "Managers::CategoryManager", Managers::CategoryManager::FactoryCreator },
        { "Managers::SequencerManager", Managers::SequencerManager::FactoryCreator },
        { "Managers::PostEffectManager", Managers::PostEffectManager::FactoryCreator },
        { "Managers::VegetationManager", Managers::VegetationManager::FactoryCreator },
    };
    for (const auto& s : Slots)
    {
        Application::AppServer::Unregister(s.slot);
        Application::AppServer::Register(s.slot, s.creator, false);
    }
}

/// runs the host until its window is closed; the exit code
int
Run()
{
    RestoreProgramServers();
    // the test binary keeps a core server open for its whole run
    Ptr<Core::CoreServer> coreServer;
    if (!Core::CoreServer::HasInstance())
    {
        coreServer = Core::CoreServer::Create();
        coreServer->Open();
    }
    Ptr<IO::IoServer> ioServer = IO::IoServer::Create();
    int exitCode = 0;
    {
        const char* argv[] = { "seqedithost", "-w", "1024", "-h", "768" };
        HostApp app;
        app.SetCmdLineArgs(zCmdLineArgs(5, (char**)argv));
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
    ioServer = 0;
    if (coreServer.isvalid())
    {
        coreServer->Close();
    }
    return exitCode;
}
} // namespace SeqEditHost
FoundationRegisterClass(SeqEditHost::EditHostState)

TEST(SeqEditHostProgram, Run)
{
    if (!getenv("HALVANE_SEQEDIT_HOST"))
    {
        GTEST_SKIP() << "the editing mode's host program, started by the \"seqedit\" test";
    }
    EXPECT_EQ(0, SeqEditHost::Run());
}
