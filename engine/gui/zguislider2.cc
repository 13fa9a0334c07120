//------------------------------------------------------------------------------
//  zguislider2.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguislider2.h"

#include <cmath>

#include "engine/gui/zguibutton.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/core/debug.h"

// Builds a scroll bar out of five child buttons and turns their events into changes of one value.
// OnShow makes and attaches the buttons; OnEvent sorts incoming events by part and calls Increase,
// Decrease or the drag methods. These change visibleRangeStart, then let UpdateKnob rewrite four
// attachment offsets, then call UpdateLayout to move the parts, in that order. Values set from
// outside join the same path through the dirty flag in OnFrame. OnHide takes down what OnShow
// built.
zImplementClass("zguislider2", zGuiSlider2, "zguiformlayout", nullptr)

namespace
{
/// one part: a button under the current object with its brushes and size limits
zGuiButton*
NewPart(const char* name, const char* brush, const char* assertText, const vector2& minSize, const vector2& maxSize)
{
    // OnShow has pushed the slider as current object before this call; with another one current,
    // the button would be made elsewhere in the object tree.
    zGuiButton* b = (zGuiButton*)zKernelServer::Instance()->New("zguibutton", name);
    z_assert_as(b, assertText);
    // A null brush leaves the button without brushes, as the two page areas need. Otherwise one
    // stem gives three names: "arrowup" becomes "arrowup_n", "arrowup_p" and "arrowup_h".
    if (brush)
    {
        zString n(brush);
        b->SetDefaultBrush((n + "_n").Get());
        b->SetPressedBrush((n + "_p").Get());
        b->SetHighlightBrush((n + "_h").Get());
    }
    b->SetMinSize(minSize);
    b->SetMaxSize(maxSize);
    return b;
}

/// the brush's size on screen; (0, 0) while no skin holds it, so a program
/// without skin data still builds its sliders
vector2
ArrowSize(zGuiServer* gui, const char* name)
{
    zGuiSkin* skin = gui->GetSkin();
    zGuiSkin* other = gui->GetOtherSkin();
    // Either skin may hold the brush; the server is asked for a size only once one of them is
    // known to have it.
    if ((skin && skin->FindBrush(name)) || (other && other->FindBrush(name)))
    {
        return gui->ComputeScreenSpaceBrushSize(name);
    }
    return vector2(0.0f, 0.0f);
}

void
ReleasePart(zRef<zGuiButton>& ref)
{
    // A part that is already gone is skipped, so hiding does not depend on all five still being
    // there.
    if (ref.isvalid())
    {
        ref->Release();
    }
}
} // namespace

//------------------------------------------------------------------------------
zGuiSlider2::zGuiSlider2() :
    rangeSize(10.0f),
    visibleRangeStart(0.0f),
    visibleRangeSize(1.0f),
    increment(1.0f),
    dirty(true),
    knobStartAttachIndex(0),
    knobEndAttachIndex(0),
    negAreaAttachIndex(0),
    posAreaAttachIndex(0),
    dragging(false),
    horizontal(false),
    snapToIncrement(false),
    dragStartValue(0.0f)
{
}

zGuiSlider2::~zGuiSlider2() = default;

//------------------------------------------------------------------------------
void
zGuiSlider2::OnShow()
{
    // The direction is read here to choose brushes, sizes and edges, so SetHorizontal belongs
    // before the show; a change while shown would leave the parts attached for the old direction.
    this->SetDefaultBrush(this->horizontal ? "sliderhori_bg" : "slidervert_bg");
    zGuiWidget::OnShow();

    zKernelServer* ks = zKernelServer::Instance();
    zGuiServer* gui = zGuiServer::Instance();
    ks->PushCwd(this);
    const bool h = this->horizontal;
    // The arrow at the start sets the size of both arrows and the thickness of the whole slider.
    this->btnSize = ArrowSize(gui, h ? "arrowleft_n" : "arrowup_n");
    const vector2 b = this->btnSize;
    if (h)
    {
        // The minimum length holds just the two arrows: with arrows 0.02 wide it is 0.04, which
        // leaves no track for the knob.
        this->SetMinSize(vector2(2.0f * b.x, b.y));
        this->SetMaxSize(vector2(1.0f, b.y));
    }
    else
    {
        this->SetMinSize(vector2(b.x, 2.0f * b.y));
        this->SetMaxSize(vector2(b.x, 1.0f));
    }
    // Knob and page areas are fixed across the slider but may take 0 to 1 along it, so their
    // attachments decide their length.
    const vector2 trackMin = h ? vector2(0.0f, b.y) : vector2(b.x, 0.0f);
    const vector2 trackMax = h ? vector2(1.0f, b.y) : vector2(b.x, 1.0f);

    zGuiButton* negBtn = NewPart("NegButton", h ? "arrowleft" : "arrowup", "negBtn", b, b);
    zGuiButton* posBtn = NewPart("PosButton", h ? "arrowright" : "arrowdown", "posBtn", b, b);
    zGuiButton* knob = NewPart("Knob", h ? "sliderknobhori" : "sliderknobvert", "knob", trackMin, trackMax);
    zGuiButton* negArea = NewPart("NegArea", 0, "negArea", trackMin, trackMax);
    zGuiButton* posArea = NewPart("PosArea", 0, "posArea", trackMin, trackMax);

    // along the slider: start and end edges; across it: the two sides
    const Edge start = h ? Left : Top;
    const Edge end = h ? Right : Bottom;
    const Edge side0 = h ? Top : Left;
    const Edge side1 = h ? Bottom : Right;
    this->AttachForm(negBtn, Top, 0.0f);
    this->AttachForm(negBtn, Left, 0.0f);
    this->AttachForm(posBtn, h ? Top : end, 0.0f);
    this->AttachForm(posBtn, h ? end : Left, 0.0f);
    // The indices are kept because UpdateKnob moves the knob by rewriting these attachments; the
    // 0.0 offsets are only placeholders until then.
    this->knobStartAttachIndex = this->AttachPos(knob, start, 0.0f);
    this->knobEndAttachIndex = this->AttachPos(knob, end, 0.0f);
    this->AttachForm(knob, side0, 0.0f);
    this->AttachForm(knob, side1, 0.0f);
    // Each page area reaches from its arrow to the near edge of the knob, so its moving end gets
    // the same offset as that knob edge.
    this->AttachWidget(negArea, start, negBtn, 0.0f);
    this->negAreaAttachIndex = this->AttachPos(negArea, end, 0.0f);
    this->AttachForm(negArea, side0, 0.0f);
    this->AttachForm(negArea, side1, 0.0f);
    this->posAreaAttachIndex = this->AttachPos(posArea, start, 0.0f);
    this->AttachWidget(posArea, end, posBtn, 0.0f);
    this->AttachForm(posArea, side0, 0.0f);
    this->AttachForm(posArea, side1, 0.0f);

    // The parts did not exist yet when zGuiWidget::OnShow ran above, so they are shown one by one
    // here.
    zGuiButton* parts[] = { negBtn, posBtn, knob, negArea, posArea };
    for (zGuiButton* p : parts)
    {
        p->OnShow();
        p->SetShown(true);
    }
    this->refNegButton = negBtn;
    this->refPosButton = posBtn;
    this->refKnob = knob;
    this->refNegArea = negArea;
    this->refPosArea = posArea;

    ks->PopCwd();
    this->UpdateLayout(this->rect);
    // Registered last, when all five references are set and OnEvent can tell the parts apart.
    gui->RegisterEventListener(this);
}

void
zGuiSlider2::OnHide()
{
    // Events are stopped first, so none is handled while the parts are being taken down.
    zGuiServer::Instance()->UnregisterEventListener(this);
    // The attachments refer to the buttons, so they go before the buttons are released.
    this->ClearAttachments();
    // A drag cut short by hiding keeps the value it had reached; only CancelDrag restores the old
    // one.
    this->dragging = false;
    ReleasePart(this->refNegButton);
    // The release must have destroyed the button and so emptied the reference; a further owner
    // still holding the button would trip this.
    z_assert_as(!this->refNegButton.isvalid(), "!this->refNegButton.isvalid()");
    ReleasePart(this->refPosButton);
    z_assert_as(!this->refPosButton.isvalid(), "!this->refPosButton.isvalid()");
    ReleasePart(this->refKnob);
    z_assert_as(!this->refKnob.isvalid(), "!this->refKnob.isvalid()");
    ReleasePart(this->refNegArea);
    z_assert_as(!this->refNegArea.isvalid(), "!this->refNegArea.isvalid()");
    ReleasePart(this->refPosArea);
    z_assert_as(!this->refPosArea.isvalid(), "!this->refPosArea.isvalid()");
    zGuiWidget::OnHide();
}

//------------------------------------------------------------------------------
void
zGuiSlider2::UpdateKnob(const zGuiRect& r, bool sendEvent)
{
    // Callers that may run while the slider is hidden, such as SetRect and OnFrame, test shown
    // first.
    z_assert_as(this->shown, "this->shown");
    // With a range of zero or less these defaults stay, and the knob fills the whole track.
    float knobSize = 1.0f;
    float knobPos = 0.0f;
    if (this->rangeSize > 0.0f)
    {
        knobSize = std::fmin(std::fmax(this->visibleRangeSize / this->rangeSize, 0.0f), 1.0f);
        knobPos = std::fmin(std::fmax(this->visibleRangeStart / this->rangeSize, 0.0f), 1.0f);
        // The knob may not run past the end, and the value is corrected with it. With range 10,
        // visible range 2 and value 9, size 0.2 and position 0.9 add up to 1.1, so the position
        // becomes 0.8 and the value 8.
        if (knobPos + knobSize > 1.0f)
        {
            knobPos = 1.0f - knobSize;
            this->visibleRangeStart = this->rangeSize * knobPos;
        }
    }
    // a slider of no length has no arrows to leave room for
    const float length = this->horizontal ? (r.right - r.left) : (r.bottom - r.top);
    const float arrow = this->horizontal ? this->btnSize.x : this->btnSize.y;
    // The arrow's share of the length. The knob's 0 to 1 is squeezed between the arrows: with a
    // share of 0.1, position 0.8 and size 0.2 give start 0.8 * 0.8 + 0.1 = 0.74 and end 0.9, where
    // the far arrow begins.
    const float a = (length > 0.0f) ? (arrow / length) : 0.0f;
    const float start = (1.0f - 2.0f * a) * knobPos + a;
    const float end = (1.0f - 2.0f * a) * (knobPos + knobSize) + a;
    // posAreaAttachIndex belongs to the last of the four attachments made, so when it is in range
    // the other three are too.
    if (this->posAreaAttachIndex < this->GetNumAttachments())
    {
        this->SetAttachmentOffset(this->knobStartAttachIndex, start);
        this->SetAttachmentOffset(this->knobEndAttachIndex, end);
        this->SetAttachmentOffset(this->negAreaAttachIndex, start);
        this->SetAttachmentOffset(this->posAreaAttachIndex, end);
    }
    if (sendEvent)
    {
        // Raised after the value was corrected above, so a listener reads the value that the knob
        // shows.
        zGuiServer::Instance()->PutEvent(zGuiEvent(this, zGuiEvent::SliderChanged));
    }
}

void
zGuiSlider2::SnapToIncrement()
{
    z_assert_as(this->snapToIncrement, "this->snapToIncrement");
    z_assert_as(this->increment > 0.0f, "this->increment > 0.0f");
    // Adding half a step and cutting off the remainder rounds to the nearest step. With increment
    // 1, 2.4 becomes 2.9 and then 2, while 2.5 becomes 3.0 and stays 3.
    const float t = this->visibleRangeStart + this->increment / 2.0f;
    this->visibleRangeStart = t - std::fmod(t, this->increment);
}

void
zGuiSlider2::ClampValue()
{
    // The upper limit comes first because it can be negative: with range 5 and visible range 10 it
    // is -5, and the second test then brings the value back to 0.
    const float top = this->rangeSize - this->visibleRangeSize;
    if (this->visibleRangeStart > top)
    {
        this->visibleRangeStart = top;
    }
    if (this->visibleRangeStart < 0.0f)
    {
        this->visibleRangeStart = 0.0f;
    }
}

void
zGuiSlider2::Increase(float amount)
{
    z_assert_as(amount >= 0.0f, "value >= 0.0f");
    this->visibleRangeStart += amount;
    // Snapping comes before the clamp, so the end of the range stays reachable even off the grid:
    // with range 10, visible range 2.5 and increment 1, a step from 7 goes to 8 and is clamped to
    // 7.5.
    if (this->snapToIncrement)
    {
        this->SnapToIncrement();
    }
    this->ClampValue();
    this->UpdateKnob(this->rect, true);
    this->UpdateLayout(this->rect);
}

void
zGuiSlider2::Decrease(float amount)
{
    z_assert_as(amount >= 0.0f, "value >= 0.0f");
    this->visibleRangeStart -= amount;
    if (this->snapToIncrement)
    {
        this->SnapToIncrement();
    }
    if (this->visibleRangeStart < 0.0f)
    {
        this->visibleRangeStart = 0.0f;
    }
    this->UpdateKnob(this->rect, true);
    this->UpdateLayout(this->rect);
}

//------------------------------------------------------------------------------
void
zGuiSlider2::BeginDrag()
{
    // Mouse position and value are kept together: Drag measures from this pair, and CancelDrag
    // goes back to the value.
    this->dragging = true;
    this->dragStartMousePos = zGuiServer::Instance()->GetMousePos();
    this->dragStartValue = this->visibleRangeStart;
}

void
zGuiSlider2::Drag(const vector2& mousePos)
{
    z_assert_as(this->dragging, "this->dragging");
    float delta, track;
    if (this->horizontal)
    {
        delta = mousePos.x - this->dragStartMousePos.x;
        track = (this->rect.right - this->rect.left) - 2.0f * this->btnSize.x;
    }
    else
    {
        delta = mousePos.y - this->dragStartMousePos.y;
        track = (this->rect.bottom - this->rect.top) - 2.0f * this->btnSize.y;
    }
    track = std::fmin(track, 1.0f);
    // Without any track between the arrows the division below has no meaning, so the value stays
    // as it is.
    if (track <= 0.0f)
    {
        return;
    }
    // Computed from the start of the drag, not from the last move, so small moves are not lost to
    // snapping. With range 10, track 0.5, start value 2 and a move of 0.1, the result is 0.1 / 0.5
    // * 10 + 2 = 4.
    float v = (delta / track) * this->rangeSize + this->dragStartValue;
    if (v < 0.0f)
    {
        v = 0.0f;
    }
    else if (v > this->rangeSize - this->visibleRangeSize)
    {
        v = this->rangeSize - this->visibleRangeSize;
    }
    this->visibleRangeStart = v;
    // Snapping can lift the value past the limit just applied, for example from 7.5 to 8 when the
    // limit is 7.5; UpdateKnob then pulls it back.
    if (this->snapToIncrement)
    {
        this->SnapToIncrement();
    }
    this->UpdateKnob(this->rect, true);
    this->UpdateLayout(this->rect);
}

void
zGuiSlider2::EndDrag()
{
    z_assert_as(this->dragging, "this->dragging");
    this->dragging = false;
}

void
zGuiSlider2::CancelDrag()
{
    z_assert_as(this->dragging, "this->dragging");
    this->dragging = false;
    this->visibleRangeStart = this->dragStartValue;
    // The event goes out here too, so owners that followed the drag also follow the return.
    this->UpdateKnob(this->rect, true);
    this->UpdateLayout(this->rect);
}

//------------------------------------------------------------------------------
bool
zGuiSlider2::OnMouseMoved(const vector2& mousePos)
{
    // The mouse need not be over the knob; once begun, the drag follows it until it is ended or
    // cancelled.
    if (this->shown && this->dragging)
    {
        this->Drag(mousePos);
    }
    return zGuiWidget::OnMouseMoved(mousePos);
}

void
zGuiSlider2::OnFrame()
{
    // While hidden the flag stays set, so a change made then is reported on the first frame after
    // the show. It starts out true, which places the knob on the first frame.
    if (this->shown && this->dirty)
    {
        this->dirty = false;
        this->UpdateKnob(this->rect, true);
        this->UpdateLayout(this->rect);
    }
    zGuiWidget::OnFrame();
}

void
zGuiSlider2::SetRect(const zGuiRect& r)
{
    if (this->shown)
    {
        // The new rectangle is passed in because this->rect is still the old one, and the arrow's
        // share depends on the new length. The offsets are set before the base class takes the
        // rectangle.
        this->UpdateKnob(r, false);
    }
    zGuiFormLayout::SetRect(r);
}

bool
zGuiSlider2::Render()
{
    if (!this->shown)
    {
        return false;
    }
    zGuiServer::Instance()->DrawBrush(this->GetScreenSpaceRect(), this->defaultBrush);
    return zGuiWidget::Render();
}

void
zGuiSlider2::OnEvent(const zGuiEvent& event)
{
    zGuiWidget::OnEvent(event);
    zGuiWidget* w = event.GetWidget();
    const int type = event.GetType();
    // Testing w first keeps an event without a widget from matching a part reference that is null.
    if (w && w == this->refKnob.get_unsafe() && zGuiEvent::ButtonDown == type)
    {
        this->BeginDrag();
    }
    else if (w && w == this->refNegArea.get_unsafe() && zGuiEvent::ButtonDown == type)
    {
        this->Decrease(this->visibleRangeSize);
    }
    else if (w && w == this->refPosArea.get_unsafe() && zGuiEvent::ButtonDown == type)
    {
        this->Increase(this->visibleRangeSize);
    }
    else if (w && w == this->refPosButton.get_unsafe() && zGuiEvent::ButtonUp == type)
    {
        this->Increase(this->increment);
    }
    else if (w && w == this->refNegButton.get_unsafe() && zGuiEvent::ButtonUp == type)
    {
        this->Decrease(this->increment);
    }
    // A separate test, not part of the chain above: a button release from whatever widget ends the
    // drag, since the mouse may have left the knob by then.
    if (this->dragging && zGuiEvent::ButtonUp == type)
    {
        this->EndDrag();
    }
    else if (this->dragging && zGuiEvent::RButtonDown == type)
    {
        this->CancelDrag();
    }
}
