//------------------------------------------------------------------------------
//  hvmapmodel_tilesets.cc
//
//  Sets of tiles around a unit or a target: neighbours to step to, tiles
//  to strike from, tiles reached this move, tiles to unload onto, the
//  units next to a tile, and the ordering by turns and cover.
//------------------------------------------------------------------------------
#include "game/gamekernel/hvmapmodel.h"
#include <algorithm>
#include "game/gamekernel/hvmapmodel_order.h"
#include "game/gamekernel/hvmapmodelscratch.h"
#include "game/gamekernel/hvsession.h"

using namespace HvModelMath;

//------------------------------------------------------------------------------
/**
    The three tests a tile of a neighbour or attack set passes: free (or
    the unit's own, or any unit when not only free tiles), enterable by the
    unit's type, and reachable. Gives the path cost, or -1.
*/
static int
StepCost(const HvMapModel& m, int tile, const HvMapModel::Unit* unit, bool onlyFree)
{
    const HvMapModel::Unit* there = m.tiles[tile].unit;
    if (onlyFree && there && there != unit)
    {
        return -1;
    }
    if (-1 == m.GetTileEnterCosts(tile, unit->unitType, -1))
    {
        return -1;
    }
    return m.GetUnitMoveCosts(unit, tile);
}

//------------------------------------------------------------------------------
static void
AppendEntry(Util::Array<HvMapModel::TileEntry>& set, HvMapModel::Tile& tile, int value)
{
    HvMapModel::TileEntry e;
    e.tile = &tile;
    e.value = value;
    set.Append(e);
}

//------------------------------------------------------------------------------
Util::Array<HvMapModel::TileEntry>
HvMapModel::GetReachableNeighbours(int position, const Unit* unit, bool onlyFree) const
{
    Util::Array<TileEntry> result;
    if (0 == unit || 0 == unit->unitType)
    {
        return result;
    }
    for (int dir = 0; dir < 4; dir++)
    {
        int q = this->GetNeighbour(dir, position);
        if (-1 == q)
        {
            continue;
        }
        int cost = StepCost(*this, q, unit, onlyFree);
        if (cost >= 0)
        {
            AppendEntry(result, this->tiles[q], cost);
        }
    }
    return result;
}

//------------------------------------------------------------------------------
Util::Array<HvMapModel::TileEntry>
HvMapModel::GetAttackTiles(int targetPos, const Unit* unit, bool onlyFree) const
{
    Util::Array<TileEntry> result;
    if (0 == unit || 0 == unit->unitType || this->GetDamage(unit->position, targetPos) <= 0)
    {
        return result;
    }
    Util::Array<int> ring;
    this->CollectRing(targetPos, unit->unitType->GetUnitMinBattleRange(), unit->unitType->GetUnitMaxBattleRange(),
                      ring);
    for (int i = 0; i < ring.Size(); i++)
    {
        int cost = StepCost(*this, ring[i], unit, onlyFree);
        if (cost >= 0)
        {
            AppendEntry(result, this->tiles[ring[i]], cost);
        }
    }
    return result;
}

//------------------------------------------------------------------------------
/**
    The square of side 2R + 1 is walked column by column; offsets off the
    map are left out, which keeps the order and bounds the walk by the map
    whatever move points a type row gives.
*/
Util::Array<HvMapModel::TileEntry>
HvMapModel::GetMoveTiles(const Unit* unit) const
{
    Util::Array<TileEntry> result;
    if (0 == unit || 0 == unit->unitType || !this->IsPositionValid(unit->position) || this->width <= 0)
    {
        return result;
    }
    const int r = unit->unitType->GetUnitMovePoints();
    const int col = unit->position % this->width;
    const int row = unit->position / this->width;
    const int c0 = std::max(-r, -col);
    const int c1 = std::min(r, this->width - 1 - col);
    const int r0 = std::max(-r, -row);
    const int r1 = std::min(r, this->height - 1 - row);
    for (int dc = c0; dc <= c1; dc++)
    {
        for (int dr = r0; dr <= r1; dr++)
        {
            int t = this->GetIndex(col + dc, row + dr);
            if (-1 == t || 0 != this->tiles[t].unit)
            {
                continue;
            }
            if (1 == this->GetTurnsToReach(unit->unitType, unit->position, t, true))
            {
                AppendEntry(result, this->tiles[t], 1);
            }
        }
    }
    return result;
}

//------------------------------------------------------------------------------
Util::Array<HvMapModel::TileEntry>
HvMapModel::GetUnloadTiles(int position, const Unit* transporter) const
{
    Util::Array<TileEntry> result;
    if (0 == transporter || 0 == transporter->loadedUnit || 0 == transporter->loadedUnit->unitType ||
        !this->IsPositionValid(position) || this->width <= 0)
    {
        return result;
    }
    const HvUnitType* cargo = transporter->loadedUnit->unitType;
    const int r = cargo->GetUnitMovePoints();
    const int col = position % this->width;
    const int row = position / this->width;
    const int c0 = std::max(-r, -col);
    const int c1 = std::min(r, this->width - 1 - col);
    const int r0 = std::max(-r, -row);
    const int r1 = std::min(r, this->height - 1 - row);
    for (int dc = c0; dc <= c1; dc++)
    {
        for (int dr = r0; dr <= r1; dr++)
        {
            if (Abs(dc) + Abs(dr) > r)
            {
                continue;
            }
            int t = this->GetIndex(col + dc, row + dr);
            if (-1 == t || this->GetTileEnterCosts(t, cargo, -1) < 0 || 0 != this->tiles[t].unit)
            {
                continue;
            }
            AppendEntry(result, this->tiles[t], t);
        }
    }
    return result;
}

//------------------------------------------------------------------------------
Util::Array<HvMapModel::Unit*>
HvMapModel::GetAdjacentUnits(int position, int ownerFilter) const
{
    Util::Array<Unit*> result;
    for (int dir = 0; dir < 4; dir++)
    {
        int q = this->GetNeighbour(dir, position);
        if (-1 == q)
        {
            continue;
        }
        Unit* u = this->tiles[q].unit;
        if (0 == u)
        {
            continue;
        }
        bool pass = false;
        switch (ownerFilter)
        {
            case 0: pass = true; break;
            case 1: pass = u->owner == this->ownPlayer; break;
            case 2: pass = u->owner != this->ownPlayer; break;
            default: break;
        }
        if (pass)
        {
            result.Append(u);
        }
    }
    return result;
}

//------------------------------------------------------------------------------
/**
    A tile the unit cannot reach (and its own tile) has turns -1 and so
    comes first, as in the other orderings by turns.
*/
void
HvMapModel::SortTiles(Util::Array<TileEntry>& set, const Unit* unit) const
{
    for (int i = 0; i < set.Size(); i++)
    {
        Tile* t = set[i].tile;
        if (0 == t)
        {
            continue;
        }
        t->sortCover = this->GetCover(t->index);
        t->sortTurns = (unit && unit->unitType)
                           ? this->GetTurnsToReach(unit->unitType, unit->position, t->index, true)
                           : -1;
    }
    HvModelOrder::InsertionOrder(set, [](const TileEntry& placed, const TileEntry& e) {
        if (0 == placed.tile || 0 == e.tile)
        {
            return false;
        }
        return placed.tile->sortTurns > e.tile->sortTurns ||
               (placed.tile->sortTurns == e.tile->sortTurns && placed.tile->sortCover < e.tile->sortCover);
    });
}
