//------------------------------------------------------------------------------
//  zguicoloradjust.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguicoloradjust.h"

#include <cmath>
#include <cstdio>

#include "engine/gfx2/zfont2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gui/zguicolorlabel.h"
#include "engine/gui/zguicolorpicker.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguihorislidergroup.h"
#include "engine/gui/zguiserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/resource/zresourceserver.h"
#include "foundation/core/debug.h"

zImplementClass("zguicoloradjust", zGuiColorAdjust, "zguiformlayout", nullptr)

namespace
{
/// 1/255 as float: the least brightness that turns black into grey
const float MinBrightness = 0.003921569f;

float
MaxRgb(const vector4& c)
{
    return std::fmax(c.x, std::fmax(c.y, c.z));
}

/// a slider value that is not just the echo of the value the form set
bool
Differs(float a, float b)
{
    return std::fabs(a - b) > 1e-6f;
}
} // namespace

//------------------------------------------------------------------------------
zGuiColorAdjust::zGuiColorAdjust() :
    ignoreBrightnessEvent(false),
    ignoreRedEvent(false),
    ignoreGreenEvent(false),
    ignoreBlueEvent(false),
    brightness(1.0f),
    color(1.0f, 1.0f, 1.0f, 1.0f)
{
}

zGuiColorAdjust::~zGuiColorAdjust() = default;

vector2
zGuiColorAdjust::ScreenScale()
{
    const vector2& d = zGuiServer::Instance()->GetDisplaySize();
    return vector2(d.x > 0.0f ? 640.0f / d.x : 1.0f, d.y > 0.0f ? 480.0f / d.y : 1.0f);
}

zGuiColorPicker*
zGuiColorAdjust::GetPicker() const
{
    return this->refColorPicker.get_unsafe();
}

zGuiColorLabel*
zGuiColorAdjust::GetActiveColor() const
{
    return this->refActiveColor.get_unsafe();
}

zGuiHoriSliderGroup*
zGuiColorAdjust::GetSliderGroup(int index) const
{
    const zRef<zGuiHoriSliderGroup>* refs[] = { &this->refBrightnessSlider, &this->refRedSlider,
                                                &this->refGreenSlider, &this->refBlueSlider, &this->refAlphaSlider };
    z_assert(index >= 0 && index < 5);
    return refs[index]->get_unsafe();
}

/// the widest of the texts in the slider groups' font, in screen units; 0 without that font
static float
WidestText(const char* const* texts, int n)
{
    zResource* font = zResourceServer::HasInstance() ? zResourceServer::Instance()->FindResource("GuiSmall", zResource::Font) : 0;
    if (!font || !zGfxServer2::HasInstance())
    {
        return 0.0f;
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    zRef<zFont2> previous;
    previous = gfx->GetFont();
    gfx->SetFont(static_cast<zFont2*>(font));
    float w = 0.0f;
    for (int i = 0; i < n; i++)
    {
        w = std::fmax(w, gfx->GetTextExtent(texts[i]).x);
    }
    gfx->SetFont(previous.get_unsafe());
    return w;
}

//------------------------------------------------------------------------------
void
zGuiColorAdjust::OnShow()
{
    zGuiWidget::OnShow();
    zKernelServer* ks = zKernelServer::Instance();
    ks->PushCwd(this);

    const vector2 scale = ScreenScale();
    const float sx = scale.x;
    const float sy = scale.y;
    const float g = (zGuiServer::Instance()->GetDisplaySize().x / 640.0f - 1.0f) / 4.0f + 1.0f;
    const float bx = 0.01f * sx;
    const float by = 0.01f * sy;
    // fixed on the first show of the run, as the labels around it
    static const vector2 swatchSize(0.06f * sx, 0.292f * sy);
    // the labels' shares of a slider group, widened where the texts need more: the
    // window keeps its 256 pixels, which the shares leave too narrow for "Brightness"
    // and "1.00" at 1024 pixels across
    const float groupWidth = 0.37f * sx - 0.01f;
    const char* const leftTexts[] = { "Brightness", "Red", "Green", "Blue", "Alpha" };
    const char* const rightTexts[] = { "0.00", "1.00" };
    // a text label insets its text by 0.005 on either side
    const float leftShare = std::fmax(0.25f * g, (WidestText(leftTexts, 5) + 0.012f) / groupWidth);
    const float rightShare = std::fmax(0.12f * g, (WidestText(rightTexts, 2) + 0.012f) / groupWidth);

    zGuiColorPicker* picker = (zGuiColorPicker*)ks->New("zguicolorpicker", "ColorPicker");
    z_assert_as(picker, "colorPicker");
    picker->brightness = this->brightness;
    this->AttachForm(picker, Top, 2.0f * by);
    this->AttachForm(picker, Right, 2.85f * bx);
    picker->OnShow();
    picker->SetShown(true);
    this->refColorPicker = picker;

    auto newSlider = [&](const char* name, const char* text) {
        zGuiHoriSliderGroup* s = (zGuiHoriSliderGroup*)ks->New("zguihorislidergroup", name);
        z_assert_as(s, "slider");
        s->SetLeftText(text);
        // a float read-out until the owner's first update
        s->SetRightText("%.2f");
        s->SetMinValue(0.0f);
        s->SetMaxValue(1.0f);
        s->SetValue(1.0f);
        s->SetKnobSize(0.1f);
        s->SetIncrement(0.01f);
        s->SetLeftWidth(leftShare);
        s->SetRightWidth(rightShare);
        s->SetDisplayFormat(zGuiHoriSliderGroup::Float);
        return s;
    };
    auto showSlider = [&](zGuiHoriSliderGroup* s, zGuiWidget* above, float gap, zRef<zGuiHoriSliderGroup>& ref) {
        this->AttachWidget(s, Top, above, gap);
        this->AttachForm(s, Left, bx);
        this->AttachForm(s, Right, bx);
        s->OnShow();
        s->SetShown(true);
        ref = s;
    };

    zGuiHoriSliderGroup* bright = newSlider("BrignessSlider", "Brightness");
    showSlider(bright, picker, 3.0f * by, this->refBrightnessSlider);

    zGuiColorLabel* active = (zGuiColorLabel*)ks->New("zguicolorlabel", "ActiveColor");
    z_assert_as(active, "activeColor");
    active->SetColor(this->color);
    active->SetMinSize(swatchSize);
    active->SetMaxSize(swatchSize);
    active->SetRect(zGuiRect(0.0f, 0.0f, swatchSize.x, swatchSize.y));
    this->AttachWidget(active, Right, picker, 0.5f * bx);
    this->AttachForm(active, Left, bx);
    this->AttachForm(active, Top, 2.75f * by);
    active->OnShow();
    active->SetShown(true);
    this->refActiveColor = active;

    zGuiHoriSliderGroup* red = newSlider("RedSlider", "Red");
    showSlider(red, bright, 2.55f * by, this->refRedSlider);
    zGuiHoriSliderGroup* green = newSlider("GreenSlider", "Green");
    showSlider(green, red, 1.5f * by, this->refGreenSlider);
    zGuiHoriSliderGroup* blue = newSlider("BlueSlider", "Blue");
    showSlider(blue, green, 1.5f * by, this->refBlueSlider);
    zGuiHoriSliderGroup* alphaSlider = newSlider("AlphaSlider", "Alpha");
    showSlider(alphaSlider, blue, 1.5f * by, this->refAlphaSlider);

    ks->PopCwd();
    this->UpdateLayout(this->rect);
    zGuiServer::Instance()->RegisterEventListener(this);
}

void
zGuiColorAdjust::OnHide()
{
    zGuiServer::Instance()->UnregisterEventListener(this);
    zGuiWidget* order[] = { this->refAlphaSlider.get(),  this->refBlueSlider.get(),
                            this->refBrightnessSlider.get(), this->refActiveColor.get(),
                            this->refGreenSlider.get(),  this->refRedSlider.get(),
                            this->refColorPicker.get() };
    // hidden first, so the slider groups leave the listener list
    for (zGuiWidget* w : order)
    {
        if (w->IsShown())
        {
            w->OnHide();
            w->SetShown(false);
        }
    }
    this->refAlphaSlider->Release();
    this->refBlueSlider->Release();
    this->refBrightnessSlider->Release();
    this->refActiveColor->Release();
    this->refGreenSlider->Release();
    this->refRedSlider->Release();
    this->refColorPicker->Release();
    this->ClearAttachments();
    zGuiWidget::OnHide();
}

//------------------------------------------------------------------------------
void
zGuiColorAdjust::SetColor(const vector4& c)
{
    this->color = c;
    this->BrightnessFromColor();
    this->UpdateWidgets(BrightnessBit | RedBit | GreenBit | BlueBit | AlphaBit);
}

void
zGuiColorAdjust::BrightnessFromColor()
{
    this->brightness = MaxRgb(this->color);
    this->ignoreBrightnessEvent = true;
    this->ignoreRedEvent = false;
    this->ignoreGreenEvent = false;
    this->ignoreBlueEvent = false;
}

void
zGuiColorAdjust::ApplyBrightness()
{
    const float m = MaxRgb(this->color);
    float k = 0.0f;
    if (0.0f == m)
    {
        if (this->brightness > MinBrightness)
        {
            this->color.x = this->color.y = this->color.z = MinBrightness;
            k = 1.0f / MinBrightness;
        }
    }
    else
    {
        k = 1.0f / m;
    }
    this->color.x = this->brightness * this->color.x * k;
    this->color.y = this->brightness * this->color.y * k;
    this->color.z = this->brightness * this->color.z * k;
    this->ignoreRedEvent = true;
    this->ignoreGreenEvent = true;
    this->ignoreBlueEvent = true;
    this->ignoreBrightnessEvent = false;
}

void
zGuiColorAdjust::UpdateWidgets(int mask)
{
    zGuiColorPicker* picker = this->refColorPicker.get();
    picker->brightness = this->brightness;
    picker->alpha = this->color.w;
    this->refActiveColor->SetColor(this->color);
    const float values[5] = { this->brightness, this->color.x, this->color.y, this->color.z, this->color.w };
    for (int i = 0; i < 5; i++)
    {
        zGuiHoriSliderGroup* s = this->GetSliderGroup(i);
        z_assert2(s, "Null pointer access through zRef!");
        if (mask & (1 << i))
        {
            s->SetValue(values[i]);
        }
        char buf[128];
        snprintf(buf, sizeof(buf), "%.2f", (double)values[i]);
        s->SetRightText(zGuiHoriSliderGroup::EscapeFormat(buf).Get());
    }
}

//------------------------------------------------------------------------------
void
zGuiColorAdjust::OnEvent(const zGuiEvent& event)
{
    bool changed = false;
    zGuiWidget* w = event.GetWidget();
    if (w && zGuiEvent::SliderChanged == event.GetType())
    {
        if (w == this->refColorPicker.get_unsafe())
        {
            this->color = this->refColorPicker->color;
            this->UpdateWidgets(31);
            changed = true;
        }
        else if (w == this->refBrightnessSlider.get_unsafe())
        {
            // an echo of a value the form set is dropped once; a moved slider always counts
            const float v = this->refBrightnessSlider->GetValue();
            const bool echo = this->ignoreBrightnessEvent && !Differs(v, this->brightness);
            this->ignoreBrightnessEvent = false;
            if (!echo && Differs(v, this->brightness))
            {
                this->brightness = v;
                this->ApplyBrightness();
                this->UpdateWidgets(30);
                changed = true;
            }
        }
        else
        {
            struct Component
            {
                zRef<zGuiHoriSliderGroup>* ref;
                bool* ignore;
                float* value;
                int mask;
            };
            Component comps[] = {
                { &this->refRedSlider, &this->ignoreRedEvent, &this->color.x, 29 },
                { &this->refGreenSlider, &this->ignoreGreenEvent, &this->color.y, 27 },
                { &this->refBlueSlider, &this->ignoreBlueEvent, &this->color.z, 23 },
            };
            bool found = false;
            for (Component& c : comps)
            {
                if (w != c.ref->get_unsafe())
                {
                    continue;
                }
                found = true;
                const float v = (*c.ref)->GetValue();
                const bool echo = *c.ignore && !Differs(v, *c.value);
                *c.ignore = false;
                if (!echo && Differs(v, *c.value))
                {
                    *c.value = v;
                    this->BrightnessFromColor();
                    this->UpdateWidgets(c.mask);
                    changed = true;
                }
                break;
            }
            if (!found && w == this->refAlphaSlider.get_unsafe() &&
                Differs(this->refAlphaSlider->GetValue(), this->color.w))
            {
                this->color.w = this->refAlphaSlider->GetValue();
                this->UpdateWidgets(15);
                changed = true;
            }
        }
    }
    zGuiWidget::OnEvent(event);
    if (changed)
    {
        zGuiServer::Instance()->PutEvent(zGuiEvent(this, zGuiEvent::SliderChanged));
    }
}
