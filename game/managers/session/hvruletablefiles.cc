//------------------------------------------------------------------------------
//  hvruletablefiles.cc
//------------------------------------------------------------------------------
#include "game/managers/session/hvruletablefiles.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/xml/zxmlspreadsheet.h"
#include "foundation/core/debug.h"
#include "game/gamekernel/hvbuildingtype.h"
#include "game/gamekernel/hvcargotable.h"
#include "game/gamekernel/hvcovermovetable.h"
#include "game/gamekernel/hvdamagetable.h"
#include "game/gamekernel/hvoccupy_move_attack_table.h"
#include "game/gamekernel/hvtextfield.h"
#include "game/gamekernel/hvunittype.h"

// Reads rule-table workbooks into the tables and type lists the caller passes in. A reader builds
// a Sheet, which opens the workbook, insists on one worksheet and resolves the wanted column
// titles to column indexes; a non-zero Result() makes the reader return before it touches its
// target. Rows are then walked from FirstDataRow on, with cells addressed by position in the title
// list rather than by worksheet column. Damage and customisation data get a second attempt with a
// file from StockFolder. No state is kept between calls.
const char* const HvRuleTableFiles::StockFolder = "proj:export/data/tables/db/set0/";

namespace
{
// Counted from zero. A sheet with three rows or fewer has no data, which is not an error: the
// readers still return 0.
const int FirstDataRow = 3;

/// an open workbook of exactly one sheet with every column it needs
class Sheet
{
public:
    // Failure is kept in result instead of being thrown, so a caller must check Result() before it
    // reads cells. Columns are stored in the order of titles: n in Text() and Number() is an index
    // into that list, and the worksheet may order its columns differently.
    Sheet(const zString& path, const char* const* titles, int numTitles) : table(0), result(0)
    {
        this->book.SetFatalErrors(false);
        this->book.SetFilename(path);
        // The existence test comes first, so Open() is not tried on a missing path.
        if (!zFileServer2::Instance()->FileExists(path) || !this->book.Open(zXmlSpreadSheet::Read))
        {
            z_printf("Rule table '%s' not read: %s\n", Core::QuotedText(path.Get()).Get(),
                     this->book.HasError() ? this->book.GetError().Get() : "no such file");
            this->result = HvRuleTableFiles::NoFile;
            return;
        }
        if (1 != this->book.NumTables())
        {
            z_printf("Rule table '%s' not read: it holds %d worksheets, not one\n", Core::QuotedText(path.Get()).Get(), this->book.NumTables());
            this->result = HvRuleTableFiles::WrongSheetCount;
            return;
        }
        this->table = this->book.GetTable(0);
        for (int i = 0; i < numTitles; i++)
        {
            int col = this->table->FindColIndex(titles[i]);
            if (col < 0)
            {
                z_printf("Rule table '%s' not read: it has no column '%s'\n", Core::QuotedText(path.Get()).Get(), Core::QuotedText(titles[i]).Get());
                this->result = HvRuleTableFiles::MissingColumn;
                // Dropping the table makes NumRows() return 0 for a refused sheet; columns may be
                // only partly filled at this point.
                this->table = 0;
                return;
            }
            this->columns.Append(col);
        }
    }
    // An early return in the constructor still leaves a complete object, so this runs after a
    // refusal too and closes a workbook that had been opened.
    ~Sheet()
    {
        if (this->book.IsOpen())
        {
            this->book.Close();
        }
    }
    int Result() const { return this->result; }
    // The null check is here alone. Text() and Number() use the table directly and need a Result()
    // of 0.
    int NumRows() const { return this->table ? this->table->NumRows() : 0; }
    /// the cell of the row in the n-th requested column
    const zString& Text(int row, int n) { return this->table->Cell(row, this->columns[n]).AsString(); }
    int Number(int row, int n) { return HvText::ReadDecimal(this->Text(row, n).Get()); }

private:
    zXmlSpreadSheet book;
    zXmlTable* table;
    Util::Array<int> columns;
    int result;
};

// Position 0 is the key and positions 1 to 11 are the values. The readers use these positions as
// numbers, so a title inserted in the middle shifts every number after it.
const char* const LetterTitles[] = { "ID",   "To_A", "To_B", "To_C", "To_D", "To_E",
                                     "To_F", "To_G", "To_H", "To_I", "To_J", "To_K" };
const char* const CoverTitles[] = { "Name", "Cover", "Costs_Infantry", "Costs_Helicopter", "Costs_Tanks", "Repair" };
const char* const OccupyTitles[] = { "ID", "Occupy", "Move_And_Attack" };
const char* const BuildingTitles[] = { "Id", "MoneyPerRound", "OccupationPoints" };
// The positions must match the numbers in ReadCustomUnits: BuildCosts is 6 because it is the
// seventh title.
const char* const UnitTitles[] = { "Id",
                                   "UnitMovePoints",
                                   "UnitMinBattleRange",
                                   "UnitMaxBattleRange",
                                   "UnitStructurePoints",
                                   "UnitMaxStructurePoints",
                                   "BuildCosts" };

// Works for a table type that has Clear() and an AddRow() taking HvRuleRow<int>; the damage and
// cargo tables share it.
template<class TABLE>
int
ReadLetterTable(TABLE& table, const zString& path)
{
    Sheet sheet(path, LetterTitles, 12);
    if (0 != sheet.Result())
    {
        return sheet.Result();
    }
    // Cleared only after the sheet has been accepted, so a failed read keeps the old rows.
    table.Clear();
    for (int r = FirstDataRow; r < sheet.NumRows(); r++)
    {
        HvRuleRow<int> row;
        row.name = sheet.Text(r, 0);
        if (row.name.IsEmpty())
        {
            continue;
        }
        // Starts at 1 to skip the key, which moves the values down by one: To_A lands at index 0
        // of row.row and To_K at index 10.
        for (int c = 1; c < 12; c++)
        {
            row.row.Append(sheet.Number(r, c));
        }
        table.AddRow(row);
    }
    return 0;
}

/// the folder's file, or the stock one when the folder has none
zString
FileOrStock(const zString& folder, const char* name)
{
    // Joined without a separator, so the folder must end in one, as StockFolder does.
    zString path = folder + name;
    if (!zFileServer2::Instance()->FileExists(path))
    {
        path = zString(HvRuleTableFiles::StockFolder) + name;
    }
    return path;
}

/// the file name part of a path
zString
FileName(const zString& path)
{
    // A path without a separator is already a bare file name and comes back whole.
    const char* sep = path.FindLastPathSeparator();
    return sep ? zString(sep + 1) : path;
}

/// the path names the stock set's file of that name
bool
IsStock(const zString& path)
{
    // Both sides go through ManglePath() so that resolved paths are compared, not spellings. The
    // callers use the answer to avoid reading the stock file a second time after it has just
    // failed.
    zFileServer2* fs = zFileServer2::Instance();
    return fs->ManglePath(path) == fs->ManglePath(zString(HvRuleTableFiles::StockFolder) + FileName(path));
}
} // namespace

//------------------------------------------------------------------------------
int
HvRuleTableFiles::ReadDamageTable(HvDamageTable& table, const zString& path)
{
    // A missing file is exchanged before the first read, so the result then describes the stock
    // file. A file that exists but is refused takes the second path below.
    zString file = path;
    if (!zFileServer2::Instance()->FileExists(file))
    {
        file = zString(StockFolder) + "damage.xml";
    }
    int result = ReadLetterTable(table, file);
    if (0 != result && !IsStock(file))
    {
        z_printf("Rule table '%s' replaced by the stock table\n", Core::QuotedText(file.Get()).Get());
        ReadLetterTable(table, zString(StockFolder) + "damage.xml");
    }
    // This is the result of the first read even when the stock table has replaced it. A player's
    // file without To_K gives MissingColumn although the table now holds the stock rows, so a
    // non-zero result does not mean an unfilled table.
    return result;
}

int
HvRuleTableFiles::ReadCargoTable(HvCargoTable& table, const zString& path)
{
    // There is no stock fallback here: a failure leaves the cargo table as it was.
    return ReadLetterTable(table, path);
}

//------------------------------------------------------------------------------
int
HvRuleTableFiles::ReadCoverAndMoveTable(HvCoverAndMoveTable& table, const zString& path)
{
    Sheet sheet(path, CoverTitles, 6);
    if (0 != sheet.Result())
    {
        return sheet.Result();
    }
    // From here on the old rows are gone; the checks that can refuse the file are all behind.
    table.Clear();
    for (int r = FirstDataRow; r < sheet.NumRows(); r++)
    {
        HvCoverAndMoveEntry e;
        e.name = sheet.Text(r, 0);
        if (e.name.IsEmpty())
        {
            continue;
        }
        e.cover = sheet.Number(r, 1);
        e.costsInfantry = sheet.Number(r, 2);
        e.costsHelicopter = sheet.Number(r, 3);
        e.costsTanks = sheet.Number(r, 4);
        e.repair = sheet.Number(r, 5);
        table.AddRow(e);
    }
    return 0;
}

int
HvRuleTableFiles::ReadOccupyMoveAttackTable(HvOccupyMoveAttackTable& table, const zString& path)
{
    Sheet sheet(path, OccupyTitles, 3);
    if (0 != sheet.Result())
    {
        return sheet.Result();
    }
    table.Clear();
    for (int r = FirstDataRow; r < sheet.NumRows(); r++)
    {
        HvRuleRow<bool> row;
        row.name = sheet.Text(r, 0);
        if (row.name.IsEmpty())
        {
            continue;
        }
        // Index 0 of the row is Occupy and index 1 is Move_And_Attack.
        row.row.Append(1 == sheet.Number(r, 1));
        row.row.Append(1 == sheet.Number(r, 2));
        table.AddRow(row);
    }
    return 0;
}

//------------------------------------------------------------------------------
int
HvRuleTableFiles::ReadCustomBuildings(Util::Array<HvBuildingType>& buildings, const zString& path)
{
    Sheet sheet(path, BuildingTitles, 3);
    if (0 != sheet.Result())
    {
        return sheet.Result();
    }
    // Nothing is cleared, because the sheet is laid over existing types. A type without a row
    // keeps its figures, a row without a type is ignored, and of two rows with the same id the
    // later one wins.
    for (int r = FirstDataRow; r < sheet.NumRows(); r++)
    {
        HvBuildingType* type = FindBuildingType(buildings, sheet.Text(r, 0));
        if (type)
        {
            type->SetMoneyPerRound(sheet.Number(r, 1));
            type->SetOccupationPoints(sheet.Number(r, 2));
        }
    }
    return 0;
}

int
HvRuleTableFiles::ReadCustomUnits(Util::Array<HvUnitType>& units, const zString& path)
{
    Sheet sheet(path, UnitTitles, 7);
    if (0 != sheet.Result())
    {
        return sheet.Result();
    }
    // Overlays the units in the same way as the buildings above, with six figures per row.
    for (int r = FirstDataRow; r < sheet.NumRows(); r++)
    {
        HvUnitType* type = FindUnitType(units, sheet.Text(r, 0));
        if (type)
        {
            type->SetUnitMovePoints(sheet.Number(r, 1));
            type->SetUnitMinBattleRange(sheet.Number(r, 2));
            type->SetUnitMaxBattleRange(sheet.Number(r, 3));
            type->SetUnitStructurePoints(sheet.Number(r, 4));
            type->SetUnitMaxStructurePoints(sheet.Number(r, 5));
            type->SetBuildCosts(sheet.Number(r, 6));
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
int
HvRuleTableFiles::ReadCustomTypes(Util::Array<HvBuildingType>* buildings, Util::Array<HvUnitType>* units,
                                  const zString& folder)
{
    if (buildings)
    {
        zString path = FileOrStock(folder, "cust_buildings.xml");
        // A refused file has set no figure yet, since the columns are checked before the first
        // row, so the stock file starts from untouched types.
        if (0 != ReadCustomBuildings(*buildings, path) && !IsStock(path))
        {
            z_printf("Customisation '%s' replaced by the stock file\n", Core::QuotedText(path.Get()).Get());
            ReadCustomBuildings(*buildings, zString(StockFolder) + FileName(path));
        }
    }
    if (units)
    {
        zString path = FileOrStock(folder, "cust_units.xml");
        if (0 != ReadCustomUnits(*units, path) && !IsStock(path))
        {
            z_printf("Customisation '%s' replaced by the stock file\n", Core::QuotedText(path.Get()).Get());
            ReadCustomUnits(*units, zString(StockFolder) + FileName(path));
        }
    }
    // Returned whatever the reads gave; a failure shows only in the log.
    return 0;
}

//------------------------------------------------------------------------------
HvBuildingType*
HvRuleTableFiles::FindBuildingType(Util::Array<HvBuildingType>& list, const zString& id)
{
    // The result points into the list itself, so it must not be kept while the list is changed.
    // With duplicate names the first entry is found and later ones are never reached.
    for (int i = 0; i < list.Size(); i++)
    {
        if (list[i].GetTypeName() == id)
        {
            return &list[i];
        }
    }
    return 0;
}

HvUnitType*
HvRuleTableFiles::FindUnitType(Util::Array<HvUnitType>& list, const zString& id)
{
    for (int i = 0; i < list.Size(); i++)
    {
        if (list[i].GetTypeName() == id)
        {
            return &list[i];
        }
    }
    return 0;
}
