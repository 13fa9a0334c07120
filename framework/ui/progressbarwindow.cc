//------------------------------------------------------------------------------
//  progressbarwindow.cc
//------------------------------------------------------------------------------
#include "framework/ui/progressbarwindow.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/scene/zsceneserver.h"
#include "foundation/core/debug.h"
#include "framework/application/app.h"
#include "framework/audio/audioserver.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/server.h"
#include "framework/input2/inputserver.h"
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "framework/ui/server.h"

namespace UI
{
// Turns progress counts into a point in the layout's animations and puts whole frames on the
// screen without help from the main loop. The loader's side is LoadingDisplay, whose RenderFrame
// copies its counts into the window and then calls Present. WaitForConfirmation loops over the
// same Present with the waiting flag set, which makes Present also run input, the graphics server
// and the system GUI. The answer comes back through HandleEvent, which just raises okPressed for
// the loop to find. Present needs a UI server, since Server::Instance asserts that there is one.
FoundationImplementClass(UI::ProgressBarWindow, UI::Window);

namespace
{
/// the loader server's progress display over a loading-screen window; the
/// window opens only while the UI server is open
class LoadingDisplay : public Managers::WorldServices::ProgressWindow
{
public:
    explicit LoadingDisplay(const zString& layoutName) : window(ProgressBarWindow::Create())
    {
        this->layout = layoutName;
        this->window->SetResourceName(layoutName);
    }
    void Open() override
    {
        ProgressWindow::Open();
        // Without an open UI server the window stays closed, and RenderFrame then returns early,
        // so loading can go on with no display.
        if (Server::HasInstance() && Server::Instance()->IsOpen() && !this->window->IsOpen())
        {
            this->window->Open();
        }
    }
    void Close() override
    {
        if (this->window->IsOpen())
        {
            this->window->Close();
        }
        ProgressWindow::Close();
    }
    void RenderFrame() override
    {
        ProgressBarWindow* w = this->window.get();
        if (!w->IsOpen())
        {
            return;
        }
        // The maximum goes in before the value because AdvanceProgress clamps against it: with 200
        // of 500, a window still at its default 100 would stop at 100. A maxValue of 0 is skipped,
        // as SetMaxProgress asserts on it.
        if (this->maxValue > 0 && this->maxValue != w->GetMaxProgress())
        {
            w->SetMaxProgress(this->maxValue);
        }
        // AdvanceProgress takes a step, not a position: value 30 with the window at 20 adds 10. A
        // value that falls back leaves the bar where it is.
        if (this->value > w->GetProgress())
        {
            w->AdvanceProgress(this->value - w->GetProgress());
        }
        w->Present();
    }

protected:
    // A display released without Close still takes its window down.
    ~LoadingDisplay() override
    {
        if (this->window->IsOpen())
        {
            this->window->Close();
        }
    }

private:
    Ptr<ProgressBarWindow> window;
};
} // namespace

//------------------------------------------------------------------------------
ProgressBarWindow::ProgressBarWindow() :
    maxProgress(100),
    progress(0),
    waiting(false),
    okPressed(false),
    quitRequested(false),
    numPresented(0)
{
    this->SetLayerName("Front");
    this->SetModal(true);
}

ProgressBarWindow::~ProgressBarWindow()
{
}

Ptr<Managers::WorldServices::ProgressWindow>
ProgressBarWindow::CreateLoadingDisplay(const zString& layout)
{
    return Ptr<Managers::WorldServices::ProgressWindow>(new LoadingDisplay(layout));
}

//------------------------------------------------------------------------------
void
ProgressBarWindow::Open()
{
    this->maxProgress = 100;
    this->progress = 0;
    Window::Open();
    // The elements are looked up on the canvas, so this has to follow Window::Open; without a
    // canvas SetElementVisible does nothing.
    this->SetElementVisible("OkButton", false);
    this->SetElementVisible("Loading", true);
    this->SetElementVisible("ProgressBar", true);
    this->SetElementVisible("ProgressBackground", true);
    // the layout's entity follows the graphics server's time, which Present sets
}

bool
ProgressBarWindow::HandleEvent(Event* e)
{
    z_assert_as(0 != e, "0 != e");
    if (e->GetName() == "Ok")
    {
        // The flag stays set until the next WaitForConfirmation clears it.
        this->okPressed = true;
    }
    return Window::HandleEvent(e);
}

void
ProgressBarWindow::SetMaxProgress(int v)
{
    z_assert(v > 0);
    this->maxProgress = v;
}

void
ProgressBarWindow::AdvanceProgress(int amount)
{
    const int p = this->progress + amount;
    // 95 plus 10 with a maximum of 100 stays at 100. Only the upper end is clamped.
    this->progress = (p < this->maxProgress) ? p : this->maxProgress;
}

void
ProgressBarWindow::SetElementVisible(const zString& name, bool visible)
{
    if (Canvas* canvas = this->GetCanvas())
    {
        if (Element* e = canvas->FindChildElement(name))
        {
            e->SetVisible(visible);
        }
    }
}

//------------------------------------------------------------------------------
/**
    The layout's animations stand at progress / maxProgress seconds: the
    graphics server's time is set to the entity's time origin plus that.
*/
void
ProgressBarWindow::Present()
{
    Canvas* canvas = this->GetCanvas();
    if (canvas && canvas->GetGraphicsEntity() && Graphics::Server::HasInstance())
    {
        // 25 of 100 gives 0.25 seconds. The casts matter: an integer division would give 0 until
        // the bar is full.
        const double t = (double)this->progress / (double)this->maxProgress;
        Graphics::Server::Instance()->SetTime(canvas->GetGraphicsEntity()->GetTimeOrigin() + t);
    }
    // the animations moved: the layer draws the window again
    this->SetDirty(true);
    Server* ui = Server::Instance();
    ui->Render();

    Input2::InputServer* input = Input2::InputServer::HasInstance() ? Input2::InputServer::Instance() : 0;
    Application::App* app = Application::App::HasInstance() ? Application::App::Instance() : 0;
    // Only a wait pumps input here; during plain loading Present just draws.
    if (this->waiting)
    {
        if (input)
        {
            input->BeginFrame();
        }
        // A false result from Trigger is taken as the wish to quit and ends the loop in
        // WaitForConfirmation.
        if (Graphics::Server::HasInstance() && !Graphics::Server::Instance()->Trigger())
        {
            this->quitRequested = true;
        }
        if (input)
        {
            input->OnFrame();
        }
        if (Application::AppServer* systemGui = app ? app->GetServer("SystemGui") : 0)
        {
            systemGui->Trigger();
        }
        // The input just handled may have changed the windows, so the layers run once more before
        // the scene is drawn.
        ui->Render();
    }
    if (zSceneServer::HasInstance() && zGfxServer2::HasInstance())
    {
        zSceneServer* scene = zSceneServer::Instance();
        // When the scene can't begin, the frame is neither drawn nor counted in numPresented.
        if (scene->BeginScene(zGfxServer2::Instance()->GetTransform(zGfxServer2::InvView)))
        {
            ui->UpdateTooltip();
            scene->EndScene();
            scene->RenderScene();
            scene->PresentScene();
            this->numPresented++;
        }
    }
    // Pairs with BeginFrame above, whether or not a scene was drawn.
    if (this->waiting && input)
    {
        input->EndFrame();
    }
}

/**
    Returns when the OK button sent "Ok", when the user asked to quit, or
    at once when the layout has no OK button to press.
*/
void
ProgressBarWindow::WaitForConfirmation()
{
    this->SetElementVisible("OkButton", true);
    this->SetElementVisible("Loading", false);
    this->SetElementVisible("ProgressBar", false);
    this->SetElementVisible("ProgressBackground", false);
    this->waiting = true;
    // An "Ok" from before the wait must not end it.
    this->okPressed = false;
    this->quitRequested = false;
    // With no canvas or no button the loop is skipped and okPressed stays false, so no click
    // sounds either.
    const bool hasButton = this->GetCanvas() && this->GetCanvas()->FindChildElement("OkButton");
    while (hasButton && !this->okPressed && !this->quitRequested && this->IsOpen())
    {
        this->Present();
        // The pause keeps the wait from spinning at full speed.
        z_sleep(0.01);
    }
    if (this->okPressed && Audio::AudioServer::HasInstance())
    {
        Audio::AudioServer::Instance()->PlaySoundEffect("ui_click", 1.0f);
    }
    this->waiting = false;
}
} // namespace UI
