#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::Sqlite3FilterSet

    Turns the token tree into a WHERE text, one "?" per comparison, and
    binds the comparisons' values in the same order.
*/
#include "framework/db2/filterset.h"

namespace Db2
{
class Sqlite3FilterSet : public FilterSet
{
    FoundationDeclareClass(Sqlite3FilterSet);
public:
    Sqlite3FilterSet();

    zString AsSqlWhere() override;
    void BindValuesToCommand(Command* cmd, int firstIndex) override;

protected:
    ~Sqlite3FilterSet() override;

private:
    void RecurseBuildWhere(const Node* curNode, zString& text);
};
} // namespace Db2
