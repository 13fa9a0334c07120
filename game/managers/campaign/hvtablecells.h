#pragma once
//------------------------------------------------------------------------------
//  hvtablecells.h
//  Reading the data cells of a workbook table, shared by the campaign and
//  free-play managers. Internal to this folder.
//------------------------------------------------------------------------------
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

namespace Managers
{
/// the cells of every data row (after the three header rows) of the
/// workbook's first sheet, row by row; false with the reason when the file
/// cannot be read or holds no data row. The reason for a table without data
/// starts with emptyPrefix.
bool ReadTableDataCells(const zString& path, Util::Array<zString>& cells, zString& error, const char* emptyPrefix = "");
} // namespace Managers
