//------------------------------------------------------------------------------
//  hvrangegrid.cc
//------------------------------------------------------------------------------
#include "game/managers/render/hvrangegrid.h"
#include <algorithm>
#include <cstdlib>
#include "game/managers/render/hvtilemap.h"

//------------------------------------------------------------------------------
HvRangeGrid::HvRangeGrid() :
    width(0),
    height(0),
    budget(0),
    minRange(0),
    maxRange(0),
    unitColumn(0),
    unitRow(0),
    unit(0)
{
}

//------------------------------------------------------------------------------
Util::Array<unsigned char>
HvRangeGrid::Compute(int mode, HvMapUnit* u, bool option)
{
    HvTileMap* map = HvTileMap::Instance();
    this->width = map->GetMapWidth();
    this->height = map->GetMapHeight();
    this->flags.Clear();
    const int tiles = this->width * this->height;
    if (tiles > 0)
    {
        // The grid is sized and zeroed before a mode runs, since the modes take their tile count
        // from it and only some tiles get written. An unknown mode returns it all zero.
        this->flags = Util::Array<unsigned char>(tiles, 0, 0);
    }
    else
    {
        return this->flags;
    }
    switch (mode)
    {
        case MoveRange:
            this->ComputeMoveRange(u);
            break;
        case WeaponRange:
            this->ComputeWeaponRange(u);
            break;
        case AttackTargets:
            this->ComputeAttackTargets(u, option);
            break;
        default:
            break;
    }
    return this->flags;
}

//------------------------------------------------------------------------------
bool
HvRangeGrid::IsInside(int column, int row) const
{
    return (column >= 0) && (column < this->width) && (row >= 0) && (row < this->height);
}

//------------------------------------------------------------------------------
int
HvRangeGrid::GetCost(int column, int row) const
{
    if (!this->IsInside(column, row))
    {
        return Unreachable;
    }
    int c = this->costs[row * this->width + column];
    // Zero and negative costs other than the marker all become Unreachable, so callers need one
    // comparison for blocked and off-map tiles alike.
    if ((c > 0) || (HvTileMap::BoardingMarker == c))
    {
        return c;
    }
    return Unreachable;
}

//------------------------------------------------------------------------------
void
HvRangeGrid::MarkPassable(int column, int row)
{
    if (this->IsInside(column, row))
    {
        this->flags[row * this->width + column] = (Unreachable != this->GetCost(column, row)) ? 1 : 0;
    }
}

//------------------------------------------------------------------------------
/**
    Every tile at most budget steps from the unit, visited row by row and
    only where the map is, so that a huge budget costs no more than the map.
*/
void
HvRangeGrid::MarkDiamond()
{
    // A negative budget marks nothing, not even the unit's own tile.
    if (this->budget < 0)
    {
        return;
    }
    // The sums are formed in 64 bits because row plus a very large budget could overflow int;
    // after clamping to the map the result fits again.
    int r0 = (int)std::max<int64_t>(0, (int64_t)this->unitRow - this->budget);
    int r1 = (int)std::min<int64_t>(this->height - 1, (int64_t)this->unitRow + this->budget);
    for (int r = r0; r <= r1; r++)
    {
        // Steps left for columns after the row distance is paid. With a budget of 2 and the unit
        // at column 5, row 5, row 4 gets columns 4 to 6 and row 3 only column 5.
        int k = this->budget - abs(r - this->unitRow);
        int c0 = (int)std::max<int64_t>(0, (int64_t)this->unitColumn - k);
        int c1 = (int)std::min<int64_t>(this->width - 1, (int64_t)this->unitColumn + k);
        for (int c = c0; c <= c1; c++)
        {
            this->MarkPassable(c, r);
        }
    }
}

//------------------------------------------------------------------------------
/**
    All budget searches share the set-up of the first, so they walk the
    flags as they were before pruning. The unit's own tile keeps its flag.
*/
void
HvRangeGrid::PruneUnreachable()
{
    const int own = this->UnitIndex();
    const int tiles = this->flags.Size();
    bool setUp = false;
    for (int i = 0; i < tiles; i++)
    {
        if ((i == own) || (0 == this->flags[i]))
        {
            continue;
        }
        bool reachable;
        if (!setUp)
        {
            // This first call hands over the flags and costs as they stand. The searches after it
            // reuse that copy, so clearing a flag below cannot cut off a tile that is tested
            // later.
            reachable = this->pathFinder.IsReachable(own, i, this->budget, this->flags, this->costs, this->unit);
            setUp = true;
        }
        else
        {
            reachable = this->pathFinder.SearchWithinBudget(own, i);
        }
        if (!reachable)
        {
            this->flags[i] = 0;
        }
    }
}

//------------------------------------------------------------------------------
void
HvRangeGrid::SetUnit(HvMapUnit* u, bool prune)
{
    this->unit = u;
    vector3 pos = u->GetPosition();
    int index = HvTileMap::Instance()->PositionToTileIndex(pos.x, pos.y, pos.z);
    // Needs flags already sized to the map, and a unit standing on it; the column and row derived
    // next are the centre for the diamond and for FilterTargets.
    z_assert((index >= 0) && (index < this->flags.Size()));
    this->unitColumn = index % this->width;
    this->unitRow = index / this->width;
    // The diamond is an outer bound for the pruning: every step of a budget search uses at least 1
    // point, so no tile further away than the budget can be reached. It reads budget and costs,
    // which the caller must have set.
    this->MarkDiamond();
    if (prune)
    {
        this->PruneUnreachable();
    }
}

//------------------------------------------------------------------------------
void
HvRangeGrid::ComputeMoveRange(HvMapUnit* u)
{
    // Budget and costs come before SetUnit, which uses both to mark and prune.
    this->budget = u->GetInt(HvMapUnit::UnitMovePoints);
    this->costs = HvTileMap::Instance()->GetMoveCostGrid(u);
    z_assert(this->costs.Size() == this->flags.Size());
    this->SetUnit(u, true);
}

//------------------------------------------------------------------------------
/**
    The whole band from the minimum to the maximum range around every tile
    the unit can reach, not only the two rings at the bounds: a unit that
    cannot move would otherwise show holes where it can fire.
*/
void
HvRangeGrid::MarkRings(int column, int row)
{
    // An inverted or negative range marks nothing.
    if ((this->maxRange < 0) || (this->minRange > this->maxRange))
    {
        return;
    }
    int r0 = (int)std::max<int64_t>(0, (int64_t)row - this->maxRange);
    int r1 = (int)std::min<int64_t>(this->height - 1, (int64_t)row + this->maxRange);
    for (int r = r0; r <= r1; r++)
    {
        int c0 = (int)std::max<int64_t>(0, (int64_t)column - this->maxRange);
        int c1 = (int)std::min<int64_t>(this->width - 1, (int64_t)column + this->maxRange);
        for (int c = c0; c <= c1; c++)
        {
            int d = abs(c - column) + abs(r - row);
            // Distance is counted in steps, not diagonally. With a range of 2 to 3 around column
            // 5, row 5, the tile at column 6, row 5 is left out and column 7, row 5 is marked.
            // Costs are not consulted, so impassable tiles are marked as well.
            if ((d >= this->minRange) && (d <= this->maxRange))
            {
                this->flags[r * this->width + c] = 1;
            }
        }
    }
}

//------------------------------------------------------------------------------
void
HvRangeGrid::ComputeWeaponRange(HvMapUnit* u)
{
    this->ComputeMoveRange(u);
    // Keeps the move range while flags is cleared and reused for the result; the rings must be
    // drawn around the reachable tiles, not around tiles marked by earlier rings.
    Util::Array<unsigned char> reach = this->flags;
    for (int i = 0; i < this->flags.Size(); i++)
    {
        this->flags[i] = 0;
    }
    this->minRange = u->GetInt(HvMapUnit::UnitMinBattleRange);
    this->maxRange = u->GetInt(HvMapUnit::UnitMaxBattleRange);
    zString letter = u->GetString(HvMapUnit::UnitId);
    // For these two ids the result stays all zero: the move range was cleared above and is not put
    // back.
    if ((letter == "D") || (letter == "H"))
    {
        return;
    }
    const int own = this->UnitIndex();
    // The own tile can be unflagged, for instance when its cost counts as unreachable. Setting it
    // lets the unit fire from where it stands even if it cannot move.
    reach[own] = 1;
    for (int i = 0; i < reach.Size(); i++)
    {
        if (reach[i])
        {
            this->MarkRings(i % this->width, i / this->width);
        }
    }
    // Adds the move range to the band, so tiles closer than the minimum range still show when the
    // unit can walk there.
    for (int i = 0; i < reach.Size(); i++)
    {
        if (reach[i])
        {
            this->flags[i] = 1;
        }
    }
    // Has to come last, because both the rings and the move range can set the unit's own tile.
    this->flags[own] = 0;
}

//------------------------------------------------------------------------------
void
HvRangeGrid::FilterTargets(HvMapUnit* u, bool option)
{
    HvTileMap* map = HvTileMap::Instance();
    // Without the option only tiles holding a unit of another owner stay flagged; with it, empty
    // tiles and the owner's units stay too, and just the range limits apply.
    if (!option)
    {
        const int owner = u->GetInt(HvMapUnit::Owner);
        for (int i = 0; i < this->flags.Size(); i++)
        {
            if (this->flags[i])
            {
                HvMapUnit* there = map->GetUnitOnTile(i);
                if (!there || (there->GetInt(HvMapUnit::Owner) == owner))
                {
                    this->flags[i] = 0;
                }
            }
        }
    }
    this->minRange = u->GetInt(HvMapUnit::UnitMinBattleRange);
    this->maxRange = u->GetInt(HvMapUnit::UnitMaxBattleRange);
    if (this->maxRange < 0)
    {
        return;
    }
    int r0 = (int)std::max<int64_t>(0, (int64_t)this->unitRow - this->maxRange);
    int r1 = (int)std::min<int64_t>(this->height - 1, (int64_t)this->unitRow + this->maxRange);
    int c0 = (int)std::max<int64_t>(0, (int64_t)this->unitColumn - this->maxRange);
    int c1 = (int)std::min<int64_t>(this->width - 1, (int64_t)this->unitColumn + this->maxRange);
    for (int r = r0; r <= r1; r++)
    {
        for (int c = c0; c <= c1; c++)
        {
            int d = abs(c - this->unitColumn) + abs(r - this->unitRow);
            // The diamond was drawn with the maximum range, so in practice this cuts out the inner
            // part. A minimum of 2 clears the own tile and its four neighbours; a minimum above
            // the maximum clears the whole box.
            if ((d > this->maxRange) || (d < this->minRange))
            {
                this->flags[r * this->width + c] = 0;
            }
        }
    }
}

//------------------------------------------------------------------------------
/**
    Every cost is 1 here, so the diamond of radius "UnitMaxBattleRange" is
    already what a budget search would reach (each of its tiles has a
    straight-stepping path inside it); it is not pruned.
*/
void
HvRangeGrid::ComputeAttackTargets(HvMapUnit* u, bool option)
{
    // The budget serves as weapon range here, and with every cost at 1 MarkDiamond flags each tile
    // in range whatever the terrain.
    this->budget = u->GetInt(HvMapUnit::UnitMaxBattleRange);
    this->costs = Util::Array<int>(this->flags.Size(), 0, 1);
    this->SetUnit(u, false);
    // Must follow SetUnit, which supplies the flags to be thinned out and the unit's column and
    // row.
    this->FilterTargets(u, option);
}
