//------------------------------------------------------------------------------
//  The tile info of the info window with the attack preview on the 32 x 32
//  stock map: a unit of player 1 selected, a unit of player 2 on an
//  attack-marked tile, one ShowTileInfo per iteration. Headless over the
//  bundled world databases and the real map, session and command managers;
//  no locale table (texts show their keys) and no windows.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include "bench/benchmapworld.h"
#include "engine/kernel/zkernelserver.h"
#include "game/entities/hvunit.h"
#include "game/managers/command/hvcommandmanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/managers/map/hvgridtile.h"
#include "game/managers/session/hvsessionmanager.h"

namespace
{
/// the first tile holding a unit of the owner, or -1
int
FirstUnitTile(Managers::HvMapManager* map, int owner)
{
    for (int i = 0; i < map->GetNumTiles(); i++)
    {
        Game::HvUnit* u = map->GetUnitOnTile(i);
        if (u && u->GetInt(HvMapUnit::Owner) == owner)
        {
            return i;
        }
    }
    return -1;
}

void
BM_ShowTileInfoAttackPreview(benchmark::State& state)
{
    zKernelServer* ks = new zKernelServer;
    // "data:" (blueprints, tables) as the game program has it
    zFileServer2::Instance()->SetProjectAssigns();
    {
        Bench::MapWorld world("tileinfo");
        if (world.ReadStockMap())
        {
            world.map->SetUpPlayers();
            world.map->BuildLevel();
            world.map->CreateGridTiles();
            world.map->CreateCursor();
            world.map->ResetGrid();
            Ptr<Managers::HvSessionManager> session = Managers::HvSessionManager::Create();
            session->SetCurrentPlayer(1);
            Ptr<Managers::HvCommandManager> command = Managers::HvCommandManager::Create();
            command->SetCurrentPlayerState(&world.map->GetPlayer(1));
            const int own = FirstUnitTile(world.map, 1);
            const int enemy = FirstUnitTile(world.map, 2);
            if (own < 0 || enemy < 0)
            {
                state.SkipWithError("the stock map has no units of both players");
            }
            else
            {
                world.map->GetUnitOnTile(own)->SetMarkerState(1);
                command->OnTileClicked(own, true);
                world.map->MarkTile(enemy, HvGridTile::AttackRange, true);
                if (command->GetSelectedEntity() != world.map->GetUnitOnTile(own) || !world.map->IsAttackMarked(enemy))
                {
                    state.SkipWithError("no unit selected");
                }
                for (auto _ : state)
                {
                    command->ShowTileInfo(enemy);
                }
            }
            command = 0;
            session = 0;
        }
        else
        {
            state.SkipWithError("the 32 x 32 stock map does not read");
        }
    }
    delete ks;
}
BENCHMARK(BM_ShowTileInfoAttackPreview)->Unit(benchmark::kMicrosecond);
} // namespace
