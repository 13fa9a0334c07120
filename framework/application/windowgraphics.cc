//------------------------------------------------------------------------------
//  windowgraphics.cc
//------------------------------------------------------------------------------
#include "framework/application/windowgraphics.h"
#include "framework/application/app.h"
#include "engine/gfx2/zsdlwindowhandler.h"
#include "engine/video/zvideoserver.h"

namespace Application
{
// Provides the application window and a plain cleared picture. Configure copies the display mode,
// Open takes an existing window handler or makes its own, and Trigger pumps it each frame. The
// ownership flag decides the rest: a handler made here is rendered to and deleted in Close, a
// borrowed one is just sized, pumped and let go. The engine's video server is opened after the
// window and closed before it.
FoundationImplementClass(Application::WindowGraphics, Application::AppServer);
ApplicationRegisterServer("Graphics", Application::WindowGraphics, true);

namespace
{
/// the user may close the window: the program then ends
class ClosableWindowHandler : public zSdlWindowHandler
{
public:
    bool OnClose() override { return true; }
};

typedef void (*ClearColorFunc)(float, float, float, float);
typedef void (*ClearFunc)(unsigned int);
const unsigned int ColorBufferBit = 0x4000;
} // namespace

WindowGraphics::WindowGraphics() :
    windowHandler(0),
    ownsWindowHandler(false)
{
}

WindowGraphics::~WindowGraphics()
{
    if (this->isOpen)
    {
        this->Close();
    }
}

void
WindowGraphics::Configure(App* app)
{
    // Must run before Open, which hands this copy to the window; a later change of the
    // application's mode is not seen.
    this->displayMode = app->GetDisplayMode();
}

//------------------------------------------------------------------------------
bool
WindowGraphics::Open()
{
    if (zWindowHandler::HasInstance())
    {
        // the render device's window: it takes the application's size and place too
        this->windowHandler = zWindowHandler::Instance();
        // Borrowed: Close drops the pointer without closing the window, and BeginRender answers
        // false.
        this->ownsWindowHandler = false;
        if (this->windowHandler->IsWindowOpen())
        {
            this->windowHandler->SetDisplayMode(this->displayMode);
            this->windowHandler->AdjustWindowForChange();
            this->windowHandler->RestoreWindow();
        }
    }
    else
    {
        this->windowHandler = new ClosableWindowHandler;
        this->ownsWindowHandler = true;
        this->windowHandler->SetDisplayMode(this->displayMode);
        if (!this->windowHandler->OpenWindow())
        {
            // The error text is read before the handler that holds it is deleted. The cast holds
            // because the handler was made just above.
            z_printf("WindowGraphics: no window: %s\n",
                     ((zSdlWindowHandler*)this->windowHandler)->GetError().Get());
            delete this->windowHandler;
            this->windowHandler = 0;
            // Leaves before the video server and the base class are opened.
            return false;
        }
        this->windowHandler->AdjustWindowForChange();
        this->windowHandler->RestoreWindow();
    }
    // the video server opens and closes with the graphics
    if (zVideoServer::HasInstance() && !zVideoServer::Instance()->IsOpen())
    {
        zVideoServer::Instance()->Open();
    }
    return AppServer::Open();
}

//------------------------------------------------------------------------------
void
WindowGraphics::Close()
{
    if (zVideoServer::HasInstance() && zVideoServer::Instance()->IsOpen())
    {
        zVideoServer::Instance()->Close();
    }
    // A failed Open leaves the flag set with a null pointer, so both are tested.
    if (this->ownsWindowHandler && this->windowHandler)
    {
        if (this->windowHandler->IsWindowOpen())
        {
            this->windowHandler->CloseWindow();
        }
        delete this->windowHandler;
    }
    this->windowHandler = 0;
    this->ownsWindowHandler = false;
    AppServer::Close();
}

//------------------------------------------------------------------------------
bool
WindowGraphics::Trigger()
{
    // Without a handler the answer is true, since false would mean a closed window.
    return this->windowHandler ? this->windowHandler->Trigger() : true;
}

bool
WindowGraphics::BeginRender()
{
    // False for a borrowed handler and for a minimized window. EndRender depends on this check: it
    // uses the handler without a null test and casts it to the SDL type.
    return this->ownsWindowHandler && this->windowHandler && !this->windowHandler->IsWindowMinimized();
}

//------------------------------------------------------------------------------
void
WindowGraphics::EndRender()
{
    Platform::Window& window = ((zSdlWindowHandler*)this->windowHandler)->GetWindow();
    if (!window.HasContext())
    {
        return;
    }
    // The context is made current before the GL functions are looked up and called.
    window.MakeCurrent();
    // Static, so the lookup happens once, on the first call that gets here.
    static ClearColorFunc clearColor = (ClearColorFunc)Platform::Window::GetProcAddress("glClearColor");
    static ClearFunc clear = (ClearFunc)Platform::Window::GetProcAddress("glClear");
    // If either function is missing, the buffers are still swapped, just without a clear.
    if (clearColor && clear)
    {
        clearColor(0.08f, 0.16f, 0.28f, 1.0f);
        clear(ColorBufferBit);
    }
    window.SwapBuffers();
}
} // namespace Application
