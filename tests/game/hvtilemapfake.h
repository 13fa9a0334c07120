/*
 * Stands in for the tile map with plain vectors and a map from tile index to unit, so a test can
 * set up a position and read back what happened. Place puts a unit on a tile; the cost grid, unit
 * lookup and destruction all work from that same map. Ground and cover are row-major and share one
 * index. Calls that would change the display or remove entities are recorded in public members for
 * the test to inspect.
 */
#pragma once
//------------------------------------------------------------------------------
//  hvtilemapfake.h
//
//  A live map for the path search, range grid and combat tests: a grid of
//  ground costs (one per tile, the same for every unit), cover per tile,
//  and units standing on tiles. Its move cost grid follows the map
//  manager's rules: a tile of another owner's unit is -1, and an own "H"
//  on ground an "A" or "B" unit cannot enter is the boarding marker.
//  Tiles lie 8 units apart with tile 0 at the origin.
//------------------------------------------------------------------------------
#include <cmath>
#include <map>
#include <string>
#include <vector>
#include "game/managers/render/hvtilemap.h"

namespace HvTileMapTest
{
class FakeUnit : public HvMapUnit
{
public:
    FakeUnit(const char* letter, int owner, int movePoints = 0, int minRange = 1, int maxRange = 1,
             int points = 10, int maxPoints = 10)
    {
        // The int array has no initialiser, so it is cleared before the named slots are set; slots
        // without a constructor argument then read as 0.
        for (int& i : this->ints) i = 0;
        this->strings[UnitId] = letter;
        this->ints[Owner] = owner;
        this->ints[UnitMovePoints] = movePoints;
        this->ints[UnitMinBattleRange] = minRange;
        this->ints[UnitMaxBattleRange] = maxRange;
        this->ints[UnitStructurePoints] = points;
        this->ints[UnitMaxStructurePoints] = maxPoints;
    }
    // Ids outside the array read as 0 or "notFound", and SetInt ignores them.
    int GetInt(int id) const override { return (id >= 0 && id < 12) ? this->ints[id] : 0; }
    zString GetString(int id) const override { return (id >= 0 && id < 6) ? this->strings[id] : zString("notFound"); }
    void SetInt(int id, int value) override
    {
        if (id >= 0 && id < 12) this->ints[id] = value;
    }
    vector3 GetPosition() const override { return this->position; }
    // Only logs the points shown; the unit's stored structure points stay as they are.
    void SendUpdateHealth(int points) override { this->healthShown.push_back(points); }
    void SendGfxSetVisible(bool visible) override { this->visible = visible; }

    int ints[12];
    zString strings[6];
    vector3 position;
    std::vector<int> healthShown;
    bool visible = true;
};

class FakeBuilding : public HvMapBuilding
{
public:
    FakeBuilding(int owner, int pointsLeft)
    {
        this->ints[Owner] = owner;
        // Both counters start equal, so a new building has its full occupation points left.
        this->ints[OccupationPointsLeft] = pointsLeft;
        this->ints[OccupationPoints] = pointsLeft;
    }
    int GetInt(int id) const override { return (id >= 0 && id < 9) ? this->ints[id] : 0; }
    zString GetString(int id) const override { return "notFound"; }

    int ints[9] = {};
};

class FakeMap : public HvTileMap
{
public:
    /// rows of digits: the ground cost of each tile, '#' impassable (-1)
    explicit FakeMap(const std::vector<std::string>& rows)
    {
        this->height = (int)rows.size();
        // The first row sets the width for the whole map, so all rows must be equally long;
        // otherwise later tiles shift against their index.
        this->width = rows.empty() ? 0 : (int)rows[0].size();
        for (const std::string& r : rows)
            for (char ch : r) this->ground.push_back(ch == '#' ? -1 : ch - '0');
        this->cover.assign(this->ground.size(), 0);
    }
    FakeMap(int w, int h, int cost) : width(w), height(h), ground((size_t)w * h, cost), cover((size_t)w * h, 0) {}

    int Tile(int column, int row) const { return row * this->width + column; }
    // The map keeps the bare pointer and never deletes it, so the unit must outlive its stay here.
    // A unit already on the tile is replaced in the lookup. Placing the same unit on a second tile
    // leaves its first entry behind, so it would then be found on both.
    void Place(FakeUnit* unit, int tile)
    {
        this->units[tile] = unit;
        unit->position = this->TileIndexToPosition(tile);
    }

    int GetMapWidth() const override { return this->width; }
    int GetMapHeight() const override { return this->height; }
    Util::Array<int> GetMoveCostGrid(const HvMapUnit* unit) override
    {
        Util::Array<int> grid;
        const int owner = unit->GetInt(HvMapUnit::Owner);
        const zString letter = unit->GetString(HvMapUnit::UnitId);
        for (int i = 0; i < (int)this->ground.size(); i++)
        {
            // Starts from the bare ground cost, and own units on passable ground leave it
            // unchanged. The asking unit's own tile therefore keeps its cost too.
            int c = this->ground[i];
            auto there = this->units.find(i);
            if (there != this->units.end())
            {
                if (there->second->GetInt(HvMapUnit::Owner) != owner)
                    c = -1;
                else if (c == -1 && letter < zString("C") && there->second->GetString(HvMapUnit::UnitId) == "H")
                    c = BoardingMarker;
            }
            grid.Append(c);
        }
        return grid;
    }
    int PositionToTileIndex(float x, float y, float z) const override
    {
        // Rounds to the nearest tile centre: x = 11 gives column 1, x = 12 gives column 2.
        // Positions off the map are then clamped to the border, so x = -20 gives column 0.
        int c = (int)std::floor(x / 8.0f + 0.5f);
        int r = (int)std::floor(z / 8.0f + 0.5f);
        c = c < 0 ? 0 : (c >= this->width ? this->width - 1 : c);
        r = r < 0 ? 0 : (r >= this->height ? this->height - 1 : r);
        return r * this->width + c;
    }
    vector3 TileIndexToPosition(int index) const override
    {
        // Negative indices get the same default vector as tile 0. On a map 5 wide, tile 7 is
        // column 2, row 1, which gives x = 16 and z = 8.
        if (index <= 0) return vector3();
        return vector3((index % this->width) * 8.0f, 0.0f, (index / this->width) * 8.0f);
    }
    HvMapUnit* GetUnitOnTile(int index) override
    {
        auto there = this->units.find(index);
        return there == this->units.end() ? nullptr : there->second;
    }
    int GetTileCover(int index) override
    {
        return (index >= 0 && index < (int)this->cover.size()) ? this->cover[index] : 0;
    }
    void DestroyEntityOnTile(int kind, const vector3& position) override
    {
        int tile = this->PositionToTileIndex(position.x, position.y, position.z);
        // Only kind 1 with a unit on the tile has an effect. The tile is noted and the entry
        // erased, so later cost grids and lookups see it empty, while the unit object itself lives
        // on.
        if (kind == 1 && this->units.count(tile))
        {
            this->destroyed.push_back(tile);
            this->units.erase(tile);
        }
    }

    int width;
    int height;
    std::vector<int> ground;
    std::vector<int> cover;
    // Holds occupied tiles only; a missing key means no unit stands there.
    std::map<int, FakeUnit*> units;
    std::vector<int> destroyed;
};
} // namespace HvTileMapTest
