#include <gtest/gtest.h>
#include "platform/window/window.h"
#include <SDL.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
struct Recorder : Platform::EventListener
{
    std::vector<std::string>* log;
    std::string name;
    Platform::EventListener* removeOnEvent = nullptr;
    Platform::EventListener* addOnEvent = nullptr;
    Recorder(std::vector<std::string>* l, const char* n) : log(l), name(n) {}
    void OnEvent(const SDL_Event& e) override
    {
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
    a.removeOnEvent = &b;
    a.addOnEvent = &c;
    Platform::DispatchEvent(UserEvent(2));
    EXPECT_EQ((std::vector<std::string>{ "a:2" }), log);
    EXPECT_FALSE(Platform::HasEventListener(&b));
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

TEST(PlatformWindow, OpenWithoutDisplayFailsWithReason)
{
    std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    std::string wayland = getenv("WAYLAND_DISPLAY") ? getenv("WAYLAND_DISPLAY") : "";
    std::string driver = getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    Platform::Window w;
    std::string error;
    EXPECT_FALSE(w.Open(Platform::WindowSettings(), &error));
    EXPECT_NE(std::string::npos, error.find("no display"));
    EXPECT_FALSE(w.IsOpen());
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty())
        setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    if (!driver.empty())
        setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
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
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "r:7"));

    w.Show();
    Platform::PumpEvents();
    EXPECT_TRUE(w.IsShown());
    w.Close();
    EXPECT_FALSE(w.IsOpen());
    EXPECT_FALSE(w.HasContext());
}
