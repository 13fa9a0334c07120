//------------------------------------------------------------------------------
//  ui/itemlist.cc
//------------------------------------------------------------------------------
#include "framework/ui/itemlist.h"

namespace UI
{
namespace ItemList
{
// Maps between item indices counted from 0 and positions in the child array by adding or
// subtracting `first`, and makes an element the owner's child. The lookups only read the array;
// with no children from `first` on, they find nothing.
Element*
Item(const Util::Array<Ptr<Element>>& children, IndexT first, int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= children.Size() - first)
    {
        return 0;
    }
    return children[itemIndex + first].get();
}

int
IndexOf(const Util::Array<Ptr<Element>>& children, IndexT first, const Element* element)
{
    for (IndexT i = first; i < children.Size(); i++)
    {
        if (children[i].get_unsafe() == element)
        {
            return i - first;
        }
    }
    return -1;
}

int
IndexAt(const Util::Array<Ptr<Element>>& children, IndexT first, const vector2& p)
{
    for (IndexT i = first; i < children.Size(); i++)
    {
        if (children[i]->Inside(p))
        {
            return i - first;
        }
    }
    return -1;
}

void
Adopt(Element* owner, Element* element)
{
    // An element already under the owner is left alone, so a second call has no effect.
    if (element->GetParent() != owner)
    {
        element->Reparent(owner, false);
    }
}
} // namespace ItemList
} // namespace UI
