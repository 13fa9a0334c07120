#pragma once
//------------------------------------------------------------------------------
/**
    @class HvDamageTable

    Base damage of each attacking unit type (row, by letter) against each
    target unit type (column, "A" to "K"). Element "Damage" of a match.
*/
#include "game/gamekernel/hvlettertable.h"

class HvDamageTable : public HvLetterTable
{
public:
    HvDamageTable();
    virtual ~HvDamageTable();

    /// refused lookups give 0
    int GetDamageByName(const zString& from, const zString& to) const;
    int GetDamage(int fromId, int toId) const;
    void SetDamage(const zString& from, const zString& to, int value);
};
