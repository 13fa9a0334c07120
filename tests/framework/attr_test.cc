// Attribute ids, definitions, values, containers and the framework catalogue.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>

#include "framework/attr/attribute.h"
#include "framework/attr/attributes.h"
#include "framework/attr/attributetable.h"
#include "framework/attr/intattrid.h"
#include "framework/attr/stringattrid.h"
#include "foundation/util/blob.h"
#include "support/decimalcomma.h"

// kept to this file: the test files are compiled in batches
namespace attr_test
{

namespace
{
// Registered by its constructor during static initialisation, so the name can be looked up once
// the tests run. Its type is int and its default 7, which serves both the default lookup and the
// type-mismatch check below.
const Attr::AttributeDefinition TstLevelCount("TstLevelCount", Attr::ReadWrite, 7);

// Compares the stored bytes, because == would call -0.0f and 0.0f equal and would call a NaN
// unequal to itself.
bool
SameFloatBits(float a, float b)
{
    return 0 == memcmp(&a, &b, sizeof(float));
}
} // namespace

TEST(AttrTypes, NamesAndCodes)
{
    // The position of a name is its type code, from void at 0 to guid at 9, and the loop checks
    // the mapping in both directions.
    const char* names[] = { "void", "int", "float", "bool", "vector3", "vector4", "string", "matrix44", "blob", "guid" };
    for (int i = 0; i < 10; i++)
    {
        EXPECT_STREQ(names[i], Variant::TypeToString(i));
        EXPECT_EQ(i, Variant::StringToType(names[i]));
    }
    // Type names are not one to one: "color" parses to the same code as "vector4", but code 5
    // prints only as "vector4".
    EXPECT_EQ(Attr::Vector4Type, Variant::StringToType("color"));
    EXPECT_STREQ("vector4", Variant::TypeToString(5));
    // FindType reports an unknown name with -1, while StringToType ends the process on the same
    // input. The lookup is case sensitive, so "Int" is not "int".
    EXPECT_EQ(-1, Variant::FindType("Int"));
    // The statement runs in a child process and the text is a regular expression matched against
    // its stderr, hence the escaped brackets.
    EXPECT_DEATH(Variant::StringToType("Int"), "Variant::StringToType\\(\\): invalid type string 'Int'!");
    EXPECT_DEATH(Variant::TypeToString(10), "Variant::TypeToString\\(\\): invalid type enum '10'!");
}

TEST(AttrIds, CompareByDefinitionNotByName)
{
    Attr::AttrId a(Attr::Graphics);
    Attr::AttrId b("Graphics");
    Attr::AttrId c(Attr::Physics);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    // Ids are ordered by the address of their definitions. That order can differ between builds,
    // so the expected result is computed from the same addresses instead of being written as true
    // or false.
    EXPECT_EQ(&Attr::Graphics < &Attr::Physics, a < c);
    EXPECT_EQ(&Attr::Graphics > &Attr::Physics, a > c);
    EXPECT_FALSE(Attr::AttrId().IsValid());
    EXPECT_TRUE(Attr::AttrId::IsValidAttrName("RelVelocity"));
    EXPECT_FALSE(Attr::AttrId::IsValidAttrName("relvelocity"));
    EXPECT_EQ(7, Attr::IntAttrId("TstLevelCount").GetIntDefValue());
    EXPECT_DEATH(Attr::AttrId("NoSuchAttr"), "AttrId::AttrId\\(\\): invalid attribute name 'NoSuchAttr'");
    // The attribute exists but holds an int, so it is the type check of the typed id that fails
    // here, not the name lookup.
    EXPECT_DEATH(Attr::StringAttrId("TstLevelCount"), "this->GetValueType\\(\\) == StringType");
    EXPECT_DEATH(Attr::AttrId().GetName(), "0 != this->defPtr");
    EXPECT_DEATH(Attr::AttributeDefinition("Graphics", Attr::ReadOnly, ""), "Attribute 'Graphics' already registered!");
}

TEST(AttrCatalogue, DeclaresEveryFrameworkAttribute)
{
    struct Row { const char* name; Attr::ValueType type; Attr::AccessMode access; };
    // The rows cover the nine value types other than void, and both access modes.
    const Row rows[] = {
        { "_Level", Attr::StringType, Attr::ReadWrite },   { "_ID", Attr::StringType, Attr::ReadOnly },
        { "Guid", Attr::GuidType, Attr::ReadWrite },       { "Transform", Attr::Matrix44Type, Attr::ReadWrite },
        { "Center", Attr::Vector3Type, Attr::ReadOnly },   { "TargetEntityId", Attr::IntType, Attr::ReadWrite },
        { "RelVelocity", Attr::FloatType, Attr::ReadWrite }, { "StartLevel", Attr::BoolType, Attr::ReadOnly },
        { "VCEnvObjects", Attr::BlobType, Attr::ReadOnly }, { "TestVector4Attr", Attr::Vector4Type, Attr::ReadOnly },
        { "VCEnvObjectNames", Attr::StringType, Attr::ReadOnly },
    };
    for (const Row& r : rows)
    {
        // An unregistered name ends the process here, before any expectation on the row is
        // reached.
        Attr::AttrId id(r.name);
        EXPECT_EQ(r.type, id.GetValueType()) << r.name;
        EXPECT_EQ(r.access, id.GetAccessMode()) << r.name;
        EXPECT_FALSE(id.GetDefinition()->IsDynamic());
    }
    // Pins the catalogue constant, so a change to that number has to be made here too.
    EXPECT_EQ(63, Attr::NumFrameworkAttributes);

    // a new row of a table with these columns carries their defaults
    Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
    t->AddColumn(Attr::Transform);
    t->AddColumn(Attr::RelVelocity);
    t->AddColumn(Attr::MaxVelocity);
    t->AddColumn(Attr::PhysicsRadius);
    t->AddColumn(Attr::Guid);
    int row = t->AddRow();
    // A tolerance of 0.0f asks for exact equality; the default transform is the identity that
    // matrix44() builds.
    EXPECT_TRUE(t->GetMatrix44(Attr::Transform, row).isequal(matrix44(), 0.0f));
    EXPECT_EQ(1.0f, t->GetFloat(Attr::RelVelocity, row));
    EXPECT_EQ(2.5f, t->GetFloat(Attr::MaxVelocity, row));
    EXPECT_EQ(0.3f, t->GetFloat(Attr::PhysicsRadius, row));
    EXPECT_FALSE(t->GetGuid(Attr::Guid, row).IsValid());
}

TEST(AttrDynamic, RegisteredWithFixedDefaults)
{
    struct Row { const char* name; int type; };
    // The numbers are the codes from the type name table; void, code 0, is left out.
    const Row rows[] = { { "DynTstInt", 1 }, { "DynTstFloat", 2 }, { "DynTstBool", 3 }, { "DynTstVec3", 4 },
                         { "DynTstVec4", 5 }, { "DynTstString", 6 }, { "DynTstMatrix", 7 }, { "DynTstBlob", 8 },
                         { "DynTstGuid", 9 } };
    for (const Row& r : rows)
    {
        Attr::AttributeDefinitionBase::RegisterDynamicAttribute(r.name, r.type, Attr::ReadWrite);
        Attr::AttrId id(r.name);
        EXPECT_TRUE(id.GetDefinition()->IsDynamic());
        EXPECT_EQ(r.type, id.GetValueType());
    }
    // Registration takes no default value, so the type alone decides it: zero, identity matrix,
    // empty string or invalid blob.
    EXPECT_EQ(0, Attr::AttrId("DynTstInt").GetIntDefValue());
    EXPECT_TRUE(Attr::AttrId("DynTstMatrix").GetMatrix44DefValue().isequal(matrix44(), 0.0f));
    EXPECT_TRUE(Attr::AttrId("DynTstString").GetStringDefValue().IsEmpty());
    EXPECT_FALSE(Attr::AttrId("DynTstBlob").GetBlobDefValue().IsValid());
    EXPECT_DEATH(Attr::AttributeDefinitionBase::RegisterDynamicAttribute("Graphics", 6, Attr::ReadOnly),
                 "RegisterDynamicAttribute: attribute 'Graphics' already exists!");
    // The name is free and 10 is one past guid, so only the type can be refused.
    EXPECT_DEATH(Attr::AttributeDefinitionBase::RegisterDynamicAttribute("DynTstBad", 10, Attr::ReadOnly),
                 "RegisterDynamicAttribute\\(\\): invalid value type!");
}

TEST(AttrValues, TextFormsAndExactBits)
{
    matrix44 m;
    // Element [3][0] comes thirteenth in row order, which is where 1.500000 stands in the expected
    // matrix text.
    m.m[3][0] = 1.5f;
    zGuid g;
    g.Generate();
    struct Row { Attr::Attribute attr; const char* text; };
    // Floats print with six decimals. Vector parts are joined by a bare comma, matrix elements by
    // a comma and a space, and bools become 1 or 0.
    const Row rows[] = {
        { Attr::Attribute(Attr::TestIntAttr, -42), "-42" },
        { Attr::Attribute(Attr::TestFloatAttr, 0.25f), "0.250000" },
        { Attr::Attribute(Attr::TestBoolAttr, true), "1" },
        { Attr::Attribute(Attr::TestBoolAttr, false), "0" },
        { Attr::Attribute(Attr::TestVector3Attr, vector3(1, -2, 3.5f)), "1.000000,-2.000000,3.500000" },
        { Attr::Attribute(Attr::TestVector4Attr, vector4(0, 1, 2, 3)), "0.000000,1.000000,2.000000,3.000000" },
        { Attr::Attribute(Attr::TestStringAttr, "a b"), "a b" },
        { Attr::Attribute(Attr::Transform, m), "1.000000, 0.000000, 0.000000, 0.000000, 0.000000, 1.000000, 0.000000, 0.000000, "
                                               "0.000000, 0.000000, 1.000000, 0.000000, 1.500000, 0.000000, 0.000000, 1.000000" },
    };
    // Under a decimal comma, locale-aware formatting would give 0,250000 for 0.25, so the loop
    // proves the text does not follow the locale. The result decides whether the numeric locale is
    // put back afterwards, which later tests depend on.
    bool comma = TestSupport::UseDecimalCommaLocale();
    for (const Row& r : rows)
    {
        EXPECT_STREQ(r.text, r.attr.AsString().Get());
    }
    if (comma)
    {
        setlocale(LC_NUMERIC, "C");
    }
    // The guid is generated anew on each run, so the expected text comes from the guid itself.
    EXPECT_STREQ(g.AsString().Get(), Attr::Attribute(Attr::Guid, g).AsString().Get());
    EXPECT_DEATH(Attr::Attribute(Attr::VCEnvObjects, Util::Blob("x", 1)).AsString(),
                 "Attribute: Cannot convert blob to string \\(attrid='VCEnvObjects'\\)!");

    // the bits of odd floats survive a copy and a table round trip
    float odd[] = { -0.0f, std::nanf("0x12345"), 1e-40f, 3.4028235e38f };
    Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
    t->AddColumn(Attr::TestFloatAttr);
    for (float f : odd)
    {
        Attr::Attribute a(Attr::TestFloatAttr, f);
        Attr::Attribute copy(a);
        EXPECT_TRUE(SameFloatBits(f, copy.GetFloat()));
        int row = t->AddRow();
        t->SetAttr(copy, row);
        EXPECT_TRUE(SameFloatBits(f, t->GetFloat(0, row)));
        // The search must find the NaN row as well, which a plain float == could not do. The four
        // values differ in their bits, so each search ends at the row just added.
        EXPECT_EQ(row, t->FindRowIndexByAttr(copy));
    }
    // A value of another type is not converted: the constructor checks it against the attribute's
    // type, and the getter below checks again on reading.
    EXPECT_DEATH(Attr::Attribute(Attr::TestIntAttr, 1.0f), "this->GetValueType\\(\\) == \\(ValueType\\)this->value.GetType\\(\\)");
    EXPECT_DEATH(Attr::Attribute(Attr::TestIntAttr, 1).GetFloat(), "this->GetValueType\\(\\) == FloatType");
}

TEST(AttrContainer, SortedByIdAndReplacedInPlace)
{
    Attr::AttributeContainer c;
    c.SetAttr(Attr::Attribute(Attr::Physics, "p"));
    c.SetAttr(Attr::Attribute(Attr::Graphics, "g"));
    c.SetAttr(Attr::Attribute(Attr::TestIntAttr, 1));
    c.SetAttr(Attr::Attribute(Attr::Graphics, "g2"));
    // Four calls with three different ids leave three entries, since the second Graphics value
    // replaces the first.
    ASSERT_EQ(3, c.GetAttrs().Size());
    for (int i = 1; i < c.GetAttrs().Size(); i++)
    {
        // The strict < also rules out duplicate ids. Neighbours are compared because the order
        // itself depends on definition addresses.
        EXPECT_TRUE(c.GetAttrs().KeyAtIndex(i - 1) < c.GetAttrs().KeyAtIndex(i));
    }
    EXPECT_STREQ("g2", c.GetAttr(Attr::Graphics).GetString().Get());
    // AddAttr does not replace an entry with the same id: TestIntAttr is now held twice and the
    // size goes from 3 to 4.
    c.AddAttr(Attr::Attribute(Attr::TestIntAttr, 2));
    EXPECT_EQ(4, c.GetAttrs().Size());
    // Reading an absent attribute ends the process, so callers that are unsure have to ask HasAttr
    // first.
    EXPECT_DEATH(c.GetAttr(Attr::Audio), "Attr::AttributeContainer::GetAttr\\(\\): attr 'Audio' not found!");
    c.Clear();
    EXPECT_FALSE(c.HasAttr(Attr::Graphics));
}

}  // namespace attr_test
