#pragma once
//------------------------------------------------------------------------------
/**
    @class Attr::AttributeTable

    An in-memory table of typed values: one column per attribute id, one
    row per record. Cells live in one packed row-major buffer whose pitch
    is the sum of the cell sizes raised to a multiple of 4; string, blob
    and guid cells hold a pointer to a payload the table owns, null until
    first written. Storage starts at 10 rows and doubles when full.

    The table records what changed since the last ResetModifiedState: new
    columns (added with the record flag), new rows, written rows and
    deleted rows. The database layer writes exactly these back. Rows are
    only appended and never move; deleting marks a row, which searches
    then skip and setters refuse.
*/
#include <cstdint>
#include "framework/attr/attribute.h"
#include "framework/foundation/refcounted.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"

namespace Attr
{
class AttributeTable : public Foundation::RefCounted
{
    FoundationDeclareClass(AttributeTable);
public:
    AttributeTable();

    // columns

    /// bracket around many AddColumn calls: one reallocation at the end
    void BeginAddColumns();
    /// adds a column; record: listed as a new column while tracking is on
    void AddColumn(const AttrId& id, bool record = true);
    void EndAddColumns();
    bool HasColumn(const AttrId& id) const;
    /// a missing column is fatal
    int GetColumnIndex(const AttrId& id) const;
    /// the column index, or -1
    int FindColumnIndex(const AttrId& id) const;
    int GetNumColumns() const { return this->columns.Size(); }
    const AttrId& GetColumnId(int colIndex) const;
    const zString& GetColumnName(int colIndex) const;
    AccessMode GetColumnAccessMode(int colIndex) const;
    ValueType GetColumnValueType(int colIndex) const;

    // rows

    /// rows in use, deleted rows included
    int GetNumRows() const { return this->numRows; }
    /// rows for which storage exists
    int GetAllocatedRows() const { return this->allocatedRows; }
    /// bytes per row
    int GetRowPitch() const { return this->rowPitch; }
    /// appends a row of default values; returns its index
    int AddRow();
    /// marks the row deleted (recorded only while tracking is on)
    void DeleteRow(int rowIndex);
    void DeleteAllRows();
    /// appends a copy of a row of this table
    int CopyRow(int fromRowIndex);
    /// appends a copy of another table's row; createMissing adds its extra columns
    int CopyExtRow(AttributeTable* other, int otherRowIndex, bool createMissing);
    bool IsRowDeleted(int rowIndex) const;
    bool IsRowNew(int rowIndex) const;
    /// untyped, not owned; null for a new row
    void SetRowUserData(int rowIndex, void* data);
    void* GetRowUserData(int rowIndex) const;
    /// releases every row; the columns stay
    void Clear();

    // values by column index

    void SetInt(int colIndex, int rowIndex, int val);
    void SetFloat(int colIndex, int rowIndex, float val);
    void SetBool(int colIndex, int rowIndex, bool val);
    void SetVector3(int colIndex, int rowIndex, const vector3& val);
    void SetVector4(int colIndex, int rowIndex, const vector4& val);
    void SetString(int colIndex, int rowIndex, const zString& val);
    void SetMatrix44(int colIndex, int rowIndex, const matrix44& val);
    /// an empty blob empties the cell
    void SetBlob(int colIndex, int rowIndex, const Util::Blob& val);
    void SetGuid(int colIndex, int rowIndex, const zGuid& val);
    int GetInt(int colIndex, int rowIndex) const;
    float GetFloat(int colIndex, int rowIndex) const;
    bool GetBool(int colIndex, int rowIndex) const;
    const vector3& GetVector3(int colIndex, int rowIndex) const;
    const vector4& GetVector4(int colIndex, int rowIndex) const;
    /// an unwritten cell reads as a shared empty string
    const zString& GetString(int colIndex, int rowIndex) const;
    const matrix44& GetMatrix44(int colIndex, int rowIndex) const;
    /// an unwritten cell reads as a shared empty blob
    const Util::Blob& GetBlob(int colIndex, int rowIndex) const;
    /// an unwritten cell reads as a shared all-zero GUID
    const zGuid& GetGuid(int colIndex, int rowIndex) const;

    // values by attribute id (a missing column is fatal)

    void SetInt(const AttrId& id, int rowIndex, int val) { this->SetInt(this->GetColumnIndex(id), rowIndex, val); }
    void SetFloat(const AttrId& id, int rowIndex, float val) { this->SetFloat(this->GetColumnIndex(id), rowIndex, val); }
    void SetBool(const AttrId& id, int rowIndex, bool val) { this->SetBool(this->GetColumnIndex(id), rowIndex, val); }
    void SetVector3(const AttrId& id, int rowIndex, const vector3& val) { this->SetVector3(this->GetColumnIndex(id), rowIndex, val); }
    void SetVector4(const AttrId& id, int rowIndex, const vector4& val) { this->SetVector4(this->GetColumnIndex(id), rowIndex, val); }
    void SetString(const AttrId& id, int rowIndex, const zString& val) { this->SetString(this->GetColumnIndex(id), rowIndex, val); }
    void SetMatrix44(const AttrId& id, int rowIndex, const matrix44& val) { this->SetMatrix44(this->GetColumnIndex(id), rowIndex, val); }
    void SetBlob(const AttrId& id, int rowIndex, const Util::Blob& val) { this->SetBlob(this->GetColumnIndex(id), rowIndex, val); }
    void SetGuid(const AttrId& id, int rowIndex, const zGuid& val) { this->SetGuid(this->GetColumnIndex(id), rowIndex, val); }
    int GetInt(const AttrId& id, int rowIndex) const { return this->GetInt(this->GetColumnIndex(id), rowIndex); }
    float GetFloat(const AttrId& id, int rowIndex) const { return this->GetFloat(this->GetColumnIndex(id), rowIndex); }
    bool GetBool(const AttrId& id, int rowIndex) const { return this->GetBool(this->GetColumnIndex(id), rowIndex); }
    const vector3& GetVector3(const AttrId& id, int rowIndex) const { return this->GetVector3(this->GetColumnIndex(id), rowIndex); }
    const vector4& GetVector4(const AttrId& id, int rowIndex) const { return this->GetVector4(this->GetColumnIndex(id), rowIndex); }
    const zString& GetString(const AttrId& id, int rowIndex) const { return this->GetString(this->GetColumnIndex(id), rowIndex); }
    const matrix44& GetMatrix44(const AttrId& id, int rowIndex) const { return this->GetMatrix44(this->GetColumnIndex(id), rowIndex); }
    const Util::Blob& GetBlob(const AttrId& id, int rowIndex) const { return this->GetBlob(this->GetColumnIndex(id), rowIndex); }
    const zGuid& GetGuid(const AttrId& id, int rowIndex) const { return this->GetGuid(this->GetColumnIndex(id), rowIndex); }

    /// writes an attribute's value into its column
    void SetAttr(const Attribute& attr, int rowIndex);
    void SetRowToDefaultValues(int rowIndex);
    /// the column's default into every row not marked deleted
    void SetColumnToDefaultValues(int colIndex);

    // exact searches; deleted rows are never found

    Util::Array<int> FindRowIndicesByAttr(const Attribute& attr, bool firstMatchOnly) const;
    /// rows matching every attribute; matrix44 attributes do not narrow the result
    Util::Array<int> FindRowIndicesByAttrs(const Util::Array<Attribute>& attrs, bool firstMatchOnly) const;
    /// the first match, or -1
    int FindRowIndexByAttr(const Attribute& attr) const;
    int FindRowIndexByAttrs(const Util::Array<Attribute>& attrs) const;

    // change tracking

    void SetModifiedTracking(bool b) { this->trackModifications = b; }
    bool GetModifiedTracking() const { return this->trackModifications; }
    /// a column or row added, a row deleted or a value written since the last reset
    bool IsModified() const { return this->isModified; }
    /// a value written since the last reset
    bool HasModifiedRows() const { return this->rowsModified; }
    const Util::Array<int>& GetNewColumnIndices() const { return this->newColumnIndices; }
    const Util::Array<int>& GetNewRowIndices() const { return this->newRowIndices; }
    const Util::Array<int>& GetDeletedRowIndices() const { return this->deletedRowIndices; }
    /// written rows that are neither new nor deleted (the rows to update)
    Util::Array<int> GetModifiedRowsExcludeNewAndDeletedRows() const;
    /// forgets new columns, new, written and deleted-row records; deleted rows stay deleted
    void ResetModifiedState();
    /// new rows become existing rows
    void ClearNewRowFlags();
    /// empties the deleted-row list; the rows stay deleted
    void ClearDeletedRowIndices();
    /// takes one new row out of the new-row records
    void UnmarkNewRow(int rowIndex);

    // debugging and loading

    /// the table as text: header, "\n----\n", one line per row
    zString DebugText() const;
    /// prints DebugText through the console
    void PrintDebug() const;
    /**
        Fills the table from the first worksheet of an XML workbook: row 0
        names the attributes, rows 1 and 2 are skipped, every further row is
        one table row; an empty cell keeps the default. On a malformed file
        returns false, leaves the table as it was and GetLoadError tells the
        file, row and cell.
    */
    bool LoadXmlTable(const zString& path);
    const zString& GetLoadError() const { return this->loadError; }

protected:
    virtual ~AttributeTable();

private:
    struct ColumnEntry
    {
        AttrId attrId;
        int byteOffset;
    };

    static int CellSize(ValueType type);
    void ComputeRowLayout();
    void Realloc(int newPitch, int newAllocRows);
    void LayoutAfterNewColumns(int firstNewColumn);
    uint8_t* Cell(int colIndex, int rowIndex) const;
    void CheckCell(int colIndex, int rowIndex) const;
    void BeginWrite(int colIndex, int rowIndex, ValueType type) const;
    void EndWrite(int rowIndex);
    void SetCellToDefault(int colIndex, int rowIndex);
    void CopyCell(const AttributeTable* from, int fromCol, int fromRow, int toCol, int toRow, const char* errText);
    bool CellMatches(int colIndex, int rowIndex, const Attribute& attr) const;
    void ReleasePayloads();
    bool LoadFail(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    Util::Array<ColumnEntry> columns;
    Util::Dictionary<AttrId, int> indexMap;
    Util::Array<int> newColumnIndices;
    Util::Array<int> newRowIndices;
    Util::Array<int> deletedRowIndices;
    Util::Array<void*> rowUserData;
    int rowPitch;
    int numRows;
    int allocatedRows;
    uint8_t* valueBuffer;
    uint8_t* rowModifiedBuffer;
    uint8_t* rowDeletedBuffer;
    uint8_t* rowNewBuffer;
    bool trackModifications;
    bool isModified;
    bool rowsModified;
    bool inBeginAddColumns;
    int firstNewColumnIndex;
    zString loadError;
};
} // namespace Attr
