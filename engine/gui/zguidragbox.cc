//------------------------------------------------------------------------------
//  zguidragbox.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguidragbox.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/zguievent.h"
#include "engine/gui/zguiserver.h"
#include "engine/kernel/zclasspackage.h"
#include "foundation/core/debug.h"

// Tracks a left-button drag as a rectangle and reports its course as GUI events. OnButtonDown
// stores the start point and resets the drag flags. OnMouseMoved and OnButtonUp then pass the
// mouse through UpdateDrag, which decides whether the drag counts and sets the widget's rectangle.
// Render draws that rectangle only while the drag runs and counts.
zImplementClass("zguidragbox", zGuiDragBox, "zguiwidget", nullptr)

//------------------------------------------------------------------------------
zGuiDragBox::zGuiDragBox() :
    dragThreshold(30.0f / 1024.0f),
    dragging(false),
    dragActive(false),
    startedSent(false)
{
    this->SetDefaultBrush("dragbox");
}

void
zGuiDragBox::OnShow()
{
    zGuiServer::Instance()->RegisterEventListener(this);
    zGuiWidget::OnShow();
}

void
zGuiDragBox::OnHide()
{
    zGuiWidget::OnHide();
    zGuiServer::Instance()->UnregisterEventListener(this);
}

//------------------------------------------------------------------------------
/**
    The drag counts only beyond the threshold in x and in y; moving back
    inside makes it inactive again without an event.
*/
void
zGuiDragBox::UpdateDrag(const vector2& mousePos)
{
    z_assert(this->dragging);
    const float dx = std::fabs(mousePos.x - this->dragStart.x);
    const float dy = std::fabs(mousePos.y - this->dragStart.y);
    // Both distances must exceed 30/1024, about 0.029. From (0.50, 0.50) a move to (0.56, 0.52)
    // stays inactive because dy is 0.02; a move to (0.40, 0.54) is active and gives the box (0.40,
    // 0.50) to (0.50, 0.54).
    if (!(this->dragThreshold < dx && this->dragThreshold < dy))
    {
        this->dragActive = false;
        return;
    }
    this->dragActive = true;
    this->dragRect = zGuiRect(std::min(mousePos.x, this->dragStart.x), std::min(mousePos.y, this->dragStart.y),
                              std::max(mousePos.x, this->dragStart.x), std::max(mousePos.y, this->dragStart.y));
    this->SetRect(this->dragRect);
}

bool
zGuiDragBox::OnButtonDown(const vector2& mousePos)
{
    if (this->IsEnabled())
    {
        this->dragging = true;
        this->dragStart = mousePos;
        this->dragActive = false;
        this->startedSent = false;
    }
    return zGuiWidget::OnButtonDown(mousePos);
}

bool
zGuiDragBox::OnMouseMoved(const vector2& mousePos)
{
    if (this->IsEnabled() && this->dragging)
    {
        this->UpdateDrag(mousePos);
        if (this->dragActive)
        {
            // Started goes out once per press, ahead of the first update; leaving and re-entering
            // the threshold does not repeat it.
            if (!this->startedSent)
            {
                this->PutEvent(zGuiEvent::DragBoxStarted);
                this->startedSent = true;
            }
            this->PutEvent(zGuiEvent::DragBoxUpdated);
        }
    }
    return zGuiWidget::OnMouseMoved(mousePos);
}

bool
zGuiDragBox::OnButtonUp(const vector2& mousePos)
{
    if (this->IsEnabled() && this->dragging)
    {
        // UpdateDrag asserts a running drag, so it must come before the flag is cleared.
        // dragActive keeps its value after the release, which is why Render tests both flags.
        this->UpdateDrag(mousePos);
        this->dragging = false;
        if (this->dragActive)
        {
            this->PutEvent(zGuiEvent::DragBoxFinished);
        }
    }
    return zGuiWidget::OnButtonUp(mousePos);
}

bool
zGuiDragBox::OnRButtonDown(const vector2& mousePos)
{
    if (this->IsEnabled() && this->dragging)
    {
        // A cancel needs only a running drag, so it can arrive without a preceding DragBoxStarted.
        this->dragging = false;
        this->PutEvent(zGuiEvent::DragBoxCancelled);
    }
    return zGuiWidget::OnRButtonDown(mousePos);
}

bool
zGuiDragBox::StopDragging()
{
    if (!this->IsEnabled())
    {
        return false;
    }
    const bool wasDragging = this->dragging;
    this->dragging = false;
    return wasDragging;
}

//------------------------------------------------------------------------------
bool
zGuiDragBox::Render()
{
    if (!(this->IsEnabled() && this->dragging && this->dragActive && this->IsShown()))
    {
        return false;
    }
    zGuiServer* gui = zGuiServer::Instance();
    // The global colour is shared server state: the box is drawn in plain white and the previous
    // colour is put back for whatever is drawn next.
    const vector4 kept = gui->GetGlobalColor();
    gui->SetGlobalColor(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    gui->DrawBrush(this->GetScreenSpaceRect(), this->defaultBrush);
    gui->SetGlobalColor(kept);
    return true;
}
