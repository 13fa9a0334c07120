//------------------------------------------------------------------------------
//  valuetype.cc
//------------------------------------------------------------------------------
#include "framework/attr/valuetype.h"
#include "engine/util/zstring.h"
#include <cstring>

namespace Variant
{

// Converts value type codes to text and back through one table indexed by the code, so its order
// must follow Attr::ValueType: entry 5 is "vector4" because Vector4Type is 5. FindType does the
// search, and StringToType adds the error for an unknown name.
static const char* const TypeNames[] = {
    "void", "int", "float", "bool", "vector3", "vector4", "string", "matrix44", "blob", "guid",
};

//------------------------------------------------------------------------------
const char*
TypeToString(int type)
{
    if ((type < 0) || (type > Attr::GuidType))
    {
        z_error("Variant::TypeToString(): invalid type enum '%d'!", type);
    }
    return TypeNames[type];
}

//------------------------------------------------------------------------------
int
FindType(const zString& str)
{
    // The alias is not in the table, so it is tested first. It doesn't survive a round trip:
    // "color" gives 5, which TypeToString turns into "vector4".
    if (0 == strcmp(str.Get(), "color"))
    {
        return Attr::Vector4Type;
    }
    // GuidType is the last code; a type added behind it must move this bound and the one in
    // TypeToString.
    for (int i = 0; i <= Attr::GuidType; i++)
    {
        if (0 == strcmp(str.Get(), TypeNames[i]))
        {
            return i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
int
StringToType(const zString& str)
{
    int type = FindType(str);
    if (type < 0)
    {
        z_error("Variant::StringToType(): invalid type string '%s'!", Core::QuotedText(str.Get()).Get());
    }
    return type;
}

} // namespace Variant
