#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::Relation

    Two tables, each with the attribute of one of its columns. Made by the
    factory; nothing evaluates it.
*/
#include "framework/attr/attrid.h"
#include "framework/foundation/refcounted.h"
#include "foundation/core/ptr.h"

namespace Db2
{
class Table;

class Relation : public Foundation::RefCounted
{
    FoundationDeclareClass(Relation);
public:
    Relation();
    void Set(Table* first, const Attr::AttrId& firstAttr, Table* second, const Attr::AttrId& secondAttr);
    Table* GetFirstTable() const;
    const Attr::AttrId& GetFirstAttr() const { return this->firstAttr; }
    Table* GetSecondTable() const;
    const Attr::AttrId& GetSecondAttr() const { return this->secondAttr; }

protected:
    ~Relation() override;

private:
    Ptr<Table> firstTable;
    Attr::AttrId firstAttr;
    Ptr<Table> secondTable;
    Attr::AttrId secondAttr;
};
} // namespace Db2
