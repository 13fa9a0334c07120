/*
 * Checks the input server from raw SDL events up to what a program reads: named states, sliders,
 * script commands and the event queue. The fixture opens a window on SDL's dummy driver, stores
 * its id under "/sys/env/hwnd" and only then creates the server. A test first maps channels to
 * states, then plays frames: flush the queue, dispatch the events, trigger the server. Results are
 * read through GetButton, GetSlider, Queued or the Tcl commands, and they carry over from frame to
 * frame, so the order of frames within a test matters. The decoding test and the joystick test do
 * without the fixture.
 */
#include <gtest/gtest.h>
#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/zdi8server.h"
#include "engine/input/zinputdevice.h"
#include "engine/kernel/zenv.h"
#include "platform/window/window.h"
#include "support/scriptfixture.h"

// kept to this file: the test files are compiled in batches
namespace input_test
{

namespace
{
// The device server on a window of SDL's dummy video driver; events are
// SDL events handed to the event pump's listeners as the pump would.
class Input : public TestSupport::ScriptFixture
{
protected:
    // The order counts: SDL picks its video driver while the video subsystem starts, so the
    // variable is set before that, and the window id must be in the environment node before the
    // server is made. A failed ASSERT here skips the test body but not TearDown, which is why
    // TearDown checks its pointers.
    void SetUp() override
    {
        TestSupport::ScriptFixture::SetUp();
        const char* drv = getenv("SDL_VIDEODRIVER");
        // Copied into a string because the pointer from getenv may no longer hold the old value
        // once setenv has replaced it.
        this->savedDriver = drv ? drv : "";
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
        this->window = SDL_CreateWindow("input", 0, 0, 200, 100, 0);
        ASSERT_NE(nullptr, this->window) << SDL_GetError();
        this->windowId = SDL_GetWindowID(this->window);
        ((zEnv*)this->ks->New("zenv", "/sys/env/hwnd"))->SetI((int)this->windowId);
        this->input = (zDI8Server*)this->ks->New("zdi8server", "/sys/servers/input");
        // Tests map "script:incr ::count" and read the variable back, so it has to exist with a
        // number even when no command ever ran.
        this->Tcl("set ::count 0");
    }
    // The window is destroyed after the base fixture's TearDown, so the id given to the server
    // stays valid until then, and before the video subsystem that owns it is shut down.
    void TearDown() override
    {
        if (this->input)
        {
            this->input->FlushEvents();
        }
        TestSupport::ScriptFixture::TearDown();
        if (this->window)
        {
            SDL_DestroyWindow(this->window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (this->savedDriver.empty()) unsetenv("SDL_VIDEODRIVER");
        else setenv("SDL_VIDEODRIVER", this->savedDriver.c_str(), 1);
    }

    std::string Channel(const char* path)
    {
        zEnv* env = dynamic_cast<zEnv*>(this->ks->Lookup(path));
        return env ? env->GetS() : "<none>";
    }
    // One call is one whole batch. A batch replaces the mappings of the batch before it, so a test
    // has to list all it needs in a single call; a second call drops what it does not repeat.
    void Map(const std::vector<std::pair<const char*, const char*>>& maps)
    {
        this->input->BeginMap();
        for (auto& m : maps)
        {
            ASSERT_TRUE(this->input->Map(m.first, m.second)) << m.first;
        }
        this->input->EndMap();
    }

    // Only the keycode is filled in. The scancode and SDL's repeat flag stay zero, so a repeated
    // key in these tests is simply a second key down without a key up between.
    SDL_Event Key(bool down, SDL_Keycode sym)
    {
        SDL_Event e = {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = this->windowId;
        e.key.keysym.sym = sym;
        return e;
    }
    // The default position is a quarter of the 200 x 100 window in both directions. A click count
    // of 2 turns the press into a double click event.
    SDL_Event Button(bool down, uint8_t button, int x = 50, int y = 25, int clicks = 1)
    {
        SDL_Event e = {};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = this->windowId;
        e.button.button = button;
        e.button.clicks = (uint8_t)clicks;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // One SDL motion serves two devices: x and y place the window mouse "mouse0", while xrel and
    // yrel feed the axes of the device mouse "relmouse0".
    SDL_Event Motion(int x, int y, int xrel, int yrel)
    {
        SDL_Event e = {};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = this->windowId;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = xrel;
        e.motion.yrel = yrel;
        return e;
    }
    SDL_Event Wheel(int y)
    {
        SDL_Event e = {};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = this->windowId;
        e.wheel.y = y;
        return e;
    }
    SDL_Event Focus(bool gained)
    {
        SDL_Event e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = this->windowId;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        return e;
    }
    /// one frame: the events through the pump's listeners, then the server
    void Frame(const std::vector<SDL_Event>& events)
    {
        // Flushing comes first so that the queue still holds this frame's events when Frame
        // returns, which Queued relies on. Flushing after the dispatch would throw away events
        // before Trigger could match them against the mappings.
        this->input->FlushEvents();
        for (const SDL_Event& e : events)
        {
            Platform::DispatchEvent(e);
        }
        this->input->Trigger();
    }
    /// the queued events of a device as "type:index" or "type:index=value"
    std::vector<std::string> Queued(int devId)
    {
        // Other devices' events are skipped, but the order within the device is kept, and the
        // tests compare that order too. "%g" prints an axis value without trailing zeros, so 1.2
        // reads "axis2=1.2".
        std::vector<std::string> out;
        for (zInputEvent* e = this->input->FirstEvent(); e; e = this->input->NextEvent(e))
        {
            if (e->GetDeviceId() != devId)
            {
                continue;
            }
            char buf[64];
            if (Z_INPUT_AXIS_MOVE == e->GetType())
            {
                snprintf(buf, sizeof(buf), "axis%d=%g", e->GetIndex(), e->GetAxisValue());
            }
            else
            {
                snprintf(buf, sizeof(buf), "%d:%d", (int)e->GetType(), e->GetIndex());
            }
            out.push_back(buf);
        }
        return out;
    }

    std::string savedDriver;
    SDL_Window* window = 0;
    uint32_t windowId = 0;
    zDI8Server* input = 0;
};
} // namespace

// The device mouse numbers its half axes in pairs, -x 0, +x 1, up to +z 5. Each half axis also
// acts as a button, numbered after the five real ones: "-xbtn" is 5 + 0 = 5 and "+zbtn" is 5 + 5 =
// 10. RelativeMouse depends on the same numbers.
TEST_F(Input, DeviceTree)
{
    struct
    {
        const char* path;
        const char* value;
    } table[] = {
        { "/sys/share/input/devs/keyb0/channels/bs", "devid=65536 type=0 key=4" },
        { "/sys/share/input/devs/keyb0/channels/a", "devid=65536 type=0 key=39" },
        { "/sys/share/input/devs/keyb0/channels/space", "devid=65536 type=0 key=13" },
        { "/sys/share/input/devs/keyb0/channels/0", "devid=65536 type=0 key=38" },
        { "/sys/share/input/devs/keyb0/channels/num0", "devid=65536 type=0 key=68" },
        { "/sys/share/input/devs/keyb0/channels/f1", "devid=65536 type=0 key=84" },
        { "/sys/share/input/devs/keyb0/channels/f24", "devid=65536 type=0 key=107" },
        { "/sys/share/input/devs/keyb0/channels/equality", "devid=65536 type=0 key=120" },
        { "/sys/share/input/devs/keyb0/inst_name", "Keyboard 0" },
        { "/sys/share/input/devs/keyb0/prod_name", "Default Keyboard" },
        { "/sys/share/input/devs/mouse0/channels/btn2", "devid=131072 type=5 btn=2" },
        { "/sys/share/input/devs/mouse0/inst_name", "Mouse 0" },
        { "/sys/share/input/devs/mouse0/prod_name", "Default Mouse" },
        // the SDL mouse: three axes, five buttons
        { "/sys/share/input/devs/relmouse0/channels/-x", "devid=2097152 type=4 axis=0" },
        { "/sys/share/input/devs/relmouse0/channels/+y", "devid=2097152 type=4 axis=3" },
        { "/sys/share/input/devs/relmouse0/channels/+z", "devid=2097152 type=4 axis=5" },
        { "/sys/share/input/devs/relmouse0/channels/-xbtn", "devid=2097152 type=5 btn=5" },
        { "/sys/share/input/devs/relmouse0/channels/+zbtn", "devid=2097152 type=5 btn=10" },
        { "/sys/share/input/devs/relmouse0/channels/btn4", "devid=2097152 type=5 btn=4" },
    };
    for (auto& t : table)
    {
        EXPECT_EQ(t.value, this->Channel(t.path)) << t.path;
    }
    // The count catches channels that were added or lost outside the table. It is not the highest
    // key index plus one: "equality" has index 120 while there are 117 channels, so the indices
    // have gaps.
    int numKeys = 0;
    for (zRoot* c = this->ks->Lookup("/sys/share/input/devs/keyb0/channels")->GetHead(); c; c = c->GetSucc())
    {
        numKeys++;
    }
    EXPECT_EQ(117, numKeys);

    zInputEvent p;
    // An event without a modifier parses as the down event of its key or button, with the index
    // its channel node holds.
    ASSERT_TRUE(this->input->ParseInputEvent("keyb0:a", &p));
    EXPECT_EQ(65536, p.GetDeviceId());
    EXPECT_EQ(Z_INPUT_KEY_DOWN, p.GetType());
    EXPECT_EQ(39, p.GetIndex());
    ASSERT_TRUE(this->input->ParseInputEvent("mouse0:btn1", &p));
    EXPECT_EQ(131072, p.GetDeviceId());
    EXPECT_EQ(Z_INPUT_BUTTON_DOWN, p.GetType());
    EXPECT_EQ(1, p.GetIndex());
    // A name that is absent gives 0, the same answer as a stored 0, so the caller can't tell the
    // two apart. A minus sign is kept.
    EXPECT_EQ(0, zInputServer::GetChannelValue("devid=5 type=1", "key"));
    EXPECT_EQ(-3, zInputServer::GetChannelValue("a=1 axis=-3", "axis"));
}

// "map" answers and messages, through the script command.
TEST_F(Input, MappingParseTable)
{
    // Three outcomes are told apart: a missing colon is refused with a message, an unknown device
    // or channel is refused silently, and an unknown modifier is reported yet still mapped. The
    // row with ".." makes sure that a channel name can't walk through the name tree to a node that
    // does exist.
    struct
    {
        const char* ie;
        const char* is;
        const char* result;
        const char* message;
    } table[] = {
        { "keyb0-a", "X", "false", "':' expected in input event 'keyb0-a'\n" },
        { "keyb0:a.sideways", "Y", "true", "zInputServer::Map(keyb0:a.sideways,Y): invalid modifier 'sideways'!\n" },
        { "keyb0:nosuch", "Z", "false", "" },
        { "nodev:a", "Z", "false", "" },
        { "keyb0:../../keyb0/channels/a", "Z", "false", "" },
        { "ctrl&keyb0:a.down", "W", "true", "" },
        { "keyb0:space.up", "script:incr ::count", "true", "" },
        { "relmouse0:+x", "Right", "true", "" },
    };
    this->Tcl("/sys/servers/input.beginmap");
    for (auto& t : table)
    {
        testing::internal::CaptureStdout();
        // The braces keep an argument with a blank, such as "script:incr ::count", one Tcl word
        // and stop Tcl from substituting within it.
        std::string res = this->Tcl(std::string("/sys/servers/input.map {") + t.ie + "} {" + t.is + "}");
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(t.result, res) << t.ie;
        EXPECT_EQ(t.message, out) << t.ie;
    }
    this->Tcl("/sys/servers/input.endmap");
    // A mapping is found by its input event and its state joined with an underscore, modifier and
    // prefix included. The unknown modifier stays in the name but sets no flag.
    zInputMapping* m = this->input->FindMapping("keyb0:a.sideways_Y");
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(0, m->GetModifiers());
    m = this->input->FindMapping("ctrl&keyb0:a.down_W");
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(zInputMapping::Down, m->GetModifiers());
    EXPECT_EQ(39, m->GetPattern()->GetIndex());
    // The name keeps the "script:" prefix, while the stored command has lost it and can be run as
    // it stands.
    EXPECT_STREQ("incr ::count", this->input->FindMapping("keyb0:space.up_script:incr ::count")->GetCommand());
    EXPECT_NE(nullptr, this->ks->Lookup("/sys/share/input/states/Right"));

    // a batch that drops a state's last mapping deletes the state
    this->Map({ { "keyb0:a.pressed", "Held" } });
    EXPECT_EQ(nullptr, this->input->FindInputState("Y"));
    // Asking for a state that has been deleted answers "false" and is no script error.
    EXPECT_EQ("false", this->Tcl("/sys/servers/input.getbutton Y"));
    EXPECT_EQ(nullptr, this->input->FindMapping("relmouse0:+x_Right"));
}

// Frame by frame: keys, window mouse and device mouse buttons against
// "pressed", "down" and "up" mappings and a script command.
TEST_F(Input, FramesOfKeysAndButtons)
{
    // "Plain" has no modifier and is expected to be false in all frames: as a button, a state
    // answers only through a mapping with "pressed", "down" or "up".
    this->Map({ { "keyb0:a.pressed", "Held" },
                { "keyb0:a.down", "Down" },
                { "keyb0:a.up", "Up" },
                { "keyb0:a", "Plain" },
                { "mouse0:btn0.down", "Click" },
                { "relmouse0:btn1.pressed", "RightHeld" },
                { "keyb0:space.down", "script:incr ::count" } });
    struct
    {
        const char* what;
        std::vector<SDL_Event> events;
        bool held, down, up, click, rightHeld;
        int count;
    } frames[] = {
        { "a down", { this->Key(true, SDLK_a) }, true, true, false, false, false, 0 },
        { "a held", {}, true, false, false, false, false, 0 },
        { "a repeat", { this->Key(true, SDLK_a) }, true, false, false, false, false, 0 },
        { "a up", { this->Key(false, SDLK_a) }, false, false, true, false, false, 0 },
        { "a tapped", { this->Key(true, SDLK_a), this->Key(false, SDLK_a) }, false, true, true, false, false, 0 },
        { "space twice in one frame", { this->Key(true, SDLK_SPACE), this->Key(false, SDLK_SPACE), this->Key(true, SDLK_SPACE) },
          false, false, false, false, false, 1 },
        { "left click", { this->Button(true, SDL_BUTTON_LEFT), this->Button(false, SDL_BUTTON_LEFT) },
          false, false, false, true, false, 1 },
        { "right down", { this->Button(true, SDL_BUTTON_RIGHT) }, false, false, false, false, true, 1 },
        { "right held", {}, false, false, false, false, true, 1 },
        { "right up", { this->Button(false, SDL_BUTTON_RIGHT) }, false, false, false, false, false, 1 },
        { "space again", { this->Key(false, SDLK_SPACE), this->Key(true, SDLK_SPACE) }, false, false, false, false, false, 2 },
    };
    // Each row starts from the keys the row before left down, so rows can't be reordered. A second
    // key down of a held key is no new "down". A tap within one frame gives both "down" and "up"
    // but not "pressed", which shows the state at the frame's end. Two presses of space in one
    // frame run the command once, so the count goes to 1, not 2.
    for (auto& f : frames)
    {
        this->Frame(f.events);
        EXPECT_EQ(f.held, this->input->GetButton("Held")) << f.what;
        EXPECT_EQ(f.down, this->input->GetButton("Down")) << f.what;
        EXPECT_EQ(f.up, this->input->GetButton("Up")) << f.what;
        EXPECT_FALSE(this->input->GetButton("Plain")) << f.what;
        EXPECT_EQ(f.click, this->input->GetButton("Click")) << f.what;
        EXPECT_EQ(f.rightHeld, this->input->GetButton("RightHeld")) << f.what;
        EXPECT_EQ(std::to_string(f.count), this->Tcl("set ::count")) << f.what;
    }

    // the window events themselves
    this->Frame({ this->Key(true, SDLK_RETURN), this->Motion(50, 25, 0, 0), this->Button(true, SDL_BUTTON_MIDDLE, 100, 50, 2) });
    // Return queues a key down and then a character event with code 13, both under the keyboard's
    // id.
    EXPECT_EQ((std::vector<std::string>{ "0:6", "2:13" }), this->Queued(Z_INPUT_DEV_KEYBOARD));
    // With a click count of 2 the press arrives as type 7 in place of the plain button down, type
    // 5. Button numbers differ from SDL's order: left is 0, right 1, middle 2 and the first extra
    // button 3.
    EXPECT_EQ((std::vector<std::string>{ "3:0", "7:2" }), this->Queued(Z_INPUT_DEV_MOUSE));
    float x, y;
    // The position is relative to the window, 50 / 200 and 25 / 100, both 0.25. It comes from the
    // motion: the press at 100, 50 in the same frame would have given 0.5.
    this->input->GetMousePos(x, y);
    EXPECT_FLOAT_EQ(0.25f, x);
    EXPECT_FLOAT_EQ(0.25f, y);
    EXPECT_EQ("0.25 0.25", this->Tcl("/sys/servers/input.getmousepos"));

    SDL_Event text = {};
    text.type = SDL_TEXTINPUT;
    strcpy(text.text.text, "h\xc3\xa9");
    this->Frame({ text });
    // Text is decoded from UTF-8 into characters: the three bytes give two events, and the last
    // two bytes together make 233.
    EXPECT_EQ((std::vector<std::string>{ "2:104", "2:233" }), this->Queued(Z_INPUT_DEV_KEYBOARD));
}

// At most 16 commands run in one frame; the 17th is dropped.
TEST_F(Input, SixteenCommandsPerFrame)
{
    // All 17 mappings hang on the same event and differ only in their command, so one key press
    // sets off the lot. The list shows that commands run in the order they were mapped, and that
    // the one mapped last is lost.
    this->input->BeginMap();
    for (int i = 0; i < 17; i++)
    {
        ASSERT_TRUE(this->input->Map("keyb0:space.down", ("script:lappend ::ran " + std::to_string(i)).c_str()));
    }
    this->input->EndMap();
    this->Tcl("set ::ran {}");
    this->Frame({ this->Key(true, SDLK_SPACE) });
    EXPECT_EQ("0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", this->Tcl("set ::ran"));
}

// One x item of 50 on a resting mouse: 5.0 into a filter of five gives 1.0.
TEST_F(Input, RelativeMouse)
{
    const int dev = Z_INPUT_DEV_RELMOUSE;
    this->Map({ { "relmouse0:+x", "Right" }, { "relmouse0:+xbtn.down", "RightStart" } });
    this->Frame({ this->Motion(10, 10, 50, 0) });
    // Both halves of an axis are sent, the idle one as 0, followed by the button of the half that
    // moved. The resting y axis comes after that with zeros. The wheel axis stays out of the
    // queue.
    EXPECT_EQ((std::vector<std::string>{ "axis0=0", "axis1=1", "5:6", "axis2=0", "axis3=0" }), this->Queued(dev));
    EXPECT_FLOAT_EQ(1.0f, this->input->GetSlider("Right"));
    EXPECT_TRUE(this->input->GetButton("RightStart"));
    // no x data: a 0 into the filter, zero values, the axis button goes up
    this->Frame({});
    // The value drops to 0 in the first frame without motion instead of trailing off through the
    // filter's history.
    EXPECT_EQ((std::vector<std::string>{ "axis0=0", "axis1=0", "6:6", "axis2=0", "axis3=0" }), this->Queued(dev));
    EXPECT_FLOAT_EQ(0.0f, this->input->GetSlider("Right"));

    // inverted y goes to the negative half; the factor scales
    this->Tcl("/sys/servers/input.setmouseinvert true");
    this->Tcl("/sys/servers/input.setmousefactor 2");
    this->Frame({ this->Motion(10, 10, 0, 30) });
    // 30 counts become 3.0, a fifth of that is 0.6, and the factor 2 makes 1.2. The axis that has
    // data is now y, so its events come before the zeros of x, and the button is 5 + 2 = 7.
    EXPECT_EQ((std::vector<std::string>{ "axis2=1.2", "axis3=0", "5:7", "axis0=0", "axis1=0" }), this->Queued(dev));
    this->Tcl("/sys/servers/input.setmouseinvert false");
    this->Tcl("/sys/servers/input.setmousefactor 1");
    // A resting frame lets the y axis button go up here, as the x button did above, so that its
    // release does not fall into the wheel's frame.
    this->Frame({});

    // the wheel: a click of "-zbtn", no axis event for it
    this->Frame({ this->Wheel(-1) });
    // A wheel click is down and up within the same frame, since no later event would release it.
    // "-zbtn" is button 5 + 4 = 9.
    std::vector<std::string> q = this->Queued(dev);
    ASSERT_GE(q.size(), 2u);
    EXPECT_EQ("5:9", q[0]);
    EXPECT_EQ("6:9", q[1]);
    for (const std::string& s : q)
    {
        EXPECT_EQ(std::string::npos, s.find("axis4")) << s;
    }
    // device buttons
    this->Frame({ this->Button(true, SDL_BUTTON_X1) });
    EXPECT_EQ("5:3", this->Queued(dev)[0]);
}

// Focus: the mend keeps "up" mappings quiet when the window comes back;
// losing it releases held mappings once; the device mouse is not read in
// the background.
TEST_F(Input, FocusChanges)
{
    this->Map({ { "keyb0:a.up", "script:incr ::count" }, { "keyb0:b.up", "UpB" }, { "keyb0:a.pressed", "Held" },
                { "relmouse0:+x", "Right" } });
    this->Frame({ this->Focus(true) });
    EXPECT_EQ("0", this->Tcl("set ::count"));
    EXPECT_FALSE(this->input->GetButton("UpB"));
    zInputEvent* e = this->input->FirstEvent();
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(Z_INPUT_FOCUS_GAINED, e->GetType());
    this->Frame({});
    // A further empty frame shows that the "up" command was not merely put off by a frame.
    EXPECT_EQ("0", this->Tcl("set ::count"));

    this->Frame({ this->Key(true, SDLK_a) });
    EXPECT_TRUE(this->input->GetButton("Held"));
    this->Frame({ this->Focus(false) });
    EXPECT_FALSE(this->input->GetButton("Held"));
    // The key never sent its own up event. Losing the focus stands in for it, so the "up" command
    // runs exactly once, and the count must still be 1 after the focus returns.
    EXPECT_EQ("1", this->Tcl("set ::count"));
    // in the background the device mouse gives nothing
    this->Frame({ this->Motion(10, 10, 50, 0) });
    EXPECT_FLOAT_EQ(0.0f, this->input->GetSlider("Right"));
    this->Frame({ this->Focus(true) });
    EXPECT_EQ("1", this->Tcl("set ::count"));
    this->Frame({ this->Motion(10, 10, 50, 0) });
    // 1.0 also shows that the motion made in the background was not saved up: 100 counts together
    // would have given 2.0.
    EXPECT_FLOAT_EQ(1.0f, this->input->GetSlider("Right"));
}

TEST_F(Input, LoggingAndPrinting)
{
    // Capturing starts before logging does because the second start and the second stop each print
    // a line that belongs to the expected text.
    testing::internal::CaptureStdout();
    this->Tcl("/sys/servers/input.startlogging");
    this->Tcl("/sys/servers/input.startlogging");
    EXPECT_EQ("true", this->Tcl("/sys/servers/input.islogging"));
    this->input->FlushEvents();
    Platform::DispatchEvent(this->Key(true, SDLK_z));
    Platform::DispatchEvent(this->Focus(true));
    this->input->Trigger();
    this->Tcl("/sys/servers/input.stoplogging");
    this->Tcl("/sys/servers/input.stoplogging");
    std::string out = testing::internal::GetCapturedStdout();
    // the resting device mouse queues its four zero half axes first; its
    // class has no log name
    EXPECT_EQ("already logging\ndev=keyb0 type=key_down key=64\nunknown event!\n"
              "dev=unknown0 type=axis_move axis=0 val=0.000000\ndev=unknown0 type=axis_move axis=1 val=0.000000\n"
              "dev=unknown0 type=axis_move axis=2 val=0.000000\ndev=unknown0 type=axis_move axis=3 val=0.000000\n"
              "not logging!\n",
              out);
}

TEST(DI8Server, DecodeAndErrorNames)
{
    // Offsets follow the data layout of each kind. Kind 1 takes one off, 31 to button 30. Kind 2
    // has four-byte axes, 8 / 4 = 2, then one-byte buttons from 12, 19 - 12 = 7, and nothing at
    // 20. Kind 3 has hats from 32, (36 - 32) / 4 = 1, and buttons from 48, 63 - 48 = 15; its axes
    // are not simply offset / 4, as 20 gives 3 and 12 names no object.
    struct
    {
        int kind;
        uint32_t offset;
        int type;
        int index;
    } table[] = {
        { 1, 31, zDI8Server::Button, 30 }, { 2, 0, zDI8Server::Axis, 0 }, { 2, 8, zDI8Server::Axis, 2 },
        { 2, 12, zDI8Server::Button, 0 }, { 2, 19, zDI8Server::Button, 7 }, { 2, 20, zDI8Server::None, 0 },
        { 3, 20, zDI8Server::Axis, 3 }, { 3, 36, zDI8Server::Pov, 1 }, { 3, 63, zDI8Server::Button, 15 },
        { 3, 12, zDI8Server::None, 0 },
    };
    for (auto& t : table)
    {
        // Starting from -1 proves that the decoder writes the index itself, also when it answers
        // None with index 0.
        int index = -1;
        EXPECT_EQ(t.type, (int)zDI8Server::DecodeObjectData(t.kind, t.offset, index)) << t.kind << "/" << t.offset;
        EXPECT_EQ(t.index, index) << t.kind << "/" << t.offset;
    }
    // In DirectInput several names share each of these three codes, so the checks pin down which
    // name is given for them.
    EXPECT_STREQ("DI_BUFFEROVERFLOW", zDI8Server::ErrorName(1));
    EXPECT_STREQ("DIERR_HANDLEEXISTS", zDI8Server::ErrorName(0x80070005));
    EXPECT_STREQ("DIERR_NOTFOUND", zDI8Server::ErrorName(0x80070002));
    EXPECT_STREQ("UNKNOWN", zDI8Server::ErrorName(0x12345));

    zAxisFilter f(12);
    // Asked for 12 entries the filter keeps 8, and its weight follows the size it kept: 1 / 8 =
    // 0.125.
    EXPECT_EQ(8, f.GetHistorySize());
    EXPECT_FLOAT_EQ(0.125f, f.GetWeight());
}

// The stock start-up script maps the wheel to the states the system GUI's
// text views scroll by: towards the user "ScrollUp", away "ScrollDown", for
// the one frame of the click; a later batch that calls MapStockInput keeps them.
TEST_F(Input, TheStockScriptMapsTheWheelToTheScrollStates)
{
    zString result;
    ASSERT_TRUE(this->tcl->RunScript("home:data/scripts/startup.tcl", result)) << result.Get();
    // Running the script is not enough to set up its mappings; they are made when its OnMapInput
    // is called.
    ASSERT_EQ("", this->Tcl("OnMapInput"));
    const struct
    {
        int wheel;
        bool up, down;
    } frames[] = { { -1, true, false }, { 0, false, false }, { 1, false, true }, { 0, false, false } };
    // The first pass tests the start-up script's own batch. At its end OnMapInput is redefined and
    // called, so the second pass tests a batch that would have dropped the wheel mappings had it
    // not called MapStockInput.
    for (int pass = 0; pass < 2; pass++)
    {
        for (const auto& f : frames)
        {
            std::vector<SDL_Event> events;
            // A 0 stands for a frame with no wheel event at all; such frames check that the states
            // fall back after one frame.
            if (f.wheel)
            {
                events.push_back(this->Wheel(f.wheel));
            }
            this->Frame(events);
            EXPECT_EQ(f.up, this->input->GetButton("ScrollUp")) << pass << " wheel " << f.wheel;
            EXPECT_EQ(f.down, this->input->GetButton("ScrollDown")) << pass << " wheel " << f.wheel;
        }
        // a script's own batch with the stock mappings and one of its own
        this->Tcl("proc OnMapInput {} { set i /sys/servers/input; $i.beginmap; MapStockInput $i; "
                  "$i.map keyb0:f12.down {script:incr ::count}; $i.endmap }");
        ASSERT_EQ("", this->Tcl("OnMapInput"));
    }
}

// Events that SDL's own queue delivers reach the server through the pump.
TEST_F(Input, ThroughTheEventPump)
{
    this->Map({ { "keyb0:q.down", "Q" } });
    this->input->FlushEvents();
    SDL_Event e = this->Key(true, SDLK_q);
    ASSERT_EQ(1, SDL_PushEvent(&e));
    // At least one, not exactly one, because SDL's queue may also hold events of its own, such as
    // those from opening the window.
    EXPECT_GE(Platform::PumpEvents(), 1);
    this->input->Trigger();
    EXPECT_TRUE(this->input->GetButton("Q"));
}

// A joystick becomes a device record without an input device; its data is
// left where it is, not read every frame for nothing.
TEST(DI8ServerJoystick, UnusedJoystickIsNotRead)
{
    TestSupport::TestKernel ks;
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_JOYSTICK)) << SDL_GetError();
    // Two axes, four buttons and one hat. The joystick is attached before the server is created,
    // so that it is there when the server's device list is looked at.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    ((zEnv*)ks->New("zenv", "/sys/env/hwnd"))->SetI(7);
    zDI8Server* input = (zDI8Server*)ks->New("zdi8server", "/sys/servers/input");
    Platform::InputDevices* devs = input->GetDevices();
    ASSERT_EQ(3, devs->GetNumDevices());
    Platform::InputDevice* joy = devs->GetDevice(2);
    EXPECT_EQ(Platform::InputJoystick, joy->GetKind());
    EXPECT_EQ(4, joy->GetNumButtons());
    EXPECT_EQ(1, joy->GetNumPovs());

    SDL_Event b = {};
    b.type = SDL_JOYBUTTONDOWN;
    // SDL's joystick events carry the instance id, which is not the device index that attaching
    // returned.
    b.jbutton.which = joy->GetJoystickId();
    b.jbutton.button = 3;
    Platform::DispatchEvent(b);
    input->Trigger();
    for (zInputEvent* e = input->FirstEvent(); e; e = input->NextEvent(e))
    {
        // The only events allowed are those of the resting device mouse; the button press must not
        // show up in the queue.
        EXPECT_EQ(Z_INPUT_DEV_RELMOUSE, e->GetDeviceId());
    }
    Platform::InputItem items[4];
    // The count goes in as the room in the array and comes back as the number of items read.
    // Finding exactly the one press still waiting proves that Trigger left the joystick's data
    // alone.
    int count = 4;
    EXPECT_EQ(0u, joy->GetDeviceData(items, &count));
    ASSERT_EQ(1, count);
    EXPECT_EQ(48u + 3u, items[0].offset);
    EXPECT_EQ(0x80u, items[0].data);
    input->FlushEvents();
    // The server is released by hand because the kernel lives until the end of the scope, by which
    // time the joystick is detached and its subsystem closed.
    ks->Lookup("/sys/servers/input")->Release();
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// A layout is data: it reaches no server, so it makes no mapping, takes
// none of the program's away and leaves no batch open; above all no
// "script:" mapping, which would run its text in the program's own
// interpreter at a key press, comes from it. The load goes on.
TEST_F(Input, DataMakesNoMappings)
{
    // The file at this path would exist only if the layout's command had been run, so its absence
    // is the proof at the end.
    const std::string marker = this->Path("marker");
    this->Tcl("set i /sys/servers/input; $i.beginmap; $i.map keyb0:a.down Stock; $i.endmap");
    // Had these lines been obeyed, the batch would have replaced "Stock" by "LayoutA" and tied a
    // shell command to the space key. The node created last shows whether loading continued past
    // the refused lines.
    this->Write("layout.n2", "# $parser:ztclserver$ $class:zscenenode$\n"
                             "set i /sys/servers/input\n"
                             "$i.beginmap\n"
                             "$i.map keyb0:a.down LayoutA\n"
                             "$i.map keyb0:space.down {script:exec touch {" + marker + "}}\n"
                             "$i.endmap\n"
                             "new zscenenode kid\n");
    testing::internal::CaptureStdout();
    zRoot* loaded = this->ks->Load("tst:layout.n2");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(nullptr, loaded) << out;
    for (const char* cmd : { "beginmap", "map", "endmap" })
    {
        EXPECT_NE(std::string::npos, out.find(std::string("*** tst:layout.n2: refused '/sys/servers/input.") + cmd + "'"))
            << out;
    }
    EXPECT_NE(nullptr, this->ks->Lookup("/layout/kid"));
    // With "endmap" refused as well, a "beginmap" that got through would have left the batch open.
    EXPECT_FALSE(this->input->IsInMapBatch());
    EXPECT_EQ(nullptr, this->input->FindMapping(("keyb0:space.down_script:exec touch {" + marker + "}").c_str()));

    // the program's mapping holds; pressing space runs nothing
    this->Frame({ this->Key(true, SDLK_a), this->Key(true, SDLK_SPACE) });
    EXPECT_TRUE(this->input->GetButton("Stock"));
    EXPECT_FALSE(this->input->GetButton("LayoutA"));
    EXPECT_FALSE(std::filesystem::exists(marker));

    // the program's own scripts still map script commands
    this->Tcl("set i /sys/servers/input; $i.beginmap; $i.map keyb0:space.down {script:incr ::count}; $i.endmap");
    // Space is still down from the frame before, so it has to go up first; otherwise the press
    // would count as a repeat and set off no "down" mapping.
    this->Frame({ this->Key(false, SDLK_SPACE), this->Key(true, SDLK_SPACE) });
    EXPECT_EQ("1", this->Tcl("set ::count"));
}

}  // namespace input_test
