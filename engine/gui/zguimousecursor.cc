//------------------------------------------------------------------------------
//  zguimousecursor.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguimousecursor.h"

#include "engine/gui/zguiserver.h"
#include "engine/gui/zguitooltip.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/ztimeserver.h"

// Keeps a brush at the mouse position and fades it in after it is shown or its brush changes.
// OnShow, OnMouseMoved and SetCursorBrush all go through UpdateLayout, which measures the brush
// when sizeDirty is set and moves the rectangle. Render turns the fade state into an alpha and
// applies it through the GUI server's global colour.
zImplementClass("zguimousecursor", zGuiMouseCursor, "zguilabel", nullptr)

//------------------------------------------------------------------------------
zGuiMouseCursor::zGuiMouseCursor() :
    justShown(false),
    fading(false),
    sizeDirty(true),
    hotspot(0.0f, 0.0f),
    size(0.3f, 0.4f),
    drawColor(0.0f, 0.0f, 0.0f, 0.0f),
    showTime(0.0),
    fadeInTime(0.0)
{
    this->SetDefaultBrush("mousecursor");
    // hidden until the server first shows it, which lays it out
    this->shown = false;
}

void
zGuiMouseCursor::OnShow()
{
    this->UpdateLayout();
    this->justShown = true;
    this->fading = true;
    zGuiWidget::OnShow();
}

bool
zGuiMouseCursor::OnMouseMoved(const vector2& mousePos)
{
    // The rectangle follows the GUI server's mouse position, not the argument, which is only
    // passed on.
    this->UpdateLayout();
    return zGuiLabel::OnMouseMoved(mousePos);
}

void
zGuiMouseCursor::SetCursorBrush(const char* name)
{
    this->SetDefaultBrush(name);
    // The new brush may differ in size, so it is measured again, and the fade restarts as on show.
    this->sizeDirty = true;
    this->justShown = true;
    this->fading = true;
    this->UpdateLayout();
}

//------------------------------------------------------------------------------
/**
    A cursor without a brush keeps its size: there is nothing to measure
    and nothing to draw (the label draws no brush without a name).
*/
void
zGuiMouseCursor::UpdateLayout()
{
    zGuiServer* gui = zGuiServer::Instance();
    if (this->sizeDirty && this->GetDefaultBrush())
    {
        this->size = gui->ComputeScreenSpaceBrushSize(this->GetDefaultBrush());
        this->sizeDirty = false;
    }
    // The hotspot is a fraction of the size: 0.5 on a cursor 0.04 wide would move the rectangle
    // 0.02 to the left. The constructor's 0, 0 puts the top-left corner at the mouse.
    const vector2 offset(this->hotspot.x * this->size.x, this->hotspot.y * this->size.y);
    const vector2& mouse = gui->GetMousePos();
    this->SetRect(zGuiRect(mouse.x - offset.x, mouse.y - offset.y, mouse.x - offset.x + this->size.x,
                           mouse.y - offset.y + this->size.y));
}

bool
zGuiMouseCursor::Render()
{
    if (!this->shown)
    {
        return false;
    }
    const double now = zTimeServer::HasInstance() ? zTimeServer::Instance()->GetTime() : 0.0;
    this->drawColor.set(1.0f, 1.0f, 1.0f,
                        zGuiToolTip::FadeAlpha(this->justShown, this->fading, this->showTime, this->fadeInTime, now));
    zGuiServer* gui = zGuiServer::Instance();
    // The global colour is shared by the GUI's drawing, so it is put back after the cursor is
    // drawn.
    const vector4 kept = gui->GetGlobalColor();
    gui->SetGlobalColor(this->drawColor);
    // The start time is taken at the first Render after a show, not in OnShow, so the fade counts
    // from the first drawn frame.
    if (this->justShown)
    {
        this->showTime = now;
        this->justShown = false;
    }
    zGuiLabel::Render();
    gui->SetGlobalColor(kept);
    return true;
}
