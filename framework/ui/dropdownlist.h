#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::DropDownList

    The drop-down choice: closed it shows the head, a clone of the chosen
    item laid over the reference plane; open it shows the head and every
    item stacked from the plane's edge outwards. It opens when it gains
    the keyboard focus and closes when it loses it, so a click that moves
    the focus elsewhere closes it. Its first two layout children are the
    drop button (a check button, checked while open) and the reference
    plane; the further children are the items. Item 0 is the head once a
    choice exists. Events: "UI_DL_DROP", "UI_DL_CLOSE", "UI_DLITEM_SEL",
    "UI_LITEM_LMBD", "UI_LITEM_RMBD", "UI_LUPDATE".
*/
#include "framework/ui/control.h"

namespace UI
{
class CheckButton;
class Label;

class DropDownList : public Control
{
    FoundationDeclareClass(DropDownList);
public:
    DropDownList();

    /// the control's creation, the button and the plane, the attributes, the first choice
    void OnCreate(Element* parent) override;
    void OnDestroy() override;
    /// a pending layout, then the element's render
    void OnRender() override;
    bool OnLeftButtonDown(const vector2& p) override;
    bool OnRightButtonDown(const vector2& p) override;
    bool OnLeftButtonUp(const vector2& p) override;
    bool OnRightButtonUp(const vector2& p) override;
    /// opens
    void OnFocusGained() override;
    /// closes
    void OnFocusLost() override;

    /// places every item from the plane's edge; "UI_LUPDATE"
    virtual void UpdateLayout();
    /// called when a click chose an item, before the event; nothing here
    virtual void OnItemSelectionChanged(int itemIndex) {}

    /// appends an item, shown only while open; the first item ever is chosen at once
    void AddItem(Element* element);
    void InsertItem(Element* element, int itemIndex);
    void SwapItems(int itemIndex1, int itemIndex2);
    void RemoveItem(int itemIndex);
    void RemoveItemByName(const zString& name);
    void RemoveAllItems();
    void SetItems(const Util::Array<Ptr<Element>>& elements);
    void AppendItems(const Util::Array<Ptr<Element>>& elements);
    int GetNumItems() const { return this->childElements.Size() - this->firstListItem; }
    Element* GetItem(int itemIndex) const;
    int GetItemIndex(Element* element) const;
    int GetItemIndexAt(const vector2& p);
    Element* GetHeadItem() const { return this->GetItem(0); }
    Element* GetChosenItem() const { return this->chosenItem.get_unsafe(); }
    /// chooses a source item without an event (the index counts without a head)
    void SelectItem(int itemIndex);
    void SetItemSpacing(float s);
    void SetAlignment(int a);
    void SetDirection(int d);
    void MarkLayoutDirty(int itemIndex);
    bool IsDropped() const { return this->dropped; }
    CheckButton* GetDropButton() const { return this->dropButton.get_unsafe(); }
    Label* GetReferencePlane() const { return this->referencePlane.get_unsafe(); }

protected:
    ~DropDownList() override;
    /// opens by taking the focus or closes by giving it up, with the event
    void Toggle();
    void ClickItem(int childIndex);
    /// the chosen item's clone becomes item 0
    void MakeHead();

    Ptr<CheckButton> dropButton;
    Ptr<Label> referencePlane;
    Ptr<Element> chosenItem;
    float itemSpacing;
    int layoutDirty;
    int firstListItem;
    bool horizontal;
    bool dropped;
    int direction;
    int alignment;
};
} // namespace UI
FoundationRegisterClass(UI::DropDownList);
