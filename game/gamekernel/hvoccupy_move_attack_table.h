#pragma once
//------------------------------------------------------------------------------
/**
    @class HvOccupyMoveAttackTable

    Per unit letter: whether the type may occupy buildings and whether it
    may still attack after moving. Element "Occupy_Move_and_Attack".
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

class zStream;

class HvOccupyMoveAttackTable
{
public:
    struct Entry
    {
        zString name;
        Util::Array<bool> row;
    };

    HvOccupyMoveAttackTable();
    virtual ~HvOccupyMoveAttackTable();

    /// rows of the "Table" element given as text; 0 or 0x10000000
    int Read(const zString& text);
    /// rows of the stream's current element, a "Table" element
    int ReadStream(zStream& stream);
    /// the whole "Occupy_Move_and_Attack" element
    zString Write() const;
    /// one "name:occupy:moveAndAttack" text; 0 or 0x10000000
    int ParseRow(const zString& rowText);
    void AddRow(const Entry& entry);
    void Clear();
    /// index of the first entry of that name, or -1
    int FindRow(const zString& name) const;
    int GetNumRows() const;
    const Entry& GetEntry(int index) const;

    /// refused lookups give false
    bool GetOccupyValue(const zString& name) const;
    bool GetMoveAndAttackValue(const zString& name) const;
    void SetOccupyValue(const zString& name, bool value);
    void SetMoveAndAttackValue(const zString& name, bool value);

private:
    bool Get(const zString& name, int column) const;
    void Set(const zString& name, int column, bool value);

    Util::Array<Entry> table;
};

//------------------------------------------------------------------------------
inline int
HvOccupyMoveAttackTable::GetNumRows() const
{
    return this->table.Size();
}
