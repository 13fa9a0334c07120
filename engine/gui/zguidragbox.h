#pragma once
//------------------------------------------------------------------------------
/**
    @class zGuiDragBox

    A rubber band (kernel class "zguidragbox"): the left button pressed
    outside the GUI and dragged draws the box from the press point to the
    mouse with the skin brush "dragbox". The GUI server feeds it the mouse
    itself ("setdragbox"); it puts "DragBoxStarted" once the drag exceeds
    its threshold in x and in y, then "DragBoxUpdated" on every move,
    "DragBoxFinished" on the release of an active drag and
    "DragBoxCancelled" on a right press during a drag. A disabled box
    ignores the mouse and draws nothing.
*/
#include "engine/gui/zguiwidget.h"

class zGuiDragBox : public zGuiWidget
{
public:
    zGuiDragBox();

    void OnShow() override;
    void OnHide() override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool OnMouseMoved(const vector2& mousePos) override;
    bool OnButtonUp(const vector2& mousePos) override;
    bool OnRButtonDown(const vector2& mousePos) override;
    /// the box while an active drag runs
    bool Render() override;

    /// ends a running drag without an event; whether one ran (false when disabled)
    bool StopDragging();
    bool IsDragging() const { return this->dragging; }
    bool IsDragActive() const { return this->dragActive; }
    const zGuiRect& GetDragRect() const { return this->dragRect; }

protected:
    ~zGuiDragBox() override = default;

private:
    void UpdateDrag(const vector2& mousePos);

    float dragThreshold;
    bool dragging;
    bool dragActive;
    bool startedSent;
    vector2 dragStart;
    zGuiRect dragRect;
};
