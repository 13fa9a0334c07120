//------------------------------------------------------------------------------
//  attributedefinition.cc
//------------------------------------------------------------------------------
#include "framework/attr/attributedefinition.h"
#include "foundation/util/array.h"
#include "foundation/util/blob.h"
#include <string>
#include <unordered_map>

namespace Attr
{

namespace
{
// Keys are the exact bytes of a name, so "Id" and "_ID" are separate entries. The map does not own
// what it points to: declared definitions are globals, and run-time ones are listed a second time
// in DynamicAttributes, which is what deletes them.
typedef std::unordered_map<std::string, AttributeDefinitionBase*> Registry;
// Both pointers get their zero before the constructor of any global runs. A definition in any
// source file can therefore create the registry on first use, whatever order the globals are
// constructed in. A registry held by value could be entered before it was constructed itself.
Registry* TheRegistry = 0;
Util::Array<AttributeDefinitionBase*>* DynamicAttributes = 0;

std::string
Key(const zString& name)
{
    return std::string(name.Get(), (size_t)name.Length());
}
} // namespace

//------------------------------------------------------------------------------
AttributeDefinitionBase::AttributeDefinitionBase(const zString& n, AccessMode am, bool dyn) :
    name(n),
    accessMode(am),
    dynamic(dyn)
{
    // Runs last because Register reads name and dynamic and publishes this. The default value
    // stays as constructed, which is what makes the definition void.
    this->Register();
}

//------------------------------------------------------------------------------
AttributeDefinitionBase::AttributeDefinitionBase(const zString& n, AccessMode am, bool dyn, const zVariant& defVal) :
    name(n),
    accessMode(am),
    dynamic(dyn),
    defaultValue(defVal)
{
    // The default is in place by now, so GetValueType already gives the right type when the
    // definition can first be found.
    this->Register();
}

//------------------------------------------------------------------------------
AttributeDefinitionBase::~AttributeDefinitionBase()
{
    // Releases the default's payload and leaves the registry entry alone. DestroyRegistry erases
    // the entry itself before it deletes a definition.
    this->defaultValue.Delete();
}

//------------------------------------------------------------------------------
void
AttributeDefinitionBase::CreateRegistry()
{
    // Calling this again is harmless, so the functions below that need the map start with it and
    // need no set-up call.
    if (0 == TheRegistry)
    {
        TheRegistry = new Registry(4096);
    }
}

//------------------------------------------------------------------------------
void
AttributeDefinitionBase::Register()
{
    CreateRegistry();
    std::string key = Key(this->name);
    // The lookup has to come before the store: operator[] would replace the earlier definition
    // without a word.
    if (TheRegistry->count(key))
    {
        z_error("Attribute '%s' already registered!", Core::QuotedText(this->name.Get()).Get());
    }
    (*TheRegistry)[key] = this;
    // The list means ownership. A declared global must stay off it, since DestroyRegistry calls
    // delete on each entry.
    if (this->dynamic)
    {
        if (0 == DynamicAttributes)
        {
            DynamicAttributes = new Util::Array<AttributeDefinitionBase*>(0, 8);
        }
        DynamicAttributes->Append(this);
    }
}

//------------------------------------------------------------------------------
const AttributeDefinitionBase*
AttributeDefinitionBase::FindByName(const zString& name)
{
    CreateRegistry();
    // find() leaves the map as it is for an unknown name, where operator[] would insert a null
    // entry.
    Registry::const_iterator it = TheRegistry->find(Key(name));
    return (it == TheRegistry->end()) ? 0 : it->second;
}

//------------------------------------------------------------------------------
const AttributeDefinitionBase*
AttributeDefinitionBase::RegisterDynamicAttribute(const zString& name, int valueType, AccessMode am)
{
    CreateRegistry();
    // Register would refuse the name as well, but this stops before a definition is allocated and
    // names the caller in the message.
    if (0 != FindByName(name))
    {
        z_error("RegisterDynamicAttribute: attribute '%s' already exists!\n", Core::QuotedText(name.Get()).Get());
    }
    // The C++ type handed to zVariant fixes the value type, so 0, 0.0f and false are not
    // interchangeable here. The new object needs no other owner: its constructor gets dynamic as
    // true and appends it to DynamicAttributes.
    switch (valueType)
    {
        case VoidType:     return new AttributeDefinitionBase(name, am, true);
        case IntType:      return new AttributeDefinitionBase(name, am, true, zVariant(0));
        case FloatType:    return new AttributeDefinitionBase(name, am, true, zVariant(0.0f));
        case BoolType:     return new AttributeDefinitionBase(name, am, true, zVariant(false));
        case Vector3Type:  return new AttributeDefinitionBase(name, am, true, zVariant(vector3(0.0f, 0.0f, 0.0f)));
        case Vector4Type:  return new AttributeDefinitionBase(name, am, true, zVariant(vector4(0.0f, 0.0f, 0.0f, 0.0f)));
        case StringType:   return new AttributeDefinitionBase(name, am, true, zVariant(zString()));
        case Matrix44Type: return new AttributeDefinitionBase(name, am, true, zVariant(matrix44()));
        case BlobType:     return new AttributeDefinitionBase(name, am, true, zVariant(Util::Blob()));
        case GuidType:     return new AttributeDefinitionBase(name, am, true, zVariant(zGuid()));
        default:
            z_error("RegisterDynamicAttribute(): invalid value type!");
    }
}

//------------------------------------------------------------------------------
int
AttributeDefinitionBase::GetMaxValueBytes() const
{
    switch (this->valueForm)
    {
        case NameForm:     return MaxNameBytes;
        case NameListForm: return MaxNameListBytes;
        default:           return MaxTextBytes;
    }
}

//------------------------------------------------------------------------------
bool
AttributeDefinitionBase::CheckValueForm(const char* value, size_t bytes, zString& why) const
{
    // The length is tested before a byte is read, which is why value may be null on this path. A
    // NameForm value of 201 bytes ends here with "holds 201 bytes where a name may hold at most
    // 200".
    if (bytes > (size_t)this->GetMaxValueBytes())
    {
        const char* what = (NameForm == this->valueForm) ? "a name" : (NameListForm == this->valueForm) ? "a list of names" : "a text";
        why.Format("holds %llu bytes where %s may hold at most %d", (unsigned long long)bytes, what, this->GetMaxValueBytes());
        return false;
    }
    if (NameListForm == this->valueForm)
    {
        // Counts the bytes since the last ';'. For "ab;c" it runs 1, 2, 0, 1. Separators count
        // towards the total length but not towards an entry, and empty entries pass.
        size_t entry = 0;
        for (size_t i = 0; value && i < bytes; i++)
        {
            entry = (';' == value[i]) ? 0 : entry + 1;
            if (entry > (size_t)MaxNameBytes)
            {
                why.Format("holds a name of more than %d bytes in its list", MaxNameBytes);
                return false;
            }
        }
    }
    return true;
}

//------------------------------------------------------------------------------
void
AttributeDefinitionBase::DestroyRegistry()
{
    // Dynamic definitions go first, while the map still exists to have their entries erased.
    if (0 != DynamicAttributes)
    {
        for (IndexT i = 0; i < DynamicAttributes->Size(); i++)
        {
            AttributeDefinitionBase* def = (*DynamicAttributes)[i];
            z_assert(0 != def);
            if (0 != TheRegistry)
            {
                // Must precede the delete, because the key is built from the definition's own
                // name.
                TheRegistry->erase(Key(def->GetName()));
            }
            delete def;
            (*DynamicAttributes)[i] = 0;
        }
        delete DynamicAttributes;
        DynamicAttributes = 0;
    }
    delete TheRegistry;
    // Back to null, so a later lookup builds an empty registry. Declared definitions do not return
    // to it, as they register only when constructed.
    TheRegistry = 0;
}

//------------------------------------------------------------------------------
AttributeDefinition::AttributeDefinition(const zString& n, AccessMode am, int v) : AttributeDefinitionBase(n, am, false, zVariant(v)) {}
AttributeDefinition::AttributeDefinition(const zString& n, AccessMode am, float v) : AttributeDefinitionBase(n, am, false, zVariant(v)) {}
AttributeDefinition::AttributeDefinition(const zString& n, AccessMode am, bool v) : AttributeDefinitionBase(n, am, false, zVariant(v)) {}
AttributeDefinition::AttributeDefinition(const zString& n, AccessMode am, const vector3& v) : AttributeDefinitionBase(n, am, false, zVariant(v)) {}
AttributeDefinition::AttributeDefinition(const zString& n, AccessMode am, const vector4& v) : AttributeDefinitionBase(n, am, false, zVariant(v)) {}
AttributeDefinition::AttributeDefinition(const zString& n, AccessMode am, const zString& v) : AttributeDefinitionBase(n, am, false, zVariant(v)) {}
// Without this overload a string literal would pick the bool constructor: C++ prefers the built-in
// pointer-to-bool conversion to one that goes through zString.
AttributeDefinition::AttributeDefinition(const zString& n, AccessMode am, const char* v) : AttributeDefinitionBase(n, am, false, zVariant(v)) {}
AttributeDefinition::AttributeDefinition(const zString& n, AccessMode am, const char* v, ValueForm form) : AttributeDefinitionBase(n, am, false, zVariant(v))
{
    // The base constructor has already registered the definition as TextForm; the form is narrowed
    // afterwards, which does not affect the name lookup.
    this->valueForm = form;
}
AttributeDefinition::AttributeDefinition(const zString& n, AccessMode am, const matrix44& v) : AttributeDefinitionBase(n, am, false, zVariant(v)) {}
AttributeDefinition::AttributeDefinition(const zString& n, AccessMode am, const zGuid& v) : AttributeDefinitionBase(n, am, false, zVariant(v)) {}
AttributeDefinition::AttributeDefinition(const zString& n, AccessMode am, const Util::Blob& v) : AttributeDefinitionBase(n, am, false, zVariant(v)) {}

} // namespace Attr
