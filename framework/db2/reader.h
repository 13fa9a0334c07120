#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::Reader

    Reads the rows of one table that match key attributes (all rows
    without keys) with all their columns, in one query:

        reader->SetDatabase(db); reader->SetTableName("TimeSources");
        if (reader->Open()) { for each row: SetToRow(i); GetString(...); }
        reader->Close();

    Open fails (false, GetError) for a missing table, a table that cannot
    be read or one without a column the caller requires (AddRequiredAttr):
    databases may come from outside.
*/
#include "framework/attr/attribute.h"
#include "framework/foundation/refcounted.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"

namespace Util { class Blob; }

namespace Db2
{
class Database;
class Dataset;
class ValueTable;

/// the refusal of a database whose table lacks a column the program reads
/// (the file's name, or another name given for it)
zString MissingColumn(Database* db, const zString& tableName, const Attr::AttrId& column, const zString& file = zString());

class Reader : public Foundation::RefCounted
{
    FoundationDeclareClass(Reader);
public:
    Reader();

    void SetDatabase(Database* db);
    void SetTableName(const zString& name) { this->tableName = name; }
    /// a key: rows are read when every key equals the row's value
    void AddFilterAttr(const Attr::Attribute& attr);
    /// a column the caller reads: a table without it fails Open
    void AddRequiredAttr(const Attr::AttrId& id);
    bool Open();
    bool IsOpen() const { return this->isOpen; }
    void Close();
    const zString& GetError() const { return this->error; }

    int GetNumRows() const;
    void SetToRow(int rowIndex);
    /// the table has a column of the attribute
    bool HasAttr(const Attr::AttrId& id) const;
    /// the rows read
    ValueTable* GetValueTable() const;

    bool GetBool(const Attr::AttrId& id) const;
    int GetInt(const Attr::AttrId& id) const;
    float GetFloat(const Attr::AttrId& id) const;
    const zString& GetString(const Attr::AttrId& id) const;
    const vector3& GetVector3(const Attr::AttrId& id) const;
    const vector4& GetVector4(const Attr::AttrId& id) const;
    const matrix44& GetMatrix44(const Attr::AttrId& id) const;
    const zGuid& GetGuid(const Attr::AttrId& id) const;
    const Util::Blob& GetBlob(const Attr::AttrId& id) const;

protected:
    ~Reader() override;

private:
    Ptr<Database> database;
    zString tableName;
    Util::Array<Attr::Attribute> filterAttrs;
    Util::Array<Attr::AttrId> requiredAttrs;
    Ptr<Dataset> dataset;
    Ptr<ValueTable> valueTable;
    int curRowIndex;
    bool isOpen;
    zString error;
};
} // namespace Db2
