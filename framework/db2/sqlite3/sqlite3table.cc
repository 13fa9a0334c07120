//------------------------------------------------------------------------------
//  sqlite3table.cc
//------------------------------------------------------------------------------
#include "framework/db2/sqlite3/sqlite3table.h"
#include "framework/db2/command.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/sqlite3/sqlite3names.h"
#include "framework/db2/valuetable.h"
#include "foundation/util/blob.h"

// Keeps one SQL table in step with its column list and writes a value table's changes to it.
// Connect creates the table or reads its layout from the file and makes three empty commands for
// insert, update and delete. CommitChanges first adds new columns and then has CommitRows compile
// the commands it needs and run them row by row. The compiled commands are reused until the value
// table changes, which clears them. Update and delete find their rows by the primary column, so
// they need one. Failures leave their text in the table's error.
FoundationImplementClass(Db2::Sqlite3Table, Db2::Table)

namespace Db2
{
using namespace Sqlite3Names;

Sqlite3Table::Sqlite3Table() {}

Sqlite3Table::~Sqlite3Table()
{
    // False keeps the SQL table in the file: destroying the object only ends the connection.
    if (this->IsConnected())
    {
        this->Disconnect(false);
    }
}

//------------------------------------------------------------------------------
bool
Sqlite3Table::Run(const zString& sql, const char* what)
{
    // Runs a statement that gives no rows, with a command of its own. SetName, DropTable and
    // CreateMultiColumnIndex return nothing, so after them a failure shows only in the error text,
    // which starts with the caller's name from what.
    Ptr<Command> cmd = DbFactory::Instance()->CreateCommand();
    if (!cmd->CompileAndExecute(this->database, sql))
    {
        this->error.Format("Sqlite3Table::%s(): table '%s': %s (%s)", what, Core::QuotedText(this->name.Get()).Get(), cmd->GetError().Get(), sql.Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
void
Sqlite3Table::SetName(const zString& newName)
{
    // The statement needs the old name, so the base class takes the new one only afterwards.
    // Without a connection just the name in memory changes, and a later Connect uses it.
    if (this->IsConnected())
    {
        zString sql("ALTER TABLE ");
        sql.Append(Single(this->name));
        sql.Append(" RENAME TO ");
        sql.Append(Single(newName));
        this->Run(sql, "SetName");
    }
    Table::SetName(newName);
}

//------------------------------------------------------------------------------
zString
Sqlite3Table::BuildColumnDefinition(const Column& column)
{
    // A primary string column Name becomes "Name" TEXT PRIMARY KEY ON CONFLICT REPLACE, and an
    // indexed integer column Level becomes "Level" INTEGER. The index is not part of the
    // definition: CreateIndex makes it with a statement of its own. CREATE TABLE and ALTER TABLE
    // both use this text, so a column gets the same type either way.
    zString def = Double(column.GetName());
    switch (column.GetAttrId().GetValueType())
    {
        case Attr::IntType:
        case Attr::BoolType:   def.Append(" INTEGER"); break;
        case Attr::FloatType:  def.Append(" REAL"); break;
        case Attr::StringType: def.Append(" TEXT"); break;
        // SQLite accepts a column without a declared type.
        case Attr::VoidType:   break;
        // Vectors, matrices, guids and blobs are all declared as BLOB.
        default:               def.Append(" BLOB"); break;
    }
    if (Column::Primary == column.GetType())
    {
        // Inserting a row whose key is already in the table replaces the older row instead of
        // failing, so an insert of an existing key acts as an overwrite.
        def.Append(" PRIMARY KEY ON CONFLICT REPLACE");
    }
    return def;
}

//------------------------------------------------------------------------------
bool
Sqlite3Table::TableExists()
{
    z_assert(this->database.isvalid());
    z_assert(this->name.IsValid());
    // The table's name is compared as a value here, not used as an identifier, hence Literal. The
    // type test is needed because sqlite_master lists indexes, views and triggers too. The answer
    // is also false when the query itself fails.
    zString sql("SELECT name FROM 'sqlite_master' WHERE type='table' AND name=");
    sql.Append(Literal(this->name));
    Ptr<ValueTable> result = DbFactory::Instance()->CreateValueTable();
    Ptr<Command> cmd = DbFactory::Instance()->CreateCommand();
    return cmd->CompileAndExecute(this->database, sql, result) && (result->GetNumRows() > 0);
}

//------------------------------------------------------------------------------
bool
Sqlite3Table::CreateIndex(const Column& column)
{
    // Table Items and column Level give CREATE INDEX Items_Level ON Items ( Level ). Index names
    // are shared by the whole database, so the table's name in front keeps equal column names of
    // two tables apart. The joined name is quoted as one, since quoting its parts would break it.
    zString sql("CREATE INDEX ");
    sql.Append(Bare(this->name + "_" + column.GetName()));
    sql.Append(" ON ");
    sql.Append(Bare(this->name));
    sql.Append(" ( ");
    sql.Append(Bare(column.GetName()));
    sql.Append(" )");
    return this->Run(sql, "CreateIndex");
}

//------------------------------------------------------------------------------
bool
Sqlite3Table::CreateSqlTable()
{
    z_assert(this->database.isvalid());
    z_assert(this->name.IsValid());
    zString sql;
    sql.Reserve(4096);
    sql.Append("CREATE TABLE ");
    sql.Append(Single(this->name));
    sql.Append(" ( ");
    for (IndexT i = 0; i < this->columns.Size(); i++)
    {
        if (i > 0)
        {
            sql.Append(",");
        }
        sql.Append(BuildColumnDefinition(this->columns[i]));
        // The column is part of the CREATE TABLE text, so CommitUncommittedColumns must not add it
        // a second time.
        this->columns[i].SetCommitted(true);
    }
    sql.Append(")");
    if (!this->Run(sql, "CreateSqlTable"))
    {
        return false;
    }
    // Indexes come in a second pass because CREATE INDEX needs the table to exist. The first one
    // that fails ends the pass.
    for (IndexT i = 0; i < this->columns.Size(); i++)
    {
        if ((Column::Indexed == this->columns[i].GetType()) && !this->CreateIndex(this->columns[i]))
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
void
Sqlite3Table::DropTable()
{
    z_assert(this->database.isvalid());
    z_assert(this->name.IsValid());
    zString sql("DROP TABLE ");
    sql.Append(Single(this->name));
    this->Run(sql, "DropTable");
}

//------------------------------------------------------------------------------
/**
    Only the result columns named here are read from the pragmas; the
    others (types, defaults, SQLite's newer columns) are not needed.
*/
bool
Sqlite3Table::ReadTableLayout(bool ignoreUnknownColumns)
{
    // Works in two stages: table_info gives the columns and the primary key, then index_list and
    // index_info tell which of these columns have an index. The second stage only changes the type
    // of columns already known, so the order matters.
    z_assert(this->database.isvalid());
    z_assert(this->name.IsValid());
    Attr::AttrId nameId("name"), pkId("pk");

    Ptr<ValueTable> info = DbFactory::Instance()->CreateValueTable();
    info->AddColumn(nameId, false);
    info->AddColumn(pkId, false);
    Ptr<Command> cmd = DbFactory::Instance()->CreateCommand();
    zString sql("PRAGMA table_info(");
    sql.Append(Bare(this->name));
    sql.Append(")");
    if (!cmd->CompileAndExecute(this->database, sql, info))
    {
        this->error.Format("Sqlite3Table::ReadTableLayout(): table '%s': %s", Core::QuotedText(this->name.Get()).Get(), cmd->GetError().Get());
        return false;
    }
    for (int r = 0; r < info->GetNumRows(); r++)
    {
        const zString& colName = info->GetString(nameId, r);
        // A column is usable only if an attribute of its name is registered, because the attribute
        // gives the value type. One of void type counts as unknown too: BindValueToCommand has no
        // case for it.
        const Attr::AttributeDefinitionBase* def = colName.IsValid() ? Attr::AttributeDefinitionBase::FindByName(colName) : 0;
        if ((0 == def) || (Attr::VoidType == def->GetValueType()))
        {
            if (ignoreUnknownColumns)
            {
                // The column is left out of the list, so the program does not see it; the file
                // keeps it.
                continue;
            }
            this->error.Format("Sqlite3Table::ReadTableLayout(): invalid column '%s' in table '%s'!", Core::QuotedText(colName.Get()).Get(), Core::QuotedText(this->name.Get()).Get());
            return false;
        }
        if (!this->HasColumn(Attr::AttrId(def)))
        {
            Column column(def, info->GetBool(pkId, r) ? Column::Primary : Column::Default);
            // The column comes from the file, so it must not be added again with ALTER TABLE.
            column.SetCommitted(true);
            this->AddColumn(column);
        }
    }

    Ptr<ValueTable> indexes = DbFactory::Instance()->CreateValueTable();
    indexes->AddColumn(nameId, false);
    sql = "PRAGMA index_list(";
    sql.Append(Bare(this->name));
    sql.Append(")");
    if (!cmd->CompileAndExecute(this->database, sql, indexes))
    {
        this->error.Format("Sqlite3Table::ReadTableLayout(): indexes of '%s': %s", Core::QuotedText(this->name.Get()).Get(), cmd->GetError().Get());
        return false;
    }
    for (int r = 0; r < indexes->GetNumRows(); r++)
    {
        const zString& indexName = indexes->GetString(nameId, r);
        // Names starting with sqlite_ are reserved for SQLite, which gives them to the indexes it
        // makes itself for primary keys and unique columns.
        if (!indexName.IsValid() || zString::MatchPattern(indexName, "sqlite_*"))
        {
            continue;
        }
        Ptr<ValueTable> indexCols = DbFactory::Instance()->CreateValueTable();
        indexCols->AddColumn(nameId, false);
        sql = "PRAGMA index_info(";
        sql.Append(Bare(indexName));
        sql.Append(")");
        if (!cmd->CompileAndExecute(this->database, sql, indexCols))
        {
            this->error.Format("Sqlite3Table::ReadTableLayout(): index '%s': %s", Core::QuotedText(indexName.Get()).Get(), cmd->GetError().Get());
            return false;
        }
        // Only an index on a single column makes that column Indexed. One over Level and Kind, as
        // CreateMultiColumnIndex makes, gives two rows here and is passed over.
        if (1 != indexCols->GetNumRows())
        {
            continue;
        }
        const zString& colName = indexCols->GetString(nameId, 0);
        const Attr::AttributeDefinitionBase* def = colName.IsValid() ? Attr::AttributeDefinitionBase::FindByName(colName) : 0;
        // An index on a column that was ignored above has nothing to mark.
        if ((0 != def) && this->HasColumn(Attr::AttrId(def)))
        {
            int index = this->attrIndex[Attr::AttrId(def)];
            // A column has one type, so marking the key as Indexed would lose the primary column,
            // and with it the way to update and delete rows.
            if (Column::Primary != this->columns[index].GetType())
            {
                this->columns[index].SetType(Column::Indexed);
            }
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
Sqlite3Table::Connect(Database* db, ConnectMode mode, bool ignoreUnknownColumns)
{
    z_assert(!this->IsConnected());
    z_assert(this->name.IsValid());
    // The base class connects first because the steps below need the database: TableExists and the
    // others assert that it is set.
    Table::Connect(db, mode, ignoreUnknownColumns);
    bool ok = true;
    switch (mode)
    {
        case CreateNew:
            z_assert(!this->TableExists());
            ok = this->CreateSqlTable();
            break;
        case AssumeExists:
            ok = this->ReadTableLayout(ignoreUnknownColumns);
            break;
        default:
            // In the remaining mode the file decides: an existing table has its layout read, a
            // missing one is created.
            ok = this->TableExists() ? this->ReadTableLayout(ignoreUnknownColumns) : this->CreateSqlTable();
            break;
    }
    if (!ok)
    {
        // The base version is called directly with false: the commands do not exist yet and the
        // SQL table must not be dropped. The error text set by the failed step is what the caller
        // reads.
        Table::Disconnect(false);
        return false;
    }
    // The commands are still without SQL. CommitRows compiles each one when it is first needed, so
    // a table that is only read compiles none of them.
    this->insertCommand = DbFactory::Instance()->CreateCommand();
    this->updateCommand = DbFactory::Instance()->CreateCommand();
    this->deleteCommand = DbFactory::Instance()->CreateCommand();
    return true;
}

//------------------------------------------------------------------------------
void
Sqlite3Table::Disconnect(bool dropTable)
{
    // The drop runs a statement on the database, so it has to come before the base class
    // disconnects.
    if (dropTable)
    {
        this->DropTable();
    }
    this->insertCommand = 0;
    this->updateCommand = 0;
    this->deleteCommand = 0;
    Table::Disconnect(dropTable);
}

//------------------------------------------------------------------------------
void
Sqlite3Table::ClearCommands()
{
    // The insert and update texts list the value table's columns, so they no longer fit once
    // another value table is set. The command objects stay and only lose their content, which
    // makes CommitRows compile them anew.
    Ptr<Command>* cmds[3] = { &this->insertCommand, &this->updateCommand, &this->deleteCommand };
    for (Ptr<Command>* c : cmds)
    {
        // The lower-case isvalid asks whether the pointer is set; the IsValid used in CommitRows
        // asks the command itself.
        if (c->isvalid())
        {
            (*c)->Clear();
        }
    }
}

void
Sqlite3Table::SetValueTable(ValueTable* valTable)
{
    // Without a connection there are no commands to clear.
    if (this->IsConnected())
    {
        this->ClearCommands();
    }
    Table::SetValueTable(valTable);
}

void
Sqlite3Table::ClearValueTable()
{
    Table::ClearValueTable();
    if (this->IsConnected())
    {
        this->ClearCommands();
    }
}

//------------------------------------------------------------------------------
bool
Sqlite3Table::CommitUncommittedColumns()
{
    // SQLite adds one column per ALTER TABLE, so each new column gets a statement of its own, such
    // as ALTER TABLE 'Items' ADD COLUMN "Level" INTEGER. Callers test HasUncommittedColumns first.
    z_assert(this->HasUncommittedColumns());
    for (IndexT i = 0; i < this->columns.Size(); i++)
    {
        Column& column = this->columns[i];
        if (column.IsCommitted())
        {
            continue;
        }
        column.SetCommitted(true);
        // SQLite refuses to add a primary key column to an existing table, so the key has to be
        // there when the table is created.
        z_assert(column.GetType() != Column::Primary);
        zString sql("ALTER TABLE ");
        sql.Append(Single(this->name));
        sql.Append(" ADD COLUMN ");
        sql.Append(BuildColumnDefinition(column));
        Ptr<Command> cmd = DbFactory::Instance()->CreateCommand();
        if (!cmd->CompileAndExecute(this->database, sql))
        {
            // Taken back so that a later commit tries this column again. Columns added before it
            // stay marked as committed.
            column.SetCommitted(false);
            this->error.Format("Failed to add column '%s' to table '%s' (%s)!", Core::QuotedText(column.GetName().Get()).Get(), Core::QuotedText(this->name.Get()).Get(), cmd->GetError().Get());
            return false;
        }
        // The index can only follow the column it names.
        if ((Column::Indexed == column.GetType()) && !this->CreateIndex(column))
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
void
Sqlite3Table::CreateMultiColumnIndex(const Util::Array<Attr::AttrId>& columnIds)
{
    // Items with the ids Level and Kind gives an index named Items_Level_Kind over 'Level','Kind'.
    // The order of the ids counts: such an index helps a search by Level, or by Level and Kind,
    // but generally not one by Kind alone. The types of the columns do not change.
    z_assert(this->IsConnected());
    zString indexName(this->name);
    zString colList;
    for (IndexT i = 0; i < columnIds.Size(); i++)
    {
        z_assert(this->HasColumn(columnIds[i]));
        indexName.Append("_");
        indexName.Append(columnIds[i].GetName());
        if (i > 0)
        {
            colList.Append(",");
        }
        colList.Append(Single(columnIds[i].GetName()));
    }
    zString sql;
    sql.Reserve(4096);
    sql.Append("CREATE INDEX ");
    sql.Append(Bare(indexName));
    sql.Append(" ON ");
    sql.Append(Bare(this->name));
    sql.Append(" ( ");
    sql.Append(colList);
    sql.Append(" ) ");
    this->Run(sql, "CreateMultiColumnIndex");
}

//------------------------------------------------------------------------------
zString
Sqlite3Table::BuildInsertSql() const
{
    // Value table columns Name and Level give INSERT INTO Items ("Name","Level") VALUES (?,?).
    // Parameter number and column number are the same, which ExecuteInsertCommand relies on when
    // it binds.
    z_assert(this->valueTable.isvalid());
    zString cols, params, sql;
    for (int i = 0; i < this->valueTable->GetNumColumns(); i++)
    {
        if (i > 0)
        {
            cols.Append(",");
            params.Append(",");
        }
        cols.Append(Double(this->valueTable->GetColumnName(i)));
        params.Append("?");
    }
    sql.Reserve(4096);
    sql.Append("INSERT INTO ");
    sql.Append(Bare(this->name));
    sql.Append(" (");
    sql.Append(cols);
    sql.Append(") VALUES (");
    sql.Append(params);
    sql.Append(")");
    return sql;
}

zString
Sqlite3Table::BuildUpdateSql() const
{
    // With the key Name and the columns Level and Kind the text is UPDATE Items SET
    // "Level"=?,"Kind"=? WHERE "Name"=?. The key's parameter comes last wherever its column
    // stands, and ExecuteUpdateCommand binds in just this order.
    z_assert(this->HasPrimaryColumn());
    z_assert(this->valueTable.isvalid());
    const Attr::AttrId& pk = this->GetPrimaryColumn().GetAttrId();
    zString sql;
    sql.Reserve(4096);
    sql.Append("UPDATE ");
    sql.Append(Bare(this->name));
    sql.Append(" SET ");
    bool first = true;
    for (int i = 0; i < this->valueTable->GetNumColumns(); i++)
    {
        if (this->valueTable->GetColumnId(i) == pk)
        {
            continue;
        }
        // Testing i > 0 would not do: with the key as column 0 it would put a comma right after
        // SET.
        if (!first)
        {
            sql.Append(",");
        }
        first = false;
        sql.Append(Double(this->valueTable->GetColumnName(i)));
        sql.Append("=?");
    }
    sql.Append(" WHERE ");
    sql.Append(Double(pk.GetName()));
    sql.Append("=?");
    return sql;
}

zString
Sqlite3Table::BuildDeleteSql() const
{
    // The only parameter is the key, number 0 when ExecuteDeleteCommand binds it.
    z_assert(this->HasPrimaryColumn());
    zString sql;
    sql.Reserve(1024);
    sql.Append("DELETE FROM ");
    sql.Append(Bare(this->name));
    sql.Append(" WHERE ");
    sql.Append(Double(this->GetPrimaryColumn().GetName()));
    sql.Append("=?");
    return sql;
}

//------------------------------------------------------------------------------
bool
Sqlite3Table::CompileCommand(Command* cmd, const zString& sql, const char* what)
{
    z_assert(this->database.isvalid());
    // No value table is passed because these statements give no rows.
    if (!cmd->Compile(this->database, sql))
    {
        this->error.Format("%s: error compiling SQL statement:\n%s\nWith error:\n%s\n", what, Core::QuotedText(sql.Get()).Get(),
                           cmd->GetError().Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
void
Sqlite3Table::BindValueToCommand(Command* cmd, int paramIndex, int c, int r)
{
    // The value table's column type picks the bind call. The parameter number is given apart from
    // the column because in an update the two differ.
    z_assert(this->valueTable.isvalid());
    ValueTable* vt = this->valueTable.get();
    switch (vt->GetColumnValueType(c))
    {
        case Attr::IntType:      cmd->BindInt(paramIndex, vt->GetInt(c, r)); break;
        case Attr::FloatType:    cmd->BindFloat(paramIndex, vt->GetFloat(c, r)); break;
        case Attr::BoolType:     cmd->BindBool(paramIndex, vt->GetBool(c, r)); break;
        case Attr::Vector3Type:  cmd->BindVector3(paramIndex, vt->GetVector3(c, r)); break;
        case Attr::Vector4Type:  cmd->BindVector4(paramIndex, vt->GetVector4(c, r)); break;
        case Attr::StringType:   cmd->BindString(paramIndex, vt->GetString(c, r)); break;
        case Attr::Matrix44Type: cmd->BindMatrix44(paramIndex, vt->GetMatrix44(c, r)); break;
        case Attr::BlobType:     cmd->BindBlob(paramIndex, vt->GetBlob(c, r)); break;
        case Attr::GuidType:     cmd->BindGuid(paramIndex, vt->GetGuid(c, r)); break;
        default:                 z_error("Sqlite3Table::Sqlite3Table(): invalid attribute value type!");
    }
}

//------------------------------------------------------------------------------
bool
Sqlite3Table::ExecuteInsertCommand()
{
    z_assert(this->insertCommand.isvalid() && this->insertCommand->GetSqlCommand().IsValid());
    z_assert(this->valueTable.isvalid());
    // Rows are inserted in the order of this list, with the same compiled statement each time.
    Util::Array<int> rows = this->valueTable->GetNewRowIndices();
    for (IndexT i = 0; i < rows.Size(); i++)
    {
        // A row that was added and deleted again before the commit never reaches the file.
        if (this->valueTable->IsRowDeleted(rows[i]))
        {
            continue;
        }
        // Each column is bound anew for each row, so no value of the row before is left in the
        // statement.
        for (int c = 0; c < this->valueTable->GetNumColumns(); c++)
        {
            this->BindValueToCommand(this->insertCommand, c, c, rows[i]);
        }
        if (!this->insertCommand->Execute())
        {
            this->error.Format("Sqlite3Table::ExecuteInsertCommand(): error in row '%d' for command '%s' with '%s'", rows[i],
                               Core::QuotedText(this->insertCommand->GetSqlCommand().Get()).Get(),
                               this->insertCommand->GetError().Get());
            // Rows inserted before the failing one are undone only by a rollback, which
            // CommitChanges does when it was asked to use a transaction.
            return false;
        }
    }
    return true;
}

bool
Sqlite3Table::ExecuteUpdateCommand()
{
    z_assert(this->HasPrimaryColumn());
    z_assert(this->valueTable.isvalid());
    // The value table has to hold the key column, or there would be no value for the WHERE part.
    int pkCol = this->valueTable->FindColumnIndex(this->GetPrimaryColumn().GetAttrId());
    z_assert(InvalidIndex != pkCol);
    // With the key as the only column there is nothing to set. CommitRows compiles no update
    // command in that case, so this return must come before the assertion below.
    if (1 == this->valueTable->GetNumColumns())
    {
        return true;
    }
    z_assert(this->updateCommand.isvalid() && this->updateCommand->IsValid());
    // New rows went in with their current values through the insert, and deleted rows need no
    // update.
    Util::Array<int> rows = this->valueTable->GetModifiedRowsExcludeNewAndDeletedRows();
    for (IndexT i = 0; i < rows.Size(); i++)
    {
        // For columns Level, Name and Kind with the key Name, Level gets parameter 0 and Kind 1;
        // param is then 2, the place of the key in the WHERE part.
        int param = 0;
        for (int c = 0; c < this->valueTable->GetNumColumns(); c++)
        {
            if (c != pkCol)
            {
                this->BindValueToCommand(this->updateCommand, param++, c, rows[i]);
            }
        }
        this->BindValueToCommand(this->updateCommand, param, pkCol, rows[i]);
        if (!this->updateCommand->Execute())
        {
            this->error.Format("Sqlite3Database::ExecuteUpdateCommand(): error in row '%d' for command '%s': %s", rows[i],
                               Core::QuotedText(this->updateCommand->GetSqlCommand().Get()).Get(), this->updateCommand->GetError().Get());
            return false;
        }
    }
    return true;
}

bool
Sqlite3Table::ExecuteDeleteCommand()
{
    z_assert(this->deleteCommand.isvalid() && this->deleteCommand->IsValid());
    z_assert(this->HasPrimaryColumn());
    int pkCol = this->valueTable->FindColumnIndex(this->GetPrimaryColumn().GetAttrId());
    z_assert(InvalidIndex != pkCol);
    // A deleted row's values are still read from the value table here, since its key is needed to
    // find the row in the file.
    const Util::Array<int>& rows = this->valueTable->GetDeletedRowIndices();
    for (IndexT i = 0; i < rows.Size(); i++)
    {
        this->BindValueToCommand(this->deleteCommand, 0, pkCol, rows[i]);
        if (!this->deleteCommand->Execute())
        {
            this->error.Format("Sqlite3Database::ExecuteDeleteCommand(): error in row '%d' for command '%s': %s", rows[i],
                               Core::QuotedText(this->deleteCommand->GetSqlCommand().Get()).Get(), this->deleteCommand->GetError().Get());
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    Written or deleted rows that existed before need the primary column to
    be found again; without one the commit is refused rather than losing
    them.
*/
bool
Sqlite3Table::CommitRows()
{
    ValueTable* vt = this->valueTable.get();
    bool hasNew = !vt->GetNewRowIndices().IsEmpty();
    bool hasModified = vt->HasModifiedRows();
    bool hasDeleted = !vt->GetDeletedRowIndices().IsEmpty();
    if (!this->HasPrimaryColumn())
    {
        // New rows are not counted, because an insert works without a key. A row that is both new
        // and deleted was never in the file, so leaving it out loses nothing. Two changed old rows
        // and no deleted ones give written 2 and deleted 0, and the commit is refused.
        int written = vt->GetModifiedRowsExcludeNewAndDeletedRows().Size();
        int deleted = 0;
        for (IndexT i = 0; i < vt->GetDeletedRowIndices().Size(); i++)
        {
            deleted += vt->IsRowNew(vt->GetDeletedRowIndices()[i]) ? 0 : 1;
        }
        if ((written > 0) || (deleted > 0))
        {
            this->error.Format("Sqlite3Table::CommitChanges(): table '%s' has no primary column: %d written and %d deleted rows cannot be stored",
                               Core::QuotedText(this->name.Get()).Get(), written, deleted);
            return false;
        }
        // What is left needs neither an update nor a delete, and both would ask for the missing
        // primary column.
        hasModified = false;
        hasDeleted = false;
    }
    // The commands needed are all compiled before the first one runs, so a statement that does not
    // compile stops the commit before any row is written. One compiled by an earlier commit is
    // used again.
    if (hasNew && !this->insertCommand->IsValid() && !this->CompileCommand(this->insertCommand, this->BuildInsertSql(), "Sqlite3Table::CompileInsertCommand"))
    {
        return false;
    }
    if (hasModified)
    {
        z_assert(vt->HasColumn(this->GetPrimaryColumn().GetAttrId()));
        // A value table with the key alone would give an UPDATE with an empty SET list, so nothing
        // is compiled for it; ExecuteUpdateCommand returns early for the same case.
        if ((vt->GetNumColumns() > 1) && !this->updateCommand->IsValid() &&
            !this->CompileCommand(this->updateCommand, this->BuildUpdateSql(), "Sqlite3Dataset::CompileUpdateCommand"))
        {
            return false;
        }
    }
    if (hasDeleted && !this->deleteCommand->IsValid() && !this->CompileCommand(this->deleteCommand, this->BuildDeleteSql(), "Sqlite3Dataset::CompileDeleteCommand"))
    {
        return false;
    }
    // Runs insert, update and delete in this order and stops at the first that fails, so the error
    // text is that of the first failure.
    return (!hasNew || this->ExecuteInsertCommand()) && (!hasModified || this->ExecuteUpdateCommand()) && (!hasDeleted || this->ExecuteDeleteCommand());
}

//------------------------------------------------------------------------------
bool
Sqlite3Table::CommitChanges(bool resetModifiedState, bool useTransaction)
{
    z_assert(this->database.isvalid());
    z_assert(this->name.IsValid());
    // With nothing to store no transaction is started.
    if (!this->HasUncommittedColumns() && (!this->valueTable.isvalid() || !this->valueTable->IsModified()))
    {
        return true;
    }
    if (useTransaction && !this->database->BeginTransaction())
    {
        this->error = this->database->GetError();
        return false;
    }
    // Columns go first because the insert and update texts may name them. If adding one fails, no
    // row is tried.
    bool ok = !this->HasUncommittedColumns() || this->CommitUncommittedColumns();
    if (ok && this->valueTable.isvalid())
    {
        ok = this->CommitRows();
    }
    if (useTransaction)
    {
        if (!ok)
        {
            // The error text still tells why the commit failed; the rollback's own result is not
            // looked at.
            this->database->RollbackTransaction();
        }
        else if (!this->database->EndTransaction())
        {
            // The end can fail although each statement worked, for instance when a nested
            // transaction was rolled back before.
            this->error = this->database->GetError();
            ok = false;
        }
    }
    if (!ok)
    {
        return false;
    }
    // Done only after success, so that after a failure the rows still count as changed and the
    // commit can be repeated.
    if (resetModifiedState && this->valueTable.isvalid())
    {
        this->valueTable->ResetModifiedState();
    }
    return true;
}

//------------------------------------------------------------------------------
bool
Sqlite3Table::CommitDeletedRows()
{
    // Stores only the deletions and leaves new and modified rows for CommitChanges. No transaction
    // is started here, so a caller who wants all deletions or none has to open one.
    z_assert(this->database.isvalid());
    z_assert(this->name.IsValid());
    if (!this->valueTable.isvalid())
    {
        return true;
    }
    ValueTable* vt = this->valueTable.get();
    if (!vt->GetDeletedRowIndices().IsEmpty())
    {
        if (!this->HasPrimaryColumn())
        {
            this->error.Format("Sqlite3Table::CommitDeletedRows(): table '%s' has no primary column: deleted rows cannot be stored", Core::QuotedText(this->name.Get()).Get());
            return false;
        }
        if (!this->deleteCommand->IsValid() && !this->CompileCommand(this->deleteCommand, this->BuildDeleteSql(), "Sqlite3Dataset::CompileDeleteCommand"))
        {
            return false;
        }
        if (!this->ExecuteDeleteCommand())
        {
            return false;
        }
    }
    // Reached only when each delete worked or there was none; after a failure the list stays for
    // another try.
    vt->ClearDeletedRowIndices();
    return true;
}

} // namespace Db2
