//------------------------------------------------------------------------------
//  gridframe.cc
//------------------------------------------------------------------------------
#include "framework/ui/gridframe.h"
#include "foundation/core/debug.h"
#include "framework/ui/icon.h"

namespace UI
{
// Manages the icons among a frame's children as numbered slots that hold at most one object each.
// OnCreate collects the slots once the base has built the children, and the other calls work on
// that list until OnDestroy empties it. A slot counts as occupied exactly when its icon's user
// data object is non-null; adding, clearing and swapping change that object together with the
// icon's texture and enabled state. SwapIcons and ClearIconSlot translate icons to indices through
// FindSlot.
FoundationImplementClass(UI::GridFrame, UI::Frame);

//------------------------------------------------------------------------------
GridFrame::GridFrame() :
    emptyTexture("textures:system/white.dds"),
    emptyColor(1.0f, 1.0f, 1.0f, 1.0f)
{
}

GridFrame::~GridFrame()
{
}

//------------------------------------------------------------------------------
void
GridFrame::OnCreate(Element* parent)
{
    Frame::OnCreate(parent);
    for (IndexT i = 0; i < this->childElements.Size(); i++)
    {
        Element* e = this->childElements[i].get();
        if (!e->IsA(Icon::RTTI))
        {
            // Other children are passed over, so slot numbers count icons only: for a label
            // followed by two icons, the icons become slots 0 and 1.
            continue;
        }
        Icon* icon = (Icon*)e;
        icon->SetUserDataObj(0);
        icon->SetEnabled(false);
        // The first icon's layout texture becomes the texture of a cleared slot; a grid without
        // icons keeps the constructor's values.
        if (this->slots.Size() == 0)
        {
            this->emptyTexture = icon->GetTexture();
            this->emptyColor.set(0.0f, 0.0f, 0.0f, 0.0f);
        }
        this->slots.Append(icon);
    }
}

void
GridFrame::OnDestroy()
{
    // The slots refer to the same icons as the child list, so they are let go before the base
    // tears the children down.
    this->slots.Clear();
    Frame::OnDestroy();
}

//------------------------------------------------------------------------------
Icon*
GridFrame::GetSlot(int index) const
{
    z_assert(index >= 0 && index < this->slots.Size());
    return this->slots[index].get();
}

IndexT
GridFrame::FindSlot(Icon* icon) const
{
    for (IndexT i = 0; i < this->slots.Size(); i++)
    {
        if (this->slots[i].get_unsafe() == icon)
        {
            return i;
        }
    }
    return InvalidIndex;
}

//------------------------------------------------------------------------------
void
GridFrame::AddToSlot(Foundation::RefCounted* obj, const zString& texture, const zString& tooltip, int index)
{
    if (-1 == index)
    {
        bool slotFound = false;
        for (IndexT i = 0; i < this->slots.Size(); i++)
        {
            // Takes the lowest free index: with slots 0 and 1 occupied, -1 becomes 2. A full grid
            // fails the assert below.
            if (0 == this->slots[i]->GetUserDataObj())
            {
                index = i;
                slotFound = true;
                break;
            }
        }
        z_assert(slotFound);
    }
    // one past the last slot is no slot either
    z_assert(index >= 0 && index < this->slots.Size());
    z_assert(this->slots[index]->GetUserDataObj() == 0);
    Icon* icon = this->slots[index].get();
    // A null obj would leave the slot counting as free, and the next search could pick it again.
    icon->SetUserDataObj(obj);
    icon->SetTexture(texture);
    icon->SetEnabled(true);
    icon->SetDraggable(true);
    if (!tooltip.IsEmpty())
    {
        icon->SetTooltipText(tooltip);
    }
    this->SetDirty();
}

bool
GridFrame::IsSlotOccupied(int index) const
{
    z_assert(index >= 0 && index < this->slots.Size());
    return 0 != this->slots[index]->GetUserDataObj();
}

bool
GridFrame::IsIconOccupied(Icon* icon) const
{
    z_assert(icon != 0);
    IndexT index = this->FindSlot(icon);
    z_assert(index != InvalidIndex);
    return this->IsSlotOccupied(index);
}

Foundation::RefCounted*
GridFrame::GetObjectOfIcon(Icon* icon) const
{
    IndexT index = this->FindSlot(icon);
    // An icon outside the grid and an empty slot both give null here, so both fail the assert.
    Foundation::RefCounted* entity = InvalidIndex != index ? this->slots[index]->GetUserDataObj() : 0;
    z_assert(entity != 0);
    return entity;
}

Foundation::RefCounted*
GridFrame::GetObjectInSlot(int index) const
{
    z_assert(index >= 0 && index < this->slots.Size());
    z_assert(this->slots[index]->GetUserDataObj() != 0);
    return this->slots[index]->GetUserDataObj();
}

//------------------------------------------------------------------------------
void
GridFrame::RemoveObject(Foundation::RefCounted* obj)
{
    for (IndexT i = 0; i < this->slots.Size(); i++)
    {
        // The loop goes on after a match, so an object held by several slots leaves them all; a
        // null obj matches the empty slots and resets them again.
        if (this->slots[i]->GetUserDataObj() == obj)
        {
            this->ClearSlot(i);
        }
    }
}

void
GridFrame::ClearIconSlot(Icon* icon)
{
    IndexT index = this->FindSlot(icon);
    z_assert(index != InvalidIndex);
    this->ClearSlot(index);
}

void
GridFrame::ClearSlot(int index)
{
    z_assert(index >= 0 && index < this->slots.Size());
    Icon* icon = this->slots[index].get();
    icon->SetUserValue(0);
    icon->SetUserDataObj(0);
    icon->SetTexture(this->emptyTexture);
    icon->SetColor(this->emptyColor);
    // A disabled icon handles no input, so an empty slot does not react until it is filled.
    icon->SetEnabled(false);
    icon->SetTooltipText("");
    this->SetDirty();
}

void
GridFrame::ClearAllSlots()
{
    for (IndexT i = 0; i < this->slots.Size(); i++)
    {
        this->ClearSlot(i);
    }
}

//------------------------------------------------------------------------------
void
GridFrame::SwapSlots(int index1, int index2)
{
    z_assert(index1 >= 0 && index2 >= 0 && index1 < this->slots.Size() && index2 < this->slots.Size());
    Icon* a = this->slots[index1].get();
    Icon* b = this->slots[index2].get();
    const int value = a->GetUserValue();
    // The Ptr keeps a's object alive while a's own reference is replaced; with a raw pointer, an
    // object held only by this icon would be destroyed before b receives it.
    Ptr<Foundation::RefCounted> obj = a->GetUserDataObj();
    const zString texture = a->GetTexture();
    const bool enabled = a->GetOwnEnabled();
    const zString tooltip = a->GetTooltipText();
    a->SetUserValue(b->GetUserValue());
    a->SetUserDataObj(b->GetUserDataObj());
    a->SetTexture(b->GetTexture());
    a->SetEnabled(b->GetOwnEnabled());
    a->SetTooltipText(b->GetTooltipText());
    b->SetUserValue(value);
    b->SetUserDataObj(obj.get_unsafe());
    b->SetTexture(texture);
    b->SetEnabled(enabled);
    b->SetTooltipText(tooltip);
    this->SetDirty();
}

void
GridFrame::SwapIcons(Icon* icon1, Icon* icon2)
{
    z_assert(icon1 != 0 && icon2 != 0);
    IndexT index1 = this->FindSlot(icon1);
    IndexT index2 = this->FindSlot(icon2);
    z_assert(index1 != InvalidIndex && index2 != InvalidIndex);
    this->SwapSlots(index1, index2);
}

Icon*
GridFrame::GetSlotIconAt(const vector2& p, Icon* skip)
{
    for (IndexT i = 0; i < this->slots.Size(); i++)
    {
        Icon* icon = this->slots[i].get();
        // Where icons overlap, the lowest index wins. Occupancy is not tested here, and a null
        // skip leaves no icon out.
        if (icon != skip && icon->Inside(p))
        {
            return icon;
        }
    }
    return 0;
}
} // namespace UI
