//------------------------------------------------------------------------------
//  hvwindow.cc
//------------------------------------------------------------------------------
#include "game/ui/hvwindow.h"

#include <cmath>

#include "engine/scene/ztransformnode.h"
#include "foundation/core/debug.h"
#include "framework/game/time/timesource.h"
#include "framework/input2/inputevent.h"
#include "framework/ui/button.h"
#include "framework/ui/canvas.h"
#include "framework/ui/label.h"
#include "framework/ui/server.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/services/hvappservices.h"
#include "game/services/hvsoundservices.h"

// Pauses and resumes the game and its sounds as the program loses and regains focus, swaps German
// texture paths for English ones, and moves windows by placement, dragging or sliding. Input
// reaches the moveable class first, which handles the middle button and passes the rest down to
// HvWindow. A slide begins in SlideTo and is advanced by OnFrame through SlideStep until PlaceAt
// sets the exact target. Positions are screen fractions, while MoveTo clamps in GUI units, where
// the screen spans -2 to 2 across and -1.5 to 1.5 in height.
FoundationImplementClass(UI::HvWindow, UI::Window);
FoundationImplementClass(UI::HvMoveableWindow, UI::HvWindow);

namespace UI
{
namespace
{
const char* const GermanFolder = "textures:local_ger/";
const char* const EnglishFolder = "textures:local_eng/";

// Gives 0 both without a time source and while it is paused, so a slide in progress takes
// zero-length steps and waits instead of jumping on.
double DefaultGuiClock()
{
    if (!Game::GuiTimeSource::HasInstance())
    {
        return 0.0;
    }
    Game::GuiTimeSource* clock = Game::GuiTimeSource::Instance();
    return clock->IsPaused() ? 0.0 : clock->GetFrameTime();
}
} // namespace

HvMoveableWindow::GuiClock HvMoveableWindow::guiClock = DefaultGuiClock;

//------------------------------------------------------------------------------
HvWindow::HvWindow() :
    localizedLabels(0, 8),
    localizedButtons(0, 8)
{
}

HvWindow::~HvWindow()
{
    this->localizedLabels.Clear();
    this->localizedButtons.Clear();
}

// Both activation events return true here and so never reach Window::HandleInput; other events go
// straight to it.
bool
HvWindow::HandleInput(const Input2::InputEvent& event)
{
    if (Input2::InputEvent::AppDeactivated == event.GetType())
    {
        if (HvAppServices::HasInstance())
        {
            HvAppServices::Instance()->RequestGamePause(true);
        }
        if (HvSoundServices::HasInstance())
        {
            HvSoundServices::Instance()->PauseAllSounds();
        }
        return true;
    }
    if (Input2::InputEvent::AppActivated == event.GetType())
    {
        bool stillPaused = false;
        if (HvAppServices::HasInstance())
        {
            HvAppServices::Instance()->RequestGamePause(false);
            stillPaused = HvAppServices::Instance()->IsGamePaused();
        }
        if (HvSoundServices::HasInstance())
        {
            if (stillPaused)
            {
                // another pause holds: only the menu music comes back
                HvSoundServices::Instance()->PauseSound("guiMusic", HvSoundServices::MusicCategory, false);
            }
            else
            {
                HvSoundServices::Instance()->ResumeAllSounds();
            }
        }
        if (Managers::HvGuiManager::HasInstance())
        {
            Managers::HvGuiManager::Instance()->RequestMinimapRefresh();
        }
        return true;
    }
    return Window::HandleInput(event);
}

void
HvWindow::Refresh()
{
}

zString
HvWindow::EnglishTextureName(const zString& name)
{
    zString result = name;
    if (result.FindStringIndex(GermanFolder, 0) >= 0)
    {
        result.Replace(GermanFolder, EnglishFolder);
    }
    return result;
}

// Null entries are skipped, and a texture outside the German folder keeps its path. Because both
// lists end up empty, a second call changes nothing until they are filled again.
void
HvWindow::ApplyEnglishTextures()
{
    for (int i = 0; i < this->localizedLabels.Size(); i++)
    {
        Label* label = this->localizedLabels[i].get_unsafe();
        if (label && label->GetTexture().FindStringIndex(GermanFolder, 0) >= 0)
        {
            label->SetTexture(EnglishTextureName(label->GetTexture()));
        }
    }
    for (int i = 0; i < this->localizedButtons.Size(); i++)
    {
        Button* button = this->localizedButtons[i].get_unsafe();
        if (!button)
        {
            continue;
        }
        for (int state = 0; state < Button::NumVisualStates; state++)
        {
            const zString texture = button->GetStateTexture(state);
            if (texture.FindStringIndex(GermanFolder, 0) >= 0)
            {
                button->SetStateTexture(state, EnglishTextureName(texture));
            }
        }
    }
    this->localizedLabels.Clear();
    this->localizedButtons.Clear();
}

//------------------------------------------------------------------------------
HvMoveableWindow::HvMoveableWindow() :
    dragging(false),
    draggable(true),
    sliding(false),
    onScreen(true),
    slideRemaining(0.0f)
{
}

HvMoveableWindow::~HvMoveableWindow()
{
}

void
HvMoveableWindow::SetGuiClock(GuiClock clock)
{
    guiClock = clock ? clock : DefaultGuiClock;
}

double
HvMoveableWindow::GuiFrameTime()
{
    return guiClock();
}

void
HvMoveableWindow::Open()
{
    HvWindow::Open();
    this->onScreen = true;
    Canvas* canvas = this->GetCanvas();
    if (canvas && canvas->GetGfxNode())
    {
        const bbox3& box = canvas->GetGfxNode()->GetLocalBox();
        // Turns the half sizes of a box centred on its origin into fractions of the screen: vmax.x
        // = 0.5 means a width of 1 out of 4 GUI units, and 0.5 / 2 gives 0.25.
        this->extent = vector2(box.vmax.x / 2.0f, box.vmax.y / 1.5f);
    }
}

void
HvMoveableWindow::OnFrame()
{
    HvWindow::OnFrame();
    if (this->sliding)
    {
        this->SlideStep(GuiFrameTime());
    }
}

// Counts down the travelled length rather than comparing positions, so the caller's distance
// decides when the slide ends. With velocity (0.5, 0), distance 0.25 and dt 0.125 each step covers
// 0.0625; three steps move the window, and the fourth brings the rest to 0 and places it.
void
HvMoveableWindow::SlideStep(double dt)
{
    const vector2 step = this->slideVelocity * float(dt);
    this->slideRemaining -= step.Length();
    if (this->slideRemaining <= 0.0f)
    {
        // Placing at the target removes rounding drift and overshoot, and hides the window if it
        // slid off the screen.
        this->PlaceAt(this->slideTarget);
        this->sliding = false;
    }
    else
    {
        this->MoveBy(step);
    }
}

void
HvMoveableWindow::MoveBy(const vector2& delta)
{
    this->position += delta;
    if (this->GetCanvas())
    {
        this->GetCanvas()->SetScreenPosition(this->position);
    }
}

void
HvMoveableWindow::PlaceAt(const vector2& p)
{
    this->position = p;
    if (this->GetCanvas())
    {
        this->GetCanvas()->SetScreenPosition(p);
    }
    const float halfX = this->extent.x / 2.0f;
    const float halfY = this->extent.y / 2.0f;
    // The position is the centre, so the window is gone only once it is more than half its extent
    // past an edge: with extent.x = 0.25 it hides beyond 1.125 or below -0.125.
    if (p.x < -halfX || p.x > 1.0f + halfX || p.y < -halfY || p.y > 1.0f + halfY)
    {
        this->Hide();
    }
}

void
HvMoveableWindow::MoveTo(const vector2& p)
{
    Canvas* canvas = this->GetCanvas();
    if (!canvas || !canvas->GetGfxNode() || !Server::HasInstance())
    {
        this->position = p;
        return;
    }
    vector3 g = Server::Instance()->ScreenToGui(p);
    const bbox3& box = canvas->GetGfxNode()->GetLocalBox();
    const vector3 lo = g + box.vmin;
    const vector3 hi = g + box.vmax;
    // left is the negative overhang past the left edge, right the positive one past the right
    // edge, and 0 means none. With box.vmax.x = 0.5 and g.x = 1.8, hi.x is 2.3, right is 0.3 and
    // g.x becomes 1.5.
    const float left = std::min(lo.x + 2.0f, 0.0f);
    const float right = std::max(hi.x - 2.0f, 0.0f);
    const float bottom = std::min(lo.y + 1.5f, 0.0f);
    const float top = std::max(hi.y - 1.5f, 0.0f);
    g.x -= left + right;
    g.y -= bottom + top;
    matrix44 m = canvas->GetAbsoluteTransform();
    m.set_translation(vector3(g.x, g.y, 0.0f));
    canvas->SetAbsoluteTransform(m);
    canvas->UpdateScreenRect(true);
    this->position = canvas->GetScreenPosition();
}

void
HvMoveableWindow::SlideTo(const vector2& velocity, const vector2& target, float distance)
{
    this->slideVelocity = velocity;
    this->slideTarget = target;
    this->slideRemaining = distance;
    this->sliding = true;
    HvSoundServices::Effect("ui_windowclose");
    z_printf("%s\n", "Sound: windowclose gestartet");
    // An earlier PlaceAt may have hidden the window off the screen, so it must be shown for the
    // slide to be seen.
    this->Show();
}

bool
HvMoveableWindow::HandleInput(const Input2::InputEvent& event)
{
    if (this->IsCloseRequested() || this->IsFadeRunning())
    {
        return HvWindow::HandleInput(event);
    }
    const vector2 mouse = Server::HasInstance() ? Server::Instance()->GetMousePosition() : event.GetNormMousePos();
    if (this->dragging)
    {
        // Runs before the button tests, so the release event still applies the final mouse
        // position. dragOffset stays fixed during the drag, so a window stopped at an edge follows
        // again once the mouse returns to the grip point.
        this->MoveTo(mouse - this->dragOffset);
    }
    if (Input2::InputEvent::MouseButtonDown == event.GetType() && Input2::MouseButton::MiddleButton == event.GetButton())
    {
        if (this->draggable && this->onScreen)
        {
            this->dragOffset = mouse;
            this->dragging = this->Inside(mouse);
            // Leaves mouse minus position, the grip point relative to the window's centre, which
            // the drag step subtracts again.
            this->dragOffset -= this->position;
        }
        return false;
    }
    if (Input2::InputEvent::MouseButtonUp == event.GetType() && Input2::MouseButton::MiddleButton == event.GetButton())
    {
        this->dragging = false;
        return false;
    }
    return HvWindow::HandleInput(event);
}
} // namespace UI
