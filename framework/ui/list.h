#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::List

    The scrolling list: its first two layout children are the slider and
    the list rectangle, every further child element is an item. Items are
    stacked inside the rectangle (vertically or horizontally, from either
    end, with spacing and margins), aligned across the stacking axis,
    scrolled by the slider, hidden when scrolled out of the rectangle, and
    selected singly or severally by a click. Changes only mark the layout
    stale; the next render lays out every item once ("UI_LUPDATE").
    Selection changes send "UI_LITEM_SEL" and "UI_LITEM_DSEL".

    Item indices count from the first item (child index firstListItem).
    direction 0 stacks vertical lists from the top down and horizontal
    ones from the right edge leftwards; 1 from the bottom up or from the
    left edge rightwards. A growing scroll offset always moves the items
    against their stacking direction, so that the later items come into
    view, whatever the orientation and direction.
*/
#include "framework/ui/control.h"

namespace UI
{
class Label;
class Slider;

class List : public Control
{
    FoundationDeclareClass(List);
public:
    List();

    /// the control's creation, the slider and the list rectangle, the attributes
    void OnCreate(Element* parent) override;
    void OnDestroy() override;
    /// scrolls by the slider's value
    void OnFrame() override;
    /// a pending layout, then the element's render
    void OnRender() override;
    /// clicks the item under p; never handled, so the children get the press too
    bool OnLeftButtonDown(const vector2& p) override;

    /// the layout pass over every item
    virtual void UpdateLayout();
    /// called on every selection change before the event; nothing here
    virtual void OnItemSelectionChanged(int itemIndex, bool selected) {}

    /// appends an item; an element that already is one changes nothing
    void AddItem(Element* element);
    /// before the item at that index, or appended when it names none
    void InsertItem(Element* element, int itemIndex);
    void RemoveItem(int itemIndex);
    void RemoveItemByName(const zString& name);
    void RemoveAllItems();
    /// the array's entries from firstListItem on replace the items
    void SetItems(const Util::Array<Ptr<Element>>& elements);
    /// the array's entries from firstListItem on are appended
    void AppendItems(const Util::Array<Ptr<Element>>& elements);
    int GetNumItems() const { return this->childElements.Size() - this->firstListItem; }
    /// null outside the items
    Element* GetItem(int itemIndex) const;
    /// -1 when the element is no item
    int GetItemIndex(Element* element) const;
    /// the first item whose Inside holds, or -1
    int GetItemIndexAt(const vector2& p);
    /// item indices; -1 for start means the first item, for end the last
    Element* FindItem(const zString& name, int start, int end) const;
    int FindItemIndex(const zString& name, int start, int end) const;

    void SetItemSpacing(float s);
    float GetItemSpacing() const { return this->itemSpacing; }
    /// left, right, top, bottom
    void SetMargins(float left, float right, float top, float bottom);
    vector4 GetMargins() const;
    /// Left, Right or Center of Util::TextUtil
    void SetAlignment(int a);
    int GetAlignment() const { return this->alignment; }
    /// 0 or 1; the slider gets it too
    void SetDirection(int d);
    int GetDirection() const { return this->direction; }
    bool IsHorizontal() const { return this->horizontal; }
    void SetAlwaysShowSlider(bool b) { this->alwaysShowSlider = b; }
    void SetShowSliderButtons(bool b) { this->showSliderButtons = b; }
    void SetMultiSelect(bool b) { this->multiSelect = b; }
    bool GetMultiSelect() const { return this->multiSelect; }
    void SetAllowDeselect(bool b) { this->allowDeselect = b; }
    void SetSliderSpeed(float s) { this->sliderSpeed = s; }
    void SetFixedKnobSize(bool b);
    /// lowers the stale mark to that item; a negative index clears it
    void MarkLayoutDirty(int itemIndex);
    /// lays out at once from that item (-1: from a pending mark or item 0), also when invisible
    void RefreshLayout(int itemIndex);
    /// scrolls to an offset along the stacking axis, limited to the content
    void ScrollTo(float offset);
    void ScrollToItem(int itemIndex);
    void ScrollToItem(Element* element);
    void ScrollToItem(const zString& name);
    float GetScrollValue() const;
    float GetScrollOffset() const { return this->scrollOffset; }
    float GetContentLength() const { return this->contentLength; }
    float GetVisibleLength() const { return this->visibleLength; }
    /// how the items move on the screen when the offset grows by amount
    vector2 OffsetVector(float amount) const;
    /// the list rectangle shrunk by the margins
    rectangle GetInnerRect();

    /// applies a click on an item; other indices are ignored
    void SelectItem(int itemIndex);
    /// all of them with multiple selection, else the first
    void SelectItems(const Util::Array<int>& itemIndices);
    /// item indices; -1 for the entry of a deselected single-selection list
    Util::Array<int> GetSelection() const;
    Util::Array<Ptr<Element>> GetSelectedItems() const;
    Slider* GetSlider() const { return this->slider.get_unsafe(); }
    Label* GetListRect() const { return this->listRect.get_unsafe(); }

protected:
    ~List() override;
    /// +1 when items stack towards growing screen coordinates, else -1
    float StackSign() const;
    /// what a render does for a stale layout, with or without items
    void LayoutNow();
    /// slider range, value and page from the lengths
    void UpdateSliderRange();
    /// slider shown, enabled, knob shown by the lengths
    void UpdateSlider();
    /// every item moved by a scroll change along the axis, shown or hidden by the clip
    void MoveItems(float change);
    /// shows the item when its clip and screen rectangles overlap
    void UpdateItemVisibility(Element* item);
    void ClickItem(int childIndex);

    Ptr<Slider> slider;
    Ptr<Label> listRect;
    Util::Array<int> selection;
    float margins[4];
    float itemSpacing;
    float sliderSpeed;
    float visibleLength;
    float scrollOffset;
    float contentLength;
    int layoutDirty;
    int firstListItem;
    bool multiSelect;
    bool alwaysShowSlider;
    bool showSliderButtons;
    bool horizontal;
    bool allowDeselect;
    int direction;
    int alignment;
    Util::Array<vector2> itemPositions;
};
} // namespace UI
FoundationRegisterClass(UI::List);
