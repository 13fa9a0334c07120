//------------------------------------------------------------------------------
//  hvmap.cc
//------------------------------------------------------------------------------
#include "game/gamekernel/hvmap.h"
#include <cstdarg>
#include <cstdio>
#include "engine/util/zstream.h"
#include "game/gamekernel/hvtextfield.h"
#include "game/gamekernel/hvxmltext.h"

//------------------------------------------------------------------------------
HvMapPlayer::HvMapPlayer() :
    player(-1),
    money(-1),
    maxUnits(-1)
{
}

//------------------------------------------------------------------------------
HvMapPlayer::~HvMapPlayer()
{
}

//------------------------------------------------------------------------------
int
HvMapPlayer::Parse(const zString& text)
{
    // "02-500-20" reads as player 2, money 500 and 20 units. The dash is the separator, so a minus
    // sign cannot be part of a number.
    Util::Array<zString> parts = text.Tokenize("-");
    if (3 != parts.Size())
    {
        return 0x50000;
    }
    // The player is hexadecimal, the other two decimal. The scans are not judged one by one;
    // Validate looks at the resulting fields and its code becomes the result.
    HvXml::ScanHex(parts[0], this->player);
    HvXml::ScanDecimal(parts[1], this->money);
    HvXml::ScanDecimal(parts[2], this->maxUnits);
    return this->Validate();
}

//------------------------------------------------------------------------------
int
HvMapPlayer::Validate() const
{
    // The first failing field decides the code. Money may be 0, but the unit limit must be at
    // least 1.
    if (this->player < 0) return 0x10000;
    if (this->money < 0) return 0x30000;
    if (this->maxUnits <= 0) return 0x40000;
    return 0;
}

//------------------------------------------------------------------------------
zString
HvMapPlayer::ToString() const
{
    zString s;
    // An entry that is not valid gives an empty text.
    if (0 == this->Validate())
    {
        // Hexadecimal, to match how Parse scans the first part.
        s = HvXml::Hex2(this->player);
        s.Append("-");
        s.AppendInt(this->money);
        s.Append("-");
        s.AppendInt(this->maxUnits);
    }
    return s;
}

//------------------------------------------------------------------------------
HvMap::HvMap() :
    version(1),
    width(-1),
    height(-1)
{
}

//------------------------------------------------------------------------------
HvMap::~HvMap()
{
}

//------------------------------------------------------------------------------
namespace
{
/// one type table: three header rows (text only), then at least one
/// parsed data row; a failure's reason goes to error
template<class ROW> int
ReadTypeTable(zStream& stream, const char* root, const char* table,
              Util::Array<ROW>& headers, Util::Array<ROW>& rows, int sectionCode, zString& error)
{
    // Emptied before the first check, so a failed read does not keep the old rows; it leaves the
    // table empty or filled up to the bad row.
    headers.Clear();
    rows.Clear();
    // The stream may still stand on a row of the table read before. Going back to the root's
    // absolute path makes the relative "Data_Tables" paths below resolve.
    stream.SetToNode(root);
    if (!stream.HasNode("Data_Tables"))
    {
        error = "'Data_Tables' attribute not found in map!";
        return HvMap::MissingTable;
    }
    if (!stream.HasNode(zString("Data_Tables/") + zString(table)))
    {
        error.Format("'%s' attribute not found in map!", Core::QuotedText(table).Get());
        return HvMap::MissingTable;
    }
    stream.SetToNode(zString("Data_Tables/") + zString(table));
    // Set ahead for both exits with -1 below; more specific failures overwrite it, and success
    // clears it at the end.
    error.Format("'%s' holds fewer than four rows!", Core::QuotedText(table).Get());
    if (!stream.SetToFirstChild("Row"))
    {
        return -1;
    }
    for (int i = 0; i < 3; i++)
    {
        if (!stream.HasAttr("Value"))
        {
            error.Format("row %d of '%s' has no 'Value'!", i + 1, Core::QuotedText(table).Get());
            return HvMap::MissingTable;
        }
        ROW header;
        header.rowText = stream.GetString("Value");
        headers.Append(header);
        // This step also runs after the third header row, so a table with headers but no data row
        // fails here.
        if (!stream.SetToNextChild(""))
        {
            return -1;
        }
    }
    // The stream already stands on the fourth row, so the body runs before the first step onward.
    do
    {
        if (!stream.HasAttr("Value"))
        {
            // Rows are numbered from 1 with the headers counted: after 3 headers and 2 good data
            // rows, the failing one is row 6.
            error.Format("row %d of '%s' has no 'Value'!", headers.Size() + rows.Size() + 1, Core::QuotedText(table).Get());
            return HvMap::MissingTable;
        }
        ROW row;
        int code = row.Parse(stream.GetString("Value"));
        if (0 != code)
        {
            error.Format("row %d of '%s' does not read (code 0x%x)!", headers.Size() + rows.Size() + 1, Core::QuotedText(table).Get(),
                         code | sectionCode);
            // The section bits tell which table failed: a row code of 0x3 in "TableBuildings"
            // comes back as 0x800003.
            return code | sectionCode;
        }
        rows.Append(row);
    }
    while (stream.SetToNextChild(""));
    // Drops the message about too few rows that was set in advance; otherwise a good read would
    // leave an error text behind.
    error.Clear();
    return 0;
}

/// append one table's rows, header rows first
template<class ROW> void
WriteTypeTable(zString& out, const char* table,
               const Util::Array<ROW>& headers, const Util::Array<ROW>& rows)
{
    out.Append("            <");
    out.Append(table);
    out.Append(">\n");
    // header rows verbatim, data rows from their fields
    for (int i = 0; i < headers.Size(); i++)
    {
        out.Append("                <Row Value=\"");
        HvXml::AppendEscaped(out, headers[i].rowText);
        out.Append("\"/>\n");
    }
    for (int i = 0; i < rows.Size(); i++)
    {
        out.Append("                <Row Value=\"");
        // Printed from the current fields, so changes made through the pointers of the Find
        // methods reach the text.
        HvXml::AppendEscaped(out, rows[i].ToString());
        out.Append("\"/>\n");
    }
    out.Append("            </");
    out.Append(table);
    out.Append(">\n");
}

// The order must match the values array in HvMap::Write, which pairs names and members by index.
// ReadMapElement uses the list only to test that the attributes are present.
const char* const MapAttrs[] =
{
    "MapDescription", "MaxUnitsPerPlayer", "MapSize", "DefaultTerrain", "HasHQ1",
    "HasHQ2", "validated", "Tile", "Building", "Unit", "Basis"
};
const int NumMapAttrs = sizeof(MapAttrs) / sizeof(MapAttrs[0]);
} // namespace

//------------------------------------------------------------------------------
/**
    Read one MapProtocol element. Sections are found by name; a section
    that fails stops the read and leaves the later ones untouched.
*/
int
HvMap::Read(const zString& text, bool inSession)
{
    // Removes the message of an earlier read, which would otherwise hide the fallback text below.
    this->readError.Clear();
    zStream stream;
    stream.SetFatalErrors(false);
    int code = this->ReadElement(stream, text, inSession);
    // ReadElement returns from many places without closing the stream, so it is closed here once.
    // The test covers a document that did not open.
    if (stream.IsOpen())
    {
        stream.Close();
    }
    // Makes sure a failing code comes with some message, even if the failing step set none.
    if (0 != code && this->readError.IsEmpty())
    {
        this->readError.Format("the map does not read (code 0x%x)!", code);
    }
    return code;
}

//------------------------------------------------------------------------------
int
HvMap::Fail(int code, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    this->readError.FormatWithArgs(fmt, args);
    va_end(args);
    // Hands the code back so that callers can report and leave in one return statement.
    return code;
}

//------------------------------------------------------------------------------
int
HvMap::ReadElement(zStream& stream, const zString& text, bool inSession)
{
    if (!stream.OpenString(text))
    {
        return this->Fail(NotAMap, "the map is no XML document!");
    }
    // Inside a session the map is nested one level deeper. The path is absolute, so it can be used
    // to return to the map from wherever the stream stands.
    const char* root = inSession ? "/Session/MapProtocol" : "/MapProtocol";
    if (!stream.HasNode(root))
    {
        return this->Fail(NotAMap, "'MapProtocol' element not found in map!");
    }
    stream.SetToNode(root);
    if (!stream.HasAttr("version"))
    {
        return this->Fail(MissingVersion, "'version' attribute not found in map!");
    }
    // Scanned as hexadecimal, the form in which Write prints it.
    HvXml::ScanHex(stream.GetString("version"), this->version);

    // Needs the stream on the root element, since it looks up its list by a relative name.
    int code = this->ReadPlayers(stream);
    if (0 != code) return code;
    // The last number is the section code that is or-ed into a row's failure code.
    code = ReadTypeTable(stream, root, "TableTerrain", this->terrainHeaderRows, this->terrainTypes, 0x700000,
                         this->readError);
    if (0 != code) return code;
    code = ReadTypeTable(stream, root, "TableBuildings", this->buildingHeaderRows, this->buildingTypes, 0x800000,
                         this->readError);
    if (0 != code) return code;
    code = ReadTypeTable(stream, root, "TableUnit", this->unitHeaderRows, this->unitTypes, 0x900000,
                         this->readError);
    if (0 != code) return code;

    // The last table left the stream on one of its rows, while "Map" is looked up directly below
    // the root.
    stream.SetToNode(root);
    return this->ReadMapElement(stream);
}

//------------------------------------------------------------------------------
/**
    The player list; an empty list is read as no players, which is what
    Write produces when no entry is valid.
*/
int
HvMap::ReadPlayers(zStream& stream)
{
    this->players.Clear();
    if (!stream.HasNode("List_of_players"))
    {
        return this->Fail(MissingPlayers, "'List_of_players' attribute not found in map!");
    }
    stream.SetToNode("List_of_players");
    if (!stream.SetToFirstChild("Player"))
    {
        return 0;
    }
    do
    {
        if (!stream.HasAttr("data"))
        {
            // Each earlier entry was appended, so the count plus one is the number of the current
            // entry.
            return this->Fail(MissingPlayers, "'data' attribute not found in entry %d of 'List_of_players'!",
                              this->players.Size() + 1);
        }
        HvMapPlayer entry;
        const zString data = stream.GetString("data");
        int code = entry.Parse(data);
        if (0 != code)
        {
            // The entry's own code stays visible in the result: "02-500-0" fails with 0x40000 for
            // its unit limit and comes back as 0x640000.
            return this->Fail(code | 0x600000, "'Player' entry '%s' does not read!", Core::QuotedText(data.Get()).Get());
        }
        this->players.Append(entry);
    }
    while (stream.SetToNextChild(""));
    return 0;
}

//------------------------------------------------------------------------------
int
HvMap::ReadMapElement(zStream& stream)
{
    if (!stream.HasNode("Map"))
    {
        return this->Fail(MissingMapElement, "'Map' attribute not found in map!");
    }
    stream.SetToNode("Map");
    // All names are tested before the first member is assigned, so a missing attribute leaves the
    // old map values in place.
    for (int i = 0; i < NumMapAttrs; i++)
    {
        if (!stream.HasAttr(MapAttrs[i]))
        {
            return this->Fail(MissingMapElement, "'%s' attribute not found in map!", Core::QuotedText(MapAttrs[i]).Get());
        }
    }
    this->mapDescription = stream.GetString("MapDescription");
    this->maxUnitsPerPlayer = stream.GetString("MaxUnitsPerPlayer");
    this->mapSize = stream.GetString("MapSize");
    // "24 16" gives width 24 and height 16. The text itself is kept as well, and it is what Write
    // prints; changing width or height alone does not alter the output.
    Util::Array<zString> size = this->mapSize.Tokenize(" ");
    if (2 != size.Size())
    {
        return this->Fail(0x500000, "'MapSize' '%s' is not two numbers!", Core::QuotedText(this->mapSize.Get()).Get());
    }
    // Stored before the range test, so a refused width stays in the member after the failure. Both
    // 0 and 32 are accepted.
    this->width = HvText::ReadDecimal(size[0].Get());
    if (this->width < 0 || this->width > 32)
    {
        return this->Fail(0x700000, "'MapSize' width %d is outside 0 to 32!", this->width);
    }
    this->height = HvText::ReadDecimal(size[1].Get());
    if (this->height < 0 || this->height > 32)
    {
        return this->Fail(0x700000, "'MapSize' height %d is outside 0 to 32!", this->height);
    }
    // These attributes are kept as plain text without a look at their content, and Write puts them
    // back the same way.
    this->defaultTerrain = stream.GetString("DefaultTerrain");
    this->hasHQ1 = stream.GetString("HasHQ1");
    this->hasHQ2 = stream.GetString("HasHQ2");
    this->validated = stream.GetString("validated");
    this->tile = stream.GetString("Tile");
    this->building = stream.GetString("Building");
    this->unit = stream.GetString("Unit");
    this->basis = stream.GetString("Basis");
    return 0;
}

//------------------------------------------------------------------------------
/**
    Every value is escaped, so any text reads back as it was. A player
    entry that is not valid has no readable text and is left out.
*/
zString
HvMap::Write() const
{
    zString out;
    out.Append("    <MapProtocol version=\"");
    out.Append(HvXml::Hex2(this->version));
    out.Append("\">\n        <List_of_players>\n");
    for (int i = 0; i < this->players.Size(); i++)
    {
        if (0 == this->players[i].Validate())
        {
            out.Append("            <Player data=\"");
            // Not escaped: a valid entry's text is made of digits and dashes.
            out.Append(this->players[i].ToString());
            out.Append("\"/>\n");
        }
    }
    out.Append("        </List_of_players>\n        <Data_Tables>\n");
    WriteTypeTable(out, "TableTerrain", this->terrainHeaderRows, this->terrainTypes);
    WriteTypeTable(out, "TableBuildings", this->buildingHeaderRows, this->buildingTypes);
    WriteTypeTable(out, "TableUnit", this->unitHeaderRows, this->unitTypes);
    out.Append("        </Data_Tables>\n        <Map");
    // One pointer for each name in MapAttrs, in the same order: index 2 pairs "MapSize" with
    // mapSize.
    const zString* values[] =
    {
        &this->mapDescription, &this->maxUnitsPerPlayer, &this->mapSize, &this->defaultTerrain,
        &this->hasHQ1, &this->hasHQ2, &this->validated, &this->tile, &this->building,
        &this->unit, &this->basis
    };
    // The bound comes from the name list, so a name added there without a pointer here would read
    // past the end of values.
    for (int i = 0; i < NumMapAttrs; i++)
    {
        out.Append(" ");
        out.Append(MapAttrs[i]);
        out.Append("=\"");
        HvXml::AppendEscaped(out, *values[i]);
        out.Append("\"");
    }
    out.Append(" />\n    </MapProtocol>\n");
    return out;
}

//------------------------------------------------------------------------------
HvTileType*
HvMap::FindTileType(const zString& id)
{
    // The first match in stored order wins. The result points into the map's own array, so changes
    // go straight into the map, and the pointer must not be kept across a Read, which clears the
    // rows.
    for (int i = 0; i < this->terrainTypes.Size(); i++)
    {
        if (this->terrainTypes[i].GetId() == id)
        {
            return &this->terrainTypes[i];
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
HvBuildingType*
HvMap::FindBuildingType(const zString& id)
{
    for (int i = 0; i < this->buildingTypes.Size(); i++)
    {
        if (this->buildingTypes[i].GetId() == id)
        {
            return &this->buildingTypes[i];
        }
    }
    // An unknown id gives a null pointer, so callers must test the result.
    return 0;
}

//------------------------------------------------------------------------------
HvUnitType*
HvMap::FindUnitType(const zString& unitId, int owner)
{
    for (int i = 0; i < this->unitTypes.Size(); i++)
    {
        // Unit types are keyed by id and owner together, so the same unit id can have a separate
        // row for each owner; an id match under another owner is passed over.
        if (this->unitTypes[i].GetUnitId() == unitId && this->unitTypes[i].GetOwner() == owner)
        {
            return &this->unitTypes[i];
        }
    }
    return 0;
}
