#pragma once
//------------------------------------------------------------------------------
/**
    @class UI::GridFrame

    A frame whose icon children are a row of slots (an inventory, say):
    each slot icon holds an object the game hands in, shows its texture and
    tooltip, and can be cleared or exchanged with another slot. The slots
    are fixed by the layout when the frame is created; an emptied slot
    shows the first slot's layout texture in colour (0, 0, 0, 0). Indices
    count from 0; a wrong index is a programming fault.
*/
#include "engine/mathlib/vector4.h"
#include "framework/ui/frame.h"

namespace UI
{
class Icon;

class GridFrame : public Frame
{
    FoundationDeclareClass(GridFrame);
public:
    GridFrame();

    /// the element's creation, then the icon children become the empty, disabled slots
    void OnCreate(Element* parent) override;
    void OnDestroy() override;

    int GetNumSlots() const { return this->slots.Size(); }
    Icon* GetSlot(int index) const;
    /// fills a slot: object, texture, tooltip (when not empty); index -1 the first free slot
    void AddToSlot(Foundation::RefCounted* obj, const zString& texture, const zString& tooltip, int index);
    bool IsSlotOccupied(int index) const;
    bool IsIconOccupied(Icon* icon) const;
    Foundation::RefCounted* GetObjectOfIcon(Icon* icon) const;
    Foundation::RefCounted* GetObjectInSlot(int index) const;
    /// clears every slot holding the object
    void RemoveObject(Foundation::RefCounted* obj);
    void ClearIconSlot(Icon* icon);
    void ClearSlot(int index);
    void ClearAllSlots();
    /// exchanges value, object, texture, enabled state and tooltip; colours and draggability stay
    void SwapSlots(int index1, int index2);
    void SwapIcons(Icon* icon1, Icon* icon2);
    /// the first slot icon under p other than skip, or null
    Icon* GetSlotIconAt(const vector2& p, Icon* skip);
    const zString& GetEmptyTexture() const { return this->emptyTexture; }
    const vector4& GetEmptyColor() const { return this->emptyColor; }

protected:
    ~GridFrame() override;
    IndexT FindSlot(Icon* icon) const;

    zString emptyTexture;
    vector4 emptyColor;
    Util::Array<Ptr<Icon>> slots;
};
} // namespace UI
FoundationRegisterClass(UI::GridFrame);
