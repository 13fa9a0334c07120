//------------------------------------------------------------------------------
//  hvcargotable.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvcargotable.h"
#include "game/gamekernel/hvruletablerows.h"

//------------------------------------------------------------------------------
HvCargoTable::HvCargoTable()
{
}

//------------------------------------------------------------------------------
HvCargoTable::~HvCargoTable()
{
}

//------------------------------------------------------------------------------
int
HvCargoTable::Read(const zString& text)
{
    this->table.Clear();
    return HvRuleRows::ReadText(text, *this);
}

//------------------------------------------------------------------------------
int
HvCargoTable::ReadStream(zStream& stream)
{
    this->table.Clear();
    return HvRuleRows::ReadStream(stream, *this);
}

//------------------------------------------------------------------------------
zString
HvCargoTable::Write() const
{
    zString out;
    HvRuleRows::BeginElement(out, "Cargo");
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
    HvRuleRows::EndElement(out, "Cargo");
    return out;
}

//------------------------------------------------------------------------------
int
HvCargoTable::ParseRow(const zString& rowText)
{
    Util::Array<zString> tokens = rowText.Tokenize(":");
    if (12 != tokens.Size())
    {
        return HvRuleRows::RowError;
    }
    Entry e;
    e.name = tokens[0];
    for (int i = 1; i < 12; i++)
    {
        e.row.Append(HvText::ReadDecimal(tokens[i].Get()));
    }
    this->table.Append(e);
    return 0;
}

//------------------------------------------------------------------------------
void
HvCargoTable::AddRow(const Entry& entry)
{
    this->table.Append(entry);
}

//------------------------------------------------------------------------------
void
HvCargoTable::Clear()
{
    this->table.Clear();
}

//------------------------------------------------------------------------------
int
HvCargoTable::FindRow(const zString& name) const
{
    for (int i = 0; i < this->table.Size(); i++)
    {
        if (this->table[i].name == name)
        {
            return i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
const HvCargoTable::Entry&
HvCargoTable::GetEntry(int index) const
{
    z_assert((index >= 0) && (index < this->table.Size()));
    return this->table[index];
}

//------------------------------------------------------------------------------
bool
HvCargoTable::Locate(const zString& from, const zString& to, int& fromIdx, int& toIdx) const
{
    fromIdx = this->FindRow(from);
    toIdx = this->FindRow(to);
    return HvRuleRows::Check(fromIdx >= 0 && fromIdx < this->table.Size(),
                             "from_idx >= 0 && from_idx < this->table.Size()") &&
           HvRuleRows::Check(toIdx >= 0 && toIdx < this->table[fromIdx].row.Size(),
                             "to_idx < this->table[from_idx].row.Size()");
}

//------------------------------------------------------------------------------
int
HvCargoTable::GetCargo(const zString& from, const zString& to) const
{
    int f, t;
    if (!this->Locate(from, to, f, t))
    {
        return 0;
    }
    return this->table[f].row[t];
}

//------------------------------------------------------------------------------
void
HvCargoTable::SetCargo(const zString& from, const zString& to, int value)
{
    int f, t;
    if (this->Locate(from, to, f, t))
    {
        this->table[f].row[t] = value;
    }
}
