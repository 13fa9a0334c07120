//------------------------------------------------------------------------------
//  The framework input server: routing by priority, captures, the lock
//  on the handler list, the default keyboard and mouse, the window event
//  translation and the raw mouse movement.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/input2/mouse.h"
#include "framework/input2/windoweventhandler.h"
#include "engine/input/zinputserver.h"
#include "support/kernel.h"

using namespace Input2;

namespace InputTest
{
// Shared by all recorders. Each call appends one entry with a trailing space, such as "gui:9 ", so
// a single string comparison checks which handlers ran, in what order, and that no others did.
std::string Log;

/// logs what it sees and answers a set result
class Recorder : public InputHandler
{
    FoundationDeclareClass(Recorder);
public:
    // Returns a raw pointer, which the callers here put into a Ptr at once. With pass left at true
    // the recorder only watches; with false it takes each event it sees.
    static Recorder* Make(const char* n, bool pass = true)
    {
        Recorder* r = Create();
        r->name = n;
        r->pass = pass;
        return r;
    }
    bool OnEvent(const InputEvent& e) override
    {
        // The entry is written before the hook runs, so the log shows the event even if the hook
        // goes on to call the server. The type is logged as its enum number.
        Log += this->name + ":" + std::to_string((int)e.GetType()) + " ";
        if (this->onEvent)
        {
            this->onEvent();
        }
        // False ends the routing: handlers further down the list don't get the event.
        return this->pass;
    }
    void OnObtainCapture() override { InputHandler::OnObtainCapture(); Log += this->name + ":obtain "; }
    void OnReleaseCapture() override { InputHandler::OnReleaseCapture(); Log += this->name + ":release "; }
    void OnRemove() override { InputHandler::OnRemove(); Log += this->name + ":remove "; }
    std::string name;
    bool pass = true;
    // Empty by default. When set, it runs in the middle of event routing, which is how a test
    // calls the server while its handler list is locked.
    std::function<void()> onEvent;
};
FoundationImplementClass(InputTest::Recorder, Input2::InputHandler);
} // namespace InputTest

using namespace InputTest;

// Gives each test an open server with a frame already begun. Tests that end the frame or close the
// server themselves bring it back to that state before they go on.
class InputFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log.clear();
        server = InputServer::Create();
        server->Open();
        server->BeginFrame();
    }
    void TearDown() override
    {
        // Close is called only on an open server, so a test that ends with the server closed also
        // gets through here.
        if (server->IsOpen())
        {
            server->Close();
        }
        server = 0;
    }
    // Routing happens inside PutEvent, so Log and the mouse state can be checked right after this
    // returns. The default button serves events that have none, such as MouseMove or LoseFocus.
    void Put(InputEvent::Type t, MouseButton::Code b = MouseButton::InvalidMouseButton)
    {
        InputEvent e(t);
        e.SetButton(b);
        server->PutEvent(e);
    }
    void Key(InputEvent::Type t, Key::Code k)
    {
        InputEvent e(t);
        e.SetKey(k);
        server->PutEvent(e);
    }
    // Crossing the frame border ends the one-frame states, such as ButtonWentUp and KeyWentDown,
    // while a key that is still held stays pressed.
    void NextFrame()
    {
        server->EndFrame();
        server->BeginFrame();
    }
    Ptr<InputServer> server;
};

TEST_F(InputFixture, PrioritiesOrderHandlersAndATakenEventStops)
{
    Ptr<Recorder> gui = Recorder::Make("gui", false);
    Ptr<Recorder> a = Recorder::Make("a");
    Ptr<Recorder> b = Recorder::Make("b");
    server->AttachInputHandler(2, a.get());
    server->AttachInputHandler(2, b.get());
    Ptr<Mouse> mouse = server->GetMouse();

    Put(InputEvent::MouseWheelForward);
    // Lower priority numbers come first, and handlers of equal priority run in the order they were
    // attached: a before b, both at 2.
    EXPECT_EQ("a:12 b:12 ", Log);
    EXPECT_TRUE(mouse->WheelForward());   // priority 1, before both

    // the GUI's handler at priority 0 takes the click: the mouse never sees it
    server->AttachInputHandler(0, gui.get());
    Log.clear();
    Put(InputEvent::MouseButtonDown, MouseButton::LeftButton);
    // One entry only: a and b are still attached at priority 2, but the click stopped at gui.
    EXPECT_EQ("gui:9 ", Log);
    EXPECT_FALSE(mouse->ButtonPressed(MouseButton::LeftButton));

    // removing a handler that is not attached calls no OnRemove
    Ptr<Recorder> stranger = Recorder::Make("x");
    Log.clear();
    server->RemoveInputHandler(stranger.get());
    EXPECT_EQ("", Log);
    server->RemoveInputHandler(gui.get());
    server->RemoveInputHandler(a.get());
    server->RemoveInputHandler(b.get());
    EXPECT_EQ("gui:remove a:remove b:remove ", Log);
}

TEST_F(InputFixture, CapturesDivertButtonsAndKeysOnly)
{
    Ptr<Recorder> holder = Recorder::Make("holder");   // not attached
    Ptr<Recorder> kbd = Recorder::Make("kbd");
    Ptr<Recorder> listed = Recorder::Make("listed");
    server->AttachInputHandler(5, listed.get());
    server->ObtainMouseCapture(holder.get());
    server->ObtainKeyboardCapture(kbd.get());
    EXPECT_EQ("holder:obtain kbd:obtain ", Log);

    Log.clear();
    Put(InputEvent::MouseMove);
    Put(InputEvent::MouseButtonDown, MouseButton::LeftButton);
    Key(InputEvent::KeyDown, Key::A_Key);
    Put(InputEvent::Character);
    Put(InputEvent::MouseWheelBackward);
    // Only the move (7) reaches the attached handler. The button (9) and the wheel (13) go to the
    // mouse holder, the key (4) and the character (6) to the keyboard holder. Five events give
    // five entries, so a diverted event is not routed to the list as well.
    EXPECT_EQ("listed:7 holder:9 kbd:4 kbd:6 holder:13 ", Log);

    // obtaining again releases first, even for the same holder
    Log.clear();
    server->ObtainMouseCapture(holder.get());
    EXPECT_EQ("holder:release holder:obtain ", Log);

    // losing the focus releases the mouse, then the keyboard, then routes
    Log.clear();
    Put(InputEvent::LoseFocus);
    EXPECT_EQ("holder:release kbd:release listed:2 ", Log);
    EXPECT_FALSE(server->GetMouseCaptureHandler().isvalid());

    // removing a capturing handler releases its capture before OnRemove
    server->ObtainKeyboardCapture(listed.get());
    Log.clear();
    server->RemoveInputHandler(listed.get());
    EXPECT_EQ("listed:release listed:remove ", Log);

    // Close drops a capture without OnReleaseCapture
    server->ObtainMouseCapture(holder.get());
    Log.clear();
    // The log was cleared after the obtain, so the empty string checked below covers both EndFrame
    // and Close.
    server->EndFrame();
    server->Close();
    EXPECT_EQ("", Log);
    // Back to an open server inside a frame, as SetUp left it and TearDown expects to find it.
    server->Open();
    server->BeginFrame();
}

TEST_F(InputFixture, DefaultMouseFollowsClicksDoubleClicksAndCaptures)
{
    Ptr<Mouse> m = server->GetMouse();
    InputEvent move(InputEvent::MouseMove);
    move.SetAbsMousePos(vector2(100, 50));
    move.SetNormMousePos(vector2(0.1f, 0.05f));
    server->PutEvent(move);
    // the first move after a reset sets the previous position too
    EXPECT_EQ(vector2(100, 50).x, m->GetPreviousPixelPosition().x);

    // down and up within one frame
    Put(InputEvent::MouseButtonDown, MouseButton::LeftButton);
    Put(InputEvent::MouseButtonUp, MouseButton::LeftButton);
    // The button is already up again, yet it counts as pressed until the frame ends, so code that
    // looks once a frame doesn't miss a quick click.
    EXPECT_TRUE(m->ButtonPressed(MouseButton::LeftButton));
    EXPECT_TRUE(m->ButtonWentDown(MouseButton::LeftButton));
    EXPECT_TRUE(m->ButtonWentUp(MouseButton::LeftButton));
    NextFrame();
    EXPECT_FALSE(m->ButtonPressed(MouseButton::LeftButton));
    EXPECT_FALSE(m->ButtonWentUp(MouseButton::LeftButton));

    // a double click as the window event handler puts it: down, then double click
    WindowEventHandler* weh = server->GetWindowEventHandler();
    // One engine event sets all three states below; the engine's button 1 arrives as RightButton.
    // No button up follows, so the button is still held when the next frame starts.
    weh->OnEvent(zWindowEvent(zWindowEvent::DoubleClick, 1, vector2(5, 5), vector2(0.5f, 0.5f)));
    EXPECT_TRUE(m->ButtonWentDown(MouseButton::RightButton));
    EXPECT_TRUE(m->ButtonDoubleClicked(MouseButton::RightButton));
    EXPECT_TRUE(m->ButtonPressed(MouseButton::RightButton));

    // another mouse taking the capture clears the default mouse
    Ptr<Mouse> other = Mouse::Create();
    server->EndFrame();
    // Attached between two frames, so the BeginFrame below is the first one with this mouse in the
    // list.
    server->AttachInputHandler(2, other.get());
    server->BeginFrame();
    // Both mice see this press: the default one at priority 1 passes it on to the other at 2. Only
    // then is the capture taken, so the default mouse has a held button to let go, which shows as
    // ButtonWentUp.
    Put(InputEvent::MouseButtonDown, MouseButton::RightButton);
    other->BeginCapture();
    EXPECT_TRUE(other->HasCapture());
    EXPECT_TRUE(other->ButtonPressed(MouseButton::RightButton));
    EXPECT_FALSE(m->ButtonPressed(MouseButton::RightButton));
    EXPECT_TRUE(m->ButtonWentUp(MouseButton::RightButton));
    // ... and giving it back clears the capturing mouse
    other->EndCapture();
    EXPECT_FALSE(other->ButtonPressed(MouseButton::RightButton));
    EXPECT_FALSE(server->GetMouseCaptureHandler().isvalid());
    server->EndFrame();
    server->RemoveInputHandler(other.get());
    server->BeginFrame();
}

TEST_F(InputFixture, KeyboardAutoRepeatFocusAndCharacters)
{
    Ptr<Keyboard> k = server->GetKeyboard();
    WindowEventHandler* weh = server->GetWindowEventHandler();
    // engine code 8 is control; left and right give the generic key
    weh->OnEvent(zWindowEvent(zWindowEvent::KeyDown, 8));
    EXPECT_TRUE(k->KeyWentDown(Key::Control));
    EXPECT_FALSE(k->KeyPressed(Key::LeftControl));
    NextFrame();
    // A second KeyDown with no KeyUp between them keeps the key pressed but doesn't count as going
    // down again.
    weh->OnEvent(zWindowEvent(zWindowEvent::KeyDown, 8));   // auto-repeat
    EXPECT_TRUE(k->KeyPressed(Key::Control));
    EXPECT_FALSE(k->KeyWentDown(Key::Control));
    weh->OnEvent(zWindowEvent(zWindowEvent::Char, (unsigned char)'x'));
    // The cast keeps the code at 233; where char is signed, a plain '\xE9' would become a negative
    // number.
    weh->OnEvent(zWindowEvent(zWindowEvent::Char, (unsigned char)0xE9));
    EXPECT_STREQ("x\xE9", k->GetCharInput().Get());
    // losing the focus releases the held key in this frame
    weh->OnEvent(zWindowEvent(zWindowEvent::KillFocus));
    // No KeyUp event was sent: the loss of focus alone lets the key go, and it also empties the
    // characters typed so far.
    EXPECT_TRUE(k->KeyWentUp(Key::Control));
    EXPECT_FALSE(k->KeyPressed(Key::Control));
    EXPECT_FALSE(k->GetCharInput().IsValid());
    // mouse buttons and unknown keys give no key event
    Log.clear();
    Ptr<Recorder> r = Recorder::Make("r");
    server->AttachInputHandler(3, r.get());
    weh->OnEvent(zWindowEvent(zWindowEvent::KeyDown, 1));
    EXPECT_EQ("", Log);
    server->RemoveInputHandler(r.get());
}

TEST_F(InputFixture, WindowKeyTableMapsTheEngineCodes)
{
    WindowEventHandler* weh = server->GetWindowEventHandler();
    struct Case { int engine; Key::Code key; };
    // Mostly the ends of runs: A to Z spans 39 to 64 and F1 to F24 spans 84 to 107. The digits
    // start with 1 at 29, so 0 follows 9 at 38.
    const Case cases[] = {
        { 0, Key::InvalidKey }, { 3, Key::InvalidKey }, { 4, Key::Back }, { 6, Key::Return },
        { 12, Key::Escape }, { 13, Key::Space }, { 18, Key::Left }, { 19, Key::Up }, { 20, Key::Right },
        { 21, Key::Down }, { 28, Key::Help }, { 29, Key::Key1 }, { 37, Key::Key9 }, { 38, Key::Key0 },
        { 39, Key::A_Key }, { 64, Key::Z_Key }, { 65, Key::LeftWindows }, { 67, Key::Apps },
        { 68, Key::NumPad0 }, { 79, Key::Add }, { 80, Key::Separator }, { 81, Key::Subtract },
        { 82, Key::Decimal }, { 84, Key::F1 }, { 107, Key::F24 }, { 109, Key::Scroll }, { 110, Key::Semicolon },
        { 113, Key::LeftBracket }, { 114, Key::BackSlash }, { 115, Key::RightBracket }, { 116, Key::Quote },
        { 120, Key::Equality },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.key, weh->TranslateKey(c.engine)) << c.engine;
    }
}

TEST_F(InputFixture, LockedListRefusesChanges)
{
    Ptr<Recorder> r = Recorder::Make("r");
    Ptr<Recorder> other = Recorder::Make("o");
    r->onEvent = [&] { server->AttachInputHandler(4, other.get()); };
    server->AttachInputHandler(3, r.get());
    // The move reaches r, whose hook attaches another handler during routing and trips the
    // assertion. A death test runs its statement in a child process, so in this process nothing is
    // attached and the list isn't left locked.
    EXPECT_DEATH(Put(InputEvent::MouseMove), "0 == this->inputHandlersLockCount");
    // The hook refers to local variables and would try to attach again on the next event, so it is
    // dropped before r is used further.
    r->onEvent = nullptr;
    EXPECT_DEATH(server->AttachInputHandler(3, r.get()), "inputHandler != this->inputHandlers\\[i\\].Value\\(\\)");
    server->RemoveInputHandler(r.get());
}

TEST(InputRawMouse, AxesSumIntoOneRawMoveAndCancelOutStaysApart)
{
    TestSupport::TestKernel ks;
    // the engine input server, whose frame events the test queues by hand
    zInputServer* input = new zInputServer;
    input->SetName("input");
    // Entered under /sys/servers before the framework server is created and opened.
    ks->Lookup("/sys/servers")->AddTail(input);
    Log.clear();

    Ptr<InputServer> server = InputServer::Create();
    server->Open();
    Ptr<Recorder> r = Recorder::Make("r");
    server->AttachInputHandler(3, r.get());
    // Only queues the event with the engine's server; nothing is routed until OnFrame reads the
    // queue.
    auto axis = [&](int device, int a, float v) {
        zInputEvent* e = new zInputEvent(Z_INPUT_AXIS_MOVE, 0);
        e->SetDeviceId(device);
        e->SetIndex(a);
        e->SetAxisValue(v);
        input->LinkEvent(e);
    };
    server->BeginFrame();
    server->OnFrame();
    EXPECT_FALSE(server->GetMouse()->GetMovement().x != 0.0f);
    EXPECT_EQ("", Log);     // no axis events: no RawMouseMove
    server->EndFrame();

    Log.clear();
    server->BeginFrame();
    axis(Z_INPUT_DEV_RELMOUSE, 1, 5.0f);
    axis(Z_INPUT_DEV_RELMOUSE, 0, 2.0f);
    axis(Z_INPUT_DEV_RELMOUSE, 3, 4.0f);
    axis(Z_INPUT_DEV_RELMOUSE | 1, 3, 9.0f);   // another mouse: skipped
    server->OnFrame();
    EXPECT_EQ("r:8 ", Log);
    // Axis 1 counts as positive and axis 0 as negative: 5 - 2 = 3. For y, axis 3 gives 4; the
    // other mouse's 9 would have made it 13.
    EXPECT_EQ(3.0f, server->GetMouse()->GetMovement().x);
    EXPECT_EQ(4.0f, server->GetMouse()->GetMovement().y);
    server->EndFrame();
    // EndFrame empties the engine's queue, so this frame's movement isn't summed again in the next
    // one.
    EXPECT_EQ(nullptr, input->FirstEvent());

    Log.clear();
    server->BeginFrame();
    axis(Z_INPUT_DEV_RELMOUSE, 2, 1.5f);
    axis(Z_INPUT_DEV_RELMOUSE, 3, 1.5f);
    server->OnFrame();
    // Whether axis events came in decides if a raw move is sent, not their sum: axis 2 takes off
    // the 1.5 that axis 3 adds.
    EXPECT_EQ("r:8 ", Log);   // cancelled out, still one event
    EXPECT_EQ(0.0f, server->GetMouse()->GetMovement().y);
    server->EndFrame();
    server->RemoveInputHandler(r.get());
    server->Close();
    // The framework server goes first, since it works on the engine server's event queue; the
    // kernel, declared at the top, outlives both.
    server = 0;
    input->Release();
}
