#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::ValueTable

    The attribute table that carries the rows of every query and commit.
*/
#include "framework/attr/attributetable.h"

namespace Db2
{
class ValueTable : public Attr::AttributeTable
{
    FoundationDeclareClass(ValueTable);
};
} // namespace Db2
