//------------------------------------------------------------------------------
//  hvlivemap_read.cc
//
//  The map reader. Lists inside an attribute or a row are cut at every "-"
//  with empty pieces dropped; numbers follow atoi (leading digits, 0 for
//  none), saturated to the int range. Everything is read into a scratch
//  copy first and taken over only when the whole map is sound.
//------------------------------------------------------------------------------
#include "game/managers/render/hvlivemap.h"
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include "engine/util/zstream.h"
#include "foundation/util/string.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"

namespace
{
/// atoi's reading, saturated instead of undefined beyond the int range
int
AtoI(const char* text)
{
    errno = 0;
    long v = strtol(text, 0, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return (int)v;
}

int
AtoI(const zString& s)
{
    return AtoI(s.Get());
}

/// how a column of a type table is stored in its entity
enum ColumnKind
{
    StringColumn,
    IntColumn,
    /// one int into two ids: current and full occupation points
    IntPairColumn,
};

struct Column
{
    const char* name;
    int id;
    ColumnKind kind;
};

const Column TerrainColumns[] = {
    { "Id", 0, StringColumn },
    { "TerrainId", 2, StringColumn },
    { "TerrainName", 3, StringColumn },
    { "TileBaseType", 1, IntColumn },
};

const Column BuildingColumns[] = {
    { "Id", 0, StringColumn },
    { "BuildingId", 1, StringColumn },
    { "BuildingName", 2, StringColumn },
    { "EmissiveMap", 3, StringColumn },
    { "BuildingBaseType", 4, IntColumn },
    { "Owner", 5, IntColumn },
    { "MoneyPerRound", 6, IntColumn },
    { "OccupationPoints", 7, IntPairColumn },
};

const Column UnitColumns[] = {
    { "Id", 0, StringColumn },
    { "UnitId", 1, StringColumn },
    { "UnitName", 2, StringColumn },
    { "UnitBaseType", 3, IntColumn },
    { "Owner", 4, IntColumn },
    { "State", 5, StringColumn },
    { "BuildCosts", 6, IntColumn },
    { "UnitMovePoints", 7, IntColumn },
    { "UnitMinBattleRange", 8, IntColumn },
    { "UnitMaxBattleRange", 9, IntColumn },
    { "UnitStructurePoints", 10, IntColumn },
    { "UnitMaxStructurePoints", 11, IntColumn },
};

/// the scratch copy of one map being read
class MapReader
{
public:
    MapReader(zStream& s, const HvMapInfo& header) : stream(s), info(header) {}
    ~MapReader()
    {
        for (IndexT i = 0; i < this->tiles.Size(); i++) delete this->tiles[i];
    }

    bool ReadMap();

    zStream& stream;
    HvMapInfo info;
    Util::Array<HvMapTile*> tiles;
    Util::Array<Ptr<Game::HvTerrain>> terrains;
    Util::Array<Ptr<Game::HvBuilding>> buildings;
    Util::Array<Ptr<Game::HvUnit>> units;
    /// the first refusal's line, without its line break
    zString error;
    /// a row that shifts columns is a warning (else only logged)
    bool warnShifts = true;

private:
    bool Fail(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    bool ReadPlayers();
    bool ReadDataTables();
    bool ReadTableRows(const char* table, Util::Array<zString>& rows);
    template<class ENTITY>
    bool ReadTable(const char* table, const Column* columns, int numColumns, Util::Array<Ptr<ENTITY>>& out);
    bool ReadMapElement();
    bool ReadPlacements(const char* attr, bool units);
    bool ReadBasis();
};

//------------------------------------------------------------------------------
bool
MapReader::Fail(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    Util::String text;
    text.FormatArgList(fmt, args);
    va_end(args);
    z_printf("%s", text.AsCString());
    if (this->error.IsEmpty())
    {
        this->error = text.AsCString();
        this->error.TrimRight("\n!");
    }
    return false;
}

//------------------------------------------------------------------------------
bool
MapReader::ReadMap()
{
    if (!this->stream.HasNode("/MapProtocol"))
    {
        return this->Fail("'MapProtocol' element not found in map!\n");
    }
    this->stream.SetToNode("/MapProtocol");
    if (!this->stream.HasAttr("version"))
    {
        return this->Fail("'version' attribute not found in map!\n");
    }
    this->info.version = this->stream.GetString("version");

    if (!this->stream.HasNode("List_of_players"))
    {
        return this->Fail("'List_of_players' attribute not found in map!\n");
    }
    this->stream.SetToNode("List_of_players");
    if (!this->ReadPlayers()) return false;
    this->stream.SetToParent();

    if (!this->stream.HasNode("Data_Tables"))
    {
        return this->Fail("'Data_Tables' attribute not found in map!\n");
    }
    this->stream.SetToNode("Data_Tables");
    if (!this->ReadDataTables()) return false;
    this->stream.SetToParent();

    if (!this->stream.HasNode("Map"))
    {
        return this->Fail("'Map' attribute not found in map!\n");
    }
    this->stream.SetToNode("Map");
    return this->ReadMapElement();
}

//------------------------------------------------------------------------------
/**
    Two "Player" entries "number-money-limit". The number is compared as
    text ("01", "02"); every entry sets the unit limit, so the last one's
    counts.
*/
bool
MapReader::ReadPlayers()
{
    Util::Array<zString> entries;
    if (this->stream.SetToFirstChild("Player"))
    {
        do
        {
            if (!this->stream.HasAttr("data"))
            {
                return this->Fail("'data' attribute not found in entry %d of 'List_of_players'!\n", entries.Size() + 1);
            }
            entries.Append(this->stream.GetString("data"));
        } while (this->stream.SetToNextChild());
    }
    if (2 != entries.Size())
    {
        return this->Fail("'List_of_players' holds %d 'Player' entries instead of 2!\n", entries.Size());
    }
    for (IndexT i = 0; i < entries.Size(); i++)
    {
        Util::Array<zString> parts = entries[i].Tokenize("-");
        if (parts.Size() < 3)
        {
            return this->Fail("'Player' entry '%s' has fewer than three parts!\n", Core::QuotedText(entries[i].Get()).Get());
        }
        if (parts[0] == "01")
        {
            this->info.startMoney1 = AtoI(parts[1]);
        }
        else if (parts[0] == "02")
        {
            this->info.startMoney2 = AtoI(parts[1]);
        }
        this->info.unitLimit = AtoI(parts[2]);
    }
    return true;
}

//------------------------------------------------------------------------------
bool
MapReader::ReadDataTables()
{
    static const char* const names[] = { "TableTerrain", "TableBuildings", "TableUnit" };
    for (const char* name : names)
    {
        if (!this->stream.HasNode(name))
        {
            return this->Fail("'%s' element not found in map!\n", Core::QuotedText(name).Get());
        }
    }
    this->stream.SetToNode("TableTerrain");
    if (!this->ReadTable("TableTerrain", TerrainColumns, (int)(sizeof(TerrainColumns) / sizeof(Column)), this->terrains)) return false;
    this->stream.SetToParent();
    this->stream.SetToNode("TableBuildings");
    if (!this->ReadTable("TableBuildings", BuildingColumns, (int)(sizeof(BuildingColumns) / sizeof(Column)), this->buildings)) return false;
    this->stream.SetToParent();
    this->stream.SetToNode("TableUnit");
    if (!this->ReadTable("TableUnit", UnitColumns, (int)(sizeof(UnitColumns) / sizeof(Column)), this->units)) return false;
    this->stream.SetToParent();
    return true;
}

//------------------------------------------------------------------------------
/**
    The "Value" of the table's first "Row" and of every sibling element
    after it; the stream ends on the table element.
*/
bool
MapReader::ReadTableRows(const char* table, Util::Array<zString>& rows)
{
    if (!this->stream.SetToFirstChild("Row"))
    {
        return this->Fail("'Row' element not found in '%s'!\n", Core::QuotedText(table).Get());
    }
    do
    {
        if (!this->stream.HasAttr("Value"))
        {
            this->stream.SetToParent();
            return this->Fail("'Value' attribute not found in row %d of '%s'!\n", rows.Size(), Core::QuotedText(table).Get());
        }
        rows.Append(this->stream.GetString("Value"));
    } while (this->stream.SetToNextChild());
    return true;
}

//------------------------------------------------------------------------------
/**
    Row 0 names the columns, rows 1 and 2 are not read, every later row is
    one type. A name given twice counts at its last place; a known column
    that is missing leaves the class default.
*/
template<class ENTITY>
bool
MapReader::ReadTable(const char* table, const Column* columns, int numColumns, Util::Array<Ptr<ENTITY>>& out)
{
    Util::Array<zString> rows;
    if (!this->ReadTableRows(table, rows)) return false;

    Util::Array<zString> header = rows[0].Tokenize("-");
    // the known column (or -1) at each place of the header
    Util::Array<int> columnAt;
    for (IndexT k = 0; k < header.Size(); k++) columnAt.Append(-1);
    for (int c = 0; c < numColumns; c++)
    {
        for (IndexT k = header.Size() - 1; k >= 0; k--)
        {
            if (header[k] == columns[c].name)
            {
                columnAt[k] = c;
                break;
            }
        }
    }
    for (IndexT r = 3; r < rows.Size(); r++)
    {
        Util::Array<zString> pieces = rows[r].Tokenize("-");
        if (pieces.Size() != header.Size())
        {
            zString line;
            line.Format("Row %d of '%s' has %d fields where its header has %d: its values shift columns!\n", r,
                        Core::QuotedText(table).Get(), pieces.Size(), header.Size());
            if (this->warnShifts)
            {
                z_warning("%s", line.Get());
            }
            else
            {
                z_printf("%s", line.Get());
            }
        }
        Ptr<ENTITY> entity = ENTITY::Create();
        for (IndexT k = 0; k < pieces.Size() && k < header.Size(); k++)
        {
            if (columnAt[k] < 0) continue;
            const Column& col = columns[columnAt[k]];
            switch (col.kind)
            {
                case StringColumn:
                    entity->SetString(col.id, pieces[k]);
                    break;
                case IntColumn:
                    entity->SetInt(col.id, AtoI(pieces[k]));
                    break;
                case IntPairColumn:
                    entity->SetInt(col.id, AtoI(pieces[k]));
                    entity->SetInt(col.id + 1, AtoI(pieces[k]));
                    break;
            }
        }
        out.Append(entity);
    }
    return true;
}

//------------------------------------------------------------------------------
bool
MapReader::ReadMapElement()
{
    zStream& s = this->stream;
    if (s.HasAttr("MapDescription"))
    {
        this->info.description = s.GetString("MapDescription");
    }
    else
    {
        z_printf("'MapDescription' attribute not found in map!\n");
    }

    if (!s.HasAttr("MapSize"))
    {
        return this->Fail("'MapSize' attribute not found in map!\n");
    }
    zString size = s.GetString("MapSize");
    int blank = size.FindStringIndex(" ", 0);
    if (blank < 0)
    {
        return this->Fail("'MapSize' \"%s\" has no blank between width and height!\n", Core::QuotedText(size.Get()).Get());
    }
    this->info.width = AtoI(size.ExtractRange(0, blank));
    this->info.height = AtoI(size.ExtractRange(blank, size.Length() - blank));
    if (this->info.width < 1 || this->info.width > HvLiveMap::MaxMapSide || this->info.height < 1 ||
        this->info.height > HvLiveMap::MaxMapSide)
    {
        return this->Fail("'MapSize' \"%s\" is outside 1 to %d tiles a side!\n", Core::QuotedText(size.Get()).Get(), HvLiveMap::MaxMapSide);
    }

    if (!s.HasAttr("validated"))
    {
        return this->Fail("'validated' attribute not found in map!\n");
    }
    if (!s.GetBool("validated"))
    {
        z_warning("Your map was not validated from level editor!");
    }

    if (!s.HasAttr("Tile"))
    {
        return this->Fail("'Tile' attribute not found in map!\n");
    }
    Util::Array<zString> entries = s.GetString("Tile").Tokenize("-");
    if (entries.Size() != this->info.width * this->info.height)
    {
        return this->Fail("'Tile' holds %d entries for a map of %d x %d tiles!\n", entries.Size(), this->info.width,
                          this->info.height);
    }
    this->tiles.Reserve(entries.Size());
    for (IndexT i = 0; i < entries.Size(); i++)
    {
        const zString& e = entries[i];
        HvMapTile* tile = new HvMapTile;
        tile->terrainName = e.ExtractRange(0, e.Length() - 1);
        tile->rotationCode = e.ExtractRange(e.Length() - 1, 1);
        this->tiles.Append(tile);
    }

    if (!this->ReadPlacements("Building", false)) return false;
    if (!this->ReadPlacements("Unit", true)) return false;
    return this->ReadBasis();
}

//------------------------------------------------------------------------------
/**
    Entries "<tile index><key letter><owner digit>": 12B1 puts key B of
    owner 1 on tile 12. A later entry for the same tile wins.
*/
bool
MapReader::ReadPlacements(const char* attr, bool units)
{
    if (!this->stream.HasAttr(attr))
    {
        return this->Fail("'%s' attribute not found in map!\n", Core::QuotedText(attr).Get());
    }
    Util::Array<zString> entries = this->stream.GetString(attr).Tokenize("-");
    for (IndexT i = 0; i < entries.Size(); i++)
    {
        const zString& e = entries[i];
        int len = e.Length();
        if (len < 3)
        {
            return this->Fail("'%s' entry '%s' is shorter than three characters!\n", Core::QuotedText(attr).Get(), Core::QuotedText(e.Get()).Get());
        }
        int index = AtoI(e.ExtractRange(0, len - 2));
        if (index < 0 || index >= this->tiles.Size())
        {
            return this->Fail("'%s' entry '%s' names a tile outside the map!\n", Core::QuotedText(attr).Get(), Core::QuotedText(e.Get()).Get());
        }
        zString key = e.ExtractRange(len - 2, 1);
        int owner = AtoI(e.ExtractRange(len - 1, 1));
        HvMapTile* tile = this->tiles[index];
        if (units)
        {
            if (key[0] < 'A' || key[0] > 'K')
            {
                return this->Fail("'Unit' entry '%s' has a unit letter outside A to K!\n", Core::QuotedText(e.Get()).Get());
            }
            if (owner < 1 || owner > 2)
            {
                return this->Fail("'Unit' entry '%s' has an owner other than 1 or 2!\n", Core::QuotedText(e.Get()).Get());
            }
            tile->unitName = key;
            tile->unitOwner = owner;
        }
        else
        {
            if (owner < 0 || owner > 2)
            {
                return this->Fail("'Building' entry '%s' has an owner other than 0, 1 or 2!\n", Core::QuotedText(e.Get()).Get());
            }
            tile->buildingName = key;
            tile->buildingOwner = owner;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
/// entries "<tile index>*<unit letters>": 12*ABC lets the base on tile 12 build A, B and C
bool
MapReader::ReadBasis()
{
    if (!this->stream.HasAttr("Basis"))
    {
        return this->Fail("'Basis' attribute not found in map!\n");
    }
    Util::Array<zString> entries = this->stream.GetString("Basis").Tokenize("-");
    for (IndexT i = 0; i < entries.Size(); i++)
    {
        Util::Array<zString> parts = entries[i].Tokenize("*");
        if (2 != parts.Size())
        {
            return this->Fail("'Basis' entry '%s' is not a tile index, '*' and unit letters!\n", Core::QuotedText(entries[i].Get()).Get());
        }
        int index = AtoI(parts[0]);
        if (index < 0 || index >= this->tiles.Size())
        {
            return this->Fail("'Basis' entry '%s' names a tile outside the map!\n", Core::QuotedText(entries[i].Get()).Get());
        }
        this->tiles[index]->baseUnits = parts[1];
    }
    return true;
}
} // namespace

//------------------------------------------------------------------------------
/**
    Reads the map on the stream's open document into the header, the tile
    table and the definition lists, which the caller has emptied. The
    stream reports instead of stopping while it is read.
*/
bool
HvLiveMap::ReadMap(zStream& stream, zString* why)
{
    z_assert(stream.IsOpen());
    const bool fatal = stream.GetFatalErrors();
    stream.SetFatalErrors(false);
    stream.ClearError();

    MapReader reader(stream, this->mapInfo);
    bool ok = reader.ReadMap();
    if (ok && stream.HasError())
    {
        z_printf("Map stream: %s\n", stream.GetError().Get());
        reader.error = stream.GetError();
        ok = false;
    }
    stream.ClearError();
    stream.SetFatalErrors(fatal);
    if (!ok)
    {
        if (why)
        {
            *why = reader.error;
        }
        return false;
    }

    this->mapInfo = reader.info;
    for (IndexT i = 0; i < reader.tiles.Size(); i++) this->mapTiles.Append(reader.tiles[i]);
    reader.tiles.Clear();
    for (IndexT i = 0; i < reader.terrains.Size(); i++) this->terrainDefinitions.Append(reader.terrains[i]);
    for (IndexT i = 0; i < reader.buildings.Size(); i++) this->buildingDefinitions.Append(reader.buildings[i]);
    for (IndexT i = 0; i < reader.units.Size(); i++) this->unitDefinitions.Append(reader.units[i]);
    return true;
}

//------------------------------------------------------------------------------
int
HvLiveMap::FindUnitRow(const Util::Array<Ptr<Game::HvUnit>>& units, const zString& letter, int owner)
{
    for (IndexT i = 0; i < units.Size(); i++)
    {
        if (units[i]->GetString(HvMapUnit::UnitId) == letter && units[i]->GetInt(HvMapUnit::Owner) == owner)
        {
            return i;
        }
    }
    return -1;
}

zString
HvLiveMap::FindUnitWithoutRow(const Util::Array<HvMapTile*>& tiles, const Util::Array<Ptr<Game::HvUnit>>& units,
                              bool campaign)
{
    zString why;
    for (IndexT i = 0; i < tiles.Size(); i++)
    {
        const HvMapTile* tile = tiles[i];
        if (tile->unitName == "-1")
        {
            continue;
        }
        const int owner = campaign ? tile->unitOwner : 1;
        if (-1 == FindUnitRow(units, tile->unitName, owner))
        {
            why.Format("tile %d: the map defines no unit '%s' of owner %d", (int)i,
                       Core::QuotedText(tile->unitName.Get()).Get(), owner);
            return why;
        }
    }
    return why;
}

/**
    The map manager's own road for a match's map (a stream on the text,
    the reader, the level build's checks), without touching a live map:
    the gate of a received match and a restart run it while another map
    is live.
*/
zString
HvLiveMap::CheckMatchMap(const zString& text, const LevelCheck& level, const char* subject)
{
    zStream stream;
    stream.SetFatalErrors(false);
    zString why;
    if (!stream.OpenString(text))
    {
        why.Format("%s is no XML (%s)", subject, stream.GetError().Get());
        return why;
    }
    MapReader reader(stream, HvMapInfo());
    // the check's refusal is its one line; the level build warns of it later
    reader.warnShifts = false;
    bool ok = reader.ReadMap();
    if (ok && stream.HasError())
    {
        reader.error = stream.GetError();
        ok = false;
    }
    stream.Close(true);
    if (!ok)
    {
        why.Format("%s does not read: %s", subject, reader.error.Get());
        return why;
    }
    why = level ? level(reader.tiles, reader.units) : FindUnitWithoutRow(reader.tiles, reader.units, false);
    if (why.IsValid())
    {
        why.Format("%s cannot be built: %s", subject, zString(why).Get());
    }
    return why;
}
