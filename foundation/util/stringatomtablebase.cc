//------------------------------------------------------------------------------
//  stringatomtablebase.cc
//------------------------------------------------------------------------------
#include "foundation/util/stringatomtablebase.h"
#include <cstring>

namespace Util
{
// Keeps an array of text pointers in strcmp order and searches it by halving, in Find for an equal
// text and in InsertSorted for the place of a new one.
StringAtomTableBase::StringAtomTableBase() :
    table(0, 8)
{
}

StringAtomTableBase::~StringAtomTableBase()
{
    this->table.Delete();
}

const char*
StringAtomTableBase::Find(const char* str) const
{
    IndexT lo = 0;
    // An empty table gives hi = -1, so the loop is skipped and the result is null.
    IndexT hi = this->table.Size() - 1;
    while (lo <= hi) {
        IndexT mid = lo + (hi - lo) / 2;
        int c = std::strcmp(str, this->table[mid]);
        if (0 == c) return this->table[mid];
        if (c < 0) hi = mid - 1;
        else lo = mid + 1;
    }
    return 0;
}

void
StringAtomTableBase::InsertSorted(const char* ptr)
{
    // first place whose text is greater
    IndexT lo = 0;
    IndexT hi = this->table.Size();
    while (lo < hi) {
        IndexT mid = lo + (hi - lo) / 2;
        if (std::strcmp(ptr, this->table[mid]) < 0) hi = mid;
        else lo = mid + 1;
    }
    if ((lo < 0) || (lo > this->table.Size()))
        z_error("Array::InsertSorted: Can't happen!");
    // Adding "b" to "a", "c" ends with lo = 1 and moves "c" up; a text above all the others gives
    // lo = Size and is appended.
    if (lo == this->table.Size()) this->table.Append(ptr);
    else this->table.Insert(lo, ptr);
}
} // namespace Util
