// The OpenGL render device, under a virtual X server.
#include <gtest/gtest.h>
#include "engine/gfx2/zd3d9server.h"
#include "engine/gfx2/zinstancebuffer.h"
#include "engine/gfx2/zocclusionquery.h"
#include "engine/gfx2/zwindoweventhandler.h"
#include "engine/kernel/zenv.h"
#include "engine/resource/zresourceserver.h"
#include "support/devicefixture.h"
#include <SDL.h>
#include <array>

// kept to this file: the test files are compiled in batches
namespace gfx2_device_test
{

namespace
{
using TestSupport::RGB;

// The fixture supplies the device, the script call and the file helpers; what this class adds is a
// way to make key events for the device's own window.
class Device : public TestSupport::DeviceFixture
{
protected:
    // SDL_zero clears the whole union first, so fields not set here, such as the repeat count,
    // read as 0 and not as stack garbage. The scancode is looked up from the keycode through SDL's
    // current keyboard layout, so both describe the same key.
    SDL_Event Key(uint32_t type, SDL_Keycode sym, uint16_t mod = 0)
    {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.key.windowID = this->gfx->GetWindowHandler().GetWindow().GetId();
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        e.key.keysym.mod = mod;
        return e;
    }
};

// records the window events it gets
class Recorder : public zWindowEventHandler
{
public:
    // In order of arrival. Tests read entries by index, so the list must be emptied between steps
    // for index 0 to mean the first event of the step.
    std::vector<zWindowEvent> events;
    void OnEvent(const zWindowEvent& e) override { this->events.push_back(e); }
};

// Moves without turning or scaling, since only the translation of a fresh matrix44 is changed.
matrix44
At(float x, float y, float z)
{
    matrix44 m;
    m.set_translation(vector3(x, y, z));
    return m;
}
} // namespace

TEST_F(Device, OpensHiddenShowsOnOpenClearsAndSaves)
{
    Platform::Window& w = this->gfx->GetWindowHandler().GetWindow();
    // The window exists before the display is opened, but hidden, and a hidden window counts as
    // minimized.
    EXPECT_FALSE(w.IsShown());
    EXPECT_TRUE(this->gfx->GetWindowHandler().IsWindowMinimized());
    // The window id is published as an integer variable for other code to find. The assertion
    // stops the test here, since the next check dereferences the pointer.
    zEnv* hwnd = (zEnv*)this->ks->Lookup("/sys/env/hwnd");
    ASSERT_TRUE(hwnd);
    EXPECT_EQ((int)w.GetId(), hwnd->GetI());

    this->Open();
    EXPECT_TRUE(w.IsShown());
    EXPECT_FALSE(this->gfx->GetWindowHandler().IsWindowMinimized());
    EXPECT_EQ(24, this->gfx->GetNumDepthBits());
    ASSERT_TRUE(this->gfx->BeginFrame());
    ASSERT_TRUE(this->gfx->BeginScene());
    // colours truncate as the engine expects: 0.25 * 255 = 63.75 -> 63
    this->gfx->Clear(zGfxServer2::AllBuffers, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 0);
    // The other channels truncate too: 0.5 * 255 = 127.5 gives 127, where rounding would give 128,
    // and 0.75 * 255 = 191.25 gives 191. Two opposite corners are read to show that the clear
    // reached the whole 64 x 64 target.
    EXPECT_EQ((RGB{ 63, 127, 191 }), this->Pixel(0, 0));
    EXPECT_EQ((RGB{ 63, 127, 191 }), this->Pixel(63, 63));
    // a scissor rectangle in target units, origin at the top left
    this->gfx->SetScissorRect(rectangle(vector2(0.5f, 0.0f), vector2(1.0f, 0.5f)));
    this->gfx->Clear(zGfxServer2::ColorBuffer, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0);
    // Widened to the whole target again, so that the half-size rectangle does not outlive this
    // step.
    this->gfx->SetScissorRect(rectangle(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)));
    // On 64 x 64 pixels the rectangle covers columns 32 to 63 and rows 0 to 31. So (40, 10) is
    // inside, (40, 40) is below it and (10, 10) is left of it. With the origin at the bottom, the
    // first two results would be swapped.
    EXPECT_EQ((RGB{ 255, 255, 255 }), this->Pixel(40, 10));
    EXPECT_EQ((RGB{ 63, 127, 191 }), this->Pixel(40, 40));
    EXPECT_EQ((RGB{ 63, 127, 191 }), this->Pixel(10, 10));
    this->gfx->EndScene();
    std::string shot = this->Path("shot.png");
    EXPECT_TRUE(this->gfx->SaveScreenshot("tst:shot.png", zTexture2::PNG));
    // The first bytes of the file tell the format really written, whatever its extension. The hex
    // escape ends before the P, which is no hex digit.
    EXPECT_EQ("\x89PNG", this->Read("shot.png").substr(0, 4));
    EXPECT_TRUE(this->gfx->SaveScreenshot("tst:shot.bmp", zTexture2::BMP));
    EXPECT_EQ("BM", this->Read("shot.bmp").substr(0, 2));
    // Saving does not create the folder; it reports the failure to the caller.
    EXPECT_FALSE(this->gfx->SaveScreenshot("tst:nofolder/shot.png", zTexture2::PNG));
    this->gfx->PresentScene();
    this->gfx->EndFrame();
    this->gfx->CloseDisplay();
    EXPECT_TRUE(this->gfx->GetWindowHandler().IsWindowMinimized());
}

// Events go straight into the platform's dispatcher, so no real keyboard or mouse is needed. Each
// step leaves the recorder empty for the next one.
TEST_F(Device, WindowEvents)
{
    this->Open(); // the client area becomes 64 x 64
    zD3D9WindowHandler& wh = this->gfx->GetWindowHandler();
    Recorder* rec = new Recorder;
    wh.AttachEventHandler(rec);
    // Returns the types recorded so far and empties the list. Checks that look at other fields of
    // an event must therefore come before the call.
    auto types = [&]() {
        std::vector<int> t;
        for (const zWindowEvent& e : rec->events)
            t.push_back(e.type);
        rec->events.clear();
        return t;
    };
    // a key: down and up with the engine code
    Platform::DispatchEvent(this->Key(SDL_KEYDOWN, SDLK_a));
    Platform::DispatchEvent(this->Key(SDL_KEYUP, SDLK_a));
    ASSERT_EQ(2u, rec->events.size());
    EXPECT_EQ(39, rec->events[0].key);
    EXPECT_EQ((std::vector<int>{ zWindowEvent::KeyDown, zWindowEvent::KeyUp }), types());

    // Alt+Enter toggles in place of its key-down
    Platform::DispatchEvent(this->Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
    Platform::DispatchEvent(this->Key(SDL_KEYUP, SDLK_RETURN, KMOD_LALT));
    // The key-down is replaced, not accompanied, by the toggle, while the key-up still arrives as
    // usual.
    EXPECT_EQ((std::vector<int>{ zWindowEvent::ToggleFullscreen, zWindowEvent::KeyUp }), types());

    // typed text becomes Windows-1252 bytes
    SDL_Event text;
    SDL_zero(text);
    text.type = SDL_TEXTINPUT;
    text.text.windowID = wh.GetWindow().GetId();
    // Characters of one, two and three UTF-8 bytes in one SDL event. They must come out as three
    // events of one byte each: U+00E9 keeps its value 0xe9, and U+20AC maps to 0x80.
    strcpy(text.text.text, "a\xc3\xa9\xe2\x82\xac"); // a, e acute, euro sign
    Platform::DispatchEvent(text);
    ASSERT_EQ(3u, rec->events.size());
    EXPECT_EQ('a', rec->events[0].character);
    EXPECT_EQ(0xe9, rec->events[1].character);
    EXPECT_EQ(0x80, rec->events[2].character);
    // Called just to empty the list; the types are not looked at.
    types();

    // mouse: position relative to the client area, double clicks, wheel
    SDL_Event m;
    SDL_zero(m);
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.windowID = wh.GetWindow().GetId();
    m.button.button = SDL_BUTTON_RIGHT;
    // A click count of 2 turns the press into a single DoubleClick, with no separate button-down
    // before it. The engine numbers the right button 1, unlike SDL, and the position is a fraction
    // of the client area: 32 / 64 = 0.5 and 16 / 64 = 0.25.
    m.button.clicks = 2;
    m.button.x = 32;
    m.button.y = 16;
    Platform::DispatchEvent(m);
    ASSERT_EQ(1u, rec->events.size());
    EXPECT_EQ(zWindowEvent::DoubleClick, rec->events[0].type);
    EXPECT_EQ(1, rec->events[0].button);
    EXPECT_FLOAT_EQ(0.5f, rec->events[0].mouseRelPos.x);
    EXPECT_FLOAT_EQ(0.25f, rec->events[0].mouseRelPos.y);
    types();
    SDL_Event wheel;
    SDL_zero(wheel);
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = wh.GetWindow().GetId();
    Platform::DispatchEvent(wheel); // a delta of 0 raises nothing
    wheel.wheel.y = -1;
    Platform::DispatchEvent(wheel);
    // One entry for two dispatched wheel events: had the zero delta raised something, it would be
    // listed first.
    EXPECT_EQ((std::vector<int>{ zWindowEvent::WheelDown }), types());

    // two activations in a row raise one Activated
    SDL_Event focus;
    SDL_zero(focus);
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = wh.GetWindow().GetId();
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    // SetFocus follows both events, but Activated marks the change from inactive to active, so the
    // second event does not repeat it.
    Platform::DispatchEvent(focus);
    Platform::DispatchEvent(focus);
    EXPECT_EQ((std::vector<int>{ zWindowEvent::SetFocus, zWindowEvent::Activated, zWindowEvent::SetFocus }), types());

    // closing asks to quit; the window stays
    SDL_Event close;
    SDL_zero(close);
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = wh.GetWindow().GetId();
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // Trigger is checked before and after the close event, so that its false result can be put
    // down to that event alone.
    EXPECT_TRUE(this->gfx->Trigger());
    Platform::DispatchEvent(close);
    EXPECT_TRUE(wh.IsQuitRequested());
    EXPECT_FALSE(this->gfx->Trigger());
    // The request is just recorded: both the handler and the platform window still report an open
    // window.
    EXPECT_TRUE(wh.IsWindowOpen());
    EXPECT_TRUE(wh.GetWindow().IsOpen());

    // Detached before the test gives up its reference, so that the handler is not left with a
    // recorder the test has finished with.
    wh.RemoveEventHandler(rec);
    rec->Release();
}

TEST_F(Device, AttachingTwiceOrDuringNotificationFails)
{
    // The threadsafe style starts the test program anew for the child process and does not merely
    // fork, which matters once libraries have started threads of their own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    zD3D9WindowHandler& wh = this->gfx->GetWindowHandler();
    Recorder* rec = new Recorder;
    wh.AttachEventHandler(rec);
    // The failing attach happens in the child process. Here the recorder is still attached once,
    // so one removal is enough. The pattern is a regular expression, hence the escaped
    // parentheses.
    EXPECT_DEATH(wh.AttachEventHandler(rec), "InvalidIndex == this->eventHandlers.FindIndex\\(eventHandler\\)");
    wh.RemoveEventHandler(rec);
    rec->Release();
}

TEST_F(Device, FeatureSetAndOverride)
{
    // The feature set can be asked for before the display is open, from C++ and from script alike.
    EXPECT_EQ(zGfxServer2::DX9FLT, this->gfx->GetFeatureSet());
    EXPECT_EQ("dx9flt", this->Tcl("/sys/servers/gfx.getfeatureset"));
    this->gfx->SetFeatureSetOverride(zGfxServer2::StringToFeatureSet("dx9low"));
    EXPECT_EQ("dx9low", this->Tcl("/sys/servers/gfx.getfeatureset"));
    // An unknown name does not stick as an override: the device's own feature set shows through
    // again.
    this->gfx->SetFeatureSetOverride(zGfxServer2::StringToFeatureSet("bogus"));
    EXPECT_EQ("dx9flt", this->Tcl("/sys/servers/gfx.getfeatureset"));
    EXPECT_EQ("true", this->Tcl("/sys/servers/gfx.opendisplay"));
    EXPECT_TRUE(this->gfx->IsDisplayOpen());
}

// Walks the device through its states with simulated answers, as a real loss cannot be provoked on
// demand. The instance buffer stands for the resources that have to be released before a reset and
// restored after it.
TEST_F(Device, LostDeviceSkipsFramesAndResets)
{
    this->Open();
    zInstanceBuffer* buf = zInstanceBuffer::Create();
    buf->AddRef();
    buf->Setup(8);
    ASSERT_TRUE(buf->IsValid());
    Platform::GLDevice& dev = this->gfx->GetDevice();

    dev.SimulateStatus(Platform::GLDevice::DeviceLost);
    // A refused BeginFrame leaves no frame open, so no EndFrame may follow it.
    EXPECT_FALSE(this->gfx->BeginFrame());
    EXPECT_FALSE(this->gfx->InBeginFrame());
    EXPECT_TRUE(buf->IsValid()); // nothing is released while merely lost

    // not reset: released, the reset fails twice, then works
    dev.SimulateStatus(Platform::GLDevice::DeviceNotReset);
    dev.SimulateResetFailure(true);
    // The first attempt releases the buffer and then fails to reset. The second must cope with a
    // buffer that is already released.
    EXPECT_FALSE(this->gfx->BeginFrame());
    EXPECT_FALSE(buf->IsValid());
    EXPECT_FALSE(this->gfx->BeginFrame());
    dev.SimulateResetFailure(false);
    ASSERT_TRUE(this->Begin());
    this->End();
    // The same buffer is usable again with its capacity of 8, without another call to Setup.
    EXPECT_TRUE(buf->IsValid());
    EXPECT_EQ(8, buf->GetMaxNumInstances());

    // discarding while lost only unregisters
    dev.SimulateStatus(Platform::GLDevice::DeviceNotReset);
    dev.SimulateResetFailure(true);
    EXPECT_FALSE(this->gfx->BeginFrame());
    // The buffer's device side is already gone at this point, so what remains is to leave the
    // registry. Otherwise the reset below would try to restore a buffer that has been released.
    buf->Discard();
    EXPECT_EQ(0, this->gfx->GetInstanceBufferRegistry()->GetNumBuffers());
    buf->Release();
    dev.SimulateResetFailure(false);
    ASSERT_TRUE(this->Begin());
    this->End();

    // a buffer its owner never discards goes with the registry
    zInstanceBuffer* forgotten = zInstanceBuffer::Create();
    forgotten->AddRef();
    forgotten->Setup(2);
    forgotten->Release();
    // Still registered although the test has released its reference without a Discard. The
    // fixture's teardown then has to deal with it.
    EXPECT_EQ(1, this->gfx->GetInstanceBufferRegistry()->GetNumBuffers());
}

TEST_F(Device, InstancedBoxesAndInstanceBufferProtocol)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    this->Open();
    zInstanceBuffer* buf = zInstanceBuffer::Create();
    buf->AddRef();
    buf->Setup(4);
    // A record is a position of three floats and a colour of four bytes, 12 + 4 = 16 bytes. The
    // centres at -1 and 1 land 16 pixels either side of the middle of the target, at columns and
    // rows 16 and 48, with y = 1 at the top.
    zInstanceBuffer::Instance records[4] = {
        { { -1, 1, -1 }, { 255, 0, 0, 255 } },
        { { 1, 1, -1 }, { 0, 255, 0, 255 } },
        { { -1, -1, -1 }, { 0, 0, 255, 255 } },
        { { 1, -1, -1 }, { 255, 255, 255, 255 } },
    };
    buf->Begin();
    // 12 bytes would be the position without its colour. The death tests add in a child process,
    // so the buffer here is still empty for the loop below.
    EXPECT_DEATH(buf->Add(&records[0], 12), "this->GetVertexStride\\(\\) == numBytes");
    for (const auto& r : records)
        buf->Add(&r, sizeof(r));
    // A fifth record does not fit the capacity of 4 given to Setup.
    EXPECT_DEATH(buf->Add(&records[0], 16), "this->curNumInstances < this->maxNumInstances");
    buf->End();
    EXPECT_EQ(4, buf->GetCurNumInstances());

    ASSERT_TRUE(this->Begin());
    // Reset after the frame has begun, so that the count covers the instanced draw alone: one call
    // for four boxes.
    this->gfx->GetDevice().ResetStats();
    this->gfx->DrawShapeInstanced(zGfxServer2::Box, buf);
    EXPECT_EQ(1, this->gfx->GetDevice().GetNumDrawCalls());
    EXPECT_EQ((RGB{ 255, 0, 0 }), this->Pixel(16, 16));
    EXPECT_EQ((RGB{ 0, 255, 0 }), this->Pixel(48, 16));
    EXPECT_EQ((RGB{ 0, 0, 255 }), this->Pixel(16, 48));
    EXPECT_EQ((RGB{ 255, 255, 255 }), this->Pixel(48, 48));
    // The middle of the target lies in the gap between the boxes and keeps the background.
    EXPECT_EQ((RGB{ 0, 0, 0 }), this->Pixel(32, 32));
    this->End();

    // a fill without records draws nothing
    buf->Begin();
    buf->End();
    // A new Begin starts the count from 0, so the four records of the first fill are gone.
    EXPECT_EQ(0, buf->GetCurNumInstances());
    buf->Discard();
    buf->Release();
}

TEST_F(Device, OcclusionQueriesAgainstKnownGeometry)
{
    this->Open();
    ASSERT_TRUE(this->Begin());
    // a wall at depth 0.2 covering the left half
    matrix44 wall;
    // The wall is 2 wide around x = -1, so it spans x = -2 to 0, the left 32 columns at 16 pixels
    // per unit. It has to be drawn before the queries, because they are tested against the depth
    // it leaves behind.
    wall.scale(vector3(2.0f, 4.0f, 0.1f));
    wall.translate(vector3(-1.0f, 0.0f, -2.0f));
    this->gfx->BeginShapes();
    this->gfx->DrawShape(zGfxServer2::Box, wall, vector4(1, 1, 0, 1));
    this->gfx->EndShapes();
    EXPECT_EQ((RGB{ 255, 255, 0 }), this->Pixel(10, 32));

    zOcclusionQuery* q = this->gfx->NewOcclusionQuery();
    // The addresses serve as user data, so a result can be matched to its shape by pointer.
    int tags[3] = { 0, 1, 2 };
    q->Begin();
    // the shapes are drawn by the shipped occlusion effect, which stays current
    ASSERT_NE(nullptr, this->gfx->GetShader());
    EXPECT_STREQ("shaders:occlusionquery.fx", this->gfx->GetShader()->GetFilename().Get());
    EXPECT_TRUE(this->gfx->GetShader()->IsLoaded());
    // The view looks down the negative z axis and the wall stands at z = -2, so -5 is behind it
    // and -1 is nearer to the viewer.
    q->AddShapeQuery(zGfxServer2::Box, At(-1, 0, -5), &tags[0]); // behind the wall
    q->AddShapeQuery(zGfxServer2::Box, At(1, 0, -5), &tags[1]);  // beside it
    q->AddShapeQuery(zGfxServer2::Box, At(-1, 0, -1), &tags[2]); // in front of it
    q->End();
    ASSERT_EQ(3, q->GetNumQueries());
    EXPECT_EQ(&tags[2], q->GetUserData(2));
    // Reading a pixel back makes the queries finish first, so the results below do not depend on
    // timing. The temporary array lives until the end of the full expression and so outlasts the
    // call.
    this->gfx->GetDevice().ReadPixels(0, 0, 1, 1, std::array<unsigned char, 4>().data()); // waits for the GPU
    // True means hidden, not visible.
    EXPECT_TRUE(q->GetOcclusionStatus(0));
    EXPECT_FALSE(q->GetOcclusionStatus(1));
    EXPECT_FALSE(q->GetOcclusionStatus(2));
    // the queries drew no colour
    EXPECT_EQ((RGB{ 0, 0, 0 }), this->Pixel(48, 32));
    EXPECT_STREQ("shaders:occlusionquery.fx", this->gfx->GetShader()->GetFilename().Get());
    // An empty round drops the three earlier queries and their count.
    q->Begin();
    q->End();
    EXPECT_EQ(0, q->GetNumQueries());
    q->Release();

    // outside a query a shape is drawn with the caller's shader and pass
    zShader2* shape = this->gfx->NewShader("shape");
    shape->SetFilename("shaders:shape.fx");
    // A shader of this name may be loaded already, in which case Load is not called.
    ASSERT_TRUE(shape->IsLoaded() || shape->Load());
    shape->SetVector4(zShaderState::MatDiffuse, vector4(0.0f, 1.0f, 1.0f, 1.0f));
    this->gfx->SetShader(shape);
    ASSERT_EQ(1, shape->Begin(true));
    shape->BeginPass(0);
    // Draws inside the pass the caller has begun and leaves the shader alone, so the box takes the
    // cyan of MatDiffuse. Begin, BeginPass, EndPass and End must enclose it in this order.
    this->gfx->DrawShapeNS(zGfxServer2::Box, At(1, 0, -1));
    shape->EndPass();
    shape->End();
    EXPECT_EQ((RGB{ 0, 255, 255 }), this->Pixel(48, 32));
    shape->Release();
    this->End();
}

// Needs no device, since the count is a static calculation. Lists drop an incomplete last
// primitive: 5 / 2 = 2 lines and 11 / 3 = 3 triangles. A line strip gives one less than its
// vertices, strips and fans of triangles two less, so 2 vertices make 0 triangles.
TEST(DevicePrimitives, PrimitiveCounts)
{
    using G = zGfxServer2;
    EXPECT_EQ(0, zD3D9Server::PrimitiveCount(G::TriangleStrip, 2));
    EXPECT_EQ(2, zD3D9Server::PrimitiveCount(G::LineList, 5));
    EXPECT_EQ(4, zD3D9Server::PrimitiveCount(G::LineStrip, 5));
    EXPECT_EQ(3, zD3D9Server::PrimitiveCount(G::TriangleList, 11));
    EXPECT_EQ(7, zD3D9Server::PrimitiveCount(G::PointList, 7));
    EXPECT_EQ(3, zD3D9Server::PrimitiveCount(G::TriangleFan, 5));
}

}  // namespace gfx2_device_test
