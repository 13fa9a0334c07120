//------------------------------------------------------------------------------
//  hvdamagetable.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvdamagetable.h"
#include "game/gamekernel/hvruletablerows.h"

//------------------------------------------------------------------------------
HvDamageTable::HvDamageTable()
{
}

//------------------------------------------------------------------------------
HvDamageTable::~HvDamageTable()
{
}

//------------------------------------------------------------------------------
int
HvDamageTable::Read(const zString& text)
{
    this->table.Clear();
    return HvRuleRows::ReadText(text, *this);
}

//------------------------------------------------------------------------------
int
HvDamageTable::ReadStream(zStream& stream)
{
    this->table.Clear();
    return HvRuleRows::ReadStream(stream, *this);
}

//------------------------------------------------------------------------------
zString
HvDamageTable::Write() const
{
    zString out;
    HvRuleRows::BeginElement(out, "Damage");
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
    HvRuleRows::EndElement(out, "Damage");
    return out;
}

//------------------------------------------------------------------------------
int
HvDamageTable::ParseRow(const zString& rowText)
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
HvDamageTable::AddRow(const Entry& entry)
{
    this->table.Append(entry);
}

//------------------------------------------------------------------------------
void
HvDamageTable::Clear()
{
    this->table.Clear();
}

//------------------------------------------------------------------------------
int
HvDamageTable::FindRow(const zString& name) const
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
const HvDamageTable::Entry&
HvDamageTable::GetEntry(int index) const
{
    z_assert((index >= 0) && (index < this->table.Size()));
    return this->table[index];
}

//------------------------------------------------------------------------------
bool
HvDamageTable::Locate(const zString& from, const zString& to, int& fromIdx, int& toIdx) const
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
HvDamageTable::GetDamageByName(const zString& from, const zString& to) const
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
HvDamageTable::GetDamage(int fromId, int toId) const
{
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
HvDamageTable::SetDamage(const zString& from, const zString& to, int value)
{
    int f, t;
    if (this->Locate(from, to, f, t))
    {
        this->table[f].row[t] = value;
    }
}
