//------------------------------------------------------------------------------
//  reader.cc
//------------------------------------------------------------------------------
#include "framework/db2/reader.h"
#include "framework/db2/database.h"
#include "framework/db2/dataset.h"
#include "framework/db2/filterset.h"
#include "framework/db2/table.h"
#include "framework/db2/valuetable.h"
#include "foundation/util/blob.h"

// Runs one query over a table and hands out its rows from memory. Open checks the table and the
// required columns, joins the keys with And in a dataset's filter, runs the query and keeps the
// resulting value table; SetToRow then picks the row that the typed getters read. Close also lets
// go of the database, so SetDatabase must come before another Open, while the table name, keys and
// required columns stay set.
FoundationImplementClass(Db2::Reader, Foundation::RefCounted)

namespace Db2
{

zString
MissingColumn(Database* db, const zString& tableName, const Attr::AttrId& column, const zString& file)
{
    zString msg;
    // A name given in file goes before the database's own, for a database opened from a copy of
    // the file the message should name.
    msg.Format("The world database '%s' has no column '%s' in its table '%s'!",
               Core::QuotedText((file.IsValid() ? file : db->GetFilename()).Get()).Get(), Core::QuotedText(column.GetName().Get()).Get(),
               Core::QuotedText(tableName.Get()).Get());
    return msg;
}

Reader::Reader() :
    filterAttrs(0, 8),
    curRowIndex(-1),
    isOpen(false)
{
}

Reader::~Reader()
{
    // Close asserts an open reader, so one that was not opened or is closed already must skip it.
    if (this->isOpen)
    {
        this->Close();
    }
}

void
Reader::SetDatabase(Database* db)
{
    this->database = db;
}

void
Reader::AddFilterAttr(const Attr::Attribute& attr)
{
    this->filterAttrs.Append(attr);
}

void
Reader::AddRequiredAttr(const Attr::AttrId& id)
{
    this->requiredAttrs.Append(id);
}

//------------------------------------------------------------------------------
bool
Reader::Open()
{
    z_assert(!this->isOpen);
    z_assert(this->database.isvalid());
    if (!this->database->HasTable(this->tableName))
    {
        this->error.Format("Db2::Reader(): database '%s' has no table '%s'!", Core::QuotedText(this->database->GetFilename().Get()).Get(), Core::QuotedText(this->tableName.Get()).Get());
        return false;
    }
    Table* table = this->database->GetTable(this->tableName);
    for (IndexT i = 0; i < this->requiredAttrs.Size(); i++)
    {
        if (!table->HasColumn(this->requiredAttrs[i]))
        {
            this->error = MissingColumn(this->database, this->tableName, this->requiredAttrs[i]);
            return false;
        }
    }
    Ptr<Dataset> ds = table->CreateDataset();
    ds->AddAllTableColumns();
    // And goes before every key but the first: keys A, B and C become A And B And C. Without keys
    // the filter stays empty.
    for (IndexT i = 0; i < this->filterAttrs.Size(); i++)
    {
        if (i > 0)
        {
            ds->Filter()->AddAnd();
        }
        ds->Filter()->AddEqualCheck(this->filterAttrs[i]);
    }
    if (!ds->PerformQuery(false))
    {
        this->error = ds->GetError();
        return false;
    }
    // The members are set only after the query succeeded, so a failed Open leaves the reader
    // closed and still holding its database.
    this->dataset = ds;
    this->valueTable = ds->Values();
    this->curRowIndex = -1;
    this->isOpen = true;
    return true;
}

void
Reader::Close()
{
    z_assert(this->isOpen);
    this->valueTable = 0;
    this->dataset = 0;
    this->database = 0;
    this->isOpen = false;
}

//------------------------------------------------------------------------------
int
Reader::GetNumRows() const
{
    z_assert(this->isOpen);
    return this->valueTable->GetNumRows();
}

void
Reader::SetToRow(int rowIndex)
{
    // An empty result has no row that passes this check.
    z_assert((rowIndex >= 0) && (rowIndex < this->GetNumRows()));
    this->curRowIndex = rowIndex;
}

bool
Reader::HasAttr(const Attr::AttrId& id) const
{
    z_assert(this->isOpen);
    return this->valueTable->HasColumn(id);
}

ValueTable*
Reader::GetValueTable() const
{
    z_assert(this->isOpen);
    return this->valueTable.get();
}

// The getters read at curRowIndex, which is -1 after Open, so SetToRow has to come before the
// first of them.
#define DB2_READER_GETTER(type, name) \
    type Reader::name(const Attr::AttrId& id) const \
    { \
        z_assert(this->isOpen); \
        return this->valueTable->name(id, this->curRowIndex); \
    }

DB2_READER_GETTER(bool, GetBool)
DB2_READER_GETTER(int, GetInt)
DB2_READER_GETTER(float, GetFloat)
DB2_READER_GETTER(const zString&, GetString)
DB2_READER_GETTER(const vector3&, GetVector3)
DB2_READER_GETTER(const vector4&, GetVector4)
DB2_READER_GETTER(const matrix44&, GetMatrix44)
DB2_READER_GETTER(const zGuid&, GetGuid)
DB2_READER_GETTER(const Util::Blob&, GetBlob)

} // namespace Db2
