//------------------------------------------------------------------------------
//  sqlite3command.cc
//------------------------------------------------------------------------------
#include "framework/db2/sqlite3/sqlite3command.h"
#include "framework/db2/sqlite3/sqlite3database.h"
#include "framework/db2/valuetable.h"
#include "foundation/util/blob.h"
#include <sqlite3.h>
#include <cstring>

// Runs one SQL statement through SQLite and moves values between it and a value table. Compile
// prepares the statement and records in resultIndexMap where each result column goes; the Bind
// methods fill the placeholders; Execute steps through the rows, and CheckResultRow must accept a
// row before ReadResultRow stores it. Execute ends with a reset, so a compiled command can be
// bound and run again. Failures that are reported rather than asserted leave their reason in the
// error, led by the database's path.
FoundationImplementClass(Db2::Sqlite3Command, Foundation::RefCounted)

namespace Db2
{

namespace
{
// value-table column index of a result column that is not stored
const int NotStored = -1;

// Vectors and matrices are stored with the low byte of each float first, whatever the machine's
// own order, so that a database file reads the same everywhere. 1.0f has the bits 0x3f800000 and
// is written as 00 00 80 3f. out needs room for 4 * num bytes.
void
ToLittleEndian(const float* f, int num, unsigned char* out)
{
    for (int i = 0; i < num; i++)
    {
        uint32_t bits;
        memcpy(&bits, &f[i], 4);
        out[4 * i + 0] = (unsigned char)(bits);
        out[4 * i + 1] = (unsigned char)(bits >> 8);
        out[4 * i + 2] = (unsigned char)(bits >> 16);
        out[4 * i + 3] = (unsigned char)(bits >> 24);
    }
}

// The inverse of ToLittleEndian. Each byte is widened to uint32_t before its shift, since a byte
// of 128 or more shifted by 24 would not fit a signed int. Reading byte by byte also lets in have
// any alignment.
void
FromLittleEndian(const unsigned char* in, int num, float* f)
{
    for (int i = 0; i < num; i++)
    {
        uint32_t bits = (uint32_t)in[4 * i] | ((uint32_t)in[4 * i + 1] << 8) | ((uint32_t)in[4 * i + 2] << 16) | ((uint32_t)in[4 * i + 3] << 24);
        memcpy(&f[i], &bits, 4);
    }
}

// Indexed by SQLite's primary result code, so the order must follow its numbers from 0 (SQLITE_OK)
// to 26 (SQLITE_NOTADB). The empty entries 0 and 5 (SQLITE_BUSY) keep the later ones in place;
// ErrorText answers both before it looks here.
const char* const ErrorTexts[] = {
    "",
    "Sqlite3Command::SQLITE_ERROR: SQL error or missing database",
    "Sqlite3Command::SQLITE_INTERNAL: Internal logic error in SQLite",
    "Sqlite3Command::SQLITE_PERM: Access permission denied",
    "Sqlite3Command::SQLITE_ABORT: Callback routine requested an abort",
    "",
    "Sqlite3Command::SQLITE_LOCKED: A table in the database is locked",
    "Sqlite3Command::SQLITE_NOMEM: A malloc() failed",
    "Sqlite3Command::SQLITE_READONLY: Attempt to write a readonly database",
    "Sqlite3Command::SQLITE_INTERRUPT: Operation terminated by sqlite3_interrupt()",
    "Sqlite3Command::SQLITE_IOERR: Some kind of disk I/O error occurred",
    "Sqlite3Command::SQLITE_CORRUPT: The database disk image is malformed",
    "Sqlite3Command::SQLITE_NOTFOUND: Table or record not found",
    "Sqlite3Command::SQLITE_FULL: Insertion failed because database is full",
    "Sqlite3Command::SQLITE_CANTOPEN: Unable to open the database file",
    "Sqlite3Command::SQLITE_PROTOCOL: Database lock protocol error",
    "Sqlite3Command::SQLITE_EMPTY: Database is empty",
    "Sqlite3Command::SQLITE_SCHEMA: The database schema changed",
    "Sqlite3Command::SQLITE_TOOBIG: String or BLOB exceeds size limit",
    "Sqlite3Command::SQLITE_CONSTRAINT: Abort due to constraint violation",
    "Sqlite3Command::SQLITE_MISMATCH: Data type mismatch",
    "Sqlite3Command::SQLITE_MISUSE: Library used incorrectly",
    "Sqlite3Command::SQLITE_NOLFS: Uses OS features not supported on host",
    "Sqlite3Command::SQLITE_AUTH: Authorization denied",
    "Sqlite3Command::SQLITE_FORMAT: Auxiliary database format error",
    "Sqlite3Command::SQLITE_RANGE: 2nd parameter to sqlite3_bind out of range",
    "Sqlite3Command::SQLITE_NOTADB: File opened that is not a database file",
};

const char*
StorageClassName(int c)
{
    switch (c)
    {
        case SQLITE_INTEGER: return "INTEGER";
        case SQLITE_FLOAT:   return "REAL";
        case SQLITE_TEXT:    return "TEXT";
        case SQLITE_BLOB:    return "BLOB";
        default:             return "NULL";
    }
}
} // namespace

//------------------------------------------------------------------------------
Sqlite3Command::Sqlite3Command() :
    sqliteStatement(0)
{
}

Sqlite3Command::~Sqlite3Command()
{
    this->Clear();
}

//------------------------------------------------------------------------------
const char*
Sqlite3Command::ErrorText(int resultCode)
{
    // An extended result code carries its primary code in the low byte: SQLITE_IOERR_READ is 266,
    // and 266 & 0xff gives 10, SQLITE_IOERR.
    int primary = resultCode & 0xff;
    if ((SQLITE_OK == primary) || (SQLITE_BUSY == primary) || (SQLITE_ROW == primary) || (SQLITE_DONE == primary))
    {
        return "";
    }
    // Keeps the index inside ErrorTexts; a higher code, such as 27 (SQLITE_NOTICE), gets the text
    // for unknown codes.
    if ((primary > 0) && (primary <= SQLITE_NOTADB))
    {
        return ErrorTexts[primary];
    }
    return "Sqlite3Command::DisplayError: unknown error code (SHOULDN'T HAPPEN!)";
}

//------------------------------------------------------------------------------
/**
    A failure belongs to a file: the error leads with the database's path
    on the disk unless it names it already.
*/
void
Sqlite3Command::NameFile()
{
    // Without a database or a file name there is nothing to lead with, and the error stays as it
    // is.
    if (!this->database.isvalid() || this->database->GetFilename().IsEmpty())
    {
        return;
    }
    const zString quoted(Core::QuotedText(Sqlite3Database::NativePath(this->database->GetFilename()).Get()).Get());
    zString named;
    // The path is searched for together with its quotes, so a longer path that merely contains
    // this one does not count as naming the file. It also makes a second call on the same error
    // harmless.
    named.Format("'%s'", quoted.Get());
    if (strstr(this->error.Get(), named.Get()))
    {
        return;
    }
    named.Format("'%s': %s", quoted.Get(), this->error.Get());
    this->error = named;
}

//------------------------------------------------------------------------------
void
Sqlite3Command::Clear()
{
    // The error is left untouched, because Compile sets it and then calls Clear on its way out.
    if (0 != this->sqliteStatement)
    {
        sqlite3_finalize(this->sqliteStatement);
        this->sqliteStatement = 0;
    }
    this->valueTable = 0;
    this->resultIndexMap.Clear();
}

//------------------------------------------------------------------------------
bool
Sqlite3Command::IsValid() const
{
    return (0 != this->sqliteStatement) && !sqlite3_expired(this->sqliteStatement);
}

//------------------------------------------------------------------------------
/**
    Result columns become value-table columns by name when the value table
    has none yet; a name that is not an attribute fails the compile (the
    names may come from a foreign file).
*/
bool
Sqlite3Command::Compile(Database* db, const zString& cmd, ValueTable* valTable)
{
    // Clear has to run before the base class's Compile: it finalizes the previous statement and
    // drops the value table, which would otherwise discard the one just given.
    this->Clear();
    Command::Compile(db, cmd, valTable);
    z_assert(db->IsA(Sqlite3Database::RTTI));
    sqlite3* handle = ((Sqlite3Database*)db)->GetSqliteHandle();
    const char* cmdTail = 0;
    int err = sqlite3_prepare_v2(handle, cmd.Get(), -1, &this->sqliteStatement, &cmdTail);
    if (SQLITE_OK != err)
    {
        // SQLite's message belongs to the connection and may change with the next call on it, so
        // it is taken before Clear finalizes anything.
        this->SetError(Core::QuotedText(sqlite3_errmsg(handle)).Get());
        this->NameFile();
        this->Clear();
        return false;
    }
    // For text without any SQL, such as an empty string or a lone comment, SQLite reports success
    // with a null statement; the caller must not pass such text.
    z_assert(0 != this->sqliteStatement);
    z_assert(0 != cmdTail);
    // cmdTail points behind the first statement. Spaces and semicolons after it are harmless:
    // "SELECT 1; " ends at the zero, while "SELECT 1; SELECT 2" stops at the second S.
    while ((*cmdTail == ' ') || (*cmdTail == '\t') || (*cmdTail == '\n') || (*cmdTail == '\r') || (*cmdTail == ';'))
    {
        cmdTail++;
    }
    if (0 != *cmdTail)
    {
        this->Clear();
        z_error("Sqlite3Command::Compile(): Only one SQL statement allowed (cmd: %s)\n", Core::QuotedText(cmd.Get()).Get());
    }

    int numCols = sqlite3_column_count(this->sqliteStatement);
    // A statement without result columns, such as an INSERT, needs no map.
    if (this->valueTable.isvalid() && (numCols > 0))
    {
        if (0 == this->valueTable->GetNumColumns())
        {
            for (int i = 0; i < numCols; i++)
            {
                zString colName(sqlite3_column_name(this->sqliteStatement, i));
                if (!colName.IsValid() || !Attr::AttrId::IsValidAttrName(colName))
                {
                    this->error.Format("Sqlite3Command::Compile(): invalid attribute name '%s' for a result column", Core::QuotedText(colName.Get()).Get());
                    this->NameFile();
                    this->Clear();
                    return false;
                }
                Attr::AttrId id(colName);
                // A column without a value type could not be stored, and CheckResultRow has no
                // case for it.
                if (Attr::VoidType == id.GetValueType())
                {
                    this->error.Format("Sqlite3Command::Compile(): result column '%s' has no value type", Core::QuotedText(colName.Get()).Get());
                    this->NameFile();
                    this->Clear();
                    return false;
                }
                // Two result columns may bear the same name, as in a join. They share one
                // value-table column, and in a row the later one that is not NULL wins.
                if (!this->valueTable->HasColumn(id))
                {
                    this->valueTable->AddColumn(id, false);
                }
            }
        }
        z_assert(this->resultIndexMap.Size() == 0);
        // The map goes by position in the result. With value-table columns A and B, a result of A,
        // X, B gives 0, -1, 1. Names are looked up with FindByName here, because a table that
        // brought its own columns may meet result names that are no attributes; these are skipped
        // instead of failing.
        for (int i = 0; i < numCols; i++)
        {
            zString colName(sqlite3_column_name(this->sqliteStatement, i));
            const Attr::AttributeDefinitionBase* def = colName.IsValid() ? Attr::AttributeDefinitionBase::FindByName(colName) : 0;
            int col = (0 != def) ? this->valueTable->FindColumnIndex(Attr::AttrId(def)) : -1;
            this->resultIndexMap.Append((col >= 0) ? col : NotStored);
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
Sqlite3Command::Execute()
{
    z_assert(this->IsValid());
    // Rows that come from the database are not changes to it, so tracking is off while they are
    // stored. It is on after every run, failed ones included.
    if (this->valueTable.isvalid())
    {
        this->valueTable->SetModifiedTracking(false);
    }
    bool ok = true;
    // These two describe the latest run only. The value table is not emptied here: a second run
    // adds its rows to those present, and rows stored before a failure stay.
    this->valueRefused = false;
    this->leftOutRows.Clear();
    int busyRetries = 0;
    bool done = false;
    Sqlite3Database* db = (Sqlite3Database*)this->database.get();
    // Has to come before the first step, as the rows are then counted against this statement.
    db->BeginStatement();
    while (!done)
    {
        int err = sqlite3_step(this->sqliteStatement);
        // Only the primary code decides, so extended codes such as SQLITE_BUSY_SNAPSHOT (517, low
        // byte 5) land in the case of their family.
        switch (err & 0xff)
        {
            case SQLITE_DONE:
                done = true;
                break;
            case SQLITE_BUSY:
                // The count covers the whole run and is not reset by a row that arrives. With a
                // limit of 3, the fourth busy answer gives up, after three retries.
                if (++busyRetries > MaxBusyRetries)
                {
                    this->error.Format("%s (still busy after %d retries)",
                                       Core::QuotedText(sqlite3_errmsg(sqlite3_db_handle(this->sqliteStatement))).Get(), MaxBusyRetries);
                    ok = false;
                    done = true;
                }
                else
                {
                    z_sleep(0.01);
                }
                break;
            case SQLITE_ROW:
                // Rows count even when no value table takes them; a refusal has its reason written
                // to the error and ends the run.
                if (!db->CountStatementRow(this->error))
                {
                    ok = false;
                    done = true;
                }
                else if (this->valueTable.isvalid())
                {
                    if (this->CheckResultRow())
                    {
                        // In CheckRows mode the rows are only validated and nothing is stored.
                        if (CheckRows != this->rowMode)
                        {
                            this->ReadResultRow();
                        }
                    }
                    else if (LeaveOutRefused == this->rowMode)
                    {
                        // The row's reason moves to leftOutRows, and the run goes on and can still
                        // succeed. The file is named here because the call after the loop covers
                        // failed runs only, and the error is cleared so that a successful run does
                        // not end with one.
                        this->NameFile();
                        this->leftOutRows.Append(this->error);
                        this->error.Clear();
                    }
                    else
                    {
                        // Lets the caller tell a value that does not fit from a failure of SQLite
                        // itself.
                        this->valueRefused = true;
                        ok = false;
                        done = true;
                    }
                }
                break;
            case SQLITE_ERROR:
                this->SetError(Core::QuotedText(sqlite3_errmsg(sqlite3_db_handle(this->sqliteStatement))).Get());
                ok = false;
                done = true;
                break;
            case SQLITE_INTERRUPT:
                // When the database itself stopped the statement it knows why; SQLite's general
                // text serves only when it gives no reason.
                this->error = db->StoppedStatementReason();
                if (this->error.IsEmpty())
                {
                    this->error.Format("%s (%s)", ErrorText(err), Core::QuotedText(sqlite3_errmsg(sqlite3_db_handle(this->sqliteStatement))).Get());
                }
                ok = false;
                done = true;
                break;
            default:
                this->error.Format("%s (%s)", ErrorText(err),
                                   Core::QuotedText(sqlite3_errmsg(sqlite3_db_handle(this->sqliteStatement))).Get());
                ok = false;
                done = true;
                break;
        }
    }
    if (!ok)
    {
        this->NameFile();
    }
    // a failed step is reported again by the reset; only the step's result counts
    sqlite3_reset(this->sqliteStatement);
    if (this->valueTable.isvalid())
    {
        this->valueTable->SetModifiedTracking(true);
    }
    return ok;
}

//------------------------------------------------------------------------------
/**
    The whole row is checked before any of it is kept: a refused row leaves
    nothing in the value table. A string past its bound is not copied out.
*/
bool
Sqlite3Command::CheckResultRow()
{
    ValueTable* vt = this->valueTable.get();
    int numCols = sqlite3_data_count(this->sqliteStatement);
    // SQLite may prepare the statement anew when the schema has changed, and a SELECT * can then
    // yield another number of columns than Compile mapped, hence both limits.
    for (int i = 0; (i < numCols) && (i < this->resultIndexMap.Size()); i++)
    {
        int storage = sqlite3_column_type(this->sqliteStatement, i);
        int col = this->resultIndexMap[i];
        // NULL is accepted for every type; ReadResultRow skips it too and leaves the cell as
        // AddRow made it.
        if ((SQLITE_NULL == storage) || (NotStored == col))
        {
            continue;
        }
        Attr::ValueType type = vt->GetColumnValueType(col);
        // Types not named below are blobs, and a size of -1 allows any length. The fixed sizes are
        // 4 bytes per float: 3 floats make 12, 4 make 16, a matrix of 16 makes 64. A guid has 16
        // bytes.
        int expected = SQLITE_BLOB;
        int size = -1;
        switch (type)
        {
            case Attr::IntType:
            case Attr::BoolType:     expected = SQLITE_INTEGER; break;
            case Attr::FloatType:    expected = SQLITE_FLOAT; break;
            case Attr::StringType:   expected = SQLITE_TEXT; break;
            case Attr::Vector3Type:  size = 12; break;
            case Attr::Vector4Type:  size = 16; break;
            case Attr::Matrix44Type: size = 64; break;
            case Attr::GuidType:     size = 16; break;
            case Attr::BlobType:     break;
            default:
                z_error("Sqlite3Command::ReadResultRow(): invalid attribute type!");
        }
        const char* colName = vt->GetColumnName(col).Get();
        // The storage class must match exactly, although SQLite would convert: an INTEGER 3 for a
        // float attribute is refused.
        if (storage != expected)
        {
            this->error.Format("Sqlite3Command::ReadResultRow(): column '%s' holds %s where %s is expected", Core::QuotedText(colName).Get(),
                               StorageClassName(storage), StorageClassName(expected));
            return false;
        }
        // ReadResultRow decodes these blobs without looking at their length again, so a 12-byte
        // blob in a Vector4 column has to be stopped here.
        if ((size >= 0) && (sqlite3_column_bytes(this->sqliteStatement, i) != size))
        {
            this->error.Format("Sqlite3Command::ReadResultRow(): column '%s' holds a blob of %d bytes where %d are expected", Core::QuotedText(colName).Get(),
                               sqlite3_column_bytes(this->sqliteStatement, i), size);
            return false;
        }
        if (Attr::StringType == type)
        {
            const int bytes = sqlite3_column_bytes(this->sqliteStatement, i);
            const Attr::AttributeDefinitionBase* def = vt->GetColumnId(col).GetDefinition();
            // every column of a result has its attribute's definition
            z_assert(0 != def);
            zString why;
            // The length is asked first, so an overlong text is not fetched. CheckValueForm then
            // gets a null text with the true length and must judge the length before it reads the
            // text.
            const char* text = (bytes <= def->GetMaxValueBytes()) ? (const char*)sqlite3_column_text(this->sqliteStatement, i) : 0;
            if (!def->CheckValueForm(text, (size_t)bytes, why))
            {
                this->error.Format("Sqlite3Command::ReadResultRow(): column '%s' %s", Core::QuotedText(colName).Get(), why.Get());
                return false;
            }
        }
    }
    return true;
}

//------------------------------------------------------------------------------
void
Sqlite3Command::ReadResultRow()
{
    // Relies on CheckResultRow having accepted this very row: storage classes and blob sizes are
    // taken for granted.
    ValueTable* vt = this->valueTable.get();
    int row = vt->AddRow();
    int numCols = sqlite3_data_count(this->sqliteStatement);
    for (int i = 0; (i < numCols) && (i < this->resultIndexMap.Size()); i++)
    {
        int col = this->resultIndexMap[i];
        if ((SQLITE_NULL == sqlite3_column_type(this->sqliteStatement, i)) || (NotStored == col))
        {
            continue;
        }
        switch (vt->GetColumnValueType(col))
        {
            case Attr::IntType:
                vt->SetInt(col, row, sqlite3_column_int(this->sqliteStatement, i));
                break;
            case Attr::BoolType:
                // Only 1 is true; 0 and 2 are both false. The 64-bit read keeps a value such as
                // 4294967297 from being cut down to 1.
                vt->SetBool(col, row, 1 == sqlite3_column_int64(this->sqliteStatement, i));
                break;
            case Attr::FloatType:
                vt->SetFloat(col, row, (float)sqlite3_column_double(this->sqliteStatement, i));
                break;
            case Attr::StringType:
            {
                const char* text = (const char*)sqlite3_column_text(this->sqliteStatement, i);
                zString s;
                // SQLite can return a null text when it runs out of memory; that becomes an empty
                // string.
                s.Set(text ? text : "", text ? sqlite3_column_bytes(this->sqliteStatement, i) : 0);
                vt->SetString(col, row, s);
                break;
            }
            case Attr::Vector3Type:
            case Attr::Vector4Type:
            case Attr::Matrix44Type:
            {
                const Attr::ValueType type = vt->GetColumnValueType(col);
                const int size = (Attr::Vector3Type == type) ? 12 : (Attr::Vector4Type == type) ? 16 : 64;
                float f[16];
                // size / 4 is 3, 4 or 16, so f holds the largest case. The matrix elements come
                // back in the order in which BindMatrix44 wrote them.
                FromLittleEndian((const unsigned char*)sqlite3_column_blob(this->sqliteStatement, i), size / 4, f);
                if (Attr::Vector3Type == type)
                    vt->SetVector3(col, row, vector3(f[0], f[1], f[2]));
                else if (Attr::Vector4Type == type)
                    vt->SetVector4(col, row, vector4(f[0], f[1], f[2], f[3]));
                else
                    vt->SetMatrix44(col, row, matrix44(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13], f[14], f[15]));
                break;
            }
            case Attr::GuidType:
                vt->SetGuid(col, row, zGuid::FromBinary((const unsigned char*)sqlite3_column_blob(this->sqliteStatement, i), 16));
                break;
            default:
            {
                int bytes = sqlite3_column_bytes(this->sqliteStatement, i);
                const void* data = sqlite3_column_blob(this->sqliteStatement, i);
                // SQLite gives a null pointer for a blob of no bytes, so an empty Blob is made
                // without it.
                vt->SetBlob(col, row, (bytes > 0) ? Util::Blob(data, bytes) : Util::Blob());
                break;
            }
        }
    }
}

//------------------------------------------------------------------------------
int
Sqlite3Command::IndexOf(const Attr::AttrId& id)
{
    return this->IndexOf(id.GetName());
}

int
Sqlite3Command::IndexOf(const zString& name)
{
    z_assert(0 != this->sqliteStatement);
    // Placeholders are written as :name in the SQL, and SQLite wants the colon in the lookup.
    zString wildcard(":");
    wildcard.Append(name);
    int index = sqlite3_bind_parameter_index(this->sqliteStatement, wildcard.Get());
    z_assert2(0 != index, "Invalid wildcard name.");
    // SQLite numbers parameters from 1 and returns 0 for an unknown name, while indices here start
    // at 0. Parameter 2 is returned as 1, and the Bind methods add the 1 again.
    return index - 1;
}

//------------------------------------------------------------------------------
void
Sqlite3Command::BindInt(int index, int val)
{
    z_assert(0 != this->sqliteStatement);
    // A bound value survives the reset at the end of Execute, so a further run uses it again
    // unless it is bound anew.
    int err = sqlite3_bind_int(this->sqliteStatement, index + 1, val);
    z_assert(SQLITE_OK == err);
}

void
Sqlite3Command::BindFloat(int index, float val)
{
    z_assert(0 != this->sqliteStatement);
    // Every float fits a double exactly, so the cast back in ReadResultRow restores the same
    // value.
    int err = sqlite3_bind_double(this->sqliteStatement, index + 1, (double)val);
    z_assert(SQLITE_OK == err);
}

void
Sqlite3Command::BindBool(int index, bool val)
{
    z_assert(0 != this->sqliteStatement);
    int err = sqlite3_bind_int(this->sqliteStatement, index + 1, val ? 1 : 0);
    z_assert(SQLITE_OK == err);
}

void
Sqlite3Command::BindFloats(int index, const float* f, int num)
{
    z_assert(0 != this->sqliteStatement);
    // Room for 16 floats, a whole matrix, so num must not exceed 16. SQLITE_TRANSIENT makes SQLite
    // copy the bytes at once, which is needed because this buffer ends with the call.
    unsigned char bytes[64];
    ToLittleEndian(f, num, bytes);
    int err = sqlite3_bind_blob(this->sqliteStatement, index + 1, bytes, 4 * num, SQLITE_TRANSIENT);
    z_assert(SQLITE_OK == err);
}

void
Sqlite3Command::BindVector3(int index, const vector3& val)
{
    float f[3] = { val.x, val.y, val.z };
    this->BindFloats(index, f, 3);
}

void
Sqlite3Command::BindVector4(int index, const vector4& val)
{
    float f[4] = { val.x, val.y, val.z, val.w };
    this->BindFloats(index, f, 4);
}

void
Sqlite3Command::BindMatrix44(int index, const matrix44& val)
{
    // Passes the matrix as one run of 16 floats beginning at its first element.
    this->BindFloats(index, &val.m[0][0], 16);
}

void
Sqlite3Command::BindString(int index, const zString& val)
{
    z_assert(0 != this->sqliteStatement);
    // With -1 SQLite measures the text up to its terminating zero; it also copies it, so val need
    // not outlive the call.
    int err = sqlite3_bind_text(this->sqliteStatement, index + 1, val.Get(), -1, SQLITE_TRANSIENT);
    z_assert(SQLITE_OK == err);
}

void
Sqlite3Command::BindBlob(int index, const Util::Blob& val)
{
    z_assert(0 != this->sqliteStatement);
    int err;
    // An empty blob is stored as NULL, which ReadResultRow skips when the row is read back.
    if (val.IsValid() && (val.Size() > 0))
    {
        err = sqlite3_bind_blob(this->sqliteStatement, index + 1, val.GetData(), val.Size(), SQLITE_TRANSIENT);
    }
    else
    {
        err = sqlite3_bind_null(this->sqliteStatement, index + 1);
    }
    z_assert(SQLITE_OK == err);
}

void
Sqlite3Command::BindGuid(int index, const zGuid& val)
{
    z_assert(0 != this->sqliteStatement);
    const unsigned char* ptr = 0;
    // AsBinary sets ptr and returns the byte count, so it must run before the bind. Reading the
    // value back as a guid requires 16 bytes.
    int size = val.AsBinary(ptr);
    int err = sqlite3_bind_blob(this->sqliteStatement, index + 1, ptr, size, SQLITE_TRANSIENT);
    z_assert(SQLITE_OK == err);
}

} // namespace Db2
