//------------------------------------------------------------------------------
//  zxmlspreadsheet.cc
//------------------------------------------------------------------------------
#include "engine/xml/zxmlspreadsheet.h"
#include "engine/util/z2tixmldocument.h"
#include "engine/util/zxmlerror.h"
#include "engine/util/zxmlfile.h"
#include "foundation/core/debug.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

//------------------------------------------------------------------------------
/**
    The integer of an attribute; false when it is missing or no integer.
*/
bool
IntAttribute(const TiXmlElement* elm, const char* name, long* value)
{
    // The value is written on success alone, so the caller's variable keeps its content otherwise.
    // strtol skips leading blanks and takes a sign: " 12 " gives 12, while "12x" and an empty text
    // give false.
    const char* s = elm->Attribute(name);
    if (0 == s)
    {
        return false;
    }
    char* end = 0;
    // strtol sets errno on overflow but does not reset it, so an old error would make a good
    // number fail.
    errno = 0;
    long v = strtol(s, &end, 10);
    if ((end == s) || (0 != errno))
    {
        return false;
    }
    while (' ' == *end || '\t' == *end || '\n' == *end || '\r' == *end)
    {
        end++;
    }
    if (*end)
    {
        return false;
    }
    *value = v;
    return true;
}

//------------------------------------------------------------------------------
/**
    Calls fn(cell, column) for the Cells of a row in order, each at the
    column the file gives it: the next one, or ss:Index - 1. A cell whose
    ss:Index is below 1 or points back has no place and is passed over.
    fn returns false to stop.
*/
template<class FN> void
ForEachCell(TiXmlElement* row, FN fn)
{
    // col is the column the next cell gets by default. Three cells of which the second has
    // ss:Index 4 go to columns 0, 3 and 4; a fourth with ss:Index 2 would need column 1, which
    // lies before 5, and is skipped without moving col.
    long col = 0;
    for (TiXmlElement* cell = row->FirstChildElement("Cell"); cell; cell = cell->NextSiblingElement("Cell"))
    {
        long index;
        if (IntAttribute(cell, "ss:Index", &index))
        {
            if ((index < 1) || (index - 1 < col))
            {
                continue;
            }
            col = index - 1;
        }
        if (!fn(cell, col))
        {
            break;
        }
        col++;
    }
}

//------------------------------------------------------------------------------
void
GatherText(const TiXmlNode* node, std::string& out)
{
    // Walks the children in document order and goes down into elements, so formatting tags vanish
    // and their texts join: a bold "ab" followed by a plain "c" gives "abc". It appends to out,
    // which the caller clears.
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
    {
        if (child->ToText())
        {
            out.append(child->Value());
        }
        else if (child->ToElement())
        {
            GatherText(child, out);
        }
    }
}

//------------------------------------------------------------------------------
/**
    The text of a cell: the text of its Data element, else the texts of a
    rich-text ss:Data joined. False when the cell holds no text.
*/
bool
CellText(const TiXmlElement* cell, std::string& out)
{
    // True does not promise a visible text: a Data element may hold an empty text node, as
    // NewStringData makes it, so callers that need content also test for empty.
    out.clear();
    const TiXmlElement* data = cell->FirstChildElement("Data");
    if (data)
    {
        const TiXmlNode* first = data->FirstChild();
        if (first && first->ToText())
        {
            out = first->Value();
            return true;
        }
    }
    const TiXmlElement* rich = cell->FirstChildElement("ss:Data");
    if (rich)
    {
        GatherText(rich, out);
        return !out.empty();
    }
    return false;
}

//------------------------------------------------------------------------------
bool
HasData(const TiXmlElement* cell)
{
    // Asks for the element, not its text: a title cell with an empty Data still counts towards the
    // table width.
    return cell->FirstChildElement("Data") || cell->FirstChildElement("ss:Data");
}

//------------------------------------------------------------------------------
TiXmlElement*
NthChild(TiXmlElement* parent, const char* name, int n)
{
    // Counts from 0 and takes a null parent, so lookups can be chained without tests in between;
    // past the last match the loop ends with null. It walks from the first child on each call, so
    // the cost grows with n.
    if (0 == parent || n < 0)
    {
        return 0;
    }
    TiXmlElement* elm = parent->FirstChildElement(name);
    for (int i = 0; elm && i < n; i++)
    {
        elm = elm->NextSiblingElement(name);
    }
    return elm;
}

//------------------------------------------------------------------------------
TiXmlElement*
NewStringData()
{
    // The element has no owner until the caller links it into a cell. SetCellText can later change
    // the empty text node in place.
    TiXmlElement* data = new TiXmlElement("Data");
    data->SetAttribute("ss:Type", "String");
    data->LinkEndChild(new TiXmlText(""));
    return data;
}

//------------------------------------------------------------------------------
/**
    The Cell element of each of the row's first cols columns, in column
    order. Columns the file leaves out get a new empty Cell at their place,
    so that later cells keep their columns.
*/
std::vector<TiXmlElement*>
RowCells(TiXmlElement* row, int cols)
{
    // Works in two passes: forwards to place the cells that exist, backwards to fill the gaps.
    // Going backwards, the element to the right of a gap is already known and serves as the place
    // to insert before.
    std::vector<TiXmlElement*> cells(cols, (TiXmlElement*)0);
    TiXmlElement* beyond = 0;
    ForEachCell(row, [&](TiXmlElement* cell, long col) {
        // The first cell past the wanted width ends the pass but is kept as an anchor, so that
        // filled columns go in front of it.
        if (col >= cols)
        {
            beyond = cell;
            return false;
        }
        cells[col] = cell;
        return true;
    });
    TiXmlNode* next = beyond;
    for (int c = cols - 1; c >= 0; c--)
    {
        if (cells[c])
        {
            next = cells[c];
            continue;
        }
        TiXmlElement fresh("Cell");
        // With cols 4 and cells at 0 and 2, column 3 is added at the end, or before the cell
        // beyond, and column 1 before the cell of column 2. TinyXML inserts a copy, so the
        // returned element has to be stored, not the local one.
        TiXmlNode* inserted = next ? row->InsertBeforeChild(next, fresh) : row->InsertEndChild(fresh);
        cells[c] = inserted->ToElement();
        next = inserted;
    }
    return cells;
}

//------------------------------------------------------------------------------
/**
    Replace a cell's value with a plain text.
*/
void
SetCellText(TiXmlElement* cell, const std::string& text)
{
    TiXmlElement* data = cell->FirstChildElement("Data");
    if (0 == data)
    {
        // The rich-text elements are taken out, and their formatting with them, before a plain
        // Data takes their place.
        while (TiXmlElement* rich = cell->FirstChildElement("ss:Data"))
        {
            cell->RemoveChild(rich);
        }
        TiXmlElement fresh("Data");
        fresh.SetAttribute("ss:Type", "String");
        TiXmlNode* first = cell->FirstChild();
        data = (first ? cell->InsertBeforeChild(first, fresh) : cell->InsertEndChild(fresh))->ToElement();
    }
    TiXmlNode* first = data->FirstChild();
    // A lone text node is changed in place. With several children, or an element first, changing
    // the first would leave the rest behind, so the content is replaced as a whole.
    if (first && first->ToText() && first == data->LastChild())
    {
        first->SetValue(text.c_str());
    }
    else
    {
        data->Clear();
        data->LinkEndChild(new TiXmlText(text.c_str()));
    }
}

//------------------------------------------------------------------------------
std::string
TrimBlanks(const char* s)
{
    // Takes off spaces alone; tabs and line breaks stay. For "  a b " b is 2 and e is 4, so three
    // characters remain. A text of blanks is caught early, because substr throws when it starts at
    // npos.
    std::string str(s);
    size_t b = str.find_first_not_of(' ');
    if (std::string::npos == b)
    {
        return std::string();
    }
    size_t e = str.find_last_not_of(' ');
    return str.substr(b, e - b + 1);
}

} // namespace

//------------------------------------------------------------------------------
zXmlCellStyle::zXmlCellStyle() :
    wrapText(1),
    fontSize(12)
{
}

//------------------------------------------------------------------------------
zXmlCellStyle::zXmlCellStyle(const zString& n, const zString& c, int wrap, int size) :
    wrapText(wrap),
    fontSize(size),
    color(c),
    name(n)
{
}

//------------------------------------------------------------------------------
zXmlTableCell::zXmlTableCell() :
    convert(true)
{
}

//------------------------------------------------------------------------------
void
zXmlTableCell::Set(const zString& t)
{
    // The conversion happens on the way in, so a later SetConversion leaves the stored text as it
    // is. SetRowByIdentifier turns the text back to UTF-8 before it compares.
    this->text = t;
    if (this->convert && this->text.IsValid())
    {
        this->text.UTF8toANSI();
    }
}

const zString& zXmlTableCell::AsString() const { return this->text; }
bool zXmlTableCell::IsEmpty() const { return this->text.IsEmpty(); }
void zXmlTableCell::SetConversion(bool b) { this->convert = b; }
bool zXmlTableCell::GetConversion() const { return this->convert; }

//------------------------------------------------------------------------------
zXmlTable::zXmlTable() :
    numRows(0),
    numCols(0)
{
}

void zXmlTable::SetName(const zString& n) { this->name = n; }
const zString& zXmlTable::GetName() const { return this->name; }
int zXmlTable::NumRows() const { return this->numRows; }
int zXmlTable::NumColumns() const { return this->numCols; }

//------------------------------------------------------------------------------
zXmlTableCell&
zXmlTable::Cell(int row, int col)
{
    // Rows lie one after another in a single array: with 4 columns, row 2 and column 1 is entry 9.
    // The column needs its own test, as column 4 would otherwise give the first cell of the next
    // row.
    z_assert((row >= 0) && (row < this->numRows) && (col >= 0) && (col < this->numCols));
    return this->cells[row * this->numCols + col];
}

//------------------------------------------------------------------------------
const zXmlTableCell&
zXmlTable::Cell(int row, int col) const
{
    z_assert((row >= 0) && (row < this->numRows) && (col >= 0) && (col < this->numCols));
    return this->cells[row * this->numCols + col];
}

//------------------------------------------------------------------------------
zXmlTableCell&
zXmlTable::Cell(int row, const zString& title)
{
    int col = this->FindColIndex(title);
    if (-1 == col)
    {
        z_error("zXmlTable::Cell: invalid column title '%s'!", Core::QuotedText(title.Get()).Get());
    }
    return this->Cell(row, col);
}

//------------------------------------------------------------------------------
int
zXmlTable::FindColIndex(const zString& title) const
{
    if (0 == this->numRows)
    {
        return -1;
    }
    for (int c = 0; c < this->numCols; c++)
    {
        // Row 0 holds the titles and fills the first numCols entries, so c is the index itself. Of
        // equal titles the leftmost wins. The comparison is with the stored text, thus after any
        // conversion to ANSI.
        if (this->cells[c].AsString() == title)
        {
            return c;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
void
zXmlTable::SetSize(int rows, int cols)
{
    z_assert((rows > 0) && (cols > 0));
    // A table never shrinks here, and new cells go to the end of the array. That keeps the cells
    // in place for the first sizing from 0 by 0 and for one more row at the same width: 3 rows of
    // 4 columns grow to 4 rows by adding 4 cells.
    z_assert(rows >= this->numRows && cols >= this->numCols);
    int add = rows * cols - this->numRows * this->numCols;
    this->cells.Reserve(rows * cols);
    zXmlTableCell empty;
    for (int i = 0; i < add; i++)
    {
        this->cells.Append(empty);
    }
    this->numRows = rows;
    this->numCols = cols;
}

//------------------------------------------------------------------------------
zXmlSpreadSheet::zXmlSpreadSheet() :
    isOpen(false),
    accessMode(Closed),
    utf8Conversion(true),
    spreadSheet(0),
    fatalErrors(true)
{
    // The names double as the ss:ID values in the document; cells refer to a style by them.
    this->cellStyles[zXmlCellStyle::Default] = zXmlCellStyle("defaultStyle", "#FFFFFF", 1, 12);
    this->cellStyles[zXmlCellStyle::DefaultModified] = zXmlCellStyle("defaultModifiedStyle", "#FFFFCC", 1, 12);
    this->cellStyles[zXmlCellStyle::Marked] = zXmlCellStyle("markedStyle", "#FF8888", 1, 12);
}

//------------------------------------------------------------------------------
zXmlSpreadSheet::~zXmlSpreadSheet()
{
    if (this->isOpen)
    {
        this->Close();
    }
}

void zXmlSpreadSheet::SetFilename(const zString& name) { this->filename = name; }
const zString& zXmlSpreadSheet::GetFilename() const { return this->filename; }
bool zXmlSpreadSheet::IsOpen() const { return this->isOpen; }
void zXmlSpreadSheet::SetFatalErrors(bool b) { this->fatalErrors = b; }
bool zXmlSpreadSheet::HasError() const { return this->error.IsValid(); }
const zString& zXmlSpreadSheet::GetError() const { return this->error; }
void zXmlSpreadSheet::ClearError() { this->error.Clear(); }
int zXmlSpreadSheet::NumTables() const { return this->tables.Size(); }
zXmlTable* zXmlSpreadSheet::GetTable(int index) const { return this->tables[index]; }
int zXmlSpreadSheet::GetRows(int tableIndex) const { return this->tables[tableIndex]->NumRows(); }
int zXmlSpreadSheet::GetCols(int tableIndex) const { return this->tables[tableIndex]->NumColumns(); }

//------------------------------------------------------------------------------
bool
zXmlSpreadSheet::Fail(const char* fmt, ...)
{
    // The result is always false, so that a failing method can record its error and return in one
    // statement. Record gets fatalErrors along with the text.
    va_list args;
    va_start(args, fmt);
    zXmlError::Record(this->fatalErrors, this->error, fmt, args);
    va_end(args);
    return false;
}

//------------------------------------------------------------------------------
bool
zXmlSpreadSheet::Open(int mode, const zString& templateName)
{
    z_assert(!this->isOpen);
    z_assert(0 == this->tables.Size());
    z_assert((Read == mode) || (Write == mode) || (ReadWrite == mode));
    // Set before anything can fail, because the failure paths call Close, which asserts it.
    this->isOpen = true;
    if (this->filename.IsEmpty())
    {
        // Without a file name the sheet is open but empty: no document is loaded and accessMode
        // stays Closed, so Save and the row methods assert. Tables can still be added in memory.
        return true;
    }

    zString file;
    if (Read == mode)
    {
        file = this->filename;
    }
    else if (Write == mode)
    {
        // Write starts from the template's content, and Save puts the result under filename
        // without the old target having been read. ReadWrite falls back to the template when the
        // target does not exist yet.
        file = templateName;
    }
    else
    {
        file = zXmlFile::Exists(this->filename) ? this->filename : templateName;
    }

    this->spreadSheet = new Z2TiXmlDocument;
    z_assert(0 != this->spreadSheet);
    bool ok = file.IsValid() && this->spreadSheet->LoadFile(file);
    if (!ok)
    {
        // the reason in the same line: the parser's, a bound's, or none read
        std::string why = "no file name";
        if (file.IsValid())
        {
            const Z2TiXmlDocument* doc = this->spreadSheet;
            // Copied into a string because Close deletes the document that owns the parser's text.
            why = !doc->Error() ? "the file is empty"
                  : (TiXmlBase::TIXML_ERROR_OPENING_FILE == doc->ErrorId()) ? "the file cannot be read"
                                                                           : doc->ErrorText();
            if (doc->Error() && doc->ErrorRow() > 0)
            {
                why = "line " + std::to_string(doc->ErrorRow()) + ", column " + std::to_string(doc->ErrorCol()) + ": " + why;
            }
        }
        // Close comes before Fail and leaves error alone, so HasError and GetError still answer
        // after the failed Open.
        this->Close();
        return this->Fail("zXmlSpreadSheet::Open() failed to open file '%s'! (%s)", Core::QuotedText(file.Get()).Get(),
                          why.c_str());
    }
    if (!this->ReadTables())
    {
        this->Close();
        return false;
    }
    this->accessMode = mode;
    if ((Write == mode) || (ReadWrite == mode))
    {
        this->AddMissingStyles();
    }
    else
    {
        // For reading, the tables hold copies of the texts, so the document can go. The methods
        // that write rows need it and assert one of the writing modes.
        delete this->spreadSheet;
        this->spreadSheet = 0;
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    One table per worksheet; see the class comment for how rows and columns
    are found.
*/
bool
zXmlSpreadSheet::ReadTables()
{
    TiXmlElement* workbook = this->spreadSheet->FirstChildElement("Workbook");
    if (0 == workbook)
    {
        return true;
    }
    for (TiXmlElement* ws = workbook->FirstChildElement("Worksheet"); ws; ws = ws->NextSiblingElement("Worksheet"))
    {
        zXmlTable* table = new zXmlTable;
        const char* name = ws->Attribute("ss:Name");
        table->SetName(zString(name ? name : ""));
        // Appended before the checks: a failing sheet is then freed by Close, and an empty one
        // keeps its place as a 0 by 0 table. A table's index thus equals its Worksheet's position,
        // which FindTableElement relies on.
        this->tables.Append(table);

        TiXmlElement* xmlTable = ws->FirstChildElement("Table");
        if (0 == xmlTable)
        {
            if (this->fatalErrors)
            {
                z_barf("xmlTable", __FILE__, __LINE__);
            }
            return this->Fail("zXmlSpreadSheet::Open(): worksheet '%s' in '%s' has no Table!",
                              Core::QuotedText(table->GetName().Get()).Get(), Core::QuotedText(this->filename.Get()).Get());
        }
        TiXmlElement* first = xmlTable->FirstChildElement("Row");
        if (0 == first)
        {
            continue;
        }

        // the title row's last cell with data gives the width
        long cols = 0;
        ForEachCell(first, [&](TiXmlElement* cell, long col) {
            if (HasData(cell))
            {
                // A later cell overwrites the earlier result, so gaps count: titles in columns 0
                // and 2 give a width of 3.
                cols = col + 1;
            }
            return true;
        });
        if (0 == cols)
        {
            continue;
        }

        // the last row holding a text ends the table
        long rows = 0;
        long rowCount = 0;
        for (TiXmlElement* row = first; row; row = row->NextSiblingElement("Row"))
        {
            rowCount++;
            bool any = false;
            std::string text;
            ForEachCell(row, [&](TiXmlElement* cell, long col) {
                if (col >= cols)
                {
                    return false;
                }
                if (CellText(cell, text) && !text.empty())
                {
                    any = true;
                    return false;
                }
                return true;
            });
            if (any)
            {
                // Blank rows between filled ones are included: texts in the first, second and
                // fourth of 6 rows give rows = 4, and the last two are left out.
                rows = rowCount;
            }
        }
        if (0 == rows)
        {
            continue;
        }
        // The limit is tested before SetSize, because a single title cell with a far ss:Index
        // could otherwise ask for a huge array.
        if ((cols > MaxCells) || (rows * cols > MaxCells))
        {
            return this->Fail("zXmlSpreadSheet::Open(): table '%s' in '%s' is too large (%ld rows, %ld columns)!",
                              Core::QuotedText(table->GetName().Get()).Get(), Core::QuotedText(this->filename.Get()).Get(), rows, cols);
        }

        table->SetSize((int)rows, (int)cols);
        int r = 0;
        std::string text;
        // r goes up with each Row element, blank ones too, so a row index in memory is also the
        // position of its Row in the document; FindRowElement and AddEmptyRow count on it.
        for (TiXmlElement* row = first; row && (r < rows); row = row->NextSiblingElement("Row"), r++)
        {
            ForEachCell(row, [&](TiXmlElement* cell, long col) {
                if (col >= cols)
                {
                    return false;
                }
                if (CellText(cell, text))
                {
                    table->Cell(r, (int)col).Set(zString(text.c_str()));
                }
                return true;
            });
        }
    }
    return true;
}

//------------------------------------------------------------------------------
void
zXmlSpreadSheet::Close()
{
    z_assert(this->isOpen);
    for (int i = 0; i < this->tables.Size(); i++)
    {
        z_assert(0 != this->tables[i]);
        delete this->tables[i];
    }
    this->tables.Clear();
    this->isOpen = false;
    this->accessMode = Closed;
    if (this->spreadSheet)
    {
        this->spreadSheet->Clear();
        delete this->spreadSheet;
        this->spreadSheet = 0;
    }
    // These row numbers belong to the document just closed and would point to wrong rows in the
    // next one.
    this->addedIdentifiers.Clear();
    this->addedRows.Clear();
}

//------------------------------------------------------------------------------
bool
zXmlSpreadSheet::Save(bool closeAfter)
{
    z_assert(this->isOpen);
    z_assert(Write == this->accessMode || ReadWrite == this->accessMode);
    z_assert(0 != this->spreadSheet);
    // Saved under filename, also when the content came from the template. With closeAfter the
    // sheet is closed even if saving failed, so a caller who wants to try again passes false.
    bool ok = this->spreadSheet->SaveFile(this->filename);
    if (closeAfter)
    {
        this->Close();
    }
    return ok;
}

//------------------------------------------------------------------------------
zXmlTable*
zXmlSpreadSheet::FindTable(const zString& name) const
{
    int index = this->FindTableIndex(name);
    return (-1 == index) ? 0 : this->tables[index];
}

//------------------------------------------------------------------------------
int
zXmlSpreadSheet::FindTableIndex(const zString& name) const
{
    z_assert(this->isOpen);
    for (int i = 0; i < this->tables.Size(); i++)
    {
        z_assert(this->tables[i]);
        if (this->tables[i]->GetName() == name)
        {
            return i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
void
zXmlSpreadSheet::AddTable(const zXmlTable* t)
{
    z_assert(t);
    // The copy belongs to the spreadsheet and is deleted in Close; the caller keeps its own table.
    this->tables.Append(new zXmlTable(*t));
}

//------------------------------------------------------------------------------
TiXmlElement*
zXmlSpreadSheet::FindTableElement(int tableIndex) const
{
    // The table index is taken as the position among the Worksheet elements. The result is null
    // when the workbook, the sheet or its Table is missing.
    TiXmlElement* workbook = this->spreadSheet->FirstChildElement("Workbook");
    TiXmlElement* ws = NthChild(workbook, "Worksheet", tableIndex);
    return ws ? ws->FirstChildElement("Table") : 0;
}

//------------------------------------------------------------------------------
TiXmlElement*
zXmlSpreadSheet::FindRowElement(int tableIndex, int rowIndex) const
{
    return NthChild(this->FindTableElement(tableIndex), "Row", rowIndex);
}

//------------------------------------------------------------------------------
void
zXmlSpreadSheet::AssertRowData(int tableIndex, const Util::Array<zString>& rowData,
                               const Util::Array<bool>& overwriteFlags) const
{
    z_assert(this->isOpen);
    z_assert(Write == this->accessMode || ReadWrite == this->accessMode);
    z_assert(tableIndex >= 0 && tableIndex < this->tables.Size());
    // One text and one flag per column; SetRow indexes both by column without further tests.
    z_assert(rowData.Size() == overwriteFlags.Size() && rowData.Size() == this->GetCols(tableIndex));
}

//------------------------------------------------------------------------------
/**
    Writes one data row of the document; the table in memory keeps what
    was read. A cell that holds a text keeps it unless its overwrite flag
    is set; an overwritten text that changes is marked.
*/
void
zXmlSpreadSheet::SetRow(int tableIndex, int rowIndex, const Util::Array<zString>& rowData,
                        const Util::Array<bool>& overwriteFlags, int styleKind)
{
    this->AssertRowData(tableIndex, rowData, overwriteFlags);
    z_assert(rowIndex > 0 && rowIndex < this->GetRows(tableIndex));
    z_assert(0 != this->spreadSheet);
    TiXmlElement* row = this->FindRowElement(tableIndex, rowIndex);
    z_assert(row);

    const char* styleName = this->GetCellStyle(styleKind).name.Get();
    const char* markedName = this->GetCellStyle(zXmlCellStyle::Marked).name.Get();
    std::vector<TiXmlElement*> cells = RowCells(row, this->GetCols(tableIndex));
    std::string old;
    for (int c = 0; c < (int)cells.size(); c++)
    {
        TiXmlElement* cell = cells[c];
        std::string value = TrimBlanks(rowData[c].Get());
        bool hasOld = CellText(cell, old) && !old.empty();
        const char* style = styleName;
        // Take an old text "10" and a new "12": without the flag "10" stays, with it "12" is
        // written and the cell is marked. An equal text or a cell that was empty is not marked.
        // The new value alone is trimmed, so an old text with outer blanks counts as changed.
        if (!hasOld || overwriteFlags[c])
        {
            if (!hasOld || (old != value))
            {
                SetCellText(cell, value);
            }
            if (hasOld && (old != value))
            {
                style = markedName;
            }
        }
        // Set in each case, so a text that is kept still takes the style of the row.
        cell->SetAttribute("ss:StyleID", style);
    }
}

//------------------------------------------------------------------------------
void
zXmlSpreadSheet::SetRowByIdentifier(int identifierIndex, const Util::Array<zString>& rowData,
                                    const Util::Array<bool>& overwriteFlags, bool appendIfMissing,
                                    int styleKind)
{
    z_assert(this->isOpen);
    z_assert(ReadWrite == this->accessMode);
    z_assert(rowData.Size() == overwriteFlags.Size() && rowData.Size() == this->GetCols());
    z_assert(identifierIndex >= 0 && identifierIndex < rowData.Size());

    const zString& identifier = rowData[identifierIndex];
    int targetTable = -1;
    int targetRow = -1;
    // row 0 holds the titles, never data
    for (int t = 0; (t < this->tables.Size()) && (-1 == targetTable); t++)
    {
        zXmlTable* table = this->tables[t];
        if (identifierIndex >= table->NumColumns())
        {
            continue;
        }
        for (int r = 1; r < table->NumRows(); r++)
        {
            zString cell = table->Cell(r, identifierIndex).AsString();
            if (this->utf8Conversion)
            {
                // Memory holds ANSI while the identifier is compared as UTF-8, so a copy is turned
                // back first; unconverted, texts with characters beyond ASCII would not match.
                cell.ANSItoUTF8();
            }
            if (cell == identifier)
            {
                // A match may lie in another table than the first; SetRow then asserts that the
                // row data fit that table's width as well.
                targetTable = t;
                targetRow = r;
                break;
            }
        }
    }
    if (-1 == targetTable)
    {
        // rows appended since Open are empty in memory
        for (int i = 0; i < this->addedIdentifiers.Size(); i++)
        {
            // SetRow writes to the document alone, so the identifier of an appended row is found
            // in this list, paired by index with addedRows.
            if (this->addedIdentifiers[i] == identifier)
            {
                targetTable = 0;
                targetRow = this->addedRows[i];
                break;
            }
        }
    }
    if ((-1 == targetTable) && appendIfMissing)
    {
        // Appended rows go to the first table. With 5 rows there, the new one gets index 5, and a
        // second call with the same identifier finds 5 in the list instead of appending again.
        this->AddEmptyRow(0);
        targetTable = 0;
        targetRow = this->GetRows(0) - 1;
        this->addedIdentifiers.Append(identifier);
        this->addedRows.Append(targetRow);
    }
    if (-1 != targetTable)
    {
        this->SetRow(targetTable, targetRow, rowData, overwriteFlags, styleKind);
    }
}

//------------------------------------------------------------------------------
void
zXmlSpreadSheet::SetOrAppendRow(int tableIndex, int rowIndex, const Util::Array<zString>& rowData,
                                const Util::Array<bool>& overwriteFlags, int styleKind)
{
    this->AssertRowData(tableIndex, rowData, overwriteFlags);
    // An index outside the data rows appends, and that includes 0 and negative ones.
    if ((rowIndex > 0) && (rowIndex < this->GetRows(tableIndex)))
    {
        this->SetRow(tableIndex, rowIndex, rowData, overwriteFlags, styleKind);
    }
    else
    {
        this->AddEmptyRow(tableIndex);
        this->SetRow(tableIndex, this->GetRows(tableIndex) - 1, rowData, overwriteFlags, styleKind);
    }
}

//------------------------------------------------------------------------------
void
zXmlSpreadSheet::AppendRow(int tableIndex, const Util::Array<zString>& rowData,
                           const Util::Array<bool>& overwriteFlags, int styleKind)
{
    this->AssertRowData(tableIndex, rowData, overwriteFlags);
    // The row count is one past the last row, which sends SetOrAppendRow down its append path.
    this->SetOrAppendRow(tableIndex, this->GetRows(tableIndex), rowData, overwriteFlags, styleKind);
}

//------------------------------------------------------------------------------
void
zXmlSpreadSheet::SetRowStyle(int tableIndex, int rowIndex, int styleKind)
{
    z_assert(this->isOpen);
    z_assert(Write == this->accessMode || ReadWrite == this->accessMode);
    z_assert(tableIndex >= 0 && tableIndex < this->tables.Size());
    z_assert(rowIndex > 0 && rowIndex < this->GetRows(tableIndex));
    z_assert(0 != this->spreadSheet);
    TiXmlElement* row = this->FindRowElement(tableIndex, rowIndex);
    z_assert(row);
    const char* styleName = this->GetCellStyle(styleKind).name.Get();
    std::vector<TiXmlElement*> cells = RowCells(row, this->GetCols(tableIndex));
    for (TiXmlElement* cell : cells)
    {
        if (0 == cell->FirstChildElement())
        {
            cell->LinkEndChild(NewStringData());
        }
        cell->SetAttribute("ss:StyleID", styleName);
    }
}

//------------------------------------------------------------------------------
/**
    The new Row goes right after the table's last row in memory, before
    any empty rows the file has after it, so that row indices and Row
    elements stay in step.
*/
void
zXmlSpreadSheet::AddEmptyRow(int tableIndex)
{
    z_assert(0 != this->spreadSheet);
    TiXmlElement* table = this->FindTableElement(tableIndex);
    z_assert(table);

    // only a count the file has is kept up to date
    long count;
    // A count that is missing, negative or no integer is left alone; the upper bound keeps count +
    // 1 inside an int.
    if (IntAttribute(table, "ss:ExpandedRowCount", &count) && (count >= 0) && (count < INT_MAX))
    {
        table->SetAttribute("ss:ExpandedRowCount", (int)(count + 1));
    }

    TiXmlElement* defaultStyle = this->FindStyle(this->cellStyles[zXmlCellStyle::Default].name);
    z_assert(0 != defaultStyle);
    const char* styleId = defaultStyle->Attribute("ss:ID");

    zXmlTable* memTable = this->tables[tableIndex];
    // Built on the stack because the insert below puts a copy into the table; the cells linked
    // here are owned by this row and go with it.
    TiXmlElement row("Row");
    for (int c = 0; c < memTable->NumColumns(); c++)
    {
        TiXmlElement* cell = new TiXmlElement("Cell");
        cell->SetAttribute("ss:StyleID", styleId ? styleId : "");
        cell->LinkEndChild(NewStringData());
        row.LinkEndChild(cell);
    }
    // The position counts from 0, so this is the first Row behind the table. With 5 rows in memory
    // and 8 in the file, the new one goes before the sixth element and becomes index 5.
    TiXmlElement* after = NthChild(table, "Row", memTable->NumRows());
    if (after)
    {
        table->InsertBeforeChild(after, row);
    }
    else
    {
        table->InsertEndChild(row);
    }
    // Comes last, since the insertion point was taken from the old row count. SetSize asserts at
    // least one column, so a 0 by 0 table cannot take a row.
    memTable->SetSize(memTable->NumRows() + 1, memTable->NumColumns());
}

//------------------------------------------------------------------------------
TiXmlElement*
zXmlSpreadSheet::FindStyle(const zString& name)
{
    z_assert(this->isOpen);
    z_assert(0 != this->spreadSheet);
    TiXmlElement* workbook = this->spreadSheet->FirstChildElement("Workbook");
    TiXmlElement* cellStyles = workbook ? workbook->FirstChildElement("Styles") : 0;
    // The writing modes need a document with Workbook and Styles; neither is created here.
    z_assert(cellStyles);
    for (TiXmlElement* style = cellStyles->FirstChildElement(); style; style = style->NextSiblingElement())
    {
        const char* id = style->Attribute("ss:ID");
        // An element without ss:ID compares as an empty name, because strcmp must not get null.
        if (0 == strcmp(id ? id : "", name.Get()))
        {
            return style;
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
void
zXmlSpreadSheet::AddStyle(const zXmlCellStyle& style)
{
    z_assert(this->isOpen);
    z_assert(0 != this->spreadSheet);
    TiXmlElement* workbook = this->spreadSheet->FirstChildElement("Workbook");
    TiXmlElement* cellStyles = workbook ? workbook->FirstChildElement("Styles") : 0;
    z_assert(cellStyles);

    TiXmlElement* elm = new TiXmlElement("Style");
    elm->SetAttribute("ss:ID", style.name.Get());
    TiXmlElement* alignment = new TiXmlElement("Alignment");
    alignment->SetAttribute("ss:Vertical", "Bottom");
    alignment->SetAttribute("ss:WrapText", (1 == style.wrapText) ? "1" : "0");
    elm->LinkEndChild(alignment);
    TiXmlElement* font = new TiXmlElement("Font");
    font->SetAttribute("x:Family", "Swiss");
    font->SetAttribute("ss:Size", style.fontSize);
    font->SetAttribute("ss:Bold", "0");
    elm->LinkEndChild(font);
    // The default style gets no fill, so its colour is not written to the document.
    if (0 != strcmp(style.name.Get(), "defaultStyle"))
    {
        TiXmlElement* interior = new TiXmlElement("Interior");
        interior->SetAttribute("ss:Color", style.color.Get());
        interior->SetAttribute("ss:Pattern", "Solid");
        elm->LinkEndChild(interior);
    }
    cellStyles->LinkEndChild(elm);
}

//------------------------------------------------------------------------------
void
zXmlSpreadSheet::AddMissingStyles()
{
    for (int kind = 0; kind < 3; kind++)
    {
        // A style the document already has under the same ID is kept, even if it looks different,
        // so a template can bring its own.
        if (0 == this->FindStyle(this->cellStyles[kind].name))
        {
            this->AddStyle(this->cellStyles[kind]);
        }
    }
}

//------------------------------------------------------------------------------
const zXmlCellStyle&
zXmlSpreadSheet::GetCellStyle(int kind) const
{
    // An unknown kind gives the default style rather than an index outside the array.
    if (zXmlCellStyle::DefaultModified == kind)
    {
        return this->cellStyles[zXmlCellStyle::DefaultModified];
    }
    if (zXmlCellStyle::Marked == kind)
    {
        return this->cellStyles[zXmlCellStyle::Marked];
    }
    return this->cellStyles[zXmlCellStyle::Default];
}
