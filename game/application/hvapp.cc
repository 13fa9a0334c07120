//------------------------------------------------------------------------------
//  hvapp.cc
//------------------------------------------------------------------------------
#include "game/application/hvapp.h"
#include "framework/loader/userprofile.h"
#include <string>
#include "game/application/hvgameserver.h"
#include "game/application/hvlinks.h"
#include "game/application/hvsettings.h"
#include "game/application/hvstatehandlers.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/net/hvtcpslots.h"
#include "game/services/hvmanagerservices.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvsoundservices.h"
#include "framework/foundation/server.h"
#include "framework/graphics/server.h"
#include "framework/loader/loaderserver.h"
#include "framework/locale/localeserver.h"
#include "framework/ui/server.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/scene/zsceneserver.h"
#include "engine/shadow2/zshadowserver2.h"
#include "platform/console/stdio.h"
#include "platform/system/deviceprobe.h"
#include "platform/system/messagebox.h"

namespace Application
{
namespace
{
// Order in which SetupManagers creates the managers and then attaches them. A name with no class
// in the program is skipped. CleanupManagers walks whatever GameManagerRemoveOrder does not name
// backwards through this order, so moving an entry can change its teardown as well as its start.
const char* const ManagerOrder[] = {
    "Managers::CategoryManager", "Managers::GlobalAttrsManager", "Managers::HvSoundManager",
    "Managers::EntityManager", "Managers::EnvQueryManager", "Managers::FocusManager",
    "Managers::SaveGameManager", "Managers::SetupManager", "Managers::HvFactoryManager",
    "Managers::LayerManager", "Managers::ScriptTemplateManager", "Managers::DebugManager",
    "Managers::SequencerManager", "Managers::HvCommunicationManager", "Managers::HvGuiManager",
    "Managers::HvCommandManager", "Managers::HvProfileManager", "Managers::HvCampaignManager",
    "Managers::HvSessionManager", "Managers::HvAchievementManager", "Managers::HvFreeplayManager",
};
/// the game's own managers, in the order Close removes them
const char* const GameManagerRemoveOrder[] = {
    "Managers::HvCommunicationManager", "Managers::HvGuiManager", "Managers::HvCommandManager",
    "Managers::HvProfileManager", "Managers::HvCampaignManager", "Managers::HvSessionManager",
    "Managers::HvSoundManager", "Managers::HvAchievementManager", "Managers::HvFreeplayManager",
};

// Callback that the constructor gives to HvGameServer. The destructor leaves it registered, so it
// tests for an app first and answers phase 0 when there is none.
int
AppGamePhase()
{
    return HvApp::HasInstance() ? HvApp::Instance()->GetGamePhase() : 0;
}
} // namespace

// Kept as a pointer so that the source of the desktop size can be exchanged. SetupFromProfile
// accepts a null pointer or a false return and then works with the window's own size.
bool (*HvApp::DesktopSize)(int*, int*) = Platform::GetDesktopSize;

//------------------------------------------------------------------------------
/**
    The language flag starts German; the command line or "en.lang" sets it.
*/
HvApp::HvApp() :
    screenWidth(1024),
    screenHeight(768),
    showShadows(true),
    fullscreen(true),
    openingBriefing(false),
    gamePhase(0),
    nextGamePhase(4),
    mainScreenWindow(0),
    musicVolume(0.8f),
    effectVolume(0.8f),
    matchLink(0),
    guiLink(0),
    inputLink(0),
    sessionLink(0),
    tcpSlots(0),
    appLink(0),
    hooked(false)
{
    // A provider of these services that exists already stays in charge; appLink is then null and
    // its delete in the destructor does nothing.
    if (!HvAppServices::HasInstance())
    {
        this->appLink = new HvAppLink;
    }
    HvSettings::Instance()->language = 0;
    Game::HvGameServer::SetGamePhaseQuery(AppGamePhase);
}

HvApp::~HvApp()
{
    // Close clears the flag after removing the listener, so this runs only for an app destroyed
    // without Close. The hook is a member and must not stay registered beyond the object's life.
    if (this->hooked)
    {
        Platform::RemoveEventListener(&this->dropHook);
    }
    this->console = 0;
    // CleanupManagers sets these four links to null after deleting them, so the deletes here
    // matter only if it did not run since they were made. appLink is different: it lives as long
    // as the app and is deleted nowhere else.
    delete this->matchLink;
    delete this->guiLink;
    delete this->inputLink;
    delete this->sessionLink;
    delete this->appLink;
    this->gameManagers.Clear();
    HvSettings::Destroy();
}

HvApp*
HvApp::Instance()
{
    // The cast is unchecked and holds only while the one App object is an HvApp. HasInstance asks
    // the base class alone and does not test the type.
    return static_cast<HvApp*>(App::Instance());
}

bool
HvApp::HasInstance()
{
    return App::HasInstance();
}

zString HvApp::GetAppName() const { return "Halvane"; }
zString HvApp::GetVendorName() const { return zString(); }

zString
HvApp::GetAppVersion() const
{
    // major "." minor "." revision (empty in this build) "." build stamp "-" configuration
    return zString("0") + "." + "1" + "." + "" + "." + "2010-03-30-12.12.01" + "-" + "Release";
}

//------------------------------------------------------------------------------
/**
    "startup.tcl" lies in "proj:export/data/scripts/" in an installed game;
    the bundled tree keeps it in the framework's folder.
*/
zString
HvApp::GetScriptDirectory() const
{
    if (zFileServer2::Instance()->FileExists("proj:export/data/scripts/startup.tcl"))
    {
        return "proj:export/data/scripts/";
    }
    return zString();
}

//------------------------------------------------------------------------------
/**
    After the framework's chain (which enters the first state): the scene
    switches, the drop hook, shadows and a match file of the command line.
*/
bool
HvApp::Open()
{
    z_assert(!this->isOpen);
    // The log name is settled before App::Open runs. Without "-logname" it becomes "bin:" followed
    // by the application name, " - " and the version.
    this->logName = this->cmdLineArgs.GetStringArg("-logname", "");
    if (this->logName.IsEmpty())
    {
        this->logName = zString("bin:") + this->GetAppName() + " - " + this->GetAppVersion();
    }
    // A failed start leaves before the drop hook and the server slots exist, so hooked stays false
    // and tcpSlots null, and later cleanup passes over both.
    if (!App::Open())
    {
        return false;
    }
    if (zSceneServer::HasInstance())
    {
        zSceneServer* scene = zSceneServer::Instance();
        scene->SetClipPlaneFencing(false);
        scene->SetOcclusionCulling(true);
        scene->SetPerfGuiEnabled(false);
    }
    // map textures come from the profile's customised set, the stock set
    // behind it; until a profile gives its own folder both are the stock set
    // an assign never set reads as "<unknown_assign>"
    if (zFileServer2::Instance()->GetAssign("customizingTex") == "<unknown_assign>")
    {
        zFileServer2::Instance()->SetAssign("customizingTex", "textures:");
    }
    if (zFileServer2::Instance()->GetAssign("fallbackTex") == "<unknown_assign>")
    {
        zFileServer2::Instance()->SetAssign("fallbackTex", "textures:");
    }
    this->HookGameWindow();
    // Until here showShadows is only a stored flag, perhaps read from the profile; this call hands
    // it to the shadow and graphics servers.
    this->SetShadows(this->showShadows);
    // RunStartupChecks and SetupStateHandlers read the same flag, the latter to skip the movies,
    // so it must keep its value until they have run. Clearing it afterwards makes the hand-over
    // happen once.
    if (this->options.matchFileAtStart)
    {
        this->HandOverMatchFile(this->options.matchFileName);
        this->options.matchFileAtStart = false;
        this->options.matchFileName.Clear();
    }
    // the two server slots of the external opponent programs
    this->tcpSlots = new Net::HvTcpSlots;
    this->tcpSlots->ReadPortTable();
    return true;
}

//------------------------------------------------------------------------------
/**
    Without a current profile nothing is written.
*/
void
HvApp::Close()
{
    // Comes first because it needs the current profile still open and asks the sound services for
    // the live volumes; the steps below close both the profiles and the framework.
    this->WriteProfileSettings();
    if (HvProfileServices::HasInstance())
    {
        HvProfileServices::Instance()->CloseAllProfiles();
    }
    if (this->hooked)
    {
        Platform::RemoveEventListener(&this->dropHook);
        this->hooked = false;
    }
    if (this->tcpSlots)
    {
        // Deleting the slots alone would not be enough: the connected programs are told to end by
        // this call. The pointer is cleared so that a second Close skips the block.
        this->tcpSlots->CloseTcpServers();
        delete this->tcpSlots;
        this->tcpSlots = 0;
    }
    App::Close();
}

//------------------------------------------------------------------------------
void
HvApp::WriteProfileSettings()
{
    // A run without a loader server counts as a run without a profile. Otherwise the settings go
    // into the profile's stream, closing the profile writes them, and the file is then copied to
    // the shared path that SetupFromProfile reads at the next start.
    Loader::UserProfile* profile = Loader::LoaderServer::HasInstance() ? Loader::LoaderServer::Instance()->GetUserProfile() : 0;
    if (0 == profile)
    {
        z_printf("HvApp::Close(): no current profile; the settings are not written\n");
        return;
    }
    // A profile that is not open gets no new values, but its existing settings file is still
    // copied below, so the next start follows it all the same.
    if (profile->IsOpen())
    {
        // The members hold the volumes from the start of the run and serve only as a fallback; the
        // sound services know what the player has set since. Index 1 is music and 0 is effects, as
        // in SetupManagers.
        float music = this->musicVolume;
        float effect = this->effectVolume;
        if (HvSoundShellServices::HasInstance())
        {
            music = HvSoundShellServices::Instance()->GetVolume(1);
            effect = HvSoundShellServices::Instance()->GetVolume(0);
        }
        zStream& s = profile->GetStream();
        s.SetInt("ScreenWidth", this->screenWidth);
        s.SetInt("ScreenHeight", this->screenHeight);
        s.SetBool("Fullscreen", this->fullscreen);
        s.SetBool("ShowShadows", this->showShadows);
        s.SetFloat("MusicVolume", music);
        s.SetFloat("EffectVolume", effect);
        // a full disk keeps the old file and is said on stderr; the program ends all the same
        profile->Close();
    }
    zFileServer2* fs = zFileServer2::Instance();
    const zString from = profile->GetSettingsPath();
    zString why;
    // The tests run left to right: a profile that has no settings file yet is passed over
    // silently, and only a copy that was tried and failed gives the warning.
    if (fs->FileExists(from) && !fs->CopyFile(from, HvDisplaySettings::SharedProfilePath, &why, IO::FileKinds::Settings))
    {
        z_warning("The settings for the next start could not be saved to '%s': %s\n",
                  Core::QuotedText(fs->ManglePath(HvDisplaySettings::SharedProfilePath).Get()).Get(), why.Get());
    }
}

//------------------------------------------------------------------------------
bool
HvApp::RunStartupChecks()
{
    const zString appName = this->GetAppName();
    zString message;
    message.Format("Cannot start '%s' because it is already\nrunning in another desktop session!", Core::QuotedText(appName.Get()).Get());
    // Tested before graphics and sound, so a second copy ends without probing either device. A
    // false return from this method means the program must not start.
    if (this->startupChecker.CheckAlreadyRunning(this->GetVendorName(), appName, this->displayMode, appName, message))
    {
        if (this->options.matchFileAtStart)
        {
            // the running copy takes match files only by a drop on its window
            const std::string line =
                Platform::OneLine((std::string("the match file '") + Core::QuotedText(this->options.matchFileName.Get()).Get() +
                                   "' is not opened here: drop it onto the window of the running '" + appName.Get() +
                                   "'")
                                      .c_str()) +
                "\n";
            Platform::StdWrite(Platform::StdErr, line.data(), line.size());
        }
        return false;
    }
    // Missing graphics end the start, while a missing audio device below only switches to the
    // silent one and the start goes on.
    if (!this->startupChecker.CheckDirect3D(appName, "Cannot initialize OpenGL 3.3!"))
    {
        return false;
    }
    std::string error;
    if (!Platform::ProbeAudioDevice(&error))
    {
        z_printf("No audio device (%s): playing without sound\n", error.c_str());
        Platform::UseSilentAudioDevice();
    }
    return true;
}

//------------------------------------------------------------------------------
void
HvApp::SetupDisplayMode()
{
    // Base for the later steps: SetupFromProfile copies this mode and replaces type, size and
    // position, while title, icon, vertical sync and dialog box mode stay as set here. Run after
    // SetupFromProfile, it would put the window back to 1024 x 768.
    zDisplayMode2 mode;
    mode.SetWindowTitle(this->GetAppName() + " - " + this->GetAppVersion());
    mode.SetIconName("Icon");
    mode.SetXPos(0);
    mode.SetYPos(0);
    mode.SetWidth(1024);
    mode.SetHeight(768);
    mode.SetType(zDisplayMode2::Windowed);
    mode.SetVerticalSync(false);
    mode.SetDialogBoxMode(true);
    this->displayMode = mode;
}

//------------------------------------------------------------------------------
/**
    The shared profile of the last run gives size, full screen, shadows and
    volumes; the first start is full screen. The window is centred on the
    primary desktop.
*/
void
HvApp::SetupFromProfile()
{
    this->SetFeatureSet("dx9");
    this->SetRenderPath("renderpath:dx9hdr_renderpath.xml");
    // The structure is filled with the present members first, so a value that the read does not
    // set comes back unchanged; on a first start that means 1024 x 768, full screen, shadows on
    // and both volumes at 0.8.
    HvDisplaySettings s;
    s.screenWidth = this->screenWidth;
    s.screenHeight = this->screenHeight;
    s.fullscreen = this->fullscreen;
    s.showShadows = this->showShadows;
    s.musicVolume = this->musicVolume;
    s.effectVolume = this->effectVolume;
    zString error;
    // A failed read is reported but does not stop the start; whatever the structure holds then is
    // used.
    if (!s.ReadSharedProfile(error))
    {
        z_warning("%s\n", error.Get());
    }
    this->screenWidth = s.screenWidth;
    this->screenHeight = s.screenHeight;
    this->fullscreen = s.fullscreen;
    this->showShadows = s.showShadows;
    this->musicVolume = s.musicVolume;
    this->effectVolume = s.effectVolume;

    zDisplayMode2 mode = this->displayMode;
    mode.SetType(this->fullscreen ? zDisplayMode2::Fullscreen : zDisplayMode2::Windowed);
    mode.SetWidth(this->screenWidth);
    mode.SetHeight(this->screenHeight);
    int dw = 0, dh = 0;
    // With the desktop size unknown, the desktop is taken to be as large as the window, which
    // leaves no margin to split when centring.
    if (!DesktopSize || !DesktopSize(&dw, &dh))
    {
        dw = this->screenWidth;
        dh = this->screenHeight;
    }
    int x = 0, y = 0;
    HvDisplaySettings::CentreOnDesktop(this->screenWidth, this->screenHeight, dw, dh, x, y);
    mode.SetXPos(x);
    mode.SetYPos(y);
    this->displayMode = mode;
    // HvSettings keeps a second copy of the screen size for the rest of the game. SetScreenSize
    // writes the same two pairs; they must change together.
    HvSettings::Instance()->screenWidth = this->screenWidth;
    HvSettings::Instance()->screenHeight = this->screenHeight;
}

//------------------------------------------------------------------------------
/**
    The game's options replace the framework's, but for "-d3dstats".
*/
void
HvApp::SetupFromCmdLineArgs()
{
    Util::Array<zString> entries;
    for (int i = 0; i < this->cmdLineArgs.GetNumArgs(); i++)
    {
        entries.Append(this->cmdLineArgs.GetArg(i));
    }
    zFileServer2* fs = zFileServer2::Instance();
    zString enLang = fs->GetAssign("bin");
    enLang.Append("/en.lang");
    // Only the presence of the file beside the program is tested, not its content. Parse weighs it
    // together with the command line to set the language.
    const bool enLangExists = fs->FileExists(enLang);
    // The whole options object is replaced, so anything stored in it earlier is lost.
    this->options = HvStartOptions::Parse(entries, this->commandLine, enLangExists);
    // the user's own mistakes: on stderr, where the log does not bury them
    for (int i = 0; i < this->options.messages.Size(); i++)
    {
        z_warning("%s\n", this->options.messages[i].Get());
    }
    // a start map that cannot be one fails the start, as a missing one does
    if (this->options.startRefusal.IsValid())
    {
        this->Refuse(this->options.startRefusal);
    }
    HvSettings::Instance()->language = this->options.language;
    // the framework's performance overlay: frame rate, frame time, draw calls
    this->SetD3DStats(this->cmdLineArgs.HasArg("-d3dstats"));
    // Must follow SetupFromProfile, whose choice of full screen it overrides. Only displayMode
    // changes: the fullscreen member keeps the player's setting, and that is what
    // WriteProfileSettings saves, so one run in a window does not alter the next start.
    if (this->options.mapOption)
    {
        this->displayMode.SetType(zDisplayMode2::Windowed);
    }
}

//------------------------------------------------------------------------------
Game::Manager*
HvApp::CreateGameManager(const zString& className, const char* who)
{
    // The application server's slot has the first say; the plain class factory is asked only if
    // the slot gives nothing and the class is registered.
    Foundation::RefCounted* obj = AppServer::CreateForSlot(className);
    if (0 == obj && Foundation::Factory::Instance()->ClassExists(className))
    {
        obj = Foundation::Factory::Instance()->Create(className);
    }
    if (0 == obj || !obj->IsA(Game::Manager::RTTI))
    {
        if (obj)
        {
            // The object exists but is no manager. Taking a counted reference and letting it go at
            // once frees it, since nothing else holds it.
            Ptr<Foundation::RefCounted> drop = obj;
        }
        z_printf("%s: no %s in this program; skipped\n", who, className.Get());
        return 0;
    }
    // Handed out as a bare pointer without a reference held here; the caller must store or attach
    // it to keep it alive.
    return (Game::Manager*)obj;
}

const Util::Array<zString>&
HvApp::GameManagerNames()
{
    // Filled on the first call and kept for the program's life. It lists the managers that are
    // asked for; the member gameManagerNames lists those that were really created.
    static Util::Array<zString> names;
    if (names.IsEmpty())
    {
        for (const char* n : ManagerOrder)
        {
            names.Append(n);
        }
    }
    return names;
}

Game::Manager*
HvApp::GetGameManager(const zString& className) const
{
    // The names and the managers are parallel arrays, so the index found in one is valid in the
    // other. A manager that was skipped gives null, and so does TimeManager, which is never
    // entered in them.
    IndexT i = this->gameManagerNames.FindIndex(className);
    return (InvalidIndex == i) ? 0 : this->gameManagers[i].get_unsafe();
}

UI::Console*
HvApp::GetConsole() const
{
    // Null before SetupManagers and again after CleanupManagers, so callers have to test it.
    return this->console.get_unsafe();
}

//------------------------------------------------------------------------------
void
HvApp::SetupManagers()
{
    Ptr<Game::HvGameServer> server = Game::HvGameServer::Create();
    this->gameServer = server.get();
    this->gameServer->Open();
    // Attached ahead of the time sources and the listed managers. It stays out of gameManagers, so
    // CleanupManagers does not remove it itself but leaves it to the game server's Close.
    Game::Manager* timeManager = CreateGameManager("Managers::TimeManager");
    if (timeManager)
    {
        this->gameServer->AttachManager(timeManager);
    }
    this->SetupTimeSources();

    const zString localeTable = "export:data/tables/locale.xml";
    if (!Locale::LocaleServer::HasInstance())
    {
        z_printf("HvApp: no locale server in this program; '%s' skipped\n", Core::QuotedText(localeTable.Get()).Get());
    }
    else if (!zFileServer2::Instance()->FileExists(localeTable))
    {
        z_printf("HvApp: no text table '%s'; texts show their keys\n", Core::QuotedText(localeTable.Get()).Get());
    }
    else
    {
        // Language 1 takes the English column and every other value the German one. The column is
        // chosen once, here, so the language must be settled by SetupFromCmdLineArgs beforehand.
        const char* column = (1 == HvSettings::Instance()->language) ? "TextEn" : "TextDe";
        Locale::LocaleServer::Instance()->AddLocaleTable(localeTable, column);
    }

    const Util::Array<zString>& names = GameManagerNames();
    // First of two passes: all managers are created before the first one is attached, so a manager
    // being attached can already find the others. Name and object are appended together, which
    // keeps the two arrays in step.
    for (int i = 0; i < names.Size(); i++)
    {
        Game::Manager* m = CreateGameManager(names[i]);
        if (m)
        {
            this->gameManagerNames.Append(names[i]);
            this->gameManagers.Append(m);
        }
    }
    for (int i = 0; i < this->gameManagers.Size(); i++)
    {
        this->gameServer->AttachManager(this->gameManagers[i]);
    }

    Ptr<UI::ConsoleImpl> impl = UI::ConsoleImpl::Create();
    impl->Hide();
    this->console = impl.get();

    if (HvProfileServices::HasInstance())
    {
        HvProfileServices::Instance()->ScanProfiles();
    }
    if (HvSoundShellServices::HasInstance())
    {
        HvSoundShellServices::Instance()->ActivateSubsystemWithVolume(1, this->musicVolume);
        HvSoundShellServices::Instance()->ActivateSubsystemWithVolume(0, this->effectVolume);
    }
    // The links stand in for services that no manager provides. This test and those below are only
    // meaningful after the managers exist; made earlier, a link would be there beside the real
    // provider.
    if (!HvMatchServices::HasInstance())
    {
        this->matchLink = new HvMatchLink;
    }
    if (!HvGuiServices::HasInstance())
    {
        this->guiLink = new HvGuiLink;
    }
    if (!HvInputServices::HasInstance())
    {
        this->inputLink = new HvInputLink;
    }
    // Unlike the other links, this one also needs the session manager; without it the session
    // shell services stay absent, and callers test for that.
    if (!HvSessionShellServices::HasInstance() && Managers::HvSessionManager::HasInstance())
    {
        this->sessionLink = new HvSessionLink;
    }
    // what the game states ask of the world managers and the loader
    this->SetupServer("World", true);
}

//------------------------------------------------------------------------------
void
HvApp::CleanupManagers()
{
    // The console and links go before the managers. Each link is set to null because the
    // destructor deletes the same pointers again.
    this->console = 0;
    delete this->matchLink;
    this->matchLink = 0;
    delete this->guiLink;
    this->guiLink = 0;
    delete this->inputLink;
    this->inputLink = 0;
    delete this->sessionLink;
    this->sessionLink = 0;
    this->CleanupServer("World", true);
    // Each manager removed here is also erased from both arrays, so the loop below meets only the
    // rest. Erasing from one array alone would shift the indices and pair names with the wrong
    // objects.
    for (const char* name : GameManagerRemoveOrder)
    {
        IndexT i = this->gameManagerNames.FindIndex(name);
        if (InvalidIndex != i)
        {
            this->gameServer->RemoveManager(this->gameManagers[i]);
            this->gameManagerNames.EraseIndex(i);
            this->gameManagers.EraseIndex(i);
        }
    }
    // The remaining managers go in reverse order of creation. If all were created, the nine above
    // are gone by now and this starts with SequencerManager, then DebugManager, and ends with
    // CategoryManager.
    for (int i = this->gameManagers.Size() - 1; i >= 0; i--)
    {
        this->gameServer->RemoveManager(this->gameManagers[i]);
    }
    this->gameManagerNames.Clear();
    this->gameManagers.Clear();
    this->gameServer->Close();
    this->gameServer = 0;
}

//------------------------------------------------------------------------------
/**
    With a start map "Game" is the only state. Otherwise the movies run
    before "MainScreen", unless "-novideo" or a match file skips them.
*/
void
HvApp::SetupStateHandlers()
{
    // Has to happen before any state is entered, so that the first state already runs on the
    // chosen profile.
    this->SelectStartProfile();
    if (this->GetStartupLevel().IsValid() || this->options.startMapName.IsValid())
    {
        Ptr<HvGameStateHandler> game = HvGameStateHandler::Create();
        game->SetName("Game");
        // No main screen is registered in this branch, so leaving the match leads straight to
        // "Exit".
        game->SetExitState("Exit");
        game->SetLevelName(this->GetStartupLevel());
        this->AddStateHandler(game);
        this->TransitionToState("Game");
        return;
    }
    Ptr<HvMainScreenStateHandler> mainScreen = HvMainScreenStateHandler::Create();
    mainScreen->SetName("MainScreen");
    this->AddStateHandler(mainScreen);
    Ptr<HvGameStateHandler> game = HvGameStateHandler::Create();
    game->SetName("Game");
    // The movies are chained by name: "IntroVideos" leads to "PublisherVideo" and that to
    // "MainScreen". The texts given to SetNextState must match the names of the handlers exactly.
    Ptr<HvVideoStateHandler> intro = HvVideoStateHandler::Create();
    intro->SetName("IntroVideos");
    intro->SetVideoFileName("movies:logo_ostrel_hd_ready.wmv");
    intro->SetNextState("PublisherVideo");
    intro->SetScaleVideo(false);
    this->AddStateHandler(intro);
    Ptr<HvVideoStateHandler> publisher = HvVideoStateHandler::Create();
    publisher->SetName("PublisherVideo");
    publisher->SetVideoFileName("movies:vantel_logo.wmv");
    publisher->SetNextState("MainScreen");
    publisher->SetScaleVideo(false);
    this->AddStateHandler(publisher);
    this->AddStateHandler(game);
    // Both movie states are registered even when they are skipped; only the entry point differs.
    this->TransitionToState((this->options.matchFileAtStart || this->options.noVideo) ? "MainScreen" : "IntroVideos");
}

//------------------------------------------------------------------------------
/**
    Once, before the first state: "-profile" names the profile the run
    starts on; a start map without it plays on "editor" (made on first
    use). A profile the player starts later in the menus is the one played
    and kept; entering a match does not choose again.
*/
void
HvApp::SelectStartProfile()
{
    zString name = this->options.startProfileName;
    // An explicit "-profile" wins over "editor". A level that comes only from GetStartupLevel does
    // not select "editor"; the test looks at the start map option alone.
    if (name.IsEmpty() && this->options.startMapName.IsValid())
    {
        name = "editor";
    }
    if (name.IsValid() && HvProfileServices::HasInstance())
    {
        // The outcome is not taken from this call but read back: if the current profile is missing
        // or has another name afterwards, the selection failed. The run goes on with whatever
        // profile is current.
        HvProfileServices::Instance()->SelectProfile(name);
        Loader::UserProfile* current = Loader::UserProfile::GetCurrent();
        if (!current || current->GetName() != name)
        {
            // the window says it too; the start screen follows
            z_warning("-profile: there is no profile '%s'\n", Core::QuotedText(name.Get()).Get());
        }
    }
}

//------------------------------------------------------------------------------
void
HvApp::DoStateTransition()
{
    // A start-map run registers only "Game", so a request for the main screen would name a state
    // that does not exist. The target is changed before the framework acts on it; in a normal run
    // the handler is found and nothing changes.
    if (this->nextState == "MainScreen" && 0 == this->FindStateHandlerByName("MainScreen"))
    {
        z_printf("HvApp: no main screen in a start-map run; the program ends\n");
        this->nextState = "Exit";
    }
    App::DoStateTransition();
}

//------------------------------------------------------------------------------
void
HvApp::SetShadows(bool on)
{
    if (zShadowServer2::HasInstance())
    {
        zShadowServer2::Instance()->SetEnableShadows(on);
    }
    // Stored even when there is no shadow server, because Open applies this value and
    // WriteProfileSettings saves it.
    this->showShadows = on;
    // The fade values are needed only while shadows are drawn, so switching off leaves them as
    // they were.
    if (on && Graphics::Server::HasInstance())
    {
        Graphics::Server::Instance()->SetShadowFadeDistance(100.0f);
        Graphics::Server::Instance()->SetShadowFadeLength(50.0f);
    }
}

void
HvApp::SetScreenSize(int width, int height)
{
    // Records the size without touching displayMode or the window. IsDisplayModeChange therefore
    // still reports a difference for the new size until the mode itself is changed.
    this->screenWidth = width;
    this->screenHeight = height;
    HvSettings::Instance()->screenWidth = width;
    HvSettings::Instance()->screenHeight = height;
}

bool
HvApp::IsDisplayModeChange(int width, int height, bool fs) const
{
    // Compares with the mode in displayMode, not with the members. After the map option has forced
    // a window, asking for full screen at the same size gives true although the fullscreen member
    // is already true.
    return width != this->displayMode.GetWidth() || height != this->displayMode.GetHeight() ||
           fs != (zDisplayMode2::Fullscreen == this->displayMode.GetType());
}

//------------------------------------------------------------------------------
/**
    The load screen sets game phase 1 as it opens; without a UI (or its
    class) the phase is set here.
*/
void
HvApp::ShowLoadScreen(bool briefing)
{
    this->gamePhase = 1;
    // Kept for BeginMatchOpening, which passes it to the briefing window after loading.
    this->openingBriefing = briefing;
    Foundation::Factory* factory = Foundation::Factory::Instance();
    // A screen that is still open is shown again instead of being made twice. The factory is asked
    // for the class first, since a program without it must still be able to load a match.
    if (!this->loadScreen.isvalid() && UI::Server::HasInstance() && factory->ClassExists("UI::HvLoadScreen"))
    {
        this->loadScreen = static_cast<UI::HvWindow*>(factory->Create("UI::HvLoadScreen"));
    }
    if (this->loadScreen.isvalid())
    {
        this->loadScreen->Show();
    }
}

void
HvApp::CloseLoadScreen()
{
    // Does nothing without a screen, so it may be called at any time. Clearing the reference makes
    // the next ShowLoadScreen create a new one.
    if (this->loadScreen.isvalid())
    {
        this->loadScreen->Hide();
        this->loadScreen->Close();
        this->loadScreen = 0;
    }
}

void
HvApp::BeginMatchOpening()
{
    // From here until EndMatchOpening the turn machine is held and the keys are locked, so nothing
    // moves behind the briefing.
    this->CloseLoadScreen();
    if (HvSessionServices::HasInstance())
    {
        HvSessionServices::Instance()->HoldTurnMachine();
    }
    if (HvInputServices::HasInstance())
    {
        HvInputServices::Instance()->SetKeysLocked(true);
    }
    // False without a GUI, as the call is then not made, and also when the GUI shows no window.
    const bool shown = HvGuiServices::HasInstance() && HvGuiServices::Instance()->ShowBriefing(this->openingBriefing, false, zString());
    // Must stand before the call below: EndMatchOpening sets the phase of play, which a later
    // assignment of 2 would overwrite.
    this->gamePhase = 2;
    if (!shown)
    {
        // no opening window to close: play begins at once
        this->EndMatchOpening();
    }
}

void
HvApp::EndMatchOpening()
{
    // The prepared phase is used up and replaced by 5. From the constructor's values the first
    // call gives phase 4; a second one, with nextGamePhase not set again in between, gives 5.
    this->gamePhase = this->nextGamePhase;
    this->nextGamePhase = 5;
    // Only phases 3 and 4 begin play. Any other phase returns here, with the keys and the turn
    // machine left as they are.
    if (3 != this->gamePhase && 4 != this->gamePhase)
    {
        return;
    }
    if (HvSoundServices::HasInstance())
    {
        HvSoundServices* sound = HvSoundServices::Instance();
        for (const char* cue : { "gameMusic", "ambience" })
        {
            // A cue that is still playing is left alone, so it is neither restarted nor heard
            // twice.
            if (!sound->IsPlaying(cue, HvSoundServices::MusicCategory))
            {
                sound->PlaySound(cue, HvSoundServices::MusicCategory);
            }
        }
    }
    if (HvInputServices::HasInstance())
    {
        HvInputServices::Instance()->SetKeysLocked(false);
    }
    if (HvGuiServices::HasInstance())
    {
        HvGuiServices::Instance()->PrepareHudForPlay();
    }
    // With a map manager present, it is told that the briefing is over and the turn machine is not
    // resumed from here; the direct resume is for a program without one.
    if (Managers::HvMapManager::HasInstance())
    {
        Managers::HvMapManager::Instance()->OnBriefingClosed();
    }
    else if (HvSessionServices::HasInstance())
    {
        HvSessionServices::Instance()->ResumeTurnMachine();
    }
}

void
HvApp::ResetMatch()
{
    if (HvCommandShellServices::HasInstance())
    {
        HvCommandShellServices::Instance()->ResetCommands();
    }
    if (HvInputServices::HasInstance())
    {
        // A match can be left while its opening still holds the keys locked; without this they
        // would stay locked after the reset.
        HvInputServices::Instance()->SetKeysLocked(false);
    }
    if (HvGuiServices::HasInstance())
    {
        HvGuiServices::Instance()->Reset();
    }
    if (Managers::HvMapManager::HasInstance())
    {
        Managers::HvMapManager::Instance()->ClearMap();
    }
    if (HvSessionShellServices::HasInstance())
    {
        HvSessionShellServices::Instance()->Reset();
    }
}

/**
    Each connected program is told "@TERMINATE@" and its server closed;
    deleting the clients ends a program that still runs.
*/
void
HvApp::CloseTcpServers()
{
    if (Net::HvTcpSlots::HasInstance())
    {
        // Goes first so that the programs hear the message; with the clients deleted before it,
        // they would be ended without being told. The singleton is asked, so the call does nothing
        // before Open has made the slots.
        Net::HvTcpSlots::Instance()->CloseTcpServers();
    }
    if (HvSessionShellServices::HasInstance())
    {
        HvSessionShellServices::Instance()->DeleteClients();
    }
}

//------------------------------------------------------------------------------
void
HvApp::HookGameWindow()
{
    Platform::AddEventListener(&this->dropHook);
    // Remembers the registration for Close and the destructor, of which only the first to run
    // removes the listener.
    this->hooked = true;
}

//------------------------------------------------------------------------------
/**
    Only the first file of a drop is handed on; the path is taken whole.
*/
void
HvApp::OnFilesDropped(const std::vector<std::string>& files)
{
    if (this->console.isvalid())
    {
        this->console->Print("NewWinProc: Msg was DROPFILES");
    }
    // An empty drop is noted on the console, if there is one, and otherwise ignored.
    if (!files.empty())
    {
        this->HandOverMatchFile(files[0].c_str());
    }
}

void
HvApp::HandOverMatchFile(const zString& path)
{
    // Shared by the command line and the window drop. Without the communication services the file
    // is named in a message and dropped, not kept for later.
    if (HvCommunicationServices::HasInstance())
    {
        HvCommunicationServices::Instance()->DroppedFile(path);
    }
    else
    {
        z_printf("HvApp: no match file exchange in this program; '%s' ignored\n", Core::QuotedText(path.Get()).Get());
    }
}

void
HvApp::DropHook::OnFilesDropped(const std::vector<std::string>& files)
{
    // The hook holds no pointer to its owner and goes through the singleton; an event that arrives
    // with no app alive is discarded.
    if (HvApp::HasInstance())
    {
        HvApp::Instance()->OnFilesDropped(files);
    }
}
} // namespace Application
