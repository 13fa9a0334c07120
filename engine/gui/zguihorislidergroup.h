#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiHoriSliderGroup

    A horizontal slider between two text labels (kernel class
    "zguihorislidergroup", under "zguiformlayout"). The labels show the
    value through printf-style formats: the value goes in as an integer
    (display format Int, truncated toward zero) or as a double (Float). A
    format is checked before use: one conversion that suits the display
    format takes the value, anything else ("%s", "%n", a second value
    conversion, a conversion of the other kind) stays text as written.
    Data texts that should show a literal "%" go through EscapeFormat.

    The parts are built on show and released on hide; the settings are
    read at show. A change of the slider is passed on as a "SliderChanged"
    of the group, and the group's value already holds the new position
    when it does.
*/
#include "engine/gui/zguiformlayout.h"

class zGuiSlider2;
class zGuiTextLabel;

class zGuiHoriSliderGroup : public zGuiFormLayout
{
public:
    enum DisplayFormat
    {
        Int = 0,
        Float = 1,
    };

    zGuiHoriSliderGroup();

    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;
    void OnEvent(const zGuiEvent& event) override;
    virtual void SetLeftTextAlignment(int a) { this->leftAlign = a; }
    virtual void SetRightTextAlignment(int a) { this->rightAlign = a; }
    /// null while hidden
    virtual zGuiSlider2* GetSlider() const;

    void SetLabelFont(const char* s) { this->labelFont = s ? s : ""; }
    void SetLeftText(const char* s) { this->leftText = s ? s : ""; }
    const char* GetLeftText() const { return this->leftText.Get(); }
    void SetRightText(const char* s) { this->rightText = s ? s : ""; }
    const char* GetRightText() const { return this->rightText.Get(); }
    void SetDisplayFormat(int f) { this->displayFormat = f; }
    void SetLeftWidth(float f) { this->leftWidth = f; }
    void SetRightWidth(float f) { this->rightWidth = f; }
    void SetMinValue(float f) { this->minValue = f; }
    float GetMinValue() const { return this->minValue; }
    void SetMaxValue(float f) { this->maxValue = f; }
    float GetMaxValue() const { return this->maxValue; }
    void SetKnobSize(float f) { this->knobSize = f; }
    void SetIncrement(float f) { this->increment = f; }
    /// while shown the knob moves too, and the slider reports it next frame
    void SetValue(float v);
    float GetValue() const { return this->value; }
    zGuiTextLabel* GetLeftLabel() const;
    zGuiTextLabel* GetRightLabel() const;

    /// the label text for a format and value: see the class comment
    static zString FormatValue(const char* format, int displayFormat, float value);
    /// every "%" doubled, so the text shows as written
    static zString EscapeFormat(const char* text);

protected:
    ~zGuiHoriSliderGroup() override;

    zString labelFont;
    zString leftText;
    zString rightText;
    int displayFormat;
    float leftWidth;
    float rightWidth;
    float minValue;
    float maxValue;
    float value;
    float knobSize;
    float increment;
    int leftAlign;
    int rightAlign;
    zRef<zGuiTextLabel> refLeftLabel;
    zRef<zGuiTextLabel> refRightLabel;
    zRef<zGuiSlider2> refSlider;
};
