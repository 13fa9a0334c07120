#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::Reader

    Reads the rows of one table that match key attributes (all rows
    without keys) with all their columns, in one query:

        reader->SetDatabase(db); reader->SetTableName("TimeSources");
        if (reader->Open()) { for each row: SetToRow(i); GetString(...); }
        reader->Close();

    Open fails (false, GetError) for a missing table or a table that
    cannot be read: databases may come from outside.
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

class Reader : public Foundation::RefCounted
{
    FoundationDeclareClass(Reader);
public:
    Reader();

    void SetDatabase(Database* db);
    void SetTableName(const zString& name) { this->tableName = name; }
    /// a key: rows are read when every key equals the row's value
    void AddFilterAttr(const Attr::Attribute& attr);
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
    Ptr<Dataset> dataset;
    Ptr<ValueTable> valueTable;
    int curRowIndex;
    bool isOpen;
    zString error;
};
} // namespace Db2
