#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiColorAdjustWindow

    The window "Color Adjustment" (kernel class "zguicoloradjustwindow",
    under "zguiclientwindow") around one colour editor form, 256 x 312
    pixels at the top left, not resizable; passes the form's changes on
    as its own "SliderChanged".
*/
#include "engine/gui/zguiclientwindow.h"
#include "engine/mathlib/vector4.h"

class zGuiColorAdjust;

class zGuiColorAdjustWindow : public zGuiClientWindow
{
public:
    zGuiColorAdjustWindow() = default;

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const zGuiEvent& event) override;

    /// the window must be shown
    void SetColor(const vector4& c);
    const vector4& GetColor() const;
    zGuiColorAdjust* GetColorAdjust() const { return this->refColorAdjust.get_unsafe(); }

protected:
    ~zGuiColorAdjustWindow() override;

    zRef<zGuiColorAdjust> refColorAdjust;
};
