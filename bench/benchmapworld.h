#pragma once
//------------------------------------------------------------------------------
/**
    The headless game world the map benchmarks share: a copy of the
    bundled game database and the static one opened, a game server with
    the category, factory and entity managers (and an optional manager
    attached after them), the "Map" level's instances loaded, and an
    empty map manager. Torn down in reverse when it goes out of scope.
    The kernel server and the assigns are the caller's.

    TurnSession is the session manager's share the command manager asks
    for while it plays moves: two players of one client type, the current
    player and the turn list.
*/
#include <filesystem>
#include <string>
#include <unistd.h>
#include "engine/kernel/zfileserver2.h"
#include "engine/util/zstream.h"
#include "framework/db2/dbserver.h"
#include "framework/game/server.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/worldhooks.h"
#include "game/managers/hvfactorymanager.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvturnservices.h"

namespace Bench
{
class TurnSession : public HvSessionServices, public HvTurnServices
{
public:
    int GetTurnState() const override { return 5; }
    bool IsThinkingWindowOpened() const override { return false; }
    zString GetSessionType() const override { return "Freeplay"; }
    int GetCurrentPlayer() const override { return this->currentPlayer; }
    Util::Array<ClientSetup> GetClientSetups() const override
    {
        Util::Array<ClientSetup> list;
        for (int i = 1; i <= 2; i++)
        {
            ClientSetup c;
            c.playerNumber = i;
            c.clientType = this->clientType;
            list.Append(c);
        }
        return list;
    }
    void HoldTurnMachine() override {}
    void ResumeTurnMachine() override {}
    int GetLastMoveTurn() override
    {
        for (int t = this->turns.Size() - 1; t >= 0; t--)
        {
            if (this->turns[t].GetNumMoves() > 0)
            {
                return this->turns[t].GetMoves().Back().GetTurnNumber();
            }
        }
        return -1;
    }
    const Util::Array<HvGameTurn>& GetTurnList() const override { return this->turns; }
    void SetRound(int round) override { this->round = round; }
    void SwitchPlayer() override { this->currentPlayer = 1 == this->currentPlayer ? 2 : 1; }
    void OnMoveDone() override {}
    void WaitForRemoteTurn() override {}
    void StopTurnMachine() override {}
    void FinishTurnMachine() override {}
    zString GetPlayerName(int) const override { return zString(); }

    /// 1 local players (their recorded moves), 3 or 4 computer players
    int clientType = 1;
    int currentPlayer = 1;
    int round = 0;
    Util::Array<HvGameTurn> turns;
};

class MapWorld
{
public:
    MapWorld(const char* tag, Game::Manager* extra = 0) : extra(extra)
    {
        const std::string home = zFileServer2::Instance()->ManglePath("home:data").Get();
        this->gameDb = std::string(P_tmpdir) + "/halvane_" + tag + "_bench_" + std::to_string(getpid()) + ".db4";
        std::filesystem::copy_file(home + "/db/game.db4", this->gameDb,
                                   std::filesystem::copy_options::overwrite_existing);
        this->db = Db2::DbServer::Create();
        this->db->OpenStaticDatabase("home:data/db/static.db4");
        this->db->OpenGameDatabase(this->gameDb.c_str());
        this->server = Game::Server::Create();
        this->server->Open();
        this->server->SetWorldHooks(&this->hooks);
        this->categories = Managers::CategoryManager::Create();
        this->factory = Managers::HvFactoryManager::Create();
        this->entities = Managers::EntityManager::Create();
        this->server->AttachManager(this->categories);
        this->server->AttachManager(this->factory);
        this->server->AttachManager(this->entities);
        if (extra)
        {
            this->server->AttachManager(extra);
        }
        this->categories->LoadInstances("Map");
        this->factory->SetCurrentLevelName("Map");
        this->map = Managers::HvMapManager::Create();
    }

    ~MapWorld()
    {
        this->entities->RemoveAllEntities();
        this->map->ClearMap();
        this->map = 0;
        this->server->Close();
        this->server = 0;
        this->extra = 0;
        this->entities = 0;
        this->factory = 0;
        this->categories = 0;
        this->db->CloseAllDatabases();
        this->db = 0;
        std::filesystem::remove(this->gameDb);
    }

    /// the "Map" level left as the program leaves it (its entities removed,
    /// its instance rows unloaded) and loaded again, and the 32 x 32 stock
    /// map read into the cleared map
    bool ReadStockMap()
    {
        this->entities->RemoveAllEntities();
        this->map->ClearMap();
        this->categories->UnloadInstances();
        this->categories->LoadInstances("Map");
        zStream stream;
        stream.SetFilename("home:data/maps/05_great_plains_1.xml");
        const bool read = stream.Open(zStream::Read) && this->map->ReadMap(stream);
        stream.Close(true);
        return read;
    }

    Ptr<Managers::CategoryManager> categories;
    Ptr<Managers::HvFactoryManager> factory;
    Ptr<Managers::EntityManager> entities;
    Ptr<Managers::HvMapManager> map;

private:
    std::string gameDb;
    Ptr<Db2::DbServer> db;
    Managers::WorldManagerHooks hooks;
    Ptr<Game::Server> server;
    Ptr<Game::Manager> extra;
};
} // namespace Bench
