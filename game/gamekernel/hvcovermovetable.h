#pragma once
//------------------------------------------------------------------------------
/**
    @class HvCoverAndMoveTable

    Cover, movement costs and repair of each terrain and building type,
    keyed by their cover-and-move names. Element "CoverAndMove" of a match.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

class zStream;

class HvCoverAndMoveTable
{
public:
    struct Entry
    {
        Entry() : cover(0), costsInfantry(0), costsHelicopter(0), costsTanks(0), repair(0) {}
        zString name;
        int cover;
        int costsInfantry;
        int costsHelicopter;
        int costsTanks;
        int repair;
    };

    HvCoverAndMoveTable();
    virtual ~HvCoverAndMoveTable();

    /// rows of the "Table" element given as text; 0 or 0x10000000
    int Read(const zString& text);
    /// rows of the stream's current element, a "Table" element
    int ReadStream(zStream& stream);
    /// the whole "CoverAndMove" element
    zString Write() const;
    /// one "name:cover:inf:heli:tanks:repair" text; 0 or 0x10000000
    int ParseRow(const zString& rowText);
    void AddRow(const Entry& entry);
    void Clear();
    /// index of the first entry of that name, or -1
    int FindRow(const zString& name) const;

    /// refused lookups give 0
    int GetCover(const zString& name) const;
    int GetCostsInfantry(const zString& name) const;
    int GetCostsHelicopter(const zString& name) const;
    int GetCostsTanks(const zString& name) const;
    int GetRepair(const zString& name) const;
    /// copy of an entry; a refused index gives an empty entry
    Entry GetRow(int index) const;
    int GetNumRows() const;

private:
    const Entry* Lookup(const zString& name) const;

    Util::Array<Entry> table;
};

//------------------------------------------------------------------------------
inline int
HvCoverAndMoveTable::GetNumRows() const
{
    return this->table.Size();
}
