#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::Table

    One table of a database: its name and columns, each named after an
    attribute. While connected it refers to its database and may serve one
    value table, whose new, written and deleted rows a commit writes back.
    Columns are only appended; the ones not yet in the stored table are
    always the last ones.
*/
#include "framework/db2/column.h"
#include "framework/foundation/refcounted.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"

namespace Db2
{
class Database;
class Dataset;
class ValueTable;

class Table : public Foundation::RefCounted
{
    FoundationDeclareClass(Table);
public:
    enum ConnectMode
    {
        /// the table must not exist; it is created
        CreateNew = 0,
        /// the layout is read from the file
        AssumeExists = 1,
        /// read when it exists, else created
        CreateIfMissing = 2,
    };

    Table();

    virtual void SetName(const zString& name);
    /// an index over several columns
    virtual void CreateMultiColumnIndex(const Util::Array<Attr::AttrId>& columnIds);
    /// a dataset (query) on this table
    virtual Ptr<Dataset> CreateDataset();
    /// writes uncommitted columns and the value table's changes; false with GetError on failure
    virtual bool CommitChanges(bool resetModifiedState, bool useTransaction);
    virtual bool CommitUncommittedColumns();
    virtual bool CommitDeletedRows();
    /// false with GetError when the stored layout cannot be read or made
    virtual bool Connect(Database* db, ConnectMode mode, bool ignoreUnknownColumns);
    virtual void Disconnect(bool dropTable);
    virtual void SetValueTable(ValueTable* valTable);
    virtual void ClearValueTable();

    const zString& GetName() const { return this->name; }
    const zString& GetError() const { return this->error; }
    bool IsConnected() const { return this->isConnected; }
    Database* GetDatabase() const;
    ValueTable* GetValueTable() const;

    void AddColumn(const Column& column);
    bool HasColumn(const Attr::AttrId& id) const;
    bool HasColumn(const zString& attrName) const;
    int GetNumColumns() const { return this->columns.Size(); }
    const Column& GetColumn(int index) const { return this->columns[index]; }
    /// the column of an attribute; it must exist
    const Column& GetColumn(const Attr::AttrId& id) const;
    bool HasPrimaryColumn() const { return -1 != this->primaryColumnIndex; }
    const Column& GetPrimaryColumn() const;
    /// the last column is not in the stored table yet
    bool HasUncommittedColumns() const;

protected:
    ~Table() override;
    void SetError(const zString& err) { this->error = err; }

    bool isConnected;
    Ptr<Database> database;
    Ptr<ValueTable> valueTable;
    zString name;
    Util::Array<Column> columns;
    Util::Dictionary<zString, int> nameIndex;
    Util::Dictionary<Attr::AttrId, int> attrIndex;
    int primaryColumnIndex;
    zString error;
};
} // namespace Db2
