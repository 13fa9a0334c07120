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
// Reads the material workbook into two flat arrays and answers lookups from them by index. Setup
// checks the worksheets before it touches the arrays, so a refused workbook leaves the earlier
// tables in use and changes only the reason text. It then fills the materials first, because pair
// cells are matched to them by name, and writes each pair value under both orders. The getters
// read this shared state directly, so they need a successful Setup before them, and an index kept
// across another Setup may mean a different material afterwards.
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

// Also the row length of pairs, so it must be set before Pair or FindMaterialType is used.
int materialCount = 0;
zString setupError;
Util::FixedArray<Material> materials;
Util::FixedArray<MaterialPair> pairs;

MaterialPair&
Pair(int t0, int t1)
{
    // Rows lie one after the other: with 3 materials, (1, 2) is element 5 and (2, 1) is element 7.
    return pairs[t0 * materialCount + t1];
}

/// the worksheet with its required size; null with the reason otherwise
/// (a missing optional sheet gives null and no reason)
zXmlTable*
PairTable(zXmlSpreadSheet& sheet, const char* name, bool required, int count, zString& why)
{
    zXmlTable* table = sheet.FindTable(name);
    if (0 == table)
    {
        if (required)
        {
            why.Format("it has no worksheet '%s'", name);
        }
        return 0;
    }
    // Values start at row 2 and column 1, so 3 materials need exactly 5 rows and 4 columns.
    if (table->NumRows() != count + 2 || table->NumColumns() != count + 1)
    {
        why.Format("its worksheet '%s' has %d rows and %d columns, where its %d materials need %d and %d", name,
                   table->NumRows(), table->NumColumns(), count, count + 2, count + 1);
        return 0;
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
        // Types come from the names in the sheet, not from positions, so a pair table may list the
        // materials in another order than the materials sheet.
        const int t0 = MaterialTable::FindMaterialType(rowName);
        // The diagonal cell of row r is in column r - 1. In a sheet of 5 rows and 4 columns, row 3
        // reads columns 2 and 3 and row 4 only column 3.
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
bool
MaterialTable::Setup()
{
    setupError.Clear();
    zXmlSpreadSheet sheet;
    sheet.SetFilename("data:tables/materials.xml");
    // the workbook is data a mod may replace: a fault in it is refused
    sheet.SetFatalErrors(false);
    if (!sheet.Open(zXmlSpreadSheet::Read))
    {
        setupError = "it cannot be read: " + sheet.GetError();
        return false;
    }
    // Stays empty as long as the workbook fits; its content alone decides below whether Setup goes
    // on.
    zString why;
    zXmlTable* matTable = sheet.FindTable("materials");
    const int nameCol = matTable ? matTable->FindColIndex("Name") : -1;
    const int densityCol = matTable ? matTable->FindColIndex("Density") : -1;
    const int count = matTable ? (matTable->NumRows() > 2 ? matTable->NumRows() - 2 : 0) : 0;
    zXmlTable* friction = 0;
    zXmlTable* bounce = 0;
    zXmlTable* sound = 0;
    if (0 == matTable)
    {
        why = "it has no worksheet 'materials'";
    }
    else if (nameCol < 0 || densityCol < 0)
    {
        why.Format("its worksheet 'materials' has no column '%s'", nameCol < 0 ? "Name" : "Density");
    }
    // the pair tables' sizes, bounded by the reader, bound the pairs made
    else if ((friction = PairTable(sheet, "friction", true, count, why)) &&
             (bounce = PairTable(sheet, "bouncyness", true, count, why)))
    {
        // A missing sheet leaves both sound and why empty, but one of the wrong size fills why and
        // refuses the whole workbook.
        sound = PairTable(sheet, "sound", false, count, why);
    }
    if (why.IsValid())
    {
        setupError = why;
        sheet.Close();
        return false;
    }

    // The old tables are replaced from here on; every check that can refuse the workbook lies
    // above.
    materialCount = count;
    materials.SetSize(materialCount);
    pairs.SetSize(materialCount * materialCount);
    for (int r = 2; r < matTable->NumRows(); r++)
    {
        materials[r - 2].name = matTable->Cell(r, nameCol).AsString();
        materials[r - 2].density = matTable->Cell(r, densityCol).AsString().AsFloat();
    }
    // Needs the material names stored above. A diagonal cell has t0 equal to t1 and sets the same
    // element twice.
    ForUpperCells(friction, "friction", [](int t0, int t1, const zString& v) {
        Pair(t0, t1).friction = Pair(t1, t0).friction = v.AsFloat();
    });
    ForUpperCells(bounce, "bouncyness", [](int t0, int t1, const zString& v) {
        Pair(t0, t1).bounce = Pair(t1, t0).bounce = v.AsFloat();
    });
    if (sound)
    {
        ForUpperCells(sound, "sound", [](int t0, int t1, const zString& v) {
            Pair(t0, t1).sound = v;
            Pair(t1, t0).sound = v;
        });
    }
    sheet.Close();
    return true;
}

const zString&
MaterialTable::GetSetupError()
{
    return setupError;
}

int
MaterialTable::FindMaterialType(const zString& name)
{
    // Before the first successful Setup the count is 0 and every name gives -1. Of two materials
    // with one name the later is never found, so pair cells naming it go to the first.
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
    // Must come before the assert, which -1 would fail.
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
    // Unlike MaterialTypeToString, this and the pair getters do not accept -1; callers must sort
    // out an unknown material first.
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
