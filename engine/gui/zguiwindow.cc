//------------------------------------------------------------------------------
//  zguiwindow.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguiwindow.h"

#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/input/zinputevent.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/ztimeserver.h"
#include "foundation/core/debug.h"

// Child list order is stacking order here: the tail is the front. Press, release, key and
// character handlers go down the tree one level at a time through GetTopMostWindow, until a window
// with no shown child window hands the input to zGuiWidget. OnShow, Render and UpdateColor share
// the fade-in state, while Close, OnFrame and UpdateColor share the fade-out state. Both fades are
// measured with the clock of TimeServerTime.
zImplementClass("zguiwindow", zGuiWindow, "zguiwidget", nullptr)

namespace
{
// With no time server the clock stands still at 0.0, so no time passes for a fade.
double
TimeServerTime()
{
    return zTimeServer::HasInstance() ? zTimeServer::Instance()->GetTime() : 0.0;
}

/// fade times at or below this (as a float) give no gradual fade
const double MinFadeTime = (double)0.01f;
} // namespace

//------------------------------------------------------------------------------
zGuiWindow::zGuiWindow() :
    modal(false),
    closeRequested(false),
    closing(false),
    justShown(false),
    fadeInTime(0.0),
    fadeOutTime(0.0),
    fadeInStart(0.0),
    fadeOutStart(0.0),
    windowColor(1.0f, 1.0f, 1.0f, 1.0f)
{
    z_assert_as(windowClass, "this->windowClass");
    // The flag belongs to a base class, so it is set in the body and not in the initialiser list.
    this->shown = false;
}

zGuiWindow::~zGuiWindow() = default;

//------------------------------------------------------------------------------
zGuiWindow*
zGuiWindow::GetTopMostWindow()
{
    // The walk runs from front to back, so the first hit is the top one. With children A shown, B
    // shown and C hidden, the result is B.
    for (zRoot* c = this->GetTail(); c; c = c->GetPred())
    {
        if (IsWindow(c) && static_cast<zGuiWidget*>(c)->IsShown())
        {
            return static_cast<zGuiWindow*>(c);
        }
    }
    return 0;
}

void
zGuiWindow::BringToFront(zGuiWindow* window)
{
    z_assert(window);
    z_assert_as(IsWindow(window), "window->IsA(this->windowClass)");
    // A background window keeps its place in the stack, and the active window stays active.
    if (window->IsBackground())
    {
        return;
    }
    z_assert(this == window->GetParent());
    z_assert(this != window);
    // The old top must be looked up before the relinking below, because afterwards the last shown
    // window may be the moved one.
    zGuiWindow* top = this->GetTopMostWindow();
    if (top && top->IsActive())
    {
        top->OnDeactivate();
    }
    window->Remove();
    this->AddTail(window);
    window->OnActivate();
}

//------------------------------------------------------------------------------
void
zGuiWindow::UpdateColor()
{
    zGuiServer* gui = zGuiServer::Instance();
    vector4 activeColor(1.0f, 1.0f, 1.0f, 1.0f);
    vector4 inactiveColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Without a skin both colours stay opaque white.
    if (zGuiSkin* skin = gui->GetSkin())
    {
        activeColor = skin->GetActiveWindowColor();
        inactiveColor = skin->GetInactiveWindowColor();
    }
    // A root window counts as active whatever its own flag says.
    const bool isRoot = (gui->GetRootWindowPointer() == this);
    this->windowColor = (this->active || isRoot) ? activeColor : inactiveColor;
    const float baseAlpha = this->windowColor.w;
    const double t = TimeServerTime();
    // Until the first Render sets fadeInStart, that value is stale. Alpha is held at zero so that
    // the window does not flash up before its fade.
    if (this->justShown && this->fadeInTime > 0.0)
    {
        this->windowColor.w = 0.0f;
        return;
    }
    if (this->closing)
    {
        if (this->fadeOutTime > MinFadeTime && this->fadeOutStart < t)
        {
            // With a fade-out of 0.5 seconds, 0.2 seconds after the start, f is 0.4 and 60 percent
            // of the skin's alpha remains.
            double f = (t - this->fadeOutStart) / this->fadeOutTime;
            f = f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
            this->windowColor.w = baseAlpha * float(1.0 - f);
        }
    }
    else if (this->fadeInTime > MinFadeTime && t < this->fadeInStart + this->fadeInTime)
    {
        double f = (t - this->fadeInStart) / this->fadeInTime;
        // The clamp covers a clock that reads earlier than the start, where f would be negative.
        f = f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
        this->windowColor.w = baseAlpha * float(f);
    }
}

bool
zGuiWindow::Render()
{
    if (!this->shown)
    {
        return false;
    }
    zGuiServer* gui = zGuiServer::Instance();
    this->UpdateColor();
    // The colour is kept by value and put back at the end, so siblings drawn later do not inherit
    // this window's tint.
    const vector4 saved = gui->GetGlobalColor();
    gui->SetGlobalColor(this->windowColor);
    gui->DrawBrush(this->GetScreenSpaceRect(), this->defaultBrush);
    // The fade-in clock starts at the first drawn frame and not in OnShow, so a delay between the
    // two takes nothing from the fade. UpdateColor has already used the flag for this frame.
    if (this->justShown)
    {
        this->fadeInStart = TimeServerTime();
        this->justShown = false;
    }
    zGuiWidget::Render();
    gui->SetGlobalColor(saved);
    return true;
}

//------------------------------------------------------------------------------
bool
zGuiWindow::OnMouseMoved(const vector2& mousePos)
{
    return zGuiWidget::OnMouseMoved(mousePos);
}

bool
zGuiWindow::OnButtonDown(const vector2& mousePos)
{
    if (!this->shown || !this->Inside(mousePos))
    {
        return false;
    }
    zGuiWindow* top = this->GetTopMostWindow();
    if (!top)
    {
        return zGuiWidget::OnButtonDown(mousePos);
    }
    // The child's result is ignored: a press inside the top window counts as taken.
    if (top->Inside(mousePos))
    {
        top->OnButtonDown(mousePos);
        return true;
    }
    if (top->IsModal())
    {
        return true;
    }
    // The search starts just behind the top window and goes backwards, so the window visible at
    // the point is found first.
    for (zRoot* c = top->GetPred(); c; c = c->GetPred())
    {
        if (IsWindow(c))
        {
            zGuiWindow* w = static_cast<zGuiWindow*>(c);
            if (w->IsShown() && w->Inside(mousePos))
            {
                this->BringToFront(w);
                w->OnButtonDown(mousePos);
                // The loop must end here, since BringToFront may have moved w to the tail and its
                // predecessor is then a window already tested.
                break;
            }
        }
    }
    return true;
}

bool
zGuiWindow::OnButtonUp(const vector2& mousePos)
{
    // There is no Inside test, so a release reaches the window even when the mouse was dragged out
    // of it.
    if (!this->shown)
    {
        return false;
    }
    if (zGuiWindow* top = this->GetTopMostWindow())
    {
        top->OnButtonUp(mousePos);
    }
    else
    {
        zGuiWidget::OnButtonUp(mousePos);
    }
    return true;
}

bool
zGuiWindow::OnRButtonDown(const vector2& mousePos)
{
    if (!this->shown || !this->Inside(mousePos))
    {
        return false;
    }
    // A right press goes to the top window only and does not change the stacking order.
    if (zGuiWindow* top = this->GetTopMostWindow())
    {
        top->OnRButtonDown(mousePos);
    }
    else
    {
        zGuiWidget::OnRButtonDown(mousePos);
    }
    return true;
}

bool
zGuiWindow::OnRButtonUp(const vector2& mousePos)
{
    if (!this->shown)
    {
        return false;
    }
    if (zGuiWindow* top = this->GetTopMostWindow())
    {
        top->OnRButtonUp(mousePos);
    }
    else
    {
        zGuiWidget::OnRButtonUp(mousePos);
    }
    return true;
}

void
zGuiWindow::OnChar(unsigned char chr)
{
    if (!this->shown)
    {
        return;
    }
    if (zGuiWindow* top = this->GetTopMostWindow())
    {
        top->OnChar(chr);
    }
    else
    {
        zGuiWidget::OnChar(chr);
    }
}

bool
zGuiWindow::OnKeyDown(int key)
{
    if (!this->shown)
    {
        return false;
    }
    zGuiWindow* top = this->GetTopMostWindow();
    // Child windows are asked first, so the innermost window with an escape command uses up the
    // key and the outer ones do not run theirs.
    const bool handled = top ? top->OnKeyDown(key) : zGuiWidget::OnKeyDown(key);
    if (!handled && Z_KEY_ESCAPE == key && this->escapeCmd.IsValid())
    {
        zGuiServer::Instance()->RunCommand(this, this->escapeCmd.Get());
        return true;
    }
    return handled;
}

void
zGuiWindow::OnKeyUp(int key)
{
    if (!this->shown)
    {
        return;
    }
    if (zGuiWindow* top = this->GetTopMostWindow())
    {
        top->OnKeyUp(key);
    }
    else
    {
        zGuiWidget::OnKeyUp(key);
    }
}

//------------------------------------------------------------------------------
void
zGuiWindow::OnShow()
{
    zGuiWidget::OnShow();
    this->justShown = true;
}

void
zGuiWindow::OnFrame()
{
    zGuiWindow* top = this->GetTopMostWindow();
    // This picks up a new top window after the former one was hidden or removed.
    if (top && !top->IsActive())
    {
        top->OnActivate();
    }
    const double t = TimeServerTime();
    // The clock has jumped back, so the fade-in is treated as finished. With start 50, clock 2 and
    // length 0.5, the start becomes 1.5; otherwise the window would stay transparent for 48
    // seconds.
    if (this->fadeInStart > t)
    {
        this->fadeInStart = t - this->fadeInTime;
    }
    if (this->closing)
    {
        // After a jump back the fade-out starts again from the present time, so closing is not
        // held up.
        if (this->fadeOutStart > t)
        {
            this->fadeOutStart = t;
        }
        if (this->fadeOutStart + this->fadeOutTime < t)
        {
            this->closeRequested = true;
            zGuiServer::Instance()->RunCommand(this, this->closeCmd.Get());
        }
    }
    zGuiWidget::OnFrame();
}

void
zGuiWindow::Close()
{
    // The guard keeps the first start time; repeated calls would otherwise keep pushing the end of
    // the fade away.
    if (!this->closing)
    {
        this->closing = true;
        this->fadeOutStart = TimeServerTime();
    }
}
