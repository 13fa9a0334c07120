//------------------------------------------------------------------------------
//  The replay of a recorded 200-turn match on the 32 x 32 stock map: every
//  move but the last is played instantly inside StartReplay, each command
//  checked against the live map first. Only that instant part is timed;
//  building the level again between runs is not.
//
//  The match: in odd turns each player's units step onto a free
//  neighbouring tile and end their action there, in even turns they step
//  back, so the map is the same after every second turn.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include "bench/benchmapworld.h"
#include <filesystem>
#include <string>
#include <unistd.h>
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/util/zstream.h"
#include "framework/db2/dbserver.h"
#include "framework/game/server.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/worldhooks.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/managers/command/hvcommandcheck.h"
#include "game/managers/command/hvcommandmanager.h"
#include "game/managers/hvfactorymanager.h"
#include "game/managers/map/hvmapmanager.h"

namespace
{
const int Turns = 200;

/// the terrain costs the match's rule tables would give
void
SetCosts(Managers::HvMapManager* map)
{
    Util::Array<HvTerrainCosts> costs;
    const char* land[] = { "Grass", "Road", "Forest", "Hills", "Beach", "Bridge", "City", "Base", "Headquarters" };
    for (const char* name : land)
    {
        HvTerrainCosts c;
        c.name = name;
        c.infantryCost = c.tankCost = c.helicopterCost = 1;
        costs.Append(c);
    }
    for (const char* name : { "Mountains", "Water" })
    {
        HvTerrainCosts c;
        c.name = name;
        c.infantryCost = c.tankCost = -1;
        c.helicopterCost = 1;
        costs.Append(c);
    }
    map->SetTerrainCosts(costs);
}

/// the back-and-forth match on the level as built
void
RecordMatch(Managers::HvMapManager* map, Util::Array<HvGameTurn>& turns)
{
    // each unit's step out: origin and target, checked on the start position
    Util::Array<int> from[2], to[2];
    Util::Array<bool> taken;
    for (int i = 0; i < map->GetNumTiles(); i++)
    {
        taken.Append(0 != map->GetUnitOnTile(i));
    }
    HvCommandCheck check;
    const int w = map->GetMapWidth();
    for (int tile = 0; tile < map->GetNumTiles(); tile++)
    {
        Game::HvUnit* unit = map->GetUnitOnTile(tile);
        if (!unit)
        {
            continue;
        }
        const int owner = unit->GetInt(HvMapUnit::Owner);
        HvCommandCheck::Situation s;
        s.map = map;
        s.currentPlayer = owner;
        for (int d : { 1, -1, w, -w })
        {
            const int t = tile + d;
            if (t < 0 || t >= map->GetNumTiles() || taken[t] || ((1 == d || -1 == d) && t / w != tile / w))
            {
                continue;
            }
            HvCommand move;
            move.Set(1, tile, t, -1, "NONE");
            zString key;
            map->MoveRangeMarks().Clear();
            if (check.Check(move, s, key))
            {
                taken[t] = true;
                from[owner - 1].Append(tile);
                to[owner - 1].Append(t);
                break;
            }
        }
    }
    turns.Clear();
    for (int turn = 1; turn <= Turns; turn++)
    {
        HvGameTurn gameTurn;
        gameTurn.SetTurnNumber(turn);
        for (int player = 1; player <= 2; player++)
        {
            HvGameMove m;
            m.SetTurnNumber(turn);
            m.SetPlayer(player);
            for (int u = 0; u < from[player - 1].Size(); u++)
            {
                const int a = (turn % 2) ? from[player - 1][u] : to[player - 1][u];
                const int b = (turn % 2) ? to[player - 1][u] : from[player - 1][u];
                HvCommand c;
                c.Set(1, a, b, -1, "NONE");
                m.AddCommand(c);
                c.Set(2, b, b, -1, "NONE");
                m.AddCommand(c);
            }
            HvCommand end;
            end.Set(9, -1, -1, -1, "NONE");
            m.AddCommand(end);
            gameTurn.AddMove(m);
        }
        turns.Append(gameTurn);
    }
}

void
BM_ReplayGreatPlains200Turns(benchmark::State& state)
{
    zKernelServer* ks = new zKernelServer;
    zFileServer2* fs = zFileServer2::Instance();
    const std::string home = fs->ManglePath("home:data").Get();
    // the blueprints and tables of the bundled tree, as the tests read them
    fs->SetAssign("data", (home + "/data").c_str());
    {
        Bench::MapWorld world("replay");
        Managers::HvMapManager* map = world.map.get_unsafe();
        Bench::TurnSession session;
        int commandsPlayed = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            Ptr<Managers::HvCommandManager> commands;
            if (!world.ReadStockMap())
            {
                state.SkipWithError("the 32 x 32 stock map does not read");
                break;
            }
            map->SetUpPlayers();
            map->BuildLevel();
            map->CreateGridTiles();
            map->ResetGrid();
            SetCosts(map);
            session.currentPlayer = 1;
            RecordMatch(map, session.turns);
            commands = Managers::HvCommandManager::Create();
            commands->SetCurrentPlayerState(&map->GetPlayer(1));
            state.ResumeTiming();

            commands->StartReplay(true, true, 1);

            state.PauseTiming();
            if (session.round != Turns)
            {
                state.SkipWithError("the replay stopped before the last turn");
                break;
            }
            commandsPlayed = 0;
            for (int t = 0; t < session.turns.Size(); t++)
            {
                for (int m = 0; m < session.turns[t].GetNumMoves(); m++)
                {
                    commandsPlayed += session.turns[t].GetMove(m).GetNumCommands();
                }
            }
            commands = 0;
            state.ResumeTiming();
        }
        state.counters["commands"] = commandsPlayed;
    }
    delete ks;
}
BENCHMARK(BM_ReplayGreatPlains200Turns)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
