#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::MaterialTable

    The physics materials, read once from the workbook
    "data:tables/materials.xml": per material a name and a density (shapes
    take their mass from it), per pair of materials a friction, a bounce
    and an optional collision sound name. A material type is the index of
    a material; -1 means none.

    Worksheets: "materials" (titles "Name" and "Density" in row 0, row 1
    ignored, one material per further row), "friction" and "bouncyness"
    (square pair tables: row 0 names the columns, column 0 the rows, row 1
    ignored; only cells on and above the diagonal are read and each value
    holds for both orders of the pair) and, optionally, "sound" of the same
    shape. Numbers are read in the "C" locale. A pair-table cell whose row
    or column names no material is skipped with a warning.

    Static state and functions only.
*/
#include "engine/util/zstring.h"

namespace Physics
{
class MaterialTable
{
public:
    /// reads "data:tables/materials.xml"; a second call replaces everything.
    /// False, with everything as it was, when the workbook cannot be read
    /// or lacks a required worksheet or column or a pair table is of the
    /// wrong size
    static bool Setup();
    /// why the last Setup refused the workbook, in a few words
    static const zString& GetSetupError();
    /// the first material of exactly that name, or -1
    static int FindMaterialType(const zString& name);
    /// "InvalidMaterial" for -1
    static zString MaterialTypeToString(int t);
    static float GetDensity(int t);
    static float GetFriction(int t0, int t1);
    static float GetBounce(int t0, int t1);
    /// empty when the pair has no sound
    static zString GetCollisionSound(int t0, int t1);
    static int GetNumMaterials();
};
} // namespace Physics
