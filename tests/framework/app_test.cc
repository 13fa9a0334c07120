//------------------------------------------------------------------------------
//  The application: the set-up chain with servers and managers, the main
//  loop's state switching, the game state's frame order and the options.
//  Servers and managers of later subsystems are recording stand-ins
//  registered under their slots.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "platform/window/window.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include "framework/application/app.h"
#include "framework/application/gamestatehandler.h"
#include "framework/application/worldsetup.h"
#include "framework/foundation/server.h"
#include "framework/input2/inputserver.h"
#include "framework/loader/userprofile.h"
#include "engine/gfx2/zd3d9server.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/misc/zcaptureserver.h"
#include "engine/script/zscriptserver.h"
#include "platform/system/instance.h"
#include "support/coreserver.h"

namespace AppTest
{
// The steps of servers, managers and states go into this one string, so a single comparison checks
// their order across all of them. It outlives a test and has to be cleared before the part under
// test.
std::string Log;
int GraphicsFramesLeft = 1000;

void
Add(const std::string& s)
{
    // Every entry ends in a space, the last one too, which is why the expected strings end in one.
    Log += s + " ";
}

/// a server of a later subsystem: logs every step under its slot's name
template<const char* NAME> class Recording : public Application::AppServer
{
public:
    // A plain function without state, as the registry wants a creator. The name is a template
    // argument, so each slot gets its own function and needs no data passed along.
    static Foundation::RefCounted* Make() { return new Recording; }
    // Logs before the base class runs, so an entry proves that the call was made, not that it
    // succeeded.
    bool Open() override { Add(std::string(NAME) + ".open"); return AppServer::Open(); }
    void Close() override { Add(std::string(NAME) + ".close"); AppServer::Close(); }
    void Reset() override { Add(std::string(NAME) + ".reset"); }
    bool Trigger() override
    {
        Add(std::string(NAME) + ".trigger");
        if (std::string(NAME) == "gfx")
        {
            // Counts down before comparing: with 2 left the first call gives 1 > 0 and goes on,
            // the second gives 0 > 0 and asks the application to end. Calls made while a state is
            // entered count too.
            return --GraphicsFramesLeft > 0;
        }
        return true;
    }
    void BeginFrame() override { Add(std::string(NAME) + ".begin"); }
    void EndFrame() override { Add(std::string(NAME) + ".end"); }
    bool BeginRender() override { Add(std::string(NAME) + ".beginrender"); return true; }
    void Render() override { Add(std::string(NAME) + ".render"); }
    void RenderDebug() override { Add(std::string(NAME) + ".debug"); }
    void EndRender() override { Add(std::string(NAME) + ".endrender"); }
};

class RecordingWorld : public Application::WorldSetup
{
public:
    static Foundation::RefCounted* Make() { return new RecordingWorld; }
    // Calls AppServer::Open directly and so passes over whatever WorldSetup does on opening; the
    // same holds for Close.
    bool Open() override { Add("world.open"); return AppServer::Open(); }
    void Close() override { Add("world.close"); AppServer::Close(); }
    void SetupEmptyWorld() override { Add("world.empty"); }
    void NewGame(const zString& level) override { Add(std::string("world.new(") + level.Get() + ")"); }
    void SetCurrentLevel(const zString& level) override { Add(std::string("world.level(") + level.Get() + ")"); }
    void SetupWorldFromCurrentLevel() override { Add("world.setup"); }
    void CleanupWorld() override { Add("world.cleanup"); }
    void FocusFrame() override { Add("world.focus"); }
    void OpenProgressDisplay() override { Add("world.progress"); }
    // The text is put in brackets, because it contains spaces that would otherwise look like
    // borders between entries.
    void ShowProgress(const zString& t) override { Add(std::string("[") + t.Get() + "]"); }
    void CloseProgressDisplay() override { Add("world.progressdone"); }
};

class RecordingManager : public Game::Manager
{
public:
    static Foundation::RefCounted* Make() { return new RecordingManager; }
    // The base class runs first here and in OnDeactivate, so the entry appears after the manager
    // has been switched on or off. OnFrame just logs.
    void OnActivate() override { Game::Manager::OnActivate(); Add(this->Name() + ".attach"); }
    void OnDeactivate() override { Game::Manager::OnDeactivate(); Add(this->Name() + ".remove"); }
    void OnFrame() override { Add(this->Name() + ".frame"); }
    std::string Name() const { return this->name; }
    std::string name = "m";
};
template<const char* NAME> class NamedManager : public RecordingManager
{
public:
    // Hides the Make of the base class. The name is set after construction, so a manager made by
    // the base version would log as "m".
    static Foundation::RefCounted* Make()
    {
        NamedManager* m = new NamedManager;
        m->name = NAME;
        return m;
    }
};

// Arrays and not string literals, because a literal cannot be a template argument; an object with
// linkage can. The contents are the prefixes in the log and need not match the slot names.
char Time[] = "time", Video[] = "video", Gfx[] = "gfx", SystemGui[] = "sysgui", Ui[] = "ui", Audio[] = "audio",
     Navigation[] = "nav", Effects[] = "fx", Physics[] = "phys", Particles[] = "particles", Loader[] = "loader",
     TimeMgr[] = "timemgr", Category[] = "category", Sequencer[] = "sequencer", PostFx[] = "postfx",
     Vegetation[] = "vegetation";

bool
RegisterAll()
{
    // the framework's own servers registered first, when its library was
    // loaded: each slot is replaced, not joined
    struct AppServer
    {
        // A local struct with the name of the real class, so that the list below reads like
        // ordinary registration while each line first empties its slot.
        static void Register(const char* slot, Application::AppServer::Creator creator, bool fallback)
        {
            Application::AppServer::Unregister(slot);
            Application::AppServer::Register(slot, creator, fallback);
        }
    };
    AppServer::Register("Time", Recording<Time>::Make, false);
    AppServer::Register("Video", Recording<Video>::Make, false);
    AppServer::Register("Graphics", Recording<Gfx>::Make, false);
    AppServer::Register("SystemGui", Recording<SystemGui>::Make, false);
    AppServer::Register("Ui", Recording<Ui>::Make, false);
    AppServer::Register("Audio", Recording<Audio>::Make, false);
    AppServer::Register("Navigation", Recording<Navigation>::Make, false);
    AppServer::Register("Effects", Recording<Effects>::Make, false);
    AppServer::Register("Physics", Recording<Physics>::Make, false);
    AppServer::Register("Particles", Recording<Particles>::Make, false);
    AppServer::Register("Loader", Recording<Loader>::Make, false);
    AppServer::Register("World", RecordingWorld::Make, false);
    // Managers go through the same registry as servers, under names that start with "Managers::".
    AppServer::Register("Managers::TimeManager", NamedManager<TimeMgr>::Make, false);
    AppServer::Register("Managers::CategoryManager", NamedManager<Category>::Make, false);
    AppServer::Register("Managers::SequencerManager", NamedManager<Sequencer>::Make, false);
    AppServer::Register("Managers::PostEffectManager", NamedManager<PostFx>::Make, false);
    AppServer::Register("Managers::VegetationManager", NamedManager<Vegetation>::Make, false);
    return true;
}
// The variable exists for its initialiser, which fills the slots before main runs and thus before
// a test opens an application.
const bool Registered = RegisterAll();

/// a state that logs and answers a scripted sequence of next states
class ScriptedState : public Application::StateHandler
{
    FoundationDeclareClass(ScriptedState);
public:
    static ScriptedState* Make(const char* n, std::vector<std::string> answers)
    {
        // The name given here is what other states answer to reach this one, and what
        // TestApp::first is compared with.
        ScriptedState* s = Create();
        s->SetName(n);
        s->answers = answers;
        return s;
    }
    void OnStateEnter(const zString& prev) override { Add(std::string(this->GetName().Get()) + ".enter(" + prev.Get() + ")"); }
    void OnStateLeave(const zString& next) override { Add(std::string(this->GetName().Get()) + ".leave(" + next.Get() + ")"); }
    zString OnFrame() override
    {
        Add(std::string(this->GetName().Get()) + ".frame");
        // Past the end of the script the answer is "Exit", so a state whose answers run out ends
        // the main loop instead of spinning.
        std::string next = this->frame < (int)this->answers.size() ? this->answers[this->frame] : "Exit";
        // The counter is not reset when the state is entered again, so a state that comes back
        // goes on with its next answer. It moves on before SetState is called below.
        this->frame++;
        // compare cuts its range to the length of the string, so a short answer such as "A" is
        // simply unequal and does not throw.
        if (0 == next.compare(0, 4, "set:"))
        {
            Application::App::Instance()->SetState(next.substr(4).c_str());
            // Returning its own name would mean staying, so a leave and enter seen in the log can
            // come just from the request.
            return this->GetName();
        }
        if (0 == next.compare(0, 5, "both:"))
        {
            // asks for one state and answers another: the request wins
            Application::App::Instance()->SetState(next.substr(5).c_str());
            return "Exit";
        }
        return next.c_str();
    }
    std::vector<std::string> answers;
    int frame = 0;
};
FoundationImplementClass(AppTest::ScriptedState, Application::StateHandler);

class TestApp : public Application::App
{
public:
    zString GetVendorName() const override { return "HalvaneTest"; }
    // Replaces the real checks, which look for another running copy, with a switch that a test can
    // set.
    bool RunStartupChecks() override { return this->checksPass; }
    void SetupStateHandlers() override
    {
        // Runs inside App::Open, which is why the enter step of the first state is already logged
        // when Open returns. Handlers are added in list order, and that order decides between two
        // of the same name.
        for (Application::StateHandler* h : this->states)
        {
            this->AddStateHandler(h);
        }
        // The handlers must be added before this, or the name could not be found. With an empty
        // name the application opens without a state.
        if (this->first.IsValid())
        {
            this->TransitionToState(this->first);
        }
    }
    std::vector<Ptr<Application::StateHandler>> states;
    zString first;
    bool checksPass = true;
};
} // namespace AppTest

using namespace AppTest;

class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both globals keep their values from the test before, so they are set back here.
        Log.clear();
        GraphicsFramesLeft = 1000;
        // the kernel makes the thread's core server itself
        TestSupport::ReleaseCoreServer();
    }
    // Gives the thread its core server back for tests outside this fixture that run later in the
    // same process.
    void TearDown() override { TestSupport::OpenCoreServer(); }
};

TEST_F(AppFixture, OpenAttachesManagersInOrderAndCloseUndoesIt)
{
    {
        TestApp app;
        ASSERT_TRUE(app.Open());
        // Servers and managers are mixed: the time manager attaches before the time server opens,
        // and the world comes last. Particles, effects and the last two managers are absent, as
        // the game state brings them in when it is entered.
        EXPECT_EQ("loader.open phys.open gfx.open audio.open sysgui.open ui.open timemgr.attach time.open "
                  "category.attach sequencer.attach world.open ",
                  Log);
        EXPECT_NE(nullptr, app.GetServer("Graphics"));
        EXPECT_NE(nullptr, app.GetServer("Trees"));   // the tree system registers itself
        EXPECT_TRUE(Input2::InputServer::Instance()->IsOpen());
        // the foundation server set the project assigns
        zFileServer2* fs = zFileServer2::Instance();
        EXPECT_EQ(fs->GetAssign("home"), fs->GetAssign("proj"));
        // Compares the 13 characters of "user:Mirevale" and leaves open what follows them.
        EXPECT_EQ(0, strncmp("user:Mirevale", fs->GetAssign("appdata").Get(), 13));
        Log.clear();
        // The managers go in the reverse order of attaching, but the servers do not simply mirror
        // the opening: the loader, opened first, closes before audio, graphics and physics, and
        // time closes last.
        app.Close();
        // the system GUI closes first, then the UI
        EXPECT_EQ("world.close sequencer.remove category.remove timemgr.remove sysgui.close ui.close loader.close "
                  "audio.close gfx.close phys.close time.close ", Log);
    }
}

TEST_F(AppFixture, ProfilesLieUnderTheApplicationsOwnFolder)
{
    class NamedApp : public TestApp
    {
    public:
        // This one override moves both the "appdata" assign and the profile root, as the checks
        // below show.
        zString GetAppName() const override { return "Otherapp"; }
    };
    NamedApp app;
    ASSERT_TRUE(app.Open());
    Ptr<Loader::UserProfile> profile = Loader::UserProfile::Create();
    ASSERT_TRUE(profile->SetName("default"));
    EXPECT_EQ(0, strncmp("user:Otherapp", zFileServer2::Instance()->GetAssign("appdata").Get(), 13));
    EXPECT_STREQ("user:Otherapp", Loader::UserProfile::GetProfileRootDirectory().Get());
    EXPECT_STREQ("user:Otherapp/profiles/default/game.db4", profile->GetDatabasePath().Get());
    app.Close();
}

TEST_F(AppFixture, FailedCheckLeavesOnlyTheLoader)
{
    TestApp app;
    app.checksPass = false;
    // The loader opens ahead of the startup checks, so it is in the log even though Open fails.
    // Everything after the checks is left out, and there is no Close here because nothing was
    // fully opened.
    EXPECT_FALSE(app.Open());
    EXPECT_EQ("loader.open ", Log);
    EXPECT_NE(nullptr, app.GetServer("Loader"));
    EXPECT_EQ(nullptr, app.GetServer("Graphics"));
    EXPECT_FALSE(Game::Server::HasInstance());
}

TEST_F(AppFixture, MainLoopSwitchesStates)
{
    TestApp app;
    // A stays once, switches to B; B re-enters itself by request, then asks
    // for A while answering Exit (the request wins); A then answers Exit
    app.states.push_back(ScriptedState::Make("A", { "A", "B", "Exit" }));
    // A answers "A" and stays, then "B". B asks for itself and is left and entered again, although
    // it is already current. Its second frame requests A, which carries on with its third answer,
    // "Exit".
    app.states.push_back(ScriptedState::Make("B", { "set:B", "both:A" }));
    app.states.push_back(ScriptedState::Make("A", { "never" }));   // same name: never used
    app.first = "A";
    ASSERT_TRUE(app.Open());
    // Nine characters are the length of "A.enter()". The brackets are empty since no state came
    // before.
    EXPECT_EQ("A.enter()", Log.substr(Log.find("A.enter"), 9));
    Log.clear();
    app.Run();
    EXPECT_EQ("A.frame A.frame A.leave(B) B.enter(A) B.frame B.leave(B) B.enter(B) B.frame B.leave(A) A.enter(B) "
              "A.frame A.leave(Exit) ",
              Log);
    // "Exit" becomes the current state by name although no handler is called that.
    EXPECT_STREQ("Exit", app.GetCurrentState().Get());
    app.Close();
}

TEST_F(AppFixture, UnknownStateIsRefusedAndTheStateStays)
{
    TestApp app;
    // The first answer names no handler, so neither a leave nor an enter is logged and A simply
    // gets its second frame.
    app.states.push_back(ScriptedState::Make("A", { "Nowhere", "Exit" }));
    app.first = "A";
    ASSERT_TRUE(app.Open());
    Log.clear();
    app.Run();
    EXPECT_EQ("A.frame A.frame A.leave(Exit) ", Log);
    app.Close();
}

TEST_F(AppFixture, GameStateRunsItsFrameInOrder)
{
    TestApp app;
    Ptr<Application::GameStateHandler> game = Application::GameStateHandler::Create();
    game->SetName("Game");
    game->SetSetupMode(Application::GameStateHandler::LoadLevel);
    game->SetLevelName("hills");
    app.states.push_back(game.get());
    app.first = "Game";
    ASSERT_TRUE(app.Open());
    // Skips the steps of App::Open up to the point where the state is entered. If "time.reset"
    // were missing, substr would throw and the test would fail here.
    std::string enter = Log.substr(Log.find("time.reset"));
    EXPECT_EQ("time.reset time.trigger particles.open fx.open postfx.attach vegetation.attach world.level(hills) "
              "world.progress [On Load Before...] [Setup World...] world.setup [On Load After...] world.progressdone "
              "gfx.trigger world.focus ",
              enter);
    // Entering the state uses up the level name, so a later entry does not load the same level by
    // accident of a leftover value.
    EXPECT_FALSE(game->GetLevelName().IsValid());

    Log.clear();
    // Set after Open, because entering the state has already triggered graphics once and would
    // have used up one of the two frames.
    GraphicsFramesLeft = 2;
    // 10 is 2 + 8, the navigation and physics flags. The query is static and shared by all game
    // states, so it is taken out again after the run.
    Application::GameStateHandler::SetDebugFlagsQuery([]() -> unsigned int { return 10; });
    app.Run();
    Application::GameStateHandler::SetDebugFlagsQuery(0);
    // The brackets matter as much as the order: the managers run between the trigger and end of
    // navigation, audio encloses both, and effects enclose the whole rendering part. The UI
    // renders before graphics does.
    const std::string frame =
        "time.trigger video.trigger gfx.trigger sysgui.trigger ui.trigger audio.begin nav.trigger "
        "timemgr.frame category.frame sequencer.frame postfx.frame vegetation.frame nav.end audio.end fx.begin "
        "gfx.beginrender ui.render gfx.render gfx.debug phys.debug nav.debug ui.debug audio.debug gfx.endrender "
        "fx.end ";
    // the second frame closes the window: it still runs to its end, then leaves
    EXPECT_EQ(frame + frame + "world.cleanup vegetation.remove postfx.remove fx.close particles.close ", Log);
    // By now leaving the state has undone its entry in reverse: vegetation, post effects, effects,
    // particles.
    app.Close();
}

namespace AppTest
{
/// the render device brackets a frame; before the present it counts the
/// bright pixels of the text area in the top-left corner
class DeviceGraphics : public Application::AppServer
{
public:
    static Foundation::RefCounted* Make() { return new DeviceGraphics; }
    // Static, because the application makes the server through the registry and the test never
    // holds the object.
    static int BrightPixels;
    static int FramesLeft;
    // Hands over the display mode ahead of Open, where OpenDisplay makes the window from it.
    void Configure(Application::App* app) override { zGfxServer2::Instance()->SetDisplayMode(app->GetDisplayMode()); }
    // The base class opens just when the display did, so a failed window leaves the server closed.
    bool Open() override { return zGfxServer2::Instance()->OpenDisplay() && AppServer::Open(); }
    void Close() override
    {
        zGfxServer2::Instance()->CloseDisplay();
        AppServer::Close();
    }
    // The count goes down just when the device's own trigger succeeds. With 2 left the second
    // frame returns false.
    bool Trigger() override { return zGfxServer2::Instance()->Trigger() && --FramesLeft > 0; }
    bool BeginRender() override
    {
        zGfxServer2* gfx = zGfxServer2::Instance();
        // When no frame can be begun, neither the scene nor the clear is started, and false tells
        // the caller so.
        if (!gfx->BeginFrame())
        {
            return false;
        }
        gfx->BeginScene();
        // Clears to black, so that bright pixels found later must have been drawn in this frame.
        gfx->Clear(zGfxServer2::AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
        return true;
    }
    void EndRender() override
    {
        zD3D9Server* gfx = (zD3D9Server*)zGfxServer2::Instance();
        // The text is buffered until this call. It has to come before the pixels are read, and
        // reading has to come before PresentScene, after which the back buffer need not hold the
        // picture any more.
        gfx->DrawTextBuffer();
        // 200 by 24 pixels of 4 bytes, 19,200 in all.
        std::vector<unsigned char> px(4 * 200 * 24);
        gfx->GetDevice().ReadPixels(0, 0, 200, 24, px.data());
        // Starts again at 0 each frame, so after the run the value belongs to the last one.
        BrightPixels = 0;
        for (size_t i = 0; i < px.size(); i += 4)
        {
            // All three colour bytes must exceed 160, so white counts and a pure red or blue does
            // not. It makes no difference which colour comes first, and the fourth byte is
            // ignored.
            BrightPixels += (px[i] > 160 && px[i + 1] > 160 && px[i + 2] > 160) ? 1 : 0;
        }
        gfx->EndScene();
        gfx->PresentScene();
        gfx->EndFrame();
    }
};
// -1 means that no frame was measured, which keeps "no text" (0) apart from "nothing rendered".
int DeviceGraphics::BrightPixels = -1;
int DeviceGraphics::FramesLeft = 0;
} // namespace AppTest

// the version text is drawn into the frames the capture server records
TEST_F(AppFixture, VersionTextIsDrawnWhileCapturing)
{
    // Skips before the slot is changed, so the other tests still find the recording server.
    if (!Platform::DisplayAvailable())
    {
        GTEST_SKIP() << "no display";
    }
    Application::AppServer::Unregister("Graphics");
    Application::AppServer::Register("Graphics", DeviceGraphics::Make, false);
    class SmallApp : public TestApp
    {
    public:
        void SetupDisplayMode() override
        {
            // The base class fills in the mode first, then the size alone is replaced. 256 by 64
            // is small but still covers the 200 by 24 area that is read back.
            TestApp::SetupDisplayMode();
            zDisplayMode2 mode = this->GetDisplayMode();
            mode.SetWidth(256);
            mode.SetHeight(64);
            this->SetDisplayMode(mode);
        }
    };
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
    // characters.
    char dir[] = "/tmp/halvane_capture_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    // The pass without capturing shows that the corner is black by itself, so the bright pixels of
    // the second pass come from the version text.
    for (bool capture : { false, true })
    {
        SmallApp app;
        Ptr<Application::GameStateHandler> game = Application::GameStateHandler::Create();
        game->SetName("Game");
        app.states.push_back(game.get());
        app.first = "Game";
        ASSERT_TRUE(app.Open());
        ASSERT_TRUE(zCaptureServer::HasInstance());
        if (capture)
        {
            zCaptureServer::Instance()->SetBaseDirectory(dir);
            ASSERT_TRUE(zCaptureServer::Instance()->Start());
        }
        // Set after Open, so that a trigger during Open cannot use up the frames.
        DeviceGraphics::FramesLeft = 2;
        DeviceGraphics::BrightPixels = -1;
        app.Run();
        if (capture)
        {
            zCaptureServer::Instance()->Stop();
            EXPECT_GT(DeviceGraphics::BrightPixels, 30) << "\"Mirevale Version: 1.0\" in white";
        }
        else
        {
            EXPECT_EQ(0, DeviceGraphics::BrightPixels) << "no text while not capturing";
        }
        app.Close();
    }
    std::filesystem::remove_all(dir);
    // Puts the recording server back for the tests that still expect "gfx" entries.
    Application::AppServer::Unregister("Graphics");
    Application::AppServer::Register("Graphics", Recording<Gfx>::Make, false);
}

TEST(GameStateDebugText, LabelsFollowTheFlags)
{
    // 10 has bits 1 and 3 set but not bit 0, and still shows the first two labels of the full list
    // below. The labels therefore follow a fixed order of their own, not the order of the bits.
    EXPECT_STREQ("Debug 0x0000000a\nNavigation\nPhysics", Application::GameStateHandler::BuildDebugText(10).Get());
    EXPECT_STREQ("Debug 0x000001ff\nNavigation\nPhysics\nGame\nGraphics\nNavMapBorder\nFOV\nUI\nAudio\nVisibilitySystem",
                 Application::GameStateHandler::BuildDebugText(0x1ff).Get());
}

//------------------------------------------------------------------------------
namespace
{
// Holds values taken from an application, so that a test can check them after it is gone.
struct Options
{
    zString level, savegame, audioFolder, language, projDir;
    int x, y, w, h, aa, adapter, audio;
    bool fullscreen, vsync, d3dstats;
    float relSize;
};

Options
ReadOptions(std::vector<const char*> argv)
{
    TestApp app;
    // The first argument is the program's own name, as in main, so the options start at index 1.
    // The vector was passed by value and the caller's list stays as it was.
    argv.insert(argv.begin(), "prog");
    app.SetCmdLineArgs(zCmdLineArgs((int)argv.size(), argv.data()));
    // Defaults first, then the options on top; the other way round the defaults would wipe out
    // what was asked for. The application is never opened, so no window or server is needed.
    app.SetupDisplayMode();
    app.SetupFromCmdLineArgs();
    const zDisplayMode2& m = app.GetDisplayMode();
    // The values fill Options by position. Two swapped members of the same type would still
    // compile, so a change in the struct needs the same change here.
    return { app.GetStartupLevel(), app.GetStartupSavegame(), app.GetAudioFolder(), app.GetLanguage(),
             app.GetProjectDirectory(), m.GetXPos(), m.GetYPos(), m.GetWidth(), m.GetHeight(),
             m.GetAntiAliasSamples(), m.GetAdapter(), app.GetAudioRenderer(),
             zDisplayMode2::Fullscreen == m.GetType(), m.GetVerticalSync(), app.GetD3DStats(), m.GetRelSize() };
}
} // namespace

TEST(AppOptions, DefaultsEachOptionAndRefusedValues)
{
    Options d = ReadOptions({});
    EXPECT_FALSE(d.level.IsValid());
    EXPECT_EQ(0, d.x);
    EXPECT_EQ(1024, d.w);
    EXPECT_EQ(768, d.h);
    EXPECT_FALSE(d.fullscreen);
    EXPECT_STREQ("export:audio", d.audioFolder.Get());
    EXPECT_EQ(-1, d.audio);

    Options o = ReadOptions({ "-level", "hills", "-loadgame", "s1", "-x", "10", "-y", "20", "-w", "800", "-h",
                              "600", "-aa", "4", "-vsync", "-fullscreen", "0", "-adapter", "secondary",
                              "-language", "de", "-audio", "2", "-d3dstats", "-relsize", "0.5", "-projdir", "/p" });
    EXPECT_STREQ("hills", o.level.Get());
    EXPECT_STREQ("s1", o.savegame.Get());
    EXPECT_EQ(10, o.x);
    EXPECT_EQ(20, o.y);
    EXPECT_EQ(800, o.w);
    EXPECT_EQ(600, o.h);
    EXPECT_EQ(4, o.aa);
    EXPECT_TRUE(o.vsync);
    // The option counts by being there: the "0" after it is not read as "off".
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(1, o.adapter);
    // The language is appended to the audio folder with an underscore.
    EXPECT_STREQ("export:audio_de", o.audioFolder.Get());
    EXPECT_EQ(2, o.audio);
    EXPECT_TRUE(o.d3dstats);
    // An exact comparison works because 0.5 has an exact binary form.
    EXPECT_EQ(0.5f, o.relSize);
    EXPECT_STREQ("/p", o.projDir.Get());

    // the option as the last argument, a wrong case, refused values
    struct Case { std::vector<const char*> args; int w, h, aa, x; const char* lang; };
    // Every row expects the defaults, so a refused value must not disturb its neighbours either. 1
    // and 17 samples are refused while 4 is taken above. The language becomes part of a folder
    // name, hence the refusal of a slash: "de/x" would give "export:audio_de/x".
    const Case refused[] = {
        { { "-w", "0" }, 1024, 768, 0, 0, "" },
        { { "-h", "-3" }, 1024, 768, 0, 0, "" },
        { { "-w", "wide" }, 1024, 768, 0, 0, "" },
        { { "-aa", "1" }, 1024, 768, 0, 0, "" },
        { { "-aa", "17" }, 1024, 768, 0, 0, "" },
        { { "-x" }, 1024, 768, 0, 0, "" },
        { { "-x", "70000" }, 1024, 768, 0, 0, "" },
        { { "-language", "../../etc" }, 1024, 768, 0, 0, "" },
        { { "-language", "de/x" }, 1024, 768, 0, 0, "" },
        { { "-W", "640" }, 1024, 768, 0, 0, "" },
    };
    for (const Case& c : refused)
    {
        // Each call builds a new application, so nothing carries over from one row to the next.
        Options r = ReadOptions(c.args);
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(c.w, r.w);
        EXPECT_EQ(c.h, r.h);
        EXPECT_EQ(c.aa, r.aa);
        EXPECT_EQ(c.x, r.x);
        EXPECT_STREQ(c.lang, r.language.Get());
        EXPECT_STREQ("export:audio", r.audioFolder.Get());
    }
    // Without a value the adapter stays at 0, the same as for a missing option.
    EXPECT_EQ(0, ReadOptions({ "-adapter" }).adapter);
    EXPECT_FALSE(ReadOptions({ "-Fullscreen" }).fullscreen);
}

TEST(AppStartupChecks, SecondCopyIsRefused)
{
    // a private runtime folder, so test runs side by side do not meet
    char tmpl[] = "/tmp/halvane_rt_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    const char* oldRt = getenv("XDG_RUNTIME_DIR");
    // Copied at once, because setenv may make the pointer from getenv invalid. Afterwards oldRt
    // serves just to tell whether the variable was set.
    std::string savedRt = oldRt ? oldRt : "";
    setenv("XDG_RUNTIME_DIR", tmpl, 1);

    // another copy holds the instance lock of vendor and application name
    bool running = false;
    // The name joins vendor and application with an underscore and must match what CheckApp
    // yields, or the two would not meet. The lock is held until the check has run.
    Platform::InstanceLock* lock = Platform::InstanceLockAcquire("HalvaneChecks_Mirevale", &running);
    ASSERT_NE(nullptr, lock);
    // Derives from App and not from TestApp, whose override would answer without looking at the
    // lock.
    class CheckApp : public Application::App
    {
    public:
        zString GetVendorName() const override { return "HalvaneChecks"; }
    };
    {
        CheckApp app;
        app.SetupDisplayMode();
        EXPECT_FALSE(app.RunStartupChecks());
    }
    Platform::InstanceLockRelease(lock);
    // A variable that was not set is removed again, since an empty value is not the same as none.
    if (oldRt)
    {
        setenv("XDG_RUNTIME_DIR", savedRt.c_str(), 1);
    }
    else
    {
        unsetenv("XDG_RUNTIME_DIR");
    }
    std::string cmd = std::string("rm -rf '") + tmpl + "'";
    (void)system(cmd.c_str());
}

TEST_F(AppFixture, FoundationServerRunsTheStartupScriptOfItsFolder)
{
    char dir[] = "/tmp/fwcore_startup_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    std::string folder = dir;
    FILE* f = fopen((folder + "/startup.tcl").c_str(), "w");
    ASSERT_NE(nullptr, f);
    // Each procedure leaves a trace of its own: OnStartup sets a global variable that can be asked
    // for while the server is open, and OnShutdown writes a file that can still be found
    // afterwards.
    fprintf(f, "proc OnStartup {} { set ::started 1 }\n"
               "proc OnShutdown {} { set f [open %s/down w]; puts $f bye; close $f }\n", dir);
    // Closing writes out the buffered text, which must be on disk before the server reads the
    // script.
    fclose(f);
    {
        Foundation::Server server("V", "App");
        server.SetScriptDirectory((folder + "/").c_str());
        ASSERT_TRUE(server.Open());
        zString result;
        // Reading a variable that was never set is an error in Tcl, so success here already shows
        // that OnStartup ran.
        EXPECT_TRUE(server.GetScriptServer()->Run("set ::started", result));
        EXPECT_STREQ("1", result.Get());
        // the render device needs a display for its window
        EXPECT_EQ(Platform::DisplayAvailable(), nullptr != server.GetEngineServer(Foundation::Server::GfxServer));
        EXPECT_NE(nullptr, server.GetEngineServer(Foundation::Server::ConsoleServer));
        server.Close();
    }
    // Checked after the server is gone: the file can come just from OnShutdown.
    EXPECT_EQ(0, access((folder + "/down").c_str(), F_OK));
    // rmdir removes empty folders only, so both files go first.
    unlink((folder + "/down").c_str());
    unlink((folder + "/startup.tcl").c_str());
    rmdir(dir);
}
