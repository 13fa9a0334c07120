//------------------------------------------------------------------------------
//  tooltip.cc
//------------------------------------------------------------------------------
#include "framework/ui/tooltip.h"
#include "engine/kernel/ztimeserver.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/ui/canvas.h"
#include "framework/ui/label.h"
#include "framework/ui/server.h"
#include "framework/ui/textlabel.h"
#include "framework/ui/tiledlabel.h"

namespace UI
{
// Places one line of help text beside the pointer. TooltipWindow opens a layout and finds the
// Tooltip under its canvas, while the Tooltip registers itself with the UI server at the end of
// its OnCreate. A new text marks the background dirty once the label is resized; the next visible
// OnFrame then fits the background, advances the fade and moves the tooltip. Hide arms the two
// pending flags that give each showing its own fade-in.
FoundationImplementClass(UI::Tooltip, UI::Element);
FoundationImplementClass(UI::TooltipWindow, UI::Window);
TooltipWindow* TooltipWindow::Singleton = 0;

namespace
{
double
Now()
{
    return zTimeServer::HasInstance() ? zTimeServer::Instance()->GetTime() : 0.0;
}

// GetText returns a reference, so the text it gives without a label has to outlive the call.
const zString EmptyText;

} // namespace

//------------------------------------------------------------------------------
Tooltip::Tooltip() :
    shown(false),
    fadeStartPending(true),
    fadeInPending(true),
    resizeToText(true),
    showBackground(true),
    fitBackground(true),
    backgroundDirty(true),
    fadeStartTime(0.0),
    mouseOffset(0.0f, 0.0f),
    textScale(0.0f, 0.0f, 0.0f)
{
    this->visible = false;
}

Tooltip::~Tooltip()
{
}

//------------------------------------------------------------------------------
void
Tooltip::OnCreate(Element* parent)
{
    Element::OnCreate(parent);
    for (zRoot* child = this->gfxNode->GetHead(); child; child = child->GetSucc())
    {
        zSceneNode* node = (zSceneNode*)child;
        if (!IsTransformNode(node) || !node->HasAttr("osGui"))
        {
            continue;
        }
        const zString& type = NodeType(node);
        Element* e = this->FindChildElement(node->GetName());
        // Only the first match of each type is taken. Layout type and RTTI must both agree because
        // the cast below is unchecked.
        if (type == "TextLabel" && !this->textLabel.isvalid() && e && e->IsA(UI::TextLabel::RTTI))
        {
            this->textLabel = (TextLabel*)e;
            // Alphas are appended in child order and later read by index: a background of alpha
            // 0.5 listed before a text of 1.0 gives { 0.5, 1.0 }, so FullAlpha(0) is 0.5 and
            // FullAlpha(1) is 1.0.
            this->fullAlpha.Append(this->textLabel->GetColor().w);
        }
        else if (type == "TiledLabel" && !this->background.isvalid() && e && e->IsA(UI::TiledLabel::RTTI))
        {
            this->background = (TiledLabel*)e;
            this->fullAlpha.Append(this->background->GetColor().w);
            this->background->SetVisible(false);
        }
    }
    this->showBackground = this->GetNodeAttr(this->gfxNode.get(), "osGuiShowBackground", zVariant::Bool).GetBool();
    if (!this->textLabel.isvalid())
    {
        // its text is shown nowhere
        this->textLabel = (TextLabel*)this->StandInFor(TextLabel::RTTI, "text");
    }
    this->textScale = this->textLabel->GetScale();
    Server::Instance()->SetTooltip(this);
}

void
Tooltip::OnDestroy()
{
    // Another tooltip may have registered since, and its registration must survive; the server
    // itself may already be gone.
    if (Server::HasInstance() && Server::Instance()->GetTooltip() == this)
    {
        Server::Instance()->SetTooltip(0);
    }
    this->textLabel = 0;
    this->background = 0;
    // OnCreate appends, so entries left here would keep indices 0 and 1 in a second creation and
    // mask the new alphas.
    this->fullAlpha.Clear();
    Element::OnDestroy();
}

//------------------------------------------------------------------------------
const zString&
Tooltip::GetText() const
{
    return this->textLabel.isvalid() ? this->textLabel->GetText() : EmptyText;
}

void
Tooltip::SetText(const zString& t)
{
    if (!this->textLabel.isvalid() || t == this->textLabel->GetText())
    {
        return;
    }
    this->textLabel->SetText(t);
    if (this->resizeToText)
    {
        this->Resize();
    }
}

void
Tooltip::Resize()
{
    // Each fit starts from the layout's scale; otherwise the 1 % enlargement below would go into
    // the next fit as its starting point.
    this->textLabel->SetScale(this->textScale);
    this->textLabel->ResizeToText(64, 8);
    vector3 s = this->textLabel->GetScale();
    this->textLabel->SetScale(vector3(s.x * 1.01f, s.y * 1.01f, s.z * 1.01f));
    this->backgroundDirty = true;
}

//------------------------------------------------------------------------------
float
Tooltip::FullAlpha(int i) const
{
    // a tooltip without a background has only the text's
    if (i < this->fullAlpha.Size())
    {
        return this->fullAlpha[i];
    }
    // With { 0.8 } from a text alone, FullAlpha(1) falls back to 0.8; with no entry at all the
    // result is 1.0.
    return this->fullAlpha.Size() > 0 ? this->fullAlpha[0] : 1.0f;
}

float
Tooltip::TextAlpha() const
{
    return this->textLabel->GetColor().w;
}

void
Tooltip::SetTextAlpha(float a)
{
    vector4 c = this->textLabel->GetColor();
    c.w = a;
    this->textLabel->SetColor(c);
}

void
Tooltip::SetBackgroundAlpha(float a)
{
    if (this->background.isvalid())
    {
        vector4 c = this->background->GetColor();
        c.w = a;
        this->background->SetColor(c);
    }
}

//------------------------------------------------------------------------------
/**
    The layout lists the background before the text label, so entry 0 of
    the full alphas is the background's and entry 1 the text's.
*/
void
Tooltip::OnFrame()
{
    if (this->IsVisible() && this->textLabel.isvalid())
    {
        // Fitting comes before FollowMouse, which measures the corner tiles; moving first would
        // use the extent of the previous text.
        if (this->showBackground && this->backgroundDirty && this->fitBackground)
        {
            this->FitBackground();
        }
        Server* server = Server::Instance();
        if (this->fadeInPending && server->GetTooltipFading())
        {
            this->UpdateFade();
            this->FollowMouse();
            Element::OnFrame();
            return;
        }
        // Reached with fading switched off or the fade finished. Hide may have left the alpha at 0
        // while fading was still on; this restores both parts in one step.
        if (this->TextAlpha() < this->FullAlpha(1))
        {
            this->SetTextAlpha(this->FullAlpha(1));
            this->SetBackgroundAlpha(this->FullAlpha(0));
        }
        this->FollowMouse();
    }
    Element::OnFrame();
}

void
Tooltip::UpdateFade()
{
    Server* server = Server::Instance();
    const bool fading = server->GetTooltipFading();
    const double fadeTime = server->GetTooltipFadeTime();
    const double now = Now();
    // The first step of a showing only records the start and makes both parts transparent;
    // progress counts from the next frame on. A fade time of 0 skips this and leads to full alpha
    // without a transparent frame.
    if (this->fadeStartPending && fading && fadeTime > 0.0)
    {
        this->fadeStartTime = now;
        this->SetTextAlpha(0.0f);
        this->SetBackgroundAlpha(0.0f);
        this->fadeStartPending = false;
        return;
    }
    if (!this->fadeInPending || !(this->TextAlpha() < this->FullAlpha(1)))
    {
        return;
    }
    if (fadeTime > 0.01 && now < this->fadeStartTime + fadeTime)
    {
        // With a fade time of 0.5 begun at 10.0, the time 10.2 gives d = 0.4, and a text of full
        // alpha 0.8 gets 0.32. The clamp holds d at 0 should the clock fall behind the start.
        float d = (float)((now - this->fadeStartTime) / fadeTime);
        d = z_max(0.0f, z_min(1.0f, d));
        this->SetTextAlpha(this->FullAlpha(1) * d);
        this->SetBackgroundAlpha(this->FullAlpha(0) * d);
    }
    else
    {
        this->fadeInPending = false;
        this->SetTextAlpha(this->FullAlpha(1));
        this->SetBackgroundAlpha(this->FullAlpha(0));
    }
}

//------------------------------------------------------------------------------
void
Tooltip::Hide()
{
    if (Server::Instance()->GetTooltipFading())
    {
        this->SetTextAlpha(0.0f);
        this->SetBackgroundAlpha(0.0f);
    }
    this->shown = false;
    this->SetVisible(false);
    // Both flags are needed: fadeInPending sends OnFrame through UpdateFade, and fadeStartPending
    // makes that take a new start time instead of continuing from the old one.
    this->fadeInPending = true;
    this->fadeStartPending = true;
}

//------------------------------------------------------------------------------
void
Tooltip::FitBackground()
{
    if (this->background.isvalid())
    {
        // The margin is in screen units: a text from 0.40 to 0.60 across asks for a frame from
        // 0.395 to 0.605, which whole tiles may exceed.
        rectangle r = this->textLabel->GetScreenRect();
        r.vmin.x -= 0.005f;
        r.vmax.x += 0.005f;
        r.vmin.y -= 0.0025f;
        r.vmax.y += 0.0025f;
        this->background->ResizeToRect(r);
    }
    this->backgroundDirty = false;
}

/**
    Beside the pointer (plus offset): its left edge just right of the
    pointer, or its right edge at the pointer where the screen ends there.
    Below the control it explains, or above it where the screen ends, so
    that it hides neither the control nor the pointer; without a control
    (or for one taller than a fifth of the screen) below or above the
    pointer itself. The extent is that of the text and of the frame when
    one is drawn, so nothing of it leaves the screen.
*/
void
Tooltip::FollowMouse()
{
    // past the tip of the pointer's arrow, and a gap to the control
    const float pointerWidth = 0.012f, pointerHeight = 0.025f, gap = 0.004f;
    Server* server = Server::Instance();
    const vector2& mouse = server->GetMousePosition();
    rectangle r = this->textLabel->GetScreenRect();
    if (this->showBackground && this->background.isvalid())
    {
        // the frame reaches from its top-left to its bottom-right corner tile
        for (int corner : { 0, 3 })
        {
            if (Label* tile = this->background->GetCornerTile(corner))
            {
                const rectangle& b = tile->GetScreenRect();
                r.vmin.set(z_min(r.vmin.x, b.vmin.x), z_min(r.vmin.y, b.vmin.y));
                r.vmax.set(z_max(r.vmax.x, b.vmax.x), z_max(r.vmax.y, b.vmax.y));
            }
        }
    }
    // Distances from the element's position to the four edges of its extent, so a label that isn't
    // centred on that position is still placed by its real edges.
    const vector2 at = this->GetScreenPosition();
    const float left = at.x - r.vmin.x, right = r.vmax.x - at.x;
    const float up = at.y - r.vmin.y, down = r.vmax.y - at.y;

    // the edges next to the pointer, or the control, that the tooltip keeps to
    float below = mouse.y + pointerHeight, above = mouse.y - gap;
    rectangle owner;
    // A control above the height limit is ignored. Otherwise the farther edge counts: with the
    // pointer at y 0.5 and a control ending at 0.55, below is max(0.525, 0.554) = 0.554.
    if (server->GetTooltipOwner(owner) && owner.vmax.y - owner.vmin.y <= Server::TooltipBarHeight)
    {
        below = z_max(below, owner.vmax.y + gap);
        above = z_min(above, owner.vmin.y - gap);
    }
    // With the pointer at x 0.5, no offset and 0.1 on either side, p.x is 0.612 and the left edge
    // stands at 0.512. At x 0.9 the right edge would reach 1.112, so p.x becomes 0.8 and the
    // tooltip ends at the pointer. Flipped positions leave the mouse offset out.
    vector2 p(mouse.x + this->mouseOffset.x + pointerWidth + left, below + this->mouseOffset.y + up);
    if (p.x + right > 1.0f)
    {
        p.x = mouse.x - right;
    }
    if (p.y + down > 1.0f)
    {
        p.y = above - down;
    }
    // The left and upper limits are applied last and win: a tooltip wider than the screen starts
    // at x 0 and runs out on the right.
    p.x = z_max(left, z_min(1.0f - right, p.x));
    p.y = z_max(up, z_min(1.0f - down, p.y));
    this->SetScreenPosition(p);
}

//------------------------------------------------------------------------------
/**
    A shown background follows the tooltip's visibility; a hidden one (no
    "osGuiShowBackground") stays as the layout left it.
*/
void
Tooltip::OnRender()
{
    const bool vis = this->IsVisible();
    if (this->gfxNode.isvalid())
    {
        this->gfxNode->SetActive(vis);
    }
    if (this->showBackground && this->background.isvalid())
    {
        this->background->SetVisible(vis);
        this->background->OnRender();
    }
    if (this->textLabel.isvalid())
    {
        this->textLabel->OnRender();
    }
}

//------------------------------------------------------------------------------
void
Tooltip::CopyFrom(Element* target)
{
    Element::CopyFrom(target);
    z_assert(target->IsA(UI::Tooltip::RTTI));
    Tooltip* t = (Tooltip*)target;
    t->resizeToText = this->resizeToText;
    t->fitBackground = this->fitBackground;
    t->mouseOffset = this->mouseOffset;
    t->showBackground = this->showBackground;
    // The label, background, full alphas and text scale aren't copied, since each tooltip finds
    // its own in OnCreate. Hide leaves the copy invisible with its fade-in armed.
    t->Hide();
}

//------------------------------------------------------------------------------
TooltipWindow::TooltipWindow()
{
    z_assert(0 == Singleton);
    Singleton = this;
    this->layerName = "Front";
}

TooltipWindow::~TooltipWindow()
{
    // Closed here, while the derived part still exists, because Window's destructor asserts that
    // the window is closed.
    if (this->IsOpen())
    {
        this->Close();
    }
    z_assert(Singleton);
    Singleton = 0;
}

TooltipWindow*
TooltipWindow::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
TooltipWindow::Open(const zString& resourceName)
{
    // Set first, as Window::Open asserts a valid resource name; the canvas searched below exists
    // only after that call.
    this->resName = resourceName;
    Window::Open();
    Canvas* canvas = this->GetCanvas();
    // without one the window shows no tooltip
    this->tooltip = canvas ? canvas->FindPartOfClass<Tooltip>() : 0;
    if (this->tooltip.isvalid() && !this->tooltip->GetTextLabel())
    {
        this->tooltip = 0;
    }
}

void
TooltipWindow::Close()
{
    this->tooltip = 0;
    Window::Close();
}
} // namespace UI
