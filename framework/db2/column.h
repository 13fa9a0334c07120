#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::Column

    One column of a database table: the attribute that names it and gives
    its value type, its kind (plain, the table's key, or indexed) and
    whether it exists in the stored table yet.
*/
#include "framework/attr/attrid.h"

namespace Db2
{
class Column
{
public:
    enum Type
    {
        Default = 0,
        Primary = 1,
        Indexed = 2,
    };

    Column() : type(Default), committed(false) {}
    Column(const Attr::AttrId& id, Type t = Default) : attrId(id), type(t), committed(false) {}

    const Attr::AttrId& GetAttrId() const { return this->attrId; }
    const zString& GetName() const { return this->attrId.GetName(); }
    Type GetType() const { return this->type; }
    void SetType(Type t) { this->type = t; }
    bool IsCommitted() const { return this->committed; }
    void SetCommitted(bool b) { this->committed = b; }

private:
    Attr::AttrId attrId;
    Type type;
    bool committed;
};
} // namespace Db2
