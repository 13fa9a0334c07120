#pragma once
//------------------------------------------------------------------------------
/**
    @class Attr::AttributeDefinitionBase

    The process-wide declaration of one attribute: name, access mode,
    dynamic flag and default value, whose type code is the attribute's
    value type. Its address is its identity. Every definition enters the
    registry (name to definition) when it is made; a second definition of
    a name is fatal.

    Declared definitions are globals (see attributes.h); definitions named
    only by a database's "_Attributes" table are made at run time by
    RegisterDynamicAttribute and owned by the registry.

    A string value read from a data file is held to the bound of its
    attribute's value form (CheckValueForm): a text by default, or a name,
    a path or a ";"-list of them where the program takes it as one.

    @class Attr::AttributeDefinition

    The typed form used for declarations: one constructor per value type.
*/
#include "engine/util/zstring.h"
#include "engine/util/zvariant.h"
#include "framework/attr/valuetype.h"

namespace Attr
{
/// what a string value read from a data file may be
enum ValueForm
{
    /// a text: at most MaxTextBytes bytes
    TextForm = 0,
    /// a name or a path: at most MaxNameBytes bytes
    NameForm = 1,
    /// a ";"-list of names or paths: at most MaxNameListBytes bytes, each
    /// entry at most MaxNameBytes
    NameListForm = 2,
};
/// a name or path read from a data file; any object path made of two of
/// them and a short prefix stays inside the kernel's 511 bytes
const int MaxNameBytes = 200;
const int MaxNameListBytes = 4096;
/// a text read from a data file (the longest stock text is under 1 KB)
const int MaxTextBytes = 65536;

class AttributeDefinitionBase
{
public:
    /// a void definition, or the base of the typed ones
    AttributeDefinitionBase(const zString& name, AccessMode accessMode, bool dynamic);
    AttributeDefinitionBase(const zString& name, AccessMode accessMode, bool dynamic, const zVariant& defVal);
    ~AttributeDefinitionBase();

    const zString& GetName() const { return this->name; }
    AccessMode GetAccessMode() const { return this->accessMode; }
    ValueType GetValueType() const { return (ValueType)this->defaultValue.GetType(); }
    const zVariant& GetDefaultValue() const { return this->defaultValue; }
    bool IsDynamic() const { return this->dynamic; }
    ValueForm GetValueForm() const { return this->valueForm; }
    /// the most bytes a string value of the form may hold
    int GetMaxValueBytes() const;
    /// true when a string value of that many bytes keeps the form; else
    /// false with the reason ("holds N bytes where a name may hold at most
    /// M"); value may be null when bytes is past GetMaxValueBytes
    bool CheckValueForm(const char* value, size_t bytes, zString& why) const;

    /// creates the registry (4096 buckets) unless it exists
    static void CreateRegistry();
    /// the definition of that name, or null
    static const AttributeDefinitionBase* FindByName(const zString& name);
    /// a run-time definition with the fixed default of its type; a taken
    /// name or a type code outside 0..9 is fatal
    static const AttributeDefinitionBase* RegisterDynamicAttribute(const zString& name, int valueType, AccessMode accessMode);
    /// shut-down: deletes the dynamic definitions, then the registry
    static void DestroyRegistry();

private:
    AttributeDefinitionBase(const AttributeDefinitionBase&) = delete;
    void operator=(const AttributeDefinitionBase&) = delete;
    void Register();

    zString name;
    AccessMode accessMode;
    bool dynamic;
    zVariant defaultValue;

protected:
    ValueForm valueForm = TextForm;
};

//------------------------------------------------------------------------------
class AttributeDefinition : public AttributeDefinitionBase
{
public:
    AttributeDefinition(const zString& name, AccessMode am, int defVal);
    AttributeDefinition(const zString& name, AccessMode am, float defVal);
    AttributeDefinition(const zString& name, AccessMode am, bool defVal);
    AttributeDefinition(const zString& name, AccessMode am, const vector3& defVal);
    AttributeDefinition(const zString& name, AccessMode am, const vector4& defVal);
    AttributeDefinition(const zString& name, AccessMode am, const zString& defVal);
    AttributeDefinition(const zString& name, AccessMode am, const char* defVal);
    /// a string attribute whose values are names, paths or lists of them
    AttributeDefinition(const zString& name, AccessMode am, const char* defVal, ValueForm form);
    AttributeDefinition(const zString& name, AccessMode am, const matrix44& defVal);
    AttributeDefinition(const zString& name, AccessMode am, const zGuid& defVal);
    AttributeDefinition(const zString& name, AccessMode am, const Util::Blob& defVal);
};
} // namespace Attr
