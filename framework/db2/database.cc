//------------------------------------------------------------------------------
//  database.cc
//------------------------------------------------------------------------------
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/table.h"

// Keeps the list of connected tables and the open flag, while attaching, transactions and page
// checks stop the program here and are left to a back end. Lookups by name go through
// FindTableIndex, which asserts an open database, so Open comes before them and Close before
// destruction. Adding, deleting and rereading change the list and the table's connection together,
// so a table that failed to connect does not stay listed.
FoundationImplementClass(Db2::Database, Foundation::RefCounted)

namespace Db2
{

Database::Database() :
    ignoreUnknownColumns(false),
    exclusiveMode(false),
    accessMode(ReadWriteExisting),
    isOpen(false),
    tables(0, 8)
{
}

Database::~Database()
{
    // The destructor closes nothing itself: the owner has to call Close before dropping the last
    // reference.
    z_assert(!this->IsOpen());
}

//------------------------------------------------------------------------------
bool
Database::Open()
{
    z_assert(!this->IsOpen());
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
void
Database::Close()
{
    z_assert(this->IsOpen());
    for (IndexT i = 0; i < this->tables.Size(); i++)
    {
        // A listed table may already be disconnected. The false passed on leaves the stored table
        // in the file, where DeleteTable passes true to drop it.
        if (this->tables[i]->IsConnected())
        {
            this->tables[i]->Disconnect(false);
        }
    }
    this->tables.Clear();
    this->isOpen = false;
}

bool Database::AttachDatabase(const zString& uri, const zString& name) { z_error("Database::AttachDatabase called!"); }
void Database::DetachDatabase(const zString& name) { z_error("Database::DetachDatabase() called!"); }
bool Database::BeginTransaction() { z_error("Database::BeginTransaction() called!"); }
bool Database::EndTransaction() { z_error("Database::EndTransaction() called!"); }
bool Database::RollbackTransaction() { z_error("Database::RollbackTransaction() called!"); }
bool Database::CheckPages(zString& why) { z_error("Database::CheckPages() called!"); }

//------------------------------------------------------------------------------
/**
    A table whose creation fails is taken off the list again.
*/
bool
Database::AddTable(Table* table)
{
    z_assert(this->IsOpen());
    z_assert(0 != table);
    // A name can be listed once only. A duplicate stops at this assert and is not returned as a
    // failure, so callers ask HasTable first.
    z_assert(!this->HasTable(table->GetName()));
    this->tables.Append(table);
    if (!table->Connect(this, Table::CreateNew, false))
    {
        // The reason is copied before the entry is erased, because the list may hold the last
        // reference to the table.
        this->SetError(table->GetError());
        this->tables.EraseIndex(this->tables.Size() - 1);
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
void
Database::DeleteTable(const zString& tableName)
{
    int tableIndex = this->FindTableIndex(tableName);
    // An unknown name is a caller's mistake here, not a returned failure.
    z_assert(InvalidIndex != tableIndex);
    this->tables[tableIndex]->Disconnect(true);
    this->tables.EraseIndex(tableIndex);
}

//------------------------------------------------------------------------------
bool
Database::RereadTable(const zString& tableName)
{
    z_assert(this->IsOpen());
    int index = this->FindTableIndex(tableName);
    // The old object goes first, so the name is not listed twice; a name not listed yet is fine.
    if (-1 != index)
    {
        this->tables[index]->Disconnect(false);
        this->tables.EraseIndex(index);
    }
    // A new object is filled from the file, so no column of the old one can survive a rollback.
    Ptr<Table> table = DbFactory::Instance()->CreateTable();
    table->SetName(tableName);
    this->tables.Append(table);
    // a table that is not stored reads as one without columns
    if (!table->Connect(this, Table::AssumeExists, this->ignoreUnknownColumns) || (0 == table->GetNumColumns()))
    {
        // Connect may have succeeded and only the column count been 0; such a table has to be
        // disconnected before it leaves the list.
        if (table->IsConnected())
        {
            table->Disconnect(false);
        }
        this->tables.EraseIndex(this->tables.Size() - 1);
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
bool
Database::HasTable(const zString& tableName) const
{
    return -1 != this->FindTableIndex(tableName);
}

int
Database::GetNumTables() const
{
    z_assert(this->IsOpen());
    return this->tables.Size();
}

Table*
Database::GetTableByIndex(int index) const
{
    z_assert(this->IsOpen());
    return this->tables[index].get();
}

Table*
Database::GetTable(const zString& tableName) const
{
    int index = this->FindTableIndex(tableName);
    z_assert(InvalidIndex != index);
    return this->tables[index].get();
}

int
Database::FindTableIndex(const zString& tableName) const
{
    z_assert(tableName.IsValid());
    z_assert(this->IsOpen());
    for (IndexT i = 0; i < this->tables.Size(); i++)
    {
        if (this->tables[i]->GetName() == tableName)
        {
            return i;
        }
    }
    // Callers test this result both against -1 and against InvalidIndex, so the two have to stay
    // equal.
    return -1;
}

} // namespace Db2
