#pragma once
//------------------------------------------------------------------------------
/**
    @class HvCoverAndMoveTable

    Cover, movement costs and repair of each terrain and building type,
    keyed by their cover-and-move names. Element "CoverAndMove" of a match.
*/
#include "game/gamekernel/hvruletable.h"

/// one terrain or building type's row
struct HvCoverAndMoveEntry
{
    HvCoverAndMoveEntry() : cover(0), costsInfantry(0), costsHelicopter(0), costsTanks(0), repair(0) {}
    zString name;
    int cover;
    int costsInfantry;
    int costsHelicopter;
    int costsTanks;
    int repair;
};

class HvCoverAndMoveTable : public HvRuleTable<HvCoverAndMoveEntry>
{
public:
    HvCoverAndMoveTable();
    virtual ~HvCoverAndMoveTable();

    /// the whole "CoverAndMove" element
    zString Write() const;
    /// one "name:cover:inf:heli:tanks:repair" text; 0 or 0x10000000
    int ParseRow(const zString& rowText) override;

    /// refused lookups give 0
    int GetCover(const zString& name) const;
    int GetCostsInfantry(const zString& name) const;
    int GetCostsHelicopter(const zString& name) const;
    int GetCostsTanks(const zString& name) const;
    int GetRepair(const zString& name) const;
    /// copy of an entry; a refused index gives an empty entry
    Entry GetRow(int index) const;

private:
    const Entry* Lookup(const zString& name) const;
};
