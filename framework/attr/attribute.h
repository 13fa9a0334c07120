#pragma once
//------------------------------------------------------------------------------
/**
    @class Attr::Attribute

    An attribute id with a value of the definition's type. Copying an
    attribute copies its value's payload.

    @class Attr::AttributeContainer

    A set of attributes kept sorted by attribute id.
*/
#include "framework/attr/attrid.h"
#include "foundation/util/dictionary.h"

namespace Attr
{
class Attribute
{
public:
    Attribute() {}
    Attribute(const AttrId& id, int val);
    Attribute(const AttrId& id, float val);
    Attribute(const AttrId& id, bool val);
    Attribute(const AttrId& id, const vector3& val);
    Attribute(const AttrId& id, const vector4& val);
    Attribute(const AttrId& id, const zString& val);
    Attribute(const AttrId& id, const char* val);
    Attribute(const AttrId& id, const matrix44& val);
    Attribute(const AttrId& id, const Util::Blob& val);
    Attribute(const AttrId& id, const zGuid& val);
    /// any value; its type must be the definition's
    Attribute(const AttrId& id, const zVariant& val);

    const AttrId& GetAttrId() const { return this->attrId; }
    const zString& GetName() const { return this->attrId.GetName(); }
    ValueType GetValueType() const { return this->attrId.GetValueType(); }
    const zVariant& GetValue() const { return this->value; }

    int GetInt() const;
    float GetFloat() const;
    bool GetBool() const;
    const zString& GetString() const;
    const vector3& GetVector3() const;
    const vector4& GetVector4() const;
    const matrix44& GetMatrix44() const;
    const zGuid& GetGuid() const;
    const Util::Blob& GetBlob() const;

    /// replaces the value; its type must be the definition's
    void SetValue(const zVariant& val);
    /// "%d", "%.6f", "1"/"0", vectors and matrices as zString writes them,
    /// the string itself, the GUID's text; a blob is fatal
    zString AsString() const;

private:
    void CheckType() const;

    AttrId attrId;
    zVariant value;
};

//------------------------------------------------------------------------------
class AttributeContainer
{
public:
    /// replaces the value of a held id, else inserts at the sorted place
    void SetAttr(const Attribute& attr);
    /// inserts at the sorted place without looking for the id
    void AddAttr(const Attribute& attr);
    bool HasAttr(const AttrId& attrId) const;
    /// an id that is not held is fatal
    const Attribute& GetAttr(const AttrId& attrId) const;
    /// the attributes in id order
    const Util::Dictionary<AttrId, Attribute>& GetAttrs() const { return this->attrs; }
    void Clear() { this->attrs.Clear(); }

private:
    Util::Dictionary<AttrId, Attribute> attrs;
};
} // namespace Attr
