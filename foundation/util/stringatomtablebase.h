#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::StringAtomTableBase

    Text pointers kept sorted by their texts (byte-wise, as strcmp), no two
    equal. The texts themselves belong to someone else.
*/
#include "foundation/util/array.h"

namespace Util
{
class StringAtomTableBase
{
public:
    StringAtomTableBase();
    ~StringAtomTableBase();

    /// the entry with this text, or null
    const char* Find(const char* str) const;
    SizeT GetNumEntries() const { return this->table.Size(); }
    /// entry i in table order
    const char* GetEntry(IndexT i) const { return this->table[i]; }

protected:
    /// insert at the place that keeps the table sorted
    void InsertSorted(const char* ptr);

    Array<const char*> table;

private:
    StringAtomTableBase(const StringAtomTableBase&) = delete;
    void operator=(const StringAtomTableBase&) = delete;
};
} // namespace Util
