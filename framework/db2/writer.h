#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::Writer

    Writes rows into one table, creating the table or its missing columns:

        writer->SetDatabase(db); writer->SetTableName("TimeSources");
        writer->AddColumn(Db2::Column(Attr::TimeSourceId, Db2::Column::Primary)); ...
        writer->Open(); BeginRow(); SetString(...); EndRow(); ... Close();

    A writer whose columns cover only part of an existing table updates
    the rows with the same primary value and leaves the other columns as
    they are; otherwise its rows are inserted (a row with an existing
    primary value replaces it). Close does all of it in one transaction,
    dropping the old table first when asked; on failure nothing changes
    in the file and Close returns false with GetError.
*/
#include "framework/db2/column.h"
#include "framework/foundation/refcounted.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"

namespace Attr { class AttributeTable; }
namespace Util { class Blob; }

namespace Db2
{
class Database;
class ValueTable;

class Writer : public Foundation::RefCounted
{
    FoundationDeclareClass(Writer);
public:
    Writer();

    void SetDatabase(Database* db);
    void SetTableName(const zString& name) { this->tableName = name; }
    void AddColumn(const Column& col);
    /// Close drops an existing table of the name and creates it anew
    void SetDropTable(bool b) { this->dropTable = b; }
    bool Open();
    /// Open for a bulk insert of every row of an attribute table
    bool OpenFromTable(Attr::AttributeTable* source);
    bool IsOpen() const { return this->isOpen; }
    /// appends a row and returns its index
    int BeginRow();
    void EndRow();
    /// writes everything to the database
    bool Close();
    const zString& GetError() const { return this->error; }

    void SetBool(const Attr::AttrId& id, bool val);
    void SetInt(const Attr::AttrId& id, int val);
    void SetFloat(const Attr::AttrId& id, float val);
    void SetString(const Attr::AttrId& id, const zString& val);
    void SetVector3(const Attr::AttrId& id, const vector3& val);
    void SetVector4(const Attr::AttrId& id, const vector4& val);
    void SetMatrix44(const Attr::AttrId& id, const matrix44& val);
    void SetGuid(const Attr::AttrId& id, const zGuid& val);
    void SetBlob(const Attr::AttrId& id, const Util::Blob& val);

protected:
    ~Writer() override;

private:
    void CreateValueTable();
    bool WriteTable();

    Ptr<Database> database;
    bool isOpen;
    bool inBeginRow;
    zString tableName;
    Util::Array<Column> columns;
    Util::Dictionary<Attr::AttrId, int> columnMap;
    Ptr<ValueTable> valueTable;
    int curRowIndex;
    bool dropTable;
    zString error;
};
} // namespace Db2
