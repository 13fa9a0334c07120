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

    Every statement on the connection is bounded: it may run at most
    MaxStatementSteps of SQLite's virtual machine steps (triggers included)
    and give at most MaxStatementRows rows, and it gives up when the program
    is asked to end. Views and triggers of the file do not run: the
    program reads tables only, and a file's trigger is not its to obey.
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
    /// SQLite's quick check, bounded as every statement is: the b-tree
    /// pages, the free list and each row's cells (not whether an index
    /// agrees with its table); about 8 steps a row, 65,000 for the stock
    /// game database
    bool CheckPages(zString& why) override;

    sqlite3* GetSqliteHandle() const;
    /// the native path of a file name with assigns
    static zString NativePath(const zString& uri);
    /// whether a file name with assigns names an existing file
    static bool FileExists(const zString& uri);

    void SetCacheSize(int pages) { this->cacheSize = pages; }
    void SetTempStore(int store) { this->tempStore = store; }
    void SetSynchronous(bool b) { this->synchronous = b; }
    void SetBusyTimeout(int ms) { this->busyTimeout = ms; }

    /// SQLite's steps between two progress calls
    enum { StepsPerProgressCall = 1000 };
    /// progress calls between two looks whether the program is asked to end
    enum { ProgressCallsPerQuitCheck = 256 };
    /// the steps one statement may run: about a second; the stock data's
    /// biggest query (a level's trees) runs about 45,000
    static constexpr int64_t MaxStatementSteps = int64_t(10) * 1000 * 1000;
    /// the rows one statement may give; the stock data's biggest table
    /// holds 8,100
    static constexpr int64_t MaxStatementRows = 200 * 1000;
    /// starts the bound of one statement on this connection
    void BeginStatement();
    /// counts one row of the current statement; false with the refusal
    /// (one line naming the file) in why when it is past the bound
    bool CountStatementRow(zString& why);
    /// the refusal of the statement the progress handler stopped (one line
    /// naming the file), empty when it did not stop one
    zString StoppedStatementReason() const;
    /// the most steps (to the progress calls' grain) and rows any
    /// statement ran on any connection since ResetMostOfAStatement: what
    /// the fuzz targets hold against the bounds
    static int64_t MostStepsOfAStatement();
    static int64_t MostRowsOfAStatement();
    static void ResetMostOfAStatement();

protected:
    ~Sqlite3Database() override;

private:
    bool Fail(const zString& err);
    bool ReadTables();
    bool ReadDynamicAttributes(class Table* attrTable);
    bool RunTransactionCommand(Ptr<Command>& cmd, const char* text);
    static int OnProgress(void* data);

    enum Stop { NotStopped, StoppedBySteps, StoppedByQuit };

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
    // the bound of the current statement
    int64_t progressCalls;
    int64_t statementRows;
    Stop stopped;
};
} // namespace Db2
