//------------------------------------------------------------------------------
//  table.cc
//------------------------------------------------------------------------------
#include "framework/db2/table.h"
#include "framework/db2/database.h"
#include "framework/db2/dataset.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/valuetable.h"

// Keeps the in-memory state of a table (columns, database reference, bound value table) and leaves
// the SQL work to derived classes: the commit methods here only raise an error. Columns live in
// one array, and two dictionaries map attribute name and attribute id to positions in it. Connect
// comes before Disconnect, and SetValueTable before ClearValueTable; asserts check both pairs.
FoundationImplementClass(Db2::Table, Foundation::RefCounted)

namespace Db2
{

Table::Table() :
    isConnected(false),
    primaryColumnIndex(-1)
{
}

Table::~Table()
{
    // A virtual call in a base destructor reaches this class's own Disconnect, so a derived table
    // has to do its own closing work in its own destructor.
    if (this->isConnected)
    {
        this->Disconnect(false);
    }
}

void
Table::SetName(const zString& n)
{
    this->name = n;
}

void
Table::CreateMultiColumnIndex(const Util::Array<Attr::AttrId>& columnIds)
{
}

Ptr<Dataset>
Table::CreateDataset()
{
    Ptr<Dataset> dataset = DbFactory::Instance()->CreateDataset();
    dataset->SetTable(this);
    return dataset;
}

bool Table::CommitChanges(bool resetModifiedState, bool useTransaction) { z_error("Db2::Table::CommitChanges() called!"); }
bool Table::CommitUncommittedColumns() { z_error("Db2::Table::CommitUncommittedColumns() called!"); }
bool Table::CommitDeletedRows() { z_error("Db2::Table::CommitDeletedRows() called!"); }

//------------------------------------------------------------------------------
bool
Table::Connect(Database* db, ConnectMode mode, bool ignoreUnknownColumns)
{
    z_assert(!this->isConnected);
    z_assert(0 != db);
    this->database = db;
    this->isConnected = true;
    return true;
}

void
Table::Disconnect(bool dropTable)
{
    z_assert(this->isConnected);
    // Columns, name and a bound value table stay as they are.
    this->database = 0;
    this->isConnected = false;
}

void
Table::SetValueTable(ValueTable* valTable)
{
    z_assert(0 != valTable);
    // A bound value table must be cleared before another one is set.
    z_assert(!this->valueTable.isvalid());
    this->valueTable = valTable;
}

void
Table::ClearValueTable()
{
    z_assert(this->valueTable.isvalid());
    this->valueTable = 0;
}

Database* Table::GetDatabase() const { return this->database.get_unsafe(); }
ValueTable* Table::GetValueTable() const { return this->valueTable.get_unsafe(); }

//------------------------------------------------------------------------------
void
Table::AddColumn(const Column& column)
{
    z_assert_as(!this->nameIndex.Contains(column.GetName()), "!this->Contains(kvp.Key())");
    this->columns.Append(column);
    // Both dictionaries store this position, so the third column is found under 2; removing or
    // reordering columns would make them stale.
    int index = this->columns.Size() - 1;
    this->nameIndex.Add(column.GetName(), index);
    this->attrIndex.Add(column.GetAttrId(), index);
    if (Column::Primary == column.GetType())
    {
        // A later primary column takes the place of an earlier one.
        this->primaryColumnIndex = index;
    }
}

bool
Table::HasColumn(const Attr::AttrId& id) const
{
    return this->attrIndex.Contains(id);
}

bool
Table::HasColumn(const zString& attrName) const
{
    return this->nameIndex.Contains(attrName);
}

const Column&
Table::GetColumn(const Attr::AttrId& id) const
{
    return this->columns[this->attrIndex[id]];
}

const Column&
Table::GetPrimaryColumn() const
{
    z_assert(InvalidIndex != this->primaryColumnIndex);
    return this->columns[this->primaryColumnIndex];
}

bool
Table::HasUncommittedColumns() const
{
    // Testing the last column is enough because uncommitted ones sit at the end; the size check
    // keeps Back() off an empty array.
    return (this->columns.Size() > 0) && !this->columns.Back().IsCommitted();
}

} // namespace Db2
