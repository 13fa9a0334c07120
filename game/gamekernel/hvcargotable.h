#pragma once
//------------------------------------------------------------------------------
/**
    @class HvCargoTable

    Which unit types (row, by letter) may carry which (column, "A" to "K"):
    nonzero allows it. Element "Cargo" of a match.
*/
#include "game/gamekernel/hvlettertable.h"

class HvCargoTable : public HvLetterTable
{
public:
    HvCargoTable();
    virtual ~HvCargoTable();

    /// refused lookups give 0
    int GetCargo(const zString& from, const zString& to) const;
    void SetCargo(const zString& from, const zString& to, int value);
};
