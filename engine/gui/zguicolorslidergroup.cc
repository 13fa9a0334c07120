//------------------------------------------------------------------------------
//  zguicolorslidergroup.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguicolorslidergroup.h"

#include <cmath>
#include <cstdio>

#include "engine/gui/zguicoloradjustwindow.h"
#include "engine/gui/zguicolorlabel.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguilabel.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/gui/zguislider2.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/core/debug.h"

// Edits one colour as a base colour times an intensity and keeps the child widgets in step with
// it. SetColor splits a colour into the two parts; OnEvent goes the other way, taking the
// intensity from the slider or the base from the adjustment window, multiplying them into color,
// and then posting the group's own "SliderChanged". Both end in UpdateWidgets, which copes with
// missing children. OnShow creates the children and registers for events, and OnHide undoes this,
// except that the intensity label stays for the next show.
zImplementClass("zguicolorslidergroup", zGuiColorSliderGroup, "zguiformlayout", nullptr)

namespace
{
// The w component is left out of the scaling, so the intensity never changes alpha: base (1, 0.5,
// 0, 1) at 0.5 gives (0.5, 0.25, 0, 1).
vector4
Scaled(const vector4& base, float intensity)
{
    return vector4(base.x * intensity, base.y * intensity, base.z * intensity, base.w);
}

// Does not clear the reference itself: it counts on the object dying with this Release, which
// invalidates the reference. OnHide asserts just that, so nobody else may keep a reference to
// these children.
template <class T>
void
ReleaseChild(zRef<T>& ref)
{
    if (ref.isvalid())
    {
        ref->Release();
    }
}
} // namespace

//------------------------------------------------------------------------------
zGuiColorSliderGroup::zGuiColorSliderGroup() :
    labelFont("GuiSmall"),
    textLabelWidth(0.1f),
    intensityLabelWidth(0.1f),
    maxIntensity(1.0f),
    increment(0.01f),
    intensity(1.0f),
    baseColor(1.0f, 1.0f, 1.0f, 1.0f),
    color(1.0f, 1.0f, 1.0f, 1.0f)
{
    // No child exists yet, so UpdateWidgets finds nothing to update here.
    this->SetColor(vector4(1.0f, 1.0f, 1.0f, 1.0f));
}

zGuiColorSliderGroup::~zGuiColorSliderGroup() = default;

zGuiSlider2*
zGuiColorSliderGroup::GetSlider() const
{
    return this->refSlider.get_unsafe();
}

zGuiColorLabel*
zGuiColorSliderGroup::GetColorLabel() const
{
    return this->refColorLabel.get_unsafe();
}

zGuiTextLabel*
zGuiColorSliderGroup::GetIntensityLabel() const
{
    return this->refIntensityLabel.get_unsafe();
}

zGuiColorAdjustWindow*
zGuiColorSliderGroup::GetColorAdjustWindow() const
{
    return this->refColorAdjustWindow.get_unsafe();
}

vector4
zGuiColorSliderGroup::NormalizeColor(const vector4& c)
{
    float m = std::fmax(c.x, std::fmax(c.y, c.z));
    // Keeps black from dividing by zero: the divisor becomes 0.0001, and 0 times 10000 is still 0,
    // so black has a black base. As an ordinary case, (2, 1, 0.5, 0) becomes (1, 0.5, 0.25, 0).
    if (m > -0.0001f && m < 0.0001f)
    {
        m = 0.0001f;
    }
    const float k = 1.0f / m;
    return vector4(c.x * k, c.y * k, c.z * k, c.w);
}

/// the swatch shows the hue alone: a fog colour's unused w of 0 would hide it
static vector4
Opaque(const vector4& c)
{
    return vector4(c.x, c.y, c.z, 1.0f);
}

void
zGuiColorSliderGroup::SetColor(const vector4& c)
{
    this->color = c;
    // Not clamped to maxIntensity: (3, 1.5, 0) gives intensity 3 and base (1, 0.5, 0) whatever the
    // slider's range is.
    this->intensity = std::fmax(c.x, std::fmax(c.y, c.z));
    this->baseColor = NormalizeColor(c);
    this->UpdateWidgets();
}

void
zGuiColorSliderGroup::UpdateWidgets()
{
    if (zGuiSlider2* slider = this->refSlider.get_unsafe())
    {
        // The slider's start position is the intensity itself, without conversion. After a change
        // that came from the slider both are equal, so it is not marked dirty again.
        if (slider->visibleRangeStart != this->intensity)
        {
            slider->visibleRangeStart = this->intensity;
            slider->dirty = true;
        }
    }
    if (zGuiColorLabel* swatch = this->refColorLabel.get_unsafe())
    {
        swatch->SetColor(Opaque(this->color));
    }
    // The intensity label outlives a hide, so its own reference does not tell whether the group is
    // shown; the text label, released in OnHide, does.
    if (this->refTextLabel.isvalid() && this->refIntensityLabel.isvalid())
    {
        char buf[128];
        snprintf(buf, sizeof(buf), "%.2f", (double)this->intensity);
        this->refIntensityLabel->SetText(buf);
    }
}

//------------------------------------------------------------------------------
void
zGuiColorSliderGroup::OnShow()
{
    zGuiServer* gui = zGuiServer::Instance();
    zGuiSkin* skin = gui->GetSkin();
    // A skin must be set before the group is shown, as the label colour comes from it.
    z_assert_as(skin, "skin");
    zGuiWidget::OnShow();
    zKernelServer* ks = zKernelServer::Instance();
    // Makes the group the parent of everything New creates by a bare name below; PopCwd must
    // follow on every path.
    ks->PushCwd(this);

    zGuiSlider2* slider = (zGuiSlider2*)ks->New("zguislider2", "Slider");
    z_assert_as(slider, "slider");
    // The range is a tenth longer than the maximum to make room for the visible part. With
    // maxIntensity 1 the range is 1.1 and the visible part 0.1, so a start of 1.0 just fits.
    slider->rangeSize = this->maxIntensity + this->maxIntensity * 0.1f;
    slider->visibleRangeStart = this->intensity;
    slider->visibleRangeSize = this->maxIntensity * 0.1f;
    slider->dirty = true;
    slider->SetHorizontal(true);
    slider->SetIncrement(this->increment);
    slider->OnShow();
    slider->SetShown(true);
    this->AttachForm(slider, Top, 0.0f);
    this->AttachPos(slider, Left, this->textLabelWidth);
    // With both label widths at 0.1 the row is split into text 0 to 0.1, slider 0.1 to 0.8,
    // read-out 0.8 to 0.9 and swatch 0.9 to 1.
    this->AttachPos(slider, Right, 0.9f - this->intensityLabelWidth);
    this->refSlider = slider;

    // The labels and the swatch take the slider's height limits, so the row has one height, while
    // their width is left to the attachments.
    const vector2 minSize(0.0f, slider->GetMinSize().y);
    const vector2 maxSize(1.0f, slider->GetMaxSize().y);
    const vector4 textColor = skin->GetLabelTextColor();

    zGuiTextLabel* textLabel = (zGuiTextLabel*)ks->New("zguitextlabel", "TextLabel");
    z_assert_as(textLabel, "textLabel");
    textLabel->SetText(this->labelText.Get() ? this->labelText.Get() : "");
    textLabel->SetFont(this->labelFont.Get());
    textLabel->SetAlignment(zGuiTextLabel::Right);
    textLabel->SetColor(textColor);
    textLabel->SetMinSize(minSize);
    textLabel->SetMaxSize(maxSize);
    this->AttachForm(textLabel, Top, 0.0f);
    this->AttachPos(textLabel, Left, 0.0f);
    this->AttachPos(textLabel, Right, this->textLabelWidth);
    textLabel->OnShow();
    textLabel->SetShown(true);
    this->refTextLabel = textLabel;

    // kept across hides: New finds the one of the last show
    zGuiTextLabel* intensityLabel = (zGuiTextLabel*)ks->New("zguitextlabel", "IntensityLabel");
    // A placeholder; UpdateWidgets at the end of OnShow writes the real value.
    intensityLabel->SetText("0.00");
    intensityLabel->SetFont(this->labelFont.Get());
    intensityLabel->SetAlignment(zGuiTextLabel::Left);
    intensityLabel->SetColor(textColor);
    intensityLabel->SetMinSize(minSize);
    intensityLabel->SetMaxSize(maxSize);
    this->AttachForm(intensityLabel, Top, 0.0f);
    this->AttachPos(intensityLabel, Left, 0.9f - this->intensityLabelWidth);
    this->AttachPos(intensityLabel, Right, 0.9f);
    // A label kept from an earlier show may still be shown, and then OnShow must not run on it a
    // second time.
    if (!intensityLabel->IsShown())
    {
        intensityLabel->OnShow();
        intensityLabel->SetShown(true);
    }
    this->refIntensityLabel = intensityLabel;

    zGuiColorLabel* swatch = (zGuiColorLabel*)ks->New("zguicolorlabel", "ColorLabel");
    z_assert_as(swatch, "colorLabel");
    swatch->SetColor(Opaque(this->color));
    swatch->SetMinSize(minSize);
    swatch->SetMaxSize(maxSize);
    this->AttachForm(swatch, Top, 0.0f);
    this->AttachPos(swatch, Left, 0.9f);
    this->AttachPos(swatch, Right, 1.0f);
    swatch->OnShow();
    swatch->SetShown(true);
    this->refColorLabel = swatch;

    ks->PopCwd();
    // The group is as high as its slider, so an outer layout treats it as a single row.
    this->minSize = slider->GetMinSize();
    this->maxSize = slider->GetMaxSize();
    // Needs all attachments above to be in place.
    this->UpdateLayout(this->rect);
    gui->RegisterEventListener(this);
    this->UpdateWidgets();
}

void
zGuiColorSliderGroup::OnHide()
{
    // Comes first, so that no event reaches the group while its children go away.
    zGuiServer::Instance()->UnregisterEventListener(this);
    // The attachments refer to the children, so they are dropped before the children are released.
    this->ClearAttachments();
    ReleaseChild(this->refTextLabel);
    z_assert_as(!this->refTextLabel.isvalid(), "!this->refTextLabel.isvalid()");
    ReleaseChild(this->refSlider);
    z_assert_as(!this->refSlider.isvalid(), "!this->refSlider.isvalid()");
    ReleaseChild(this->refColorLabel);
    z_assert_as(!this->refColorLabel.isvalid(), "!this->refColorLabel.isvalid()");
    if (this->refColorAdjustWindow.isvalid())
    {
        zGuiColorAdjustWindow* w = this->refColorAdjustWindow.get();
        // The adjustment window closes together with the group; one that is already hidden is only
        // released.
        if (w->IsShown())
        {
            w->OnHide();
            w->SetShown(false);
        }
        w->Release();
    }
    z_assert_as(!this->refColorAdjustWindow.isvalid(), "!this->refColorAdjustWindow.isvalid()");
    zGuiWidget::OnHide();
}

void
zGuiColorSliderGroup::OnEvent(const zGuiEvent& event)
{
    zGuiWidget* w = event.GetWidget();
    const int type = event.GetType();
    bool changed = false;
    // Any of the three may be null here, the window whenever none is open, so each branch tests
    // its pointer before comparing.
    zGuiSlider2* slider = this->refSlider.get_unsafe();
    zGuiColorLabel* swatch = this->refColorLabel.get_unsafe();
    zGuiColorAdjustWindow* adjust = this->refColorAdjustWindow.get_unsafe();
    if (w && slider && w == slider && zGuiEvent::SliderChanged == type)
    {
        this->intensity = slider->visibleRangeStart;
        this->color = Scaled(this->baseColor, this->intensity);
        changed = true;
    }
    else if (w && swatch && w == swatch && zGuiEvent::ButtonDown == type && !adjust)
    {
        // Reached only while no window is referenced, so one group never has two open.
        zGuiColorAdjustWindow* win =
            (zGuiColorAdjustWindow*)zGuiServer::Instance()->NewWindow("zguicoloradjustwindow", false);
        win->OnShow();
        win->SetShown(true);
        // Comes after OnShow because the window takes a colour only while shown. It gets the base
        // colour, not the scaled one, as the intensity stays with the slider.
        win->SetColor(this->baseColor);
        this->refColorAdjustWindow = win;
    }
    else if (w && adjust && w == adjust && zGuiEvent::SliderChanged == type && adjust->IsShown())
    {
        // Only the base is replaced and the intensity stays: a new base (0, 1, 0) at intensity 2
        // gives (0, 2, 0).
        this->baseColor = adjust->GetColor();
        this->color = Scaled(this->baseColor, this->intensity);
        changed = true;
    }
    zGuiWidget::OnEvent(event);
    if (changed)
    {
        // Sent after color is updated, so a listener that calls GetColor gets the new value.
        // SetColor sends no such event.
        zGuiServer::Instance()->PutEvent(zGuiEvent(this, zGuiEvent::SliderChanged));
        this->UpdateWidgets();
    }
}
