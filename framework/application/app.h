#pragma once
//------------------------------------------------------------------------------
/**
    @class Application::App

    The base of every application on the framework. The entry point makes
    one, hands it the command line, calls Open and, only when that succeeds,
    Run and then Close.

    Open is a fixed chain of virtual set-up steps: foundation server, loader,
    display mode, profile, command line, start-up checks, servers, managers,
    state handlers. Run loops over the current state's handler until the
    state is "Exit". Close undoes the chain in reverse.

    Servers and managers of later subsystems join through the
    Application::AppServer registry; a slot nobody registered is skipped
    with one message.

    Command-line values are outside input: sizes, sample counts and names
    that the display or paths would reject are refused with a message and
    leave the setting as it was; an option the application does not know
    is ignored with one line.

    A mistake of the user that leaves nothing to start (a data tree that
    is not there, a render path, level or save that does not exist, a
    profile folder that cannot be written) is reported through Refuse:
    the message on stderr and in one message box, and Open undoes what it
    set up and returns false. Fatal errors stay for faults of the program.
*/
#include "framework/application/statehandler.h"
#include "framework/application/appserver.h"
#include "framework/game/server.h"
#include "engine/gfx2/zdisplaymode2.h"
#include "engine/util/zcmdlineargs.h"
#include "engine/util/zstartupchecker.h"
#include "foundation/util/dictionary.h"

namespace Foundation { class Server; }
namespace Script { class ScriptServer; }
namespace Input2 { class InputServer; }
namespace Zephra3 { class Zephra3Runtime; }

namespace Application
{
class App
{
public:
    App();
    virtual ~App();
    /// the application; asserts that it exists
    static App* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// the set-up chain; false when a start-up check failed or the start-up
    /// was refused
    virtual bool Open();
    /// the clean-up chain
    virtual void Close();
    /// the main loop, until the current state is "Exit"
    virtual void Run();
    virtual zString GetAppName() const;
    virtual zString GetAppVersion() const;
    virtual zString GetVendorName() const;
    /// true runs the display full screen whatever the command line says
    virtual bool GetForceFullscreen() const;
    /// folder of "startup.tcl"; empty keeps the foundation server's
    virtual zString GetScriptDirectory() const;
    /// once per main-loop pass, after the state handler's frame
    virtual void OnFrame();
    /// single instance, OpenGL and audio device; false at the first failure
    virtual bool RunStartupChecks();
    virtual void SetupDisplayMode();
    virtual void SetupFromCmdLineArgs();
    virtual void SetupFromProfile();
    virtual void SetupTimeSources();
    virtual void SetupManagers();
    virtual void CleanupManagers();
    virtual void SetupServers();
    virtual void CleanupServers();
    /// a derived application adds its states and enters the first one here
    virtual void SetupStateHandlers();
    virtual void CleanupStateHandlers();
    /// leaves the current state and enters the next one
    virtual void DoStateTransition();

    /// ends the process at once with exit code 0, without closing
    [[noreturn]] static void Exit();

    void SetCmdLineArgs(const zCmdLineArgs& args) { this->cmdLineArgs = args; }
    const zCmdLineArgs& GetCmdLineArgs() const { return this->cmdLineArgs; }

    /// appends a handler and calls its OnAttachToApplication
    void AddStateHandler(StateHandler* handler);
    /// the first handler carrying the name, or null
    StateHandler* FindStateHandlerByName(const zString& name) const;
    /// the first handler of exactly that class, or null
    StateHandler* FindStateHandlerByRtti(const Foundation::Rtti& rtti) const;
    /// the current state's handler; asserts that there is one
    StateHandler* GetCurrentStateHandler() const;
    /// asks for a state switch at the end of the current pass (also to the
    /// current state, which is then left and entered again)
    void SetState(const zString& state);
    /// switches to the state at once
    void TransitionToState(const zString& state);
    const zString& GetCurrentState() const { return this->curState; }
    bool IsOpen() const { return this->isOpen; }
    /// true from the start of Open until it returns
    bool IsOpening() const { return this->isOpening; }

    /// a mistake of the user: the message goes to stderr and, with a
    /// display, into one message box; during Open it ends the start-up
    /// (Open returns false), later the caller goes on as it can
    void Refuse(const zString& message);
    /// true once Refuse was called during Open
    bool IsRefused() const { return this->refused; }
    /// while a sink is given (outside Open), Refuse writes its line to
    /// stderr and keeps the first message in the sink in place of a
    /// message box, for the caller to show where the user is; null ends it
    void CatchRefusals(zString* sink) { this->refusalSink = sink; }

    /// the server of a slot, or null when none was registered
    AppServer* GetServer(const zString& slot) const;
    /// a manager created by the set-up, or null
    Game::Manager* GetManager(const zString& className) const;

    void SetLanguage(const zString& s) { this->language = s; }
    const zString& GetLanguage() const { return this->language; }
    void SetProjectDirectory(const zString& s) { this->projectDirectory = s; }
    const zString& GetProjectDirectory() const { return this->projectDirectory; }
    void SetStartupLevel(const zString& s) { this->startupLevel = s; }
    const zString& GetStartupLevel() const { return this->startupLevel; }
    void SetStartupSavegame(const zString& s) { this->startupSavegame = s; }
    const zString& GetStartupSavegame() const { return this->startupSavegame; }
    void SetFeatureSet(const zString& s) { this->featureSet = s; }
    const zString& GetFeatureSet() const { return this->featureSet; }
    void SetRenderPath(const zString& s) { this->renderPath = s; }
    const zString& GetRenderPath() const { return this->renderPath; }
    void SetAudioFolder(const zString& s) { this->audioFolder = s; }
    const zString& GetAudioFolder() const { return this->audioFolder; }
    void SetDisplayMode(const zDisplayMode2& m) { this->displayMode = m; }
    const zDisplayMode2& GetDisplayMode() const { return this->displayMode; }
    void SetD3DStats(bool b) { this->d3dStats = b; }
    bool GetD3DStats() const { return this->d3dStats; }
    void SetLowTextures(bool b) { this->lowTextures = b; }
    bool GetLowTextures() const { return this->lowTextures; }
    void SetMipTest(bool b) { this->mipTest = b; }
    bool GetMipTest() const { return this->mipTest; }
    void SetAudioRenderer(int i) { this->audioRenderer = i; }
    int GetAudioRenderer() const { return this->audioRenderer; }

    /// true for a language code that may become part of a file name
    static bool IsValidLanguage(const zString& language);
    /// the command-line options of the framework; withValue tells whether
    /// an option takes the entry after it
    static bool IsKnownOption(const zString& option, bool* withValue);

protected:
    /// a message naming the folder and each part it lacks when home: holds
    /// no "data" tree, "export" or "bin/stdlight.tcl"; else empty
    static zString CheckDataTree();
    /// one line for every option that IsKnownOption does not know
    void ReportUnknownOptions() const;
    /// the refusal of a render path or profile folder, before the servers
    /// that would stop on them open; false when refused
    bool CheckUserFiles();
    /// undoes what a refused Open set up
    void UndoRefusedOpen();
    /// creates, configures and opens the server of a slot; one message and
    /// null when the slot is empty
    AppServer* SetupServer(const char* slot, bool open);
    /// closes and releases a slot's server when it exists
    void CleanupServer(const char* slot, bool close);

    static App* Singleton;
    Foundation::Server* foundationServer;
    Ptr<Game::Server> gameServer;
    Ptr<Script::ScriptServer> scriptServer;
    Ptr<Input2::InputServer> inputServer;
    Ptr<Zephra3::Zephra3Runtime> zephra3Runtime;
    Util::Dictionary<zString, Ptr<AppServer>> servers;
    Util::Array<zString> serverOrder;
    Util::Dictionary<zString, Ptr<Game::Manager>> managers;
    zStartupChecker startupChecker;
    zCmdLineArgs cmdLineArgs;
    zString language;
    zString projectDirectory;
    zString startupLevel;
    zString startupSavegame;
    zString featureSet;
    zString renderPath;
    zString audioFolder;
    zDisplayMode2 displayMode;
    bool isOpen;
    bool isOpening;
    bool refused;
    zString* refusalSink;
    bool d3dStats;
    bool lowTextures;
    bool mipTest;
    int audioRenderer;
    zString requestedState;
    zString curState;
    zString nextState;
    Util::Array<Ptr<StateHandler>> stateHandlers;
};
} // namespace Application
