#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiCheckButton

    A text label that is on or off (kernel class "zguicheckbutton", under
    "zguitextlabel"). A press over it inverts the state, raises "Action",
    plays "ButtonClick" and then raises "ButtonDown". It draws the pressed
    brush while on and the highlight brush while the mouse is over it.
    The highlight follows mouse moves only, and not while a modal window
    other than its own is on top; a group that sets groupHighlight sets
    the highlight itself.
*/
#include "engine/gui/zguilabel.h"

class zGuiCheckButton : public zGuiTextLabel
{
public:
    zGuiCheckButton() = default;

    bool Render() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    bool OnButtonDown(const vector2& mousePos) override;

    void SetState(bool b) { this->state = b; }
    bool GetState() const { return this->state; }
    void SetMouseOver(bool b) { this->mouseOver = b; }
    bool GetMouseOver() const { return this->mouseOver; }
    void SetGroupHighlight(bool b) { this->groupHighlight = b; }
    bool GetGroupHighlight() const { return this->groupHighlight; }

protected:
    ~zGuiCheckButton() override = default;

    bool mouseOver = false;
    bool state = false;
    bool groupHighlight = false;
};
