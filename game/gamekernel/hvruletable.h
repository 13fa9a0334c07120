#pragma once
//------------------------------------------------------------------------------
/**
    @class HvRuleTable

    The list of named rows that every rule table keeps: reading the rows of
    a "Table" element, adding, clearing and finding rows. A table supplies
    ParseRow for its own row text. The member bodies live in
    hvruletablerows.h and are instantiated once for each entry type.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

class zStream;

/// a named row of values, one value a column
template<class VALUE> struct HvRuleRow
{
    zString name;
    Util::Array<VALUE> row;
};

template<class ENTRY> class HvRuleTable
{
public:
    typedef ENTRY Entry;

    virtual ~HvRuleTable() {}

    /// rows of the "Table" element given as text; 0 or 0x10000000
    int Read(const zString& text);
    /// rows of the stream's current element, a "Table" element
    int ReadStream(zStream& stream);
    /// one row text appended as an entry; 0 or 0x10000000
    virtual int ParseRow(const zString& rowText) = 0;
    void AddRow(const Entry& entry);
    void Clear();
    /// index of the first entry of that name, or -1
    int FindRow(const zString& name) const;
    /// whether each of the names has an entry; for many names at once, in
    /// time n log n where a FindRow for each would take the square
    bool HasRows(const Util::Array<zString>& names) const;
    int GetNumRows() const;

protected:
    const Entry& GetEntry(int index) const;

    Util::Array<Entry> table;
};

//------------------------------------------------------------------------------
template<class ENTRY> inline int
HvRuleTable<ENTRY>::GetNumRows() const
{
    return this->table.Size();
}
