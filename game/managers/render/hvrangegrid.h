#pragma once
//------------------------------------------------------------------------------
/**
    @class HvRangeGrid

    For one unit on the live map, one flag per tile: the tiles it can reach
    this turn (mode 0), the tiles its weapons cover from there (mode 1), or
    the tiles it can attack now (mode 2). The grid overlay colours the
    flags, the command checks test goals against them. Every computation
    starts from scratch.

    Costs are read as HvTileMap gives them; 9999 means unreachable, so a
    stored cost of exactly 9999 is impassable too. Tiles off the map are
    never flagged.
*/
#include "foundation/util/array.h"
#include "game/managers/render/hvpathfinder.h"

class HvMapUnit;

class HvRangeGrid
{
public:
    enum Mode
    {
        MoveRange = 0,
        WeaponRange = 1,
        AttackTargets = 2,
    };
    /// the cost of a tile that cannot be entered
    enum { Unreachable = 9999 };

    HvRangeGrid();

    /// one flag per tile (1 in range); any other mode gives all zeros; the
    /// option is mode 2's: true every tile in weapon range, false only
    /// tiles holding a unit of another owner
    Util::Array<unsigned char> Compute(int mode, HvMapUnit* unit, bool option);

private:
    void ComputeMoveRange(HvMapUnit* unit);
    void ComputeWeaponRange(HvMapUnit* unit);
    void ComputeAttackTargets(HvMapUnit* unit, bool option);
    /// store the unit and its tile, then mark the diamond and, when asked, prune it
    void SetUnit(HvMapUnit* unit, bool prune);
    /// flag the passable tiles within budget steps of the unit
    void MarkDiamond();
    void MarkPassable(int column, int row);
    int GetCost(int column, int row) const;
    bool IsInside(int column, int row) const;
    /// clear the flagged tiles that no budget search reaches
    void PruneUnreachable();
    /// flag the tiles from minRange to maxRange steps around the tile
    void MarkRings(int column, int row);
    void FilterTargets(HvMapUnit* unit, bool option);
    int UnitIndex() const { return this->unitRow * this->width + this->unitColumn; }

    int width;
    int height;
    int budget;
    int minRange;
    int maxRange;
    int unitColumn;
    int unitRow;
    Util::Array<int> costs;
    Util::Array<unsigned char> flags;
    /// the unit of the last computation; not owned
    HvMapUnit* unit;
    /// for pruning; its set-up is made anew by every computation
    HvPathFinder pathFinder;
};
