//------------------------------------------------------------------------------
//  world_database_fuzz.cc
//
//  World databases come with saves and mods. Whatever a database file
//  holds (views, triggers, endless queries, tables missing or of any
//  layout), the program's own reads of it end without a fatal stop; every
//  statement stays within its bounds of steps and rows; a refusal is one
//  line that names the file; and a refused save leaves the profile's
//  current game byte for byte as it was.
//
//  Input: a byte whose lowest bit picks the file's role, then the file.
//  Even: a save loaded over the current game (the stock static database
//  gives the categories), then the levels the game looks for at a start
//  and each level's instances. Odd: the static database the categories
//  and templates load from, then a save of the stock game database
//  loaded with those categories.
//------------------------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/io/console.h"
#include "foundation/io/consolehandler.h"
#include "framework/db2/database.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/sqlite3/sqlite3database.h"
#include "framework/loader/userprofile.h"
#include "framework/managers/categorymanager.h"
#include "fuzz/scratchfuzz.h"
#include "fuzz/worldfuzz.h"
#include "game/application/hvstatehandlers.h"

namespace
{
using namespace WorldFuzz;
zKernelServer* Kernel = 0;
Ptr<Db2::DbServer> Server;
Ptr<Loader::UserProfile> Profile;
std::string StockGame;
const char* StockStatic = "home:data/db/static.db4";
const char* InputStatic = "fuzz:static.db4";
const char* SaveName = "input";
/// levels of the input whose instances are loaded
const int MostLevels = 4;

Ptr<Printed> Out;

/// the tables a start needs and every value of them, as a new game or a load checks them
bool
Prepare(const zString& file, zString& why)
{
    Managers::CategoryManager* categories = Managers::CategoryManager::Instance();
    return categories->PrepareGameDatabase(why, file) && categories->CheckInstanceTables(why, Native(file.Get()).c_str());
}

/// loads the save over the stock current game, then what a start reads of it
void
LoadSave()
{
    const std::string current = Native(Profile->GetDatabasePath().Get());
    const std::string save = Profile->GetSaveGamePath(SaveName).Get();
    if (!Server->LoadGame(Profile.get(), SaveName, Prepare))
    {
        CheckRefusal(Server->GetError().Get(), save, SaveName);
        if (ReadFile(current) != StockGame)
        {
            Fail("a refused save changed the current game", Server->GetError().Get());
        }
        if (std::filesystem::exists(std::filesystem::path(current).parent_path() / ".game.db4.before-load"))
        {
            Fail("a refused save left the current game's second name", current);
        }
        CheckBounds("a save's load");
        return;
    }
    CheckBounds("a save's load");
    Util::Array<zString> levels;
    zString why;
    if (!Application::HvGameStateHandler::LevelsWithStrategyCamera(levels, why))
    {
        // the open game database is the profile's copy of the save
        CheckRefusal(why.Get(), Profile->GetDatabasePath().Get(), "");
    }
    CheckBounds("the levels of a strategy camera");
    Managers::CategoryManager* cm = Managers::CategoryManager::Instance();
    levels.Append("test");
    Out->text.clear();
    for (IndexT i = 0; i < levels.Size() && i < MostLevels; i++)
    {
        cm->HasLevel(levels[i]);
        cm->LoadInstances(levels[i]);
        cm->GetNumInstances();
        cm->UnloadInstances();
    }
    CheckBounds("a level's instances");
    // what a load says of a query it gave up is one line naming the file
    for (size_t at = 0, nl; std::string::npos != (nl = Out->text.find('\n', at)); at = nl + 1)
    {
        CheckRefusal(Out->text.substr(at, nl - at), Profile->GetDatabasePath().Get(), "");
    }
    Server->CloseGameDatabase();
    std::ofstream(current, std::ios::binary | std::ios::trunc) << StockGame;
}
} // namespace

extern "C" int
LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Kernel = new zKernelServer;
    WorldFuzz::TargetName() = "world_database_fuzz";
    ScratchFuzz::Open("world_database_fuzz");
    zFileServer2* fs = zFileServer2::Instance();
    fs->SetAssign("user", (ScratchFuzz::Dir() + "/user/").c_str());
    Server = Db2::DbServer::Create();
    Profile = Loader::UserProfile::Create();
    Profile->SetName("fuzz");
    StockGame = ReadFile(Native("home:data/db/game.db4"));
    if (StockGame.empty() || !fs->FileExists(StockStatic))
    {
        Fail("set-up", "the stock world databases are not there");
    }
    std::filesystem::create_directories(Native(Profile->GetSaveGameDirectory().Get()));
    std::ofstream(Native(Profile->GetDatabasePath().Get()), std::ios::binary) << StockGame;
    Out = new Printed;
    IO::Console::Instance()->AttachHandler(Out.get());
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
    {
        return 0;
    }
    const bool staticRole = 1 == (data[0] & 1);
    const std::string save = Native(Profile->GetSaveGamePath(SaveName).Get());
    if (staticRole)
    {
        WriteFile(Native(InputStatic), data + 1, size - 1);
        std::ofstream(save, std::ios::binary | std::ios::trunc) << StockGame;
    }
    else
    {
        WriteFile(save, data + 1, size - 1);
    }
    Db2::Sqlite3Database::ResetMostOfAStatement();
    const char* staticPath = staticRole ? InputStatic : StockStatic;
    if (!Server->OpenStaticDatabase(staticPath))
    {
        if (!staticRole)
        {
            Fail("set-up", Server->GetError().Get());
        }
        CheckRefusal(Server->GetError().Get(), staticPath, "");
        CheckBounds("the static database's open");
        return 0;
    }
    {
        Ptr<Managers::CategoryManager> cm = Managers::CategoryManager::Create();
        Out->text.clear();
        const bool loaded = cm->LoadCategories() && cm->LoadTemplates();
        CheckBounds("the categories' load");
        if (!loaded)
        {
            if (!staticRole)
            {
                Fail("set-up", Out->text);
            }
            CheckRefusal(LastLine(Out->text), staticPath, "");
        }
        else
        {
            LoadSave();
        }
    }
    Server->CloseStaticDatabase();
    return 0;
}
