#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::Icon

    A label the user clicks, double-clicks and drags with the left button.
    A press inside arms it; once the mouse moves more than dragThreshold
    pixels with the button held, a drag begins: the icon follows the mouse
    (along one axis or freely, optionally kept inside a drag area), is drawn
    at render priority 100 over the rest of the GUI, holds the keyboard
    focus, and may hide the cursor and switch the tooltips off. The release
    drops it where it is ("UI_DragEnd"); the right button puts it back
    ("UI_DragCancel"). What a drop means is the receiving window's choice.
    A slider's knob and a grid frame's slots are icons.
*/
#include "framework/ui/label.h"

namespace UI
{
class Icon : public Label
{
    FoundationDeclareClass(Icon);
public:
    Icon();

    /// a drag under way ends and is cancelled (both events), then the control's teardown
    void OnDestroy() override;
    bool OnMouseMove(const vector2& p) override;
    bool OnLeftButtonDown(const vector2& p) override;
    bool OnLeftButtonUp(const vector2& p) override;
    bool OnLeftButtonDoubleClick(const vector2& p) override;
    /// cancels a drag unless noRightButtonCancel
    bool OnRightButtonDown(const vector2& p) override;
    /// the label's copy and the drag settings (not the axis and the threshold)
    void CopyFrom(Element* target) override;

    virtual void BeginDrag(const vector2& p);
    /// places the icon's centre by the mouse position
    virtual void Drag(const vector2& p);
    /// the drop
    virtual void EndDrag(const vector2& p);

    /// puts the icon back where the drag began and sends "UI_DragCancel"
    void CancelDrag();
    bool IsDragging() const { return this->dragging; }
    bool IsLeftButtonHeld() const { return this->leftButtonHeld; }
    void SetDraggable(bool b) { this->draggable = b; }
    bool GetDraggable() const { return this->draggable; }
    void SetHideMouseCursor(bool b) { this->hideMouseCursor = b; }
    void SetSuppressTooltips(bool b) { this->suppressTooltips = b; }
    void SetNoRightButtonCancel(bool b) { this->noRightButtonCancel = b; }
    /// 0 along x only, 1 along y only, 2 freely
    void SetDragAxis(int axis);
    int GetDragAxis() const { return this->dragAxis; }
    /// limits the icon's rectangle to r while dragging
    void SetDragArea(const rectangle& r);
    void SetDragAreaSet(bool b) { this->dragAreaSet = b; }
    bool GetDragAreaSet() const { return this->dragAreaSet; }
    const rectangle& GetDragArea() const { return this->dragArea; }
    void SetDragThreshold(int pixels) { this->dragThreshold = pixels; }
    int GetDragThreshold() const { return this->dragThreshold; }
    const vector2& GetGrabOffset() const { return this->grabOffset; }

protected:
    ~Icon() override;
    /// the scene node that is drawn: the first child of the first child, as far as they exist
    zSceneNode* GetDrawnNode() const;
    void SaveAndRaisePriority();
    void RestorePriority();
    void RestoreCursor();

    bool draggable;
    bool dragging;
    bool hideMouseCursor;
    bool tooltipsSuppressed;
    bool suppressTooltips;
    bool dragAreaSet;
    bool noRightButtonCancel;
    int savedCursorVisibility;
    vector2 dragStartCentre;
    vector2 buttonDownMousePixel;
    int savedRenderPriority;
    int dragThreshold;
    vector2 grabOffset;
    rectangle dragArea;
    bool leftButtonHeld;
    int dragAxis;
};
} // namespace UI
FoundationRegisterClass(UI::Icon);
