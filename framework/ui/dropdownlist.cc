//------------------------------------------------------------------------------
//  dropdownlist.cc
//------------------------------------------------------------------------------
#include "framework/ui/dropdownlist.h"
#include <algorithm>
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/ui/checkbutton.h"
#include "framework/ui/itemlist.h"
#include "framework/ui/label.h"
#include "framework/ui/textutil.h"

namespace UI
{
// Keeps a row of elements of which one is chosen, and shows a clone of that one, the head, in
// front of them. The button and the plane take the first two child slots, so item indices are
// shifted by firstListItem before they meet childElements. Clicks open and close through Toggle,
// which only moves the keyboard focus; the focus callbacks then show or hide the items and set
// dropped. Changes to items or placing merely mark the layout, and OnRender carries it out once.
// chosenItem points at the source, not at its clone, and being set is read as "item 0 is the
// head".
FoundationImplementClass(UI::DropDownList, UI::Control);

//------------------------------------------------------------------------------
DropDownList::DropDownList() :
    itemSpacing(0.0f),
    layoutDirty(2),
    firstListItem(2),
    horizontal(false),
    dropped(false),
    direction(0),
    alignment(Util::TextUtil::Center)
{
}

DropDownList::~DropDownList()
{
}

//------------------------------------------------------------------------------
/**
    The three list attributes are optional here: a node without them
    stacks vertically downwards, aligned left.
*/
void
DropDownList::OnCreate(Element* p)
{
    Control::OnCreate(p);
    // The first child of each kind wins. firstListItem stays 2 whatever is found here, so an item
    // placed ahead of the button and the plane would be skipped and one of those two counted as an
    // item.
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        Element* e = this->childElements[i].get();
        const zString type = NodeType(e->GetGfxNode());
        if (type == "CheckButton" && !this->dropButton.isvalid() && e->IsA(CheckButton::RTTI))
        {
            this->dropButton = (CheckButton*)e;
        }
        else if (type == "Label" && !this->referencePlane.isvalid() && e->IsA(Label::RTTI))
        {
            this->referencePlane = (Label*)e;
        }
    }
    if (!this->dropButton.isvalid())
    {
        this->dropButton = (CheckButton*)this->StandInFor(CheckButton::RTTI, "dropButton");
    }
    if (!this->referencePlane.isvalid())
    {
        this->referencePlane = (Label*)this->StandInFor(Label::RTTI, "referencePlane");
    }
    this->dropButton->SetChecked(false);
    // Disabled until OnRender finds at least two items, which a single choice and its head already
    // make.
    this->dropButton->SetEnabled(false);

    zTransformNode* node = this->gfxNode.get();
    this->horizontal = node->HasAttr("osGuiHorizontal") && this->GetNodeAttr(node, "osGuiHorizontal", zVariant::Bool).GetBool();
    // A missing attribute or the exact text "Down" gives 0, any other text gives 1.
    this->direction = (!node->HasAttr("osGuiDirection") || this->GetNodeAttr(node, "osGuiDirection", zVariant::String).GetString() == "Down") ? 0 : 1;
    this->alignment = Util::TextUtil::Left;
    if (node->HasAttr("osGuiListAlignment"))
    {
        const zString a = this->GetNodeAttr(node, "osGuiListAlignment", zVariant::String).GetString();
        // Any text but these two means Left. In a horizontal list Right stands for the top edge of
        // the plane, hence the "Up".
        this->alignment = a == "Right/Up" ? Util::TextUtil::Right : (a == "Center" ? Util::TextUtil::Center : Util::TextUtil::Left);
    }
    if (this->GetNumItems() > 0)
    {
        // Item 0 is left out because SelectItem hides it: it becomes the source and its clone
        // takes the slot.
        for (int i = 1; i < this->GetNumItems(); i++)
        {
            this->GetItem(i)->SetVisible(false);
        }
        this->SelectItem(0);
    }
    this->MarkLayoutDirty(0);
}

void
DropDownList::OnDestroy()
{
    this->chosenItem = 0;
    this->dropButton = 0;
    this->referencePlane = 0;
    Control::OnDestroy();
}

//------------------------------------------------------------------------------
Element*
DropDownList::GetItem(int itemIndex) const
{
    // Item i is child i + 2, so item 0 is child 2. The index counts the head.
    return ItemList::Item(this->childElements, this->firstListItem, itemIndex);
}

int
DropDownList::GetItemIndex(Element* element) const
{
    return ItemList::IndexOf(this->childElements, this->firstListItem, element);
}

int
DropDownList::GetItemIndexAt(const vector2& p)
{
    return ItemList::IndexAt(this->childElements, this->firstListItem, p);
}

//------------------------------------------------------------------------------
void
DropDownList::AddItem(Element* element)
{
    z_assert(element != 0);
    if (-1 != this->GetItemIndex(element))
    {
        return;
    }
    // A reference held until the array has its own, so that the element outlives the change of
    // owner in Adopt.
    Ptr<Element> keep = element;
    ItemList::Adopt(this, element);
    element->SetAbsolutePlacement(true);
    this->childElements.Append(element);
    element->SetVisible(this->dropped);
    // Only an item added to an empty list sees a count of 1. SelectItem adds the head, which makes
    // it 2, so later items leave the choice alone.
    if (1 == this->GetNumItems())
    {
        this->SelectItem(0);
    }
    this->MarkLayoutDirty(this->GetNumItems() - 1);
}

void
DropDownList::InsertItem(Element* element, int itemIndex)
{
    z_assert(element != 0);
    // The index counts the head, so once a choice exists 1 is the place before the first source
    // item. An index out of range, the count itself included, appends through AddItem.
    if (itemIndex < 0 || itemIndex >= this->GetNumItems())
    {
        this->AddItem(element);
        return;
    }
    Ptr<Element> keep = element;
    ItemList::Adopt(this, element);
    this->childElements.Insert(itemIndex + this->firstListItem, element);
    // Slot 0 is the head's, which stays visible while the list is closed.
    element->SetVisible(this->dropped || 0 == itemIndex);
    this->MarkLayoutDirty(itemIndex);
}

// Exchanges only the two slots. chosenItem follows the element and not the index, so the choice
// survives a swap of source items.
void
DropDownList::SwapItems(int a, int b)
{
    if (!this->GetItem(a) || !this->GetItem(b))
    {
        return;
    }
    Ptr<Element> tmp = this->childElements[a + this->firstListItem];
    this->childElements[a + this->firstListItem] = this->childElements[b + this->firstListItem];
    this->childElements[b + this->firstListItem] = tmp;
    this->MarkLayoutDirty(std::min(a, b));
}

void
DropDownList::RemoveItem(int itemIndex)
{
    // The local reference keeps the element alive through OnDestroy and the erase, which drops the
    // array's own.
    Ptr<Element> item = this->GetItem(itemIndex);
    if (!item.isvalid())
    {
        return;
    }
    if (item.get() == this->chosenItem.get_unsafe())
    {
        this->chosenItem = 0;
    }
    item->OnDestroy();
    this->childElements.EraseIndex(itemIndex + this->firstListItem);
    this->MarkLayoutDirty(itemIndex);
    this->SetDirty();
}

void
DropDownList::RemoveItemByName(const zString& name)
{
    ItemList::RemoveByName(*this, name);
}

void
DropDownList::RemoveAllItems()
{
    while (this->GetNumItems() > 0)
    {
        Ptr<Element> item = this->childElements.Back();
        item->OnDestroy();
        this->childElements.EraseIndex(this->childElements.Size() - 1);
    }
    this->chosenItem = 0;
    // With only the button and the plane left, 0 + 2 is clamped to 1 and not to -1, so a layout is
    // still pending and OnRender gets to disable both.
    this->MarkLayoutDirty(0);
    this->SetDirty();
}

void
DropDownList::SetItems(const Util::Array<Ptr<Element>>& elements)
{
    z_assert(elements.Size() > 0);
    // The old items are destroyed before the new ones are taken, so elements must not contain
    // items still in this list.
    this->RemoveAllItems();
    this->AppendItems(elements);
}

void
DropDownList::AppendItems(const Util::Array<Ptr<Element>>& elements)
{
    ItemList::Append(*this, elements, this->firstListItem);
}

//------------------------------------------------------------------------------
void
DropDownList::MakeHead()
{
    // chosenItem must be set and the former head removed before this, or the list would hold two
    // heads.
    Element* source = this->chosenItem.get();
    zTransformNode* sourceNode = source->GetGfxNode();
    sourceNode->SetIgnoreParent(false);
    // a source not drawn since it was shown has an inactive node, which the copy's label would not read
    const bool wasActive = sourceNode->IsActive();
    sourceNode->SetActive(true);
    Ptr<Element> head = source->Clone("", this);
    sourceNode->SetActive(wasActive);
    head->GetGfxNode()->SetActive(true);
    // Clone put the copy at the end of childElements. It is taken off there and inserted at slot
    // 0, with head keeping it alive in between; the source items move up by one.
    this->childElements.EraseIndex(this->childElements.Size() - 1);
    this->InsertItem(head.get(), 0);
    head->SetVisible(true);
    head->GetGfxNode()->SetIgnoreParent(true);
    sourceNode->SetIgnoreParent(true);
}

void
DropDownList::SelectItem(int itemIndex)
{
    if (this->GetNumItems() > 0)
    {
        // itemIndex does not count the head. With a head and three sources GetNumItems is 4 and
        // count 3, so 0 to 2 are accepted. Once the head is gone GetItem(2) is the third source,
        // and MakeHead then moves it to index 3. Any other index leaves the choice as it was.
        const bool hasHead = this->chosenItem.isvalid();
        const int count = this->GetNumItems() - (hasHead ? 1 : 0);
        if (itemIndex >= 0 && itemIndex < count)
        {
            if (hasHead)
            {
                this->chosenItem = 0;
                this->RemoveItem(0);
            }
            this->chosenItem = this->GetItem(itemIndex);
            this->MakeHead();
            if (!this->dropped)
            {
                this->chosenItem->SetVisible(false);
            }
        }
    }
    this->MarkLayoutDirty(0);
}

void
DropDownList::SetItemSpacing(float s)
{
    this->itemSpacing = s;
    this->MarkLayoutDirty(0);
}

void
DropDownList::SetAlignment(int a)
{
    z_assert_as(a <= Util::TextUtil::Center, "a <= Util::TextUtil::Center");
    if (a != this->alignment)
    {
        this->alignment = a;
        this->MarkLayoutDirty(0);
    }
}

void
DropDownList::SetDirection(int d)
{
    z_assert(0 == d || 1 == d);
    if (d != this->direction)
    {
        this->direction = d;
        this->MarkLayoutDirty(0);
    }
}

// layoutDirty holds the lowest changed child index, or -1 when nothing is pending. A negative
// itemIndex drops a pending layout, and an index past the end is clamped to the last child. Marks
// for items 3 and 1 on a clean list give min(5, 3) = 3.
void
DropDownList::MarkLayoutDirty(int itemIndex)
{
    if (itemIndex < 0)
    {
        this->layoutDirty = -1;
        return;
    }
    int c = itemIndex + this->firstListItem;
    if (c > this->childElements.Size() - 1)
    {
        c = this->childElements.Size() - 1;
    }
    this->layoutDirty = (-1 == this->layoutDirty) ? c : std::min(this->layoutDirty, c);
}

//------------------------------------------------------------------------------
/**
    Always from item 0: items laid out after a later change follow the
    ones before them instead of starting again at the plane's edge.
*/
void
DropDownList::UpdateLayout()
{
    // cursor runs along the stacking axis. Half of an item's size is stepped before it is placed
    // and half after, so pos is its centre and sizes may differ. Downwards from a plane edge at
    // 0.2, with heights of 0.1 and a spacing of 0.02, the centres lie at 0.25 and 0.37.
    const rectangle R = this->referencePlane->GetScreenRect();
    float cursor;
    float sign;
    if (this->horizontal)
    {
        cursor = 1 == this->direction ? R.vmin.x : R.vmax.x;
        sign = 1 == this->direction ? 1.0f : -1.0f;
    }
    else
    {
        cursor = 1 == this->direction ? R.vmax.y : R.vmin.y;
        sign = 1 == this->direction ? -1.0f : 1.0f;
    }
    for (int i = 0; i < this->GetNumItems(); i++)
    {
        Element* item = this->GetItem(i);
        const vector2 size = item->GetScreenRect().size();
        const float w = size.x * 0.5f;
        const float h = size.y * 0.5f;
        vector2 pos;
        if (this->horizontal)
        {
            cursor += sign * w;
            pos.x = cursor;
            if (Util::TextUtil::Left == this->alignment)
                pos.y = R.vmax.y - h;
            else if (Util::TextUtil::Right == this->alignment)
                pos.y = R.vmin.y + h;
            else
                pos.y = R.midpoint().y;
            cursor += sign * (w + this->itemSpacing);
        }
        else
        {
            cursor += sign * h;
            pos.y = cursor;
            if (Util::TextUtil::Left == this->alignment)
                pos.x = R.vmin.x + w;
            else if (Util::TextUtil::Right == this->alignment)
                pos.x = R.vmax.x - w;
            else
                pos.x = R.midpoint().x;
            cursor += sign * (h + this->itemSpacing);
        }
        item->SetScreenPosition(pos);
    }
    this->PutEvent("UI_LUPDATE");
}

void
DropDownList::OnRender()
{
    // While the list is hidden or disabled the mark stays, so the layout is made up for once it
    // can be drawn again.
    if (this->isValid && this->IsVisible() && this->IsEnabled() && -1 != this->layoutDirty)
    {
        const int n = this->GetNumItems();
        if (n >= 2)
        {
            this->referencePlane->SetEnabled(true);
            this->dropButton->SetEnabled(true);
        }
        else if (0 == n)
        {
            this->referencePlane->SetEnabled(false);
            this->dropButton->SetEnabled(false);
        }
        if (n > 0)
        {
            this->UpdateLayout();
        }
        // Cleared after UpdateLayout, so a mark set during the layout, for instance by an
        // override, does not lead to another pass.
        this->layoutDirty = -1;
    }
    Control::OnRender();
}

//------------------------------------------------------------------------------
void
DropDownList::Toggle()
{
    // Keeps the list alive to the end of the method, whatever the focus change and the event set
    // off. dropped is not changed here but in OnFocusGained and OnFocusLost.
    Ptr<Element> self = this;
    if (this->dropped)
    {
        this->ReleaseFocus();
        this->PutEvent("UI_DL_CLOSE");
    }
    else
    {
        this->SetFocus();
        this->PutEvent("UI_DL_DROP");
    }
}

// c is an index into childElements, not an item index. A click on the head or on the chosen source
// leaves the choice alone, and on a closed list a click on another item only opens it.
void
DropDownList::ClickItem(int c)
{
    Ptr<Element> self = this;
    Element* item = this->childElements[c].get();
    if (c == this->firstListItem || item == this->chosenItem.get_unsafe())
    {
        this->dropButton->SetChecked(!this->dropButton->IsChecked());
    }
    else if (this->dropped)
    {
        if (this->chosenItem.isvalid())
        {
            this->chosenItem = 0;
            this->RemoveItem(0);
            // Removing the head moved the items down by one. With the head at child 2, a click on
            // child 4 becomes 3; MakeHead moves the source back to 4, and the hook gets 3 - 2 + 1
            // = 2, the item index with the head counted, where SelectItem would take 1.
            c--;
        }
        this->chosenItem = this->childElements[c];
        this->MakeHead();
        this->OnItemSelectionChanged(c - this->firstListItem + 1);
        this->PutEvent("UI_DLITEM_SEL");
    }
    this->Toggle();
}

void
DropDownList::OnFocusGained()
{
    z_assert(!this->dropped);
    for (int i = 0; i < this->GetNumItems(); i++)
    {
        this->GetItem(i)->SetVisible(true);
    }
    this->dropped = true;
    this->dropButton->SetChecked(true);
    this->SetDirty();
}

void
DropDownList::OnFocusLost()
{
    z_assert(this->dropped);
    // Starts at 1 because item 0 is the head and stays in view.
    for (int i = 1; i < this->GetNumItems(); i++)
    {
        this->GetItem(i)->SetVisible(false);
    }
    this->dropped = false;
    // OnDestroy clears dropButton before the control's own teardown, so a focus loss from then on
    // finds no button.
    if (this->dropButton.isvalid())
    {
        this->dropButton->SetChecked(false);
    }
    this->SetDirty();
}

//------------------------------------------------------------------------------
/**
    A press over the drop button is the list's own: the button would
    otherwise take the focus and flip itself.
*/
bool
DropDownList::OnLeftButtonDown(const vector2& p)
{
    if (!this->IsVisible() || !this->IsEnabled())
    {
        return false;
    }
    if (-1 != this->GetItemIndexAt(p))
    {
        // Only reported here; the choice is made on release.
        this->PutEvent("UI_LITEM_LMBD");
    }
    return this->dropButton->Inside(p);
}

bool
DropDownList::OnRightButtonDown(const vector2& p)
{
    if (!this->IsVisible() || !this->IsEnabled())
    {
        return false;
    }
    for (IndexT i = this->firstListItem; i < this->childElements.Size(); i++)
    {
        if (this->childElements[i]->Inside(p))
        {
            this->PutEvent("UI_LITEM_RMBD");
        }
    }
    return false;
}

bool
DropDownList::OnLeftButtonUp(const vector2& p)
{
    if (!this->IsVisible() || !this->IsEnabled())
    {
        return false;
    }
    // The button comes first, so where it overlaps an item a release only toggles. Items come
    // before the plane because the head lies over it and has to go through ClickItem.
    if (this->dropButton->Inside(p))
    {
        this->Toggle();
        return true;
    }
    const int item = this->GetItemIndexAt(p);
    if (-1 != item)
    {
        this->ClickItem(item + this->firstListItem);
        return true;
    }
    if (this->referencePlane->Inside(p))
    {
        this->Toggle();
        return true;
    }
    // A release elsewhere closes an open list but returns false, so it can still act where it
    // landed.
    if (this->dropped)
    {
        this->Toggle();
    }
    return false;
}

/**
    A right-button release away from the list toggles only an open list
    (closing it); a closed list opens for releases over itself alone.
*/
bool
DropDownList::OnRightButtonUp(const vector2& p)
{
    if (!this->IsVisible() || !this->IsEnabled())
    {
        return false;
    }
    const int item = this->GetItemIndexAt(p);
    if (-1 != item && !this->dropButton->Inside(p))
    {
        this->ClickItem(item + this->firstListItem);
        return true;
    }
    // Unlike with the left button, a release that closes the list from outside counts as handled.
    if (this->dropped || this->dropButton->Inside(p) || this->referencePlane->Inside(p))
    {
        this->Toggle();
        return true;
    }
    return false;
}
} // namespace UI
