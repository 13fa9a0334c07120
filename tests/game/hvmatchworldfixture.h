#pragma once
//------------------------------------------------------------------------------
/**
    The world a match's rules run in, without graphics: the stock databases
    copied to "export:db" (with "data:" on the bundled data), the game
    server with the category, factory and entity managers on the level
    "Map", and a map manager that reads and builds a map text.
*/
#include <filesystem>
#include <string>
#include "engine/util/zstream.h"
#include "framework/db2/dbserver.h"
#include "framework/game/server.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/worldhooks.h"
#include "foundation/util/random.h"
#include "game/managers/hvfactorymanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "support/kernelfixture.h"
#include "support/testpaths.h"

class HvMatchWorldFixture : public TestSupport::KernelFixture
{
public:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        const std::string source = TestSupport::SourceDir() + "/data";
        std::filesystem::create_directories(this->Path("export/db"));
        for (const char* f : { "static.db4", "game.db4" })
        {
            std::filesystem::copy_file(source + "/db/" + f, this->Path(std::string("export/db/") + f));
        }
        this->fs->SetAssign("export", this->Path("export").c_str());
        this->fs->SetAssign("data", (source + "/data").c_str());
    }
    /// the databases, the game server and its managers; false when a database does not open
    bool OpenWorld()
    {
        this->dbServer = Db2::DbServer::Create();
        if (!this->dbServer->OpenStaticDatabase("export:db/static.db4") ||
            !this->dbServer->OpenGameDatabase("export:db/game.db4"))
        {
            return false;
        }
        this->server = Game::Server::Create();
        this->server->Open();
        this->server->SetWorldHooks(&this->hooks);
        this->categories = Managers::CategoryManager::Create();
        this->factory = Managers::HvFactoryManager::Create();
        this->entities = Managers::EntityManager::Create();
        this->server->AttachManager(this->categories);
        this->server->AttachManager(this->factory);
        this->server->AttachManager(this->entities);
        this->categories->LoadInstances("Map");
        this->factory->SetCurrentLevelName("Map");
        return true;
    }
    /// a map manager with the map of the text read; false when it does not read. The
    /// manager seeds the random generator from the clock; a seed of 0 or more replaces that.
    bool ReadMapText(const std::string& text, long long seed = -1)
    {
        this->map = Managers::HvMapManager::Create();
        if (seed >= 0)
        {
            Util::SRand(uint32_t(seed));
        }
        zStream stream;
        if (!stream.OpenString(zString(text.c_str())) || !this->map->ReadMap(stream))
        {
            return false;
        }
        stream.Close(true);
        return true;
    }
    /// what the map manager's start does for the level read; false when it does not build
    bool BuildMap()
    {
        this->map->SetUpPlayers();
        if (!this->map->BuildLevel())
        {
            return false;
        }
        this->map->CreateGridTiles();
        this->map->CreateCursor();
        this->map->ResetGrid();
        return true;
    }
    /// everything OpenWorld and the map made, released; nothing when no world is open
    void CloseWorld()
    {
        if (!this->server.isvalid())
        {
            return;
        }
        this->entities->RemoveAllEntities();
        if (this->map.isvalid())
        {
            this->map->ClearMap();
            this->map = 0;
        }
        this->ReleaseMatchManagers();
        this->server->Close();
        this->server = 0;
        this->entities = 0;
        this->factory = 0;
        this->categories = 0;
        this->dbServer->CloseAllDatabases();
        this->dbServer = 0;
    }
    /// a derived fixture's managers that must go after the map and before the server
    virtual void ReleaseMatchManagers() {}

    Ptr<Db2::DbServer> dbServer;
    Ptr<Game::Server> server;
    Ptr<Managers::CategoryManager> categories;
    Ptr<Managers::HvFactoryManager> factory;
    Ptr<Managers::EntityManager> entities;
    Ptr<Managers::HvMapManager> map;
    Managers::WorldManagerHooks hooks;
};
