//------------------------------------------------------------------------------
//  The live map's path search and move range on the 32x32 stock map
//  ("05_great_plains_1.xml" with its units and the stock rules): FindPath
//  corner to corner, and the move range (mode 0) of an infantry unit with
//  10 move points in the middle. Each beside the plain form of the same
//  search (sorted Util::Array lists, linear scans), whose results it must
//  give. The cost grid is made once; the map hands out copies of it.
//  Run from the source tree (or set HALVANE_SOURCE_DIR).
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include "game/gamekernel/hvcovermovetable.h"
#include "game/gamekernel/hvmapmodel.h"
#include "game/gamekernel/hvtiletype.h"
#include "game/gamekernel/hvbuildingtype.h"
#include "game/gamekernel/hvunittype.h"
#include "game/managers/render/hvrangegrid.h"
#include "tests/game/hvbundledmatch.h"
#include "tests/game/hvpathreference.h"
#include "tests/game/hvtilemapfake.h"

using namespace HvTileMapTest;

namespace
{
/// the stock map as the map manager would give its move costs
struct StockMap : public FakeMap
{
    StockMap() : FakeMap(0, 0, 0)
    {
        HvSession session;
        if (!BundledMatch::MakeSession(session, "05_great_plains_1.xml", 3, 3)) return;
        HvMapModel model;
        if (0 != model.Init(session))
        {
            model.Clear();
            return;
        }
        this->width = model.width;
        this->height = model.height;
        const HvCoverAndMoveTable& table = session.GetCoverAndMoveTable();
        // infantry costs: building, else terrain; -1 for a name not in the table
        for (int i = 0; i < model.tiles.Size(); i++)
        {
            const HvMapModel::Tile& t = model.tiles[i];
            zString key;
            if (t.building)
                key = t.building->buildingType->GetCoverMoveKey();
            else if (t.terrainType)
                key = t.terrainType->GetCoverMoveKey();
            int cost = -1;
            for (int r = 0; r < table.GetNumRows(); r++)
                if (table.GetRow(r).name == key) cost = table.GetRow(r).costsInfantry;
            this->ground.push_back(key.IsEmpty() ? -1 : cost);
            this->cover.push_back(0);
            if (t.unit)
            {
                this->owned.emplace_back(new FakeUnit(t.unit->unitLetter.Get(), t.unit->owner));
                this->Place(this->owned.back().get(), i);
            }
        }
        model.Clear();
    }
    /// the grid of the one unit benchmarked, made on first use
    Util::Array<int> GetMoveCostGrid(const HvMapUnit* unit) override
    {
        if (this->grid.IsEmpty()) this->grid = FakeMap::GetMoveCostGrid(unit);
        return this->grid;
    }
    /// a passable free tile near (column, row)
    int FreeTileNear(int column, int row)
    {
        for (int d = 0; d < this->width + this->height; d++)
            for (int t = 0; t < this->width * this->height; t++)
                if (abs(t % this->width - column) + abs(t / this->width - row) == d && this->ground[t] > 0 &&
                    !this->units.count(t))
                    return t;
        return -1;
    }

    std::vector<std::unique_ptr<FakeUnit>> owned;
    Util::Array<int> grid;
};

struct Corners
{
    Corners() : map(), mover("A", 1, 10)
    {
        start = map.FreeTileNear(0, 0);
        goal = map.FreeTileNear(map.width - 1, map.height - 1);
        if (start >= 0) map.Place(&mover, start);
    }
    StockMap map;
    FakeUnit mover;
    int start, goal;
};

void
BM_FindPathCornerToCorner(benchmark::State& state)
{
    Corners x;
    if (x.start < 0 || x.goal < 0)
    {
        state.SkipWithError("stock map not read");
        return;
    }
    HvPathFinder finder;
    ReferencePathFinder plain;
    Util::Array<int> path = finder.FindPath(x.start, x.goal, &x.mover);
    if (path.IsEmpty() || path != plain.FindPath(x.start, x.goal, x.map.width, x.map.height, x.map.grid))
    {
        state.SkipWithError("no path, or not the plain search's");
        return;
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(finder.FindPath(x.start, x.goal, &x.mover).Size());
    }
    state.counters["tiles"] = path.Size();
}
BENCHMARK(BM_FindPathCornerToCorner)->Unit(benchmark::kMicrosecond);

void
BM_FindPathCornerToCornerPlain(benchmark::State& state)
{
    Corners x;
    if (x.start < 0 || x.goal < 0)
    {
        state.SkipWithError("stock map not read");
        return;
    }
    x.map.GetMoveCostGrid(&x.mover);
    ReferencePathFinder plain;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(plain.FindPath(x.start, x.goal, x.map.width, x.map.height, x.map.grid).Size());
    }
}
BENCHMARK(BM_FindPathCornerToCornerPlain)->Unit(benchmark::kMicrosecond);

/// the move range as the rules describe it, on the plain search
Util::Array<unsigned char>
PlainMoveRange(StockMap& map, int at, int budget)
{
    const int w = map.width, h = map.height;
    Util::Array<int> costs = map.GetMoveCostGrid(nullptr);
    Util::Array<unsigned char> flags(w * h, 0, 0);
    for (int t = 0; t < w * h; t++)
    {
        int c = costs[t];
        if (abs(t % w - at % w) + abs(t / w - at / w) <= budget && (c > 0 || c == HvTileMap::BoardingMarker) && c != 9999)
            flags[t] = 1;
    }
    ReferencePathFinder plain;
    plain.width = w;
    plain.height = h;
    plain.budget = budget;
    plain.costs = costs;
    plain.flags = flags;
    for (int t = 0; t < w * h; t++)
        if (t != at && flags[t] && !plain.SearchWithinBudget(at, t)) flags[t] = 0;
    return flags;
}

struct Middle
{
    Middle() : map(), mover("A", 1, 10)
    {
        at = map.FreeTileNear(map.width / 2, map.height / 2);
        if (at >= 0)
        {
            map.Place(&mover, at);
            map.GetMoveCostGrid(&mover);
        }
    }
    StockMap map;
    FakeUnit mover;
    int at;
};

void
BM_MoveRangeMiddle10Points(benchmark::State& state)
{
    Middle x;
    if (x.at < 0)
    {
        state.SkipWithError("stock map not read");
        return;
    }
    HvRangeGrid grid;
    Util::Array<unsigned char> flags = grid.Compute(HvRangeGrid::MoveRange, &x.mover, false);
    if (flags != PlainMoveRange(x.map, x.at, 10))
    {
        state.SkipWithError("not the plain search's move range");
        return;
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(grid.Compute(HvRangeGrid::MoveRange, &x.mover, false).Size());
    }
    int n = 0;
    for (int i = 0; i < flags.Size(); i++) n += flags[i];
    state.counters["tiles"] = n;
}
BENCHMARK(BM_MoveRangeMiddle10Points)->Unit(benchmark::kMicrosecond);

void
BM_MoveRangeMiddle10PointsPlain(benchmark::State& state)
{
    Middle x;
    if (x.at < 0)
    {
        state.SkipWithError("stock map not read");
        return;
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(PlainMoveRange(x.map, x.at, 10).Size());
    }
}
BENCHMARK(BM_MoveRangeMiddle10PointsPlain)->Unit(benchmark::kMicrosecond);
} // namespace
