#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::Sqlite3Factory

    The database factory of the SQLite back end: the DbFactory singleton
    and a singleton of its own.
*/
#include "framework/db2/dbfactory.h"

namespace Db2
{
class Sqlite3Factory : public DbFactory
{
    FoundationDeclareClass(Sqlite3Factory);
public:
    Sqlite3Factory();
    static Sqlite3Factory* Instance();

    Ptr<Table> CreateTable() override;
    Ptr<Database> CreateDatabase() override;
    Ptr<Command> CreateCommand() override;
    Ptr<Dataset> CreateDataset() override;
    Ptr<FilterSet> CreateFilterSet() override;

protected:
    ~Sqlite3Factory() override;

private:
    static Sqlite3Factory* Singleton;
};
} // namespace Db2
