#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::Sqlite3Dataset

    A query over one SQLite table: one SELECT of the value table's columns
    (or "*" when it has none) with the filter set's WHERE clause.
*/
#include "framework/db2/dataset.h"

namespace Db2
{
class Command;

class Sqlite3Dataset : public Dataset
{
    FoundationDeclareClass(Sqlite3Dataset);
public:
    Sqlite3Dataset();

    bool PerformQuery(bool append = false) override;
    bool CommitChanges(bool resetModifiedState = true) override;
    bool CommitDeletedRows() override;
    bool Connect() override;
    void Disconnect() override;

    /// the SELECT text for the current columns and filter
    zString BuildSelectSql();

protected:
    ~Sqlite3Dataset() override;

private:
    Ptr<Command> queryCommand;
};
} // namespace Db2
