//------------------------------------------------------------------------------
//  hvtablecells.cc
//------------------------------------------------------------------------------
#include "game/managers/campaign/hvtablecells.h"

#include "engine/kernel/zfileserver2.h"
#include "engine/xml/zxmlspreadsheet.h"

namespace Managers
{
namespace
{
// Loads a workbook and flattens its first table into one array of strings, row by row from row
// index 3 on, so a table of exactly three rows counts as empty. With n columns, the cell at row r
// and column c lands at index (r - 3) * n + c.
const int FirstDataRow = 3;
}

bool
ReadTableDataCells(const zString& path, Util::Array<zString>& cells, zString& error, const char* emptyPrefix)
{
    zXmlSpreadSheet book;
    book.SetFatalErrors(false);
    book.SetFilename(path);
    if (!zFileServer2::Instance()->FileExists(path) || !book.Open(zXmlSpreadSheet::Read))
    {
        error.Format("the table '%s' could not be read (%s)", Core::QuotedText(path.Get()).Get(),
                     book.HasError() ? book.GetError().Get() : "no such file");
        return false;
    }
    zXmlTable* table = book.NumTables() > 0 ? book.GetTable(0) : 0;
    if (!table || table->NumRows() <= FirstDataRow)
    {
        error.Format("%sFile '%s' table 1 doesn't contain data!", emptyPrefix, Core::QuotedText(path.Get()).Get());
        return false;
    }
    // Cleared after both refusals, so a failed call leaves the caller's array as it was.
    cells.Clear();
    for (int row = FirstDataRow; row < table->NumRows(); row++)
    {
        for (int col = 0; col < table->NumColumns(); col++)
        {
            cells.Append(table->Cell(row, col).AsString());
        }
    }
    return true;
}
} // namespace Managers
