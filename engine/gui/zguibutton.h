#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiButton

    A push button of brushes (kernel class "zguibutton"): normal,
    highlighted while the mouse is over it, pressed from a press inside it
    (in the active window) until the release, which raises "ButtonUp" and
    "Action". A release only counts when the press was taken; a button
    that is not sticky forgets the press when the mouse leaves it, a
    sticky one keeps it. While a modal window other than its own is on
    top, the button stays normal. A press plays the skin sound
    "ButtonClick".

    @class zGuiTextButton

    The same button with a text (kernel class "zguitextbutton", under
    "zguitextlabel"); the text moves by the pressed offset while pressed.
*/
#include "engine/gui/zguilabel.h"

class zGuiButton : public zGuiWidget
{
public:
    zGuiButton() = default;
    bool Render() override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool OnButtonUp(const vector2& mousePos) override;
    void OnFrame() override;

    bool IsMouseOver() const { return this->mouseOver; }
    bool IsPressed() const { return this->pressed; }
    /// the brush Render draws now
    zGuiBrush& GetCurrentBrush();

protected:
    ~zGuiButton() override = default;

    bool mouseOver = false;
    bool pressed = false;
};

class zGuiTextButton : public zGuiTextLabel
{
public:
    zGuiTextButton() = default;
    bool Render() override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool OnButtonUp(const vector2& mousePos) override;
    void OnFrame() override;

    bool IsMouseOver() const { return this->mouseOver; }
    bool IsPressed() const { return this->pressed; }
    zGuiBrush& GetCurrentBrush();

protected:
    ~zGuiTextButton() override = default;

    bool mouseOver = false;
    bool pressed = false;
};
