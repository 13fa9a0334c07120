//------------------------------------------------------------------------------
//  writer.cc
//------------------------------------------------------------------------------
#include "framework/db2/writer.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/table.h"
#include "framework/db2/valuetable.h"
#include "foundation/util/blob.h"

// Collects rows in an in-memory value table and sends them to the database in one go at the end.
// Columns are gathered first, because opening builds the value table from that list; a column
// added later has no place in it. Rows are then filled one at a time between BeginRow and EndRow,
// with the setters writing to the current row. Nothing reaches the database until Close, which
// wraps WriteTable in a transaction and then drops the value table and the database pointer.
FoundationImplementClass(Db2::Writer, Foundation::RefCounted)

namespace Db2
{

Writer::Writer() :
    isOpen(false),
    inBeginRow(false),
    columns(0, 8),
    curRowIndex(-1),
    dropTable(false)
{
}

Writer::~Writer()
{
    // A writer released while still open writes its rows here. The preconditions of Close hold
    // then too: a database is set and no row is begun. The result and error text are lost with the
    // object.
    if (this->isOpen)
    {
        this->Close();
    }
}

void
Writer::SetDatabase(Database* db)
{
    this->database = db;
}

void
Writer::AddColumn(const Column& col)
{
    // An attribute can be a column only once; a second add of the same id is an assertion.
    z_assert(!this->columnMap.Contains(col.GetAttrId()));
    this->columns.Append(col);
    // The map holds the position in columns: the first column added gets 0, the third gets 2.
    this->columnMap.Add(col.GetAttrId(), this->columns.Size() - 1);
}

//------------------------------------------------------------------------------
void
Writer::CreateValueTable()
{
    this->valueTable = DbFactory::Instance()->CreateValueTable();
    this->valueTable->BeginAddColumns();
    for (IndexT i = 0; i < this->columns.Size(); i++)
    {
        this->valueTable->AddColumn(this->columns[i].GetAttrId(), true);
    }
    this->valueTable->EndAddColumns();
}

bool
Writer::Open()
{
    z_assert(!this->isOpen);
    z_assert(!this->inBeginRow);
    // The database is not touched here, so it may be set at any time before Close.
    this->CreateValueTable();
    this->isOpen = true;
    return true;
}

bool
Writer::OpenFromTable(Attr::AttributeTable* source)
{
    z_assert(!this->isOpen);
    z_assert(!this->inBeginRow);
    z_assert(0 != source);
    for (int c = 0; c < source->GetNumColumns(); c++)
    {
        // Columns the caller declared beforehand keep their own settings, such as Primary; only
        // the missing ones are added with defaults. The test is also needed because AddColumn
        // asserts on a duplicate.
        if (!this->columnMap.Contains(source->GetColumnId(c)))
        {
            this->AddColumn(Column(source->GetColumnId(c)));
        }
    }
    // Has to follow the column merge, since the value table gets exactly the columns listed at
    // this moment.
    this->CreateValueTable();
    for (int r = 0; r < source->GetNumRows(); r++)
    {
        this->valueTable->CopyExtRow(source, r, false);
    }
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
int
Writer::BeginRow()
{
    z_assert(this->isOpen);
    z_assert(!this->inBeginRow);
    z_assert(this->valueTable.isvalid());
    // The setters use this index until EndRow puts it back to -1.
    this->curRowIndex = this->valueTable->AddRow();
    this->inBeginRow = true;
    return this->curRowIndex;
}

void
Writer::EndRow()
{
    z_assert(this->isOpen);
    z_assert(this->inBeginRow);
    this->inBeginRow = false;
    this->curRowIndex = -1;
}

// Each setter forwards to the value table method of the same name for the current row, so it is
// valid only between BeginRow and EndRow.
#define DB2_WRITER_SETTER(type, name) \
    void Writer::name(const Attr::AttrId& id, type val) \
    { \
        z_assert(this->inBeginRow); \
        this->valueTable->name(id, this->curRowIndex, val); \
    }

DB2_WRITER_SETTER(bool, SetBool)
DB2_WRITER_SETTER(int, SetInt)
DB2_WRITER_SETTER(float, SetFloat)
DB2_WRITER_SETTER(const zString&, SetString)
DB2_WRITER_SETTER(const vector3&, SetVector3)
DB2_WRITER_SETTER(const vector4&, SetVector4)
DB2_WRITER_SETTER(const matrix44&, SetMatrix44)
DB2_WRITER_SETTER(const zGuid&, SetGuid)
DB2_WRITER_SETTER(const Util::Blob&, SetBlob)

//------------------------------------------------------------------------------
bool
Writer::WriteTable()
{
    Database* db = this->database.get();
    // Dropping comes before the HasTable test below, so a dropped table takes the same path as one
    // that never existed.
    if (this->dropTable && db->HasTable(this->tableName))
    {
        db->DeleteTable(this->tableName);
    }
    Ptr<Table> table;
    bool isNew = !db->HasTable(this->tableName);
    if (isNew)
    {
        table = DbFactory::Instance()->CreateTable();
        table->SetName(this->tableName);
    }
    else
    {
        table = db->GetTable(this->tableName);
    }
    // After this loop the table has at least the writer's columns, which the column count
    // comparison further down relies on.
    for (IndexT i = 0; i < this->columns.Size(); i++)
    {
        if (!table->HasColumn(this->columns[i].GetAttrId()))
        {
            table->AddColumn(this->columns[i]);
        }
    }
    // A new table is added only once its columns are complete. An existing one skips AddTable
    // through the short circuit.
    if (isNew && !db->AddTable(table))
    {
        this->error = db->GetError();
        return false;
    }
    // Fewer columns here means the writer covers part of the table: with 2 of 5 columns the
    // new-row flags are cleared and the commit updates existing rows. With equal counts, as for a
    // new table, the flags stay and the rows are inserted.
    if (this->valueTable->GetNumColumns() < table->GetNumColumns())
    {
        this->valueTable->ClearNewRowFlags();
    }
    table->SetValueTable(this->valueTable);
    bool ok = table->CommitChanges(true, true);
    if (!ok)
    {
        this->error = table->GetError();
    }
    // Detached on success and failure alike, as the table can outlive this writer's rows.
    table->ClearValueTable();
    return ok;
}

//------------------------------------------------------------------------------
/**
    On failure the transaction is rolled back, and the table list is made
    to match the file again (a dropped or created table comes back or goes).
*/
bool
Writer::Close()
{
    z_assert(this->isOpen);
    z_assert(!this->inBeginRow);
    z_assert(this->database.isvalid());
    Database* db = this->database.get();
    bool ok = db->BeginTransaction();
    if (!ok)
    {
        this->error = db->GetError();
    }
    else if (this->WriteTable())
    {
        ok = db->EndTransaction();
        if (!ok)
        {
            this->error = db->GetError();
        }
    }
    else
    {
        // WriteTable has already stored its error text. The rollback must precede RereadTable,
        // which would otherwise see the half-done state.
        db->RollbackTransaction();
        ok = false;
    }
    if (!ok && db->IsOpen())
    {
        db->RereadTable(this->tableName);
    }
    this->valueTable = 0;
    // Cleared after the last use of the raw db pointer. Another round needs SetDatabase again,
    // while the table name and columns are kept.
    this->database = 0;
    this->isOpen = false;
    return ok;
}

} // namespace Db2
