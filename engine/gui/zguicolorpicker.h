#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiColorPicker

    A colour hexagon (kernel class "zguicolorpicker", under "zguiwidget")
    drawn with the skin brush "colorhex": a press or a drag inside the
    hexagon picks a fully saturated hue, mixed toward white at the centre,
    times the brightness, and raises "SliderChanged". Points beyond the
    slanted edges are not inside.
*/
#include "engine/gui/zguiwidget.h"
#include "engine/mathlib/vector4.h"

class zGuiColorPicker : public zGuiWidget
{
public:
    zGuiColorPicker();

    bool Render() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool OnButtonUp(const vector2& mousePos) override;
    void OnShow() override;
    bool Inside(const vector2& mousePos) override;

    /// the colour at a screen point, into color
    void PickColor(const vector2& p);
    /// the hue at a point normalised to the hexagon's rectangle
    vector4 HexColorAt(const vector2& w) const;
    /// one component's ramp over the hexagon
    static float ComponentRamp(const vector2& p);

    /// the picked colour, scaled by the brightness, alpha from alpha
    vector4 color;
    float brightness;
    float alpha;
    /// height to width of the hexagon image
    float aspect;

protected:
    ~zGuiColorPicker() override;

    bool pressed;
};
