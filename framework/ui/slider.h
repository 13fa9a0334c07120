#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::Slider

    The scroll bar: a range quad, a knob (an icon) dragged along it and two
    arrow buttons. The value runs from 0 to rangeLength - pageSize; the
    knob shows the value by its position and the page share by its length
    (unless fixedKnobSize). Arrow buttons held down and the mouse wheel
    move the value by buttonSpeed per second of GUI time, a click on the
    range moves it by one page towards the click, and dragging the knob
    moves it with the knob. Every step, every drag frame and the end of a
    drag send "UI_SL_MOVED", also when the value did not change.

    direction 0 ("Down"): the value grows downwards (vertical range) or
    leftwards (horizontal range); 1: upwards or rightwards. A range wider
    than high is horizontal; the member horizontal only limits the knob's
    drag axis. Layout types "VSlider" and "HSlider".
*/
#include "framework/ui/control.h"

namespace UI
{
class Button;
class Icon;
class Label;

class Slider : public Control
{
    FoundationDeclareClass(Slider);
public:
    Slider();

    /// the element's creation (not the control's), the parts and the two optional attributes
    void OnCreate(Element* parent) override;
    void OnDestroy() override;
    /// knob drags, held arrow buttons
    void OnFrame() override;
    /// steps while the mouse is over the slider or its parent
    bool OnMouseWheel(bool up) override;
    /// a click on the range outside the knob: one page towards the click
    bool OnLeftButtonDown(const vector2& p) override;

    float GetValue() const { return this->value; }
    /// no limiting here; UpdateKnob limits
    void SetValue(float v);
    float GetRangeLength() const { return this->rangeLength; }
    /// a length not above the page disables the slider and its parts
    void SetRangeLength(float length);
    float GetPageSize() const { return this->pageSize; }
    /// a page not below the range disables the parts (the slider keeps its state)
    void SetPageSize(float size);
    void SetButtonSpeed(float s) { this->buttonSpeed = s; }
    float GetButtonSpeed() const { return this->buttonSpeed; }
    void SetDirection(int d);
    int GetDirection() const { return this->direction; }
    /// the knob moves along x only (true) or along y only
    void SetHorizontal(bool b);
    bool GetHorizontal() const { return this->horizontal; }
    void SetFixedKnobSize(bool b) { this->fixedKnobSize = b; }
    bool GetFixedKnobSize() const { return this->fixedKnobSize; }
    void SetMouseWheelEnabled(bool b) { this->mouseWheelEnabled = b; }
    bool GetMouseWheelEnabled() const { return this->mouseWheelEnabled; }
    Icon* GetKnob() const { return this->knob.get_unsafe(); }
    Label* GetRange() const { return this->range.get_unsafe(); }
    Button* GetBackButton() const { return this->buttons[0].get_unsafe(); }
    Button* GetForwardButton() const { return this->buttons[1].get_unsafe(); }
    /// sizes and places the knob by value, page and range; limits the value
    void UpdateKnob();
    /// up (vertical) or right (horizontal) by rate x the GUI time since the last frame
    void StepBack(float rate);
    /// down (vertical) or left (horizontal) by rate x the GUI time since the last frame
    void StepForward(float rate);
    /// the range is wider than high
    bool IsHorizontalRange();

protected:
    ~Slider() override;
    /// moves the value by amount towards 0 (back) or towards the end, then "UI_SL_MOVED"
    void Step(bool towardsZero, float amount);
    /// the value from the knob's movement during a drag
    void DragUpdate();
    void SetPartsEnabled(bool b);

    float buttonSpeed;
    float pageSize;
    float value;
    float rangeLength;
    bool knobDragged;
    bool fixedKnobSize;
    bool mouseWheelEnabled;
    bool horizontal;
    vector2 lastKnobCentre;
    Ptr<Label> range;
    Ptr<Icon> knob;
    Ptr<Button> buttons[2];
    int direction;
    double lastFrameTime;
};
} // namespace UI
FoundationRegisterClass(UI::Slider);
