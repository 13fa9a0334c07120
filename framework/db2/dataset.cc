//------------------------------------------------------------------------------
//  dataset.cc
//------------------------------------------------------------------------------
#include "framework/db2/dataset.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/filterset.h"
#include "framework/db2/table.h"
#include "framework/db2/valuetable.h"

// Joins a table, a filter set and a value table for one query, and leaves the query and the
// commits to a back end. The table has to be set before Connect, which lends the value table to it
// until Disconnect. The two calls must alternate, and destroying a connected dataset asserts.
FoundationImplementClass(Db2::Dataset, Foundation::RefCounted)

namespace Db2
{

Dataset::Dataset() :
    isConnected(false)
{
    // Both parts come from the factory instance, which must exist by now and must override
    // CreateFilterSet.
    this->filter = DbFactory::Instance()->CreateFilterSet();
    this->values = DbFactory::Instance()->CreateValueTable();
}

Dataset::~Dataset()
{
    z_assert(!this->IsConnected());
}

bool Dataset::PerformQuery(bool append) { z_error("Db2::Dataset::PerformQuery() called!"); }
bool Dataset::CommitChanges(bool resetModifiedState) { z_error("Db2::Dataset::CommitChanges() called!"); }
bool Dataset::CommitDeletedRows() { z_error("Db2::Dataset::CommitDeletedRows() called!"); }

//------------------------------------------------------------------------------
bool
Dataset::Connect()
{
    z_assert(!this->IsConnected());
    z_assert(this->table.isvalid());
    this->table->SetValueTable(this->values);
    this->isConnected = true;
    return true;
}

void
Dataset::Disconnect()
{
    z_assert(this->IsConnected());
    this->table->ClearValueTable();
    this->isConnected = false;
}

void
Dataset::SetTable(Table* t)
{
    z_assert(0 != t);
    // Change the table only while disconnected: Disconnect clears the value table of the table set
    // at that time, not of the one Connect used.
    this->table = t;
}

Table* Dataset::GetTable() const { return this->table.get_unsafe(); }
FilterSet* Dataset::Filter() const { return this->filter.get(); }
ValueTable* Dataset::Values() const { return this->values.get(); }

//------------------------------------------------------------------------------
void
Dataset::AddColumn(const Attr::AttrId& id)
{
    // A repeated call for the same attribute changes nothing.
    if (!this->values->HasColumn(id))
    {
        this->values->AddColumn(id, true);
    }
}

void
Dataset::AddAllTableColumns()
{
    z_assert(this->table.isvalid());
    for (int i = 0; i < this->table->GetNumColumns(); i++)
    {
        const Attr::AttrId& id = this->table->GetColumn(i).GetAttrId();
        // A column already held is skipped, so one that AddColumn marked as new keeps that mark.
        if (!this->values->HasColumn(id))
        {
            this->values->AddColumn(id, false);
        }
    }
}

} // namespace Db2
