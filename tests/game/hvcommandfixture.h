#pragma once
//------------------------------------------------------------------------------
//  hvcommandfixture.h
//
//  A live map for the command tests: the bundled world databases, the real
//  category, factory and entity managers, the map manager with a level
//  built headless from the stock crossroads map's type tables and a map
//  section of the test's own (tiles, buildings, units, bases), terrain
//  costs of 1 on land and none on water, and the bundled locale table.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include "foundation/io/console.h"
#include "foundation/io/consolehandler.h"
#include "foundation/util/random.h"
#include "framework/db2/dbserver.h"
#include "framework/game/server.h"
#include "framework/locale/localeserver.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/worldhooks.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/managers/hvfactorymanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "support/kernelfixture.h"
#include "support/testpaths.h"

namespace HvCommandTest
{
/// a map section on the stock crossroads map's tables: every tile grass
/// ("GA") unless listed; lists as the map file writes them
struct MapSection
{
    int width = 10;
    int height = 10;
    std::map<int, std::string> tiles;
    std::string buildings;
    std::string units;
    std::string basis;

    std::string Text() const
    {
        std::ifstream in(TestSupport::SourceDir() + "/data/maps/02_crossroads_1.xml", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string tileList;
        for (int i = 0; i < this->width * this->height; i++)
        {
            auto t = this->tiles.find(i);
            tileList += (i ? "-" : "") + (t == this->tiles.end() ? std::string("GA") : t->second);
        }
        const std::string map = "<Map MapDescription=\"test\" MapSize=\"" + std::to_string(this->width) + " " +
                                std::to_string(this->height) + "\" validated=\"true\" Tile=\"" + tileList +
                                "\" Building=\"" + this->buildings + "\" Unit=\"" + this->units + "\" Basis=\"" +
                                this->basis + "\"/>";
        return std::regex_replace(text, std::regex("<Map [^>]*/>"), map);
    }
};

class Recorder : public IO::ConsoleHandler
{
public:
    void Print(const Util::String& s) override { this->text += s.AsCString(); }
    std::string text;
};

class LiveMapFixture : public TestSupport::KernelFixture
{
public:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->console = new Recorder;
        IO::Console::Instance()->AttachHandler(this->console);
        const std::string source = TestSupport::SourceDir() + "/data";
        std::filesystem::create_directories(this->Path("export/db"));
        for (const char* f : { "static.db4", "game.db4" })
        {
            std::filesystem::copy_file(source + "/db/" + f, this->Path(std::string("export/db/") + f));
        }
        this->fs->SetAssign("export", this->Path("export").c_str());
        this->fs->SetAssign("data", (source + "/data").c_str());
        this->locale = Locale::LocaleServer::Create();
        this->locale->Open();
        this->locale->AddLocaleTable((source + "/data/tables/locale.xml").c_str(), "TextEn");
    }
    void TearDown() override
    {
        this->StopMap();
        this->locale->Close();
        this->locale = 0;
        IO::Console::Instance()->RemoveHandler(this->console);
        this->console = 0;
        TestSupport::KernelFixture::TearDown();
    }

    /// the servers and managers of a match and the level of the section
    void StartMap(const MapSection& section)
    {
        this->dbServer = Db2::DbServer::Create();
        ASSERT_TRUE(this->dbServer->OpenStaticDatabase("export:db/static.db4"));
        ASSERT_TRUE(this->dbServer->OpenGameDatabase("export:db/game.db4"));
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
        this->map = Managers::HvMapManager::Create();
        Util::SRand(1);
        zStream stream;
        ASSERT_TRUE(stream.OpenString(zString(section.Text().c_str())));
        ASSERT_TRUE(this->map->ReadMap(stream)) << this->console->text;
        stream.Close(true);
        this->map->SetUpPlayers();
        ASSERT_TRUE(this->map->BuildLevel()) << this->console->text;
        this->map->CreateGridTiles();
        this->map->CreateCursor();
        this->map->ResetGrid();
        Util::Array<HvTerrainCosts> costs;
        for (const char* name : { "Grass", "Road", "Forest", "Hills", "City", "Base", "Headquarters", "Water" })
        {
            HvTerrainCosts c;
            c.name = name;
            const int cost = (std::string("Water") == name) ? -1 : 1;
            c.infantryCost = c.tankCost = cost;
            c.helicopterCost = 1;
            costs.Append(c);
        }
        this->map->SetTerrainCosts(costs);
    }
    void StopMap()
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
        this->server->Close();
        this->server = 0;
        this->entities = 0;
        this->factory = 0;
        this->categories = 0;
        this->dbServer->CloseAllDatabases();
        this->dbServer = 0;
    }

    Game::HvUnit* Unit(int tile) const { return this->map->GetUnitOnTile(tile); }
    Game::HvBuilding* Building(int tile) const
    {
        HvMapTile* t = this->map->GetTile(tile);
        return (t && t->building.isvalid()) ? t->building.get_unsafe() : 0;
    }
    /// every tile's unit letter ("-1" for none), for comparing tile tables
    std::string TileTable() const
    {
        std::string s;
        for (int i = 0; i < this->map->GetNumTiles(); i++)
        {
            HvMapTile* t = this->map->GetTile(i);
            s += t->unit.isvalid() ? std::string(t->unit->GetString(HvMapUnit::UnitId).Get()) : std::string(".");
        }
        return s;
    }
    std::string Text(const char* key) { return this->locale->GetLocaleText(key).Get(); }

    Ptr<Recorder> console;
    Ptr<Locale::LocaleServer> locale;
    Ptr<Db2::DbServer> dbServer;
    Ptr<Game::Server> server;
    Ptr<Managers::CategoryManager> categories;
    Ptr<Managers::HvFactoryManager> factory;
    Ptr<Managers::EntityManager> entities;
    Ptr<Managers::HvMapManager> map;
    Managers::WorldManagerHooks hooks;
};
} // namespace HvCommandTest
