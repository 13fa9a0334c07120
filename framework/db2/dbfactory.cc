//------------------------------------------------------------------------------
//  dbfactory.cc
//------------------------------------------------------------------------------
#include "framework/db2/dbfactory.h"
#include "framework/db2/command.h"
#include "framework/db2/database.h"
#include "framework/db2/dataset.h"
#include "framework/db2/filterset.h"
#include "framework/db2/reader.h"
#include "framework/db2/relation.h"
#include "framework/db2/table.h"
#include "framework/db2/valuetable.h"
#include "framework/db2/writer.h"

// Registers one factory for the program and makes relations, readers, writers and value tables
// itself. Tables, databases, commands, datasets and filter sets stop the program unless a derived
// factory overrides their creators. Instance works from construction to destruction of that one
// object.
FoundationImplementClass(Db2::DbFactory, Foundation::RefCounted)

namespace Db2
{
DbFactory* DbFactory::Singleton = 0;

DbFactory::DbFactory()
{
    // This runs as the first part of a derived factory's construction, so the registered object is
    // the back end's and calls through Instance reach its overrides once it is complete.
    z_assert(0 == Singleton);
    Singleton = this;
}

DbFactory::~DbFactory()
{
    z_assert(Singleton);
    Singleton = 0;
}

DbFactory*
DbFactory::Instance()
{
    // Asserts when no factory exists; HasInstance asks without that.
    z_assert(0 != Singleton);
    return Singleton;
}

Ptr<Table> DbFactory::CreateTable() { z_error("Db2::DbFactory::CreateTable() called!"); }
Ptr<Database> DbFactory::CreateDatabase() { z_error("Db2::DbFactory::CreateDatabase() called!"); }
Ptr<Command> DbFactory::CreateCommand() { z_error("Db2::DbFactory::CreateCommand() called!"); }
Ptr<Relation> DbFactory::CreateRelation() { return Relation::Create(); }
Ptr<Reader> DbFactory::CreateReader() { return Reader::Create(); }
Ptr<Writer> DbFactory::CreateWriter() { return Writer::Create(); }
Ptr<Dataset> DbFactory::CreateDataset() { z_error("Db2::DbFactory::CreateDataset() called!"); }
Ptr<ValueTable> DbFactory::CreateValueTable() { return ValueTable::Create(); }
Ptr<FilterSet> DbFactory::CreateFilterSet() { z_error("Db2::DbFactory::CreateFilterSet() called!"); }

} // namespace Db2
