#pragma once
//------------------------------------------------------------------------------
/**
    @class zXmlSpreadSheet

    Reader and writer of workbook files in the office XML spreadsheet format
    (Workbook / Worksheet / Table / Row / Cell / Data). Each worksheet is read
    into a zXmlTable of texts; row 0 holds the column titles. In Write and
    ReadWrite mode the parsed document is kept and changed row by row before
    Save writes it back.

    Reading accepts what spreadsheet programs save: cells they leave out
    (ss:Index skips, cells without Data) leave their columns empty, and a
    row whose first cell is empty does not end the table; the table ends
    with its last row that holds a text. Column titles may skip columns as
    well; the title row's last cell with Data gives the width.

    Errors. By default a file that cannot be loaded or parsed, and a
    worksheet without Table, stop the program, as the program's own tables
    are expected to be sound. A reader of outside input calls
    SetFatalErrors(false) before Open: then Open returns false, stays
    closed and GetError() tells why. zXmlTable::Cell with a title that no
    column has is fatal in any mode; readers of outside input test
    zXmlTable::FindColIndex first.

    Cell texts are converted from UTF-8 to the ANSI code page when read;
    row data given to the writing calls is UTF-8.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

class Z2TiXmlDocument;
class TiXmlElement;

//------------------------------------------------------------------------------
class zXmlCellStyle
{
public:
    enum Kind
    {
        Default = 0,
        DefaultModified = 1,
        Marked = 2,
    };

    zXmlCellStyle();
    zXmlCellStyle(const zString& name, const zString& color, int wrapText, int fontSize);

    int wrapText;
    int fontSize;
    zString color;
    zString name;
};

//------------------------------------------------------------------------------
class zXmlTableCell
{
public:
    zXmlTableCell();
    /// set the text; converted from UTF-8 to ANSI when the conversion flag is on
    void Set(const zString& text);
    const zString& AsString() const;
    bool IsEmpty() const;
    void SetConversion(bool b);
    bool GetConversion() const;

private:
    zString text;
    bool convert;
};

//------------------------------------------------------------------------------
class zXmlTable
{
public:
    zXmlTable();

    void SetName(const zString& n);
    const zString& GetName() const;
    int NumRows() const;
    int NumColumns() const;
    /// the cell by row and column index
    zXmlTableCell& Cell(int row, int col);
    const zXmlTableCell& Cell(int row, int col) const;
    /// the cell of the row in the column with that title; fatal when there is none
    zXmlTableCell& Cell(int row, const zString& title);
    /// the first column whose row-0 text equals the title, or -1
    int FindColIndex(const zString& title) const;
    /// grow to rows x cols; new cells are empty
    void SetSize(int rows, int cols);

private:
    zString name;
    int numRows;
    int numCols;
    Util::Array<zXmlTableCell> cells;
};

//------------------------------------------------------------------------------
class zXmlSpreadSheet
{
public:
    enum AccessMode
    {
        Closed = 0,
        Read = 1,
        Write = 2,
        ReadWrite = 3,
    };
    /// at most this many cells in one table
    static const int MaxCells = 1 << 21;

    zXmlSpreadSheet();
    ~zXmlSpreadSheet();

    void SetFilename(const zString& name);
    const zString& GetFilename() const;
    /// Read: the file; Write: the template; ReadWrite: the file when it exists, else the template
    bool Open(int accessMode, const zString& templateName = zString());
    void Close();
    bool IsOpen() const;
    /// write the document to the file name, closing afterwards when asked
    bool Save(bool closeAfter);

    /// false: Open reports failures through its result and GetError
    void SetFatalErrors(bool b);
    bool HasError() const;
    const zString& GetError() const;
    void ClearError();

    int NumTables() const;
    zXmlTable* GetTable(int index) const;
    zXmlTable* FindTable(const zString& name) const;
    int FindTableIndex(const zString& name) const;
    void AddTable(const zXmlTable* t);
    int GetRows(int tableIndex) const;
    int GetCols(int tableIndex = 0) const;

    void SetRow(int tableIndex, int rowIndex, const Util::Array<zString>& rowData,
                const Util::Array<bool>& overwriteFlags, int styleKind);
    void SetRowByIdentifier(int identifierIndex, const Util::Array<zString>& rowData,
                            const Util::Array<bool>& overwriteFlags, bool appendIfMissing, int styleKind);
    void SetOrAppendRow(int tableIndex, int rowIndex, const Util::Array<zString>& rowData,
                        const Util::Array<bool>& overwriteFlags, int styleKind);
    void AppendRow(int tableIndex, const Util::Array<zString>& rowData,
                   const Util::Array<bool>& overwriteFlags, int styleKind);
    void SetRowStyle(int tableIndex, int rowIndex, int styleKind);
    void AddEmptyRow(int tableIndex);

    TiXmlElement* FindStyle(const zString& name);
    void AddStyle(const zXmlCellStyle& style);
    void AddMissingStyles();
    const zXmlCellStyle& GetCellStyle(int kind) const;

private:
    bool Fail(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    bool ReadTables();
    TiXmlElement* FindTableElement(int tableIndex) const;
    TiXmlElement* FindRowElement(int tableIndex, int rowIndex) const;
    void AssertRowData(int tableIndex, const Util::Array<zString>& rowData,
                       const Util::Array<bool>& overwriteFlags) const;

    zString filename;
    bool isOpen;
    int accessMode;
    Util::Array<zXmlTable*> tables;
    Util::Array<zString> addedIdentifiers;
    /// the row in table 0 each added identifier went to
    Util::Array<int> addedRows;
    zXmlCellStyle cellStyles[3];
    bool utf8Conversion;
    Z2TiXmlDocument* spreadSheet;
    bool fatalErrors;
    zString error;
};
