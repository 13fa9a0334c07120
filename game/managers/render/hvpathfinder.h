#pragma once
//------------------------------------------------------------------------------
/**
    @class HvPathFinder

    The tile path a unit walks, and whether a tile lies within a move
    budget. Both are A* searches over the map's square tiles with four
    neighbours and the Manhattan distance as heuristic.

    FindPath pays 30 times the entering cost per step plus a turn penalty
    that grows by 4 with every change of direction and is paid again on
    every later step, so that of two equally priced paths the one that
    turns later wins. The budget search pays the plain entering costs; a
    boarding-marker tile uses up the rest of the budget, so it can only be
    the last step.

    Neighbours are tried towards the goal first (columns, then rows), then
    away from it. The open list is kept by InsertSorted's bisection, which
    places a node of equal key directly behind the node it was compared
    with, and nodes leave it from the front: this order decides between
    paths of equal cost, so it is kept exactly. An existing node at a tile
    survives a new one only when it is strictly cheaper. The goal is taken
    as soon as a node next to it is expanded, so on uneven ground a path
    may cost more than the cheapest one; units walk exactly these paths.

    Each tile holds at most one node, so nodes are kept by tile and the
    lists hold tile indexes, found by lookup instead of linear scans: the
    open list is a sorted gap buffer, the closed list marks removed nodes
    instead of moving the others.
*/
#include <cstdint>
#include <vector>
#include "foundation/util/array.h"

class HvMapUnit;

//------------------------------------------------------------------------------
struct HvTilePoint
{
    HvTilePoint() : column(0), row(0) {}
    HvTilePoint(int c, int r) : column(c), row(r) {}
    HvTilePoint operator+(const HvTilePoint& o) const { return HvTilePoint(column + o.column, row + o.row); }
    bool operator==(const HvTilePoint& o) const { return column == o.column && row == o.row; }
    bool operator!=(const HvTilePoint& o) const { return !(*this == o); }

    int column;
    int row;
};

//------------------------------------------------------------------------------
/**
    One search node. Nodes order by their key h + g + turnPenalty; equality
    compares the positions only, which is what the sorted insertion uses to
    find the end of a run of equal keys.
*/
struct HvPathNode
{
    HvPathNode() : parent(-1, -1), h(0), g(0), direction(-1), turnPenalty(0) {}

    int64_t Key() const { return h + g + turnPenalty; }
    bool operator<(const HvPathNode& o) const { return Key() < o.Key(); }
    bool operator>(const HvPathNode& o) const { return Key() > o.Key(); }
    bool operator==(const HvPathNode& o) const { return position == o.position; }
    bool operator!=(const HvPathNode& o) const { return position != o.position; }

    HvTilePoint position;
    /// (-1, -1) for the start
    HvTilePoint parent;
    /// Manhattan distance to the goal
    int h;
    /// cost from the start; 64 bits, so that no cost grid overflows it
    int64_t g;
    /// index into the directions that reached it; -1 for the start
    int direction;
    /// accumulated along its path; 0 in the budget search
    int turnPenalty;
};

//------------------------------------------------------------------------------
class HvPathFinder
{
public:
    HvPathFinder();

    /// tile indexes from the goal back to the start, both included; empty
    /// when there is no path (also for an index off the map)
    Util::Array<int> FindPath(int start, int goal, const HvMapUnit* unit);
    /// set up a budget search with the map's size, the budget and copies
    /// of the walkable flags and the costs, then run it; the unit is not
    /// consulted
    bool IsReachable(int start, int goal, int budget, const Util::Array<unsigned char>& walkable,
                     const Util::Array<int>& moveCosts, const HvMapUnit* unit);
    /// a budget search with the set-up of the last IsReachable
    bool SearchWithinBudget(int start, int goal);

    /// the last found path
    const Util::Array<int>& GetPath() const { return this->path; }

private:
    enum Where : unsigned char
    {
        Nowhere = 0,
        Open,
        Closed,
    };
    /// the one node a tile may hold in the current search
    struct TileNode
    {
        uint32_t stamp;
        Where where;
        signed char direction;
        /// tile it was reached from, -1 for the start
        int parent;
        int h;
        int turnPenalty;
        /// its place in the closed list while closed
        int slot;
        int64_t g;
    };
    /// an open list entry: the tile and its node's key
    struct OpenEntry
    {
        int64_t key;
        int tile;
    };

    void SetupDirections();
    /// forget every node and size the tile nodes to the map
    void ResetSearch();
    bool Expand(int tile);
    bool ExpandWithinBudget(int tile);
    /// true when a strictly cheaper node is at tile p; otherwise removes the node there
    bool IsKnownCheaper(int p, int64_t f);
    void BuildPath();
    bool IsInside(const HvTilePoint& p) const;
    int Index(const HvTilePoint& p) const { return p.row * this->width + p.column; }
    HvTilePoint Point(int index) const { return HvTilePoint(index % this->width, index / this->width); }
    /// the tile's node, emptied when it is left from an earlier search
    TileNode& Node(int tile);
    int64_t Key(int tile) const { const TileNode& n = this->nodes[tile]; return n.h + n.g + n.turnPenalty; }
    /// set the tile's node and put it into the open list
    void AddOpen(int tile, int parent, int h, int64_t g, int direction, int turnPenalty);

    // open list: tiles sorted by their nodes' keys, in open[openHead, openTail)
    int OpenSize() const { return this->openTail - this->openHead; }
    int PopOpen();
    /// InsertSorted's bisection and tie rule
    void InsertOpen(int tile);
    void InsertOpenAt(int index, const OpenEntry& entry);
    void EraseOpenAt(int index);
    /// index in the open list of the tile's node
    int FindOpen(int tile) const;
    void AppendClosed(int tile);

    int width;
    int height;
    int budget;
    Util::Array<int> costs;
    Util::Array<int> path;
    Util::Array<unsigned char> flags;
    HvTilePoint directions[4];
    HvTilePoint goal;
    HvTilePoint start;

    std::vector<OpenEntry> open;
    int openHead;
    int openTail;
    /// tiles in the order of expansion; a removed one is Removed
    std::vector<int> closed;
    int closedLive;
    std::vector<TileNode> nodes;
    uint32_t stamp;
};
