#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiColorSliderGroup

    A colour setting (kernel class "zguicolorslidergroup", under
    "zguiformlayout"): a text label, an intensity slider, the intensity
    read-out and a colour swatch. The colour is kept as an intensity (the
    largest of red, green and blue) times a base colour; the slider
    changes the intensity, and a press on the swatch opens a colour
    adjustment window that changes the base colour. Every change is
    passed on as a "SliderChanged" of the group.
*/
#include "engine/gui/zguiformlayout.h"
#include "engine/mathlib/vector4.h"

class zGuiColorAdjustWindow;
class zGuiColorLabel;
class zGuiSlider2;
class zGuiTextLabel;

class zGuiColorSliderGroup : public zGuiFormLayout
{
public:
    zGuiColorSliderGroup();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const zGuiEvent& event) override;

    /// colour, intensity and base colour, then the widgets
    void SetColor(const vector4& c);
    const vector4& GetColor() const { return this->color; }
    float GetIntensity() const { return this->intensity; }
    const vector4& GetBaseColor() const { return this->baseColor; }
    void SetLabelText(const char* s) { this->labelText = s ? s : ""; }
    const char* GetLabelText() const { return this->labelText.Get(); }
    const char* GetLabelFont() const { return this->labelFont.Get(); }
    void SetTextLabelWidth(float f) { this->textLabelWidth = f; }
    void SetMaxIntensity(float f) { this->maxIntensity = f; }

    zGuiSlider2* GetSlider() const;
    zGuiColorLabel* GetColorLabel() const;
    zGuiTextLabel* GetIntensityLabel() const;
    /// the open colour adjustment window, or null
    zGuiColorAdjustWindow* GetColorAdjustWindow() const;

    /// red, green and blue divided by the largest of them (at least 0.0001 in size), alpha kept
    static vector4 NormalizeColor(const vector4& c);

protected:
    ~zGuiColorSliderGroup() override;
    void UpdateWidgets();

    zString labelFont;
    zString labelText;
    float textLabelWidth;
    float intensityLabelWidth;
    float maxIntensity;
    float increment;
    float intensity;
    vector4 baseColor;
    vector4 color;
    zRef<zGuiTextLabel> refTextLabel;
    zRef<zGuiSlider2> refSlider;
    zRef<zGuiTextLabel> refIntensityLabel;
    zRef<zGuiColorLabel> refColorLabel;
    zRef<zGuiColorAdjustWindow> refColorAdjustWindow;
};
