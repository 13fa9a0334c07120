//------------------------------------------------------------------------------
//  zguicolorpicker.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguicolorpicker.h"

#include <cmath>

#include "engine/gfx2/ztexture2.h"
#include "engine/gui/zguibrush.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiserver.h"
#include "engine/kernel/zclasspackage.h"
#include "foundation/core/debug.h"

// Turns mouse positions over the hexagon image into colours. The mouse handlers test the point
// with Inside and hand it to PickColor, which normalises it and lets HexColorAt build red, green
// and blue from three turns of one ramp. The flag pressed links the handlers: a press sets it,
// moves pick only while it is set, and a release clears it. Press and drag also queue
// "SliderChanged", while the release updates the colour without an event of its own.
zImplementClass("zguicolorpicker", zGuiColorPicker, "zguiwidget", nullptr)

namespace
{
/// the float nearest 2 pi / 3
const float Third = 2.0943952f;
/// how far the picked area reaches past the hexagon's rectangle, so its corners are saturated
const float Margin = 0.1f;
} // namespace

zGuiColorPicker::zGuiColorPicker() :
    color(1.0f, 1.0f, 1.0f, 1.0f),
    brightness(1.0f),
    alpha(1.0f),
    aspect(141.0f / 170.0f),
    pressed(false)
{
}

zGuiColorPicker::~zGuiColorPicker() = default;

void
zGuiColorPicker::OnShow()
{
    const vector2 s = zGuiServer::Instance()->ComputeScreenSpaceBrushSize("colorhex");
    this->SetDefaultBrush("colorhex");
    // Equal minimum and maximum sizes pin the widget to the brush's size, so a layout cannot
    // stretch the hexagon.
    this->SetMinSize(s);
    this->SetMaxSize(s);
    zGuiWidget::OnShow();
}

//------------------------------------------------------------------------------
bool
zGuiColorPicker::Inside(const vector2& p)
{
    if (!this->shown)
    {
        return false;
    }
    const zGuiRect s = this->GetScreenSpaceRect();
    const float x0 = s.left + this->clickBorder.x;
    const float y0 = s.top + this->clickBorder.y;
    const float x1 = s.right - this->clickBorder.x;
    const float y1 = s.bottom - this->clickBorder.y;
    // The last two tests reject a rectangle that clickBorder has used up, which also keeps the
    // divisions below from dividing by zero.
    if (p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1 || x1 <= x0 || y1 <= y0)
    {
        return false;
    }
    const float u = (p.x - x0) / (x1 - x0);
    const float v = (p.y - y0) / (y1 - y0);
    // The slope of the slanted edges in normalised space: tan(120 degrees) is about -1.732,
    // divided by 141/170 gives about -2.088. The four lines meet in the corners (0, 0.5) and (1,
    // 0.5). The point (0.1, 0.1) is outside, since the first line demands v above -0.209 + 0.5 =
    // 0.291; (0.5, 0.1) passes all four.
    const float k = std::tan(Third) / this->aspect;
    return (v > k * u + 0.5f) && (v < -k * u + 0.5f) && (v > -k * u + 0.5f + k) && (v < k * u + 0.5f - k);
}

float
zGuiColorPicker::ComponentRamp(const vector2& p)
{
    const float x = std::fmin(std::fmax(p.x, 0.0f), 1.0f);
    const float y = std::fmin(std::fmax(p.y, 0.0f), 1.0f);
    // The ramp rises from left to right and starts later away from the middle row: (0, 0.5) gives
    // 0, (0.25, 0.5) gives 0.5, the centre and everything right of it in that row give 1, and
    // (0.5, 0) gives t = 0.25, so 0.5.
    const float t = x - 0.5f * std::fabs(y - 0.5f);
    if (t < 0.0f)
    {
        return 0.0f;
    }
    if (t > 0.5f)
    {
        return 1.0f;
    }
    return t / 0.5f;
}

vector4
zGuiColorPicker::HexColorAt(const vector2& w0) const
{
    const float c = std::cos(Third);
    const float s = std::sin(Third);
    float comp[3];
    vector2 w = w0;
    for (int i = 0; i < 3; i++)
    {
        // The turns add up: red uses the point itself, green the point turned by 120 degrees, blue
        // by 240. The right corner (1, 0.5) gives 1, 0, 0, so red; the left corner (0, 0.5) gives
        // 0, 1, 1, so cyan; the centre stays put and gives white.
        if (i > 0)
        {
            // turn the point a third about the hexagon's centre, in undistorted space
            const float qx = w.x - 0.5f;
            const float qy = (w.y - 0.5f) * this->aspect;
            const float rx = c * qx - s * qy;
            const float ry = s * qx + c * qy;
            w = vector2(rx + 0.5f, ry / this->aspect + 0.5f);
        }
        comp[i] = ComponentRamp(w);
    }
    // Dividing by the largest component lifts it to 1, so brightness alone decides how dark the
    // result is. The test below keeps a zero maximum out of the division.
    const float m = std::fmax(comp[0], std::fmax(comp[1], comp[2]));
    if (m <= 0.0f)
    {
        return vector4(1.0f, 1.0f, 1.0f, 1.0f);
    }
    return vector4(comp[0] / m, comp[1] / m, comp[2] / m, 1.0f);
}

void
zGuiColorPicker::PickColor(const vector2& p)
{
    const zGuiRect s = this->GetScreenSpaceRect();
    const float x0 = s.left + this->clickBorder.x;
    const float y0 = s.top + this->clickBorder.y;
    const float x1 = s.right - this->clickBorder.x;
    const float y1 = s.bottom - this->clickBorder.y;
    // A rectangle without width or height counts as a hit on the centre, which is white.
    const float tu = (x1 > x0) ? (p.x - x0) / (x1 - x0) : 0.5f;
    const float tv = (y1 > y0) ? (p.y - y0) / (y1 - y0) : 0.5f;
    // Stretches 0..1 to -0.05..1.05 about the centre: 0.5 stays 0.5 and 1 becomes 1.05.
    // ComponentRamp clamps what lies beyond the rectangle.
    const vector2 w((1.0f + Margin) * tu - 0.5f * Margin, (1.0f + Margin) * tv - 0.5f * Margin);
    const vector4 c = this->HexColorAt(w);
    this->color = vector4(c.x * this->brightness, c.y * this->brightness, c.z * this->brightness, this->alpha);
}

//------------------------------------------------------------------------------
bool
zGuiColorPicker::OnButtonDown(const vector2& p)
{
    if (!this->Inside(p))
    {
        return false;
    }
    // A repeated press without a release neither picks nor raises an event again, but is still
    // passed to the base class and reported as handled.
    if (!this->pressed)
    {
        this->pressed = true;
        this->PickColor(p);
        this->PutEvent(zGuiEvent::SliderChanged);
    }
    zGuiWidget::OnButtonDown(p);
    return true;
}

bool
zGuiColorPicker::OnMouseMoved(const vector2& p)
{
    zGuiWidget::OnMouseMoved(p);
    // Leaving the hexagon during a drag keeps the last colour and leaves pressed set, so picking
    // resumes when the mouse comes back in.
    if (this->pressed && this->Inside(p))
    {
        this->PickColor(p);
        this->PutEvent(zGuiEvent::SliderChanged);
    }
    return true;
}

bool
zGuiColorPicker::OnButtonUp(const vector2& p)
{
    // Cleared before the test, so a release outside the hexagon ends the drag too.
    this->pressed = false;
    const bool inside = this->Inside(p);
    if (inside)
    {
        this->PickColor(p);
        zGuiWidget::OnButtonUp(p);
    }
    return inside;
}

bool
zGuiColorPicker::Render()
{
    if (!this->shown || this->defaultBrush.GetName().IsEmpty())
    {
        return false;
    }
    zGuiResource* res = this->defaultBrush.GetGuiResource();
    zTexture2* tex = res ? res->GetTexture() : 0;
    // Without a resource or texture nothing is drawn, yet the result is still true. The tint
    // darkens the image by the same brightness that PickColor applies.
    if (tex)
    {
        zGuiServer::Instance()->DrawTexture(this->GetScreenSpaceRect(), res->GetUvRect(),
                                            vector4(this->brightness, this->brightness, this->brightness, this->alpha),
                                            tex);
    }
    return true;
}
