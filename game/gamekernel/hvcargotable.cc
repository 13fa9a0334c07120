//------------------------------------------------------------------------------
//  hvcargotable.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvcargotable.h"

//------------------------------------------------------------------------------
HvCargoTable::HvCargoTable() :
    HvLetterTable("Cargo")
{
}

//------------------------------------------------------------------------------
HvCargoTable::~HvCargoTable()
{
}

//------------------------------------------------------------------------------
int
HvCargoTable::GetCargo(const zString& from, const zString& to) const
{
    // Gives the letter table of the base class a cargo interface: both methods pass their two
    // letters on in the same order, so a value set for a pair is looked up under that same pair.
    return this->Get(from, to);
}

//------------------------------------------------------------------------------
void
HvCargoTable::SetCargo(const zString& from, const zString& to, int value)
{
    // No check happens here; the base table's Set decides about the letters and the value.
    this->Set(from, to, value);
}
