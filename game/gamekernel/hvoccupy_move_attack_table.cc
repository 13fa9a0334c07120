//------------------------------------------------------------------------------
//  hvoccupy_move_attack_table.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvoccupy_move_attack_table.h"
#include "game/gamekernel/hvruletablerows.h"

// Keeps two yes/no rules for each named row, column 0 for occupying and column 1 for moving and
// attacking, and turns them to and from text. Rows come in through ParseRow, which the base class
// calls while it walks a Table element, and go out through Write in the same colon-separated form.
// The four named accessors go through Get and Set, which find the row by name before they touch a
// column. The explicit instantiation emits the base's member bodies, defined in hvruletablerows.h,
// for this entry type.
template class HvRuleTable<HvRuleRow<bool> >;

//------------------------------------------------------------------------------
HvOccupyMoveAttackTable::HvOccupyMoveAttackTable()
{
}

//------------------------------------------------------------------------------
HvOccupyMoveAttackTable::~HvOccupyMoveAttackTable()
{
}

//------------------------------------------------------------------------------
zString
HvOccupyMoveAttackTable::Write() const
{
    zString out;
    HvRuleRows::BeginElement(out, "Occupy_Move_and_Attack");
    for (int i = 0; i < this->table.Size(); i++)
    {
        const Entry& e = this->table[i];
        HvRuleRows::BeginRow(out, e.name);
        for (int j = 0; j < e.row.Size(); j++)
        {
            // A row named A holding true and false comes out as A:1:0, the form ParseRow takes
            // back.
            HvRuleRows::RowValue(out, e.row[j] ? 1 : 0);
        }
        HvRuleRows::EndRow(out);
    }
    HvRuleRows::EndElement(out, "Occupy_Move_and_Attack");
    return out;
}

//------------------------------------------------------------------------------
int
HvOccupyMoveAttackTable::ParseRow(const zString& rowText)
{
    Util::Array<zString> tokens = rowText.Tokenize(":");
    // A name and two values are required: "A:1" gives two tokens and is refused before the table
    // changes.
    if (3 != tokens.Size())
    {
        return HvRuleRows::RowError;
    }
    Entry e;
    e.name = tokens[0];
    // Only the number 1 counts as true; 0 or 2 reads as false. The order of the two appends fixes
    // the column numbers used by the accessors.
    e.row.Append(1 == HvText::ReadDecimal(tokens[1].Get()));
    e.row.Append(1 == HvText::ReadDecimal(tokens[2].Get()));
    this->table.Append(e);
    return 0;
}

//------------------------------------------------------------------------------
bool
HvOccupyMoveAttackTable::Get(const zString& name, int column) const
{
    int idx = this->FindRow(name);
    // The || stops at the first refusal, so the row index is proved before it is used to get the
    // row's width. An unknown name arrives as -1 and gives false, which a caller can't tell from a
    // stored false.
    if (!HvRuleRows::Check(idx >= 0 && idx < this->table.Size(),
                           "from_idx >= 0 && from_idx < this->table.Size()") ||
        !HvRuleRows::Check(column < this->table[idx].row.Size(),
                           "column < this->table[from_idx].row.Size()"))
    {
        return false;
    }
    return this->table[idx].row[column];
}

//------------------------------------------------------------------------------
void
HvOccupyMoveAttackTable::Set(const zString& name, int column, bool value)
{
    int idx = this->FindRow(name);
    // Changes existing rows only: an unknown name is reported and adds no row.
    if (HvRuleRows::Check(idx >= 0 && idx < this->table.Size(),
                          "from_idx >= 0 && from_idx < this->table.Size()") &&
        HvRuleRows::Check(column < this->table[idx].row.Size(),
                          "column < this->table[from_idx].row.Size()"))
    {
        this->table[idx].row[column] = value;
    }
}

//------------------------------------------------------------------------------
bool
HvOccupyMoveAttackTable::GetOccupyValue(const zString& name) const
{
    return this->Get(name, 0);
}

//------------------------------------------------------------------------------
bool
HvOccupyMoveAttackTable::GetMoveAndAttackValue(const zString& name) const
{
    return this->Get(name, 1);
}

//------------------------------------------------------------------------------
void
HvOccupyMoveAttackTable::SetOccupyValue(const zString& name, bool value)
{
    this->Set(name, 0, value);
}

//------------------------------------------------------------------------------
void
HvOccupyMoveAttackTable::SetMoveAndAttackValue(const zString& name, bool value)
{
    this->Set(name, 1, value);
}
