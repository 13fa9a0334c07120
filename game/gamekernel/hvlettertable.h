#pragma once
//------------------------------------------------------------------------------
/**
    @class HvLetterTable

    A rule table of one row a unit letter and one column a unit letter
    ("A" to "K"): the shape the damage and cargo tables share. Refused
    lookups are reported and give 0.
*/
#include "game/gamekernel/hvruletable.h"

class HvLetterTable : public HvRuleTable<HvRuleRow<int> >
{
public:
    virtual ~HvLetterTable();

    /// the whole element named at construction
    zString Write() const;
    /// one "name:v:...:v" text of eleven values; 0 or 0x10000000
    int ParseRow(const zString& rowText) override;
    using HvRuleTable<HvRuleRow<int> >::GetEntry;

protected:
    explicit HvLetterTable(const char* element);

    int Get(const zString& from, const zString& to) const;
    int GetById(int fromId, int toId) const;
    void Set(const zString& from, const zString& to, int value);

private:
    bool Locate(const zString& from, const zString& to, int& fromIdx, int& toIdx) const;

    const char* element;
};
