//------------------------------------------------------------------------------
//  zguihorislidergroup.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguihorislidergroup.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/gui/zguievent.h"
#include "engine/gui/zguilabel.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/gui/zguislider2.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/core/debug.h"

// Combines a slider with a text label on each side and shows the slider's value in the labels. The
// value runs from minValue, while the slider counts from 0, so each exchange between them adds or
// subtracts minValue. While the group is shown the slider holds the true position: SetValue writes
// to it, and OnFrame and OnEvent read it back. The label texts are format strings, which
// FormatValue fills in anew on each frame. OnShow creates the parts and their attachments, and
// OnHide takes both away again.
zImplementClass("zguihorislidergroup", zGuiHoriSliderGroup, "zguiformlayout", nullptr)

namespace
{
/// longest label text; longer ones are cut
const int LabelBufferSize = 1024;

// Cuts off the fraction, so 7.9 gives 7 and -7.9 gives -7. Converting a float that doesn't fit an
// int is undefined in C++, so such values are caught before the cast.
int
TruncateToInt(float v)
{
    // Only NaN differs from itself.
    if (!(v == v))
    {
        return 0;
    }
    // 2147483520 is the largest float below 2 to the power of 31; the next one up would no longer
    // fit.
    if (v >= 2147483520.0f)
    {
        return 2147483647;
    }
    if (v <= -2147483520.0f)
    {
        return -2147483647;
    }
    return (int)v;
}
} // namespace

//------------------------------------------------------------------------------
zGuiHoriSliderGroup::zGuiHoriSliderGroup() :
    labelFont("GuiSmall"),
    displayFormat(Int),
    leftWidth(0.2f),
    rightWidth(0.1f),
    minValue(0.0f),
    maxValue(10.0f),
    value(0.0f),
    knobSize(1.0f),
    increment(1.0f),
    leftAlign(zGuiTextLabel::Right),
    rightAlign(zGuiTextLabel::Left)
{
}

zGuiHoriSliderGroup::~zGuiHoriSliderGroup() = default;

// Null before OnShow has made the slider and after OnHide has released it; the label getters
// behave alike.
zGuiSlider2*
zGuiHoriSliderGroup::GetSlider() const
{
    return this->refSlider.get_unsafe();
}

zGuiTextLabel*
zGuiHoriSliderGroup::GetLeftLabel() const
{
    return this->refLeftLabel.get_unsafe();
}

zGuiTextLabel*
zGuiHoriSliderGroup::GetRightLabel() const
{
    return this->refRightLabel.get_unsafe();
}

//------------------------------------------------------------------------------
zString
zGuiHoriSliderGroup::FormatValue(const char* format, int displayFormat, float value)
{
    // Copies the text and replaces the first conversion that suits displayFormat with the value;
    // others stay in the text as written. With Int and 7.9, "%d of 100%%" becomes "7 of 100%". A
    // null format gives an empty text.
    std::string out;
    bool valueUsed = false;
    const char* p = format ? format : "";
    while (*p)
    {
        if ('%' != *p)
        {
            out += *p++;
            continue;
        }
        // one conversion: flags, width, precision, length, conversion letter
        const char* start = p++;
        if ('%' == *p)
        {
            out += '%';
            p++;
            continue;
        }
        // strchr also finds the terminating zero, so *p is tested first to stop at the end of the
        // text.
        while (*p && strchr("-+ #0", *p))
        {
            p++;
        }
        bool star = false;
        while (*p && (isdigit((unsigned char)*p) || '*' == *p))
        {
            // A star would make snprintf read a further int argument, and none is passed, so it is
            // only noted here and rules the conversion out below.
            star |= ('*' == *p);
            p++;
        }
        if ('.' == *p)
        {
            p++;
            while (*p && (isdigit((unsigned char)*p) || '*' == *p))
            {
                star |= ('*' == *p);
                p++;
            }
        }
        const char* lengthStart = p;
        while (*p && strchr("hlLqjzt", *p))
        {
            p++;
        }
        const bool hasLength = (p != lengthStart);
        if (!*p)
        {
            // The text ended inside a conversion, as in "50%" or "%5"; that rest is kept as plain
            // text.
            out.append(start);
            break;
        }
        const char conv = *p++;
        const bool intConv = ('d' == conv || 'i' == conv);
        const bool floatConv = (nullptr != strchr("fFeEgGaA", conv));
        // The letter must match the type of the argument, an int for Int and a double otherwise,
        // because snprintf can't check it.
        const bool fits = (Int == displayFormat) ? intConv : floatConv;
        // A length such as the l in "%ld" would also change the expected argument type, so those
        // conversions are copied, not run. The same goes for a second fitting one: "%d %d" with 7
        // gives "7 %d".
        if (!star && !hasLength && !valueUsed && fits)
        {
            // the checked conversion alone, with its flags, width and precision
            const std::string conversion(start, p - start);
            char buf[LabelBufferSize];
            if (Int == displayFormat)
            {
                // snprintf stops at the buffer's size, so a huge width like "%5000d" is cut and
                // can't write past the end.
                snprintf(buf, sizeof(buf), conversion.c_str(), TruncateToInt(value));
            }
            else
            {
                snprintf(buf, sizeof(buf), conversion.c_str(), (double)value);
            }
            out += buf;
            valueUsed = true;
        }
        else
        {
            out.append(start, p - start);
        }
    }
    if ((int)out.size() > LabelBufferSize - 1)
    {
        out.resize(LabelBufferSize - 1);
    }
    return zString(out.c_str());
}

zString
zGuiHoriSliderGroup::EscapeFormat(const char* text)
{
    // Doubles each percent sign so that FormatValue gives the text back unchanged: "50%" becomes
    // "50%%" and is shown as "50%". Null becomes an empty text.
    std::string out;
    for (const char* p = text ? text : ""; *p; p++)
    {
        out += *p;
        if ('%' == *p)
        {
            out += '%';
        }
    }
    return zString(out.c_str());
}

//------------------------------------------------------------------------------
void
zGuiHoriSliderGroup::SetValue(float v)
{
    // The value is kept even without a slider, and OnShow starts the slider from it. It is not
    // clamped to the range here.
    this->value = v;
    zGuiSlider2* slider = this->refSlider.get_unsafe();
    if (slider)
    {
        // With a minValue of -5 a value of 0 puts the slider at 5. The slider is marked dirty only
        // if something really changes.
        const float start = v - this->minValue;
        if (slider->visibleRangeStart != start)
        {
            slider->visibleRangeStart = start;
            slider->dirty = true;
        }
        if (slider->visibleRangeSize != this->knobSize)
        {
            slider->visibleRangeSize = this->knobSize;
            slider->dirty = true;
        }
    }
}

//------------------------------------------------------------------------------
void
zGuiHoriSliderGroup::OnShow()
{
    zGuiServer* gui = zGuiServer::Instance();
    zGuiSkin* skin = gui->GetSkin();
    z_assert_as(skin, "skin");
    zGuiWidget::OnShow();

    zKernelServer* ks = zKernelServer::Instance();
    ks->PushCwd(this);
    zGuiSlider2* slider = (zGuiSlider2*)ks->New("zguislider2", "Slider");
    z_assert_as(slider, "slider");
    // The knob's size is added so that the knob can reach the maximum: from 0 to 10 with a knob of
    // 1 the range is 11, and a knob touching the far end starts at 10.
    slider->rangeSize = this->maxValue - this->minValue + this->knobSize;
    slider->visibleRangeStart = this->value - this->minValue;
    slider->visibleRangeSize = this->knobSize;
    slider->dirty = true;
    slider->SetIncrement(this->increment);
    slider->SetHorizontal(true);
    slider->SetSnapToIncrement(false);
    slider->OnShow();
    slider->SetShown(true);
    this->AttachForm(slider, Top, 0.0f);
    this->AttachPos(slider, Left, this->leftWidth);
    // rightWidth is measured from the right, hence the subtraction: widths of 0.2 and 0.1 leave
    // the slider the part from 0.2 to 0.9.
    this->AttachPos(slider, Right, 1.0f - this->rightWidth);
    this->refSlider = slider;

    // The labels take over the slider's height limits so that the three parts line up; their width
    // is left to the attachments, up to 1.0.
    const vector2 minSize(0.0f, slider->GetMinSize().y);
    const vector2 maxSize(1.0f, slider->GetMaxSize().y);
    const vector4 textColor = skin->GetLabelTextColor();
    struct Side
    {
        const char* name;
        const zString* text;
        int align;
        zRef<zGuiTextLabel>* ref;
    };
    const Side sides[] = {
        { "LeftLabel", &this->leftText, this->leftAlign, &this->refLeftLabel },
        { "RightLabel", &this->rightText, this->rightAlign, &this->refRightLabel },
    };
    for (const Side& s : sides)
    {
        zGuiTextLabel* label = (zGuiTextLabel*)ks->New("zguitextlabel", s.name);
        z_assert_as(label, s.ref == &this->refLeftLabel ? "leftLabel" : "rightLabel");
        // The raw format text stands here only until the first OnFrame puts in the value.
        label->SetText(s.text->Get() ? s.text->Get() : "");
        label->SetFont(this->labelFont.Get());
        label->SetAlignment(s.align);
        label->SetColor(textColor);
        label->SetMinSize(minSize);
        label->SetMaxSize(maxSize);
        this->AttachForm(label, Top, 0.0f);
        // The outer edge goes to the form and the inner one to the same fraction as the slider's
        // edge, so label and slider meet without a gap.
        if (s.ref == &this->refLeftLabel)
        {
            this->AttachForm(label, Left, 0.0f);
            this->AttachPos(label, Right, this->leftWidth);
        }
        else
        {
            this->AttachForm(label, Right, 0.0f);
            this->AttachPos(label, Left, 1.0f - this->rightWidth);
        }
        label->OnShow();
        label->SetShown(true);
        *s.ref = label;
    }
    ks->PopCwd();

    // The group takes on the slider's height limits, so a layout around it that applies size
    // limits gives it a fitting height.
    this->minSize.y = slider->GetMinSize().y;
    this->maxSize.y = slider->GetMaxSize().y;
    // SetRect lays out only when the layout is shown, so the new children are placed explicitly
    // for the present rectangle.
    this->UpdateLayout(this->rect);
    gui->RegisterEventListener(this);
}

void
zGuiHoriSliderGroup::OnHide()
{
    zGuiServer::Instance()->UnregisterEventListener(this);
    // OnShow appends its records anew each time, so the old ones must go, or they would pile up
    // and refer to the released widgets.
    this->ClearAttachments();
    if (this->refSlider.isvalid())
    {
        this->refSlider->Release();
    }
    // The assertion expects the release to have destroyed the slider; a further owner still
    // holding it would trip this.
    z_assert_as(!this->refSlider.isvalid(), "!this->refSlider.isvalid()");
    if (this->refLeftLabel.isvalid())
    {
        this->refLeftLabel->Release();
    }
    z_assert_as(!this->refLeftLabel.isvalid(), "!this->refLeftLabel.isvalid()");
    if (this->refRightLabel.isvalid())
    {
        this->refRightLabel->Release();
    }
    z_assert_as(!this->refRightLabel.isvalid(), "!this->refRightLabel.isvalid()");
    zGuiWidget::OnHide();
}

void
zGuiHoriSliderGroup::OnFrame()
{
    if (zGuiSlider2* slider = this->refSlider.get_unsafe())
    {
        // The slider is the source here, so anything written to value alone is overwritten on the
        // next frame; changes have to go through SetValue.
        this->value = this->minValue + slider->visibleRangeStart;
        if (this->refLeftLabel.isvalid())
        {
            this->refLeftLabel->SetText(FormatValue(this->leftText.Get(), this->displayFormat, this->value).Get());
        }
        if (this->refRightLabel.isvalid())
        {
            this->refRightLabel->SetText(FormatValue(this->rightText.Get(), this->displayFormat, this->value).Get());
        }
    }
    zGuiWidget::OnFrame();
}

void
zGuiHoriSliderGroup::OnEvent(const zGuiEvent& event)
{
    zGuiSlider2* slider = this->refSlider.get_unsafe();
    // Only the group's own slider counts. Its event is sent on with the group as the widget, so
    // listeners need not know the slider inside; the widget test also keeps the group from
    // answering its own event.
    if (zGuiEvent::SliderChanged == event.GetType() && slider && event.GetWidget() == slider)
    {
        // listeners read the new position, not the one of the last frame
        this->value = this->minValue + slider->visibleRangeStart;
        zGuiServer::Instance()->PutEvent(zGuiEvent(this, zGuiEvent::SliderChanged));
    }
}
