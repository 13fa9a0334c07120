//------------------------------------------------------------------------------
//  zguilabel.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguilabel.h"

#include <cmath>

#include "engine/gfx2/zfont2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gui/zguiserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/resource/zresourceserver.h"
#include "foundation/core/debug.h"

// Draws a brush across a widget's screen rectangle and, in the text label, a text over it. Brush
// and blink phase follow from the GUI server's time at each draw, so no blink state has to be
// advanced between frames. Drawing and measuring text both get their font from ValidateFont, which
// keeps it in refFont, and both set it on the graphics server before they use it.
zImplementClass("zguilabel", zGuiLabel, "zguiwidget", nullptr)
zImplementClass("zguitextlabel", zGuiTextLabel, "zguilabel", nullptr)

//------------------------------------------------------------------------------
zGuiBrush&
zGuiLabel::GetCurrentBrush()
{
    return this->LabelBrush(zGuiServer::Instance()->GetTime());
}

bool
zGuiLabel::Render()
{
    if (!this->shown)
    {
        return false;
    }
    zGuiServer::Instance()->DrawBrush(this->GetScreenSpaceRect(), this->GetCurrentBrush());
    return true;
}

bool
zGuiLabel::OnMouseMoved(const vector2& mousePos)
{
    return zGuiWidget::OnMouseMoved(mousePos);
}

//------------------------------------------------------------------------------
zGuiTextLabel::zGuiTextLabel() :
    fontName("GuiDefault"),
    color(1.0f, 1.0f, 1.0f, 1.0f),
    blinkColor(0.9f, 0.9f, 0.9f, 1.0f),
    pressedOffset(0.0015f, 0.0015f),
    align(Center),
    border(0.005f, 0.0f),
    clipping(true),
    wordBreak(false),
    vCenter(true)
{
}

zGuiTextLabel::~zGuiTextLabel() = default;

void
zGuiTextLabel::SetText(const char* t)
{
    // Null is not accepted; an empty label takes "", which RenderText skips.
    z_assert_as(t, "text");
    this->text = t;
}

const char*
zGuiTextLabel::GetText() const
{
    return this->text.Get();
}

void
zGuiTextLabel::SetFont(const char* name)
{
    z_assert_as(name, "name");
    this->fontName = name;
}

void
zGuiTextLabel::SetColor(const vector4& c)
{
    this->color = c;
}

zFont2*
zGuiTextLabel::ValidateFont()
{
    // The lookup runs only while refFont has no target. The owner string hands the label's name to
    // FindFont along with the font name.
    if (!this->refFont.isvalid())
    {
        zString owner;
        owner.Format("zGuiTextLabel %s", this->GetName());
        this->refFont = zGuiServer::FindFont(this->fontName.Get(), owner.Get());
    }
    return this->refFont.get_unsafe();
}

bool
zGuiTextLabel::Render()
{
    if (!this->shown)
    {
        return false;
    }
    zGuiServer::Instance()->DrawBrush(this->GetScreenSpaceRect(), this->GetCurrentBrush());
    // The text goes on after the brush, so it lies over the background.
    this->RenderText(false);
    return true;
}

void
zGuiTextLabel::RenderText(bool pressed)
{
    // An empty text leaves before ValidateFont, so a label without text never looks up a font
    // here.
    if (this->text.IsEmpty())
    {
        return;
    }
    zGuiServer* gui = zGuiServer::Instance();
    zGfxServer2* gfx = zGfxServer2::Instance();
    zFont2* font = this->ValidateFont();
    if (!font)
    {
        return;
    }
    gfx->SetFont(font);

    uint32_t flags = zFont2::Center;
    if (Left == this->align)
    {
        flags = zFont2::Left;
    }
    else if (Right == this->align)
    {
        flags = zFont2::Right;
    }
    if (!this->clipping)
    {
        flags |= zFont2::NoClip;
    }
    if (this->wordBreak)
    {
        flags |= zFont2::WordBreak;
    }
    if (this->vCenter)
    {
        flags |= zFont2::VCenter;
    }

    // The border shrinks both sides of this local copy: with the default x of 0.005, a rectangle
    // from 0.2 to 0.6 leaves 0.205 to 0.595 for the text.
    zGuiRect r = this->GetScreenSpaceRect();
    r.left += this->border.x;
    r.right -= this->border.x;
    r.top += this->border.y;
    r.bottom -= this->border.y;
    if (pressed)
    {
        // Opposite edges move by the same amount, so the pressed text shifts while its rectangle
        // keeps its size.
        r.left += this->pressedOffset.x;
        r.right += this->pressedOffset.x;
        r.top += this->pressedOffset.y;
        r.bottom += this->pressedOffset.y;
        gui->DrawText(this->GetText(), this->color, r, flags);
    }
    else if (this->blinking)
    {
        // the text blinks with a fixed period, whatever drives the brush
        const float t = (float)gui->GetTime();
        // At t = 1.0 the remainder is 0.4 and the blink colour is drawn; at t = 1.3 it is 0.1 and
        // the normal colour is drawn.
        gui->DrawText(this->GetText(), std::fmod(t, 0.6f) > 0.3f ? this->blinkColor : this->color, r, flags);
    }
    else
    {
        gui->DrawText(this->GetText(), this->color, r, flags);
    }
}

vector2
zGuiTextLabel::GetTextExtent()
{
    zFont2* font = this->ValidateFont();
    if (!font)
    {
        return vector2(0.0f, 0.0f);
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    // The extent is measured with the font set on the graphics server, so the current font is
    // remembered, replaced for the call and put back.
    zRef<zFont2> previous;
    previous = gfx->GetFont();
    gfx->SetFont(font);
    const vector2 extent = gfx->GetTextExtent(this->GetText());
    gfx->SetFont(previous.get_unsafe());
    return extent;
}
