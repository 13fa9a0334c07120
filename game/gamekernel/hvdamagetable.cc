//------------------------------------------------------------------------------
//  hvdamagetable.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvdamagetable.h"

//------------------------------------------------------------------------------
HvDamageTable::HvDamageTable() :
    HvLetterTable("Damage")
{
}

//------------------------------------------------------------------------------
HvDamageTable::~HvDamageTable()
{
}

//------------------------------------------------------------------------------
int
HvDamageTable::GetDamageByName(const zString& from, const zString& to) const
{
    // "from" picks the row and "to" the column; both letters are resolved through the row names.
    return this->Get(from, to);
}

//------------------------------------------------------------------------------
int
HvDamageTable::GetDamage(int fromId, int toId) const
{
    // The ids are plain row and column positions, used without a name search.
    return this->GetById(fromId, toId);
}

//------------------------------------------------------------------------------
void
HvDamageTable::SetDamage(const zString& from, const zString& to, int value)
{
    // Only changes a cell that exists. A refused pair leaves the table as it was, and the caller
    // gets no result to test.
    this->Set(from, to, value);
}
