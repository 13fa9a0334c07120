#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::DbFactory

    The creator of every database object, so that callers never name a
    back-end class. One instance exists at a time; a back end derives from
    it and overrides the creators whose base stops the program.
*/
#include "framework/foundation/refcounted.h"
#include "foundation/core/ptr.h"

namespace Db2
{
class Command;
class Database;
class Dataset;
class FilterSet;
class Reader;
class Relation;
class Table;
class ValueTable;
class Writer;

class DbFactory : public Foundation::RefCounted
{
    FoundationDeclareClass(DbFactory);
public:
    DbFactory();
    static DbFactory* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    virtual Ptr<Table> CreateTable();
    virtual Ptr<Database> CreateDatabase();
    virtual Ptr<Command> CreateCommand();
    virtual Ptr<Relation> CreateRelation();
    virtual Ptr<Reader> CreateReader();
    virtual Ptr<Writer> CreateWriter();
    virtual Ptr<Dataset> CreateDataset();
    virtual Ptr<ValueTable> CreateValueTable();
    virtual Ptr<FilterSet> CreateFilterSet();

protected:
    ~DbFactory() override;

private:
    static DbFactory* Singleton;
};
} // namespace Db2
