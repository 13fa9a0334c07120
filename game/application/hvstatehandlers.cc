//------------------------------------------------------------------------------
//  hvstatehandlers.cc
//------------------------------------------------------------------------------
#include "game/application/hvstatehandlers.h"
#include "game/application/hvapp.h"
#include "game/application/hvgameserver.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/services/hvinterfaceservices.h"
#include "game/services/hvmanagerservices.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvsoundservices.h"
#include "game/services/hvvfxeffects.h"
#include "framework/attr/attributes.h"
#include "framework/db2/database.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/reader.h"
#include "framework/db2/command.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/table.h"
#include "framework/db2/valuetable.h"
#include "framework/input2/inputserver.h"
#include "framework/loader/userprofile.h"
#include "framework/input2/keyboard.h"
#include "framework/managers/timemanager.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/video/zvideoserver.h"
#include "foundation/util/random.h"
#include "foundation/io/wholefile.h"
#include "platform/system/messagebox.h"

namespace Application
{
FoundationImplementClass(Application::HvVideoStateHandler, Application::StateHandler);
FoundationImplementClass(Application::HvMainScreenStateHandler, Application::GameStateHandler);
FoundationImplementClass(Application::HvGameStateHandler, Application::GameStateHandler);

namespace
{
HvVideoDevice DefaultDevice;
HvVideoDevice* Device = 0;

AppServer*
Slot(const char* name)
{
    return App::HasInstance() ? App::Instance()->GetServer(name) : 0;
}

Input2::InputServer*
Input()
{
    return Input2::InputServer::HasInstance() ? Input2::InputServer::Instance() : 0;
}

zVideoServer*
Video()
{
    return (zVideoServer::HasInstance() && zVideoServer::Instance()->IsOpen()) ? zVideoServer::Instance() : 0;
}

/// one time step of every clock
void
StepTime()
{
    if (AppServer* time = Slot("Time"))
    {
        time->Trigger();
    }
}

void
ResetGuiTime()
{
    if (Managers::TimeManager::HasInstance())
    {
        if (Game::TimeSource* gui = Managers::TimeManager::Instance()->FindTimeSource("Game::GuiTimeSource"))
        {
            gui->Reset();
        }
    }
}

/// plays a music cue unless it plays
void
StartMusic(const char* cue)
{
    if (HvSoundServices::HasInstance() && !HvSoundServices::Instance()->IsPlaying(cue, HvSoundServices::MusicCategory))
    {
        HvSoundServices::Instance()->PlaySound(cue, HvSoundServices::MusicCategory);
    }
}

/// stops a music cue when it plays
void
StopMusic(const char* cue)
{
    if (HvSoundServices::HasInstance() && HvSoundServices::Instance()->IsPlaying(cue, HvSoundServices::MusicCategory))
    {
        HvSoundServices::Instance()->StopSound(cue, HvSoundServices::MusicCategory);
    }
}

HvGuiServices*
Gui()
{
    return HvGuiServices::HasInstance() ? HvGuiServices::Instance() : 0;
}

void
DropManager(Ptr<Game::Manager>& m)
{
    if (m.isvalid())
    {
        if (Game::Server::HasInstance())
        {
            Game::Server::Instance()->RemoveManager(m);
        }
        m = 0;
    }
}

/// a manager created and attached by class name; one line when the class
/// is not in this program
Ptr<Game::Manager>
AttachNew(const char* className)
{
    Game::Manager* obj = HvApp::CreateGameManager(className, "HvGameStateHandler");
    if (0 == obj)
    {
        return 0;
    }
    Ptr<Game::Manager> m = (Game::Manager*)obj;
    Game::Server::Instance()->AttachManager(m);
    return m;
}
} // namespace

//------------------------------------------------------------------------------
void
HvVideoDevice::ResetTime()
{
    if (AppServer* time = Slot("Time"))
    {
        time->Reset();
        time->Trigger();
    }
}

void HvVideoDevice::StepTime() { Application::StepTime(); }

void
HvVideoDevice::BeginInput()
{
    if (Input())
    {
        Input()->BeginFrame();
    }
}

bool
HvVideoDevice::TriggerWindow()
{
    AppServer* graphics = Slot("Graphics");
    return graphics ? graphics->Trigger() : true;
}

void
HvVideoDevice::InputFrame()
{
    if (Input())
    {
        Input()->OnFrame();
    }
}

bool
HvVideoDevice::EscapeWentDown()
{
    if (!Input() || !Input()->GetKeyboard().isvalid())
    {
        return false;
    }
    return Input()->GetKeyboard()->KeyWentDown(Input2::Key::Escape);
}

void
HvVideoDevice::EndInput()
{
    if (Input())
    {
        Input()->EndFrame();
    }
}

void
HvVideoDevice::SetScaling(bool scale)
{
    if (Video())
    {
        Video()->SetEnableScaling(scale);
    }
}

void
HvVideoDevice::Play(const zString& fileName)
{
    if (Video())
    {
        Video()->PlayFile(fileName.Get());
    }
}

void
HvVideoDevice::Stop()
{
    if (Video() && Video()->IsPlaying())
    {
        Video()->Stop();
    }
}

void
HvVideoDevice::TriggerVideo()
{
    if (Video())
    {
        Video()->Trigger();
    }
}

bool
HvVideoDevice::IsPlaying()
{
    return Video() && Video()->IsPlaying();
}

HvVideoDevice*
HvVideoDevice::Get()
{
    return Device ? Device : &DefaultDevice;
}

void
HvVideoDevice::Set(HvVideoDevice* device)
{
    Device = device;
}

//------------------------------------------------------------------------------
HvVideoStateHandler::HvVideoStateHandler() :
    scaleVideo(false)
{
}

HvVideoStateHandler::~HvVideoStateHandler()
{
}

void
HvVideoStateHandler::OnStateEnter(const zString& prevState)
{
    HvVideoDevice* d = HvVideoDevice::Get();
    d->ResetTime();
    StateHandler::OnStateEnter(prevState);
    z_assert(!this->videoFileName.IsEmpty());
    d->SetScaling(this->scaleVideo);
    d->Play(this->videoFileName);
}

zString
HvVideoStateHandler::OnFrame()
{
    HvVideoDevice* d = HvVideoDevice::Get();
    zString answer = this->GetName();
    d->StepTime();
    d->BeginInput();
    if (!d->TriggerWindow())
    {
        answer = "Exit";
    }
    else
    {
        d->InputFrame();
        d->TriggerVideo();
        if (d->EscapeWentDown())
        {
            answer = this->nextState;
            d->Stop();
        }
        if (!d->IsPlaying())
        {
            answer = this->nextState;
        }
        d->EndInput();
    }
    return answer;
}

//------------------------------------------------------------------------------
HvMainScreenStateHandler::HvMainScreenStateHandler()
{
}

HvMainScreenStateHandler::~HvMainScreenStateHandler()
{
}

void
HvMainScreenStateHandler::OnStateEnter(const zString& prevState)
{
    if (Game::HvGameServer::HasInstance())
    {
        Game::HvGameServer::Instance()->RequestGamePause(false);
    }
    HvApp* app = HvApp::Instance();
    app->SetGamePhase(0);
    this->SetSetupMode(EmptyWorld);
    GameStateHandler::OnStateEnter(prevState);
    if (HvGuiServices* gui = Gui())
    {
        gui->OpenGuiBackground();
        gui->OpenWindow(app->GetMainScreenWindow());
    }
    StepTime();
    ResetGuiTime();
    StartMusic("guiMusic");
}

void
HvMainScreenStateHandler::OnStateLeave(const zString& nextState)
{
    GameStateHandler::OnStateLeave(nextState);
    if (HvGuiServices* gui = Gui())
    {
        gui->CloseAllWindows();
        gui->CloseGuiBackground();
    }
}

//------------------------------------------------------------------------------
HvGameStateHandler::HvGameStateHandler()
{
}

HvGameStateHandler::~HvGameStateHandler()
{
}

void
HvGameStateHandler::OnStateEnter(const zString& prevState)
{
    HvApp* app = HvApp::Instance();
    if (HvGuiServices* gui = Gui())
    {
        gui->CloseGuiBackground();
    }
    this->effects.reset(new HvVfxEffects());
    this->mapRenderManager = AttachNew("Managers::HvMapRenderManager");
    this->mapManager = AttachNew("Managers::HvMapManager");
    if (app->GetStartMapName().IsValid())
    {
        this->StartEditorMap();
    }
    // the match is kept in the current profile: the one the player started,
    // or the one the application chose at start-up ("-profile", "editor")
    if (prevState.IsEmpty())
    {
        this->SetSetupMode(NewGame);
    }
    bool started = true;
    if (HvSessionShellServices::HasInstance())
    {
        HvSessionShellServices* session = HvSessionShellServices::Instance();
        Loader::UserProfile* profile = Loader::UserProfile::GetCurrent();
        session->SetProfileName(profile ? profile->GetName() : zString());
        started = session->StartMatch();
    }
    if (!started)
    {
        this->LeaveRefusedMatch(prevState);
        return;
    }
    // from the menus a world that cannot be set up (its game database not
    // written) is no match: the player goes back to where he started,
    // told why there
    zString refusal;
    const bool fromMenus = 0 != app->FindStateHandlerByName("MainScreen");
    if (fromMenus)
    {
        app->CatchRefusals(&refusal);
    }
    if (this->levelRefusal.IsValid())
    {
        // no game is made: the world stays empty and the start is refused
        const zString why = this->levelRefusal;
        this->levelRefusal.Clear();
        this->SetSetupMode(EmptyWorld);
        app->Refuse(why);
    }
    GameStateHandler::OnStateEnter(prevState);
    app->CatchRefusals(0);
    if (refusal.IsValid())
    {
        this->LeaveFailedStart(refusal);
        return;
    }
    // refused inside Open: the start-up ends there, and nothing of the match runs
    if (app->IsOpening() && app->IsRefused())
    {
        return;
    }
    if (HvSessionShellServices::HasInstance())
    {
        HvSessionShellServices::Instance()->KeepStartedMatch();
    }
    if (Managers::TimeManager::HasInstance())
    {
        Managers::TimeManager::Instance()->ContinueAllTimeSources();
    }
    StepTime();
    ResetGuiTime();
    app->BeginMatchOpening();
    if (HvSessionServices::HasInstance() && HvSessionServices::Instance()->GetSessionType() == "Campaign")
    {
        return;
    }
    StopMusic("guiMusic");
    StartMusic("gameMusic");
    StartMusic("ambience");
}

void
HvGameStateHandler::OnStateLeave(const zString& nextState)
{
    if (HvGuiServices* gui = Gui())
    {
        gui->HideHud();
        gui->HideIngameOverlays();
        gui->CloseHudWindows();
    }
    DropManager(this->mapRenderManager);
    if (Managers::HvMapManager::HasInstance())
    {
        Managers::HvMapManager::Instance()->SetContinueSave(true);
    }
    StopMusic("gameMusic");
    StopMusic("ambience");
    // a received match left before its moves were played keeps nothing of its start
    if (HvSessionShellServices::HasInstance())
    {
        HvSessionShellServices::Instance()->LeaveMatch();
    }
    // before the effects server closes
    this->effects.reset();
    GameStateHandler::OnStateLeave(nextState);
    HvApp* app = HvApp::Instance();
    app->CloseTcpServers();
    app->ResetMatch();
    DropManager(this->logManager);
    DropManager(this->mapManager);
    DropManager(this->inputManager);
}

void
HvGameStateHandler::OnLoadBefore()
{
    this->logManager = AttachNew("Managers::LogManager");
    this->inputManager = AttachNew("Managers::HvInputManager");
}

void
HvGameStateHandler::OnLoadAfter()
{
}


//------------------------------------------------------------------------------
bool
HvGameStateHandler::LevelsWithStrategyCamera(Util::Array<zString>& levels, zString& error)
{
    if (!Db2::DbServer::HasInstance())
    {
        return true;
    }
    Db2::DbServer* server = Db2::DbServer::Instance();
    Ptr<Db2::Database> db;
    Ptr<Db2::Database> pristine;
    if (server->IsGameDatabaseOpen())
    {
        db = server->GetGameDatabase();
    }
    else
    {
        // bounded as the new game's copy of it is
        zFileServer2* fs = zFileServer2::Instance();
        const zString path = Db2::DbServer::NewGameDatabasePath();
        const int64_t size = fs->GetFileSize(path);
        if (size > IO::FileKinds::GameDatabase.maxBytes)
        {
            error = IO::WholeFileRefusal(fs->ManglePath(path).Get(), size, IO::FileKinds::GameDatabase).c_str();
            return false;
        }
        pristine = Db2::DbFactory::Instance()->CreateDatabase();
        pristine->SetFilename(path);
        pristine->SetAccessMode(Db2::Database::ReadOnly);
        pristine->SetIgnoreUnknownColumns(true);
        if (!pristine->Open())
        {
            error.Format("the game database '%s' cannot be read: %s", Core::QuotedText(fs->ManglePath(path).Get()).Get(),
                         ::Platform::OneLine(pristine->GetError().Get()).c_str());
            return false;
        }
        db = pristine;
    }
    bool ok = true;
    const zString table("_Instance_StrategyCamera");
    // the open database lists its tables only, never a view
    if (db->HasTable(table) && db->GetTable(table)->HasColumn(Attr::_Level))
    {
        Ptr<Db2::ValueTable> rows = Db2::DbFactory::Instance()->CreateValueTable();
        Ptr<Db2::Command> cmd = Db2::DbFactory::Instance()->CreateCommand();
        if (cmd->CompileAndExecute(db.get(), "SELECT DISTINCT \"_Level\" FROM \"_Instance_StrategyCamera\"", rows.get()))
        {
            for (int r = 0; r < rows->GetNumRows(); r++)
            {
                const zString& level = rows->GetString(Attr::_Level, r);
                if (level.IsValid())
                {
                    levels.Append(level);
                }
            }
        }
        else
        {
            error = cmd->GetError();
            ok = false;
        }
    }
    if (pristine.isvalid())
    {
        pristine->Close();
    }
    return ok;
}

//------------------------------------------------------------------------------
/**
    With no row in "_Template_Levels" the level stays empty, which the
    world takes as its start level.
*/
zString
HvGameStateHandler::SetLevel(const zString& name)
{
    this->levelRefusal.Clear();
    if (name.IsValid())
    {
        this->SetLevelName(name);
        return name;
    }
    Util::Array<zString> ids;
    Db2::Database* db = Db2::DbServer::HasInstance() ? Db2::DbServer::Instance()->GetStaticDatabase() : 0;
    if (db && db->HasTable("_Template_Levels"))
    {
        Ptr<Db2::Reader> reader = Db2::Reader::Create();
        reader->SetDatabase(db);
        reader->SetTableName("_Template_Levels");
        if (reader->Open())
        {
            for (int i = 0; i < reader->GetNumRows(); i++)
            {
                reader->SetToRow(i);
                if (reader->HasAttr(Attr::Id))
                {
                    ids.Append(reader->GetString(Attr::Id));
                }
            }
            reader->Close();
        }
    }
    // a match is seen through the strategy camera: levels without one (the
    // framework's own test levels) are left out while others have it
    Util::Array<zString> withCamera;
    Util::Array<zString> cameraLevels;
    zString refused;
    if (!LevelsWithStrategyCamera(cameraLevels, refused))
    {
        this->levelRefusal.Format("Cannot start a new game: %s", ::Platform::OneLine(refused.Get()).c_str());
    }
    for (const zString& level : cameraLevels)
    {
        if (ids.FindIndex(level) != InvalidIndex && withCamera.FindIndex(level) == InvalidIndex)
        {
            withCamera.Append(level);
        }
    }
    if (!withCamera.IsEmpty())
    {
        ids = withCamera;
    }
    if (ids.IsEmpty())
    {
        z_printf("HvGameStateHandler::SetLevel(): no level in '_Template_Levels'; the world's start level is used\n");
        this->SetLevelName(zString());
        return zString();
    }
    const zString& level = ids[Util::Rand() % ids.Size()];
    this->SetLevelName(level);
    return level;
}

//------------------------------------------------------------------------------
/**
    A match whose map did not read gets no level: the world stays empty
    (so that leaving the state undoes only what entering did) and the
    menus come back, or a start-map run is refused like a failed start
    (status 1, the shared profile left as it was).
*/
void
HvGameStateHandler::LeaveRefusedMatch(const zString& prevState)
{
    HvApp* app = HvApp::Instance();
    if (HvSessionShellServices::HasInstance())
    {
        HvSessionShellServices::Instance()->TakeBackStart();
    }
    DropManager(this->mapRenderManager);
    DropManager(this->mapManager);
    this->SetSetupMode(EmptyWorld);
    GameStateHandler::OnStateEnter(prevState);
    app->CloseLoadScreen();
    app->SetGamePhase(0);
    if (app->FindStateHandlerByName("MainScreen"))
    {
        z_printf("HvGameStateHandler: the match's map did not read; back to the menus\n");
        app->SetMainScreenWindow(4 == app->GetNextGamePhase() ? 4 : 8);
        this->refusedNextState = "MainScreen";
    }
    else
    {
        const zString why =
            HvSessionShellServices::HasInstance() ? HvSessionShellServices::Instance()->GetMapError() : zString();
        zString message;
        message.Format("the start map '%s' did not read, the program ends%s%s", Core::QuotedText(app->GetStartMapName().Get()).Get(),
                       why.IsValid() ? ": " : "", why.Get());
        app->SetExitStatus(1);
        this->refusedNextState = "Exit";
        // as every failed start: stderr and the message box; inside Open
        // the start-up ends there, so Close writes no profile
        app->Refuse(message);
    }
}

/**
    The world was entered empty: the match's managers hold what StartMatch
    gave them, and leaving the state at the next frame undoes it; nothing
    of the match is kept, as its map was never built.
*/
void
HvGameStateHandler::LeaveFailedStart(const zString& why)
{
    HvApp* app = HvApp::Instance();
    app->CloseLoadScreen();
    app->SetGamePhase(0);
    // 29 is no window: a screen that closed before its start is unknown
    // here, and the player screen leads to every other
    app->SetMainScreenWindow(this->startScreen >= 0 && 29 != this->startScreen ? this->startScreen : 1);
    if (HvSessionShellServices::HasInstance())
    {
        HvSessionShellServices::Instance()->TakeBackStart();
        HvSessionShellServices::Instance()->Reset();
    }
    if (HvInterfaceServices::HasInstance())
    {
        HvInterfaceServices::Instance()->ShowOkMessageBox(why);
    }
    this->refusedNextState = "MainScreen";
}

/**
    The state entered for a refused match is left at its first frame (a
    state requested while entering would be forgotten).
*/
zString
HvGameStateHandler::OnFrame()
{
    if (this->refusedNextState.IsValid())
    {
        const zString next = this->refusedNextState;
        this->refusedNextState.Clear();
        return next;
    }
    return GameStateHandler::OnFrame();
}

//------------------------------------------------------------------------------
void
HvGameStateHandler::StartEditorMap()
{
    const char* folder = zFileServer2::Instance()->DirectoryExists("user:Halvane/Editor/export/cust_maps/")
                             ? "user:Halvane/Editor/export/cust_maps/"
                             : "proj:export/cust_maps/";
    this->SetLevel(zString());
    const zString path = zString(folder) + HvApp::Instance()->GetStartMapName();
    if (HvSessionShellServices::HasInstance())
    {
        HvSessionShellServices::Instance()->StartEditorMatch(path, this->GetLevelName());
    }
    else
    {
        z_printf("HvGameStateHandler: no session manager; the start map '%s' is not played\n", Core::QuotedText(path.Get()).Get());
    }
}
} // namespace Application
