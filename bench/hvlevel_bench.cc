//------------------------------------------------------------------------------
//  Level building of the 32 x 32 stock map with its units, headless (no
//  graphics level): the bundled world databases, the real category,
//  factory and entity managers. Reading the map is not timed.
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
#include "game/managers/hvfactorymanager.h"
#include "game/managers/map/hvmapmanager.h"

namespace
{
void
BM_BuildLevelGreatPlains(benchmark::State& state)
{
    zKernelServer* ks = new zKernelServer;
    zFileServer2* fs = zFileServer2::Instance();
    // the blueprints and tables the factory reads ("data:")
    fs->SetProjectAssigns();
    const std::string home = fs->ManglePath("home:data").Get();
    const std::string game = std::string(P_tmpdir) + "/halvane_level_bench_" + std::to_string(getpid()) + ".db4";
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
        int entityCount = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            entities->RemoveAllEntities();
            map->ClearMap();
            zStream stream;
            stream.SetFilename("home:data/maps/05_great_plains_1.xml");
            if (!stream.Open(zStream::Read) || !map->ReadMap(stream))
            {
                state.SkipWithError("the 32 x 32 stock map does not read");
                break;
            }
            stream.Close(true);
            state.ResumeTiming();
            map->SetUpPlayers();
            benchmark::DoNotOptimize(map->BuildLevel());
            map->CreateGridTiles();
            map->CreateCursor();
            map->ResetGrid();
            entityCount = entities->GetEntities().Size();
        }
        state.counters["entities"] = entityCount;
        entities->RemoveAllEntities();
        map->ClearMap();
        map = 0;
        server->Close();
        db->CloseAllDatabases();
    }
    std::filesystem::remove(game);
    delete ks;
}
BENCHMARK(BM_BuildLevelGreatPlains)->Unit(benchmark::kMillisecond);
} // namespace
