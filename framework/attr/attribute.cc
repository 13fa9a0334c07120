//------------------------------------------------------------------------------
//  attribute.cc
//------------------------------------------------------------------------------
#include "framework/attr/attribute.h"
#include "foundation/util/blob.h"

namespace Attr
{

// Binds a value to an attribute id and keeps the two in agreement on the type. Constructors and
// SetValue compare the type of the incoming value with the attribute's own, the typed getters
// compare it with the type asked for, and AsString picks the matching getter. The container stores
// attributes under their id; SetAttr overwrites or adds, while GetAttr treats a missing id as an
// error, so callers that are unsure ask HasAttr first.
Attribute::Attribute(const AttrId& id, int val) : attrId(id), value(val) { this->CheckType(); }
Attribute::Attribute(const AttrId& id, float val) : attrId(id), value(val) { this->CheckType(); }
Attribute::Attribute(const AttrId& id, bool val) : attrId(id), value(val) { this->CheckType(); }
Attribute::Attribute(const AttrId& id, const vector3& val) : attrId(id), value(val) { this->CheckType(); }
Attribute::Attribute(const AttrId& id, const vector4& val) : attrId(id), value(val) { this->CheckType(); }
Attribute::Attribute(const AttrId& id, const zString& val) : attrId(id), value(val) { this->CheckType(); }
Attribute::Attribute(const AttrId& id, const char* val) : attrId(id), value(val) { this->CheckType(); }
Attribute::Attribute(const AttrId& id, const matrix44& val) : attrId(id), value(val) { this->CheckType(); }
Attribute::Attribute(const AttrId& id, const Util::Blob& val) : attrId(id), value(val) { this->CheckType(); }
Attribute::Attribute(const AttrId& id, const zGuid& val) : attrId(id), value(val) { this->CheckType(); }
// Here the parameter does not fix the type: a variant holding a float fails the check for an int
// attribute.
Attribute::Attribute(const AttrId& id, const zVariant& val) : attrId(id), value(val) { this->CheckType(); }

//------------------------------------------------------------------------------
void
Attribute::CheckType() const
{
    // The cast needs ValueType and the variant's type codes to use the same numbers; a type added
    // to one must be added to the other with the same value.
    z_assert(this->GetValueType() == (ValueType)this->value.GetType());
}

// The getters do not convert: GetFloat on an int attribute fails the assertion instead of turning
// 3 into 3.0.
int Attribute::GetInt() const { z_assert(this->GetValueType() == IntType); return this->value.GetInt(); }
float Attribute::GetFloat() const { z_assert(this->GetValueType() == FloatType); return this->value.GetFloat(); }
bool Attribute::GetBool() const { z_assert(this->GetValueType() == BoolType); return this->value.GetBool(); }
// From here on the getters answer references, which must not be used after the attribute is gone.
const zString& Attribute::GetString() const { z_assert(this->GetValueType() == StringType); return this->value.GetString(); }
const vector3& Attribute::GetVector3() const { z_assert(this->GetValueType() == Vector3Type); return this->value.GetVector3(); }
const vector4& Attribute::GetVector4() const { z_assert(this->GetValueType() == Vector4Type); return this->value.GetVector4(); }
const matrix44& Attribute::GetMatrix44() const { z_assert(this->GetValueType() == Matrix44Type); return this->value.GetMatrix44(); }
const zGuid& Attribute::GetGuid() const { z_assert(this->GetValueType() == GuidType); return this->value.GetGuid(); }
const Util::Blob& Attribute::GetBlob() const { z_assert(this->GetValueType() == BlobType); return this->value.GetBlob(); }

//------------------------------------------------------------------------------
void
Attribute::SetValue(const zVariant& val)
{
    // Checked before the assignment, so an attribute can change its value but not its type.
    z_assert(this->GetValueType() == (ValueType)val.GetType());
    this->value = val;
}

//------------------------------------------------------------------------------
zString
Attribute::AsString() const
{
    // An attribute without a type has no text form.
    z_assert(this->GetValueType() != VoidType);
    switch (this->GetValueType())
    {
        case IntType:      return zString::FromInt(this->GetInt());
        case FloatType:    return zString::FromFloat(this->GetFloat());
        // Bools are written as digits: true gives "1", false gives "0".
        case BoolType:     return zString(this->GetBool() ? "1" : "0");
        case Vector3Type:  return zString::FromVector3(this->GetVector3());
        case Vector4Type:  return zString::FromVector4(this->GetVector4());
        case StringType:   return this->GetString();
        case Matrix44Type: return zString::FromMatrix44(this->GetMatrix44());
        case GuidType:     return this->GetGuid().AsString();
        default:
            // Reached by types without a case above, blobs among them. No value is returned after
            // it, so z_error must not come back.
            z_error("Attribute: Cannot convert blob to string (attrid='%s')!", Core::QuotedText(this->GetName().Get()).Get());
    }
}

//------------------------------------------------------------------------------
void
AttributeContainer::SetAttr(const Attribute& attr)
{
    IndexT index = this->attrs.FindIndex(attr.GetAttrId());
    if (InvalidIndex != index)
    {
        // Only the value is replaced. Setting an int id to 3 and then to 5 adds an entry the first
        // time and overwrites it the second, and a value of another type fails in SetValue.
        this->attrs.ValueAtIndex(index).SetValue(attr.GetValue());
    }
    else
    {
        this->attrs.Add(attr.GetAttrId(), attr);
    }
}

//------------------------------------------------------------------------------
void
AttributeContainer::AddAttr(const Attribute& attr)
{
    // Makes no search for an existing entry, so this is for ids known to be new; SetAttr handles
    // both cases.
    this->attrs.Add(attr.GetAttrId(), attr);
}

//------------------------------------------------------------------------------
bool
AttributeContainer::HasAttr(const AttrId& attrId) const
{
    return this->attrs.Contains(attrId);
}

//------------------------------------------------------------------------------
const Attribute&
AttributeContainer::GetAttr(const AttrId& attrId) const
{
    // An invalid id is a caller's mistake and is caught apart from a valid id that is merely
    // absent.
    z_assert(attrId.IsValid());
    IndexT index = this->attrs.FindIndex(attrId);
    if (InvalidIndex == index)
    {
        z_error("Attr::AttributeContainer::GetAttr(): attr '%s' not found!", Core::QuotedText(attrId.GetName().Get()).Get());
    }
    // A reference to the stored attribute, not a copy, so do not hold it while the container
    // changes.
    return this->attrs.ValueAtIndex(index);
}

} // namespace Attr
