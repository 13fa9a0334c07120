#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::Database

    One database file and the tables found in it. Set the file name, access
    mode and options, then Open; the back end reads the file's tables. A
    database owns its tables; a connected table refers back to it, and
    Close disconnects every table.

    Failures of opening, transactions and table creation are returned to
    the caller with GetError telling why: a database file may come from
    outside (a save, a profile).
*/
#include "engine/util/zstring.h"
#include "framework/foundation/refcounted.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"

namespace Db2
{
class Table;

class Database : public Foundation::RefCounted
{
    FoundationDeclareClass(Database);
public:
    enum AccessMode
    {
        /// the file must exist
        ReadOnly = 0,
        /// the file must exist
        ReadWriteExisting = 1,
        /// a missing file is created, with its folders
        ReadWriteCreate = 2,
    };

    Database();

    virtual bool Open();
    virtual void Close();
    /// makes another database file reachable under dbName
    virtual bool AttachDatabase(const zString& fileUri, const zString& dbName);
    virtual void DetachDatabase(const zString& dbName);
    virtual bool BeginTransaction();
    virtual bool EndTransaction();
    /// takes back everything since BeginTransaction
    virtual bool RollbackTransaction();
    /// appends a named table with its columns and creates it in the file
    virtual bool AddTable(Table* table);
    /// drops the table from the file and the list
    virtual void DeleteTable(const zString& tableName);
    /// lists a table as the file holds it now (after a rolled-back change):
    /// a listed object of that name is dropped from the list, and the
    /// stored table, when there is one, is read anew
    bool RereadTable(const zString& tableName);
    /// the back end's own check of the whole open file (every page of
    /// every table and index); false with the first fault found, one line
    /// naming the file, in why
    virtual bool CheckPages(zString& why);

    void SetFilename(const zString& name) { this->filename = name; }
    const zString& GetFilename() const { return this->filename; }
    void SetAccessMode(AccessMode m) { this->accessMode = m; }
    AccessMode GetAccessMode() const { return this->accessMode; }
    void SetExclusiveMode(bool b) { this->exclusiveMode = b; }
    bool GetExclusiveMode() const { return this->exclusiveMode; }
    /// skip columns whose names are not registered attributes when reading layouts
    void SetIgnoreUnknownColumns(bool b) { this->ignoreUnknownColumns = b; }
    bool GetIgnoreUnknownColumns() const { return this->ignoreUnknownColumns; }
    /// the most recent failure; not cleared by success
    const zString& GetError() const { return this->error; }

    bool IsOpen() const { return this->isOpen; }
    bool HasTable(const zString& tableName) const;
    int GetNumTables() const;
    Table* GetTableByIndex(int index) const;
    /// the name must be listed
    Table* GetTable(const zString& tableName) const;
    /// list index, or -1
    int FindTableIndex(const zString& tableName) const;

protected:
    ~Database() override;
    void SetError(const zString& err) { this->error = err; }

    bool ignoreUnknownColumns;
    bool exclusiveMode;
    zString filename;
    zString error;
    AccessMode accessMode;
    bool isOpen;
    Util::Array<Ptr<Table>> tables;
};
} // namespace Db2
