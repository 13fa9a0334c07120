#pragma once
//------------------------------------------------------------------------------
/**
    Attribute value types and access modes. The type codes are those of
    zVariant; the names are the text forms used by workbooks and databases.
*/
class zString;

namespace Attr
{
enum ValueType
{
    VoidType = 0,
    IntType = 1,
    FloatType = 2,
    BoolType = 3,
    Vector3Type = 4,
    Vector4Type = 5,
    StringType = 6,
    Matrix44Type = 7,
    BlobType = 8,
    GuidType = 9,
};

enum AccessMode
{
    ReadOnly = 0,
    ReadWrite = 1,
};
} // namespace Attr

namespace Variant
{
/// "void" .. "guid"; any other code is fatal
const char* TypeToString(int type);
/// exact, case-sensitive; "color" is a second name of vector4; any other text is fatal
int StringToType(const zString& str);
/// as StringToType, but -1 for an unknown name (for outside input)
int FindType(const zString& str);
} // namespace Variant
