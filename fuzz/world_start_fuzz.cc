//------------------------------------------------------------------------------
//  world_start_fuzz.cc
//
//  A world database from outside (a save, a mod's static database) goes
//  the whole road of a match's start, as the program goes it: the world
//  setup's new game or load of a save (the category manager's preparing
//  of the game database), the level loader with the standard entity
//  loaders, the entities a level's rows and the map's templates make (the
//  graphics, physics and environment properties, which build object paths
//  in the kernel's named tree from the templates' values), the game
//  server's start, and the map manager's build of the level with its check.
//  Whatever the file holds:
//
//  - no fatal stop on the road;
//  - a refusal is one line that names the file;
//  - a refused save leaves the profile's current game byte for byte;
//  - every statement stays within its bounds of steps and rows;
//  - one input ends within a bound of time (the target's own watchdog).
//
//  - a map the level build refuses ends the start at the map manager: no
//    step after it runs (a manager after it fails the input when it is
//    started), the refusal is the new game's, and no entity is left;
//  - the chapter's story row of the map (its balancing set) is looked up
//    in the static database as a chapter's start looks it up: found, or
//    refused in one line.
//
//  Input: as the world database target's (its seeds replay here too): a
//  byte whose lowest bit picks the file's role, then the file. Even: a
//  save the world setup loads over the stock current game. Odd: the static
//  database, with which a new game starts on the level the game state
//  picks from it. The map is the smallest stock map (10 x 10); for a new
//  game with the byte's second bit set, without owner 1's rows of its
//  first unit.
//
//  The servers that show the world have no display: the render device is
//  one that records (the classes above it are the program's), so the
//  graphics resources still load from "gfxlib:" into the kernel's tree.
//------------------------------------------------------------------------------
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/io/console.h"
#include "foundation/util/random.h"
#include "foundation/io/consolehandler.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/sqlite3/sqlite3database.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/level.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/graphics/server.h"
#include "framework/loader/loaderserver.h"
#include "framework/loader/userprofile.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/envquerymanager.h"
#include "framework/managers/enventitymanager.h"
#include "framework/managers/focusmanager.h"
#include "framework/managers/globalattrsmanager.h"
#include "framework/managers/worldmanagers.h"
#include "framework/managers/worldservices.h"
#include "framework/managers/worldsetupserver.h"
#include "framework/physics/physicsappserver.h"
#include "framework/util/gfxlevel.h"
#include "fuzz/scratchfuzz.h"
#include "fuzz/worldfuzz.h"
#include "game/application/hvgameserver.h"
#include "game/application/hvstatehandlers.h"
#include "game/managers/hvfactorymanager.h"
#include "game/managers/campaign/hvmetahost.h"
#include "game/managers/map/hvmapmanager.h"
#include "tests/support/recordinggfxserver.h"

namespace
{
using namespace WorldFuzz;
const char* StockStatic = "home:data/db/static.db4";
const char* InputStatic = "fuzz:static.db4";
const char* StockMap = "home:data/maps/02_crossroads_1.xml";
const char* SaveName = "input";
/// seconds one input may take, sanitizers and a loaded machine included
const int MostSeconds = 20;

/// the graphics part of the world services without a display: the level
/// and its cell tree, the level's resources, and the graphics of
/// environment objects loaded from their resource (kernel tree included)
class HeadlessGraphics : public Managers::WorldServices
{
public:
    void SetGraphicsLevel(const bbox3* box, int depth) override
    {
        if (this->level.isvalid())
        {
            this->level->SetRootCell(0);
        }
        Util::GfxLevel::Set(0);
        this->level = 0;
        if (box)
        {
            this->level = Graphics::Level::Create();
            this->level->SetRootCell(Graphics::BuildQuadTreeCells(*box, depth).get());
            Util::GfxLevel::Set(this->level.get());
        }
    }
    void SetupLevelResources(const zString& level, bool fat) override
    {
        Graphics::ResourceManager::Instance()->BeginLevel(level, fat);
    }
    Util::Array<Ptr<GfxEntity>> CreateGraphicsEntities(const zString& resource, const matrix44& transform) override
    {
        Util::Array<Ptr<GfxEntity>> result;
        if (!this->level.isvalid() || !resource.IsValid())
        {
            return result;
        }
        Ptr<Graphics::Resource> res = Graphics::ResourceManager::Instance()->LoadResource(resource);
        if (res.isvalid())
        {
            Graphics::ResourceManager::Instance()->ReleaseResource(res);
        }
        Ptr<GfxEntity> e = GfxEntity::Create();
        e->resource = resource;
        e->SetTransform(transform);
        result.Append(e);
        return result;
    }
    Ptr<Graphics::Level> level;
};

/// the start's step after the map's build: it reads the map's players as
/// the camera's start does, and it must not run once the map was refused
class AfterMapProbe : public Game::Manager
{
    FoundationDeclareClass(AfterMapProbe);
public:
    void OnStart() override;
};

struct Harness
{
    zKernelServer* kernel = 0;
    Ptr<Graphics::Server> graphics;
    Ptr<Graphics::ResourceManager> resources;
    HeadlessGraphics worldGraphics;
    Ptr<Physics::PhysicsAppServer> physics;
    Ptr<Db2::DbServer> db;
    Ptr<Loader::LoaderServer> loader;
    Ptr<Loader::UserProfile> profile;
    Ptr<Game::HvGameServer> server;
    Ptr<Managers::WorldSetupServer> world;
    Ptr<Printed> out;
    std::vector<Ptr<Game::TimeSource>> clocks;
    std::string stockGame;
    std::string mapText;
    /// the stock map without owner 1's rows of its first unit
    std::string unguardedMapText;
    /// the map of the running input
    const std::string* map = 0;
};
Harness* H = 0;

/// the map manager's line of a refused map
const char* MapRefused = "HvMapManager: the map ";

std::string LineBeginning(const std::string& text, const std::string& begin);

void
AfterMapProbe::OnStart()
{
    if (std::string::npos != H->out->text.find(MapRefused))
    {
        Fail("a step after the refused map's build ran", H->out->text.substr(H->out->text.find(MapRefused), 300));
    }
    Managers::HvMapManager* map = Managers::HvMapManager::Instance();
    map->GetPlayer(1).NextReadyUnit();
    map->GetPlayer(2).NextReadyUnit();
}

/// the map text without the unit rows of owner 1 of the letter of the first
/// unit its map places
std::string
WithoutOwnerOneRows(const std::string& text)
{
    const size_t units = text.find(" Unit=\"");
    const size_t from = text.find("<TableUnit>"), end = text.find("</TableUnit>");
    if (std::string::npos == units || std::string::npos == from || std::string::npos == end)
    {
        Fail("set-up", "the stock map has no unit table or units");
    }
    // the rows up to the line of the table's end
    const size_t to = text.rfind('\n', end) + 1;
    size_t at = units + 7;
    while (at < text.size() && isdigit((unsigned char)text[at]))
    {
        at++;
    }
    const std::string letter(1, text[at]);
    std::string out = text.substr(0, from);
    std::vector<std::string> titles;
    int rows = 0;
    for (size_t line = from; line < to;)
    {
        const size_t end = text.find('\n', line) + 1;
        const std::string row = text.substr(line, end - line);
        line = end;
        const size_t value = row.find("Value=\"");
        if (std::string::npos == value)
        {
            out += row;
            continue;
        }
        std::vector<std::string> fields;
        const std::string v = row.substr(value + 7, row.find('"', value + 7) - value - 7);
        for (size_t f = 0, dash; ; f = dash + 1)
        {
            dash = v.find('-', f);
            fields.push_back(v.substr(f, std::string::npos == dash ? std::string::npos : dash - f));
            if (std::string::npos == dash)
            {
                break;
            }
        }
        if (0 == rows++)
        {
            titles = fields;
        }
        bool drop = false;
        if (rows > 3 && fields.size() == titles.size())
        {
            bool isLetter = false, ofOwnerOne = false;
            for (size_t i = 0; i < titles.size(); i++)
            {
                isLetter = isLetter || ("UnitId" == titles[i] && letter == fields[i]);
                ofOwnerOne = ofOwnerOne || ("Owner" == titles[i] && "1" == fields[i]);
            }
            drop = isLetter && ofOwnerOne;
        }
        if (!drop)
        {
            out += row;
        }
    }
    return out + text.substr(to);
}

/// after the start: a refused map's refusal is the start's (said after
/// the text), and nothing of its world stays
void
CheckRefusedMap(const std::string& said)
{
    const std::string& text = H->out->text;
    const size_t at = text.find(MapRefused);
    if (std::string::npos == at)
    {
        return;
    }
    const std::string why = LineBeginning(text, said);
    if (why.empty() || std::string::npos == why.find(text.substr(at + 14, text.find('\n', at) - at - 14)))
    {
        Fail("a refused map is not the start's refusal", text.substr(at, 300));
    }
    if (Managers::EntityManager::Instance()->HasEntities() || H->server->IsStarted() ||
        Managers::HvMapManager::Instance()->IsMapLoaded())
    {
        Fail("a refused map left its world", text.substr(at, 300));
    }
    if (std::string::npos != std::string(H->server->GetStartRefusal().Get()).find('\n'))
    {
        Fail("a refused map's reason is not one line", H->server->GetStartRefusal().Get());
    }
}

/// the chapter's story row of the map, as a chapter's start looks it up
void
CheckStoryRow(const char* staticPath)
{
    HvMetaHost host;
    zString set, why;
    if (!host.LookUpBalancingSet("02_crossroads_1", set, why))
    {
        if (why.IsEmpty() || std::string::npos != std::string(why.Get()).find('\n') || why.Length() > 2048)
        {
            Fail("a refused story row is not one bounded line", std::string(staticPath) + ": " + why.Get());
        }
    }
    CheckBounds("the story row");
}

/// when the running input began (steady clock, ms); 0 between inputs
std::atomic<long long> InputBegan(0);

long long
NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// traps when one input holds the program longer than its bound
void
Watchdog()
{
    for (;;)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const long long began = InputBegan.load();
        if (0 != began && NowMs() - began > MostSeconds * 1000LL)
        {
            fprintf(stderr, "world_start_fuzz: an input holds the start for more than %d s\n", MostSeconds);
            __builtin_trap();
        }
    }
}

/// the printed line that begins with the text, or an empty one
std::string
LineBeginning(const std::string& text, const std::string& begin)
{
    for (size_t at = 0; at < text.size();)
    {
        size_t nl = text.find('\n', at);
        if (std::string::npos == nl)
        {
            nl = text.size();
        }
        if (0 == text.compare(at, begin.size(), begin))
        {
            return text.substr(at, nl - at);
        }
        at = nl + 1;
    }
    return std::string();
}

/// the game's managers as the application and the game state attach them
std::vector<Ptr<Game::Manager>>
AttachManagers()
{
    std::vector<Ptr<Game::Manager>> managers = {
        Managers::CategoryManager::Create(),  Managers::GlobalAttrsManager::Create(),
        Managers::EntityManager::Create(),    Managers::EnvQueryManager::Create(),
        Managers::FocusManager::Create(),     Managers::SaveGameManager::Create(),
        Managers::SetupManager::Create(),     Managers::HvFactoryManager::Create(),
        Managers::LayerManager::Create(),
    };
    Ptr<Managers::HvMapManager> map = Managers::HvMapManager::Create();
    map->SetMapSource(Managers::HvMapManager::FromContent);
    map->SetMapContent(H->map->c_str());
    managers.push_back(map.get());
    managers.push_back(AfterMapProbe::Create());
    managers.push_back(Managers::PostEffectManager::Create());
    managers.push_back(Managers::EnvEntityManager::Create());
    managers.push_back(Managers::VegetationManager::Create());
    for (const Ptr<Game::Manager>& m : managers)
    {
        H->server->AttachManager(m.get());
    }
    return managers;
}

void
DetachManagers(std::vector<Ptr<Game::Manager>>& managers)
{
    if (Managers::EntityManager::Instance()->HasEntities() || H->server->IsStarted() || H->server->GetStartRefusal().IsValid())
    {
        Managers::SetupManager::Instance()->CleanupWorld();
    }
    Managers::HvMapManager::Instance()->ClearMap();
    for (auto it = managers.rbegin(); it != managers.rend(); ++it)
    {
        H->server->RemoveManager(*it);
    }
    managers.clear();
}

/// the world's start on the input, then the world left again
void
Start(bool staticRole, const char* staticPath)
{
    std::vector<Ptr<Game::Manager>> managers = AttachManagers();
    // the level picked and the tiles' variations the same for each run of an input
    Util::SRand(1);
    const std::string current = Native(H->profile->GetDatabasePath().Get());
    H->out->text.clear();
    if (staticRole)
    {
        // the level the game state picks for a new game, then the new game
        Util::Array<zString> levels;
        zString why;
        if (!Application::HvGameStateHandler::LevelsWithStrategyCamera(levels, why))
        {
            // the state then starts an empty world
            CheckRefusal(why.Get(), Db2::DbServer::NewGameDatabasePath(), "");
        }
        else
        {
            Ptr<Application::HvGameStateHandler> state = Application::HvGameStateHandler::Create();
            const zString level = state->SetLevel(zString());
            H->world->NewGame(level);
            const std::string said = "Cannot start a new game: ";
            const std::string refused = LineBeginning(H->out->text, said);
            // a refused map is said by the level build's reason
            if (!refused.empty() && 0 != refused.compare(said.size(), 19, "the map is refused:"))
            {
                // the file at fault: the static database, or the new game's copy it does not fit
                const std::string why = refused.substr(said.size());
                const std::string copyPath = Db2::DbServer::NewGameDatabasePath();
                const bool copy = std::string::npos != why.find(copyPath) || std::string::npos != why.find(Native(copyPath.c_str()));
                CheckRefusal(why, copy ? Db2::DbServer::NewGameDatabasePath() : staticPath, "");
            }
        }
    }
    else
    {
        H->world->LoadGame(SaveName);
        const std::string said = std::string("Cannot load the saved game '") + SaveName + "': ";
        const std::string refused = LineBeginning(H->out->text, said);
        if (!refused.empty())
        {
            CheckRefusal(refused.substr(said.size()), H->profile->GetSaveGamePath(SaveName).Get(), SaveName);
            if (ReadFile(current) != H->stockGame)
            {
                Fail("a refused save changed the current game", refused);
            }
        }
    }
    CheckRefusedMap(staticRole ? std::string("Cannot start a new game: ") : std::string("Cannot load the saved game '") + SaveName + "': ");
    CheckBounds("the start");
    DetachManagers(managers);
    if (H->db->IsGameDatabaseOpen())
    {
        H->db->CloseGameDatabase();
    }
    std::ofstream(current, std::ios::binary | std::ios::trunc) << H->stockGame;
}
} // namespace

FoundationImplementClass(AfterMapProbe, Game::Manager);

// The world's attribute tables keep their string pointers in packed rows,
// at places not aligned to a pointer: LeakSanitizer must look there too.
extern "C" const char*
__lsan_default_options()
{
    return "use_unaligned=1";
}

extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
    H = new Harness;
    H->kernel = new zKernelServer;
    WorldFuzz::TargetName() = "world_start_fuzz";
    ScratchFuzz::Open("world_start_fuzz");
    zFileServer2* fs = zFileServer2::Instance();
    fs->SetProjectAssigns();
    fs->SetAssign("gfxlib", (Native("home:data") + "/gfxlib").c_str());
    fs->SetAssign("user", (ScratchFuzz::Dir() + "/user/").c_str());
    H->kernel->New("zvariableserver", "/sys/servers/variable");
    H->kernel->New("zresourceserver", "/sys/servers/resource");
    TestSupport::RecordingGfxServer::Install(H->kernel)->OpenDisplay();
    H->kernel->New("zshadowserver2", "/sys/servers/shadow");
    H->kernel->New("zsceneserver", "/sys/servers/scene");
    H->graphics = Graphics::Server::Create();
    H->resources = Graphics::ResourceManager::Create();
    H->resources->Open();
    Managers::WorldServices::Set(&H->worldGraphics);
    H->physics = Physics::PhysicsAppServer::Create();
    if (!H->physics->Open())
    {
        Fail("set-up", "the physics server does not open");
    }
    H->clocks = { Game::GameTimeSource::Create(), Game::InputTimeSource::Create(), Game::SystemTimeSource::Create(),
                  Game::GuiTimeSource::Create() };
    H->db = Db2::DbServer::Create();
    H->loader = Loader::LoaderServer::Create();
    H->loader->Open();
    H->profile = Loader::UserProfile::Create();
    H->profile->SetName("fuzz");
    H->loader->SetUserProfile(H->profile.get());
    H->loader->AttachStandardEntityLoaders();
    H->server = Game::HvGameServer::Create();
    H->server->Open();
    H->world = Managers::WorldSetupServer::Create();
    H->world->Open();
    H->stockGame = ReadFile(Native(Db2::DbServer::NewGameDatabasePath()));
    H->mapText = ReadFile(Native(StockMap));
    H->unguardedMapText = WithoutOwnerOneRows(H->mapText);
    if (H->stockGame.empty() || H->mapText.empty() || !fs->FileExists(StockStatic))
    {
        Fail("set-up", "the stock world databases or the stock map are not there");
    }
    std::filesystem::create_directories(Native(H->profile->GetSaveGameDirectory().Get()));
    std::ofstream(Native(H->profile->GetDatabasePath().Get()), std::ios::binary) << H->stockGame;
    H->out = new Printed;
    IO::Console::Instance()->AttachHandler(H->out.get());
    std::thread(Watchdog).detach();
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
    {
        return 0;
    }
    InputBegan.store(NowMs());
    const bool staticRole = 1 == (data[0] & 1);
    H->map = staticRole && 2 == (data[0] & 2) ? &H->unguardedMapText : &H->mapText;
    const std::string save = Native(H->profile->GetSaveGamePath(SaveName).Get());
    if (staticRole)
    {
        WriteFile(Native(InputStatic), (const char*)data + 1, size - 1);
        std::filesystem::remove(save);
    }
    else
    {
        WriteFile(save, (const char*)data + 1, size - 1);
    }
    Db2::Sqlite3Database::ResetMostOfAStatement();
    const char* staticPath = staticRole ? InputStatic : StockStatic;
    if (!H->db->OpenStaticDatabase(staticPath))
    {
        if (!staticRole)
        {
            Fail("set-up", H->db->GetError().Get());
        }
        CheckRefusal(H->db->GetError().Get(), staticPath, "");
        CheckBounds("the static database's open");
        InputBegan.store(0);
        return 0;
    }
    // a static database the categories refuse ends the program's start
    bool loaded = false;
    {
        Ptr<Managers::CategoryManager> cm = Managers::CategoryManager::Create();
        H->out->text.clear();
        loaded = cm->LoadCategories() && cm->LoadTemplates();
        CheckBounds("the categories' load");
        if (!loaded)
        {
            if (!staticRole)
            {
                Fail("set-up", H->out->text);
            }
            CheckRefusal(LastLine(H->out->text), staticPath, "");
        }
    }
    if (loaded)
    {
        Start(staticRole, staticPath);
    }
    if (staticRole)
    {
        CheckStoryRow(staticPath);
    }
    H->db->CloseStaticDatabase();
    InputBegan.store(0);
    return 0;
}
