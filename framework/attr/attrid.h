#pragma once
//------------------------------------------------------------------------------
/**
    @class Attr::AttrId

    A handle on one attribute definition: a single pointer, null for the
    invalid id. Ids compare and order by the definition's address, which
    is stable within one run and carries no meaning.
*/
#include "framework/attr/attributedefinition.h"

namespace Util { class Blob; }

namespace Attr
{
class AttrId
{
public:
    /// the invalid id
    AttrId() : defPtr(0) {}
    AttrId(const AttributeDefinitionBase& def) : defPtr(&def) {}
    AttrId(const AttributeDefinitionBase* def) : defPtr(def) {}
    /// a name that is not registered is fatal
    AttrId(const zString& name);
    AttrId(const char* name);

    bool IsValid() const { return 0 != this->defPtr; }
    /// true when a definition of that (non-empty) name is registered
    static bool IsValidAttrName(const zString& attrName);

    const zString& GetName() const;
    AccessMode GetAccessMode() const;
    ValueType GetValueType() const;
    const AttributeDefinitionBase* GetDefinition() const { return this->defPtr; }

    bool GetBoolDefValue() const;
    int GetIntDefValue() const;
    float GetFloatDefValue() const;
    const zString& GetStringDefValue() const;
    const vector3& GetVector3DefValue() const;
    const vector4& GetVector4DefValue() const;
    const matrix44& GetMatrix44DefValue() const;
    const Util::Blob& GetBlobDefValue() const;
    const zGuid& GetGuidDefValue() const;

    bool operator==(const AttrId& rhs) const;
    bool operator!=(const AttrId& rhs) const { return !(*this == rhs); }
    bool operator<(const AttrId& rhs) const;
    bool operator>(const AttrId& rhs) const;

protected:
    const AttributeDefinitionBase* defPtr;
};

//------------------------------------------------------------------------------
inline const zString&
AttrId::GetName() const
{
    z_assert(0 != this->defPtr);
    return this->defPtr->GetName();
}

inline AccessMode
AttrId::GetAccessMode() const
{
    z_assert(0 != this->defPtr);
    return this->defPtr->GetAccessMode();
}

inline ValueType
AttrId::GetValueType() const
{
    z_assert(0 != this->defPtr);
    return this->defPtr->GetValueType();
}

inline bool
AttrId::operator==(const AttrId& rhs) const
{
    z_assert((0 != this->defPtr) && (0 != rhs.defPtr));
    return this->defPtr == rhs.defPtr;
}

inline bool
AttrId::operator<(const AttrId& rhs) const
{
    z_assert((0 != this->defPtr) && (0 != rhs.defPtr));
    return this->defPtr < rhs.defPtr;
}

inline bool
AttrId::operator>(const AttrId& rhs) const
{
    z_assert((0 != this->defPtr) && (0 != rhs.defPtr));
    return this->defPtr > rhs.defPtr;
}

//------------------------------------------------------------------------------
/**
    The typed ids: attribute ids whose constructor from a name also checks
    the value type. Each has its own header (boolattrid.h and so on).
*/
#define AttrDeclareTypedId(className, valueType) \
class className : public AttrId \
{ \
public: \
    className() {} \
    className(const AttributeDefinitionBase& def) : AttrId(def) {} \
    className(const zString& name) \
    { \
        this->defPtr = AttributeDefinitionBase::FindByName(name); \
        z_assert(0 != this->defPtr); \
        z_assert(this->GetValueType() == valueType); \
    } \
    className(const char* name) : className(zString(name)) {} \
};
} // namespace Attr
