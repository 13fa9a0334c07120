//------------------------------------------------------------------------------
//  attributetable.cc
//------------------------------------------------------------------------------
#include "framework/attr/attributetable.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/util/zxmlfile.h"
#include "engine/xml/zxmlspreadsheet.h"
#include "foundation/memory/memory.h"
#include "foundation/util/blob.h"
#include <cstdarg>
#include <cstring>

FoundationImplementClass(Attr::AttributeTable, Foundation::RefCounted)

namespace Attr
{
namespace
{
const zString& EmptyString() { static const zString s; return s; }
const Util::Blob& EmptyBlob() { static const Util::Blob b; return b; }
const zGuid& EmptyGuid() { static const zGuid g; return g; }

// pointer cells are not aligned to pointer size: copy through memcpy
template<class T> T*
LoadPtr(const uint8_t* cell)
{
    T* p;
    memcpy(&p, cell, sizeof(p));
    return p;
}

// Stores just the address, which makes the cell the owner of the object. The caller must already
// have dealt with the object the cell held before.
template<class T> void
StorePtr(uint8_t* cell, T* p)
{
    memcpy(cell, &p, sizeof(p));
}

// The zero fill carries meaning: a null pointer cell has no payload yet, and a zero flag byte
// means not modified, not deleted, not new. A size of 0, as for a table without columns, is raised
// to 1 byte.
uint8_t*
AllocZeroed(size_t size)
{
    uint8_t* p = (uint8_t*)Memory::Alloc(Memory::DefaultHeap, size > 0 ? size : 1);
    memset(p, 0, size > 0 ? size : 1);
    return p;
}

bool
SameBytes(const void* a, const void* b, size_t n)
{
    return 0 == memcmp(a, b, n);
}

// An invalid blob and a valid one of size 0 count as equal. The contents are compared only when
// both hold bytes.
bool
SameBlob(const Util::Blob& a, const Util::Blob& b)
{
    bool aEmpty = !a.IsValid() || (0 == a.Size());
    bool bEmpty = !b.IsValid() || (0 == b.Size());
    if (aEmpty || bEmpty)
    {
        return aEmpty == bEmpty;
    }
    return a == b;
}
} // namespace

//------------------------------------------------------------------------------
AttributeTable::AttributeTable() :
    columns(128, 128),
    newColumnIndices(128, 128),
    newRowIndices(128, 128),
    deletedRowIndices(128, 128),
    rowUserData(128, 128),
    rowPitch(0),
    numRows(0),
    allocatedRows(0),
    valueBuffer(0),
    rowModifiedBuffer(0),
    rowDeletedBuffer(0),
    rowNewBuffer(0),
    trackModifications(true),
    isModified(false),
    rowsModified(false),
    inBeginAddColumns(false),
    firstNewColumnIndex(-1)
{
}

//------------------------------------------------------------------------------
AttributeTable::~AttributeTable()
{
    // Frees the objects behind string, blob and GUID cells along with the buffers; the buffers
    // alone would leave those objects behind.
    this->Clear();
}

//------------------------------------------------------------------------------
int
AttributeTable::CellSize(ValueType type)
{
    // The bytes a value takes inside a row. A bool is kept as a 4-byte int. Strings, blobs and
    // GUIDs take one pointer to a heap object that the cell owns. A type without storage takes 0.
    switch (type)
    {
        case IntType:
        case FloatType:
        case BoolType:     return 4;
        case Vector3Type:  return 12;
        case Vector4Type:  return 16;
        case Matrix44Type: return 64;
        case StringType:
        case BlobType:
        case GuidType:     return (int)sizeof(void*);
        default:           return 0;
    }
}

//------------------------------------------------------------------------------
void
AttributeTable::ComputeRowLayout()
{
    // Cells are packed in column order without padding. With 8-byte pointers, the columns int,
    // string and vector3 get offsets 0, 4 and 12 and a pitch of 24, so the string's pointer is not
    // on an 8-byte boundary.
    int offset = 0;
    for (IndexT i = 0; i < this->columns.Size(); i++)
    {
        this->columns[i].byteOffset = offset;
        offset += CellSize(this->columns[i].attrId.GetValueType());
    }
    // Rounds up to a multiple of 4; an offset of 22 would give 24. The sizes from CellSize are
    // multiples of 4 on 32- and 64-bit platforms, so there the sum stays as it is.
    this->rowPitch = (offset + 3) & ~3;
}

//------------------------------------------------------------------------------
void
AttributeTable::Realloc(int newPitch, int newAllocRows)
{
    // Neither rows nor row bytes may shrink, since the copies below take numRows rows of the old
    // pitch.
    z_assert(newAllocRows >= this->numRows);
    z_assert(newPitch >= this->rowPitch);
    this->allocatedRows = newAllocRows;

    // Multiplied as size_t, so a large table does not overflow int.
    uint8_t* newBuffer = AllocZeroed((size_t)newPitch * (size_t)newAllocRows);
    if (0 != this->valueBuffer)
    {
        // With the same pitch each row keeps its offset and one copy is enough. Otherwise each row
        // moves to its new stride: going from pitch 4 to 16, row 2 moves from byte 8 to byte 32,
        // and the bytes after its old cells stay zero.
        if (newPitch == this->rowPitch)
        {
            memcpy(newBuffer, this->valueBuffer, (size_t)this->numRows * (size_t)this->rowPitch);
        }
        else
        {
            for (int r = 0; r < this->numRows; r++)
            {
                memcpy(newBuffer + (size_t)r * newPitch, this->valueBuffer + (size_t)r * this->rowPitch, (size_t)this->rowPitch);
            }
        }
        // The payload pointers were copied as bytes and now belong to the new buffer, so the old
        // one is freed without deleting the objects.
        Memory::Free(Memory::DefaultHeap, this->valueBuffer);
    }
    this->valueBuffer = newBuffer;

    // The three flag buffers hold one byte per row and must grow together with the values. Rows
    // past numRows start with all flags at zero.
    uint8_t** flags[3] = { &this->rowModifiedBuffer, &this->rowDeletedBuffer, &this->rowNewBuffer };
    for (uint8_t** buf : flags)
    {
        uint8_t* nb = AllocZeroed((size_t)newAllocRows);
        if (0 != *buf)
        {
            memcpy(nb, *buf, (size_t)this->numRows);
            Memory::Free(Memory::DefaultHeap, *buf);
        }
        *buf = nb;
    }
    // Set last, because the copies above still need the old stride.
    this->rowPitch = newPitch;
}

//------------------------------------------------------------------------------
void
AttributeTable::BeginAddColumns()
{
    z_assert(!this->inBeginAddColumns);
    // Until EndAddColumns, added columns have no offset and no storage, so their cells must not be
    // read or written. The gain is one reallocation for the whole batch in place of one per
    // column.
    this->inBeginAddColumns = true;
    this->firstNewColumnIndex = this->columns.Size();
}

//------------------------------------------------------------------------------
void
AttributeTable::AddColumn(const AttrId& id, bool record)
{
    // An id may have one column only, as indexMap maps it to a single index.
    z_assert(!this->indexMap.Contains(id));
    z_assert_as(id.IsValid(), "0 != this->defPtr");
    ColumnEntry entry;
    entry.attrId = id;
    // A placeholder; ComputeRowLayout sets the real offset.
    entry.byteOffset = 0;
    this->columns.Append(entry);
    int colIndex = this->columns.Size() - 1;
    // columns and indexMap must describe the same set. Columns are added at the end, so the
    // indices already stored stay right.
    this->indexMap.Add(id, colIndex);
    if (this->trackModifications)
    {
        // With record false the column is left out of the new-column list, yet the table still
        // counts as modified.
        if (record)
        {
            this->newColumnIndices.Append(colIndex);
        }
        this->isModified = true;
    }
    if (!this->inBeginAddColumns)
    {
        this->LayoutAfterNewColumns(colIndex);
    }
}

//------------------------------------------------------------------------------
void
AttributeTable::EndAddColumns()
{
    z_assert(this->inBeginAddColumns);
    this->inBeginAddColumns = false;
    // An empty batch leaves the layout and the rows alone.
    if (this->columns.Size() > this->firstNewColumnIndex)
    {
        this->LayoutAfterNewColumns(this->firstNewColumnIndex);
    }
}

//------------------------------------------------------------------------------
/**
    New columns are appended at the end of the row, so the old cells keep
    their offsets and Realloc moves each row's bytes to its new start.
*/
void
AttributeTable::LayoutAfterNewColumns(int firstNewColumn)
{
    // ComputeRowLayout overwrites rowPitch, but Realloc needs the old value to find the existing
    // rows. It is therefore saved here and put back before the call.
    int oldPitch = this->rowPitch;
    this->ComputeRowLayout();
    int newPitch = this->rowPitch;
    // Without rows there is no buffer to move. The new pitch then simply stands, and AddRow
    // allocates with it.
    if (this->numRows > 0)
    {
        this->rowPitch = oldPitch;
        this->Realloc(newPitch, this->numRows);
    }
    // Runs after the move, when the new cells exist. The values go through the normal setters, so
    // with tracking on each row that is not deleted becomes marked as modified.
    for (int c = firstNewColumn; c < this->columns.Size(); c++)
    {
        this->SetColumnToDefaultValues(c);
    }
}

//------------------------------------------------------------------------------
bool
AttributeTable::HasColumn(const AttrId& id) const
{
    return this->indexMap.Contains(id);
}

//------------------------------------------------------------------------------
int
AttributeTable::FindColumnIndex(const AttrId& id) const
{
    // Gives -1 for an id without a column, for callers that can carry on without it;
    // GetColumnIndex treats the same case as fatal.
    IndexT i = this->indexMap.FindIndex(id);
    return (InvalidIndex == i) ? -1 : this->indexMap.ValueAtIndex(i);
}

//------------------------------------------------------------------------------
int
AttributeTable::GetColumnIndex(const AttrId& id) const
{
    int col = this->FindColumnIndex(id);
    if (col < 0)
    {
        // The id may itself be invalid, in which case it has no name to print.
        z_error("Attribute '%s' not found in attribute table!", Core::QuotedText(id.IsValid() ? id.GetName().Get() : "(invalid)").Get());
    }
    return col;
}

const AttrId& AttributeTable::GetColumnId(int c) const { return this->columns[c].attrId; }
const zString& AttributeTable::GetColumnName(int c) const { return this->columns[c].attrId.GetName(); }
AccessMode AttributeTable::GetColumnAccessMode(int c) const { return this->columns[c].attrId.GetAccessMode(); }
ValueType AttributeTable::GetColumnValueType(int c) const { return this->columns[c].attrId.GetValueType(); }

//------------------------------------------------------------------------------
int
AttributeTable::AddRow()
{
    // The capacity goes 0, 10, 20, 40 and so on. This can move the value buffer, which ends
    // references from GetVector3, GetVector4 and GetMatrix44.
    if (this->numRows >= this->allocatedRows)
    {
        this->Realloc(this->rowPitch, (0 == this->allocatedRows) ? 10 : 2 * this->allocatedRows);
    }
    int rowIndex = this->numRows;
    if (this->trackModifications)
    {
        this->newRowIndices.Append(rowIndex);
        this->rowNewBuffer[rowIndex] = 1;
        this->isModified = true;
    }
    // rowUserData runs parallel to the rows, so it grows by one entry per row.
    this->rowUserData.Append(0);
    // The count goes up before the defaults are written, because BeginWrite accepts only indices
    // below numRows.
    this->numRows++;
    // Also creates the row's string, blob and GUID objects. With tracking on, these writes mark
    // the new row as modified too.
    this->SetRowToDefaultValues(rowIndex);
    return rowIndex;
}

//------------------------------------------------------------------------------
/**
    A deleted row stays deleted whether or not the deletion is recorded:
    only tracked deletions are written back to a database.
*/
void
AttributeTable::DeleteRow(int rowIndex)
{
    z_assert(rowIndex < this->numRows);
    z_assert(0 != this->rowDeletedBuffer);
    // Deleting a row twice is refused, which keeps it from entering deletedRowIndices twice.
    z_assert(!this->IsRowDeleted(rowIndex));
    // The row keeps its index and its cells, so the other row indices stay valid. Its payload
    // objects live on until Clear.
    this->rowDeletedBuffer[rowIndex] = 1;
    if (this->trackModifications)
    {
        this->deletedRowIndices.Append(rowIndex);
        this->isModified = true;
    }
    // The pointer is dropped, not freed: whatever it refers to belongs to the caller.
    this->rowUserData[rowIndex] = 0;
}

//------------------------------------------------------------------------------
void
AttributeTable::DeleteAllRows()
{
    for (int r = 0; r < this->numRows; r++)
    {
        // Needed because DeleteRow asserts on a row that is already deleted.
        if (!this->IsRowDeleted(r))
        {
            this->DeleteRow(r);
        }
    }
}

//------------------------------------------------------------------------------
bool
AttributeTable::IsRowDeleted(int rowIndex) const
{
    z_assert((rowIndex >= 0) && (rowIndex < this->numRows));
    z_assert(0 != this->rowDeletedBuffer);
    return 1 == this->rowDeletedBuffer[rowIndex];
}

//------------------------------------------------------------------------------
bool
AttributeTable::IsRowNew(int rowIndex) const
{
    z_assert((rowIndex >= 0) && (rowIndex < this->numRows));
    z_assert(0 != this->rowNewBuffer);
    return 1 == this->rowNewBuffer[rowIndex];
}

void AttributeTable::SetRowUserData(int r, void* d) { this->rowUserData[r] = d; }
void* AttributeTable::GetRowUserData(int r) const { return this->rowUserData[r]; }

//------------------------------------------------------------------------------
void
AttributeTable::CopyCell(const AttributeTable* from, int fromCol, int fromRow, int toCol, int toRow, const char* errText)
{
    // Dispatches on the source type; the setter asserts that the target column has the same one.
    // Strings, blobs and GUIDs are copied into the target cell's own object, so the two cells do
    // not share a payload.
    switch (from->GetColumnValueType(fromCol))
    {
        case IntType:      this->SetInt(toCol, toRow, from->GetInt(fromCol, fromRow)); break;
        case FloatType:    this->SetFloat(toCol, toRow, from->GetFloat(fromCol, fromRow)); break;
        case BoolType:     this->SetBool(toCol, toRow, from->GetBool(fromCol, fromRow)); break;
        case Vector3Type:  this->SetVector3(toCol, toRow, from->GetVector3(fromCol, fromRow)); break;
        case Vector4Type:  this->SetVector4(toCol, toRow, from->GetVector4(fromCol, fromRow)); break;
        case StringType:   this->SetString(toCol, toRow, from->GetString(fromCol, fromRow)); break;
        case Matrix44Type: this->SetMatrix44(toCol, toRow, from->GetMatrix44(fromCol, fromRow)); break;
        case BlobType:     this->SetBlob(toCol, toRow, from->GetBlob(fromCol, fromRow)); break;
        case GuidType:     this->SetGuid(toCol, toRow, from->GetGuid(fromCol, fromRow)); break;
        default:           z_error("%s", errText);
    }
}

//------------------------------------------------------------------------------
int
AttributeTable::CopyRow(int fromRowIndex)
{
    z_assert(fromRowIndex < this->numRows);
    // Adds the row before any cell is read, since AddRow may move the buffer that vector and
    // matrix references point into.
    int newRow = this->AddRow();
    // The getters do not test for deletion, so a deleted row can serve as the source.
    for (int c = 0; c < this->columns.Size(); c++)
    {
        this->CopyCell(this, c, fromRowIndex, c, newRow, "AttributeTable::CopyRow(): unsupported attribute type!");
    }
    return newRow;
}

//------------------------------------------------------------------------------
int
AttributeTable::CopyExtRow(AttributeTable* other, int otherRowIndex, bool createMissing)
{
    z_assert(0 != other);
    z_assert(otherRowIndex < other->GetNumRows());
    // The row starts with default values. Columns of this table that the other one lacks keep
    // them.
    int newRow = this->AddRow();
    for (int oc = 0; oc < other->GetNumColumns(); oc++)
    {
        const AttrId& id = other->GetColumnId(oc);
        if (createMissing && !this->HasColumn(id))
        {
            // Adding a column now also gives the rows already present, including the new one, its
            // default. CopyCell then overwrites the default in the new row.
            this->AddColumn(id, true);
        }
        // Still -1 when createMissing is false and the column is absent here; that value is then
        // left out.
        int col = this->FindColumnIndex(id);
        if (col >= 0)
        {
            this->CopyCell(other, oc, otherRowIndex, col, newRow, "AttributeTable::CopyExtRow(): unsupported attribute type!");
        }
    }
    return newRow;
}

//------------------------------------------------------------------------------
void
AttributeTable::ReleasePayloads()
{
    for (int c = 0; c < this->columns.Size(); c++)
    {
        ValueType type = this->GetColumnValueType(c);
        // Other types store their value in the row itself and own nothing.
        if ((type != StringType) && (type != BlobType) && (type != GuidType))
        {
            continue;
        }
        // Deleted rows are included, because DeleteRow leaves their objects in place. A null cell
        // needs no test, as delete accepts null.
        for (int r = 0; r < this->numRows; r++)
        {
            uint8_t* cell = this->Cell(c, r);
            if (StringType == type)
            {
                // The cell holds an untyped address, so the column's type decides which destructor
                // runs.
                delete LoadPtr<zString>(cell);
            }
            else if (BlobType == type)
            {
                delete LoadPtr<Util::Blob>(cell);
            }
            else
            {
                delete LoadPtr<zGuid>(cell);
            }
            // Nulls the cell so that no pointer to a deleted object stays behind.
            StorePtr<void>(cell, 0);
        }
    }
}

//------------------------------------------------------------------------------
/**
    The new- and deleted-row records go with the rows: they would name rows
    that no longer exist. New-column records stay, the columns do too.
*/
void
AttributeTable::Clear()
{
    // Must come before the buffers are freed and numRows is reset: the pointers lie in the value
    // buffer, and the loop there runs up to numRows.
    if (0 != this->valueBuffer)
    {
        this->ReleasePayloads();
    }
    Memory::Free(Memory::DefaultHeap, this->valueBuffer);
    Memory::Free(Memory::DefaultHeap, this->rowModifiedBuffer);
    Memory::Free(Memory::DefaultHeap, this->rowDeletedBuffer);
    Memory::Free(Memory::DefaultHeap, this->rowNewBuffer);
    this->valueBuffer = 0;
    this->rowModifiedBuffer = 0;
    this->rowDeletedBuffer = 0;
    this->rowNewBuffer = 0;
    // Both counts return to 0 with the buffers, so the next AddRow allocates from scratch.
    // columns, indexMap and rowPitch stay, and new rows get the same layout.
    this->numRows = 0;
    this->allocatedRows = 0;
    this->isModified = false;
    this->rowsModified = false;
    this->rowUserData.Clear();
    this->newRowIndices.Clear();
    this->deletedRowIndices.Clear();
}

//------------------------------------------------------------------------------
uint8_t*
AttributeTable::Cell(int colIndex, int rowIndex) const
{
    // With a pitch of 24 and a column offset of 12, row 2 gives byte 60. The cast makes the
    // product size_t. No range check is done here; callers go through CheckCell or keep to the
    // table's bounds.
    return this->valueBuffer + (size_t)rowIndex * this->rowPitch + this->columns[colIndex].byteOffset;
}

//------------------------------------------------------------------------------
void
AttributeTable::CheckCell(int colIndex, int rowIndex) const
{
    z_assert((colIndex >= 0) && (rowIndex >= 0));
    z_assert((colIndex < this->columns.Size()) && (rowIndex < this->numRows));
}

//------------------------------------------------------------------------------
void
AttributeTable::BeginWrite(int colIndex, int rowIndex, ValueType type) const
{
    // The column index is tested first because the next line uses it to look up the type. Writing
    // to a deleted row is refused, though reading from one is not.
    z_assert((colIndex >= 0) && (colIndex < this->columns.Size()));
    z_assert(this->GetColumnValueType(colIndex) == type);
    z_assert(!this->IsRowDeleted(rowIndex));
    this->CheckCell(colIndex, rowIndex);
}

//------------------------------------------------------------------------------
void
AttributeTable::EndWrite(int rowIndex)
{
    // With tracking off the value is stored but nothing records the change, so the row does not
    // show up among the modified rows.
    if (this->trackModifications)
    {
        this->rowModifiedBuffer[rowIndex] = 1;
        this->isModified = true;
        this->rowsModified = true;
    }
}

//------------------------------------------------------------------------------
void
AttributeTable::SetInt(int c, int r, int val)
{
    this->BeginWrite(c, r, IntType);
    memcpy(this->Cell(c, r), &val, 4);
    this->EndWrite(r);
}

void
AttributeTable::SetFloat(int c, int r, float val)
{
    this->BeginWrite(c, r, FloatType);
    memcpy(this->Cell(c, r), &val, 4);
    this->EndWrite(r);
}

void
AttributeTable::SetBool(int c, int r, bool val)
{
    this->BeginWrite(c, r, BoolType);
    // Widened to the 4-byte int that the cell holds, so that all 4 bytes are defined.
    int i = val ? 1 : 0;
    memcpy(this->Cell(c, r), &i, 4);
    this->EndWrite(r);
}

void
AttributeTable::SetVector3(int c, int r, const vector3& val)
{
    this->BeginWrite(c, r, Vector3Type);
    // Copying by component gives exactly 12 packed bytes, whatever the size of vector3.
    float f[3] = { val.x, val.y, val.z };
    memcpy(this->Cell(c, r), f, 12);
    this->EndWrite(r);
}

void
AttributeTable::SetVector4(int c, int r, const vector4& val)
{
    this->BeginWrite(c, r, Vector4Type);
    float f[4] = { val.x, val.y, val.z, val.w };
    memcpy(this->Cell(c, r), f, 16);
    this->EndWrite(r);
}

void
AttributeTable::SetMatrix44(int c, int r, const matrix44& val)
{
    this->BeginWrite(c, r, Matrix44Type);
    // 16 floats, the full size of the cell.
    memcpy(this->Cell(c, r), &val.m[0][0], 64);
    this->EndWrite(r);
}

void
AttributeTable::SetString(int c, int r, const zString& val)
{
    this->BeginWrite(c, r, StringType);
    z_assert(this->GetColumnValueType(c) == Attr::StringType);
    uint8_t* cell = this->Cell(c, r);
    zString* s = LoadPtr<zString>(cell);
    // The cell is null until its first write, as AllocZeroed left it. Later writes assign to the
    // same object, so a reference from GetString stays valid and shows the new text.
    if (0 == s)
    {
        StorePtr(cell, new zString(val));
    }
    else
    {
        *s = val;
    }
    this->EndWrite(r);
}

void
AttributeTable::SetBlob(int c, int r, const Util::Blob& val)
{
    this->BeginWrite(c, r, BlobType);
    z_assert(this->GetColumnValueType(c) == Attr::BlobType);
    uint8_t* cell = this->Cell(c, r);
    Util::Blob* b = LoadPtr<Util::Blob>(cell);
    // First write to this cell: create the object the cell will own, then fill it below.
    if (0 == b)
    {
        b = new Util::Blob;
        StorePtr(cell, b);
    }
    if (val.IsValid() && (val.Size() > 0))
    {
        // The value may be the cell's own blob, taken with GetBlob. It already holds the right
        // bytes, so there is nothing to copy.
        if (b != &val)
        {
            b->Set(val.GetData(), val.Size());
        }
    }
    else
    {
        // An invalid or empty value empties the cell's blob; the object itself stays with the
        // cell.
        b->Delete();
    }
    this->EndWrite(r);
}

void
AttributeTable::SetGuid(int c, int r, const zGuid& val)
{
    this->BeginWrite(c, r, GuidType);
    z_assert(this->GetColumnValueType(c) == Attr::GuidType);
    uint8_t* cell = this->Cell(c, r);
    zGuid* g = LoadPtr<zGuid>(cell);
    // Same scheme as SetString: allocate on the first write, assign afterwards.
    if (0 == g)
    {
        StorePtr(cell, new zGuid(val));
    }
    else
    {
        *g = val;
    }
    this->EndWrite(r);
}

//------------------------------------------------------------------------------
int
AttributeTable::GetInt(int c, int r) const
{
    z_assert(this->GetColumnValueType(c) == IntType);
    this->CheckCell(c, r);
    int i;
    // Copied bytewise, so the read does not depend on the alignment of the cell.
    memcpy(&i, this->Cell(c, r), 4);
    return i;
}

float
AttributeTable::GetFloat(int c, int r) const
{
    z_assert(this->GetColumnValueType(c) == FloatType);
    this->CheckCell(c, r);
    float f;
    memcpy(&f, this->Cell(c, r), 4);
    return f;
}

bool
AttributeTable::GetBool(int c, int r) const
{
    z_assert(this->GetColumnValueType(c) == BoolType);
    this->CheckCell(c, r);
    int i;
    memcpy(&i, this->Cell(c, r), 4);
    return 0 != i;
}

const vector3&
AttributeTable::GetVector3(int c, int r) const
{
    z_assert(this->GetColumnValueType(c) == Vector3Type);
    this->CheckCell(c, r);
    // The reference points into the value buffer. AddRow, adding a column or Clear may free that
    // buffer, so copy the value if it has to last beyond such a call. The same holds for
    // GetVector4 and GetMatrix44.
    return *(const vector3*)this->Cell(c, r);
}

const vector4&
AttributeTable::GetVector4(int c, int r) const
{
    z_assert(this->GetColumnValueType(c) == Vector4Type);
    this->CheckCell(c, r);
    return *(const vector4*)this->Cell(c, r);
}

const matrix44&
AttributeTable::GetMatrix44(int c, int r) const
{
    z_assert(this->GetColumnValueType(c) == Matrix44Type);
    this->CheckCell(c, r);
    return *(const matrix44*)this->Cell(c, r);
}

const zString&
AttributeTable::GetString(int c, int r) const
{
    z_assert(this->GetColumnValueType(c) == StringType);
    this->CheckCell(c, r);
    zString* s = LoadPtr<zString>(this->Cell(c, r));
    // The string lives outside the value buffer, so the reference survives a reallocation, but not
    // Clear. A null cell occurs where a column was added after its row had been deleted; it reads
    // as the shared empty string.
    return s ? *s : EmptyString();
}

const Util::Blob&
AttributeTable::GetBlob(int c, int r) const
{
    z_assert(this->GetColumnValueType(c) == BlobType);
    this->CheckCell(c, r);
    Util::Blob* b = LoadPtr<Util::Blob>(this->Cell(c, r));
    return b ? *b : EmptyBlob();
}

const zGuid&
AttributeTable::GetGuid(int c, int r) const
{
    z_assert(this->GetColumnValueType(c) == GuidType);
    this->CheckCell(c, r);
    zGuid* g = LoadPtr<zGuid>(this->Cell(c, r));
    return g ? *g : EmptyGuid();
}

//------------------------------------------------------------------------------
void
AttributeTable::SetAttr(const Attribute& attr, int r)
{
    // A missing column is fatal here; SetAttr does not add one.
    int c = this->GetColumnIndex(attr.GetAttrId());
    switch (attr.GetValueType())
    {
        case IntType:      this->SetInt(c, r, attr.GetInt()); break;
        case FloatType:    this->SetFloat(c, r, attr.GetFloat()); break;
        case BoolType:     this->SetBool(c, r, attr.GetBool()); break;
        case Vector3Type:  this->SetVector3(c, r, attr.GetVector3()); break;
        case Vector4Type:  this->SetVector4(c, r, attr.GetVector4()); break;
        case StringType:   this->SetString(c, r, attr.GetString()); break;
        case Matrix44Type: this->SetMatrix44(c, r, attr.GetMatrix44()); break;
        case BlobType:     this->SetBlob(c, r, attr.GetBlob()); break;
        case GuidType:     this->SetGuid(c, r, attr.GetGuid()); break;
        default:           z_error("Invalid value type!");
    }
}

//------------------------------------------------------------------------------
void
AttributeTable::SetCellToDefault(int c, int r)
{
    const AttrId& id = this->columns[c].attrId;
    // Going through the setters creates missing payload objects and records the change like any
    // other write.
    switch (id.GetValueType())
    {
        case IntType:      this->SetInt(c, r, id.GetIntDefValue()); break;
        case FloatType:    this->SetFloat(c, r, id.GetFloatDefValue()); break;
        case BoolType:     this->SetBool(c, r, id.GetBoolDefValue()); break;
        case Vector3Type:  this->SetVector3(c, r, id.GetVector3DefValue()); break;
        case Vector4Type:  this->SetVector4(c, r, id.GetVector4DefValue()); break;
        case StringType:   this->SetString(c, r, id.GetStringDefValue()); break;
        case Matrix44Type: this->SetMatrix44(c, r, id.GetMatrix44DefValue()); break;
        case BlobType:     this->SetBlob(c, r, id.GetBlobDefValue()); break;
        case GuidType:     this->SetGuid(c, r, id.GetGuidDefValue()); break;
        default:           z_error("Invalid column attribute type!");
    }
}

//------------------------------------------------------------------------------
void
AttributeTable::SetRowToDefaultValues(int r)
{
    for (int c = 0; c < this->columns.Size(); c++)
    {
        this->SetCellToDefault(c, r);
    }
}

//------------------------------------------------------------------------------
void
AttributeTable::SetColumnToDefaultValues(int c)
{
    ValueType type = this->columns[c].attrId.GetValueType();
    // Tested ahead of the loop, so a column of an unfit type is fatal even while the table has no
    // rows.
    if ((type < IntType) || (type > GuidType))
    {
        z_error("Invalid column attribute type!");
    }
    for (int r = 0; r < this->numRows; r++)
    {
        // BeginWrite refuses deleted rows, so their cells in a new column stay zero.
        if (!this->IsRowDeleted(r))
        {
            this->SetCellToDefault(c, r);
        }
    }
}

//------------------------------------------------------------------------------
/**
    Exact comparison: floats and vectors by their bits, so a value found is
    the very float stored.
*/
bool
AttributeTable::CellMatches(int c, int r, const Attribute& attr) const
{
    const uint8_t* cell = this->Cell(c, r);
    switch (attr.GetValueType())
    {
        case IntType:
        {
            int v = attr.GetInt();
            return SameBytes(cell, &v, 4);
        }
        case BoolType:
            // Compared as truth values, while the int case compares the 4 bytes.
            return this->GetBool(c, r) == attr.GetBool();
        case FloatType:
        {
            float v = attr.GetFloat();
            // Comparing bits means 0.0f does not match a stored -0.0f, although == would call them
            // equal, and a NaN matches a NaN of the same bits.
            return SameBytes(cell, &v, 4);
        }
        case Vector3Type:
        {
            const vector3& v = attr.GetVector3();
            float f[3] = { v.x, v.y, v.z };
            return SameBytes(cell, f, 12);
        }
        case Vector4Type:
        {
            const vector4& v = attr.GetVector4();
            float f[4] = { v.x, v.y, v.z, v.w };
            return SameBytes(cell, f, 16);
        }
        case StringType:
            return this->GetString(c, r) == attr.GetString();
        case BlobType:
            return SameBlob(this->GetBlob(c, r), attr.GetBlob());
        case GuidType:
            return this->GetGuid(c, r) == attr.GetGuid();
        default:
            // Matrices end up here, so a caller that wants them ignored must leave them out
            // beforehand, as FindRowIndicesByAttrs does.
            return false;
    }
}

//------------------------------------------------------------------------------
Util::Array<int>
AttributeTable::FindRowIndicesByAttr(const Attribute& attr, bool firstMatchOnly) const
{
    int c = this->GetColumnIndex(attr.GetAttrId());
    ValueType colType = this->GetColumnValueType(c);
    z_assert(colType == attr.GetValueType());
    Util::Array<int> result;
    // A search by matrix is not supported and gives an empty result, not an error.
    if (Matrix44Type == colType)
    {
        return result;
    }
    for (int r = 0; r < this->numRows; r++)
    {
        // Rows are visited in ascending order, so the result is sorted and a first match is the
        // lowest matching row.
        if (!this->IsRowDeleted(r) && this->CellMatches(c, r, attr))
        {
            result.Append(r);
            if (firstMatchOnly)
            {
                break;
            }
        }
    }
    return result;
}

//------------------------------------------------------------------------------
Util::Array<int>
AttributeTable::FindRowIndicesByAttrs(const Util::Array<Attribute>& attrs, bool firstMatchOnly) const
{
    Util::Array<int> cols;
    // Columns are looked up once, before the scan. An attribute without a column is therefore
    // fatal even if the table has no rows.
    for (IndexT i = 0; i < attrs.Size(); i++)
    {
        int c = this->GetColumnIndex(attrs[i].GetAttrId());
        z_assert(this->GetColumnValueType(c) == attrs[i].GetValueType());
        cols.Append(c);
    }
    Util::Array<int> result;
    for (int r = 0; r < this->numRows; r++)
    {
        if (this->IsRowDeleted(r))
        {
            continue;
        }
        // Attributes are joined by "and", and the inner loop stops at the first mismatch. An empty
        // list matches each row that is not deleted.
        bool match = true;
        for (IndexT i = 0; match && (i < attrs.Size()); i++)
        {
            // A matrix does not narrow the result here, whereas FindRowIndicesByAttr returns
            // nothing for one.
            if (Matrix44Type != attrs[i].GetValueType())
            {
                match = this->CellMatches(cols[i], r, attrs[i]);
            }
        }
        if (match)
        {
            result.Append(r);
            if (firstMatchOnly)
            {
                break;
            }
        }
    }
    return result;
}

//------------------------------------------------------------------------------
int
AttributeTable::FindRowIndexByAttr(const Attribute& attr) const
{
    Util::Array<int> rows = this->FindRowIndicesByAttr(attr, true);
    // -1 stands for no match, since 0 is a valid row.
    return rows.IsEmpty() ? -1 : rows[0];
}

int
AttributeTable::FindRowIndexByAttrs(const Util::Array<Attribute>& attrs) const
{
    Util::Array<int> rows = this->FindRowIndicesByAttrs(attrs, true);
    return rows.IsEmpty() ? -1 : rows[0];
}

//------------------------------------------------------------------------------
Util::Array<int>
AttributeTable::GetModifiedRowsExcludeNewAndDeletedRows() const
{
    Util::Array<int> rows;
    for (int r = 0; r < this->numRows; r++)
    {
        // New rows have to be left out explicitly, because writing their defaults in AddRow marked
        // them as modified as well. With no rows the flag buffers may be null, but then the loop
        // does not run.
        if ((1 == this->rowModifiedBuffer[r]) && (0 == this->rowNewBuffer[r]) && (0 == this->rowDeletedBuffer[r]))
        {
            rows.Append(r);
        }
    }
    return rows;
}

//------------------------------------------------------------------------------
/**
    Deleted rows keep their mark: a reset ends the record of changes, it
    does not bring deleted rows back to life.
*/
void
AttributeTable::ResetModifiedState()
{
    this->newColumnIndices.Clear();
    this->newRowIndices.Clear();
    this->deletedRowIndices.Clear();
    // The flag buffers do not exist before the first row is added, so memset must not be reached
    // without rows.
    if (this->numRows > 0)
    {
        memset(this->rowModifiedBuffer, 0, (size_t)this->numRows);
        memset(this->rowNewBuffer, 0, (size_t)this->numRows);
    }
    this->isModified = false;
    this->rowsModified = false;
}

//------------------------------------------------------------------------------
void
AttributeTable::ClearNewRowFlags()
{
    // The modified marks stay. A row that was new and has been written under tracking is reported
    // by GetModifiedRowsExcludeNewAndDeletedRows from now on.
    this->newRowIndices.Clear();
    if (this->numRows > 0)
    {
        memset(this->rowNewBuffer, 0, (size_t)this->numRows);
    }
}

//------------------------------------------------------------------------------
void
AttributeTable::ClearDeletedRowIndices()
{
    // Forgets just the record of deletions; the flags in rowDeletedBuffer stay, so IsRowDeleted
    // still answers true.
    this->deletedRowIndices.Clear();
}

//------------------------------------------------------------------------------
void
AttributeTable::UnmarkNewRow(int rowIndex)
{
    z_assert((rowIndex >= 0) && (rowIndex < this->numRows));
    // A row's new state is held twice, as a flag and as an entry in newRowIndices, and both must
    // change together. The asserts catch a row that is not new or a list that has drifted from the
    // flags.
    z_assert(1 == this->rowNewBuffer[rowIndex]);
    this->rowNewBuffer[rowIndex] = 0;
    IndexT newRowIndex = this->newRowIndices.FindIndex(rowIndex);
    z_assert(InvalidIndex != newRowIndex);
    this->newRowIndices.EraseIndex(newRowIndex);
}

//------------------------------------------------------------------------------
zString
AttributeTable::DebugText() const
{
    zString text;
    zString piece;
    for (int c = 0; c < this->columns.Size(); c++)
    {
        piece.Format("%s(%s,%s)\t", this->GetColumnName(c).Get(), Variant::TypeToString(this->GetColumnValueType(c)),
                     (ReadWrite == this->GetColumnAccessMode(c)) ? "rw" : "ro");
        text.Append(piece);
    }
    text.Append("\n----\n");
    // Deleted rows are printed too, with no mark to tell them apart.
    for (int r = 0; r < this->numRows; r++)
    {
        for (int c = 0; c < this->columns.Size(); c++)
        {
            // Remains as the text for a type the switch does not handle.
            piece = "(invalid)";
            switch (this->GetColumnValueType(c))
            {
                case IntType:      piece.Format("%d", this->GetInt(c, r)); break;
                case FloatType:    piece.Format("%.6f", this->GetFloat(c, r)); break;
                case BoolType:     piece = this->GetBool(c, r) ? "true" : "false"; break;
                case Vector3Type:  piece = zString::FromVector3(this->GetVector3(c, r)); break;
                case Vector4Type:  piece = zString::FromVector4(this->GetVector4(c, r)); break;
                case StringType:   piece = this->GetString(c, r); break;
                case Matrix44Type: piece = zString::FromMatrix44(this->GetMatrix44(c, r)); break;
                case BlobType:     piece = "(blob)"; break;
                case GuidType:     piece = this->GetGuid(c, r).AsString(); break;
                default:           break;
            }
            text.Append(piece);
            text.Append("\t");
        }
        text.Append("\n");
    }
    return text;
}

//------------------------------------------------------------------------------
void
AttributeTable::PrintDebug() const
{
    // The text goes through "%s" because cell strings may contain percent signs.
    z_printf("%s", this->DebugText().Get());
}

//------------------------------------------------------------------------------
bool
AttributeTable::LoadFail(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    // Arguments pass through "...", so callers hand over plain C strings from Get(), not zString
    // objects. The text stays in loadError for the caller of LoadXmlTable.
    this->loadError.FormatWithArgs(fmt, args);
    va_end(args);
    z_printf("%s\n", this->loadError.Get());
    // Returning false in each case lets a caller report and leave in a single return statement.
    return false;
}

//------------------------------------------------------------------------------
namespace
{
/// the number of blank- or comma-separated numbers in a text
int
CountNumbers(const zString& text)
{
    // "1,2,3" gives 3. Used to hold a cell to the exact count its type needs, so "1,2" is refused
    // for a Vector3.
    return text.Tokenize(", \t").Size();
}
} // namespace

//------------------------------------------------------------------------------
/**
    Every cell is checked before the table is touched, so a refused
    workbook leaves the table as it was.
*/
bool
AttributeTable::LoadXmlTable(const zString& path)
{
    this->loadError.Clear();
    // Paths are translated by the file server when there is one; without it the path is used as
    // given. Messages show the caller's path.
    zString nativePath = zFileServer2::HasInstance() ? zFileServer2::Instance()->ManglePath(path) : path;
    if (!zXmlFile::Exists(nativePath))
    {
        return this->LoadFail("AttributeTable::LoadXmlTable(): File %s does not exist!", path.Get());
    }
    zXmlSpreadSheet sheet;
    // Makes a bad workbook come back as a failed Open with a text in GetError, so that it can be
    // reported through LoadFail.
    sheet.SetFatalErrors(false);
    sheet.SetFilename(nativePath);
    if (!sheet.Open(zXmlSpreadSheet::Read))
    {
        return this->LoadFail("AttributeTable::LoadXmlTable(): %s: %s", path.Get(), sheet.GetError().Get());
    }
    // Row 0 holds attribute names, rows 1 and 2 are skipped and data starts at row 3. A sheet of
    // exactly 3 rows passes and adds columns but no table rows.
    if ((sheet.NumTables() < 1) || (sheet.GetTable(0)->NumColumns() < 1) || (sheet.GetTable(0)->NumRows() < 3))
    {
        sheet.Close();
        return this->LoadFail("AttributeTable::LoadXmlTable(): %s: the first worksheet needs a names row, two skipped rows and at least one column", path.Get());
    }
    const zXmlTable* xt = sheet.GetTable(0);

    // check the names and every cell
    Util::Array<AttrId> ids;
    for (int c = 0; c < xt->NumColumns(); c++)
    {
        zString name = xt->Cell(0, c).AsString();
        const AttributeDefinitionBase* def = name.IsValid() ? AttributeDefinitionBase::FindByName(name) : 0;
        if (0 == def)
        {
            sheet.Close();
            return this->LoadFail("AttributeTable::LoadXmlTable() \n Unknown Attribute: %s (file %s, column %d)", name.Get(), path.Get(), c);
        }
        AttrId id(def);
        // Three things are refused: a type without a value, a name used twice in the sheet, and a
        // column the table already has. AddColumn would assert on the last two, and Clear does not
        // remove columns, so loading the same sheet into the same table again fails here.
        if (VoidType == id.GetValueType() || ids.FindIndex(id) != InvalidIndex || (this->HasColumn(id)))
        {
            sheet.Close();
            return this->LoadFail("AttributeTable::LoadXmlTable() \nInvalid column: %s (file %s)", name.Get(), path.Get());
        }
        ids.Append(id);
    }
    for (int sr = 3; sr < xt->NumRows(); sr++)
    {
        for (int c = 0; c < xt->NumColumns(); c++)
        {
            const zString& text = xt->Cell(sr, c).AsString();
            // An empty cell is valid for each type and means the attribute's default.
            if (text.IsEmpty())
            {
                continue;
            }
            ValueType type = ids[c].GetValueType();
            const char* name = ids[c].GetName().Get();
            const char* typeName = Variant::TypeToString(type);
            bool ok = true;
            switch (type)
            {
                case IntType:      ok = text.IsValidInt(); break;
                case FloatType:    ok = text.IsValidFloat(); break;
                case BoolType:     ok = text.IsValidBool(); break;
                case Vector3Type:  ok = text.IsValidVector() && (3 == CountNumbers(text)); break;
                case Vector4Type:  ok = text.IsValidVector() && (4 == CountNumbers(text)); break;
                case Matrix44Type: ok = text.IsValidVector() && (16 == CountNumbers(text)); break;
                case StringType:   break;
                // Blobs and GUIDs have no text form here. Such a column gets this far only with a
                // cell that holds text; if its cells are all empty, it loads with defaults.
                default:
                    sheet.Close();
                    return this->LoadFail("AttributeTable::LoadXmlTable() \nInvalid ValueType: %s (file %s, attribute %s, row %d)", typeName, path.Get(), name, sr - 3);
            }
            if (!ok)
            {
                // text refers to a string inside the sheet, so it is copied before Close. name
                // needs no copy, as it belongs to the attribute definition. The row in the message
                // counts from the first data row: sheet row 5 is reported as 2.
                zString t(text);
                sheet.Close();
                return this->LoadFail("AttributeTable::LoadXmlTable() \nInvalid %s value: %s \n Attribute: %s Row: %d (file %s)", typeName, t.Get(), name, sr - 3, path.Get());
            }
        }
    }

    // fill the table
    this->Clear();
    for (int c = 0; c < xt->NumColumns(); c++)
    {
        // The first column meets a table without rows, and the loop below creates them. Later
        // columns are added to rows that exist, which gives their cells the defaults at once.
        this->AddColumn(ids[c], true);
        int col = this->GetColumnIndex(ids[c]);
        for (int sr = 3; sr < xt->NumRows(); sr++)
        {
            int row = sr - 3;
            // Adds rows until the index exists. It runs before the test for an empty cell, so a
            // sheet row with no text at all still becomes a table row.
            while (this->GetNumRows() <= row)
            {
                this->AddRow();
            }
            const zString& text = xt->Cell(sr, c).AsString();
            if (text.IsEmpty())
            {
                continue;
            }
            switch (ids[c].GetValueType())
            {
                case IntType:      this->SetInt(col, row, text.AsInt()); break;
                case FloatType:    this->SetFloat(col, row, text.AsFloat()); break;
                case BoolType:     this->SetBool(col, row, text.AsBool()); break;
                case Vector3Type:  this->SetVector3(col, row, text.AsVector3()); break;
                case Vector4Type:  this->SetVector4(col, row, text.AsVector4()); break;
                case Matrix44Type: this->SetMatrix44(col, row, text.AsMatrix44()); break;
                // Only strings arrive here: void columns were refused by name, and blob or GUID
                // cells with text were refused by the check above.
                default:           this->SetString(col, row, text); break;
            }
        }
    }
    sheet.Close();
    return true;
}

} // namespace Attr
