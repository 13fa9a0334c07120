//------------------------------------------------------------------------------
//  valuetable.cc
//------------------------------------------------------------------------------
#include "framework/db2/valuetable.h"

// Supplies the type record, Create and factory hooks for a table that adds no behaviour to its
// base.
FoundationImplementClass(Db2::ValueTable, Attr::AttributeTable)
