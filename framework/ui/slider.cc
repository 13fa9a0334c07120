//------------------------------------------------------------------------------
//  slider.cc
//------------------------------------------------------------------------------
#include "framework/ui/slider.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/ui/button.h"
#include "framework/ui/icon.h"
#include "framework/ui/server.h"

namespace UI
{
// Turns knob drags, held arrow buttons, wheel turns and clicks on the range into one number,
// value, and shows it by the knob's place and length. Buttons, wheel and clicks end in Step, which
// limits the value, calls UpdateKnob and sends the event. During a drag the roles are reversed:
// the knob leads and DragUpdate makes the value follow. OnCreate has to find or replace the parts
// before a setter that moves the knob is called.
FoundationImplementClass(UI::Slider, UI::Control);

namespace
{
float
Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
} // namespace

//------------------------------------------------------------------------------
Slider::Slider() :
    buttonSpeed(0.1f),
    pageSize(0.1f),
    value(0.0f),
    rangeLength(1.0f),
    knobDragged(false),
    fixedKnobSize(false),
    mouseWheelEnabled(true),
    horizontal(false),
    lastKnobCentre(0.0f, 0.0f),
    direction(0),
    lastFrameTime(0.0)
{
}

Slider::~Slider()
{
}

//------------------------------------------------------------------------------
void
Slider::OnCreate(Element* parent)
{
    Element::OnCreate(parent);
    int numButtons = 0;
    // The order of the children decides the roles: the first button is back, the second forward,
    // and the first icon and the first label become knob and range. Further ones are passed over.
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        Element* e = this->childElements[i].get();
        const zString type = NodeType(e->GetGfxNode());
        if (type == "Button" && numButtons < 2 && e->IsA(Button::RTTI))
        {
            this->buttons[numButtons++] = (Button*)e;
        }
        else if (type == "Icon" && !this->knob.isvalid() && e->IsA(Icon::RTTI))
        {
            this->knob = (Icon*)e;
            this->knob->SetNoRightButtonCancel(true);
        }
        else if (type == "Label" && !this->range.isvalid() && e->IsA(Label::RTTI))
        {
            this->range = (Label*)e;
        }
    }
    // Missing parts are replaced, since OnFrame and OnLeftButtonDown use them without a test.
    for (int b = numButtons; b < 2; b++)
    {
        this->buttons[b] = (Button*)this->StandInFor(Button::RTTI, 0 == b ? "back button" : "forward button");
    }
    if (!this->knob.isvalid())
    {
        this->knob = (Icon*)this->StandInFor(Icon::RTTI, "knob");
    }
    if (!this->range.isvalid())
    {
        this->range = (Label*)this->StandInFor(Label::RTTI, "range");
    }

    zTransformNode* node = this->gfxNode.get();
    if (node->HasAttr("osGuiHorizontal"))
    {
        this->SetHorizontal(this->GetNodeAttr(node, "osGuiHorizontal", zVariant::Bool).GetBool());
    }
    if (node->HasAttr("osGuiDirection"))
    {
        // Text other than "Down" means 1; without the attribute the constructor's 0 stays.
        this->direction = (this->GetNodeAttr(node, "osGuiDirection", zVariant::String).GetString() == "Down") ? 0 : 1;
    }
    const rectangle& r = this->range->GetScreenRect();
    const float grow = 0.0005f;
    this->knob->SetDragArea(rectangle(vector2(r.vmin.x - grow, r.vmin.y - grow), vector2(r.vmax.x + grow, r.vmax.y + grow)));
    this->UpdateKnob();
}

void
Slider::OnDestroy()
{
    this->buttons[0] = 0;
    this->buttons[1] = 0;
    this->knob = 0;
    this->range = 0;
    Control::OnDestroy();
}

//------------------------------------------------------------------------------
void
Slider::SetValue(float v)
{
    if (v != this->value)
    {
        this->value = v;
        this->UpdateKnob();
    }
}

void
Slider::SetDirection(int d)
{
    z_assert(0 == d || 1 == d);
    this->direction = d;
}

void
Slider::SetHorizontal(bool b)
{
    z_assert(this->knob.isvalid());
    this->horizontal = b;
    // Axis 0 is x, 1 is y. DragUpdate measures along the axis of this flag too, whereas UpdateKnob
    // and clicks go by the range's shape, so flag and shape have to agree for a drag to follow the
    // knob.
    this->knob->SetDragAxis(b ? 0 : 1);
}

void
Slider::SetPartsEnabled(bool b)
{
    if (this->range.isvalid())
        this->range->SetEnabled(b);
    if (this->knob.isvalid())
        this->knob->SetEnabled(b);
    for (int i = 0; i < 2; i++)
    {
        if (this->buttons[i].isvalid())
            this->buttons[i]->SetEnabled(b);
    }
    this->SetDirty();
}

void
Slider::SetRangeLength(float length)
{
    if (length == this->rangeLength)
    {
        return;
    }
    this->rangeLength = length;
    if (length <= this->pageSize)
    {
        this->SetEnabled(false);
        this->SetPartsEnabled(false);
        // Raising the range to the page lets the knob fill it and makes the highest value, range
        // minus page, 0. The given length is not kept: after a length of 4 with a page of 10,
        // GetRangeLength returns 10, and a later SetPageSize compares with 10.
        this->rangeLength = this->pageSize;
        this->value = 0.0f;
    }
    else
    {
        this->SetEnabled(true);
        this->SetPartsEnabled(true);
    }
    this->UpdateKnob();
}

void
Slider::SetPageSize(float size)
{
    if (size == this->pageSize)
    {
        return;
    }
    this->pageSize = size;
    if (size >= this->rangeLength)
    {
        this->SetPartsEnabled(false);
        this->rangeLength = this->pageSize;
        this->value = 0.0f;
    }
    else
    {
        this->SetEnabled(true);
        this->SetPartsEnabled(true);
    }
    this->UpdateKnob();
}

//------------------------------------------------------------------------------
bool
Slider::IsHorizontalRange()
{
    vector2 s = this->range->GetScreenRect().size();
    return s.x > s.y;
}

//------------------------------------------------------------------------------
/**
    The knob is scaled along the range's axis of the screen (x for a
    horizontal range, y for a vertical one) and moved by its world
    translation, so that its centre lies on the computed point.
*/
void
Slider::UpdateKnob()
{
    z_assert(this->range.isvalid());
    if (!this->knob.isvalid())
    {
        return;
    }
    const bool hor = this->IsHorizontalRange();
    rectangle R = this->range->GetScreenRect();
    rectangle K = this->knob->GetScreenRect();
    const float span = hor ? R.size().x : R.size().y;
    auto scaleKnob = [&](float wanted) {
        const float k = hor ? K.size().x : K.size().y;
        // A knob or a target without length is left alone: the ratio would divide by zero, and a
        // knob once scaled to zero could not be brought back by a ratio.
        if (k <= 0.0f || wanted <= 0.0f)
        {
            return;
        }
        vector3 s = this->knob->GetScale();
        if (hor)
            s.x *= wanted / k;
        else
            s.y *= wanted / k;
        this->knob->SetScale(s);
    };
    auto placeKnob = [&](const vector2& centre) {
        matrix44 m = this->knob->GetAbsoluteTransform();
        m.set_translation(Server::Instance()->ScreenToGui(centre));
        this->knob->SetAbsoluteTransform(m);
        this->knob->GetGfxNode()->GetTransform().setlocked(false);
        this->knob->UpdateScreenRect(false);
    };

    // Without a positive range and page there is no share to compute, so the knob is centred on
    // the range and the divisions below are not reached.
    if (this->rangeLength <= 0.0f || this->pageSize <= 0.0f)
    {
        if (!this->fixedKnobSize)
        {
            scaleKnob(span);
        }
        placeKnob(R.midpoint());
        return;
    }

    const float knobShare = Clamp01(this->pageSize / this->rangeLength);
    float valueShare = Clamp01(this->value / this->rangeLength);
    // Value and page together may not pass the end. With range 25, page 10 and value 20 the shares
    // are 0.4 and 0.8; the value's share drops to 0.6 and the value itself to 15.
    if (knobShare + valueShare > 1.0f)
    {
        valueShare = 1.0f - knobShare;
        this->value = this->rangeLength * valueShare;
    }
    if (this->value < 0.0f)
    {
        this->value = 0.0f;
    }
    if (!this->fixedKnobSize)
    {
        scaleKnob(span * knobShare);
    }

    // K was read before the scaling; the placing below needs the knob's new length.
    R = this->range->GetScreenRect();
    K = this->knob->GetScreenRect();
    const float k = hor ? K.size().x : K.size().y;
    const float s = Clamp01(this->value / this->rangeLength);
    float f = 0.0f;
    if (this->value != 0.0f)
    {
        float denom = this->rangeLength - this->pageSize;
        if (hor)
        {
            denom += Clamp01(K.size().x / R.size().x);
        }
        f = denom > 0.0f ? Clamp01(this->value / denom) : 1.0f;
    }
    float c;
    // Direction 0 counts from the top or the right end, 1 from the bottom or the left. With span
    // 0.5, range 25, page 10 and value 5 a scaled knob is 0.2 long, begins 0.1 from that end and
    // has its centre at 0.2.
    if (!hor)
    {
        if (0 == this->direction)
            c = this->fixedKnobSize ? R.vmin.y + k / 2 + (span - k / 2) * f : R.vmin.y + span * s + k / 2;
        else
            c = this->fixedKnobSize ? R.vmax.y - k / 2 - (span - k / 2) * f : R.vmax.y - span * s - k / 2;
    }
    else
    {
        if (1 == this->direction)
            c = this->fixedKnobSize ? R.vmin.x + k / 2 + (span - k / 2) * f : R.vmin.x + span * s + k / 2;
        else
            c = this->fixedKnobSize ? R.vmax.x - k / 2 - (span - k / 2) * f : R.vmax.x - span * s - k / 2;
    }
    const float lo = hor ? R.vmin.x : R.vmin.y;
    const float hi = hor ? R.vmax.x : R.vmax.y;
    // A knob of fixed size at f = 1 would have its centre on the range's edge; this moves it back
    // inside by half its length.
    if (c + k / 2 > hi)
        c = hi - k / 2;
    if (c - k / 2 < lo)
        c = lo + k / 2;
    vector2 centre = K.midpoint();
    if (hor)
        centre.x = c;
    else
        centre.y = c;
    placeKnob(centre);
}

//------------------------------------------------------------------------------
void
Slider::Step(bool towardsZero, float amount)
{
    // The value ends one page before the range does: 25 with a page of 10 gives 15, so a step of 3
    // from 14 stops at 15.
    const float max = this->rangeLength - this->pageSize;
    if (towardsZero)
    {
        if (this->value > 0.0f)
            this->value -= amount;
        if (this->value < 0.0f)
            this->value = 0.0f;
    }
    else
    {
        if (this->value < max)
            this->value += amount;
        if (this->value > max)
            this->value = max;
    }
    this->UpdateKnob();
    this->PutEvent("UI_SL_MOVED");
}

void
Slider::StepBack(float rate)
{
    z_assert_as(rate >= 0.f, "value >= 0.f");
    // The rate counts per second: 15 over 0.02 seconds moves the value by 0.3. A negative time
    // difference counts as none, so a step cannot turn round.
    double dt = Server::Instance()->GetTime() - this->lastFrameTime;
    this->Step(0 == this->direction, rate * (float)(dt > 0.0 ? dt : 0.0));
}

void
Slider::StepForward(float rate)
{
    z_assert_as(rate >= 0.f, "value >= 0.f");
    double dt = Server::Instance()->GetTime() - this->lastFrameTime;
    this->Step(1 == this->direction, rate * (float)(dt > 0.0 ? dt : 0.0));
}

//------------------------------------------------------------------------------
void
Slider::OnFrame()
{
    // Holds a reference until the method returns, as the base call or a receiver of the event may
    // let go of this slider.
    Ptr<Element> self = this;
    Control::OnFrame();
    const double now = Server::Instance()->GetTime();
    if (!this->isValid || !this->IsVisible() || !this->IsEnabled())
    {
        // a later step measures from here, not from before the pause
        this->lastFrameTime = now;
        return;
    }
    if (this->knob->IsDragging())
    {
        // The first frame of a drag limits the value and takes the starting point. lastKnobCentre
        // was reset when the previous drag ended, so a movement measured from it would be a jump.
        if (!this->knobDragged)
        {
            this->knobDragged = true;
            const float max = this->rangeLength - this->pageSize;
            this->value = this->value < 0.0f ? 0.0f : (this->value > max ? max : this->value);
            this->lastKnobCentre = this->knob->GetScreenPosition();
        }
        this->DragUpdate();
        return;
    }
    if (this->knobDragged)
    {
        // A rate of 0 adds nothing; the call is made for the rest of Step. DragUpdate neither
        // limits the value nor places the knob, so UpdateKnob does both here before the last event
        // goes out.
        this->StepBack(0.0f);
        this->knobDragged = false;
        this->lastKnobCentre.set(0.0f, 0.0f);
    }
    Button* back = this->buttons[0].get();
    Button* forward = this->buttons[1].get();
    if (back->IsPressed() && back->IsMouseOver())
    {
        this->StepBack(this->buttonSpeed);
    }
    else if (forward->IsPressed() && forward->IsMouseOver())
    {
        this->StepForward(this->buttonSpeed);
    }
    this->lastFrameTime = now;
}

//------------------------------------------------------------------------------
void
Slider::DragUpdate()
{
    z_assert(this->knobDragged);
    const rectangle& R = this->range->GetScreenRect();
    const rectangle& K = this->knob->GetScreenRect();
    const vector2 c = K.midpoint();
    const float d = this->horizontal ? c.x - this->lastKnobCentre.x : c.y - this->lastKnobCentre.y;
    const float span = this->horizontal ? R.size().x : R.size().y;
    const float k = this->horizontal ? K.size().x : K.size().y;
    float delta;
    // A scaled knob maps the whole span to the whole range: 0.1 of a span of 0.5 is a fifth, so 5
    // of 25. A fixed knob can travel only the span minus its own length, which maps to range minus
    // page.
    if (!this->fixedKnobSize)
    {
        delta = span > 0.0f ? Clamp01(z_fabs(d) / span) * this->rangeLength : 0.0f;
    }
    else
    {
        delta = span - k > 0.0f ? Clamp01(z_fabs(d) / (span - k)) * (this->rangeLength - this->pageSize) : 0.0f;
    }
    if (delta != 0.0f)
    {
        const bool movedOn = d > 0.0f;
        // grows tells whether moving down or right raises the value; comparing it with the actual
        // movement gives the sign for every case. With a vertical axis, direction 1 and the knob
        // moved up, both are false and delta is added.
        const bool grows = (!this->horizontal && 0 == this->direction) || (this->horizontal && 1 == this->direction);
        this->value += (grows == movedOn) ? delta : -delta;
        this->lastKnobCentre = c;
    }
    this->PutEvent("UI_SL_MOVED");
}

//------------------------------------------------------------------------------
bool
Slider::OnMouseWheel(bool up)
{
    if (!this->IsEnabled() || !this->mouseWheelEnabled)
    {
        return false;
    }
    const vector2& mouse = Server::Instance()->GetMousePosition();
    if (!this->Inside(mouse) && !(this->parent.isvalid() && this->parent->Inside(mouse)))
    {
        return false;
    }
    // Wheel up lowers the value for either direction: with 1 it goes through StepForward, with 0
    // through StepBack, and each of them then steps towards 0.
    if ((up && 1 == this->direction) || (!up && 0 == this->direction))
    {
        this->StepForward(this->buttonSpeed);
    }
    else
    {
        this->StepBack(this->buttonSpeed);
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    One whole page towards the click, whatever the frame time.
*/
bool
Slider::OnLeftButtonDown(const vector2& p)
{
    // The knob lies over the range, so a press on it has to be excluded, or starting a drag would
    // also move the value by a page.
    if (!this->IsEnabled() || !this->range->Inside(p) || this->knob->Inside(p))
    {
        return false;
    }
    const vector2 c = this->knob->GetScreenPosition();
    bool forward;
    if (!this->IsHorizontalRange())
    {
        forward = p.y >= c.y;
    }
    else
    {
        forward = p.x < c.x;
    }
    // forward moves down or left, as StepForward does
    this->Step(forward ? (1 == this->direction) : (0 == this->direction), this->pageSize);
    return true;
}
} // namespace UI
