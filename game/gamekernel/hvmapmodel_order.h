#pragma once
//------------------------------------------------------------------------------
/**
    The insertion ordering of the map model's planning queries: the list
    is copied and emptied, and each entry of the copy, in its old order, is
    inserted before the first entry already placed that ranks after it, or
    appended. Entries that rank equal keep their old order. Only the
    model's own source files include this.
*/
#include "foundation/util/array.h"

namespace HvModelOrder
{
template<class T, class AFTER>
void
InsertionOrder(Util::Array<T>& list, AFTER ranksAfter)
{
    Util::Array<T> copy = list;
    list.Clear();
    for (int i = 0; i < copy.Size(); i++)
    {
        int at = 0;
        while (at < list.Size() && !ranksAfter(list[at], copy[i]))
        {
            at++;
        }
        list.Insert(at, copy[i]);
    }
}
} // namespace HvModelOrder
