//------------------------------------------------------------------------------
//  sqlite3dataset.cc
//------------------------------------------------------------------------------
#include "framework/db2/sqlite3/sqlite3dataset.h"
#include "framework/db2/command.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/filterset.h"
#include "framework/db2/sqlite3/sqlite3command.h"
#include "framework/db2/sqlite3/sqlite3names.h"
#include "framework/db2/table.h"
#include "framework/db2/valuetable.h"

// Runs queries of one table into a value table and hands changes back to that table. Each
// operation is bracketed by Connect and Disconnect: PerformQuery connects, has the table write
// columns the file lacks, compiles the SELECT, binds the filter's values and executes, while the
// two commits pass their work to the table. The query command lives only between Connect and
// Disconnect, so errors and left-out rows are copied out of it before the disconnect. A failure
// returns false with the text in the dataset's error.
FoundationImplementClass(Db2::Sqlite3Dataset, Db2::Dataset)

namespace Db2
{

Sqlite3Dataset::Sqlite3Dataset() {}

Sqlite3Dataset::~Sqlite3Dataset()
{
    // A virtual call in a destructor resolves to this class's version, so the query command is
    // released here, before the base part goes.
    if (this->IsConnected())
    {
        this->Disconnect();
    }
}

//------------------------------------------------------------------------------
bool
Sqlite3Dataset::Connect()
{
    Dataset::Connect();
    // Columns the value table gained and the table lacks are added to the table first; otherwise
    // the SELECT would name columns the file does not have. PerformQuery then commits them by
    // themselves, CommitChanges along with the rows.
    const Util::Array<int>& newCols = this->values->GetNewColumnIndices();
    for (IndexT i = 0; i < newCols.Size(); i++)
    {
        const Attr::AttrId& id = this->values->GetColumnId(newCols[i]);
        if (!this->table->HasColumn(id))
        {
            this->table->AddColumn(Column(id, Column::Default));
        }
    }
    z_assert(!this->queryCommand.isvalid());
    return true;
}

void
Sqlite3Dataset::Disconnect()
{
    this->queryCommand = 0;
    Dataset::Disconnect();
}

//------------------------------------------------------------------------------
zString
Sqlite3Dataset::BuildSelectSql()
{
    // Columns Name and Level of table Items with an equality filter on Level give SELECT
    // "Name","Level" FROM Items WHERE Level==?; the value is bound later and never written here.
    zString sql;
    sql.Reserve(4096);
    sql.Append("SELECT ");
    if (0 == this->values->GetNumColumns())
    {
        sql.Append("*");
    }
    for (int i = 0; i < this->values->GetNumColumns(); i++)
    {
        if (i > 0)
        {
            sql.Append(",");
        }
        sql.Append(Sqlite3Names::Double(this->values->GetColumnName(i)));
    }
    sql.Append(" FROM ");
    sql.Append(Sqlite3Names::Bare(this->table->GetName()));
    if (!this->filter->IsEmpty())
    {
        sql.Append(" WHERE ");
        sql.Append(this->filter->AsSqlWhere());
    }
    return sql;
}

//------------------------------------------------------------------------------
bool
Sqlite3Dataset::PerformQuery(bool append)
{
    z_assert(!this->IsConnected());
    z_assert(this->values.isvalid());
    z_assert(this->table.isvalid());
    this->leftOutRows.Clear();
    this->Connect();
    if (!append)
    {
        this->values->Clear();
    }
    if (this->table->HasUncommittedColumns() && !this->table->CommitUncommittedColumns())
    {
        this->SetError(this->table->GetError());
        this->Disconnect();
        return false;
    }
    if (!this->queryCommand.isvalid())
    {
        this->queryCommand = DbFactory::Instance()->CreateCommand();
    }
    if (!this->queryCommand->IsValid() || this->filter->IsDirty())
    {
        zString sql = this->BuildSelectSql();
        // A compile that fails below does not need the flag back: the disconnect drops the
        // command, so the next query builds its text again.
        this->filter->SetDirty(false);
        if (!this->queryCommand->Compile(this->table->GetDatabase(), sql, this->values))
        {
            this->error.Format("Sqlite3Dataset::PerformQuery: error compiling SQL statement:\n%s\nWith error:\n%s\n",
                               Core::QuotedText(sql.Get()).Get(),
                               this->queryCommand->GetError().Get());
            this->Disconnect();
            return false;
        }
    }
    if (!this->filter->IsEmpty())
    {
        this->filter->BindValuesToCommand(this->queryCommand, 0);
    }
    this->queryCommand->SetRowMode(this->rowMode);
    const bool executed = this->queryCommand->Execute();
    // Taken over before the result is looked at, so a failed query reports its left-out rows too,
    // each with the table's name in front.
    for (IndexT i = 0; i < this->queryCommand->GetLeftOutRows().Size(); i++)
    {
        zString line;
        line.Format("table '%s': %s", Core::QuotedText(this->table->GetName().Get()).Get(), this->queryCommand->GetLeftOutRows()[i].Get());
        this->leftOutRows.Append(line);
    }
    if (!executed)
    {
        // ValueRefused belongs to the SQLite command, so the type is checked before the cast.
        if (this->queryCommand->IsA(Sqlite3Command::RTTI) && ((Sqlite3Command*)this->queryCommand.get())->ValueRefused())
        {
            // a stored value of a damaged or foreign file: one line naming table and column
            this->error.Format("table '%s': %s", Core::QuotedText(this->table->GetName().Get()).Get(), this->queryCommand->GetError().Get());
            this->Disconnect();
            return false;
        }
        this->error.Format("Sqlite3Dataset::PerformQuery: error executing SQL statement:\n%s\nWith error:\n%s\n",
                           Core::QuotedText(this->queryCommand->GetSqlCommand().Get()).Get(),
                           this->queryCommand->GetError().Get());
        this->Disconnect();
        return false;
    }
    this->Disconnect();
    return true;
}

//------------------------------------------------------------------------------
bool
Sqlite3Dataset::CommitChanges(bool resetModifiedState)
{
    z_assert(!this->IsConnected());
    this->Connect();
    // The second argument asks for a transaction, so new columns and rows are stored together or
    // not at all.
    bool ok = this->table->CommitChanges(resetModifiedState, true);
    if (!ok)
    {
        this->SetError(this->table->GetError());
    }
    this->Disconnect();
    return ok;
}

bool
Sqlite3Dataset::CommitDeletedRows()
{
    z_assert(!this->IsConnected());
    this->Connect();
    bool ok = this->table->CommitDeletedRows();
    if (!ok)
    {
        this->SetError(this->table->GetError());
    }
    this->Disconnect();
    return ok;
}

} // namespace Db2
