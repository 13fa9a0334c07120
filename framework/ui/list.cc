//------------------------------------------------------------------------------
//  list.cc
//------------------------------------------------------------------------------
#include "framework/ui/list.h"
#include <algorithm>
#include "engine/scene/ztransformnode.h"
#include "engine/util/zvariant.h"
#include "foundation/core/debug.h"
#include "framework/ui/button.h"
#include "framework/ui/icon.h"
#include "framework/ui/itemlist.h"
#include "framework/ui/label.h"
#include "framework/ui/slider.h"
#include "framework/ui/textutil.h"

namespace UI
{
// Stacks child elements along one axis inside a rectangle and scrolls them with a slider. Changes
// to items, margins or direction mark the layout dirty; the next OnRender of a visible list,
// RefreshLayout or ScrollTo then places the items and sets the slider. In the other direction,
// OnFrame reads the slider's value and shifts the items by the difference, without a new layout.
// Callers count items from 0, while `selection` and `layoutDirty` hold child indices, which are
// larger by firstListItem (2 from the constructor); -1 there means none or clean. `itemPositions`
// is indexed by item.
FoundationImplementClass(UI::List, UI::Control);

namespace
{
int
AlignmentFromName(const zString& s)
{
    if (s == "Right/Up")
        return Util::TextUtil::Right;
    if (s == "Center")
        return Util::TextUtil::Center;
    // Any other name, a misspelt one too, means Left.
    return Util::TextUtil::Left;
}
} // namespace

//------------------------------------------------------------------------------
List::List() :
    itemSpacing(0.0f),
    sliderSpeed(1.5f),
    visibleLength(0.0f),
    scrollOffset(0.0f),
    contentLength(0.0f),
    layoutDirty(-1),
    firstListItem(2),
    multiSelect(false),
    alwaysShowSlider(false),
    showSliderButtons(true),
    horizontal(false),
    allowDeselect(false),
    direction(0),
    alignment(Util::TextUtil::Center),
    itemPositions(0, 8)
{
    margins[0] = margins[1] = margins[2] = margins[3] = 0.0f;
}

List::~List()
{
}

//------------------------------------------------------------------------------
void
List::OnCreate(Element* p)
{
    Control::OnCreate(p);
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        Element* e = this->childElements[i].get();
        const zString type = NodeType(e->GetGfxNode());
        // The first fitting child wins for each part. The node type and the class are both tested,
        // because the cast below needs the class.
        if ((type == "VSlider" || type == "HSlider") && !this->slider.isvalid() && e->IsA(Slider::RTTI))
        {
            this->slider = (Slider*)e;
        }
        else if (type == "Label" && !this->listRect.isvalid() && e->IsA(Label::RTTI))
        {
            this->listRect = (Label*)e;
        }
    }
    if (!this->slider.isvalid())
    {
        this->slider = (Slider*)this->StandInFor(Slider::RTTI, "slider");
    }
    if (!this->listRect.isvalid())
    {
        this->listRect = (Label*)this->StandInFor(Label::RTTI, "listRect");
    }
    zTransformNode* node = this->gfxNode.get();
    if (node->HasAttr("osGuiHorizontal"))
    {
        this->horizontal = this->GetNodeAttr(node, "osGuiHorizontal", zVariant::Bool).GetBool();
    }
    if (node->HasAttr("osGuiDirection"))
    {
        // Only "Down" gives 0; any other text gives 1. SetDirection also hands a changed direction
        // to the slider, so the slider must have been found by now.
        this->SetDirection(this->GetNodeAttr(node, "osGuiDirection", zVariant::String).GetString() == "Down" ? 0 : 1);
        // without an alignment the default stays
        if (node->HasAttr("osGuiListAlignment"))
        {
            // An alignment is read only from a node that also has a direction.
            this->alignment = AlignmentFromName(this->GetNodeAttr(node, "osGuiListAlignment", zVariant::String).GetString());
        }
    }
    this->MarkLayoutDirty(0);
}

void
List::OnDestroy()
{
    // The references go before the base class tears down the control; GetScrollValue and
    // UpdateSliderRange test the slider for this state.
    this->slider = 0;
    this->listRect = 0;
    this->selection.Clear();
    this->itemPositions.Clear();
    Control::OnDestroy();
}

//------------------------------------------------------------------------------
float
List::StackSign() const
{
    // 1 when items stack towards growing screen coordinates, which is downwards or, for a
    // horizontal list with direction 1, rightwards; -1 otherwise. UpdateLayout and OffsetVector
    // share this sign, so layout and scrolling agree.
    return ((!this->horizontal && 0 == this->direction) || (this->horizontal && 1 == this->direction)) ? 1.0f : -1.0f;
}

vector2
List::OffsetVector(float amount) const
{
    // Scrolling forward moves the items against the stacking direction: an amount of 10 in a
    // downward list gives (0, -10).
    const float v = -this->StackSign() * amount;
    return this->horizontal ? vector2(v, 0.0f) : vector2(0.0f, v);
}

rectangle
List::GetInnerRect()
{
    rectangle r = this->listRect->GetScreenRect();
    r.vmin.x += this->margins[0];
    r.vmax.x -= this->margins[1];
    r.vmin.y += this->margins[2];
    r.vmax.y -= this->margins[3];
    return r;
}

//------------------------------------------------------------------------------
void
List::AddItem(Element* element)
{
    z_assert(element != 0);
    if (this->GetItemIndex(element) != -1)
    {
        return;
    }
    // Holds a reference while the element changes parents, until childElements has its own.
    Ptr<Element> keep = element;
    ItemList::Adopt(this, element);
    element->SetAbsolutePlacement(true);
    element->SetClipRect(this->GetScreenRect());
    this->childElements.Append(element);
    this->itemPositions.Append(vector2(0.0f, 0.0f));
    this->MarkLayoutDirty(this->GetNumItems() - 1);
}

void
List::InsertItem(Element* element, int itemIndex)
{
    z_assert(element != 0);
    if (itemIndex < 0 || itemIndex >= this->GetNumItems())
    {
        this->AddItem(element);
        return;
    }
    Ptr<Element> keep = element;
    ItemList::Adopt(this, element);
    this->childElements.Insert(itemIndex + this->firstListItem, element);
    element->SetClipRect(this->GetScreenRect());
    // The slot is added at the end although the item may not be: the count is what matters,
    // because UpdateLayout rewrites every entry.
    this->itemPositions.Append(vector2(0.0f, 0.0f));
    // selected entries behind the new item keep naming their items
    for (IndexT i = 0; i < this->selection.Size(); i++)
    {
        // Inserting item 3 makes it child 5: a selected 5 becomes 6, a selected 4 stays. An entry
        // of -1 is below any item's child index and stays too.
        if (this->selection[i] >= itemIndex + this->firstListItem)
            this->selection[i]++;
    }
    this->MarkLayoutDirty(itemIndex);
}

void
List::RemoveItem(int itemIndex)
{
    const int i = itemIndex + this->firstListItem;
    z_assert_as(i >= this->firstListItem && i < this->childElements.Size(),
                "i >= this->firstListItem && i < this->childElements.Size()");
    // Keeps the item alive past EraseIndex, which drops the array's reference.
    Ptr<Element> item = this->childElements[i];
    item->OnDestroy();
    this->childElements.EraseIndex(i);
    if (itemIndex < this->itemPositions.Size())
    {
        this->itemPositions.EraseIndex(itemIndex);
    }
    // the selection keeps naming the same items
    for (IndexT s = this->selection.Size() - 1; s >= 0; s--)
    {
        if (this->selection[s] == i)
        {
            // A single-selection list keeps its one entry and sets it to -1; ClickItem reuses
            // entry 0.
            if (this->multiSelect)
                this->selection.EraseIndex(s);
            else
                this->selection[s] = -1;
        }
        else if (this->selection[s] > i)
        {
            this->selection[s]--;
        }
    }
    this->MarkLayoutDirty(itemIndex);
    this->SetDirty();
}

void
List::RemoveItemByName(const zString& name)
{
    ItemList::RemoveByName(*this, name);
}

void
List::RemoveAllItems()
{
    while (this->childElements.Size() > this->firstListItem)
    {
        Ptr<Element> item = this->childElements.Back();
        item->OnDestroy();
        this->childElements.EraseIndex(this->childElements.Size() - 1);
    }
    this->itemPositions.Clear();
    // The lengths and the offset are zeroed before the two slider calls, which read them; the
    // slider's value is thus set back to 0 as well, and OnFrame has no old value to scroll to.
    this->visibleLength = 0.0f;
    this->scrollOffset = 0.0f;
    this->contentLength = 0.0f;
    this->UpdateSliderRange();
    this->UpdateSlider();
    this->selection.Clear();
    this->MarkLayoutDirty(0);
    this->SetDirty();
}

void
List::SetItems(const Util::Array<Ptr<Element>>& elements)
{
    z_assert(elements.Size() > 0);
    this->RemoveAllItems();
    this->AppendItems(elements);
}

void
List::AppendItems(const Util::Array<Ptr<Element>>& elements)
{
    // The array is read from firstListItem on, like a child array: of 5 entries, 0 and 1 are
    // skipped and the other three are passed to AddItem.
    ItemList::Append(*this, elements, this->firstListItem);
}

Element*
List::GetItem(int itemIndex) const
{
    return ItemList::Item(this->childElements, this->firstListItem, itemIndex);
}

int
List::GetItemIndex(Element* element) const
{
    return ItemList::IndexOf(this->childElements, this->firstListItem, element);
}

int
List::GetItemIndexAt(const vector2& p)
{
    return ItemList::IndexAt(this->childElements, this->firstListItem, p);
}

int
List::FindItemIndex(const zString& name, int start, int end) const
{
    const int n = this->GetNumItems();
    // Leaves before the assertion, which an empty list would fail with endPos = -1.
    if (n <= 0)
    {
        return -1;
    }
    const int startPos = -1 == start ? 0 : start;
    const int endPos = -1 == end ? n - 1 : end;
    z_assert_as(endPos < n && endPos >= startPos && startPos >= 0, "endPos < this->childElements.Size() && endPos >= startPos");
    for (int i = startPos; i <= endPos; i++)
    {
        if (this->GetItem(i)->GetName() == name)
        {
            return i;
        }
    }
    return -1;
}

Element*
List::FindItem(const zString& name, int start, int end) const
{
    int i = this->FindItemIndex(name, start, end);
    return -1 == i ? 0 : this->GetItem(i);
}

//------------------------------------------------------------------------------
void
List::SetItemSpacing(float s)
{
    this->itemSpacing = s;
    this->MarkLayoutDirty(0);
}

void
List::SetMargins(float left, float right, float top, float bottom)
{
    if (left != margins[0] || right != margins[1] || top != margins[2] || bottom != margins[3])
    {
        margins[0] = left;
        margins[1] = right;
        margins[2] = top;
        margins[3] = bottom;
        this->MarkLayoutDirty(0);
    }
}

vector4
List::GetMargins() const
{
    return vector4(margins[0], margins[1], margins[2], margins[3]);
}

void
List::SetAlignment(int a)
{
    z_assert_as(a <= Util::TextUtil::Center, "a <= Util::TextUtil::Center");
    if (a != this->alignment)
    {
        this->alignment = a;
        this->MarkLayoutDirty(0);
    }
}

void
List::SetDirection(int d)
{
    z_assert(0 == d || 1 == d);
    if (d != this->direction)
    {
        this->direction = d;
        if (this->slider.isvalid())
        {
            this->slider->SetDirection(d);
        }
        this->MarkLayoutDirty(0);
    }
}

void
List::SetFixedKnobSize(bool b)
{
    z_assert_as(this->slider.isvalid(), "slider.isvalid()");
    this->slider->SetFixedKnobSize(b);
}

//------------------------------------------------------------------------------
void
List::MarkLayoutDirty(int itemIndex)
{
    if (itemIndex < 0)
    {
        this->layoutDirty = -1;
        return;
    }
    // Clamped to the last child: in a list with 2 children and no items, item 0 gives 2 and is
    // stored as 1. That is still not -1, so a layout follows and updates the slider.
    int c = itemIndex + this->firstListItem;
    if (c > this->childElements.Size() - 1)
    {
        c = this->childElements.Size() - 1;
    }
    this->layoutDirty = (-1 == this->layoutDirty) ? c : std::min(this->layoutDirty, c);
}

void
List::LayoutNow()
{
    if (this->GetNumItems() > 0)
    {
        // A mark made while the list was empty can lie below the first item: 1 stays the minimum
        // after AddItem marks 2. UpdateLayout asserts at least firstListItem.
        if (this->layoutDirty < this->firstListItem)
        {
            this->layoutDirty = this->firstListItem;
        }
        this->UpdateLayout();
    }
    else
    {
        this->visibleLength = 0.0f;
        this->scrollOffset = 0.0f;
        this->contentLength = 0.0f;
        this->UpdateSliderRange();
        this->slider->UpdateKnob();
    }
    this->UpdateSlider();
    this->layoutDirty = -1;
}

void
List::RefreshLayout(int itemIndex)
{
    if (-1 == itemIndex)
    {
        if (-1 == this->layoutDirty)
        {
            this->MarkLayoutDirty(0);
        }
    }
    else
    {
        this->MarkLayoutDirty(itemIndex);
    }
    this->LayoutNow();
}

void
List::OnRender()
{
    // A hidden list keeps its mark and is laid out when it is next rendered visible, so several
    // changes in between cost one layout.
    if (this->isValid && this->IsVisible() && -1 != this->layoutDirty)
    {
        this->LayoutNow();
    }
    Control::OnRender();
}

//------------------------------------------------------------------------------
void
List::UpdateItemVisibility(Element* item)
{
    // a sliver left by rounding counts as no overlap
    rectangle overlap;
    const rectangle clip = item->GetClipRect();
    const bool overlaps = clip.clip(item->GetScreenRect(), overlap);
    const vector2 size = overlap.size();
    // Overwrites the item's visible flag on each call. The clip rectangle and the position must
    // have been set first, as UpdateLayout does.
    item->SetVisible(overlaps && size.x > 1e-4f && size.y > 1e-4f);
}

/**
    Every item from the first one: the cursor walks from the stacking edge
    of the inner rectangle; an item's centre lies at the cursor moved back
    by the scroll offset.
*/
void
List::UpdateLayout()
{
    z_assert_as(this->layoutDirty >= this->firstListItem, "layoutDirty >= this->firstListItem");
    const rectangle R = this->listRect->GetScreenRect();
    const float sign = this->StackSign();
    float start, end;
    if (this->horizontal)
    {
        start = R.vmin.x + margins[0];
        end = R.vmax.x - margins[1];
        this->visibleLength = (R.vmax.x - R.vmin.x) - (margins[0] + margins[1]);
    }
    else
    {
        start = R.vmin.y + margins[2];
        end = R.vmax.y - margins[3];
        this->visibleLength = (R.vmax.y - R.vmin.y) - (margins[2] + margins[3]);
    }
    const float origin = sign > 0.0f ? start : end;
    float cursor = origin;
    const rectangle inner = this->GetInnerRect();
    const int n = this->GetNumItems();
    // Children that did not come through AddItem or InsertItem have no position yet, and MoveItems
    // stops at the shorter of the two counts.
    while (this->itemPositions.Size() < n)
    {
        this->itemPositions.Append(vector2(0.0f, 0.0f));
    }
    // With sign 1, origin 0, no scrolling, heights 10 and 20 and a spacing of 2, the centres are 5
    // and 22 and the cursor ends at 34. A scroll offset of 4 gives centres 1 and 18 and leaves the
    // cursor alone.
    for (int i = 0; i < n; i++)
    {
        Element* item = this->GetItem(i);
        const rectangle r = item->GetScreenRect();
        const float w = (r.vmax.x - r.vmin.x) * 0.5f;
        const float h = (r.vmax.y - r.vmin.y) * 0.5f;
        vector2 pos;
        if (this->horizontal)
        {
            cursor += sign * w;
            pos.x = cursor - sign * this->scrollOffset;
            // Across a horizontal list Left means the bottom edge and Right the top edge, matching
            // the attribute text "Right/Up". Centring uses the whole rectangle without the
            // margins.
            if (Util::TextUtil::Left == this->alignment)
                pos.y = R.vmax.y - margins[3] - h;
            else if (Util::TextUtil::Right == this->alignment)
                pos.y = R.vmin.y + margins[2] + h;
            else
                pos.y = R.midpoint().y;
            cursor += sign * (w + this->itemSpacing);
        }
        else
        {
            cursor += sign * h;
            pos.y = cursor - sign * this->scrollOffset;
            if (Util::TextUtil::Left == this->alignment)
                pos.x = R.vmin.x + margins[0] + w;
            else if (Util::TextUtil::Right == this->alignment)
                pos.x = R.vmax.x - margins[1] - w;
            else
                pos.x = R.midpoint().x;
            cursor += sign * (h + this->itemSpacing);
        }
        item->SetScreenPosition(pos);
        this->itemPositions[i] = pos;
        item->SetClipRect(inner);
        this->UpdateItemVisibility(item);
    }
    // Takes off the spacing after the last item: 34 - 2 = 32, which is 10 + 2 + 20. The sign turns
    // the distance walked into a positive length for both stacking directions.
    this->contentLength = sign * (cursor - origin) - this->itemSpacing;
    this->slider->SetButtonSpeed(this->sliderSpeed);
    this->UpdateSliderRange();
    this->PutEvent("UI_LUPDATE");
}

//------------------------------------------------------------------------------
void
List::UpdateSliderRange()
{
    if (!this->slider.isvalid())
    {
        return;
    }
    this->slider->SetRangeLength(this->contentLength);
    // Here the list's offset is the master and the slider follows; in OnFrame it is the other way
    // round.
    if (this->slider->GetValue() != this->scrollOffset)
    {
        this->slider->SetValue(this->scrollOffset);
    }
    this->slider->SetPageSize(this->visibleLength);
}

void
List::UpdateSlider()
{
    Slider* s = this->slider.get();
    auto showButtons = [&](bool b) {
        s->GetBackButton()->SetVisible(b);
        s->GetForwardButton()->SetVisible(b);
    };
    const bool overflow = this->contentLength > this->visibleLength;
    if (this->alwaysShowSlider)
    {
        s->SetVisible(true);
        showButtons(this->showSliderButtons);
        s->SetEnabled(overflow);
        s->GetKnob()->SetVisible(overflow);
    }
    else if (!overflow)
    {
        // Once the slider is back at 0, the next OnFrame sees the difference from scrollOffset and
        // moves the items back to the start.
        if (s->GetValue() != 0.0f)
        {
            s->SetValue(0.0f);
        }
        s->SetVisible(false);
        s->SetEnabled(false);
        s->GetKnob()->SetVisible(false);
    }
    else
    {
        if (!s->GetOwnVisible())
        {
            s->SetVisible(true);
            showButtons(this->showSliderButtons);
        }
        s->SetEnabled(true);
        s->GetKnob()->SetVisible(true);
    }
}

//------------------------------------------------------------------------------
void
List::MoveItems(float change)
{
    const vector2 move = this->OffsetVector(change);
    const int n = std::min(this->GetNumItems(), (int)this->itemPositions.Size());
    for (int i = 0; i < n; i++)
    {
        Element* item = this->GetItem(i);
        // The stored positions move along with scrollOffset, which both callers have already
        // changed by the same amount.
        this->itemPositions[i] = this->itemPositions[i] + move;
        item->SetScreenPosition(this->itemPositions[i]);
        this->UpdateItemVisibility(item);
    }
    this->SetDirty();
}

void
List::OnFrame()
{
    // Holds a reference to the list through Control::OnFrame; isValid is tested only after that
    // call, so a list that became invalid during it goes no further.
    Ptr<Element> self = this;
    Control::OnFrame();
    if (!this->isValid || this->GetNumItems() <= 0 || !this->slider.isvalid())
    {
        return;
    }
    const float value = this->slider->GetValue();
    if (z_fabs(value - this->scrollOffset) <= 0.001f)
    {
        return;
    }
    const float d = value - this->scrollOffset;
    // The offset is clamped to 0..max, and change is the distance really moved: with content 32
    // and visible 20, max is 12; from offset 10 a slider value of 15 gives a change of 2.
    const float max = this->contentLength - this->visibleLength;
    float change;
    if (max <= 0.0f)
    {
        // nothing to scroll: the items go back to the start
        change = -this->scrollOffset;
        this->scrollOffset = 0.0f;
    }
    else if (this->scrollOffset + d > max)
    {
        change = max - this->scrollOffset;
        this->scrollOffset = max;
    }
    else if (this->scrollOffset + d < 0.0f)
    {
        change = -this->scrollOffset;
        this->scrollOffset = 0.0f;
    }
    else
    {
        change = d;
        this->scrollOffset += d;
    }
    this->MoveItems(change);
}

void
List::ScrollTo(float offset)
{
    // A pending layout runs first, since both lengths would otherwise be out of date.
    if (-1 != this->layoutDirty)
    {
        this->LayoutNow();
    }
    const float max = this->contentLength - this->visibleLength;
    if (this->contentLength <= this->visibleLength)
    {
        return;
    }
    if (offset > max)
        offset = max;
    if (offset < 0.0f)
        offset = 0.0f;
    if (offset != this->scrollOffset)
    {
        const float change = offset - this->scrollOffset;
        this->scrollOffset = offset;
        this->MoveItems(change);
    }
    // Pushes the offset into the slider; otherwise the next OnFrame would scroll back to the
    // slider's old value.
    this->UpdateSliderRange();
    this->slider->UpdateKnob();
}

void
List::ScrollToItem(int itemIndex)
{
    const int index = itemIndex + this->firstListItem;
    z_assert_as(index >= this->firstListItem && index < this->childElements.Size(),
                "index >= this->firstListItem && index < this->childElements.Size()");
    float offset = 0.0f;
    for (int i = 0; i < itemIndex; i++)
    {
        // Adds up sizes rather than positions, so the current scrolling does not matter. For
        // heights 10 and 20 and a spacing of 2, item 2 gives 34; ScrollTo limits it near the end
        // of the list.
        vector2 size = this->GetItem(i)->GetScreenRect().size();
        offset += (this->horizontal ? size.x : size.y) + this->itemSpacing;
    }
    this->ScrollTo(offset);
}

void
List::ScrollToItem(Element* elem)
{
    z_assert(elem != 0);
    const int index = this->GetItemIndex(elem);
    z_assert_as(-1 != index, "elem != 0");
    this->ScrollToItem(index);
}

void
List::ScrollToItem(const zString& name)
{
    z_assert_as(!name.IsEmpty(), "id.IsValid()");
    const int index = this->FindItemIndex(name, -1, -1);
    z_assert(index != InvalidIndex);
    this->ScrollToItem(index);
}

float
List::GetScrollValue() const
{
    // The slider's value can differ from scrollOffset until OnFrame has applied it.
    return this->slider.isvalid() ? this->slider->GetValue() : 0.0f;
}

//------------------------------------------------------------------------------
void
List::ClickItem(int c)
{
    // Keeps the list alive while the callback and the events run. c is a child index, but
    // OnItemSelectionChanged gets the item index.
    Ptr<Element> self = this;
    const int item = c - this->firstListItem;
    const IndexT found = this->selection.FindIndex(c);
    if (this->multiSelect)
    {
        if (InvalidIndex != found)
        {
            if (this->allowDeselect)
            {
                // On deselection the callback runs while the entry is still in the selection; on
                // selection the entry is already there.
                this->OnItemSelectionChanged(item, false);
                this->selection.EraseIndex(found);
                this->PutEvent("UI_LITEM_DSEL");
            }
            return;
        }
        this->selection.Append(c);
        this->OnItemSelectionChanged(item, true);
        this->PutEvent("UI_LITEM_SEL");
        return;
    }
    if (this->selection.IsEmpty())
    {
        this->selection.Append(c);
    }
    else if (this->selection[0] == c && this->allowDeselect)
    {
        this->OnItemSelectionChanged(item, false);
        this->selection[0] = -1;
        this->PutEvent("UI_LITEM_DSEL");
        return;
    }
    else
    {
        // Entry 0 may be -1 here. Clicking the selected item again without allowDeselect also ends
        // up here, so callback and event are repeated; an item that is replaced gets no deselect
        // callback.
        this->selection[0] = c;
    }
    this->OnItemSelectionChanged(item, true);
    this->PutEvent("UI_LITEM_SEL");
}

void
List::SelectItem(int itemIndex)
{
    if (itemIndex >= 0 && itemIndex < this->GetNumItems())
    {
        // Works like a click, so with allowDeselect an item that is already selected is
        // deselected.
        this->ClickItem(itemIndex + this->firstListItem);
    }
}

void
List::SelectItems(const Util::Array<int>& itemIndices)
{
    if (itemIndices.IsEmpty())
    {
        return;
    }
    if (this->multiSelect)
    {
        for (IndexT i = 0; i < itemIndices.Size(); i++)
            this->SelectItem(itemIndices[i]);
    }
    else
    {
        this->SelectItem(itemIndices[0]);
    }
}

Util::Array<int>
List::GetSelection() const
{
    Util::Array<int> result;
    for (IndexT i = 0; i < this->selection.Size(); i++)
    {
        // An emptied single selection appears as -1, so the result can be {-1} instead of empty;
        // child index 5 becomes item 3.
        result.Append(-1 == this->selection[i] ? -1 : this->selection[i] - this->firstListItem);
    }
    return result;
}

Util::Array<Ptr<Element>>
List::GetSelectedItems() const
{
    Util::Array<Ptr<Element>> result;
    for (IndexT i = 0; i < this->selection.Size(); i++)
    {
        // Entries of -1 are left out, so this array can be shorter than that of GetSelection.
        if (-1 != this->selection[i])
            result.Append(this->childElements[this->selection[i]]);
    }
    return result;
}

bool
List::OnLeftButtonDown(const vector2& p)
{
    if (this->IsVisible() && this->IsEnabled())
    {
        for (IndexT i = this->firstListItem; i < this->childElements.Size(); i++)
        {
            if (this->childElements[i]->Inside(p))
            {
                // At most one item is clicked per press, the first in child order, and the method
                // returns false even after a hit.
                this->ClickItem(i);
                break;
            }
        }
    }
    return false;
}
} // namespace UI
