//------------------------------------------------------------------------------
//  The application window under a display: synthetic SDL events become
//  window events and framework input; the window opens and closes.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <SDL.h>
#include <sqlite3.h>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include "engine/gfx2/zsdlwindowhandler.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/input2/mouse.h"

namespace
{
// Keeps a copy of each window event it is handed, in order of arrival. Tests read the list
// straight after dispatching, with no pump in between.
class RecordingEvents : public zWindowEventHandler
{
public:
    void OnEvent(const zWindowEvent& e) override { this->events.push_back(e); }
    std::vector<zWindowEvent> events;
};

// The handler under test. Its OnClose() answers yes to a close request, and the closing test then
// expects Trigger() to return false while the window itself stays open.
class ClosableHandler : public zSdlWindowHandler
{
public:
    bool OnClose() override { return true; }
};

// Owns an open window of 320 x 200 and a recorder attached to it, and turns key and button values
// into SDL events for that window. The size matters to the tests: relative mouse positions are
// fractions of it.
class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // On a skip, handler stays null, which is what the test in TearDown() relies on.
        if (!Platform::DisplayAvailable())
        {
            GTEST_SKIP() << "no display";
        }
        handler = new ClosableHandler;
        // events only: no GL context, whose driver would be unloaded and
        // hide its allocations from the leak check
        handler->SetOpenGL(false);
        handler->SetDisplayMode(zDisplayMode2("Window Test", 0, 0, 320, 200));
        ASSERT_TRUE(handler->OpenWindow()) << handler->GetError().Get();
        // The window is restored and pumped once before the recorder is attached, so events
        // handled by that pump are not in the list and a test starts with an empty one.
        handler->RestoreWindow();
        handler->Trigger();
        events = new RecordingEvents;
        handler->AttachEventHandler(events);
    }
    void TearDown() override
    {
        if (handler)
        {
            // The recorder is detached before its reference is given up, and the window is closed
            // before its handler is deleted.
            handler->RemoveEventHandler(events);
            events->Release();
            // A test may have closed the window itself, as ClosingTheWindowEndsTheNextPump does,
            // so it is closed here only if still open.
            if (handler->IsWindowOpen())
            {
                handler->CloseWindow();
            }
            delete handler;
        }
    }
    // Hands a key event directly to the platform's dispatch instead of SDL's queue, so its effects
    // can be checked on return. The window id must be this handler's. The key symbol stays 0 from
    // the memset; only the scancode says which key it is.
    void Key(Uint32 type, SDL_Scancode sc, Uint16 mod = 0, Uint8 repeat = 0)
    {
        SDL_Event e;
        memset(&e, 0, sizeof(e));
        e.type = type;
        e.key.windowID = handler->GetWindow().GetId();
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        Platform::DispatchEvent(e);
    }
    // Does the same for a mouse button at window pixels x and y. A clicks value of 2 marks the
    // second press of a double click.
    void Button(Uint32 type, Uint8 button, Uint8 clicks, int x, int y)
    {
        SDL_Event e;
        memset(&e, 0, sizeof(e));
        e.type = type;
        e.button.windowID = handler->GetWindow().GetId();
        e.button.button = button;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        Platform::DispatchEvent(e);
    }
    ClosableHandler* handler = 0;
    RecordingEvents* events = 0;
};
} // namespace

TEST_F(WindowFixture, ScancodesBecomeEngineKeys)
{
    struct Case { SDL_Scancode sc; int key; };
    // The table holds the ends of several runs and single keys: A to Z give 39 to 64, and F1 to
    // F24 give 84 to 107, although SDL's own F13 does not follow F12. Digits end with 0, so 1
    // gives 29 and 0 gives 38, while the keypad starts with 0 at 68. Left and right shift share 7.
    // A key without a mapping gives 0.
    const Case cases[] = {
        { SDL_SCANCODE_BACKSPACE, 4 }, { SDL_SCANCODE_LSHIFT, 7 }, { SDL_SCANCODE_RSHIFT, 7 },
        { SDL_SCANCODE_LCTRL, 8 }, { SDL_SCANCODE_RALT, 9 }, { SDL_SCANCODE_ESCAPE, 12 }, { SDL_SCANCODE_SPACE, 13 },
        { SDL_SCANCODE_UP, 19 }, { SDL_SCANCODE_RIGHT, 20 }, { SDL_SCANCODE_1, 29 }, { SDL_SCANCODE_0, 38 },
        { SDL_SCANCODE_A, 39 }, { SDL_SCANCODE_Z, 64 }, { SDL_SCANCODE_LGUI, 65 }, { SDL_SCANCODE_KP_0, 68 },
        { SDL_SCANCODE_KP_9, 77 }, { SDL_SCANCODE_KP_MINUS, 81 }, { SDL_SCANCODE_F1, 84 }, { SDL_SCANCODE_F24, 107 },
        { SDL_SCANCODE_SCROLLLOCK, 109 }, { SDL_SCANCODE_GRAVE, 112 }, { SDL_SCANCODE_BACKSLASH, 114 },
        { SDL_SCANCODE_EQUALS, 120 }, { SDL_SCANCODE_NONUSBACKSLASH, 0 },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.key, zSdlWindowHandler::TranslateKey(c.sc)) << SDL_GetScancodeName(c.sc);
    }
}

TEST_F(WindowFixture, SdlEventsBecomeWindowEventsAndInput)
{
    // The window fixture has already made the handler, which Open() needs for its registration.
    // The dispatches and the input checks below lie between BeginFrame() and EndFrame(), so they
    // concern one input frame.
    Ptr<Input2::InputServer> input = Input2::InputServer::Create();
    input->Open();   // registers its window event handler with this window
    input->BeginFrame();

    Key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL);
    // A repeat of a held key still arrives as a key event of its own, the second 6 in the expected
    // list.
    Key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, 0, 1);
    Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);   // Alt+Return toggles, no key
    Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);               // key and its control character
    SDL_Event text;
    memset(&text, 0, sizeof(text));
    text.type = SDL_TEXTINPUT;
    text.text.windowID = handler->GetWindow().GetId();
    strcpy(text.text.text, "a\xC3\xA9");   // "a" and e acute in UTF-8
    Platform::DispatchEvent(text);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 160, 50);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 160, 50);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 160, 50);
    SDL_Event wheel;
    memset(&wheel, 0, sizeof(wheel));
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = handler->GetWindow().GetId();
    wheel.wheel.y = -1;
    Platform::DispatchEvent(wheel);
    // A wheel event without vertical movement adds nothing: the list ends with the single 14 from
    // the event before.
    wheel.wheel.y = 0;
    Platform::DispatchEvent(wheel);

    std::vector<int> types;
    for (const zWindowEvent& e : events->events)
    {
        types.push_back(e.type);
    }
    // Traced: control and its repeat give 6, 6; Alt+Return gives 3; Escape gives 6 and then 8 for
    // its character; the two characters of the text give 8, 8; press, release and second press
    // give 10, 11, 12; the wheel gives 14. That makes 11 entries.
    const std::vector<int> expected = { 6, 6, 3, 6, 8, 8, 8, 10, 11, 12, 14 };
    EXPECT_EQ(expected, types);
    // Stops here on a wrong count, because the checks below index into the list.
    ASSERT_EQ(expected.size(), events->events.size());
    EXPECT_EQ(8, events->events[0].key);
    EXPECT_EQ(27, events->events[4].character);
    EXPECT_EQ('a', events->events[5].character);
    // The UTF-8 bytes C3 A9 are decoded into one character: the low bits 3 and 0x29 join as 3 * 64
    // + 41 = 233, which is 0xE9.
    EXPECT_EQ(0xE9, events->events[6].character);
    // Pixels are divided by the window size: 160 / 320 = 0.5 and 50 / 200 = 0.25.
    EXPECT_FLOAT_EQ(0.5f, events->events[7].mouseRelPos.x);
    EXPECT_FLOAT_EQ(0.25f, events->events[7].mouseRelPos.y);

    const Ptr<Input2::Keyboard>& k = input->GetKeyboard();
    const Ptr<Input2::Mouse>& m = input->GetMouse();
    EXPECT_TRUE(k->KeyWentDown(Input2::Key::Control));
    EXPECT_TRUE(k->KeyWentDown(Input2::Key::Escape));
    EXPECT_FALSE(k->KeyPressed(Input2::Key::Return));
    // The input text holds one byte per character, so 0xE9 stands alone rather than as its UTF-8
    // pair. The literal is split because "a" is a hexadecimal digit and would otherwise be read as
    // part of the escape before it.
    EXPECT_STREQ("\x1b" "a\xE9", k->GetCharInput().Get());
    EXPECT_TRUE(m->ButtonDoubleClicked(Input2::MouseButton::LeftButton));
    EXPECT_TRUE(m->WheelBackward());
    EXPECT_EQ(160.0f, m->GetPixelPosition().x);

    input->EndFrame();
    input->Close();
    // The input server is closed and its reference dropped while the window handler it registered
    // with still exists; TearDown() deletes that handler afterwards.
    input = 0;
}

TEST_F(WindowFixture, ClosingTheWindowEndsTheNextPump)
{
    // Shows that the pump goes on before the request, so the false below is due to the close
    // event.
    EXPECT_TRUE(handler->Trigger());
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = handler->GetWindow().GetId();
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    // Unlike the key and button helpers, this goes through SDL's queue, since it is the pump in
    // Trigger() that has to find the event.
    SDL_PushEvent(&e);
    EXPECT_FALSE(handler->Trigger());
    EXPECT_TRUE(handler->IsQuitRequested());
    EXPECT_TRUE(handler->IsWindowOpen());   // closing is the owner's
    handler->CloseWindow();
    EXPECT_FALSE(handler->IsWindowOpen());
}

//------------------------------------------------------------------------------
/**
    The framework's program end to end: it opens its window, enters the game
    state and ends cleanly when asked to quit (SDL turns SIGTERM into a quit
    request, as it does the window's close button).
*/
#include <signal.h>
#include <spawn.h>
#include <filesystem>
#include <sys/wait.h>
#include <fcntl.h>
#include <chrono>
#include <thread>
#include "support/testpaths.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

TEST(FrameworkProgram, OpensRunsItsStateAndClosesCleanly)
{
    if (!Platform::DisplayAvailable())
    {
        GTEST_SKIP() << "needs a display";
    }
    std::string program = TestSupport::BuildDir() + "/apps/fwapp/fwapp";
    // The process id in the name keeps test processes running side by side from writing to the
    // same file.
    std::string out = "/tmp/fwapp_test_" + std::to_string(getpid()) + ".txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the open of descriptor 1: standard error becomes a duplicate of it, so both
    // streams share one file and one write position.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const char* argv[] = { program.c_str(), "-w", "320", "-h", "240", 0 };
    // SDL's system libraries leak by design: the child's leak check is off
    std::vector<std::string> env;
    for (char** e = environ; *e; e++)
    {
        // Variables set anew below are left out here, because a second entry of the same name
        // could be hidden by the inherited one. The compared length includes the "=", so a longer
        // name with the same beginning is kept.
        if (0 != strncmp(*e, "ASAN_OPTIONS=", 13) && 0 != strncmp(*e, "XDG_RUNTIME_DIR=", 16) && 0 != strncmp(*e, "XDG_DATA_HOME=", 14))
        {
            env.push_back(*e);
        }
    }
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    // a private runtime folder: other test runs' copies hold their own single-instance lock
    char runtime[] = "/tmp/fwapp_runtime_XXXXXX";
    // mkdtemp() writes the final name over the X characters, hence the writable array above.
    ASSERT_TRUE(mkdtemp(runtime));
    env.push_back(std::string("XDG_RUNTIME_DIR=") + runtime);
    // and a private data folder: the new game copies its database into the profile
    std::string dataHome = std::string(runtime) + "/data";
    env.push_back("XDG_DATA_HOME=" + dataHome);
    std::vector<char*> envp;
    // The pointers lead into the strings of env, so env has to be complete before this loop and
    // must not change until the program is started.
    for (std::string& e : env)
    {
        envp.push_back(e.data());
    }
    envp.push_back(0);
    pid_t pid = 0;
    // posix_spawn() returns the error number itself, 0 on success, and takes both lists with a
    // null pointer at their end.
    ASSERT_EQ(0, posix_spawn(&pid, program.c_str(), &actions, 0, (char* const*)argv, envp.data()));
    posix_spawn_file_actions_destroy(&actions);

    // the game state builds its world when it is entered
    auto text = [&] {
        std::string s;
        if (FILE* f = fopen(out.c_str(), "r"))
        {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof(buf), f)) > 0) s.append(buf, n);
            fclose(f);
        }
        return s;
    };
    bool entered = false;
    // Polls the growing output up to 600 times at 100 ms, about 60 s, and leaves as soon as the
    // level is reported. Running out of time is not fatal here: the program is still ended and
    // cleaned up, and the check on entered fails later with the log.
    for (int i = 0; i < 600 && !entered; i++)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        entered = std::string::npos != text().find("World: level 'test' loaded");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // Read after the program has ended, so its closing output is included, and before the file is
    // removed.
    std::string log = text();
    unlink(out.c_str());
    std::filesystem::remove_all(runtime);
    EXPECT_TRUE(entered) << log;
    // the render device is built in and opens the application window
    EXPECT_NE(std::string::npos, log.find("zD3D9Server detected feature set")) << log;
    // a new game on the bundled world's start level
    EXPECT_NE(std::string::npos, log.find("World: level 'test' loaded")) << log;
    // Tells an exit of its own from death by the signal: a program that did not handle SIGTERM
    // would fail here. The exit code on the next line has a meaning only if this holds.
    EXPECT_TRUE(WIFEXITED(status)) << log;
    EXPECT_EQ(0, WEXITSTATUS(status)) << log;
}

namespace
{
/// runs fwapp on a data tree of its own until it ends (or 120 s pass);
/// the text it printed
std::string
RunProgramOn(const std::string& home, const std::vector<std::string>& args, int* status)
{
    // The caller must have checked that the variable is set, and home must exist, since the output
    // file is created in it.
    std::string program = std::string(getenv("HALVANE_BUILD_DIR")) + "/apps/fwapp/fwapp";
    std::string out = home + "/out.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> argStore = { program, "-w", "320", "-h", "240" };
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken only once argStore is complete: another insert could move its strings and
    // leave them dangling.
    for (std::string& a : argStore)
    {
        argv.push_back(a.data());
    }
    argv.push_back(0);
    std::vector<std::string> env;
    for (char** e = environ; *e; e++)
    {
        if (0 != strncmp(*e, "ASAN_OPTIONS=", 13) && 0 != strncmp(*e, "XDG_RUNTIME_DIR=", 16) &&
            0 != strncmp(*e, "XDG_DATA_HOME=", 14) && 0 != strncmp(*e, "HALVANE_HOME=", 13))
        {
            env.push_back(*e);
        }
    }
    std::filesystem::create_directories(home + "/runtime");
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    env.push_back("XDG_RUNTIME_DIR=" + home + "/runtime");
    env.push_back("XDG_DATA_HOME=" + home + "/user");
    env.push_back("HALVANE_HOME=" + home);
    env.push_back("HALVANE_NO_MESSAGEBOX=1");
    std::vector<char*> envp;
    for (std::string& e : env)
    {
        envp.push_back(e.data());
    }
    envp.push_back(0);
    pid_t pid = 0;
    // If the program cannot be started, *status keeps the caller's value and the returned text
    // matches none of the expected messages.
    if (0 != posix_spawn(&pid, program.c_str(), &actions, 0, argv.data(), envp.data()))
    {
        return "<not started>";
    }
    posix_spawn_file_actions_destroy(&actions);
    *status = -1;
    // 1200 rounds of 100 ms make the 120 s. With WNOHANG, waitpid() returns 0 while the program
    // runs and its pid once it has ended, which fills in *status.
    for (int i = 0; i < 1200; i++)
    {
        if (pid == waitpid(pid, status, WNOHANG))
        {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Still -1 means the time ran out. The killed program is reaped without storing its status, so
    // the caller sees -1 and can tell this from an ending of its own.
    if (-1 == *status)
    {
        kill(pid, SIGKILL);
        waitpid(pid, 0, 0);
    }
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

// Broken world databases (the static one past its bound too) and render
// paths stop the program with a message naming the file and what is
// wrong, never an assertion.
TEST(FrameworkProgram, BrokenDataStopsWithItsMessage)
{
    const char* buildDir = getenv("HALVANE_BUILD_DIR");
    const char* sourceDir = getenv("HALVANE_SOURCE_DIR");
    if (!Platform::DisplayAvailable() || !buildDir || !sourceDir)
    {
        GTEST_SKIP() << "needs a display, the build and the source folder";
    }
    // One kind of damage: breakIt changes the copied data folder, args are added to the command
    // line, and message is a part of the output that must appear.
    struct Case
    {
        const char* what;
        std::function<void(const std::string& data)> breakIt;
        std::vector<std::string> args;
        const char* message;
    };
    // Closing the connection completes the change to the file before the program opens it.
    auto sql = [](const std::string& file, const char* statement) {
        sqlite3* db = 0;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, statement, 0, 0, 0);
        sqlite3_close(db);
    };
    // Messages leave out the beginning of paths, which differs with the temporary folder. The size
    // case grows the file to 1 << 30 = 1073741824 bytes, four times the bound of 268435456.
    const Case cases[] = {
        { "game database not a database",
          [](const std::string& data) { std::ofstream(data + "/db/game.db4") << "not a database at all"; }, {},
          "file is not a database" },
        { "static database not a database",
          [](const std::string& data) { std::ofstream(data + "/db/static.db4") << "not a database at all"; }, {},
          "App: failed to open static database 'export:db/static.db4'! " },
        { "static database past its bound",
          [](const std::string& data) { std::filesystem::resize_file(data + "/db/static.db4", uintmax_t(1) << 30); }, {},
          "/db/static.db4' refused: it holds 1073741824 bytes, more than the 268435456 a static database may hold\n" },
        { "template table missing",
          [&](const std::string& data) { sql(data + "/db/static.db4", "DROP TABLE _Template_Levels"); }, {},
          "has no table '_Template_Levels'!" },
        { "render path without a default section",
          [](const std::string& data) {
              // The changed render path goes into a new file, chosen by the -renderpath argument,
              // and the bundled one stays as it was. The replaced tag has 24 characters and its
              // substitute is padded with two spaces to the same length.
              std::ifstream in(data + "/shaders/dx9hdr_renderpath.xml");
              std::stringstream text;
              text << in.rdbuf();
              std::string xml = text.str();
              xml.replace(xml.find("<Section name=\"default\">"), 24, "<Section name=\"other\">  ");
              std::ofstream(data + "/shaders/nodefault.xml") << xml;
          },
          { "-renderpath", "renderpath:nodefault.xml" }, "has no section 'default'!" },
    };
    for (const Case& c : cases)
    {
        char tmp[] = "/tmp/fwapp_broken_XXXXXX";
        ASSERT_TRUE(mkdtemp(tmp));
        std::string home = tmp;
        // Each case breaks a fresh copy of the data, so damage does not carry over to the next.
        // "export" is a link to that copy, so "export:db/static.db4" is the very file breakIt
        // changed.
        std::filesystem::copy(std::string(sourceDir) + "/data", home + "/data",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
        std::filesystem::create_directory_symlink("data", home + "/export");
        std::filesystem::create_directory_symlink(std::string(sourceDir) + "/bin", home + "/bin");
        c.breakIt(home + "/data");
        int status = 0;
        std::string log = RunProgramOn(home, c.args, &status);
        // remove_all() deletes symbolic links themselves and not what they lead to, so the source
        // tree's bin folder survives. The log has already been read into memory.
        std::filesystem::remove_all(home);
        EXPECT_NE(std::string::npos, log.find(c.message)) << c.what << "\n" << log;
        EXPECT_EQ(std::string::npos, log.find("ASSERTION")) << c.what << "\n" << log;
        // Any exit code will do; only the -1 of a program that had to be killed fails.
        EXPECT_NE(-1, status) << c.what << ": did not end";
    }
}
