#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::Sqlite3Database

    One SQLite database file. Open sets the pragmas (cache size, locking
    mode, synchronous, temp store), prepares the transaction statements,
    registers the attributes named by the file's "_Attributes" table and
    lists the file's tables with their layouts. Any failure of opening,
    including a file that is not a database or whose tables cannot be read,
    leaves the database closed and GetError telling why.
*/
#include "framework/db2/database.h"

struct sqlite3;

namespace Db2
{
class Command;

class Sqlite3Database : public Database
{
    FoundationDeclareClass(Sqlite3Database);
public:
    Sqlite3Database();

    bool Open() override;
    void Close() override;
    bool AttachDatabase(const zString& fileUri, const zString& dbName) override;
    void DetachDatabase(const zString& dbName) override;
    /// nests: only the outermost begin and end reach SQLite
    bool BeginTransaction() override;
    bool EndTransaction() override;
    bool RollbackTransaction() override;
    bool IsInTransaction() const { return this->transactionDepth > 0; }

    sqlite3* GetSqliteHandle() const;
    /// the native path of a file name with assigns
    static zString NativePath(const zString& uri);
    /// whether a file name with assigns names an existing file
    static bool FileExists(const zString& uri);

    void SetCacheSize(int pages) { this->cacheSize = pages; }
    void SetTempStore(int store) { this->tempStore = store; }
    void SetSynchronous(bool b) { this->synchronous = b; }
    void SetBusyTimeout(int ms) { this->busyTimeout = ms; }

protected:
    ~Sqlite3Database() override;

private:
    bool Fail(const zString& err);
    bool ReadTables();
    bool ReadDynamicAttributes(class Table* attrTable);
    bool RunTransactionCommand(Ptr<Command>& cmd, const char* text);

    int cacheSize;
    int tempStore;
    bool synchronous;
    int busyTimeout;
    sqlite3* sqliteHandle;
    Ptr<Command> beginCommand;
    Ptr<Command> commitCommand;
    Ptr<Command> rollbackCommand;
    // nested transactions are one SQLite transaction; a rollback inside
    // makes the outermost end fail
    int transactionDepth;
    bool transactionRolledBack;
};
} // namespace Db2
