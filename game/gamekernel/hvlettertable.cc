//------------------------------------------------------------------------------
//  hvlettertable.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvlettertable.h"
#include "game/gamekernel/hvruletablerows.h"

// Keeps a table of named rows of integers and reads or changes one cell by a pair of names or, for
// reading, a pair of positions. ParseRow fills it row by row and Write prints it back in the same
// order. Columns carry no names of their own: a column is found by the position of the row with
// that name, so the rows must be stored in column order for name lookups to hit the right cell.
template class HvRuleTable<HvRuleRow<int> >;

//------------------------------------------------------------------------------
HvLetterTable::HvLetterTable(const char* element) :
    element(element)
{
}

//------------------------------------------------------------------------------
HvLetterTable::~HvLetterTable()
{
}

//------------------------------------------------------------------------------
zString
HvLetterTable::Write() const
{
    zString out;
    // The element name is the pointer given at construction, not a copy, so that string must
    // outlive the table.
    HvRuleRows::BeginElement(out, this->element);
    for (int i = 0; i < this->table.Size(); i++)
    {
        const Entry& e = this->table[i];
        HvRuleRows::BeginRow(out, e.name);
        for (int j = 0; j < e.row.Size(); j++)
        {
            HvRuleRows::RowValue(out, e.row[j]);
        }
        HvRuleRows::EndRow(out);
    }
    HvRuleRows::EndElement(out, this->element);
    return out;
}

//------------------------------------------------------------------------------
int
HvLetterTable::ParseRow(const zString& rowText)
{
    Util::Array<zString> tokens = rowText.Tokenize(":");
    // One name plus eleven values; other counts are refused before the table is touched.
    if (12 != tokens.Size())
    {
        return HvRuleRows::RowError;
    }
    Entry e;
    e.name = tokens[0];
    // Token 0 is the name, so token i lands in column i - 1: the value after the name becomes
    // column 0.
    for (int i = 1; i < 12; i++)
    {
        e.row.Append(HvText::ReadDecimal(tokens[i].Get()));
    }
    this->table.Append(e);
    return 0;
}

//------------------------------------------------------------------------------
bool
HvLetterTable::Locate(const zString& from, const zString& to, int& fromIdx, int& toIdx) const
{
    fromIdx = this->FindRow(from);
    // The column comes from a row search: if "C" is the third row, it also means column 2.
    toIdx = this->FindRow(to);
    // The row check must come first, because the second condition indexes the table with fromIdx.
    // A refused row also skips the column check.
    return HvRuleRows::Check(fromIdx >= 0 && fromIdx < this->table.Size(),
                             "from_idx >= 0 && from_idx < this->table.Size()") &&
           HvRuleRows::Check(toIdx >= 0 && toIdx < this->table[fromIdx].row.Size(),
                             "to_idx < this->table[from_idx].row.Size()");
}

//------------------------------------------------------------------------------
int
HvLetterTable::Get(const zString& from, const zString& to) const
{
    int f, t;
    if (!this->Locate(from, to, f, t))
    {
        return 0;
    }
    return this->table[f].row[t];
}

//------------------------------------------------------------------------------
int
HvLetterTable::GetById(int fromId, int toId) const
{
    // The || stops at a bad row, so the column test never indexes the table with it.
    if (!HvRuleRows::Check(fromId >= 0 && fromId < this->table.Size(),
                           "from_id >= 0 && from_id < this->table.Size()") ||
        !HvRuleRows::Check(toId >= 0 && toId < this->table[fromId].row.Size(),
                           "to_id < this->table[from_id].row.Size()"))
    {
        return 0;
    }
    return this->table[fromId].row[toId];
}

//------------------------------------------------------------------------------
void
HvLetterTable::Set(const zString& from, const zString& to, int value)
{
    int f, t;
    // A refused pair writes nothing.
    if (this->Locate(from, to, f, t))
    {
        this->table[f].row[t] = value;
    }
}
