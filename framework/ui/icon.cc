//------------------------------------------------------------------------------
//  icon.cc
//------------------------------------------------------------------------------
#include "framework/ui/icon.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/scene/ztransformnode.h"
#include "foundation/core/debug.h"
#include "framework/ui/server.h"

namespace UI
{
// Runs a press, move, release sequence over two flags: OnLeftButtonDown sets leftButtonHeld,
// OnMouseMove turns the held button into a drag and then feeds Drag, and OnLeftButtonUp finishes
// through EndDrag or sends a plain click event. BeginDrag saves the cursor and render priority and
// notes whether it switched the tooltips off; EndDrag and CancelDrag put these back, so both rely
// on a BeginDrag before them.
FoundationImplementClass(UI::Icon, UI::Label);

namespace
{
const int DragPriority = 100;
}

//------------------------------------------------------------------------------
Icon::Icon() :
    draggable(true),
    dragging(false),
    hideMouseCursor(false),
    tooltipsSuppressed(false),
    suppressTooltips(true),
    dragAreaSet(false),
    noRightButtonCancel(false),
    savedCursorVisibility(0),
    dragStartCentre(0.0f, 0.0f),
    buttonDownMousePixel(0.0f, 0.0f),
    savedRenderPriority(0),
    dragThreshold(3),
    grabOffset(0.0f, 0.0f),
    dragArea(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)),
    leftButtonHeld(false),
    dragAxis(2)
{
}

Icon::~Icon()
{
}

//------------------------------------------------------------------------------
void
Icon::OnDestroy()
{
    // The drag is undone before the base teardown because it still works on the scene node and the
    // focus. EndDrag clears the dragging flag and may move the icon; CancelDrag then returns it to
    // its start. Restoring cursor and priority twice is harmless, as the saved values do not
    // change in between.
    if (this->dragging && this->isValid)
    {
        Ptr<Element> self = this;
        this->EndDrag(this->dragStartCentre);
        this->CancelDrag();
    }
    Label::OnDestroy();
}

//------------------------------------------------------------------------------
zSceneNode*
Icon::GetDrawnNode() const
{
    if (!this->gfxNode.isvalid())
    {
        return 0;
    }
    zRoot* node = this->gfxNode.get_unsafe();
    // Goes down at most two levels and stops early at a node without children, so a childless
    // gfxNode is itself the result.
    for (int level = 0; level < 2 && node->GetHead(); level++)
    {
        node = node->GetHead();
    }
    return (zSceneNode*)node;
}

void
Icon::SaveAndRaisePriority()
{
    zSceneNode* node = this->GetDrawnNode();
    if (node)
    {
        // The old value must be read before the raise. A second call during the same drag would
        // save 100 as the priority to return to.
        this->savedRenderPriority = node->GetRenderPri();
        node->SetRenderPri(DragPriority);
        this->SetDirty();
    }
}

void
Icon::RestorePriority()
{
    zSceneNode* node = this->GetDrawnNode();
    if (node)
    {
        const int pri = this->savedRenderPriority;
        z_assert_as((pri >= -127) && (pri <= 127), "(pri >= -127) && (pri <= 127)");
        node->SetRenderPri(pri);
        this->SetDirty();
    }
}

void
Icon::RestoreCursor()
{
    if (this->hideMouseCursor && zGfxServer2::HasInstance())
    {
        zGfxServer2::Instance()->SetCursorVisibility((zGfxServer2::CursorVisibility)this->savedCursorVisibility);
    }
}

//------------------------------------------------------------------------------
void
Icon::SetDragAxis(int axis)
{
    z_assert(axis >= 0 && axis <= 2);
    this->dragAxis = axis;
}

void
Icon::SetDragArea(const rectangle& r)
{
    this->dragArea = r;
    // Setting an area also switches the limit on; SetDragAreaSet(false) lifts it again and keeps
    // the rectangle.
    this->dragAreaSet = true;
}

//------------------------------------------------------------------------------
bool
Icon::OnLeftButtonDown(const vector2& p)
{
    if (!this->IsEnabled() || !this->Inside(p))
    {
        return false;
    }
    // A repeated press while the button counts as held is taken without a second event and leaves
    // the recorded start of the press alone.
    if (this->leftButtonHeld)
    {
        return true;
    }
    this->leftButtonHeld = true;
    // Kept in pixels, unlike p, because the drag threshold is a pixel distance.
    this->buttonDownMousePixel = Server::Instance()->GetMousePixelPosition();
    this->dragStartCentre = this->GetScreenPosition();
    this->PutEvent("UI_LBUTTONDOWN");
    return true;
}

//------------------------------------------------------------------------------
bool
Icon::OnMouseMove(const vector2& p)
{
    if (this->dragging)
    {
        if (this->draggable && this->IsEnabled())
        {
            this->Drag(p);
        }
    }
    else if (this->draggable && this->leftButtonHeld)
    {
        vector2 d = Server::Instance()->GetMousePixelPosition() - this->buttonDownMousePixel;
        // The distance must exceed the threshold: with 3, a move of (3, 0) is still a click, while
        // (3, 1), about 3.16 long, starts a drag.
        if (d.Length() > (float)this->dragThreshold)
        {
            this->BeginDrag(p);
        }
    }
    return false;
}

//------------------------------------------------------------------------------
void
Icon::BeginDrag(const vector2& p)
{
    Server* server = Server::Instance();
    if (server->GetTooltipsEnabled() && this->suppressTooltips)
    {
        // Remembers that this icon switched the tooltips off, so tooltips that were already off
        // before the drag are not switched on after it.
        this->tooltipsSuppressed = true;
        server->CancelTooltip();
        server->SetTooltipsEnabled(false);
    }
    this->dragging = true;
    this->dragStartCentre = this->GetScreenPosition();

    // a grab far off the centre is pulled in onto the circle of the larger half size
    this->grabOffset = p - this->dragStartCentre;
    vector2 half = this->GetScreenRect().size() * 0.5f;
    float len = this->grabOffset.Length();
    if (len > half.x || len > half.y)
    {
        // Guards the division: an icon of zero size gets here even with a grab offset of almost no
        // length.
        if (len > 1e-7f)
        {
            this->grabOffset = this->grabOffset * (z_max(half.x, half.y) / len);
        }
    }

    this->SaveAndRaisePriority();
    if (this->hideMouseCursor && zGfxServer2::HasInstance())
    {
        // Read before the cursor is hidden, otherwise the restore would hide it again.
        this->savedCursorVisibility = (int)zGfxServer2::Instance()->GetCursorVisibility();
        zGfxServer2::Instance()->SetCursorVisibility(zGfxServer2::None);
    }
    this->SetFocus();
    this->PutEvent("UI_DragBegin");
}

//------------------------------------------------------------------------------
void
Icon::Drag(const vector2& p)
{
    // Measured from the start of the drag, not from the last move, so errors don't add up. With a
    // start at 0.5, a grab offset of 0.02 and the mouse at 0.62, delta is 0.1 and the centre goes
    // to 0.6.
    vector2 delta = p - this->grabOffset - this->dragStartCentre;
    if (0 == this->dragAxis)
    {
        delta.y = 0.0f;
    }
    else if (1 == this->dragAxis)
    {
        delta.x = 0.0f;
    }
    vector2 target = this->dragStartCentre + delta;
    if (this->dragAreaSet)
    {
        vector2 half = this->GetScreenRect().size() * 0.5f;
        const rectangle& a = this->dragArea;
        // Only an axis the icon can move along is limited; a locked one keeps its starting
        // coordinate even outside the area. With a half width of 0.1 and a right edge at 1.0, a
        // target of 0.95 becomes 0.9.
        if (1 != this->dragAxis)
        {
            if (target.x - half.x < a.vmin.x)
                target.x = a.vmin.x + half.x;
            else if (target.x + half.x > a.vmax.x)
                target.x = a.vmax.x - half.x;
        }
        if (0 != this->dragAxis)
        {
            if (target.y - half.y < a.vmin.y)
                target.y = a.vmin.y + half.y;
            else if (target.y + half.y > a.vmax.y)
                target.y = a.vmax.y - half.y;
        }
    }
    this->SetScreenPosition(target);
}

//------------------------------------------------------------------------------
bool
Icon::OnLeftButtonUp(const vector2& p)
{
    if (!this->IsEnabled())
    {
        return false;
    }
    if (this->dragging)
    {
        this->EndDrag(p);
    }
    else if (!this->leftButtonHeld || !this->Inside(p))
    {
        // A release with no press before it, or outside the icon, is no click. A drag, by
        // contrast, ends wherever the button comes up.
        this->leftButtonHeld = false;
        return false;
    }
    else
    {
        this->PutEvent("UI_LBUTTONUP");
    }
    this->leftButtonHeld = false;
    return true;
}

//------------------------------------------------------------------------------
void
Icon::EndDrag(const vector2& p)
{
    // Holds a reference so that the icon outlives whatever the focus change and the event set off.
    Ptr<Element> self = this;
    // Without an area the icon takes the release position; with one it stays where the last move
    // left it.
    if (!this->dragAreaSet)
    {
        this->Drag(p);
    }
    if (this->tooltipsSuppressed)
    {
        this->tooltipsSuppressed = false;
        Server::Instance()->SetTooltipsEnabled(true);
    }
    this->dragging = false;
    this->RestoreCursor();
    this->RestorePriority();
    if (this->HasFocus())
    {
        this->ReleaseFocus();
    }
    // Sent last, so a receiver finds the drag flag cleared and the cursor, priority and focus
    // already given back.
    this->PutEvent("UI_DragEnd");
}

//------------------------------------------------------------------------------
void
Icon::CancelDrag()
{
    Ptr<Element> self = this;
    if (this->tooltipsSuppressed && this->suppressTooltips)
    {
        this->tooltipsSuppressed = false;
        Server::Instance()->SetTooltipsEnabled(true);
    }
    // Disarms the icon while the button may still be down; otherwise the next move past the
    // threshold would start a new drag.
    this->leftButtonHeld = false;
    this->RestoreCursor();
    this->RestorePriority();
    this->SetScreenPosition(this->dragStartCentre);
    if (this->HasFocus())
    {
        this->ReleaseFocus();
    }
    this->PutEvent("UI_DragCancel");
}

//------------------------------------------------------------------------------
bool
Icon::OnRightButtonDown(const vector2& p)
{
    if (this->IsEnabled() && this->dragging && !this->noRightButtonCancel)
    {
        this->CancelDrag();
        // CancelDrag leaves this flag set, so it is cleared here; until then a receiver of
        // "UI_DragCancel" still sees IsDragging() as true.
        this->dragging = false;
        return true;
    }
    return false;
}

//------------------------------------------------------------------------------
bool
Icon::OnLeftButtonDoubleClick(const vector2& p)
{
    if (this->IsEnabled() && this->Inside(p))
    {
        this->PutEvent("UI_LBUTTONDBLCLICKED");
        return true;
    }
    return false;
}

//------------------------------------------------------------------------------
void
Icon::CopyFrom(Element* target)
{
    Label::CopyFrom(target);
    z_assert_as(target->IsA(UI::Icon::RTTI), "target->IsA(UI::Icon::RTTI)");
    Icon* t = (Icon*)target;
    // The copy runs from this icon into target. The state of a drag under way is not passed on.
    t->draggable = this->draggable;
    t->hideMouseCursor = this->hideMouseCursor;
    t->suppressTooltips = this->suppressTooltips;
    t->dragAreaSet = this->dragAreaSet;
    t->dragArea = this->dragArea;
    t->noRightButtonCancel = this->noRightButtonCancel;
}
} // namespace UI
