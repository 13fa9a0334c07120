//------------------------------------------------------------------------------
//  The tile info of the info window with the attack preview on the 32 x 32
//  stock map: a unit of player 1 selected, a unit of player 2 on an
//  attack-marked tile, one ShowTileInfo per iteration. Headless over the
//  bundled world databases and the real map, session and command managers;
//  no locale table (texts show their keys) and no windows.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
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
#include "game/entities/hvunit.h"
#include "game/managers/command/hvcommandmanager.h"
#include "game/managers/hvfactorymanager.h"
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
    zFileServer2* fs = zFileServer2::Instance();
    // "data:" (blueprints, tables) as the game program has it
    fs->SetProjectAssigns();
    const std::string home = fs->ManglePath("home:data").Get();
    const std::string game = std::string(P_tmpdir) + "/halvane_tileinfo_bench_" + std::to_string(getpid()) + ".db4";
    std::filesystem::copy_file(home + "/db/game.db4", game, std::filesystem::copy_options::overwrite_existing);
    {
        Ptr<Db2::DbServer> db = Db2::DbServer::Create();
        db->OpenStaticDatabase("home:data/db/static.db4");
        db->OpenGameDatabase(game.c_str());
        Managers::WorldManagerHooks hooks;
        Ptr<Game::Server> server = Game::Server::Create();
        server->Open();
        server->SetWorldHooks(&hooks);
        Ptr<Managers::CategoryManager> categories = Managers::CategoryManager::Create();
        Ptr<Managers::HvFactoryManager> factory = Managers::HvFactoryManager::Create();
        Ptr<Managers::EntityManager> entities = Managers::EntityManager::Create();
        server->AttachManager(categories);
        server->AttachManager(factory);
        server->AttachManager(entities);
        categories->LoadInstances("Map");
        factory->SetCurrentLevelName("Map");
        Ptr<Managers::HvMapManager> map = Managers::HvMapManager::Create();
        zStream stream;
        stream.SetFilename("home:data/maps/05_great_plains_1.xml");
        if (stream.Open(zStream::Read) && map->ReadMap(stream))
        {
            stream.Close(true);
            map->SetUpPlayers();
            map->BuildLevel();
            map->CreateGridTiles();
            map->CreateCursor();
            map->ResetGrid();
            Ptr<Managers::HvSessionManager> session = Managers::HvSessionManager::Create();
            session->SetCurrentPlayer(1);
            Ptr<Managers::HvCommandManager> command = Managers::HvCommandManager::Create();
            command->SetCurrentPlayerState(&map->GetPlayer(1));
            const int own = FirstUnitTile(map, 1);
            const int enemy = FirstUnitTile(map, 2);
            if (own < 0 || enemy < 0)
            {
                state.SkipWithError("the stock map has no units of both players");
            }
            else
            {
                map->GetUnitOnTile(own)->SetMarkerState(1);
                command->OnTileClicked(own, true);
                map->MarkTile(enemy, HvGridTile::AttackRange, true);
                if (command->GetSelectedEntity() != map->GetUnitOnTile(own) || !map->IsAttackMarked(enemy))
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
        entities->RemoveAllEntities();
        map->ClearMap();
        map = 0;
        server->Close();
        db->CloseAllDatabases();
    }
    std::filesystem::remove(game);
    delete ks;
}
BENCHMARK(BM_ShowTileInfoAttackPreview)->Unit(benchmark::kMicrosecond);
} // namespace
