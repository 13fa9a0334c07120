#pragma once
//------------------------------------------------------------------------------
/**
    Reading and writing helpers shared by the four rule tables. Private to
    the game kernel.
*/
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>
#include "engine/util/zstream.h"
#include "engine/util/zstring.h"
#include "foundation/core/debug.h"
#include "game/gamekernel/hvruletable.h"
#include "game/gamekernel/hvtextfield.h"
#include "game/gamekernel/hvxmltext.h"

namespace HvRuleRows
{
enum { RowError = 0x10000000 };

/// rows of the current element: its first "Row" child and every later
/// sibling element, each with a "Value" attribute
template<class TABLE> int
ReadStream(zStream& stream, TABLE& table)
{
    if (!stream.SetToFirstChild("Row"))
    {
        return 0;
    }
    do
    {
        if (!stream.HasAttr("Value"))
        {
            return RowError;
        }
        if (0 != table.ParseRow(stream.GetString("Value")))
        {
            return RowError;
        }
    }
    while (stream.SetToNextChild(""));
    return 0;
}

/// rows of a "Table" element given as text; an empty text is an empty table
template<class TABLE> int
ReadText(const zString& text, TABLE& table)
{
    if (text.IsEmpty())
    {
        return 0;
    }
    zStream stream;
    stream.SetFatalErrors(false);
    int result = RowError;
    if (stream.OpenString(text))
    {
        result = ReadStream(stream, table);
    }
    stream.Close();
    return result;
}

/// element and table opening lines
inline void
BeginElement(zString& out, const char* element)
{
    out.Append("            <");
    out.Append(element);
    out.Append(">\n                <Table>\n");
}

/// table and element closing lines
inline void
EndElement(zString& out, const char* element)
{
    out.Append("                </Table>\n            </");
    out.Append(element);
    out.Append(">\n");
}

/// opening of a row line up to the entry's name
inline void
BeginRow(zString& out, const zString& name)
{
    out.Append("                    <Row Value=\"");
    HvXml::AppendEscaped(out, name);
}

/// one ":%d" value
inline void
RowValue(zString& out, int value)
{
    out.Append(":");
    out.AppendInt(value);
}

inline void
EndRow(zString& out)
{
    out.Append("\"/>\n");
}

/// a lookup precondition that a received session can break: reported,
/// never fatal
inline bool
Check(bool cond, const char* text)
{
    if (!cond)
    {
        z_warning("rule table lookup refused: %s\n", text);
    }
    return cond;
}
} // namespace HvRuleRows

//------------------------------------------------------------------------------
template<class ENTRY> int
HvRuleTable<ENTRY>::Read(const zString& text)
{
    this->table.Clear();
    return HvRuleRows::ReadText(text, *this);
}

//------------------------------------------------------------------------------
template<class ENTRY> int
HvRuleTable<ENTRY>::ReadStream(zStream& stream)
{
    this->table.Clear();
    return HvRuleRows::ReadStream(stream, *this);
}

//------------------------------------------------------------------------------
template<class ENTRY> void
HvRuleTable<ENTRY>::AddRow(const Entry& entry)
{
    this->table.Append(entry);
}

//------------------------------------------------------------------------------
template<class ENTRY> void
HvRuleTable<ENTRY>::Clear()
{
    this->table.Clear();
}

//------------------------------------------------------------------------------
template<class ENTRY> int
HvRuleTable<ENTRY>::FindRow(const zString& name) const
{
    // names are mostly one letter: the lengths and first characters are
    // compared in place before the rest
    const int length = name.Length();
    const char* text = name.Get();
    for (int i = 0; i < this->table.Size(); i++)
    {
        const zString& row = this->table[i].name;
        if (row.Length() == length && (0 == length || (row.Get()[0] == text[0] &&
                                                       0 == memcmp(row.Get() + 1, text + 1, (size_t)length - 1))))
        {
            return i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
template<class ENTRY> bool
HvRuleTable<ENTRY>::HasRows(const Util::Array<zString>& names) const
{
    std::vector<std::string_view> rows;
    rows.reserve((size_t)this->table.Size());
    for (int i = 0; i < this->table.Size(); i++)
    {
        rows.emplace_back(this->table[i].name.Get(), (size_t)this->table[i].name.Length());
    }
    std::sort(rows.begin(), rows.end());
    for (int i = 0; i < names.Size(); i++)
    {
        if (!std::binary_search(rows.begin(), rows.end(), std::string_view(names[i].Get(), (size_t)names[i].Length())))
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
template<class ENTRY> const ENTRY&
HvRuleTable<ENTRY>::GetEntry(int index) const
{
    z_assert((index >= 0) && (index < this->table.Size()));
    return this->table[index];
}
