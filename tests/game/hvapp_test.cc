//------------------------------------------------------------------------------
//  The game application: display settings from the shared profile, the
//  states and their order (with a recording video device), the match
//  phases around a start map, the profile written at Close and dropped
//  files. The application is not opened: each step runs on its own over
//  a kernel with a scratch "user:" folder.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "game/application/hvapp.h"
#include "game/application/hvgameserver.h"
#include "game/application/hvlinks.h"
#include "game/application/hvsettings.h"
#include "game/application/hvstatehandlers.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/services/hvmanagerservices.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvsoundservices.h"
#include "game/services/hvturnservices.h"
#include "support/kernelfixture.h"

namespace HvAppTest
{
std::string Log;

// Puts a space after every entry, the last one included, so an expected log compared as a whole
// has to end with a space too.
void
Add(const std::string& s)
{
    Log += s + " ";
}

// Takes the place of the platform's desktop query, so that expected window positions do not depend
// on the screen of the machine running the tests.
bool
Desktop1920(int* w, int* h)
{
    *w = 1920;
    *h = 1080;
    return true;
}

/// a movie plays for a number of frames; Escape and a closed window on cue
class RecordingVideo : public Application::HvVideoDevice
{
public:
    void ResetTime() override {}
    void StepTime() override {}
    void BeginInput() override {}
    bool TriggerWindow() override { return !this->windowClosed; }
    void InputFrame() override {}
    // True only in the frame where the countdown stands exactly at escapeAt, like a key edge and
    // not a held key. The value counts frames still left, not frames played: with movieFrames 100
    // and escapeAt 99 it fires after a single TriggerVideo.
    bool EscapeWentDown() override { return this->escape && this->framesLeft == this->escapeAt; }
    void EndInput() override {}
    void SetScaling(bool s) override { Add(s ? "scaled" : "unscaled"); }
    void Play(const zString& f) override
    {
        Add(std::string("play(") + f.Get() + ")");
        this->framesLeft = this->movieFrames;
    }
    // Logged only when the application cuts a movie short. A movie that runs out reaches zero
    // through TriggerVideo and leaves no "stop" in the log.
    void Stop() override
    {
        Add("stop");
        this->framesLeft = 0;
    }
    void TriggerVideo() override
    {
        if (this->framesLeft > 0)
        {
            this->framesLeft--;
        }
    }
    bool IsPlaying() override { return this->framesLeft > 0; }

    // Read when Play is called, so a change affects the next movie and not the one already
    // running.
    int movieFrames = 3;
    int framesLeft = 0;
    bool escape = false;
    int escapeAt = 2;
    bool windowClosed = false;
};

// One object answers both the in-game interface and the application. Tests only declare it as a
// local and never pass it on, so it has to be alive before the state that uses it is entered.
class Session : public HvSessionServices, public HvSessionShellServices
{
public:
    // what the in-game interface asks
    int GetTurnState() const override { return 0; }
    bool IsThinkingWindowOpened() const override { return false; }
    zString GetSessionType() const override { return "Editor"; }
    int GetCurrentPlayer() const override { return 1; }
    Util::Array<ClientSetup> GetClientSetups() const override { return {}; }
    void HoldTurnMachine() override { Add("hold"); }
    void ResumeTurnMachine() override { Add("resume"); }
    // what the application asks
    void SetProfileName(const zString& n) override { Add(std::string("profile(") + n.Get() + ")"); }
    // Reports success every time, so these tests follow only the path of a match that started;
    // "kept" is then expected in the log, not "takenback".
    bool StartMatch() override
    {
        Add("start");
        return true;
    }
    zString GetMapError() const override { return zString(); }
    // Logs the map path and the level separated by a comma, so a missing level still shows as a
    // trailing comma before the bracket.
    void StartEditorMatch(const zString& p, const zString& level) override
    {
        Add(std::string("editor(") + p.Get() + "," + level.Get() + ")");
    }
    void DeleteClients() override { Add("deleteclients"); }
    void Reset() override { Add("reset"); }
    void KeepStartedMatch() override { Add("kept"); }
    void TakeBackStart() override { Add("takenback"); }
    void LeaveMatch() override { Add("left"); }
    zString GetLocalAddress() const override { return "127.0.0.1"; }
    zString GetSessionId() const override { return "1"; }
    zString GetReceivedMatchName() const override { return zString(); }
    void SetCurrentPlayer(int p) override { Add("player(" + std::to_string(p) + ")"); }
    bool SaveMatch(const zString&) override { return true; }
    bool IsShowLastEventsRequested() const override { return false; }
    void ClearShowLastEvents() override {}
};

/// the profile manager: which profile is chosen
class Profiles : public HvProfileServices
{
public:
    void ScanProfiles() override {}
    // Only the choice is recorded and nothing is loaded. Its place in the log is what shows
    // whether the profile was chosen before the first state was entered.
    void SelectProfile(const zString& name) override { Add(std::string("select(") + name.Get() + ")"); }
    void CloseAllProfiles() override {}
};

/// the session manager's client setups, as the turn hand-over asks for them
class Turns : public HvTurnServices
{
public:
    int GetLastMoveTurn() override { return -1; }
    const Util::Array<HvGameTurn>& GetTurnList() const override { return this->turns; }
    void SetRound(int) override {}
    void SwitchPlayer() override {}
    void OnMoveDone() override {}
    void WaitForRemoteTurn() override {}
    void StopTurnMachine() override {}
    void FinishTurnMachine() override {}
    // Every number other than 1 gives the second name, so this fits two-player matches only.
    zString GetPlayerName(int player) const override { return 1 == player ? "Dumbo 1" : "Dumbo 2"; }
    Util::Array<HvGameTurn> turns;
};

// Remembers started cues by name alone, ignoring the integer argument, until StopSound removes
// them. Nothing ends by itself: a cue that is never stopped is reported as playing for as long as
// the object lives.
class Sound : public HvSoundServices
{
public:
    bool IsPlaying(const zString& cue, int) const override { return this->playing.count(cue.Get()) > 0; }
    void PlaySound(const zString& cue, int c) override
    {
        Add(std::string("play:") + cue.Get() + ":" + std::to_string(c));
        this->playing.insert(cue.Get());
    }
    void StopSound(const zString& cue, int) override
    {
        Add(std::string("stop:") + cue.Get());
        this->playing.erase(cue.Get());
    }
    void PauseSound(const zString&, int, bool) override {}
    void StopAllEffects() override {}
    void PauseAllSounds() override {}
    void ResumeAllSounds() override {}
    std::set<std::string> playing;
};

class Communication : public HvCommunicationServices
{
public:
    void DroppedFile(const zString& path) override { Add(std::string("dropped(") + path.Get() + ")"); }
};
} // namespace HvAppTest

using namespace HvAppTest;

// Builds a new application over a scratch folder for each test. No state is entered by SetUp; a
// test first sets options or devices and then calls the setup steps it needs, since options set
// after SetupStateHandlers would miss the choice of the first state.
class HvAppFixture : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        Log.clear();
        // Points "user:" at the scratch folder before the application exists, so profiles are read
        // from files the test wrote and not from the real user's folder.
        this->fs->SetAssign("user", this->dir.string().c_str());
        Application::HvApp::SetDesktopSizeQuery(Desktop1920);
        this->app = new Application::HvApp;
    }
    void TearDown() override
    {
        // The device was a local of the test body and is already destroyed here. It has to be
        // unset before the transition below, or leaving a state could reach a dangling pointer.
        Application::HvVideoDevice::Set(0);
        // The state name is empty in tests that never set up the state handlers, and "Exit" may
        // already have been reached; neither case needs a transition.
        if (this->app->GetCurrentState().IsValid() && this->app->GetCurrentState() != "Exit")
        {
            // Leaves the running state while the game server is still open. The session, sound and
            // profile locals of the test are gone by now, so leaving has to work without them.
            this->app->TransitionToState("Exit");
        }
        if (this->server.isvalid())
        {
            this->server->Close();
            this->server = 0;
        }
        delete this->app;
        // The query is set through a static function and would otherwise stay replaced for later
        // tests in the same program.
        Application::HvApp::SetDesktopSizeQuery(Platform::GetDesktopSize);
        TestSupport::KernelFixture::TearDown();
    }
    /// a fresh application; the old one leaves its state first
    void NewApp()
    {
        if (this->app->GetCurrentState().IsValid() && this->app->GetCurrentState() != "Exit")
        {
            this->app->TransitionToState("Exit");
        }
        // The old application is destroyed before the next is constructed, so two never exist side
        // by side.
        delete this->app;
        this->app = new Application::HvApp;
    }
    // Needed by tests that reach "MainScreen" or "Game", and called before SetupStateHandlers
    // because that call already enters the first state. TearDown closes the server.
    void OpenGameServer()
    {
        this->server = Game::HvGameServer::Create();
        this->server->Open();
    }
    /// the main loop's state switching, for at most a number of frames;
    /// stops in "Exit" or once "MainScreen" was entered
    std::string Run(int frames)
    {
        // The result starts with the state that is current on entry, so a run that changes nothing
        // still returns one name.
        std::string states = this->app->GetCurrentState().Get();
        // Checked before each frame, so the main screen is entered but its own OnFrame is not run
        // here.
        for (int i = 0; i < frames && this->app->GetCurrentState() != "Exit" && this->app->GetCurrentState() != "MainScreen"; i++)
        {
            Application::StateHandler* h = this->app->GetCurrentStateHandler();
            zString next = h->OnFrame();
            // A handler that returns its own name stays; any other name asks for a switch.
            if (next != h->GetName())
            {
                this->app->TransitionToState(next);
                // Appends the state actually reached and not the requested name, because the
                // application may end up in "Exit" when the requested state does not exist.
                states += std::string(" ") + this->app->GetCurrentState().Get();
            }
        }
        return states;
    }
    Application::HvApp* app = 0;
    Ptr<Game::HvGameServer> server;
};

TEST_F(HvAppFixture, DisplaySettingsFromTheSharedProfile)
{
    struct Case
    {
        const char* profile;  // null: no file (first start)
        bool fullscreen;
        int width, height, x, y;
        bool shadows;
        float music;
    };
    // Positions centre the window on the 1920x1080 desktop: (1920-1024)/2 = 448 and (1080-768)/2 =
    // 156, and for 1280x1024 they are 320 and 28. A size of zero or less discards the whole
    // profile and not just that value: the row with ScreenWidth 0 also asks for Fullscreen false,
    // yet full screen is expected.
    const Case cases[] = {
        { 0, true, 1024, 768, 448, 156, true, 0.8f },
        { "<Profile Fullscreen=\"false\"/>", false, 1024, 768, 448, 156, true, 0.8f },
        { "<Profile ScreenWidth=\"1280\" ScreenHeight=\"1024\" Fullscreen=\"false\" ShowShadows=\"false\" "
          "MusicVolume=\"0.25\"/>",
          false, 1280, 1024, 320, 28, false, 0.25f },
        // broken files give the first-start defaults
        { "<Profile ScreenWidth=\"1280\"", true, 1024, 768, 448, 156, true, 0.8f },
        { "<Profile ScreenWidth=\"0\" Fullscreen=\"false\"/>", true, 1024, 768, 448, 156, true, 0.8f },
        { "<Profile ScreenHeight=\"-5\"/>", true, 1024, 768, 448, 156, true, 0.8f },
        { "", true, 1024, 768, 448, 156, true, 0.8f },
    };
    for (const Case& c : cases)
    {
        // Removes the previous row's profile, so the row without a file really is a first start
        // and no row inherits settings.
        std::filesystem::remove_all(this->dir / "Halvane");
        if (c.profile)
        {
            this->Write("Halvane/profiles/profile.xml", c.profile);
        }
        this->NewApp();
        this->app->SetupDisplayMode();
        this->app->SetupFromProfile();
        const zDisplayMode2& m = this->app->GetDisplayMode();
        const char* what = c.profile ? c.profile : "(none)";
        EXPECT_EQ(c.fullscreen, zDisplayMode2::Fullscreen == m.GetType()) << what;
        EXPECT_EQ(c.width, m.GetWidth()) << what;
        EXPECT_EQ(c.height, m.GetHeight()) << what;
        EXPECT_EQ(c.x, m.GetXPos()) << what;
        EXPECT_EQ(c.y, m.GetYPos()) << what;
        EXPECT_EQ(c.shadows, this->app->GetShowShadows()) << what;
        EXPECT_FLOAT_EQ(c.music, this->app->GetMusicVolume()) << what;
        // No row sets an effect volume, so the default has to survive even where the music volume
        // is read from the file.
        EXPECT_FLOAT_EQ(0.8f, this->app->GetEffectVolume()) << what;
        EXPECT_FALSE(m.GetVerticalSync());
        EXPECT_EQ(c.width, HvSettings::Instance()->screenWidth);
        EXPECT_STREQ("Halvane - 0.1..2010-03-30-12.12.01-Release", m.GetWindowTitle().Get());
    }
}

TEST_F(HvAppFixture, MapOptionForcesAWindow)
{
    this->app->SetupDisplayMode();
    this->app->SetupFromProfile();
    // Without this check the later windowed result would prove nothing, since the mode might have
    // been windowed all along.
    ASSERT_EQ(zDisplayMode2::Fullscreen, this->app->GetDisplayMode().GetType());
    // The first entry takes the place of the program name; the options begin after it.
    const char* argv[] = { "invalid", "-map", "Two Rivers", "-language", "en" };
    this->app->SetCmdLineArgs(zCmdLineArgs(5, argv));
    // The same options are given as one raw string as well. The quotes keep the map name together
    // there, while in the array it is already a single entry.
    this->app->SetCommandLine("-map 'Two Rivers' -language en");
    this->app->SetupFromCmdLineArgs();
    EXPECT_EQ(zDisplayMode2::Windowed, this->app->GetDisplayMode().GetType());
    EXPECT_STREQ("Two Rivers", this->app->GetStartMapName().Get());
    EXPECT_EQ(1, HvSettings::Instance()->language);
    // The mode is now 1024x768 in a window. Repeating it is no change, while a different
    // full-screen flag or a different size alone is enough to count as one.
    EXPECT_FALSE(this->app->IsDisplayModeChange(1024, 768, false));
    EXPECT_TRUE(this->app->IsDisplayModeChange(1024, 768, true));
    EXPECT_TRUE(this->app->IsDisplayModeChange(800, 600, false));
}

// of the framework's switches only the performance overlay's reaches the game
TEST_F(HvAppFixture, OnlyTheStatsSwitchOfTheFrameworkIsRead)
{
    struct Case { std::vector<const char*> argv; bool stats; };
    const Case cases[] = {
        { { "invalid", "-d3dstats" }, true },
        { { "invalid", "-profile", "p", "-d3dstats", "-novideo" }, true },
        { { "invalid", "-lowtex", "-miptest", "-fullscreen" }, false },
        { { "invalid" }, false },
    };
    for (const Case& c : cases)
    {
        this->NewApp();
        // Starts from the opposite of the expected value, so a row passes only if reading the
        // arguments writes the flag. This also shows that a missing switch turns the overlay off
        // and does not leave it as it was.
        this->app->SetD3DStats(!c.stats);
        this->app->SetCmdLineArgs(zCmdLineArgs((int)c.argv.size(), c.argv.data()));
        this->app->SetupFromCmdLineArgs();
        EXPECT_EQ(c.stats, this->app->GetD3DStats()) << c.argv.size() << " entries";
        EXPECT_FALSE(this->app->GetLowTextures());
    }
}

TEST_F(HvAppFixture, MoviesThenTheMainScreen)
{
    RecordingVideo video;
    Application::HvVideoDevice::Set(&video);
    Sound sound;
    this->OpenGameServer();
    this->app->SetupStateHandlers();
    // Fifty frames are only an upper limit; two movies of three frames each finish well before it.
    EXPECT_EQ("IntroVideos PublisherVideo MainScreen", this->Run(50));
    EXPECT_EQ("unscaled play(movies:logo_ostrel_hd_ready.wmv) unscaled play(movies:vantel_logo.wmv) play:guiMusic:1 ",
              Log);
    EXPECT_EQ(0, this->app->GetGamePhase());

    // Escape skips each movie at once
    Log.clear();
    this->NewApp();
    video.movieFrames = 100;
    video.escape = true;
    video.escapeAt = 99;   // in the first frame of each movie
    // Leaving the main screen logs no "stop", so without this the menu music would still count as
    // playing when the second application asks.
    sound.playing.clear();
    this->app->SetupStateHandlers();
    // Two frames are enough only if Escape ends each movie in its first frame.
    EXPECT_EQ("IntroVideos PublisherVideo MainScreen", this->Run(2));
    EXPECT_EQ("unscaled play(movies:logo_ostrel_hd_ready.wmv) stop unscaled play(movies:vantel_logo.wmv) stop "
              "play:guiMusic:1 ",
              Log);
}

TEST_F(HvAppFixture, NoVideoOrAMatchFileStartInTheMainScreen)
{
    RecordingVideo video;
    Application::HvVideoDevice::Set(&video);
    this->OpenGameServer();
    for (int matchFile = 0; matchFile < 2; matchFile++)
    {
        this->NewApp();
        // Cleared after NewApp, so anything logged while the previous application leaves its state
        // is not counted.
        Log.clear();
        HvStartOptions o;
        o.noVideo = 0 == matchFile;
        o.matchFileAtStart = 1 == matchFile;
        // Set in both rounds; in the first one matchFileAtStart is false, so the main screen there
        // comes from noVideo.
        o.matchFileName = "x.hvs";
        this->app->SetStartOptions(o);
        this->app->SetupStateHandlers();
        EXPECT_STREQ("MainScreen", this->app->GetCurrentState().Get());
        // the movie states exist but never play
        EXPECT_NE(nullptr, this->app->FindStateHandlerByName("IntroVideos"));
        EXPECT_NE(nullptr, this->app->FindStateHandlerByName("Game"));
        // The opening bracket matters: movies are logged as "play(" and sounds as "play:".
        EXPECT_EQ(std::string::npos, Log.find("play(")) << Log;
    }
}

TEST_F(HvAppFixture, ClosedWindowDuringAMovieExits)
{
    RecordingVideo video;
    video.windowClosed = true;
    Application::HvVideoDevice::Set(&video);
    this->app->SetupStateHandlers();
    // The closed window leads straight to "Exit", without passing through the second movie's
    // state.
    EXPECT_EQ("IntroVideos Exit", this->Run(5));
}

TEST_F(HvAppFixture, StartMapIsTheOnlyStateAndItsMatchOpens)
{
    Session session;
    Sound sound;
    Profiles profiles;
    Application::HvMatchLink link;
    this->OpenGameServer();
    HvStartOptions o;
    o.mapOption = true;
    o.startMapName = "Two Rivers.xml";
    this->app->SetStartOptions(o);
    this->app->SetupStateHandlers();
    // SetupStateHandlers has already entered the state, so everything checked below happened
    // without a frame being run.
    ASSERT_STREQ("Game", this->app->GetCurrentState().Get());
    EXPECT_EQ(nullptr, this->app->FindStateHandlerByName("MainScreen"));
    EXPECT_EQ(nullptr, this->app->FindStateHandlerByName("IntroVideos"));
    auto* game = (Application::HvGameStateHandler*)this->app->FindStateHandlerByName("Game");
    // entered first, with an empty previous state: a new game
    EXPECT_EQ(Application::GameStateHandler::NewGame, game->GetSetupMode());
    // Exists only while the state is active; after the exit at the end of this test it is null
    // again, although the handler itself can still be asked.
    EXPECT_NE(nullptr, game->GetMapRenderManager());
    // the editor's test match plays on the profile "editor", chosen before the state
    EXPECT_EQ("select(editor) editor(proj:export/cust_maps/Two Rivers.xml,) profile() start kept hold play:gameMusic:1 "
              "play:ambience:1 resume ",
              Log);
    // no opening window in this program: play begins at once
    EXPECT_EQ(4, this->app->GetGamePhase());
    EXPECT_EQ(5, this->app->GetNextGamePhase());

    // the menus do not exist here: asking for them ends the program
    Log.clear();
    this->app->TransitionToState("MainScreen");
    EXPECT_STREQ("Exit", this->app->GetCurrentState().Get());
    // The order counts: sounds stop first, then the match is left, and only then are the clients
    // deleted and the session reset.
    EXPECT_EQ("stop:gameMusic stop:ambience left deleteclients reset ", Log);
    EXPECT_EQ(nullptr, game->GetMapRenderManager());
}

// "-profile" names the profile of a start map's match.
TEST_F(HvAppFixture, StartMapOnANamedProfile)
{
    Session session;
    Sound sound;
    Profiles profiles;
    this->OpenGameServer();
    HvStartOptions o;
    o.mapOption = true;
    o.startMapName = "Two Rivers.xml";
    o.startProfileName = "Anna";
    this->app->SetStartOptions(o);
    this->app->SetupStateHandlers();
    EXPECT_NE(std::string::npos, Log.find("select(Anna)")) << Log;
    EXPECT_EQ(std::string::npos, Log.find("select(editor)")) << Log;
}

// "-profile" chooses the profile once, before the first state: a match
// entered later from the menus keeps the profile the player started there.
TEST_F(HvAppFixture, TheStartProfileIsChosenOnceAndAMatchKeepsTheCurrentOne)
{
    Session session;
    Sound sound;
    Profiles profiles;
    this->OpenGameServer();
    HvStartOptions o;
    o.noVideo = true;
    o.startProfileName = "Tester";
    this->app->SetStartOptions(o);
    this->app->SetupStateHandlers();
    ASSERT_STREQ("MainScreen", this->app->GetCurrentState().Get());
    // Position zero, and not merely found: the profile has to be chosen before the first state
    // logs anything.
    EXPECT_EQ(0u, Log.find("select(Tester) ")) << Log;
    Log.clear();
    // Two rounds, so that entering a match again after returning to the menu is covered too.
    for (int match = 0; match < 2; match++)
    {
        this->app->TransitionToState("Game");
        ASSERT_STREQ("Game", this->app->GetCurrentState().Get());
        this->app->TransitionToState("MainScreen");
    }
    // Proves that a match really started; otherwise the check below would pass on an empty log.
    EXPECT_NE(std::string::npos, Log.find("start")) << Log;
    EXPECT_EQ(std::string::npos, Log.find("select(")) << Log;
}

// The editor's test match names its players in its client setups: the
// task bar and the players' bookkeeping show those names.
TEST_F(HvAppFixture, EditorMatchPlayersAreNamedByTheirSetups)
{
    Session session;
    Turns turns;
    Application::HvMatchLink link;
    EXPECT_EQ("Dumbo 1", std::string(link.GetPlayerName(1).Get()));
    EXPECT_EQ("Dumbo 2", std::string(link.GetPlayerName(2).Get()));
}

TEST_F(HvAppFixture, OnlyTheFirstDroppedFileIsHandedOn)
{
    Communication comm;
    // Has to come before the injected drops, since this connects the window's file drops to the
    // application.
    this->app->HookGameWindow();
    // Three files in one drop give one entry, and the space in the first path must not split it.
    Platform::InjectFileDrop({ "/tmp/a b.hvs", "/tmp/second.hvs", "/tmp/third.hvs" });
    // An empty drop must leave no entry at all.
    Platform::InjectFileDrop({});
    // The path is 5 + 300 + 4 = 309 characters long and has to arrive uncut, which a fixed buffer
    // of the classic 260-character path limit would not manage.
    std::string longName = "/tmp/" + std::string(300, 'n') + ".hvs";
    Platform::InjectFileDrop({ longName });
    EXPECT_EQ("dropped(/tmp/a b.hvs) dropped(" + longName + ") ", Log);
}
