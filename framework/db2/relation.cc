//------------------------------------------------------------------------------
//  relation.cc
//------------------------------------------------------------------------------
#include "framework/db2/relation.h"
#include "framework/db2/table.h"

// Holds two tables and an attribute for each; Set replaces all four values together, and the table
// getters return plain pointers while the relation's own Ptr members keep their references.
FoundationImplementClass(Db2::Relation, Foundation::RefCounted)

namespace Db2
{
Relation::Relation() {}
Relation::~Relation() {}

void
Relation::Set(Table* first, const Attr::AttrId& fa, Table* second, const Attr::AttrId& sa)
{
    this->firstTable = first;
    this->firstAttr = fa;
    this->secondTable = second;
    this->secondAttr = sa;
}

Table* Relation::GetFirstTable() const { return this->firstTable.get_unsafe(); }
Table* Relation::GetSecondTable() const { return this->secondTable.get_unsafe(); }
} // namespace Db2
