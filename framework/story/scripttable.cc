//------------------------------------------------------------------------------
//  scripttable.cc
//------------------------------------------------------------------------------
#include "framework/story/scripttable.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/dbserver.h"
#include <algorithm>
#include <utility>
#include <vector>

namespace Story
{
// Groups the rows of a static database table by the GUID in one column, so that all rows of a GUID
// are found with one lookup. Open builds the index: blockIndexMap leads from a GUID to an entry of
// blocks, which lists row numbers. The reader stays open until Close, which also drops the index.
FoundationImplementClass(Story::ScriptTable, Foundation::RefCounted);

ScriptTable::ScriptTable() :
    isOpen(false),
    reader(Db2::DbFactory::Instance()->CreateReader())
{
}

ScriptTable::~ScriptTable()
{
    if (this->isOpen)
    {
        this->Close();
    }
}

void
ScriptTable::SetTableName(const zString& tableName)
{
    z_assert(!this->reader->IsOpen());
    this->reader->SetTableName(tableName);
}

bool
ScriptTable::Open()
{
    z_assert(!this->isOpen);
    z_assert(!this->reader->IsOpen());
    // The column must be chosen before Open, as must the table name, which SetTableName accepts
    // only while the reader is closed.
    z_assert(this->blockAttrId.IsValid());
    this->reader->SetDatabase(Db2::DbServer::Instance()->GetStaticDatabase());
    if (!this->reader->Open())
    {
        this->error = this->reader->GetError();
        return false;
    }
    if (!this->reader->HasAttr(this->blockAttrId))
    {
        this->error.Format("script table has no column '%s'", Core::QuotedText(this->blockAttrId.GetName().Get()).Get());
        // Closed again because a further Open asserts a closed reader.
        this->reader->Close();
        return false;
    }

    const int numRows = this->reader->GetNumRows();
    std::vector<std::pair<zGuid, int>> pairs;
    pairs.reserve(numRows);
    for (int i = 0; i < numRows; i++)
    {
        this->reader->SetToRow(i);
        pairs.emplace_back(this->reader->GetGuid(this->blockAttrId), i);
    }
    // stable: the row indices of one GUID stay ascending
    std::stable_sort(pairs.begin(), pairs.end(),
        [](const std::pair<zGuid, int>& a, const std::pair<zGuid, int>& b) { return a.first < b.first; });
    this->blockIndexMap.BeginBulkInsert();
    for (size_t i = 0; i < pairs.size(); i++)
    {
        // A new block starts where the GUID changes. Rows 0 to 2 with the GUIDs B, A, B sort to
        // A1, B0, B2 and give the blocks [1] and [0, 2].
        if (0 == i || pairs[i - 1].first != pairs[i].first)
        {
            this->blockIndexMap.Add(pairs[i].first, this->blocks.Size());
            this->blocks.Append(Util::Array<int>());
        }
        this->blocks.Back().Append(pairs[i].second);
    }
    this->blockIndexMap.EndBulkInsert();
    this->isOpen = true;
    return true;
}

void
ScriptTable::Close()
{
    z_assert(this->isOpen);
    this->isOpen = false;
    if (this->reader->IsOpen())
    {
        this->reader->Close();
    }
    this->blocks.Clear();
    this->blockIndexMap.Clear();
}

bool
ScriptTable::ContainsGuid(const zGuid& guid) const
{
    return this->blockIndexMap.Contains(guid);
}

const Util::Array<int>&
ScriptTable::GetBlockIndices(const zGuid& guid) const
{
    // Callers check ContainsGuid first. The returned reference points into blocks, so it must not
    // be used after Close.
    z_assert(this->blockIndexMap.Contains(guid));
    return this->blocks[this->blockIndexMap[guid]];
}
} // namespace Story
