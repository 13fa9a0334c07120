#pragma once
//------------------------------------------------------------------------------
/**
    What the list and the drop-down list do alike with their items: the
    child elements from index `first` on, counted from 0.
*/
#include "framework/ui/element.h"

namespace UI
{
namespace ItemList
{
/// the item, null outside the range
Element* Item(const Util::Array<Ptr<Element>>& children, IndexT first, int itemIndex);
/// the item index of the element, -1 when it is no item
int IndexOf(const Util::Array<Ptr<Element>>& children, IndexT first, const Element* element);
/// the first item under the point, -1 when none
int IndexAt(const Util::Array<Ptr<Element>>& children, IndexT first, const vector2& p);
/// makes the element a child of the owner (without adding it to the owner's children)
void Adopt(Element* owner, Element* element);

/// removes the first item of the name
template <class LIST>
void
RemoveByName(LIST& list, const zString& name)
{
    for (int i = 0; i < list.GetNumItems(); i++)
    {
        if (list.GetItem(i)->GetName() == name)
        {
            list.RemoveItem(i);
            return;
        }
    }
}

/// adds the array's entries from `first` on
template <class LIST>
void
Append(LIST& list, const Util::Array<Ptr<Element>>& elements, IndexT first)
{
    z_assert(elements.Size() > 0);
    for (IndexT i = first; i < elements.Size(); i++)
    {
        list.AddItem(elements[i].get());
    }
}
} // namespace ItemList
} // namespace UI
