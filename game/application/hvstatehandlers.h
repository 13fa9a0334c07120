#pragma once
//------------------------------------------------------------------------------
/**
    The game's application states.

    @class Application::HvVideoStateHandler
    Plays one movie, then answers its next state; Escape skips the movie
    (no other key, not the mouse); a closed window answers "Exit".

    @class Application::HvMainScreenStateHandler
    The menus over an empty world: entering unpauses a match left paused,
    sets game phase 0, opens the menu background and the window the
    application names, and starts the menu music.

    @class Application::HvGameStateHandler
    The match: entering creates the map render and map managers and the
    live map's effect service (HvVfxEffects), starts
    the command line's start map as a hot-seat match, sets the match up
    through the session manager, builds the world and opens the match's
    opening window; leaving tears all of it down again.

    @class Application::HvVideoDevice
    What a movie state drives: clocks, input frame, window and video
    server. The default drives the application's servers; tests put a
    recording one in its place.
*/
#include <memory>
#include "framework/application/gamestatehandler.h"

namespace Game
{
class Manager;
}

class HvVfxEffects;

namespace Application
{
class HvVideoDevice
{
public:
    virtual ~HvVideoDevice() {}
    /// every clock back to 0, then one time step
    virtual void ResetTime();
    /// one time step
    virtual void StepTime();
    virtual void BeginInput();
    /// pumps the window; false once the window was closed
    virtual bool TriggerWindow();
    virtual void InputFrame();
    virtual bool EscapeWentDown();
    virtual void EndInput();
    virtual void SetScaling(bool scale);
    virtual void Play(const zString& fileName);
    virtual void Stop();
    virtual void TriggerVideo();
    virtual bool IsPlaying();

    /// the device in use; a replacement stays owned by the caller (null: the default)
    static HvVideoDevice* Get();
    static void Set(HvVideoDevice* device);
};

//------------------------------------------------------------------------------
class HvVideoStateHandler : public StateHandler
{
    FoundationDeclareClass(HvVideoStateHandler);
public:
    HvVideoStateHandler();
    void SetNextState(const zString& s) { this->nextState = s; }
    const zString& GetNextState() const { return this->nextState; }
    void SetVideoFileName(const zString& s) { this->videoFileName = s; }
    const zString& GetVideoFileName() const { return this->videoFileName; }
    void SetScaleVideo(bool b) { this->scaleVideo = b; }

    void OnStateEnter(const zString& prevState) override;
    zString OnFrame() override;

protected:
    ~HvVideoStateHandler() override;

private:
    zString nextState;
    zString videoFileName;
    bool scaleVideo;
};

//------------------------------------------------------------------------------
class HvMainScreenStateHandler : public GameStateHandler
{
    FoundationDeclareClass(HvMainScreenStateHandler);
public:
    HvMainScreenStateHandler();
    void OnStateEnter(const zString& prevState) override;
    void OnStateLeave(const zString& nextState) override;

protected:
    ~HvMainScreenStateHandler() override;
};

//------------------------------------------------------------------------------
class HvGameStateHandler : public GameStateHandler
{
    FoundationDeclareClass(HvGameStateHandler);
public:
    HvGameStateHandler();
    void OnStateEnter(const zString& prevState) override;
    void OnStateLeave(const zString& nextState) override;
    /// the state after a refused match, else the game's frame
    zString OnFrame() override;
    /// creates the log and input managers
    void OnLoadBefore() override;
    void OnLoadAfter() override;

    /// a non-empty name becomes the level; an empty one picks a random
    /// level of "_Template_Levels" (or, when that table has none, leaves
    /// the world's start level with a message). A game database refused
    /// on the way refuses the next start of the state with its reason
    zString SetLevel(const zString& name);
    /// the levels the world's instances give a strategy camera: read from
    /// the open game database, else from the pristine one a new game
    /// copies; false with the reason, one line naming the file, when it is
    /// refused. A file without the table or its "_Level" column gives none
    static bool LevelsWithStrategyCamera(Util::Array<zString>& levels, zString& error);
    /// the command line's start map as a hot-seat match of two local players
    void StartEditorMap();
    /// the session refused the match: no level; back to the menus, or exit status 1
    void LeaveRefusedMatch(const zString& prevState);
    /// the world of a match started from the menus could not be set up:
    /// back to the screen it was started from, which shows why
    void LeaveFailedStart(const zString& why);
    /// the screen of the menus a match is started from
    void SetStartScreen(int windowId) { this->startScreen = windowId; }

    Game::Manager* GetMapManager() const { return this->mapManager.get_unsafe(); }
    Game::Manager* GetMapRenderManager() const { return this->mapRenderManager.get_unsafe(); }

protected:
    ~HvGameStateHandler() override;

private:
    Ptr<Game::Manager> logManager;
    Ptr<Game::Manager> inputManager;
    Ptr<Game::Manager> mapManager;
    Ptr<Game::Manager> mapRenderManager;
    /// the effects the map entities and the command manager start
    std::unique_ptr<HvVfxEffects> effects;
    /// where a refused match goes at the next frame; empty otherwise
    zString refusedNextState;
    /// why the last SetLevel refused its game database; empty otherwise
    zString levelRefusal;
    int startScreen = 0;
};
} // namespace Application
FoundationRegisterClass(Application::HvVideoStateHandler);
FoundationRegisterClass(Application::HvMainScreenStateHandler);
FoundationRegisterClass(Application::HvGameStateHandler);
