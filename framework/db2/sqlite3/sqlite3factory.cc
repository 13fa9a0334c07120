//------------------------------------------------------------------------------
//  sqlite3factory.cc
//------------------------------------------------------------------------------
#include "framework/db2/sqlite3/sqlite3factory.h"
#include "framework/attr/attributedefinition.h"
#include "framework/db2/sqlite3/sqlite3command.h"
#include "framework/db2/sqlite3/sqlite3database.h"
#include "framework/db2/sqlite3/sqlite3dataset.h"
#include "framework/db2/sqlite3/sqlite3filterset.h"
#include "framework/db2/sqlite3/sqlite3table.h"
#include "foundation/util/blob.h"

FoundationImplementClass(Db2::Sqlite3Factory, Db2::DbFactory)

namespace Attr
{
// the columns of the "_Attributes" table
const AttributeDefinition AttrName("AttrName", ReadOnly, "", NameForm);
const AttributeDefinition AttrType("AttrType", ReadOnly, "", NameForm);
const AttributeDefinition AttrReadWrite("AttrReadWrite", ReadOnly, false);
const AttributeDefinition AttrDynamic("AttrDynamic", ReadOnly, false);

// result columns of SQLite's table list and layout pragmas
const AttributeDefinition SqliteName("name", ReadOnly, "");
const AttributeDefinition SqliteType("type", ReadOnly, "");
const AttributeDefinition SqliteCid("cid", ReadOnly, 0);
const AttributeDefinition SqliteNotNull("notnull", ReadOnly, 0);
const AttributeDefinition SqliteDefaultValue("dflt_value", ReadOnly, Util::Blob());
// ReadTableLayout reads this one with GetBool, so its default has to stay a boolean.
const AttributeDefinition SqlitePk("pk", ReadOnly, false);
const AttributeDefinition SqliteSeq("seq", ReadOnly, 0);
const AttributeDefinition SqliteUnique("unique", ReadOnly, false);
const AttributeDefinition SqliteSeqNo("seqno", ReadOnly, 0);
const AttributeDefinition SqliteOrigin("origin", ReadOnly, "");
const AttributeDefinition SqlitePartial("partial", ReadOnly, false);
} // namespace Attr

namespace Db2
{
// A plain pointer that holds no reference: whoever creates the factory must keep it alive.
Sqlite3Factory* Sqlite3Factory::Singleton = 0;

Sqlite3Factory::Sqlite3Factory()
{
    z_assert(0 == Singleton);
    Singleton = this;
}

Sqlite3Factory::~Sqlite3Factory()
{
    z_assert(Singleton);
    Singleton = 0;
}

Sqlite3Factory*
Sqlite3Factory::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

Ptr<Table> Sqlite3Factory::CreateTable() { return Sqlite3Table::Create(); }
Ptr<Database> Sqlite3Factory::CreateDatabase() { return Sqlite3Database::Create(); }
Ptr<Command> Sqlite3Factory::CreateCommand() { return Sqlite3Command::Create(); }
Ptr<Dataset> Sqlite3Factory::CreateDataset() { return Sqlite3Dataset::Create(); }
// CreateValueTable, which the table class also calls on the factory, is not overridden here and
// comes from the base class.
Ptr<FilterSet> Sqlite3Factory::CreateFilterSet() { return Sqlite3FilterSet::Create(); }

} // namespace Db2
