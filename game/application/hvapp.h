#pragma once
//------------------------------------------------------------------------------
/**
    @class Application::HvApp

    The game application, the only subclass of the framework application.
    Open runs the set-up steps in this order: foundation server, loader,
    display mode, shared profile, command line, start-up checks, servers,
    the game's managers, the profile named by "-profile" made current
    (once; a start map without it plays on "editor"), the states (the
    first one is entered inside Open); then the scene switches, the hook
    for dropped files, shadows, and a match file named on the command line
    goes to the match file exchange as if dropped. Close writes the display and sound settings
    into the current profile, copies its file over the shared profile
    "user:Halvane/profiles/profile.xml" and closes everything in reverse.

    Managers: the game creates every manager by class name in a fixed
    order; a class that is not in this program is skipped with one line,
    so a subsystem that lands later joins by existing (see GameManagerNames).

    The game phase (0 menus, 1 loading, 2 opening window, 3 free play,
    4 campaign, 5 match over) and nextGamePhase (the phase play takes
    when the opening window closes) live here; the states, the game
    server and the windows read them.
*/
#include "framework/application/app.h"
#include "game/application/hvcmdline.h"
#include "game/ui/console.h"
#include "game/ui/hvwindow.h"
#include "platform/window/window.h"

namespace Net
{
class HvTcpSlots;
}
namespace Application
{
class HvAppLink;
class HvGuiLink;
class HvInputLink;
class HvSessionLink;
class HvMatchLink;

class HvApp : public App
{
public:
    HvApp();
    ~HvApp() override;
    /// the application; asserts that it exists
    static HvApp* Instance();
    /// one line naming who asked when the class is not in this program
    static Game::Manager* CreateGameManager(const zString& className, const char* who = "HvApp");
    static bool HasInstance();

    bool Open() override;
    void Close() override;
    zString GetAppName() const override;
    /// "0.1..2010-03-30-12.12.01-Release"
    zString GetAppVersion() const override;
    /// empty
    zString GetVendorName() const override;
    zString GetScriptDirectory() const override;
    /// a second copy and a missing OpenGL 3.3 stop the start; a missing
    /// audio device only switches to silent output
    bool RunStartupChecks() override;
    void SetupDisplayMode() override;
    void SetupFromProfile() override;
    void SetupFromCmdLineArgs() override;
    void SetupManagers() override;
    void CleanupManagers() override;
    void SetupStateHandlers() override;
    /// with "-map" there is no "MainScreen": asking for it ends the program
    void DoStateTransition() override;
    /// the program's exit status: 0, or 1 when the start map was refused
    int GetExitStatus() const { return this->exitStatus; }
    void SetExitStatus(int status) { this->exitStatus = status; }

    /// the raw command-line text the entries were split from
    void SetCommandLine(const zString& text) { this->commandLine = text; }
    const zString& GetCommandLine() const { return this->commandLine; }
    /// the log name: "-logname", else "bin:" + name + " - " + version
    const zString& GetLogName() const { return this->logName; }
    /// the game's options as read by SetupFromCmdLineArgs (tests may set them)
    void SetStartOptions(const HvStartOptions& o) { this->options = o; }
    const HvStartOptions& GetStartOptions() const { return this->options; }
    const zString& GetStartMapName() const { return this->options.startMapName; }
    const zString& GetStartProfileName() const { return this->options.startProfileName; }

    /// a manager of the game's manager step by class name, or null
    Game::Manager* GetGameManager(const zString& className) const;
    /// the class names of the manager step, in creation and frame order
    static const Util::Array<zString>& GameManagerNames();
    UI::Console* GetConsole() const;

    // display and sound settings
    bool GetShowShadows() const { return this->showShadows; }
    bool GetFullscreen() const { return this->fullscreen; }
    int GetScreenWidth() const { return this->screenWidth; }
    int GetScreenHeight() const { return this->screenHeight; }
    float GetMusicVolume() const { return this->musicVolume; }
    float GetEffectVolume() const { return this->effectVolume; }
    /// shadows on or off; on sets the graphics server's shadow ranges 100 and 50
    void SetShadows(bool on);
    /// the size the next start uses (written into the profile at Close)
    void SetScreenSize(int width, int height);
    /// the full-screen flag the next start uses (written into the profile at Close)
    void SetFullscreen(bool on) { this->fullscreen = on; }
    /// true when the size or the full-screen flag differ from the display mode
    bool IsDisplayModeChange(int width, int height, bool fullscreen) const;
    /// the desktop size query (the primary display by default; tests)
    static void SetDesktopSizeQuery(bool (*query)(int* width, int* height)) { DesktopSize = query; }

    // match phases
    int GetGamePhase() const { return this->gamePhase; }
    void SetGamePhase(int p) { this->gamePhase = p; }
    int GetNextGamePhase() const { return this->nextGamePhase; }
    void SetNextGamePhase(int p) { this->nextGamePhase = p; }
    int GetMainScreenWindow() const { return this->mainScreenWindow; }
    void SetMainScreenWindow(int id) { this->mainScreenWindow = id; }
    bool GetOpeningBriefing() const { return this->openingBriefing; }
    /// the load screen opens (game phase 1); the flag picks the campaign briefing
    void ShowLoadScreen(bool openingBriefing);
    /// the load screen goes (a match that opens, or one that did not start)
    void CloseLoadScreen();
    /// the opening window of a match (game phase 2); without a GUI manager
    /// there is no window and play begins at once
    void BeginMatchOpening();
    /// the opening (or closing) window closed
    void EndMatchOpening();
    /// forgets the match in every manager
    void ResetMatch();
    /// closes the servers of external programs and deletes the player clients
    void CloseTcpServers();

    /// files dropped on the game window reach OnFilesDropped from now on
    void HookGameWindow();
    /// a drop on the window: the first file goes to the match file exchange
    void OnFilesDropped(const std::vector<std::string>& files);

protected:
    /// creates a manager by class name, or one line and null

private:
    class DropHook : public Platform::FileDropListener
    {
    public:
        void OnFilesDropped(const std::vector<std::string>& files) override;
    };
    void WriteProfileSettings();
    /// the profile of "-profile" (a start map's "editor" without it) made current
    void SelectStartProfile();
    /// the match file exchange takes the file as a dropped one
    void HandOverMatchFile(const zString& path);

    static bool (*DesktopSize)(int* width, int* height);

    zString commandLine;
    zString logName;
    HvStartOptions options;
    int screenWidth;
    int screenHeight;
    bool showShadows;
    bool fullscreen;
    bool openingBriefing;
    int gamePhase;
    int nextGamePhase;
    int mainScreenWindow;
    int exitStatus = 0;
    float musicVolume;
    float effectVolume;
    Ptr<UI::Console> console;
    /// the load screen while a match loads
    Ptr<UI::HvWindow> loadScreen;
    /// the game's managers in creation order, with their class names
    Util::Array<zString> gameManagerNames;
    Util::Array<Ptr<Game::Manager>> gameManagers;
    DropHook dropHook;
    /// what the map manager asks of the shell, from the manager step on
    HvMatchLink* matchLink;
    HvGuiLink* guiLink;
    HvInputLink* inputLink;
    HvSessionLink* sessionLink;
    Net::HvTcpSlots* tcpSlots;
    /// what the in-game interface asks of the application, from construction on
    HvAppLink* appLink;
    bool hooked;
};
} // namespace Application
