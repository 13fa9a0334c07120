#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::Dataset

    A query over one table with a filter set. Its value table receives the
    rows of a query and holds the rows to commit. A dataset is connected
    to its table only inside its own operations.
*/
#include "framework/attr/attrid.h"
#include "framework/db2/command.h"
#include "framework/foundation/refcounted.h"
#include "foundation/core/ptr.h"

namespace Db2
{
class FilterSet;
class Table;
class ValueTable;

class Dataset : public Foundation::RefCounted
{
    FoundationDeclareClass(Dataset);
public:
    Dataset();

    /// reads the matching rows; append keeps the rows already held; false with GetError on failure
    virtual bool PerformQuery(bool append = false);
    /// writes the value table's changes in one transaction
    virtual bool CommitChanges(bool resetModifiedState = true);
    virtual bool CommitDeletedRows();
    virtual bool Connect();
    virtual void Disconnect();

    void SetTable(Table* t);
    Table* GetTable() const;
    FilterSet* Filter() const;
    ValueTable* Values() const;
    bool IsConnected() const { return this->isConnected; }
    /// a column the table lacks is added to the stored table by the next query or commit
    void AddColumn(const Attr::AttrId& id);
    /// every table column the value table lacks, not marked new
    void AddAllTableColumns();
    const zString& GetError() const { return this->error; }
    /// what a query does with a row whose stored value is refused
    void SetRowMode(Command::RowMode mode) { this->rowMode = mode; }
    /// one line for each row the last query left out, naming the table
    const Util::Array<zString>& GetLeftOutRows() const { return this->leftOutRows; }

protected:
    ~Dataset() override;
    void SetError(const zString& err) { this->error = err; }

    bool isConnected;
    Ptr<Table> table;
    Ptr<FilterSet> filter;
    Ptr<ValueTable> values;
    zString error;
    Command::RowMode rowMode = Command::KeepRows;
    Util::Array<zString> leftOutRows;
};
} // namespace Db2
