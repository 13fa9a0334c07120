//------------------------------------------------------------------------------
//  zguiwidget.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguiwidget.h"

#include <cmath>

#include "engine/gui/zguievent.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiwindow.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/ztimeserver.h"
#include "foundation/core/debug.h"

// Passes input, show, hide and frame calls down a tree of widgets and turns them into events and
// script commands. A call enters at a parent, which tests its own shown flag where the call needs
// it, does its own part and goes on to its children; the GUI server receives the events and runs
// the commands. Rectangles are stored relative to the parent, so hit tests first add up the
// offsets of the ancestors. The flags shown, enabled and background decide who takes part, and
// derived classes change single steps by overriding the virtual methods.
zImplementClass("zguiwidget", zGuiWidget, "zroot", nullptr)

zClass* zGuiWidget::widgetClass = 0;
zClass* zGuiWidget::windowClass = 0;

namespace
{
/// the double-click window, seconds of GUI time, both bounds exclusive
const double DoubleClickTime = 0.2;

double
TimeServerTime()
{
    // Without a time server this stays at 0.0, so with a delay of 0 or more no tooltip ever comes
    // due in OnFrame.
    return zTimeServer::HasInstance() ? zTimeServer::Instance()->GetTime() : 0.0;
}

/// Calls `f` on every enabled child, head first; true when any call was.
template <class F>
bool
EachEnabledChild(zGuiWidget* parent, F f)
{
    bool handled = false;
    // The successor is read after the call, so f must leave the child in the list.
    for (zRoot* c = parent->GetHead(); c; c = c->GetSucc())
    {
        // The cast is unchecked: whatever hangs below a widget must be a widget too.
        zGuiWidget* w = static_cast<zGuiWidget*>(c);
        if (w->IsEnabled())
        {
            // With |= the call is made even when an earlier child has already handled the input;
            // no child is left out.
            handled |= f(w);
        }
    }
    return handled;
}
} // namespace

//------------------------------------------------------------------------------
zGuiWidget::zGuiWidget() :
    lastButtonDownTime(0.0),
    tooltipHoverStart(0.0),
    eventHandler(0),
    shown(true),
    enabled(true),
    sticky(false),
    active(false),
    background(false),
    tooltipHovering(false),
    rect(0.0f, 0.0f, 1.0f, 1.0f),
    clickBorder(0.0f, 0.0f),
    minSize(0.0f, 0.0f),
    maxSize(1.0f, 1.0f),
    blinking(false),
    blinkStart(0.0),
    blinkTimeout(0.0),
    blinkPeriod(1.0)
{
    // looked up again for every widget: a test kernel may come and go
    zKernelServer* ks = zKernelServer::Instance();
    widgetClass = ks->FindClass("zguiwidget");
    windowClass = ks->FindClass("zguiwindow");
}

zGuiWidget::~zGuiWidget() = default;

//------------------------------------------------------------------------------
bool
zGuiWidget::IsWidget(const zRoot* obj)
{
    // The class pointer is null until the first widget has been constructed, and the answer is
    // false until then.
    return obj && widgetClass && obj->IsA(widgetClass);
}

bool
zGuiWidget::IsWindow(const zRoot* obj)
{
    return obj && windowClass && obj->IsA(windowClass);
}

void
zGuiWidget::PutEvent(int type)
{
    zGuiServer::Instance()->PutEvent(zGuiEvent(this, (zGuiEvent::Type)type));
}

//------------------------------------------------------------------------------
bool
zGuiWidget::Render()
{
    if (!this->shown)
    {
        return false;
    }
    // Head first, so later children are drawn over earlier ones. The enabled flag plays no part:
    // disabled children are drawn too.
    for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
    {
        static_cast<zGuiWidget*>(c)->Render();
    }
    return true;
}

bool
zGuiWidget::OnMouseMoved(const vector2& mousePos)
{
    if (!this->shown)
    {
        return false;
    }
    EachEnabledChild(this, [&](zGuiWidget* w) { return w->OnMouseMoved(mousePos); });
    return true;
}

/**
    Every ancestor that contains the point raises its own "ButtonDown";
    the result says only whether a child took the press.
*/
bool
zGuiWidget::OnButtonDown(const vector2& mousePos)
{
    if (!this->shown)
    {
        return false;
    }
    bool handled = false;
    // Runs against the drawing order, so where children overlap the one on top is asked first.
    for (zRoot* c = this->GetTail(); c; c = c->GetPred())
    {
        zGuiWidget* w = static_cast<zGuiWidget*>(c);
        if (w->IsEnabled() && w->OnButtonDown(mousePos))
        {
            handled = true;
            break;
        }
    }
    // Tested even when a child took the press. That is how the ancestors come to raise their own
    // events.
    if (this->Inside(mousePos))
    {
        this->PutEvent(zGuiEvent::ButtonDown);
        zGuiServer* gui = zGuiServer::Instance();
        gui->RunCommand(this, this->buttonDownCmd.Get());
        const double t = gui->GetTime();
        const double dt = t - this->lastButtonDownTime;
        // With presses at 5.00 and 5.15 the difference is 0.15 and the second is a double click. A
        // third at 5.25 is one as well, since the time is stored after every press. Two presses at
        // the same GUI time give 0 and do not count.
        if (dt > 0.0 && dt < DoubleClickTime)
        {
            this->OnDoubleClick(mousePos);
        }
        this->lastButtonDownTime = t;
    }
    return handled;
}

bool
zGuiWidget::OnButtonUp(const vector2& mousePos)
{
    if (!this->shown)
    {
        return false;
    }
    // There is no hit test here, so a widget pressed earlier hears of the release even when the
    // mouse has left it. The result is false whatever the children answer.
    this->PutEvent(zGuiEvent::ButtonUp);
    EachEnabledChild(this, [&](zGuiWidget* w) { return w->OnButtonUp(mousePos); });
    return false;
}

bool
zGuiWidget::OnRButtonDown(const vector2& mousePos)
{
    if (!this->shown)
    {
        return false;
    }
    this->PutEvent(zGuiEvent::RButtonDown);
    // Unlike the left press, this does not stop at the first child that takes it; all enabled
    // children are called.
    return EachEnabledChild(this, [&](zGuiWidget* w) { return w->OnRButtonDown(mousePos); });
}

bool
zGuiWidget::OnRButtonUp(const vector2& mousePos)
{
    if (!this->shown)
    {
        return false;
    }
    this->PutEvent(zGuiEvent::RButtonUp);
    EachEnabledChild(this, [&](zGuiWidget* w) { return w->OnRButtonUp(mousePos); });
    return false;
}

void
zGuiWidget::OnDoubleClick(const vector2&)
{
    if (this->shown)
    {
        this->PutEvent(zGuiEvent::DoubleClick);
    }
}

void
zGuiWidget::OnChar(unsigned char chr)
{
    if (!this->shown)
    {
        return;
    }
    this->PutEvent(zGuiEvent::Char);
    EachEnabledChild(this, [&](zGuiWidget* w) {
        w->OnChar(chr);
        // OnChar has no result, so the lambda returns false only to satisfy the helper.
        return false;
    });
}

bool
zGuiWidget::OnKeyDown(int key)
{
    if (!this->shown)
    {
        return false;
    }
    this->PutEvent(zGuiEvent::KeyDown);
    return EachEnabledChild(this, [&](zGuiWidget* w) { return w->OnKeyDown(key); });
}

void
zGuiWidget::OnKeyUp(int key)
{
    if (!this->shown)
    {
        return;
    }
    this->PutEvent(zGuiEvent::KeyUp);
    EachEnabledChild(this, [&](zGuiWidget* w) {
        w->OnKeyUp(key);
        return false;
    });
}

//------------------------------------------------------------------------------
void
zGuiWidget::OnShow()
{
    zGuiServer* gui = zGuiServer::Instance();
    gui->RunCommand(this, this->showCmd.Get());
    this->PutEvent(zGuiEvent::Show);
    for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
    {
        zGuiWidget* w = static_cast<zGuiWidget*>(c);
        // Children hidden on their own stay out. The pass leaves their flags alone, so hiding and
        // showing a parent brings back the same children as before.
        if (w->IsShown())
        {
            w->OnShow();
        }
    }
}

void
zGuiWidget::OnHide()
{
    zGuiServer::Instance()->RunCommand(this, this->hideCmd.Get());
    for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
    {
        zGuiWidget* w = static_cast<zGuiWidget*>(c);
        if (w->IsShown())
        {
            w->OnHide();
        }
    }
}

/**
    The tooltip waits on the time server's clock, blinking on the GUI
    server's.
*/
void
zGuiWidget::OnFrame()
{
    if (!this->shown)
    {
        return;
    }
    zGuiServer* gui = zGuiServer::Instance();
    if (this->tooltip.IsValid() && this->Inside(gui->GetMousePos()))
    {
        const double t = TimeServerTime();
        // The first frame inside only starts the wait. With a start at 20.0 and a delay of 0.5 the
        // request goes out on every frame later than 20.5 while the mouse stays; leaving the
        // widget starts the wait anew.
        if (!this->tooltipHovering)
        {
            this->tooltipHoverStart = t;
            this->tooltipHovering = true;
        }
        else if (this->tooltipHoverStart + gui->GetToolTipDelay() < t)
        {
            gui->ShowToolTip(this->tooltip.Get(), vector4(0.0f, 0.0f, 0.0f, 1.0f));
        }
    }
    else
    {
        this->tooltipHovering = false;
    }
    // A timeout of 3 set at GUI time 10 ends the blinking on the first frame at 13 or later. A
    // timeout of 0 never ends it.
    if (this->blinking && this->blinkTimeout > 0.0 && this->blinkStart + this->blinkTimeout <= gui->GetTime())
    {
        this->SetBlinking(false, 0.0);
    }
    gui->RunCommand(this, this->frameCmd.Get());
    // a frame command or a child may release later siblings: the successor is taken first
    zRoot* next = 0;
    // Neither the shown nor the enabled flag is tested here: disabled children get their frames,
    // and hidden ones return at the top of this method unless they override it.
    for (zRoot* c = this->GetHead(); c; c = next)
    {
        next = c->GetSucc();
        static_cast<zGuiWidget*>(c)->OnFrame();
    }
}

void
zGuiWidget::OnAction()
{
    zGuiServer::Instance()->RunCommand(this, this->actionCmd.Get());
    this->PutEvent(zGuiEvent::Action);
}

void
zGuiWidget::OnEnable()
{
    this->PutEvent(zGuiEvent::Enabled);
}

void
zGuiWidget::OnDisable()
{
    this->PutEvent(zGuiEvent::Disabled);
}

void
zGuiWidget::OnEvent(const zGuiEvent& event)
{
    if (this->eventHandler)
    {
        this->eventHandler->HandleEvent(event);
    }
}

void
zGuiWidget::OnActivate()
{
    this->active = true;
    // Hidden and disabled children are included, so the active flag is the same throughout the
    // subtree, as far as no override changes that.
    for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
    {
        static_cast<zGuiWidget*>(c)->OnActivate();
    }
}

void
zGuiWidget::OnDeactivate()
{
    this->active = false;
    for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
    {
        static_cast<zGuiWidget*>(c)->OnDeactivate();
    }
}

//------------------------------------------------------------------------------
bool
zGuiWidget::Inside(const vector2& p)
{
    // Looks at this widget's own flag only; a hidden ancestor matters because it does not pass
    // input down.
    if (this->background || !this->shown)
    {
        return false;
    }
    zGuiRect r = this->GetScreenSpaceRect();
    // The border is taken off on both sides: a widget from 0.20 to 0.40 with a border of 0.01 is
    // hit from 0.21 to 0.39. A border of more than half the width leaves nothing to hit.
    r.left += this->clickBorder.x;
    r.right -= this->clickBorder.x;
    r.top += this->clickBorder.y;
    r.bottom -= this->clickBorder.y;
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

zGuiRect
zGuiWidget::RectToScreenSpace(const zGuiRect& given) const
{
    // The widget's own top-left goes in first, then that of each ancestor: 0.02 in a widget at
    // 0.10 in a window at 0.15 becomes 0.27.
    zGuiRect r(given.left + this->rect.left, given.top + this->rect.top, given.right + this->rect.left,
               given.bottom + this->rect.top);
    for (zRoot* p = this->GetParent(); IsWidget(p); p = p->GetParent())
    {
        const zGuiRect& pr = static_cast<zGuiWidget*>(p)->rect;
        r.left += pr.left;
        r.right += pr.left;
        r.top += pr.top;
        r.bottom += pr.top;
    }
    return r;
}

zGuiRect
zGuiWidget::GetScreenSpaceRect() const
{
    zGuiRect r = this->rect;
    // Only the ancestors' left and top are added, to both edges, so width and height stay as they
    // are. The walk ends at the first parent that is not a widget.
    for (zRoot* p = this->GetParent(); IsWidget(p); p = p->GetParent())
    {
        const zGuiRect& pr = static_cast<zGuiWidget*>(p)->rect;
        r.left += pr.left;
        r.right += pr.left;
        r.top += pr.top;
        r.bottom += pr.top;
    }
    return r;
}

//------------------------------------------------------------------------------
void
zGuiWidget::Show()
{
    if (!this->shown)
    {
        // The flag is still false while OnShow runs, so a show command that asks IsShown gets
        // false.
        this->OnShow();
        this->shown = true;
    }
}

void
zGuiWidget::Hide()
{
    if (this->shown)
    {
        this->OnHide();
        this->shown = false;
    }
}

void
zGuiWidget::Disable()
{
    // The flag is cleared first, so whoever gets the "Disabled" event finds the widget disabled
    // already. A repeated call raises the event again.
    this->enabled = false;
    this->OnDisable();
}

void
zGuiWidget::SetTooltip(const char* str)
{
    // Null is not accepted here, unlike in the command setters, which take it as an empty string.
    z_assert(str);
    this->tooltip = str;
}

const char*
zGuiWidget::GetDefaultBrush() const
{
    return this->defaultBrush.GetName().IsValid() ? this->defaultBrush.GetName().Get() : 0;
}

void
zGuiWidget::SetBlinking(bool on, double timeout)
{
    this->blinking = on;
    // Set when blinking is switched off as well; only the timeout in OnFrame uses it.
    this->blinkStart = zGuiServer::Instance()->GetTime();
    this->blinkTimeout = timeout;
}

bool
zGuiWidget::InBlinkHighlight(double guiTime) const
{
    // The phase comes from the GUI time itself and not from blinkStart, so widgets with the same
    // period blink together. With a period of 1.0, time 7.3 leaves 0.3 and is dark, 7.8 leaves 0.8
    // and is bright. A period of 0 or less gives no highlight.
    return this->blinking && this->blinkPeriod > 0.0 && std::fmod(guiTime, this->blinkPeriod) > this->blinkPeriod * 0.5;
}

zGuiBrush&
zGuiWidget::LabelBrush(double guiTime)
{
    // Asks the virtual IsEnabled and not the flag, so a derived class can decide this for itself.
    if (!this->IsEnabled())
    {
        return this->disabledBrush;
    }
    if (this->InBlinkHighlight(guiTime))
    {
        return this->highlightBrush;
    }
    return this->defaultBrush;
}

zGuiBrush&
zGuiWidget::ButtonBrush(bool pressed, bool mouseOver, double guiTime)
{
    // The order of the tests is the order of precedence: a disabled button never looks pressed,
    // and a pressed one does not blink.
    if (!this->IsEnabled())
    {
        return this->disabledBrush;
    }
    if (pressed)
    {
        return this->pressedBrush;
    }
    if (mouseOver || this->InBlinkHighlight(guiTime))
    {
        return this->highlightBrush;
    }
    return this->defaultBrush;
}

zGuiWindow*
zGuiWidget::GetOwnerWindow() const
{
    // Goes on through parents that are not widgets, up to the root, unlike the walks that add up
    // rectangles.
    for (const zRoot* o = this; o; o = o->GetParent())
    {
        if (IsWindow(o))
        {
            return (zGuiWindow*)o;
        }
    }
    return 0;
}
