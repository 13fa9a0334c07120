#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::Sqlite3Table

    The SQL of a table: creates the stored table or reads its layout on
    connecting, renames, drops, adds columns and indexes, and writes the
    new, written and deleted rows of its value table with prepared INSERT,
    UPDATE and DELETE statements (compiled once per bound value table).

    Rows are updated and deleted by the primary column. A commit that has
    written or deleted rows to store in a table without one is refused
    (false, GetError) and writes nothing. A commit that fails inside its
    transaction rolls it back and keeps the value table's change records.
*/
#include "framework/db2/table.h"

namespace Db2
{
class Command;

class Sqlite3Table : public Table
{
    FoundationDeclareClass(Sqlite3Table);
public:
    Sqlite3Table();

    void SetName(const zString& name) override;
    void CreateMultiColumnIndex(const Util::Array<Attr::AttrId>& columnIds) override;
    bool CommitChanges(bool resetModifiedState, bool useTransaction) override;
    bool CommitUncommittedColumns() override;
    bool CommitDeletedRows() override;
    bool Connect(Database* db, ConnectMode mode, bool ignoreUnknownColumns) override;
    void Disconnect(bool dropTable) override;
    void SetValueTable(ValueTable* valTable) override;
    void ClearValueTable() override;

    /// the stored table exists
    bool TableExists();
    /// reads the columns and single-column indexes of the stored table
    bool ReadTableLayout(bool ignoreUnknownColumns);

    /// "\"name\" TYPE" and " PRIMARY KEY ON CONFLICT REPLACE" for the key
    static zString BuildColumnDefinition(const Column& column);
    /// the statement texts for the bound value table
    zString BuildInsertSql() const;
    zString BuildUpdateSql() const;
    zString BuildDeleteSql() const;

protected:
    ~Sqlite3Table() override;

private:
    bool Run(const zString& sql, const char* what);
    bool CreateSqlTable();
    void DropTable();
    bool CreateIndex(const Column& column);
    bool CompileCommand(Command* cmd, const zString& sql, const char* what);
    void ClearCommands();
    void BindValueToCommand(Command* cmd, int paramIndex, int colIndex, int rowIndex);
    bool ExecuteInsertCommand();
    bool ExecuteUpdateCommand();
    bool ExecuteDeleteCommand();
    bool CommitRows();

    Ptr<Command> insertCommand;
    Ptr<Command> updateCommand;
    Ptr<Command> deleteCommand;
};
} // namespace Db2
