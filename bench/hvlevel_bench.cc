//------------------------------------------------------------------------------
//  Level building of the 32 x 32 stock map with its units, headless (no
//  graphics level): the bundled world databases, the real category,
//  factory and entity managers. Reading the map is not timed.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include "bench/benchmapworld.h"
#include "engine/kernel/zkernelserver.h"

namespace
{
void
BM_BuildLevelGreatPlains(benchmark::State& state)
{
    zKernelServer* ks = new zKernelServer;
    // the blueprints and tables the factory reads ("data:")
    zFileServer2::Instance()->SetProjectAssigns();
    {
        Bench::MapWorld world("level");
        int entityCount = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            if (!world.ReadStockMap())
            {
                state.SkipWithError("the 32 x 32 stock map does not read");
                break;
            }
            state.ResumeTiming();
            world.map->SetUpPlayers();
            benchmark::DoNotOptimize(world.map->BuildLevel());
            world.map->CreateGridTiles();
            world.map->CreateCursor();
            world.map->ResetGrid();
            entityCount = world.entities->GetEntities().Size();
        }
        state.counters["entities"] = entityCount;
    }
    delete ks;
}
BENCHMARK(BM_BuildLevelGreatPlains)->Unit(benchmark::kMillisecond);
} // namespace
