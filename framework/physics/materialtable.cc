//------------------------------------------------------------------------------
//  materialtable.cc
//------------------------------------------------------------------------------
#include "framework/physics/materialtable.h"
#include "engine/xml/zxmlspreadsheet.h"
#include "foundation/util/fixedarray.h"

namespace Physics
{
namespace
{
struct Material
{
    zString name;
    float density = 0.0f;
};
struct MaterialPair
{
    float friction = 0.0f;
    float bounce = 0.0f;
    zString sound;
};

int materialCount = 0;
Util::FixedArray<Material> materials;
Util::FixedArray<MaterialPair> pairs;

MaterialPair&
Pair(int t0, int t1)
{
    return pairs[t0 * materialCount + t1];
}

/// the worksheet with its required size; fatal otherwise (the program's own table)
zXmlTable*
PairTable(zXmlSpreadSheet& sheet, const char* name, bool required)
{
    zXmlTable* table = sheet.FindTable(name);
    if (0 == table)
    {
        if (required)
        {
            z_error("MaterialTable::Setup(): worksheet '%s' missing in 'data:tables/materials.xml'!", Core::QuotedText(name).Get());
        }
        return 0;
    }
    if (table->NumRows() != materialCount + 2 || table->NumColumns() != materialCount + 1)
    {
        z_error("MaterialTable::Setup(): worksheet '%s' has %d rows and %d columns, expected %d and %d!", Core::QuotedText(name).Get(),
                table->NumRows(), table->NumColumns(), materialCount + 2, materialCount + 1);
    }
    return table;
}

/// walks the cells on and above the diagonal; cells naming no material are skipped
template<class FUNC>
void
ForUpperCells(zXmlTable* table, const char* sheetName, FUNC func)
{
    for (int r = 2; r < table->NumRows(); r++)
    {
        const zString& rowName = table->Cell(r, 0).AsString();
        const int t0 = MaterialTable::FindMaterialType(rowName);
        for (int c = (r - 1 > 1 ? r - 1 : 1); c < table->NumColumns(); c++)
        {
            const zString& colName = table->Cell(0, c).AsString();
            const int t1 = MaterialTable::FindMaterialType(colName);
            if (t0 < 0 || t1 < 0)
            {
                z_warning("MaterialTable: worksheet '%s' cell (%d, %d) pairs '%s' with '%s', not both materials; skipped\n",
                          Core::QuotedText(sheetName).Get(), r, c, Core::QuotedText(rowName.Get()).Get(), Core::QuotedText(colName.Get()).Get());
                continue;
            }
            func(t0, t1, table->Cell(r, c).AsString());
        }
    }
}
} // namespace

//------------------------------------------------------------------------------
void
MaterialTable::Setup()
{
    zXmlSpreadSheet sheet;
    sheet.SetFilename("data:tables/materials.xml");
    sheet.Open(zXmlSpreadSheet::Read);
    z_assert_as(sheet.IsOpen(), "materialDb.IsOpen()");

    zXmlTable* matTable = sheet.FindTable("materials");
    z_assert_as(0 != matTable, "0 != matTable");
    materialCount = matTable->NumRows() - 2;
    if (materialCount < 0)
    {
        materialCount = 0;
    }
    materials.SetSize(materialCount);
    pairs.SetSize(materialCount * materialCount);
    for (int r = 2; r < matTable->NumRows(); r++)
    {
        materials[r - 2].name = matTable->Cell(r, "Name").AsString();
        materials[r - 2].density = matTable->Cell(r, "Density").AsString().AsFloat();
    }

    zXmlTable* friction = PairTable(sheet, "friction", true);
    ForUpperCells(friction, "friction", [](int t0, int t1, const zString& v) {
        Pair(t0, t1).friction = Pair(t1, t0).friction = v.AsFloat();
    });
    zXmlTable* bounce = PairTable(sheet, "bouncyness", true);
    ForUpperCells(bounce, "bouncyness", [](int t0, int t1, const zString& v) {
        Pair(t0, t1).bounce = Pair(t1, t0).bounce = v.AsFloat();
    });
    if (zXmlTable* sound = PairTable(sheet, "sound", false))
    {
        ForUpperCells(sound, "sound", [](int t0, int t1, const zString& v) {
            Pair(t0, t1).sound = v;
            Pair(t1, t0).sound = v;
        });
    }
    sheet.Close();
}

int
MaterialTable::FindMaterialType(const zString& name)
{
    for (int i = 0; i < materialCount; i++)
    {
        if (materials[i].name == name)
        {
            return i;
        }
    }
    return -1;
}

zString
MaterialTable::MaterialTypeToString(int t)
{
    if (-1 == t)
    {
        return "InvalidMaterial";
    }
    z_assert_as(t >= 0 && t < materialCount, "t >= 0 && t < materialCount");
    return materials[t].name;
}

float
MaterialTable::GetDensity(int t)
{
    z_assert_as(t >= 0 && t < materialCount, "t >= 0 && t < materialCount");
    return materials[t].density;
}

float
MaterialTable::GetFriction(int t0, int t1)
{
    z_assert_as(t0 >= 0 && t0 < materialCount, "t0 >= 0 && t0 < materialCount");
    z_assert_as(t1 >= 0 && t1 < materialCount, "t1 >= 0 && t1 < materialCount");
    return Pair(t0, t1).friction;
}

float
MaterialTable::GetBounce(int t0, int t1)
{
    z_assert_as(t0 >= 0 && t0 < materialCount, "t0 >= 0 && t0 < materialCount");
    z_assert_as(t1 >= 0 && t1 < materialCount, "t1 >= 0 && t1 < materialCount");
    return Pair(t0, t1).bounce;
}

zString
MaterialTable::GetCollisionSound(int t0, int t1)
{
    z_assert_as(t0 >= 0 && t0 < materialCount, "t0 >= 0 && t0 < materialCount");
    z_assert_as(t1 >= 0 && t1 < materialCount, "t1 >= 0 && t1 < materialCount");
    return Pair(t0, t1).sound;
}

int
MaterialTable::GetNumMaterials()
{
    return materialCount;
}
} // namespace Physics
