//------------------------------------------------------------------------------
//  attrid.cc
//------------------------------------------------------------------------------
#include "framework/attr/attrid.h"
#include "foundation/util/blob.h"

namespace Attr
{

//------------------------------------------------------------------------------
AttrId::AttrId(const zString& name) :
    defPtr(AttributeDefinitionBase::FindByName(name))
{
    // The initializer list has already stored the result of FindByName, which is null when no
    // definition has that name. The const char* constructor delegates here and gets the same
    // check. The typed ids don't pass through it: they start from the default constructor and
    // assert on their own lookup.
    if (0 == this->defPtr)
    {
        // The temporary made by QuotedText lives until the end of this statement, so the pointer
        // from its Get() stays valid throughout the call.
        z_error("AttrId::AttrId(): invalid attribute name '%s'\n", Core::QuotedText(name.Get()).Get());
    }
}

//------------------------------------------------------------------------------
AttrId::AttrId(const char* name) :
    AttrId(zString(name))
{
}

//------------------------------------------------------------------------------
bool
AttrId::IsValidAttrName(const zString& attrName)
{
    z_assert(attrName.IsValid());
    // Asks about a name without building an id, so an unknown one gives false here where the
    // constructor would raise an error.
    return 0 != AttributeDefinitionBase::FindByName(attrName);
}

//------------------------------------------------------------------------------
bool AttrId::GetBoolDefValue() const { z_assert(0 != this->defPtr); return this->defPtr->GetDefaultValue().GetBool(); }
// Like the getters around it, this needs a valid id and leaves it to the caller to pick the getter
// that matches GetValueType().
int AttrId::GetIntDefValue() const { z_assert(0 != this->defPtr); return this->defPtr->GetDefaultValue().GetInt(); }
float AttrId::GetFloatDefValue() const { z_assert(0 != this->defPtr); return this->defPtr->GetDefaultValue().GetFloat(); }
const zString& AttrId::GetStringDefValue() const { z_assert(0 != this->defPtr); return this->defPtr->GetDefaultValue().GetString(); }
const vector3& AttrId::GetVector3DefValue() const { z_assert(0 != this->defPtr); return this->defPtr->GetDefaultValue().GetVector3(); }
const vector4& AttrId::GetVector4DefValue() const { z_assert(0 != this->defPtr); return this->defPtr->GetDefaultValue().GetVector4(); }
const matrix44& AttrId::GetMatrix44DefValue() const { z_assert(0 != this->defPtr); return this->defPtr->GetDefaultValue().GetMatrix44(); }
const Util::Blob& AttrId::GetBlobDefValue() const { z_assert(0 != this->defPtr); return this->defPtr->GetDefaultValue().GetBlob(); }
const zGuid& AttrId::GetGuidDefValue() const { z_assert(0 != this->defPtr); return this->defPtr->GetDefaultValue().GetGuid(); }

} // namespace Attr
