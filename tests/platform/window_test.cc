/*
 * Checks the platform layer's event listeners and window against real SDL. The first test hands
 * made-up events straight to DispatchEvent and compares a log that several listeners share. The
 * second takes the display variables out of the process environment, which later tests in the same
 * program also see, and puts them back at the end. The last one skips itself without a display;
 * its event travels through SDL's queue and the pump instead of being dispatched directly.
 */
#include <gtest/gtest.h>
#include "platform/system/deviceprobe.h"
#include "platform/window/window.h"
#include <SDL.h>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Logs each event as "name:code" and can then change the listener list from inside its own
// callback, while the dispatch is still running. The log is borrowed and must outlive the
// recorder.
struct Recorder : Platform::EventListener
{
    std::vector<std::string>* log;
    std::string name;
    Platform::EventListener* removeOnEvent = nullptr;
    Platform::EventListener* addOnEvent = nullptr;
    Recorder(std::vector<std::string>* l, const char* n) : log(l), name(n) {}
    void OnEvent(const SDL_Event& e) override
    {
        // Events other than SDL_USEREVENT are logged as -1, so a window event reaching "r" reads
        // "r:-1" and cannot pass for a pushed code.
        log->push_back(name + ":" + std::to_string(e.type == SDL_USEREVENT ? e.user.code : -1));
        if (removeOnEvent)
        {
            Platform::RemoveEventListener(removeOnEvent);
        }
        if (addOnEvent)
        {
            Platform::AddEventListener(addOnEvent);
        }
    }
};

SDL_Event
UserEvent(int code)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_USEREVENT;
    e.user.code = code;
    return e;
}
} // namespace

TEST(PlatformEvents, ListenersGetEventsInRegistrationOrderAndMayChangeTheList)
{
    std::vector<std::string> log;
    Recorder a(&log, "a"), b(&log, "b"), c(&log, "c");
    Platform::AddEventListener(&a);
    Platform::AddEventListener(&b);
    Platform::AddEventListener(&a); // twice is once
    Platform::DispatchEvent(UserEvent(1));
    EXPECT_EQ((std::vector<std::string>{ "a:1", "b:1" }), log);

    // a removes b (b gets nothing more) and adds c (c starts with the next event)
    log.clear();
    // b stands after a in the list, so its removal takes effect before its turn in the same
    // dispatch: event 2 logs "a:2" and no "b:2".
    a.removeOnEvent = &b;
    a.addOnEvent = &c;
    Platform::DispatchEvent(UserEvent(2));
    EXPECT_EQ((std::vector<std::string>{ "a:2" }), log);
    EXPECT_FALSE(Platform::HasEventListener(&b));
    // The hooks stay set after firing; left in place, event 3 would make a remove b and add c once
    // more.
    a.removeOnEvent = a.addOnEvent = nullptr;
    log.clear();
    Platform::DispatchEvent(UserEvent(3));
    EXPECT_EQ((std::vector<std::string>{ "a:3", "c:3" }), log);

    Platform::RemoveEventListener(&a);
    Platform::RemoveEventListener(&c);
    Platform::RemoveEventListener(&c); // not registered: ignored
    log.clear();
    Platform::DispatchEvent(UserEvent(4));
    EXPECT_TRUE(log.empty());
}

// No display named, or one that cannot be reached: the window and the
// start-up probe refuse with the reason, instead of SDL going on with a
// driver that shows nothing.
TEST(PlatformWindow, OpenWithoutAReachableDisplayFailsWithReason)
{
    const char* const names[] = { "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER" };
    std::vector<std::pair<std::string, bool>> saved;
    for (const char* n : names)
    {
        // The value is copied before unsetenv, and the flag tells a variable that was unset from
        // one set to an empty string.
        saved.push_back({ getenv(n) ? getenv(n) : "", getenv(n) != nullptr });
        unsetenv(n);
    }
    // a display number no server of this machine has
    std::string unreachable;
    // A number counts as free when it has neither a lock file nor a socket; if 5871 has one of
    // them, 5872 is tried next.
    for (int n = 5871; unreachable.empty(); n++)
    {
        const std::string num = std::to_string(n);
        if (0 != access(("/tmp/.X" + num + "-lock").c_str(), F_OK) &&
            0 != access(("/tmp/.X11-unix/X" + num).c_str(), F_OK))
        {
            unreachable = ":" + num;
        }
    }
    const struct
    {
        const char* display;
        std::string reason;
    } cases[] = {
        { nullptr, "no display: DISPLAY and WAYLAND_DISPLAY are unset" },
        { unreachable.c_str(), "cannot open the display '" + unreachable + "' (DISPLAY)" },
    };
    for (const auto& c : cases)
    {
        // the video subsystem down, as at a program's start
        for (int i = 0; i < 16 && SDL_WasInit(SDL_INIT_VIDEO); i++)
        {
            // SDL counts the subsystem's users and each call drops one, hence the loop; its bound
            // of 16 keeps it from running forever.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        if (c.display)
        {
            setenv("DISPLAY", c.display, 1);
        }
        Platform::Window w;
        std::string error;
        EXPECT_FALSE(w.Open(Platform::WindowSettings(), &error)) << c.reason;
        EXPECT_EQ(c.reason, error);
        EXPECT_FALSE(w.IsOpen());
        // Emptied so that the next comparison can only pass with a reason written by the probe
        // itself.
        error.clear();
        EXPECT_FALSE(Platform::ProbeVideoDevice(&error)) << c.reason;
        EXPECT_EQ(c.reason, error);
        EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO)) << c.reason;
        unsetenv("DISPLAY");
    }
    // The checks above are EXPECTs, which carry on after a failure, so this restore is still
    // reached. Index i pairs saved with names.
    for (size_t i = 0; i < saved.size(); i++)
    {
        if (saved[i].second)
        {
            setenv(names[i], saved[i].first.c_str(), 1);
        }
    }
}

// Opens a hidden GL window, clears it and reads the pixel back; the pump
// hands a pushed event to a listener.
TEST(PlatformWindow, HiddenGLWindowClearsAndPumps)
{
    if (!Platform::DisplayAvailable())
    {
        GTEST_SKIP() << "no display";
    }
    Platform::Window w;
    Platform::WindowSettings s;
    s.title = "window test";
    s.width = 64;
    s.height = 48;
    std::string error;
    ASSERT_TRUE(w.Open(s, &error)) << error;
    EXPECT_TRUE(w.HasContext());
    EXPECT_FALSE(w.IsShown());
    // Version 3.3 gives 3 * 10 + 3 = 33, the lowest accepted.
    EXPECT_GE(w.GetGLMajor() * 10 + w.GetGLMinor(), 33);
    EXPECT_NE(0u, w.GetId());
    int width = 0, height = 0;
    w.GetSize(&width, &height);
    EXPECT_EQ(64, width);
    EXPECT_EQ(48, height);

    typedef void (*ClearColorFn)(float, float, float, float);
    typedef void (*ClearFn)(unsigned);
    typedef void (*ReadPixelsFn)(int, int, int, int, unsigned, unsigned, void*);
    auto clearColor = (ClearColorFn)Platform::Window::GetProcAddress("glClearColor");
    auto clear = (ClearFn)Platform::Window::GetProcAddress("glClear");
    auto readPixels = (ReadPixelsFn)Platform::Window::GetProcAddress("glReadPixels");
    ASSERT_TRUE(clearColor && clear && readPixels);
    w.MakeCurrent();
    clearColor(1.0f, 0.0f, 1.0f, 1.0f);
    clear(0x4000); // colour buffer
    unsigned char px[4] = { 0, 0, 0, 0 };
    readPixels(10, 10, 1, 1, 0x1908 /* RGBA */, 0x1401 /* unsigned byte */, px);
    // Magenta differs from the zeroed buffer in red and blue, so a read that wrote nothing fails
    // here.
    EXPECT_EQ(255, px[0]);
    EXPECT_EQ(0, px[1]);
    EXPECT_EQ(255, px[2]);

    std::vector<std::string> log;
    Recorder r(&log, "r");
    Platform::AddEventListener(&r);
    SDL_Event e = UserEvent(7);
    SDL_PushEvent(&e);
    EXPECT_GE(Platform::PumpEvents(), 1);
    Platform::RemoveEventListener(&r);
    // Searched for, not compared with the whole log, because the pump may also deliver the
    // window's own events.
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "r:7"));

    w.Show();
    Platform::PumpEvents();
    EXPECT_TRUE(w.IsShown());
    w.Close();
    EXPECT_FALSE(w.IsOpen());
    EXPECT_FALSE(w.HasContext());
}
