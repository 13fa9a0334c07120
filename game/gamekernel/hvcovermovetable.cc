//------------------------------------------------------------------------------
//  hvcovermovetable.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvcovermovetable.h"
#include "game/gamekernel/hvruletablerows.h"

// Turns colon-separated rows of a name and five integers into entries of the inherited table,
// answers lookups by name or by position, and prints the entries back as one element. Rows come in
// through ParseRow, which only appends; Write walks them in stored order and prints the fields in
// the order ParseRow reads them, so the two must change together. The name getters share one
// lookup, so a name that is not found reads as 0, the same as a stored 0.
template class HvRuleTable<HvCoverAndMoveEntry>;

//------------------------------------------------------------------------------
HvCoverAndMoveTable::HvCoverAndMoveTable()
{
}

//------------------------------------------------------------------------------
HvCoverAndMoveTable::~HvCoverAndMoveTable()
{
}

//------------------------------------------------------------------------------
zString
HvCoverAndMoveTable::Write() const
{
    zString out;
    HvRuleRows::BeginElement(out, "CoverAndMove");
    for (int i = 0; i < this->table.Size(); i++)
    {
        const Entry& e = this->table[i];
        HvRuleRows::BeginRow(out, e.name);
        HvRuleRows::RowValue(out, e.cover);
        HvRuleRows::RowValue(out, e.costsInfantry);
        HvRuleRows::RowValue(out, e.costsHelicopter);
        HvRuleRows::RowValue(out, e.costsTanks);
        HvRuleRows::RowValue(out, e.repair);
        HvRuleRows::EndRow(out);
    }
    HvRuleRows::EndElement(out, "CoverAndMove");
    return out;
}

//------------------------------------------------------------------------------
int
HvCoverAndMoveTable::ParseRow(const zString& rowText)
{
    // "Wood:2:1:3:2:0" gives name "Wood", cover 2, infantry 1, helicopter 3, tanks 2 and repair 0.
    Util::Array<zString> tokens = rowText.Tokenize(":");
    // Refused before the append below, so a bad row leaves the table as it was.
    if (6 != tokens.Size())
    {
        return HvRuleRows::RowError;
    }
    Entry e;
    e.name = tokens[0];
    e.cover = HvText::ReadDecimal(tokens[1].Get());
    e.costsInfantry = HvText::ReadDecimal(tokens[2].Get());
    e.costsHelicopter = HvText::ReadDecimal(tokens[3].Get());
    e.costsTanks = HvText::ReadDecimal(tokens[4].Get());
    e.repair = HvText::ReadDecimal(tokens[5].Get());
    // Names are not compared with earlier rows, so a repeated name adds a second row.
    this->table.Append(e);
    return 0;
}

//------------------------------------------------------------------------------
const HvCoverAndMoveTable::Entry*
HvCoverAndMoveTable::Lookup(const zString& name) const
{
    int idx = this->FindRow(name);
    if (!HvRuleRows::Check(idx >= 0 && idx < this->table.Size(),
                           "name_idx >= 0 && name_idx < this->table.Size()"))
    {
        return 0;
    }
    // Points into the table's own array, which a later append may move; the getters read their
    // field at once and do not keep the pointer.
    return &this->table[idx];
}

//------------------------------------------------------------------------------
int
HvCoverAndMoveTable::GetCover(const zString& name) const
{
    const Entry* e = this->Lookup(name);
    return e ? e->cover : 0;
}

//------------------------------------------------------------------------------
int
HvCoverAndMoveTable::GetCostsInfantry(const zString& name) const
{
    const Entry* e = this->Lookup(name);
    return e ? e->costsInfantry : 0;
}

//------------------------------------------------------------------------------
int
HvCoverAndMoveTable::GetCostsHelicopter(const zString& name) const
{
    const Entry* e = this->Lookup(name);
    return e ? e->costsHelicopter : 0;
}

//------------------------------------------------------------------------------
int
HvCoverAndMoveTable::GetCostsTanks(const zString& name) const
{
    const Entry* e = this->Lookup(name);
    return e ? e->costsTanks : 0;
}

//------------------------------------------------------------------------------
int
HvCoverAndMoveTable::GetRepair(const zString& name) const
{
    const Entry* e = this->Lookup(name);
    return e ? e->repair : 0;
}

//------------------------------------------------------------------------------
HvCoverAndMoveTable::Entry
HvCoverAndMoveTable::GetRow(int index) const
{
    // The index is a row position in stored order, as a loop over the table would count it.
    if (!HvRuleRows::Check(index >= 0 && index < this->table.Size(),
                           "idx >= 0 && idx < this->table.Size()"))
    {
        return Entry();
    }
    return this->table[index];
}
