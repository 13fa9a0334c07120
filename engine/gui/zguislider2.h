#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiSlider2

    A scroll bar and value slider (kernel class "zguislider2", under
    "zguiformlayout"): an arrow button at each end, a knob whose length is
    the visible share of a range and whose position is the value, and two
    invisible page areas between. The five parts are built as child
    buttons on every show and released on hide.

    The value is visibleRangeStart, kept in 0 .. rangeSize -
    visibleRangeSize. Arrows step by the increment when released, page
    areas by the visible range when pressed; the knob drags, and a right
    click during the drag puts the value back. Every change raises
    "SliderChanged"; owners that set the range fields directly set the
    dirty flag, and the next frame reports the change. SetRect moves the
    knob without an event.
*/
#include "engine/gui/zguiformlayout.h"

class zGuiButton;

class zGuiSlider2 : public zGuiFormLayout
{
public:
    zGuiSlider2();

    bool Render() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;
    void SetRect(const zGuiRect& rect) override;
    void OnEvent(const zGuiEvent& event) override;

    /// towards the positive end (right or down); amount >= 0
    void Increase(float amount);
    /// towards the negative end (left or up); amount >= 0
    void Decrease(float amount);
    void BeginDrag();
    void Drag(const vector2& mousePos);
    void EndDrag();
    void CancelDrag();
    /// the knob's attachments from the value model; sendEvent raises "SliderChanged"
    void UpdateKnob(const zGuiRect& rect, bool sendEvent);
    /// the value to the nearest multiple of the increment, half-way going up
    void SnapToIncrement();

    void SetHorizontal(bool b) { this->horizontal = b; }
    bool IsHorizontal() const { return this->horizontal; }
    void SetIncrement(float f) { this->increment = f; }
    void SetSnapToIncrement(bool b) { this->snapToIncrement = b; }
    bool IsDragging() const { return this->dragging; }

    // the value model; set dirty after changing it
    float rangeSize;
    float visibleRangeStart;
    float visibleRangeSize;
    float increment;
    bool dirty;

    zGuiButton* GetNegButton() const { return this->refNegButton.get_unsafe(); }
    zGuiButton* GetPosButton() const { return this->refPosButton.get_unsafe(); }
    zGuiButton* GetNegArea() const { return this->refNegArea.get_unsafe(); }
    zGuiButton* GetPosArea() const { return this->refPosArea.get_unsafe(); }
    zGuiButton* GetKnob() const { return this->refKnob.get_unsafe(); }

protected:
    ~zGuiSlider2() override;

private:
    /// the value raised to 0 and lowered to rangeSize - visibleRangeSize
    void ClampValue();

    zRef<zGuiButton> refNegButton;
    zRef<zGuiButton> refPosButton;
    zRef<zGuiButton> refNegArea;
    zRef<zGuiButton> refPosArea;
    zRef<zGuiButton> refKnob;
    vector2 btnSize;
    int knobStartAttachIndex;
    int knobEndAttachIndex;
    int negAreaAttachIndex;
    int posAreaAttachIndex;
    bool dragging;
    bool horizontal;
    bool snapToIncrement;
    vector2 dragStartMousePos;
    float dragStartValue;
};
