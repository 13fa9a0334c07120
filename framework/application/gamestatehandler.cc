//------------------------------------------------------------------------------
//  gamestatehandler.cc
//------------------------------------------------------------------------------
#include "framework/application/gamestatehandler.h"
#include "framework/application/app.h"
#include "framework/application/worldsetup.h"
#include "framework/foundation/server.h"
#include "framework/input2/inputserver.h"
#include "framework/ui/server.h"
#include "engine/gfx2/zfont2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/misc/zcaptureserver.h"
#include "engine/mathlib/rectangle.h"
#include "engine/mathlib/vector4.h"
#include "engine/script/zscriptserver.h"

namespace Application
{
// Runs a game state from entry to exit on top of whatever servers are registered. OnStateEnter
// restarts the clocks, attaches three world managers and builds the world that setupMode asks for;
// OnStateLeave takes this down again. In between, OnFrame drives each server through one pass and
// returns the name of the state to be in next. Servers are looked up by slot each time, and a
// missing one just drops its step, but the App and Game::Server instances must exist throughout.
FoundationImplementClass(Application::GameStateHandler, Application::StateHandler);

// Optional hook that supplies the debug bits; while it is null, OnFrame takes them as 0 and draws
// nothing for debugging.
unsigned int (*GameStateHandler::DebugFlags)() = 0;

namespace
{
AppServer*
Server(const char* slot)
{
    return App::Instance()->GetServer(slot);
}

WorldSetup*
World()
{
    AppServer* s = Server("World");
    // The slot can hold any AppServer, so the class is checked before the cast; a wrong one is
    // treated like an empty slot.
    return (s && s->IsA(WorldSetup::RTTI)) ? (WorldSetup*)s : 0;
}

/// a world manager of the game state, created by class name
Game::Manager*
MakeManager(const char* className)
{
    Foundation::RefCounted* obj = AppServer::CreateForSlot(className);
    if (obj && obj->IsA(Game::Manager::RTTI))
    {
        return (Game::Manager*)obj;
    }
    if (obj)
    {
        // Taking and dropping a reference releases the object that turned out not to be a manager.
        Ptr<Foundation::RefCounted> drop = obj;
    }
    return 0;
}

void
DropManager(Ptr<Game::Manager>& m)
{
    if (m.isvalid())
    {
        // Removed from the game server before the handler's own reference goes. Clearing the
        // pointer makes a second call harmless.
        Game::Server::Instance()->RemoveManager(m);
        m = 0;
    }
}

const unsigned int TextFlags = zFont2::Top | zFont2::Left | zFont2::NoClip | zFont2::ExpandTabs;
} // namespace

//------------------------------------------------------------------------------
GameStateHandler::GameStateHandler() :
    setupMode(EmptyWorld),
    exitState("Exit")
{
}

GameStateHandler::~GameStateHandler()
{
}

//------------------------------------------------------------------------------
void
GameStateHandler::OnStateEnter(const zString& prevState)
{
    if (AppServer* time = Server("Time"))
    {
        // Trigger follows Reset so that the clocks have made their first step before the world is
        // built.
        time->Reset();
        time->Trigger();
    }
    if (AppServer* particles = Server("Particles"))
    {
        particles->Open();
    }
    if (AppServer* effects = Server("Effects"))
    {
        effects->Open();
    }
    if (!zFileServer2::Instance()->FileExists("data:tables/effects.xml"))
    {
        // Only a warning; the state is entered all the same.
        z_printf("Warning: data:tables/effects.xml doesn't exist!\n");
    }

    Game::Server* gameServer = Game::Server::Instance();
    this->postEffectManager = MakeManager("Managers::PostEffectManager");
    this->envEntityManager = MakeManager("Managers::EnvEntityManager");
    this->vegetationManager = MakeManager("Managers::VegetationManager");
    for (Game::Manager* m : { this->postEffectManager.get_unsafe(), this->envEntityManager.get_unsafe(),
                              this->vegetationManager.get_unsafe() })
    {
        // MakeManager returns null for a class that isn't registered. The others are attached now,
        // before the world is built below.
        if (m)
        {
            gameServer->AttachManager(m);
        }
    }

    if (WorldSetup* world = World())
    {
        switch (this->setupMode)
        {
            case EmptyWorld:
                world->SetupEmptyWorld();
                break;
            case NewGame:
                world->NewGame(this->levelName);
                break;
            case ContinueGame:
                world->ContinueGame();
                break;
            case LoadLevel:
                // The level has to be set before SetupWorldFromCurrentLevel uses it. This is the
                // only mode in which the handler itself calls OnLoadBefore and OnLoadAfter, right
                // before and after the world is built.
                world->SetCurrentLevel(this->levelName);
                world->SetupLoadingMusic();
                world->OpenProgressDisplay();
                world->ShowProgress("On Load Before...");
                this->OnLoadBefore();
                world->ShowProgress("Setup World...");
                world->SetupWorldFromCurrentLevel();
                world->ShowProgress("On Load After...");
                this->OnLoadAfter();
                world->CloseProgressDisplay();
                break;
            case LoadSaveGame:
                world->LoadGame(this->saveGame);
                break;
        }
    }
    // The names serve for one entry only, while setupMode stays. Before a level or savegame is
    // loaded again, its name must be set anew.
    this->levelName.Clear();
    this->saveGame.Clear();

    // swallow the input that piled up while the world was built; the GUI
    // lets it pass untouched meanwhile
    UI::Server* ui = UI::Server::HasInstance() ? UI::Server::Instance() : 0;
    // The order matters: the UI is switched off, the graphics server takes in the waiting window
    // events, the input server drops them, and only then does the UI listen again. Otherwise a
    // click made during loading could press a button.
    if (ui)
    {
        ui->SetInputEnabled(false);
    }
    if (AppServer* graphics = Server("Graphics"))
    {
        graphics->Trigger();
    }
    if (Input2::InputServer::HasInstance())
    {
        Input2::InputServer::Instance()->Reset();
    }
    if (ui)
    {
        ui->SetInputEnabled(true);
    }
    if (WorldSetup* world = World())
    {
        world->FocusFrame();
    }
}

//------------------------------------------------------------------------------
void
GameStateHandler::OnStateLeave(const zString& nextState)
{
    if (WorldSetup* world = World())
    {
        // The world goes first, while its managers are still attached; they are then dropped in
        // the reverse of their creation order.
        world->CleanupWorld();
    }
    if (AppServer* trees = Server("Trees"))
    {
        trees->Reset();
    }
    DropManager(this->vegetationManager);
    DropManager(this->envEntityManager);
    DropManager(this->postEffectManager);
    if (AppServer* effects = Server("Effects"))
    {
        // Matches the Open in OnStateEnter. The server stays in its slot for the next state.
        effects->Close();
    }
    if (AppServer* particles = Server("Particles"))
    {
        particles->Close();
    }
}

//------------------------------------------------------------------------------
zString
GameStateHandler::BuildDebugText(unsigned int flags)
{
    static const struct { unsigned int bit; const char* label; } labels[] = {
        { 0x08, "Navigation" }, { 0x02, "Physics" }, { 0x10, "Game" }, { 0x01, "Graphics" },
        { 0x04, "NavMapBorder" }, { 0x20, "FOV" }, { 0x40, "UI" }, { 0x80, "Audio" },
        { 0x100, "VisibilitySystem" },
    };
    zString text;
    text.Format("Debug 0x%08x", flags);
    // Lines appear in table order, not bit order: 0x03 gives "Debug 0x00000003", then "Physics",
    // then "Graphics". A bit without a label shows only in the number.
    for (const auto& l : labels)
    {
        if (flags & l.bit)
        {
            text.Append("\n");
            text.Append(l.label);
        }
    }
    return text;
}

//------------------------------------------------------------------------------
/**
    The frame, in this order: time, video, input begin, graphics (window
    events), input frame, system GUI, UI, scripts, audio and navigation,
    the game server's managers, navigation and audio end, effects begin,
    rendering, effects end, input end.
*/
zString
GameStateHandler::OnFrame()
{
    bool running = true;
    App* app = App::Instance();
    Input2::InputServer* input = Input2::InputServer::HasInstance() ? Input2::InputServer::Instance() : 0;
    AppServer* graphics = app->GetServer("Graphics");
    AppServer* audio = app->GetServer("Audio");
    AppServer* navigation = app->GetServer("Navigation");
    AppServer* effects = app->GetServer("Effects");
    AppServer* ui = app->GetServer("Ui");

    if (AppServer* time = app->GetServer("Time"))
    {
        time->Trigger();
    }
    if (AppServer* video = app->GetServer("Video"))
    {
        video->Trigger();
    }
    if (input)
    {
        input->BeginFrame();
    }
    if (graphics)
    {
        // Once false, running stays false, but the frame still goes on to its end, so each begin
        // step gets its matching end step.
        running &= graphics->Trigger();
    }
    if (input)
    {
        input->OnFrame();
    }
    if (AppServer* systemGui = app->GetServer("SystemGui"))
    {
        systemGui->Trigger();
    }
    if (ui)
    {
        ui->Trigger();
    }
    if (Foundation::Server::HasInstance() && Foundation::Server::Instance()->GetScriptServer())
    {
        // The script server can end the state just as a closed window does; its Trigger runs even
        // if running is already false.
        running &= Foundation::Server::Instance()->GetScriptServer()->Trigger();
    }
    if (audio)
    {
        audio->BeginFrame();
    }
    if (navigation)
    {
        navigation->Trigger();
    }
    Game::Server::Instance()->OnFrame();
    if (navigation)
    {
        navigation->EndFrame();
    }
    if (audio)
    {
        audio->EndFrame();
    }
    if (effects)
    {
        effects->BeginFrame();
    }
    // EndRender is called only after a BeginRender that returned true.
    if (graphics && graphics->BeginRender())
    {
        if (ui)
        {
            ui->Render();
        }
        graphics->Render();
        unsigned int flags = DebugFlags ? DebugFlags() : 0;
        // Any set bit calls RenderDebug on all of these servers; the bits themselves are passed
        // only to the text.
        if (0 != flags)
        {
            if (zGfxServer2::HasInstance())
            {
                zGfxServer2::Instance()->DrawText(BuildDebugText(flags), vector4(1.0f, 0.0f, 0.0f, 1.0f),
                                                  rectangle(vector2(0.01f, 0.0f), vector2(1.0f, 1.0f)),
                                                  TextFlags, false);
            }
            graphics->RenderDebug();
            if (AppServer* physics = app->GetServer("Physics"))
            {
                physics->RenderDebug();
            }
            if (navigation)
            {
                navigation->RenderDebug();
            }
            Game::Server::Instance()->RenderDebug();
            if (ui)
            {
                ui->RenderDebug();
            }
            if (audio)
            {
                audio->RenderDebug();
            }
        }
        // The version is drawn only while a capture is running, and before EndRender so that it is
        // part of the presented frame.
        if (zCaptureServer::HasInstance() && zCaptureServer::Instance()->IsCapturing())
        {
            this->RenderVersionText();
        }
        graphics->EndRender();
    }
    if (effects)
    {
        effects->EndFrame();
    }
    if (input)
    {
        input->EndFrame();
    }
    // Returning its own name keeps this state current; exitState, "Exit" unless changed, ends the
    // application's main loop.
    return running ? this->GetName() : this->exitState;
}

//------------------------------------------------------------------------------
void
GameStateHandler::RenderVersionText()
{
    if (!zGfxServer2::HasInstance())
    {
        return;
    }
    App* app = App::Instance();
    zString text;
    text.Format("%s Version: %s", app->GetAppName().Get(), app->GetAppVersion().Get());
    zGfxServer2::Instance()->DrawText(text, vector4(1.0f, 1.0f, 1.0f, 1.0f),
                                      rectangle(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)), TextFlags, false);
}
} // namespace Application
