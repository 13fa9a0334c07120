#pragma once
//------------------------------------------------------------------------------
/**
    @class HvCargoTable

    Which unit types (row, by letter) may carry which (column, "A" to "K"):
    nonzero allows it. Element "Cargo" of a match.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

class zStream;

class HvCargoTable
{
public:
    struct Entry
    {
        zString name;
        Util::Array<int> row;
    };

    HvCargoTable();
    virtual ~HvCargoTable();

    /// rows of the "Table" element given as text; 0 or 0x10000000
    int Read(const zString& text);
    /// rows of the stream's current element, a "Table" element
    int ReadStream(zStream& stream);
    /// the whole "Cargo" element
    zString Write() const;
    /// one "name:v:...:v" text; 0 or 0x10000000
    int ParseRow(const zString& rowText);
    void AddRow(const Entry& entry);
    void Clear();
    /// index of the first entry of that name, or -1
    int FindRow(const zString& name) const;
    int GetNumRows() const;
    const Entry& GetEntry(int index) const;

    /// refused lookups give 0
    int GetCargo(const zString& from, const zString& to) const;
    void SetCargo(const zString& from, const zString& to, int value);

private:
    bool Locate(const zString& from, const zString& to, int& fromIdx, int& toIdx) const;

    Util::Array<Entry> table;
};

//------------------------------------------------------------------------------
inline int
HvCargoTable::GetNumRows() const
{
    return this->table.Size();
}
