#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiColorAdjust

    The colour editor form (kernel class "zguicoloradjust", under
    "zguiformlayout"): a colour hexagon, a swatch of the colour and five
    slider groups for brightness, red, green, blue and alpha, kept
    consistent with each other. Every change of the colour raises
    "SliderChanged" of the form. Sizes are given for a 640 x 480 screen
    and scaled to the GUI's display size.
*/
#include "engine/gui/zguiformlayout.h"
#include "engine/mathlib/vector4.h"

class zGuiColorLabel;
class zGuiColorPicker;
class zGuiHoriSliderGroup;

class zGuiColorAdjust : public zGuiFormLayout
{
public:
    enum Mask
    {
        BrightnessBit = 1,
        RedBit = 2,
        GreenBit = 4,
        BlueBit = 8,
        AlphaBit = 16,
    };

    zGuiColorAdjust();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const zGuiEvent& event) override;

    /// for a shown form: colour, brightness from it, every slider
    void SetColor(const vector4& c);
    const vector4& GetColor() const { return this->color; }
    float GetBrightness() const { return this->brightness; }
    void SetBrightness(float b) { this->brightness = b; }
    /// brightness = the largest of red, green and blue
    void BrightnessFromColor();
    /// red, green and blue scaled so that the largest is the brightness
    void ApplyBrightness();
    void UpdateWidgets(int mask);

    zGuiColorPicker* GetPicker() const;
    zGuiColorLabel* GetActiveColor() const;
    /// 0 brightness, 1 red, 2 green, 3 blue, 4 alpha
    zGuiHoriSliderGroup* GetSliderGroup(int index) const;

    /// 640 / display width and 480 / display height
    static vector2 ScreenScale();

protected:
    ~zGuiColorAdjust() override;

    bool ignoreBrightnessEvent;
    bool ignoreRedEvent;
    bool ignoreGreenEvent;
    bool ignoreBlueEvent;
    float brightness;
    vector4 color;
    zRef<zGuiHoriSliderGroup> refBrightnessSlider;
    zRef<zGuiHoriSliderGroup> refRedSlider;
    zRef<zGuiHoriSliderGroup> refGreenSlider;
    zRef<zGuiHoriSliderGroup> refBlueSlider;
    zRef<zGuiHoriSliderGroup> refAlphaSlider;
    zRef<zGuiColorLabel> refActiveColor;
    zRef<zGuiColorPicker> refColorPicker;
};
