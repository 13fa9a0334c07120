#pragma once
//------------------------------------------------------------------------------
/**
    @class HvOccupyMoveAttackTable

    Per unit letter: whether the type may occupy buildings and whether it
    may still attack after moving. Element "Occupy_Move_and_Attack".
*/
#include "game/gamekernel/hvruletable.h"

class HvOccupyMoveAttackTable : public HvRuleTable<HvRuleRow<bool> >
{
public:
    HvOccupyMoveAttackTable();
    virtual ~HvOccupyMoveAttackTable();

    /// the whole "Occupy_Move_and_Attack" element
    zString Write() const;
    /// one "name:occupy:moveAndAttack" text; 0 or 0x10000000
    int ParseRow(const zString& rowText) override;
    using HvRuleTable<HvRuleRow<bool> >::GetEntry;

    /// refused lookups give false
    bool GetOccupyValue(const zString& name) const;
    bool GetMoveAndAttackValue(const zString& name) const;
    void SetOccupyValue(const zString& name, bool value);
    void SetMoveAndAttackValue(const zString& name, bool value);

private:
    bool Get(const zString& name, int column) const;
    void Set(const zString& name, int column, bool value);
};
