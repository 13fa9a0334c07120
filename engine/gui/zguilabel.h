#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiLabel

    A widget that shows one brush (kernel class "zguilabel"): the disabled
    brush when disabled, the highlight brush in the bright half of a
    blink, else the default brush. It draws no children.

    @class zGuiTextLabel

    A label with one text in a named font (kernel class "zguitextlabel",
    under "zguilabel"), aligned left, centred or right (any other value
    centres), inset by a border, clipped and word-broken as set. While
    blinking the text takes the blink colour every other 0.3 s. The font
    is looked up by name on first use; a name without a font resource is
    fatal. Every text operation goes through GetText.
*/
#include "engine/gui/zguiwidget.h"
#include "engine/kernel/zref.h"
#include "engine/mathlib/vector4.h"

class zFont2;

class zGuiLabel : public zGuiWidget
{
public:
    zGuiLabel() = default;
    bool Render() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    /// the brush Render draws now
    zGuiBrush& GetCurrentBrush();

protected:
    ~zGuiLabel() override = default;
};

class zGuiTextLabel : public zGuiLabel
{
public:
    enum Alignment
    {
        Left = 0,
        Center = 1,
        Right = 2,
    };

    zGuiTextLabel();

    /// asserts a text
    virtual void SetText(const char* text);
    virtual const char* GetText() const;
    /// set it before the label is first drawn or measured: a font looked up stays
    virtual void SetFont(const char* name);
    virtual void SetColor(const vector4& color);
    /// draws the text; pressed moves it by the pressed offset
    virtual void RenderText(bool pressed);

    bool Render() override;

    const char* GetFont() const { return this->fontName.Get(); }
    const vector4& GetColor() const { return this->color; }
    void SetBlinkColor(const vector4& c) { this->blinkColor = c; }
    void SetAlignment(int a) { this->align = a; }
    int GetAlignment() const { return this->align; }
    void SetPressedOffset(const vector2& o) { this->pressedOffset = o; }
    const vector2& GetPressedOffset() const { return this->pressedOffset; }
    /// x inset on the left and right, y at the top and bottom
    void SetBorder(const vector2& b) { this->border = b; }
    void SetClipping(bool b) { this->clipping = b; }
    void SetWordBreak(bool b) { this->wordBreak = b; }
    void SetVCenter(bool b) { this->vCenter = b; }
    /// the text's size in the label's font; the render server's font is left as it was
    vector2 GetTextExtent();

protected:
    ~zGuiTextLabel() override;
    /// the font of fontName, else "GuiDefault" with a message; null without either
    zFont2* ValidateFont();

    zString fontName;
    zRef<zFont2> refFont;
    zString text;
    vector4 color;
    vector4 blinkColor;
    vector2 pressedOffset;
    int align;
    vector2 border;
    bool clipping;
    bool wordBreak;
    bool vCenter;
};
