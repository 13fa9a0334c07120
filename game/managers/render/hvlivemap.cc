//------------------------------------------------------------------------------
//  hvlivemap.cc
//
//  The tile table, tile positions and the rule queries on tiles.
//------------------------------------------------------------------------------
#include "game/managers/render/hvlivemap.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/gamekernel/hvcovermovetable.h"
#include "game/messages/hvmessages.h"

//------------------------------------------------------------------------------
HvMapTile::HvMapTile() :
    buildingName("-1"),
    buildingOwner(0),
    unitName("-1"),
    unitOwner(0)
{
    // The four entries exist from the start, so a side can be read or set by index before level
    // building has run.
    for (int i = 0; i < 4; i++) this->openSides.Append(false);
}

HvMapTile::~HvMapTile()
{
}

//------------------------------------------------------------------------------
HvLiveMap::HvLiveMap() :
    originX(0.0f),
    originZ(0.0f)
{
}

HvLiveMap::~HvLiveMap()
{
    // The tile table holds plain pointers that this class owns, so they must be deleted here.
    this->ClearMapData();
}

//------------------------------------------------------------------------------
void
HvLiveMap::ClearMapData()
{
    // This resets the map file's path as well, so a path set before this call is lost. The terrain
    // costs and the origin are left as they are.
    this->mapInfo = HvMapInfo();
    // Clear would only drop the pointers, so each record is deleted first. Pointers handed out
    // earlier by GetTile are invalid from here on.
    for (IndexT i = 0; i < this->mapTiles.Size(); i++) delete this->mapTiles[i];
    this->mapTiles.Clear();
    this->terrainDefinitions.Clear();
    this->buildingDefinitions.Clear();
    this->unitDefinitions.Clear();
    this->moveRangeMarks.Clear();
}

//------------------------------------------------------------------------------
HvMapTile*
HvLiveMap::GetTile(int index) const
{
    // The rule queries and unit methods below lean on this range test: they pass any index and
    // only check for null.
    return (index >= 0 && index < this->mapTiles.Size()) ? this->mapTiles[index] : 0;
}

//------------------------------------------------------------------------------
void
HvLiveMap::SetOrigin(float x, float z)
{
    this->originX = x;
    this->originZ = z;
}

//------------------------------------------------------------------------------
float
HvLiveMap::OriginFor(int tiles)
{
    // The result depends on parity: 10 tiles give -40 + 5 = -35, 11 tiles give -44.
    float origin = -((float)tiles * TileSize) / 2.0f;
    return (0 == tiles % 2) ? origin + 5.0f : origin;
}

//------------------------------------------------------------------------------
vector3
HvLiveMap::TileIndexToPosition(int index) const
{
    int column = 0;
    int row = 0;
    const int width = this->mapInfo.width;
    // The width test prevents a division by zero on an empty map. There is no upper limit, so an
    // index past the table gives a position off the map. With width 20, index 45 is row 2, column
    // 5, which lies 40 along x and 16 along z from the origin.
    if (index > 0 && width > 0)
    {
        row = index / width;
        column = index % width;
    }
    return vector3((float)column * TileSize + this->originX, 0.0f, (float)row * TileSize + this->originZ);
}

//------------------------------------------------------------------------------
/**
    A tile is picked within half a tile of its centre, so the tile drawn
    under the mouse is the one picked. Positions before the first tile or
    beyond the last clamp to the border.
*/
int
HvLiveMap::PositionToTileIndex(float x, float y, float z) const
{
    const int width = this->mapInfo.width;
    const int height = this->mapInfo.height;
    // Without this, a count of 0 would clamp to column or row -1. The 0 returned is no proof of a
    // tile, so callers still need GetTile's null check.
    if (width <= 0 || height <= 0)
    {
        return 0;
    }
    auto cell = [](float pos, float edge, int count) -> int {
        // Written as a negation so that NaN, which fails every comparison, also lands on 0.
        if (!(pos >= edge)) return 0;
        float steps = (pos - edge) / TileSize;
        // Compared as float before the cast, because converting a float too large for int is
        // undefined.
        if (steps >= (float)count) return count - 1;
        return (int)steps;
    };
    const float half = TileSize / 2.0f;
    // With originX -35 the edge is -39, so x = -30 gives 9 / 8 = 1.125 and column 1, whose centre
    // is -27. The height y plays no part.
    int column = cell(x, this->originX - half, width);
    int row = cell(z, this->originZ - half, height);
    return row * width + column;
}

//------------------------------------------------------------------------------
void
HvLiveMap::SetCoverAndMoveTable(const HvCoverAndMoveTable& table)
{
    Util::Array<HvTerrainCosts> costs;
    for (int i = 0; i < table.GetNumRows(); i++)
    {
        HvCoverAndMoveEntry row = table.GetRow(i);
        HvTerrainCosts c;
        c.name = row.name;
        c.cover = row.cover;
        c.infantryCost = row.costsInfantry;
        c.helicopterCost = row.costsHelicopter;
        c.tankCost = row.costsTanks;
        c.repair = row.repair;
        costs.Append(c);
    }
    this->SetTerrainCosts(costs);
}

//------------------------------------------------------------------------------
void
HvLiveMap::SetTerrainCosts(const Util::Array<HvTerrainCosts>& costs)
{
    // The list and its index must change together, since the index stores positions in this list.
    // Later entries of a repeated name stay in the list, but lookups by name never reach them.
    this->terrainCosts = costs;
    this->costIndex.Clear();
    for (IndexT i = 0; i < costs.Size(); i++)
    {
        // the first entry of a name answers for it
        if (!this->costIndex.Contains(costs[i].name))
        {
            this->costIndex.Add(costs[i].name, i);
        }
    }
}

//------------------------------------------------------------------------------
const HvTerrainCosts*
HvLiveMap::FindCosts(const zString& name) const
{
    // Two steps: the dictionary position gives the stored value, and that value is the position in
    // terrainCosts. The pointer returned holds only until the costs are set again.
    IndexT i = this->costIndex.FindIndex(name);
    return (InvalidIndex == i) ? 0 : &this->terrainCosts[this->costIndex.ValueAtIndex(i)];
}

//------------------------------------------------------------------------------
int
HvLiveMap::GetTileCover(int index)
{
    HvMapTile* tile = this->GetTile(index);
    if (0 == tile) return 0;
    zString key;
    // A building hides the terrain below it completely: if its name is missing from the cost table
    // the cover is 0, not the terrain's.
    if (tile->building.isvalid())
    {
        key = tile->building->GetString(2);
    }
    else if (tile->terrain.isvalid())
    {
        key = tile->terrain->GetString(3);
    }
    else
    {
        return 0;
    }
    const HvTerrainCosts* c = this->FindCosts(key);
    return c ? c->cover : 0;
}

//------------------------------------------------------------------------------
int
HvLiveMap::GetTerrainRepair(const zString& name) const
{
    const HvTerrainCosts* c = this->FindCosts(name);
    return c ? c->repair : 0;
}

//------------------------------------------------------------------------------
int
HvLiveMap::GetTerrainMoveCost(const zString& name, int moveClass) const
{
    const HvTerrainCosts* c = this->FindCosts(name);
    // An unknown name yields -1, the same value the cost grid uses for a closed tile, so such
    // ground cannot be entered.
    if (0 == c) return -1;
    if (1 == moveClass) return c->infantryCost;
    if (4 == moveClass) return c->helicopterCost;
    return c->tankCost;
}

//------------------------------------------------------------------------------
int
HvLiveMap::GetTerrainMoveCostForUnit(const zString& name, const zString& letter) const
{
    const HvTerrainCosts* c = this->FindCosts(name);
    if (0 == c) return -1;
    if (letter == "A" || letter == "B") return c->infantryCost;
    if (letter == "G" || letter == "H") return c->helicopterCost;
    return c->tankCost;
}

//------------------------------------------------------------------------------
Util::Array<int>
HvLiveMap::GetMoveCostGrid(Game::HvUnit* unit)
{
    z_assert(0 != unit);
    // Integer 3 of the unit serves as move class, integer 4 as owner and string 1 as letter. The
    // other overload takes the same three through HvMapUnit, so both apply one set of rules.
    return this->MoveCostGrid(unit->GetInt(3), unit->GetInt(4), unit->GetString(1));
}

//------------------------------------------------------------------------------
Util::Array<int>
HvLiveMap::GetMoveCostGrid(const HvMapUnit* unit)
{
    z_assert(0 != unit);
    return this->MoveCostGrid(unit->GetInt(HvMapUnit::UnitBaseType), unit->GetInt(HvMapUnit::Owner),
                              unit->GetString(HvMapUnit::UnitId));
}

//------------------------------------------------------------------------------
/**
    Tiles of another owner's unit are closed; otherwise the building's
    cost, else the terrain's. An own "H" on ground an infantry unit cannot
    enter is the boarding marker. While a move range is shown, tiles
    outside it are closed too.
*/
Util::Array<int>
HvLiveMap::MoveCostGrid(int moveClass, int owner, const zString& letter)
{
    // This is a text comparison: "A" and "B" sort before "C" and count as infantry, "H" does not.
    const bool infantry = letter < zString("C");
    Util::Array<int> grid;
    grid.Reserve(this->mapTiles.Size());
    // One entry is appended per tile in table order, so a grid index is also a tile index.
    for (IndexT i = 0; i < this->mapTiles.Size(); i++)
    {
        const HvMapTile* tile = this->mapTiles[i];
        int cost = -1;
        // Tested first, so another owner's unit closes the tile whatever it stands on. Own units
        // do not close a tile; it keeps its normal cost.
        if (tile->unit.isvalid() && tile->unit->GetInt(4) != owner)
        {
            cost = -1;
        }
        else if (tile->building.isvalid())
        {
            cost = this->GetTerrainMoveCost(tile->building->GetString(2), moveClass);
        }
        else if (tile->terrain.isvalid())
        {
            cost = this->GetTerrainMoveCost(tile->terrain->GetString(3), moveClass);
            // Another owner's unit was ruled out above, so this "H" is the mover's own. The marker
            // replaces only a -1: where infantry can enter anyway the normal cost stays, and
            // building tiles never get it.
            if (-1 == cost && tile->unit.isvalid() && infantry && tile->unit->GetString(1) == "H")
            {
                cost = BoardingMarker;
            }
        }
        grid.Append(cost);
    }
    // Runs last, so it also closes boarding markers outside the range. No marks at all means no
    // limit.
    if (!this->moveRangeMarks.IsEmpty())
    {
        for (IndexT i = 0; i < grid.Size(); i++)
        {
            // The size test must come before the element access. Tiles beyond a shorter mark list
            // count as outside the range.
            if (i >= this->moveRangeMarks.Size() || !this->moveRangeMarks[i])
            {
                grid[i] = -1;
            }
        }
    }
    return grid;
}

//------------------------------------------------------------------------------
Game::HvUnit*
HvLiveMap::GetUnitOnTile(int index)
{
    HvMapTile* tile = this->GetTile(index);
    // The pointer is borrowed from the tile's reference. A caller that needs the unit after it
    // leaves the tile must hold its own Ptr.
    return (tile && tile->unit.isvalid()) ? tile->unit.get_unsafe() : 0;
}

Game::HvBuilding*
HvLiveMap::GetBuildingOnTile(int index)
{
    HvMapTile* tile = this->GetTile(index);
    return (tile && tile->building.isvalid()) ? tile->building.get_unsafe() : 0;
}

//------------------------------------------------------------------------------
void
HvLiveMap::RemoveUnitFromTile(int index)
{
    HvMapTile* tile = this->GetTile(index);
    if (0 == tile) return;
    // Reference, name and owner change together, because some readers go by the name "-1" and
    // others by the reference. Dropping the reference may release the unit if nobody else holds
    // it.
    tile->unit = 0;
    tile->unitName = "-1";
    tile->unitOwner = 0;
}

void
HvLiveMap::PutUnitOnTile(int index, Game::HvUnit* unit)
{
    HvMapTile* tile = this->GetTile(index);
    if (0 == tile) return;
    if (0 == unit)
    {
        this->RemoveUnitFromTile(index);
        return;
    }
    // Only this tile is written. A unit that moves must also be removed from its old tile, or the
    // table lists it twice; a unit already here is replaced without being told.
    tile->unit = unit;
    tile->unitName = unit->GetString(HvMapUnit::UnitId);
    tile->unitOwner = unit->GetInt(HvMapUnit::Owner);
}

//------------------------------------------------------------------------------
/**
    Kind 1: the unit on the tile at the position is told it is gone (its
    marker and overhead labels go), leaves the tile table and frees the
    building it stood on, ending its owner's occupation there. The entity
    itself stays alive for the caller.
*/
void
HvLiveMap::DestroyEntityOnTile(int kind, const vector3& position)
{
    if (2 == kind)
    {
        z_error("Calling error! Buildings can not be destroyed!");
    }
    if (1 != kind) return;
    // The position is clamped, so one outside the map addresses a border tile, and a unit there is
    // the one removed.
    const int index = this->PositionToTileIndex(position.x, position.y, position.z);
    HvMapTile* tile = this->GetTile(index);
    if (0 == tile || !tile->unit.isvalid()) return;

    // This reference keeps the unit alive while the tile gives up its own below.
    Ptr<Game::HvUnit> unit = tile->unit;
    const int owner = unit->GetInt(4);
    // The hook and both messages run while the tile still holds the unit, so their handlers can
    // still find it in the table.
    this->OnUnitDestroyed(unit.get_unsafe());
    Ptr<Message::ShowUnitMarker> marker = Message::ShowUnitMarker::Create();
    marker->show = false;
    unit->GetDispatcher()->HandleMessage(marker.get_unsafe());
    Ptr<Message::KillOverheadLabel> kill = Message::KillOverheadLabel::Create();
    unit->GetDispatcher()->HandleMessage(kill.get_unsafe());
    this->RemoveUnitFromTile(index);
    if (tile->building.isvalid())
    {
        // Done for any building under the unit, whereas the occupation is cancelled only if the
        // building's integer 5 equals the unit's owner.
        tile->building->SetFinished(false);
        if (tile->building->GetInt(5) == owner)
        {
            this->CancelOccupation(owner, index);
        }
    }
    // Reached only after a unit was really removed; the early returns above leave the minimap
    // alone.
    this->RefreshMinimap();
}
