//------------------------------------------------------------------------------
//  sqlite3database.cc
//------------------------------------------------------------------------------
#include "framework/db2/sqlite3/sqlite3database.h"
#include "engine/kernel/zfileserver2.h"
#include "framework/attr/attributes.h"
#include "framework/db2/command.h"
#include "framework/db2/dataset.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/sqlite3/sqlite3names.h"
#include "framework/db2/sqlite3/sqlite3vfs.h"
#include "framework/db2/table.h"
#include "framework/db2/valuetable.h"
#include "foundation/io/wholefile.h"
#include "platform/file/file.h"
#include "platform/system/messagebox.h"
#include "platform/window/window.h"
#include <sqlite3.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

FoundationImplementClass(Db2::Sqlite3Database, Db2::Database)

namespace Db2
{

// A positive cacheSize is a number of pages and busyTimeout is in milliseconds, as SQLite takes
// them. tempStore 1 selects MEMORY in Open and other values select FILE; this is not SQLite's own
// numbering, where 1 is FILE.
Sqlite3Database::Sqlite3Database() :
    cacheSize(2000),
    tempStore(1),
    synchronous(false),
    busyTimeout(100),
    sqliteHandle(0),
    transactionDepth(0),
    transactionRolledBack(false),
    progressCalls(0),
    statementRows(0),
    stopped(NotStopped)
{
}

Sqlite3Database::~Sqlite3Database()
{
    // After a failed Open nothing is left to do here, as Fail has closed the base class and the
    // handle already.
    if (this->IsOpen())
    {
        this->Close();
    }
}

//------------------------------------------------------------------------------
sqlite3*
Sqlite3Database::GetSqliteHandle() const
{
    // The handle stays the property of this object: callers may use it between Open and Close but
    // must not close it.
    z_assert(0 != this->sqliteHandle);
    return this->sqliteHandle;
}

//------------------------------------------------------------------------------
/**
    Paths go through the kernel's file server when one runs (assigns);
    without one they are native paths already.
*/
zString
Sqlite3Database::NativePath(const zString& uri)
{
    return zFileServer2::HasInstance() ? zFileServer2::Instance()->ManglePath(uri) : uri;
}

bool
Sqlite3Database::FileExists(const zString& uri)
{
    if (zFileServer2::HasInstance())
    {
        return zFileServer2::Instance()->FileExists(uri);
    }
    // The overload with an error code does not throw. A path that cannot be examined counts as no
    // file, and so does a folder.
    std::error_code ec;
    return std::filesystem::is_regular_file(uri.Get(), ec);
}

//------------------------------------------------------------------------------
bool
Sqlite3Database::Fail(const zString& err)
{
    this->SetError(err);
    // sqlite3_close answers SQLITE_BUSY and keeps the connection while prepared statements remain,
    // so the three commands go before the handle.
    this->beginCommand = 0;
    this->commitCommand = 0;
    this->rollbackCommand = 0;
    // Open can fail before or after there is a handle, so the base class and the handle are each
    // tested and closed on their own.
    if (Database::IsOpen())
    {
        Database::Close();
    }
    if (0 != this->sqliteHandle)
    {
        sqlite3_close(this->sqliteHandle);
        this->sqliteHandle = 0;
    }
    // The constant result lets a caller set the error, clean up and leave with one return
    // statement.
    return false;
}

//------------------------------------------------------------------------------
bool
Sqlite3Database::Open()
{
    z_assert(!this->IsOpen());
    z_assert(0 == this->sqliteHandle);
    z_assert(!this->filename.IsEmpty());
    // The base class is opened before the file is known to be usable; Fail closes it again if a
    // later step gives up.
    Database::Open();

    zString err;
    if (!FileExists(this->filename))
    {
        // These two modes need a file that is there. The other modes go on, and SQLite creates the
        // file once its folder exists.
        if ((ReadOnly == this->accessMode) || (ReadWriteExisting == this->accessMode))
        {
            err.Format("Sqlite3Database::Open(): DB file '%s' doesn't exist!\n", Core::QuotedText(this->filename.Get()).Get());
            return this->Fail(err);
        }
        zString dir = this->filename.ExtractDirName();
        bool made = true;
        // A bare file name has no folder part, so there is nothing to create and made stays true.
        if (dir.IsValid())
        {
            if (zFileServer2::HasInstance())
            {
                made = zFileServer2::Instance()->MakePath(dir);
            }
            else
            {
                std::error_code ec;
                std::filesystem::create_directories(dir.Get(), ec);
                // create_directories returns false for a folder that exists already, so the error
                // code decides and not the return value.
                made = !ec;
            }
        }
        if (!made)
        {
            err.Format("Sqlite3Database::Open(): Failed to create path for DB file '%s'!\n", Core::QuotedText(this->filename.Get()).Get());
            return this->Fail(err);
        }
    }

    // file names are UTF-8 already on this system: no code-page conversion
    zString path = NativePath(this->filename);
    // SQLite would wait for ever on a named pipe and read a device as an empty database
    if (!Platform::PathOpensAsFile(path.Get()) && Platform::IsNoRegularFile(errno))
    {
        // Both tests must hold to get here: a path that does not open for another reason goes on
        // to SQLite, which creates the file or reports the failure. The second test reads the
        // errno left by the first, so no call may come between them.
        err.Format("Sqlite3Database::Open(): '%s' is not a database file: not a regular file",
                   Core::QuotedText(path.Get()).Get());
        return this->Fail(err);
    }
    // the files SQLite opens beside it are checked as it is
    int rc = sqlite3_open_v2(path.Get(), &this->sqliteHandle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, Sqlite3Vfs::Name());
    // Each setup step runs only if those before it succeeded, so rc keeps the first failure for
    // the test at the end.
    if (SQLITE_OK == rc)
    {
        rc = sqlite3_busy_timeout(this->sqliteHandle, this->busyTimeout);
    }
    if (SQLITE_OK == rc)
    {
        // Extended codes carry the primary code in their low byte: 517, a form of busy, gives 517
        // & 255 = 5, which is SQLITE_BUSY. Code that compares results on this connection has to
        // reduce them first.
        rc = sqlite3_extended_result_codes(this->sqliteHandle, 1);
    }
    if (SQLITE_OK == rc)
    {
        // With views and, below, triggers switched off, a statement that names a view of the file
        // fails, and triggers stored in the file do not fire when its tables are written.
        rc = sqlite3_db_config(this->sqliteHandle, SQLITE_DBCONFIG_ENABLE_VIEW, 0, (int*)0);
    }
    if (SQLITE_OK == rc)
    {
        rc = sqlite3_db_config(this->sqliteHandle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, (int*)0);
    }
    if (SQLITE_OK == rc)
    {
        // no value is larger than the largest file that may hold it
        sqlite3_limit(this->sqliteHandle, SQLITE_LIMIT_LENGTH, (int)IO::FileKinds::GameDatabase.maxBytes);
        // SQLite keeps the raw this pointer and hands it to OnProgress, so the object must outlive
        // the handle.
        sqlite3_progress_handler(this->sqliteHandle, StepsPerProgressCall, &Sqlite3Database::OnProgress, this);
    }
    if (SQLITE_OK != rc)
    {
        // sqlite3_open_v2 leaves a handle even for most failures, and the message is read from it
        // before Fail closes it. Without a handle there was no memory to make one.
        return this->Fail(this->sqliteHandle ? zString(Core::QuotedText(sqlite3_errmsg(this->sqliteHandle)).Get())
                                              : zString("out of memory"));
    }

    Ptr<Command> cmd = DbFactory::Instance()->CreateCommand();
    zString pragma;
    Util::Array<zString> pragmas;
    if (this->exclusiveMode)
    {
        // The locking mode leads the list so that locks taken by the statements after it are kept
        // and not released after each one.
        pragmas.Append("PRAGMA locking_mode=EXCLUSIVE");
    }
    pragma.Format("PRAGMA cache_size=%d", this->cacheSize);
    pragmas.Append(pragma);
    // With OFF, SQLite does not wait for the disk: written data survives a crash of the program,
    // but a power cut can damage the file.
    pragmas.Append(this->synchronous ? "PRAGMA synchronous=ON" : "PRAGMA synchronous=OFF");
    pragmas.Append((1 == this->tempStore) ? "PRAGMA temp_store=MEMORY" : "PRAGMA temp_store=FILE");
    for (IndexT i = 0; i < pragmas.Size(); i++)
    {
        if (!cmd->CompileAndExecute(this, pragmas[i]))
        {
            err.Format("Sqlite3Database::Open(): '%s' failed on '%s': %s", Core::QuotedText(pragmas[i].Get()).Get(), Core::QuotedText(this->filename.Get()).Get(), cmd->GetError().Get());
            // The error text is formatted first because it reads the command; then the command is
            // released, so that its statement does not keep sqlite3_close in Fail from closing.
            cmd = 0;
            return this->Fail(err);
        }
    }
    cmd = 0;

    // These three are compiled once and run again for each outermost transaction. DEFERRED takes
    // no lock until the first read or write.
    this->beginCommand = DbFactory::Instance()->CreateCommand();
    this->commitCommand = DbFactory::Instance()->CreateCommand();
    this->rollbackCommand = DbFactory::Instance()->CreateCommand();
    if (!this->beginCommand->Compile(this, "BEGIN DEFERRED") || !this->commitCommand->Compile(this, "COMMIT") ||
        !this->rollbackCommand->Compile(this, "ROLLBACK"))
    {
        err.Format("Sqlite3Database::Open(): '%s': %s", Core::QuotedText(this->filename.Get()).Get(),
                   Core::QuotedText(sqlite3_errmsg(this->sqliteHandle)).Get());
        return this->Fail(err);
    }
    if (!this->ReadTables())
    {
        return this->Fail(this->error);
    }
    return true;
}

//------------------------------------------------------------------------------
void
Sqlite3Database::BeginStatement()
{
    // The counts add up until they are reset here. Without a reset, a statement would inherit the
    // steps and rows of the one before it, and an old stop reason would still be reported.
    this->progressCalls = 0;
    this->statementRows = 0;
    this->stopped = NotStopped;
}

namespace
{
// These two peaks are shared by all databases of the process and last until ResetMostOfAStatement,
// unlike the counts in each object.
int64_t MostSteps = 0;
int64_t MostRows = 0;
} // namespace

int64_t Sqlite3Database::MostStepsOfAStatement() { return MostSteps; }
int64_t Sqlite3Database::MostRowsOfAStatement() { return MostRows; }
void Sqlite3Database::ResetMostOfAStatement() { MostSteps = MostRows = 0; }

// SQLite calls this about once per StepsPerProgressCall virtual machine steps. Returning 1 makes
// the running statement end with SQLITE_INTERRUPT; returning 0 lets it go on.
int
Sqlite3Database::OnProgress(void* data)
{
    Sqlite3Database* db = (Sqlite3Database*)data;
    db->progressCalls++;
    MostSteps = std::max(MostSteps, db->progressCalls * StepsPerProgressCall);
    // Steps are estimated as calls times the interval, so the limit is kept to within about one
    // interval. A count equal to the limit still passes.
    if (db->progressCalls * StepsPerProgressCall > MaxStatementSteps)
    {
        db->stopped = StoppedBySteps;
        return 1;
    }
    // SIGTERM and a closed window reach the program as a quit event
    if ((0 == db->progressCalls % ProgressCallsPerQuitCheck) && ::Platform::QuitRequested())
    {
        db->stopped = StoppedByQuit;
        return 1;
    }
    return 0;
}

// Called once per result row. The row that makes the count equal to MaxStatementRows is accepted,
// and the next one is refused with the reason in why. A refused row does not enter the peak.
bool
Sqlite3Database::CountStatementRow(zString& why)
{
    if (++this->statementRows <= MaxStatementRows)
    {
        MostRows = std::max(MostRows, this->statementRows);
        return true;
    }
    why.Format("'%s' refused: a query of it gives more than the %lld rows a query of a world database may give",
               Core::QuotedText(NativePath(this->filename).Get()).Get(), (long long)MaxStatementRows);
    return false;
}

// An empty string means that OnProgress did not stop the statement, so an interruption or error
// has another cause.
zString
Sqlite3Database::StoppedStatementReason() const
{
    zString why;
    if (StoppedBySteps == this->stopped)
    {
        why.Format("'%s' refused: a query of it runs more than the %lld steps a query of a world database may run",
                   Core::QuotedText(NativePath(this->filename).Get()).Get(), (long long)MaxStatementSteps);
    }
    else if (StoppedByQuit == this->stopped)
    {
        why.Format("'%s': a query of it was given up, as the program is asked to end", Core::QuotedText(NativePath(this->filename).Get()).Get());
    }
    return why;
}

//------------------------------------------------------------------------------
bool
Sqlite3Database::CheckPages(zString& why)
{
    // quick_check does not compare the contents of indexes with their tables, so a result of "ok"
    // says nothing about that.
    z_assert(this->IsOpen());
    Ptr<ValueTable> faults = DbFactory::Instance()->CreateValueTable();
    Ptr<Command> cmd = DbFactory::Instance()->CreateCommand();
    // the first fault is enough; the pragma's result column is named for the value table
    if (!cmd->CompileAndExecute(this, "SELECT quick_check AS \"Name\" FROM pragma_quick_check(1)", faults))
    {
        why = ::Platform::OneLine(cmd->GetError().Get()).c_str();
        return false;
    }
    // A check that returns no row leaves said empty. That is not "ok", so the file is refused with
    // "no result".
    const zString said = faults->GetNumRows() > 0 ? faults->GetString(Attr::Name, 0) : zString();
    if ("ok" == said)
    {
        return true;
    }
    // SQLite heads its list with the schema's name on a line of its own
    std::string fault = said.IsValid() ? said.Get() : "no result";
    const std::string head = "*** in database main ***\n";
    // "*** in database main ***\nPage 7 is never used" becomes "Page 7 is never used". A text
    // without this heading, even a shorter one, passes unchanged.
    if (0 == fault.compare(0, head.size(), head))
    {
        fault = fault.substr(head.size());
    }
    why.Format("'%s' refused: SQLite's check of its pages finds it damaged (%s)", Core::QuotedText(NativePath(this->filename).Get()).Get(),
               Core::QuotedText(::Platform::OneLine(fault.c_str()).c_str()).Get());
    return false;
}

//------------------------------------------------------------------------------
bool
Sqlite3Database::ReadTables()
{
    // Tables are appended below, so a second run on a filled list would enter them twice.
    z_assert(0 == this->GetNumTables());
    Ptr<ValueTable> names = DbFactory::Instance()->CreateValueTable();
    Ptr<Command> cmd = DbFactory::Instance()->CreateCommand();
    if (!cmd->CompileAndExecute(this, "SELECT name FROM sqlite_master WHERE type='table'", names))
    {
        this->error.Format("Sqlite3Database::Open(): cannot read the tables of '%s': %s", Core::QuotedText(this->filename.Get()).Get(), cmd->GetError().Get());
        return false;
    }
    cmd = 0;

    Attr::AttrId nameId("name");
    // _Attributes goes first because it registers the attributes that columns of the other tables
    // may use. With the names Hulls, _Attributes, Ships, attrRow is 1 and order becomes 1, 0, 2.
    // Without such a table the index is negative and the order stays as read.
    int attrRow = names->FindRowIndexByAttr(Attr::Attribute(nameId, "_Attributes"));
    Util::Array<int> order;
    if (attrRow >= 0)
    {
        order.Append(attrRow);
    }
    for (int r = 0; r < names->GetNumRows(); r++)
    {
        if ((r != attrRow) && !names->IsRowDeleted(r))
        {
            order.Append(r);
        }
    }
    for (IndexT i = 0; i < order.Size(); i++)
    {
        const zString& tableName = names->GetString(nameId, order[i]);
        if (!tableName.IsValid())
        {
            continue;
        }
        Ptr<Table> table = DbFactory::Instance()->CreateTable();
        table->SetName(tableName);
        // The table joins the list before it connects. On failure it is still the last entry, so
        // erasing the last index removes just this one.
        this->tables.Append(table);
        if (!table->Connect(this, Table::AssumeExists, this->ignoreUnknownColumns))
        {
            this->error.Format("Sqlite3Database::Open(): '%s': %s", Core::QuotedText(this->filename.Get()).Get(), table->GetError().Get());
            this->tables.EraseIndex(this->tables.Size() - 1);
            return false;
        }
        // This runs before the loop reaches the next table, so the attributes are registered by
        // the time that one connects.
        if ((order[i] == attrRow) && !this->ReadDynamicAttributes(table))
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    Names already registered keep their definition. A type name that is
    not known, or "void", refuses the file.
*/
bool
Sqlite3Database::ReadDynamicAttributes(Table* attrTable)
{
    z_assert(0 != attrTable);
    Ptr<Dataset> dataset = attrTable->CreateDataset();
    dataset->AddAllTableColumns();
    if (!dataset->PerformQuery(false))
    {
        this->error.Format("Sqlite3Database::ReadDynamicAttributes(): '%s': %s", Core::QuotedText(this->filename.Get()).Get(), dataset->GetError().Get());
        return false;
    }
    ValueTable* values = dataset->Values();
    Attr::AttrId nameId("AttrName"), typeId("AttrType"), rwId("AttrReadWrite");
    // AttrName and AttrType are required; AttrReadWrite is optional and is tested for each row
    // further down.
    if (!values->HasColumn(nameId) || !values->HasColumn(typeId))
    {
        this->error.Format("Sqlite3Database::ReadDynamicAttributes(): '%s': _Attributes lacks AttrName or AttrType", Core::QuotedText(this->filename.Get()).Get());
        return false;
    }
    for (int r = 0; r < values->GetNumRows(); r++)
    {
        const zString& name = values->GetString(nameId, r);
        // Rows without a name are skipped. A known name is skipped before its type is read, so a
        // differing or bad type in such a row does not refuse the file.
        if (!name.IsValid() || Attr::AttrId::IsValidAttrName(name))
        {
            continue;
        }
        const zString& typeName = values->GetString(typeId, r);
        int type = Variant::FindType(typeName);
        if (type <= Attr::VoidType)
        {
            this->error.Format("Sqlite3Database::ReadDynamicAttributes(): '%s': invalid type string '%s' of attribute '%s'",
                               Core::QuotedText(this->filename.Get()).Get(), Core::QuotedText(typeName.Get()).Get(), Core::QuotedText(name.Get()).Get());
            return false;
        }
        // Without the AttrReadWrite column the attribute becomes read-only; testing for the column
        // first keeps GetBool from asking for one that is absent.
        bool rw = values->HasColumn(rwId) && values->GetBool(rwId, r);
        // Registration takes effect row by row: if a later row is refused, the attributes of the
        // earlier rows stay registered.
        Attr::AttributeDefinitionBase::RegisterDynamicAttribute(name, type, rw ? Attr::ReadWrite : Attr::ReadOnly);
    }
    return true;
}

//------------------------------------------------------------------------------
void
Sqlite3Database::Close()
{
    z_assert(this->IsOpen());
    z_assert(0 != this->sqliteHandle);
    // Same order as in Fail: base class, then commands, then handle, as an unfinished statement
    // would make sqlite3_close fail.
    Database::Close();
    this->beginCommand = 0;
    this->commitCommand = 0;
    this->rollbackCommand = 0;
    if (SQLITE_OK != sqlite3_close(this->sqliteHandle))
    {
        z_error("Sqlite3Database::Close(): Failed to close db '%s' with error '%s'\n", Core::QuotedText(this->filename.Get()).Get(), Core::QuotedText(sqlite3_errmsg(this->sqliteHandle)).Get());
    }
    this->sqliteHandle = 0;
}

//------------------------------------------------------------------------------
bool
Sqlite3Database::RunTransactionCommand(Ptr<Command>& cmd, const char* text)
{
    z_assert(this->IsOpen());
    // cmd is a reference to the member, so a command created here is kept for the next
    // transaction.
    if (!cmd.isvalid())
    {
        cmd = DbFactory::Instance()->CreateCommand();
    }
    // The text is compiled only if the command holds no valid statement; normally the one compiled
    // in Open is run again.
    if (!cmd->IsValid() && !cmd->Compile(this, text))
    {
        this->error.Format("Sqlite3Database: '%s' on '%s': %s", Core::QuotedText(text).Get(), Core::QuotedText(this->filename.Get()).Get(), cmd->GetError().Get());
        return false;
    }
    if (!cmd->Execute())
    {
        this->error.Format("Sqlite3Database: '%s' on '%s': %s", Core::QuotedText(text).Get(), Core::QuotedText(this->filename.Get()).Get(), cmd->GetError().Get());
        return false;
    }
    return true;
}

// Only the outermost level sends BEGIN, since SQLite refuses a BEGIN inside a transaction. Inner
// levels just raise the depth, and a failed BEGIN leaves it at 0, so it needs no matching end.
bool
Sqlite3Database::BeginTransaction()
{
    if ((0 == this->transactionDepth) && !this->RunTransactionCommand(this->beginCommand, "BEGIN"))
    {
        return false;
    }
    this->transactionDepth++;
    return true;
}

// Only the call that brings the depth to 0 sends COMMIT; an inner call reports whether the
// transaction still stands. Each successful BeginTransaction needs exactly one EndTransaction or
// RollbackTransaction.
bool
Sqlite3Database::EndTransaction()
{
    z_assert(this->transactionDepth > 0);
    if (--this->transactionDepth > 0)
    {
        return !this->transactionRolledBack;
    }
    // Begin, Begin, Rollback, End: the rollback runs ROLLBACK and leaves depth 1 with the flag
    // set. The End then reaches 0, clears the flag for the next transaction and returns false
    // without a COMMIT, which SQLite would refuse as no transaction is active.
    if (this->transactionRolledBack)
    {
        this->transactionRolledBack = false;
        this->error = "Sqlite3Database: the transaction was rolled back";
        return false;
    }
    if (!this->RunTransactionCommand(this->commitCommand, "COMMIT"))
    {
        // A COMMIT that fails, for instance as busy, can leave the transaction open. Rolling it
        // back lets the next BEGIN work.
        this->RunTransactionCommand(this->rollbackCommand, "ROLLBACK");
        return false;
    }
    return true;
}

// Undoes the whole transaction at once, whatever the depth, as SQLite knows only the one. Further
// rollbacks on the way out just lower the depth.
bool
Sqlite3Database::RollbackTransaction()
{
    z_assert(this->transactionDepth > 0);
    bool ok = true;
    if (!this->transactionRolledBack)
    {
        // The error that led to the rollback is kept for the caller; a failure of ROLLBACK itself
        // shows only in the return value.
        zString err = this->error;
        ok = this->RunTransactionCommand(this->rollbackCommand, "ROLLBACK");
        this->error = err;
    }
    this->transactionDepth--;
    // The flag stays set while outer levels remain, so that their EndTransaction reports failure;
    // at depth 0 it is cleared.
    this->transactionRolledBack = this->transactionDepth > 0;
    return ok;
}

//------------------------------------------------------------------------------
/**
    The path and the name go into the statement as SQL text literals, so a
    folder with an apostrophe in its name works.
*/
bool
Sqlite3Database::AttachDatabase(const zString& fileUri, const zString& dbName)
{
    z_assert(this->IsOpen());
    z_assert(dbName.IsValid());
    // The file is looked for first because ATTACH would create a missing one, as this connection
    // was opened with SQLITE_OPEN_CREATE.
    if (!FileExists(fileUri))
    {
        z_error("Sqlite3Database::AttachDatabase: file '%s' doesn't exist!", Core::QuotedText(fileUri.Get()).Get());
    }
    zString sql("ATTACH DATABASE ");
    // SQLite gets the native path here, as in Open, because it does not know the file server's
    // assigns.
    sql.Append(Sqlite3Names::Literal(NativePath(fileUri)));
    sql.Append(" AS ");
    sql.Append(Sqlite3Names::Literal(dbName));
    Ptr<Command> cmd = DbFactory::Instance()->CreateCommand();
    if (!cmd->CompileAndExecute(this, sql))
    {
        z_error("Sqlite3Database::AttachDatabase(%s, %s) failed with sqlite error: %s", Core::QuotedText(fileUri.Get()).Get(), Core::QuotedText(dbName.Get()).Get(), cmd->GetError().Get());
    }
    return true;
}

//------------------------------------------------------------------------------
void
Sqlite3Database::DetachDatabase(const zString& dbName)
{
    z_assert(this->IsOpen());
    z_assert(dbName.IsValid());
    // dbName is the name given when attaching, not the file's path. SQLite refuses to detach while
    // a statement is still reading from that database.
    zString sql("DETACH DATABASE ");
    sql.Append(Sqlite3Names::Literal(dbName));
    Ptr<Command> cmd = DbFactory::Instance()->CreateCommand();
    if (!cmd->CompileAndExecute(this, sql))
    {
        z_error("Sqlite3Database::DetachDatabase(%s) failed with sqlite error: %s", Core::QuotedText(dbName.Get()).Get(), cmd->GetError().Get());
    }
}

} // namespace Db2
